#include "emulator/lisp/unavailable_functions.h"

#include <set>

namespace nbemu::lisp {

namespace {

const std::set<std::string>& dialogFunctions() {
  static const std::set<std::string> names = {
      "ACAD_COLORDLG", "ACAD_TRUECOLORDLG", "ACTION_TILE", "ADD_LIST",      "CLIENT_DATA_TILE",
      "DIMX_TILE",     "DIMY_TILE",         "DONE_DIALOG", "END_IMAGE",     "END_LIST",
      "FILL_IMAGE",    "GET_ATTR",          "GET_TILE",    "GETFILED",      "LOAD_DIALOG",
      "MODE_TILE",     "NEW_DIALOG",        "SET_TILE",    "SLIDE_IMAGE",   "START_DIALOG",
      "START_IMAGE",   "START_LIST",        "TERM_DIALOG", "UNLOAD_DIALOG", "VECTOR_IMAGE",
  };
  return names;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

bool isUnavailableInHost(const std::string& name) {
  return startsWith(name, "VLA-") || startsWith(name, "VLAX-") || startsWith(name, "VLR-") ||
         dialogFunctions().count(name) != 0;
}

std::string unavailableMessage(const std::string& name) {
  return name + " is not available in this host";
}

}  // namespace nbemu::lisp
