// Gradient and solid fills: colour computers, pixel converters, the gradient image and its
// drawing through the device's renderer.

#include "PvGrGraRender.h"

#include "KtCmColor.h"
#include "PvGrRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewImpl.h"
#include "PvKernel32.h"
#include "PvQtPainterWrapper.h"
#include "PvTagFillOutInfo.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <limits>
#include <new>
#include <vector>

#include "CGrPolygonRegion.h"

namespace PVGRGRARENDER {

// Paints a fill by clipping to its loops and then either copying a gradient image over the
// rectangle or filling it with the current brush. GraRender describes the fill as a CACHE_DATA,
// cuts the rectangle down to its visible part and looks for a matching cached image. Failing that,
// it has a converter turn each pixel into gradient coordinates and a colour computer turn those
// into a colour. Equal end colours mean a solid fill and produce no image. The image's handles
// belong to its PvGrDibData, so that object must live until the drawing is done.
CacheSet PvGrGraRender::m_sCacheDataSet;

namespace {

// The order is that of GRATYPE, since a position in this table is cast to the type and back. Each
// inverse form follows its plain form and so has an odd value, which GetGraClrComputer relies on
// to exchange the colours.
const char *const kGraTypeNames[] = {
        "LINEAR",           "INVLINEAR", "SPHERICAL",   "INVSPHERICAL", "HEMISPHERICAL",
        "INVHEMISPHERICAL", "CYLINDER",  "INVCYLINDER", "CURVED",       "INVCURVED"};

// Splits a colour whose red is in the lowest byte: 0x0000FF gives 255, 0, 0.
void setColorBytes(unsigned char out[3], unsigned int color)
{
    out[0] = static_cast<unsigned char>(color & 0xFF);
    out[1] = static_cast<unsigned char>(color >> 8 & 0xFF);
    out[2] = static_cast<unsigned char>(color >> 16 & 0xFF);
}

// The smallest and largest dot product of (d.x, d.y) with the extents' four corners.
void minMaxAlong(const KtGeExtents3d &extents, const KtGeVector3d &d, double &lo, double &hi)
{
    const KtGePoint3d &a = extents.minPoint();
    const KtGePoint3d &b = extents.maxPoint();
    const double xs[2] = {a.x, b.x};
    const double ys[2] = {a.y, b.y};
    lo = std::numeric_limits<double>::max();
    hi = -std::numeric_limits<double>::max();
    // For a box from (0, 0) to (4, 2) and d = (0.6, 0.8) the products are 0, 1.6, 2.4 and 4, so lo
    // is 0 and hi is 4. Any corner can be the extreme one, depending on the direction.
    for (double x : xs)
        for (double y : ys) {
            const double p = x * d.x + y * d.y;
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
}

// The same rounding as for the fill's extents, so -2.5 gives -3; the value must fit a LONG.
LONG graRoundHalfAway(double v)
{
    return static_cast<LONG>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

bool boxEmpty(const CGrDCRect &box)
{
    return box.left >= box.right || box.top >= box.bottom;
}

} // namespace

// ---- Images ------------------------------------------------------------------------------------

PvGrDibData::PvGrDibData() = default;

PvGrDibData::~PvGrDibData()
{
    release();
}

// The order matters: the painter works on the image and the image on the raw bits, so each goes
// before what it uses. The pointers are cleared, which lets makeBitmap and the destructor both
// call this.
void PvGrDibData::release()
{
    delete m_pPainter;
    m_pPainter = nullptr;
    delete m_pImage;
    m_pImage = nullptr;
    delete[] m_pBits;
    m_pBits = nullptr;
    m_width = m_height = 0;
}

// Returns 0 on success and -1 on failure, with both handles null then. The handles are this
// object's own painter and image, so they die with it or with the next makeBitmap. An earlier
// bitmap is dropped even if the new one fails.
int PvGrDibData::makeBitmap(HDC &dc, HBITMAP &bitmap, int width, int height, HDC)
{
    release();
    dc = nullptr;
    bitmap = nullptr;
    if (width <= 0 || height <= 0)
        return -1;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Four bytes are needed for each pixel, so the count is checked before the multiplication can
    // wrap round and give too small a buffer.
    if (pixels > std::numeric_limits<size_t>::max() / 4)
        return -1;
    m_pBits = new (std::nothrow) unsigned char[pixels * 4];
    if (!m_pBits)
        return -1;
    std::uint32_t *words = reinterpret_cast<std::uint32_t *>(m_pBits);
    // Every pixel starts as opaque black; those the converter rejects later keep this colour.
    std::fill(words, words + pixels, 0xFF000000u);
    m_width = width;
    m_height = height;
    // This QImage constructor does not copy the bits, so m_pBits has to outlive the image.
    m_pImage = new QImage(m_pBits, width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
    m_pPainter = new PvQtPainterWrapper;
    m_pPainter->setWrappedDevice(m_pImage);
    dc = m_pPainter;
    bitmap = m_pImage;
    return 0;
}

// ---- Colour computers --------------------------------------------------------------------------

CGraClrComputer::~CGraClrComputer() = default;

void CGraClrComputer::Blend(double wA, double wB, PvGrDibData &dib, int x, int y) const
{
    unsigned int channel[3];
    for (int i = 0; i < 3; ++i) {
        const double value = m_a[i] * wA + m_b[i] * wB;
        // Without the limits, a value above 255 would spill into the neighbouring channel when
        // shifted; the fraction is cut off.
        channel[i] = value > 255.0 ? 255u : (value < 0.0 ? 0u : static_cast<unsigned int>(value));
    }
    // Channel 0 is red, the lowest byte of the incoming colour but the third byte of the image's
    // ARGB word.
    dib.setPixel(x, y, 0xFF000000u | channel[0] << 16 | channel[1] << 8 | channel[2]);
}

bool CStdLinearGraClr::ComputeGraClr(double u, double, PvGrDibData &dib, int x, int y) const
{
    // The shifted form has no shape of its own: it is drawn as the plain linear gradient (its
    // grey overwrite would paint the whole fill black).
    const double t = (u + a) * k1;
    // With a = 50, k1 is 0.01: u = -50 gives t = 0 and pure m_a, u = 0 an even mix, and u = 50
    // pure m_b.
    Blend(1.0 - t, t, dib, x, y);
    return true;
}

// Pure m_b at the centre, passing to m_a with the square of the distance; from the radius outwards
// all is m_a. With a = 4 and b = 3, k1 is 16, so a point at distance 2 has wA = 4 / 16 = 0.25.
bool CStdSphereGraClr::ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const
{
    if (shifted) {
        u += p1;
        v += p2;
    }
    const double r2 = u * u + v * v;
    double wA = 1.0;
    double wB = 0.0;
    if (k1 > r2) {
        wA = r2 * k2;
        wB = 1.0 - wA;
    }
    Blend(wA, wB, dib, x, y);
    return true;
}

// The colour depends on u alone: m_b on the axis and m_a at both edges, growing with the square of
// t. In the shifted form the two sides have different slopes, because the axis is nearer to one
// edge.
bool CStdCylinderGraClr::ComputeGraClr(double u, double, PvGrDibData &dib, int x, int y) const
{
    double t;
    if (shifted) {
        const double s = u - p1;
        t = s > 0.0 ? s * k2 : -(s * k1);
    } else {
        t = std::fabs(u) * k2;
    }
    Blend(t * t, 1.0 - t * t, dib, x, y);
    return true;
}

// Points of equal f lie on parabolas and share a colour. With a = 10 and b = 20, k1 is 0.05 and k2
// is 0.025, so u = 10, v = -20 gives f = -15 and wA = 0.125. From f = b onwards the colour is m_a.
bool CStdParabolaGraClr::ComputeGraClr(double u, double v, PvGrDibData &dib, int x, int y) const
{
    if (shifted) {
        u += p1;
        v += p2;
    }
    const double f = k1 * u * u + v;
    double wA = 1.0;
    double wB = 0.0;
    if (b > f) {
        wA = (b + f) * k2;
        wB = 1.0 - wA;
    }
    Blend(wA, wB, dib, x, y);
    return true;
}

// Turns the caller's string into upper case in place, so it must be writable. "linear" becomes
// "LINEAR" and gives LINEAR; null or a name not in the table gives UNKNOWN.
GRATYPE StringToGraType(wchar_t *name)
{
    if (!name)
        return UNKNOWN;
    for (wchar_t *c = name; *c; ++c)
        *c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*c)));
    for (int i = 0; i < 10; ++i) {
        const char *n = kGraTypeNames[i];
        const wchar_t *c = name;
        while (*n && *c == static_cast<wchar_t>(*n)) {
            ++n;
            ++c;
        }
        // Both strings must end together, so neither a shortened name nor one with a tail matches.
        if (!*n && !*c)
            return static_cast<GRATYPE>(i);
    }
    return UNKNOWN;
}

// Gives null outside the table, UNKNOWN included as long as its value lies outside the named
// range.
const char *GraTypeToString(GRATYPE type)
{
    return type >= LINEAR && type <= INVCURVED ? kGraTypeNames[type] : nullptr;
}

// Returns a new computer that the caller must delete, or null for an unknown type. a and b are the
// half extents of the fill along and across the gradient; the constants set here let ComputeGraClr
// do without a division at each pixel.
CGraClrComputer *GetGraClrComputer(GRATYPE type, unsigned int color1, unsigned int color2, double a,
                                   double b, bool shifted)
{
    CGraClrComputer *c = nullptr;
    switch (type) {
    case LINEAR:
    case INVLINEAR:
        c = new CStdLinearGraClr;
        break;
    case SPHERICAL:
    case INVSPHERICAL:
        c = new CStdSphereGraClr;
        break;
    case HEMISPHERICAL:
    case INVHEMISPHERICAL:
        c = new CStdHemiSphereGraClr;
        break;
    case CYLINDER:
    case INVCYLINDER:
        c = new CStdCylinderGraClr;
        break;
    case CURVED:
    case INVCURVED:
        c = new CStdParabolaGraClr;
        break;
    default:
        return nullptr;
    }
    // Inverse types use the same formulas as their plain forms; only the end colours change
    // places.
    const bool exchanged = (type & 1) != 0;
    setColorBytes(c->m_a, exchanged ? color2 : color1);
    setColorBytes(c->m_b, exchanged ? color1 : color2);
    c->a = a;
    c->b = b;
    c->shifted = shifted;
    switch (type) {
    case LINEAR:
    case INVLINEAR:
        c->k1 = 1.0 / (2.0 * a);
        c->k2 = 0.5;
        break;
    case SPHERICAL:
    case INVSPHERICAL:
        // The radius is the larger half extent, kept as its square so that no root is needed at a
        // pixel.
        c->k1 = std::max(a, b) * std::max(a, b);
        c->k2 = 1.0 / c->k1;
        // The offsets are added to u and v, so the shifted centre lies at u = -a / 2, v = b / 2.
        c->p1 = 0.5 * a;
        c->p2 = -0.5 * b;
        c->p3 = 0.0;
        break;
    case HEMISPHERICAL:
    case INVHEMISPHERICAL:
        // Set whatever the caller asked for, because the offset p2 is needed in both forms: it
        // puts the centre on the edge v = -b. The caller's own shift shows in p1 only and moves
        // the centre to the corner u = -a.
        c->shifted = true;
        c->k1 = std::max(a, b) * std::max(a, b);
        c->k2 = 1.0 / c->k1;
        c->p1 = shifted ? a : 0.0;
        c->p2 = b;
        c->p3 = 0.0;
        // The radius becomes the larger of a and the full height 2b. With a = 3 and b = 2, k1 goes
        // from 9 to 16; with a = 10 and b = 2 it stays 100.
        if (2.0 * b > a) {
            c->k1 = 4.0 * b * b;
            c->k2 = 1.0 / (4.0 * b * b);
        }
        break;
    case CYLINDER:
    case INVCYLINDER:
        if (shifted) {
            // The axis lies at p1 = -a / 3, so the edges are 2a / 3 and 4a / 3 away, and each
            // slope brings t to 1 at its edge. With a = 30, u = 30 gives 40 * 0.025 = 1 and u =
            // -30 gives 20 * 0.05 = 1.
            c->k1 = 3.0 / (2.0 * a);
            c->k2 = 3.0 / (4.0 * a);
        } else {
            c->k1 = c->k2 = 1.0 / a;
        }
        c->p1 = -a / 3.0;
        break;
    default: // CURVED, INVCURVED
        // Chosen so that the parabola rises by b over a distance of 2a, which is the whole width
        // once p1 has moved the vertex to the edge u = -a.
        c->k1 = b / (4.0 * a * a);
        c->k2 = 1.0 / (2.0 * b);
        c->p1 = a;
        c->p2 = 0.0;
        c->p3 = 0.0;
        break;
    }
    return c;
}

// xorMode wins when both flags are set.
unsigned int GetPixOpCode(int highlight, int xorMode)
{
    if (xorMode)
        return 0x660046; // source invert
    if (highlight)
        return 0xC000CA; // merge copy
    return 0xCC0020;     // source copy
}

// Missing input leaves both colours 0, and a single colour fills both. Equal colours matter
// further on: they turn the gradient into a solid fill.
void GetDarkWhiteClr(PvTagFillOutInfo *info, unsigned int &color1, unsigned int &color2,
                     PvGsDeviceImpl *device)
{
    color1 = color2 = 0;
    if (!info || !device || !info->colors || info->colorCount <= 0)
        return;
    color1 = device->getRGBColor(info->colors[0].entityColor(), 0);
    color2 = info->colorCount > 1 ? device->getRGBColor(info->colors[1].entityColor(), 0) : color1;
}

void GetPrintLogicRect(HDC dc, CRect &rect)
{
    rect.left = 0;
    rect.top = 0;
    rect.right = GetDeviceCaps(dc, 110);
    rect.bottom = GetDeviceCaps(dc, 111);
}

bool MakeBmpHelper()
{
    return true;
}

void LPToDP_Rect(HDC, CRect &) {}

// ---- Converters --------------------------------------------------------------------------------

CPix2RegularConverter::~CPix2RegularConverter() = default;

double CPix2RegularConverter::GetXMax() const
{
    return m_xMax;
}

double CPix2RegularConverter::GetYMax() const
{
    return m_yMax;
}

bool CPix2RegularConverter::Init(const KtGeExtents3d &, double, const PvGrMatrix3d &)
{
    return true;
}

// For a plain rectangle in pixels, without a fill matrix. Only here and in the derived Init is the
// determinant found, since the base Init leaves it out.
CStdPix2RegularConverter::CStdPix2RegularConverter(const CRect &rect, double angle)
{
    const KtGeExtents3d extents(KtGePoint3d(rect.left, rect.top, 0.0),
                                KtGePoint3d(rect.right, rect.bottom, 0.0));
    CStdPix2RegularConverter::Init(extents, angle, PvGrMatrix3d());
    // The determinant of the system that splits an offset into its parts along the two axes. An
    // angle of 0 gives the axes (1, 0) and (0, 1) and a determinant of -1.
    const double det = m_direction.y * m_cross.x - m_direction.x * m_cross.y;
    m_invDeterminant = det != 0.0 ? 1.0 / det : 0.0;
}

// Finds the half extents of the box along the gradient and across it, the unit axes and the
// centre, all after the fill matrix. A box 4 wide and 2 high has half extents 2 and 1 at an angle
// of 0, and 1 and 2 at a right angle.
bool CStdPix2RegularConverter::Init(const KtGeExtents3d &extents, double angle,
                                    const PvGrMatrix3d &fillMatrix)
{
    KtGeVector3d d(std::cos(angle), std::sin(angle), 0.0);
    double lo = 0.0, hi = 0.0;
    minMaxAlong(extents, d, lo, hi);
    m_xMax = (hi - lo) / 2.0;
    KtGeVector3d c(-d.y, d.x, 0.0);
    minMaxAlong(extents, c, lo, hi);
    m_yMax = (hi - lo) / 2.0;
    const KtGePoint3d &mn = extents.minPoint();
    const KtGePoint3d &mx = extents.maxPoint();
    m_centre = KtGePoint3d((mn.x + mx.x) / 2.0, (mn.y + mx.y) / 2.0, mn.z);

    // The axes carry their half extents through the matrix, so the new lengths include its scale.
    // Normalising before the lengths are read would lose them.
    d = d * m_xMax;
    c = c * m_yMax;
    d.transformBy(fillMatrix.m_matrix);
    c.transformBy(fillMatrix.m_matrix);
    m_xMax = d.length();
    m_yMax = c.length();
    d.normalize();
    c.normalize();
    m_direction = d;
    m_cross = c;
    m_centre = fillMatrix * m_centre;
    return true;
}

bool CStdPix2RegularConverter::Init(const KtGeExtents3d &, double, KtGeVector3d, PvGsViewImpl *)
{
    return false;
}

// Solves offset = u * m_direction + v * m_cross, which also holds when the fill matrix has skewed
// the axes. Pixel rows grow downwards, so dy is taken the other way round. No limits are tested
// here.
bool CStdPix2RegularConverter::Pix2Regular(long x, long y, double &u, double &v) const
{
    const double dx = static_cast<double>(x) - m_centre.x;
    const double dy = m_centre.y - static_cast<double>(y);
    u = (m_cross.x * dy - m_cross.y * dx) * m_invDeterminant;
    v = (dx * m_direction.y - dy * m_direction.x) * m_invDeterminant;
    return true;
}

// Takes the renderer's model transform as it is at this moment; a later push or pop is not
// noticed. m_valid is set only if there are both a view and a renderer, because Pix2Regular uses
// the renderer without testing it.
CStdRpOcs2RegularConverter::CStdRpOcs2RegularConverter(const KtGeExtents3d &extents, double angle,
                                                       const PvGrMatrix3d &fillMatrix,
                                                       PvGsViewImpl *view, CDcModeManger *manager)
    : m_pManager(manager), m_pView(view)
{
    PvGsDeviceImpl *device = view ? view->getDevice() : nullptr;
    m_pRenderer = device ? device->getRenderer() : nullptr;
    if (view && m_pRenderer) {
        m_pixelToView = view->pixelToViewMatrix();
        m_viewFromWorld.m_matrix = view->viewingMatrix() * m_pRenderer->getModelTransform();
        m_viewFromWorld.analyse();
        m_valid = true;
    }
    // Has to come after m_viewFromWorld is set, since Init carries the axes and the centre through
    // it.
    CStdRpOcs2RegularConverter::Init(extents, angle, fillMatrix);
}

bool CStdRpOcs2RegularConverter::Init(const KtGeExtents3d &extents, double angle,
                                      const PvGrMatrix3d &fillMatrix)
{
    CStdPix2RegularConverter::Init(extents, angle, fillMatrix);
    const KtGeMatrix3d &m = m_viewFromWorld.m_matrix;
    KtGeVector3d d = m_direction;
    KtGeVector3d c = m_cross;
    // Two sets of axes go through the matrix: the long ones give the half extents in view units,
    // and the unit ones give the scale of the view along each axis.
    KtGeVector3d alongD = d * m_xMax;
    KtGeVector3d alongC = c * m_yMax;
    alongD.transformBy(m);
    alongC.transformBy(m);
    m_xMax = alongD.length();
    m_yMax = alongC.length();
    d.transformBy(m);
    c.transformBy(m);
    const double ld = d.length();
    const double lc = c.length();
    // Leads from view units back to the fill's own units. With a half extent of 5 and a view that
    // doubles lengths, m_xMax is 10 and m_scaleX is 0.5, so GetXMax answers 5 again.
    m_scaleX = ld > 0.0 ? 1.0 / ld : 0.0;
    m_scaleY = lc > 0.0 ? 1.0 / lc : 0.0;
    d.normalize();
    c.normalize();
    m_direction = d;
    m_cross = c;
    m_centre = m_viewFromWorld * m_centre;
    const double det = d.y * c.x - d.x * c.y;
    m_invDeterminant = det != 0.0 ? 1.0 / det : 0.0;
    if (det == 0.0)
        m_valid = false; // a fill seen edge-on has no pixels inside it
    return true;
}

// Takes the pixel to logical units, then to the view, and splits it along the axes there. False
// means there is no colour for this pixel, and u and v must then not be used.
bool CStdRpOcs2RegularConverter::Pix2Regular(long x, long y, double &u, double &v) const
{
    if (!m_valid)
        return false;
    KtGePoint3d q(static_cast<double>(x), static_cast<double>(y), 0.0);
    m_pRenderer->DPtoLP(q);
    q = m_pixelToView * q;
    const double dx = q.x - m_centre.x;
    const double dy = q.y - m_centre.y;
    u = (m_cross.x * dy - m_cross.y * dx) * m_invDeterminant;
    v = (dx * m_direction.y - dy * m_direction.x) * m_invDeterminant;
    // The limits are in view units, so this test has to come before the scaling below.
    if (std::fabs(u) > m_xMax || std::fabs(v) > m_yMax)
        return false;
    u *= m_scaleX;
    v *= m_scaleY;
    return true;
}

double CStdRpOcs2RegularConverter::GetXMax() const
{
    return m_xMax * m_scaleX;
}

double CStdRpOcs2RegularConverter::GetYMax() const
{
    return m_yMax * m_scaleY;
}

// ---- Mapping-mode keeper -----------------------------------------------------------------------

CDcModeManger::CDcModeManger(HDC dc, bool enable) : m_dc(dc), m_enable(enable)
{
    if (m_enable)
        set();
}

// Runs even if the constructor did not switch the mode; m_changed goes along with the saved state.
CDcModeManger::~CDcModeManger()
{
    ReCoverFromMMTEXT();
}

void CDcModeManger::set()
{
    // The fields filled here are those ReCoverFromMMTEXT later hands back, so they must not be
    // altered in between.
    SetToMMTEXT(m_dc, m_mode, m_changed, m_origin, m_viewportOrigin, m_extent, m_viewportExtent);
}

void CDcModeManger::ReCoverFromMMTEXT()
{
    ::ReCoverFromMMTEXT(m_dc, m_mode, m_changed, m_origin, m_viewportOrigin, m_extent,
                        m_viewportExtent);
}

void CDcModeManger::DpToOrgLP(tagPOINT *, int)
{
    ReCoverFromMMTEXT();
    set();
}

void CDcModeManger::DpToOrgLP(long &, long &)
{
    ReCoverFromMMTEXT();
    set();
}

void CDcModeManger::DpToOrgLP(CRect &)
{
    ReCoverFromMMTEXT();
    set();
}

void CDcModeManger::OrgLpToDP(tagPOINT *, int)
{
    ReCoverFromMMTEXT();
    set();
}

void CDcModeManger::OrgLpToDP(long &, long &)
{
    ReCoverFromMMTEXT();
    set();
}

void CDcModeManger::OrgLpToDP(CRect &)
{
    ReCoverFromMMTEXT();
    set();
}

// ---- Cache entries -----------------------------------------------------------------------------

CACHE_DATA::CACHE_DATA(PvTagFillOutInfo *info, PvGsDeviceImpl *device, unsigned int brushColor)
{
    if (info && info->isGradient()) {
        // This also changes info->gradientName to upper case.
        type = StringToGraType(info->gradientName);
        // A name outside the table has no computer and would come out black.
        if (type == UNKNOWN)
            type = LINEAR;
        shift = info->shift;
        angle = info->angle;
        GetDarkWhiteClr(info, color1, color2, device);
        // Equal colours produce no image, so the renderer's brush is set now: the solid polygon in
        // renderFill is drawn with it.
        if (color1 == color2 && device) {
            if (ITavoGrRenderer *renderer = device->getRenderer()) {
                renderer->setBrush(color1, 0);
                renderer->setPenColor(color1);
            }
        }
    } else {
        // Not a gradient: two equal colours lead to the solid path. The brush is not set here, so
        // the one already in the renderer does the filling.
        color1 = color2 = brushColor;
    }
}

CACHE_DATA::~CACHE_DATA()
{
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    delete image;
}

// Tells whether the image of one entry can serve for the other. Two solid fills of one colour
// match whatever their size or axes; gradients must agree in type, shift, colours, angle,
// proportions and axes.
bool CACHE_DATA::operator==(const CACHE_DATA &other) const
{
    if (color1 == color2 && other.color1 == color1 && other.color2 == color1)
        return true;
    KtGeTol tol;
    tol.setPointTol(1e-9);
    tol.setVectorTol(1e-9);
    if (type != other.type || shift != other.shift || color1 != other.color1
        || color2 != other.color2)
        return false;
    if (std::fabs(angle - other.angle) > 1e-10)
        return false;
    // An entry without height matches no gradient, which also keeps the divisions from failing.
    if (height == 0 || other.height == 0 || width / height != other.width / other.height)
        return false;
    return axisAlong.isEqualTo(other.axisAlong, tol) && axisAcross.isEqualTo(other.axisAcross, tol);
}

// Skips null entries and returns last when nothing matches. A caller may go on from the position
// after a match to find further ones.
CacheSet::reverse_iterator ReverseFindCacheData(CacheSet::reverse_iterator first,
                                                CacheSet::reverse_iterator last,
                                                const CACHE_DATA &entry)
{
    for (; first != last; ++first)
        if (*first && **first == entry)
            return first;
    return last;
}

// ---- One computation ---------------------------------------------------------------------------

PvGrGraRender::PvGrGraRender(HDC source) : m_sourceDc(source) {}

PvGrGraRender::~PvGrGraRender()
{
    delete m_pDib;
}

// Replaces any earlier image, so handles taken from it become invalid. On failure the image and
// both handles are null.
bool PvGrGraRender::Init(long width, long height)
{
    delete m_pDib;
    m_pDib = new PvGrDibData;
    // The size is tested as long before it is narrowed to int, where a larger value would be
    // changed.
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || m_pDib->makeBitmap(m_imageDc, m_bitmap, static_cast<int>(width),
                              static_cast<int>(height), m_sourceDc)
                   != 0) {
        delete m_pDib;
        m_pDib = nullptr;
        m_imageDc = nullptr;
        m_bitmap = nullptr;
        return false;
    }
    return true;
}

