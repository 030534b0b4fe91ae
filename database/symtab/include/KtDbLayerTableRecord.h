#pragma once

// A layer.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbSymbolTableRecord.h"

class KtDbLayerTableRecordImp;
class KtGiDrawableTraits;
class KtGiViewportDraw;
class KtGiWorldDraw;
class KtGsNode;

/// A layer: the colour, linetype, lineweight, plot style, material and transparency that
/// entities take by layer, the on/off, frozen, locked, plottable and frozen-in-new-viewports
/// switches, a description and the markers of the layer tools. It draws itself to hand the
/// traits of its entities to the graphics system.
class PVDATABASE_EXPORT KtDbLayerTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbLayerTableRecord)
public:
    KtDbLayerTableRecord();
    ~KtDbLayerTableRecord() override;

    // Switches.
    bool isFrozen() const;
    /// eInvalidLayer, nothing changed, for the current layer of the record's database.
    Tavo::ErrorStatus setIsFrozen(bool frozen);
    bool isOff() const;
    void setIsOff(bool off);
    /// Frozen in new viewports.
    bool VPDFLT() const;
    void setVPDFLT(bool frozen);
    bool isLocked() const;
    void setIsLocked(bool locked);
    /// false for "Defpoints" whatever the stored bit says.
    bool isPlottable() const;
    Tavo::ErrorStatus setIsPlottable(bool plottable);
    /// The in-use bit, or the layer is current.
    bool isInUse() const;
    /// The name starts with "*".
    bool isHidden() const;
    static bool isHidden(KtDbObjectId id);
    /// Renames to "*name" or back; the rename's status.
    Tavo::ErrorStatus setIsHidden(bool hidden);
    bool isReconciled() const;
    static bool isReconciled(KtDbObjectId id);
    Tavo::ErrorStatus setIsReconciled(bool reconciled = true);

    // Properties.
    KtCmColor color() const;
    void setColor(const KtCmColor &color);
    KtCmEntityColor entityColor() const;
    KtDbObjectId linetypeObjectId() const;
    void setLinetypeObjectId(KtDbObjectId id);
    KtDbObjectId materialId() const;
    void setMaterialId(KtDbObjectId id);
    KtDb::LineWeight lineWeight() const;
    void setLineWeight(KtDb::LineWeight weight);
    /// The stored plot style id, else the plot style name dictionary's default.
    KtDbObjectId plotStyleNameId() const;
    /// A new string the caller frees (ktutDelBuffer); null without database.
    wchar_t *plotStyleName() const;
    Tavo::ErrorStatus setPlotStyleName(KtDbObjectId id);
    Tavo::ErrorStatus setPlotStyleName(const wchar_t *name);
    KtCmTransparency transparency() const;
    /// eInvalidInput unless by alpha, eNoDatabase.
    Tavo::ErrorStatus setTransparency(const KtCmTransparency &transparency);
    /// A new string the caller frees (ktutDelBuffer), or null.
    wchar_t *description() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);

    // Drawable protocol.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;
    KtGiDrawable *drawable() override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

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

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbLayerTableRecord(KtDbSystemInternals *);

    KtDbLayerTableRecordImp *layerImp() const;
};

/// id = the plot style name called name in db's plot style name dictionary, added as a place
/// holder when missing. eNoDatabase, ePlotStyleInColorDependentMode, eInvalidInput (no
/// dictionary), the lookup's or adding's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbPlotStyleNameId(KtDbDatabase *db, const KtString &name,
                                                        KtDbObjectId &id);

/// The annotation scale that the xrecord "ASDK_XREC_ANNO_SCALE_INFO" of object's extension
/// dictionary names, and in layerId (when given and the scale is not null) the layer it keeps;
/// null when object, its dictionary or the xrecord is missing.
PVDATABASE_EXPORT KtDbObjectId KtdbGetScaleFromLayer(KtDbObject *object,
                                                     KtDbObjectId *layerId = nullptr);
