#include "solid/sat_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nb {

SatFileLock::SatFileLock(const char* satPath) {
  const std::string lockPath = std::string(satPath) + ".lock";
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

SatFileLock::~SatFileLock() {
  // Closing the only descriptor of the lock file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace nb
