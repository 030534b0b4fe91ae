// The viewport object of a graphics view: every answer comes from the view.

#include "PvGiViewport.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "PvGsViewImpl.h"

// Answers viewport queries by forwarding them to the view behind m_pView; no camera, clip or scale
// value is kept or computed here. Results come back as the view gives them, through the reference
// arguments or as the return value, and the bool results pass through unchanged. Each query goes
// through m_pView, so a view has to be attached before the first one and outlive the last.
KTRX_DEFINE_CLASS(PvGiViewport, KtGiViewport, L"PvGiViewport", L"AcGiViewport", 0, 0, 0, nullptr,
                  nullptr, nullptr)

PvGiViewport::~PvGiViewport() = default;

void PvGiViewport::getModelToEyeTransform(KtGeMatrix3d &transform) const
{
    m_pView->getModelToEyeTransform(transform);
}

void PvGiViewport::getEyeToModelTransform(KtGeMatrix3d &transform) const
{
    m_pView->getEyeToModelTransform(transform);
}

void PvGiViewport::getWorldToEyeTransform(KtGeMatrix3d &transform) const
{
    m_pView->getWorldToEyeTransform(transform);
}

void PvGiViewport::getEyeToWorldTransform(KtGeMatrix3d &transform) const
{
    m_pView->getEyeToWorldTransform(transform);
}

bool PvGiViewport::isPerspective() const
{
    return m_pView->isPerspective();
}

// The view receives the caller's own point by reference, so a caller that still needs the original
// coordinates keeps a copy.
bool PvGiViewport::doPerspective(KtGePoint3d &point) const
{
    return m_pView->doPerspective(point);
}

bool PvGiViewport::doInversePerspective(KtGePoint3d &point) const
{
    return m_pView->doInversePerspective(point);
}

void PvGiViewport::getNumPixelsInUnitSquare(const KtGePoint3d &worldPoint, KtGePoint2d &pixelArea,
                                            bool includePerspective) const
{
    m_pView->getNumPixelsInUnitSquare(worldPoint, pixelArea, includePerspective);
}

void PvGiViewport::getCameraLocation(KtGePoint3d &location) const
{
    m_pView->getCameraLocation(location);
}

void PvGiViewport::getCameraTarget(KtGePoint3d &target) const
{
    m_pView->getCameraTarget(target);
}

void PvGiViewport::getCameraUpVector(KtGeVector3d &upVector) const
{
    m_pView->getCameraUpVector(upVector);
}

std::uint64_t PvGiViewport::viewportId() const
{
    return m_pView->viewportId();
}

int PvGiViewport::tavoWindowId() const
{
    return m_pView->tavoWindowId();
}

void PvGiViewport::getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const
{
    m_pView->getViewportDcCorners(lowerLeft, upperRight);
}

// Front comes before back in both the flags and the distances, the reverse of
// PvGiSpatialFilter::set, so values handed from here to the filter must be put in its order.
bool PvGiViewport::getFrontAndBackClipValues(bool &clipFront, bool &clipBack, double &front,
                                             double &back) const
{
    return m_pView->getFrontAndBackClipValues(clipFront, clipBack, front, back);
}

double PvGiViewport::linetypeScaleMultiplier() const
{
    return m_pView->linetypeScaleMultiplier();
}

double PvGiViewport::linetypeGenerationCriteria() const
{
    return m_pView->linetypeGenerationCriteria();
}

bool PvGiViewport::layerVisible(const KtDbObjectId &layerId) const
{
    return m_pView->layerVisible(layerId);
}

KtGeVector3d PvGiViewport::viewDir() const
{
    return m_pView->viewDir();
}
