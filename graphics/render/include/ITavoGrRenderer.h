// The drawing contract between display records and every output target.
#pragma once

#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"
#include "PvWin32Types.h"

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

#ifndef PV_WIN32_CRECT_DEFINED
#define PV_WIN32_CRECT_DEFINED

/// A Win32-style rectangle of four 32-bit edges.
struct CRect
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
#endif

class CGrPolygonRegion;
class ITavoGsDevice;
class ITavoGsView;
class ITavoPlotDriver;
class KtGeCircArc3d;
class KtGeExtents3d;
class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;
class KtGiCommonDraw;
class KtGiSelfGdiDrawable;
class KtGsView;
struct KtGsDCRect;
struct PvDoTextOutRecordInfo;
struct PvTagFillOutInfo;

/// The renderer interface. Point lists come in the display records' three forms (integer 2D,
/// double 2D in drawing space, world 3D) and in device pixels (tagPOINT). A renderer answers
/// false from an output operation it did not draw.
///
/// The print-only operations (the plot driver, the print matrix and the window region) have
/// safe defaults here: renderDriver answers null, the others do nothing. Only the print
/// renderer overrides them.
class PVGRAPHICS_EXPORT ITavoGrRenderer
{
public:
    virtual HDC getHDC() = 0;
    virtual bool create(int width, int height, HPALETTE palette) = 0;
    virtual bool resize(int width, int height) = 0;
    /// Takes the view's matrices; a null view changes nothing.
    virtual void beginDraw(KtGsView *view) = 0;
    virtual void endDraw() = 0;
    /// Switches onto a view's clip region and matrices (view given) or back (view null).
    virtual void changeStat(void *savedRegion, unsigned int &drawMode, bool &gdiFlag,
                            KtGsView *view) = 0;
    virtual bool invalidate() = 0;
    virtual bool invalidate(const KtGsDCRect &rect) = 0;
    virtual bool clear() = 0;
    virtual bool clear(int x, int y, int width, int height) = 0;
    /// The region is a CGrPolygonRegion.
    virtual void setClipRgn(void *region) = 0;
    virtual int getClipRgn(void *region) = 0;

