// Text output of the world draw: the text basis, angle normalisation, glyph contours as faces,
// the native-output test, and strings drawn in shape, big and TrueType fonts into records.

#include "PvGiTextOutput.h"

#include "KtFontManager.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtShxFont.h"
#include "KtTrueTypeFontFT.h"
#include "PvDbTestHost.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoShxDegradeRecord.h"
#include "PvDoTextOutRecord.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGsTestFakes.h"
#include "PvTestFakeFont.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PvGiTextOutputTests {

constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-9;

double degrees(double d)
{
    return d * kPi / 180.0;
}

/// One character a font was asked to draw: its code, the flags handed in and where its cell
/// origin lands in the world.
struct DrawnChar
{
    wchar_t code;
    std::uint16_t flags;
    KtGePoint3d origin;
};

/// A font whose every character is a stroke from the cell origin to (advance, above) and
/// measures as that box. SHX by default; as TrueType (shx false) it draws through the world
/// draw, and with reorder it maps the string to the glyphs a test gives.
class StrokeFont : public PvTestFakeFont
{
public:
    // The height of a cell goes to the base class's above and its advance to advanceX, both in
    // font units. Text output scales them by text height over above, so a font of 10 by 10 drawn
    // at height 2 moves the pen by 2.
    explicit StrokeFont(std::uint32_t kind = 0, double fontAbove = 1.0, double fontAdvance = 1.0)
        : PvTestFakeFont(kind), advanceX(fontAdvance)
    {
        above = fontAbove;
        // The font claims each code from 32 up, so a symbol code such as 258 counts as held, while
        // control codes do not. Tests that need a gap in the font replace this function.
        has = [](wchar_t ch) { return ch >= 32; };
    }

    // The form shape fonts are drawn through. It notes the character, draws its stroke as a single
    // polyline and reports the advance in unscaled font units.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeVector3d *, PvTextProperties &properties, int) override
    {
        // Code 0 is the call that ends a string. Its flags are kept apart from the characters, so
        // drawn holds just what was asked for as glyphs and finishFlags shows how often the end
        // was announced.
        if (ch == 0) {
            finishFlags.push_back(properties.flags);
            return Tavo::eOk;
        }
        KtGeMatrix3d toWorld;
        if (geometry)
            geometry->getModelToWorldTransform(toWorld);
        // The model transform in force at the time of the call carries the pen position, so
        // mapping the cell origin through it gives the place where the character lands. Without a
        // geometry the transform stays the identity.
        drawn.push_back({ch, properties.flags, toWorld * KtGePoint3d::kOrigin});
        const KtGePoint3d stroke[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(advanceX, above, 0)};
        if (geometry)
            (void)geometry->polyline(2, stroke, nullptr, -1);
        advance.set(advanceX, 0.0);
        return Tavo::eOk;
    }

    // The measuring form. It draws nothing and adds nothing to drawn, so a test can tell measuring
    // from drawing by an empty drawn list.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        KtGeMatrix3d toWorld;
        if (geometry)
            geometry->getModelToWorldTransform(toWorld);
        // Multiplied on the right, the extra matrix acts on the cell first and the model transform
        // after it.
        if (matrix)
            toWorld *= *matrix;
        // The two ends of the stroke are enough, as the glyph has no other points.
        extents.addPoint(toWorld * KtGePoint3d(0, 0, 0));
        extents.addPoint(toWorld * KtGePoint3d(advanceX, above, 0));
        // The end-of-string code takes no room, so it leaves the pen where the last character put
        // it.
        advance.set(ch == 0 ? 0.0 : advanceX, 0.0);
        ++measured;
        return Tavo::eOk;
    }

    // The form TrueType fonts are drawn through. It notes the call and advances the pen but
    // outputs no geometry, so any record found after such a draw came from the text output itself.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, PvGiWorldDrawImpl *worldDraw,
                                    KtGeVector3d *, PvTextProperties &properties, int,
                                    bool draw) override
    {
        KtGeMatrix3d toWorld;
        if (worldDraw)
            worldDraw->getModelToWorldTransform(toWorld);
        drawn.push_back({ch, properties.flags, toWorld * KtGePoint3d::kOrigin});
        drawFlags.push_back(draw);
        advance.set(advanceX, 0.0);
        return Tavo::eOk;
    }

    bool isSupportReorder() override { return reorder; }

    // The input string is ignored: the glyph list set by the test replaces it whatever its length,
    // which lets a test plant special values such as -1 or -3 among the glyphs.
    void getGlyhpIndexes(const PvVector<wchar_t> &, PvVector<wchar_t> &out) override
    {
        out = PvVector<wchar_t>(glyphs.data(), static_cast<int>(glyphs.size()));
    }

    std::vector<wchar_t> codes() const
    {
        std::vector<wchar_t> out;
        for (const DrawnChar &c : drawn)
            out.push_back(c.code);
        return out;
    }

    double advanceX;
    std::vector<DrawnChar> drawn;
    std::vector<std::uint16_t> finishFlags;
    std::vector<bool> drawFlags;
    int measured = 0;
    bool reorder = false;
    std::vector<wchar_t> glyphs;
};

/// A style whose fonts are the test's, loaded already.
struct TestStyle
{
    explicit TestStyle(KtFont *font, KtFont *bigFont = nullptr, double size = 1.0)
    {
        // The pointers are put straight into the style's implementation and the style is then
        // marked as loaded, so the draw works with the test's fonts instead of ones named by a
        // file.
        style.imp()->setFontPtr(font);
        style.imp()->setBigFontPtr(bigFont);
        style.setPreLoaded(true);
        style.setTextSize(size);
    }

    ~TestStyle()
    {
        // The fonts are the test's: the style must not release them.
        style.imp()->setFontPtr(nullptr);
        style.imp()->setBigFontPtr(nullptr);
    }

    KtGiTextStyle style;
};

