#pragma once

// Not public: the data of a paper-space viewport, its status flags and their filing.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtDbViewport.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvVector.h"

#include <cstdint>

class KtDbAnnotationScale;
class KtGiToneOperatorParameters;
class KtGsView;

/// The viewport's frame, view, grid and snap, UCS, frozen layers and rendering settings, with
/// the bits of what changed since it was last closed.
class PVDATABASE_EXPORT KtDbViewportImp : public KtDbEntityImp
{
public:
    /// Bits of the status word (DXF group 90); bits 0x1000 and 0x2000 are kept as filed.
    enum StatusBits : std::int32_t {
        kPerspective = 0x1,
        kFrontClip = 0x2,
        kBackClip = 0x4,
        kUcsFollow = 0x8,
        kFrontClipNotAtEye = 0x10,
        kUcsIconVisible = 0x20,
        kUcsIconAtOrigin = 0x40,
        kFastZoom = 0x80,
        kSnapOn = 0x100,
        kGridOn = 0x200,
        kIsometricSnap = 0x400,
        kHideLines = 0x800,
        kLocked = 0x4000,
        kAlways = 0x8000,
        kNonRectClip = 0x10000,
        kOff = 0x20000,
        kGridBeyondLimits = 0x40000,
        kAdaptiveGrid = 0x80000,
        kGridSubdivisionFree = 0x100000,
        kGridFollow = 0x200000
    };

    static constexpr std::int32_t kDefaultStatus = 0x88060;

    /// What changed since the last close; any bit makes closing report a graphics change.
    enum ChangeBits : std::uint8_t {
        kViewChanged = 0x1,
        kDirectionChanged = 0x2,
        kUcsChanged = 0x4,
        kGridSnapChanged = 0x8,
        kRenderModeChanged = 0x10,
        kCircleSidesChanged = 0x20
    };

    /// Op code of the partial-undo record of the status word.
    static constexpr short kUndoStatusFlags = 0;

    /// The xrecord key of the annotation scale; the older key is still read.
    static const wchar_t *const kAnnoScaleKey;
    static const wchar_t *const kOldAnnoScaleKey;

    explicit KtDbViewportImp(KtDbObject *facade);
    ~KtDbViewportImp() override;

    // Frame and view.
    KtGePoint3d centerPoint() const;
    Tavo::ErrorStatus setCenterPoint(const KtGePoint3d &point);
    double width() const;
    Tavo::ErrorStatus setWidth(double width);
    double height() const;
    Tavo::ErrorStatus setHeight(double height);
    KtGePoint3d viewTarget() const;
    Tavo::ErrorStatus setViewTarget(const KtGePoint3d &target);
    KtGeVector3d viewDirection() const;
    Tavo::ErrorStatus setViewDirection(const KtGeVector3d &direction);
    Tavo::ErrorStatus setViewDirection(KtDb::OrthographicView view);
    bool isViewOrthographic(KtDb::OrthographicView &view) const;
    double viewHeight() const;
    Tavo::ErrorStatus setViewHeight(double height);
    KtGePoint2d viewCenter() const;
    Tavo::ErrorStatus setViewCenter(const KtGePoint2d &center);
    double twistAngle() const;
    Tavo::ErrorStatus setTwistAngle(double angle);
    double lensLength() const;
    Tavo::ErrorStatus setLensLength(double length);
    double frontClipDistance() const;
    Tavo::ErrorStatus setFrontClipDistance(double distance);
    double backClipDistance() const;
    Tavo::ErrorStatus setBackClipDistance(double distance);
    double customScale() const;
    Tavo::ErrorStatus setCustomScale(double scale);
    KtDbViewport::StandardScaleType standardScale() const;
    Tavo::ErrorStatus setStandardScale(KtDbViewport::StandardScaleType scale);
    Tavo::ErrorStatus setViewportScene(const KtGePoint3d &target, const KtGeVector3d &direction,
                                       const KtGePoint2d &viewCenter, double viewWidth,
                                       double viewHeight, double twist);

    // Status flags.
    bool statusBit(std::int32_t bit) const;
    /// Records the word for undo, then sets or clears bit; eOk.
    Tavo::ErrorStatus setStatusBit(std::int32_t bit, bool on);
    int statusFlags() const;
    Tavo::ErrorStatus setStatusFlags(int flags);
    /// The write check, with a partial-undo record of the whole status word when undo records
    /// now.
    void recordStatusFlagModify();
    static int statusField(const KtDbViewport *viewport);

