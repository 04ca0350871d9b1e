// Waiting until a descriptor has something to read or a deadline passes,
// through interruptions by signals: the STEP reader's ends each wait so.
#pragma once

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace nbemu::modeler {

using ReadClock = std::chrono::steady_clock;

enum class Readable { kYes, kTimedOut, kFailed };

inline ReadClock::time_point deadlineIn(int seconds) {
  return ReadClock::now() + std::chrono::seconds(seconds);
}

inline Readable readableBy(int fd, ReadClock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ReadClock::now()).count();
    if (left <= 0) return Readable::kTimedOut;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (polled > 0) return Readable::kYes;
    if (polled < 0 && errno != EINTR) return Readable::kFailed;
  }
}

}  // namespace nbemu::modeler