/// Keeps the native descriptions of text that had no display object to go to.
class TextDraw : public PvGiWorldDrawImpl
{
public:
    /// A shaded glyph leaves one line of its first two points; its points in the world are
    /// kept as ink, and the fill it was drawn with.
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t, const int *,
               const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *, const resbuf *,
               bool) const override
    {
        // Vertices arrive in the glyph's own coordinates, so they are taken to the world with the
        // transform valid during this call, before the pen moves on.
        KtGeMatrix3d toWorld;
        getModelToWorldTransform(toWorld);
        for (std::uint32_t i = 0; i < vertexCount; ++i)
            ink.addPoint(toWorld * vertices[i]);
        // The fill type has to be read while the glyph is drawn, because text output puts the old
        // one back afterwards. The cast is needed as shell is const and the traits are reached
        // here through a non-const object.
        shellFills.push_back(const_cast<TextDraw *>(this)->subEntityTraits().fillType());
        // One line per shell makes the glyph records countable: three filled glyphs leave three
        // records. A shell of fewer than two points draws nothing and answers false.
        return vertexCount >= 2 && polyline(2, vertices, nullptr, -1);
    }

    // Both members are mutable because shell, which fills them, is a const override.
    mutable KtGeExtents3d ink;
    mutable std::vector<KtGiFillType> shellFills;

    // Called in place of storing the description in a record when no display object is current. A
    // null description ends the function through the assertion before it is read.
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *) override
    {
        ASSERT_TRUE(info);
        // The length comes from charCount, so the copy does not depend on a terminator in the
        // described text.
        natives.push_back({std::wstring(info->text, static_cast<std::size_t>(info->charCount)),
                           info->height, info->angle});
    }

    struct Native
    {
        std::wstring text;
        double height;
        double angle;
    };

    std::vector<Native> natives;
};

// Sets up a view looking down in a chosen render mode, a world draw bound to that view and, unless
// declined, a display object that collects the records. Each fixture starts without records, so a
// new one is made for every draw that is to be counted.
struct TextFixture
{
    // With withObject false no display object is current, which sends native text to
    // TextDraw::natives instead of a record.
    explicit TextFixture(int mode = 0, bool withObject = true) : pushed(withObject)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        worldDraw.setCurrentGsView(&view);
        if (pushed)
            worldDraw.pushCurrentDisplayObject(&object);
    }

    ~TextFixture()
    {
        // Pops just what the constructor pushed. The destructor body runs before the members are
        // destroyed, so the object is still alive while the world draw lets go of it.
        if (pushed)
            worldDraw.popCurrentDisplayObject();
    }

    // The length of -1 means the string runs to its terminator. Raw is the default here, so tests
    // of control codes and escapes must pass false.
    bool draw(const wchar_t *text, const KtGiTextStyle &style, bool raw = true,
              const KtGePoint3d &at = KtGePoint3d(0, 0, 0))
    {
        return worldDraw.text(at, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, text, -1, raw, style);
    }

    /// The records, trait records left out.
    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    // The match is by dynamic_cast, so records of a class derived from T are counted too.
    template <class T> int count()
    {
        int n = 0;
        for (PvDoDisplayRecord *r : records())
            n += dynamic_cast<T *>(r) ? 1 : 0;
        return n;
    }

    // Answers null when there is no such record; callers check that before they use the result, or
    // compare it with another record.
    template <class T> T *first()
    {
        for (PvDoDisplayRecord *r : records())
            if (auto *t = dynamic_cast<T *>(r))
                return t;
        return nullptr;
    }

    bool pushed;
    PvFakeGsView view;
    TextDraw worldDraw;
    PvDoComplexDisplayObject object;
};

/// System variables answered by the host by name.
class VariableServices : public PvDbTestInternalServices
{
public:
    // A name missing from the map answers RS_ERROR, the case of a variable that cannot be read. A
    // known one is returned as a short in the rint member.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        const auto it = values.find(name);
        if (it == values.end())
            return RS_ERROR;
        value->restype = RB_SHORT;
        value->resval.rint = it->second;
        return RS_NORMAL;
    }

    std::map<std::wstring, short> values;
};

using VariableHostScope = PvDbTestHostScopeWith<PvDbTestHostWith<VariableServices>>;

