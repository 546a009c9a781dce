// The process-wide UI values every view reads (texts, theme, and later the business currency,
// the service handle ...), held in one registry keyed by type.
//
// A global is installed once and replaced whole; reading one that was never installed is a
// programming error that stops the program. Globals live on the UI thread only.
#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>

namespace vilo::ui {

namespace detail {
void* find_global(std::type_index type);
void store_global(std::type_index type, std::shared_ptr<void> value);
[[noreturn]] void missing_global(std::string_view name);
}  // namespace detail

// A global type names itself for the stop message: `static constexpr std::string_view
// global_name = "Strings";`.
template <class T>
concept UiGlobal = requires {
    std::string_view(T::global_name);
};

template <UiGlobal T>
void install_global(T value) {
    detail::store_global(typeid(T), std::make_shared<T>(std::move(value)));
}

template <UiGlobal T>
bool has_global() {
    return detail::find_global(typeid(T)) != nullptr;
}

template <UiGlobal T>
T& global() {
    auto* value = static_cast<T*>(detail::find_global(typeid(T)));
    if (value == nullptr) {
        detail::missing_global(T::global_name);
    }
    return *value;
}

}  // namespace vilo::ui
