/*
 * Draws snap markers as small pixel figures at a position in the drawing. Most marker classes
 * build their polylines once, in generate(), as whole-pixel offsets from the centre, so drawing
 * has only to convert m_position to the screen and add the offsets. draw() runs beginDraw(),
 * subDraw() and restore() in that order. Between the first and the last, m_colour and m_thickness
 * hold the renderer's earlier pen values instead of the marker's, so code that reads them depends
 * on when it runs.
 */
#include "TavoOSnapMarkDrawable.h"

#include "ITavoConfigDataManager.h"
#include "ITavoScreenRenderer.h"
#include "ITavoViewport.h"
#include "KtArray.h"
#include "KtGeCircArc2d.h"
#include "KtGePoint2d.h"
#include "TavoUserPreference.h"

#include <cmath>
#include <utility>

#include "OrelInterfaceGetters.h"

namespace {

// Screen positions beyond this many pixels are not drawn: they lie far outside any window and
// would not fit the renderer's 32-bit points once the figure is added.
constexpr double kMarkMaxPixel = 1.0e9;

// The colour word the renderer takes (0x00BBGGRR) for the palette's RGB (0xRRGGBB).
unsigned int markRendererColour(int rgb)
{
    // The mask drops anything above the 24 colour bits. Red and blue then change places while
    // green stays: 0xFF8000 becomes 0x0080FF.
    const unsigned int value = static_cast<unsigned int>(rgb) & 0x00FFFFFFu;
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

// The preferred marker colour for the renderer; black without configuration.
unsigned int markPreferredColour()
{
    ITavoConfigDataManager *manager = getConfigDataManager();
    if (!manager)
        return 0u;
    return markRendererColour(manager->NRS_RGBFromIndexColor(tavoGetUserPreference().markerColor));
}

// Gives a braced point list the Polyline type, so that a figure reads as a list of polylines
// rather than of points.
TavoOSnapMarkDrawable::Polyline markPolyline(std::initializer_list<TavoOSnapMarkOffset> points)
{
    return TavoOSnapMarkDrawable::Polyline(points);
}

// a times the square root of 3, truncated toward zero.
int markRootThree(int a)
{
    return static_cast<int>(std::trunc(double(a) * std::sqrt(3.0)));
}

} // namespace

// ---- TavoOSnapMarkDrawable --------------------------------------------------------------------

TavoOSnapMarkDrawable::TavoOSnapMarkDrawable(int size, int thickness)
    : m_size(size), m_thickness(thickness)
{}

TavoOSnapMarkDrawable::~TavoOSnapMarkDrawable() = default;

// Hands back the view that draw() compares with, not an ITavoViewport.
const ITavoGsView *TavoOSnapMarkDrawable::viewport() const
{
    return m_view;
}

// Returns 0 when the view is null or not the marker's own, and 2 otherwise, even if nothing could
// be drawn.
int TavoOSnapMarkDrawable::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                                ITavoScreenRenderer *renderer)
{
    if (!view || view != m_view)
        return 0;
    if (!beginDraw(view, viewport, renderer))
        return 2;
    const int result = subDraw(view, viewport, renderer);
    restore(renderer);
    return result;
}

int TavoOSnapMarkDrawable::subDraw(const ITavoGsView *, const ITavoViewport *viewport,
                                   ITavoScreenRenderer *renderer)
{
    if (!viewport || !renderer)
        return 2;
    const KtGePoint3d screen = viewport->ucs2scs(std::as_const(m_position));
    // NaN compares false with any limit, so the finite test has to stand beside the range test.
    // Both must come before the casts below, because converting a double that does not fit an int
    // is undefined.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || std::fabs(screen.x) > kMarkMaxPixel
        || std::fabs(screen.y) > kMarkMaxPixel)
        return 2;
    // Truncation goes toward zero: 10.9 gives 10 and -10.9 gives -10.
    const int x = static_cast<int>(std::trunc(screen.x));
    const int y = static_cast<int>(std::trunc(screen.y));
    std::vector<tagPOINT> points;
    for (const Polyline &polyline : m_figure) {
        if (polyline.empty())
            continue;
        // One buffer serves all polylines; without the clear, each would be joined to the points
        // of the one before.
        points.clear();
        for (const TavoOSnapMarkOffset &offset : polyline) {
            tagPOINT point;
            point.x = x + offset.x;
            point.y = y + offset.y;
            points.push_back(point);
        }
        (void)renderer->polyline(points.data(), static_cast<int>(points.size()));
    }
    return 2;
}

