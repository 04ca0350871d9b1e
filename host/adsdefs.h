// Result buffers, entity names, points and the type and status codes of the
// host's function interface (ADS). Plain C layout: modules and host share it.
#pragma once

#include <cstdint>

// ---- Scalars ---------------------------------------------------------------
typedef double ads_real;
typedef ads_real ads_point[3];
typedef std::int32_t ads_name[2];  // an entity name is two 32-bit integers
typedef ads_real ads_matrix[4][4];

// ---- Result-buffer type codes ---------------------------------------------
enum : short {
  RTNONE = 5000,  // also a status: no value (Enter at a prompt)
  RTREAL = 5001,
  RTPOINT = 5002,  // 2D point
  RTSHORT = 5003,
  RTANG = 5004,
  RTSTR = 5005,
  RTENAME = 5006,
  RTPICKS = 5007,
  RTORINT = 5008,
  RT3DPOINT = 5009,
  RTLONG = 5010,
  RTVOID = 5014,
  RTLB = 5016,    // list begin
  RTLE = 5017,    // list end
  RTDOTE = 5018,  // dot of a dotted pair
  RTNIL = 5019,
  RTDXF0 = 5020,
  RTT = 5021,
  RTRESBUF = 5023  // ads_buildlist: link the given chain in place
};

// ---- Status codes ---------------------------------------------------------
enum : int {
  RTNORM = 5100,
  RTERROR = -5001,
  RTCAN = -5002,
  RTREJ = -5003,
  RTFAIL = -5004,
  RTKWORD = -5005
};

// ---- Result buffer ----------------------------------------------------------
struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  char* rstring;  // owned by the node; ads_relrb frees it
  std::int32_t rlname[2];
  std::int32_t rlong;
  ads_binary rbinary;
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// ---- Coordinate systems for ads_trans --------------------------------------
enum { ADS_WCS = 0, ADS_UCS = 1 };
