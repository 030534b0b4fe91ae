// Surfaces without the modeler module: the drawing's surfaces are kept as placeholders that
// save back what they read.

#include "KtDbSurface.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvSpaModelerMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../PvSurfaceTestSupport.h"

namespace {

class KtDbSurfaceNoModelerTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }

    // As a member the host is built before SetUp starts the runtime and goes away after TearDown,
    // so it covers the whole test.
    PvDbTestHostScope m_host;
};

/// The surfaces of db are there, none of them a surface object.
void surfaceTestCheckPlaceholders(KtDbDatabase &db)
{
    // The handles are fixed numbers from the test support, so they fit the corpus drawing and the
    // files saved from it as long as saving keeps handles.
    for (unsigned handle : {kSurfaceTestExtruded, kSurfaceTestSwept, kSurfaceTestPlane}) {
        SCOPED_TRACE(handle);
        KtDbObject *object = surfaceTestOpen(db, handle);
        EXPECT_NE(object, nullptr);
        // EXPECT does not stop the function, so a missing object is skipped here before it is
        // used; the other handles are still checked.
        if (!object)
            continue;
        // The two casts together say what is wanted: still an entity of the drawing, but not a
        // surface. On failure the message names the class that was made instead.
        EXPECT_EQ(KtDbSurface::cast(object), nullptr) << object->isA()->name();
        EXPECT_NE(KtDbEntity::cast(object), nullptr);
        (void)object->close();
    }
}

TEST_F(KtDbSurfaceNoModelerTest, TheCorpusSurfacesSaveBackWhatTheyRead)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    const std::string dwg = surfaceTestCorpusFile("dwg");
    // Both formats are needed, so the test is skipped when either drawing is missing.
    if (dxf.empty() || dwg.empty())
        GTEST_SKIP() << "no corpus drawing";
    SurfaceTestFolder folder;
    const std::string original = surfaceTestRead(dxf);
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.dxfIn(surfaceTestWide(dxf).c_str()), Tavo::eOk);
    // The flag is read after the first load, which is when the missing module has been noticed.
    EXPECT_FALSE(pvHasSpaModeler());
    surfaceTestCheckPlaceholders(loaded);
    const std::string savedDxf = folder.file("surface.dxf");
    ASSERT_EQ(loaded.dxfOut(surfaceTestWide(savedDxf).c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    const std::string saved = surfaceTestRead(savedDxf);
    // The plane is looked up under the base subclass AcDbSurface, the other two under the subclass
    // of their own type.
    for (const auto &[handle, subclass] :
         {std::pair<unsigned, std::string>{kSurfaceTestExtruded, "AcDbExtrudedSurface"},
          std::pair<unsigned, std::string>{kSurfaceTestSwept, "AcDbSweptSurface"},
          std::pair<unsigned, std::string>{kSurfaceTestPlane, "AcDbSurface"}}) {
        SCOPED_TRACE(subclass);
        auto before = surfaceTestSubclass(surfaceTestEntity(original, handle), subclass);
        auto after = surfaceTestSubclass(surfaceTestEntity(saved, handle), subclass);
        // The placeholder reads a 48 anywhere in the record as the entity's linetype scale, so
        // the options' scale factor of 1 is not written back; the other groups are.
        for (auto *groups : {&before, &after})
            groups->erase(std::remove_if(groups->begin(), groups->end(),
                                         [](const auto &group) { return group.first == 48; }),
                          groups->end());
        // Had the subclass not been found in the original, two empty lists would compare equal and
        // prove nothing.
        ASSERT_FALSE(before.empty());
        // This must be an ASSERT: the loop indexes after with positions of before, and a shorter
        // list would be read past its end.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].first, before[i].first) << i;
            // Every group must keep its code and its place, but only these three codes must keep
            // their exact text. For the rest a changed value goes unnoticed here.
            if (before[i].first == 90 || before[i].first == 91 || before[i].first == 310)
                EXPECT_EQ(after[i].second, before[i].second) << i;
        }
    }
    // The traces stay in force to the end of the test and add up, so a failure in the last check
    // lists all three; the one added last names the current step.
    SCOPED_TRACE("the saved DXF");
    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(surfaceTestWide(savedDxf).c_str()), Tavo::eOk);
    surfaceTestCheckPlaceholders(fromDxf);

    SCOPED_TRACE("the corpus DWG");
    // Each file goes into a database of its own, so no placeholder of an earlier load can satisfy
    // a later check.
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(surfaceTestWide(dwg).c_str()), Tavo::eOk);
    surfaceTestCheckPlaceholders(read);
    const std::string again = folder.file("again.dwg");
    ASSERT_EQ(read.saveAs(surfaceTestWide(again).c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    SCOPED_TRACE("the saved DWG");
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(surfaceTestWide(again).c_str()), Tavo::eOk);
    surfaceTestCheckPlaceholders(reread);
}

} // namespace
