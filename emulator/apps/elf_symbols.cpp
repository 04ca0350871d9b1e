// Reads .dynsym and its string table straight from the file; every offset is
// checked against the file's size, so a damaged file is an error, not a
// crash.
#include "emulator/apps/elf_symbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace nbemu {

namespace {

template <typename T>
bool readAt(std::string_view file, std::uint64_t offset, T& value) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return true;
}

// A file mapped for reading (a host library is tens of megabytes with its
// debug information; only its symbol tables are read).
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
      void* data =
          ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const char*>(data);
        size_ = static_cast<std::size_t>(info.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  std::string_view bytes() const { return {data_ ? data_ : "", size_}; }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace

std::optional<DynamicSymbols> readDynamicSymbols(const std::string& path, std::string& error) {
  const MappedFile mapped(path);
  const std::string_view file = mapped.bytes();
  if (file.empty()) {
    error = "it cannot be opened";
    return std::nullopt;
  }
  Elf64_Ehdr header;
  if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
    error = "it is no 64-bit ELF file";
    return std::nullopt;
  }
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr table;
    if (!readAt(file, header.e_shoff + std::uint64_t{i} * sizeof(Elf64_Shdr), table)) break;
    if (table.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strings;
    if (!readAt(file, header.e_shoff + std::uint64_t{table.sh_link} * sizeof(Elf64_Shdr),
                strings) ||
        strings.sh_offset > file.size() || file.size() - strings.sh_offset < strings.sh_size) {
      break;
    }
    DynamicSymbols symbols;
    const std::uint64_t count = table.sh_entsize ? table.sh_size / table.sh_entsize : 0;
    for (std::uint64_t s = 1; s < count; ++s) {  // entry 0 is the null symbol
      Elf64_Sym symbol;
      if (!readAt(file, table.sh_offset + s * table.sh_entsize, symbol) ||
          symbol.st_name >= strings.sh_size) {
        error = "its symbol table is damaged";
        return std::nullopt;
      }
      const char* start = file.data() + strings.sh_offset + symbol.st_name;
      const std::string name(start, strnlen(start, strings.sh_size - symbol.st_name));
      if (name.empty()) continue;
      const unsigned bind = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF) {
        symbols.undefined.push_back(name);
      } else if ((bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE) &&
                 ELF64_ST_VISIBILITY(symbol.st_other) == STV_DEFAULT) {
        symbols.defined.push_back(name);
      }
    }
    return symbols;
  }
  error = "it has no dynamic symbol table";
  return std::nullopt;
}

}  // namespace nbemu
