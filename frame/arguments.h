// Reading the arguments of a LISP call.
#pragma once

#include "host/acdb.h"
#include "host/adsdefs.h"

namespace nb {

// One numeric argument as a real: RTSHORT and RTLONG converted, RTREAL and
// RTANG as stored. A node that holds no number gives 0.0.
double argToReal(const resbuf* node);
bool isNumberNode(const resbuf* node);
// Copies the point of an RT3DPOINT or RTPOINT node (z 0 for a 2D point);
// false for any other node.
bool readPointNode(const resbuf* node, ads_point point);

// How a function's first argument names the entity it acts on.
enum class EntityArgument {
  kPick,     // no argument, or nil: the user is to pick (where offered)
  kEntity,   // an entity name, alone or first in a list
  kInvalid,  // anything else: the function fails with nil
};

struct EntityArgumentResult {
  EntityArgument kind = EntityArgument::kInvalid;
  AcDbObjectId id;                   // for kEntity
  const resbuf* nameNode = nullptr;  // the RTENAME node, for kEntity
};

EntityArgumentResult readEntityArgument(const resbuf* args);

}  // namespace nb