    virtual bool pointOut(const PvGrPoint2d<int> &point) = 0;
    virtual bool pointOut(const PvGrPoint2d<double> &point) = 0;
    virtual bool pointOut(const KtGePoint3d &point) = 0;
    virtual bool pointOut(const tagPOINT &point) = 0;
    virtual bool polylineOut(const PvGrPoint2d<int> *points, int count, bool close) = 0;
    virtual bool polylineOut(const PvGrPoint2d<double> *points, int count, bool close) = 0;
    virtual bool polylineOut(const KtGePoint3d *points, int count, bool close) = 0;
    virtual bool polylineOut(const tagPOINT *points, int count) = 0;
    virtual bool polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge) = 0;
    virtual bool polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge) = 0;
    virtual bool polygonOut(const KtGePoint3d *points, int count, bool noEdge) = 0;
    virtual bool polygonOut(const tagPOINT *points, int count, bool noEdge) = 0;
    virtual bool shellFaceOut(int vertexCount, int faceListSize, const KtGePoint3d *points,
                              const int *faceList, const unsigned int *faceData,
                              const KtGeVector3d *normals) = 0;
    virtual bool shellFaceOut(int vertexCount, int faceListSize, const PvGrPoint2d<int> *points,
                              const int *faceList, const unsigned int *faceData,
                              const KtGeVector3d *normals) = 0;
    virtual bool shellFaceOut(int vertexCount, int faceListSize, const PvGrPoint2d<double> *points,
                              const int *faceList, const unsigned int *faceData,
                              const KtGeVector3d *normals) = 0;
    virtual bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                              const int *faceList, const unsigned int *faceData,
                              const KtGeVector3d *normals) = 0;
    virtual bool polybezierOut(const KtGePoint3d *points, int count) = 0;
    virtual bool polybezierOut(const tagPOINT *points, int count) = 0;
    virtual bool fillOut(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                         PvVector<int> &loopCounts, KtGeExtents3d &extents) = 0;
    /// The device rectangle the fill covers.
    virtual void GetExtentForFill(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                  PvVector<int> &loopCounts, KtGeExtents3d &extents,
                                  CRect &rect) = 0;
    virtual bool setImageDC(HDC dc) = 0;
    virtual bool imageout(HBITMAP bitmap, int x, int y, int width, int height, int srcX, int srcY,
                          int srcWidth, int srcHeight, int flags, unsigned int rop) = 0;
    virtual bool ownerDrawDc(const KtGiCommonDraw &draw, const KtGePoint3d &origin,
                             const KtGeVector3d &u, const KtGeVector3d &v,
                             const KtGiSelfGdiDrawable *drawable, bool flag) = 0;
    /// The view is a PvGsViewImpl.
    virtual bool textOut(PvDoTextOutRecordInfo *info, ITavoGsView *view) = 0;
    virtual bool beginPath() = 0;
    virtual bool endPath() = 0;
    virtual bool fillPath() = 0;
    virtual bool strokePath() = 0;
    virtual bool strokeAndFillPath() = 0;
    /// Colours are 0x00BBGGRR words.
    virtual bool setPen(unsigned int color, int width, int style, int pattern) = 0;
    virtual int setPenWidth(int width) = 0;
    virtual unsigned int setPenColor(unsigned int color) = 0;
    virtual unsigned int getPenColor() = 0;

    /// The pen in force (colour, width, style and pattern) into the outputs; false, nothing
    /// written, for a renderer that does not keep its pen (here).
    virtual bool getPen(unsigned int &color, int &width, int &style, int &pattern) { return false; }

    virtual unsigned int setBrush(unsigned int color, int style) = 0;
    virtual unsigned int getBrushColor() = 0;

    /// The opacity pen and brush draw with until the next setPen or setBrush, which make them
    /// opaque again: 0 clear to 255 opaque. A renderer that cannot blend ignores it (here).
    virtual void setAlpha(unsigned char alpha) {}

    /// Stores the draw-mode word and returns the previous one.
    virtual unsigned int setDrawMode(unsigned int mode) = 0;
    virtual unsigned int getDrawMode() = 0;
    virtual void LPtoDP(KtGePoint3d &point) = 0;
    /// Stores a new, empty CGrPolygonRegion, converted, in the reference; the caller owns it.
    virtual void LPtoDP(void *&region) = 0;
    virtual void DPtoLP(KtGePoint3d &point) = 0;
    virtual void DPtoLP(void *&region) = 0;
    virtual bool pushModelTransform(const KtGeMatrix3d &transform) = 0;
    virtual bool popModelTransform() = 0;
    virtual const KtGeMatrix3d &getModelTransform() = 0;
    virtual ITavoGsDevice *getDevice() const = 0;
    virtual void setDevice(ITavoGsDevice *device) = 0;
    virtual bool useGDI(bool use) = 0;
    virtual bool IsSupportTransparentImage() const = 0;

    virtual bool supportDirectRender() { return false; }

    /// Print renderer only: here null.
    virtual ITavoPlotDriver *renderDriver() { return nullptr; }

    /// Print renderer only: here nothing.
    virtual void setPrintMatrix(KtGeMatrix3d &matrix) {}

    /// Print renderer only: here nothing, the matrix is left alone.
    virtual void getPrintMatrix(KtGeMatrix3d &matrix) {}

    virtual void setLayer(long long layerId, const wchar_t *layerName) = 0;

    /// Print renderer only: here nothing.
    virtual void setWindowRegion(CGrPolygonRegion &region) {}

    /// Print renderer only: here nothing, the region is left alone.
    virtual void getWindowRegion(CGrPolygonRegion &region) {}

    /// Print renderer only: here nothing.
    virtual void lockWatermarkLayer() {}

    /// Print renderer only: here nothing.
    virtual void unlockWatermarkLayer() {}

    // Every virtual of the interface is defined here, so that each library that calls a
    // renderer has the interface's type information without linking the module.
    virtual ~ITavoGrRenderer() = default;
};
