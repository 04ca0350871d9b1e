// The host's function interface (ADS) as modules call it. Every call answers
// with a status code (RTNORM on success) or a value; nothing is thrown.
#pragma once

#include "adsdefs.h"
#include "hostexport.h"

extern "C" {

// ---- Result buffers ---------------------------------------------------------
// A new node of the given type, its value zeroed; null when memory runs out.
NB_HOST_API resbuf* ads_newrb(int type);
// Frees a whole chain, the strings of RTSTR nodes included.
NB_HOST_API int ads_relrb(resbuf* rb);
// (type, value, type, value, ..., 0): a new chain owned by the caller.
// RTRESBUF links the given chain in place; it then belongs to the new list.
NB_HOST_API resbuf* ads_buildlist(int type, ...);

// ---- Values of the current LISP call (the host copies; the last one counts) -
NB_HOST_API int ads_retlist(const resbuf* rb);
NB_HOST_API int ads_retval(const resbuf* rb);
NB_HOST_API int ads_retreal(ads_real value);
NB_HOST_API int ads_retint(int value);
NB_HOST_API int ads_retstr(const char* s);
NB_HOST_API int ads_retname(const ads_name name, int type);
NB_HOST_API int ads_retpoint(const ads_point p);
NB_HOST_API int ads_rett(void);
NB_HOST_API int ads_retnil(void);
NB_HOST_API int ads_retvoid(void);

// ---- External functions -------------------------------------------------------
NB_HOST_API int ads_defun(const char* name, short code);
NB_HOST_API int ads_undef(const char* name, short code);
NB_HOST_API int ads_getfuncode(void);
// The arguments of the current call as a new chain (null when there are none).
NB_HOST_API resbuf* ads_getargs(void);
// Reports that the current external call failed.
NB_HOST_API void ads_fail(const char* text);

// ---- Command line -----------------------------------------------------------
NB_HOST_API int ads_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
NB_HOST_API int ads_alert(const char* text);
// cronly 0: a space or Enter ends the answer; otherwise only Enter does.
// result must hold at least 133 characters.
NB_HOST_API int ads_getstring(int cronly, const char* prompt, char* result);
// RTNORM with a number, RTNONE on Enter, RTCAN on Esc, RTKWORD for a
// keyword (ads_getinput gives it).
NB_HOST_API int ads_getreal(const char* prompt, ads_real* result);
NB_HOST_API int ads_getint(const char* prompt, int* result);

// ---- Input rules and keywords -----------------------------------------------
// The control bits and keywords for the next user-input call only.
NB_HOST_API int ads_initget(int val, const char* kwl);
// A keyword of the list initget set; result must hold at least 133 characters.
NB_HOST_API int ads_getkword(const char* prompt, char* result);
// The keyword (or arbitrary text) of the last call that answered RTKWORD.
NB_HOST_API int ads_getinput(char* str);
// Distances, angles (radians) and corners; pt (may be null) is the base.
NB_HOST_API int ads_getdist(const ads_point pt, const char* prompt, ads_real* result);
NB_HOST_API int ads_getangle(const ads_point pt, const char* prompt, ads_real* result);
NB_HOST_API int ads_getorient(const ads_point pt, const char* prompt, ads_real* result);
NB_HOST_API int ads_getcorner(const ads_point pt, const char* prompt, ads_point result);

// ---- LISP variables -------------------------------------------------------------
// The value of a LISP variable as a new chain; RTERROR and null when unset.
NB_HOST_API int ads_getsym(const char* name, resbuf** value);
NB_HOST_API int ads_putsym(const char* name, resbuf* value);

// ---- Points -----------------------------------------------------------------------
// A point from the user, in the current UCS; pt (may be null) anchors a
// rubber band.
NB_HOST_API int ads_getpoint(const ads_point pt, const char* prompt, ads_point result);
// Converts pt between coordinate systems named by RTSHORT nodes (0 world,
// 1 current UCS); disp non-zero treats it as a displacement.
NB_HOST_API int ads_trans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
                          ads_point result);
// The nearest object snap of mode ("_END": end point) near pt, in the
// current UCS.
NB_HOST_API int ads_osnap(const ads_point pt, const char* mode, ads_point result);

// ---- Selection ------------------------------------------------------------------
// A pick that reaches into block references. pickflag 0 asks the user (a
// null or empty prompt gives the standard prompt); 1 uses ptres as given.
// refstkres: a new chain of the containing references' names, innermost
// first (null in model space), released by the caller.
NB_HOST_API int ads_nentselp(const char* prompt, ads_name entres, ads_point ptres, int pickflag,
                             ads_matrix xformres, resbuf** refstkres);
NB_HOST_API int ads_entsel(const char* prompt, ads_name entres, ads_point ptres);
// mode ":S" or null, pt1 a point (ads_point): the object under it.
NB_HOST_API int ads_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter,
                          ads_name ss);
// The details of member i: a new chain RTLB, method, entity name, GS marker, ...
NB_HOST_API int ads_ssnamex(const ads_name ss, std::int32_t i, resbuf** details);
NB_HOST_API int ads_ssname(const ads_name ss, std::int32_t i, ads_name entres);
NB_HOST_API int ads_sslength(const ads_name ss, std::int32_t* length);
NB_HOST_API int ads_ssfree(const ads_name ss);

// ---- Entities --------------------------------------------------------------------
// The definition list of an entity (group 0 first: its type name), a new
// chain released by the caller; null for a name the drawing does not know.
NB_HOST_API resbuf* ads_entget(const ads_name ent);
NB_HOST_API int ads_entlast(ads_name result);

// ---- Commands ------------------------------------------------------------------
// Runs a host command from a typed list ended by 0 (RTSTR, RTENAME,
// RT3DPOINT, RTREAL, RTSHORT, ...), to its end; RTNORM when it ended normally.
NB_HOST_API int ads_command(int rtype, ...);
NB_HOST_API int ads_cmd(const resbuf* args);

}  // extern "C"
