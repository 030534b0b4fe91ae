// The drawing cursor: its type table, the state wrapper of its shapes, the pick box and the
// cross-hair.

#include "TavoCursor.h"

#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "PvUser32.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Paints the drawing cursor over the active view in colours combined with the background, so that
// painting the same shape again removes it. TavoCursor::draw picks a handler from a table by
// cursor type; the handler places the pick box or the cross-hair at the screen point and passes it
// to the graphics. TavoCursorDrawable::draw sets a fixed pen round the shape's own subDraw and
// restores the old one. The cross-hair keeps offsets relative to the cursor and rebuilds them only
// after invalidateCursor has marked them stale.
constexpr double kCursorAxisTolerance = 1e-10;
constexpr double kCursorPi = 3.14159265358979323846;

// A coordinate truncated to whole pixels and kept well inside the 32-bit range, so that adding
// a position or an offset to it cannot overflow.
LONG cursorPixel(double value)
{
    // fmin and fmax return the other operand when one is NaN, so a NaN would leave the clamp below
    // as a limit, far off screen.
    if (std::isnan(value))
        return 0;
    // The limit is 536870911, so the sum of two clamped values, at most 1073741822, still fits.
    // Infinities end at the limits; -2.7 gives -2.
    constexpr double kLimit = double(std::numeric_limits<std::int32_t>::max() / 4);
    return static_cast<LONG>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

LONG cursorAdd(LONG a, LONG b)
{
    return cursorPixel(double(a) + double(b));
}

// Reads the system variable name into value; false when there is no such variable or it cannot
// be read.
bool cursorReadVar(const wchar_t *name, resbuf &value)
{
    const PvSysvarLink *row = tavoFindSysvar(name);
    return row && tavoGetSysvar(row, &value, false) == RTNORM;
}

// An integer system variable, or fallback when it cannot be read as one.
int cursorIntVar(const wchar_t *name, int fallback)
{
    resbuf value{};
    if (!cursorReadVar(name, value))
        return fallback;
    switch (value.restype) {
    case RTSHORT:
        return value.resval.rint;
    case RTLONG:
        return int(value.resval.rlong);
    default:
        return fallback;
    }
}

double cursorRealVar(const wchar_t *name, double fallback)
{
    resbuf value{};
    if (!cursorReadVar(name, value))
        return fallback;
    if (value.restype == RTREAL || value.restype == RTANG)
        return std::isfinite(value.resval.rreal) ? value.resval.rreal : fallback;
    return fallback;
}

// Accepts only a 3D point with three finite components; otherwise the fallback replaces the whole
// vector. The length is not checked, so a zero vector passes through and callers that need a
// direction must test for it.
KtGeVector3d cursorVectorVar(const wchar_t *name, const KtGeVector3d &fallback)
{
    resbuf value{};
    if (!cursorReadVar(name, value) || value.restype != RT3DPOINT)
        return fallback;
    const KtGeVector3d v(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return fallback;
    return v;
}

// Whether the registry-backed switch name reads as non-zero.
bool cursorRegSwitch(const wchar_t *name)
{
    resbuf value{};
    if (!tavoGetRegVarValue(name, &value))
        return false;
    // Unlike cursorIntVar, a real counts here too: 0.5 reads as on.
    switch (value.restype) {
    case RTSHORT:
        return value.resval.rint != 0;
    case RTLONG:
        return value.resval.rlong != 0;
    case RTREAL:
        return value.resval.rreal != 0.0;
    default:
        return false;
    }
}

// Two of the components are zero.
bool cursorAlongAxis(const KtGeVector3d &v)
{
    // Summing magnitudes ignores the sign: (0, 0, -1) passes on the first line, (0.6, 0.8, 0)
    // fails all three. A zero vector passes as well.
    return std::fabs(v.x) + std::fabs(v.y) <= kCursorAxisTolerance
           || std::fabs(v.y) + std::fabs(v.z) <= kCursorAxisTolerance
           || std::fabs(v.x) + std::fabs(v.z) <= kCursorAxisTolerance;
}

// Lengthens the hair from q to p on its positive side: p grows by a fifth of the difference,
// then q by a fifth of the new difference (each increment truncated first when whole).
void cursorStretch(KtGePoint3d &p, KtGePoint3d &q, bool whole)
{
    // The magnitude makes both ends move toward positive coordinates, whichever end is larger.
    auto grow = [whole](double d) {
        const double step = 0.2 * d;
        return std::fabs(whole ? std::trunc(step) : step);
    };
    // With p.x = 10 and q.x = -10, p grows by 0.2 * 20 = 4 to 14, then q by 0.2 * 24 = 4.8 to
    // -5.2; with whole set q grows by 4 to -6. The q lines must come second, since they measure
    // from the grown p.
    p.x += grow(p.x - q.x);
    p.y += grow(p.y - q.y);
    p.z += grow(p.z - q.z);
    q.x += grow(p.x - q.x);
    q.y += grow(p.y - q.y);
    q.z += grow(p.z - q.z);
}

// The screen offset of the UCS point ucs from the screen point centre.
tagPOINT cursorScreenOffset(const ITavoViewport &viewport, const KtGePoint3d &ucs,
                            const KtGePoint3d &centre)
{
    // Only the difference is truncated: 10.2 - 2.9 gives 7, where truncating each point first
    // would give 8.
    const KtGePoint3d s = viewport.ucs2scs(ucs);
    return tagPOINT{cursorPixel(s.x - centre.x), cursorPixel(s.y - centre.y)};
}

} // namespace

// ---------------------------------------------------------------------------------------------

TavoCursorDrawable::TavoCursorDrawable() = default;

TavoCursorDrawable::~TavoCursorDrawable() = default;

const ITavoGsView *TavoCursorDrawable::viewport() const
{
    return m_view;
}

// Restores the pen after subDraw, so a shape may change the colour freely. Returns subDraw's
// result, which the shapes here set to 2 for something drawn and 0 for nothing.
int TavoCursorDrawable::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                             ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return 0;
    m_savedDrawMode = renderer->setDrawMode(renderer->drawMode() | 2u);
    m_savedColor = renderer->setStrockColor(0xFFFFFFu);
    m_savedLineType = renderer->setStrockLineType(0);
    m_savedLineWidth = renderer->setStrockLineWidth(1);
    const int result = subDraw(view, viewport, renderer);
    (void)renderer->setDrawMode(m_savedDrawMode);
    (void)renderer->setStrockColor(m_savedColor);
    (void)renderer->setStrockLineType(m_savedLineType);
    (void)renderer->setStrockLineWidth(m_savedLineWidth);
    return result;
}

