// STEP import with the kernel's reader in another process. The reader
// dereferences null handles and recurses without bound on some damaged
// files; no catch sees that, so in the host's own process one deleted line
// would end the session. A worker of the reader service (or, without one, a
// child of the host) hands back the tree and its solids as bytes through a
// pipe; a worker that dies leaves the host as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include "emulator/modeler/step_files.h"
#include "emulator/modeler/step_reader_service.h"

namespace nbemu::modeler {

namespace {

// Every STEP file (ISO 10303-21) opens with this, after any blank space.
bool looksLikeStep(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string start(64, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  return first != std::string::npos && start.compare(first, 12, "ISO-10303-21") == 0;
}

// Why path cannot be read at all, or empty.
std::string unreadable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? "no such file."
                                               : std::strerror(errno) + std::string(".");
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file.";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file.";
  if (::access(path.c_str(), R_OK) != 0) return "it cannot be opened for reading.";
  if (!looksLikeStep(path)) return "not a STEP file (it does not begin with ISO-10303-21).";
  return {};
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

std::string crashReason(int status) {
  if (status != -1 && WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = signal == SIGSEGV ? "a segmentation fault" : ::strsignal(signal);
    return std::string("the kernel's reader crashed on it (") + name + "): the file is damaged.";
  }
  return "the kernel's reader crashed on it: the file is damaged.";
}

}  // namespace

ImportResult importFailure(const std::string& path, const std::string& why) {
  ImportResult result;
  result.error = "Can't read STEP file " + path + ": " + why;
  return result;
}

namespace {

ImportResult timedOut(const std::string& path, int timeLimitSeconds) {
  return importFailure(
      path, "the reader did not finish within " + std::to_string(timeLimitSeconds) + " seconds.");
}

// Bytes complete up to their end mark are the worker's whole answer,
// whatever its end.
ImportResult answer(const std::string& path, const std::string& bytes, int status) {
  std::optional<ImportResult> result = decodeImport(bytes);
  if (!result) return importFailure(path, crashReason(status));
  return std::move(*result);
}

// The reader in a child of this process: what the import does when there is
// no service.
ImportResult importInChild(const std::string& path, int timeLimitSeconds) {
  prepareStepReader();
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    return importFailure(path,
                         std::string("no pipe to the reader (") + std::strerror(errno) + ").");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return importFailure(path,
                         std::string("no process for the reader (") + std::strerror(errno) + ").");
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    runStepWorker(path, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  std::string bytes;
  const bool inTime = readAllWithin(pipeEnds[0], timeLimitSeconds, bytes);
  ::close(pipeEnds[0]);
  if (!inTime) {
    ::kill(child, SIGKILL);
    waitFor(child);
    return timedOut(path, timeLimitSeconds);
  }
  return answer(path, bytes, waitFor(child));
}

// True while this process holds little memory of its own: a fork of it
// then costs a few milliseconds more than the service's fork (page tables
// and, after, a fault per page written), less than making the service.
bool smallEnoughToFork() {
  constexpr long kSmallBytes = 64L << 20;
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return false;
  return (resident - shared) * ::sysconf(_SC_PAGESIZE) < kSmallBytes;
}

}  // namespace

ImportResult importStep(const std::string& path, int timeLimitSeconds) {
  if (std::string why = unreadable(path); !why.empty()) return importFailure(path, why);
  if (stepReadServiceProcess() < 0 && smallEnoughToFork())
    return importInChild(path, timeLimitSeconds);
  ServedRead served;
  if (!readThroughService(path, timeLimitSeconds, served))
    return importInChild(path, timeLimitSeconds);
  if (served.timedOut) return timedOut(path, timeLimitSeconds);
  return answer(path, served.bytes, served.status);
}

}  // namespace nbemu::modeler
