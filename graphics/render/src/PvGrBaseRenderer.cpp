// The base renderer: matrices, the model-transform stack and point conversion.

#include "PvGrBaseRenderer.h"

#include "KtGeExtents3d.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGsViewImpl.h"
#include "PvTagFillOutInfo.h"

#include <cmath>
#include <new>

// Turns points given in integer, double or 3D form into device pixels and hands them to the
// tagPOINT form of each drawing call, which here draws nothing and answers false. beginDraw takes
// the view's matrices; they are combined with the top of the model-transform stack into
// m_modelToDevice, which the 3D conversions use and which each push or pop rebuilds. The array
// calls share one point buffer owned by the renderer, so a conversion overwrites the result of the
// one before. Fill extents, text position and text height are worked out from the same matrices,
// the stack and the view.
PvGrBaseRenderer::PvGrBaseRenderer() = default;

PvGrBaseRenderer::~PvGrBaseRenderer()
{
    delete[] m_pPoints;
}

// Callers must be ready for null: GraRender, for one, borrows the screen's context when it gets
// none here.
HDC PvGrBaseRenderer::getHDC()
{
    return nullptr;
}

bool PvGrBaseRenderer::create(int, int, HPALETTE)
{
    return true;
}

bool PvGrBaseRenderer::resize(int, int)
{
    return true;
}

void PvGrBaseRenderer::beginDraw(KtGsView *view)
{
    // A view of another class, or null, leaves the matrices of the last successful beginDraw in
    // force.
    PvGsViewImpl *gsView = dynamic_cast<PvGsViewImpl *>(view);
    if (!gsView)
        return;
    // Both matrices must be stored before updateDerivedMatrices, which multiplies them. The model
    // stack is not cleared, so transforms still pushed go on applying to the new view.
    m_worldToDevice = gsView->worldToDeviceMatrix();
    m_limitToWorld = gsView->limit2dToWcsMatrix(false);
    updateDerivedMatrices();
}

// Must run after each change of m_worldToDevice, m_limitToWorld or the stack, or 3D points would
// still be placed by the old transform. The model transform stands on the right of the product, so
// it acts on a point before the world-to-device matrix does.
void PvGrBaseRenderer::updateDerivedMatrices()
{
    if (m_modelStack.empty())
        m_modelToDevice.m_matrix = m_worldToDevice;
    else
        m_modelToDevice.m_matrix = m_worldToDevice * m_modelStack.back();
    // m_matrix was written directly, so analyse() has to follow before the matrix is used in a
    // product or on a point.
    m_modelToDevice.analyse();
    m_limitToDevice = m_modelToDevice * m_limitToWorld;
}

void PvGrBaseRenderer::endDraw() {}

bool PvGrBaseRenderer::invalidate()
{
    return true;
}

bool PvGrBaseRenderer::invalidate(const KtGsDCRect &)
{
    return true;
}

bool PvGrBaseRenderer::clear()
{
    return true;
}

bool PvGrBaseRenderer::clear(int, int, int, int)
{
    return true;
}

int PvGrBaseRenderer::toPixel(double v)
{
    v += 0.5;
    if (v < -kMaxDeviceCoordinate)
        return -kMaxDeviceCoordinate;
    if (v > kMaxDeviceCoordinate)
        return kMaxDeviceCoordinate;
    return static_cast<int>(v);
}

// The depth left after the transform is dropped; x and y alone make the pixel.
tagPOINT PvGrBaseRenderer::PvGrPoint3dToPoint(const KtGePoint3d &point) const
{
    const KtGePoint3d p = m_modelToDevice * point;
    return {toPixel(p.x), toPixel(p.y)};
}

// Returns the shared buffer with room for at least count points. It only grows, and growing throws
// the old contents away, so pointers from an earlier call may dangle. A count of zero or less
// gives back the present buffer, which may still be null.
tagPOINT *PvGrBaseRenderer::reservePoints(int count)
{
    if (count <= 0)
        return m_pPoints;
    if (!m_pPoints || m_pointCapacity < count) {
        delete[] m_pPoints;
        m_pPoints = nullptr;
        // Pointer and capacity are cleared before the allocation, so that a failed one leaves an
        // empty buffer and the next call tries again.
        m_pointCapacity = 0;
        m_pPoints = new (std::nothrow) tagPOINT[static_cast<size_t>(count)];
        if (m_pPoints)
            m_pointCapacity = count;
    }
    return m_pPoints;
}

namespace {

// The conversion of one point of any of the three record forms.
struct BaseRendererConvert
{
    // Held by reference, so a converter must not outlive the renderer; convertPoints makes one for
    // the length of a single call.
    const PvGrBaseRenderer &r;

    tagPOINT operator()(const PvGrPoint2d<int> &p) const { return r.PvGrPoint2dToPoint(p); }

