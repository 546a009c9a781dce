// StatementCache: idle prepared statements of one connection, keyed by SQL text.
//
// A statement handed back is reset and its bindings cleared before it is kept,
// so the next user always starts from a clean statement. The cache keeps at
// most `capacity` idle statements and finalizes the rest. It belongs to its
// connection and is used only from that connection's thread.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

struct sqlite3_stmt;

namespace vilo::store::detail {

class StatementCache {
  public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache();

    // An idle statement for `sql`, or nullptr.
    sqlite3_stmt* take(const std::string& sql);
    void give_back(std::string sql, sqlite3_stmt* statement);
    // Finalizes every idle statement.
    void clear();

  private:
    std::unordered_multimap<std::string, sqlite3_stmt*> idle_;
    std::size_t capacity_;
};

}  // namespace vilo::store::detail
