// The interactive camera motions of a view, copying view parameters and cloning a view.

#include "ITavoViewport.h"
#include "KtGsClassFactory.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared with the magnitude of each angle in turnCamera, so a turn of no more than this, either
// way, counts as none and its half of the work is skipped.
constexpr double kNoTurn = 1e-10;

/// v turned by angle about axis; v unchanged for an axis without length, which names no turn.
KtGeVector3d turned(const KtGeVector3d &v, double angle, const KtGeVector3d &axis)
{
    if (axis.isZeroLength())
        return v;
    KtGeVector3d result = v;
    result.rotateBy(angle, axis);
    return result;
}

/// The direction of v, or v itself when it has no length.
KtGeVector3d unitOf(const KtGeVector3d &v)
{
    return v.isZeroLength() ? v : v.normal();
}

} // namespace

// Motions.

void PvGsViewImpl::dolly(const KtGeVector3d &v)
{
    KtGeVector3d eye = v;
    // The application viewport only decides the direction of y here; the move below runs the same
    // way with or without one.
    if (!m_pViewport) {
        // Without an application viewport the eye y runs the other way: turn it in device space.
        const KtGeMatrix3d toDevice = worldToDeviceMatrix() * viewingMatrix().inverse();
        KtGeVector3d device = KtGeVector3d(eye).transformBy(toDevice);
        device.y = -device.y;
        // This product is the inverse of toDevice, so the vector comes back as it went in except
        // for the sign of its device y.
        eye = device.transformBy(viewingMatrix() * worldToDeviceMatrix().inverse());
    }
    const KtGeVector3d world = eye.transformBy(viewingMatrix().inverse());
    // Position and target move by the same vector, which keeps the distance between them and the
    // direction of view; only the place changes.
    m_position += world;
    m_target += world;
    m_eyeDirection = unitOf(m_position - m_target);
    // The order of the factors matters: up (0,1,0) crossed with eye direction (0,0,1) gives
    // (1,0,0), the reverse would give (-1,0,0). turnCamera builds the axis the same way.
    m_xAxis = m_upVector.crossProduct(m_eyeDirection);

    cameraChanged();
    notifyViewportChanged();
    // Dolly and pan leave 3 here, orbit and roll 10, zoom 2; realtimeMotions() hands the value
    // out.
    m_realtimeMotions = 3;
    updateTempDrawableList();
    adjustFloatingViewports();
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    // Taken after the camera has moved, because isAtMotionCamera compares with this snapshot; an
    // earlier one would hold the place before the motion.
    rememberMotionCamera();
}

void PvGsViewImpl::dolly(double x, double y, double z)
{
    dolly(KtGeVector3d(x, y, z));
}

// The arguments are angles, not distances: the eye stays where it is and the target swings around
// it.
void PvGsViewImpl::pan(double x, double y)
{
    turnCamera(x, y, false);
}

// The counterpart of pan: the target stays and the eye swings around it.
void PvGsViewImpl::orbit(double x, double y)
{
    turnCamera(x, y, true);
}

// Turns the offset from target to eye first about the up vector by x, then about the x axis by -y,
// and lets place() decide which end moves. With the eye at (0,0,10), the target at the origin, up
// (0,1,0) and x a half turn, the offset (0,0,10) becomes (0,0,-10): an orbit puts the eye at
// (0,0,-10), a pan puts the target at (0,0,20). The distance between the two is kept.
void PvGsViewImpl::turnCamera(double x, double y, bool aboutTarget)
{
    // Set before the angles are looked at, so the matrices are made again even when neither angle
    // is large enough to turn anything.
    m_dirtyMatrixBits = kAllMatrixBits;
    // Both branches keep position minus target equal to d, which is what the second turn reads
    // back.
    auto place = [this, aboutTarget](const KtGeVector3d &d) {
        if (aboutTarget)
            m_position = m_target + d;
        else
            m_target = m_position - d;
    };
    if (std::fabs(x) > kNoTurn) {
        const KtGeVector3d d = turned(m_position - m_target, x, m_upVector);
        m_eyeDirection = unitOf(d);
        m_xAxis = m_upVector.crossProduct(m_eyeDirection);
        place(d);
    }
    // This turn uses the x axis the first one has just renewed, so the two are not
    // interchangeable. When the first is skipped, the stored axis serves.
    if (std::fabs(y) > kNoTurn) {
        const KtGeVector3d d = turned(m_position - m_target, -y, m_xAxis);
        m_eyeDirection = unitOf(d);
        // The up vector takes the same turn as the offset and so keeps its angle to the eye
        // direction. Left behind, it could come to lie along that direction, and the cross product
        // of the two would vanish. The x axis is the axis of this turn and needs no update.
        m_upVector = turned(m_upVector, -y, m_xAxis);
        place(d);
    }
    cameraChanged();
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    m_realtimeMotions = aboutTarget ? 10 : 3;
    updateTempDrawableList();
    notifyViewportChanged();
    rememberMotionCamera();
}

