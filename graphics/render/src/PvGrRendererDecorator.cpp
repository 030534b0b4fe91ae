// The forwarding renderer and the entities-refresh renderer.

#include "PvGrRendererDecorator.h"

#include "PvAssert.h"
#include "PvGsEntitiesRefrshHelper.h"
#include "PvGsViewImpl.h"

// Wraps one PvGrRenderer and hands calls on to it with the same arguments, returning its answers
// unchanged. The forwarding class holds no drawing state of its own in these methods: pens, modes,
// clips, paths and transforms set through it act on the wrapped renderer. That lets a derived
// class redefine a single call and inherit the rest, as the entities-refresh renderer does by
// sending its whole-view invalidate() to a helper. The wrapped renderer must exist before any call
// is made and must stay usable as long as calls arrive.
PvGrRendererDecorator::PvGrRendererDecorator(PvGrRenderer *decorated) : m_pDecorated(decorated)
{
    // The forwarding methods dereference m_pDecorated without testing it, so a null pointer has to
    // be caught here, at construction, and not at the first drawing call.
    PV_ASSERT(decorated && "a decorator needs a renderer to decorate");
}

PvGrRendererDecorator::~PvGrRendererDecorator() = default;

HDC PvGrRendererDecorator::getHDC()
{
    return m_pDecorated->getHDC();
}

// A failure of the wrapped renderer reaches the caller as the returned bool; nothing is retried or
// recorded at this level.
bool PvGrRendererDecorator::create(int width, int height, HPALETTE palette)
{
    return m_pDecorated->create(width, height, palette);
}

bool PvGrRendererDecorator::resize(int width, int height)
{
    return m_pDecorated->resize(width, height);
}

// No nesting count or view pointer is kept here, so pairing this call with endDraw() is up to the
// caller and the wrapped renderer.
void PvGrRendererDecorator::beginDraw(KtGsView *view)
{
    m_pDecorated->beginDraw(view);
}

void PvGrRendererDecorator::endDraw()
{
    m_pDecorated->endDraw();
}

// PvGrEntitiesRefrshRenderer replaces this overload, the one without arguments. Code that needs
// the wrapped renderer's own whole-view invalidation must call this base version explicitly.
bool PvGrRendererDecorator::invalidate()
{
    return m_pDecorated->invalidate();
}

bool PvGrRendererDecorator::invalidate(const KtGsDCRect &rect)
{
    return m_pDecorated->invalidate(rect);
}

bool PvGrRendererDecorator::clear()
{
    return m_pDecorated->clear();
}

bool PvGrRendererDecorator::clear(int x, int y, int width, int height)
{
    return m_pDecorated->clear(x, y, width, height);
}

// The overloads differ in point type alone. Each passes its argument on untouched, so overload
// resolution selects the matching method of the wrapped renderer and no coordinate is rounded or
// converted on the way.
bool PvGrRendererDecorator::pointOut(const PvGrPoint2d<int> &point)
{
    return m_pDecorated->pointOut(point);
}

bool PvGrRendererDecorator::pointOut(const PvGrPoint2d<double> &point)
{
    return m_pDecorated->pointOut(point);
}

bool PvGrRendererDecorator::pointOut(const KtGePoint3d &point)
{
    return m_pDecorated->pointOut(point);
}

bool PvGrRendererDecorator::pointOut(const tagPOINT &point)
{
    return m_pDecorated->pointOut(point);
}

// Neither the pointer nor the count is checked here; null arrays and counts of zero or less arrive
// at the wrapped renderer as given.
bool PvGrRendererDecorator::polylineOut(const PvGrPoint2d<int> *points, int count, bool close)
{
    return m_pDecorated->polylineOut(points, count, close);
}

bool PvGrRendererDecorator::polylineOut(const PvGrPoint2d<double> *points, int count, bool close)
{
    return m_pDecorated->polylineOut(points, count, close);
}

bool PvGrRendererDecorator::polylineOut(const KtGePoint3d *points, int count, bool close)
{
    return m_pDecorated->polylineOut(points, count, close);
}

// The tagPOINT form has no close flag, so it cannot ask the wrapped renderer to join the last
// point to the first.
bool PvGrRendererDecorator::polylineOut(const tagPOINT *points, int count)
{
    return m_pDecorated->polylineOut(points, count);
}

bool PvGrRendererDecorator::polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge)
{
    return m_pDecorated->polygonOut(points, count, noEdge);
}

bool PvGrRendererDecorator::polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge)
{
    return m_pDecorated->polygonOut(points, count, noEdge);
}

bool PvGrRendererDecorator::polygonOut(const KtGePoint3d *points, int count, bool noEdge)
{
    return m_pDecorated->polygonOut(points, count, noEdge);
}

bool PvGrRendererDecorator::polygonOut(const tagPOINT *points, int count, bool noEdge)
{
    return m_pDecorated->polygonOut(points, count, noEdge);
}

