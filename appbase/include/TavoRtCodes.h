// Result codes of the flat function interface and the result-type codes of values in a resbuf,
// under the names the application layers use. They are the database's own codes.
#pragma once

#include "TavoResBuf.h"

constexpr int RTNONE = 5000;      ///< nothing done; the user was told why
constexpr int RTNORM = RS_NORMAL; ///< success
constexpr int RTERROR = RS_ERROR; ///< failure
constexpr int RTCAN = -5002;      ///< cancelled by the user
constexpr int RTREJ = -5003;      ///< rejected value

constexpr int RTREAL = RB_REAL;       ///< double
constexpr int RTPOINT = RB_POINT2D;   ///< x and y
constexpr int RTSHORT = RB_SHORT;     ///< 16-bit integer
constexpr int RTANG = RB_ANGLE;       ///< double in radians; read back as RTREAL
constexpr int RTSTR = RB_STRING;      ///< wide text on the C heap, owned by the resbuf
constexpr int RT3DPOINT = RB_POINT3D; ///< x, y and z
constexpr int RTLONG = RB_LONG;       ///< 32-bit integer
