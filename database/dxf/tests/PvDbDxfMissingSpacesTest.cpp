// A current DXF file that small tools write without the block records of the spaces, or without
// the BLOCKS section, still brings its entities into the spaces they belong to.
#include "KtDbDatabase.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The seed FFFF lies above every handle the pieces below use, the highest being 34, so objects
// numbered from it cannot clash with those in the file.
const char *const kHeader = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n"
                            "FFFF\n0\nENDSEC\n";

// The TABLES section is left open here, so that the block record table can follow; kSectionEnd
// closes it in either case.
const char *const kTablesStart = "0\nSECTION\n2\nTABLES\n"
                                 "0\nTABLE\n2\nAPPID\n5\n9\n70\n1\n"
                                 "0\nAPPID\n5\n12\n330\n9\n2\nACAD\n70\n0\n0\nENDTAB\n"
                                 "0\nTABLE\n2\nLAYER\n5\n2\n70\n1\n"
                                 "0\nLAYER\n5\n10\n330\n2\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
                                 "0\nENDTAB\n";

// The handles 1F (model space) and 1B (paper space) are the owners that kBlocks and entities(true)
// name in their 330 groups, so a change here has to be made there too.
const char *const kBlockRecords =
        "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n70\n2\n"
        "0\nBLOCK_RECORD\n5\n1F\n330\n1\n100\nAcDbSymbolTableRecord\n100\n"
        "AcDbBlockTableRecord\n2\n*Model_Space\n"
        "0\nBLOCK_RECORD\n5\n1B\n330\n1\n100\nAcDbSymbolTableRecord\n100\n"
        "AcDbBlockTableRecord\n2\n*Paper_Space\n"
        "0\nENDTAB\n";

const char *const kSectionEnd = "0\nENDSEC\n";

// Both blocks are empty, with ENDBLK straight after BLOCK: the drawn entities come from the
// ENTITIES section alone. The blank line after each group 1 is that group's value; without it
// every later code and value would be read out of step.
const char *const kBlocks = "0\nSECTION\n2\nBLOCKS\n"
                            "0\nBLOCK\n5\n20\n330\n1F\n100\nAcDbEntity\n8\n0\n100\n"
                            "AcDbBlockBegin\n2\n*Model_Space\n70\n0\n10\n0\n20\n0\n30\n0\n"
                            "3\n*Model_Space\n1\n\n"
                            "0\nENDBLK\n5\n21\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbBlockEnd\n"
                            "0\nBLOCK\n5\n1C\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\n"
                            "AcDbBlockBegin\n2\n*Paper_Space\n70\n0\n10\n0\n20\n0\n30\n0\n"
                            "3\n*Paper_Space\n1\n\n"
                            "0\nENDBLK\n5\n1D\n330\n1B\n100\nAcDbEntity\n67\n1\n8\n0\n100\n"
                            "AcDbBlockEnd\n"
                            "0\nENDSEC\n";

// Three lines and a circle in model space, a line in paper space (67 = 1); with owners the
// groups 330 name the space records the full form of the file holds.
std::string entities(bool owners)
{
    // Without owners the whole 330 group is absent, code line included, rather than written with
    // an empty value.
    auto owner = [&](const char *id) { return owners ? std::string("330\n") + id + "\n" : ""; };
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    const char *handles[] = {"30", "31", "32"};
    // Line i runs from (i, 0) to (i + 5, 3), so the last one, handle 32, goes from (2, 0) to (7,
    // 3).
    for (int i = 0; i < 3; ++i)
        text += std::string("0\nLINE\n5\n") + handles[i] + "\n" + owner("1F")
                + "100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n" + std::to_string(i)
                + "\n20\n0\n30\n0\n11\n" + std::to_string(i + 5) + "\n21\n3\n31\n0\n";
    text += "0\nCIRCLE\n5\n33\n" + owner("1F")
            + "100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n2\n20\n2\n30\n0\n40\n1.5\n";
    // Group 67 is written with or without owners. When the 330 groups are absent, it is the only
    // thing that tells this line from the model space ones.
    text += "0\nLINE\n5\n34\n" + owner("1B")
            + "100\nAcDbEntity\n67\n1\n8\n0\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n"
              "31\n0\n";
    // The text ends with EOF, so this piece has to be appended last.
    return text + "0\nENDSEC\n0\nEOF\n";
}

struct MissingSpacesCase
{
    const char *name;
    bool blockRecords;
    bool blocks;
    bool owners;
};

class PvDbDxfMissingSpacesTest : public PvDbDxfRuntimeTest,
                                 public ::testing::WithParamInterface<MissingSpacesCase>
{
protected:
    PvTempDir m_temp{"dxfmissingspaces"};
};

// The expected counts and layouts do not depend on the form: whatever is left out, the result must
// equal that of the whole file.
TEST_P(PvDbDxfMissingSpacesTest, TheEntitiesLandInTheirSpaces)
{
    const MissingSpacesCase &form = GetParam();
    std::string text = std::string(kHeader) + kTablesStart;
    if (form.blockRecords)
        text += kBlockRecords;
    text += kSectionEnd;
    if (form.blocks)
        text += kBlocks;
    text += entities(form.owners);
    ASSERT_TRUE(m_temp.writeFile("drawing.dxf", text));

    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->dxfIn(m_temp.wpath("drawing.dxf").c_str()), Tavo::eOk);
    // Comparing whole maps also catches an entity that is duplicated or lands in the wrong space,
    // not just a lost one.
    const std::map<std::wstring, int> model = {{L"CIRCLE", 1}, {L"LINE", 3}};
    EXPECT_EQ(pvSpaceCounts(*db), model);
    const std::map<std::wstring, int> paper = {{L"LINE", 1}};
    EXPECT_EQ(pvSpaceCounts(*db, true), paper);
    // The spaces are whole as a new drawing has them: each with its layout.
    EXPECT_EQ(pvLayoutNames(*db).size(), 2u);
}

// Each omission is tried with and without owners. In NeitherWithOwners, for example, the entities
// name 1F and 1B although no record in the file has those handles.
const MissingSpacesCase kMissingSpacesCases[] = {
        {"Whole", true, true, true},
        {"NoBlockRecordsWithOwners", false, true, true},
        {"NoBlockRecordsWithoutOwners", false, true, false},
        {"NoBlocksWithOwners", true, false, true},
        {"NoBlocksWithoutOwners", true, false, false},
        {"NeitherWithOwners", false, false, true},
        {"NeitherWithoutOwners", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Forms, PvDbDxfMissingSpacesTest, ::testing::ValuesIn(kMissingSpacesCases),
                         [](const ::testing::TestParamInfo<MissingSpacesCase> &info) {
                             // The name becomes the end of the test's name, so it must be unique
                             // in the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

} // namespace
