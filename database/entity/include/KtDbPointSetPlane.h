#pragma once

// The plane through a small set of points: the corners of a trace or solid, the vertices of a
// polygon or shell.

#include "KtGeContext.h"
#include "KtGeTol.h"
#include "PvDatabaseExport.h"

class KtGePlane;
class KtGePoint3d;
class KtGeVector3d;

/// 0 when the points span a plane and every one lies on it within tol; 1 otherwise. The plane
/// (through the midpoint of the two points farthest apart along the widest axis) is set whenever
/// the points span one, also when a point lies off it; it is untouched for no points, coincident
/// points or points on one line.
PVDATABASE_EXPORT int geCalculatePlane(const KtGePoint3d *points, unsigned int count,
                                       KtGePlane &plane, const KtGeTol &tol = KtGeContext::gTol);
/// geCalculatePlane's status; on 0 its unit normal, exactly (0, 0, 1) when within tol of +Z, is
/// written to normal when that is not null.
PVDATABASE_EXPORT int geCalculateNormal(const KtGePoint3d *points, unsigned int count,
                                        KtGeVector3d *normal,
                                        const KtGeTol &tol = KtGeContext::gTol);