// Answers null when the font cannot be loaded from that path, and the tests that use it then skip
// instead of failing.
std::unique_ptr<KtTrueTypeFontFT> dejaVu()
{
    auto font = std::make_unique<KtTrueTypeFontFT>();
    const KtString path(L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (font->initialize(path, PvTtfDescriptor()) != Tavo::eOk)
        return nullptr;
    return font;
}

TEST(PvGiTextOutput, NromangReducesAnyAngleAtOnce)
{
    struct Case
    {
        const char *name;
        double angle;
        double expected;
    };

    // Reduced by whole turns, 7 pi loses three of them and leaves pi, and -pi/2 gains one and
    // becomes 1.5 pi. A value within a tiny distance below zero is not moved up by a turn, as
    // -1e-11 shows. Values that are no usable angle, such as NaN, infinity or a denormal, become
    // 0.
    const Case cases[] = {
            {"in range", 1.0, 1.0},
            {"three and a half turns", 7.0 * kPi, kPi},
            {"negative quarter", -kPi / 2, 1.5 * kPi},
            {"a hair below zero stays", -1e-11, -1e-11},
            {"not a number", std::nan(""), 0.0},
            {"infinite", INFINITY, 0.0},
            {"denormal", 1e-310, 0.0},
            {"beyond the big step", 1e6 + 0.5, std::fmod(1e6 + 0.5, 2 * kPi)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double a = c.angle;
        Nromang(a);
        EXPECT_NEAR(a, c.expected, 1e-9);
    }

    // An obliquing angle of 1e25 used to loop forever: a whole turn is below the spacing of
    // doubles there.
    const auto start = std::chrono::steady_clock::now();
    // Near 1e25 neighbouring doubles lie about 2.1e9 apart, so subtracting 2 pi gives back the
    // same number and a loop of subtractions cannot end. The time limit and the comparison with
    // fmod check that the angle is reduced in one step.
    double huge = 1e25;
    Nromang(huge);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The lower bound is a little below zero because a tiny negative result is left as it is.
    EXPECT_GE(huge, -1e-10);
    EXPECT_LT(huge, 2 * kPi);
    EXPECT_NEAR(huge, std::fmod(1e25, 2 * kPi), 1e-9);
}

TEST(PvGiTextOutput, NromangKeepsAnEndAngleAfterTheStart)
{
    struct Case
    {
        const char *name;
        double start, end;
        double expectedStart, expectedEnd;
    };

    // The start is reduced first and the end is then kept after it. For pi and pi/2 the end gains
    // a turn and becomes 2.5 pi. An end of 4 pi comes down to a multiple of a turn and finishes at
    // 2 pi, not 0, so that a full sweep does not collapse to nothing.
    const Case cases[] = {
            {"full turn stays a full turn", 1.0, 2 * kPi, 1.0, 2 * kPi},
            {"end before start moves a turn on", kPi, kPi / 2, kPi, 2.5 * kPi},
            {"two turns end on a full turn", 1.0, 4 * kPi, 1.0, 2 * kPi},
            {"negative end", 0.5, -kPi, 0.5, kPi},
            {"special end becomes 0, then a turn on", 1.0, std::nan(""), 1.0, 2 * kPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double a = c.start, b = c.end;
        // The end angle is passed by pointer and is optional; the test above calls the same
        // function without it.
        Nromang(a, &b);
        EXPECT_NEAR(a, c.expectedStart, 1e-9);
        EXPECT_NEAR(b, c.expectedEnd, 1e-9);
    }
}

TEST(PvGiTextOutput, TextBasisScalesSlantsAndMirrors)
{
    StrokeFont font;

    struct Case
    {
        const char *name;
        double size, width, oblique;
        bool backward;
        KtGeVector3d x, y;
    };

    // The slant is the x part of the vertical vector, so its expected value is the tangent of the
    // angle times the text height, about 11.43 for 85 degrees at height 1.
    const double t85 = std::tan(degrees(85));
    // The x vector has the length size times width and the y vector rises by the size, so size 2
    // and width 1.5 give 3 and 2. The row with width 2 at 85 degrees expects the slant unscaled,
    // which shows that the width factor stays out of it. Between 85 and 86 degrees the slant is
    // dropped altogether.
    const Case cases[] = {
            {"plain", 2.0, 1.5, 0.0, false, {3, 0, 0}, {0, 2, 0}},
            {"height 0 works with 0.0001", 0.0, 1.0, 0.0, false, {1e-4, 0, 0}, {0, 1e-4, 0}},
            {"85 degrees slants", 1.0, 2.0, degrees(85), false, {2, 0, 0}, {t85, 1, 0}},
            {"-85 degrees slants back", 1.0, 1.0, degrees(-85), false, {1, 0, 0}, {-t85, 1, 0}},
            {"86 degrees stays upright", 1.0, 1.0, degrees(86), false, {1, 0, 0}, {0, 1, 0}},
            {"-86 degrees stays upright", 1.0, 1.0, degrees(-86), false, {1, 0, 0}, {0, 1, 0}},
            {"backward flips x and the slant",
             1.0,
             1.0,
             degrees(30),
             true,
             {-1, 0, 0},
             {-std::tan(degrees(30)), 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestStyle style(&font);
        // The style refuses a size of 0 (it takes TEXTSIZE); the basis sees what it stores.
        style.style.imp()->setTextsizeData(c.size);
        style.style.setXScale(c.width);
        style.style.setObliquingAngle(c.oblique);
        style.style.setBackward(c.backward);
        KtGeVector3d x, y;
        // The direction handed in is 5 long while the expected x vectors are not, so the basis
        // must take its direction alone and not its length.
        getTextBasis(x, y, KtGeVector3d::kZAxis, KtGeVector3d(5, 0, 0), style.style);
        EXPECT_LT((x - c.x).length(), kTol) << x.x << " " << x.y;
        EXPECT_LT((y - c.y).length(), kTol) << y.x << " " << y.y;
    }
}

// The face list is a run of groups, each a point count followed by point numbers. A positive count
// opens an outer boundary and a negative one marks a hole in the boundary before it, the layout
// that shells take.
TEST(PvGiTextOutput, ProcessContourNumbersOuterBoundariesThenTheirHoles)
{
    // Adds one closed square as a contour of its own. Its four points take the next four numbers
    // across the whole polygon, which the expected lists rely on.
    auto square = [](KtGiPolyPolygon3d &p, double lo, double hi) {
        p.startContour();
        for (const KtGePoint3d &q : {KtGePoint3d(lo, lo, 0), KtGePoint3d(hi, lo, 0),
                                     KtGePoint3d(hi, hi, 0), KtGePoint3d(lo, hi, 0)})
            p.addToCurrentContour(q);
    };
    auto run = [](const KtGiPolyPolygon3d &p, int &count) {
        PvVector<int> faces;
        // Preset to -1 to show whether processContour writes the count: for a polygon without
        // contours it must still be -1 afterwards.
        count = -1;
        processContour(p, count, faces);
        return std::vector<int>(faces.asArrayPtr(), faces.asArrayPtr() + faces.length());
    };
    int count = 0;
    KtGiPolyPolygon3d one;
    square(one, 0, 10);
    EXPECT_EQ(run(one, count), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(count, 4);

    KtGiPolyPolygon3d nested;
    square(nested, 0, 10);
    square(nested, 2, 8);
    EXPECT_EQ(run(nested, count), (std::vector<int>{4, 0, 1, 2, 3, -4, 4, 5, 6, 7}));
    EXPECT_EQ(count, 8);

    // The inner square first: the larger one still leads; a flat contour keeps its numbers.
    KtGiPolyPolygon3d mixed;
    // The inner square takes the numbers 0 to 3, the three collinear points 4 to 6 and the outer
    // square 7 to 10. The flat contour yields no face, yet its points stay in the total of 11;
    // renumbering without them would make the outer square point at the wrong vertices.
    square(mixed, 2, 8);
    mixed.startContour();
    for (const KtGePoint3d &q :
         {KtGePoint3d(0, 20, 0), KtGePoint3d(5, 20, 0), KtGePoint3d(9, 20, 0)})
        mixed.addToCurrentContour(q);
    square(mixed, 0, 10);
    EXPECT_EQ(run(mixed, count), (std::vector<int>{4, 7, 8, 9, 10, -4, 0, 1, 2, 3}));
    EXPECT_EQ(count, 11);

    KtGiPolyPolygon3d none;
    EXPECT_TRUE(run(none, count).empty());
    EXPECT_EQ(count, -1);
}

TEST(PvGiTextOutput, TtfCsToWcsShearsScalesAndTurns)
{
    KtGePoint3d r;
    // The arguments after the scale are the cosine and sine of the turn, 0 and 1 for a quarter.
    // The shear is applied before the scale and the turn before the shift, so (-3, 5) moved by
    // (10, 20) ends at (7, 25). The z value is taken from the origin.
    ttfCStoWCS(2, 1, 0.5, KtGeScale3d(2, 3, 1), 0.0, 1.0, KtGePoint3d(10, 20, 7), r);
    // x = (2 + 0.5) * 2 = 5, y = 3; turned a quarter: (-3, 5).
    EXPECT_NEAR(r.x, 7.0, kTol);
    EXPECT_NEAR(r.y, 25.0, kTol);
    EXPECT_NEAR(r.z, 7.0, kTol);
}

// Starts from a setup that is accepted and lets each row break a single condition, so a refusal
// can be traced to that condition alone.
TEST(PvGiTextOutput, NativeOutputNeedsFlatUprightUnscaledText)
{
    StrokeFont font;
    PvFakeGsView view;
    view.setViewDir(KtGeVector3d(0, 0, 1));
    // Declared outside the loop because the view holds on to it after a row has set it; the view
    // is given a null context again before the next row.
    PvGiContextImpl plotting;
    plotting.setIsPlotGeneration(true);
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    const KtGeVector3d tilted(0, 0.1, 1);

    struct Case
    {
        const char *name;
        // The normal is passed as a reference to a pointer, so a row can swap it for another
        // vector or for null, not just alter its value.
        std::function<void(KtGiTextStyle &, KtGeMatrix3d &, const KtGeVector3d *&, KtGePoint3d &,
                           PvFakeGsView &)>
                change;
        bool expected;
    };

    const Case cases[] = {
            {"flat text", [](auto &, auto &, auto &, auto &, auto &) {}, true},
            {"scaled model", [](auto &, KtGeMatrix3d &m, auto &, auto &, auto &) { m(0, 0) = 2; },
             false},
            {"no normal",
             [](auto &, auto &, const KtGeVector3d *&n, auto &, auto &) { n = nullptr; }, false},
            {"backward",
             [](KtGiTextStyle &s, auto &, auto &, auto &, auto &) { s.setBackward(true); }, false},
            {"upside down",
             [](KtGiTextStyle &s, auto &, auto &, auto &, auto &) { s.setUpsideDown(true); },
             false},
            {"vertical",
             [](KtGiTextStyle &s, auto &, auto &, auto &, auto &) { s.setVertical(true); }, false},
            {"oblique",
             [](KtGiTextStyle &s, auto &, auto &, auto &, auto &) { s.setObliquingAngle(0.2); },
             false},
            {"wide while plotting",
             [&](KtGiTextStyle &s, auto &, auto &, auto &, PvFakeGsView &v) {
                 // The width factor matters only together with a plotting context: the same 1.5 is
                 // accepted on screen two rows down.
                 s.setXScale(1.5);
                 v.setContext(&plotting);
             },
             false},
            {"wide on screen",
             [](KtGiTextStyle &s, auto &, auto &, auto &, auto &) { s.setXScale(1.5); }, true},
            {"above the plane", [](auto &, auto &, auto &, KtGePoint3d &p, auto &) { p.z = 1; },
             false},
            {"tilted normal",
             [&](auto &, auto &, const KtGeVector3d *&n, auto &, auto &) { n = &tilted; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestStyle style(&font);
        // Model, normal and insertion point are made anew for each row, while the view is shared
        // and therefore has its context cleared by hand. Without that, the row after the plotting
        // one would be refused as well.
        KtGeMatrix3d model;
        const KtGeVector3d *normal = &up;
        KtGePoint3d at(1, 2, 0);
        view.setContext(nullptr);
        c.change(style.style, model, normal, at, view);
        EXPECT_EQ(isCanTextOut(normal, model, &style.style, &view, at), c.expected);
    }
    view.setContext(nullptr);
    TestStyle style(&font);
    // A missing view or a missing style is answered with false and must not be read.
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, nullptr, KtGePoint3d()));
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), nullptr, &view, KtGePoint3d()));

    // _PV_TEXTOUT 0 switches native output off; unreadable it counts as on.
    VariableHostScope host;
    // The rows above ran before this host scope existed, without a value set for the variable.
    // From here on it is answered by the map, so the same accepted setup changes its answer with
    // the variable alone.
    host.host.internal.values[L"_PV_TEXTOUT"] = 0;
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, &view, KtGePoint3d()));
    host.host.internal.values[L"_PV_TEXTOUT"] = 1;
    EXPECT_TRUE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, &view, KtGePoint3d()));
}