// Has to run before the shape is drawn, because deviceRect and the cross-hair's regeneration work
// on the m_gsView stored here.
void TavoCursorDrawable::place(KtGsView *gsView, const ITavoGsView *view, int x, int y)
{
    m_gsView = gsView;
    m_view = view;
    m_x = cursorPixel(x);
    m_y = cursorPixel(y);
}

bool TavoCursorDrawable::deviceRect(KtGsDCRect &rect) const
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics || !m_gsView)
        return false;
    if (!graphics->viewDeviceRect(m_gsView, rect))
        return false;
    // The corners may arrive in either order; sorting them lets callers use plain less-than tests.
    if (rect.m_min.x > rect.m_max.x)
        std::swap(rect.m_min.x, rect.m_max.x);
    if (rect.m_min.y > rect.m_max.y)
        std::swap(rect.m_min.y, rect.m_max.y);
    return true;
}

// p1 must hold the smaller coordinates and p2 the larger. An unknown rectangle counts as excluded.
// Touching the edge does not: with a rectangle from 0 to 800, p1.x = 800 is still in and 801 is
// out.
bool TavoCursorDrawable::excluded(const tagPOINT &p1, const tagPOINT &p2) const
{
    KtGsDCRect rect;
    if (!deviceRect(rect))
        return true;
    return p1.x > rect.m_max.x || p1.y > rect.m_max.y || rect.m_min.x > p2.x || rect.m_min.y > p2.y;
}

