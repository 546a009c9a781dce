// Barcodes: classifying a typed or scanned code, the bar patterns the labels print, and the
// layouts of the codes the business makes up for items that have none.
//
// A code of 13, 8 or 12 digits is EAN-13, EAN-8 or UPC-A and must carry its GS1 check digit;
// any other code of printable ASCII is Code 128 (no check is asked of the text); anything with
// another character is "other". An internal EAN-13 code starts with 2 (the range GS1 leaves to
// in-store use), then the business prefix, the PC's digit and its own running number; an
// internal Code 128 code is "V", the PC's device code and the number. The PC's part keeps two
// PCs from making the same code; the number keeps one PC from repeating itself.
//
// Everything here is pure.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-core/engine/core_error.h"

namespace vilo::core::inv {

enum class Symbology : std::uint8_t { Ean13, Ean8, UpcA, Code128, Other };

// "ean13", "ean8", "upca", "code128" or "other": the stored and carried text.
std::string_view symbology_text(Symbology symbology);
std::optional<Symbology> symbology_from_text(std::string_view text);

// The code trimmed of Unicode white space, classified; `Validation` "barcode is empty" or
// "wrong check digit".
std::expected<Symbology, engine::CoreError> validate_barcode(std::string_view text);

// The GS1 modulo-10 check digit of the data digits (ASCII '0' to '9').
char gs1_check_digit(std::string_view data_digits);

// The 95 modules of an EAN-13 symbol, dark first, without quiet zones. The text's digits are
// used, anything else skipped; other than 13 digits is `Validation` "EAN-13 needs 13 digits".
std::expected<std::vector<bool>, engine::CoreError> ean13_modules(std::string_view text);

// The element widths (bar, space, bar, ...; 1 to 4 modules each) of the Code 128 symbol of the
// text in code set B: start, one symbol per character, checksum, stop. A character outside
// printable ASCII is drawn as "?".
std::vector<std::uint8_t> code128_widths(std::string_view text);

// "2", the last two digits of the prefix's digits (zero-padded), the device digit (mod 10),
// the sequence (mod 100,000,000) in eight digits, the check digit.
std::string internal_ean13(std::string_view prefix, std::uint32_t device_digit,
                           std::uint64_t sequence);

// "V", the device code, the sequence in at least six digits.
std::string internal_code128(std::string_view device_code, std::uint64_t sequence);

}  // namespace vilo::core::inv
