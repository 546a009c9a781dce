// Attention items: the short warnings the home screen and each workspace show until someone
// deals with their cause.
//
// An item is a message key with named text arguments, the area it belongs to, a level (0, 1 or
// 2, fixed per check), an optional count and the in-app route of the screen where the cause is
// fixed. Attention sources produce them: each source reads the database and returns its items,
// or nothing when nothing needs attention; a check that counts 0 gives no item at all, never an
// item that says 0. Statements are fixed texts; the only value bound is made from the time of
// the call.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vilo-core/engine/core_error.h"
#include "vilo-store/connection.h"
#include "vilo-types/id.h"

namespace vilo::core::attention {

using engine::CoreError;

inline constexpr std::string_view kAreaSales = "sal";
inline constexpr std::string_view kAreaCash = "csh";
inline constexpr std::string_view kAreaAccounting = "acc";
inline constexpr std::string_view kAreaAdmin = "adm";
inline constexpr std::string_view kAreaInventory = "inv";

struct AttentionItem {
    // The message arguments, in the order the check adds them.
    std::vector<std::pair<std::string, std::string>> args;
    std::string route;
    std::optional<std::uint32_t> count;
    std::string area;
    std::string key;
    std::uint8_t level = 0;

    friend bool operator==(const AttentionItem&, const AttentionItem&) = default;
};

using Items = std::vector<AttentionItem>;

class AttentionSource {
  public:
    virtual ~AttentionSource() = default;
    virtual std::string_view area() const = 0;
    // `now` is milliseconds since 1970 UTC.
    virtual std::expected<Items, CoreError> collect(store::Connection& connection,
                                                    std::int64_t now) const = 0;
};

using Sources = std::vector<std::unique_ptr<AttentionSource>>;

// The tables and views a database has, each by its name and each of its columns as
// "table.column", read once when a source list is built. A source is listed only when every
// table it reads is there, and every column that another component adds to it, so a program
// whose components do not make them yet runs without that check rather than failing it on
// every call.
class SchemaNames {
  public:
    static std::expected<SchemaNames, CoreError> read(store::Connection& connection);

    bool has_all(std::span<const std::string_view> names) const;

  private:
    std::set<std::string, std::less<>> names_;
};

// A statement that counts one thing: one item with the count, or none when it counts 0. The
// statement binds at most one parameter, made from the time of the call.
class CountProbe final : public AttentionSource {
  public:
    using Parameter = std::int64_t (*)(std::int64_t now);
    // Counts through a function of another library (the operation log's tables are read
    // only through its own functions).
    using Counter = std::expected<std::uint64_t, CoreError> (*)(store::Connection& connection);

    // A probe of the administration area: no parameter, no message argument.
    CountProbe(std::string_view sql, std::string_view key, std::string_view route,
               std::uint8_t level)
        : CountProbe(kAreaAdmin, sql, nullptr, {}, key, route, level) {}
    // A probe of the administration area whose count comes from `counter`.
    CountProbe(Counter counter, std::string_view key, std::string_view route, std::uint8_t level)
        : CountProbe(kAreaAdmin, {}, nullptr, {}, key, route, level) {
        counter_ = counter;
    }
    // `parameter` may be null (nothing bound); a non-empty `count_arg` names a message
    // argument that carries the count as text.
    CountProbe(std::string_view area, std::string_view sql, Parameter parameter,
               std::string_view count_arg, std::string_view key, std::string_view route,
               std::uint8_t level)
        : area_(area),
          sql_(sql),
          parameter_(parameter),
          count_arg_(count_arg),
          key_(key),
          route_(route),
          level_(level) {}

    std::string_view area() const override { return area_; }
    std::expected<Items, CoreError> collect(store::Connection& connection,
                                            std::int64_t now) const override;

    std::string_view key() const { return key_; }

  private:
    std::string_view area_;
    std::string_view sql_;
    Parameter parameter_;
    Counter counter_ = nullptr;
    std::string_view count_arg_;
    std::string_view key_;
    std::string_view route_;
    std::uint8_t level_;
};

// A source whose items come from one function of the connection and the time of the call.
class CheckSource final : public AttentionSource {
  public:
    using Check = std::expected<Items, CoreError> (*)(store::Connection& connection,
                                                      std::int64_t now);

    CheckSource(std::string_view area, Check check) : area_(area), check_(check) {}

    std::string_view area() const override { return area_; }
    std::expected<Items, CoreError> collect(store::Connection& connection,
                                            std::int64_t now) const override {
        return check_(connection, now);
    }

  private:
    std::string_view area_;
    Check check_;
};

// The items of the backup status checks: area "adm", route "vilo://adm/backup", level 0.
AttentionItem backup_attention_item(std::string_view key,
                                    std::vector<std::pair<std::string, std::string>> args);

// A stock take posted on one PC and cancelled on another.
struct StocktakeConflict {
    types::Id id;
    std::string number;
    std::int64_t at_ms = 0;
};

// Two stock takes that corrected the same items on PCs that had not synced.
struct StocktakeTwice {
    types::Id first_id;
    std::string first_number;
    std::string second_number;
    std::int64_t items = 0;
    std::int64_t at_ms = 0;
};

// The stock-take items of the inventory area, conflicts first, each kept while at most 30 days
// old (a time in the future counts as 0 days).
Items stocktake_attention_items(std::span<const StocktakeConflict> conflicts,
                                std::span<const StocktakeTwice> twice, std::int64_t now);

}  // namespace vilo::core::attention
