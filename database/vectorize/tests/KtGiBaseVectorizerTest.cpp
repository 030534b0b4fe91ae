#include "KtGiBaseVectorizer.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGiContext.h"
#include "KtGiConveyorGeometry.h"
#include "KtGiDrawable.h"
#include "KtGiDrawableTraits.h"
#include "KtGiFaceData.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A stub address only compared, never followed.
char layerStandIn;
const KtDbObjectId kSomeLayer(reinterpret_cast<KtDbStub *>(&layerStandIn));

constexpr double kTol = 1e-12;

void expectVector(const KtGeVector3d &actual, const KtGeVector3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A vectoriser that hands its polylines on, as a derived one does: it refreshes the current
// attributes first and records what they were. It also records the pushes it sees.
class RecordingVectorizer : public KtGiBaseVectorizer
{
public:
    using KtGiBaseVectorizer::pushModelTransform;

    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        pushed.push_back(transform);
        return KtGiBaseVectorizer::pushModelTransform(transform);
    }

    bool polyline(std::uint32_t, const KtGePoint3d *, const KtGeVector3d *,
                  std::int64_t marker) const override
    {
        refreshCurrentAttributes();
        layers.push_back(layer());
        colors.push_back(color());
        markers.push_back(marker);
        return false;
    }

    void onTraitsModified() override { ++traitsModified; }

    void installContext(KtGiContext *context) { setContext(context); }

    std::vector<KtGeMatrix3d> pushed;
    mutable std::vector<KtDbObjectId> layers;
    mutable std::vector<std::uint16_t> colors;
    mutable std::vector<std::int64_t> markers;
    int traitsModified = 0;
};

// Sets layer and colour in setAttributes and changes the colour between two points.
class TwoPointDrawable : public KtGiDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        traits->setLayer(kSomeLayer);
        traits->setColor(1);
        return 0x1234;
    }

    bool worldDraw(KtGiWorldDraw *draw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};
        (void)draw->geometry().polypoint(1, points);
        draw->subEntityTraits().setColor(3);
        (void)draw->geometry().polypoint(1, points + 1);
        return true;
    }

    void viewportDraw(KtGiViewportDraw *) override {}

    bool isPersistent() const override { return false; }

    KtDbObjectId id() const override { return {}; }

    void setGsNode(KtGsNode *) override {}

    KtGsNode *gsNode() const override { return nullptr; }
};

// Sets nothing at all.
class SilentDrawable : public TwoPointDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 7; }
};

// A vectoriser that is also a conveyor, as the explode vectoriser is; it records the procs that
// styled text and the secondary procs reach.
class ConveyorVectorizer : public KtGiBaseVectorizer, public KtGiConveyorGeometry
{
public:
    struct TextCall
    {
        KtGePoint3d position;
        KtGeVector3d u, v;
        const wchar_t *text;
        int length;
        bool raw;
        double size, xScale, oblique;
        bool backward, upsideDown;
        const KtGeVector3d *extrusion;
    };

    KtGiRegenType regen = kKtGiForExplode;
    std::vector<TextCall> texts;
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> xlines, rays;
    std::vector<int> shellFaceListSizes;
    const KtGiFaceData *shellFaceData = nullptr;

    KtGiRegenType regenType() const override { return regen; }

    void textProc(const KtGePoint3d &position, const KtGeVector3d &u, const KtGeVector3d &v,
                  const wchar_t *text, int length, bool raw, const KtGiTextStyle *style,
                  const KtGeVector3d *extrusion) override
    {
        texts.push_back({position, u, v, text, length, raw, style->textSize(), style->xScale(),
                         style->obliquingAngle(), style->isBackward(), style->isUpsideDown(),
                         extrusion});
    }

    void xlineProc(const KtGePoint3d &a, const KtGePoint3d &b) override
    {
        xlines.emplace_back(a, b);
    }

    void rayProc(const KtGePoint3d &a, const KtGePoint3d &b) override { rays.emplace_back(a, b); }

