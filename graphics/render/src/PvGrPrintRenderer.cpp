// The print renderer: loads the plot driver of a configuration and forwards the drawing to it.

#include "PvGrPrintRenderer.h"

#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"
#include "PvKernel32.h"
#include "PvPlotConfigData.h"

#include <set>
#include <string>

namespace {

// The driver modules a renderer may load, by their Win32-style names. A plot configuration comes
// from a file the user may have been sent; it may only choose among these.
std::set<std::wstring> &knownDriverModules()
{
    // A function-local static is built on first use, so a registration made during another unit's
    // static initialisation still finds the set ready.
    static std::set<std::wstring> names{L"PvQPrinterDriver.dll", L"PvGdiDriver.dll"};
    return names;
}

// A name must be a bare file name. An embedded null character is refused because the lookup
// through c_str() would stop at it, while the path built for loading would be made from the whole
// string.
bool printModuleNameAcceptable(const std::wstring &name)
{
    return !name.empty() && name.find_first_of(L"/\\") == std::wstring::npos
           && name.find(L'\0') == std::wstring::npos;
}

// The program's folder, with its final "/"; empty when it cannot be found.
std::wstring printProgramFolder()
{
    wchar_t path[1024] = {};
    // For the program itself the call answers 0 when it has written the path.
    if (GetModuleFileName(nullptr, path, 1024) != 0)
        return std::wstring();
    // The path is cut after its last slash: "/opt/app/bin/prog" gives "/opt/app/bin/". Keeping the
    // slash lets the caller append a module name directly.
    std::wstring folder(path);
    const std::size_t slash = folder.rfind(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    return folder.substr(0, slash + 1);
}

// getModelTransform returns a reference, so its answer without a driver renderer needs an object
// that outlives the call.
const KtGeMatrix3d kPrintIdentity;

} // namespace

// Registering a name twice is harmless, since the set keeps one copy and the answer is still true.
// The name must be registered before a renderer that uses it is constructed, because the
// constructor loads the module at once.
bool PvGrPrintRenderer::registerDriverModule(const wchar_t *name)
{
    if (!name || !printModuleNameAcceptable(name))
        return false;
    knownDriverModules().insert(name);
    return true;
}

// The match is exact and case-sensitive, so a name that differs in the case of one letter counts
// as unknown.
bool PvGrPrintRenderer::isKnownDriverModule(const wchar_t *name)
{
    return name && knownDriverModules().count(name) != 0;
}

// Both checks run before the folder is looked up, and any refusal gives a null module, which the
// callers treat as having no driver.
HMODULE PvGrPrintRenderer::loadDriverModule(const std::wstring &name)
{
    if (!printModuleNameAcceptable(name) || !isKnownDriverModule(name.c_str()))
        return nullptr;
    // A bare name would also be looked for along the loader's search path; a full path keeps
    // the search to the program's folder.
    const std::wstring folder = printProgramFolder();
    if (folder.empty())
        return nullptr;
    return LoadLibrary((folder + name).c_str());
}

// A constructor that finds no configuration or no module reports nothing: the object stays usable,
// but has no renderers to forward to. The configuration is kept by pointer and read again later,
// so it must outlive this renderer.
PvGrPrintRenderer::PvGrPrintRenderer(PvPlotConfigData *data, CDC *dc) : m_pDC(dc)
{
    // A null window region means that setClipRgn applies no extra clip until setWindowRegion is
    // called.
    m_windowRegion.setNull();
    if (!data)
        return;
    // The pointer has to be stored before attachDriver runs, which refuses to work without it.
    m_pData = data;
    m_hDriverModule = loadDriverModule(data->driverName.toStdWString());
    if (!m_hDriverModule)
        return;
    (void)attachDriver(reinterpret_cast<PvRendererDriverProc>(
                               GetProcAddress(m_hDriverModule, "RendererDriver")),
                       reinterpret_cast<PvReleaseDriverProc>(
                               GetProcAddress(m_hDriverModule, "ReleaseDriver")));
}

// This succeeds once per renderer. It asks the factory for a driver and its renderer, passes the
// configuration on, and then decides from the driver's identifier which further parts are needed.
// A null factory leaves the object without a driver and gives false.
bool PvGrPrintRenderer::attachDriver(PvRendererDriverProc make, PvReleaseDriverProc release)
{
    // A factory that was tried and produced no driver also blocks a second attempt, because its
    // pointer stays set.
    if (!m_pData || m_pDriver || m_pRendererDriver)
        return false;
    const bool preview = m_pData->previewMode;
    // Both functions are stored before the factory runs, so the destructor has the matching
    // release function for whatever driver comes back.
    m_pRendererDriver = make;
    m_pReleaseDriver = release;
    if (m_pRendererDriver)
        m_pRendererDriver(&m_pDriver, &m_pDriverRenderer, preview ? m_pDC : nullptr);
    if (!m_pDriver) {
        // A driver renderer without its driver could never be released.
        m_pDriverRenderer = nullptr;
        return false;
    }
    (void)m_pDriver->SetProperties(m_pData);
    const PvPlotDeviceId *id = m_pDriver->GetGUID();
    // These two identifiers mark the devices that draw on a device context. The flag steers
    // getHDC, getBackroundHDC and textOut, so it must be settled before any of them is used.
    m_hasDeviceContext =
            pvPlotDeviceIdEqual(id, &gdideviceid) || pvPlotDeviceIdEqual(id, &rasterdeviceid);
    // Preview output and PDF output work without a background driver. In preview getBackroundHDC
    // answers with the driver's own context instead.
    if (preview || pvPlotDeviceIdEqual(id, &pdfdeviceid))
        return true;
    m_hBackgroundModule = loadDriverModule(L"PvGdiDriver.dll");
    // The background driver is optional, so failing to load its module leaves the main driver
    // attached and still counts as success.
    if (!m_hBackgroundModule)
        return true;
    m_pBackroundRenderDriver = reinterpret_cast<PvBackroundRenderDriverProc>(
            GetProcAddress(m_hBackgroundModule, "BackroundRenderDriver"));
    m_pBackgroundReleaseDriver = reinterpret_cast<PvReleaseDriverProc>(
            GetProcAddress(m_hBackgroundModule, "ReleaseDriver"));
    // The background factory fills three outputs: the driver for properties, matrix and release,
    // the renderer for the forwarded drawing, and an output object.
    if (m_pBackroundRenderDriver)
        m_pBackroundRenderDriver(&m_pBackgroundDriver, &m_pBackgroundRenderer,
                                 &m_pBackgroundOutput);
    if (m_pBackgroundDriver)
        (void)m_pBackgroundDriver->SetProperties(m_pData);
    else
        m_pBackgroundRenderer = nullptr;
    return true;
}

// Each driver is released before its module is freed, because the release function and the
// driver's own code live in that module. Freeing the module first would leave the call jumping
// into unmapped code. The main driver goes first, then the background one, and each step is
// skipped when its part was not obtained.
PvGrPrintRenderer::~PvGrPrintRenderer()
{
    if (m_pDriver && m_pReleaseDriver)
        m_pReleaseDriver(m_pDriver);
    if (m_hDriverModule)
        FreeLibrary(m_hDriverModule);
    if (m_pBackgroundDriver && m_pBackgroundReleaseDriver)
        m_pBackgroundReleaseDriver(m_pBackgroundDriver);
    if (m_hBackgroundModule)
        FreeLibrary(m_hBackgroundModule);
}

// ---- Device contexts ---------------------------------------------------------------------------

HDC PvGrPrintRenderer::getHDC()
{
    return m_hasDeviceContext && m_pDriverRenderer ? m_pDriverRenderer->getHDC() : nullptr;
}

// In preview both contexts are the same one, taken from the driver renderer. Outside preview the
// context comes from the background renderer, and it is null when that renderer was not created.
HDC PvGrPrintRenderer::getBackroundHDC()
{
    if (!m_hasDeviceContext)
        return nullptr;
    if (m_pData && m_pData->previewMode)
        return getHDC();
    return m_pBackgroundRenderer ? m_pBackgroundRenderer->getHDC() : nullptr;
}

// ---- Forwarding --------------------------------------------------------------------------------

// The driver renderer first, then the background renderer; the driver renderer's answer, or
// the empty answer without one.
#define PV_PRINT_FORWARD(call)                                                                     \
    do {                                                                                           \
        if (!m_pDriverRenderer)                                                                    \
            return {};                                                                             \
        auto result = m_pDriverRenderer->call;                                                     \
        if (m_pBackgroundRenderer)                                                                 \
            (void)m_pBackgroundRenderer->call;                                                     \
        return result;                                                                             \
    } while (false)

// Unlike the two answering forms, this one does not return from the calling method, so a statement
// may follow it. It reaches the background renderer even when there is no driver renderer. The
// call text is expanded once per renderer, so its arguments are evaluated twice and must have no
// side effects.
#define PV_PRINT_FORWARD_VOID(call)                                                                \
    do {                                                                                           \
        if (m_pDriverRenderer)                                                                     \
            m_pDriverRenderer->call;                                                               \
        if (m_pBackgroundRenderer)                                                                 \
            m_pBackgroundRenderer->call;                                                           \
    } while (false)

// The background renderer first, then the driver renderer, whose answer counts.
#define PV_PRINT_FORWARD_BACKGROUND_FIRST(call)                                                    \
    do {                                                                                           \
        if (m_pBackgroundRenderer)                                                                 \
            (void)m_pBackgroundRenderer->call;                                                     \
        if (!m_pDriverRenderer)                                                                    \
            return {};                                                                             \
        return m_pDriverRenderer->call;                                                            \
    } while (false)

// A failure of the background renderer goes unnoticed here, because its answer is dropped. Without
// a driver renderer the background renderer is not called at all and the answer is false.
bool PvGrPrintRenderer::create(int width, int height, HPALETTE palette)
{
    PV_PRINT_FORWARD(create(width, height, palette));
}

bool PvGrPrintRenderer::resize(int width, int height)
{
    PV_PRINT_FORWARD(resize(width, height));
}

// Both renderers are told of the start and of the end of a drawing, so the calls that arrive in
// between reach two renderers in the same state.
void PvGrPrintRenderer::beginDraw(KtGsView *view)
{
    PV_PRINT_FORWARD_VOID(beginDraw(view));
}

void PvGrPrintRenderer::endDraw()
{
    PV_PRINT_FORWARD_VOID(endDraw());
}

bool PvGrPrintRenderer::invalidate()
{
    PV_PRINT_FORWARD(invalidate());
}

bool PvGrPrintRenderer::invalidate(const KtGsDCRect &rect)
{
    PV_PRINT_FORWARD(invalidate(rect));
}

// The answer is true whatever happens, even with no renderer attached, because the void form
// collects no result.
bool PvGrPrintRenderer::clear()
{
    PV_PRINT_FORWARD_VOID(clear());
    return true;
}

bool PvGrPrintRenderer::clear(int x, int y, int width, int height)
{
    PV_PRINT_FORWARD_VOID(clear(x, y, width, height));
    return true;
}

// Each coordinate type has its own forwarding method, so integer, double, three-dimensional and
// device points reach the renderers in the type the caller used and no precision is lost on the
// way.
bool PvGrPrintRenderer::pointOut(const PvGrPoint2d<int> &point)
{
    PV_PRINT_FORWARD(pointOut(point));
}

bool PvGrPrintRenderer::pointOut(const PvGrPoint2d<double> &point)
{
    PV_PRINT_FORWARD(pointOut(point));
}

bool PvGrPrintRenderer::pointOut(const KtGePoint3d &point)
{
    PV_PRINT_FORWARD(pointOut(point));
}

bool PvGrPrintRenderer::pointOut(const tagPOINT &point)
{
    PV_PRINT_FORWARD(pointOut(point));
}

// The array is handed to the driver renderer and then again to the background renderer, so it must
// stay valid and unchanged until this call returns.
bool PvGrPrintRenderer::polylineOut(const PvGrPoint2d<int> *points, int count, bool close)
{
    PV_PRINT_FORWARD(polylineOut(points, count, close));
}

bool PvGrPrintRenderer::polylineOut(const PvGrPoint2d<double> *points, int count, bool close)
{
    PV_PRINT_FORWARD(polylineOut(points, count, close));
}

bool PvGrPrintRenderer::polylineOut(const KtGePoint3d *points, int count, bool close)
{
    PV_PRINT_FORWARD(polylineOut(points, count, close));
}

bool PvGrPrintRenderer::polylineOut(const tagPOINT *points, int count)
{
    PV_PRINT_FORWARD(polylineOut(points, count));
}

bool PvGrPrintRenderer::polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge)
{
    PV_PRINT_FORWARD(polygonOut(points, count, noEdge));
}