// ---------------------------------------------------------------------------------------------

TavoCursorTargetBox::TavoCursorTargetBox()
{
    setHalfSize(8);
}

TavoCursorTargetBox::~TavoCursorTargetBox() = default;

void TavoCursorTargetBox::setHalfSize(int h)
{
    // A negative size is let through and mirrors the corners, which subDraw allows for.
    h = std::clamp(h, -65536, 65536);
    m_halfSize = h;
    m_boxPoints[0] = tagPOINT{-h, -h};
    m_boxPoints[1] = tagPOINT{-h, h};
    m_boxPoints[2] = tagPOINT{h, h};
    m_boxPoints[3] = tagPOINT{h, -h};
    m_boxPoints[4] = tagPOINT{-h, -h};
}

int TavoCursorTargetBox::subDraw(const ITavoGsView *, const ITavoViewport *,
                                 ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return 0;
    tagPOINT points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = tagPOINT{cursorAdd(m_boxPoints[i].x, m_x), cursorAdd(m_boxPoints[i].y, m_y)};
    // Points 0 and 2 are opposite corners; minimum and maximum give excluded the order it needs
    // even for a negative half size.
    const tagPOINT low{std::min(points[0].x, points[2].x), std::min(points[0].y, points[2].y)};
    const tagPOINT high{std::max(points[0].x, points[2].x), std::max(points[0].y, points[2].y)};
    if (excluded(low, high))
        return 0;
    (void)renderer->polyline(points, 5);
    return 2;
}

// ---------------------------------------------------------------------------------------------

TavoCursorCrossHair::TavoCursorCrossHair()
{
    m_line3[0] = tagPOINT{0, 0};
    m_line3[1] = tagPOINT{0, 0};
    setCrossLen(80);
}

TavoCursorCrossHair::~TavoCursorCrossHair() = default;

void TavoCursorCrossHair::setCrossLen(int n)
{
    // n is the whole length: 80 and 81 both give 40 on either side. Values below 2, negative ones
    // included, give 1, so the hair keeps some length.
    const int a = n >= 2 ? n / 2 : 1;
    m_halfLength = a;
    m_line1[0] = tagPOINT{-a, 0};
    m_line1[1] = tagPOINT{a, 0};
    m_line2[0] = tagPOINT{0, -a};
    m_line2[1] = tagPOINT{0, a};
}

const tagPOINT *TavoCursorCrossHair::line(int i) const
{
    switch (i) {
    case 0:
        return m_line1;
    case 1:
        return m_line2;
    case 2:
        return m_line3;
    default:
        return nullptr;
    }
}

std::uint32_t TavoCursorCrossHair::lineColor(int i) const
{
    switch (i) {
    case 0:
        return m_line1Color;
    case 1:
        return m_line2Color;
    case 2:
        return m_line3Color;
    default:
        return 0;
    }
}