    void shellProc(int, const KtGePoint3d *, int faceListSize, const int *,
                   const KtGiEdgeData *edges, const KtGiFaceData *faces,
                   const KtGiVertexData *vertices) override
    {
        EXPECT_EQ(edges, nullptr);
        EXPECT_EQ(vertices, nullptr);
        shellFaceListSizes.push_back(faceListSize);
        shellFaceData = faces;
    }

    void plineProc(const KtDbPolyline &, const KtGeMatrix3d *, std::uint32_t,
                   std::uint32_t) override
    {}

    void polylineProc(int, const KtGePoint3d *, const KtGeVector3d *, const KtGeVector3d *,
                      std::int64_t) override
    {}

    void polygonProc(int, const KtGePoint3d *, const KtGeVector3d *, const KtGeVector3d *) override
    {}

    void meshProc(int, int, const KtGePoint3d *, const KtGiEdgeData *, const KtGiFaceData *,
                  const KtGiVertexData *) override
    {}

    void circleProc(const KtGePoint3d &, double, const KtGeVector3d &,
                    const KtGeVector3d *) override
    {}

    void circleProc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                    const KtGeVector3d *) override
    {}

    void circularArcProc(const KtGePoint3d &, double, const KtGeVector3d &, const KtGeVector3d &,
                         double, KtGiArcType, const KtGeVector3d *) override
    {}

    void circularArcProc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &, KtGiArcType,
                         const KtGeVector3d *) override
    {}

    void ellipArcProc(const KtGeEllipArc3d &, const KtGePoint3d *, KtGiArcType,
                      const KtGeVector3d *) override
    {}

    void nurbsProc(const KtGeNurbCurve3d &) override {}

    void shapeProc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, int,
                   const KtGiTextStyle *, const KtGeVector3d *) override
    {}

    void rasterImageProc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                         const KtGiRasterImage *, const KtGePoint2d *, std::uint32_t, bool, double,
                         double, double) override
    {}

    void polypointProc(int, const KtGePoint3d *, const KtGeVector3d *, const KtGeVector3d *,
                       const std::int64_t *) override
    {}
};

} // namespace

TEST(KtGiBaseVectorizer, ModelTransformsStackWithoutMultiplying)
{
    RecordingVectorizer vectorizer;
    KtGiGeometry &geometry = static_cast<KtGiWorldGeometry &>(vectorizer);

    KtGeMatrix3d m = KtGeMatrix3d::kIdentity;
    geometry.getModelToWorldTransform(m); // empty stack: left as given
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));

    const KtGeMatrix3d a = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3));
    const KtGeMatrix3d b = KtGeMatrix3d::scaling(2.0);
    EXPECT_TRUE(geometry.pushModelTransform(a));
    EXPECT_TRUE(geometry.pushModelTransform(b));
    geometry.getModelToWorldTransform(m);
    EXPECT_TRUE(m.isEqualTo(b)); // B itself, not A x B
    geometry.getWorldToModelTransform(m);
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::scaling(0.5)));

    EXPECT_TRUE(geometry.popModelTransform());
    geometry.getModelToWorldTransform(m);
    EXPECT_TRUE(m.isEqualTo(a));
    EXPECT_TRUE(geometry.popModelTransform());
    EXPECT_TRUE(geometry.popModelTransform()); // empty: ignored
    m = KtGeMatrix3d::kIdentity;
    geometry.getModelToWorldTransform(m);
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));

    // A push by normal reaches the matrix variant, so a derived vectoriser sees it.
    vectorizer.pushed.clear();
    EXPECT_TRUE(geometry.pushModelTransform(KtGeVector3d(1, 0, 0)));
    ASSERT_EQ(vectorizer.pushed.size(), 1u);
    EXPECT_TRUE(vectorizer.pushed[0].isEqualTo(KtGeMatrix3d::planeToWorld(KtGeVector3d(1, 0, 0))));
}

