// One process at a time writes and reads back the install folder's SAT file:
// parallel sessions sharing an install folder would otherwise read another
// session's export. The lock is on a file beside it, held until the scope
// ends; the file stays open for the next lock.
#pragma once

namespace nb {

class SatFileLock {
 public:
  // Waits for the lock of the SAT file at satPath. Without a lock file (a
  // folder that cannot be written) it holds nothing; the export then fails
  // on its own.
  explicit SatFileLock(const char* satPath);
  ~SatFileLock();
  SatFileLock(const SatFileLock&) = delete;
  SatFileLock& operator=(const SatFileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace nb
