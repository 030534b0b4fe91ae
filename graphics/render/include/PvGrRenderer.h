// The part of the renderer interface every renderer of the module shares.
#pragma once

#include "ITavoGrRenderer.h"
#include "PvGraphicsExport.h"

class PvGrImage;
class PvGsViewImpl;
class TavoSnapshot;

/// Keeps the device, turns the interface's opaque region and view parameters into the module's
/// types and appends a second group of operations with harmless defaults.
class PVGRAPHICS_EXPORT PvGrRenderer : public ITavoGrRenderer
{
public:
    PvGrRenderer() = default;
    ~PvGrRenderer() override;
    PvGrRenderer(const PvGrRenderer &) = delete;
    PvGrRenderer &operator=(const PvGrRenderer &) = delete;

    void changeStat(void *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                    KtGsView *view) override;
    void setClipRgn(void *region) override;
    int getClipRgn(void *region) override;
    bool textOut(PvDoTextOutRecordInfo *info, ITavoGsView *view) override;
    void LPtoDP(KtGePoint3d &point) override = 0;
    void LPtoDP(void *&region) override;
    void DPtoLP(KtGePoint3d &point) override = 0;
    void DPtoLP(void *&region) override;
    ITavoGsDevice *getDevice() const override;
    void setDevice(ITavoGsDevice *device) override;
    bool IsSupportTransparentImage() const override;
    void setLayer(long long layerId, const wchar_t *layerName) override;

    virtual bool snapshot(TavoSnapshot *snapshot, int width, int height);
    virtual void changeStat(CGrPolygonRegion *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                            KtGsView *view) = 0;
    virtual void setClipRgn(CGrPolygonRegion *region) = 0;
    virtual int getClipRgn(CGrPolygonRegion *region) = 0;
    virtual bool textOut(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) = 0;
    virtual void LPtoDP(CGrPolygonRegion &region) = 0;
    virtual void DPtoLP(CGrPolygonRegion &region) = 0;
    virtual void prePareVirParam();
    /// Copies x and y to the outputs.
    virtual bool AdjastDeviceMaxOutputDPI(int x, int y, int &outX, int &outY);
    virtual bool shiftDC(int shift);
    /// False, nothing written.
    virtual bool pixelBuffer(unsigned char *&bits, int &stride, int &width, int &height);
    virtual bool imageout(const PvGrPoint2d<int> &position, PvGrImage &image);
    virtual bool circleArcOut(const KtGeCircArc3d &arc);

    using ITavoGrRenderer::imageout;

private:
    ITavoGsDevice *m_pDevice = nullptr;
};
