// Item search and scans over a large shop's catalogue.
//
// The catalogue: 100,000 items made by their operations, with automatic codes (so "itm" is in
// every item's search text), names of two or three words drawn from a skewed (Zipf) word
// frequency, each item named in three scripts (Latin, Sinhala, Tamil), and one or two EAN-13
// barcodes each. Queries are the first 2, 3 or 5 characters of words drawn by the same
// frequency, as a cashier types them.
//
// `SearchItemsFts` runs `search_items_fts` with limit 20 beside `BareFtsRank`, the bare
// "SELECT rowid FROM items_fts WHERE items_fts MATCH ?1 ORDER BY rank LIMIT 20"; each reports
// its 95th percentile per query ("p95_ms"). The goal: at most 5 ms p95 for search.
// `LookupBarcode` resolves a barcode with `lookup_item_by_code` beside `BareBarcodeSelect`, the
// indexed barcode SELECT alone. The goal: at most 1 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "vilo-core/components/components.h"
#include "vilo-core/engine/write_context.h"
#include "vilo-core/inv/barcode.h"
#include "vilo-core/inv/item_codes.h"
#include "vilo-core/inv/item_events.h"
#include "vilo-core/inv/item_lists.h"
#include "vilo-core/inv/search_text.h"
#include "vilo-core/records/item_records.h"
#include "vilo-store/connection.h"
#include "vilo-store/migrations.h"
#include "vilo-store/transaction.h"
#include "vilo-types/encoding/record.h"

namespace vilo::core::inv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kItems = 100'000;
constexpr std::size_t kWords = 3'000;

template <class T, class E>
T must(std::expected<T, E> value) {
    if (!value) {
        throw std::runtime_error("bench setup failed");
    }
    return std::move(*value);
}

template <class E>
void must(std::expected<void, E> done) {
    if (!done) {
        throw std::runtime_error("bench setup failed");
    }
}

// Syllables of each script: a consonant, then a vowel (a vowel sign in Sinhala and Tamil).
struct Script {
    std::vector<std::string> consonants;
    std::vector<std::string> vowels;
};

const Script kLatin{{"k", "r", "m", "s", "t", "p", "l", "n", "d", "b", "g", "v"},
                    {"a", "e", "i", "o", "u", "ai"}};
const Script kSinhala{{"ක", "ග", "ත", "ද", "න", "ප", "බ", "ම", "ය", "ර", "ල", "ස"},
                      {"", "ා", "ි", "ී", "ු", "ෙ", "ො"}};
const Script kTamil{{"க", "ச", "த", "ந", "ப", "ம", "ய", "ர", "ல", "வ", "ட", "ற"},
                    {"", "ா", "ி", "ீ", "ு", "ெ", "ோ", "்"}};

std::vector<std::string> vocabulary(const Script& script, std::mt19937& rng) {
    std::vector<std::string> words;
    while (words.size() < kWords) {
        std::string word;
        for (unsigned s = 0; s < 2 + rng() % 3; ++s) {
            word += script.consonants[rng() % script.consonants.size()];
            word += script.vowels[rng() % script.vowels.size()];
        }
        words.push_back(word);
    }
    return words;
}

// Word ranks drawn with weights 1 / rank.
class Zipf {
  public:
    Zipf() {
        double sum = 0;
        for (std::size_t r = 1; r <= kWords; ++r) {
            sum += 1.0 / static_cast<double>(r);
            cumulative_.push_back(sum);
        }
    }
    std::size_t draw(std::mt19937& rng) const {
        std::uniform_real_distribution<double> u(0, cumulative_.back());
        return static_cast<std::size_t>(
            std::lower_bound(cumulative_.begin(), cumulative_.end(), u(rng)) - cumulative_.begin());
    }

  private:
    std::vector<double> cumulative_;
};

struct Catalogue {
    fs::path dir;
    store::Connection connection;
    std::vector<std::string> barcodes;
    std::vector<std::vector<std::string>> words;  // Latin, Sinhala, Tamil
    Zipf zipf;
};

oplog::Envelope envelope(std::string_view kind, std::vector<std::uint8_t> payload,
                         std::uint64_t wall) {
    oplog::Envelope op;
    op.kind = std::string(kind);
    op.schema_ver = 1;
    op.hlc = types::Hlc{wall, 0, types::DeviceId()};
    op.payload = std::move(payload);
    return op;
}

std::string name_of(const std::vector<std::string>& words, const Zipf& zipf, std::mt19937& rng) {
    std::string name;
    for (unsigned w = 0; w < 2 + rng() % 2; ++w) {
        name += (name.empty() ? "" : " ") + words[zipf.draw(rng)];
    }
    return name;
}

