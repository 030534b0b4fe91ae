// Feature control frames: text, placement and style, the dimension variables they read and
// write, transformation, their DWG record and DXF groups in the versions that differ, saving
// as release 12 and LIST.

#include "KtDbFcf.h"

#include "KtDbDimStyleTableRecord.h"
#include "KtDbFcfImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvDbFcfFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvLinearDimTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// The whole string text gives, freed again.
std::wstring fcfTestText(const KtDbFcf &frame, int index)
{
    // The buffer that text hands out belongs to the caller, so its characters are copied into a
    // wstring before the buffer is freed. A null result counts as the empty string, which lets the
    // tests compare without a check of their own.
    wchar_t *text = frame.text(index);
    const std::wstring copy = text ? text : L"";
    // ktutDelBuffer is given a void pointer variable, so the wide pointer goes through one first.
    // Nothing may read text after that call; only the copy is returned.
    void *buffer = text;
    ktutDelBuffer(buffer);
    return copy;
}

/// The bytes a memory filer of version holds after writing frame.
std::vector<unsigned char> fcfTestDwgBytes(const KtDbFcf &frame, KtDb::KtDbDwgVersion version)
{
    PvDbMemoryTestFiler filer;
    // The version has to be set before dwgOutFields runs, because the frame picks its record
    // layout by it: AC1014 gets three values more than AC1015.
    filer.m_version = version;
    EXPECT_EQ(frame.dwgOutFields(&filer), Tavo::eOk);
    return filer.bytes();
}

// Gives the implementation object behind the frame, through which the tests read the stored
// height. The pointer is borrowed from the frame, so it is neither closed nor deleted.
const KtDbFcfImp *fcfTestImp(const KtDbFcf &frame)
{
    return static_cast<const KtDbFcfImp *>(KtDbSystemInternals::getImpObject(&frame));
}

