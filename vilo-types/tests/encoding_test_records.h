// Records used only by the encoding tests: one of every kind of field the encodings know.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vilo-types/device_id.h"
#include "vilo-types/encoding/record.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"
#include "vilo-types/tests/test_tools.h"

namespace vilo::types::encoding::testing {

struct Inner {
    std::string name;
    std::uint32_t rows = 0;
    VILO_RECORD(Inner, name, rows)
};

VILO_ENUM(Color, Red, Green, Blue)

enum class Channel : std::uint8_t { Email, Sms };
VILO_ENUM_NAMES(Channel, "email", "sms")

struct Nothing {
    VILO_RECORD(Nothing)
};
struct Amount {
    Money value;
    VILO_VALUE_VARIANT(Amount, value)
};
struct Pct {
    std::int64_t value = 0;
    VILO_VALUE_VARIANT(Pct, value)
    VILO_JSON_NAME("Rate")
};
struct Named {
    Id id;
    std::optional<std::string> note;
    VILO_RECORD(Named, id, note)
};
using Choice = std::variant<Nothing, Amount, Pct, Named>;

struct Everything {
    std::uint8_t small = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::int64_t i64 = 0;
    bool flag = false;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4> fixed{};
    std::optional<std::string> note;
    std::optional<std::optional<std::uint32_t>> change;
    std::vector<Inner> files;
    std::pair<std::uint32_t, std::string> pair;
    Color color = Color::Red;
    Channel channel = Channel::Email;
    Choice choice;
    Id id;
    DeviceId device;
    Money money;
    Qty qty;
    Rate rate;
    Hlc hlc;
    VILO_RECORD(Everything, small, u16, u32, u64, i64, flag, text, bytes, fixed, note, change,
                files, pair, color, channel, choice, id, device, money, qty, rate, hlc)
};

struct TwoTexts {
    std::optional<std::string> a;
    std::optional<std::string> b;
    VILO_RECORD(TwoTexts, a, b)
};

struct Spent {
    Id id;
    Money amount;
    std::string note;
    bool paid = false;
    VILO_RECORD(Spent, id, amount, note, paid)
};

struct Settings {
    std::vector<std::uint32_t> days;
    bool enabled = false;
    std::optional<Id> owner;
    std::uint32_t limit = 7;
    VILO_RECORD_DEFAULTS(Settings, days, enabled, owner, limit)
};

// An earlier layout and its current successor, for the payload version rules.
struct NoteV1 {
    Id id;
    std::string text;
    VILO_RECORD(NoteV1, id, text)
};
struct Note {
    Id id;
    std::string text;
    Color color = Color::Red;
    VILO_RECORD(Note, id, text, color)
};

using test_tools::device_of;

// A record with every field filled.
inline Everything full_record() {
    Everything e;
    e.small = 250;
    e.u16 = 65535;
    e.u32 = 70000;
    e.u64 = 1'700'000'000'000;
    e.i64 = -42;
    e.flag = true;
    e.text = "na\xC3\xAFve \"q\"";
    e.bytes = {0, 255, 7};
    e.fixed = {1, 2, 3, 4};
    e.note = "n";
    e.change = std::optional<std::uint32_t>();
    e.files = {{"a.csv", 3}, {"b.csv", 0}};
    e.pair = {9, "p"};
    e.color = Color::Green;
    e.channel = Channel::Sms;
    e.choice = Named{Id(Uint128{77}), std::nullopt};
    e.id = id_from_parts(1'700'000'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    e.device = device_of(0x5A);
    e.money = Money(-5000);
    e.qty = Qty(1500);
    e.rate = Rate(125000);
    e.hlc = Hlc{1'700'000'000'000, 3, device_of(0x11)};
    return e;
}

}  // namespace vilo::types::encoding::testing