/// Keeps the style a text call of the first form hands on, drawing nothing.
class StyleCapture : public TextDraw
{
public:
    using PvGiWorldDrawImpl::text;

    // Overrides the form that takes a full style, where the form with height, width and slant ends
    // up. A null message is kept as an empty string, so the length has to be checked separately.
    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
              const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override
    {
        calls.push_back({message ? message : L"", length, raw, style.textSize(), style.xScale(),
                         style.obliquingAngle()});
        return true;
    }

    struct Call
    {
        std::wstring text;
        int length;
        bool raw;
        double size, width, oblique;
    };

    // Mutable because the override that fills it is const.
    mutable std::vector<Call> calls;
};

TEST(PvGiTextOutput, TextOfHeightWidthAndSlantUsesTheStandardStyle)
{
    PvDoTestDrawing drawing;
    PvFakeGsView view;
    StyleCapture worldDraw;
    worldDraw.setCurrentGsView(&view);
    const KtGePoint3d at(1, 2, 0);
    const KtGeVector3d z = KtGeVector3d::kZAxis, x = KtGeVector3d::kXAxis;

    // No database: nothing to take the style from.
    EXPECT_FALSE(worldDraw.text(at, z, x, 2.5, 0.8, 0.2, L"abc"));
    worldDraw.context()->setDatabase(drawing.db.get());
    // A width factor of 0, or one as small as 1e-11, is refused before the call is handed on,
    // which the empty list of calls confirms.
    EXPECT_FALSE(worldDraw.text(at, z, x, 2.5, 0.0, 0.2, L"abc"));
    EXPECT_FALSE(worldDraw.text(at, z, x, 2.5, 1e-11, 0.2, L"abc"));
    EXPECT_TRUE(worldDraw.calls.empty());

    EXPECT_TRUE(worldDraw.text(at, z, x, 2.5, 0.8, 0.2, L"abc"));
    // A null string is not refused at this level: it is handed on with length 0, and the second
    // captured call shows that.
    EXPECT_TRUE(worldDraw.text(at, z, x, 2.5, 0.8, 0.2, nullptr));
    ASSERT_EQ(worldDraw.calls.size(), 2u);
    const StyleCapture::Call &c = worldDraw.calls[0];
    EXPECT_EQ(c.text, L"abc");
    // The short form has no length argument, so the length of 3 was counted from the string. The
    // text is also handed on as raw, so control codes in it are drawn as typed.
    EXPECT_EQ(c.length, 3);
    EXPECT_TRUE(c.raw);
    EXPECT_DOUBLE_EQ(c.size, 2.5);
    EXPECT_DOUBLE_EQ(c.width, 0.8);
    EXPECT_DOUBLE_EQ(c.oblique, 0.2);
    EXPECT_EQ(worldDraw.calls[1].length, 0);
}