    tagPOINT operator()(const PvGrPoint2d<double> &p) const { return r.PvGrPoint2dToPoint(p); }

    tagPOINT operator()(const KtGePoint3d &p) const { return r.PvGrPoint3dToPoint(p); }
};

} // namespace

bool PvGrBaseRenderer::pointOut(const PvGrPoint2d<int> &point)
{
    const tagPOINT p = PvGrPoint2dToPoint(point);
    return pointOut(p);
}

bool PvGrBaseRenderer::pointOut(const PvGrPoint2d<double> &point)
{
    const tagPOINT p = PvGrPoint2dToPoint(point);
    return pointOut(p);
}

bool PvGrBaseRenderer::pointOut(const KtGePoint3d &point)
{
    const tagPOINT p = PvGrPoint3dToPoint(point);
    return pointOut(p);
}

// The end of the three conversions above: false tells the caller that no point was drawn.
bool PvGrBaseRenderer::pointOut(const tagPOINT &)
{
    return false;
}

// Fills the shared buffer and returns the number of points written, 0 for no input or -1 when
// memory runs out. The callers test for a negative result only, so an empty list still travels on
// with a count of 0 and a buffer that may be null. reserve must be no less than count; a larger
// value leaves room for points the caller appends.
template <class P>
int PvGrBaseRenderer::convertPoints(const P *points, int count, int reserve, tagPOINT *&buffer)
{
    buffer = m_pPoints;
    if (count <= 0 || !points)
        return 0;
    buffer = reservePoints(reserve);
    if (!buffer)
        return -1;
    const BaseRendererConvert convert{*this};
    for (int i = 0; i < count; ++i)
        buffer[i] = convert(points[i]);
    return count;
}

bool PvGrBaseRenderer::polylineOut(const PvGrPoint2d<int> *points, int count, bool close)
{
    tagPOINT *buffer = nullptr;
    // One point more than count is reserved for the closing vertex added below.
    int n = convertPoints(points, count, count + 1, buffer);
    if (n < 0)
        return false;
    // The ends are compared as pixels, after rounding, so a loop whose ends fall on the same pixel
    // gets no second closing point. A square of 4 distinct corners goes out as 5 points; a single
    // point stays single.
    if (close && n > 0 && (buffer[0].x != buffer[n - 1].x || buffer[0].y != buffer[n - 1].y))
        buffer[n++] = buffer[0];
    return polylineOut(static_cast<const tagPOINT *>(buffer), n);
}

bool PvGrBaseRenderer::polylineOut(const PvGrPoint2d<double> *points, int count, bool close)
{
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count + 1, buffer);
    if (n < 0)
        return false;
    // Double input closes by the same pixel test: ends at 10.1 and 10.3 both become 10 and count
    // as equal.
    if (close && n > 0 && (buffer[0].x != buffer[n - 1].x || buffer[0].y != buffer[n - 1].y))
        buffer[n++] = buffer[0];
    return polylineOut(static_cast<const tagPOINT *>(buffer), n);
}

bool PvGrBaseRenderer::polylineOut(const KtGePoint3d *points, int count, bool close)
{
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count + 1, buffer);
    if (n < 0)
        return false;
    // The test ignores depth, so 3D ends that differ in z alone but land on one pixel count as
    // closed.
    if (close && n > 0 && (buffer[0].x != buffer[n - 1].x || buffer[0].y != buffer[n - 1].y))
        buffer[n++] = buffer[0];
    return polylineOut(static_cast<const tagPOINT *>(buffer), n);
}

bool PvGrBaseRenderer::polylineOut(const tagPOINT *, int)
{
    return false;
}

bool PvGrBaseRenderer::polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge)
{
    tagPOINT *buffer = nullptr;
    // Exactly count points are reserved: unlike a polyline, a polygon gets no repeated first
    // vertex here.
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return polygonOut(static_cast<const tagPOINT *>(buffer), n, noEdge);
}

bool PvGrBaseRenderer::polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge)
{
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return polygonOut(static_cast<const tagPOINT *>(buffer), n, noEdge);
}

bool PvGrBaseRenderer::polygonOut(const KtGePoint3d *points, int count, bool noEdge)
{
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return polygonOut(static_cast<const tagPOINT *>(buffer), n, noEdge);
}

bool PvGrBaseRenderer::polygonOut(const tagPOINT *, int, bool)
{
    return false;
}

// Only the vertices change form. They keep their number and order, so the face list, face data and
// normals are handed on untouched, the normals still in the caller's space.
bool PvGrBaseRenderer::shellFaceOut(int vertexCount, int faceListSize, const KtGePoint3d *points,
                                    const int *faceList, const unsigned int *faceData,
                                    const KtGeVector3d *normals)
{
    const int count = points ? vertexCount : 0;
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return shellFaceOut(vertexCount, faceListSize, static_cast<const tagPOINT *>(buffer), faceList,
                        faceData, normals);
}