bool PvGrPrintRenderer::polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge)
{
    PV_PRINT_FORWARD(polygonOut(points, count, noEdge));
}

bool PvGrPrintRenderer::polygonOut(const KtGePoint3d *points, int count, bool noEdge)
{
    PV_PRINT_FORWARD(polygonOut(points, count, noEdge));
}

bool PvGrPrintRenderer::polygonOut(const tagPOINT *points, int count, bool noEdge)
{
    PV_PRINT_FORWARD(polygonOut(points, count, noEdge));
}

// Shell faces go to the background renderer ahead of the driver renderer, the reverse of lines and
// polygons. With no driver renderer the background one still gets the faces, but the caller is
// told false.
bool PvGrPrintRenderer::shellFaceOut(int vertexCount, int faceListSize, const KtGePoint3d *points,
                                     const int *faceList, const unsigned int *faceData,
                                     const KtGeVector3d *normals)
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(
            shellFaceOut(vertexCount, faceListSize, points, faceList, faceData, normals));
}

bool PvGrPrintRenderer::shellFaceOut(int vertexCount, int faceListSize,
                                     const PvGrPoint2d<int> *points, const int *faceList,
                                     const unsigned int *faceData, const KtGeVector3d *normals)
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(
            shellFaceOut(vertexCount, faceListSize, points, faceList, faceData, normals));
}