bool TavoOSnapMarkDrawable::beginDraw(const ITavoGsView *view, const ITavoViewport *,
                                      ITavoScreenRenderer *renderer)
{
    if (!view || !renderer)
        return false;
    // The mode is read before it is set, since the result of setDrawMode() is not used for saving.
    // The three pen setters below return the value they replace, which is kept for restore().
    m_savedDrawMode = static_cast<int>(renderer->drawMode());
    (void)renderer->setDrawMode(8);
    m_colour = renderer->setStrockColor(markPreferredColour());
    m_savedLineType = renderer->setStrockLineType(0);
    // A swap: the marker's width goes to the renderer and the renderer's earlier width waits in
    // m_thickness.
    m_thickness = renderer->setStrockLineWidth(m_thickness);
    return true;
}

void TavoOSnapMarkDrawable::endDraw(const ITavoGsView *, const ITavoViewport *,
                                    ITavoScreenRenderer *renderer)
{
    if (renderer)
        restore(renderer);
}

// Expects a non-null renderer and a beginDraw() that succeeded, as the saved values come from
// there.
void TavoOSnapMarkDrawable::restore(ITavoScreenRenderer *renderer)
{
    (void)renderer->setDrawMode(static_cast<unsigned int>(m_savedDrawMode));
    m_colour = renderer->setStrockColor(m_colour);
    (void)renderer->setStrockLineType(m_savedLineType);
    // Swapping back returns the marker's own width to m_thickness, ready for the next draw.
    m_thickness = renderer->setStrockLineWidth(m_thickness);
}

TavoOSnapMarkDrawable::Polyline TavoOSnapMarkDrawable::circleFigure() const
{
    // The circle is centred on (0, 0) because figures hold offsets; subDraw() adds the screen
    // position later.
    const KtGeCircArc2d circle(KtGePoint2d(0.0, 0.0), double(m_size));
    KtArray<KtGePoint2d> samples;
    circle.getSamplePoints(16, samples);
    Polyline polyline;
    for (const KtGePoint2d &p : samples)
        polyline.push_back({static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))});
    return polyline;
}

// ---- The markers ------------------------------------------------------------------------------

TavoOSnapNoneMark::TavoOSnapNoneMark() : TavoOSnapMarkDrawable(1, 1) {}

// Skips the base sequence altogether, so neither the renderer nor the saved pen values are
// touched, and the view is not compared.
int TavoOSnapNoneMark::draw(const ITavoGsView *, const ITavoViewport *, ITavoScreenRenderer *)
{
    return 2;
}

int TavoOSnapNoneMark::subDraw(const ITavoGsView *, const ITavoViewport *, ITavoScreenRenderer *)
{
    return 2;
}

void TavoOSnapNoneMark::generate() {}

TavoOSnapEndMark::TavoOSnapEndMark() : TavoOSnapMarkDrawable(1, 1)
{
    // Called here and not in the base constructor, where an override in this class could not be
    // reached yet. The other markers do the same.
    generate();
}

unsigned TavoOSnapEndMark::osnapMode() const
{
    return 1;
}

void TavoOSnapEndMark::generate()
{
    const int a = m_size;
    // A square with sides of 2a; the first corner is repeated to close it.
    m_figure = {markPolyline({{a, -a}, {-a, -a}, {-a, a}, {a, a}, {a, -a}})};
}

TavoOSnapMidMark::TavoOSnapMidMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapMidMark::osnapMode() const
{
    return 2;
}

void TavoOSnapMidMark::generate()
{
    const int a = m_size;
    // s is the height of an equilateral triangle with side 2a. A third of it lies on one side of
    // the centre and two thirds on the other, which puts the centroid on the snap point. For a =
    // 6, s is 10, b is 3 and c is -6.
    const int s = markRootThree(a);
    const int b = s / 3;
    const int c = -(2 * s) / 3;
    m_figure = {markPolyline({{a, b}, {-a, b}, {0, c}, {a, b}})};
}

TavoOSnapCenMark::TavoOSnapCenMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapCenMark::osnapMode() const
{
    return 3;
}

void TavoOSnapCenMark::generate()
{
    m_figure = {circleFigure()};
}

TavoOSnapCenXMark::TavoOSnapCenXMark() : TavoOSnapMarkDrawable(5, 1)
{
    generate();
}

