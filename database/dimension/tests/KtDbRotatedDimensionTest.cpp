// The rotated dimension: its data, DWG, DXF and R12 filing, LIST lines, grips, grip moves and
// transforms.

#include "KtDbRotatedDimension.h"

#include "KtDbAlignedDimension.h"
#include "KtDbDxfInController.h"
#include "KtDbRotatedDimensionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvLinearDimTestSupport.h"
#include "PvTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kRotPi = 3.141592653589793;
// Allowance for angles that pass through a degree conversion or a matrix. Values that are merely
// stored and handed back are compared with EXPECT_DOUBLE_EQ instead.
constexpr double kRotTol = 1e-9;

// Reaches the implementation object behind a dimension. The tests need it for the recompute flag,
// the raw style id and the oblique angle setter, and for qualified KtDbDimensionImp:: calls that
// run the common part alone.
KtDbRotatedDimensionImp *rotImp(KtDbRotatedDimension &dimension)
{
    return KtDbRotatedDimensionImp::of(&dimension);
}

// Gives the group codes from the given subclass marker to the end, so a test can compare one
// class's output without depending on what the common part writes. The marker's own 100 comes
// first in the result; a marker that does not occur gives an empty vector.
std::vector<short> rotCodesAfter(const std::vector<PvDbDxfGroup> &groups, const wchar_t *marker)
{
    std::vector<short> codes;
    bool seen = false;
    for (const PvDbDxfGroup &group : groups) {
        // The marker is tested before the code is stored, which is why the expected lists start
        // with 100. Later subclass markers do not stop the collection, so their 100 appears in the
        // lists too.
        if (group.code == 100 && group.text == marker)
            seen = true;
        if (seen)
            codes.push_back(group.code);
    }
    return codes;
}

// Returns the first group with this code, or null when there is none. The pointer goes into the
// caller's vector and is good only while that vector lives and does not change.
const PvDbDxfGroup *rotFind(const std::vector<PvDbDxfGroup> &groups, short code)
{
    for (const PvDbDxfGroup &group : groups)
        if (group.code == code)
            return &group;
    return nullptr;
}

class KtDbRotatedDimensionTest : public PvDimensionTest
{
protected:
    /// The horizontal dimension of most cases: X1 (0,0,0), X2 (10,0,0), D (10,5,0).
    static void makeHorizontal(KtDbRotatedDimension &dimension)
    {
        KtDbRotatedDimensionImp *imp = rotImp(dimension);
        // ASSERT_EQ leaves just the function it stands in, so a failure here ends this helper
        // while the calling test runs on. The macro also requires a void function.
        ASSERT_EQ(imp->setXLine1Point(KtGePoint3d(0, 0, 0)), Tavo::eOk);
        ASSERT_EQ(imp->setXLine2Point(KtGePoint3d(10, 0, 0)), Tavo::eOk);
        ASSERT_EQ(imp->setDimLinePoint(KtGePoint3d(10, 5, 0)), Tavo::eOk);
    }

    static std::vector<KtGePoint3d> grips(const KtDbRotatedDimension &dimension)
    {
        KtArray<KtGePoint3d> points;
        KtArray<int> modes;
        KtArray<int> ids;
        // EXPECT_EQ rather than ASSERT_EQ, because the fatal form cannot be used in a function
        // that returns a value. The mode and id arrays must come back empty: the dimension reports
        // plain points.
        EXPECT_EQ(dimension.getGripPoints(points, modes, ids), Tavo::eOk);
        EXPECT_TRUE(modes.isEmpty());
        EXPECT_TRUE(ids.isEmpty());
        return std::vector<KtGePoint3d>(points.begin(), points.end());
    }

    /// The groups after "0 DIMENSION" of an AC1027 file, read with the R12 reader.
    Tavo::ErrorStatus readR12(KtDbRotatedDimension &dimension, const std::string &groups,
                              KtDbDatabase *filerDb)
    {
        // The filer belongs to this local object and ends with the call. Its database is passed
        // separately from the dimension, so a test can pair a filer that has a database with a
        // dimension that is in none.
        PvEntityDxfGroups dxf(filerDb, groups, false, "DIMENSION");
        return rotImp(dimension)->dxfInFields_R12(dxf.filer.get());
    }
};

} // namespace

