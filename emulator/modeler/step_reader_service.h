// The reader service: a small process of its own (nbstepreader), started
// once per host process, that forks a worker per import. A fork of that small
// process costs the same however much the host holds; a worker that crashes
// or runs past its time ends alone.
#pragma once

#include <cstdint>
#include <string>

namespace nbemu::modeler {

// The file through the kernel's reader in this process, its result written
// to out, then the process ends at once; a crash ends it without a report.
[[noreturn]] void runStepWorker(const std::string& path, int out);

// The service's loop on socket (requests from the host, one per import);
// returns when the host closes its end or goes.
void serveStepReads(int socket);

// What the host sends per import, with two descriptors: the pipe's write
// end the worker answers on, and the host's current folder, in which a
// relative path is read.
struct StepReadRequest {
  static constexpr std::uint32_t kMagic = 0x6e625331;  // "nbS1"
  std::uint32_t magic = kMagic;
  std::int32_t timeLimitSeconds = 0;
  // the path follows, unterminated
};

// What the service answers: first once when ready, then per request when
// its worker has ended.
struct StepReadReply {
  static constexpr std::uint32_t kMagic = 0x6e625332;  // "nbS2"
  std::uint32_t magic = kMagic;
  std::int32_t status = -1;  // the worker's wait status; -1 when there was none
  std::int32_t timedOut = 0;
  std::int32_t unused = 0;
  double workerCpuMs = 0;   // the worker's, user and system
  double serviceCpuMs = 0;  // the service's own so far, start-up included
};

// The worker's answer through the service: false when there is no service
// (the caller reads another way). bytes then hold what the worker sent,
// status its wait status, timedOut whether it was stopped at the limit.
struct ServedRead {
  std::string bytes;
  int status = -1;
  bool timedOut = false;
};
bool readThroughService(const std::string& path, int timeLimitSeconds, ServedRead& read);

// Starts the service now, not on the first import, and waits until it is
// ready; false when there is none (imports then fork).
bool startStepReadService();
// CPU milliseconds of the service and the workers it has waited for, which
// this process's own clocks (its children's included) leave out while the
// service lives.
double stepReaderCpuMs();
// The service's process id, or -1 when none runs for this process.
int stepReadServiceProcess();

// Everything written to fd until it is closed; false when that takes
// longer than seconds.
bool readAllWithin(int fd, int seconds, std::string& bytes);

}  // namespace nbemu::modeler
