// Clock: where the engine reads wall-clock time.
//
// The program reads the operating system's UTC time in whole milliseconds
// since 1970 (a time before 1970 reads as 0). Tests put a FakeClock in its
// place and set the time they need.
#pragma once

#include <atomic>
#include <cstdint>

namespace vilo::types {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint64_t now_ms() const = 0;
};

// The current UTC time in milliseconds since 1970, truncated; 0 before 1970.
std::uint64_t now_wall_ms();

// Milliseconds since 1970 of a system time given as seconds and nanoseconds
// since 1970 (nanoseconds 0 to 999,999,999); 0 for a time before 1970.
std::uint64_t wall_ms_from_unix(std::int64_t seconds, std::int64_t nanoseconds);

class SystemClock final : public Clock {
  public:
    std::uint64_t now_ms() const override { return now_wall_ms(); }
};

// A clock that shows the time it was given; safe to set from another thread.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(std::uint64_t now_ms = 0) : now_ms_(now_ms) {}

    std::uint64_t now_ms() const override { return now_ms_.load(); }
    void set(std::uint64_t now_ms) { now_ms_.store(now_ms); }
    void advance(std::uint64_t by_ms) { now_ms_.fetch_add(by_ms); }

  private:
    std::atomic<std::uint64_t> now_ms_;
};

}  // namespace vilo::types