TEST(PvGiTextOutput, TextDrawsNothingWithoutViewFontOrString)
{
    StrokeFont font;
    TestStyle style(&font);
    {
        // Text reads the view throughout: without one it answers false and draws nothing.
        TextDraw worldDraw;
        // Set up by hand since TextFixture binds a view in its constructor, and this block needs a
        // world draw without one.
        PvDoComplexDisplayObject object;
        worldDraw.pushCurrentDisplayObject(&object);
        EXPECT_FALSE(worldDraw.text(KtGePoint3d(), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                    L"AB", -1, true, style.style));
        worldDraw.popCurrentDisplayObject();
        EXPECT_EQ(object.getDisplyRecordHead(), nullptr);
        EXPECT_TRUE(font.drawn.empty());
    }
    TextFixture f;
    EXPECT_FALSE(f.draw(nullptr, style.style));
    EXPECT_FALSE(f.draw(L"", style.style));
    TestStyle fontless(nullptr);
    EXPECT_FALSE(f.draw(L"AB", fontless.style));
    EXPECT_TRUE(font.drawn.empty());

    PvDoTestDrawing drawing;
    // The id of a line serves as the layer id here; it only has to match between the view's layer
    // table and the current traits.
    const KtDbObjectId layer = drawing.addLine();
    PvGiLayerTraitsData frozen;
    frozen.flags |= PvGiLayerTraitsData::kFrozen;
    f.view.setLayer(layer, frozen);
    // The traits must name the frozen layer after the view has learned of it. The draw is then
    // refused with neither a font call nor a record.
    f.worldDraw.subEntityTraits().setLayer(layer);
    EXPECT_FALSE(f.draw(L"AB", style.style));
    EXPECT_TRUE(font.drawn.empty());
    EXPECT_TRUE(f.records().empty());
}

TEST(PvGiTextOutput, SymbolCodesFollowTheFontKind)
{
    struct Case
    {
        const char *name;
        std::uint32_t kind;
        bool shx;
        const wchar_t *text;
        wchar_t expected;
    };

    // The same code gives different characters by font kind: the degree sign is 126 in the symbol
    // font, 248 in the old layout and 176 in TrueType. The empty set becomes 258 or 129 depending
    // on the version of the shape font.
    const Case cases[] = {
            {"degree in the symbol font", KtFont::kToleranceFont, true, L"%%d", 126},
            {"degree in an old-layout font", KtFont::kDosSymbols, true, L"%%d", 248},
            {"degree in a TrueType font", KtFont::kTrueType, false, L"%%d", 176},
            {"character by number", 0, true, L"%%65", 65},
            {"character by number, TrueType", KtFont::kTrueType, false, L"%%65", 65},
            {"empty set in a version 1.1 font", KtFont::kShx11, true, L"\\U+2205", 258},
            {"empty set in a version 1.0 font", KtFont::kShx10, true, L"\\U+2205", 129},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeFont font(c.kind);
        // Set apart from the kind flags, as this member decides whether the fake is drawn through
        // the shape-font form or the world-draw form.
        font.shx = c.shx;
        TestStyle style(&font);
        TextFixture f;
        // Raw must be off here, since a raw string leaves codes by number such as %%65 undecoded.
        EXPECT_TRUE(f.draw(c.text, style.style, false));
        EXPECT_EQ(font.codes(), std::vector<wchar_t>{c.expected});
    }
}

