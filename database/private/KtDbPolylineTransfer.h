#pragma once

// Not public: helpers of the editor's transforms of planar entities far from the origin.

#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

class KtDbEntityImp;

/// The move that brings a small entity far from the origin to it: minus the centre of its
/// extents when a coordinate of them exceeds 10000 in size and their diagonal is shorter than
/// 10000 (shifted is then set; it is never cleared), else zero.
PVDATABASE_EXPORT KtGeVector3d getTransferVec(bool &shifted, const KtDbEntityImp *entity);

/// matrix = world to plane of normal, translated by minus the part of vector in the plane of
/// normal. Always true.
PVDATABASE_EXPORT bool getTransMatrix(KtGeMatrix3d &matrix, const KtGeVector3d &normal,
                                      const KtGeVector3d &vector);
