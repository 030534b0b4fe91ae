// A hatch in a drawing takes its predefined and custom lines from the pattern manager.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtHatchPatternManager.h"
#include "KtHatchPatternTestHost.h"
#include "PvDbDxfBagTestSupport.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Each test starts with a hatch already in a database, because the lookup depends on the drawing,
// for instance on its measurement units.
class KtDbHatchPatternLookupTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The pattern manager is shared by the whole process, so it is reset before and after each
        // test; patterns loaded by one test would otherwise be found by the next.
        ktdbHatchPatternManager()->reset();
        hatch = new KtDbHatch;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, hatch), Tavo::eOk);
    }

    void TearDown() override
    {
        // A test that closes the hatch itself sets the pointer to null, which prevents a second
        // close. The close comes before the base class takes the database down.
        if (hatch)
            (void)hatch->close();
        ktdbHatchPatternManager()->reset();
        PvEntityDatabaseTest::TearDown();
    }

    KtHatchPatternHostScope m_host;
    KtDbHatch *hatch = nullptr;
};

} // namespace

TEST_F(KtDbHatchPatternLookupTest, PredefinedNameTakesTheManagersLinesAndItsStyle)
{
    // The expected offsets are the imperial ones, so the test stops here if the drawing has other
    // units.
    ASSERT_EQ(db->measurement(), KtDb::kEnglish);
    EXPECT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"ANSI31,_I"), Tavo::eOk);
    EXPECT_STREQ(hatch->patternName(), L"ANSI31");
    // The part after the comma in the name, _I, sets the ignore style and is cut from the stored
    // name.
    EXPECT_EQ(hatch->hatchStyle(), KtDbHatch::kIgnore);
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    double angle, baseX, baseY, offsetX, offsetY;
    KtArray<double> dashes;
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
              Tavo::eOk);
    // The imperial (0, 0.125) across a 45 degree line, in plane coordinates.
    EXPECT_NEAR(angle, M_PI / 4.0, 1e-12);
    // Turning (0, 0.125) by 45 degrees gives (-0.125 * sin 45, 0.125 * cos 45), about (-0.088,
    // 0.088).
    EXPECT_NEAR(offsetX, -0.125 * std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(offsetY, 0.125 * std::sqrt(0.5), 1e-12);
    EXPECT_TRUE(dashes.isEmpty());

    EXPECT_EQ(hatch->setPatternScale(0.0), Tavo::eInvalidInput);
    // A refused scale still drops the lines. The next valid scale brings them back from the
    // pattern name, with offsets doubled for scale 2.
    EXPECT_EQ(hatch->numPatternDefinitions(), 0);
    EXPECT_EQ(hatch->setPatternScale(2.0), Tavo::eOk);
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
              Tavo::eOk);
    EXPECT_NEAR(offsetY, 0.25 * std::sqrt(0.5), 1e-12);

    EXPECT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"NOSUCH"), Tavo::eInvalidInput);
    EXPECT_EQ(hatch->numPatternDefinitions(), 0);
}

TEST_F(KtDbHatchPatternLookupTest, CustomNameReadsItsPatternFile)
{
    PvTempDir folder("pvhatchlookup");
    ASSERT_TRUE(folder.isValid());
    {
        // The inner block closes the stream, so the text is on disk before the lookup opens the
        // file.
        std::ofstream out(folder.path("mypat.pat"));
        // After the title line come the angle, the base point, the offset (0, 0.25) and the
        // dashes: 0.5 drawn, then a gap of 0.25, written as a negative length.
        out << "*MYPAT, my pattern ; note\n0,0,0,0,0.25,0.5,-0.25\n";
    }
    m_host.host.folder = folder.path();
    EXPECT_EQ(hatch->setPattern(KtDbHatch::kCustomDefined, L"MYPAT"), Tavo::eOk);
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    double angle, baseX, baseY, offsetX, offsetY;
    KtArray<double> dashes;
    ASSERT_EQ(hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
              Tavo::eOk);
    EXPECT_NEAR(offsetY, 0.25, 1e-12);
    ASSERT_EQ(dashes.length(), 2);
    EXPECT_NEAR(dashes[1], -0.25, 1e-12);

    EXPECT_EQ(hatch->setPattern(KtDbHatch::kCustomDefined, L"ABSENT"), Tavo::eInvalidInput);
}

// Changing the pattern name through a resbuf list (entity-get, entity-modify) rebuilds the lines
// of the new predefined pattern; the lines the list carried are the old pattern's.
TEST_F(KtDbHatchPatternLookupTest, ABagReadOfAPredefinedNameRebuildsItsLines)
{
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"ANSI31"), Tavo::eOk);
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    const KtDbObjectId id = hatch->objectId();
    // The hatch is closed before it is read and reopened through its id. The pointer is cleared so
    // that TearDown leaves it alone if an assertion stops the test in between.
    ASSERT_EQ(hatch->close(), Tavo::eOk);
    hatch = nullptr;

    PvBagChain chain = pvBagEntGet(id);
    ASSERT_NE(chain.get(), nullptr);
    bool renamed = false;
    // The list is singly linked, so the loop stands on the node before the name in order to relink
    // it.
    for (resbuf *rb = chain.get(); rb && rb->rbnext; rb = rb->rbnext) {
        resbuf *name = rb->rbnext;
        if (name->restype != 2)
            continue;
        resbuf *angle = pvBagText(2, L"ANGLE");
        angle->rbnext = name->rbnext;
        rb->rbnext = angle;
        // ktutRelRb frees a node and all that follow it. The old name must be cut off first, or
        // the rest of the chain would be freed with it.
        name->rbnext = nullptr;
        ktutRelRb(name);
        renamed = true;
        break;
    }
    ASSERT_TRUE(renamed);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    hatch = KtDbHatch::cast(object);
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(pvBagEntMod(hatch, chain.get()), Tavo::eOk);
    EXPECT_STREQ(hatch->patternName(), L"ANGLE");
    // The chain still carries the one line of ANSI31, so a count of two shows that the lines were
    // rebuilt from the new name.
    ASSERT_EQ(hatch->numPatternDefinitions(), 2);
    double angle, baseX, baseY, offsetX, offsetY;
    KtArray<double> dashes;
    ASSERT_EQ(hatch->getPatternDefinitionAt(1, angle, baseX, baseY, offsetX, offsetY, dashes),
              Tavo::eOk);
    EXPECT_NEAR(angle, M_PI / 2.0, 1e-12);
    // The second line runs at 90 degrees, which turns the offset (0, 0.275) into (-0.275, 0).
    EXPECT_NEAR(offsetX, -0.275, 1e-12);
    ASSERT_EQ(dashes.length(), 2);
    EXPECT_NEAR(dashes[0], 0.2, 1e-12);
}
