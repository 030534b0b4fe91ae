#pragma once

// A paper-space viewport onto model space.

#include "KtArray.h"
#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbAbstractViewTableRecord.h"
#include "KtDbEntity.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawable.h"
#include "KtGiViewportTraits.h"

class KtDbAnnotationScale;
class KtDbSystemInternals;
class KtGiToneOperatorParameters;
class KtGsView;

/// A frame on a layout's sheet that shows model space through its own view (target, direction,
/// zoom, twist, perspective and clipping), grid, snap and UCS, with the layers frozen only in
/// it. The first viewport of every layout is the overall one that stands for the paper.
class PVDATABASE_EXPORT KtDbViewport : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbViewport)
public:
    /// Paper units per model unit: height divided by view height.
    enum StandardScaleType : int {
        kScaleToFit = 0,
        kCustomScale = 1,
        k1_1 = 2,
        k1_2 = 3,
        k1_4 = 4,
        k1_5 = 5,
        k1_8 = 6,
        k1_10 = 7,
        k1_16 = 8,
        k1_20 = 9,
        k1_30 = 10,
        k1_40 = 11,
        k1_50 = 12,
        k1_100 = 13,
        k2_1 = 14,
        k4_1 = 15,
        k8_1 = 16,
        k10_1 = 17,
        k100_1 = 18,
        k1_128in_1ft = 19,
        k1_64in_1ft = 20,
        k1_32in_1ft = 21,
        k1_16in_1ft = 22,
        k3_32in_1ft = 23,
        k1_8in_1ft = 24,
        k3_16in_1ft = 25,
        k1_4in_1ft = 26,
        k3_8in_1ft = 27,
        k1_2in_1ft = 28,
        k3_4in_1ft = 29,
        k1in_1ft = 30,
        k1and1_2in_1ft = 31,
        k3in_1ft = 32,
        k6in_1ft = 33,
        k1ft_1ft = 34
    };

    /// How the viewport plots shaded; kVisualStyle and kRenderPreset name an object.
    enum ShadePlotType : short {
        kAsDisplayed = 0,
        kWireframe = 1,
        kHidden = 2,
        kRendered = 3,
        kVisualStyle = 4,
        kRenderPreset = 5
    };

    /// The defaults of a new viewport: on, UCS icon visible at the origin, adaptive grid.
    KtDbViewport();
    ~KtDbViewport() override;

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
    /// Stored only when it differs from the current direction beyond the global tolerance.
    Tavo::ErrorStatus setViewDirection(const KtGeVector3d &direction);
    /// The direction of an orthographic view relative to the base UCS; eNoDatabase without own
    /// or working database.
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
    /// Height divided by view height.
    double customScale() const;
    /// eInvalidInput for a scale not above 1e-10.
    Tavo::ErrorStatus setCustomScale(double scale);
    /// The first standard scale whose ratio matches, kCustomScale otherwise.
    StandardScaleType standardScale() const;
    /// eInvalidInput for kCustomScale and values outside the table.
    Tavo::ErrorStatus setStandardScale(StandardScaleType scale);
    /// The graphics system's view written back in one step; the view width is not kept.
    Tavo::ErrorStatus setViewportScene(const KtGePoint3d &target, const KtGeVector3d &direction,
                                       const KtGePoint2d &viewCenter, double viewWidth,
                                       double viewHeight, double twist);

    // Status flags.
    bool isPerspectiveOn() const;
    Tavo::ErrorStatus setPerspectiveOn();
    Tavo::ErrorStatus setPerspectiveOff();
    bool isFrontClipOn() const;
    Tavo::ErrorStatus setFrontClipOn();
    Tavo::ErrorStatus setFrontClipOff();
    bool isBackClipOn() const;
    Tavo::ErrorStatus setBackClipOn();
    Tavo::ErrorStatus setBackClipOff();
    bool isUcsFollowModeOn() const;
    Tavo::ErrorStatus setUcsFollowModeOn();
    Tavo::ErrorStatus setUcsFollowModeOff();
    bool isFrontClipAtEyeOn() const;
    Tavo::ErrorStatus setFrontClipAtEyeOn();
    Tavo::ErrorStatus setFrontClipAtEyeOff();
    bool isUcsIconVisible() const;
    Tavo::ErrorStatus setUcsIconVisible();
    Tavo::ErrorStatus setUcsIconInvisible();
    bool isUcsIconAtOrigin() const;
    Tavo::ErrorStatus setUcsIconAtOrigin();
    Tavo::ErrorStatus setUcsIconAtCorner();
    bool isFastZoomOn() const;
    Tavo::ErrorStatus setFastZoomOn();
    Tavo::ErrorStatus setFastZoomOff();
    bool isSnapOn() const;
    Tavo::ErrorStatus setSnapOn();
    Tavo::ErrorStatus setSnapOff();
    bool isGridOn() const;
    Tavo::ErrorStatus setGridOn();
    Tavo::ErrorStatus setGridOff();
    bool isSnapIsometric() const;
    Tavo::ErrorStatus setSnapIsometric();
    Tavo::ErrorStatus setSnapStandard();
    bool hiddenLinesRemoved() const;
    Tavo::ErrorStatus removeHiddenLines();
    Tavo::ErrorStatus showHiddenLines();
    bool isLocked() const;
    Tavo::ErrorStatus setLocked();
    Tavo::ErrorStatus setUnlocked();
    bool getAlways() const;
    Tavo::ErrorStatus setAlways(bool on);
    bool isNonRectClipOn() const;
    Tavo::ErrorStatus setNonRectClipOn();
    Tavo::ErrorStatus setNonRectClipOff();
    bool isOn() const;
    Tavo::ErrorStatus setOn();
    Tavo::ErrorStatus setOff();
    bool isGridBoundToLimits() const;
    Tavo::ErrorStatus setGridBoundToLimits(bool bound);
    bool isGridAdaptive() const;
    Tavo::ErrorStatus setGridAdaptive(bool adaptive);
    bool isGridSubdivisionRestricted() const;
    Tavo::ErrorStatus setGridSubdivisionRestricted(bool restricted);
    bool isGridFollow() const;
    Tavo::ErrorStatus setGridFollow(bool follow);
    /// The always bit.
    bool isTransparent() const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setTransparent();
    /// eNotImplementedYet.
    Tavo::ErrorStatus setOpaque();
    int statusFlags() const;
    /// Replaces the whole word, recorded for undo.
    Tavo::ErrorStatus setStatusFlags(int flags);
    /// 0 when off or not in a database; else the 1-based place among the viewports that are on
    /// in the layout's stack (at most MAXACTVP of them), -1 when not among them.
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
    /// Grid and snap in one step, without change bits; the graphics system calls it.
    Tavo::ErrorStatus setViewportGridAndSnap(bool gridOn, const KtGeVector2d &gridIncrement,
                                             bool snapOn, bool isometric,
                                             const KtGeVector2d &snapIncrement,
                                             const KtGePoint2d &snapBase, double snapAngle,
                                             short isoPair);

    // UCS.
    Tavo::ErrorStatus getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis) const;
    /// eInvalidAxis when the axes are not perpendicular; resets UCS name, base UCS and
    /// orthographic type.
    Tavo::ErrorStatus setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                             const KtGeVector3d &yAxis);
    Tavo::ErrorStatus setUcs(KtDb::OrthographicView view);
    /// eNotThatKindOfClass for an object that is not a UCS record.
    Tavo::ErrorStatus setUcs(const KtDbObjectId &ucsRecord);
    Tavo::ErrorStatus setUcsToWorld();
    bool isUcsOrthographic(KtDb::OrthographicView &view) const;
    KtDbObjectId ucsName() const;
    double elevation() const;
    Tavo::ErrorStatus setElevation(double elevation);
    bool isUcsSavedWithViewport() const;
    Tavo::ErrorStatus setUcsPerViewport(bool perViewport);

    // Layers frozen in this viewport only.
    Tavo::ErrorStatus freezeLayersInViewport(const KtArray<KtDbObjectId> &layers);
    Tavo::ErrorStatus thawLayersInViewport(const KtArray<KtDbObjectId> &layers);
    Tavo::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(const KtDbObjectId &layer) const;
    /// Appends the ids whose objects are not erased.
    Tavo::ErrorStatus getFrozenLayerList(KtArray<KtDbObjectId> &layers) const;
    /// eNullObjectId for a null id, eKeyNotFound for one not in the list.
    Tavo::ErrorStatus removeFrozenLayerFormLayerList(const KtDbObjectId &layer);

    // Clip entity.
    KtDbObjectId nonRectClipEntityId() const;
    Tavo::ErrorStatus setNonRectClipEntityId(KtDbObjectId id);

    // Rendering, lighting and plotting.
    KtDbAbstractViewTableRecord::RenderMode renderMode() const;
    Tavo::ErrorStatus setRenderMode(KtDbAbstractViewTableRecord::RenderMode mode);
    KtDbObjectId visualStyle() const;
    Tavo::ErrorStatus setVisualStyle(KtDbObjectId id);
    KtDbObjectId background() const;
    Tavo::ErrorStatus setBackground(KtDbObjectId id);
    /// Always the null id.
    KtDbObjectId previousBackground(KtGiDrawable::DrawableType type) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus setPreviousBackground(KtDbObjectId id, KtGiDrawable::DrawableType type,
                                            bool forcedSwitch);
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
    /// Adds sun to the viewport's database and answers its new id, which the viewport does not
    /// keep; eNoDatabase without one.
    Tavo::ErrorStatus setSun(KtDbObjectId &sunId, KtDbObject *sun);
    ShadePlotType shadePlot() const;
    Tavo::ErrorStatus setShadePlot(ShadePlotType type);
    Tavo::ErrorStatus setShadePlot(ShadePlotType type, KtDbObjectId shadePlotId);
    KtDbObjectId shadePlotId() const;
    bool plotWireframe() const;
    bool plotAsRaster() const;
    /// A new copy (delete[]) of the plot style sheet name.
    Tavo::ErrorStatus plotStyleSheet(wchar_t *&name) const;
    /// The stored name, may be null.
    Tavo::ErrorStatus plotStyleSheet(const wchar_t *&name) const;
    Tavo::ErrorStatus effectivePlotStyleSheet(const wchar_t *&name) const;
    Tavo::ErrorStatus setPlotStyleSheet(const wchar_t *name);
    /// From the tone-operator xrecord; eNotApplicable, params as they were, without one.
    Tavo::ErrorStatus toneOperatorParameters(KtGiToneOperatorParameters &params) const;
    /// Into the tone-operator xrecord, made with the extension dictionary when missing;
    /// eNoDatabase outside a database.
    Tavo::ErrorStatus setToneOperatorParameters(const KtGiToneOperatorParameters &params);

    // Annotation scale.
    /// eInvalidInput when the drawing's scale list has no scale of that name.
    Tavo::ErrorStatus setAnnotationScale(const KtDbAnnotationScale *scale);
    /// A new scale the caller owns.
    KtDbAnnotationScale *annotationScale() const;

    // Layout relations.
    /// The 1-based place in the layout's viewport list, -1 outside a layout.
    int number() const;
    static KtDbObjectId layoutId(const KtDbViewport *viewport);
    static bool isOverallVport(const KtDbViewport *viewport);
    bool isActiveViewport() const;
    KtDbObjectId vxTableRecordId() const;
    Tavo::ErrorStatus setVxTableRecordId(KtDbObjectId id);
    KtGsView *getGsView() const;
    void setGsView(KtGsView *view);

    // Named views and labels: eNotImplementedYet.
    Tavo::ErrorStatus setModelView(KtDbObjectId viewId);
    KtDbObjectId getModelView() const;
    Tavo::ErrorStatus removeModelView();
    Tavo::ErrorStatus setSheetView(KtDbObjectId viewId);
    KtDbObjectId getSheetView() const;
    Tavo::ErrorStatus removeSheetView();
    Tavo::ErrorStatus setLabelBlock(KtDbObjectId blockId);
    KtDbObjectId getLabelBlock() const;
    Tavo::ErrorStatus removeLabelBlock();
    Tavo::ErrorStatus syncModelView();
    Tavo::ErrorStatus updateDisplay() const;

    // Overrides.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void copied(const KtDbObject *dbObj, const KtDbObject *newObj) override;
    void erased(const KtDbObject *dbObj, bool erasing = true) override;
    void modified(const KtDbObject *dbObj) override;
    void subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj) override;
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    // The geometry of the frame reaches the implementation through these.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    /// A facade without implementation.
    explicit KtDbViewport(KtDbSystemInternals *internals);
};
