/*
 * Checks the formatter that takes its settings from a drawing: lengths, angles, points and colours
 * are turned into text and read back. The fixture creates a database and gives it to the
 * formatter, which looks up precision, angle base and direction there at each call. A test can
 * therefore change the database between calls and see the effect without touching the formatter.
 * One test works without the fixture and checks how the class is registered and created by its
 * factory.
 */
#include "KtDbUnitsFormatterImpl.h"

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

const double kUnitsImplPi = 3.14159265358979323846;

std::wstring unitsImplText(const KtString &text)
{
    return text.kwszPtr();
}

class KtDbUnitsFormatterImplFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        // Created here and held by pointer, because members of a fixture are constructed before
        // SetUp has started the runtime.
        db = new KtDbDatabase(false, true);
        formatter.setDatabase(db);
    }

    // The fixture owns the database; setDatabase gave the formatter no more than a pointer to it.
    void TearDown() override { delete db; }

    KtDbDatabase *db = nullptr;
    KtDbUnitsFormatterImpl formatter;
};

} // namespace

TEST(KtDbUnitsFormatterImpl, RegistersUnderTheFormatterWithAFactory)
{
    pvDbTestStartRuntime();
    // The parent class is registered first, and the hierarchy is built after both, since myParent
    // is checked against the parent's descriptor.
    KtDbUnitsFormatter::rxInit();
    KtRxClass *cls = KtDbUnitsFormatterImpl::rxInit();
    ASSERT_NE(cls, nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(std::wstring(cls->name()), L"KtDbUnitsFormatterImpl");
    EXPECT_EQ(cls->myParent(), KtDbUnitsFormatter::desc());
    std::unique_ptr<KtRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    // A formatter made by the factory has no database until setDatabase is called.
    EXPECT_EQ(static_cast<KtDbUnitsFormatterImpl *>(made.get())->database(), nullptr);
}

// A new drawing's settings: decimal lengths with four places, whole decimal degrees measured
// counter-clockwise from east, the world as UCS.
TEST_F(KtDbUnitsFormatterImplFixture, FormatsWithANewDrawingsSettings)
{
    EXPECT_EQ(unitsImplText(formatter.formatLinear(-12.5)), L"-12.5000");
    // Reading does not depend on the drawing's decimal format: 1 foot is 12, plus 6 1/2, gives
    // 18.5. In the same way, 100 grads are read as a quarter turn although the drawing uses
    // degrees.
    EXPECT_DOUBLE_EQ(formatter.unformatLinear(L"1'-6 1/2\""), 18.5);
    EXPECT_EQ(unitsImplText(formatter.formatAngle(-kUnitsImplPi / 2)), L"-90");
    EXPECT_NEAR(formatter.unformatAngle(L"N45dE"), kUnitsImplPi / 4, 1e-12);
    EXPECT_NEAR(formatter.unformatAngle(L"100g"), kUnitsImplPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(formatter.toUserAngle(0.7), 0.7);
    EXPECT_DOUBLE_EQ(formatter.fromUserAngle(-0.7), -0.7);
    const KtGePoint3d p(1.0, -2.0, 3.5);
    EXPECT_TRUE(formatter.toUCS(p).isEqualTo(p));
    EXPECT_TRUE(formatter.fromUCS(p).isEqualTo(p));
}

// The drawing's settings are read at each call, so changes through the database's setters show.
TEST_F(KtDbUnitsFormatterImplFixture, FollowsChangedSettings)
{
    ASSERT_EQ(db->setLuprec(2), Tavo::eOk);
    ASSERT_EQ(db->setAuprec(1), Tavo::eOk);
    ASSERT_EQ(db->setAngbase(0.5), Tavo::eOk);
    ASSERT_EQ(db->setAngdir(true), Tavo::eOk);
    EXPECT_EQ(unitsImplText(formatter.formatLinear(-12.5)), L"-12.50");
    // The text shows the new precision alone; formatAngle applies neither the angle base nor the
    // direction set above.
    EXPECT_EQ(unitsImplText(formatter.formatAngle(kUnitsImplPi / 2)), L"90.0");
    EXPECT_DOUBLE_EQ(formatter.toUserAngle(0.7), -0.7 - 0.5);
    EXPECT_DOUBLE_EQ(formatter.fromUserAngle(0.7), 0.5 - 0.7);
}

// A point is read by splitting the text at commas and reading each part as a length.
TEST_F(KtDbUnitsFormatterImplFixture, PointsAreCommaSeparatedLengths)
{
    EXPECT_EQ(unitsImplText(formatter.formatPoint(KtGePoint3d(15.5, -6.0, 0.0))),
              L"15.5000,-6.0000,0.0000");

    struct Case
    {
        const char *name;
        const wchar_t *text;
        KtGePoint3d point;
    };

    // Absent and empty parts become 0, but a part that cannot be read becomes 3, the value the
    // length reader gives for malformed text. A caller cannot tell it from a real 3. In the first
    // row, 1'-3 1/2" is 12 + 3.5 = 15.5.
    const Case cases[] = {
            {"feet and inches", L"1'-3 1/2\",6\",1'", {15.5, 6.0, 12.0}},
            {"missing z", L"1,2", {1.0, 2.0, 0.0}},
            {"one part", L"2.5", {2.5, 0.0, 0.0}},
            {"empty", L"", {0.0, 0.0, 0.0}},
            {"empty middle part", L"1,,3", {1.0, 0.0, 3.0}},
            {"trailing comma", L"1,2,", {1.0, 2.0, 0.0}},
            {"fourth part ignored", L"1,2,3,4", {1.0, 2.0, 3.0}},
            {"malformed part reads as 3", L"1,abc,2", {1.0, 3.0, 2.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d p = formatter.unformatPoint(c.text);
        EXPECT_DOUBLE_EQ(p.x, c.point.x);
        EXPECT_DOUBLE_EQ(p.y, c.point.y);
        EXPECT_DOUBLE_EQ(p.z, c.point.z);
    }

    // Narrow text whose second part holds an escape keeps its whole third part.
    const KtGePoint3d escaped = formatter.unformatPoint(KtString("1,\\U+0032,3"));
    EXPECT_DOUBLE_EQ(escaped.y, 2.0);
    EXPECT_DOUBLE_EQ(escaped.z, 3.0);
}

TEST_F(KtDbUnitsFormatterImplFixture, ColoursGoThroughTheColourText)
{
    KtCmColor index;
    ASSERT_EQ(index.setColorIndex(12), Tavo::eOk);
    EXPECT_EQ(unitsImplText(formatter.formatCmColor(index)), L"12");
    KtCmColor rgb;
    ASSERT_EQ(rgb.setRGB(255, 128, 0), Tavo::eOk);
    EXPECT_EQ(unitsImplText(formatter.formatCmColor(rgb)), L"RGB:255,128,0");

    // The caller owns the colour returned, hence the unique_ptr.
    std::unique_ptr<KtCmColor> red(formatter.unformatCmColor(L"red"));
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->isByACI());
    EXPECT_EQ(red->colorIndex(), 1);
    std::unique_ptr<KtCmColor> back(formatter.unformatCmColor(L"RGB:255,128,0"));
    EXPECT_TRUE(*back == rgb);

    // Malformed text is reported by an exception and not by a null result. The delete frees the
    // colour should the call return after all.
    EXPECT_THROW(delete formatter.unformatCmColor(L"RGB:1,2"), PvErrorStatus);
}