// Position and target stay; the up vector and the x axis turn together about the line of sight and
// keep their angle to each other. When position and target coincide the direction has no length,
// and turned() hands both back unchanged.
void PvGsViewImpl::roll(double angle)
{
    m_eyeDirection = unitOf(m_position - m_target);
    m_upVector = turned(m_upVector, -angle, m_eyeDirection);
    m_xAxis = turned(m_xAxis, -angle, m_eyeDirection);
    cameraChanged();
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    m_realtimeMotions = 10;
    updateTempDrawableList();
    notifyViewportChanged();
}

// Divides both field sizes by the factor, so the proportions stay: a field of 100 by 50 becomes 50
// by 25 at factor 2 and 200 by 100 at factor 0.5. Zero, negative, infinite and NaN factors fail
// the test and leave the field and the motion code alone.
void PvGsViewImpl::zoom(double factor)
{
    // An infinite factor would leave no field to project; it moves nothing, as zero does.
    if (factor > 0.0 && std::isfinite(factor)) {
        m_fieldWidth /= factor;
        m_fieldHeight /= factor;
        cameraChanged();
        notifyViewportChanged();
        m_realtimeMotions = 2;
        adjustFloatingViewports();
        invalidateGridGraphCache();
    } else {
        // The camera has not changed, yet the matrices are marked for rebuilding and the steps
        // after the branch still run.
        m_dirtyMatrixBits = kAllMatrixBits;
    }
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
    updateTempDrawableList();
    rememberMotionCamera();
}

// Stores the world-to-device matrix a motion ended with, for isAtMotionCamera to compare against.
void PvGsViewImpl::rememberMotionCamera()
{
    // The motion leaves every matrix dirty, and so it stays: the matrices are made again on use.
    const auto dirty = m_dirtyMatrixBits;
    // Asking for the matrix may rebuild it and change the dirty bits, which is why they are set
    // aside first and put back afterwards.
    m_motionWorldToDevice = worldToDeviceMatrix();
    m_dirtyMatrixBits = dirty;
    m_motionCameraKnown = true;
}

// Compares all sixteen entries without a tolerance. An entry that is NaN differs even from itself,
// so such a matrix gives false.
bool PvGsViewImpl::isAtMotionCamera() const
{
    // Before the first snapshot there is nothing to compare with, and the answer is no.
    if (!m_motionCameraKnown)
        return false;
    // Exactly the same numbers: any other change of camera or rectangle since gives others.
    const KtGeMatrix3d now = worldToDeviceMatrix();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (now(row, column) != m_motionWorldToDevice(row, column))
                return false;
    return true;
}

// Runs only from the view with window id 1. It hands the overall view's world-to-device matrix to
// the device's other views, and each of them decides in setViewportPosAdjustMatrix whether it
// concerns it.
void PvGsViewImpl::adjustFloatingViewports()
{
    if (tavoWindowId() != 1 || !m_pDevice)
        return;
    auto *overall = dynamic_cast<PvGsViewImpl *>(m_pDevice->overallView());
    if (!overall)
        return;
    const KtGeMatrix3d toDevice = overall->worldToDeviceMatrix();
    for (int i = 0; i < m_pDevice->numViews(); ++i) {
        auto *view = dynamic_cast<PvGsViewImpl *>(m_pDevice->viewAt(i));
        if (view && view != this)
            view->setViewportPosAdjustMatrix(toDevice);
    }
}