bool PvGrPrintRenderer::shellFaceOut(int vertexCount, int faceListSize,
                                     const PvGrPoint2d<double> *points, const int *faceList,
                                     const unsigned int *faceData, const KtGeVector3d *normals)
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(
            shellFaceOut(vertexCount, faceListSize, points, faceList, faceData, normals));
}

bool PvGrPrintRenderer::shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                                     const int *faceList, const unsigned int *faceData,
                                     const KtGeVector3d *normals)
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(
            shellFaceOut(vertexCount, faceListSize, points, faceList, faceData, normals));
}

bool PvGrPrintRenderer::polybezierOut(const KtGePoint3d *points, int count)
{
    PV_PRINT_FORWARD(polybezierOut(points, count));
}

// Fills go to the driver renderer alone, and the background renderer gets nothing. The extents are
// passed by reference, and without a driver renderer they stay as the caller left them.
bool PvGrPrintRenderer::fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                PvVector<int> &loopCounts, KtGeExtents3d &extents)
{
    return m_pDriverRenderer && m_pDriverRenderer->fillOut(info, loops, loopCounts, extents);
}

// Without a driver renderer the rectangle and the extents are left untouched, so the caller should
// give them usable values beforehand.
void PvGrPrintRenderer::GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                         PvVector<int> &loopCounts, KtGeExtents3d &extents,
                                         CRect &rect)
{
    if (m_pDriverRenderer)
        m_pDriverRenderer->GetExtentForFill(info, loops, loopCounts, extents, rect);
}

