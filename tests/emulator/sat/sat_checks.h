// What the SAT tests share: files in a folder of their own, and the
// independent reader (Debian's python3-ezdxf) run over them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace nbtest {

// A fresh folder under the test temp dir, removed by the destructor.
class SatFolder {
 public:
  explicit SatFolder(const std::string& name);
  ~SatFolder();
  SatFolder(const SatFolder&) = delete;
  SatFolder& operator=(const SatFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // The names of the files in it.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

void writeText(const std::string& path, const std::string& text);

// What ezdxf and the checks beside it make of one file.
struct ReaderVerdict {
  std::string error;  // the reader's refusal, if any
  int bodies = 0, faces = 0, loops = 0, coedges = 0, edges = 0, vertices = 0;
  std::vector<std::string> problems;
};

// True when the reader can be run here; why not in reason.
bool independentReaderAvailable(std::string& reason);
// The verdicts by file.
std::map<std::string, ReaderVerdict> readIndependently(const std::vector<std::string>& files);

}  // namespace nbtest
