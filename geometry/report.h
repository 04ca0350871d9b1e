// Messages for misuse the geometry classes answer with a defined value.
#pragma once

namespace nbge {

// "nbge: <where>: index <index> out of range" on stderr.
void reportBadIndex(const char* where, int index);
// "nbge: <where>: <what>" on stderr.
void report(const char* where, const char* what);

}  // namespace nbge
