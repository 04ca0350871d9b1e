// Function families of the host that this host does not offer: the object
// model (vla-, vlax-, vlr-) and the dialog boxes. A call of one fails with
// "NAME is not available in this host", so that a user sees a limit of the
// emulator rather than a typo.
#pragma once

#include <string>

namespace nbemu::lisp {

// name in upper case.
bool isUnavailableInHost(const std::string& name);
std::string unavailableMessage(const std::string& name);

}  // namespace nbemu::lisp