// Builds the three hairs in UCS coordinates, projects them to the screen and keeps only their
// offsets from the centre, together with the colours and the flags m_show3d and m_tinted that
// subDraw branches on. Without graphics, view or viewport it works from defaults.
void TavoCursorCrossHair::regenerate(KtGsView *gsView, const ITavoViewport *viewport)
{
    static const ITavoViewport kIdentityViewport;
    const ITavoViewport &vp = viewport ? *viewport : kIdentityViewport;

    // SNAPSTYL, SNAPISOPAIR and SNAPANG are settings of the view, asked of the graphics.
    TavoGraphics *graphics = tavoGetActiveGraphics();
    const int snapStyle = graphics && gsView ? graphics->snapStyle(gsView) : 0;
    const int isoPair = graphics && gsView ? graphics->snapIsoPair(gsView) : 0;
    double snapAngle = graphics && gsView ? graphics->snapAngle(gsView) : 0.0;
    if (!std::isfinite(snapAngle))
        snapAngle = 0.0;
    const int cursorSize = cursorIntVar(L"CURSORSIZE", 7);
    const int tileMode = cursorIntVar(L"TILEMODE", 1);
    const KtGeVector3d yDir = cursorVectorVar(L"UCSYDIR", KtGeVector3d::kYAxis);
    const KtGeVector3d xDir = cursorVectorVar(L"UCSXDIR", KtGeVector3d::kXAxis);
    const KtGeVector3d viewDir = cursorVectorVar(L"VIEWDIR", KtGeVector3d::kZAxis);

    // The isometric planes: the X hair turned by angleA, the Y hair by angleB.
    double angleA = 0.0;
    double angleB = 0.0;
    // Added to the hairs' own directions, pair 0 puts X at 150 and Y at 90 degrees, pair 1 at 150
    // and 90 - 60 = 30, pair 2 at 30 and 90. The range test also guards the table index.
    if (snapStyle == 1 && isoPair >= 0 && isoPair <= 2) {
        static const double kA[3] = {150.0, 150.0, 30.0};
        static const double kB[3] = {0.0, -60.0, 0.0};
        angleA = kA[isoPair] * kCursorPi / 180.0;
        angleB = kB[isoPair] * kCursorPi / 180.0;
    }

    const bool flatAngle = std::fabs(snapAngle) <= kCursorAxisTolerance;
    // A plan view of an axis-aligned UCS, say VIEWDIR (0, 0, 1) and UCSXDIR (1, 0, 0), gives
    // false. Tilting either gives true, unless the snap angle is not zero.
    m_show3d = flatAngle && !(cursorAlongAxis(viewDir) && cursorAlongAxis(xDir));
    m_tinted = cursorRegSwitch(tileMode != 0 ? L"_PV_USECROSSTAIN" : L"_PV_PSUSECROSSTAIN");

    const bool modelSpace = tileMode != 0;
    const std::uint32_t cross =
            (graphics ? graphics->getUseCrossColor(modelSpace) : 0xFFFFFFu) & 0xFFFFFFu;
    const std::uint32_t bk = (graphics ? graphics->getBKGColor(modelSpace) : 0u) & 0xFFFFFFu;
    // Inverting through this mask turns the background into the wanted colour: 0x202020 and
    // 0xFF0000 give 0xDF2020, and 0x202020 ^ 0xDF2020 is 0xFF0000 again. Equal colours give 0,
    // which would change no pixel.
    const std::uint32_t mask = bk ^ cross;
    m_plainColor = (bk == cross) ? 0xFFFFFFu : mask;

    // World units per pixel, from the view's field and its height on the device.
    const int display = std::max(GetSystemMetrics(16), GetSystemMetrics(17));
    // Kept when the device height or the field is unusable. A field of 200 units on 800 pixels
    // gives 0.25.
    double upp = 1.0;
    KtGsDCRect rect;
    if (graphics && gsView && graphics->viewDeviceRect(gsView, rect)) {
        const double height = std::fabs(double(rect.m_max.y) - double(rect.m_min.y));
        const double field = graphics->viewFieldHeight(gsView);
        if (height > 0.0 && field > 0.0 && std::isfinite(field))
            upp = field / height;
    }
    // The distance from the centre to one end. With a display of 1920 and one unit per pixel, size
    // 7 gives 1920 * 0.07 * 0.5 = 67.2. Size 100 gives 5760 instead of the formula's 960, so that
    // in a flat view the hairs reach past the edges wherever the cursor stands.
    const double length = cursorSize == 100
                                  ? double(display) * upp * 3.0
                                  : double(display) * (double(cursorSize) * upp / 100.0) * 0.5;

    const KtGePoint3d origin = vp.scs2ucs(KtGePoint3d(0.0, 0.0, 0.0));
    const KtGeMatrix3d m1 = KtGeMatrix3d::rotation(angleA, KtGeVector3d::kZAxis, origin);
    const KtGeMatrix3d m2 = KtGeMatrix3d::rotation(angleB, KtGeVector3d::kZAxis, origin);
    const KtGeMatrix3d m3 = KtGeMatrix3d::rotation(snapAngle, KtGeVector3d::kZAxis, origin);
    // The rotations share axis and centre, so their angles add: pair 0 with a snap angle of 15
    // degrees puts the X hair at 165.
    const KtGeMatrix3d xCarry = m1 * m3;
    const KtGeMatrix3d yCarry = m2 * m3;

    KtGePoint3d x1 = xCarry * (origin + KtGeVector3d(length, 0.0, 0.0));
    KtGePoint3d x2 = xCarry * (origin - KtGeVector3d(length, 0.0, 0.0));
    KtGePoint3d y1 = yCarry * (origin + KtGeVector3d(0.0, length, 0.0));
    KtGePoint3d y2 = yCarry * (origin - KtGeVector3d(0.0, length, 0.0));
    if (m_show3d && snapStyle == 0) {
        cursorStretch(x1, x2, false);
        cursorStretch(y1, y2, false);
    }
    // With a snap style other than 0 both ends stay at the centre, and the third hair has no
    // length.
    KtGePoint3d z1 = origin;
    KtGePoint3d z2 = origin;
    if (snapStyle == 0) {
        z1 = origin + KtGeVector3d(0.0, 0.0, length);
        z2 = origin - KtGeVector3d(0.0, 0.0, length);
        if (m_show3d)
            cursorStretch(z1, z2, true);
    }

    // The offsets are taken from where o itself lands: the screen origin in a plan view, but
    // not always in a 3D view, where o lies on the UCS plane and the screen point it came from
    // need not.
    const KtGePoint3d centre = vp.ucs2scs(origin);
    m_line1[0] = cursorScreenOffset(vp, x1, centre);
    m_line1[1] = cursorScreenOffset(vp, x2, centre);
    m_line2[0] = cursorScreenOffset(vp, y1, centre);
    m_line2[1] = cursorScreenOffset(vp, y2, centre);
    m_line3[0] = cursorScreenOffset(vp, z1, centre);
    m_line3[1] = cursorScreenOffset(vp, z2, centre);

    // Equal colours would make the hairs invisible: they invert the screen as the box does.
    const std::uint32_t hair = mask != 0 ? mask : m_plainColor;
    m_line1Color = m_line2Color = m_line3Color = hair;
    // Combined with the background, these come out as 0x0000FF, 0x00FF00 and 0xFF0000. The tint
    // switch forces them; otherwise they need TILEMODE 1, a zero snap angle, and either a snap
    // style or the 3D form.
    if (m_tinted || (flatAngle && tileMode == 1 && (snapStyle != 0 || m_show3d))) {
        m_line1Color = bk ^ 0x0000FFu;
        m_line2Color = bk ^ 0x00FF00u;
        m_line3Color = bk ^ 0xFF0000u;
    }
}

