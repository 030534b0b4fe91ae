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

// The outcome of a function of the flat interface, under the names its functions use. Values
// 0 to 4999 of an input request are keyword indexes, which the functions hand on as RTKWORD.
constexpr int RTNORMAL = 5100;      ///< completed; the outputs are valid
constexpr int RTNOINPUT = 5000;     ///< a null reply, or nothing found; the outputs untouched
constexpr int RTFAILED = -5001;     ///< bad argument, no document or database, or a failure
constexpr int RTCANCEL = -5002;     ///< the user cancelled
constexpr int RTREJECTED = -5003;   ///< refused in the present state
constexpr int RTKWORD = -5005;      ///< a keyword was entered; ktedGetInput hands it out
constexpr int RTTRUNCATED = -5008;  ///< the reply was cut to the caller's buffer
constexpr int RTINTERRUPTED = 5027; ///< the request was ended from outside
