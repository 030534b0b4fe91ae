// Solid and gradient hatch fills rendered as pixel images clipped to their boundaries.
#pragma once

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGrMatrix3d.h"
#include "PvGrRendererUtil.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>
#include <memory>
#include <set>

class PvGsDeviceImpl;
class PvGsViewImpl;
class PvQtPainterWrapper;
class QImage;
struct PvTagFillOutInfo;

namespace PVGRGRARENDER {

/// Gradient kinds by name; UNKNOWN for a name outside the table.
enum GRATYPE : int {
    LINEAR = 0,
    INVLINEAR = 1,
    SPHERICAL = 2,
    INVSPHERICAL = 3,
    HEMISPHERICAL = 4,
    INVHEMISPHERICAL = 5,
    CYLINDER = 6,
    INVCYLINDER = 7,
    CURVED = 8,
    INVCURVED = 9,
    UNKNOWN = 10
};

/// A 32-bit image to compute a gradient into: its pixel memory, a premultiplied ARGB Qt image
/// over that memory and a painter wrapper on the image (its drawing context). All owned.
class PVGRAPHICS_EXPORT PvGrDibData
{
public:
    PvGrDibData();
    ~PvGrDibData();
    PvGrDibData(const PvGrDibData &) = delete;
    PvGrDibData &operator=(const PvGrDibData &) = delete;

    /// Makes an opaque black image of width × height: the wrapper comes back as dc and the
    /// image as bitmap. 0; -1, nothing made, for a size that is not positive or memory that
    /// cannot be had.
    int makeBitmap(HDC &dc, HBITMAP &bitmap, int width, int height, HDC source);

    /// Writes the pixel (0xAARRGGBB); the caller keeps (x, y) inside the image.
    void setPixel(int x, int y, std::uint32_t value)
    {
        reinterpret_cast<std::uint32_t *>(m_pBits)[static_cast<std::ptrdiff_t>(y) * m_width + x] =
                value;
    }

    std::uint32_t pixel(int x, int y) const
    {
        return reinterpret_cast<const std::uint32_t *>(
                m_pBits)[static_cast<std::ptrdiff_t>(y) * m_width + x];
    }

    QImage *image() const { return m_pImage; }

    PvQtPainterWrapper *painter() const { return m_pPainter; }

    int width() const { return m_width; }

    int height() const { return m_height; }

    short bytesPerPixel() const { return m_bytesPerPixel; }

private:
    void release();

    QImage *m_pImage = nullptr;
    PvQtPainterWrapper *m_pPainter = nullptr;
    unsigned char *m_pBits = nullptr;
    short m_bytesPerPixel = 4;
    int m_width = 0;
    int m_height = 0;
};

/// Blends the two colours of a gradient from a pixel's regular coordinates (u along the
/// gradient direction, v across it, world units from the centre).
class PVGRAPHICS_EXPORT CGraClrComputer
{
public:
    virtual ~CGraClrComputer();
    /// Writes the pixel (x, y) of the image; true.
    virtual bool ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const = 0;
    /// Each channel A wA + B wB, saturated to 0..255 and truncated, written opaque.
    void Blend(double wA, double wB, PvGrDibData &dib, int x, int y) const;

    bool colorsEqual() const { return m_a[0] == m_b[0] && m_a[1] == m_b[1] && m_a[2] == m_b[2]; }

    unsigned char m_a[3] = {0, 0, 0}; ///< colour A: red, green, blue
    unsigned char m_b[3] = {0, 0, 0}; ///< colour B
    double a = 0.0;                   ///< half extent along the direction
    double b = 0.0;                   ///< half extent across it
    bool shifted = false;
    double k1 = 0.0;
    double k2 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;
};

/// Colour A at u = -a, colour B at u = +a.
class PVGRAPHICS_EXPORT CStdLinearGraClr : public CGraClrComputer
{
public:
    bool ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const override;
};

/// Colour B at the centre, colour A from the radius outwards.
class PVGRAPHICS_EXPORT CStdSphereGraClr : public CGraClrComputer
{
public:
    bool ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const override;
};

/// The sphere, always shifted.
class PVGRAPHICS_EXPORT CStdHemiSphereGraClr : public CStdSphereGraClr
{};

/// Colour B on the centre line, colour A at the edges.
class PVGRAPHICS_EXPORT CStdCylinderGraClr : public CGraClrComputer
{
public:
    bool ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const override;
};

/// Colour B inside the parabola v = b - k1 u², colour A outside.
class PVGRAPHICS_EXPORT CStdParabolaGraClr : public CGraClrComputer
{
public:
    bool ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const override;
};

/// Device pixels to the regular coordinates of a gradient.
class PVGRAPHICS_EXPORT CPix2RegularConverter
{
public:
    virtual ~CPix2RegularConverter();
    /// False when the pixel lies outside the gradient.
    virtual bool Pix2Regular(long x, long y, double &u, double &v) const = 0;
    virtual double GetXMax() const;
    virtual double GetYMax() const;
    /// The frame of the extents along the angle, through the fill matrix; true.
    virtual bool Init(const KtGeExtents3d &extents, double angle, const PvGrMatrix3d &fillMatrix);