TEST(PvGiTextOutput, ControlCodesSwitchLinesOnlyWhenNotRaw)
{
    const std::uint16_t under = PvTextProperties::kTextUnderline;

    struct Case
    {
        const char *name;
        bool raw;
        bool styleUnderlined;
        std::wstring codes;
        std::vector<bool> underlined;
    };

    // In decoded text the first %%u switches the line on and the second switches it off, so A, B
    // and C are underlined and D is not. Raw text keeps both switches as characters, 3 + 3 + 3 + 1
    // = 10 of them, and the style's own underline then covers all ten or none.
    const Case cases[] = {
            {"switched", false, false, L"ABCD", {true, true, true, false}},
            {"switched; the style's own line does not apply",
             false,
             true,
             L"ABCD",
             {true, true, true, false}},
            {"raw: drawn as typed with the style's line", true, true, L"%%uABC%%uD",
             std::vector<bool>(10, true)},
            {"raw without a line", true, false, L"%%uABC%%uD", std::vector<bool>(10, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeFont font;
        TestStyle style(&font);
        style.style.setUnderlined(c.styleUnderlined);
        TextFixture f;
        EXPECT_TRUE(f.draw(L"%%uABC%%uD", style.style, c.raw));
        // Asserted rather than expected, as the loop below indexes drawn by the number of expected
        // codes.
        ASSERT_EQ(font.drawn.size(), c.codes.size());
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(font.drawn[i].code, c.codes[i]);
            EXPECT_EQ((font.drawn[i].flags & under) != 0, c.underlined[i]) << i;
        }
        // Shape fonts hear of the end of the string once.
        ASSERT_EQ(font.finishFlags.size(), 1u);
        EXPECT_NE(font.finishFlags[0] & PvTextProperties::kTextFinish, 0);
    }
}

TEST(PvGiTextOutput, BigFontAndPrimaryFontAdvanceInStep)
{
    // Primary font units: 1 / 10 of the text height; big font units 1 / 20.
    StrokeFont font(0, 10.0, 10.0);
    StrokeFont bigFont(KtFont::kBigFont, 20.0, 10.0);
    // The big font holds B alone, so B is drawn from it and A falls to the primary font. That
    // forces a change of font, and of scale, at each character.
    bigFont.has = [](wchar_t ch) { return ch == L'B'; };
    TestStyle style(&font, &bigFont, 2.0);
    TextFixture f;
    // At height 2 a unit of the primary font is worth 2 / 10 = 0.2 and a unit of the big font 2 /
    // 20 = 0.1. Both advance by 10 units, so the pen stands at 0, 1 and 3 for the three
    // characters. Using one font's scale for the other would shift everything after the first.
    EXPECT_TRUE(f.draw(L"BAB", style.style));
    ASSERT_EQ(bigFont.drawn.size(), 2u);
    ASSERT_EQ(font.drawn.size(), 1u);
    // B moves the pen 10 / 20 of the height (1.0 here), A 10 / 10 (2.0).
    EXPECT_NEAR(bigFont.drawn[0].origin.x, 0.0, kTol);
    EXPECT_NEAR(font.drawn[0].origin.x, 1.0, kTol);
    EXPECT_NEAR(bigFont.drawn[1].origin.x, 3.0, kTol);
    // The end of the string is announced once, although the font was left and entered again in
    // between.
    EXPECT_EQ(bigFont.finishFlags.size(), 1u);
    // The glyph strokes are lines of the display object.
    EXPECT_EQ(f.records().size(), 3u);
}

// With the drawing in quick-text mode the characters are measured but not drawn, and their box is
// output in their place. Both font kinds must give the same box.
TEST(PvGiTextOutput, QuickTextDrawsOneClosedRectangle)
{
    PvDoTestDrawing drawing;
    ASSERT_EQ(drawing.db->setQtextmode(true), Tavo::eOk);
    for (bool shx : {true, false}) {
        SCOPED_TRACE(shx ? "shape font" : "TrueType");
        StrokeFont font(shx ? 0u : KtFont::kTrueType);
        font.shx = shx;
        TestStyle style(&font);
        TextFixture f;
        // The mode is a setting of the drawing, so the world draw finds it only through the
        // database in its context.
        f.worldDraw.context()->setDatabase(drawing.db.get());
        EXPECT_TRUE(f.draw(L"AB", style.style, true, KtGePoint3d(5, 1, 0)));
        EXPECT_TRUE(font.drawn.empty());
        const auto records = f.records();
        ASSERT_EQ(records.size(), 1u);
        auto *box = dynamic_cast<PvDoPolyline2dDoubleRecord *>(records[0]);
        ASSERT_TRUE(box);
        ASSERT_EQ(box->pointCount(), 5);
        // Two characters of advance 1 at height 1 make a box 2 wide and 1 high from the insertion
        // point (5, 1). The fifth point repeats the first to close it.
        const double expected[5][2] = {{5, 1}, {7, 1}, {7, 2}, {5, 2}, {5, 1}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(box->points()[i].x, expected[i][0], kTol) << i;
            EXPECT_NEAR(box->points()[i].y, expected[i][1], kTol) << i;
        }
    }
    // A box without width or height draws nothing.
    StrokeFont thin(0, 1.0, 0.0);
    TestStyle style(&thin);
    TextFixture f;
    f.worldDraw.context()->setDatabase(drawing.db.get());
    EXPECT_FALSE(f.draw(L"AB", style.style));
    EXPECT_TRUE(f.records().empty());
}

TEST(PvGiTextOutput, TrueTypeGlyphPathStopsAtAnUnknownGlyph)
{
    StrokeFont font(KtFont::kTrueType);
    font.shx = false;
    font.reorder = true;
    TestStyle style(&font);
    {
        // A glyph of -1 stops the string where it stands: A has been drawn, B is not, and the draw
        // answers false. The text record begun for the string stays in the object.
        font.glyphs = {L'A', static_cast<wchar_t>(-1), L'B'};
        TextFixture f;
        EXPECT_FALSE(f.draw(L"AxB", style.style));
        EXPECT_EQ(font.codes(), std::vector<wchar_t>{L'A'});
        // The world draw must let go of its current text record on this early exit as well, or
        // later output would still find a record in progress.
        EXPECT_EQ(f.worldDraw.currentTextRecord(), nullptr);
        EXPECT_EQ(f.count<PvDoTextOutRecord>(), 1);
    }
    font.drawn.clear();
    // A negative glyph can also be a switch. Here -3 turns the underline on and draws nothing, so
    // A is the one character drawn and it carries the underline flag. This needs raw off.
    font.glyphs = {static_cast<wchar_t>(-3), L'A'};
    TextFixture f;
    EXPECT_TRUE(f.draw(L"zA", style.style, false));
    ASSERT_EQ(font.drawn.size(), 1u);
    EXPECT_NE(font.drawn[0].flags & PvTextProperties::kTextUnderline, 0);
}

/// Draws "ABC" in DejaVu Sans, 2 units high.
struct DejaVuText
{
    // The font may be null when it is not installed, so a test has to check it before calling
    // draw.
    DejaVuText() : font(dejaVu()) {}

    bool draw(TextFixture &f)
    {
        // The style borrows the font and drops the pointer in its destructor, so the unique_ptr
        // stays the owner and the same font can serve many draws.
        TestStyle style(font.get(), nullptr, 2.0);
        return f.draw(L"ABC", style.style);
    }

    std::unique_ptr<KtTrueTypeFontFT> font;
};

/// A world draw whose text is cut by a clip boundary.
class ClippedTextDraw : public TextDraw
{
protected:
    // Reports a clip at all times, without a real boundary having to be pushed.
    bool hasClipStack() const override { return true; }
};

// The render mode decides which of two shapes a TrueType string takes: one text record that holds
// the outlines, or a degrade box followed by the glyphs as separate geometry. Each block checks
// one of these and what goes with it.
TEST(PvGiTextOutput, TrueTypeTextRecordsByRenderMode)
{
    DejaVuText text;
    if (!text.font)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    {
        SCOPED_TRACE("flat wireframe: a text record with outlines and a native description");
        TextFixture f(0);
        // Starts from the opposite of what filled glyphs need, so that a fill type left unrestored
        // after the draw shows up below.
        f.worldDraw.subEntityTraits().setFillType(kKtGiFillNever);
        EXPECT_TRUE(text.draw(f));
        // The glyphs are filled; the traits get their fill type back afterwards.
        EXPECT_EQ(f.worldDraw.subEntityTraits().fillType(), kKtGiFillNever);
        EXPECT_EQ(f.count<PvDoShxDegrade3dRecord>(), 0);
        ASSERT_EQ(f.count<PvDoTextOutRecord>(), 1);
        PvDoTextOutRecord *record = f.first<PvDoTextOutRecord>();
        ASSERT_TRUE(record->getFillPath());
        // One entry for each of the three characters, although A and B have inner contours as
        // well.
        EXPECT_EQ(record->getFillPath()->getContourPointerArray().length(), 3);
        EXPECT_TRUE(record->textFill());
        // The box corners: from the pen start to past C, about one text height high.
        const KtGePoint3d *c = record->corners();
        // The tolerance leaves room for the gap between the pen start and the ink of the first
        // letter.
        EXPECT_NEAR(c[0].x, 0.0, 0.3);
        EXPECT_GT(c[1].x, 3.0);
        EXPECT_NEAR(c[2].y, 2.0, 0.2);
        ASSERT_TRUE(record->getTextOutInfo());
        EXPECT_EQ(std::wstring(record->getTextOutInfo()->text), L"ABC");
        EXPECT_TRUE(f.worldDraw.currentExtents().isValidExtents());
        // The record is closed when the string ends, so geometry drawn later does not run into it.
        EXPECT_EQ(f.worldDraw.currentTextRecord(), nullptr);
    }
    {
        SCOPED_TRACE("shaded: a degrade box in front of the glyphs, no text record");
        TextFixture f(4);
        EXPECT_TRUE(text.draw(f));
        EXPECT_EQ(f.count<PvDoTextOutRecord>(), 0);
        ASSERT_EQ(f.count<PvDoShxDegrade3dRecord>(), 1);
        PvDoShxDegrade3dRecord *degrade = f.first<PvDoShxDegrade3dRecord>();
        // The box comes first; replay skips to the last glyph record when it draws the box.
        const auto records = f.records();
        // One box and three glyph lines, as TextDraw::shell leaves a single line for each filled
        // glyph. The count must hold before records[3] is read.
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[0], degrade);
        // The skip target is the last glyph and not the record after it. It can be known only once
        // all glyphs are drawn, although the box stands before them in the list.
        EXPECT_EQ(degrade->getSkipRecord(), records[3]);
        const KtGePoint3d *c = degrade->corners();
        EXPECT_GT(c[1].x, 3.0);
        EXPECT_NEAR(c[2].y, 2.0, 0.2);
        EXPECT_NEAR(c[3].x, c[0].x, kTol);
    }
    {
        struct Case
        {
            int mode;
            bool textRecord;
            bool native;
        };

        // Render mode 2 keeps the outlines but never draws natively.
        const Case cases[] = {{1, true, true},   {2, true, false},  {3, false, false},
                              {5, false, false}, {7, false, false}, {8, true, true},
                              {9, true, true}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.mode);
            TextFixture f(c.mode);
            EXPECT_TRUE(text.draw(f));
            // The two record kinds exclude each other: each mode gives exactly one of them.
            EXPECT_EQ(f.count<PvDoTextOutRecord>(), c.textRecord ? 1 : 0);
            EXPECT_EQ(f.count<PvDoShxDegrade3dRecord>(), c.textRecord ? 0 : 1);
            if (PvDoTextOutRecord *record = f.first<PvDoTextOutRecord>()) {
                EXPECT_EQ(record->getTextOutInfo() != nullptr, c.native);
            }
        }
    }
    {
        SCOPED_TRACE("shaded under a clip boundary: no degrade box");
        TextFixture f(4);
        // The fixture lends just its view here. Its world draw reports no clip of its own making,
        // so a separate one with its own display object does the drawing.
        ClippedTextDraw clipped;
        clipped.setCurrentGsView(&f.view);
        PvDoComplexDisplayObject object;
        clipped.pushCurrentDisplayObject(&object);
        TestStyle style(text.font.get(), nullptr, 2.0);
        EXPECT_TRUE(clipped.text(KtGePoint3d(), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, L"ABC",
                                 -1, true, style.style));
        clipped.popCurrentDisplayObject();
        // Walks the object's own list, trait records included, as the fixture's helpers look at
        // the fixture's object and not at this one.
        for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
            EXPECT_FALSE(dynamic_cast<PvDoShxDegrade3dRecord *>(r));
    }
    {
        SCOPED_TRACE("no display object: the native description goes to the world draw");
        TextFixture f(0, false);
        EXPECT_TRUE(text.draw(f));
        ASSERT_EQ(f.worldDraw.natives.size(), 1u);
        EXPECT_EQ(f.worldDraw.natives[0].text, L"ABC");
        // The text height of 2 measures the part above the baseline, while the native height
        // covers the font's full height, hence the factor of height over above.
        EXPECT_NEAR(f.worldDraw.natives[0].height,
                    2.0 * text.font->getHeight() / text.font->getAbove(), 1e-9);
        EXPECT_NEAR(f.worldDraw.natives[0].angle, 0.0, 1e-9);
    }
}