// Returns the image's bitmap, still owned by this object, or null if the colours are equal, the
// rectangle is empty or the memory is not there. rect is in device pixels, and its top left corner
// becomes pixel (0, 0) of the image.
HBITMAP PvGrGraRender::Render(CRect &rect, const CPix2RegularConverter *converter,
                              const CGraClrComputer *computer, const CRect *clip, bool &cacheable)
{
    cacheable = false;
    if (computer && computer->colorsEqual())
        return nullptr;
    // The differences are taken in long long, so that edges far apart cannot overflow.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    m_width = static_cast<int>(std::max(0LL, std::min<long long>(width, INT32_MAX)));
    m_height = static_cast<int>(std::max(0LL, std::min<long long>(height, INT32_MAX)));
    if (width <= 0 || height <= 0 || !Init(width, height))
        return nullptr;
    if (converter && computer) {
        for (long y = rect.top; y < rect.bottom; ++y)
            for (long x = rect.left; x < rect.right; ++x) {
                double u = 0.0, v = 0.0;
                // Rejected pixels stay opaque black, as makeBitmap left them.
                if (converter->Pix2Regular(x, y, u, v))
                    computer->ComputeGraClr(u, v, *m_pDib, static_cast<int>(x - rect.left),
                                            static_cast<int>(y - rect.top));
            }
    }
    // The clip rectangle does not limit the pixels computed above; its presence alone marks the
    // image as not to be kept.
    cacheable = clip == nullptr;
    return m_bitmap;
}

