#pragma once

// Not public: the per-scale layers that annotative entities are put on in files of versions
// that cannot hold their per-scale data.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbAnnotationScale;
class KtDbEntity;
class KtDbObject;

/// The scale a per-scale layer stands for (its "ASDK_XREC_ANNO_SCALE_INFO" xrecord) and, when
/// sourceLayer is given, the layer it was made from. Null when the layer does not open, has no
/// such xrecord or the xrecord is too short; a query: the layer is never changed.
PVDATABASE_EXPORT KtDbObjectId ktdbGetScaleFromLayer(KtDbObjectId layerId,
                                                     KtDbObjectId *sourceLayer = nullptr);
/// A new annotation scale bound to the scale of ktdbGetScaleFromLayer, owned by the caller;
/// null when the layer stands for no scale.
PVDATABASE_EXPORT KtDbAnnotationScale *
ktdbGetAnnotationScaleFromLayer(KtDbObjectId layerId, KtDbObjectId *sourceLayer = nullptr);
/// Moves entity (open for write) to the layer of its layer's name and scale scaleId: "L @ s",
/// or "L @ s (n)" when a layer of that name stands for another scale; made from the entity's
/// layer when missing. Nothing when the layer table or the scale does not open.
PVDATABASE_EXPORT void ktdbSetAnnotationLayer(KtDbEntity *entity, KtDbObjectId scaleId);
/// Registers application and gives object (open for write) its decomposition mark: 1001 the
/// application, 1000 "AnnotativeData", 1002 "{", 1070 1, 1070 1, 1002 "}".
PVDATABASE_EXPORT void setAcadAnnotativeDecompositionXdata(KtDbObject *object,
                                                           const wchar_t *application);