// Checks the variables through whole draws: one removes the native description and leaves the
// outlines, the other sets the fill flag of the text record while plotting.
TEST(PvGiTextOutput, SystemVariablesSwitchNativeTextAndPlottedFill)
{
    DejaVuText text;
    if (!text.font)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    VariableHostScope host;
    host.host.internal.values[L"_PV_TEXTOUT"] = 0;
    {
        TextFixture f(0);
        EXPECT_TRUE(text.draw(f));
        ASSERT_TRUE(f.first<PvDoTextOutRecord>());
        // The record itself is still made, so the text remains drawable from its outlines. Without
        // a display object there is no record either, and nothing may reach natives.
        EXPECT_EQ(f.first<PvDoTextOutRecord>()->getTextOutInfo(), nullptr);
        TextFixture bare(0, false);
        EXPECT_TRUE(text.draw(bare));
        EXPECT_TRUE(bare.worldDraw.natives.empty());
    }
    host.host.internal.values[L"_PV_TEXTOUT"] = 1;
    for (short fill : {0, 1}) {
        SCOPED_TRACE(fill);
        host.host.internal.values[L"TEXTFILL"] = fill;
        TextFixture f(0);
        // The fill variable is tried under plot generation, and the record's fill flag must follow
        // it: 0 gives false and 1 gives true.
        f.worldDraw.context()->setPlotGeneration(true);
        EXPECT_TRUE(text.draw(f));
        ASSERT_TRUE(f.first<PvDoTextOutRecord>());
        EXPECT_EQ(f.first<PvDoTextOutRecord>()->textFill(), fill != 0);
    }
}

TEST(PvGiTextOutput, TextExtentsBoxAndDrawTextMeasureNothing)
{
    StrokeFont font;
    TestStyle style(&font);
    TextDraw worldDraw;
    // The points start away from the origin, so the zeros expected below prove that they were
    // written. The call answers true even though it measures nothing.
    KtGePoint3d lo(1, 1, 1), hi(2, 2, 2), end(3, 3, 3);
    EXPECT_TRUE(worldDraw.textExtentsBox(style.style, L"AB", 2, 0, lo, hi, &end));
    for (const KtGePoint3d &p : {lo, hi, end})
        EXPECT_TRUE(p.isEqualTo(KtGePoint3d::kOrigin));
    KtGeExtents3d box;
    // This one answers false, and neither call may ask the font to draw a character.
    EXPECT_FALSE(worldDraw.drawText(KtGePoint3d(), L"AB", 2, box, style.style, 0));
    EXPECT_TRUE(font.drawn.empty());
}