// Passes the image to the caller, who must delete it. The destructor then finds nothing to free,
// and the handles held here are cleared.
PvGrDibData *PvGrGraRender::takeDib()
{
    PvGrDibData *dib = m_pDib;
    m_pDib = nullptr;
    m_imageDc = nullptr;
    m_bitmap = nullptr;
    return dib;
}

// ---- Drawing a fill ----------------------------------------------------------------------------

namespace {

// Outlines the loops, clips to them (within the renderer's clip) and copies the image, or fills
// the rectangle with the current brush when there is none.
void renderFill(PvTagFillOutInfo *info, PvGsDeviceImpl *device, const CRect &rect, HDC imageDc,
                int width, int height, int highlight, int xorMode, CDcModeManger &,
                PvVector<KtGePoint3d *> &loops, PvVector<int> &loopCounts, HBITMAP image)
{
    ITavoGrRenderer *renderer = device->getRenderer();
    if (!renderer || !info->modelToDevice)
        return;
    PvGrRenderer *regionRenderer = dynamic_cast<PvGrRenderer *>(renderer);
    CGrPolygonRegion fillRegion(kPolygonRegion);
    CGrPolygonRegion saved(kPolygonRegion);

    const int loopCount = std::min(loops.length(), loopCounts.length());
    std::vector<tagPOINT> points;
    std::vector<unsigned int> counts;
    for (int i = 0; i < loopCount; ++i) {
        // A null loop or a negative count becomes an empty loop, so that counts and points stay in
        // step.
        const int n = loops[i] ? std::max(0, loopCounts[i]) : 0;
        counts.push_back(static_cast<unsigned int>(n));
        for (int k = 0; k < n; ++k) {
            const KtGePoint3d p = *info->modelToDevice * loops[i][k];
            points.push_back({graRoundHalfAway(p.x), graRoundHalfAway(p.y)});
        }
    }

    // The outline is drawn before the clip is set to the fill, so the fill's own region does not
    // cut it.
    const int oldWidth = renderer->setPenWidth(1);
    size_t offset = 0;
    for (unsigned int n : counts) {
        if (n > 0)
            renderer->polylineOut(points.data() + offset, static_cast<int>(n));
        offset += n;
    }
    renderer->setPenWidth(oldWidth);

    if (points.empty())
        return;
    // The region is built from the same rounded pixels as the outline, so the two agree.
    device->createRegion(&fillRegion, points.data(), counts.data(),
                         static_cast<unsigned int>(counts.size()), 1);
    CGrDCRect box;
    fillRegion.getRegionBox(box);
    if (boxEmpty(box))
        return;

    device->createRegionFromRect(&saved, 0, 0, 0, 0, 1);
    const int clipState = renderer->getClipRgn(static_cast<void *>(&saved));
    // Both regions are still in device pixels here, which the intersection needs; they are
    // converted to logical units only when handed to the renderer. Without an earlier clip the
    // fill's region is used whole.
    if (clipState == 1)
        fillRegion.clip(saved, kRegionAnd);
    fillRegion.getRegionBox(box);
    if (boxEmpty(box))
        return;

    if (regionRenderer)
        regionRenderer->DPtoLP(fillRegion);
    renderer->setClipRgn(static_cast<void *>(&fillRegion));
    if (image) {
        // The source context has to be known to the renderer before imageout copies from it.
        renderer->setImageDC(imageDc);
        // Source and target sizes may differ: a cached image is stretched to the rectangle.
        renderer->imageout(image, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, 0, 0, width, height, 1,
                           GetPixOpCode(highlight, xorMode));
    } else {
        const tagPOINT corners[4] = {{rect.left, rect.top},
                                     {rect.right, rect.top},
                                     {rect.right, rect.bottom},
                                     {rect.left, rect.bottom}};
        // The whole rectangle is painted with the current brush, and the clip region gives it the
        // shape of the loops.
        renderer->polygonOut(corners, 4, true);
    }
    // Puts back the clip found above, or removes the fill's clip if there was none, so later
    // drawing is not cut to this fill.
    if (clipState == 1) {
        if (regionRenderer)
            regionRenderer->DPtoLP(saved);
        renderer->setClipRgn(static_cast<void *>(&saved));
    } else {
        renderer->setClipRgn(static_cast<void *>(nullptr));
    }
}

// The part of the rectangle that can show: within the device and the renderer's clip region.
CRect visiblePart(const CRect &rect, PvGsDeviceImpl *device, ITavoGrRenderer *renderer,
                  CRect &deviceRect)
{
    int w = 0, h = 0;
    device->getSize(w, h);
    deviceRect = {0, 0, w, h};
    CRect out = {std::max(rect.left, deviceRect.left), std::max(rect.top, deviceRect.top),
                 std::min(rect.right, deviceRect.right), std::min(rect.bottom, deviceRect.bottom)};
    CGrPolygonRegion clip(kPolygonRegion);
    if (renderer->getClipRgn(static_cast<void *>(&clip)) == 1 && !clip.isNull()) {
        CGrDCRect box;
        clip.getRegionBox(box);
        // The box's right and bottom are the last covered pixels.
        out.left = static_cast<LONG>(std::max<long long>(out.left, box.left));
        out.top = static_cast<LONG>(std::max<long long>(out.top, box.top));
        // A box from 10 to 19 covers ten pixels, so the open right edge is 20.
        out.right = static_cast<LONG>(std::min<long long>(out.right, box.right + 1));
        out.bottom = static_cast<LONG>(std::min<long long>(out.bottom, box.bottom + 1));
    }
    // Parts that do not meet give crossed edges. A rectangle starting at 900 on a device 800 wide
    // ends as 900 to 900, and its width of 0 makes GraRender draw nothing.
    if (out.right < out.left)
        out.right = out.left;
    if (out.bottom < out.top)
        out.bottom = out.top;
    return out;
}

} // namespace

