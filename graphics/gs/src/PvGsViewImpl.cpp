// The graphics view's cached values, answered until the graphics system computes them.

#include "PvGsViewImpl.h"

#include "ITavoGrRenderer.h"
#include "ITavoGsDevice.h"
#include "ITavoGsView.h"
#include "ITavoViewport.h"
#include "KtDbHeaderVar.h"
#include "KtDbObjectPointer.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeTol.h"
#include "PvDoCommonMan.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiViewport.h"
#include "PvGsDeviceImpl.h"
#include "PvGsHostServices.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeImpl.h"

#include <algorithm>
#include <cmath>

// Holds the camera, rectangle, render mode and flags of one graphics view, and derives from them
// the transforms between world, eye and device space. setView() and the setViewport() overloads
// store their input, then cameraChanged() marks the matrices stale and refreshes the values kept
// ready, and notifyViewportChanged() tells the application viewport last. The matrix getters are
// const but rebuild their cached matrix when its bit in m_dirtyMatrixBits is set. The view owns
// its draw info, default context and grid object, while the device, the application viewport and a
// context handed in by the user are only borrowed.
PvGsViewImpl::PvGsViewImpl()
    : m_viewDir(0.0, 0.0, 1.0),
      m_clipRegion(kPolygonRegion),
      m_pDrawInfo(new PvDoDrawInfo),
      m_pCommonMan(new PvDoCommonMan),
      m_pGiViewport(new PvGiViewport(this)),
      m_pOwnContext(new PvGiContextImpl)
{
    // Two pointers on purpose: m_pContext is the one in use and may be replaced by
    // setUserGiContext(), while m_pOwnContext remembers the one the destructor has to delete.
    m_pContext = m_pOwnContext;
    // A rectangle that was never set: right and bottom below zero.
    m_viewport.m_max.x = -1.0;
    // setDevice() takes the device's size only while both of these are negative, so the pair must
    // stay below zero until a real rectangle arrives.
    m_viewport.m_max.y = -1.0;
}

// Delegates to the default constructor first, so a null info leaves a complete view with default
// identifiers. The bool is ignored.
PvGsViewImpl::PvGsViewImpl(const KtGsClientViewInfo *info, bool) : PvGsViewImpl()
{
    if (info) {
        m_clientViewInfo.viewportId = info->viewportId;
        m_clientViewInfo.tavoWindowId = info->tavoWindowId;
        m_clientViewInfo.viewportObjectId = info->viewportObjectId;
        // The window number is narrowed to an unsigned short. A result of 0 counts as not
        // assigned, and tavoWindowId() then falls back to the database viewport's number.
        m_windowId = static_cast<unsigned short>(info->tavoWindowId);
    }
}

// The order matters: everything that passes this view to the host, the device or the application
// viewport runs while the members are still alive, and the owned objects are deleted last.
PvGsViewImpl::~PvGsViewImpl()
{
    deleteUcsIcon();
    if (m_pDevice)
        m_pDevice->syncSupplementState(this, false);
    notifyZVPTerminate();
    // Cleared before the own context is deleted, since both pointers may name the same object. A
    // context that came from setUserGiContext() is merely dropped here, not deleted.
    m_pContext = nullptr;
    delete m_pOwnContext;
    m_pOwnContext = nullptr;
    eraseAll();
    // With a device, its clip vertices, the display object registered for this view and the
    // device's entry for the view go in that order, while m_pDevice is still needed to reach the
    // manager. The shared manager is consulted only when no device is attached.
    if (m_pDevice) {
        m_pDevice->setViewClipRgnVertices(this, nullptr, 0);
        if (PvGsManagerImpl *manager = m_pDevice->getManager())
            if (PvDoManager *objects = manager->displayObjectManager())
                objects->deleteDisplayObject(this);
        m_pDevice->erase(this);
        m_pDevice = nullptr;
    } else if (m_pSharedDoManager) {
        // A clone that shares the cached geometry of its view gives its share back.
        m_pSharedDoManager->deleteDisplayObject(this);
    }
    delete m_pGridDisplayObject;
    // The shared display objects go first: a shared object still counted by a reference outlives
    // the table, and none of them reads the draw info while it is released.
    delete m_pCommonMan;
    delete m_pDrawInfo;
    delete m_pGiViewport;
    delete m_pRecordedQueue;
}

// Writes the bit directly because setViewFlag() strips kMaximizedFlag from its mask.
void PvGsViewImpl::setMaximized(bool maximized)
{
    if (maximized)
        m_viewFlags |= kMaximizedFlag;
    else
        m_viewFlags &= ~kMaximizedFlag;
}

