// Not public: for the library's folders and its tests.
// The curve entities' side of the shared intersection and closest-point functions.
#pragma once

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObject;
class KtGePoint3d;
class KtGeVector3d;

/// Registers the conversion tables of the arc, circle, ellipse, spline and point kinds with
/// the shared curve functions. Called when the library registers its classes.
PVDATABASE_EXPORT void ktdbRegisterCurveAuxiKinds();
/// Removes the tables again.
PVDATABASE_EXPORT void ktdbUnregisterCurveAuxiKinds();

/// The closest point of a simple curve entity through the shared function: seen along
/// direction unless it has zero length, the curve extended at both ends when extend is true.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCurveAuxiClosestPoint(const KtDbObject *curve,
                                                              const KtGePoint3d &given,
                                                              const KtGeVector3d &direction,
                                                              KtGePoint3d &closest, bool extend);
