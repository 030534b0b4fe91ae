// The ordinate recomputor: the measurement, and the leader, text and definition points that a
// whole rebuild of the block shows.

#include "KtOrdinateDimRecomputor.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbExtents.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbOrdinateDimensionImp.h"
#include "KtDbPoint.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Reaches the measuring step with the members set as a test needs.
class OrdinateProbe : public KtOrdinateDimRecomputor
{
public:
    double measure(bool xDatum, const KtGePoint3d &feature, const KtGePoint3d &origin,
                   double rotation, double factor)
    {
        mNormal = KtGeVector3d::kZAxis;
        mUseXAxis = xDatum;
        mDefiningPoint = feature;
        mDefPoint = origin;
        mHorizontalRotation = rotation;
        mDimLfac = factor;
        updateMeasurement(nullptr);
        return mMeasurement;
    }
};

struct OrdinateLine
{
    KtGePoint3d start;
    KtGePoint3d end;
};

/// What a dimension's block holds, copied out.
struct OrdinateBlock
{
    std::vector<OrdinateLine> lines;
    std::vector<KtGePoint3d> points;
    std::vector<KtDbObjectId> pointLayers;
    std::vector<bool> pointsByBlock;
    int texts = 0;
    KtGePoint3d textLocation;
    KtGeVector3d textDirection;
    double textWidth = 0.0;
    double textHeight = 0.0;
};

/// The style settings of one case.
struct OrdinateStyle
{
    short tad = 0;
    double tvp = 0.0;
    short tmove = 0;
    bool se1 = false;
    bool se2 = false;
    double fixedLength = 0.0; // DIMFXL with DIMFXLON, 0 for off
    bool reversed = false;    // DIMTXTDIRECTION
};

constexpr double kOrdinateGap = 0.1;
constexpr double kOrdinateAsz = 0.25;
constexpr double kOrdinateExo = 0.5;
constexpr double kOrdinateTol = 1e-9;

void ordinateExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_LE(actual.distanceTo(expected), kOrdinateTol)
            << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
            << expected.y << "," << expected.z;
}

void ordinateExpectLine(const OrdinateLine &line, const KtGePoint3d &start, const KtGePoint3d &end)
{
    ordinateExpectNear(line.start, start);
    ordinateExpectNear(line.end, end);
}

class KtOrdinateDimRecomputorTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltInFont());
    }

    KtDbObjectId styleOf(const OrdinateStyle &settings)
    {
        const KtDbObjectId id = addStyle((L"Ordinate" + std::to_wstring(++m_styles)).c_str());
        KtDbDimStyleTableRecord *style = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->setDimgap(kOrdinateGap), Tavo::eOk);
        EXPECT_EQ(style->setDimasz(kOrdinateAsz), Tavo::eOk);
        EXPECT_EQ(style->setDimexo(kOrdinateExo), Tavo::eOk);
        EXPECT_EQ(style->setDimtad(settings.tad), Tavo::eOk);
        EXPECT_EQ(style->setDimtvp(settings.tvp), Tavo::eOk);
        EXPECT_EQ(style->setDimtmove(settings.tmove), Tavo::eOk);
        EXPECT_EQ(style->setDimse1(settings.se1), Tavo::eOk);
        EXPECT_EQ(style->setDimse2(settings.se2), Tavo::eOk);
        EXPECT_EQ(style->setDimtxtdirection(settings.reversed), Tavo::eOk);
        if (settings.fixedLength > 0.0) {
            EXPECT_EQ(style->setDimfxlenOn(true), Tavo::eOk);
            EXPECT_EQ(style->setDimfxlen(settings.fixedLength), Tavo::eOk);
        }
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    /// An X-datum dimension in model space with its origin at (-2,-1,0), its block built.
    KtDbObjectId add(const OrdinateStyle &settings, const KtGePoint3d &feature,
                     const KtGePoint3d &leaderEnd, double textRotation = 0.0)
    {
        auto *dimension =
                new KtDbOrdinateDimension(true, feature, leaderEnd, nullptr, styleOf(settings));
        EXPECT_EQ(dimension->setOrigin(KtGePoint3d(-2, -1, 0)), Tavo::eOk);
        EXPECT_EQ(dimension->setTextRotation(textRotation), Tavo::eOk);
        return appendToModelSpace(dimension);
    }

    OrdinateBlock contents(const KtDbObjectId &id)
    {
        OrdinateBlock out;
        pvVisitDimBlock(open(id, KtDb::kForRead), [&out](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity)) {
                out.lines.push_back({line->startPoint(), line->endPoint()});
            } else if (auto *point = KtDbPoint::cast(entity)) {
                out.points.push_back(point->position());
                out.pointLayers.push_back(point->layerId());
                out.pointsByBlock.push_back(point->color().isByBlock());
            } else if (auto *text = KtDbMText::cast(entity)) {
                ++out.texts;
                out.textLocation = text->location();
                out.textDirection = text->direction();
                // Measured running along X, as the recomputor measures it.
                EXPECT_EQ(text->upgradeOpen(), Tavo::eOk);
                EXPECT_EQ(text->setDirection(KtGeVector3d::kXAxis), Tavo::eOk);
                KtDbExtents box;
                EXPECT_EQ(text->getGeomExtents(box), Tavo::eOk);
                EXPECT_EQ(text->setDirection(out.textDirection), Tavo::eOk);
                out.textWidth = box.maxPoint().x - box.minPoint().x;
                out.textHeight = box.maxPoint().y - box.minPoint().y;
            }
        });
        return out;
    }

    KtGePoint3d leaderEnd(const KtDbObjectId &id)
    {
        KtDbOrdinateDimension *dimension = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForRead), Tavo::eOk);
        const KtGePoint3d end = dimension->leaderEndPoint();
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return end;
    }

private:
    int m_styles = 0;
};

} // namespace