int TavoCursorCrossHair::subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                                 ITavoScreenRenderer *renderer)
{
    if (!renderer)
        return 0;
    // Sizes, directions and colours stay cached until invalidateCursor sets the flag again; a
    // changed system variable does not reshape the hairs before that.
    if (m_regenPending) {
        regenerate(m_gsView, viewport);
        m_regenPending = false;
    }
    auto atCursor = [this](const tagPOINT *offsets, tagPOINT *out) {
        for (int i = 0; i < 2; ++i)
            out[i] = tagPOINT{cursorAdd(offsets[i].x, m_x), cursorAdd(offsets[i].y, m_y)};
    };
    tagPOINT hair1[2];
    tagPOINT hair2[2];
    tagPOINT hair3[2];
    atCursor(m_line1, hair1);
    atCursor(m_line2, hair2);
    atCursor(m_line3, hair3);

    int result = 0;
    KtGsDCRect rect;
    // The cursor must lie strictly inside. On the edge itself the hairs are left out, though the
    // box below can still appear, as it runs its own overlap test.
    if (deviceRect(rect) && rect.m_min.x < m_x && m_x < rect.m_max.x && rect.m_min.y < m_y
        && m_y < rect.m_max.y) {
        TavoGraphics *graphics = tavoGetActiveGraphics();
        const int snapStyle = graphics && m_gsView ? graphics->snapStyle(m_gsView) : 0;
        if (snapStyle != 0 || m_show3d || m_tinted) {
            (void)renderer->setStrockColor(m_line1Color);
            (void)renderer->polyline(hair1, 2);
            (void)renderer->setStrockColor(m_line2Color);
            (void)renderer->polyline(hair2, 2);
            (void)renderer->setStrockColor(m_line3Color);
            (void)renderer->polyline(hair3, 2);
        } else {
            (void)renderer->setStrockColor(m_plainColor);
            // Seen straight along an axis, that axis's hair shrinks to a point, so the other two
            // are drawn. The second half of each test keeps a zero vector from matching; it gets
            // the X and Y hairs.
            const KtGeVector3d viewDir = cursorVectorVar(L"VIEWDIR", KtGeVector3d::kZAxis);
            const bool alongX = std::fabs(viewDir.y) + std::fabs(viewDir.z) <= kCursorAxisTolerance
                                && std::fabs(viewDir.x) > kCursorAxisTolerance;
            const bool alongY = std::fabs(viewDir.x) + std::fabs(viewDir.z) <= kCursorAxisTolerance
                                && std::fabs(viewDir.y) > kCursorAxisTolerance;
            if (alongX) {
                (void)renderer->polyline(hair2, 2);
                (void)renderer->setStrockColor(m_line3Color);
                (void)renderer->polyline(hair3, 2);
            } else if (alongY) {
                (void)renderer->polyline(hair1, 2);
                (void)renderer->setStrockColor(m_line3Color);
                (void)renderer->polyline(hair3, 2);
            } else {
                (void)renderer->polyline(hair1, 2);
                (void)renderer->polyline(hair2, 2);
            }
        }
        (void)renderer->setStrockColor(0xFFFFFFu);
        result = 2;
    }
    if (m_drawBox) {
        const std::uint32_t old = renderer->setStrockColor(m_plainColor);
        // The qualified name selects the base class's box drawing; without it this method would
        // call itself.
        const int box = TavoCursorTargetBox::subDraw(view, viewport, renderer);
        (void)renderer->setStrockColor(old);
        if (box != 0)
            result = 2;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------

TavoCursor::TavoCursor()
    : m_drawFunctions{&TavoCursor::drawNothing,
                      &TavoCursor::drawCrossHire,
                      &TavoCursor::drawArrow,
                      &TavoCursor::drawHand,
                      &TavoCursor::drawEntSelect,
                      &TavoCursor::drawNoRectCrossHire,
                      &TavoCursor::drawCrossHireWithRect,
                      &TavoCursor::drawNotRotated,
                      &TavoCursor::drawForceRotate,
                      &TavoCursor::drawRotatedCrossHair,
                      &TavoCursor::drawRotatedCrossHair,
                      &TavoCursor::drawRect,
                      &TavoCursor::drawTargetBox,
                      &TavoCursor::drawInvisible,
                      &TavoCursor::drawParallelogram,
                      &TavoCursor::drawEntSelectNoPerp,
                      &TavoCursor::drawDialogue,
                      &TavoCursor::drawWindowPop,
                      &TavoCursor::drawPkfirstOrGrips,
                      &TavoCursor::drawUseCursel}
{
    // The table above is indexed by the numeric cursor type, so its order must follow the type
    // values. The handlers replace these half sizes before they draw a box.
    m_pickBox.setHalfSize(8);
    m_crossHair.setHalfSize(8);
    m_crossHair.setCrossLen(80);
}

TavoCursor::~TavoCursor() = default;

void TavoCursor::invalidateCursor()
{
    // The rebuild waits for the next drawing, when the view and viewport are known, so several
    // calls in between cost one rebuild.
    m_crossHair.setRegenPending(true);
}

// Erasing paints the same shape over itself, so the caller must pass the position of the preceding
// drawing.
void TavoCursor::draw(int x, int y, bool erase)
{
    const int type = int(m_cursorType);
    // Guards the table index used below; type 0 also ends here.
    if (type <= 0 || type >= kTypeCount)
        return;
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return;
    KtGsView *view = graphics->activeGsView();
    if (!view)
        return;
    bool inside = false;
    const KtGePoint2d viewPoint = graphics->screenToView(view, x, y, inside);
    int sx = x;
    int sy = y;
    graphics->viewToScreen(view, viewPoint, sx, sy);
    if (!inside || !graphics->pointInViewport(view, KtGePoint2d(double(x), double(y)))) {
        // Only the system pointer's type falls back to the arrow; m_cursorType keeps the requested
        // type for when the point is inside again.
        m_sysCursorType = kArrow;
        return;
    }
    // Set before the editing check, so the system pointer type follows even while graphic editing
    // suppresses the painting.
    m_sysCursorType = m_cursorType;
    if (graphics->isGraphicEditing())
        return;
    if (erase) {
        // Erasing a cursor that is not on screen would make one appear; m_drawn prevents that, so
        // a second erase in a row does nothing.
        if (m_drawn) {
            (this->*m_drawFunctions[type])(sx, sy);
            m_drawn = false;
        }
    } else {
        m_drawn = true;
        (this->*m_drawFunctions[type])(sx, sy);
    }
}

void TavoCursor::drawCrossHairShape(int x, int y, bool drawBox, int halfSize)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!view)
        return;
    // One object serves the different cross-hair types, so position and box flag are set anew for
    // each drawing. The half size is left alone without a box, where it is not read.
    m_crossHair.place(view, graphics->shortTermView(view), x, y);
    m_crossHair.setDrawBox(drawBox);
    if (drawBox)
        m_crossHair.setHalfSize(std::max(halfSize, 2));
    (void)graphics->drawShortTermDrawable(view, &m_crossHair);
}

