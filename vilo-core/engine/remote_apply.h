// Applying batches of operations received from other PCs.
//
// The sync service hands over each received batch as a writer job. `apply_remote_ops`
// checks every envelope (hash and signature, on the engine's check threads before the
// transaction starts), places it against its author's stored chain, records forks and
// notes gaps, stores it with a status and applies it, all in one transaction. Each
// operation is stored and applied inside its own savepoint "remote_op": a failure rolls
// back to that savepoint and stores the operation "rejected", and the batch goes on. Only
// database failures (fatal errors) abort the batch, and then nothing of it stays stored:
// the batch can be sent again whole. The parked retry runs at the end of the batch.
#pragma once

#include <expected>
#include <span>

#include "vilo-core/engine/core_error.h"
#include "vilo-core/engine/engine.h"
#include "vilo-core/engine/received_op.h"
#include "vilo-oplog/envelope.h"
#include "vilo-store/connection.h"

namespace vilo::core::engine {

// Stores and applies one received batch in one transaction.
std::expected<ApplyReport, CoreError> apply_remote_ops(Engine& engine,
                                                       store::Connection& connection,
                                                       std::span<const oplog::Envelope> batch);

}  // namespace vilo::core::engine
