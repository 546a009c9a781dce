// Convergence: PCs that exchange their operations in any order end with identical tables.
//
// Three engines, each on its own store and running every call as a job of that store's
// writer thread, make random local changes and exchange operations in shuffled batches
// with duplicates, partly and then completely. Whatever the order of arrival, every
// projection table, the audit log, the log itself and the waiting operations end up equal
// row by row, and rebuilding each PC from its log gives the same tables again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vilo-core/engine/engine_startup.h"
#include "vilo-core/engine/remote_apply.h"
#include "vilo-core/tests/engine_test_support.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/store.h"

namespace vilo::core::engine {
namespace {

using namespace testing;
using Snapshot = std::vector<std::vector<std::string>>;

struct Node {
    std::shared_ptr<types::FakeClock> clock;
    std::shared_ptr<Engine> engine;
    store::Store store;
};

Node make_node(std::uint8_t seed, std::uint64_t now) {
    auto opened = store::Store::open(std::nullopt);
    if (!opened) {
        ADD_FAILURE() << opened.error().message();
        std::abort();
    }
    auto clock = std::make_shared<types::FakeClock>(now);
    auto engine = std::make_shared<Engine>(test_registry(), clock, test_key(seed));
    Node node{clock, engine, std::move(*opened)};
    auto migrated = node.store
                        .write([engine](store::Connection& c) -> std::expected<void, CoreError> {
                            return migrate_engine(*engine, c);
                        })
                        .wait();
    EXPECT_TRUE(migrated) << migrated.error().message();
    return node;
}

std::vector<oplog::Envelope> write(Node& node, std::vector<OpDraft> drafts) {
    auto written =
        node.store
            .write([engine = node.engine, drafts = std::move(drafts)](store::Connection& c) mutable
                   -> std::expected<std::vector<oplog::Envelope>, CoreError> {
                auto done = engine_write(*engine, c, std::nullopt,
                                         [&](WriteContext&) -> CommandResult<std::monostate> {
                                             return std::pair{std::monostate{}, std::move(drafts)};
                                         });
                if (!done) {
                    return std::unexpected(done.error());
                }
                return std::move(done->envelopes);
            })
            .wait();
    EXPECT_TRUE(written) << written.error().message();
    return written ? *written : std::vector<oplog::Envelope>{};
}

void apply(Node& node, std::vector<oplog::Envelope> batch) {
    auto report =
        node.store
            .write([engine = node.engine, batch = std::move(batch)](store::Connection& c) {
                return apply_remote_ops(*engine, c, batch);
            })
            .wait();
    ASSERT_TRUE(report) << report.error().message();
    EXPECT_EQ(report->rejected, 0u);
    EXPECT_EQ(report->forks, 0u);
}

std::vector<oplog::Envelope> log_of(Node& node) {
    auto all =
        node.store
            .read(
                [](store::Connection& c) -> std::expected<std::vector<oplog::Envelope>, CoreError> {
                    std::vector<oplog::Envelope> out;
                    for (auto status : {oplog::OpStatus::Applied, oplog::OpStatus::Parked,
                                        oplog::OpStatus::Rejected}) {
                        auto rows = VILO_TRY(oplog::read_oplog_rows(c, status));
                        out.insert(out.end(), rows.begin(), rows.end());
                    }
                    return out;
                })
            .wait();
    EXPECT_TRUE(all);
    return all ? *all : std::vector<oplog::Envelope>{};
}

std::vector<types::Id> known_items(Node& node) {
    auto ids =
        node.store
            .read([](store::Connection& c) -> std::expected<std::vector<types::Id>, CoreError> {
                std::vector<types::Id> out;
                auto statement = VILO_TRY(c.prepare("SELECT id FROM test_items ORDER BY id"));
                VILO_TRY(statement.for_each_row(
                    [&](const store::Statement& row) -> std::expected<void, CoreError> {
                        out.push_back(VILO_TRY(row.column_value<types::Id>(0)));
                        return {};
                    }));
                return out;
            })
            .wait();
    EXPECT_TRUE(ids);
    return ids ? *ids : std::vector<types::Id>{};
}

Snapshot snapshot(Node& node) {
    auto tables =
        node.store
            .read([](store::Connection& c) -> std::expected<Snapshot, CoreError> {
                return Snapshot{
                    items(c),
                    notes(c),
                    rows_of(c, "SELECT item_id, text, hlc FROM test_item_log ORDER BY hlc"),
                    rows_of(c, "SELECT * FROM items_lww ORDER BY entity_id, field"),
                    audit_rows(c),
                    oplog_rows(c),
                    rows_of(c, "SELECT * FROM pending_apply ORDER BY 1, 2, 3"),
                };
            })
            .wait();
    EXPECT_TRUE(tables);
    return tables ? *tables : Snapshot{};
}

void rebuild(Node& node) {
    auto rebuilt = node.store
                       .write([engine = node.engine](store::Connection& c) {
                           return rebuild_projections(*engine, c);
                       })
                       .wait();
    ASSERT_TRUE(rebuilt) << rebuilt.error().message();
}

// Shuffled, with about one in four operations sent twice, in batches of 1 to 12.
void send_shuffled(Node& to, std::vector<oplog::Envelope> ops, std::mt19937& rng) {
    const std::size_t n = ops.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 4 == 0) {
            ops.push_back(ops[i]);
        }
    }
    std::shuffle(ops.begin(), ops.end(), rng);
    std::size_t at = 0;
    while (at < ops.size()) {
        const std::size_t size = std::min<std::size_t>(ops.size() - at, 1 + rng() % 12);
        apply(to, std::vector<oplog::Envelope>(ops.begin() + at, ops.begin() + at + size));
        at += size;
    }
}

