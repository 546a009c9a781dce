// Threads that must never block: the UI thread above all.
//
// A thread that runs an event loop marks itself; every blocking wait of ours (a store reply
// taken by waiting, a secret store call, a file read of the services) checks the mark first. In
// a debug build a blocking call on a marked thread stops the program as the programming error
// it is; in a release build the check costs nothing.
#pragma once

#include <string_view>

namespace vilo::types {

// Marks (or unmarks) the calling thread as one that must never block.
void set_non_blocking_thread(bool non_blocking);
bool is_non_blocking_thread();

// Called before a blocking wait; stops a debug build when the thread is marked.
void check_may_block(std::string_view what);

}  // namespace vilo::types
