// World draws that paint their output at once through a renderer instead of into display records.
#pragma once

#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class ITavoProcInterrupter;
class KtGsView;
class PvGrRenderer;

/// The output stage of a fast draw in one view: trait colours become the renderer's pen and
/// brush, polylines, polygons and TrueType text go straight to the renderer, and model
/// transforms are the renderer's (this world draw's own model-transform stack stays as it is).
/// Everything else is the base's. Without a renderer nothing is painted.
class PVGRAPHICS_EXPORT PvGiRenderWorldDraw : public PvGiWorldDrawImpl
{
public:
    PvGiRenderWorldDraw() = default;
    /// Forgets the renderer.
    ~PvGiRenderWorldDraw() override;

    /// False: the draw is not interrupted.
    bool regenAbort() const override;
    /// The renderer's pushModelTransform; false without a renderer.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// The renderer's popModelTransform; false without a renderer.
    bool popModelTransform() override;
    /// A pen of width 1 and a brush in the device colour of the entity traits' colour; true.
    bool createTraitRecord() override;

    /// false: what is drawn is painted at once.
    bool drawsRecordsOnly() const override { return false; }

    /// The renderer's open polyline.
    void polylineOut(int count, const KtGePoint3d *points) override;
    /// The renderer's polygon, edges drawn.
    void polygonOut(int count, const KtGePoint3d *points) override;
    /// The renderer's textOut in view; the description stays the caller's.
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;

    using PvGiWorldDrawImpl::pushModelTransform;

    /// The renderer painted into; not owned, may be null.
    PvGrRenderer *renderer() const { return m_pRenderer; }

    void setRenderer(PvGrRenderer *renderer) { m_pRenderer = renderer; }

private:
    PvGrRenderer *m_pRenderer = nullptr;
};

/// The output stage of a fast draw in several views: each polyline, polygon and TrueType text
/// is painted into every view of the list in turn through the one renderer, the renderer
/// switched to that view (its viewport as clip region, draw mode 8, its device transform) and
/// put back afterwards. Polygons are painted as open polylines. An interrupter that reports 1
/// stops the output before the next view. Trait colours and model transforms are handled as
/// by PvGiRenderWorldDraw.
class PVGRAPHICS_EXPORT PvGiViewsWorldDraw : public PvGiWorldDrawImpl
{
public:
    PvGiViewsWorldDraw() = default;
    /// Forgets the renderer and gives the reference to the view list back.
    ~PvGiViewsWorldDraw() override;

    /// True when an interrupter is set and its procControllerCall returns 1.
    bool regenAbort() const override;
    /// The renderer's pushModelTransform; false without a renderer.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// The renderer's popModelTransform; false without a renderer.
    bool popModelTransform() override;
    /// A pen of width 1 and a brush in the device colour of the entity traits' colour; true.
    bool createTraitRecord() override;

    /// false: what is drawn is painted at once.
    bool drawsRecordsOnly() const override { return false; }

    /// The renderer's open polyline, once in every view.
    void polylineOut(int count, const KtGePoint3d *points) override;
    /// The renderer's open polyline (not a polygon), once in every view.
    void polygonOut(int count, const KtGePoint3d *points) override;
    /// The renderer's textOut, once in every view (view is not used); the description stays
    /// the caller's.
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;

    using PvGiWorldDrawImpl::pushModelTransform;

    /// The renderer painted into; not owned, may be null.
    PvGrRenderer *renderer() const { return m_pRenderer; }

    void setRenderer(PvGrRenderer *renderer) { m_pRenderer = renderer; }

    /// The views painted into, in order; the list is shared, not copied. Entries that are not
    /// views of this module are skipped.
    const PvVector<KtGsView *> &views() const { return m_views; }

    void setViews(const PvVector<KtGsView *> &views) { m_views = views; }

    /// Asked before each view; not owned, may be null.
    ITavoProcInterrupter *interrupter() const { return m_pInterrupter; }

    void setInterrupter(ITavoProcInterrupter *interrupter) { m_pInterrupter = interrupter; }

private:
    /// Calls paint once for every view until regenAbort reports true.
    template <class Paint> void paintInEveryView(Paint paint);

    PvGrRenderer *m_pRenderer = nullptr;
    PvVector<KtGsView *> m_views;
    ITavoProcInterrupter *m_pInterrupter = nullptr;
};
