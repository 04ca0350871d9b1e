// Extended data: groups (1000 and up) that applications attach to entities
// under their registered names, as entmod writes and entget reads them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "emulator/db/dxf_group.h"

namespace nbemu {

struct XdataBlock {
  std::string application;  // as registered
  std::vector<DxfGroup> groups;
};

class ExtendedData {
 public:
  ExtendedData() { applications_.push_back("ACAD"); }

  // False when the name is registered already or is no valid name.
  bool registerApplication(const std::string& name);
  // The registered spelling, or null.
  const std::string* application(const std::string& name) const;
  const std::vector<std::string>& applications() const { return applications_; }

  // The entity's blocks, in the order their applications first wrote.
  const std::vector<XdataBlock>& of(AcDbObjectId entity) const;
  // Replaces (or, with no groups, drops) one application's block.
  void set(AcDbObjectId entity, const XdataBlock& block);

 private:
  std::vector<std::string> applications_;
  std::map<std::int32_t, std::vector<XdataBlock>> blocks_;
};

}  // namespace nbemu
