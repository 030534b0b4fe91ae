// The graphics view's cached values, answered until the graphics system computes them.

#include "PvGsViewImpl.h"

#include "ITavoGsDevice.h"
#include "ITavoGsView.h"
#include "PvDoCommonMan.h"
#include "PvDoDrawInfo.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiViewport.h"
#include "PvGsNodeImpl.h"

#include <algorithm>
#include <cmath>

KtGsView::~KtGsView() = default;

ITavoGsView::~ITavoGsView() = default;

ITavoGsDevice::~ITavoGsDevice() = default;

PvGsViewImpl::PvGsViewImpl()
    : m_viewDir(0.0, 0.0, 1.0),
      m_upVector(0.0, 1.0, 0.0),
      m_clipRegion(kPolygonRegion),
      m_pDrawInfo(new PvDoDrawInfo),
      m_pCommonMan(new PvDoCommonMan),
      m_pGiViewport(new PvGiViewport(this))
{}

PvGsViewImpl::~PvGsViewImpl()
{
    // The shared display objects go first: a shared object still counted by a reference outlives
    // the table, and none of them reads the draw info while it is released.
    delete m_pCommonMan;
    delete m_pDrawInfo;
    delete m_pGiViewport;
}

int PvGsViewImpl::mode() const
{
    return m_mode;
}

void PvGsViewImpl::addHighlightDo(KtDbObjectId, PvDoDisplayObject *) {}

PvDoDisplayObject *PvGsViewImpl::regenDrawable(KtGiDrawable *)
{
    return nullptr;
}

void PvGsViewImpl::beginRegenDrawable(bool, PvGiWorldDrawImpl *) {}

void PvGsViewImpl::endRegenDrawable(PvGiWorldDrawImpl *) {}

void PvGsViewImpl::getWorldDraw(PvGiWorldDrawImpl **worldDraw)
{
    if (worldDraw)
        *worldDraw = nullptr;
}

PvGrMatrix3d &PvGsViewImpl::wcsTo2dLimitMatrix(bool)
{
    return m_wcsTo2dLimit;
}

PvGrMatrix3d &PvGsViewImpl::limit2dToWcsMatrix(bool)
{
    return m_limit2dToWcs;
}

const PvGrMatrix3d &PvGsViewImpl::wcsTo2dRpMatrix() const
{
    return m_wcsTo2dRp;
}

const PvGrMatrix3d &PvGsViewImpl::rp2dToPixelMatrix() const
{
    return m_rp2dToPixel;
}

KtGeMatrix2d &PvGsViewImpl::rp2dTo2dLimitMatrix(KtGeMatrix2d &matrix)
{
    matrix = m_rp2dTo2dLimit;
    return matrix;
}

const PvGrMatrix3d &PvGsViewImpl::pixelToViewMatrix() const
{
    return m_pixelToView;
}

KtGeMatrix3d PvGsViewImpl::worldToDeviceMatrix() const
{
    return m_worldToDevice;
}

void PvGsViewImpl::getEyeToWorldTransform(KtGeMatrix3d &matrix) const
{
    matrix = m_eyeToWorld;
}

KtGeMatrix3d PvGsViewImpl::viewingMatrix() const
{
    return m_viewing;
}

KtGeVector3d PvGsViewImpl::viewDir() const
{
    return m_viewDir;
}

KtGeVector3d PvGsViewImpl::upVector() const
{
    return m_upVector;
}

bool PvGsViewImpl::isPerspective() const
{
    return m_perspective;
}

void PvGsViewImpl::getViewport(KtGsDCRectDouble &rect) const
{
    rect = m_viewport;
}

void PvGsViewImpl::getViewport(KtGsDCRect &rect) const
{
    rect.m_min.x = static_cast<int>(m_viewport.m_min.x);
    rect.m_min.y = static_cast<int>(m_viewport.m_min.y);
    rect.m_max.x = static_cast<int>(m_viewport.m_max.x);
    rect.m_max.y = static_cast<int>(m_viewport.m_max.y);
}

double PvGsViewImpl::fieldWidth() const
{
    return m_fieldWidth;
}

double PvGsViewImpl::fieldHeight() const
{
    return m_fieldHeight;
}

double PvGsViewImpl::lineweightToDcScale() const
{
    return m_lineweightToDcScale;
}

void PvGsViewImpl::setLineweightToDcScale(double scale)
{
    m_lineweightToDcScale = scale < 0.0 ? 0.0 : scale;
}

