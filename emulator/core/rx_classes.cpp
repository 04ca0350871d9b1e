// Class descriptors of the runtime classes the host defines.
#include <cstring>

#include "emulator/core/rx_define.h"
#include "host/acrx.h"

AcRxClass::AcRxClass(const char* name, AcRxClass* parent) : name_(name), parent_(parent) {}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
  for (const AcRxClass* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
  static AcRxClass cls("AcRxObject", nullptr);
  return &cls;
}

AcRxClass* AcRxObject::isA() const {
  return desc();
}

NB_RX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)
NB_RX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)
