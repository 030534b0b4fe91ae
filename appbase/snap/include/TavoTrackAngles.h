// The angles of polar tracking: the additional polar angles and the angle normalisation shared
// by the tracking processes and their traces.
#pragma once

#include "PvAppBaseExport.h"
#include "PvVector.h"

class KtDbHeaderVar;

/// angle (radians) brought into [0, 2 pi) by whole turns; 0 for a value so large that
/// subtracting 1 leaves it unchanged, and for a value that is not finite.
PVAPPBASE_EXPORT double tavoTrackNormalizeAngle(double angle);

/// Appends the angles of a POLARADDANG text to angles, last entry first. Entries are separated
/// by ";" and converted as angles in radians unless they carry their own unit marks; an entry
/// that does not convert (an empty one among them) is skipped; vars give the angle units that
/// entries without unit marks do not use. A null text or null vars append nothing, and at most
/// 249 characters of text are read. Whether angles holds any angle afterwards.
PVAPPBASE_EXPORT bool tavoParsePolarAddAngles(const KtDbHeaderVar *vars, const wchar_t *text,
                                              PvVector<double> &angles);

/// Appends the additional polar angles of POLARADDANG (read at each call) to angles; whether
/// angles holds any angle afterwards. Entries are read with the active document's header
/// variables.
PVAPPBASE_EXPORT bool _getPolarAddAngList(PvVector<double> &angles);