    double m_xMax = 0.0;
    double m_yMax = 0.0;
};

/// The device-pixel form: the frame of a device rectangle.
class PVGRAPHICS_EXPORT CStdPix2RegularConverter : public CPix2RegularConverter
{
public:
    CStdPix2RegularConverter() = default;
    CStdPix2RegularConverter(const CRect &rect, double angle);

    bool Pix2Regular(long x, long y, double &u, double &v) const override;
    bool Init(const KtGeExtents3d &extents, double angle, const PvGrMatrix3d &fillMatrix) override;
    /// Does nothing; false.
    virtual bool Init(const KtGeExtents3d &extents, double angle, KtGeVector3d normal,
                      PvGsViewImpl *view);

    KtGePoint3d m_centre;
    KtGeVector3d m_direction;
    KtGeVector3d m_cross;
    double m_invDeterminant = 0.0;
};

class CDcModeManger;

/// The view form: pixels through the view's pixel-to-eye matrix into the fill's frame taken
/// into eye space by the viewing matrix and the renderer's model transform. A view without a
/// graphics-system device (and renderer) converts nothing: every pixel lies outside.
class PVGRAPHICS_EXPORT CStdRpOcs2RegularConverter : public CStdPix2RegularConverter
{
public:
    CStdRpOcs2RegularConverter(const KtGeExtents3d &extents, double angle,
                               const PvGrMatrix3d &fillMatrix, PvGsViewImpl *view,
                               CDcModeManger *manager);

    bool Pix2Regular(long x, long y, double &u, double &v) const override;
    double GetXMax() const override;
    double GetYMax() const override;
    bool Init(const KtGeExtents3d &extents, double angle, const PvGrMatrix3d &fillMatrix) override;
    using CStdPix2RegularConverter::Init;

    CDcModeManger *m_pManager = nullptr;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    PvGsViewImpl *m_pView = nullptr;
    KtGePoint3d m_work1;
    KtGePoint3d m_work2;
    PvGrMatrix3d m_pixelToView;

private:
    PvGrMatrix3d m_viewFromWorld;
    ITavoGrRenderer *m_pRenderer = nullptr;
    bool m_valid = false;
};

/// Keeps a drawing context in text mapping mode while it lives; device contexts have no
/// mapping modes here, so it changes nothing.
class PVGRAPHICS_EXPORT CDcModeManger
{
public:
    CDcModeManger(HDC dc, bool enable);
    ~CDcModeManger();
    CDcModeManger(const CDcModeManger &) = delete;
    CDcModeManger &operator=(const CDcModeManger &) = delete;

    void ReCoverFromMMTEXT();
    void DpToOrgLP(tagPOINT *points, int count);
    void DpToOrgLP(long &x, long &y);
    void DpToOrgLP(CRect &rect);
    void OrgLpToDP(tagPOINT *points, int count);
    void OrgLpToDP(long &x, long &y);
    void OrgLpToDP(CRect &rect);

private:
    void set();

    HDC m_dc;
    bool m_enable;
    int m_mode = 0;
    bool m_changed = false;
    tagPOINT m_origin = {0, 0};
    tagPOINT m_viewportOrigin = {0, 0};
    tagSIZE m_extent = {0, 0};
    tagSIZE m_viewportExtent = {0, 0};
};

/// One computed gradient, kept for reuse by its type, colours, shift, angle, aspect and axes.
struct PVGRAPHICS_EXPORT CACHE_DATA
{
    /// The key of a fill: its gradient (an unknown name counts as LINEAR) or, for a solid
    /// fill, LINEAR of the brush colour twice.
    CACHE_DATA(PvTagFillOutInfo *info, PvGsDeviceImpl *device, unsigned int brushColor);
    ~CACHE_DATA();
    CACHE_DATA(const CACHE_DATA &) = delete;
    CACHE_DATA &operator=(const CACHE_DATA &) = delete;