// ---- Data -----------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, ConstructionKeepsTheDataAndMarksTheBlock)
{
    const KtDbObjectId style = addStyle(L"Rot");
    KtDbRotatedDimension dimension(0.5, KtGePoint3d(1, 2, 0), KtGePoint3d(5, 6, 0),
                                   KtGePoint3d(7, 8, 0), L"<> mm", style);
    EXPECT_DOUBLE_EQ(dimension.rotation(), 0.5);
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), KtGePoint3d(5, 6, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.dimLinePoint(), KtGePoint3d(7, 8, 0)));
    EXPECT_EQ(dimension.dimensionStyle(), style);
    // The text comes back as a buffer of the caller's own, to be freed with delete[] once it has
    // been compared.
    wchar_t *text = dimension.dimensionText();
    EXPECT_STREQ(text, L"<> mm");
    delete[] text;
    EXPECT_TRUE(rotImp(dimension)->recomputeFlag());
    EXPECT_EQ(rotImp(dimension)->getDimTypeFlag(), 0);

    KtDbRotatedDimension plain;
    EXPECT_DOUBLE_EQ(plain.rotation(), 0.0);
    // A new dimension starts with the recompute flag set, so the flag is cleared first; otherwise
    // the check after setRotation would pass even if the setter left it alone.
    rotImp(plain)->setRecomputeFlag(false);
    ASSERT_EQ(plain.setRotation(kRotPi / 2), Tavo::eOk);
    EXPECT_DOUBLE_EQ(plain.rotation(), kRotPi / 2);
    EXPECT_TRUE(rotImp(plain)->recomputeFlag());

    // The class id is compared field by field, the last eight bytes one at a time, so a failure
    // names the byte that differs.
    GUID id{};
    ASSERT_EQ(plain.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xD56A106Bu);
    EXPECT_EQ(id.Data2, 0xF89F);
    EXPECT_EQ(id.Data3, 0x4B59);
    const unsigned char tail[8] = {0xAC, 0xC9, 0xB8, 0x46, 0x1E, 0x31, 0x07, 0xCA};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(id.Data4[i], tail[i]) << i;
    // The class name and the DXF record name differ. DIMENSION does not tell the kinds apart, so
    // the file reader has to choose the class from group 70.
    EXPECT_STREQ(KtDbRotatedDimension::desc()->name(), L"AcDbRotatedDimension");
    EXPECT_STREQ(KtDbRotatedDimension::desc()->dxfName(), L"DIMENSION");
}

TEST_F(KtDbRotatedDimensionTest, WithoutAStyleTheWorkingDrawingsSettingsBecomeOverrides)
{
    // The drawing's current arrow size is not its current style's.
    addStandard();
    // Makes the drawing's current value differ from the one in its current style, which is what
    // gives the constructor an override to record.
    ASSERT_EQ(db->setDimasz(0.5), Tavo::eOk);
    KtDbRotatedDimension loose(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                               KtGePoint3d(10, 5, 0));
    EXPECT_TRUE(loose.dimensionStyle().isNull());
    const std::vector<std::wstring> items = pvDimAcadItems(&loose);
    // Guards the fixed index below; a shorter list would be read past its end.
    ASSERT_GE(items.size(), 5u);
    EXPECT_EQ(items[1], L"1000:DSTYLE");
    // An override is a pair of items: a 1070 with the variable's group code, then its value. Here
    // 41 is followed by 1040:0.500000, the arrow size set above.
    const auto arrow = std::find(items.begin(), items.end(), L"1070:41");
    ASSERT_NE(arrow, items.end());
    // Makes sure that a value follows the code before the iterator is dereferenced.
    ASSERT_NE(arrow + 1, items.end());
    EXPECT_EQ(*(arrow + 1), L"1040:0.500000");

    // With a style of its own the dimension takes nothing.
    KtDbRotatedDimension styled(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                KtGePoint3d(10, 5, 0), nullptr, addStyle(L"Own"));
    EXPECT_TRUE(pvDimAcadItems(&styled).empty());
}

