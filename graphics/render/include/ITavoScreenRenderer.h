// The drawing interface of short-term drawables that draw straight onto a view's window.
#pragma once

#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

class KtGeVector3d;

/// Device-pixel output, paths, a raster image, stroke and fill state and the draw mode. Colours
/// are 0x00BBGGRR words. Each operation answers the renderer's result behind it. Nobody deletes
/// a screen renderer through this interface.
class PVGRAPHICS_EXPORT ITavoScreenRenderer
{
public:
    virtual bool polyline(const tagPOINT *points, int count) = 0;
    virtual bool polygon(const tagPOINT *points, int count, bool noEdge) = 0;
    virtual bool point(const tagPOINT &point) = 0;
    virtual bool shellFaceOut(int vertexCount, int faceListSize, const tagPOINT *points,
                              const int *faceList, const unsigned int *faceData,
                              const KtGeVector3d *normals) = 0;
    virtual bool polybezier(const tagPOINT *points, int count) = 0;
    virtual bool beginPath() = 0;
    virtual bool endPath() = 0;
    virtual bool fillPath() = 0;
    virtual bool strokePath() = 0;
    virtual bool strokeAndFillPath() = 0;
    /// The bitmap handle comes as a 32-bit integer.
    virtual bool rasterImage(int bitmap, int x, int y, int width, int height, int srcX, int srcY,
                             int srcWidth, int srcHeight, int flags, unsigned int rop) = 0;
    /// The previous stroke colour.
    virtual unsigned int setStrockColor(unsigned int color) = 0;
    virtual unsigned int setFillColor(unsigned int color) = 0;
    /// The previous stroke width.
    virtual int setStrockLineWidth(int width) = 0;
    /// The previous line type.
    virtual int setStrockLineType(int type) = 0;
    /// The previous draw mode.
    virtual unsigned int setDrawMode(unsigned int mode) = 0;
    virtual unsigned int drawMode() = 0;

protected:
    ~ITavoScreenRenderer() = default;
};
