#pragma once

// A layer.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbSymbolTableRecord.h"

/// A layer.
class PVDATABASE_EXPORT KtDbLayerTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbLayerTableRecord)

public:
    // Per-viewport overrides. Each viewport entity (by its id) may override the layer's
    // colour, linetype, lineweight and plot style; the entries are kept in xrecords of the
    // layer's extension dictionary. A getter answers the override and sets isOverride, or
    // answers the layer's own value and clears it. A null viewport id is refused with
    // eInvalidInput by every setter that writes an entry.
    KtCmColor color(const KtDbObjectId &viewportId, bool &isOverride) const;
    /// eInvalidInput for a ByLayer, ByBlock or ByPen colour or an ACI index outside 1..255.
    Tavo::ErrorStatus setColor(const KtCmColor &color, const KtDbObjectId &viewportId);
    KtDbObjectId linetypeObjectId(const KtDbObjectId &viewportId, bool &isOverride) const;
    Tavo::ErrorStatus setLinetypeObjectId(const KtDbObjectId &linetypeId,
                                          const KtDbObjectId &viewportId);
    KtDb::LineWeight lineWeight(const KtDbObjectId &viewportId, bool &isOverride) const;
    Tavo::ErrorStatus setLineWeight(KtDb::LineWeight lineWeight, const KtDbObjectId &viewportId);
    KtDbObjectId plotStyleNameId(const KtDbObjectId &viewportId, bool &isOverride) const;
    /// A new text (delete[]); null without database.
    wchar_t *plotStyleName(const KtDbObjectId &viewportId, bool &isOverride) const;
    /// A null or erased viewport sets the layer's own plot style by name.
    Tavo::ErrorStatus setPlotStyleName(const wchar_t *name, const KtDbObjectId &viewportId);
    Tavo::ErrorStatus setPlotStyleName(const KtDbObjectId &plotStyleId,
                                       const KtDbObjectId &viewportId);
    Tavo::ErrorStatus removeColorOverride(const KtDbObjectId &viewportId);
    Tavo::ErrorStatus removeLinetypeOverride(const KtDbObjectId &viewportId);
    Tavo::ErrorStatus removeLineWeightOverride(const KtDbObjectId &viewportId);
    Tavo::ErrorStatus removePlotStyleOverride(const KtDbObjectId &viewportId);
    /// Removes every kind of override of the viewport, transparency included.
    Tavo::ErrorStatus removeViewportOverrides(const KtDbObjectId &viewportId);
    /// Takes every override xrecord out of the extension dictionary; its open status
    /// (eNullObjectId without one) on failure.
    Tavo::ErrorStatus removeAllOverrides();
    bool hasOverrides(const KtDbObjectId &viewportId) const;
    bool hasAnyOverrides() const;
};
