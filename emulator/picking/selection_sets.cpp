#include "emulator/picking/selection_sets.h"

#include <memory>
#include <string>

#include "emulator/core/session.h"

namespace nbemu {

namespace {

// Drawing tags count up from 0x4e42; set tags live far from them.
std::int32_t nextSetTag() {
  static std::int32_t tag = 0x53530000;
  return tag++;
}

}  // namespace

SelectionSets::SelectionSets() : tag_(nextSetTag()) {}

void SelectionSets::add(std::vector<SelectionMember> members, ads_name name) {
  const std::int32_t number = next_++;
  sets_[number] = std::move(members);
  name[0] = number;
  name[1] = tag_;
}

const std::vector<SelectionMember>* SelectionSets::find(const ads_name name) const {
  if (!name || name[1] != tag_) return nullptr;
  auto it = sets_.find(name[0]);
  return it == sets_.end() ? nullptr : &it->second;
}

std::vector<SelectionMember>* SelectionSets::find(const ads_name name) {
  if (!name || name[1] != tag_) return nullptr;
  auto it = sets_.find(name[0]);
  return it == sets_.end() ? nullptr : &it->second;
}

bool SelectionSets::free(const ads_name name) {
  if (!name || name[1] != tag_) return false;
  return sets_.erase(name[0]) > 0;
}

SelectionSets& selectionSetsOf(Session& session) {
  return session.selectionSets();
}

}  // namespace nbemu
