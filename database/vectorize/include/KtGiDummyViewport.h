// The viewport a vectoriser without a real view hands out.
#pragma once

#include "KtGiViewport.h"

/// Answers every view query with a neutral value: identity transforms, no perspective, camera
/// at the origin looking at (0, 0, 1) with Y up, device corners (0, 0) and (100, 100).
class PVDATABASE_EXPORT KtGiDummyViewport : public KtGiViewport
{
public:
    ~KtGiDummyViewport() override;

    void getModelToEyeTransform(KtGeMatrix3d &transform) const override;
    void getEyeToModelTransform(KtGeMatrix3d &transform) const override;
    void getWorldToEyeTransform(KtGeMatrix3d &transform) const override;
    void getEyeToWorldTransform(KtGeMatrix3d &transform) const override;
    bool isPerspective() const override;
    /// false; point unchanged.
    bool doPerspective(KtGePoint3d &point) const override;
    /// false; point unchanged.
    bool doInversePerspective(KtGePoint3d &point) const override;
    /// Leaves pixelArea unchanged.
    void getNumPixelsInUnitSquare(const KtGePoint3d &worldPoint, KtGePoint2d &pixelArea,
                                  bool includePerspective = true) const override;
    void getCameraLocation(KtGePoint3d &location) const override;
    void getCameraTarget(KtGePoint3d &target) const override;
    void getCameraUpVector(KtGeVector3d &upVector) const override;
    /// All bits set.
    std::uint64_t viewportId() const override;
    /// -1.
    int tavoWindowId() const override;
    void getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const override;
    /// Both flags false, distances unchanged; answers false.
    bool getFrontAndBackClipValues(bool &clipFront, bool &clipBack, double &front,
                                   double &back) const override;
    /// 1.0.
    double linetypeScaleMultiplier() const override;
    /// 1.0.
    double linetypeGenerationCriteria() const override;
};
