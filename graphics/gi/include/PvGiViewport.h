// The viewport object through which drawables see the camera of a graphics view.
#pragma once

#include "KtGiViewport.h"
#include "PvGraphicsExport.h"

class PvGsViewImpl;

/// The viewport of one graphics view, embedded in the view: every question is answered by the
/// view itself. The world draw hands it to drawables from its viewport().
class PVGRAPHICS_EXPORT PvGiViewport : public KtGiViewport
{
    KTRX_DECLARE_CLASS(PvGiViewport)
public:
    /// view is not owned and outlives the viewport.
    explicit PvGiViewport(PvGsViewImpl *view) : m_pView(view) {}

    ~PvGiViewport() override;
    PvGiViewport(const PvGiViewport &) = delete;
    PvGiViewport &operator=(const PvGiViewport &) = delete;

    void getModelToEyeTransform(KtGeMatrix3d &transform) const override;
    void getEyeToModelTransform(KtGeMatrix3d &transform) const override;
    void getWorldToEyeTransform(KtGeMatrix3d &transform) const override;
    void getEyeToWorldTransform(KtGeMatrix3d &transform) const override;
    bool isPerspective() const override;
    bool doPerspective(KtGePoint3d &point) const override;
    bool doInversePerspective(KtGePoint3d &point) const override;
    void getNumPixelsInUnitSquare(const KtGePoint3d &worldPoint, KtGePoint2d &pixelArea,
                                  bool includePerspective = true) const override;
    void getCameraLocation(KtGePoint3d &location) const override;
    void getCameraTarget(KtGePoint3d &target) const override;
    void getCameraUpVector(KtGeVector3d &upVector) const override;
    std::uint64_t viewportId() const override;
    int tavoWindowId() const override;
    void getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const override;
    bool getFrontAndBackClipValues(bool &clipFront, bool &clipBack, double &front,
                                   double &back) const override;
    double linetypeScaleMultiplier() const override;
    double linetypeGenerationCriteria() const override;
    bool layerVisible(const KtDbObjectId &layerId) const override;
    KtGeVector3d viewDir() const override;

    /// Null: the view has no contextual colours.
    KtGiContextualColors *contextualColors() const override { return nullptr; }

    PvGsViewImpl *view() const { return m_pView; }

private:
    PvGsViewImpl *m_pView;
};
