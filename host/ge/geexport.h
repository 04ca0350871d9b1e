// Symbols the geometry library exports. The library is built both shared and
// as a static archive that a module links in with its symbols hidden.
#pragma once

#define NB_GE_API __attribute__((visibility("default")))
