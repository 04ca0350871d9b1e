// Result-buffer nodes as the host allocates and frees them: one heap (the C
// runtime's) for nodes and their strings, so whatever ads_relrb frees may
// come from the host or from a module bound to the host's heap.
#pragma once

#include "host/adsdefs.h"

namespace nbemu {

// True for node types whose value is a string the node owns: RTSTR and the
// string-valued drawing group codes (0-9, 100-109, 300-309, 410-419, 999,
// 1000-1003, 1005-1009).
bool nodeOwnsString(short type);

// A zeroed node of type, or null when memory runs out.
resbuf* newNode(short type);
// Makes node a node of type with no successor and a zero value.
void clearNode(resbuf& node, short type);
void freeChain(resbuf* chain);

}  // namespace nbemu