// Fixture for frames that live in the test drawing. Its helpers pass frames around by object id:
// addFrame leaves the frame closed, and each test opens it again for read or write and closes it
// before looking at the style's reactors.
class KtDbFcfTest : public PvDimensionTest
{
protected:
    KtDbFcf *openFrame(const KtDbObjectId &id, KtDb::OpenMode mode)
    {
        // Starts as null so that a failed open yields a defined result. The failure is recorded
        // with EXPECT_EQ, since ASSERT_EQ cannot be used in a function that returns a value.
        KtDbFcf *frame = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, frame, mode), Tavo::eOk);
        return frame;
    }

    /// A frame of text at (1, 2, 0) with style in model space, closed.
    KtDbObjectId addFrame(const wchar_t *text, const KtDbObjectId &style)
    {
        auto *frame =
                new KtDbFcf(text, KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis);
        // The style is set before the frame joins the database. ChangingTheStyleMovesItsReactor
        // depends on this order: a frame styled this way is not yet among the reactors of its
        // style.
        frame->setDimensionStyle(style);
        return appendToModelSpace(frame);
    }

    // Tells whether the frame's id is among the persistent reactors of the style record. The
    // record is opened for read and closed again, so the tests can call this between two changes
    // of style.
    bool styleWatches(const KtDbObjectId &style, const KtDbObjectId &frame)
    {
        KtDbObject *record = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(record, style, KtDb::kForRead), Tavo::eOk);
        const bool watches = record->hasPersistentReactor(frame);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return watches;
    }

    // The process id keeps test processes running at the same time apart. Within one process the
    // same extension gives the same path every time, so a file has to be removed before the next
    // one is written. An unset or empty TMPDIR falls back to /tmp.
    std::string tempPath(const char *extension) const
    {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/pvfcf_" + std::to_string(getpid())
               + extension;
    }

    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a search in the result then finds nothing.
    static std::string readAll(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(KtDbFcfTest, KeepsItsTextAndPlacement)
{
    const KtDbFcf bare;
    // A frame made without a text gives an empty string, even for an index of -1.
    EXPECT_EQ(fcfTestText(bare, -1), L"");
    EXPECT_TRUE(bare.location().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_TRUE(bare.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(bare.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(bare.dimensionStyle().isNull());

    // The constructor makes unit vectors; the orientation setter stores what it is given.
    KtDbFcf frame(L"A\nB\nC", KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, 2), KtGeVector3d(3, 0, 0));
    EXPECT_TRUE(frame.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(frame.direction().isEqualTo(KtGeVector3d::kXAxis));
    // Any index gives the whole string, not one of its rows.
    EXPECT_EQ(fcfTestText(frame, 5), L"A\nB\nC");
    EXPECT_EQ(fcfTestText(frame, 0), L"A\nB\nC");
    // Length 2 and length 3 go in and must come out. Compare the constructor above, which turned
    // vectors of the same lengths into unit ones.
    ASSERT_EQ(frame.setOrientation(KtGeVector3d(0, 0, 2), KtGeVector3d(0, 3, 0)), Tavo::eOk);
    EXPECT_TRUE(frame.normal().isEqualTo(KtGeVector3d(0, 0, 2)));
    EXPECT_TRUE(frame.direction().isEqualTo(KtGeVector3d(0, 3, 0)));
    // A null text is accepted and clears the string instead of being refused.
    ASSERT_EQ(frame.setText(nullptr), Tavo::eOk);
    EXPECT_EQ(fcfTestText(frame, -1), L"");

    EXPECT_FALSE(frame.castShadows());
    EXPECT_FALSE(frame.receiveShadows());
    // The setter reports success, yet the flag stays false: a frame never casts shadows, whatever
    // it is told.
    EXPECT_EQ(frame.setCastShadows(true), Tavo::eOk);
    EXPECT_FALSE(frame.castShadows());
    GUID id{};
    ASSERT_EQ(frame.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0xCA4FC63Bu);
    EXPECT_EQ(id.Data4[7], 0x81);
}

TEST_F(KtDbFcfTest, VariablesFallBackAndOverridesWin)
{
    // With no style and no overrides, the getters still answer, with the built-in defaults 0.09,
    // 1.0 and 0.18.
    const KtDbFcf loose;
    EXPECT_DOUBLE_EQ(loose.dimgap(), 0.09);
    EXPECT_DOUBLE_EQ(loose.dimscale(), 1.0);
    EXPECT_DOUBLE_EQ(loose.dimtxt(), 0.18);

    // The second argument becomes the style's DIMTXT, so the 0.25 read from the frame below shows
    // that the value comes from the style and not from the default 0.18.
    const KtDbObjectId style = addStyle(L"Frames", 0.25);
    const KtDbObjectId id = addFrame(L"A", style);
    KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.25);
    EXPECT_EQ(frame->setDimtxt(0.5), Tavo::eOk);
    EXPECT_EQ(frame->setDimgap(0.125), Tavo::eOk);
    EXPECT_EQ(frame->setDimscale(4.0), Tavo::eOk);
    // The drawing's current text style serves as a valid id here; the frame must give the same id
    // back.
    EXPECT_EQ(frame->setDimtxsty(db->textstyle()), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    EXPECT_EQ(frame->setDimclrt(red), Tavo::eOk);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.5);
    EXPECT_DOUBLE_EQ(frame->dimgap(), 0.125);
    EXPECT_DOUBLE_EQ(frame->dimscale(), 4.0);
    EXPECT_EQ(frame->dimtxsty(), db->textstyle());
    EXPECT_EQ(frame->dimclrt().colorIndex(), 1);

    // The overrides are what the style record filled from the frame shows.
    auto *record = new KtDbDimStyleTableRecord;
    ASSERT_EQ(frame->getDimstyleData(record), Tavo::eOk);
    EXPECT_DOUBLE_EQ(record->dimtxt(), 0.5);
    EXPECT_DOUBLE_EQ(record->dimgap(), 0.125);
    // Changing the filled record does not touch the frame until setDimstyleData hands it back. The
    // text height then goes from 0.5 to 0.75.
    ASSERT_EQ(record->setDimtxt(0.75), Tavo::eOk);
    ASSERT_EQ(frame->setDimstyleData(record), Tavo::eOk);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.75);
    // The record was never added to a style table, so the test still owns it and deletes it rather
    // than closing it.
    delete record;
    // The cast selects the overload that takes a record, as there is another that takes an object
    // id. A null record is refused with an error.
    EXPECT_EQ(frame->setDimstyleData(static_cast<KtDbDimStyleTableRecord *>(nullptr)),
              Tavo::eInvalidInput);
    // An id is checked for its class: the text style is a valid object but no dimension style, and
    // the frame's values are left for the next call to change.
    EXPECT_EQ(frame->setDimstyleData(db->textstyle()), Tavo::eNotThatKindOfClass);
    // Taking the data of the frame's own style drops the overrides, so the height falls from 0.75
    // back to the style's 0.25.
    EXPECT_EQ(frame->setDimstyleData(style), Tavo::eOk);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.25);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfTest, UniformTransformsScaleGapAndTextAsOverrides)
{
    const KtDbObjectId style = addStyle(L"Frames", 0.25);
    KtDbDimStyleTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(style, record, KtDb::kForWrite), Tavo::eOk);
    // A gap set in the style, different from the default 0.09, lets the doubled value 0.2 further
    // down be traced to the style.
    ASSERT_EQ(record->setDimgap(0.1), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    const KtDbObjectId id = addFrame(L"A%%vB", style);

    KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
    // A non-uniform scale changes nothing.
    KtGeMatrix3d stretch;
    // The x axis has length 2 while y and z stay at 1, which makes the scale non-uniform.
    stretch.setCoordSystem(KtGePoint3d::kOrigin, KtGeVector3d(2, 0, 0), KtGeVector3d::kYAxis,
                           KtGeVector3d::kZAxis);
    EXPECT_EQ(frame->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_TRUE(frame->location().isEqualTo(KtGePoint3d(1, 2, 0)));
    // The refusal must come before any change: the location is still (1, 2, 0), and no override
    // data was attached under ACAD.
    EXPECT_EQ(frame->xData(L"ACAD"), nullptr);

    // Values from the style come back as overrides at twice their size.
    ASSERT_EQ(frame->transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    // Scaling by 2 about the origin takes (1, 2, 0) to (2, 4, 0), the gap from 0.1 to 0.2 and the
    // text from 0.25 to 0.5. The direction is scaled too but must come back with unit length.
    EXPECT_TRUE(frame->location().isEqualTo(KtGePoint3d(2, 4, 0)));
    EXPECT_TRUE(frame->direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_DOUBLE_EQ(frame->dimgap(), 0.2);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.5);
    // The overrides are kept as extended data under ACAD. xData returns a list that the caller has
    // to release.
    resbuf *overrides = frame->xData(L"ACAD");
    ASSERT_NE(overrides, nullptr);
    (void)ktutRelRb(overrides);

    // A turn keeps the vectors unit long.
    ASSERT_EQ(frame->transformBy(KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    EXPECT_TRUE(frame->direction().isEqualTo(KtGeVector3d::kYAxis));

    // Any grip moves the whole frame and leaves the values as they were.
    KtArray<int> grips;
    grips.append(3);
    ASSERT_EQ(frame->moveGripPointsAt(grips, KtGeVector3d(1, 1, 0)), Tavo::eOk);
    // The quarter turn about the origin took (2, 4, 0) to (-4, 2, 0), and the grip offset (1, 1,
    // 0) then gives (-3, 3, 0).
    EXPECT_TRUE(frame->location().isEqualTo(KtGePoint3d(-3, 3, 0)));
    EXPECT_DOUBLE_EQ(frame->dimgap(), 0.2);
    EXPECT_DOUBLE_EQ(frame->dimtxt(), 0.5);
    ASSERT_EQ(frame->close(), Tavo::eOk);
}

TEST_F(KtDbFcfTest, ChangingTheStyleMovesItsReactor)
{
    const KtDbObjectId first = addStyle(L"First");
    const KtDbObjectId second = addStyle(L"Second");
    // A new frame takes its style without a reactor.
    const KtDbObjectId id = addFrame(L"A", first);
    EXPECT_FALSE(styleWatches(first, id));

    KtDbFcf *frame = openFrame(id, KtDb::kForWrite);
    // Once the frame is in the database, a change of style also registers it with the new style,
    // although the first style never had it as a reactor.
    frame->setDimensionStyle(second);
    ASSERT_EQ(frame->close(), Tavo::eOk);
    EXPECT_TRUE(styleWatches(second, id));

    frame = openFrame(id, KtDb::kForWrite);
    frame->setDimensionStyle(second); // the same style: nothing moves
    // This change has to do both halves: take the frame off the second style and put it on the
    // first. The two checks at the end test each half.
    frame->setDimensionStyle(first);
    EXPECT_EQ(frame->dimensionStyle(), first);
    ASSERT_EQ(frame->close(), Tavo::eOk);
    EXPECT_TRUE(styleWatches(first, id));
    EXPECT_FALSE(styleWatches(second, id));
}

TEST_F(KtDbFcfTest, OnlyR13AndR14RecordsCarryTheHeight)
{
    const KtDbFcf frame(L"{\\Fgdt;j}%%v0.1", KtGePoint3d(1.25, 2.5, 3.75), KtGeVector3d::kZAxis,
                        KtGeVector3d::kYAxis);
    // The same frame is written in both versions, so any difference between the two byte strings
    // comes from the layout alone.
    const std::vector<unsigned char> current = fcfTestDwgBytes(frame, KtDb::kDwgAC1015);
    const std::vector<unsigned char> r14 = fcfTestDwgBytes(frame, KtDb::kDwgAC1014);

    // The R14 record is the 2000 one with int16 0, the height and 0.0 just before the location.
    PvDbMemoryTestFiler extra;
    ASSERT_EQ(extra.writeInt16(0), Tavo::eOk);
    ASSERT_EQ(extra.writeDouble(0.0), Tavo::eOk);
    ASSERT_EQ(extra.writeDouble(0.0), Tavo::eOk);
    const std::vector<unsigned char> inserted = extra.bytes();
    // The place for the extra values is found by searching for the bytes of the location. This
    // works because the memory filer writes a point as the same bytes wherever it stands, and the
    // three coordinates are distinct and non-zero.
    PvDbMemoryTestFiler location;
    ASSERT_EQ(location.writePoint3d(KtGePoint3d(1.25, 2.5, 3.75)), Tavo::eOk);
    const std::vector<unsigned char> pattern = location.bytes();
    const auto at = std::search(current.begin(), current.end(), pattern.begin(), pattern.end());
    // Without a match there would be no insertion point, so the test stops here. The iterator
    // stays valid for both uses below because current is never changed.
    ASSERT_NE(at, current.end());
    std::vector<unsigned char> expected(current.begin(), at);
    expected.insert(expected.end(), inserted.begin(), inserted.end());
    expected.insert(expected.end(), at, current.end());
    EXPECT_EQ(r14, expected);

    // An R14 record's height is kept, written back to R14 and left alone by a 2000 record.
    PvDbMemoryTestFiler height;
    ASSERT_EQ(height.writeInt16(0), Tavo::eOk);
    ASSERT_EQ(height.writeDouble(2.5), Tavo::eOk);
    ASSERT_EQ(height.writeDouble(0.0), Tavo::eOk);
    std::vector<unsigned char> withHeight(current.begin(), at);
    const std::vector<unsigned char> heightBytes = height.bytes();
    withHeight.insert(withHeight.end(), heightBytes.begin(), heightBytes.end());
    withHeight.insert(withHeight.end(), at, current.end());
    PvDbMemoryTestFiler in;
    // The reader chooses the layout by the filer's version as well. Left at another version, the
    // int16 and the two doubles would be taken for the start of the location.
    in.m_version = KtDb::kDwgAC1014;
    ASSERT_EQ(in.writeBytes(withHeight.data(), static_cast<unsigned>(withHeight.size())),
              Tavo::eOk);
    // Writing left the filer's position at the end, so it has to go back to the start before the
    // frame can read.
    in.rewindForRead();
    KtDbFcf read;
    ASSERT_EQ(read.dwgInFields(&in), Tavo::eOk);
    EXPECT_DOUBLE_EQ(fcfTestImp(read)->height(), 2.5);
    EXPECT_TRUE(read.location().isEqualTo(KtGePoint3d(1.25, 2.5, 3.75)));
    EXPECT_TRUE(read.direction().isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_EQ(fcfTestText(read, -1), L"{\\Fgdt;j}%%v0.1");
    // Writing the frame again must reproduce the input byte for byte, the height 2.5 included.
    EXPECT_EQ(fcfTestDwgBytes(read, KtDb::kDwgAC1014), withHeight);

    PvDbMemoryTestFiler later;
    later.m_version = KtDb::kDwgAC1015;
    ASSERT_EQ(later.writeBytes(current.data(), static_cast<unsigned>(current.size())), Tavo::eOk);
    later.rewindForRead();
    // Read into the same frame on purpose: the 2000 record has no height, so the 2.5 from the
    // earlier read must survive.
    ASSERT_EQ(read.dwgInFields(&later), Tavo::eOk);
    EXPECT_DOUBLE_EQ(fcfTestImp(read)->height(), 2.5);
}

TEST_F(KtDbFcfTest, DxfGroupsNameTheStyleAndKeepItWithoutOne)
{
    const KtDbObjectId style = addStyle(L"Frames");
    const KtDbObjectId id = addFrame(L"A\nB", style);
    KtDbFcf *frame = openFrame(id, KtDb::kForRead);
    PvLinearDimDxfOut out(KtDb::kFileFiler);
    ASSERT_EQ(frame->dxfOutFields(&out), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = out.own(L"AcDbFcf");
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : own)
        codes.push_back(group.code);
    // The order counts as well as the set, since the checks that follow take the style name from
    // index 0 and the text from index 2.
    EXPECT_EQ(codes, (std::vector<short>{3, 10, 1, 210, 11}));
    EXPECT_EQ(own[0].text, L"Frames");
    EXPECT_EQ(own[2].text, L"A\nB");
    // Release 12 files hold no frames.
    PvLinearDimDxfOut r12(KtDb::kFileFiler, KtDb::kDwgAC1009);
    // Writing to release 12 succeeds but produces no groups at all, not even a subclass marker.
    ASSERT_EQ(frame->dxfOutFields(&r12), Tavo::eOk);
    EXPECT_TRUE(r12.groups.empty());
    ASSERT_EQ(frame->close(), Tavo::eOk);

    // Group 230 is 2, so the normal arrives as (0, 0, 2) and must be read as the unit z axis.
    // There is no group 3 here; the cases add it at the end, after the other groups.
    const std::string body = "100\nAcDbEntity\n8\n0\n100\nAcDbFcf\n10\n4\n20\n5\n30\n0\n1\nX%%vY\n"
                             "210\n0\n220\n0\n230\n2\n11\n0\n21\n1\n31\n0\n";

    struct Case
    {
        const char *name;
        std::string groups;
        // The style expected after reading, not one that is set beforehand.
        KtDbObjectId style;
    };

    // Standard must exist in the drawing before the cases are read, because group 3 is resolved by
    // name.
    const KtDbObjectId standard = addStandard();
    const Case cases[] = {
            {"no group 3", body, style},
            {"group 3", body + "3\nStandard\n", standard},
            {"an unknown style", body + "3\nNone\n", style},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvEntityDxfGroups dxf(db.get(), c.groups, false, "TOLERANCE");
        dxf.filer->haltAtClassBoundries(true);
        KtDbFcf read;
        // Every case starts with the style Frames. Only a group 3 naming a known style replaces
        // it; a missing group or an unknown name leaves it in place.
        read.setDimensionStyle(style);
        ASSERT_EQ(read.dxfInFields(dxf.filer.get()), Tavo::eOk);
        EXPECT_EQ(read.dimensionStyle(), c.style);
        EXPECT_EQ(fcfTestText(read, -1), L"X%%vY");
        EXPECT_TRUE(read.location().isEqualTo(KtGePoint3d(4, 5, 0)));
        EXPECT_TRUE(read.normal().isEqualTo(KtGeVector3d::kZAxis));
        EXPECT_TRUE(read.direction().isEqualTo(KtGeVector3d::kYAxis));
    }
}

TEST_F(KtDbFcfTest, SavedDrawingsKeepFramesAndRelease12GetsABlock)
{
    useBuiltInFont();
    const KtDbObjectId style = addStandard();
    const KtDbObjectId id = addFrame(L"{\\Fgdt;j}%%v0.05%%vA", style);
    // Object ids belong to one database, but a handle is saved with the drawing, so the handle is
    // what finds the same frame after reading.
    const KtDbHandle handle = id.handle();

    const std::string r12 = tempPath(".dxf");
    ASSERT_EQ(db->dxfOut(std::wstring(r12.begin(), r12.end()).c_str(), 16, KtDb::kDwgAC1009),
              Tavo::eOk);
    const std::string text = readAll(r12);
    std::remove(r12.c_str());
    // The release 12 file must not contain the entity's DXF name; a block reference takes its
    // place.
    EXPECT_EQ(text.find("TOLERANCE"), std::string::npos);
    EXPECT_NE(text.find("INSERT"), std::string::npos);
    // The frame in the drawing is left as it was.
    KtDbFcf *frame = openFrame(id, KtDb::kForRead);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(fcfTestText(*frame, -1), L"{\\Fgdt;j}%%v0.05%%vA");
    ASSERT_EQ(frame->close(), Tavo::eOk);

    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::string path = tempPath(dwg ? ".dwg" : ".dxf");
        const std::wstring wide(path.begin(), path.end());
        ASSERT_EQ(dwg ? db->saveAs(wide.c_str(), false, KtDb::kDwgAC1015)
                      : db->dxfOut(wide.c_str(), 16, KtDb::kDwgAC1015),
                  Tavo::eOk);
        // Only the DXF file is text that can be searched for the entity name; the DWG case relies
        // on the reading below.
        if (!dwg)
            EXPECT_NE(readAll(path).find("TOLERANCE"), std::string::npos);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es =
                dwg ? read.readDwgFile(wide.c_str(), 32, false, nullptr) : read.dxfIn(wide.c_str());
        // The file is removed before the status is asserted, so a failed read leaves nothing
        // behind in the temporary directory.
        std::remove(path.c_str());
        ASSERT_EQ(es, Tavo::eOk);
        KtDbObjectId readId;
        ASSERT_EQ(read.getKtDbObjectId(readId, false, handle), Tavo::eOk);
        KtDbFcf *again = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(readId, again, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(fcfTestText(*again, -1), L"{\\Fgdt;j}%%v0.05%%vA");
        EXPECT_TRUE(again->location().isEqualTo(KtGePoint3d(1, 2, 0)));
        KtDbSymbolTableRecord *named = nullptr;
        // The style is compared by name, because its id in the new database differs from the one
        // in the test drawing. The base class is enough to read the name.
        ASSERT_EQ(ktdbOpenObjectAs(again->dimensionStyle(), named, KtDb::kForRead), Tavo::eOk);
        KtString name;
        ASSERT_EQ(named->getName(name), Tavo::eOk);
        EXPECT_EQ(std::wstring(name.kwszPtr()), L"Standard");
        EXPECT_EQ(named->close(), Tavo::eOk);
        EXPECT_EQ(again->close(), Tavo::eOk);
    }
}

TEST_F(KtDbFcfTest, ListShowsLocationTextAndStyle)
{
    const KtDbObjectId id = addFrame(L"A%%vB", addStyle(L"Frames"));
    PvLinearDimListHost host;
    host.setWorkingDatabase(db.get());
    // list writes through the global host services, so they are swapped for a host that collects
    // the output in shown. The host is a local object, and the former pointer has to be put back
    // before the test ends.
    KtDbHostApplicationServices *former = s_pServices;
    s_pServices = &host;
    KtDbFcf *frame = openFrame(id, KtDb::kForRead);
    frame->list();
    ASSERT_EQ(frame->close(), Tavo::eOk);
    s_pServices = former;
    const std::size_t location = host.shown.find(L"Location:");
    const std::size_t text = host.shown.find(L"Text:");
    const std::size_t style = host.shown.find(L"Dimension style:");
    ASSERT_NE(location, std::wstring::npos);
    ASSERT_NE(text, std::wstring::npos);
    ASSERT_NE(style, std::wstring::npos);
    EXPECT_LT(location, text);
    EXPECT_LT(text, style);
    EXPECT_NE(host.shown.find(L"A%%vB"), std::wstring::npos);
    // The search starts at the style label, so the name has to follow it and a match earlier in
    // the output does not count.
    EXPECT_NE(host.shown.find(L"Frames", style), std::wstring::npos);
}

TEST(KtDbFcfFuzzTest, TheSeedsAndDamagedRecordsReplay)
{
    namespace fs = std::filesystem;
    // Counts the seeds so that an empty corpus directory fails the test instead of passing with
    // nothing replayed.
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(fs::path(PV_TEST_SOURCE_DIR) / ".." / ".."
                                                    / "fuzz" / "corpus" / "fcf")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The driver returns 0 for any input it gets through, so what matters is that each seed is
        // processed without a crash.
        EXPECT_EQ(pvFuzzDbFcf(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // Records cut short in every DWG version, and DXF groups of the wrong types.
    const std::string damaged[] = {std::string(1, '\0'), std::string("\x02\x01", 2),
                                   std::string("\x0c\xff\xff\xff\xff\xff\xff", 7),
                                   "\x01"
                                   "100\nAcDbFcf\n10\nx\n1\n\n3\n\n210\n1e400\n11\n-0\n",
                                   "\x01"
                                   "100\nAcDbFcf\n1\n%%v%%v%%v\n1\n\\P\\P{\\H0;x}\n"};
    // The length is passed along with the pointer, since some records contain zero bytes and would
    // be cut short if read as C strings.
    for (const std::string &bytes : damaged)
        EXPECT_EQ(pvFuzzDbFcf(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
}