void GraRender(PvTagFillOutInfo *info, PvVector<KtGePoint3d *> &loops, PvVector<int> &loopCounts,
               PvGsDeviceImpl *device, KtGeExtents3d &extents, CRect &rect, unsigned int brushColor,
               int highlight, int xorMode, int erase, CacheSet *cache)
{
    if (loops.isEmpty() || loopCounts.isEmpty() || !info || !device)
        return;
    ITavoGrRenderer *renderer = device->getRenderer();
    if (!renderer)
        return;
    HDC dc = renderer->getHDC();
    const bool screenDc = dc == nullptr;
    // A context borrowed here has to be released on both ways out below.
    if (screenDc)
        dc = GetDC(nullptr);

    // rect is the caller's own object, so it comes back two pixels larger on each side.
    rect.left -= 2;
    rect.top -= 2;
    rect.right += 2;
    rect.bottom += 2;

    // Erasing paints the enlarged rectangle in the background colour, without regard to the loops,
    // and leaves that brush set.
    if (erase) {
        renderer->setBrush(device->getBackgroundColor() & 0xFFFFFF, 0);
        const tagPOINT corners[5] = {{rect.left, rect.top},
                                     {rect.right, rect.top},
                                     {rect.right, rect.bottom},
                                     {rect.left, rect.bottom},
                                     {rect.left, rect.top}};
        renderer->polygonOut(corners, 5, false);
        if (screenDc)
            ReleaseDC(nullptr, dc);
        return;
    }

    {
        // The enclosing block ends the manager's life before ReleaseDC, as its destructor still
        // works on dc. Being created with false, it leaves the mapping mode alone.
        CDcModeManger manager(dc, false);
        // Comes before the converter, which needs the entry's angle, and may set the renderer's
        // brush.
        auto entry = std::make_shared<CACHE_DATA>(info, device, brushColor);
        CStdRpOcs2RegularConverter converter(extents, entry->angle, info->fillMatrix, info->view,
                                             &manager);
        // Only the visible part is computed: a fill zoomed far beyond the window would
        // otherwise ask for an image of its whole device rectangle.
        CRect deviceRect;
        CRect drawn = visiblePart(rect, device, renderer, deviceRect);
        entry->width = static_cast<long long>(drawn.right) - drawn.left;
        entry->height = static_cast<long long>(drawn.bottom) - drawn.top;
        if (entry->width != 0 && entry->height != 0) {
            // Equality compares these axes, so they must be filled in before the cache is
            // searched.
            entry->axisAlong = converter.m_direction;
            entry->axisAcross = converter.m_cross;
            bool done = false;
            if (cache) {
                for (auto it = cache->rbegin(); it != cache->rend(); ++it) {
                    it = ReverseFindCacheData(it, cache->rend(), *entry);
                    if (it == cache->rend())
                        break;
                    CACHE_DATA &found = **it;
                    double r = 0.0;
                    // Measures along the longer side how much the cached image would be stretched.
                    if (entry->width < entry->height)
                        r = found.height ? double(entry->height) / double(found.height) : 0.0;
                    else
                        r = found.width ? double(entry->width) / double(found.width) : 0.0;
                    // A cached image 400 wide serves a fill 800 wide, r being 2, while one 1600
                    // wide gives 0.5 and is passed over; the search then goes on. A solid fill has
                    // no detail to lose, so any size will do.
                    if (entry->color1 == entry->color2 || (r > 0.8 && r < 4.0)) {
                        ++found.useCount;
                        renderFill(info, device, drawn, found.dc, int(found.width),
                                   int(found.height), highlight, xorMode, manager, loops,
                                   loopCounts, found.bitmap);
                        done = true;
                        break;
                    }
                }
            }
            if (!done) {
                CGraClrComputer *computer = GetGraClrComputer(
                        entry->type, entry->color1, entry->color2, converter.GetXMax(),
                        converter.GetYMax(), entry->shift != 0);
                PvGrGraRender render(dc);
                bool cacheable = false;
                HBITMAP image = render.Render(drawn, &converter, computer, &deviceRect, cacheable);
                const bool colorsDiffer = entry->color1 != entry->color2;
                delete computer;
                // A null image has two meanings. With equal colours it asks for the solid polygon;
                // with different ones the image could not be made, and nothing is drawn.
                if (image || !colorsDiffer) {
                    renderFill(info, device, drawn, render.imageDc(), render.width(),
                               render.height(), highlight, xorMode, manager, loops, loopCounts,
                               image);
                    if (image && cacheable && cache) {
                        // The handles are copied before takeDib, which clears those in render.
                        // From here on the entry owns the image.
                        entry->dc = render.imageDc();
                        entry->bitmap = image;
                        entry->image = render.takeDib();
                        ++entry->useCount;
                        cache->insert(entry);
                        // After an insertion at most four entries remain: the fifth pushes out the
                        // first in the set's own order.
                        if (cache->size() >= 5)
                            cache->erase(cache->begin());
                    }
                }
            }
        }
    }
    if (screenDc)
        ReleaseDC(nullptr, dc);
}

} // namespace PVGRGRARENDER