// Both leading arguments are plain ints, so swapping vertexCount and faceListSize would still
// compile. Keep their order the same in all four overloads.
bool PvGrRendererDecorator::shellFaceOut(int vertexCount, int faceListSize,
                                         const KtGePoint3d *points, const int *faceList,
                                         const unsigned int *faceData, const KtGeVector3d *normals)
{
    return m_pDecorated->shellFaceOut(vertexCount, faceListSize, points, faceList, faceData,
                                      normals);
}

bool PvGrRendererDecorator::shellFaceOut(int vertexCount, int faceListSize,
                                         const PvGrPoint2d<int> *points, const int *faceList,
                                         const unsigned int *faceData, const KtGeVector3d *normals)
{
    return m_pDecorated->shellFaceOut(vertexCount, faceListSize, points, faceList, faceData,
                                      normals);
}

bool PvGrRendererDecorator::shellFaceOut(int vertexCount, int faceListSize,
                                         const PvGrPoint2d<double> *points, const int *faceList,
                                         const unsigned int *faceData, const KtGeVector3d *normals)
{
    return m_pDecorated->shellFaceOut(vertexCount, faceListSize, points, faceList, faceData,
                                      normals);
}

bool PvGrRendererDecorator::shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                                         const int *faceList, const unsigned int *faceData,
                                         const KtGeVector3d *normals)
{
    return m_pDecorated->shellFaceOut(vertexCount, faceListSize, points, faceList, faceData,
                                      normals);
}

bool PvGrRendererDecorator::polybezierOut(const KtGePoint3d *points, int count)
{
    return m_pDecorated->polybezierOut(points, count);
}

bool PvGrRendererDecorator::polybezierOut(const tagPOINT *points, int count)
{
    return m_pDecorated->polybezierOut(points, count);
}

// The loops, their counts and the extents travel as non-const references to the caller's own
// objects. No copy is made, so whatever the wrapped renderer changes in them is visible to the
// caller afterwards.
bool PvGrRendererDecorator::fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                    PvVector<int> &loopCounts, KtGeExtents3d &extents)
{
    return m_pDecorated->fillOut(info, loops, loopCounts, extents);
}

// With no return value, there is no success flag to forward; results can come back through the
// reference arguments.
void PvGrRendererDecorator::GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                             PvVector<int> &loopCounts, KtGeExtents3d &extents,
                                             CRect &rect)
{
    m_pDecorated->GetExtentForFill(info, loops, loopCounts, extents, rect);
}

bool PvGrRendererDecorator::setImageDC(HDC dc)
{
    return m_pDecorated->setImageDC(dc);
}

// The destination position and size come before the source position and size, all as ints. A
// mix-up between the two groups would compile without complaint, so check the order when editing
// this call.
bool PvGrRendererDecorator::imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX,
                                     int srcY, int srcWidth, int srcHeight, int flags,
                                     unsigned int rop)
{
    return m_pDecorated->imageout(bitmap, x, y, width, height, srcX, srcY, srcWidth, srcHeight,
                                  flags, rop);
}

bool PvGrRendererDecorator::ownerDrawDc(const KtGiCommonDraw &draw, const KtGePoint3d &origin,
                                        const KtGeVector3d &u, const KtGeVector3d &v,
                                        const KtGiSelfGdiDrawable *drawable, bool flag)
{
    return m_pDecorated->ownerDrawDc(draw, origin, u, v, drawable, flag);
}

// The path under construction belongs to the wrapped renderer. All five path calls must therefore
// keep going to the same object, or a path begun there could not be ended, filled or stroked.
bool PvGrRendererDecorator::beginPath()
{
    return m_pDecorated->beginPath();
}

bool PvGrRendererDecorator::endPath()
{
    return m_pDecorated->endPath();
}

bool PvGrRendererDecorator::fillPath()
{
    return m_pDecorated->fillPath();
}

bool PvGrRendererDecorator::strokePath()
{
    return m_pDecorated->strokePath();
}

bool PvGrRendererDecorator::strokeAndFillPath()
{
    return m_pDecorated->strokeAndFillPath();
}

bool PvGrRendererDecorator::setPen(unsigned int color, int width, int style, int pattern)
{
    return m_pDecorated->setPen(color, width, style, pattern);
}

// The answer has to be handed back as received, since a caller may keep it to restore the pen
// later.
int PvGrRendererDecorator::setPenWidth(int width)
{
    return m_pDecorated->setPenWidth(width);
}

unsigned int PvGrRendererDecorator::setPenColor(unsigned int color)
{
    return m_pDecorated->setPenColor(color);
}

unsigned int PvGrRendererDecorator::getPenColor()
{
    return m_pDecorated->getPenColor();
}

// The four references go straight through, so they hold what the wrapped renderer wrote, and the
// bool is its verdict on them.
bool PvGrRendererDecorator::getPen(unsigned int &color, int &width, int &style, int &pattern)
{
    return m_pDecorated->getPen(color, width, style, pattern);
}

