#include "solid/sat_export.h"

#include <cstring>

#include "host/ads.h"

namespace nb {

namespace {
const char kSatFileName[] = "nb_sat.sat";
static_assert(kLongestSatFolder + sizeof kSatFileName == kSatPathSize, "folder, name, terminator");
}  // namespace

int satFilePath(char (&path)[kSatPathSize]) {
  path[0] = '\0';
  resbuf* folder = nullptr;
  if (ads_getsym("nbkat", &folder) != RTNORM || !folder) {
    ads_relrb(folder);
    return kSatPathMissing;
  }
  // A value that is no string has no text to build a path from.
  if (folder->restype != RTSTR || !folder->resval.rstring) {
    ads_relrb(folder);
    return kSatPathMissing;
  }
  const std::size_t length = std::strlen(folder->resval.rstring);
  if (length > kLongestSatFolder) {
    ads_relrb(folder);
    return kSatPathTooLong;
  }
  std::memcpy(path, folder->resval.rstring, length);
  std::memcpy(path + length, kSatFileName, std::strlen(kSatFileName) + 1);
  ads_relrb(folder);
  return kSatPathDone;
}

int exportSat(const ads_name entity, const char* path) {
  if (ads_command(RTSTR, "_.ACISOUT", RTENAME, entity, RTSTR, "", RTSTR, path, 0) != RTNORM) {
    ads_printf("\nARX: ads_command halted.");
    return 0;
  }
  return 1;
}

}  // namespace nb