TEST(KtGiBaseVectorizer, ManyPushesGrowTheStack)
{
    RecordingVectorizer vectorizer;
    KtGiGeometry &geometry = static_cast<KtGiWorldGeometry &>(vectorizer);
    for (int i = 0; i < 1000; ++i)
        (void)geometry.pushModelTransform(KtGeMatrix3d::translation(KtGeVector3d(i, 0, 0)));
    KtGeMatrix3d m;
    for (int i = 999; i >= 0; --i) {
        geometry.getModelToWorldTransform(m);
        ASSERT_DOUBLE_EQ(m(0, 3), i);
        (void)geometry.popModelTransform();
    }
}

TEST(KtGiBaseVectorizer, TextBasis)
{
    const double deg = M_PI / 180.0;

    struct Case
    {
        const char *name;
        KtGeVector3d direction;
        double height;
        double width;
        double angle;
        bool backward;
        bool upsideDown;
        KtGeVector3d x;
        KtGeVector3d y;
    };

    const Case cases[] = {
            {"plain", {1, 0, 0}, 2, 0.5, 0, false, false, {1, 0, 0}, {0, 2, 0}},
            {"height 0 counts as 1", {1, 0, 0}, 0, 0.5, 0, false, false, {0.5, 0, 0}, {0, 1, 0}},
            {"width 0 counts as 1", {2, 0, 0}, 1, 0, 0, false, false, {1, 0, 0}, {0, 1, 0}},
            {"backward", {1, 0, 0}, 1, 1, 0, true, false, {-1, 0, 0}, {0, 1, 0}},
            {"upside down", {1, 0, 0}, 1, 1, 0, false, true, {1, 0, 0}, {0, -1, 0}},
            {"oblique 80",
             {1, 0, 0},
             1,
             2,
             80 * deg,
             false,
             false,
             {2, 0, 0},
             {std::tan(80 * deg), 1, 0}},
            {"oblique 90 stays upright",
             {1, 0, 0},
             1,
             1,
             90 * deg,
             false,
             false,
             {1, 0, 0},
             {0, 1, 0}},
            {"oblique -10",
             {1, 0, 0},
             1,
             1,
             -10 * deg,
             false,
             false,
             {1, 0, 0},
             {std::tan(-10 * deg), 1, 0}},
            {"oblique 350",
             {1, 0, 0},
             1,
             1,
             350 * deg,
             false,
             false,
             {1, 0, 0},
             {std::tan(-10 * deg), 1, 0}},
            // The shear follows the negated axis.
            {"backward oblique 15",
             {1, 0, 0},
             1,
             1,
             15 * deg,
             true,
             false,
             {-1, 0, 0},
             {-std::tan(15 * deg), 1, 0}},
            {"direction along normal", {0, 0, 3}, 1, 1, 0, false, false, {0, 0, 1}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeVector3d x;
        KtGeVector3d y;
        ktgiCalculateTextBasis(x, y, KtGeVector3d(0, 0, 1), c.direction, c.height, c.width, c.angle,
                               c.backward, c.upsideDown);
        expectVector(x, c.x);
        expectVector(y, c.y);
    }
}

// Without the record following the holder every exploded piece got a null layer and colour
// by layer, whatever the drawable set.
TEST(KtGiBaseVectorizer, CurrentAttributesFollowTheTraitsBeforeEachPrimitive)
{
    RecordingVectorizer vectorizer;
    TwoPointDrawable drawable;
    EXPECT_EQ(vectorizer.setAttributes(&drawable), 0x1234u);
    // Set in the holder, not yet in the record.
    EXPECT_TRUE(vectorizer.layer().isNull());

    KtGiWorldDraw &draw = vectorizer;
    EXPECT_TRUE(drawable.worldDraw(&draw));
    ASSERT_EQ(vectorizer.layers.size(), 2u);
    EXPECT_EQ(vectorizer.layers[0], kSomeLayer);
    EXPECT_EQ(vectorizer.layers[1], kSomeLayer);
    EXPECT_EQ(vectorizer.colors[0], 1);
    EXPECT_EQ(vectorizer.colors[1], 3);
    EXPECT_EQ(vectorizer.markers[0], -1);

    // The next drawable starts from a reset record; the holder itself keeps its values.
    SilentDrawable silent;
    EXPECT_EQ(vectorizer.setAttributes(&silent), 7u);
    EXPECT_TRUE(vectorizer.layer().isNull());
    EXPECT_EQ(vectorizer.trueColor().color(), 0xC5000000u);
    EXPECT_EQ(static_cast<int>(vectorizer.lineWeight()), -3);
    EXPECT_EQ(static_cast<int>(vectorizer.plotStyleNameType()), 2);
    EXPECT_EQ(vectorizer.subEntityTraits().layerId(), kSomeLayer);
}

TEST(KtGiBaseVectorizer, StyledTextAnswersTrueAndIsGatedByTheAttributeWord)
{
    RecordingVectorizer vectorizer;
    KtGiWorldGeometry &geometry = static_cast<KtGiWorldGeometry &>(vectorizer);
    KtGiTextStyle style;
    style.setTextSize(2.0);
    const KtGePoint3d origin;
    const KtGeVector3d normal(0, 0, 1);
    const KtGeVector3d direction(1, 0, 0);

    EXPECT_TRUE(geometry.text(origin, normal, direction, L"abc", -1, false, style));
    EXPECT_EQ(vectorizer.traitsModified, 1);

    struct Case
    {
        const char *name;
        std::uint32_t attributes;
        std::uint32_t flags;
        bool processed;
    };

    const Case cases[] = {
            {"shx text without flag 4", 1, 8, false},
            {"shx text with flag 4", 1, 4, true},
            {"truetype text without flag 8", 2, 4, false},
            {"truetype text with flag 8", 2, 8, true},
            {"both kinds need both flags", 3, 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<KtGiSubEntityTraitsBase &>(vectorizer.subEntityTraits())
                .setAttributeWord(c.attributes);
        vectorizer.setDrawContextFlags(c.flags);
        vectorizer.traitsModified = 0;
        EXPECT_TRUE(geometry.text(origin, normal, direction, L"abc", -1, false, style));
        EXPECT_EQ(vectorizer.traitsModified, c.processed ? 1 : 0);
    }
}

// Styled text reaches the explode vectoriser's conveyor with the basis carrying size, width and
// mirroring, and a style that no longer applies them; other regeneration types draw nothing.
TEST(KtGiBaseVectorizer, StyledTextReachesTheConveyorOnlyForExplode)
{
    ConveyorVectorizer vectorizer;
    KtGiWorldGeometry &geometry = static_cast<KtGiWorldGeometry &>(vectorizer);
    KtGiTextStyle style;
    style.setTextSize(2.0);
    style.setXScale(0.5);
    style.setBackward(true);
    const KtGePoint3d position(1, 2, 3);
    const wchar_t *message = L"abc";

    EXPECT_TRUE(geometry.text(position, KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0), message, 2,
                              true, style));
    ASSERT_EQ(vectorizer.texts.size(), 1u);
    const ConveyorVectorizer::TextCall &call = vectorizer.texts[0];
    EXPECT_EQ(call.position, position);
    expectVector(call.u, KtGeVector3d(-1, 0, 0));
    expectVector(call.v, KtGeVector3d(0, 2, 0));
    EXPECT_EQ(call.text, message);
    EXPECT_EQ(call.length, 2);
    EXPECT_TRUE(call.raw);
    EXPECT_DOUBLE_EQ(call.size, 1.0);
    EXPECT_DOUBLE_EQ(call.xScale, 1.0);
    EXPECT_DOUBLE_EQ(call.oblique, 0.0);
    EXPECT_FALSE(call.backward);
    EXPECT_FALSE(call.upsideDown);
    EXPECT_EQ(call.extrusion, nullptr);
    // The caller's style is left as it was.
    EXPECT_DOUBLE_EQ(style.textSize(), 2.0);
    EXPECT_TRUE(style.isBackward());

    vectorizer.regen = kKtGiStandardDisplay;
    EXPECT_TRUE(geometry.text(position, KtGeVector3d(0, 0, 1), KtGeVector3d(1, 0, 0), message, 2,
                              true, style));
    EXPECT_EQ(vectorizer.texts.size(), 1u);
}

TEST(KtGiConveyorGeometry, SecondaryProcsReduceToPrimaryOnes)
{
    ConveyorVectorizer conveyor;
    KtGiConveyorGeometry &procs = conveyor;
    procs.xlineProc2(KtGePoint3d(1, 1, 0), KtGeVector3d(2, 0, 0));
    procs.rayProc2(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 3, 0));
    ASSERT_EQ(conveyor.xlines.size(), 1u);
    EXPECT_EQ(conveyor.xlines[0].second, KtGePoint3d(3, 1, 0));
    ASSERT_EQ(conveyor.rays.size(), 1u);
    EXPECT_EQ(conveyor.rays[0].second, KtGePoint3d(0, 3, 1));

    const KtGiTextStyle style;
    procs.textProc2(KtGePoint3d(), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), L"x", 1, false,
                    &style, nullptr);
    EXPECT_EQ(conveyor.texts.size(), 1u);

    const KtGePoint3d square[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                   KtGePoint3d(0, 1, 0)};
    const int faces[5] = {4, 0, 1, 2, 3};
    const std::uint8_t types[4] = {1, 2, 2, 2};
    const KtGiFaceData faceData;
    procs.ttfPolyDrawProc(4, square, 5, faces, types, &faceData);
    ASSERT_EQ(conveyor.shellFaceListSizes.size(), 1u);
    EXPECT_EQ(conveyor.shellFaceListSizes[0], 5);
    EXPECT_EQ(conveyor.shellFaceData, &faceData);

    EXPECT_EQ(procs.ttfCharProcFlags(), 0);
    EXPECT_FALSE(procs.ttfCharProc(L'a', KtGePoint3d(), nullptr));
}

