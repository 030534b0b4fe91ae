// The view a viewport draw refers to.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGeMatrix3d;
class KtGePoint2d;
class KtGePoint3d;
class KtGiContextualColors;

/// Transforms between model, world and eye coordinates, the camera and the device corners of
/// one view. Owned by the vectoriser.
class PVDATABASE_EXPORT KtGiViewport : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiViewport)
public:
    ~KtGiViewport() override;

    virtual void getModelToEyeTransform(KtGeMatrix3d &transform) const = 0;
    virtual void getEyeToModelTransform(KtGeMatrix3d &transform) const = 0;
    virtual void getWorldToEyeTransform(KtGeMatrix3d &transform) const = 0;
    virtual void getEyeToWorldTransform(KtGeMatrix3d &transform) const = 0;
    virtual bool isPerspective() const = 0;
    /// Applies the perspective to point in place; false when it cannot.
    virtual bool doPerspective(KtGePoint3d &point) const = 0;
    virtual bool doInversePerspective(KtGePoint3d &point) const = 0;
    /// The pixels covered by a unit square at worldPoint.
    virtual void getNumPixelsInUnitSquare(const KtGePoint3d &worldPoint, KtGePoint2d &pixelArea,
                                          bool includePerspective = true) const = 0;
    virtual void getCameraLocation(KtGePoint3d &location) const = 0;
    virtual void getCameraTarget(KtGePoint3d &target) const = 0;
    virtual void getCameraUpVector(KtGeVector3d &upVector) const = 0;
    virtual std::uint64_t viewportId() const = 0;
    virtual int tavoWindowId() const = 0;
    virtual void getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const = 0;
    virtual bool getFrontAndBackClipValues(bool &clipFront, bool &clipBack, double &front,
                                           double &back) const = 0;
    virtual double linetypeScaleMultiplier() const = 0;
    virtual double linetypeGenerationCriteria() const = 0;

    /// true here, for every id.
    virtual bool layerVisible(const KtDbObjectId &layerId) const
    {
        (void)layerId;
        return true;
    }

    /// The Z axis here.
    virtual KtGeVector3d viewDir() const { return KtGeVector3d::kZAxis; }

    /// Null here.
    virtual KtGiContextualColors *contextualColors() const { return nullptr; }
};
