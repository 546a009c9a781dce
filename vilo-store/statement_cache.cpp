// StatementCache: reuse of prepared statements by SQL text.

#include "vilo-store/statement_cache.h"

#include <sqlite3.h>

namespace vilo::store::detail {

StatementCache::~StatementCache() {
    clear();
}

std::pair<StatementCache::Slot*, sqlite3_stmt*> StatementCache::take(std::string_view sql) {
    const auto found = slots_.find(sql);
    if (found == slots_.end() || found->second.idle.empty()) {
        return {nullptr, nullptr};
    }
    Slot& slot = found->second;
    sqlite3_stmt* statement = slot.idle.back();
    slot.idle.pop_back();
    --idle_count_;
    return {&slot, statement};
}

StatementCache::Slot* StatementCache::slot_for(std::string_view sql) {
    auto found = slots_.find(sql);
    if (found == slots_.end()) {
        found = slots_.emplace(std::string(sql), Slot{}).first;
    }
    return &found->second;
}

void StatementCache::give_back(Slot* slot, sqlite3_stmt* statement) {
    // reset() answers the error of the last step, which its user has seen already.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (idle_count_ >= capacity_) {
        sqlite3_finalize(statement);
        return;
    }
    slot->idle.push_back(statement);
    ++idle_count_;
}

void StatementCache::clear() {
    for (auto& [sql, slot] : slots_) {
        for (sqlite3_stmt* statement : slot.idle) {
            sqlite3_finalize(statement);
        }
        slot.idle.clear();
    }
    idle_count_ = 0;
}

}  // namespace vilo::store::detail