TEST_F(KtDbRotatedDimensionTest, TheJogGoesAQuarterOfTheWayFromOrigin1ToOrigin2)
{
    const KtDbObjectId id = appendToModelSpace(new KtDbRotatedDimension(
            0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(8, 4, 0), KtGePoint3d(8, 6, 0)));
    KtDbRotatedDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    EXPECT_FALSE(dimension->jogSymbolOn());
    // While the jog symbol is off and no position has been set, the position reads as the origin.
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d::kOrigin));
    ASSERT_EQ(dimension->setJogSymbolOn(true), Tavo::eOk);
    EXPECT_TRUE(dimension->jogSymbolOn());
    // A quarter of the way from (0,0,0) to (8,4,0) is (2,1,0). The dimension line at height 6
    // plays no part in it.
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(2, 1, 0)));
    ASSERT_EQ(dimension->setJogSymbolPosition(KtGePoint3d(3, 3, 0)), Tavo::eOk);
    // A position set by the caller replaces the quarter point, which would still be (2,1,0) for
    // these origins.
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(3, 3, 0)));
    ASSERT_EQ(dimension->setJogSymbolOn(false), Tavo::eOk);
    EXPECT_FALSE(dimension->jogSymbolOn());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, DwgKeepsItsFiveFieldsInOrder)
{
    // The nine coordinates all differ, so two points or two coordinates exchanged in the filing
    // would show up in the checks below.
    KtDbRotatedDimension dimension(1.2, KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6),
                                   KtGePoint3d(7, 8, 9), nullptr, addStyle(L"Dwg"));
    rotImp(dimension)->setObliqueAngle(0.3);
    PvDbMemoryTestFiler out;
    ASSERT_EQ(dimension.dwgOutFields(&out), Tavo::eOk);

    // After the common part come the origins, the dimension-line point, oblique and rotation.
    out.rewindForRead();
    KtDbRotatedDimension common;
    // The qualified call bypasses the override and reads the common part alone. That leaves the
    // filer exactly at the first field of this class, and the raw reads that follow depend on that
    // position.
    ASSERT_EQ(rotImp(common)->KtDbDimensionImp::dwgInFields(&out), Tavo::eOk);
    KtGePoint3d points[3];
    for (KtGePoint3d &point : points)
        ASSERT_EQ(out.readPoint3d(&point), Tavo::eOk);
    double oblique = 0.0;
    double rotation = 0.0;
    ASSERT_EQ(out.readDouble(&oblique), Tavo::eOk);
    ASSERT_EQ(out.readDouble(&rotation), Tavo::eOk);
    EXPECT_TRUE(pvLinearDimSame(points[0], KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(pvLinearDimSame(points[1], KtGePoint3d(4, 5, 6)));
    EXPECT_TRUE(pvLinearDimSame(points[2], KtGePoint3d(7, 8, 9)));
    EXPECT_DOUBLE_EQ(oblique, 0.3);
    EXPECT_DOUBLE_EQ(rotation, 1.2);

    // The second pass starts over and reads through the class's own dwgInFields, which must
    // consume the same fields the raw reads found: three points, then oblique, then rotation.
    out.rewindForRead();
    KtDbRotatedDimension back;
    ASSERT_EQ(back.dwgInFields(&out), Tavo::eOk);
    EXPECT_DOUBLE_EQ(back.rotation(), 1.2);
    EXPECT_DOUBLE_EQ(back.oblique(), 0.3);
    EXPECT_TRUE(pvLinearDimSame(back.dimLinePoint(), KtGePoint3d(7, 8, 9)));
    PvDbMemoryTestFiler again;
    ASSERT_EQ(back.dwgOutFields(&again), Tavo::eOk);
    // Writing the copy again must give the same length. This catches a field that is dropped or
    // doubled on the way, while the values themselves are checked above.
    EXPECT_EQ(again.buffer().length(), out.buffer().length());
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, DxfWritesTheAlignedPartAndTheUnusedGroupsOnlyForAChain)
{
    KtDbRotatedDimension dimension(0.25, KtGePoint3d(1, 0, 0), KtGePoint3d(9, 0, 0),
                                   KtGePoint3d(9, 4, 0), nullptr, addStyle(L"Dxf"));
    PvDbDxfRecordingOutFiler file;
    ASSERT_EQ(dimension.dxfOutFields(&file), Tavo::eOk);
    // The origins and the rotation stand under the aligned marker, and the rotated marker closes
    // the list with no groups of its own. The oblique angle is zero here and no 52 is written.
    EXPECT_EQ(rotCodesAfter(file.groups, L"AcDbAlignedDimension"),
              (std::vector<short>{100, 13, 14, 50, 100}));
    EXPECT_EQ(file.groups.back().text, L"AcDbRotatedDimension");
    // The filer is handed the angle in radians, as the dimension holds it.
    EXPECT_DOUBLE_EQ(rotFind(file.groups, 50)->numbers[0], 0.25);
    EXPECT_TRUE(pvLinearDimSame(KtGePoint3d(rotFind(file.groups, 14)->numbers[0],
                                            rotFind(file.groups, 14)->numbers[1],
                                            rotFind(file.groups, 14)->numbers[2]),
                                KtGePoint3d(9, 0, 0)));

    // A bag filer stands for the group chain. It gets 15, 16 and 40 between the origins and the
    // rotation, filled with zeros because this kind of dimension has no data for them.
    PvLinearDimDxfOut chain(KtDb::kBagFiler);
    ASSERT_EQ(dimension.dxfOutFields(&chain), Tavo::eOk);
    EXPECT_EQ(rotCodesAfter(chain.groups, L"AcDbAlignedDimension"),
              (std::vector<short>{100, 13, 14, 15, 16, 40, 50, 100}));
    EXPECT_EQ(rotFind(chain.groups, 15)->numbers, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(rotFind(chain.groups, 16)->numbers, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(rotFind(chain.groups, 40)->numbers, (std::vector<double>{0.0}));
}

TEST_F(KtDbRotatedDimensionTest, DxfReadsItsSubclassesAndAcceptsThemMissing)
{
    // The part shared by the three cases. Its 10, 20, 30 put the defining point at (9,4,0), which
    // is therefore expected whether or not the subclass parts follow.
    const std::string common = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n9\n20\n4\n30\n0\n";

    const struct
    {
        const char *name;
        std::string groups;
        KtGePoint3d x2;
        double rotation;
        double oblique;
    } cases[] = {
            {"both parts",
             common
                     + "100\nAcDbAlignedDimension\n12\n7\n22\n7\n32\n7\n13\n1\n23\n0\n33\n0\n14\n9"
                       "\n"
                       "24\n0\n34\n0\n50\n90\n52\n30\n100\nAcDbRotatedDimension\n",
             KtGePoint3d(9, 0, 0), kRotPi / 2, kRotPi / 6},
            {"no aligned part", common, KtGePoint3d(-1, -1, -1), 0.125, 0.0},
            {"no rotated part",
             common + "100\nAcDbAlignedDimension\n13\n1\n23\n0\n33\n0\n14\n9\n24\n0\n34\n0\n",
             KtGePoint3d(9, 0, 0), 0.125, 0.0},
    };

    // Each case starts from values the groups do not contain, -1 for the points and 0.125 for the
    // rotation, so whatever survives was not read. Without the aligned part X2 stays (-1,-1,-1);
    // without the rotated marker X2 is still read as (9,0,0), but the rotation stays 0.125 because
    // there is no 50.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbRotatedDimension dimension(0.125, KtGePoint3d(-1, -1, -1), KtGePoint3d(-1, -1, -1),
                                       KtGePoint3d());
        PvEntityDxfGroups dxf(db.get(), c.groups, false, "DIMENSION");
        // Makes the filer stop at subclass markers, so that each class's reader sees its own
        // groups and can notice that its marker is missing. The 12 of the aligned part depends on
        // this separation too.
        dxf.filer->haltAtClassBoundries(true);
        ASSERT_EQ(dimension.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(rotImp(dimension)->KtDbDimensionImp::definingPoint(),
                                    KtGePoint3d(9, 4, 0)));
        EXPECT_TRUE(pvLinearDimSame(rotImp(dimension)->xLine2Point(), c.x2));
        // The file holds degrees and the dimension radians: 50 with 90 becomes pi/2, and 52 with
        // 30 becomes pi/6.
        EXPECT_NEAR(dimension.rotation(), c.rotation, kRotTol);
        EXPECT_NEAR(rotImp(dimension)->obliqueAngle(), c.oblique, kRotTol);
        // The aligned part's 12 is not the block position.
        EXPECT_TRUE(pvLinearDimSame(dimension.dimBlockPosition(), KtGePoint3d::kOrigin));
    }
}

TEST_F(KtDbRotatedDimensionTest, TheFileReaderPicksTheKindByGroup70)
{
    // Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
    wchar_t buffer[17];
    modelSpaceId().handle().getIntoAsciiBuffer(buffer);
    const std::wstring wideOwner(buffer);
    // Narrowing character by character loses nothing here, because a handle's text is made of
    // hexadecimal digits.
    const std::string owner(wideOwner.begin(), wideOwner.end());

    // With the low four bits deciding, 32, 80 (64 + 16) and 64 all leave 0 and give a rotated
    // dimension. 33 leaves 1 and 38 leaves 6, so those two must become other classes. The higher
    // bits do not change the kind.
    const struct
    {
        const char *handle;
        const char *flags; // the 70 group, or none
        bool rotated;
    } cases[] = {
            {"F01", "70\n32\n", true},
            {"F03", "70\n80\n", true},
            {"F04", "70\n64\n", true},
            {"F05", "", true},
            {"F06", "70\n33\n", false},
            // The kind is in the low four bits: 32 + 6 is an ordinate.
            {"F02", "70\n38\n", false},
    };

    // The handle seed FFFF lies above the handles F01 to F06 used below, so handles given out
    // later cannot collide with them.
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$HANDSEED\n5\nFFFF\n0\n"
                       "ENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // The records are alike except for their handle and flags. Each one carries the
    // AcDbRotatedDimension marker, even those that must not become rotated dimensions, so the
    // outcome can come from group 70 alone.
    for (const auto &c : cases) {
        text += std::string("0\nDIMENSION\n5\n") + c.handle + "\n330\n" + owner
                + "\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n4\n20\n5\n30\n0\n11\n2\n21\n"
                  "6\n31\n0\n"
                + c.flags
                + "100\nAcDbAlignedDimension\n13\n0\n23\n0\n33\n0\n14\n4\n24\n0\n34\n0\n50\n90\n"
                  "100\nAcDbRotatedDimension\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    PvTempDir temp("rotateddxf");
    ASSERT_TRUE(temp.writeFile("kinds.dxf", text));
    KtDbDxfInController reader(temp.wpath("kinds.dxf").c_str(), db.get());
    ASSERT_EQ(reader.dxfInStream(false, nullptr, nullptr, false), Tavo::eOk);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.handle);
        const std::string narrow(c.handle);
        const std::wstring wide(narrow.begin(), narrow.end());
        KtDbObjectId id;
        // The entities are found again by the handles written in the file, so the reader has to
        // keep those handles.
        ASSERT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(wide.c_str())), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The cast gives null for an object of another class. The open above has already shown
        // that a 33 or 38 record does produce an object.
        auto *rotated = KtDbRotatedDimension::cast(object);
        EXPECT_EQ(rotated != nullptr, c.rotated) << object->isA()->name();
        if (rotated) {
            EXPECT_NEAR(rotated->rotation(), kRotPi / 2, kRotTol);
            EXPECT_TRUE(pvLinearDimSame(rotated->xLine2Point(), KtGePoint3d(4, 0, 0)));
        }
        // The checks since the open are EXPECT ones, so a failed comparison still reaches this
        // close and the object is not left open for the next cases.
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

// ---- R12 ------------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, R12ReadsPointsElevationFlagsAndTheStandardStyle)
{
    const KtDbObjectId standard = addStandard();
    KtDbRotatedDimension *dimension = new KtDbRotatedDimension;
    const KtDbObjectId id = appendToModelSpace(dimension);
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    // Removes the style the dimension already has, so the standard style found at the end must
    // have been set by the reader.
    KtDbRotatedDimensionImp::of(dimension)->setDimStyleIdRaw(KtDbObjectId());
    ASSERT_EQ(readR12(*dimension,
                      "10\n10\n20\n5\n11\n3\n21\n4\n12\n1\n22\n2\n13\n0\n23\n1\n14\n10\n24\n1\n38\n"
                      "5\n50\n90\n52\n45\n70\n128\n",
                      db.get()),
              Tavo::eOk);
    // The file gives no 30, 31 or 32. Group 38, the elevation 5, supplies z for the dimension-line
    // point, the text and the block position, while the two origins keep z 0.
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(10, 5, 5)));
    EXPECT_TRUE(pvLinearDimSame(dimension->textPosition(), KtGePoint3d(3, 4, 5)));
    EXPECT_TRUE(pvLinearDimSame(dimension->dimBlockPosition(), KtGePoint3d(1, 2, 5)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine1Point(), KtGePoint3d(0, 1, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension->xLine2Point(), KtGePoint3d(10, 1, 0)));
    EXPECT_NEAR(dimension->rotation(), kRotPi / 2, kRotTol);
    EXPECT_NEAR(dimension->oblique(), kRotPi / 4, kRotTol);
    // Group 70 is 128 here, which marks the text as placed by the user; with 70 at 0, as in the
    // next test, the text counts as being in its default position.
    EXPECT_FALSE(dimension->isUsingDefaultTextPosition());
    // Without a style name the file's dimension takes the standard style.
    EXPECT_EQ(dimension->dimensionStyle(), standard);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbRotatedDimensionTest, R12StyleNameOfADimensionOutsideADatabaseKeepsItsStyle)
{
    // Both styles exist in the filer's database, so the name Other could be found there. The
    // dimension itself is in no database, and it is that which makes the reader leave the style as
    // it was.
    const KtDbObjectId kept = addStyle(L"Kept");
    (void)addStyle(L"Other");
    KtDbRotatedDimension dimension(0.0, KtGePoint3d(), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                   nullptr, kept);
    ASSERT_EQ(readR12(dimension, "3\nOther\n10\n1\n20\n1\n30\n0\n70\n0\n", db.get()), Tavo::eOk);
    EXPECT_EQ(dimension.dimensionStyle(), kept);
    EXPECT_TRUE(dimension.isUsingDefaultTextPosition());
}