unsigned TavoOSnapCenXMark::osnapMode() const
{
    // The same mode as TavoOSnapCenMark, so the mode alone does not tell the two apart.
    return 3;
}

void TavoOSnapCenXMark::generate()
{
    const int a = m_size;
    // A plus sign in one stroke: each arm returns through (0, 0) before the next begins.
    m_figure = {markPolyline(
            {{-a, 0}, {0, 0}, {0, a}, {0, 0}, {a, 0}, {0, 0}, {0, -a}, {0, 0}, {-a, 0}})};
}

TavoOSnapNodeMark::TavoOSnapNodeMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapNodeMark::osnapMode() const
{
    return 4;
}

void TavoOSnapNodeMark::generate()
{
    const int a = m_size;
    // Separate polylines keep the pen from joining the circle to the diagonals, which end at the
    // corners of the square around it.
    m_figure = {circleFigure(), markPolyline({{-a, -a}, {a, a}}), markPolyline({{a, -a}, {-a, a}})};
}

TavoOSnapQuadMark::TavoOSnapQuadMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapQuadMark::osnapMode() const
{
    return 5;
}

void TavoOSnapQuadMark::generate()
{
    const int a = m_size;
    m_figure = {markPolyline({{0, a}, {-a, 0}, {0, -a}, {a, 0}, {0, a}})};
}

TavoOSnapIntMark::TavoOSnapIntMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapIntMark::osnapMode() const
{
    return 6;
}

void TavoOSnapIntMark::generate()
{
    const int a = m_size;
    m_figure = {markPolyline(
            {{-a, a}, {0, 0}, {a, a}, {0, 0}, {a, -a}, {0, 0}, {-a, -a}, {0, 0}, {-a, a}})};
}

TavoOSnapInsMark::TavoOSnapInsMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapInsMark::osnapMode() const
{
    return 7;
}

void TavoOSnapInsMark::generate()
{
    const int a = m_size;
    // The joint outline of two squares that overlap around the centre. The overlap is fixed at 2
    // pixels each way and does not grow with a: for a = 5 they span -2 to 5 and -5 to 2.
    m_figure = {markPolyline(
            {{-2, a}, {a, a}, {a, -2}, {2, -2}, {2, -a}, {-a, -a}, {-a, 2}, {-2, 2}, {-2, a}})};
}

TavoOSnapPerpMark::TavoOSnapPerpMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapPerpMark::osnapMode() const
{
    return 8;
}

void TavoOSnapPerpMark::generate()
{
    const int a = m_size;
    // A small square in the corner of a right angle. The stroke runs out to (a, a) and back along
    // the same base line to finish the square without a second polyline.
    m_figure = {markPolyline({{-a, -a}, {-a, 0}, {0, 0}, {0, a}, {a, a}, {-a, a}, {-a, 0}})};
}

TavoOSnapTanMark::TavoOSnapTanMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapTanMark::osnapMode() const
{
    return 9;
}

void TavoOSnapTanMark::generate()
{
    const int a = m_size;
    // The line lies at y = -a, where it touches the circle.
    m_figure = {circleFigure(), markPolyline({{-a, -a}, {a, -a}})};
}

TavoOSnapNearMark::TavoOSnapNearMark() : TavoOSnapMarkDrawable(1, 1)
{
    generate();
}

unsigned TavoOSnapNearMark::osnapMode() const
{
    return 10;
}

void TavoOSnapNearMark::generate()
{
    const int a = m_size;
    // A pen width other than 1 widens the side at y = a by one pixel at both ends: for a = 5 it
    // runs from -6 to 6, the opposite side from -5 to 5. generate() must therefore run while
    // m_thickness holds the marker's width, not during a draw.
    const int k = m_thickness != 1 ? 1 : 0;
    m_figure = {markPolyline({{a + k, a}, {-a, -a}, {a, -a}, {-a - k, a}, {a + k, a}})};
}

TavoOSnapExParMark::TavoOSnapExParMark() : TavoOSnapMarkDrawable(6, 2)
{
    generate();
}

unsigned TavoOSnapExParMark::osnapMode() const
{
    return 14;
}

void TavoOSnapExParMark::generate()
{
    const int a = m_size;
    // Two parallel strokes, the second a pixels from the first in y. With a = 6 both change by 6
    // in y over 12 in x.
    m_figure = {markPolyline({{-a, 0}, {a, -a}}), markPolyline({{-a, a}, {a, 0}})};
}
