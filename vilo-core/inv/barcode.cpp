// Barcode classification, bar patterns and internal code layouts.
#include "vilo-core/inv/barcode.h"

#include <array>
#include <cstdio>

#include "vilo-types/unicode_space.h"

namespace vilo::core::inv {

namespace {

using engine::CoreError;

// The EAN number sets A (odd parity), B (even parity) and C (right half), per digit.
constexpr std::array<std::string_view, 10> kSetA = {"0001101", "0011001", "0010011", "0111101",
                                                    "0100011", "0110001", "0101111", "0111011",
                                                    "0110111", "0001011"};
constexpr std::array<std::string_view, 10> kSetB = {"0100111", "0110011", "0011011", "0100001",
                                                    "0011101", "0111001", "0000101", "0010001",
                                                    "0001001", "0010111"};
constexpr std::array<std::string_view, 10> kSetC = {"1110010", "1100110", "1101100", "1000010",
                                                    "1011100", "1001110", "1010000", "1000100",
                                                    "1001000", "1110100"};
// Which set each of the digits 2 to 7 takes, by the first digit.
constexpr std::array<std::string_view, 10> kParity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL",
                                                      "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG",
                                                      "LGLGGL", "LGGLGL"};

// The Code 128 symbols 0 to 106 as element widths; 106 (stop) has its final bar.
constexpr std::array<std::string_view, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kStartB = 104;
constexpr int kStop = 106;
// The value of "?" in code set B.
constexpr int kUnknownCharacter = 31;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string digits_of(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (is_digit(c)) {
            out.push_back(c);
        }
    }
    return out;
}

// The code point starting at `at` (moving `at` past it); -1 for a malformed sequence, which
// counts as one character of one byte.
long next_code_point(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return -1;
    }
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next >> 6) != 0x2) {
            ++at;
            return -1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return code;
}

std::string zero_padded(std::uint64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*llu", width, static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace

std::string_view symbology_text(Symbology symbology) {
    switch (symbology) {
        case Symbology::Ean13:
            return "ean13";
        case Symbology::Ean8:
            return "ean8";
        case Symbology::UpcA:
            return "upca";
        case Symbology::Code128:
            return "code128";
        case Symbology::Other:
            break;
    }
    return "other";
}

std::optional<Symbology> symbology_from_text(std::string_view text) {
    for (Symbology s : {Symbology::Ean13, Symbology::Ean8, Symbology::UpcA, Symbology::Code128,
                        Symbology::Other}) {
        if (symbology_text(s) == text) {
            return s;
        }
    }
    return std::nullopt;
}

char gs1_check_digit(std::string_view data_digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = data_digits.rbegin(); it != data_digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::expected<Symbology, CoreError> validate_barcode(std::string_view text) {
    const std::string_view code = types::trim_unicode_space(text);
    if (code.empty()) {
        return std::unexpected(CoreError::validation("barcode is empty"));
    }
    bool all_digits = true;
    bool printable = true;
    for (char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        all_digits = all_digits && is_digit(c);
        printable = printable && byte >= 32 && byte <= 126;
    }
    if (!all_digits) {
        return printable ? Symbology::Code128 : Symbology::Other;
    }
    Symbology symbology = Symbology::Code128;
    switch (code.size()) {
        case 13:
            symbology = Symbology::Ean13;
            break;
        case 8:
            symbology = Symbology::Ean8;
            break;
        case 12:
            symbology = Symbology::UpcA;
            break;
        default:
            return Symbology::Code128;
    }
    if (gs1_check_digit(code.substr(0, code.size() - 1)) != code.back()) {
        return std::unexpected(CoreError::validation("wrong check digit"));
    }
    return symbology;
}

std::expected<std::vector<bool>, CoreError> ean13_modules(std::string_view text) {
    const std::string digits = digits_of(text);
    if (digits.size() != 13) {
        return std::unexpected(CoreError::validation("EAN-13 needs 13 digits"));
    }
    std::string pattern = "101";
    const std::string_view parity = kParity[static_cast<std::size_t>(digits[0] - '0')];
    for (std::size_t i = 1; i <= 6; ++i) {
        const auto digit = static_cast<std::size_t>(digits[i] - '0');
        pattern += parity[i - 1] == 'L' ? kSetA[digit] : kSetB[digit];
    }
    pattern += "01010";
    for (std::size_t i = 7; i <= 12; ++i) {
        pattern += kSetC[static_cast<std::size_t>(digits[i] - '0')];
    }
    pattern += "101";
    std::vector<bool> modules;
    modules.reserve(pattern.size());
    for (char c : pattern) {
        modules.push_back(c == '1');
    }
    return modules;
}

std::vector<std::uint8_t> code128_widths(std::string_view text) {
    std::vector<int> values{kStartB};
    std::size_t at = 0;
    while (at < text.size()) {
        const long code = next_code_point(text, at);
        values.push_back(code >= 32 && code <= 126 ? static_cast<int>(code - 32)
                                                   : kUnknownCharacter);
    }
    long checksum = kStartB;
    for (std::size_t position = 1; position < values.size(); ++position) {
        checksum += static_cast<long>(values[position]) * static_cast<long>(position);
    }
    values.push_back(static_cast<int>(checksum % 103));
    values.push_back(kStop);
    std::vector<std::uint8_t> widths;
    widths.reserve(values.size() * 6 + 1);
    for (int value : values) {
        for (char w : kCode128[static_cast<std::size_t>(value)]) {
            widths.push_back(static_cast<std::uint8_t>(w - '0'));
        }
    }
    return widths;
}

std::string internal_ean13(std::string_view prefix, std::uint32_t device_digit,
                           std::uint64_t sequence) {
    std::string prefix_digits = "00";
    prefix_digits += digits_of(prefix);
    std::string code = "2";
    code.append(prefix_digits, prefix_digits.size() - 2, 2);
    code.push_back(static_cast<char>('0' + device_digit % 10));
    code += zero_padded(sequence % 100'000'000, 8);
    code.push_back(gs1_check_digit(code));
    return code;
}

std::string internal_code128(std::string_view device_code, std::uint64_t sequence) {
    std::string code = "V";
    code.append(device_code);
    code += zero_padded(sequence, 6);
    return code;
}

}  // namespace vilo::core::inv
