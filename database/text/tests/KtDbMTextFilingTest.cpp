// Multiline text: DWG fields by version and filer, DXF groups, long contents in pieces and the
// background groups.

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbEntityImp.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// The memory filer as a file, undo or copy filer of one version.
class MTextFilingMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // m_version is inherited, so it is assigned in the body; an initialiser list cannot name a
    // member of a base class.
    MTextFilingMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// The recording filer, also keeping 32-bit groups.
class MTextFilingDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    explicit MTextFilingDxfOut(KtDbDatabase *db, KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbDxfRecordingOutFiler(version), m_db(db)
    {}

    KtDbDatabase *database() const override { return m_db; }

    // The value is stored as a double, in the shape the other number groups have. A double holds a
    // 32-bit integer exactly, so nothing is lost when the group is printed again.
    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt32(short code, unsigned int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    // With own set, the list covers the groups of the AcDbMText part. Passing false lists
    // everything recorded, which is needed for output that has no subclass header to search for.
    std::vector<short> codes(bool own = true) const
    {
        std::vector<short> out;
        for (const PvDbDxfGroup &group : own ? pvDbDxfOwnGroups(groups, L"AcDbMText") : groups)
            out.push_back(group.code);
        return out;
    }

private:
    KtDbDatabase *m_db;
};

KtDbMTextImp *mtextFilingImp(KtDbMText &text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

// contents() hands over a buffer that the caller must release, so the characters are copied into
// the string first. A null result becomes an empty string.
std::wstring mtextFilingContents(const KtDbMText &text)
{
    wchar_t *copy = text.contents();
    std::wstring result = copy ? copy : L"";
    void *buffer = copy;
    ktutDelBuffer(buffer);
    return result;
}

class KtDbMTextFilingTest : public PvEntityDatabaseTest
{
protected:
    KtDbMTextFilingTest() : PvEntityDatabaseTest(true) {}

    /// An MText of the groups given after "0 MTEXT" of an AC1027 file, read with dxfInFields.
    Tavo::ErrorStatus readDxf(KtDbMText &text, const std::string &groups)
    {
        PvEntityDxfGroups dxf(db.get(), groups, false, "MTEXT");
        // Makes the reader stop at a class boundary, so that the MText part can end there instead
        // of running on into the groups of another class.
        dxf.filer->haltAtClassBoundries(true);
        return text.dxfInFields(dxf.filer.get());
    }
};

// Fills the fields with recognisable values, such as a spacing factor of 1.5 where a new text has
// 1.0, so that a field lost on the way shows up after reading. The ASSERTs leave only this helper,
// so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void mtextFilingFill(KtDbMText &text)
{
    ASSERT_EQ(text.setLocation(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(text.setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(text.setDirection(KtGeVector3d(0, 1, 0)), Tavo::eOk);
    ASSERT_EQ(text.setWidth(12.5), Tavo::eOk);
    ASSERT_EQ(text.setHeight(7.5), Tavo::eOk);
    ASSERT_EQ(text.setTextHeight(2.5), Tavo::eOk);
    ASSERT_EQ(text.setAttachment(KtDbMText::kMiddleRight), Tavo::eOk);
    ASSERT_EQ(text.setFlowDirection(KtDbMText::kByStyle), Tavo::eOk);
    ASSERT_EQ(text.setLineSpacingStyle(KtDb::kExactly), Tavo::eOk);
    ASSERT_EQ(text.setLineSpacingFactor(1.5), Tavo::eOk);
    ASSERT_EQ(text.setContents(L"{\\Lab}\\Pcd"), Tavo::eOk);
    ASSERT_EQ(text.setBackgroundFill(true), Tavo::eOk);
    ASSERT_EQ(text.setBackgroundScaleFactor(2.0), Tavo::eOk);
    KtDbMTextImp *imp = mtextFilingImp(text);
    imp->m_extentsWidth = 11.0;
    imp->m_extentsHeight = 4.0;
    (void)imp->m_backgroundColor.setColorIndex(3);
    imp->m_backgroundTransparency.serializeIn(0x020000B2u);
}

} // namespace

TEST_F(KtDbMTextFilingTest, EveryDwgFormGivesBackItsFields)
{
    // In these rows line spacing is filed from AC1015 on, the background from AC1018 and the
    // defined height from AC1021. Columns follow the filer type instead: no file row has them,
    // while the undo and copy rows do. The copy row at AC1018 keeps its columns and still loses
    // the defined height, so both rules act on one filer.
    const struct
    {
        int type;
        KtDb::KtDbDwgVersion version;
        bool definedHeight;
        bool spacing;
        bool background;
        bool columns;
    } cases[] = {
            {KtDb::kFileFiler, KtDb::kDwgAC1014, false, false, false, false},
            {KtDb::kFileFiler, KtDb::kDwgAC1015, false, true, false, false},
            {KtDb::kFileFiler, KtDb::kDwgAC1018, false, true, true, false},
            {KtDb::kFileFiler, KtDb::kDwgAC1021, true, true, true, false},
            {KtDb::kFileFiler, KtDb::kDwgAC1027, true, true, true, false},
            {KtDb::kUndoFiler, KtDb::kDwgCurrent, true, true, true, true},
            {KtDb::kCopyFiler, KtDb::kDwgAC1018, false, true, true, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type * 100 + static_cast<int>(c.version));
        KtDbMText text;
        ASSERT_NO_FATAL_FAILURE(mtextFilingFill(text));
        ASSERT_EQ(text.setStaticColumns(4.0, 0.5, 2), Tavo::eOk);
        ASSERT_EQ(text.setColumnHeight(1, 3.0), Tavo::eOk);
        MTextFilingMemoryFiler filer(c.type, c.version);
        ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbMText copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.location().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
        EXPECT_TRUE(copy.direction().isEqualTo(KtGeVector3d(0, 1, 0)));
        EXPECT_DOUBLE_EQ(copy.width(), 12.5);
        // A field that the form does not carry keeps the value of a new text, here a height of 0.
        // The spacing, background and column checks below follow the same rule.
        EXPECT_DOUBLE_EQ(copy.height(), c.definedHeight ? 7.5 : 0.0);
        EXPECT_DOUBLE_EQ(copy.textHeight(), 2.5);
        EXPECT_EQ(copy.attachment(), KtDbMText::kMiddleRight);
        EXPECT_EQ(copy.flowDirection(), KtDbMText::kByStyle);
        EXPECT_EQ(copy.lineSpacingStyle(), c.spacing ? KtDb::kExactly : KtDb::kAtLeast);
        EXPECT_DOUBLE_EQ(copy.lineSpacingFactor(), c.spacing ? 1.5 : 1.0);
        EXPECT_EQ(mtextFilingContents(copy), L"{\\Lab}\\Pcd");
        KtDbMTextImp *back = mtextFilingImp(copy);
        EXPECT_DOUBLE_EQ(back->m_extentsWidth, 11.0);
        EXPECT_DOUBLE_EQ(back->m_extentsHeight, 4.0);
        EXPECT_EQ(copy.backgroundFillOn(), c.background);
        double factor = 0.0;
        EXPECT_EQ(copy.getBackgroundScaleFactor(factor), Tavo::eOk);
        EXPECT_DOUBLE_EQ(factor, c.background ? 2.0 : 1.5);
        KtDbMText fresh;
        EXPECT_EQ(back->m_backgroundColor.colorIndex(),
                  c.background ? 3 : mtextFilingImp(fresh)->m_backgroundColor.colorIndex());
        EXPECT_EQ(back->m_backgroundTransparency.serializeOut(), c.background ? 0x020000B2u : 0u);
        KtDbMText::ColumnType type = KtDbMText::kNoColumns;
        EXPECT_EQ(copy.getColumnType(type), Tavo::eOk);
        EXPECT_EQ(type, c.columns ? KtDbMText::kStaticColumns : KtDbMText::kNoColumns);
        double height = 0.0;
        EXPECT_EQ(copy.getColumnHeight(1, height), Tavo::eOk);
        EXPECT_DOUBLE_EQ(height, c.columns ? 3.0 : 0.0);
        // Nothing is left unread.
        const std::size_t total = filer.bytes().size();
        // The read position has to reach the end of the bytes. A trailing field that is written
        // but not read would pass the value checks above and fail here.
        EXPECT_EQ(static_cast<std::size_t>(filer.tell()), total);
    }
}

TEST_F(KtDbMTextFilingTest, AFileWithoutTextHeightTakesTheDrawingsTextsize)
{
    ASSERT_EQ(db->setTextsize(3.5), Tavo::eOk);
    KtDbMText text;
    MTextFilingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1027);
    ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    // The copy is added to the database before it is read, which gives it a drawing whose TEXTSIZE
    // can stand in for the missing height.
    auto *copy = new KtDbMText;
    ASSERT_EQ(db->addKtDbObject(copy), Tavo::eOk);
    ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
    EXPECT_DOUBLE_EQ(copy->textHeight(), 3.5);
    EXPECT_EQ(copy->close(), Tavo::eOk);

    KtDbMText dxf;
    // A height of 0 in group 40 counts as missing. This text is not in a database itself; readDxf
    // gives the filer one.
    ASSERT_EQ(readDxf(dxf, "100\nAcDbEntity\n100\nAcDbMText\n10\n1\n20\n2\n30\n0\n40\n0\n1\nab\n"),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(dxf.textHeight(), 3.5);
    EXPECT_EQ(mtextFilingContents(dxf), L"ab");
    EXPECT_TRUE(dxf.location().isEqualTo(KtGePoint3d(1, 2, 0)));
}

TEST_F(KtDbMTextFilingTest, DxfGroupsReadBack)
{
    KtDbMText text;
    ASSERT_NO_FATAL_FAILURE(mtextFilingFill(text));
    ASSERT_EQ(text.setBackgroundFill(true), Tavo::eOk);
    ASSERT_EQ(text.setUseBackgroundColor(false), Tavo::eOk);
    MTextFilingDxfOut out(db.get());
    ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
    // The codes are in writing order. 210 and 11 appear because the normal and direction differ
    // from their defaults, and the last four because the background fill is on.
    const std::vector<short> expected = {10, 40, 41, 46, 71, 72, 1,  210,
                                         11, 73, 44, 90, 63, 45, 441};
    EXPECT_EQ(out.codes(), expected);

    std::string groups = "100\nAcDbEntity\n100\nAcDbMText\n";
    for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(out.groups, L"AcDbMText")) {
        if (!group.text.empty()) {
            groups += std::to_string(group.code) + "\n"
                      + std::string(group.text.begin(), group.text.end()) + "\n";
            continue;
        }
        const int code = group.code;
        for (std::size_t i = 0; i < group.numbers.size(); ++i) {
            // A point is recorded as one group with three numbers, but the file form wants three
            // codes 10 apart: 10, 20, 30 for the location and 210, 220, 230 for the normal.
            const int itemCode = code + static_cast<int>(i) * 10;
            char value[64];
            // Seventeen significant digits bring a double back exactly, and whole numbers of this
            // size print without a decimal point, so one format serves integer groups too:
            // 0x020000B2 goes out as 33554610.
            std::snprintf(value, sizeof value, "%.17g", group.numbers[i]);
            groups += std::to_string(itemCode) + "\n" + value + "\n";
        }
    }
    KtDbMText copy;
    ASSERT_EQ(readDxf(copy, groups), Tavo::eOk);
    EXPECT_TRUE(copy.location().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(copy.direction().isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_DOUBLE_EQ(copy.width(), 12.5);
    EXPECT_DOUBLE_EQ(copy.height(), 7.5);
    EXPECT_DOUBLE_EQ(copy.textHeight(), 2.5);
    EXPECT_EQ(copy.attachment(), KtDbMText::kMiddleRight);
    EXPECT_EQ(copy.flowDirection(), KtDbMText::kByStyle);
    EXPECT_EQ(copy.lineSpacingStyle(), KtDb::kExactly);
    EXPECT_DOUBLE_EQ(copy.lineSpacingFactor(), 1.5);
    EXPECT_EQ(mtextFilingContents(copy), L"{\\Lab}\\Pcd");
    EXPECT_TRUE(copy.backgroundFillOn());
    double factor = 0.0;
    EXPECT_EQ(copy.getBackgroundScaleFactor(factor), Tavo::eOk);
    EXPECT_DOUBLE_EQ(factor, 2.0);
    EXPECT_EQ(mtextFilingImp(copy)->m_backgroundColor.colorIndex(), 3);
    EXPECT_EQ(mtextFilingImp(copy)->m_backgroundTransparency.serializeOut(), 0x020000B2u);
}

TEST_F(KtDbMTextFilingTest, DxfWritesDefaultsOnlyWhereTheyAreAsked)
{
    KtDbMText text;
    // The setter accepts a negative height, and the file then gets 0 in group 40, as checked
    // below.
    ASSERT_EQ(text.setTextHeight(-1.0), Tavo::eOk);
    MTextFilingDxfOut out(db.get());
    ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
    // Compared with the filled text above, 210, 11 and the background groups are missing, since
    // the normal, direction and fill are still at their defaults.
    const std::vector<short> plain = {10, 40, 41, 46, 71, 72, 1, 73, 44};
    EXPECT_EQ(out.codes(), plain);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbMText");
    ASSERT_EQ(own[1].code, 40);
    EXPECT_DOUBLE_EQ(own[1].numbers[0], 0.0);

    MTextFilingDxfOut old(db.get(), KtDb::kDwgAC1015);
    ASSERT_EQ(text.dxfOutFields(&old), Tavo::eOk);
    const std::vector<short> r2000 = {10, 40, 41, 71, 72, 1, 73, 44};
    EXPECT_EQ(old.codes(), r2000);

    // The attribute's form has no header and always its normal and direction.
    MTextFilingDxfOut bare(db.get());
    ASSERT_EQ(mtextFilingImp(text)->dxfOutMTextFields(&bare), Tavo::eOk);
    const std::vector<short> attribute = {10, 40, 41, 46, 71, 72, 1, 210, 11, 73, 44};
    EXPECT_EQ(bare.codes(false), attribute);
}

TEST_F(KtDbMTextFilingTest, BackgroundGroupsFollowTheFlags)
{
    // The lowest bit brings the colour, scale and transparency groups along. The second bit alone
    // gives just the flags in 90, and with 0 even that group is left out.
    const struct
    {
        int flags;
        std::vector<short> background;
    } cases[] = {
            {0, {}},
            {2, {90}},
            {1, {90, 63, 45, 441}},
            {3, {90, 63, 45, 441}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags);
        KtDbMText text;
        mtextFilingImp(text)->m_backgroundFlags = static_cast<std::uint8_t>(c.flags);
        MTextFilingDxfOut out(db.get());
        ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
        std::vector<short> codes = out.codes();
        // The nine groups ahead of the background are 10, 40, 41, 46, 71, 72, 1, 73 and 44. If the
        // writer gains or loses a group before the background, this 9 has to change with it.
        const std::vector<short> tail(codes.begin() + 9, codes.end());
        EXPECT_EQ(tail, c.background);
        // 2004 and later only.
        MTextFilingDxfOut old(db.get(), KtDb::kDwgAC1015);
        ASSERT_EQ(text.dxfOutFields(&old), Tavo::eOk);
        EXPECT_FALSE(old.has(90));
    }
}

TEST_F(KtDbMTextFilingTest, LongContentsGoOutInPiecesThatReadBack)
{
    // With 250 characters to a piece, 600 make 250 + 250 + 100. Exactly 250 still fit in one
    // piece, with no empty one after it.
    const struct
    {
        int length;
        KtDb::KtDbDwgVersion version;
        std::size_t pieces;
    } cases[] = {
            {249, KtDb::kDwgAC1027, 1},
            {250, KtDb::kDwgAC1027, 1},
            {600, KtDb::kDwgAC1027, 3},
            {600, KtDb::kDwgAC1018, 3},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.version));
        std::wstring contents;
        for (int i = 0; i < c.length; ++i)
            contents += static_cast<wchar_t>(L'a' + i % 26);
        // An escape across a piece boundary stays whole (8-bit files carry the character).
        const bool escape = c.length > 300 && c.version == KtDb::kDwgAC1027;
        // The characters at 248 to 254 give way to an escape of the same seven, so the length
        // stays 600 and the escape lies across the cut at 250.
        if (escape)
            contents.replace(248, 7, L"\\U+00E9");
        KtDbMText text;
        ASSERT_EQ(text.setContents(contents.c_str()), Tavo::eOk);
        MTextFilingDxfOut out(db.get(), c.version);
        ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
        std::vector<const PvDbDxfGroup *> pieces;
        for (const PvDbDxfGroup &group : out.groups)
            if (group.code == 1 || group.code == 3)
                pieces.push_back(&group);
        ASSERT_GE(pieces.size(), c.pieces);
        std::wstring joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->code, i + 1 == pieces.size() ? 1 : 3);
            // An escape that begins on the 250th character needs six more to be complete, which is
            // what the allowance of 6 leaves room for.
            EXPECT_LE(pieces[i]->text.size(), 250u + 6u);
            joined += pieces[i]->text;
        }
        EXPECT_EQ(pieces.size(), c.length < 250 ? 1u : c.pieces);
        EXPECT_EQ(joined, contents);
        if (escape) {
            // Joining the pieces would give the right contents even if the escape were split, so
            // one piece has to hold it complete.
            bool whole = false;
            for (const PvDbDxfGroup *piece : pieces)
                whole = whole || piece->text.find(L"\\U+00E9") != std::wstring::npos;
            EXPECT_TRUE(whole);
        }

        std::string groups = "100\nAcDbEntity\n100\nAcDbMText\n";
        for (const PvDbDxfGroup *piece : pieces)
            groups += std::to_string(piece->code) + "\n"
                      + std::string(piece->text.begin(), piece->text.end()) + "\n";
        KtDbMText copy;
        ASSERT_EQ(readDxf(copy, groups), Tavo::eOk);
        EXPECT_EQ(mtextFilingContents(copy), contents);
    }
}

TEST_F(KtDbMTextFilingTest, DxfGroupsCorrectOnlyTheFlowDirection)
{
    // 0 and 9 are not accepted as directions and become 5, while 3 and 1 are kept.
    const struct
    {
        const char *groups;
        int flow;
    } cases[] = {{"72\n0\n", 5}, {"72\n9\n", 5}, {"72\n3\n", 3}, {"72\n1\n", 1}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        KtDbMText text;
        ASSERT_EQ(readDxf(text, std::string("100\nAcDbEntity\n100\nAcDbMText\n40\n1\n") + c.groups),
                  Tavo::eOk);
        EXPECT_EQ(text.flowDirection(), c.flow);
    }
    // A rotation (in degrees in the file) turns the direction in the plane of the normal read
    // before it.
    KtDbMText turned;
    // The DXF rule for the axes of a plane gives (-1, 0, 0) as the x axis for the normal (0, 0,
    // -1), and 90 degrees about that normal takes it to (0, 1, 0). Starting from the world x axis
    // would give (0, -1, 0) instead. The attachment 12 is kept as read, unlike a bad flow
    // direction.
    ASSERT_EQ(readDxf(turned, "100\nAcDbEntity\n100\nAcDbMText\n40\n1\n210\n0\n220\n0\n230\n-1\n"
                              "50\n90\n71\n12\n"),
              Tavo::eOk);
    EXPECT_TRUE(turned.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(turned.direction().isEqualTo(KtGeVector3d(0, 1, 0)))
            << turned.direction().x << " " << turned.direction().y << " " << turned.direction().z;
    EXPECT_EQ(static_cast<int>(turned.attachment()), 12);
}

TEST_F(KtDbMTextFilingTest, ADxfRecordWithoutTheMTextPartLeavesTheFields)
{
    KtDbMText text;
    ASSERT_EQ(text.setContents(L"kept"), Tavo::eOk);
    ASSERT_EQ(text.setWidth(3.0), Tavo::eOk);
    // The record holds the part of another class, so its groups 1 and 41 must not reach the
    // contents and width set above. Finding no MText part still counts as eOk.
    EXPECT_EQ(readDxf(text, "100\nAcDbEntity\n100\nAcDbText\n1\nother\n41\n9\n"), Tavo::eOk);
    EXPECT_EQ(mtextFilingContents(text), L"kept");
    EXPECT_DOUBLE_EQ(text.width(), 3.0);
}

TEST_F(KtDbMTextFilingTest, TheResbufChainCarriesTheLayoutResults)
{
    class BagOut : public MTextFilingDxfOut
    {
    public:
        using MTextFilingDxfOut::MTextFilingDxfOut;

        int filerType() const override { return KtDb::kBagFiler; }
    };

    KtDbMText text;
    ASSERT_NO_FATAL_FAILURE(mtextFilingFill(text));
    BagOut out(db.get());
    ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);
    const std::vector<short> codes = out.codes();
    // A bag filer gets more than a file filer: 42, 43 and 50 come in between 11 and 73. The checks
    // below index this list, so they rely on its order.
    const std::vector<short> expected = {10, 40, 41, 46, 71, 72, 1,  210, 11,
                                         42, 43, 50, 73, 44, 90, 63, 45,  441};
    EXPECT_EQ(codes, expected);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbMText");
    // The laid-out width and height.
    EXPECT_DOUBLE_EQ(own[9].numbers[0], text.actualWidth());
    EXPECT_DOUBLE_EQ(own[10].numbers[0], text.actualHeight());
    EXPECT_DOUBLE_EQ(own[11].numbers[0], text.rotation());
}

TEST_F(KtDbMTextFilingTest, TheAttributesReaderTakesTheGroupsToTheEnd)
{
    // The groups have no class markers around them, since this reader takes bare groups. Group 3
    // carries the first piece, whose trailing space must survive the join, and the 7 in group 72
    // is corrected to by style.
    PvEntityDxfGroups dxf(db.get(), "10\n4\n20\n5\n30\n0\n40\n0\n3\nfirst \n1\nlast\n72\n7\n",
                          false, "MTEXT");
    auto *text = new KtDbMText;
    ASSERT_EQ(db->addKtDbObject(text), Tavo::eOk);
    // Set before the read, because group 40 is 0 and the height is then taken from the drawing.
    ASSERT_EQ(db->setTextsize(1.75), Tavo::eOk);
    (void)mtextFilingImp(*text)->dxfInMTextFields(dxf.filer.get());
    EXPECT_EQ(mtextFilingContents(*text), L"first last");
    EXPECT_TRUE(text->location().isEqualTo(KtGePoint3d(4, 5, 0)));
    EXPECT_DOUBLE_EQ(text->textHeight(), 1.75);
    EXPECT_EQ(text->flowDirection(), KtDbMText::kByStyle);
    EXPECT_EQ(text->close(), Tavo::eOk);
}
