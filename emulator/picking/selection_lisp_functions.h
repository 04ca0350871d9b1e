// The LISP functions of selection sets: ssget, ssadd, ssdel, ssname,
// sslength, ssmemb, ssnamex, sssetfirst and ssgetfirst.
#pragma once

namespace nbemu {

class Session;

void defineSelectionLispFunctions(Session& session);

}  // namespace nbemu
