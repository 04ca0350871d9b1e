// The selection sets of a session. A set's name is two 32-bit integers like
// an entity name, (number, tag), with a tag no drawing uses: a set name is
// never taken for an entity name, nor the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/acdb.h"
#include "host/adsdefs.h"
#include "host/ge/acge.h"

namespace nbemu {

class Session;

// How a member came into its set, as ads_ssnamex reports it.
enum class SelectionMethod { kNonSpecific = 0, kPick = 1, kWindow = 2, kCrossing = 3 };

// One selected object and how it was picked (what ads_ssnamex reports).
struct SelectionMember {
  AcDbObjectId entity;  // the object of model space selected
  int marker = 0;       // GS marker of the innermost subentity under the point
  AcGePoint3d worldPoint;
  SelectionMethod method = SelectionMethod::kPick;
  std::vector<AcGePoint3d> window;  // kWindow, kCrossing: the corners (world)
};

class SelectionSets {
 public:
  SelectionSets();

  // A new set holding members; its name goes to name.
  void add(std::vector<SelectionMember> members, ads_name name);
  // The members of the set name, or null for a name of no live set.
  const std::vector<SelectionMember>* find(const ads_name name) const;
  std::vector<SelectionMember>* find(const ads_name name);
  // False when name is no live set (never made, or freed already).
  bool free(const ads_name name);
  std::size_t size() const { return sets_.size(); }
  void clear() { sets_.clear(); }

  // The members of the last set ssget made ("P"), and the objects selected
  // before a command starts ("I", sssetfirst).
  std::vector<AcDbObjectId> previous;
  std::vector<AcDbObjectId> pickfirst;

 private:
  std::int32_t tag_;
  std::int32_t next_ = 1;
  std::map<std::int32_t, std::vector<SelectionMember>> sets_;
};

// The selection sets of session.
SelectionSets& selectionSetsOf(Session& session);

}  // namespace nbemu
