// Defaults of the renderer layer every renderer shares.

#include "ITavoGrRenderer.h"

#include "PvGrRenderer.h"
#include "PvGsViewImpl.h"

#include "CGrPolygonRegion.h"

// Gives renderers shared fallbacks: the entry points taking untyped regions or a general view
// convert their argument and forward to the typed overload of the same name, while optional
// operations answer false or do nothing. The conversion is what selects the other overload;
// without it the call would resolve to the same method and recurse. The device pointer is simply
// stored and handed back.
PvGrRenderer::~PvGrRenderer() = default;

void PvGrRenderer::changeStat(void *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                              KtGsView *view)
{
    changeStat(static_cast<CGrPolygonRegion *>(savedRegion), drawMode, gdiFlag, view);
}

void PvGrRenderer::setClipRgn(void *region)
{
    setClipRgn(static_cast<CGrPolygonRegion *>(region));
}

int PvGrRenderer::getClipRgn(void *region)
{
    return getClipRgn(static_cast<CGrPolygonRegion *>(region));
}

// A view of another class turns into null in the cast, so the typed overload can receive a null
// view.
bool PvGrRenderer::textOut(PvDoTextOutRecordInfo *info, ITavoGsView *view)
{
    return textOut(info, dynamic_cast<PvGsViewImpl *>(view));
}

// The incoming value of region is never read; it is overwritten with a newly allocated region that
// passes to the caller.
void PvGrRenderer::LPtoDP(void *&region)
{
    CGrPolygonRegion *out = new CGrPolygonRegion(kNativeRegion);
    LPtoDP(*out);
    region = out;
}

void PvGrRenderer::DPtoLP(void *&region)
{
    CGrPolygonRegion *out = new CGrPolygonRegion(kNativeRegion);
    DPtoLP(*out);
    region = out;
}

ITavoGsDevice *PvGrRenderer::getDevice() const
{
    return m_pDevice;
}

void PvGrRenderer::setDevice(ITavoGsDevice *device)
{
    m_pDevice = device;
}

bool PvGrRenderer::IsSupportTransparentImage() const
{
    return true;
}

void PvGrRenderer::setLayer(long long, const wchar_t *) {}

bool PvGrRenderer::snapshot(TavoSnapshot *, int, int)
{
    return false;
}

void PvGrRenderer::prePareVirParam() {}

bool PvGrRenderer::AdjastDeviceMaxOutputDPI(int x, int y, int &outX, int &outY)
{
    outX = x;
    outY = y;
    return true;
}

bool PvGrRenderer::shiftDC(int)
{
    return false;
}

bool PvGrRenderer::pixelBuffer(unsigned char *&, int &, int &, int &)
{
    return false;
}

bool PvGrRenderer::imageout(const PvGrPoint2d<int> &, PvGrImage &)
{
    return false;
}

bool PvGrRenderer::circleArcOut(const KtGeCircArc3d &)
{
    return false;
}