std::vector<oplog::Envelope> authored_by(const std::vector<oplog::Envelope>& ops,
                                         const types::DeviceId& author) {
    std::vector<oplog::Envelope> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [&](const oplog::Envelope& op) { return op.device_id == author; });
    return out;
}

class Convergence : public ::testing::TestWithParam<unsigned> {};

TEST_P(Convergence, ShuffledDuplicatedExchangesLeaveIdenticalTables) {
    std::mt19937 rng(GetParam());
    std::vector<Node> nodes;
    nodes.push_back(make_node(1, 1'000'000));
    nodes.push_back(make_node(2, 1'000'050));
    nodes.push_back(make_node(3, 999'900));

    std::uint64_t next_item = 1;
    std::uint64_t next_note = 1000;
    for (int round = 0; round < 40; ++round) {
        Node& node = nodes[rng() % nodes.size()];
        node.clock->advance(rng() % 3);
        const auto known = known_items(node);
        std::vector<OpDraft> drafts;
        const int count = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < count; ++i) {
            const unsigned action = rng() % 5;
            if (action == 0 || known.empty()) {
                drafts.push_back(
                    created(tid(next_item++), "item", static_cast<std::int64_t>(rng() % 100)));
            } else if (action <= 2) {
                const auto& id = known[rng() % known.size()];
                std::optional<std::string> name;
                std::optional<std::int64_t> price;
                if (rng() % 2)
                    name = "n" + std::to_string(rng() % 1000);
                if (rng() % 2 || !name)
                    price = static_cast<std::int64_t>(rng() % 1000);
                drafts.push_back(updated(id, name, price));
            } else if (action == 3) {
                // May name an item this PC has not seen yet: it then waits for it.
                drafts.push_back(logged(tid(1 + rng() % (next_item + 1)), std::nullopt,
                                        "log " + std::to_string(round)));
            } else {
                drafts.push_back(note(tid(next_note++), "note " + std::to_string(round)));
            }
        }
        write(node, std::move(drafts));

        if (rng() % 3 == 0) {
            Node& from = nodes[rng() % nodes.size()];
            Node& to = nodes[rng() % nodes.size()];
            if (&from != &to) {
                auto ops = log_of(from);
                std::shuffle(ops.begin(), ops.end(), rng);
                ops.resize(ops.size() / 2);
                send_shuffled(to, std::move(ops), rng);
            }
        }
    }

    // A waiting operation whose prerequisite arrives last: node 1 learns of a new item
    // from node 0 and logs on it; node 2 hears from node 1 first.
    write(nodes[0], {created(tid(500), "late", 1)});
    send_shuffled(nodes[1], authored_by(log_of(nodes[0]), nodes[0].engine->device_id()), rng);
    write(nodes[1], {logged(tid(500), std::nullopt, "on late"), updated(tid(500), "renamed", 2)});
    send_shuffled(nodes[2], authored_by(log_of(nodes[1]), nodes[1].engine->device_id()), rng);

    // Everything to everyone, until each PC holds the whole log (gaps drop operations,
    // which come again in the next pass, as the sync service resends them).
    std::vector<oplog::Envelope> everything;
    for (Node& node : nodes) {
        const auto own = authored_by(log_of(node), node.engine->device_id());
        everything.insert(everything.end(), own.begin(), own.end());
    }
    for (Node& node : nodes) {
        for (int pass = 0; pass < 50 && log_of(node).size() < everything.size(); ++pass) {
            send_shuffled(node, everything, rng);
        }
        ASSERT_EQ(log_of(node).size(), everything.size());
    }

    const Snapshot first = snapshot(nodes[0]);
    EXPECT_FALSE(first[0].empty());
    EXPECT_EQ(std::count_if(first[5].begin(), first[5].end(),
                            [](const std::string& row) { return !row.ends_with("|applied"); }),
              0);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_EQ(snapshot(nodes[i]), first) << "node " << i;
    }
    for (Node& node : nodes) {
        rebuild(node);
        EXPECT_EQ(snapshot(node), first);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Convergence, ::testing::Values(1u, 7u, 42u, 2024u));

}  // namespace
}  // namespace vilo::core::engine