bool PvGrBaseRenderer::shellFaceOut(int vertexCount, int faceListSize,
                                    const PvGrPoint2d<int> *points, const int *faceList,
                                    const unsigned int *faceData, const KtGeVector3d *normals)
{
    const int count = points ? vertexCount : 0;
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return shellFaceOut(vertexCount, faceListSize, static_cast<const tagPOINT *>(buffer), faceList,
                        faceData, normals);
}

bool PvGrBaseRenderer::shellFaceOut(int vertexCount, int faceListSize,
                                    const PvGrPoint2d<double> *points, const int *faceList,
                                    const unsigned int *faceData, const KtGeVector3d *normals)
{
    const int count = points ? vertexCount : 0;
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return shellFaceOut(vertexCount, faceListSize, static_cast<const tagPOINT *>(buffer), faceList,
                        faceData, normals);
}

bool PvGrBaseRenderer::shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                                    const KtGeVector3d *)
{
    return false;
}

// The control points are converted one by one and no curve is sampled here.
bool PvGrBaseRenderer::polybezierOut(const KtGePoint3d *points, int count)
{
    tagPOINT *buffer = nullptr;
    int n = convertPoints(points, count, count, buffer);
    if (n < 0)
        return false;
    return polybezierOut(static_cast<const tagPOINT *>(buffer), n);
}

bool PvGrBaseRenderer::polybezierOut(const tagPOINT *, int)
{
    return false;
}

bool PvGrBaseRenderer::fillOut(PvTagFillOutInfo *, PvVector<KtGePoint3d *> &, PvVector<int> &,
                               KtGeExtents3d &)
{
    return true;
}

namespace {

// Rounds symmetrically about zero: 2.5 gives 3 and -2.5 gives -3. It has no limits of its own,
// unlike toPixel.
int roundHalfAway(double v)
{
    return v >= 0.0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5);
}

} // namespace

// Measures the pixel box of the fill from its extents alone; the loops are not read. All four
// corners are needed, since after a rotation any of them can be the outermost. They share the z of
// the minimum point.
void PvGrBaseRenderer::GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &,
                                        PvVector<int> &, KtGeExtents3d &extents, CRect &rect)
{
    const KtGePoint3d &lo = extents.minPoint();
    const KtGePoint3d &hi = extents.maxPoint();
    const KtGePoint3d corners[4] = {KtGePoint3d(lo.x, lo.y, lo.z), KtGePoint3d(hi.x, hi.y, lo.z),
                                    KtGePoint3d(hi.x, lo.y, lo.z), KtGePoint3d(lo.x, hi.y, lo.z)};
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d p = corners[i];
        // The fill matrix comes first, as its result is what the model and device transform
        // expects. Without info the corners count as already placed.
        if (info)
            p = info->fillMatrix * p;
        p = m_modelToDevice * p;
        // The first corner sets all four limits, so the starting zeros never enter the box.
        if (i == 0 || p.x < minX)
            minX = p.x;
        if (i == 0 || p.y < minY)
            minY = p.y;
        if (i == 0 || p.x > maxX)
            maxX = p.x;
        if (i == 0 || p.y > maxY)
            maxY = p.y;
    }
    rect.left = roundHalfAway(minX);
    rect.top = roundHalfAway(minY);
    rect.right = roundHalfAway(maxX);
    rect.bottom = roundHalfAway(maxY);
}

bool PvGrBaseRenderer::setImageDC(HDC)
{
    return false;
}

bool PvGrBaseRenderer::imageout(HBITMAP, int, int, int, int, int, int, int, int, int, unsigned int)
{
    return false;
}

bool PvGrBaseRenderer::ownerDrawDc(const KtGiCommonDraw &, const KtGePoint3d &,
                                   const KtGeVector3d &, const KtGeVector3d &,
                                   const KtGiSelfGdiDrawable *, bool)
{
    return false;
}

bool PvGrBaseRenderer::beginPath()
{
    return false;
}

bool PvGrBaseRenderer::endPath()
{
    return false;
}

bool PvGrBaseRenderer::fillPath()
{
    return false;
}

bool PvGrBaseRenderer::strokePath()
{
    return false;
}

bool PvGrBaseRenderer::strokeAndFillPath()
{
    return false;
}

bool PvGrBaseRenderer::setPen(unsigned int, int, int, int)
{
    return false;
}

// No pen is kept here: the argument comes straight back, as it does for the pen and brush colours.
int PvGrBaseRenderer::setPenWidth(int width)
{
    return width;
}

