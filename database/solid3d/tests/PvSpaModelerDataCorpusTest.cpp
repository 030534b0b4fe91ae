// A solid of a corpus drawing saved to 2013 files: its body goes into one data-storage record
// under its handle however often the drawing is saved, and comes back as it was.

#include "KtDbImpDatabase.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvSolid3dObjectTestSupport.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Loads a corpus DXF drawing, saves it twice as a 2013 DXF and checks that the solid of handle 9C
// then has a single data-storage record in the open database. The second file is read back, saved
// as 2010, and the body's text groups are compared with those of the source. The 2010 save puts
// the body into groups 1 and 3 again, which makes that comparison possible. The order matters: the
// records are counted after both saves. The test is skipped when the drawing, the modeler module
// or the solid's body is not available.
class PvSpaModelerDataCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvSpaModelerDataCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

TEST_F(PvSpaModelerDataCorpusTest, A2013SaveKeepsOneRecordPerSolidAndReloadsItsBody)
{
    const std::string source = pvCorpusPath("dxf/ezdxf/exploration__acis__torus_r2010.dxf");
    if (!std::ifstream(source).good())
        GTEST_SKIP() << "corpus drawing missing";
    if (!getSpaModelerMgr()->getTavoSpaModeler())
        GTEST_SKIP() << "no modeler module";
    KtDbDatabase loaded(false, true);
    const std::wstring wsource(source.begin(), source.end());
    ASSERT_EQ(loaded.dxfIn(wsource.c_str()), Tavo::eOk);
    {
        KtDbObjectId id;
        KtDbObject *solid = nullptr;
        ASSERT_EQ(loaded.getKtDbObjectId(id, false, KtDbHandle(0x9C)), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(solid, id, KtDb::kForRead), Tavo::eOk);
        // The cast result is kept as a bool so that the solid can be closed before the skip or the
        // saves below.
        const bool holdsBody =
                dynamic_cast<KtDbModelerGeometryImp *>(KtDbSystemInternals::getImpObject(solid));
        (void)solid->close();
        if (!holdsBody)
            GTEST_SKIP() << "the solid class keeps no modeler body yet";
    }

    const std::wstring first = tempPath("dsrecord_first");
    const std::wstring second = tempPath("dsrecord_second");
    ASSERT_EQ(loaded.dxfOut(first.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    ASSERT_EQ(loaded.dxfOut(second.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&loaded);
    // Both saves ran on the same database, so a save that appended its record instead of replacing
    // it would give 2 here.
    EXPECT_EQ(imp->getDsRecords(KtDbHandle(0x9C)).length(), 1);
    std::remove(std::string(first.begin(), first.end()).c_str());

    // The 2013 file read back and saved as 2010 carries the body's lines of the source.
    KtDbDatabase reread(false, true);
    ASSERT_EQ(loadAndRemove(reread, second), Tavo::eOk);
    const std::wstring back = tempPath("dsrecord_back");
    ASSERT_EQ(reread.dxfOut(back.c_str(), 16, KtDb::kDwgAC1024), Tavo::eOk);
    const std::string backPath(back.begin(), back.end());
    const auto before = pvSolid3dFileObject(source, "3DSOLID", "9C", "AcDbModelerGeometry");
    const auto after = pvSolid3dFileObject(backPath, "3DSOLID", "9C", "AcDbModelerGeometry");
    std::remove(backPath.c_str());
    std::vector<PvSolid3dGroup> beforeLines, afterLines;
    for (const PvSolid3dGroup &group : before)
        if (group.first == 1 || group.first == 3)
            beforeLines.push_back(group);
    for (const PvSolid3dGroup &group : after)
        if (group.first == 1 || group.first == 3)
            afterLines.push_back(group);
    // Checked before the comparison, so that two empty lists cannot pass as equal and
    // beforeLines[0] exists below.
    ASSERT_EQ(beforeLines.size(), 16u);
    EXPECT_EQ(afterLines, beforeLines);
    // The coding is its own inverse, so coding the stored line once more gives the plain text.
    EXPECT_EQ(pvSpaCodeSatText(beforeLines[0].second).substr(0, 9), "700 0 1 0");
}

} // namespace
