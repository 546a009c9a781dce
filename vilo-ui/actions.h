// Named actions: the data-less values that key bindings and buttons raise and views handle by
// their type. Each action is a distinct type with a static name ("vilo::Save"); its value is
// equal to itself only, whatever other action does the same thing.
//
// Every action the program uses is registered once, in its fixed order, before any key is
// bound: a binding of an unregistered action, or a second registration of a name or a type,
// stops the program.
#pragma once

#include <span>
#include <string_view>

namespace vilo::ui {

// The identity of one action type: one object per type, compared by address.
struct ActionType {
    std::string_view name;
};

class Action {
  public:
    explicit Action(const ActionType& type) : type_(&type) {}

    const ActionType& type() const { return *type_; }
    std::string_view name() const { return type_->name; }

    friend bool operator==(const Action& a, const Action& b) { return a.type_ == b.type_; }

  private:
    const ActionType* type_;
};

// An action type `A` is an empty struct with `static constexpr std::string_view name`.
template <class A>
const ActionType& action_type() {
    static const ActionType type{A::name};
    return type;
}

template <class A>
Action action() {
    return Action(action_type<A>());
}

void register_action(const ActionType& type);

// The registered action of this name, or null.
const ActionType* find_action(std::string_view name);

bool is_registered(const ActionType& type);

// In registration order.
std::span<const ActionType* const> registered_actions();

}  // namespace vilo::ui
