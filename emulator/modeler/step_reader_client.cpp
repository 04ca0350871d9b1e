// The host's side of the reader service: started on the first import with
// posix_spawn (which copies nothing of the host, however large), asked once
// per import, and started again when it has gone.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "emulator/modeler/readable_by.h"
#include "emulator/modeler/step_files.h"
#include "emulator/modeler/step_healing.h"
#include "emulator/modeler/step_reader_service.h"

extern char** environ;

namespace nbemu::modeler {

namespace {

// Longer than any start-up, even a sanitizer build's on a busy machine.
constexpr int kStartSeconds = 60;
// What the service may take beyond a worker's limit to stop it and answer.
constexpr int kAnswerSeconds = 30;

struct Service {
  pid_t pid = -1;
  int socket = -1;
  pid_t owner = -1;         // the process that started it
  double ownCpuMs = 0;      // the service's own, as it last said
  double workersCpuMs = 0;  // its workers', as it said after each
};

std::mutex serviceLock;
Service service;
// The process in which the service could not be made: it is not tried
// again there.
pid_t unavailableIn = -1;

// The reader program: beside this program, or where the build put it;
// NB_STEP_READER names another (empty: none, the import forks).
std::string readerProgram() {
  if (const char* chosen = std::getenv("NB_STEP_READER")) return chosen;
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string beside(self, static_cast<std::size_t>(n));
    beside = beside.substr(0, beside.rfind('/') + 1) + "nbstepreader";
    if (::access(beside.c_str(), X_OK) == 0) return beside;
  }
#ifdef NB_STEP_READER_PATH
  if (::access(NB_STEP_READER_PATH, X_OK) == 0) return NB_STEP_READER_PATH;
#endif
  return {};
}

bool waitReadable(int fd, int seconds) {
  return readableBy(fd, deadlineIn(seconds)) == Readable::kYes;
}

// The service's next answer, within seconds.
bool receiveReply(Service& s, int seconds, StepReadReply& reply) {
  if (!waitReadable(s.socket, seconds)) return false;
  ssize_t n;
  while ((n = ::recv(s.socket, &reply, sizeof reply, 0)) < 0)
    if (errno != EINTR) return false;
  if (n != sizeof reply || reply.magic != StepReadReply::kMagic) return false;
  s.ownCpuMs = reply.serviceCpuMs;
  s.workersCpuMs += reply.workerCpuMs;
  return true;
}

// Ends the service and waits for it, so that it leaves no zombie.
void stop(Service& s) {
  if (s.socket >= 0) ::close(s.socket);
  if (s.pid > 0) {
    ::kill(s.pid, SIGKILL);
    while (::waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  s = Service{};
}

bool startOnce(Service& s);

bool start(Service& s) {
  if (unavailableIn == ::getpid()) return false;
  if (startOnce(s)) return true;
  unavailableIn = ::getpid();
  return false;
}

bool startOnce(Service& s) {
  boundStepHealing();  // the settings the service takes over with the environment
  const std::string program = readerProgram();
  if (program.empty()) return false;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its end as descriptor 3 (without close-on-exec); nothing of the host's
  // terminal or output.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string parent = std::to_string(::getpid());
  std::string serve = "--serve", fd = "3";
  std::string path = program;
  char* argv[] = {path.data(), serve.data(), fd.data(), const_cast<char*>(parent.c_str()), nullptr};
  pid_t pid = -1;
  // All of the kernel's symbols bound once in the service, not again by
  // each worker it forks.
  std::vector<char*> environment;
  std::string bindNow = "LD_BIND_NOW=1";
  for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
  environment.push_back(bindNow.data());
  environment.push_back(nullptr);
  const int spawned =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    return false;
  }
  s.pid = pid;
  s.socket = ends[0];
  s.owner = ::getpid();
  StepReadReply ready;
  if (!receiveReply(s, kStartSeconds, ready)) {
    stop(s);
    return false;
  }
  return true;
}

enum class Asked { kAnswered, kServiceGone };

bool sendRequest(const Service& s, const std::string& path, int timeLimitSeconds, int answer,
                 int folder) {
  StepReadRequest header;
  header.timeLimitSeconds = timeLimitSeconds;
  std::string data(reinterpret_cast<const char*>(&header), sizeof header);
  data += path;
  iovec part{data.data(), data.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* c = CMSG_FIRSTHDR(&message);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(2 * sizeof(int));
  const int fds[2] = {answer, folder};
  std::memcpy(CMSG_DATA(c), fds, sizeof fds);
  for (;;) {
    if (::sendmsg(s.socket, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(data.size()))
      return true;
    if (errno != EINTR) return false;
  }
}

Asked ask(Service& s, const std::string& path, int timeLimitSeconds, ServedRead& read) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return Asked::kServiceGone;
  // A relative path is read in the folder the host is in now.
  const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool sent = folder >= 0 && sendRequest(s, path, timeLimitSeconds, pipeEnds[1], folder);
  if (folder >= 0) ::close(folder);
  ::close(pipeEnds[1]);
  if (!sent) {
    ::close(pipeEnds[0]);
    return Asked::kServiceGone;
  }
  const int limit = std::max(0, timeLimitSeconds);
  const int within = limit > INT_MAX - kAnswerSeconds ? INT_MAX : limit + kAnswerSeconds;
  read.bytes.clear();
  const bool ended = readAllWithin(pipeEnds[0], within, read.bytes);
  ::close(pipeEnds[0]);
  StepReadReply reply;
  if (!ended || !receiveReply(s, kAnswerSeconds, reply)) {
    // A service that neither stops its worker nor answers is ended with it.
    stop(s);
    read.timedOut = !ended;
    return ended ? Asked::kServiceGone : Asked::kAnswered;
  }
  read.status = reply.status;
  read.timedOut = reply.timedOut != 0;
  return Asked::kAnswered;
}

// A forked copy of the host leaves its parent's service alone.
void forgetParentsService() {
  if (service.socket >= 0 && service.owner != ::getpid()) {
    ::close(service.socket);
    service = Service{};
  }
}

}  // namespace

bool readAllWithin(int fd, int seconds, std::string& bytes) {
  const ReadClock::time_point deadline = deadlineIn(seconds);
  char buffer[1 << 16];
  for (;;) {
    const Readable readable = readableBy(fd, deadline);
    if (readable == Readable::kTimedOut) return false;
    if (readable == Readable::kFailed) return true;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool readThroughService(const std::string& path, int timeLimitSeconds, ServedRead& read) {
  std::lock_guard<std::mutex> hold(serviceLock);
  forgetParentsService();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (service.socket < 0 && !start(service)) return false;
    if (ask(service, path, timeLimitSeconds, read) == Asked::kAnswered) return true;
    stop(service);  // gone: made again once
  }
  return false;
}

bool startStepReadService() {
  std::lock_guard<std::mutex> hold(serviceLock);
  forgetParentsService();
  return service.socket >= 0 || start(service);
}

double stepReaderCpuMs() {
  std::lock_guard<std::mutex> hold(serviceLock);
  if (service.socket < 0 || service.owner != ::getpid()) return 0;
  return service.ownCpuMs + service.workersCpuMs;
}

int stepReadServiceProcess() {
  std::lock_guard<std::mutex> hold(serviceLock);
  return service.socket >= 0 && service.owner == ::getpid() ? service.pid : -1;
}

}  // namespace nbemu::modeler