    // Grid and snap.
    unsigned short circleSides() const;
    Tavo::ErrorStatus setCircleSides(unsigned short sides);
    unsigned short gridMajor() const;
    Tavo::ErrorStatus setGridMajor(unsigned short major);
    KtGeVector2d gridIncrement() const;
    Tavo::ErrorStatus setGridIncrement(const KtGeVector2d &increment);
    double snapAngle() const;
    Tavo::ErrorStatus setSnapAngle(double angle);
    KtGePoint2d snapBasePoint() const;
    Tavo::ErrorStatus setSnapBasePoint(const KtGePoint2d &base);
    KtGeVector2d snapIncrement() const;
    Tavo::ErrorStatus setSnapIncrement(const KtGeVector2d &increment);
    unsigned short snapIsoPair() const;
    Tavo::ErrorStatus setSnapIsoPair(unsigned short pair);
    Tavo::ErrorStatus setViewportGridAndSnap(bool gridOn, const KtGeVector2d &gridIncrement,
                                             bool snapOn, bool isometric,
                                             const KtGeVector2d &snapIncrement,
                                             const KtGePoint2d &snapBase, double snapAngle,
                                             short isoPair);

    // UCS.
    Tavo::ErrorStatus getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;
    Tavo::ErrorStatus setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                             const KtGeVector3d &yAxis);
    Tavo::ErrorStatus setUcs(KtDb::OrthographicView view);
    Tavo::ErrorStatus setUcs(const KtDbObjectId &ucsRecord);
    Tavo::ErrorStatus setUcsToWorld();
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    KtDbObjectId ucsName() const;
    KtDbObjectId ucsBaseId() const;
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    bool isUcsSavedWithViewport() const;
    Tavo::ErrorStatus setUcsPerViewport(bool perViewport);
    bool ucsIconAtUcsOrigin() const;
    Tavo::ErrorStatus setUcsIconAtUcsOrigin(bool on);
    KtDb::OrthographicView orthographicType() const;

    // Frozen layers.
    Tavo::ErrorStatus freezeLayersInViewport(const KtArray<KtDbObjectId> &layers);
    Tavo::ErrorStatus thawLayersInViewport(const KtArray<KtDbObjectId> &layers);
    Tavo::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(const KtDbObjectId &layer) const;
    Tavo::ErrorStatus getFrozenLayerList(KtArray<KtDbObjectId> &layers) const;
    Tavo::ErrorStatus removeFrozenLayerFormLayerList(const KtDbObjectId &layer);

    /// Every listed id, erased or not.
    const PvVector<KtDbHardPointerId> &frozenLayers() const { return m_frozenLayers; }

    // Clip entity.
    KtDbObjectId nonRectClipEntityId() const;
    Tavo::ErrorStatus setNonRectClipEntityId(KtDbObjectId id);

    // Rendering, lighting and plotting.
    KtDbAbstractViewTableRecord::RenderMode renderMode() const;
    Tavo::ErrorStatus setRenderMode(KtDbAbstractViewTableRecord::RenderMode mode);
    KtDbObjectId visualStyle() const;
    Tavo::ErrorStatus setVisualStyle(KtDbObjectId id);
    using KtDbEntityImp::setVisualStyle;
    using KtDbEntityImp::visualStyle;
    KtDbObjectId background() const;
    Tavo::ErrorStatus setBackground(KtDbObjectId id);
    bool isDefaultLightingOn() const;
    Tavo::ErrorStatus setDefaultLightingOn(bool on);
    KtGiViewportTraits::DefaultLightingType defaultLightingType() const;
    Tavo::ErrorStatus setDefaultLightingType(KtGiViewportTraits::DefaultLightingType type);
    double brightness() const;
    Tavo::ErrorStatus setBrightness(double brightness);
    double contrast() const;
    Tavo::ErrorStatus setContrast(double contrast);
    KtCmColor ambientLightColor() const;
    Tavo::ErrorStatus setAmbientLightColor(const KtCmColor &color);
    KtDbObjectId sunId() const;
    Tavo::ErrorStatus setSun(KtDbObjectId &sunId, KtDbObject *sun);
    KtDbViewport::ShadePlotType shadePlot() const;
    Tavo::ErrorStatus setShadePlot(KtDbViewport::ShadePlotType type);
    Tavo::ErrorStatus setShadePlot(KtDbViewport::ShadePlotType type, KtDbObjectId shadePlotId);
    KtDbObjectId shadePlotId() const;
    bool plotWireframe() const;
    bool plotAsRaster() const;
    Tavo::ErrorStatus plotStyleSheet(wchar_t *&name) const;
    Tavo::ErrorStatus plotStyleSheet(const wchar_t *&name) const;
    Tavo::ErrorStatus effectivePlotStyleSheet(const wchar_t *&name) const;
    Tavo::ErrorStatus setPlotStyleSheet(const wchar_t *name);
    Tavo::ErrorStatus toneOperatorParameters(KtGiToneOperatorParameters &params) const;
    Tavo::ErrorStatus setToneOperatorParameters(const KtGiToneOperatorParameters &params);

    // Annotation scale.
    Tavo::ErrorStatus setAnnotationScale(const KtDbAnnotationScale *scale);
    KtDbAnnotationScale *annotationScale() const;

    // Layout relations.
    int number() const;
    static KtDbObjectId layoutId(const KtDbViewport *viewport);
    static bool isOverallVport(const KtDbViewport *viewport);
    bool isActiveViewport() const;
    KtDbObjectId vxTableRecordId() const;
    Tavo::ErrorStatus setVxTableRecordId(KtDbObjectId id);

    KtGsView *getGsView() const { return m_gsView; }

    void setGsView(KtGsView *view) { m_gsView = view; }

    // The values of DXF groups 68 and 69 as last read.
    short readStatus() const { return m_readStatus; }

    short readNumber() const { return m_readNumber; }

    std::uint8_t changeBits() const { return m_changeBits; }

    void addChangeBits(std::uint8_t bits) { m_changeBits |= bits; }

    void clearChangeBits() { m_changeBits = 0; }

    // Overrides, in the order of the object's protocol.
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;
    void copied(const KtDbObject *dbObj, const KtDbObject *newObj) override;
    void erased(const KtDbObject *dbObj, bool erasing) override;
    void modified(const KtDbObject *dbObj) override;
    void subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj) override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// For an R12 DXF file the viewport's groups, then its extended data with the MVIEW block
    /// of its view in the "ACAD" application; the drawing's extended data stays as it is.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                             unsigned char *regAppTable) const override;
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    void list() const override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);

