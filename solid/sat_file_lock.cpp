#include "solid/sat_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nb {

namespace {

// The lock file stays open from one export to the next: an explode locks it
// once per curved face. A lock file removed meanwhile (no name left) is
// opened anew, so that this process locks the file the others lock.
struct OpenLockFile {
  std::string path;
  int fd = -1;

  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

OpenLockFile& openLockFile() {
  static OpenLockFile file;
  return file;
}

bool lockExclusive(int fd) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

SatFileLock::SatFileLock(const char* satPath) {
  const std::string lockPath = std::string(satPath) + ".lock";
  OpenLockFile& file = openLockFile();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (file.fd < 0 || file.path != lockPath) {
      file.close();
      file.path = lockPath;
      file.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (file.fd < 0) return;
    }
    if (!lockExclusive(file.fd)) {
      file.close();
      return;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) == 0 && status.st_nlink > 0) {
      fd_ = file.fd;
      return;
    }
    file.close();  // closing gives the lock up
  }
}

SatFileLock::~SatFileLock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

}  // namespace nb