TEST_F(KtDbRotatedDimensionTest, R12WritesRotationAndObliqueOnlyWhenSet)
{
    const struct
    {
        double rotation;
        double oblique;
        std::vector<short> codes;
    } cases[] = {
            {0.0, 0.0, {13, 14}},
            {0.5, 0.0, {13, 14, 50}},
            {0.5, 0.25, {13, 14, 50, 52}},
    };

    for (const auto &c : cases) {
        // The number of codes serves as the label: the rows have 2, 3 and 4 of them, so it names
        // the row.
        SCOPED_TRACE(c.codes.size());
        KtDbRotatedDimension dimension(c.rotation, KtGePoint3d(), KtGePoint3d(1, 0, 0),
                                       KtGePoint3d(1, 1, 0));
        rotImp(dimension)->setObliqueAngle(c.oblique);
        PvDbDxfRecordingOutFiler base(KtDb::kDwgAC1009);
        // The common part is written alone first, and its group count tells where this class's
        // groups begin in the full output. This works because the full writer puts out the same
        // common part before its own groups.
        ASSERT_EQ(rotImp(dimension)->KtDbDimensionImp::dxfOutFields_R12(&base), Tavo::eOk);
        PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1009);
        ASSERT_EQ(rotImp(dimension)->dxfOutFields_R12(&out), Tavo::eOk);
        std::vector<short> codes;
        for (std::size_t i = base.groups.size(); i < out.groups.size(); ++i)
            codes.push_back(out.groups[i].code);
        EXPECT_EQ(codes, c.codes);
        // 70 is 0: the rotated kind is 0 and the text is in its default position.
        EXPECT_EQ(rotFind(base.groups, 70)->numbers[0], 0.0);
    }
}