bool PvGrPrintRenderer::setImageDC(HDC dc)
{
    PV_PRINT_FORWARD(setImageDC(dc));
}

bool PvGrPrintRenderer::imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX,
                                 int srcY, int srcWidth, int srcHeight, int flags, unsigned int rop)
{
    PV_PRINT_FORWARD(
            imageout(bitmap, x, y, width, height, srcX, srcY, srcWidth, srcHeight, flags, rop));
}

// Owner drawing is declined for every input, and false tells the caller that nothing was drawn.
bool PvGrPrintRenderer::ownerDrawDc(const KtGiCommonDraw &, const KtGePoint3d &,
                                    const KtGeVector3d &, const KtGeVector3d &,
                                    const KtGiSelfGdiDrawable *, bool)
{
    return false;
}

// The five path calls share one order, background first, so both renderers see the same sequence
// of begin, end, fill and stroke. Sending one of them to a single renderer would leave the two
// with different paths.
bool PvGrPrintRenderer::beginPath()
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(beginPath());
}

bool PvGrPrintRenderer::endPath()
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(endPath());
}

bool PvGrPrintRenderer::fillPath()
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(fillPath());
}

bool PvGrPrintRenderer::strokePath()
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(strokePath());
}

bool PvGrPrintRenderer::strokeAndFillPath()
{
    PV_PRINT_FORWARD_BACKGROUND_FIRST(strokeAndFillPath());
}

// Pen, brush, alpha and draw mode are set on both renderers, while the getters ask the driver
// renderer alone. A setter that skipped the background renderer would make the two outputs differ
// without the getters showing it.
bool PvGrPrintRenderer::setPen(unsigned int color, int width, int style, int pattern)
{
    PV_PRINT_FORWARD(setPen(color, width, style, pattern));
}

int PvGrPrintRenderer::setPenWidth(int width)
{
    PV_PRINT_FORWARD(setPenWidth(width));
}