ITavoViewport *PvGsViewImpl::getTavoViewport()
{
    return m_pViewport;
}

void PvGsViewImpl::getNumPixelsInUnitSquare(const KtGePoint3d &, KtGePoint2d &pixels, bool) const
{
    pixels = m_pixelsPerUnit;
}

void PvGsViewImpl::getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const
{
    KtGsDCRectDouble rect;
    getViewport(rect);
    lowerLeft.set(rect.m_min.x, rect.m_min.y);
    upperRight.set(rect.m_max.x, rect.m_max.y);
}

bool PvGsViewImpl::isLayerZero(KtDbObjectId id) const
{
    if (id.isNull())
        return false;
    return std::find(m_layerZeroIds.begin(), m_layerZeroIds.end(), id) != m_layerZeroIds.end();
}

const ITavoViewport *PvGsViewImpl::getTavoViewport() const
{
    return m_pViewport;
}

PvGsDeviceImpl *PvGsViewImpl::getDevice() const
{
    return m_pDevice;
}

const PvGiLayerTraitsData *PvGsViewImpl::getLayerTraits(KtDbObjectId) const
{
    return nullptr;
}

PvGiContextImpl *PvGsViewImpl::userGiContext() const
{
    return m_pContext;
}

unsigned short PvGsViewImpl::tavoWindowId() const
{
    return m_windowId;
}

bool PvGsViewImpl::buildClipBoundary()
{
    return false;
}

CGrPolygonRegion *PvGsViewImpl::getClipRegion()
{
    return &m_clipRegion;
}

void PvGsViewImpl::viewportClipRegion(PvVector<int> &counts, PvVector<KtGePoint2d> &points) const
{
    counts.setLogicalLength(0);
    points.setLogicalLength(0);
}

bool PvGsViewImpl::gridOn() const
{
    return m_gridOn;
}

int PvGsViewImpl::viewingSpace() const
{
    return m_viewingSpace;
}

double PvGsViewImpl::snapAngle() const
{
    return m_snapAngle;
}

const KtGePoint2d *PvGsViewImpl::snapBase() const
{
    return &m_snapBase;
}

void PvGsViewImpl::setGridOn(bool on)
{
    m_gridOn = on;
}

void PvGsViewImpl::setSnapAngle(double angle)
{
    m_snapAngle = angle;
}

void PvGsViewImpl::setSnapBase(const KtGePoint2d &base)
{
    m_snapBase = base;
}

int PvGsViewImpl::snapMode() const
{
    return m_snapMode;
}

void PvGsViewImpl::setSnapMode(int mode)
{
    m_snapMode = mode;
}

int PvGsViewImpl::snapStyle() const
{
    return m_snapStyle;
}

void PvGsViewImpl::setSnapStyle(int style)
{
    m_snapStyle = style;
}

int PvGsViewImpl::snapPair() const
{
    return m_snapPair;
}

void PvGsViewImpl::setSnapPair(int pair)
{
    m_snapPair = pair;
}

KtGePoint2d PvGsViewImpl::snapUnit() const
{
    return m_snapUnit;
}

void PvGsViewImpl::setSnapUnit(const KtGePoint2d &unit)
{
    m_snapUnit = unit;
}

int PvGsViewImpl::viewNumb() const
{
    return m_viewNumb;
}

double PvGsViewImpl::viewTwist() const
{
    return m_viewTwist;
}

KtGeMatrix3d PvGsViewImpl::projectionMatrix() const
{
    return m_projection;
}

KtGeMatrix3d PvGsViewImpl::screenMatrix() const
{
    return KtGeMatrix3d::kIdentity;
}

int PvGsViewImpl::getXDots() const
{
    return static_cast<int>(m_viewport.m_max.x - m_viewport.m_min.x);
}

int PvGsViewImpl::getYDots() const
{
    return static_cast<int>(m_viewport.m_max.y - m_viewport.m_min.y);
}

bool PvGsViewImpl::isFrontClipped() const
{
    return m_frontClipped;
}

bool PvGsViewImpl::isBackClipped() const
{
    return m_backClipped;
}

bool PvGsViewImpl::frontClipAtEye() const
{
    return m_frontClipAtEye;
}

KtGeVector3d PvGsViewImpl::viewDirOriginal() const
{
    return m_viewDirOriginal;
}

