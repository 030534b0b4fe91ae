#pragma once

// Whether an entity can serve as the path of a sweep.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbEntity;

/// Whether the entity of pathId can be a sweep path: a line, circle, arc, ellipse, planar
/// spline, open or planar polyline, 2D polyline, or 3D polyline that is planar or open and
/// simple. On true wireBody receives a modeler wire body of the path (the caller releases it);
/// otherwise it is null. pathEntity receives the entity's pointer; the entity is closed again
/// before the answer.
PVDATABASE_EXPORT bool ktdbValidatePathEnt(KtDbObjectId pathId, void *&wireBody,
                                           KtDbEntity *&pathEntity);