// ---- LIST -----------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, ListShowsTheRotationLineAndTheText)
{
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    // The services pointer is global, so the former host has to be put back before this local one
    // goes away. No fatal assertion stands in between that could leave the test early.
    s_pServices = &host;
    const std::wstring horizontal = L"\n" + std::wstring(12, L' ') + L"Horizontal Dimension";
    const std::wstring measured = L"\n" + std::wstring(14, L' ') + L"Text:  As measured";

    // A rotation of -1e-7 is still listed as horizontal, so the zero test has a tolerance and
    // takes small negative angles as well. At 0.5 the Rotation Angle line replaces the horizontal
    // one.
    const struct
    {
        double rotation;
        const wchar_t *text;
        bool horizontal;
        std::wstring last;
    } cases[] = {
            {0.0, nullptr, true, measured},
            {-1e-7, L"", true, measured},
            {0.5, L"<> mm", false, L"User input text:  <> mm"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.rotation);
        KtDbRotatedDimension dimension(c.rotation, KtGePoint3d(1, 2, 0), KtGePoint3d(5, 2, 0),
                                       KtGePoint3d(5, 4, 0), c.text);
        host.shown.clear();
        dimension.list();
        const std::wstring &shown = host.shown;
        // A narrow copy of the output, used only in the failure messages.
        const std::string narrow(shown.begin(), shown.end());
        for (const wchar_t *label : {L"Dim definition point:", L"Dim Text point:",
                                     L"1st Dim definition point:", L"2nd Dim definition point:"})
            EXPECT_NE(shown.find(label), std::wstring::npos) << narrow;
        EXPECT_EQ(shown.find(horizontal) != std::wstring::npos, c.horizontal) << narrow;
        EXPECT_EQ(shown.find(L"Rotation Angle:") != std::wstring::npos, !c.horizontal) << narrow;
        // Checks that the output ends with the text line. The size is compared first because the
        // subtraction is unsigned and would wrap round for an output shorter than the expected
        // ending.
        EXPECT_TRUE(shown.size() >= c.last.size()
                    && shown.compare(shown.size() - c.last.size(), c.last.size(), c.last) == 0)
                << narrow;
    }
    host.setWorkingDatabase(nullptr);
    s_pServices = former;
}