bool PvGsViewImpl::ucsFollowModeOn() const
{
    return m_ucsFollowMode;
}

void PvGsViewImpl::setUCSFollowMode(bool on)
{
    m_ucsFollowMode = on;
}

int PvGsViewImpl::ucsIcon() const
{
    return m_ucsIcon;
}

void PvGsViewImpl::setUcsIcon(int icon)
{
    m_ucsIcon = icon;
}

void PvGsViewImpl::updateUcsIcon(int, bool) {}

bool PvGsViewImpl::ucsPerVp() const
{
    return m_ucsPerVp;
}

void PvGsViewImpl::setUcsPerVp(bool perViewport)
{
    m_ucsPerVp = perViewport;
}

KtGePoint2d PvGsViewImpl::gridUnit() const
{
    return m_gridUnit;
}

void PvGsViewImpl::setGridUnit(const KtGePoint2d &unit)
{
    m_gridUnit = unit;
}

void PvGsViewImpl::clientViewInfo(KtGsClientViewInfo &info) const
{
    info = m_clientViewInfo;
}

KtDbObjectId PvGsViewImpl::getDbViewportObjectId() const
{
    return m_clientViewInfo.viewportObjectId;
}

bool PvGsViewImpl::getVirtualBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
{
    minPoint = m_virtualMin;
    maxPoint = m_virtualMax;
    return true;
}

KtGiViewport &PvGsViewImpl::getKtGiViewport()
{
    return *m_pGiViewport;
}

const KtGiViewport &PvGsViewImpl::getKtGiViewport() const
{
    return *m_pGiViewport;
}

void PvGsViewImpl::getWorldToEyeTransform(KtGeMatrix3d &matrix) const
{
    getEyeToWorldTransform(matrix);
    matrix = matrix.inverse();
}

void PvGsViewImpl::getModelToEyeTransform(KtGeMatrix3d &matrix) const
{
    getWorldToEyeTransform(matrix);
    if (!m_modelToWorld.isEqualTo(KtGeMatrix3d::kIdentity))
        matrix = matrix * m_modelToWorld;
}

void PvGsViewImpl::getEyeToModelTransform(KtGeMatrix3d &matrix) const
{
    getModelToEyeTransform(matrix);
    matrix = matrix.inverse();
}

bool PvGsViewImpl::doPerspective(KtGePoint3d &point) const
{
    if (!isPerspective())
        return true;
    if (point.z > 0.99999999999999 * viewDir().lengthSqrd())
        return false;
    point.transformBy(projectionMatrix());
    return true;
}

bool PvGsViewImpl::doInversePerspective(KtGePoint3d &point) const
{
    if (!isPerspective())
        return true;
    if (point.z > 0.999999999999999 * viewDir().lengthSqrd())
        return false;
    point.transformBy(projectionMatrix().inverse());
    return true;
}

void PvGsViewImpl::getCameraLocation(KtGePoint3d &location) const
{
    location = m_position;
}

void PvGsViewImpl::getCameraTarget(KtGePoint3d &target) const
{
    target = m_target;
}

void PvGsViewImpl::getCameraUpVector(KtGeVector3d &upVector) const
{
    upVector = this->upVector();
}

std::uint64_t PvGsViewImpl::viewportId() const
{
    return static_cast<std::uint64_t>(m_clientViewInfo.viewportId);
}

bool PvGsViewImpl::getFrontAndBackClipValues(bool &, bool &, double &front, double &back) const
{
    front = m_frontClip;
    back = m_backClip;
    return isFrontClipped() || isBackClipped();
}

double PvGsViewImpl::linetypeScaleMultiplier() const
{
    return 0.0;
}

double PvGsViewImpl::linetypeGenerationCriteria() const
{
    KtGePoint2d pixels;
    getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels, true);
    const double most = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
    return most > 0.0 ? 2.0 / most : 0.0;
}

bool PvGsViewImpl::layerVisible(const KtDbObjectId &layerId) const
{
    const PvGiLayerTraitsData *layer = getLayerTraits(layerId);
    if (!layer)
        return false;
    return (layer->flags & (PvGiLayerTraitsData::kOff | PvGiLayerTraitsData::kFrozen)) == 0;
}

bool PvGsViewImpl::initLayerInfo(KtDbDatabase *)
{
    return true;
}

void PvGsViewImpl::createDefaultLayerTraits(KtDbObjectId) {}