void TavoCursor::drawCrossHire(int x, int y)
{
    drawCrossHairShape(x, y, true, cursorIntVar(L"PICKBOX", 3));
}

void TavoCursor::drawEntSelect(int x, int y)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (!view)
        return;
    m_pickBox.place(view, graphics->shortTermView(view), x, y);
    // Values below 2 are raised to 2, so the box is at least 4 pixels a side.
    m_pickBox.setHalfSize(std::max(cursorIntVar(L"PICKBOX", 3), 2));
    (void)graphics->drawShortTermDrawable(view, &m_pickBox);
}

void TavoCursor::drawNoRectCrossHire(int x, int y)
{
    drawCrossHairShape(x, y, false, 2);
}

void TavoCursor::drawRotatedCrossHair(int x, int y)
{
    drawCrossHairShape(x, y, false, 2);
}

void TavoCursor::drawCrossHireWithRect(int x, int y)
{
    // The mask drops bit 0x4000: OSMODE 0x4000 alone gives no box, while 0x4001 still gives one.
    // Unreadable variables count as 0 and give a plain cross-hair.
    const bool box = cursorIntVar(L"APBOX", 0) == 1 && (cursorIntVar(L"OSMODE", 0) & 0x3FFF) != 0;
    drawCrossHairShape(x, y, box, cursorIntVar(L"APERTURE", 10));
}

// draw turns type 0 away before the lookup, so this entry serves to keep the later table indices
// in step with the types.
void TavoCursor::drawNothing(int, int) {}

void TavoCursor::drawArrow(int, int) {}

void TavoCursor::drawHand(int, int) {}

void TavoCursor::drawNotRotated(int, int) {}

void TavoCursor::drawForceRotate(int, int) {}

void TavoCursor::drawRect(int, int) {}

void TavoCursor::drawTargetBox(int, int) {}

void TavoCursor::drawInvisible(int, int) {}

void TavoCursor::drawParallelogram(int, int) {}

void TavoCursor::drawEntSelectNoPerp(int, int) {}

void TavoCursor::drawDialogue(int, int) {}

void TavoCursor::drawWindowPop(int, int) {}

void TavoCursor::drawPkfirstOrGrips(int, int) {}

void TavoCursor::drawUseCursel(int, int) {}

void TavoCursor::drawCrossHairNoRotate(int, int) {}