// ---- Grips ----------------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, GripsAreTheOriginsTheDimensionLineEndsTheTextAndTheJog)
{
    const KtDbObjectId id = appendToModelSpace(new KtDbRotatedDimension);
    KtDbRotatedDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    makeHorizontal(*dimension);
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
    std::vector<KtGePoint3d> points = grips(*dimension);
    ASSERT_EQ(points.size(), 5u);
    // The order is what moveGripPointsAt indexes: 0 and 1 the origins, 2 the dimension-line end of
    // origin 1, 3 the dimension-line point, 4 the text. Grip 2 is computed: origin 1 carried
    // straight up to the line at y = 5 gives (0,5,0).
    const KtGePoint3d expected[] = {{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, {5, 6, 0}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(pvLinearDimSame(points[i], expected[i])) << i;

    // Slanted extension lines move the far end of the dimension line along them.
    ASSERT_EQ(dimension->setOblique(kRotPi / 4), Tavo::eOk);
    points = grips(*dimension);
    // From (0,0,0) at 45 degrees the extension line reaches the height 5 at x = 5.
    EXPECT_TRUE(pvLinearDimSame(points[2], KtGePoint3d(5, 5, 0)));
    // Extension lines along the dimension line never meet it: the plane origin at D's height.
    ASSERT_EQ(dimension->setOblique(kRotPi), Tavo::eOk);
    points = grips(*dimension);
    EXPECT_TRUE(pvLinearDimSame(points[2], KtGePoint3d(0, 0, 0)));

    ASSERT_EQ(dimension->setOblique(0.0), Tavo::eOk);
    ASSERT_EQ(dimension->setJogSymbolOn(true), Tavo::eOk);
    points = grips(*dimension);
    ASSERT_EQ(points.size(), 6u);
    // The jog comes last, as index 5, and is present only while the symbol is on. A quarter of the
    // way from (0,0,0) to (10,0,0) is (2.5,0,0).
    EXPECT_TRUE(pvLinearDimSame(points[5], KtGePoint3d(2.5, 0, 0)));
    KtDbGripDataPtrArray data;
    EXPECT_EQ(dimension->getGripPoints(data, 1.0, 3, KtGeVector3d::kZAxis, 0),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbRotatedDimensionTest, MovingGrips)
{
    // Each row starts from X1 (0,0,0), X2 (10,0,0), D (10,5,0) and text (5,6,0). Origin 2 moved
    // alone by (2,3,0) goes to (12,3,0), while D takes just the part along the line and becomes
    // (12,5,0). Line end 2 moved alone by (1,2,0) takes just the part across it, giving (10,7,0).
    // Together with origin 2, line end 3 takes the whole offset: (10,5,0) plus (2,3,0) is
    // (12,8,0).
    const struct
    {
        const char *name;
        std::vector<int> indices;
        KtGeVector3d offset;
        // Whether the text counts as placed by the user before the move. It changes results:
        // moving both origins by (1,2,0) leaves D at (10,5,0) with default text but takes it to
        // (11,5,0) with placed text.
        bool userText;
        KtGePoint3d x1, x2, d, text;
        // Whether the text counts as placed afterwards. Moving grip 4 turns this on, and the text
        // stays in the plane: an offset of (1,1,5) takes (5,6,0) to (6,7,0).
        bool userAfter;
    } cases[] = {
            {"origin 1",
             {0},
             {1, 1, 0},
             false,
             {1, 1, 0},
             {10, 0, 0},
             {10, 5, 0},
             {5, 6, 0},
             false},
            {"origin 2 keeps the line",
             {1},
             {2, 3, 0},
             false,
             {0, 0, 0},
             {12, 3, 0},
             {12, 5, 0},
             {5, 6, 0},
             false},
            {"line end with default text",
             {3},
             {0, 2, 0},
             false,
             {0, 0, 0},
             {10, 0, 0},
             {10, 7, 0},
             {5, 6, 0},
             false},
            {"line end with placed text",
             {2},
             {1, 2, 0},
             true,
             {0, 0, 0},
             {10, 0, 0},
             {10, 7, 0},
             {6, 8, 0},
             true},
            {"text", {4}, {1, 1, 5}, false, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {6, 7, 0}, true},
            {"no grip", {7}, {1, 1, 0}, false, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 6, 0}, false},
            {"origin 1 and text",
             {0, 4},
             {1, 1, 0},
             false,
             {1, 1, 0},
             {10, 0, 0},
             {10, 5, 0},
             {6, 7, 0},
             true},
            {"origin 2 and line end",
             {1, 3},
             {2, 3, 0},
             false,
             {0, 0, 0},
             {12, 3, 0},
             {12, 8, 0},
             {5, 6, 0},
             false},
            {"both origins",
             {0, 1},
             {1, 2, 0},
             false,
             {1, 2, 0},
             {11, 2, 0},
             {10, 5, 0},
             {5, 6, 0},
             false},
            {"both origins, placed text",
             {0, 1},
             {1, 2, 0},
             true,
             {1, 2, 0},
             {11, 2, 0},
             {11, 5, 0},
             {5, 6, 0},
             true},
            {"all but the text",
             {0, 1, 2},
             {1, 2, 0},
             false,
             {1, 2, 0},
             {11, 2, 0},
             {11, 7, 0},
             {6, 8, 0},
             false},
            {"all",
             {0, 1, 2, 3, 4},
             {1, 2, 0},
             false,
             {1, 2, 0},
             {11, 2, 0},
             {10, 5, 0},
             {6, 8, 0},
             true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbRotatedDimension dimension;
        makeHorizontal(dimension);
        // The implementation's setter takes the user-placed mark as an argument, so a row can
        // begin with the same text point in either state.
        ASSERT_EQ(rotImp(dimension)->setTextPosition(KtGePoint3d(5, 6, 0), c.userText), Tavo::eOk);
        // Cleared so that the last check shows the move setting it. The row with index 7 moves no
        // point, yet it too must succeed and set the flag.
        rotImp(dimension)->setRecomputeFlag(false);
        KtArray<int> indices;
        for (int index : c.indices)
            indices.append(index);
        ASSERT_EQ(dimension.moveGripPointsAt(indices, c.offset), Tavo::eOk);
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), c.x1));
        EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), c.x2));
        EXPECT_TRUE(pvLinearDimSame(dimension.dimLinePoint(), c.d));
        EXPECT_TRUE(pvLinearDimSame(dimension.textPosition(), c.text));
        EXPECT_EQ(!dimension.isUsingDefaultTextPosition(), c.userAfter);
        EXPECT_TRUE(rotImp(dimension)->recomputeFlag());
    }

    KtDbRotatedDimension dimension;
    makeHorizontal(dimension);
    KtArray<int> none;
    KtArray<int> one;
    one.append(0);
    // An empty index list and a zero offset are both refused, unlike an unknown index, which is
    // accepted and moves nothing.
    EXPECT_EQ(dimension.moveGripPointsAt(none, KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(dimension.moveGripPointsAt(one, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine1Point(), KtGePoint3d(0, 0, 0)));
}

TEST_F(KtDbRotatedDimensionTest, MovingTheJogMarksItsPositionAsTheUsers)
{
    const KtDbObjectId id = appendToModelSpace(new KtDbRotatedDimension);
    KtDbRotatedDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    makeHorizontal(*dimension);
    ASSERT_EQ(dimension->setJogSymbolOn(true), Tavo::eOk);
    KtDbRotatedDimensionImp *imp = KtDbRotatedDimensionImp::of(dimension);
    // Switching the symbol on gives it the computed quarter point, which does not count as a
    // position chosen by the user.
    EXPECT_FALSE(KtDbDimensionImp::jogSymbolUserDefPos(imp));
    KtArray<int> indices;
    indices.append(3);
    indices.append(5);
    ASSERT_EQ(dimension->moveGripPointsAt(indices, KtGeVector3d(1, 2, 0)), Tavo::eOk);
    // The jog starts at (2.5,0,0), and the offset (1,2,0) takes it to (3.5,2,0).
    EXPECT_TRUE(pvLinearDimSame(dimension->jogSymbolPosition(), KtGePoint3d(3.5, 2, 0)));
    EXPECT_TRUE(KtDbDimensionImp::jogSymbolUserDefPos(imp));
    // Moved together with the jog, the dimension-line point takes the whole offset, (10,5,0) to
    // (11,7,0), and does not stay above X2 at x = 10.
    EXPECT_TRUE(pvLinearDimSame(dimension->dimLinePoint(), KtGePoint3d(11, 7, 0)));
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

// ---- Transforms -----------------------------------------------------------------------------

TEST_F(KtDbRotatedDimensionTest, TransformsTurnTheRotationAndRefuseNonUniformScales)
{
    // A quarter turn takes (x,y) to (-y,x), so D (10,5,0) becomes (-5,10,0); the opposite turn
    // gives (5,-10,0). The rotation is kept non-negative, which makes -90 degrees come out as
    // 3pi/2. A translation leaves it at 0.
    const struct
    {
        const char *name;
        KtGeMatrix3d xform;
        double rotation;
        KtGePoint3d d;
    } cases[] = {
            {"+90",
             KtGeMatrix3d::rotation(kRotPi / 2, KtGeVector3d::kZAxis),
             kRotPi / 2,
             {-5, 10, 0}},
            {"-90",
             KtGeMatrix3d::rotation(-kRotPi / 2, KtGeVector3d::kZAxis),
             3 * kRotPi / 2,
             {5, -10, 0}},
            {"move", KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)), 0.0, {11, 7, 3}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbRotatedDimension dimension;
        makeHorizontal(dimension);
        ASSERT_EQ(dimension.transformBy(c.xform), Tavo::eOk);
        EXPECT_NEAR(dimension.rotation(), c.rotation, kRotTol);
        EXPECT_TRUE(pvLinearDimSame(dimension.dimLinePoint(), c.d));
    }

    KtDbRotatedDimension dimension;
    makeHorizontal(dimension);
    ASSERT_EQ(dimension.setRotation(0.5), Tavo::eOk);
    // Cleared so that the final check can show that a refused transform does not set it.
    rotImp(dimension)->setRecomputeFlag(false);
    KtGeMatrix3d stretch;
    // Doubles x and leaves y and z as they are. The refusal has to come before anything is
    // changed, so the rotation, the points and the flag are compared with their state before the
    // call.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(dimension.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(dimension.rotation(), 0.5);
    EXPECT_TRUE(pvLinearDimSame(dimension.xLine2Point(), KtGePoint3d(10, 0, 0)));
    EXPECT_TRUE(pvLinearDimSame(dimension.dimLinePoint(), KtGePoint3d(10, 5, 0)));
    EXPECT_FALSE(rotImp(dimension)->recomputeFlag());
}

TEST_F(KtDbRotatedDimensionTest, AnObliqueAngleFollowsTheTransformAndSquareOnesVanish)
{
    // Extension lines at 45 degrees to a horizontal line, the origins not level: the angle is
    // taken against the rotation, not against the line between the origins.
    KtDbRotatedDimension slanted(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 4, 0),
                                 KtGePoint3d(13, 7, 0));
    ASSERT_EQ(slanted.setOblique(kRotPi / 4), Tavo::eOk);
    ASSERT_EQ(slanted.transformBy(KtGeMatrix3d::rotation(kRotPi / 2, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    // The line and the extension lines turn together, so the rotation gains pi/2 and the angle
    // between them remains pi/4.
    EXPECT_NEAR(slanted.rotation(), kRotPi / 2, kRotTol);
    EXPECT_NEAR(slanted.oblique(), kRotPi / 4, kRotTol);

    // Extension lines square to the dimension line after all: no oblique angle is kept.
    KtDbRotatedDimension square(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                KtGePoint3d(10, 5, 0));
    // An angle that disagrees with the points: from X2 (10,0,0) to D (10,5,0) is straight up,
    // square to the line. The transform derives the oblique angle from the points again, so even a
    // plain move replaces 0.3 with exactly 0.
    ASSERT_EQ(square.setOblique(0.3), Tavo::eOk);
    ASSERT_EQ(square.transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 1, 0))), Tavo::eOk);
    EXPECT_DOUBLE_EQ(square.oblique(), 0.0);
}
