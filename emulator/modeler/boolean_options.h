// How the emulator runs the kernel's Booleans and slices.
#pragma once

namespace nbemu {

// Booleans and slices run in one thread: on a drawing's solids the kernel's
// threads save little time (none on a cut with a thousand tools) and cost up
// to three times the CPU.
constexpr bool kBooleansInThreads = false;

// The options every Boolean and slice runs with: the threads as above, and
// the kernel's oriented boxes, which rule out more pairs of faces before
// they are intersected.
template <class Operation>
void setBooleanOptions(Operation& operation) {
  operation.SetRunParallel(kBooleansInThreads);
  operation.SetUseOBB(true);
}

}  // namespace nbemu
