// The log on disk: a writer killed at any moment leaves whole transactions and
// an unbroken, verifiable chain; the file is an ordinary WAL database that the
// sqlite3 tool reads.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "test_support.h"
#include "vilo-oplog/oplog_store.h"
#include "vilo-store/transaction.h"

namespace vilo::oplog {
namespace {

using testing::hlc_of;
using testing::key_from_byte;
using testing::run_command;
using testing::TempDir;

std::expected<store::Connection, std::string> open_and_migrate(const std::filesystem::path& path) {
    auto db = store::open_writer_connection(path);
    if (!db) {
        return std::unexpected(db.error().message());
    }
    const auto steps = oplog_migrations();
    if (auto ok = store::run_component_migrations(*db, steps); !ok) {
        return std::unexpected(ok.error().message());
    }
    return std::move(*db);
}

// The child's work: transactions of two own operations plus one received
// operation of another PC, one after the other until it is killed. After each
// commit it writes one byte to `progress`.
[[noreturn]] void write_until_killed(const std::filesystem::path& path, int progress) {
    auto db = open_and_migrate(path);
    if (!db) {
        _exit(2);
    }
    const SigningKey own = key_from_byte(1);
    const SigningKey remote = key_from_byte(2);
    OpHash remote_prev{};
    for (std::uint64_t i = 1; i < 1'000'000; ++i) {
        auto tx = store::Transaction::begin(*db, store::TransactionKind::Immediate);
        if (!tx) {
            _exit(3);
        }
        const std::vector<std::uint8_t> payload(64 + i % 200, static_cast<std::uint8_t>(i));
        for (std::uint32_t k = 0; k < 2; ++k) {
            if (!append_op(*db, own, hlc_of(own, 1'700'000'000'000 + i, k), 1, "test.op",
                           std::nullopt, payload, i)) {
                _exit(4);
            }
        }
        const Envelope received = sign_envelope(remote, i, remote_prev, hlc_of(remote, i), 1,
                                                "test.remote", std::nullopt, payload);
        remote_prev = received.hash;
        if (!insert_op_row(*db, received, OpStatus::Parked, i)) {
            _exit(5);
        }
        if (!tx->commit()) {
            _exit(6);
        }
        const char tick = 1;
        if (::write(progress, &tick, 1) != 1) {
            _exit(7);
        }
    }
    _exit(8);
}

TEST(OplogDurability, KilledWriterLeavesWholeTransactionsAndAnUnbrokenChain) {
    TempDir dir;
    const auto path = dir / "vilo.db";
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        write_until_killed(path, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    // Let it commit a good number of transactions, then kill it mid-stride.
    int commits = 0;
    char buffer[64];
    while (commits < 40) {
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        commits += static_cast<int>(n);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe_fds[0]);
    ASSERT_GE(commits, 40) << "the writer stopped on its own, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    auto db = open_and_migrate(path);
    ASSERT_TRUE(db) << db.error();
    auto integrity = db->query_value<std::string>("PRAGMA integrity_check");
    ASSERT_TRUE(integrity);
    EXPECT_EQ(integrity->value_or(""), "ok");

    auto rows = db->prepare("SELECT " + std::string(kEnvelopeColumns) +
                            " FROM oplog ORDER BY device_id, seq");
    ASSERT_TRUE(rows);
    std::map<types::DeviceId, LastOp> last;
    std::map<types::DeviceId, std::uint64_t> counts;
    auto read =
        rows->for_each_row([&](const store::Statement& row) -> std::expected<void, OplogError> {
            const Envelope e = VILO_TRY(envelope_from_row(row));
            VILO_TRY(verify_envelope(e));
            const LastOp before = last.contains(e.device_id) ? last[e.device_id] : LastOp{};
            EXPECT_EQ(e.seq, before.seq + 1) << "hole in the chain";
            EXPECT_EQ(e.prev_hash, before.hash) << "broken link at seq " << e.seq;
            last[e.device_id] = LastOp{e.seq, e.hash};
            ++counts[e.device_id];
            return {};
        });
    ASSERT_TRUE(read) << read.error().message();

    const auto own = key_from_byte(1).device_id();
    const auto remote = key_from_byte(2).device_id();
    ASSERT_EQ(counts.size(), 2u);
    // Only whole transactions survive: two own operations for each received one.
    EXPECT_GE(counts[remote], 40u);
    EXPECT_EQ(counts[own], 2 * counts[remote]);

    auto heads = list_oplog_heads(*db);
    ASSERT_TRUE(heads);
    EXPECT_EQ(*heads, (std::map<types::DeviceId, std::uint64_t>{{own, last[own].seq},
                                                                {remote, last[remote].seq}}));

    // The log goes on where the chain ended.
    auto next = append_op(*db, key_from_byte(1), hlc_of(key_from_byte(1), 1'800'000'000'000), 1,
                          "test.op", std::nullopt, {}, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->seq, last[own].seq + 1);
    EXPECT_EQ(next->prev_hash, last[own].hash);
}

TEST(OplogDurability, TheSqliteToolReadsTheStore) {
    TempDir dir;
    const auto path = dir / "vilo.db";
    const auto started = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    {
        auto db = open_and_migrate(path);
        ASSERT_TRUE(db) << db.error();
        const SigningKey key = key_from_byte(1);
        for (std::uint64_t i = 1; i <= 3; ++i) {
            ASSERT_TRUE(append_op(*db, key, hlc_of(key, i), 1, "test.op", std::nullopt, {}, i));
        }
    }
    const std::string sqlite = "sqlite3 -batch -noheader '" + path.string() + "' ";
    const auto mode = run_command(sqlite + "'PRAGMA journal_mode;'");
    ASSERT_EQ(mode.exit_code, 0) << "sqlite3 missing? scripts/install-deps installs it: "
                                 << mode.output;
    EXPECT_EQ(mode.output, "wal\n");

    const auto steps = run_command(sqlite +
                                   "\"SELECT component, version, applied_at FROM schema_migrations "
                                   "WHERE component = 'oplog' ORDER BY version;\"");
    ASSERT_EQ(steps.exit_code, 0) << steps.output;
    std::istringstream lines(steps.output);
    std::string line;
    for (int version = 1; version <= 2; ++version) {
        ASSERT_TRUE(std::getline(lines, line)) << steps.output;
        const std::string prefix = "oplog|" + std::to_string(version) + "|";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        // Seconds since 1970, not milliseconds.
        const long long applied_at = std::stoll(line.substr(prefix.size()));
        EXPECT_GE(applied_at, started - 5);
        EXPECT_LE(applied_at, started + 600);
    }

    const auto ops = run_command(sqlite +
                                 "\"SELECT seq, kind, status, length(hash), length(sig), "
                                 "length(hlc) FROM oplog ORDER BY seq;\"");
    ASSERT_EQ(ops.exit_code, 0) << ops.output;
    EXPECT_EQ(
        ops.output,
        "1|test.op|applied|32|64|44\n2|test.op|applied|32|64|44\n3|test.op|applied|32|64|44\n");
    const auto heads = run_command(sqlite + "'SELECT seq FROM oplog_heads;'");
    EXPECT_EQ(heads.output, "3\n");
}

}  // namespace
}  // namespace vilo::oplog
