// The host's classic LISP functions that work on the session (its command
// line, UCS, drawing and files), one group per file.
#pragma once

namespace nbemu {

class Session;

void defineGeometryFunctions(Session& session);  // angle distance polar inters trans
void defineConsoleFunctions(Session& session);   // prompt alert textscr graphscr startapp
void defineFileFunctions(Session& session);      // open close read-line ... findfile

}  // namespace nbemu