TEST(KtGiBaseVectorizer, FacesAnswerTheBaseValues)
{
    RecordingVectorizer vectorizer;
    KtGiWorldDraw &world = vectorizer;
    KtGiViewportDraw &view = vectorizer;
    KtGiConveyorContext &conveyor = vectorizer;

    EXPECT_EQ(world.regenType(), kKtGiStandardDisplay);
    EXPECT_EQ(view.regenType(), kKtGiStandardDisplay);
    EXPECT_EQ(&world.subEntityTraits(), &view.subEntityTraits());
    EXPECT_EQ(&world.subEntityTraits(), &conveyor.subEntityTraits());
    EXPECT_EQ(world.rawGeometry(), view.rawGeometry());
    EXPECT_EQ(world.numberOfIsolines(), 4u);
    EXPECT_DOUBLE_EQ(world.deviation(kKtGiMaxDevForCurve, KtGePoint3d()), 0.0);
    EXPECT_EQ(conveyor.drawContextFlags(), 0u);
    vectorizer.setDrawContextFlags(14);
    EXPECT_EQ(conveyor.drawContextFlags(), 0u);
    EXPECT_EQ(view.viewportObjectId(), KtDbObjectId::kNull);
    EXPECT_EQ(view.viewport().viewDir(), KtGeVector3d(0, 0, 1));
    EXPECT_EQ(static_cast<KtGiGeometry *>(&view.geometry()),
              static_cast<KtGiGeometry *>(static_cast<KtGiViewportGeometry *>(&vectorizer)));
    EXPECT_EQ(conveyor.giContext(), nullptr);
    EXPECT_EQ(world.context(), nullptr);

    // Both geometry faces reach the same primitives.
    const KtGePoint3d point;
    (void)view.geometry().polypoint(1, &point);
    (void)world.geometry().polypoint(1, &point);
    EXPECT_EQ(vectorizer.markers.size(), 2u);

    auto *context = new KtGiContextBase;
    vectorizer.installContext(context);
    EXPECT_EQ(world.context(), context);
    EXPECT_EQ(conveyor.giContext(), context);
    EXPECT_EQ(world.numberOfIsolines(), 4u); // a context without a database
}
