#pragma once

// The per-viewport overrides of a layer: one xrecord per property kind in the layer's
// extension dictionary, holding one entry per viewport.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObject;
struct resbuf;

/// The store of the per-viewport overrides of a layer. Each kind has its xrecord under a fixed
/// key of the layer's extension dictionary; its items are a run of entries, one per viewport
/// in the order they were made, each (102 marker, 335 viewport handle, value item, 102 "}").
/// Nothing is cached: every answer comes from the xrecords as they are, so undo of the
/// xrecords or edits by other means are always seen.
class PVDATABASE_EXPORT KtDbLayerViewportOverrides
{
public:
    enum Kind { kColor = 0, kLinetype, kLineWeight, kPlotStyle, kTransparency, kKindCount };

    /// "ADSK_XREC_LAYER_COLOR_OVR" ...
    static const wchar_t *xrecordKey(Kind kind);
    /// "{ADSK_LYR_COLOR_OVERRIDE" ...
    static const wchar_t *entryMarker(Kind kind);
    /// 420, 343, 91, 344; 0 for transparency, whose value may be any 32-bit integer item.
    static int valueGroup(Kind kind);

    /// The value of the viewport's entry of the kind as a 32-bit integer (colour word,
    /// lineweight, transparency word). False for a null or erased viewport, without
    /// dictionary, xrecord or entry, or when the value item is no 32-bit integer.
    static bool findInt32(const KtDbObject *layer, const KtDbObjectId &viewportId, Kind kind,
                          int &value);
    /// The value of the viewport's entry of the kind as an object id of the layer's database
    /// (linetype, plot style). False as findInt32, also without database or when the value
    /// item is no reference.
    static bool findId(const KtDbObject *layer, const KtDbObjectId &viewportId, Kind kind,
                       KtDbObjectId &id);

    /// Writes the viewport's entry with the value item (its code and value are used), replacing
    /// the value item of an entry the viewport has. eInvalidInput for a null viewport id or a
    /// null layer, eNoDatabase without database, eNullObjectPointer when the xrecord cannot be
    /// made or opened, the status of reading or writing its items.
    static Tavo::ErrorStatus setOverride(KtDbObject *layer, const KtDbObjectId &viewportId,
                                         Kind kind, const resbuf &value);
    /// Cuts the viewport's entry of the kind; the xrecord is erased when it held nothing else.
    /// eOk also when there is no entry.
    static Tavo::ErrorStatus removeOverride(KtDbObject *layer, const KtDbObjectId &viewportId,
                                            Kind kind);
    /// removeOverride for every kind in the order of Kind.
    static Tavo::ErrorStatus removeViewport(KtDbObject *layer, const KtDbObjectId &viewportId);
    /// Takes every kind's xrecord out of the extension dictionary and erases it. eNullObjectId
    /// without extension dictionary, or the status of opening it for write.
    static Tavo::ErrorStatus removeAll(KtDbObject *layer);

    /// Whether the viewport has an entry of any kind.
    static bool has(const KtDbObject *layer, const KtDbObjectId &viewportId);
    /// Whether any kind's xrecord is in the extension dictionary and not erased.
    static bool hasAny(const KtDbObject *layer);
};
