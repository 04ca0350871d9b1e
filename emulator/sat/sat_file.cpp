#include "emulator/sat/sat_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
  std::string pattern = folderOf(path) + "/.nb_sat_XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a SAT file is as readable as any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool written = writeAll(fd, text, failPartWay);
  if (!written) error = std::strerror(errno);
  if (::close(fd) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (written && std::rename(temporary.data(), path.c_str()) != 0) {
    written = false;
    error = std::strerror(errno);
  }
  if (!written) std::remove(temporary.data());
  return written;
}

}  // namespace nbemu::sat
