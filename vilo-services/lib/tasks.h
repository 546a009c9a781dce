// Service tasks on the UI thread's event loop, and the one adapter through which they wait.
//
// A service call that a screen awaits is a QCoro task resumed on the UI thread. It waits for
// store replies and for blocking jobs the same way: the reply (or the job's value) fulfils a
// QPromise, and the task awaits its QFuture, so the UI thread keeps running its event loop.
//
// `svc_run_blocking` runs one blocking job (files, the keyring, the network) on a fresh,
// detached thread with no pool and no limit. Nothing cancels a job: a task that goes away
// leaves its job running to its end, and the value is dropped. A job that ends by an exception
// has no value to give, which is a broken invariant: "worker thread panicked".
//
// Jobs are handed over as named variables, and are moved out of them. GCC 12 destroys twice a
// lambda's captures (and the members of any aggregate) built as a temporary inside a co_await
// expression: `co_await svc_write(svc, [p = ptr] {...})` releases `p` twice when the task
// ends. Taking the job by lvalue reference refuses that form at compile time; the caller
// writes `auto job = [p = ptr] {...}; co_await svc_write(svc, job);`. The same holds for any
// other awaited call: no lambda or brace-built aggregate with members that own something may
// appear inside a co_await expression.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QFuture>
#include <QPromise>

#include "vilo-services/lib/services_context.h"
#include "vilo-store/store.h"
#include "vilo-types/fatal.h"

namespace vilo::services {

namespace detail {

// Logs an exception that ended a worker job (the value is never part of the text).
void log_worker_exception(const char* what);

}  // namespace detail

// Awaits a store reply without blocking the thread.
template <class R>
QCoro::Task<R> await_reply(store::Reply<R> reply) {
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    std::move(reply).then([promise](R result) {
        promise->addResult(std::move(result));
        promise->finish();
    });
    co_return co_await future;
}

template <class F>
using BlockingResult = std::remove_cvref_t<std::invoke_result_t<F&>>;

template <class F>
QCoro::Task<BlockingResult<F>> svc_run_blocking(F& job) {
    using R = BlockingResult<F>;
    auto promise = std::make_shared<QPromise<std::optional<R>>>();
    QFuture<std::optional<R>> future = promise->future();
    promise->start();
    try {
        std::thread([work = std::move(job), promise]() mutable {
            std::optional<R> value;
            try {
                value.emplace(work());
            } catch (const std::exception& e) {
                detail::log_worker_exception(e.what());
            } catch (...) {
                detail::log_worker_exception("unknown exception");
            }
            promise->addResult(std::move(value));
            promise->finish();
        }).detach();
    } catch (const std::system_error&) {
        types::fatal("failed to spawn thread");
    }
    std::optional<R> value = co_await future;
    if (!value) {
        types::fatal("worker thread panicked");
    }
    co_return std::move(*value);
}

// One read job (on the reader thread, or the writer when the store has none), awaited.
template <store::StoreJob F>
QCoro::Task<store::JobResult<F>> svc_read(const Svc& svc, F& job) {
    auto reply = svc.store.read(std::move(job));
    co_return co_await await_reply(std::move(reply));
}

// One write job on the writer thread, awaited.
template <store::StoreJob F>
QCoro::Task<store::JobResult<F>> svc_write(const Svc& svc, F& job) {
    auto reply = svc.store.write(std::move(job));
    co_return co_await await_reply(std::move(reply));
}

}  // namespace vilo::services
