// Column forms: what each value type is stored as in the database.
//
// Ids, device ids and clock values are BLOBs of fixed length, the scaled
// integers are INTEGERs and a currency is the TEXT of its code. This header
// states those forms as plain values, so the store can bind and read them
// without the value types knowing about the database library. Reading a BLOB
// or TEXT back checks it like any other input and reports a ValueError.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "vilo-types/currency.h"
#include "vilo-types/device_id.h"
#include "vilo-types/hlc.h"
#include "vilo-types/id.h"
#include "vilo-types/money.h"
#include "vilo-types/qty.h"
#include "vilo-types/rate.h"
#include "vilo-types/value_error.h"

namespace vilo::types {

enum class ColumnType : std::uint8_t { Blob, Integer, Text };

// ColumnForm<T>::type is the column's type; to(value) gives the stored value
// (a byte array, an int64 or a text view into the value); from(stored) reads
// it back.
template <class T>
struct ColumnForm;

template <>
struct ColumnForm<Id> {
    static constexpr ColumnType type = ColumnType::Blob;
    static Id::Bytes to(const Id& v) { return v.bytes(); }
    static std::expected<Id, ValueError> from(std::span<const std::uint8_t> b) {
        return id_from_blob(b);
    }
};

template <>
struct ColumnForm<DeviceId> {
    static constexpr ColumnType type = ColumnType::Blob;
    static const DeviceId::Bytes& to(const DeviceId& v) { return v.bytes(); }
    static std::expected<DeviceId, ValueError> from(std::span<const std::uint8_t> b) {
        return device_id_from_blob(b);
    }
};

template <>
struct ColumnForm<Hlc> {
    static constexpr ColumnType type = ColumnType::Blob;
    static HlcBytes to(const Hlc& v) { return encode_hlc(v); }
    static std::expected<Hlc, ValueError> from(std::span<const std::uint8_t> b) {
        return decode_hlc(b);
    }
};

template <>
struct ColumnForm<Currency> {
    static constexpr ColumnType type = ColumnType::Text;
    static std::string_view to(const Currency& v) { return v.code(); }
    static std::expected<Currency, ValueError> from(std::string_view text) {
        return parse_currency_code(text);
    }
};

// Every 64-bit integer is a valid Money, Qty or Rate.
template <class Scaled>
struct ScaledColumnForm {
    static constexpr ColumnType type = ColumnType::Integer;
    static std::int64_t to(Scaled v) { return v.raw(); }
    static std::expected<Scaled, ValueError> from(std::int64_t raw) { return Scaled(raw); }
};

template <>
struct ColumnForm<Money> : ScaledColumnForm<Money> {};
template <>
struct ColumnForm<Qty> : ScaledColumnForm<Qty> {};
template <>
struct ColumnForm<Rate> : ScaledColumnForm<Rate> {};

}  // namespace vilo::types