private:
    /// The chain with the MVIEW block of the viewport's view right after its "ACAD" application
    /// name, in place of an older block; the application starts the chain when the chain has
    /// none. Takes the chain and returns the one to release.
    resbuf *withMviewBlock(resbuf *chain) const;
    /// The write check of a setter and the change bits it sets.
    void assertWriteWith(std::uint8_t changeBits);
    /// The change bits a new status word sets against the current one.
    void noteStatusChange(std::int32_t newFlags);
    /// The layer-frozen list as ids.
    int frozenIndexOf(const KtDbObjectId &layer) const;

    KtGePoint3d m_centerPoint;
    double m_width = 0.0;
    double m_height = 0.0;
    PvVector<KtDbHardPointerId> m_frozenLayers;
    KtGePoint3d m_viewTarget;
    KtGeVector3d m_viewDirection{0.0, 0.0, 1.0};
    double m_twistAngle = 0.0;
    double m_viewHeight = 1.0;
    double m_lensLength = 50.0;
    double m_frontClipDistance = 0.0;
    double m_backClipDistance = 0.0;
    KtGePoint2d m_viewCenter;
    double m_snapAngle = 0.0;
    KtGePoint2d m_snapBasePoint;
    KtGeVector2d m_snapIncrement{0.5, 0.5};
    KtGeVector2d m_gridIncrement{0.0, 0.0};
    std::uint16_t m_circleSides = 1000;
    std::uint16_t m_gridMajor = 5;
    KtDbObjectId m_clipEntityId;
    KtDbObjectId m_vxTableRecordId;
    KtDbObjectId m_ucsNameId;
    KtDbObjectId m_ucsBaseId;
    std::int32_t m_status = kDefaultStatus;
    wchar_t *m_plotStyleSheet = nullptr;
    wchar_t *m_effectivePlotStyleSheet = nullptr;
    std::uint8_t m_renderMode = 0;
    bool m_ucsIconAtUcsOrigin = false;
    bool m_ucsPerViewport = true;
    KtGePoint3d m_ucsOrigin;
    KtGeVector3d m_ucsXAxis{1.0, 0.0, 0.0};
    KtGeVector3d m_ucsYAxis{0.0, 1.0, 0.0};
    double m_elevation = 0.0;
    std::int32_t m_orthographicType = 0;
    std::uint16_t m_snapIsoPair = 0;
    std::int16_t m_shadePlot = 0;
    KtDbObjectId m_backgroundId;
    KtDbObjectId m_visualStyleId;
    KtDbObjectId m_shadePlotId;
    bool m_defaultLighting = true;
    std::uint8_t m_defaultLightingType = 1;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    KtCmColor m_ambientLightColor;
    KtDbObjectId m_sunId;
    /// Whether the viewport had an extension dictionary when a save for an older version began.
    bool m_xDictionaryBeforeSave = false;
    std::int16_t m_readStatus = -1;
    std::int16_t m_readNumber = -1;
    KtGsView *m_gsView = nullptr;
    std::uint8_t m_changeBits = 0;
};
