// The record registry's table.

#include "vilo-types/encoding/registry.h"

#include <functional>
#include <map>
#include <typeindex>

#include "vilo-types/fatal.h"

namespace vilo::types::encoding {

namespace {

struct Table {
    std::map<std::string_view, RegisteredRecord, std::less<>> by_name;
    std::map<std::type_index, const RegisteredRecord*> by_type;
};

// Built on first use, so a module that registers before this file is initialised still
// finds it.
Table& table() {
    static Table instance;
    return instance;
}

}  // namespace

void register_record(const RegisteredRecord& record) {
    Table& t = table();
    if (record.name.empty() || record.type == nullptr) {
        fatal("record registry: a record needs a name and a type");
    }
    if (t.by_name.contains(record.name)) {
        fatal("record registry: the name " + std::string(record.name) + " is registered twice");
    }
    if (t.by_type.contains(std::type_index(*record.type))) {
        fatal("record registry: " + std::string(record.name) +
              " is a type already registered under another name");
    }
    const auto it = t.by_name.emplace(record.name, record).first;
    t.by_type.emplace(std::type_index(*record.type), &it->second);
}

std::vector<const RegisteredRecord*> registered_records() {
    std::vector<const RegisteredRecord*> out;
    out.reserve(table().by_name.size());
    for (const auto& [name, record] : table().by_name) {
        out.push_back(&record);
    }
    return out;
}

const RegisteredRecord* find_record(std::string_view name) {
    const auto& by_name = table().by_name;
    const auto found = by_name.find(name);
    return found == by_name.end() ? nullptr : &found->second;
}

const RegisteredRecord* find_record(const std::type_info& type) {
    const auto& by_type = table().by_type;
    const auto found = by_type.find(std::type_index(type));
    return found == by_type.end() ? nullptr : found->second;
}

}  // namespace vilo::types::encoding