/// A host whose TrueType fonts are this module's.
class TrueTypeServices : public PvDbTestInternalServices
{
public:
    KtFont *createKtTrueTypeFont() override { return new KtTrueTypeFontFT; }
};

using TrueTypeHostScope = PvDbTestHostScopeWith<PvDbTestHostWith<TrueTypeServices>>;

TEST(PvGiTextOutput, ACharacterNoShapeFontHoldsIsDrawnFromAnInstalledFace)
{
    // The runtime is started before the host scope replaces the services, and both are in place
    // before the font manager is asked for a face.
    pvDbTestStartRuntime();
    TrueTypeHostScope host;
    const wchar_t room = 0x623F;
    // The font manager looks for an installed face that holds the character. Which one it finds
    // depends on the machine, so the sizes expected below are computed from that face and not
    // written as numbers.
    auto *face = dynamic_cast<KtTrueTypeFont *>(KtFontManager::fallbackFont(room));
    if (!face)
        GTEST_SKIP() << "no installed face holds U+623F";
    // A shape font of the text's height in one unit, without the character; no big font.
    StrokeFont font(0, 1.0, 1.0);
    // The font holds printable ASCII and nothing from 0x80 up, so the character above is missing
    // and the search for another face begins.
    font.has = [](wchar_t ch) { return ch >= 32 && ch < 0x80; };
    TestStyle style(&font, nullptr, 2.0);
    // The borrowed face is scaled by its own height above the baseline, not by the shape font's,
    // so that both reach the same text height of 2.
    const double scale = 2.0 / face->getAbove();
    KtGeBoundBlock3d glyph;
    KtGePoint2d advance;
    ASSERT_EQ(face->getBBox(room, glyph, advance), Tavo::eOk);
    const double width = advance.x * scale;
    ASSERT_GT(width, 0.0);

    // Drawn between two characters of the shape font, filled, the pen moved by its width.
    const std::wstring text = {L'A', room, L'A'};
    TextFixture f;
    EXPECT_TRUE(f.draw(text.c_str(), style.style));
    EXPECT_EQ(font.codes(), (std::vector<wchar_t>{L'A', L'A'}));
    ASSERT_EQ(font.drawn.size(), 2u);
    // The first A moves the pen by 2, its advance of 1 times the height of 2. The borrowed glyph
    // adds its own scaled width, and the second A must start right after that.
    EXPECT_NEAR(font.drawn[1].origin.x, 2.0 + width, kTol);
    ASSERT_TRUE(f.worldDraw.ink.isValidExtents());
    EXPECT_EQ(f.worldDraw.shellFills, std::vector<KtGiFillType>(1, kKtGiFillAlways));
    // The shape font's strokes after it are drawn unfilled again.
    EXPECT_EQ(f.worldDraw.subEntityTraits().fillType(), kKtGiFillNever);

    // The measure covers what was drawn: the glyph's ink, and the pen after the text.
    KtGePoint3d lo, hi, end;
    // Measuring takes a separate path from drawing, so its results are compared with the ink and
    // the pen positions recorded above. The end lies at 2 + width + 2, one advance for each of the
    // three characters.
    ASSERT_EQ(style.style.imp()->drawText(text.c_str(), -1, 0, lo, hi, end, nullptr, nullptr),
              Tavo::eOk);
    EXPECT_NEAR(end.x, 4.0 + width, kTol);
    KtGePoint3d glyphLo, glyphHi;
    glyph.getMinMaxPoints(glyphLo, glyphHi);
    const KtGePoint3d inkLo = f.worldDraw.ink.minPoint();
    const KtGePoint3d inkHi = f.worldDraw.ink.maxPoint();
    // Compared as a width and not as positions, since the glyph's ink begins somewhere after the
    // first A.
    EXPECT_NEAR(inkHi.x - inkLo.x, (glyphHi.x - glyphLo.x) * scale, 1e-6);
    EXPECT_NEAR(inkHi.y, glyphHi.y * scale, 1e-6);
    // The measured box may be larger than the ink, as it also covers the strokes of the two
    // shape-font characters, but it must not cut into the ink.
    EXPECT_LE(lo.y, inkLo.y + 1e-6);
    EXPECT_GE(hi.y, inkHi.y - 1e-6);
    EXPECT_GE(hi.x, inkHi.x - 1e-6);
    // The entities' extents measure it alike.
    KtGiWorldDrawForExtent extents;
    KtGePoint3d extentsLo, extentsHi, extentsEnd;
    // The extents class is a third path to the same numbers. Its end point and both corners must
    // agree with drawText, or the extents of an entity would differ from its text.
    ASSERT_TRUE(extents.textExtentsBox(style.style, text.c_str(), -1, 0, extentsLo, extentsHi,
                                       &extentsEnd));
    EXPECT_NEAR(extentsEnd.x, end.x, kTol);
    for (const auto &[measured, drawn] :
         {std::make_pair(extentsLo, lo), std::make_pair(extentsHi, hi)}) {
        EXPECT_NEAR(measured.x, drawn.x, 1e-6);
        EXPECT_NEAR(measured.y, drawn.y, 1e-6);
    }

    // Vertical text keeps the shape font's character: an outline face advances across only.
    font.drawn.clear();
    // The style is shared by the rest of the test, so the flag is taken back after this draw.
    style.style.setVertical(true);
    TextFixture v;
    EXPECT_TRUE(v.draw(text.c_str(), style.style));
    // The shape font is now asked for the character itself, even though its has function denies
    // it.
    EXPECT_EQ(font.codes(), (std::vector<wchar_t>{L'A', room, L'A'}));
    style.style.setVertical(false);

    // A character no installed face holds is left to the shape font, which draws its "?".
    font.drawn.clear();
    // U+FDD0 is a Unicode noncharacter, reserved from ever being assigned, so no face is expected
    // to hold a glyph for it.
    const std::wstring none = {L'A', wchar_t(0xFDD0)};
    TextFixture g;
    EXPECT_TRUE(g.draw(none.c_str(), style.style));
    EXPECT_EQ(font.codes(), (std::vector<wchar_t>{L'A', wchar_t(0xFDD0)}));
    // No ink means that shell was not called, so no borrowed glyph was drawn.
    EXPECT_FALSE(g.worldDraw.ink.isValidExtents());
}

} // namespace PvGiTextOutputTests
