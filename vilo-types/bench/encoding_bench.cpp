// Encode and decode rates of a representative record in each form: every operation payload
// is written once and decoded by every PC that applies or audits it, and JSON columns are
// read back by reports.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vilo-types/encoding/codec.h"

namespace {

namespace enc = vilo::types::encoding;
using vilo::types::Id;
using vilo::types::Money;
using vilo::types::Qty;
using vilo::types::Rate;

VILO_ENUM(LineKind, Item, Service, Note)

struct ByAmount {
    Money value;
    VILO_VALUE_VARIANT(ByAmount, value)
    VILO_JSON_NAME("Amount")
};
struct ByRate {
    Rate value;
    VILO_VALUE_VARIANT(ByRate, value)
    VILO_JSON_NAME("Rate")
};

// Shaped like a sales document line: ids, texts, scaled integers, optionals and an enum.
struct Line {
    Id id;
    std::optional<Id> item_id;
    std::string description;
    Qty qty;
    std::optional<Id> unit_id;
    Money unit_price;
    std::variant<ByAmount, ByRate> discount;
    std::optional<Id> tax_class_id;
    LineKind kind = LineKind::Item;
    bool price_overridden = false;
    VILO_RECORD(Line, id, item_id, description, qty, unit_id, unit_price, discount, tax_class_id,
                kind, price_overridden)
};

struct Sale {
    Id id;
    std::string number;
    std::optional<Id> party_id;
    std::uint64_t doc_date = 0;
    std::vector<Line> lines;
    Money total;
    std::string notes;
    VILO_RECORD(Sale, id, number, party_id, doc_date, lines, total, notes)
};

Sale sample_sale() {
    Sale s;
    s.id = vilo::types::id_from_parts(1'700'000'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    s.number = "POS-A1-24-000123";
    s.party_id = vilo::types::id_from_parts(1'690'000'000'000, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    s.doc_date = 1'700'000'123'456;
    for (int i = 0; i < 20; ++i) {
        Line l;
        l.id = vilo::types::id_from_parts(1'700'000'000'000 + static_cast<std::uint64_t>(i),
                                          {1, 1, 2, 3, 5, 8, 13, 21, 34, 55});
        l.item_id = vilo::types::id_from_parts(1'600'000'000'000, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        l.description = "Basmati rice 5 kg bag, premium grade";
        l.qty = Qty(2500);
        l.unit_price = Money(125'000);
        if (i % 2 == 0) {
            l.discount = ByAmount{Money(500)};
        } else {
            l.discount = ByRate{Rate(50'000)};
        }
        l.tax_class_id = vilo::types::Id(vilo::types::Uint128{2001});
        s.lines.push_back(std::move(l));
    }
    s.total = Money(5'000'000);
    s.notes = "Delivered to the back door";
    return s;
}

void report(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CompactEncode(benchmark::State& state) {
    const Sale sale = sample_sale();
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = enc::encode_payload(sale);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes);
    }
    report(state, size);
}
BENCHMARK(BM_CompactEncode);

void BM_CompactDecode(benchmark::State& state) {
    const enc::Bytes bytes = *enc::encode_payload(sample_sale());
    for (auto _ : state) {
        auto sale = enc::decode_payload<Sale>(bytes);
        benchmark::DoNotOptimize(sale);
    }
    report(state, bytes.size());
}
BENCHMARK(BM_CompactDecode);

void BM_JsonTextWrite(benchmark::State& state) {
    const Sale sale = sample_sale();
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = enc::to_json_text(sale);
        size = text->size();
        benchmark::DoNotOptimize(text);
    }
    report(state, size);
}
BENCHMARK(BM_JsonTextWrite);

void BM_JsonTextRead(benchmark::State& state) {
    const std::string text = *enc::to_json_text(sample_sale());
    for (auto _ : state) {
        auto sale = enc::from_json_text<Sale>(text);
        benchmark::DoNotOptimize(sale);
    }
    report(state, text.size());
}
BENCHMARK(BM_JsonTextRead);

void BM_JsonTreeWrite(benchmark::State& state) {
    const Sale sale = sample_sale();
    for (auto _ : state) {
        auto tree = enc::to_json_value(sale);
        benchmark::DoNotOptimize(tree);
    }
    report(state, enc::to_json_text(sale)->size());
}
BENCHMARK(BM_JsonTreeWrite);

void BM_JsonTreeRead(benchmark::State& state) {
    const auto tree = *enc::to_json_value(sample_sale());
    for (auto _ : state) {
        auto sale = enc::from_json_value<Sale>(tree);
        benchmark::DoNotOptimize(sale);
    }
    report(state, tree.dump().size());
}
BENCHMARK(BM_JsonTreeRead);

}  // namespace
