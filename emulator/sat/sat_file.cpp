#include "emulator/sat/sat_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace nbemu::sat {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of text to fd from its start; false (errno set) when it
// cannot.
bool writeAll(int fd, const std::string& text, bool failPartWay) {
  std::size_t done = 0;
  const std::size_t stop = failPartWay ? text.size() / 2 : text.size();
  while (done < stop) {
    const ssize_t n = ::pwrite(fd, text.data() + done, stop - done, static_cast<off_t>(done));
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

// A name of this process's own beside the file, made new (O_EXCL) with the
// usual permissions less the umask, written, closed and renamed over the
// file: four system calls, and a reader never sees half a file. Renaming
// over a file makes the file system write the new one out at once, and a
// new file per call costs the search for a free inode: SpareFile spares
// both when it can.
bool replaceBeside(const std::string& path, const std::string& text, std::string& error,
                   bool failPartWay) {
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

// One file of this process, in a scratch folder of its own, written whole
// and then exchanged with the target in one step: the target's old file
// becomes the spare, to be written over next time. No file is made or
// deleted per call and nothing stands beside the target. It serves only a
// target that is a plain file with one name, on the scratch folder's file
// system, and a spare that no one else has open (a lease says so): an old
// file still being read is never written over.
//
// Both files stay open between calls: the spare, and the one last put at a
// target, which is the spare after the next exchange when no one else has
// replaced the target meanwhile. A call then costs a stat of the target,
// the lease taken and given back, the writing and the exchange.
class SpareFile {
 public:
  ~SpareFile() {
    forget();
    if (folder_.empty()) return;
    ::unlinkat(folderFd_, kSpareName, 0);
    ::close(folderFd_);
    ::rmdir(folder_.c_str());
  }

  // 1 replaced, 0 failed (error set), -1 not served here (nothing changed).
  int replace(const std::string& target, const std::string& text, std::string& error,
              bool failPartWay) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_nlink != 1) return -1;
    if (!ready() || old.st_dev != device_) return -1;
    if (!leaseSpare()) return -1;
    bool written = writeAll(spare_.fd, text, failPartWay);
    if (written && size_ > text.size())
      written = ::ftruncate(spare_.fd, static_cast<off_t>(text.size())) == 0;
    if (!written) error = std::strerror(errno);
    size_ = written ? text.size() : kUnknownSize;
    // Given up before the exchange: a reader opening the target must not
    // wait for a lease to break.
    if (::fcntl(spare_.fd, F_SETLEASE, F_UNLCK) != 0 && written) {
      written = false;
      error = std::strerror(errno);
    }
    if (!written) return 0;
    if (::renameat2(folderFd_, kSpareName, AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
      const int failure = errno;
      // A file system or a mount that cannot exchange, or a spare that
      // someone removed: the usual way.
      if (failure == EXDEV || failure == EINVAL || failure == ENOSYS || failure == ENOENT) {
        forget();
        return -1;
      }
      error = std::strerror(failure);
      return 0;
    }
    // The spare's name now holds the target's old file: the one this
    // process put there last, unless another writer replaced it since.
    Open placed = spare_;
    spare_ = Open();
    if (placed_.fd >= 0 && placed_.inode == old.st_ino)
      spare_ = placed_;
    else
      placed_.close();
    placed_ = placed;
    size_ = static_cast<std::size_t>(old.st_size);
    return 1;
  }

 private:
  static constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);
  // The spare's name in the scratch folder, which is named by a descriptor
  // kept open: no walk of the folder's path per call.
  static constexpr const char* kSpareName = "spare.sat";

  // A descriptor with the file it was opened on.
  struct Open {
    int fd = -1;
    ino_t inode = 0;
    void close() {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  };

  bool ready() {
    if (!folder_.empty()) return true;
    if (tried_) return false;
    tried_ = true;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "nbhost_sat_XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return false;
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat folder {};
    if (fd < 0 || ::fstat(fd, &folder) != 0) {
      if (fd >= 0) ::close(fd);
      ::rmdir(pattern.c_str());
      return false;
    }
    folder_ = pattern;
    folderFd_ = fd;
    device_ = folder.st_dev;
    size_ = kUnknownSize;
    return true;
  }

  static bool lease(int fd) { return ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0; }

  // The spare open for writing with a write lease (no other opener), or
  // false (not served).
  bool leaseSpare() {
    if (spare_.fd < 0) {
      spare_ = openByName(O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
      size_ = kUnknownSize;
    }
    if (spare_.fd >= 0 && lease(spare_.fd)) return true;
    spare_.close();
    // Missing, someone else's, or still open elsewhere: a new one.
    ::unlinkat(folderFd_, kSpareName, 0);
    size_ = 0;
    spare_ = openByName(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    if (spare_.fd < 0) return false;
    if (lease(spare_.fd)) return true;
    // No lease on a file of its own: leases do not work here.
    spare_.close();
    ::unlinkat(folderFd_, kSpareName, 0);
    disable();
    return false;
  }

  Open openByName(int flags) const {
    Open opened;
    opened.fd = ::openat(folderFd_, kSpareName, flags, 0666);
    struct stat status {};
    if (opened.fd >= 0 && ::fstat(opened.fd, &status) != 0) opened.close();
    opened.inode = status.st_ino;
    return opened;
  }

  void forget() {
    spare_.close();
    placed_.close();
    size_ = kUnknownSize;
  }

  void disable() {
    forget();
    ::close(folderFd_);
    folderFd_ = -1;
    ::rmdir(folder_.c_str());
    folder_.clear();
  }

  std::string folder_;
  int folderFd_ = -1;
  dev_t device_ = 0;
  Open spare_;                       // on the spare, as this process left it
  Open placed_;                      // on the file it last put at a target
  std::size_t size_ = kUnknownSize;  // of what the spare holds
  bool tried_ = false;
};

}  // namespace

bool replaceFile(const std::string& path, const std::string& text, std::string& error,
                 bool failPartWay) {
  if (path.empty() || path.back() == '/') {
    error = "no file name";
    return false;
  }
  static SpareFile spare;
  const int replaced = spare.replace(path, text, error, failPartWay);
  if (replaced >= 0) return replaced == 1;
  return replaceBeside(path, text, error, failPartWay);
}

}  // namespace nbemu::sat
