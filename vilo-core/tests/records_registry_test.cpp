// The record registry of the program holds every record the record modules declare, under the
// name each declaration writes, and nothing else; and every seed of the fuzz corpus names a
// registered record and keeps the registry's checks.
//
// The declarations are read from the sources, so a module whose registrations the linker
// dropped, or a declaration that stopped registering, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vilo-types/encoding/registry.h"

namespace vilo::core::records::testing {
namespace {

namespace enc = types::encoding;
namespace fs = std::filesystem;

const fs::path kSourceDir = VILO_SOURCE_DIR;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A macro argument as the preprocessor stringifies it: white space runs become one space,
// none at either end.
std::string stringified(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
        } else {
            if (space)
                out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

// The arguments of the macro call whose opening parenthesis is at `open`, split at the commas
// outside parentheses and angle brackets.
std::vector<std::string> macro_arguments(std::string_view text, std::size_t open) {
    std::vector<std::string> args;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '<') {
            ++depth;
        } else if (c == ')' || c == '>') {
            if (--depth == 0) {
                args.push_back(stringified(text.substr(start, i - start)));
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back(stringified(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    ADD_FAILURE() << "unclosed macro call";
    return args;
}

struct Declared {
    std::set<std::string> names;
    std::set<std::string> versioned;  // both layouts of each versioned record
};

// The records that the modules' registration macros declare, read from their sources.
Declared declared_records() {
    Declared out;
    for (const auto& entry : fs::directory_iterator(kSourceDir / "vilo-core/records")) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string text = read_file(entry.path());
        std::size_t at = 0;
        while ((at = text.find("VILO_ENCODING_", at)) != std::string::npos) {
            const bool line_start = at == 0 || text[at - 1] == '\n';
            const std::size_t open = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_",
                                                            at + std::string_view("VILO_").size());
            const std::string macro = text.substr(at, open - at);
            at = open;
            if (!line_start || open == std::string::npos || text[open] != '(')
                continue;
            const auto args = macro_arguments(text, open);
            if (macro == "VILO_ENCODING_REGISTER") {
                EXPECT_EQ(args.size(), 1U) << entry.path();
                out.names.insert(args.begin(), args.end());
            } else if (macro == "VILO_ENCODING_REGISTER_VERSIONED") {
                EXPECT_EQ(args.size(), 3U) << entry.path();
                out.names.insert(args.begin(), args.begin() + 2);
                out.versioned.insert(args.begin(), args.begin() + 2);
            } else {
                // A record module emits its records' calls only through the registration.
                ADD_FAILURE() << macro << " declares records left out of the registry in "
                              << entry.path();
            }
        }
    }
    return out;
}

TEST(RecordsRegistry, HoldsEveryDeclaredRecordAndNothingElse) {
    const Declared declared = declared_records();
    std::set<std::string> registered;
    std::set<std::string> versioned;
    for (const enc::RegisteredRecord* record : enc::registered_records()) {
        registered.emplace(record->name);
        if (record->check_version_1 != nullptr)
            versioned.emplace(record->name);
    }
    // Far more than any one module declares: the count guards the reading of the sources.
    EXPECT_GT(declared.names.size(), 100U);
    EXPECT_EQ(registered, declared.names);
    EXPECT_EQ(versioned, declared.versioned);
    EXPECT_TRUE(versioned.contains("records::SaleCompleted"));
    EXPECT_TRUE(versioned.contains("records::SaleCompletedV1"));
}

// What follows a seed's name, and the registered record it names.
struct Seed {
    fs::path path;
    const enc::RegisteredRecord* record = nullptr;
    std::string rest;
};

std::vector<Seed> seeds_of(std::string_view target) {
    std::vector<Seed> seeds;
    for (const auto& entry : fs::directory_iterator(kSourceDir / "fuzz/corpus" / target)) {
        const std::string input = read_file(entry.path());
        const std::size_t end = input.find('\n');
        Seed seed{entry.path()};
        if (end != std::string::npos) {
            seed.record = enc::find_record(std::string_view(input).substr(0, end));
            seed.rest = input.substr(end + 1);
        }
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

void expect_no_broken_invariant(const enc::CheckResult& checked) {
    EXPECT_TRUE(checked.has_value()) << "broken invariant: " << checked.error().message;
}

TEST(RecordsRegistry, CompactSeedsNameRecordsAndKeepTheChecks) {
    const auto seeds = seeds_of("compact");
    ASSERT_FALSE(seeds.empty());
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.path.filename().string());
        ASSERT_NE(seed.record, nullptr) << "the seed names no registered record";
        const enc::ByteView bytes(reinterpret_cast<const std::uint8_t*>(seed.rest.data()),
                                  seed.rest.size());
        expect_no_broken_invariant(seed.record->check_compact(bytes));
        if (seed.record->check_version_1) {
            expect_no_broken_invariant(seed.record->check_version_1(bytes));
        }
    }
}

TEST(RecordsRegistry, JsonSeedsNameRecordsAndKeepTheChecks) {
    const auto seeds = seeds_of("json");
    ASSERT_FALSE(seeds.empty());
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.path.filename().string());
        ASSERT_NE(seed.record, nullptr) << "the seed names no registered record";
        expect_no_broken_invariant(seed.record->check_json_text(seed.rest));
    }
}

}  // namespace
}  // namespace vilo::core::records::testing