Catalogue& catalogue() {
    static Catalogue* made = [] {
        const fs::path dir = fs::temp_directory_path() / "vilo-core-bench-inv";
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / "vilo-core-bench-inv"); });
        auto* c =
            new Catalogue{dir, must(store::open_writer_connection(dir / "vilo.db")), {}, {}, {}};
        static const engine::ComponentRegistry registry = components::build_component_registry();
        must(store::run_component_migrations(c->connection, registry.migrations()));
        std::mt19937 rng(2026);
        c->words = {vocabulary(kLatin, rng), vocabulary(kSinhala, rng), vocabulary(kTamil, rng)};
        const ItemsProjection items;
        const ItemCodesProjection codes;
        auto tx = must(store::Transaction::begin(c->connection));
        const types::DeviceId device;
        engine::WriteContext ctx(registry, device, c->connection, std::nullopt, 0);
        std::uint64_t wall = 1;
        std::uint64_t barcode_seq = 1;
        for (std::size_t i = 1; i <= kItems; ++i) {
            records::ItemCreated item;
            item.id = types::Id(types::Uint128{0x0190} << 112 | i);
            item.code = format_item_code("ITM", "A", i);
            item.name = name_of(c->words[0], c->zipf, rng);
            item.name_alt1 = name_of(c->words[1], c->zipf, rng);
            item.name_alt2 = name_of(c->words[2], c->zipf, rng);
            item.item_type = "stock";
            item.tax_class_id = types::Id(2001);
            item.base_unit_id = types::Id(1001);
            item.retail_price = types::Money(static_cast<std::int64_t>(rng() % 100'000));
            item.currency = "LKR";
            item.tracking = "none";
            if (!items.apply(ctx, envelope(records::kItemCreatedKind,
                                           must(types::encoding::encode_payload(item)), wall++))) {
                throw std::runtime_error("item");
            }
            for (unsigned b = 0; b < 1 + rng() % 2; ++b) {
                const records::BarcodeAdded added{
                    types::Id(types::Uint128{0x0191} << 112 | barcode_seq),
                    item.id,
                    std::nullopt,
                    internal_ean13("20", 0, barcode_seq),
                    "ean13",
                    true,
                    std::nullopt};
                ++barcode_seq;
                c->barcodes.push_back(added.code);
                if (!codes.apply(ctx,
                                 envelope(records::kBarcodeAddedKind,
                                          must(types::encoding::encode_payload(added)), wall++))) {
                    throw std::runtime_error("barcode");
                }
            }
        }
        must(tx.commit());
        must(c->connection.exec("ANALYZE"));
        return c;
    }();
    return *made;
}

// Typed texts: the first `length` characters (code points) of words drawn by frequency, from
// the three scripts in turn, and now and then of the automatic codes.
std::vector<std::string> queries(std::size_t length) {
    Catalogue& c = catalogue();
    std::mt19937 rng(static_cast<unsigned>(length));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < 512; ++i) {
        std::string word =
            i % 16 == 0 ? std::string("itm-00042") : c.words[i % 3][c.zipf.draw(rng)];
        std::string prefix;
        std::size_t taken = 0;
        for (std::size_t at = 0; at < word.size() && taken < length; ++taken) {
            std::size_t next = at + 1;
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) {
                ++next;
            }
            prefix += word.substr(at, next - at);
            at = next;
        }
        out.push_back(prefix);
    }
    return out;
}

// Runs `one(text)` per iteration over the texts in turn and reports the 95th percentile.
template <class F>
void per_query(benchmark::State& state, const std::vector<std::string>& texts, F&& one) {
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next++ % texts.size()];
        const auto start = std::chrono::steady_clock::now();
        one(text);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] =
        ms[static_cast<std::size_t>(0.95 * static_cast<double>(ms.size() - 1))];
    state.counters["max_ms"] = ms.back();
}

void SearchItemsFts(benchmark::State& state) {
    Catalogue& c = catalogue();
    per_query(state, queries(static_cast<std::size_t>(state.range(0))), [&](const std::string& t) {
        auto ids = search_items_fts(c.connection, t, 20);
        if (!ids) {
            throw std::runtime_error("search");
        }
        benchmark::DoNotOptimize(ids);
    });
}
BENCHMARK(SearchItemsFts)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BareFtsRank(benchmark::State& state) {
    Catalogue& c = catalogue();
    std::vector<std::string> built;
    for (const std::string& text : queries(static_cast<std::size_t>(state.range(0)))) {
        built.push_back(build_fts_query(text).value_or("\"\""));
    }
    per_query(state, built, [&](const std::string& q) {
        auto statement = must(c.connection.prepare(
            "SELECT rowid FROM items_fts WHERE items_fts MATCH ?1 ORDER BY rank LIMIT 20"));
        must(statement.bind_all(q));
        std::int64_t rows = 0;
        while (must(statement.step())) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    });
}
BENCHMARK(BareFtsRank)->Arg(2)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

std::vector<std::string> scanned_barcodes() {
    Catalogue& c = catalogue();
    std::mt19937 rng(7);
    std::vector<std::string> out;
    for (int i = 0; i < 512; ++i) {
        out.push_back(c.barcodes[rng() % c.barcodes.size()]);
    }
    return out;
}

void LookupBarcode(benchmark::State& state) {
    Catalogue& c = catalogue();
    per_query(state, scanned_barcodes(), [&](const std::string& code) {
        auto hits = lookup_item_by_code(c.connection, code);
        if (!hits || hits->size() != 1) {
            throw std::runtime_error("lookup");
        }
        benchmark::DoNotOptimize(hits);
    });
}
BENCHMARK(LookupBarcode)->Unit(benchmark::kMicrosecond);

void BareBarcodeSelect(benchmark::State& state) {
    Catalogue& c = catalogue();
    per_query(state, scanned_barcodes(), [&](const std::string& code) {
        auto row = must(c.connection.query_value<std::vector<std::uint8_t>>(
            "SELECT item_id FROM item_barcodes WHERE code = ?1 AND active = 1", code));
        benchmark::DoNotOptimize(row);
    });
}
BENCHMARK(BareBarcodeSelect)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vilo::core::inv
