#include "emulator/sat/sat_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nbemu::sat {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of text to fd; false (errno set) when it cannot.
bool writeAll(int fd, const std::string& text, bool failPartWay) {
  std::size_t done = 0;
  const std::size_t stop = failPartWay ? text.size() / 2 : text.size();
  while (done < stop) {
    const ssize_t n = ::write(fd, text.data() + done, stop - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (failPartWay) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 bool failPartWay) {
  if (path.empty() || path.back() == '/') {
    error = "no file name";
    return false;
  }
  // A name of this process's own beside the file, made new (O_EXCL) with the
  // usual permissions less the umask, written, closed and renamed over the
  // file: four system calls, and a reader never sees half a file.
  static unsigned serial = 0;
  const std::string stem = folderOf(path) + "/.nb_sat_" + std::to_string(::getpid()) + "_";
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = stem + std::to_string(serial++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool written = writeAll(fd, text, failPartWay);
  if (!written) error = std::strerror(errno);
  if (::close(fd) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = std::strerror(errno);
  }
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace nbemu::sat