unsigned int PvGrRendererDecorator::setBrush(unsigned int color, int style)
{
    return m_pDecorated->setBrush(color, style);
}

void PvGrRendererDecorator::setAlpha(unsigned char alpha)
{
    m_pDecorated->setAlpha(alpha);
}

unsigned int PvGrRendererDecorator::getBrushColor()
{
    return m_pDecorated->getBrushColor();
}

unsigned int PvGrRendererDecorator::setDrawMode(unsigned int mode)
{
    return m_pDecorated->setDrawMode(mode);
}

unsigned int PvGrRendererDecorator::getDrawMode()
{
    return m_pDecorated->getDrawMode();
}

// The conversion is done in place: the caller's point carries the result, so a caller that still
// needs the input must copy it first.
void PvGrRendererDecorator::LPtoDP(KtGePoint3d &point)
{
    m_pDecorated->LPtoDP(point);
}

void PvGrRendererDecorator::DPtoLP(KtGePoint3d &point)
{
    m_pDecorated->DPtoLP(point);
}

// No transform stack exists at this level. Pushes and pops must balance on the wrapped renderer,
// including those made on it directly.
bool PvGrRendererDecorator::pushModelTransform(const KtGeMatrix3d &transform)
{
    return m_pDecorated->pushModelTransform(transform);
}

bool PvGrRendererDecorator::popModelTransform()
{
    return m_pDecorated->popModelTransform();
}

// The reference is the one the wrapped renderer returned, not one to a copy held here, so its
// lifetime follows that renderer.
const KtGeMatrix3d &PvGrRendererDecorator::getModelTransform()
{
    return m_pDecorated->getModelTransform();
}

ITavoGsDevice *PvGrRendererDecorator::getDevice() const
{
    return m_pDecorated->getDevice();
}

void PvGrRendererDecorator::setDevice(ITavoGsDevice *device)
{
    m_pDecorated->setDevice(device);
}

bool PvGrRendererDecorator::useGDI(bool use)
{
    return m_pDecorated->useGDI(use);
}

ITavoPlotDriver *PvGrRendererDecorator::renderDriver()
{
    return m_pDecorated->renderDriver();
}

void PvGrRendererDecorator::setPrintMatrix(KtGeMatrix3d &matrix)
{
    m_pDecorated->setPrintMatrix(matrix);
}

void PvGrRendererDecorator::getPrintMatrix(KtGeMatrix3d &matrix)
{
    m_pDecorated->getPrintMatrix(matrix);
}

void PvGrRendererDecorator::setWindowRegion(CGrPolygonRegion &region)
{
    m_pDecorated->setWindowRegion(region);
}

void PvGrRendererDecorator::getWindowRegion(CGrPolygonRegion &region)
{
    m_pDecorated->getWindowRegion(region);
}

void PvGrRendererDecorator::lockWatermarkLayer()
{
    m_pDecorated->lockWatermarkLayer();
}

void PvGrRendererDecorator::unlockWatermarkLayer()
{
    m_pDecorated->unlockWatermarkLayer();
}

// The draw mode and GDI flag are references, so the wrapped renderer can both read and replace the
// caller's variables.
void PvGrRendererDecorator::changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode,
                                       bool &gdiFlag, KtGsView *view)
{
    m_pDecorated->changeStat(savedRegion, drawMode, gdiFlag, view);
}

void PvGrRendererDecorator::setClipRgn(CGrPolygonRegion *region)
{
    m_pDecorated->setClipRgn(region);
}

int PvGrRendererDecorator::getClipRgn(CGrPolygonRegion *region)
{
    return m_pDecorated->getClipRgn(region);
}

bool PvGrRendererDecorator::textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view)
{
    return m_pDecorated->textOut(info, view);
}

void PvGrRendererDecorator::LPtoDP(CGrPolygonRegion &region)
{
    m_pDecorated->LPtoDP(region);
}

void PvGrRendererDecorator::DPtoLP(CGrPolygonRegion &region)
{
    m_pDecorated->DPtoLP(region);
}

// Unlike the decorated renderer, the helper may be null; invalidate() tests for it.
PvGrEntitiesRefrshRenderer::PvGrEntitiesRefrshRenderer(PvGrRenderer *decorated,
                                                       PvGsEntitiesRefrshHelper *helper)
    : PvGrRendererDecorator(decorated), m_pHelper(helper)
{}

PvGrEntitiesRefrshRenderer::~PvGrEntitiesRefrshRenderer() = default;

// The wrapped renderer's invalidate() is not called: the helper's refresh() stands in for it and
// supplies the result. Without a helper the answer is false and nothing is refreshed; the null
// test must stay first, as && then skips the call.
bool PvGrEntitiesRefrshRenderer::invalidate()
{
    return m_pHelper && m_pHelper->refresh();
}
