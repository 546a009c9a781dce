// The internet reachability probe: one thread, "vilo-net-probe", that tries a TCP connection to
// one target and records in one flag whether the last attempt got through.
//
// Readers only load the flag; it starts false and afterwards holds the outcome of the newest
// attempt. Each attempt connects without blocking and waits at most the attempt limit (2 s);
// nothing is sent. The thread pauses (30 s) after each attempt. The target is a numeric
// "host:port" (an IPv6 host in brackets): the build setting VILO_NET_PROBE_TARGET, empty by
// default, or `VILO_NET_PROBE` in the environment, where "off" names none. With no target no
// attempt is made and the program counts as offline.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vilo-services/lib/services_context.h"

namespace vilo::services {

struct NetProbeOptions {
    // Numeric "host:port"; none makes no attempt.
    std::optional<std::string> target;
    std::chrono::milliseconds attempt_limit{2000};
    std::chrono::milliseconds pause{30000};
};

// The environment's choice, else the build's; "off" and an empty text are none.
std::optional<std::string> net_probe_target();

class NetProbeFlag final : public Reachability {
  public:
    bool online() const override { return online_.load(std::memory_order_relaxed); }
    void store(bool value) { online_.store(value, std::memory_order_relaxed); }

  private:
    std::atomic<bool> online_{false};
};

// Starts the probe thread and returns at once with the flag (false until the first attempt
// ends). The thread ends once nothing holds the flag any more. A thread that cannot be
// started stops the program with "probe thread".
std::shared_ptr<NetProbeFlag> start_net_probe(NetProbeOptions options);

// One attempt: true when the connection was established within the limit.
bool probe_once(std::string_view target, std::chrono::milliseconds limit);

}  // namespace vilo::services