TEST_F(KtOrdinateDimRecomputorTest, MeasuresTheDistanceAlongItsDatumAfterTheRotation)
{
    const struct
    {
        const char *name;
        bool xDatum;
        KtGePoint3d feature;
        double rotation;
        double factor;
        double expected;
    } cases[] = {
            {"x datum", true, KtGePoint3d(3, 4, 0), 0.0, 1.0, 5.0},
            {"y datum", false, KtGePoint3d(3, 4, 0), 0.0, 1.0, 6.0},
            {"feature before the origin", true, KtGePoint3d(-7, 4, 0), 0.0, 1.0, 5.0},
            // Turned a quarter: the X distance is the former Y distance.
            {"rotated", true, KtGePoint3d(3, 4, 0), 1.5707963267948966, 1.0, 6.0},
            {"factor 2", true, KtGePoint3d(3, 4, 0), 0.0, 2.0, 10.0},
            {"factor -2", true, KtGePoint3d(3, 4, 0), 0.0, -2.0, 5.0},
            {"factor 0", false, KtGePoint3d(3, 4, 0), 0.0, 0.0, 6.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrdinateProbe probe;
        EXPECT_NEAR(
                probe.measure(c.xDatum, c.feature, KtGePoint3d(-2, -2, 0), c.rotation, c.factor),
                c.expected, kOrdinateTol);
    }
}

TEST_F(KtOrdinateDimRecomputorTest, ALeaderInLineWithTheFeatureIsOneLineAndAnOffsetOneThree)
{
    addStandard();
    const double s = 2 * kOrdinateAsz;

    const KtDbObjectId straight = add({}, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0));
    OrdinateBlock block = contents(straight);
    ASSERT_EQ(block.lines.size(), 1u);
    ordinateExpectLine(block.lines[0], KtGePoint3d(0, kOrdinateExo, 0), KtGePoint3d(0, 5, 0));

    // The leader turns toward the text two arrow sizes before the text end, which it meets
    // square.
    const KtDbObjectId offset = add({}, KtGePoint3d(0, 0, 0), KtGePoint3d(3, 5, 0));
    block = contents(offset);
    ASSERT_EQ(block.lines.size(), 3u);
    ordinateExpectLine(block.lines[0], KtGePoint3d(0, kOrdinateExo, 0),
                       KtGePoint3d(0, 5 - 2 * s, 0));
    ordinateExpectLine(block.lines[1], KtGePoint3d(0, 5 - 2 * s, 0), KtGePoint3d(3, 5 - s, 0));
    ordinateExpectLine(block.lines[2], KtGePoint3d(3, 5 - s, 0), KtGePoint3d(3, 5, 0));

    // The definition points: feature, leader end and origin, on "Defpoints", by block.
    ASSERT_EQ(block.points.size(), 3u);
    ordinateExpectNear(block.points[0], KtGePoint3d(0, 0, 0));
    ordinateExpectNear(block.points[1], KtGePoint3d(3, 5, 0));
    ordinateExpectNear(block.points[2], KtGePoint3d(-2, -1, 0));
    KtDbLayerTableRecord *layer = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block.pointLayers[0], layer, KtDb::kForRead), Tavo::eOk);
    KtString name;
    EXPECT_EQ(layer->getName(name), Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"Defpoints");
    EXPECT_EQ(layer->close(), Tavo::eOk);
    for (std::size_t i = 0; i < block.points.size(); ++i) {
        EXPECT_EQ(block.pointLayers[i], block.pointLayers[0]);
        EXPECT_TRUE(block.pointsByBlock[i]);
    }

    // The whole rebuild stored the X distance of the feature from the origin.
    KtDbDimension *dimension = open(offset, KtDb::kForWrite);
    double value = -1.0;
    EXPECT_EQ(dimension->measurement(value), Tavo::eOk);
    EXPECT_NEAR(value, 2.0, kOrdinateTol);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtOrdinateDimRecomputorTest, AFixedLengthShortensOnlyALongFeatureLegOfADogLeg)
{
    addStandard();
    const double s = 2 * kOrdinateAsz;
    const double leg = 5 - 2 * s; // from the feature to the jog

    const struct
    {
        const char *name;
        double fixedLength;
        KtGePoint3d leaderEnd;
        KtGePoint3d start; // of the first line
    } cases[] = {
            {"shortened", 1.0, KtGePoint3d(3, 5, 0), KtGePoint3d(0, leg - 1.0, 0)},
            {"leg not longer than length and offset", leg - kOrdinateExo, KtGePoint3d(3, 5, 0),
             KtGePoint3d(0, kOrdinateExo, 0)},
            {"no dog-leg", 1.0, KtGePoint3d(0, 5, 0), KtGePoint3d(0, kOrdinateExo, 0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrdinateStyle settings;
        settings.fixedLength = c.fixedLength;
        const OrdinateBlock block = contents(add(settings, KtGePoint3d(0, 0, 0), c.leaderEnd));
        ASSERT_FALSE(block.lines.empty());
        ordinateExpectNear(block.lines[0].start, c.start);
    }
}

TEST_F(KtOrdinateDimRecomputorTest, OnlyBothExtensionSuppressionsHideTheLeader)
{
    addStandard();

    const struct
    {
        bool se1;
        bool se2;
        std::size_t lines;
    } cases[] = {{true, false, 3}, {false, true, 3}, {true, true, 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.se1) + std::to_string(c.se2));
        OrdinateStyle settings;
        settings.se1 = c.se1;
        settings.se2 = c.se2;
        const OrdinateBlock block =
                contents(add(settings, KtGePoint3d(0, 0, 0), KtGePoint3d(3, 5, 0)));
        EXPECT_EQ(block.lines.size(), c.lines);
        EXPECT_EQ(block.texts, 1);
        EXPECT_EQ(block.points.size(), 3u);
    }
}

TEST_F(KtOrdinateDimRecomputorTest, DefaultTextStandsBeyondTheLeaderEndAndAboveItWhenLifted)
{
    addStandard();

    const struct
    {
        const char *name;
        short tad;
        double tvp;
        double rotation;
        bool above;       // the text stands beside the leader, which runs on beneath it
        double liftRatio; // of the text height, for DIMTVP
    } cases[] = {
            {"centred", 0, 0.0, 0.0, false, 0.0},
            {"above", 1, 0.0, 0.0, true, 0.0},
            {"lifted clear", 0, 0.7, 0.0, true, 0.7},
            {"lifted not clear", 0, 0.69, 0.0, false, 0.69},
            {"rotated text is never above", 1, 0.0, 0.5, false, 0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OrdinateStyle settings;
        settings.tad = c.tad;
        settings.tvp = c.tvp;
        const OrdinateBlock block =
                contents(add(settings, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0), c.rotation));
        ASSERT_EQ(block.texts, 1);
        const double w = block.textWidth;
        const double h = block.textHeight;
        ASSERT_GT(w, 0.0);
        ASSERT_EQ(block.lines.size(), 1u);
        if (c.rotation != 0.0) {
            EXPECT_NEAR(block.lines[0].end.y, 5.0, 1e-7);
            continue;
        }
        // An X datum's text runs along the leader; its box edge plus the gap meets the end.
        EXPECT_NEAR(block.textDirection.y, 1.0, kOrdinateTol);
        EXPECT_NEAR(block.textLocation.y, 5 + w / 2 + kOrdinateGap, 1e-7);
        // Lifted to the left of the text direction.
        const double lift = c.tad == 1 ? (h + 2 * kOrdinateGap) / 2 : c.liftRatio * h;
        EXPECT_NEAR(block.textLocation.x, -lift, 1e-7);
        const double end = c.above ? 5 + kOrdinateGap + w : 5;
        EXPECT_NEAR(block.lines[0].end.y, end, 1e-7);
    }
}

TEST_F(KtOrdinateDimRecomputorTest, AUserPlacedTextTakesTheLeaderEndAlongUnlessDimtmoveIs2)
{
    addStandard();
    for (const short tmove : {0, 2}) {
        SCOPED_TRACE(tmove);
        OrdinateStyle settings;
        settings.tmove = tmove;
        const KtDbObjectId id = add(settings, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0));
        placeText(id, KtGePoint3d(0, 10, 0));
        const OrdinateBlock block = contents(id);
        ASSERT_EQ(block.texts, 1);
        ordinateExpectNear(block.textLocation, KtGePoint3d(0, 10, 0));
        // The end moves to the border of the text's box nearest to the feature.
        const KtGePoint3d end =
                tmove == 2 ? KtGePoint3d(0, 5, 0)
                           : KtGePoint3d(0, 10 - block.textWidth / 2 - kOrdinateGap, 0);
        ordinateExpectNear(leaderEnd(id), end);
        ASSERT_EQ(block.lines.size(), 1u);
        ordinateExpectNear(block.lines[0].end, end);
        ASSERT_EQ(block.points.size(), 3u);
        ordinateExpectNear(block.points[1], end);
    }
}

TEST_F(KtOrdinateDimRecomputorTest, AReversedTextStaysReversedWhereverItStands)
{
    addStandard();
    OrdinateStyle settings;
    settings.reversed = true;
    const KtDbObjectId id = add(settings, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 5, 0));
    ordinateExpectNear(KtGePoint3d::kOrigin + contents(id).textDirection, KtGePoint3d(0, -1, 0));
    // Measuring the placed text must not turn it back.
    placeText(id, KtGePoint3d(0, 10, 0));
    const OrdinateBlock block = contents(id);
    ordinateExpectNear(KtGePoint3d::kOrigin + block.textDirection, KtGePoint3d(0, -1, 0));
    ordinateExpectNear(leaderEnd(id), KtGePoint3d(0, 10 - block.textWidth / 2 - kOrdinateGap, 0));
}
