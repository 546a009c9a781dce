// Ending the program with an exit code for the launcher, and starting it again without one.
//
// `request_exit` stores the code in a process-wide slot, starts a watchdog thread holding its
// own copy of the code that ends the process with it 5 seconds later whatever the UI does, and
// asks the UI's run loop to quit through the function the app passes in. When the run loop
// returns, the start-up reads the slot and ends at once with a code other than 0. So the
// process ends with the code as soon as the run loop returns, and at the latest after 5 s.
#pragma once

#include <chrono>
#include <functional>

namespace vilo::services {

// The launcher starts the program again after this code.
inline constexpr int kRestartExitCode = 75;
inline constexpr std::chrono::seconds kExitWatchdog{5};

void request_exit(const std::function<void()>& quit, int code);

// The slot: 0 unless an exit was requested.
int requested_exit_code();

// Starts this program's own executable again with the same arguments (no shell, no wait), then
// quits the run loop; a failure to start it is dropped and the program still closes.
void relaunch_program(const std::function<void()>& quit);

}  // namespace vilo::services
