#include "emulator/db/extended_data.h"

#include <algorithm>
#include <cctype>

#include "emulator/db/layer_table.h"

namespace nbemu {

namespace {

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool ExtendedData::registerApplication(const std::string& name) {
  if (!LayerTable::isValidName(name) || application(name)) return false;
  applications_.push_back(name);
  return true;
}

const std::string* ExtendedData::application(const std::string& name) const {
  for (const std::string& a : applications_)
    if (sameName(a, name)) return &a;
  return nullptr;
}

const std::vector<XdataBlock>& ExtendedData::of(AcDbObjectId entity) const {
  static const std::vector<XdataBlock> none;
  auto it = blocks_.find(entity.handle());
  return it == blocks_.end() ? none : it->second;
}

void ExtendedData::set(AcDbObjectId entity, const XdataBlock& block) {
  std::vector<XdataBlock>& blocks = blocks_[entity.handle()];
  auto it = std::find_if(blocks.begin(), blocks.end(), [&](const XdataBlock& b) {
    return sameName(b.application, block.application);
  });
  if (block.groups.empty()) {
    if (it != blocks.end()) blocks.erase(it);
  } else if (it != blocks.end()) {
    it->groups = block.groups;
  } else {
    blocks.push_back(block);
  }
  if (blocks.empty()) blocks_.erase(entity.handle());
}

}  // namespace nbemu
