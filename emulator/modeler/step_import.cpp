// STEP import with the kernel's reader in a child process. The reader
// dereferences null handles and recurses without bound on some damaged
// files; no catch sees that, so in the host's own process one deleted line
// would end the session. The child hands back the tree and its solids as
// bytes through a pipe; a child that dies leaves the host as it was.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>

#include "emulator/modeler/step_files.h"

// Present only in a build with a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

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

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A crash of the child ends the child and nothing else: the handlers it
// inherited (a sanitizer's or a fuzzer's, which would report the parent's
// state as their own) give way to the default.
void dieQuietlyOnCrash() {
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(signal, SIG_DFL);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback([] { ::_exit(70); });
}

// The child: reads, sends, and leaves without running the host's exit code
// (its buffered output and its checks belong to the parent).
[[noreturn]] void runReader(const std::string& path, int out) {
  dieQuietlyOnCrash();
  // The kernel's chatter and a sanitizer's report of a crash are no output
  // of the host.
  int quiet = ::open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
  }
  ImportResult result = readStepInThisProcess(path);
  const bool sent = writeAll(out, encodeImport(result));
  // The parent reads on while this process is taken down.
  ::close(out);
  ::_exit(sent ? 0 : 1);
}

// Everything the child sends until it closes the pipe; false when that
// takes longer than seconds (a reader that loops, or a child that hangs).
bool readAll(int fd, int seconds, std::string& bytes) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  char buffer[1 << 16];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (polled < 0 && errno != EINTR) return true;
    if (polled <= 0) continue;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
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

ImportResult importStep(const std::string& path, int timeLimitSeconds) {
  if (std::string why = unreadable(path); !why.empty()) return importFailure(path, why);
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
    runReader(path, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  std::string bytes;
  const bool inTime = readAll(pipeEnds[0], timeLimitSeconds, bytes);
  ::close(pipeEnds[0]);
  if (!inTime) {
    ::kill(child, SIGKILL);
    waitFor(child);
    return importFailure(
        path, "the reader did not finish within " + std::to_string(timeLimitSeconds) + " seconds.");
  }
  // Bytes complete up to their end mark are the child's whole answer,
  // whatever its end; they are decoded while it ends.
  std::optional<ImportResult> result = decodeImport(bytes);
  const int status = waitFor(child);
  if (!result) return importFailure(path, crashReason(status));
  return std::move(*result);
}

}  // namespace nbemu::modeler
