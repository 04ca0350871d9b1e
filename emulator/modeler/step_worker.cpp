// The process that reads one STEP file: the import's child, or a worker of
// the reader service. It reads, sends, and leaves without running any exit
// code (buffered output and checks belong to the host).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "emulator/modeler/step_files.h"
#include "emulator/modeler/step_reader_service.h"

// Present only in a build with a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace nbemu::modeler {

namespace {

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

// A crash ends this process and nothing else: the handlers it inherited (a
// sanitizer's or a fuzzer's, which would report the host's state as their
// own) give way to the default.
void dieQuietlyOnCrash() {
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(signal, SIG_DFL);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback([] { ::_exit(70); });
}

}  // namespace

void runStepWorker(const std::string& path, int out) {
  dieQuietlyOnCrash();
  // The kernel's chatter and a sanitizer's report of a crash are no output
  // of the host.
  int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (quiet >= 0) {
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
  }
  ImportResult result = readStepInThisProcess(path);
  const bool sent = writeAll(out, encodeImport(result));
  // The host reads on while this process is taken down.
  ::close(out);
  ::_exit(sent ? 0 : 1);
}

}  // namespace nbemu::modeler
