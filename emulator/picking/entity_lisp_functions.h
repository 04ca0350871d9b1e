// The LISP functions of the drawing's entities and tables: entget (with
// the applications whose extended data to add), entnext, entdel, entmod,
// entmake, entupd, handent, regapp, tblsearch, tblnext and tblobjname.
#pragma once

namespace nbemu {

class Session;

void defineEntityLispFunctions(Session& session);

}  // namespace nbemu
