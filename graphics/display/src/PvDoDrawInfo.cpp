// The replay state: matrices, culling rectangles, size thresholds and the model-transform stack.
#include "PvDoDrawInfo.h"

#include "ITavoProcInterrupter.h"
#include "KtGeContext.h"
#include "KtGeVector3d.h"
#include "PvGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The length of the x axis (first column) of the matrix's affine inverse.
double pvDrawInverseXLength(const KtGeMatrix3d &m)
{
    // The inverse takes device space back to drawing space, so this column's length is the drawing
    // distance covered by one pixel along x. A scale of 2 pixels per unit gives 0.5.
    const KtGeMatrix3d inverse = m.inverse();
    return KtGeVector3d(inverse(0, 0), inverse(1, 0), inverse(2, 0)).length();
}

// Truncation toward zero, held inside the int range (a far zoom can make the size huge).
int pvDrawTruncate(double value)
{
    // Only NaN differs from itself. It must be caught first, since it would pass both range tests
    // below and converting it to int is undefined.
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

PvDoDrawInfo::PvDoDrawInfo() = default;

PvDoDrawInfo::~PvDoDrawInfo()
{
    // Frees entries whose push was not matched by a pop.
    while (m_pStack) {
        StackEntry *below = m_pStack->below;
        delete m_pStack;
        m_pStack = below;
    }
}

const ITavoProcInterrupter *PvDoDrawInfo::setInterrupter(const ITavoProcInterrupter *interrupter)
{
    // The previous interrupter is handed back so that the caller can reinstate it; this object
    // does not delete either of them.
    return std::exchange(m_pInterrupter, interrupter);
}

bool PvDoDrawInfo::isInterrupt() const
{
    return m_pInterrupter && m_pInterrupter->procControllerCall() == 1;
}

// Sets up the matrices, culling rectangles and size thresholds for one view. The order matters:
// the rectangles need the final drawingToDevice and the clamped viewport, and both thresholds need
// finished matrices. A null view leaves the state as it was.
void PvDoDrawInfo::setGsView(PvGsViewImpl *gsView, const KtGeMatrix3d &model)
{
    if (!gsView)
        return;
    view = gsView;
    KtGeVector3d direction = gsView->viewDir();
    worldToDevice = PvGrMatrix3d(gsView->worldToDeviceMatrix());

    const bool modelIsIdentity = model.isEqualTo(KtGeMatrix3d::kIdentity, KtGeContext::gTol);
    const PvGrMatrix3d modelMatrix(model);
    if (gsView->mode() > 1) {
        KtGeMatrix3d negateZ;
        negateZ(2, 2) = -1.0;
        // With z flipped, the viewing matrix must be a pure translation for the view to count as
        // simple. Then drawing axes line up with device axes, and boxes can be compared without
        // transforming each one.
        const PvGrMatrix3d eye(negateZ * gsView->viewingMatrix());
        simpleView = eye.classBits() == PvGrMatrix3d::kTranslation && modelIsIdentity
                     && !gsView->isPerspective();
        drawingToDevice = worldToDevice * modelMatrix;
    } else {
        simpleView = modelIsIdentity && !gsView->isPerspective();
        // In these modes the records hold 2d limit coordinates. Read from the right, the product
        // takes them to world space, applies the model and then goes to the device.
        const PvGrMatrix3d limitToWorld(gsView->wcsTo2dLimitMatrix(false).m_matrix.inverse());
        drawingToDevice = worldToDevice * modelMatrix * limitToWorld;
    }
    drawingToDevice.analyse();

    KtGsDCRectDouble viewport;
    gsView->getViewport(viewport);
    viewportMinX = viewport.m_min.x;
    viewportMinY = viewport.m_min.y;
    viewportMaxX = viewport.m_max.x;
    viewportMaxY = viewport.m_max.y;
    PvGsDeviceImpl *device = gsView->getDevice();
    if (device) {
        int width = 0;
        int height = 0;
        device->getSize(width, height);
        // Parts of the viewport beyond the device cannot show. A viewport from -10 to 2000 on a
        // device 1920 wide is culled as 0 to 1920.
        viewportMinX = std::max(viewportMinX, 0.0);
        viewportMinY = std::max(viewportMinY, 0.0);
        viewportMaxX = std::min(viewportMaxX, double(width));
        viewportMaxY = std::min(viewportMaxY, double(height));
    }

    if (simpleView)
        prePareCurScreenRectVir(drawingToDevice);

    // One and a half pixels in drawing units, cut to an integer. If a pixel covers 10 units the
    // limit is 15; if it covers 0.5 units, 0.75 becomes 0 and no box counts as small in a simple
    // view.
    smallSizeInDrawing = pvDrawTruncate(1.5 * pvDrawInverseXLength(drawingToDevice.m_matrix));
    worldPixelSize = 1.5 * pvDrawInverseXLength(worldToDevice.m_matrix);

    direction.normalize(KtGeContext::gTol);
    // For a unit direction the sum runs from 1 along an axis to about 1.73 along a diagonal, so
    // the limit lies between 1.5 and about 2.6 pixels. It depends on the normalizing step above.
    smallSizeInPixels =
            1.5 * (std::fabs(direction.x) + std::fabs(direction.y) + std::fabs(direction.z));

    environment = device ? device->environment() : nullptr;
}

// Narrows the viewport to the repaint area, for rejection only. The tests for being wholly inside
// keep using the full viewport.
void PvDoDrawInfo::rejectBounds(double &left, double &top, double &right, double &bottom) const
{
    left = viewportMinX;
    top = viewportMinY;
    right = viewportMaxX;
    bottom = viewportMaxY;
    if (!repaintLimited)
        return;
    left = std::max(left, repaintMinX);
    top = std::max(top, repaintMinY);
    right = std::min(right, repaintMaxX);
    bottom = std::min(bottom, repaintMaxY);
}

// Carries the screen rectangles back into drawing space, so simple views can compare raw
// coordinates. For a viewport from 0 to 800, the outer rectangle spans -0.5 to 800.5 and the inner
// one 0.5 to 799.5. The repaint limits are captured here, so a later change to them affects simple
// views only after another call.
void PvDoDrawInfo::prePareCurScreenRectVir(const PvGrMatrix3d &toDevice)
{
    const KtGeMatrix3d fromDevice = toDevice.m_matrix.inverse();
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    rejectBounds(left, top, right, bottom);
    outerMin = KtGePoint3d(left - 0.5, bottom + 0.5, 0.0);
    outerMax = KtGePoint3d(right + 0.5, top - 0.5, 0.0);
    innerMin = KtGePoint3d(viewportMinX + 0.5, viewportMaxY - 0.5, 0.0);
    innerMax = KtGePoint3d(viewportMaxX - 0.5, viewportMinY + 0.5, 0.0);
    outerMin.transformBy(fromDevice);
    outerMax.transformBy(fromDevice);
    innerMin.transformBy(fromDevice);
    innerMax.transformBy(fromDevice);
    // Device y runs downward, so the carried-back corners may come out crossed; z stays as is.
    const auto order = [](KtGePoint3d &lo, KtGePoint3d &hi) {
        if (lo.x > hi.x)
            std::swap(lo.x, hi.x);
        if (lo.y > hi.y)
            std::swap(lo.y, hi.y);
    };
    order(outerMin, outerMax);
    order(innerMin, innerMax);
}

// Returns 0 for outside, 1 for wholly inside and 2 for partly inside. The corners are taken by
// value because the boundary call rewrites them. The small flag is only ever raised here, so the
// caller must clear it first.
int PvDoDrawInfo::classifyInDevice(KtGePoint3d a, KtGePoint3d b, bool *small) const
{
    PvGrGetPlanarBoundary(drawingToDevice, a, b);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    rejectBounds(left, top, right, bottom);
    // Beyond the centre of the outermost pixel row or column is outside.
    if (a.x > right - 0.5 || a.y > bottom - 0.5 || left + 0.5 > b.x || top + 0.5 > b.y)
        return 0;
    if (small && !a.isEqualTo(b, KtGeContext::gTol) && b.x - a.x < smallSizeInPixels
        && b.y - a.y < smallSizeInPixels)
        *small = true;
    if (a.x > viewportMinX + 0.5 && a.y > viewportMinY + 0.5 && viewportMaxX - 0.5 > b.x
        && viewportMaxY - 0.5 > b.y)
        return 1;
    return 2;
}

int PvDoDrawInfo::isDoInView(const KtGePoint3d &min, const KtGePoint3d &max, bool &small) const
{
    small = false;
    if (!simpleView)
        return classifyInDevice(min, max, &small);
    if (min.x > outerMax.x || min.y > outerMax.y || outerMin.x > max.x || outerMin.y > max.y)
        return 0;
    const double limit = double(smallSizeInDrawing);
    // Both sides must be under the limit: with a limit of 15, a 10 by 4 box is small and a 10 by
    // 20 box is not. A single point is left out, so it is not degraded away.
    if (!min.isEqualTo(max, KtGeContext::gTol) && max.x - min.x < limit && max.y - min.y < limit)
        small = true;
    if (min.x > innerMin.x && min.y > innerMin.y && innerMax.x > max.x && innerMax.y > max.y)
        return 1;
    return 2;
}

int PvDoDrawInfo::isSimpleDoInView(const PvGrPoint2d<int> &min, const PvGrPoint2d<int> &max,
                                   bool &small) const
{
    small = false;
    // Highlighting in 3d goes through the device test even in a simple view, because its box is
    // widened by one unit on each side below.
    if (simpleView && !highlight3d) {
        if (min.x > outerMax.x || min.y > outerMax.y || outerMin.x > max.x || outerMin.y > max.y)
            return 0;
        // In integers: the differences of two ints need 64 bits.
        const long long dx = (long long)max.x - min.x;
        const long long dy = (long long)max.y - min.y;
        if (!(min.x == max.x && min.y == max.y) && dx < smallSizeInDrawing
            && dy < smallSizeInDrawing)
            small = true;
        if (min.x > innerMin.x && min.y > innerMin.y && innerMax.x > max.x && innerMax.y > max.y)
            return 1;
        return 2;
    }
    KtGePoint3d a(min.x, min.y, 0.0);
    KtGePoint3d b(max.x, max.y, 0.0);
    if (highlight3d) {
        a.x -= 1.0;
        a.y -= 1.0;
        b.x += 1.0;
        b.y += 1.0;
    }
    return classifyInDevice(a, b, &small);
}

int PvDoDrawInfo::isSimpleDoInView(const PvGrPoint2d<int> &min, const PvGrPoint2d<int> &max) const
{
    if (simpleView && !highlight3d) {
        if (min.x > outerMax.x || min.y > outerMax.y || outerMin.x > max.x || outerMin.y > max.y)
            return 0;
        if (min.x > innerMin.x && min.y > innerMin.y && innerMax.x > max.x && innerMax.y > max.y)
            return 1;
        return 2;
    }
    KtGePoint3d a(min.x, min.y, 0.0);
    KtGePoint3d b(max.x, max.y, 0.0);
    if (highlight3d) {
        a.x -= 1.0;
        a.y -= 1.0;
        b.x += 1.0;
        b.y += 1.0;
    }
    // This overload has no size answer to give, and the null pointer turns that test off.
    return classifyInDevice(a, b, nullptr);
}

void PvDoDrawInfo::updateDrawingToDevice(const PvGrMatrix3d *transform)
{
    // Asked from the view again: the camera may have changed since setGsView.
    const PvGrMatrix3d toDevice = view ? PvGrMatrix3d(view->worldToDeviceMatrix()) : worldToDevice;
    // A null transform gives the bare view matrix. Otherwise the transform acts on the points
    // first and the view matrix after it.
    drawingToDevice = transform ? toDevice * *transform : toDevice;
    if (view && view->mode() <= 1)
        drawingToDevice = drawingToDevice * view->limit2dToWcsMatrix(false);
    drawingToDevice.analyse();
}

void PvDoDrawInfo::notifyRenderer()
{
    // Every renderer of the module derives from PvGrRenderer, which adds this operation.
    if (auto *moduleRenderer = dynamic_cast<PvGrRenderer *>(renderer))
        moduleRenderer->prePareVirParam();
}

void PvDoDrawInfo::pushModelTransform(const KtGeMatrix3d &matrix)
{
    auto *entry = new StackEntry;
    entry->below = m_pStack;
    m_pStack = entry;
    const PvGrMatrix3d transform(matrix);
    // Each entry stores the full product, so the top alone describes all nested levels. The new
    // matrix acts first and the enclosing ones after it. An entry below with no class bits set
    // adds nothing and is left out.
    if (entry->below && entry->below->matrix.classBits() != 0)
        entry->matrix = entry->below->matrix * transform;
    else
        entry->matrix = transform;
    updateDrawingToDevice(&entry->matrix);
    m_savedSimpleView = simpleView;
    // The stored screen rectangles were built without this transform, so boxes have to take the
    // device test while it is in force.
    simpleView = false;
    notifyRenderer();
}

void PvDoDrawInfo::popModelTransform()
{
    if (m_pStack) {
        StackEntry *top = m_pStack;
        m_pStack = top->below;
        delete top;
    }
    if (m_pStack) {
        updateDrawingToDevice(&m_pStack->matrix);
        simpleView = m_savedSimpleView;
    } else {
        updateDrawingToDevice(nullptr);
        simpleView = false;
    }
    notifyRenderer();
}

// The pointer refers into the top entry and is valid only until that entry is popped; it is null
// when the stack is empty.
const PvGrMatrix3d *PvDoDrawInfo::topModelTransform() const
{
    return m_pStack ? &m_pStack->matrix : nullptr;
}
