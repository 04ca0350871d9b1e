// The host side of a runtime class: its descriptor and class test.
#pragma once

#include "host/acrx.h"

// Defines desc(), cast() and isA() of a class declared with
// NB_RX_DECLARE_MEMBERS.
#define NB_RX_DEFINE_MEMBERS(CLASS, PARENT)                            \
  AcRxClass* CLASS::desc() {                                           \
    static AcRxClass cls(#CLASS, PARENT::desc());                      \
    return &cls;                                                       \
  }                                                                    \
  CLASS* CLASS::cast(const AcRxObject* object) {                       \
    return object && object->isKindOf(desc())                          \
               ? const_cast<CLASS*>(static_cast<const CLASS*>(object)) \
               : nullptr;                                              \
  }                                                                    \
  AcRxClass* CLASS::isA() const {                                      \
    return desc();                                                     \
  }