// Recomputes the device rectangle of a view with window id 2 or above. A maximized view takes the
// overall view's rectangle and does not use the matrix; any other carries its own corners through
// it.
void PvGsViewImpl::setViewportPosAdjustMatrix(const KtGeMatrix3d &matrix)
{
    if (tavoWindowId() < 2)
        return;
    m_dirtyMatrixBits = kAllMatrixBits;
    if (hasViewFlag(kMaximizedFlag)) {
        // A maximized viewport covers the sheet's view, less the padding.
        auto *overall =
                m_pDevice ? dynamic_cast<PvGsViewImpl *>(m_pDevice->overallView()) : nullptr;
        if (!overall) {
            notifyViewportChanged();
            return;
        }
        KtGsDCRect rect;
        overall->getViewport(rect);
        // A padding of 10 turns 0..800 by 0..600 into 10..790 by 10..590.
        const int padding = maximizedBoderPadding();
        rect.m_min.x += padding;
        rect.m_min.y += padding;
        rect.m_max.x -= padding;
        rect.m_max.y -= padding;
        // Padding wider than half the rectangle would turn it inside out: 0..15 with padding 10
        // gives 10..5. The maximum is then raised to the minimum, leaving zero width instead of a
        // negative one.
        if (rect.m_max.x < rect.m_min.x)
            rect.m_max.x = rect.m_min.x;
        if (rect.m_max.y < rect.m_min.y)
            rect.m_max.y = rect.m_min.y;
        setViewport(rect); // tells the application viewport
        return;
    }
    // The application viewport hears of the change once the rectangle is in place.
    KtGePoint3d lowerLeft;
    KtGePoint3d upperRight;
    // Without corners the rectangle stays as it was, but the application viewport is still told.
    if (!floatingViewportCorners(lowerLeft, upperRight)) {
        notifyViewportChanged();
        return;
    }
    lowerLeft.transformBy(matrix);
    upperRight.transformBy(matrix);
    // The y values change places because device y runs downward: a lower left of (100,500) and an
    // upper right of (300,200) give the minimum (100,200) and the maximum (300,500).
    m_viewport.m_min.x = lowerLeft.x;
    m_viewport.m_min.y = upperRight.y;
    m_viewport.m_max.x = upperRight.x;
    m_viewport.m_max.y = lowerLeft.y;
    cameraChanged();
    notifyViewportChanged();
}

int PvGsViewImpl::canDolly(const KtGeVector3d &v)
{
    return boundaryBitsAfterMove(v, 0.0);
}

int PvGsViewImpl::canDolly(double, double, double)
{
    return 0;
}

// Zooming in is refused with 0x10 once the field would fall below the minimum: a field of 10 at
// factor 4 would be 2.5, too small for a minimum of 3. Otherwise the vector, if given, decides
// through _getZoomParam.
int PvGsViewImpl::canZoom(double factor, const KtGeVector3d *vector)
{
    if (factor > 1.0 && fieldWidth() / factor < m_minimumZoomField)
        return 0x10;
    return vector ? _getZoomParam(factor, *vector) : 0;
}

int PvGsViewImpl::realtimeMotions() const
{
    return m_realtimeMotions;
}

void PvGsViewImpl::setRealtimeMotions(int motions)
{
    m_realtimeMotions = motions;
}

// Copying.

void PvGsViewImpl::viewParameters(PvGsViewImpl *other) const
{
    if (!other)
        return;
    other->setMode(static_cast<RenderMode>(m_mode));
    // The rectangles come before the camera: setView fits the field to the rectangle it finds,
    // and only this view's rectangle gives this view's field.
    other->setViewport(m_normalizedMin, m_normalizedMax);
    other->setViewport(m_viewport);
    other->setView(m_position, m_target, m_upVector, fieldWidth(), fieldHeight(),
                   isPerspective() ? kPerspective : kParallel);
    other->setEnableFrontClip(isFrontClipped());
    other->setFrontClip(frontClip());
    other->setEnableBackClip(isBackClipped());
    other->setBackClip(backClip());
    other->setViewportBorderVisibility(isViewportBorderVisible());
    other->setLensLength(lensLength());
    other->setViewportBorderProperties(m_borderColor, m_borderWeight);
}

void PvGsViewImpl::viewParameters(ITavoGsView *other) const
{
    // A view of another class casts to null, which the overload above ignores.
    viewParameters(dynamic_cast<PvGsViewImpl *>(other));
}