unsigned int PvGrPrintRenderer::setPenColor(unsigned int color)
{
    PV_PRINT_FORWARD(setPenColor(color));
}

// Zero stands for a missing driver renderer, but it is also a possible colour, so the caller
// cannot tell the two apart.
unsigned int PvGrPrintRenderer::getPenColor()
{
    return m_pDriverRenderer ? m_pDriverRenderer->getPenColor() : 0;
}

unsigned int PvGrPrintRenderer::setBrush(unsigned int color, int style)
{
    PV_PRINT_FORWARD(setBrush(color, style));
}

void PvGrPrintRenderer::setAlpha(unsigned char alpha)
{
    PV_PRINT_FORWARD_VOID(setAlpha(alpha));
}

unsigned int PvGrPrintRenderer::getBrushColor()
{
    return m_pDriverRenderer ? m_pDriverRenderer->getBrushColor() : 0;
}

unsigned int PvGrPrintRenderer::setDrawMode(unsigned int mode)
{
    PV_PRINT_FORWARD(setDrawMode(mode));
}

unsigned int PvGrPrintRenderer::getDrawMode()
{
    return m_pDriverRenderer ? m_pDriverRenderer->getDrawMode() : 0;
}

// Push and pop are sent to both renderers so that their transforms stay in step. A change to one
// of the two methods needs the same change in the other.
bool PvGrPrintRenderer::pushModelTransform(const KtGeMatrix3d &transform)
{
    PV_PRINT_FORWARD(pushModelTransform(transform));
}

bool PvGrPrintRenderer::popModelTransform()
{
    PV_PRINT_FORWARD(popModelTransform());
}

// The reference belongs to the driver renderer or to the constant above, so the caller must not
// keep it beyond this renderer's life.
const KtGeMatrix3d &PvGrPrintRenderer::getModelTransform()
{
    return m_pDriverRenderer ? m_pDriverRenderer->getModelTransform() : kPrintIdentity;
}

// The base class gets the device too, since this object is itself a renderer and keeps its own
// state beside that of the two it forwards to.
void PvGrPrintRenderer::setDevice(ITavoGsDevice *device)
{
    PvGrBaseRenderer::setDevice(device);
    PV_PRINT_FORWARD_VOID(setDevice(device));
}

// The result is that of the driver renderer. When the cast fails, or there is no driver renderer,
// false is returned and the background renderer gets no arc either, so the two do not drift apart.
bool PvGrPrintRenderer::circleArcOut(const KtGeCircArc3d &arc)
{
    // Arcs belong to the renderer layer, not to the interface a driver hands out.
    auto *driver = dynamic_cast<PvGrRenderer *>(m_pDriverRenderer);
    if (!driver)
        return false;
    const bool result = driver->circleArcOut(arc);
    if (auto *background = dynamic_cast<PvGrRenderer *>(m_pBackgroundRenderer))
        (void)background->circleArcOut(arc);
    return result;
}

bool PvGrPrintRenderer::supportDirectRender()
{
    return m_pDriverRenderer && m_pDriverRenderer->supportDirectRender();
}

// Watermark locking and layers concern the driver renderer alone, so the background renderer is
// left out of these three calls.
void PvGrPrintRenderer::lockWatermarkLayer()
{
    if (m_pDriverRenderer)
        m_pDriverRenderer->lockWatermarkLayer();
}

void PvGrPrintRenderer::unlockWatermarkLayer()
{
    if (m_pDriverRenderer)
        m_pDriverRenderer->unlockWatermarkLayer();
}

void PvGrPrintRenderer::setLayer(long long layerId, const wchar_t *layerName)
{
    if (m_pDriverRenderer)
        m_pDriverRenderer->setLayer(layerId, layerName);
}

// The return value says whether a renderer was asked, not what it answered. When none can be
// asked, the wanted resolution is handed back unchanged, so 600 by 600 comes out as 600 by 600
// with false.
bool PvGrPrintRenderer::AdjastDeviceMaxOutputDPI(int x, int y, int &outX, int &outY)
{
    auto *driver = dynamic_cast<PvGrRenderer *>(m_pDriverRenderer);
    if (!driver) {
        outX = x;
        outY = y;
        return false;
    }
    (void)driver->AdjastDeviceMaxOutputDPI(x, y, outX, outY);
    return true;
}

