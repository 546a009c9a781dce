// StatementCache: reuse of prepared statements by SQL text.

#include "vilo-store/statement_cache.h"

#include <sqlite3.h>

#include <utility>

namespace vilo::store::detail {

StatementCache::~StatementCache() {
    clear();
}

sqlite3_stmt* StatementCache::take(const std::string& sql) {
    auto it = idle_.find(sql);
    if (it == idle_.end()) {
        return nullptr;
    }
    sqlite3_stmt* statement = it->second;
    idle_.erase(it);
    return statement;
}

void StatementCache::give_back(std::string sql, sqlite3_stmt* statement) {
    // reset() answers the error of the last step, which its user has seen already.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (idle_.size() >= capacity_) {
        sqlite3_finalize(statement);
        return;
    }
    idle_.emplace(std::move(sql), statement);
}

void StatementCache::clear() {
    for (auto& [sql, statement] : idle_) {
        sqlite3_finalize(statement);
    }
    idle_.clear();
}

}  // namespace vilo::store::detail