void PvGsViewImpl::setViewParametersWith(const PvGsViewImpl &other)
{
    if (&other == this)
        return;
    // Read before the copying, since the copy further down may overwrite the member; the last test
    // needs this view's former state as well as the new one.
    const bool narrowedBefore = m_boundaryNarrowed;
    m_position = other.m_position;
    m_target = other.m_target;
    m_upVector = other.m_upVector;
    m_xAxis = other.m_xAxis;
    m_eyeDirection = other.m_eyeDirection;
    m_viewDir = other.m_viewDir;
    m_viewDirOriginal = other.m_viewDirOriginal;
    m_perspective = other.m_perspective;
    m_frontClip = other.m_frontClip;
    m_backClip = other.m_backClip;
    m_lensLength = other.m_lensLength;
    m_fieldWidth = other.m_fieldWidth;
    m_fieldHeight = other.m_fieldHeight;
    m_viewport = other.m_viewport;
    m_normalizedMin = other.m_normalizedMin;
    m_normalizedMax = other.m_normalizedMax;
    m_pixelsPerUnit = other.m_pixelsPerUnit;

    // The caches with their validity.
    m_objectToDevice = other.m_objectToDevice;
    m_modelToWorld = other.m_modelToWorld;
    m_worldToDevice = other.m_worldToDevice;
    m_viewing = other.m_viewing;
    m_projection = other.m_projection;
    m_screen = other.m_screen;
    m_eyeToWorld = other.m_eyeToWorld;
    m_rp2dToPixel = other.m_rp2dToPixel;
    m_worldToView = other.m_worldToView;
    m_viewToWorld = other.m_viewToWorld;
    m_pixelToView = other.m_pixelToView;
    // The dirty bits must travel with the matrices above, so that a matrix stale in the other view
    // is known to be stale here too.
    m_dirtyMatrixBits = other.m_dirtyMatrixBits;

    m_viewFlags = other.m_viewFlags;
    m_borderColor = other.m_borderColor;
    m_borderWeight = other.m_borderWeight;
    m_lineweightToDcScale = other.m_lineweightToDcScale;
    m_virtualViewSize = other.m_virtualViewSize;
    m_minimumZoomField = other.m_minimumZoomField;
    m_wcsTo2dRp = other.m_wcsTo2dRp;
    // The boundary and the limit space belong to the records of one render mode.
    if (m_mode == other.m_mode) {
        m_virtualMin = other.m_virtualMin;
        m_virtualMax = other.m_virtualMax;
        m_narrowMin = other.m_narrowMin;
        m_narrowMax = other.m_narrowMax;
        m_narrowedPlane = other.m_narrowedPlane;
        m_boundaryNarrowed = other.m_boundaryNarrowed;
        m_wcsTo2dLimit = other.m_wcsTo2dLimit;
        m_limit2dToWcs = other.m_limit2dToWcs;
        m_rp2dTo2dLimit = other.m_rp2dTo2dLimit;
    }
    // A cache of the visible field alone, this view's or the other's, does not go with what was
    // copied: the view regenerates.
    if (narrowedBefore || m_boundaryNarrowed)
        m_viewFlags |= kCacheInvalidFlag;
}

void PvGsViewImpl::setViewParametersWith(const ITavoGsView &other)
{
    if (const auto *view = dynamic_cast<const PvGsViewImpl *>(&other))
        setViewParametersWith(*view);
}

void PvGsViewImpl::setViewParametersWith(const KtGsView &other)
{
    if (const auto *view = dynamic_cast<const PvGsViewImpl *>(&other))
        setViewParametersWith(*view);
}

// Has the device's class factory make a view and copies this view's state into it. Returns null
// without a device, manager or factory, or when the factory makes a view of another class.
KtGsView *PvGsViewImpl::clone(bool cloneViewParameters, bool cloneGeometry)
{
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    KtGsClassFactory *factory = manager ? manager->getGSClassFactory() : nullptr;
    if (!factory)
        return nullptr;
    KtGsView *created = factory->createView(&m_clientViewInfo, m_cloneFlag);
    auto *copy = dynamic_cast<PvGsViewImpl *>(created);
    if (!copy) {
        // What the factory made goes back through the factory, not through a plain delete.
        if (created)
            factory->deleteView(created);
        return nullptr;
    }
    // These members are copied directly in any case; the camera, rectangles and borders follow
    // only on request. viewParameters works through setters and runs second, so it has the last
    // word on whatever both touch.
    copy->m_wcsTo2dLimit = m_wcsTo2dLimit;
    copy->m_limit2dToWcs = m_limit2dToWcs;
    copy->m_viewFlags = m_viewFlags;
    copy->m_dirtyMatrixBits = m_dirtyMatrixBits;
    copy->m_lineweightToDcScale = m_lineweightToDcScale;
    copy->m_virtualViewSize = m_virtualViewSize;
    copy->m_minimumZoomField = m_minimumZoomField;
    copy->m_virtualMin = m_virtualMin;
    copy->m_virtualMax = m_virtualMax;
    copy->m_narrowMin = m_narrowMin;
    copy->m_narrowMax = m_narrowMax;
    copy->m_narrowedPlane = m_narrowedPlane;
    copy->m_boundaryNarrowed = m_boundaryNarrowed;

    if (cloneViewParameters)
        viewParameters(copy);

    PvDoManager *objects = manager->displayObjectManager();
    if (cloneGeometry && objects) {
        // The copy is registered with the same root display object instead of a duplicate of the
        // tree, and it notes the shared manager only when that registration succeeds.
        if (PvDoDisplayObject *root = objects->getDisplayObjectWithView(this))
            if (objects->addViewAndDispplayObject(copy, root))
                copy->m_pSharedDoManager = objects;
        copyDatabaseRootsTo(*copy);
    }
    return copy;
}

void PvGsViewImpl::copyDatabaseRootsTo(PvGsViewImpl &clone) const
{
    // The clone lists the same database roots, without models or display objects of its own: it
    // draws them from the display-object tree it shares. Its index is left empty.
    for (const ScreenGraphPair &pair : m_screenGraphs)
        if (pair.isDatabaseRoot)
            clone.m_screenGraphs.push_back({pair.drawable, nullptr, nullptr, true, false});
}