unsigned int PvGrBaseRenderer::setPenColor(unsigned int color)
{
    return color;
}

unsigned int PvGrBaseRenderer::getPenColor()
{
    return 0;
}

unsigned int PvGrBaseRenderer::setBrush(unsigned int color, int)
{
    return color;
}

unsigned int PvGrBaseRenderer::getBrushColor()
{
    return 0;
}

// Returns the mode that was in force, so a caller can put it back afterwards.
unsigned int PvGrBaseRenderer::setDrawMode(unsigned int mode)
{
    const unsigned int previous = m_drawMode;
    m_drawMode = mode;
    return previous;
}

unsigned int PvGrBaseRenderer::getDrawMode()
{
    return m_drawMode;
}

void PvGrBaseRenderer::LPtoDP(KtGePoint3d &) {}

// Leaves the point as it is, so logical and device units are the same here.
// CStdRpOcs2RegularConverter calls this for each pixel.
void PvGrBaseRenderer::DPtoLP(KtGePoint3d &) {}

// Each entry holds the product of all transforms up to it, not just its own. Pushing A and then B
// stores A and A * B, so B acts on a point first and a pop needs no inverse.
bool PvGrBaseRenderer::pushModelTransform(const KtGeMatrix3d &transform)
{
    if (m_modelStack.empty())
        m_modelStack.push_back(transform);
    else
        m_modelStack.push_back(m_modelStack.back() * transform);
    updateDerivedMatrices();
    return true;
}

bool PvGrBaseRenderer::popModelTransform()
{
    // A pop without a matching push is refused and leaves the matrices alone.
    if (m_modelStack.empty())
        return false;
    m_modelStack.pop_back();
    updateDerivedMatrices();
    return true;
}

// The reference may point into the stack, so it must not be kept across a pop.
const KtGeMatrix3d &PvGrBaseRenderer::getModelTransform()
{
    return m_modelStack.empty() ? KtGeMatrix3d::kIdentity : m_modelStack.back();
}

bool PvGrBaseRenderer::useGDI(bool)
{
    return false;
}

void PvGrBaseRenderer::lockWatermarkLayer() {}

void PvGrBaseRenderer::unlockWatermarkLayer() {}

void PvGrBaseRenderer::changeStat(CGrPolygonRegion *, unsigned int &, bool &, KtGsView *) {}

void PvGrBaseRenderer::setClipRgn(CGrPolygonRegion *) {}

// Callers in the gradient code take 1 to mean that a clip region exists; -1 therefore reads as no
// clip.
int PvGrBaseRenderer::getClipRgn(CGrPolygonRegion *)
{
    return -1;
}

bool PvGrBaseRenderer::textOut(PvDoTextOutRecordInfo *, PvGsViewImpl *)
{
    return false;
}

bool PvGrBaseRenderer::getPen(unsigned int &, int &, int &, int &)
{
    return false;
}

void PvGrBaseRenderer::LPtoDP(CGrPolygonRegion &) {}

void PvGrBaseRenderer::DPtoLP(CGrPolygonRegion &) {}

// Takes the insertion point through the model transform, the view's 2D plane and then to pixels.
// On false, out is not touched.
bool PvGrBaseRenderer::CalculateTextoutInsertPoint(const PvDoTextOutRecordInfo *info,
                                                   PvGsViewImpl *view, KtGePoint3d &out)
{
    if (!info || !view)
        return false;
    PvGrMatrix3d m = view->wcsTo2dRpMatrix();
    // m is a local copy, so the view's own matrix stays free of the model transform.
    if (!m_modelStack.empty()) {
        m.m_matrix = m.m_matrix * getModelTransform();
        m.analyse();
    }
    out = m * info->insertionPoint;
    out = view->rp2dToPixelMatrix() * out;
    return true;
}

// Scales the font's height by pixels per field unit and drops the fraction. With lfHeight -10, a
// viewport 600 pixels high and a field height of 300, the result is 20; the sign of lfHeight is
// lost.
bool PvGrBaseRenderer::CalculateTextoutFontHeight(const PvDoTextOutRecordInfo *info,
                                                  const PvGsViewImpl *view, double &out)
{
    if (!info || !view)
        return false;
    KtGsDCRect viewport;
    view->getViewport(viewport);
    // The absolute value allows for a viewport whose minimum and maximum y are swapped.
    const double h = std::fabs(static_cast<double>(viewport.m_max.y - viewport.m_min.y));
    const double f = view->fieldHeight();
    // A view without a field has no scale to give; a division by it would answer infinity.
    if (f == 0.0)
        return false;
    // A missing font gives a height of 0 and still counts as success.
    const double height = info->font ? static_cast<double>(info->font->lfHeight) : 0.0;
    out = std::trunc(std::fabs(height * h / f));
    return true;
}