int PvGrPrintRenderer::getClipRgn(CGrPolygonRegion *region)
{
    return m_pDriverRenderer ? m_pDriverRenderer->getClipRgn(static_cast<void *>(region)) : 0;
}

// The caller's region is changed in place: it leaves this method in device coordinates and
// possibly smaller. Passing the same object again would apply the print matrix a second time. A
// null region is forwarded as it is.
void PvGrPrintRenderer::setClipRgn(CGrPolygonRegion *region)
{
    if (region) {
        region->transformBy(m_printMatrix);
        // The window region is used without being transformed, so it must already be in device
        // coordinates, and the clip has to come after the transform. A window region of another
        // kind than a polygon does not narrow the clip.
        if (!m_windowRegion.isNull() && m_windowRegion.getCreateType() == kPolygonRegion)
            region->clip(m_windowRegion, kRegionAnd);
    }
    PV_PRINT_FORWARD_VOID(setClipRgn(static_cast<void *>(region)));
}

bool PvGrPrintRenderer::textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view)
{
    if (!info)
        return false;
    // The text is drawn just for devices without a device context, and here a null view is passed
    // on to the renderers. The typed local gives the forwarded call the interface pointer that it
    // expects.
    if (!m_hasDeviceContext) {
        ITavoGsView *gsView = view;
        PV_PRINT_FORWARD(textOut(info, gsView));
    }
    if (!view)
        return false;
    // Devices drawing on a device context get no text through this renderer: their contexts
    // are asked for, and nothing is drawn on them.
    if (m_pDriverRenderer)
        (void)m_pDriverRenderer->getHDC();
    if (m_pBackgroundRenderer)
        (void)m_pBackgroundRenderer->getHDC();
    return false;
}

// ---- Print matrix and window region ------------------------------------------------------------

ITavoPlotDriver *PvGrPrintRenderer::renderDriver()
{
    return m_pDriver;
}

// The print matrix is used by setClipRgn at the moment of the call, so it should be set before the
// clip. A later change does not move a clip that was already forwarded.
void PvGrPrintRenderer::setPrintMatrix(KtGeMatrix3d &matrix)
{
    m_printMatrix = matrix;
    // The inverse is worked out once here, so DPtoLP need not invert the matrix for every point.
    // The two conversions undo each other only if the matrix has an inverse.
    m_inversePrintMatrix = matrix.inverse();
    if (m_pDriver) {
        // The driver receives the address of a local, valid just for the duration of the call. A
        // second object is built for the background driver, so nothing the first driver does to
        // its matrix can reach the other.
        PvGrMatrix3d analysed(matrix);
        m_pDriver->SetPrintMatrix(&analysed);
    }
    if (m_pBackgroundDriver) {
        PvGrMatrix3d analysed(matrix);
        m_pBackgroundDriver->SetPrintMatrix(&analysed);
    }
}

void PvGrPrintRenderer::getPrintMatrix(KtGeMatrix3d &matrix)
{
    matrix = m_printMatrix;
}

// The new window region takes effect at the next setClipRgn, and the clip the renderers already
// hold stays as it was.
void PvGrPrintRenderer::setWindowRegion(CGrPolygonRegion &region)
{
    m_windowRegion.copy(region);
}

void PvGrPrintRenderer::getWindowRegion(CGrPolygonRegion &region)
{
    region.copy(m_windowRegion);
}

// The conversions overwrite their argument, for points and regions alike, so a caller that still
// needs the logical position must keep its own copy.
void PvGrPrintRenderer::LPtoDP(KtGePoint3d &point)
{
    point.transformBy(m_printMatrix);
}

void PvGrPrintRenderer::DPtoLP(KtGePoint3d &point)
{
    point.transformBy(m_inversePrintMatrix);
}

void PvGrPrintRenderer::LPtoDP(CGrPolygonRegion &region)
{
    region.transformBy(m_printMatrix);
}

void PvGrPrintRenderer::DPtoLP(CGrPolygonRegion &region)
{
    region.transformBy(m_inversePrintMatrix);
}

// PDF is the one device that answers false. Without a driver the answer is true.
bool PvGrPrintRenderer::IsSupportTransparentImage() const
{
    return !(m_pDriver && pvPlotDeviceIdEqual(m_pDriver->GetGUID(), &pdfdeviceid));
}

#undef PV_PRINT_FORWARD
#undef PV_PRINT_FORWARD_VOID
#undef PV_PRINT_FORWARD_BACKGROUND_FIRST
