#pragma once

// Not public: the implementation of layer records.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbSymbolTableRecordImp.h"

#include <cstdint>
#include <memory>

class KtDbLayerTableRecord;
class TavoLayerStateDiffMagager;
class KtDbXrecord;
struct resbuf;

/// The layer's own fields after the generic record's. The frozen (0x01), frozen in new
/// viewports (0x02) and locked (0x04) switches live in the generic flag word; off, plottable and
/// in use in the layer flags. Together they make the six-bit flag byte of the undo records.
class PVDATABASE_EXPORT KtDbLayerTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    /// Switches in the generic flag word.
    enum : std::uint16_t { kFrozen = 0x01, kFrozenInNewViewports = 0x02, kLocked = 0x04 };

    /// The layer flags.
    enum : std::uint8_t { kOff = 0x08, kPlottable = 0x10, kInUse = 0x20 };

    /// Partial undo operations.
    enum LayerUndoOp : short {
        kUndoFlags = 0,
        kUndoColor = 1,
        kUndoLinetype = 2,
        kUndoMaterial = 3,
        kUndoLineWeight = 4,
        kUndoPlotStyle = 5
    };

    explicit KtDbLayerTableRecordImp(KtDbObject *facade);
    ~KtDbLayerTableRecordImp() override;

    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    KtGiDrawable *drawable() override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

    // Switches.
    bool isFrozen() const;
    Tavo::ErrorStatus setIsFrozen(bool frozen);
    bool isOff() const;
    void setIsOff(bool off);
    bool VPDFLT() const;
    void setVPDFLT(bool frozen);
    bool isLocked() const;
    void setIsLocked(bool locked);
    bool isPlottable() const;
    Tavo::ErrorStatus setIsPlottable(bool plottable);
    bool isInUse() const;
    bool isHidden() const;
    Tavo::ErrorStatus setIsHidden(bool hidden);
    bool isReconciled() const;
    Tavo::ErrorStatus setIsReconciled(bool reconciled);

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
    KtDbObjectId plotStyleNameId() const;
    wchar_t *plotStyleName() const;
    Tavo::ErrorStatus setPlotStyleName(KtDbObjectId id);
    Tavo::ErrorStatus setPlotStyleName(const wchar_t *name);
    KtCmTransparency transparency() const;
    Tavo::ErrorStatus setTransparency(const KtCmTransparency &transparency);
    /// The transparency the layer has in the viewport: the override a file brought for it, else
    /// the layer's own (isOverride false).
    KtCmTransparency transparency(const KtDbObjectId &viewportId, bool &isOverride) const;
    /// Drops the viewport's transparency override; eOk whether there was one or not.
    Tavo::ErrorStatus removeTransparencyOverride(const KtDbObjectId &viewportId);

    /// The override queries keep no cached answer: there is nothing to forget.
    void clearOverridesFlags() {}

    wchar_t *description() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);

    // Implementation-only accessors.
    bool isInUseBit() const;
    void setIsInUseBit(bool inUse);
    bool isPlottableBit() const;
    void setIsPlottableBit(bool plottable);
    /// The colour's ACI index.
    short colorIndex() const;
    /// The ACI index, negated when negateWhenOff and the layer is off.
    short getLayerColorIndex(bool negateWhenOff) const;
    /// The six-bit flag byte.
    std::uint8_t flagByte() const;
    /// Records the flag undo record, then takes the switches from flags.
    void _undoFlagsModify(std::uint8_t flags);

    /// The current layer of the record's database is this one.
    bool isCurrentLayer() const;
    /// The database's layer differences, which hear of changes to a record of a database that
    /// is not new; null otherwise.
    TavoLayerStateDiffMagager *layerDiffManager() const;

private:
    /// What a save in an older version changed on the live record, for composeForLoad to put
    /// back after the save.
    struct RestoreNote
    {
        KtString name;    ///< the name before the save
        KtString savedAs; ///< the name the save gave
        std::uint8_t flags = 0;
        bool hasDescription = false;
        KtString description;
    };

    /// Groups 2, 6, 62 and 70 of both DXF forms, the linetype of group 6 looked up in db; false
    /// for any other group.
    bool readCommonDxfGroup(const resbuf &rb, KtDbDatabase *db);
    /// After a load: a current layer that names an annotation scale hands the current layer
    /// to the layer it keeps, or to layer "0".
    void followAnnotationScale();
    /// Writes the undo record's head (class, op) when undo applies; the filer or null.
    KtDbDwgFiler *beginUndo(LayerUndoOp op);
    /// Changes the switch bits to flags, with undo when they differ.
    void changeFlagByte(std::uint8_t flags);
    void applyFlagByte(std::uint8_t flags);

    KtDbObjectId m_extraRef;
    KtDbObjectId m_materialId;
    KtDbObjectId m_linetypeId;
    mutable KtDbObjectId m_plotStyleId;
    KtCmColor m_color;
    std::int32_t m_lineWeight = -3;
    KtGsNode *m_pGsNode = nullptr;
    std::uint8_t m_layerFlags = 0;
    std::unique_ptr<RestoreNote> m_restore;
};
