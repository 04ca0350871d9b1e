// The reader service's side: one request at a time, each read by a worker
// forked from this small process. The service itself never touches a file,
// so a damaged one cannot end it; a worker past its time is killed here.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "emulator/modeler/readable_by.h"
#include "emulator/modeler/step_reader_service.h"

namespace nbemu::modeler {

namespace {

double cpuMs(const rusage& usage) {
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double ownCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return cpuMs(usage);
}

bool sendReply(int socket, StepReadReply reply) {
  reply.serviceCpuMs = ownCpuMs();
  for (;;) {
    if (::send(socket, &reply, sizeof reply, MSG_NOSIGNAL) == sizeof reply) return true;
    if (errno != EINTR) return false;
  }
}

// One request: its header, its path and the two descriptors it carries;
// false when the host has gone (or sent what no host sends).
struct Request {
  StepReadRequest header;
  std::string path;
  int answer = -1;  // the pipe to the host
  int folder = -1;  // the host's current folder
  void closeAll() {
    if (answer >= 0) ::close(answer);
    if (folder >= 0) ::close(folder);
    answer = folder = -1;
  }
};

enum class Received { kRequest, kBad, kGone };

Received receive(int socket, Request& request) {
  std::vector<char> data(sizeof(StepReadRequest) + 65536);
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))];
  iovec part{data.data(), data.size()};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t n;
  while ((n = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC)) < 0)
    if (errno != EINTR) return Received::kGone;
  if (n == 0) return Received::kGone;
  int fds[2] = {-1, -1};
  std::size_t count = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t here = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < here; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      if (count < 2)
        fds[count++] = fd;
      else
        ::close(fd);
    }
  }
  request.answer = fds[0];
  request.folder = fds[1];
  if (count != 2 || (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) ||
      static_cast<std::size_t>(n) < sizeof(StepReadRequest))
    return Received::kBad;
  std::memcpy(&request.header, data.data(), sizeof request.header);
  if (request.header.magic != StepReadRequest::kMagic) return Received::kBad;
  request.path.assign(data.data() + sizeof request.header,
                      static_cast<std::size_t>(n) - sizeof request.header);
  return Received::kRequest;
}

// Waits until the worker holding the other end of ended goes, or the time
// limit passes; true when it went in time.
bool endsInTime(int ended, int seconds) {
  return seconds > 0 && readableBy(ended, deadlineIn(seconds)) != Readable::kTimedOut;
}

StepReadReply readOne(int socket, Request& request) {
  StepReadReply reply;
  // The worker alone holds the write end: its end closes it.
  int ended[2];
  if (::pipe2(ended, O_CLOEXEC) != 0) return reply;
  const pid_t service = ::getpid();
  const pid_t worker = ::fork();
  if (worker == 0) {
    ::close(socket);
    ::close(ended[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != service) ::_exit(1);
    if (::fchdir(request.folder) != 0) ::_exit(1);
    ::close(request.folder);
    runStepWorker(request.path, request.answer);
  }
  ::close(ended[1]);
  request.closeAll();
  if (worker < 0) {
    ::close(ended[0]);
    return reply;
  }
  if (!endsInTime(ended[0], request.header.timeLimitSeconds)) {
    ::kill(worker, SIGKILL);
    reply.timedOut = 1;
  }
  ::close(ended[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(worker, &status, 0, &usage) < 0)
    if (errno != EINTR) return reply;
  reply.status = status;
  reply.workerCpuMs = cpuMs(usage);
  return reply;
}

}  // namespace

void serveStepReads(int socket) {
  if (!sendReply(socket, StepReadReply{})) return;
  for (;;) {
    Request request;
    const Received received = receive(socket, request);
    if (received == Received::kGone) return;
    StepReadReply reply;
    if (received == Received::kRequest)
      reply = readOne(socket, request);
    else
      request.closeAll();
    if (!sendReply(socket, reply)) return;
  }
}

}  // namespace nbemu::modeler
