// Text output of the world draw: the text basis, angle normalisation, glyph contours as faces,
// the native-output test, and strings drawn in shape, big and TrueType fonts into records.

#include "PvGiTextOutput.h"

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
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
    explicit StrokeFont(std::uint32_t kind = 0, double fontAbove = 1.0, double fontAdvance = 1.0)
        : PvTestFakeFont(kind), advanceX(fontAdvance)
    {
        above = fontAbove;
        has = [](wchar_t ch) { return ch >= 32; };
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeVector3d *, PvTextProperties &properties, int) override
    {
        if (ch == 0) {
            finishFlags.push_back(properties.flags);
            return Tavo::eOk;
        }
        KtGeMatrix3d toWorld;
        if (geometry)
            geometry->getModelToWorldTransform(toWorld);
        drawn.push_back({ch, properties.flags, toWorld * KtGePoint3d::kOrigin});
        const KtGePoint3d stroke[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(advanceX, above, 0)};
        if (geometry)
            (void)geometry->polyline(2, stroke, nullptr, -1);
        advance.set(advanceX, 0.0);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &, int) override
    {
        KtGeMatrix3d toWorld;
        if (geometry)
            geometry->getModelToWorldTransform(toWorld);
        if (matrix)
            toWorld *= *matrix;
        extents.addPoint(toWorld * KtGePoint3d(0, 0, 0));
        extents.addPoint(toWorld * KtGePoint3d(advanceX, above, 0));
        advance.set(ch == 0 ? 0.0 : advanceX, 0.0);
        ++measured;
        return Tavo::eOk;
    }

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
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *) override
    {
        ASSERT_TRUE(info);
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

struct TextFixture
{
    explicit TextFixture(int mode = 0, bool withObject = true) : pushed(withObject)
    {
        view.setMode(mode);
        view.setViewDir(KtGeVector3d(0, 0, 1));
        view.setViewDirOriginal(KtGeVector3d(0, 0, 1));
        worldDraw.setCurrentGsView(&view);
        if (pushed)
            worldDraw.pushCurrentDisplayObject(&object);
    }

    ~TextFixture()
    {
        if (pushed)
            worldDraw.popCurrentDisplayObject();
    }

    bool draw(const wchar_t *text, const KtGiTextStyle &style, bool raw = true,
              const KtGePoint3d &at = KtGePoint3d(0, 0, 0))
    {
        return worldDraw.text(at, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, text, -1, raw, style);
    }

    /// The records, trait records left out.
    std::vector<PvDoDisplayRecord *> records()
    {
        std::vector<PvDoDisplayRecord *> out;
        for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
            if (!dynamic_cast<PvDoTraitRecord *>(r))
                out.push_back(r);
        return out;
    }

    template <class T> int count()
    {
        int n = 0;
        for (PvDoDisplayRecord *r : records())
            n += dynamic_cast<T *>(r) ? 1 : 0;
        return n;
    }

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
    double huge = 1e25;
    Nromang(huge);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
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

    const double t85 = std::tan(degrees(85));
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
        getTextBasis(x, y, KtGeVector3d::kZAxis, KtGeVector3d(5, 0, 0), style.style);
        EXPECT_LT((x - c.x).length(), kTol) << x.x << " " << x.y;
        EXPECT_LT((y - c.y).length(), kTol) << y.x << " " << y.y;
    }
}

TEST(PvGiTextOutput, ProcessContourNumbersOuterBoundariesThenTheirHoles)
{
    auto square = [](KtGiPolyPolygon3d &p, double lo, double hi) {
        p.startContour();
        for (const KtGePoint3d &q : {KtGePoint3d(lo, lo, 0), KtGePoint3d(hi, lo, 0),
                                     KtGePoint3d(hi, hi, 0), KtGePoint3d(lo, hi, 0)})
            p.addToCurrentContour(q);
    };
    auto run = [](const KtGiPolyPolygon3d &p, int &count) {
        PvVector<int> faces;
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
    ttfCStoWCS(2, 1, 0.5, KtGeScale3d(2, 3, 1), 0.0, 1.0, KtGePoint3d(10, 20, 7), r);
    // x = (2 + 0.5) * 2 = 5, y = 3; turned a quarter: (-3, 5).
    EXPECT_NEAR(r.x, 7.0, kTol);
    EXPECT_NEAR(r.y, 25.0, kTol);
    EXPECT_NEAR(r.z, 7.0, kTol);
}

TEST(PvGiTextOutput, NativeOutputNeedsFlatUprightUnscaledText)
{
    StrokeFont font;
    PvFakeGsView view;
    view.setViewDir(KtGeVector3d(0, 0, 1));
    PvGiContextImpl plotting;
    plotting.setIsPlotGeneration(true);
    const KtGeVector3d up = KtGeVector3d::kZAxis;
    const KtGeVector3d tilted(0, 0.1, 1);

    struct Case
    {
        const char *name;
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
        KtGeMatrix3d model;
        const KtGeVector3d *normal = &up;
        KtGePoint3d at(1, 2, 0);
        view.setContext(nullptr);
        c.change(style.style, model, normal, at, view);
        EXPECT_EQ(isCanTextOut(normal, model, &style.style, &view, at), c.expected);
    }
    view.setContext(nullptr);
    TestStyle style(&font);
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, nullptr, KtGePoint3d()));
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), nullptr, &view, KtGePoint3d()));

    // _PV_TEXTOUT 0 switches native output off; unreadable it counts as on.
    VariableHostScope host;
    host.host.internal.values[L"_PV_TEXTOUT"] = 0;
    EXPECT_FALSE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, &view, KtGePoint3d()));
    host.host.internal.values[L"_PV_TEXTOUT"] = 1;
    EXPECT_TRUE(isCanTextOut(&up, KtGeMatrix3d(), &style.style, &view, KtGePoint3d()));
}

} // namespace PvGiTextOutputTests