// Detaches from the old device before attaching to the new one. Passing null only detaches, and
// passing the current device does nothing, so the view is not erased from a device it stays on.
void PvGsViewImpl::setDevice(PvGsDeviceImpl *device)
{
    if (device == m_pDevice)
        return;
    if (PvGsDeviceImpl *old = m_pDevice) {
        // Cleared before the old device is told, so anything that asks this view for its device
        // during those calls already gets null.
        m_pDevice = nullptr;
        old->setViewClipRgnVertices(this, nullptr, 0);
        old->erase(this);
    }
    m_pDevice = device;
    // Only a rectangle that was never set takes the device's size. One given earlier through
    // setViewport() survives a change of device.
    if (device && m_viewport.m_max.x < 0.0 && m_viewport.m_max.y < 0.0) {
        int width = 0;
        int height = 0;
        device->getSize(width, height);
        m_viewport.m_max.x = width;
        m_viewport.m_max.y = height;
    }
}

int PvGsViewImpl::mode() const
{
    return m_mode;
}

// The product applies from right to left: world to view, then the projection, then the screen
// rectangle. Each factor is fetched through its own getter, which rebuilds it first if its own bit
// is set.
KtGeMatrix3d PvGsViewImpl::worldToDeviceMatrix() const
{
    if (m_dirtyMatrixBits & kWorldToDeviceBit) {
        m_worldToDevice = screenMatrix() * projectionMatrix() * viewingMatrix();
        m_dirtyMatrixBits &= ~kWorldToDeviceBit;
    }
    return m_worldToDevice;
}

void PvGsViewImpl::getEyeToWorldTransform(KtGeMatrix3d &matrix) const
{
    // The eye system stands at the target of the database viewport, when the view shows one;
    // the frame at the world origin is kept with every camera change.
    KtGePoint3d origin;
    // The database viewport is opened on each call and the result is not cached, so a target
    // edited in the database shows at once. A zero eye direction means no camera was set yet, and
    // normalising it would give no usable axis.
    if (!m_eyeDirection.isZeroLength() && databaseViewportTarget(origin)) {
        matrix.setCoordSystem(origin, m_xAxis.normal(), m_upVector.normal(),
                              m_eyeDirection.normal());
        return;
    }
    matrix = m_eyeToWorld;
}

