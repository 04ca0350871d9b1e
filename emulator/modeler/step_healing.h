// The kernel's STEP reader heals every face it reads. Two of its fixes look
// at every pair of loops of a face (wires crossing each other, edges of one
// wire crossing edges far along it), so a plate with ten thousand holes
// never finishes. They are turned off; every other fix stays as the
// kernel's own settings have it.
#pragma once

namespace nbemu::modeler {

// Sets the reader's healing up once per process (before the first read):
// the kernel's own resource folder for STEP when none is named, and a
// user resource of this process with the two fixes off, unless the user
// names one of their own.
void boundStepHealing();

}  // namespace nbemu::modeler
