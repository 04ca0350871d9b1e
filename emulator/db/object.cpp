// AcDbObject: opening state, closing, erasing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "emulator/core/rx_define.h"
#include "emulator/core/session.h"
#include "emulator/db/database.h"
#include "emulator/db/object_access.h"
#include "emulator/db/object_states.h"
#include "emulator/db/outside_objects.h"
#include "emulator/modeler/modeler.h"
#include "host/dbobject.h"

NB_RX_DEFINE_MEMBERS(AcDbObject, AcRxObject)

namespace nbemu {
namespace {

// Never destroyed: objects may outlive the end of static destruction.
ObjectStates& states() {
  static auto* table = new ObjectStates;
  return *table;
}

// The states asked for lately, by a few bits of the object's address: an
// object is mostly asked for several times in a row (open, its geometry,
// close), and the block table and model space with every entity added.
struct Asked {
  const AcDbObject* object = nullptr;
  ObjectState* state = nullptr;
};
constexpr std::size_t kAskedSlots = 16;
Asked g_asked[kAskedSlots];

Asked& askedSlot(const AcDbObject* object) {
  const auto bits = reinterpret_cast<std::uintptr_t>(object);
  return g_asked[((bits >> 4) ^ (bits >> 10)) % kAskedSlots];
}

}  // namespace

ObjectState& stateOf(const AcDbObject& object) {
  Asked& slot = askedSlot(&object);
  if (slot.object != &object) {
    ObjectState* state = states().find(&object);
    if (!state) {
      std::fputs("nbhost: the state of an object that is gone was asked for\n", stderr);
      std::abort();
    }
    slot = {&object, state};
  }
  return *slot.state;
}

}  // namespace nbemu

using nbemu::stateOf;

AcDbObject::AcDbObject() {
  nbemu::ObjectState& state = nbemu::states().add(this);
  // A new object is asked for its state next (its geometry, its drawing).
  nbemu::askedSlot(this) = {this, &state};
  if (auto* outside = nbemu::OutsideObjects::active()) state.outsideSerial = outside->made(this);
}

AcDbObject::~AcDbObject() {
  if (auto* outside = nbemu::OutsideObjects::active())
    outside->gone(this, nbemu::stateOf(*this).outsideSerial);
  if (nbemu::Asked& slot = nbemu::askedSlot(this); slot.object == this) slot = {};
  nbemu::states().remove(this);
}

AcDbObjectId AcDbObject::objectId() const {
  return stateOf(*this).id;
}

AcDbDatabase* AcDbObject::database() const {
  return stateOf(*this).database;
}

Acad::ErrorStatus AcDbObject::close() {
  nbemu::ObjectState& s = stateOf(*this);
  if (s.id.isNull()) return Acad::eNotInDatabase;
  if (!s.writer && s.readers == 0) return Acad::eWasNotOpenForRead;
  auto& database = *static_cast<nbemu::Database*>(s.database);
  if (s.writer) {
    s.writer = false;
    database.touch();  // what a writer changed shows from now on
    if (const auto* entity = AcDbEntity::cast(this)) nbemu::modeler::prepareForQueries(*entity);
  } else {
    --s.readers;
  }
  if (s.readers == 0 && !s.writer) database.noteClosed(s.id);
  // A refused close still ends the open, so that the host's check after the
  // call reports only opens that were really left.
  if (nbemu::Session::exists() && nbemu::Session::current().faults().shouldFail("close"))
    return Acad::eNotApplicable;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  nbemu::ObjectState& s = stateOf(*this);
  if (!s.id.isNull() && !s.writer) return Acad::eNotOpenForWrite;
  if (erasing && s.erased) return Acad::eWasErased;
  s.erased = erasing;
  return Acad::eOk;
}

bool AcDbObject::isErased() const {
  return stateOf(*this).erased;
}
bool AcDbObject::isReadEnabled() const {
  const nbemu::ObjectState& s = stateOf(*this);
  return s.id.isNull() || s.readers > 0 || s.writer;
}
bool AcDbObject::isWriteEnabled() const {
  const nbemu::ObjectState& s = stateOf(*this);
  return s.id.isNull() || s.writer;
}
bool AcDbObject::isNewObject() const {
  return stateOf(*this).id.isNull();
}

AcRxObject* AcDbObject::clone() const {
  return nullptr;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled() const {
  return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite;
}