    bool operator==(const CACHE_DATA &other) const;

    GRATYPE type = LINEAR;
    double angle = 0.0;
    int shift = 0;
    long long width = 0;
    long long height = 0;
    KtGeVector3d axisAlong;
    KtGeVector3d axisAcross;
    unsigned int color1 = 0;
    unsigned int color2 = 0;
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    PvGrDibData *image = nullptr; ///< owned
    int useCount = 0;
};

using CacheSet = std::multiset<std::shared_ptr<CACHE_DATA>>;

/// One gradient computation into an image of its own.
class PVGRAPHICS_EXPORT PvGrGraRender
{
public:
    explicit PvGrGraRender(HDC source = nullptr);
    ~PvGrGraRender();
    PvGrGraRender(const PvGrGraRender &) = delete;
    PvGrGraRender &operator=(const PvGrGraRender &) = delete;

    /// A new opaque black image of that size; false when it cannot be made.
    bool Init(long width, long height);
    /// Computes the image of the rectangle's pixels: none when the computer's two colours are
    /// equal or the rectangle is empty. cacheable is true when no clip rectangle was given.
    HBITMAP Render(CRect &rect, const CPix2RegularConverter *converter,
                   const CGraClrComputer *computer, const CRect *clip, bool &cacheable);

    /// The image computed last; the caller owns it from now on.
    PvGrDibData *takeDib();

    HDC imageDc() const { return m_imageDc; }

    int width() const { return m_width; }

    int height() const { return m_height; }

    /// Computed gradients; only ever filled by a call that passes no clip rectangle.
    static CacheSet m_sCacheDataSet;

private:
    HDC m_sourceDc;
    HDC m_imageDc = nullptr;
    HBITMAP m_bitmap = nullptr;
    PvGrDibData *m_pDib = nullptr;
    int m_width = 0;
    int m_height = 0;
};

/// Draws one fill (loops in world coordinates, their extents in the fill's plane, the device
/// rectangle rect, grown by 2 pixels in place) through the device's renderer.
PVGRAPHICS_EXPORT void GraRender(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops,
                                 PvVector<int> &loopCounts, PvGsDeviceImpl *device,
                                 KtGeExtents3d &extents, CRect &rect, unsigned int brushColor,
                                 int highlight, int xorMode, int erase, CacheSet *cache);

/// Upper-cases the name in place; its type, or UNKNOWN.
PVGRAPHICS_EXPORT GRATYPE StringToGraType(wchar_t *name);
/// The name of a type 0 to 9; null for other values.
PVGRAPHICS_EXPORT const char *GraTypeToString(GRATYPE type);
/// A new computer owned by the caller, or null for a type above 9.
PVGRAPHICS_EXPORT CGraClrComputer *GetGraClrComputer(GRATYPE type, unsigned int color1,
                                                     unsigned int color2, double a, double b,
                                                     bool shifted);
/// The raster operation for copying a fill image.
PVGRAPHICS_EXPORT unsigned int GetPixOpCode(int highlight, int xorMode);
/// The device colours of the description's first two colours (the first twice when there is
/// only one, 0 without colours).
PVGRAPHICS_EXPORT void GetDarkWhiteClr(PvTagFillOutInfo *info, unsigned int &color1,
                                       unsigned int &color2, PvGsDeviceImpl *device);
/// (0, 0, physical width, physical height) of the context.
PVGRAPHICS_EXPORT void GetPrintLogicRect(HDC dc, CRect &rect);
/// Nothing to prepare here; true.
PVGRAPHICS_EXPORT bool MakeBmpHelper();
/// Nothing to convert here.
PVGRAPHICS_EXPORT void LPToDP_Rect(HDC dc, CRect &rect);
/// The last entry of [first, last) (walked backwards) equal to the entry, or last.
PVGRAPHICS_EXPORT CacheSet::reverse_iterator ReverseFindCacheData(CacheSet::reverse_iterator first,
                                                                  CacheSet::reverse_iterator last,
                                                                  const CACHE_DATA &entry);

} // namespace PVGRGRARENDER
