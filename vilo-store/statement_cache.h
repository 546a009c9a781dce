// StatementCache: idle prepared statements of one connection, keyed by SQL text.
//
// A statement handed back is reset and its bindings cleared before it is kept, so the next
// user always starts from a clean statement. Each SQL text has one slot that lives as long as
// the cache; a statement remembers its slot, so handing it back costs no lookup and no
// allocation once the slot holds room for it. The cache keeps at most `capacity` idle
// statements and finalizes the rest. It belongs to its connection and is used only from that
// connection's thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace vilo::store::detail {

class StatementCache {
  public:
    // The idle statements of one SQL text.
    struct Slot {
        std::vector<sqlite3_stmt*> idle;
    };

    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache();

    // An idle statement of `sql` with its slot; {nullptr, nullptr} when there is none.
    std::pair<Slot*, sqlite3_stmt*> take(std::string_view sql);
    // The slot of `sql`, made on first use (only for a text that prepared).
    Slot* slot_for(std::string_view sql);
    void give_back(Slot* slot, sqlite3_stmt* statement);
    // Finalizes every idle statement.
    void clear();

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> slots_;
    std::size_t idle_count_ = 0;
    std::size_t capacity_;
};

}  // namespace vilo::store::detail