// The frame maps view coordinates to world with its origin at the target, so its inverse brings
// the target to the origin. A point one unit from the target toward the eye has z = 1 in that
// frame and z = -1 after the flip.
KtGeMatrix3d PvGsViewImpl::viewingMatrix() const
{
    if (m_dirtyMatrixBits & kViewingBit) {
        KtGeMatrix3d frame;
        frame.setCoordSystem(m_target, m_xAxis.normal(), m_upVector.normal(),
                             m_eyeDirection.normal());
        KtGeMatrix3d flip; // eye z away from the viewer
        flip(2, 2) = -1.0;
        m_viewing = flip * frame.inverse();
        m_dirtyMatrixBits &= ~kViewingBit;
    }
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

// setView() writes both the member and the flag. Either one alone is enough to make the view
// perspective.
bool PvGsViewImpl::isPerspective() const
{
    return m_perspective || (m_viewFlags & kPerspectiveFlag) != 0;
}

void PvGsViewImpl::getViewport(KtGsDCRectDouble &rect) const
{
    rect = m_viewport;
}

// The conversion truncates toward zero rather than rounding, so an edge at 10.9 becomes 10 and one
// at -0.5 becomes 0.
void PvGsViewImpl::getViewport(KtGsDCRect &rect) const
{
    rect.m_min.x = static_cast<int>(m_viewport.m_min.x);
    rect.m_min.y = static_cast<int>(m_viewport.m_min.y);
    rect.m_max.x = static_cast<int>(m_viewport.m_max.x);
    rect.m_max.y = static_cast<int>(m_viewport.m_max.y);
}

// Refreshes the stored width as a side effect although the method is const. A rectangle of 800 by
// 400 with a field height of 10 gives 2 * 10 = 20.
double PvGsViewImpl::fieldWidth() const
{
    // Without an application viewport the width follows the device's aspect; a rectangle with
    // no height keeps the stored width rather than dividing by zero.
    if (!m_pViewport) {
        const double height = m_viewport.m_max.y - m_viewport.m_min.y;
        if (std::fabs(height) > 1e-10)
            m_fieldWidth = deviceAspect(1.0) * m_fieldHeight;
    }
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

// A negative scale is stored as 0, not rejected.
void PvGsViewImpl::setLineweightToDcScale(double scale)
{
    m_lineweightToDcScale = scale < 0.0 ? 0.0 : scale;
}

ITavoViewport *PvGsViewImpl::getTavoViewport()
{
    return m_pViewport;
}

// Answers with the value cameraChanged() prepared. The point and the bool are ignored, so the
// density is the same everywhere in the view, in perspective too.
void PvGsViewImpl::getNumPixelsInUnitSquare(const KtGePoint3d &, KtGePoint2d &pixels, bool) const
{
    pixels = m_pixelsPerUnit;
}

void PvGsViewImpl::getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const
{
    // The visible window around the target, in the eye system of getWorldToEyeTransform.
    KtGeMatrix3d toEye;
    getWorldToEyeTransform(toEye);
    const KtGePoint3d centre = KtGePoint3d(m_target).transformBy(toEye);
    // Half of the field goes to each side of the centre: with a field of 20 by 10 around (0, 0)
    // the corners are (-10, -5) and (10, 5).
    const double halfWidth = fieldWidth() / 2.0;
    const double halfHeight = fieldHeight() / 2.0;
    lowerLeft.set(centre.x - halfWidth, centre.y - halfHeight);
    upperRight.set(centre.x + halfWidth, centre.y + halfHeight);
}

const ITavoViewport *PvGsViewImpl::getTavoViewport() const
{
    return m_pViewport;
}

PvGsDeviceImpl *PvGsViewImpl::getDevice() const
{
    return m_pDevice;
}

PvGiContextImpl *PvGsViewImpl::userGiContext() const
{
    return m_pContext;
}

// 0 stands for no number, both in m_windowId and in the result. A database viewport number that is
// zero or negative also yields 0.
unsigned short PvGsViewImpl::tavoWindowId() const
{
    if (m_windowId != 0)
        return m_windowId;
    // Not assigned yet: the number of the database viewport, when it has one.
    const int number = viewNumb();
    return number > 0 ? static_cast<unsigned short>(number) : 0;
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

// Points at the member itself, so the caller sees later changes through it and must not keep it
// beyond the life of the view.
const KtGePoint2d *PvGsViewImpl::snapBase() const
{
    return &m_snapBase;
}

int PvGsViewImpl::snapMode() const
{
    return m_snapMode;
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

// Compares the number of the mode, not its name, so inserting or reordering render modes changes
// the answer.
bool PvGsViewImpl::getPersistentCS() const
{
    return mode() < 2;
}

KtGeMatrix3d PvGsViewImpl::projectionMatrix() const
{
    if (m_dirtyMatrixBits & kProjectionBit) {
        // Must run before the matrix is filled, as both the x scale and eyeDistance() read
        // m_fieldWidth. Unlike fieldWidth(), it refreshes the width even when an application
        // viewport is attached.
        const double height = m_viewport.m_max.y - m_viewport.m_min.y;
        if (std::fabs(height) > 1e-10)
            m_fieldWidth = deviceAspect(1.0) * m_fieldHeight;
        KtGeMatrix3d p;
        // The field is scaled onto -1..1 around the target: for a field of 20 by 10 the factors
        // are 0.1 and 0.2, so x = 10 and y = 5 both land on 1.
        p(0, 0) = 2.0 / m_fieldWidth;
        p(1, 1) = 2.0 / m_fieldHeight;
        p(2, 2) = 1.0 / eyeDistance();
        // p has to act first so that q adds the already scaled depth z / d to the weight. With d =
        // 50, a point at z = -25, which is nearer the viewer, gets the weight 0.5 and is drawn at
        // twice the size.
        if (isPerspective()) {
            KtGeMatrix3d q; // the homogeneous weight is 1 + z / d
            q(3, 2) = 1.0;
            p = q * p;
        }
        m_projection = p;
        m_dirtyMatrixBits &= ~kProjectionBit;
    }
    return m_projection;
}

KtGeMatrix3d PvGsViewImpl::screenMatrix() const
{
    if (m_dirtyMatrixBits & kScreenBit) {
        const KtGsDCRectDouble &r = m_viewport;
        const double width = r.m_max.x - r.m_min.x;
        const double height = r.m_max.y - r.m_min.y;
        // For the rectangle (0, 0) to (800, 600), x = -1 and 1 map to 0 and 800, while y = 1 and
        // -1 map to 0 and 600.
        KtGeMatrix3d s; // -1..1 onto the rectangle, y downward
        s(0, 0) = width / 2.0;
        s(0, 3) = r.m_min.x + width / 2.0;
        s(1, 1) = -height / 2.0;
        s(1, 3) = r.m_max.y - height / 2.0;
        // The depth scale depends on the projection, so the screen matrix goes stale when the view
        // switches between parallel and perspective, not only when the rectangle changes.
        s(2, 2) = isPerspective() ? 1.0 : 9223372036854775808.0;
        m_screen = s;
        m_dirtyMatrixBits &= ~kScreenBit;
    }
    return m_screen;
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

// Returns only the low 16 bits of what setUcsIcon() stored: 0x10003 is answered as 3.
int PvGsViewImpl::ucsIcon() const
{
    return m_ucsIcon & 0xFFFF;
}

void PvGsViewImpl::setUcsIcon(int icon)
{
    if (icon != m_ucsIcon)
        m_ucsIcon = icon;
}

bool PvGsViewImpl::ucsPerVp() const
{
    return m_ucsPerVp;
}

KtGePoint2d PvGsViewImpl::gridUnit() const
{
    return m_gridUnit;
}

void PvGsViewImpl::clientViewInfo(KtGsClientViewInfo &info) const
{
    info = m_clientViewInfo;
}

KtDbObjectId PvGsViewImpl::getDbViewportObjectId() const
{
    return m_clientViewInfo.viewportObjectId;
}

// The reference is to an object the view owns and deletes in its destructor.
KtGiViewport &PvGsViewImpl::getKtGiViewport()
{
    return *m_pGiViewport;
}

const KtGiViewport &PvGsViewImpl::getKtGiViewport() const
{
    return *m_pGiViewport;
}

// Takes the eye-to-world matrix, including the database viewport's target when there is one, and
// inverts it in the caller's matrix.
void PvGsViewImpl::getWorldToEyeTransform(KtGeMatrix3d &matrix) const
{
    getEyeToWorldTransform(matrix);
    matrix = matrix.inverse();
}

// The model matrix stands on the right, so it applies first: model to world, then world to eye.
// The multiplication is skipped for an identity model matrix.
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

// In a parallel view this succeeds and leaves the point as it was. A false result also leaves the
// point unchanged, so check the result before using the point as projected.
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
    // The perspective projection is projective, so the affine inverse would lose its last row.
    KtGeMatrix3d inverse;
    // When the projection cannot be inverted, the point keeps its value and the caller gets false.
    if (!PvGrFullInverse(projectionMatrix(), inverse))
        return false;
    point.transformBy(inverse);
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

// The length that covers two pixels along the axis with more pixels per unit: 40 pixels per unit
// give 2 / 40 = 0.05. A view without a usable rectangle or field gives 0 instead of dividing by
// zero.
double PvGsViewImpl::linetypeGenerationCriteria() const
{
    KtGePoint2d pixels;
    getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels, true);
    const double most = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
    return most > 0.0 ? 2.0 / most : 0.0;
}

// The rectangles.

void PvGsViewImpl::setViewport(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight)
{
    // With so small a tolerance practically any difference counts as a change, where the default
    // tolerance would swallow small moves in normalized coordinates.
    KtGeTol exact;
    exact.setPointTol(1e-100);
    if (!lowerLeft.isEqualTo(m_normalizedMin, exact)
        || !upperRight.isEqualTo(m_normalizedMax, exact)) {
        m_normalizedMin = lowerLeft;
        m_normalizedMax = upperRight;
    }
    // Runs even when the corners are unchanged. This overload stores only the normalized corners
    // and leaves the pixel rectangle in m_viewport as it is.
    cameraChanged();
    // The region, its contour counts and its points describe one clip shape and are emptied
    // together. A caller that wants clipping has to set it again after each setViewport().
    m_clipRegion.setNull();
    m_clipContourCounts.setLogicalLength(0);
    m_clipPoints.setLogicalLength(0);
    notifyViewportChanged();
}

void PvGsViewImpl::setViewport(const KtGsDCRect &rect)
{
    KtGsDCRectDouble r;
    r.m_min.x = rect.m_min.x;
    r.m_min.y = rect.m_min.y;
    r.m_max.x = rect.m_max.x;
    r.m_max.y = rect.m_max.y;
    setViewport(r);
}

// The overload that stores the pixel rectangle; the integer one widens its corners and ends here.
void PvGsViewImpl::setViewport(const KtGsDCRectDouble &rect)
{
    const KtGePoint2d oldMin(m_viewport.m_min.x, m_viewport.m_min.y);
    const KtGePoint2d oldMax(m_viewport.m_max.x, m_viewport.m_max.y);
    // Compared with the default tolerance, so a difference below it keeps the old rectangle and
    // the cached grid.
    if (!oldMin.isEqualTo(KtGePoint2d(rect.m_min.x, rect.m_min.y))
        || !oldMax.isEqualTo(KtGePoint2d(rect.m_max.x, rect.m_max.y))) {
        m_viewport = rect;
        // The grid is laid out over the viewport's rectangle: a resized window needs it anew.
        invalidateGridGraphCache();
    }
    // Comes after the rectangle is stored, because the pixel density and the aspect are computed
    // from it.
    cameraChanged();
    m_clipRegion.setNull();
    m_clipContourCounts.setLogicalLength(0);
    m_clipPoints.setLogicalLength(0);
    notifyViewportChanged();
}

// Returns the normalized corners, not the pixel rectangle that the other two overloads return.
void PvGsViewImpl::getViewport(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const
{
    lowerLeft = m_normalizedMin;
    upperRight = m_normalizedMax;
}

void PvGsViewImpl::setViewportBorderProperties(KtGsColor color, int weight)
{
    m_borderColor = color;
    m_borderWeight = weight;
}

void PvGsViewImpl::getViewportBorderProperties(KtGsColor &color, int &weight) const
{
    color = m_borderColor;
    weight = m_borderWeight;
}

void PvGsViewImpl::setViewportBorderVisibility(bool visible)
{
    setViewFlag(kBorderVisibleFlag, visible);
}

bool PvGsViewImpl::isViewportBorderVisible() const
{
    return hasViewFlag(kBorderVisibleFlag);
}

void PvGsViewImpl::hide()
{
    setViewFlag(kHiddenFlag, true);
}

void PvGsViewImpl::show()
{
    setViewFlag(kHiddenFlag, false);
}

bool PvGsViewImpl::isVisible() const
{
    return !hasViewFlag(kHiddenFlag);
}

bool PvGsViewImpl::hasViewFlag(std::uint32_t mask) const
{
    return (m_viewFlags & mask) != 0;
}

void PvGsViewImpl::setViewFlag(std::uint32_t mask, bool on)
{
    // A mask that combines the maximized bit with others therefore changes only the others.
    mask &= ~kMaximizedFlag;
    if (on)
        m_viewFlags |= mask;
    else
        m_viewFlags &= ~mask;
}

// The camera.

void PvGsViewImpl::setView(const KtGePoint3d &position, const KtGePoint3d &target,
                           const KtGeVector3d &upVector, double fieldWidth, double fieldHeight,
                           Projection projection)
{
    // Input outside these limits is refused without a message. All the checks come before the
    // first write, so a refused call leaves the previous camera whole.
    constexpr double kHuge = 1e13;
    constexpr double kTiny = 1e-10;
    // Written as a negated test so that NaN is refused too: every ordered comparison with NaN is
    // false, and a plain "<= 0.0" would let it through.
    if (!(fieldWidth > 0.0 && fieldHeight > 0.0) || std::max(fieldWidth, fieldHeight) >= kHuge
        || std::min(fieldWidth, fieldHeight) <= kTiny)
        return;
    for (int i = 0; i < 3; ++i)
        if (!(position[i] <= kHuge) || !(target[i] <= kHuge))
            return;
    const double distance = position.distanceTo(target);
    // Position and target must differ, since the eye direction is their normalized difference and
    // a zero vector has none.
    if (!(distance <= kHuge) || distance < kTiny)
        return;

    // Has to run before the members below are overwritten, as it compares the old camera with the
    // new one. A pan that moves position and target by the same (5, 0, 0) keeps the direction, so
    // the cached geometry stays.
    if (m_mode == k2DOptimized || m_mode == kWireframe) {
        // The wireframe display objects are built for one direction of view.
        const KtGeVector3d oldDirection = m_target - m_position;
        const KtGeVector3d newDirection = target - position;
        // The length test skips a camera that was never set: a zero vector has no direction to
        // compare.
        const bool turned = std::fabs(oldDirection.lengthSqrd()) > kTiny
                            && !oldDirection.isParallelTo(newDirection);
        const bool rolled =
                std::fabs(m_upVector.lengthSqrd()) > kTiny && !m_upVector.isParallelTo(upVector);
        if (turned || rolled)
            invalidateCachedViewportGeometry();
    }

    m_position = position;
    m_target = target;
    m_upVector = upVector;
    // Points from the target to the eye, which makes the eye's z axis run toward the viewer.
    m_eyeDirection = (position - target).normal();
    // Up (0, 1, 0) and eye direction (0, 0, 1) give x = (1, 0, 0). The product is not normalized
    // here, so users of m_xAxis call normal(). An up vector parallel to the eye direction would
    // leave no x axis at all.
    m_xAxis = upVector.crossProduct(m_eyeDirection);

    const double rectHeight = m_viewport.m_max.y - m_viewport.m_min.y;
    // With an application viewport the fieldWidth argument is not used: the width follows from the
    // height and the rectangle's aspect, or 1.5 when the rectangle has no height.
    if (m_pViewport) {
        m_fieldHeight = fieldHeight;
        m_fieldWidth = (std::fabs(rectHeight) > kTiny ? deviceAspect(1.5) : 1.5) * fieldHeight;
    } else {
        m_fieldWidth = fieldWidth;
        m_fieldHeight = fieldHeight;
        const double aspect = std::fabs(rectHeight) > kTiny ? deviceAspect(1.0) : 1.0;
        // The field is only ever enlarged to match the rectangle, so all that was asked for stays
        // visible. With an aspect of 2, a field of 10 by 10 widens to 20 by 10, and a field of 40
        // by 10 grows to 40 by 20.
        const double ratio = fieldWidth / fieldHeight;
        if (ratio >= aspect)
            m_fieldHeight = (ratio / aspect) * fieldHeight;
        else
            m_fieldWidth = (aspect / ratio) * fieldWidth;
    }
    setViewFlag(kPerspectiveFlag, projection == kPerspective);
    m_perspective = projection == kPerspective;

    // Follows the last change to the camera, field and projection, because the values it prepares
    // are computed from them.
    cameraChanged();
    notifyViewportChanged();
    // The draw info gets the view only while a device is attached, and with an identity model
    // matrix.
    if (m_pDevice && m_pDrawInfo)
        m_pDrawInfo->setGsView(this, KtGeMatrix3d::kIdentity);
}

KtGePoint3d PvGsViewImpl::position() const
{
    return m_position;
}

KtGePoint3d PvGsViewImpl::target() const
{
    return m_target;
}

KtGePoint3d PvGsViewImpl::viewCenter() const
{
    return KtGePoint3d::kOrigin;
}

double PvGsViewImpl::lensLength() const
{
    return m_lensLength;
}

void PvGsViewImpl::setLensLength(double length)
{
    m_lensLength = length;
    // The view direction carries the eye distance as its length, so it changes with the lens even
    // though the eye direction does not.
    m_viewDir = m_eyeDirection * eyeDistance();
    m_dirtyMatrixBits |= kProjectionBit | kWorldToDeviceBit;
}

void PvGsViewImpl::setEnableFrontClip(bool) {}

void PvGsViewImpl::setEnableBackClip(bool) {}

void PvGsViewImpl::setFrontClip(double distance)
{
    m_frontClip = distance;
}

double PvGsViewImpl::frontClip() const
{
    return m_frontClip;
}

void PvGsViewImpl::setBackClip(double) {}

double PvGsViewImpl::backClip() const
{
    return m_backClip;
}

// The cached geometry is dropped only when the change crosses kHiddenLine. Switching between two
// modes on the same side keeps it.
void PvGsViewImpl::setMode(RenderMode mode)
{
    if (mode == m_mode)
        return;
    const bool wasWireframe = m_mode < kHiddenLine;
    const bool isWireframe = mode < kHiddenLine;
    if (wasWireframe != isWireframe)
        invalidateCachedViewportGeometry();
    m_mode = mode;
}

bool PvGsViewImpl::isValid() const
{
    return !hasViewFlag(kCacheInvalidFlag);
}

// Holds the same transform as viewingMatrix() but under its own dirty bit, so the two copies are
// refreshed independently.
KtGeMatrix3d PvGsViewImpl::worldToViewMatrix() const
{
    if (m_dirtyMatrixBits & kWorldToViewBit) {
        m_worldToView = viewingMatrix();
        m_dirtyMatrixBits &= ~kWorldToViewBit;
    }
    return m_worldToView;
}

KtGeMatrix3d PvGsViewImpl::viewToWorldMatrix() const
{
    if (m_dirtyMatrixBits & kViewToWorldBit) {
        m_viewToWorld = worldToViewMatrix().inverse();
        m_dirtyMatrixBits &= ~kViewToWorldBit;
    }
    return m_viewToWorld;
}

// Without a model matrix the world-to-device matrix is already the answer, and the separate cache
// is neither read nor filled. Otherwise the model matrix applies first.
KtGeMatrix3d PvGsViewImpl::objectToDeviceMatrix() const
{
    if (m_modelToWorld.isEqualTo(KtGeMatrix3d::kIdentity))
        return worldToDeviceMatrix();
    if (m_dirtyMatrixBits & kObjectToDeviceBit) {
        m_objectToDevice = PvGrMatrix3d(worldToDeviceMatrix() * m_modelToWorld).m_matrix;
        m_dirtyMatrixBits &= ~kObjectToDeviceBit;
    }
    return m_objectToDevice;
}

// The size of a pixel in drawing units, the reverse of getNumPixelsInUnitSquare(): a field 20 wide
// on 800 pixels gives 0.025. The y pointer may be null, and an empty rectangle gives 0.
void PvGsViewImpl::unitSquarePerPixel(double &x, double *y, const KtGePoint3d &, bool) const
{
    const double width = std::fabs(m_viewport.m_max.x - m_viewport.m_min.x);
    const double height = std::fabs(m_viewport.m_max.y - m_viewport.m_min.y);
    x = width > 0.0 ? fieldWidth() / width : 0.0;
    if (y)
        *y = height > 0.0 ? m_fieldHeight / height : 0.0;
}

// The common step after a change of camera or rectangle. Matrices are only marked stale here and
// rebuilt when asked for, while the view directions, the eye frame and the pixel density are
// computed at once.
void PvGsViewImpl::cameraChanged()
{
    // A cache of the visible field alone does not show what a move brings into view.
    widenBoundary();
    m_dirtyMatrixBits = kAllMatrixBits;
    m_viewDir = m_eyeDirection * eyeDistance();
    // Keeps the true distance between position and target, while m_viewDir has the same direction
    // with the length of eyeDistance().
    m_viewDirOriginal = m_position - m_target;
    // World to eye: the eye z axis toward the viewer, at the world origin.
    if (!m_eyeDirection.isZeroLength())
        m_eyeToWorld.setCoordSystem(KtGePoint3d::kOrigin, m_xAxis.normal(), m_upVector.normal(),
                                    m_eyeDirection.normal());
    const double width = m_viewport.m_max.x - m_viewport.m_min.x;
    const double height = m_viewport.m_max.y - m_viewport.m_min.y;
    const double fw = fieldWidth();
    // A rectangle 800 pixels wide over a field 20 wide gives 40 pixels per unit. The absolute
    // value keeps the density positive when a rectangle's corners are swapped.
    m_pixelsPerUnit.set(fw > 0.0 ? std::fabs(width / fw) : 0.0,
                        m_fieldHeight > 0.0 ? std::fabs(height / m_fieldHeight) : 0.0);
}

// Called after cameraChanged(), so a viewport that reads the view back from these calls gets the
// new state.
void PvGsViewImpl::notifyViewportChanged()
{
    if (!m_pViewport)
        return;
    m_pViewport->sceneCSModified();
    m_pViewport->persistentCSModified();
}

// The fallback is returned for a rectangle without height. The absolute value keeps the aspect
// positive whichever way the rectangle runs.
double PvGsViewImpl::deviceAspect(double fallback) const
{
    const double height = m_viewport.m_max.y - m_viewport.m_min.y;
    if (std::fabs(height) <= 1e-10)
        return fallback;
    return std::fabs((m_viewport.m_max.x - m_viewport.m_min.x) / height);
}

// The diagonal of the field scaled by the lens length over 42: a field of 30 by 40 has the
// diagonal 50, so a lens length of 42 gives 50 and one of 84 gives 100.
double PvGsViewImpl::eyeDistance() const
{
    return std::sqrt(m_fieldWidth * m_fieldWidth + m_fieldHeight * m_fieldHeight) * m_lensLength
           / 42.0;
}

// The pointer is dropped after the notice, so the viewport is told once and is not called again by
// this view.
void PvGsViewImpl::notifyZVPTerminate()
{
    if (!m_pViewport)
        return;
    m_pViewport->gsViewHasTerminated();
    m_pViewport = nullptr;
}

double PvGsViewImpl::beginInteractivity(double frameRate)
{
    return frameRate;
}

void PvGsViewImpl::endInteractivity() {}

void PvGsViewImpl::flush() {}

bool PvGsViewImpl::exceededBounds()
{
    return false;
}

void PvGsViewImpl::enableStereo(bool) {}

bool PvGsViewImpl::isStereoEnabled() const
{
    return false;
}

void PvGsViewImpl::setStereoParameters(double, double) {}

void PvGsViewImpl::getStereoParameters(double &, double &) const {}

// The links of the view to the application and its drawing context.

void PvGsViewImpl::setGraphics(ITavoGraphics *graphics)
{
    m_pGraphics = graphics;
}

ITavoGraphics *PvGsViewImpl::getGraphics() const
{
    return m_pGraphics;
}

// Null is ignored and the current context stays. The view does not take ownership, so the context
// has to outlive its use here.
void PvGsViewImpl::setUserGiContext(PvGiContextImpl *context)
{
    if (context)
        m_pContext = context;
}

// Acts on the context in use at the time of the call. A context set afterwards does not receive
// the table, so set the context first.
void PvGsViewImpl::setPlotStyleTable2GiContext(const KtPsPlotStyleTable *table)
{
    if (m_pContext)
        m_pContext->setPlotStyleTable(table);
}

void PvGsViewImpl::setIsPlotGeneration2GiContext(bool plotting)
{
    if (m_pContext)
        m_pContext->setIsPlotGeneration(plotting);
}

// Does nothing without a graphics object or when the host has not supplied the function.
void PvGsViewImpl::deleteUcsIcon()
{
    const PvGsHostServices &host = PvGsHostServices::instance();
    if (m_pGraphics && host.deleteUcsIcon)
        host.deleteUcsIcon(m_pGraphics, this);
}

void PvGsViewImpl::update()
{
    if (m_pDevice)
        (void)m_pDevice->update(nullptr);
}

void PvGsViewImpl::invalidate()
{
    // The request goes to the device's renderer. Without a device or a renderer it is silently
    // dropped, and the renderer's result is not passed on.
    if (ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr)
        (void)renderer->invalidate();
}

void PvGsViewImpl::invalidate(const KtGsDCRect &rect)
{
    if (ITavoGrRenderer *renderer = m_pDevice ? m_pDevice->getRenderer() : nullptr)
        (void)renderer->invalidate(rect);
}

void PvGsViewImpl::invalidateGridGraphCache()
{
    setGridDisplayObject(nullptr);
}

// Takes ownership of the object and deletes the previous one. Handing in the object already held
// must return early, or it would be deleted and then kept.
void PvGsViewImpl::setGridDisplayObject(PvDoDisplayObject *object)
{
    if (object == m_pGridDisplayObject)
        return;
    delete m_pGridDisplayObject;
    m_pGridDisplayObject = object;
}

bool PvGsViewImpl::isFloatingVp() const
{
    const PvGsHostServices &host = PvGsHostServices::instance();
    // A host that supplies no header, or a drawing with tilemode on, has no floating viewports.
    // Otherwise any viewing space other than 1 counts as floating.
    const KtDbHeaderVar *header = host.currentHeaderVar ? host.currentHeaderVar() : nullptr;
    if (!header || header->tilemode())
        return false;
    return viewingSpace() != 1;
}

// The corners stay untouched when the view is not floating or its database viewport cannot be
// opened. Nothing is reported, so the caller should set them beforehand.
void PvGsViewImpl::getViewportWcsCorners(KtGePoint3d &lowerLeft, KtGePoint3d &upperRight) const
{
    if (isFloatingVp())
        (void)floatingViewportCorners(lowerLeft, upperRight);
}

bool PvGsViewImpl::floatingViewportCorners(KtGePoint3d &lowerLeft, KtGePoint3d &upperRight) const
{
    const KtDbObjectId id = getDbViewportObjectId();
    if (id.isNull())
        return false;
    KtDbObjectPointer<KtDbViewport> viewport(id, KtDb::kForRead);
    if (viewport.openStatus() != Tavo::eOk)
        return false;
    const KtGePoint3d centre = viewport->centerPoint();
    // Half the size is taken to each side and z stays that of the centre: a centre of (5, 4) with
    // width 6 and height 2 gives (2, 3) and (8, 5).
    const KtGeVector3d half(viewport->width() / 2.0, viewport->height() / 2.0, 0.0);
    lowerLeft = centre - half;
    upperRight = centre + half;
    return true;
}

// Accepts either kind of object the id may name, a viewport or a viewport table record. For
// anything else it returns false and leaves the target unchanged.
bool PvGsViewImpl::databaseViewportTarget(KtGePoint3d &target) const
{
    const KtDbObjectId id = getDbViewportObjectId();
    if (id.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    // The object is open from here on and must be closed by hand, so the branches set a flag
    // instead of returning early.
    bool found = true;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object))
        target = viewport->viewTarget();
    else if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object))
        target = record->target();
    else
        found = false;
    (void)object->close();
    return found;
}

bool PvGsViewImpl::isLocked() const
{
    return (m_viewFlags & kLockedFlag) != 0;
}

// A pixel coordinate as an int: truncated, saturated at the ends of the range, 0 for NaN.
static int viewPixelSaturated(double value)
{
    // Tested first because every comparison below is false for NaN, and converting NaN or an
    // out-of-range double to int is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Clamps a device point to the rectangle, then makes it relative to the rectangle's minimum
// corner. With x edges at 100 and 500, 250 becomes 150, and 90 is pulled to 100, becomes 0 and is
// reported as outside. The y axis is not turned over, and inside may be null.
KtGsDCPoint PvGsViewImpl::screenToView(int x, int y, bool *inside) const
{
    const KtGsDCRectDouble &rect = m_viewport;
    bool in = true;
    double px = double(x);
    double py = double(y);
    // A fractional lower edge is rounded while the upper one is truncated: 100.6 clamps to 101 and
    // 500.7 to 500.
    if (px < rect.m_min.x) {
        px = double(viewPixelSaturated(std::round(rect.m_min.x)));
        in = false;
    } else if (px > rect.m_max.x) {
        px = double(viewPixelSaturated(rect.m_max.x));
        in = false;
    }
    if (py < rect.m_min.y) {
        py = double(viewPixelSaturated(std::round(rect.m_min.y)));
        in = false;
    } else if (py > rect.m_max.y) {
        py = double(viewPixelSaturated(rect.m_max.y));
        in = false;
    }
    if (inside)
        *inside = in;
    KtGsDCPoint point;
    point.x = viewPixelSaturated(px - rect.m_min.x);
    point.y = viewPixelSaturated(py - rect.m_min.y);
    return point;
}

// Adds the truncated corner without clamping to the rectangle: a left edge at 100.6 and x = 150
// give 250. The sum is formed in double, so it saturates instead of overflowing an int.
KtGsDCPoint PvGsViewImpl::viewToScreen(int x, int y) const
{
    KtGsDCPoint point;
    point.x = viewPixelSaturated(std::trunc(m_viewport.m_min.x) + double(x));
    point.y = viewPixelSaturated(std::trunc(m_viewport.m_min.y) + double(y));
    return point;
}
