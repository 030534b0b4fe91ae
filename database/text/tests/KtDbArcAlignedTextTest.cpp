// Arc-aligned text: its properties, DWG and DXF filing, its class record and how it follows the
// arc it belongs to.

#include "KtDbArcAlignedText.h"

#include "KtDbArc.h"
#include "KtDbArcAlignedTextImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvDbArcTextFuzzDriver.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A quarter turn in radians. DXF text gives the same angle as 90 degrees, so this one value checks
// the conversion in both directions.
constexpr double kArcTextTestHalfPi = 1.5707963267948966;

// Reaches the implementation object behind text, through which the tests read italic, pitch, side,
// font name, stored order and raw flags. The static_cast does no run-time check; it holds because
// the parameter type admits only arc-aligned texts.
KtDbArcAlignedTextImp *arcTextTestImp(KtDbArcAlignedText &text)
{
    return static_cast<KtDbArcAlignedTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

// Turns a null string pointer into L"", since building a std::wstring from null is undefined. A
// null string and an empty one therefore compare equal in these tests.
std::wstring arcTextTestString(const KtString &text)
{
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

/// The memory filer as a file filer of one version.
class ArcTextFileFiler : public PvDbMemoryTestFiler
{
public:
    // Sets the version on the base filer, so a round trip can be repeated for several drawing
    // versions without touching a file.
    explicit ArcTextFileFiler(KtDb::KtDbDwgVersion version) { m_version = version; }

    // The plain PvDbMemoryTestFiler keeps its own type, so using both classes drives the filing
    // code through a file filer and through another kind.
    int filerType() const override { return KtDb::kFileFiler; }
};

/// Keeps the unsigned, 8- and 32-bit groups the plain recorder lets pass.
class ArcTextDxfRecorder : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    // Numbers of every width are widened to double and stored as a one-element list, so one table
    // of expected values can check them all alike.
    Tavo::ErrorStatus writeUInt16(short code, unsigned short value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    // Records that the group was written but drops the id. Both number and text stay empty, so a
    // test can ask only whether the group is present.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        groups.push_back({code, {}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    // Returns the first group with this code, or null if none was written. The pointer refers into
    // the groups vector, so look groups up after filing has finished; a later push_back may move
    // them.
    const PvDbDxfGroup *find(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                return &group;
        return nullptr;
    }
};

/// Internal services that report an arc-text command under way while doing is set.
class ArcTextCommandServices : public PvDbTestInternalServices
{
public:
    bool pvGetIsDoingArcText() override { return doing; }

    // Public so that a test can switch it on and off while the host that holds these services
    // stays installed.
    bool doing = false;
};

/// A text with a value in every field.
void arcTextTestFill(KtDbArcAlignedText &text)
{
    text.setText(L"along the arc");
    text.setTextSize(2.5);
    text.setXScale(0.75);
    // The sum is 0.30000000000000004 as a double, not 0.3. It needs 17 significant digits, so
    // filing that rounds to fewer is noticed.
    text.setCharSpacing(0.1 + 0.2);
    text.setOffsetFromArc(0.5);
    text.setRightOffset(1.25);
    text.setLeftOffset(2.0 / 3.0);
    text.setCenter(KtGePoint3d(3, 4, 5));
    text.setRadius(7.5);
    text.setStartAngle(kArcTextTestHalfPi);
    text.setEndAngle(3.0);
    text.setAlignment(kArcTextCenter);
    text.setDir(kArcTextInward);
    // A value other than 0 or 1 separates the two views of the order: order() reports 1 while the
    // stored number stays 5.
    text.setOrder(5);
    text.setWizard(3);
    text.setUnderlined(true);
    text.setBold(true);
    text.setCharset(134);
    text.setBfontfile(L"big.shx");
    KtDbArcAlignedTextImp *imp = arcTextTestImp(text);
    imp->setItalic(true);
    imp->setPitchAndFamily(0x22);
    imp->setSide(2);
    imp->m_fontName = L"txt";
    // The bit is added with |= because the underline flag set above lives in the same word; a
    // plain assignment would clear it.
    imp->m_flags |= KtDbArcAlignedTextImp::kShxFontFlag;
    KtCmEntityColor color;
    (void)color.setColorIndex(5);
    text.setOwnColor(color);
}

// Checks a text after a round trip. Takes a non-const reference because arcTextTestImp needs one.
// Plain fields are compared exactly, while the angles get a tolerance because DXF text carries
// them in degrees and the conversion can change the last bits.
void arcTextTestExpectFilled(KtDbArcAlignedText &text)
{
    KtDbArcAlignedTextImp *imp = arcTextTestImp(text);
    EXPECT_EQ(arcTextTestString(text.text()), L"along the arc");
    EXPECT_EQ(text.textSize(), 2.5);
    EXPECT_EQ(text.xScale(), 0.75);
    EXPECT_DOUBLE_EQ(text.charSpacing(), 0.1 + 0.2);
    EXPECT_EQ(text.offsetFromArc(), 0.5);
    EXPECT_EQ(text.rightOffset(), 1.25);
    EXPECT_EQ(text.leftOffset(), 2.0 / 3.0);
    EXPECT_TRUE(text.center().isEqualTo(KtGePoint3d(3, 4, 5)));
    EXPECT_DOUBLE_EQ(text.radius(), 7.5);
    EXPECT_NEAR(text.startAngle(), kArcTextTestHalfPi, 1e-12);
    EXPECT_NEAR(text.endAngle(), 3.0, 1e-12);
    EXPECT_EQ(text.alignment(), kArcTextCenter);
    EXPECT_EQ(text.dir(), kArcTextInward);
    // The public getter reduces the stored 5 to 1; the next line makes sure that filing kept the 5
    // itself.
    EXPECT_EQ(text.order(), 1);
    EXPECT_EQ(imp->storedOrder(), 5);
    EXPECT_EQ(text.wizard(), 3);
    EXPECT_TRUE(text.underlined());
    EXPECT_TRUE(text.bold());
    EXPECT_TRUE(imp->italic());
    EXPECT_EQ(text.charset(), 134);
    EXPECT_EQ(imp->pitchAndFamily(), 0x22);
    EXPECT_EQ(imp->side(), 2);
    EXPECT_TRUE(imp->shxFont());
    EXPECT_EQ(arcTextTestString(imp->fontName()), L"txt");
    EXPECT_EQ(arcTextTestString(text.bfontfile()), L"big.shx");
    EXPECT_EQ(text.color().colorIndex(), 5);
}

// Fixture for tests on an in-memory database. addArcWithText builds a linked pair, changeArc
// modifies the arc, and seen reads the text afterwards. Each helper opens and closes objects by
// id, so nothing stays open between steps.
class KtDbArcAlignedTextTest : public PvEntityDatabaseTest
{
protected:
    KtDbArcAlignedTextTest() : PvEntityDatabaseTest(true) {}

    /// Appends entity to model space and closes it.
    KtDbObjectId addToModel(KtDbEntity *entity)
    {
        // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot be used
        // in a function that returns an id. The entity must come from new: after the append the
        // database owns it, and callers go on with the id alone.
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)model->close();
        (void)entity->close();
        return id;
    }

    /// An arc and a text that follows it (the text among the arc's persistent reactors).
    void addArcWithText(KtDbObjectId &arcId, KtDbObjectId &textId)
    {
        // The arc has radius 10 and runs from 0 to a quarter turn. The text below gets the same
        // radius and end angle, so any later difference comes from following an arc.
        arcId = addToModel(new KtDbArc(KtGePoint3d(0, 0, 0), 10, 0, kArcTextTestHalfPi));
        auto *text = new KtDbArcAlignedText;
        text->setText(L"arc");
        text->setRadius(10);
        text->setEndAngle(kArcTextTestHalfPi);
        text->setOffsetFromArc(0.5);
        text->setTextSize(1.5);
        // The link has two halves: the text stores the arc's id, and the arc lists the text as a
        // persistent reactor. The arc must be appended first to have an id, and the text must be
        // appended before the arc can name it.
        text->setArcId(arcId);
        textId = addToModel(text);
        KtDbObject *arc = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(arc, arcId, KtDb::kForWrite), Tavo::eOk);
        arc->addPersistentReactor(textId);
        ASSERT_EQ(arc->close(), Tavo::eOk);
    }

    /// Moves and resizes the arc of id.
    void changeArc(KtDbObjectId arcId)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. All four
        // properties change in one open-close session, and the tests look at the text only after
        // the arc has been closed.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, arcId, KtDb::kForWrite), Tavo::eOk);
        auto *arc = KtDbArc::cast(object);
        ASSERT_NE(arc, nullptr);
        ASSERT_EQ(arc->setCenter(KtGePoint3d(5, 6, 0)), Tavo::eOk);
        ASSERT_EQ(arc->setRadius(20), Tavo::eOk);
        ASSERT_EQ(arc->setStartAngle(0.5), Tavo::eOk);
        ASSERT_EQ(arc->setEndAngle(2.5), Tavo::eOk);
        ASSERT_EQ(arc->close(), Tavo::eOk);
    }

    // A copy of the text's values, so that they can be compared after the text has been closed.
    struct Seen
    {
        KtGePoint3d center;
        double radius = 0.0;
        double startAngle = 0.0;
        double endAngle = 0.0;
        double offset = 0.0;
        double size = 0.0;
        KtDbObjectId arcId;
    };

    // Reads through a fresh open for read, which shows what the database holds rather than what an
    // old pointer saw. If the open or the cast fails, the result keeps its zero values and null
    // id.
    Seen seen(KtDbObjectId textId)
    {
        Seen out;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, textId, KtDb::kForRead), Tavo::eOk);
        if (auto *text = KtDbArcAlignedText::cast(object)) {
            // The values are assigned by position, so their order must match the members of Seen.
            // Most are doubles, and a swapped pair would still compile.
            out = {text->center(),        text->radius(),   text->startAngle(), text->endAngle(),
                   text->offsetFromArc(), text->textSize(), text->arcId()};
        }
        if (object)
            (void)object->close();
        return out;
    }
};

/// Reads the DXF groups given for one ARCALIGNEDTEXT into text.
Tavo::ErrorStatus arcTextTestReadDxf(KtDbDatabase *db, const std::string &groups,
                                     KtDbArcAlignedText &text)
{
    // The groups alternate a code line and a value line: "40\n7.5\n" is code 40 with the value
    // 7.5. The status of dxfInFields is returned for the caller to check.
    PvEntityDxfGroups dxf(db, groups, false, "ARCALIGNEDTEXT");
    dxf.filer->haltAtClassBoundries(true);
    return text.dxfInFields(dxf.filer.get());
}

} // namespace

TEST(KtDbArcAlignedTextClassTest, TheClassRecordLoadsAsTheClass)
{
    // This test has no database fixture, so it starts the runtime itself; this has to come before
    // desc() is asked for the class.
    pvEntityStartRuntime();
    KtRxClass *cls = KtDbArcAlignedText::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), L"AcDbArcAlignedText");
    EXPECT_STREQ(cls->dxfName(), L"ARCALIGNEDTEXT");
    // rfind with position 0 looks only at the start, so this is a prefix test. Whatever follows
    // the second bar is left open.
    EXPECT_EQ(std::wstring(cls->appName()).rfind(L"ATEXT|MORVA|", 0), 0u);
    EXPECT_EQ(KtDbArcAlignedText::rxInit(), cls) << "a second start-up keeps the class";
    KtRxObject *made = cls->create();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(KtDbArcAlignedText::cast(made), nullptr);
    // create() hands over a new object that is in no database, so the test deletes it.
    delete made;
}

// Covers the defaults first, then how the setters store odd values: order 5 is kept but reported
// as 1, and charset and pitch keep only their low byte.
TEST_F(KtDbArcAlignedTextTest, ANewTextHasTheDefaultsAndSettersStoreAsGiven)
{
    KtDbArcAlignedText text;
    KtDbArcAlignedTextImp *imp = arcTextTestImp(text);
    EXPECT_EQ(text.textSize(), 0.2);
    EXPECT_EQ(text.xScale(), 1.0);
    EXPECT_EQ(text.radius(), 0.0);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_EQ(text.alignment(), kArcTextFit);
    EXPECT_EQ(text.dir(), kArcTextOutward);
    EXPECT_EQ(imp->side(), 1);
    EXPECT_EQ(text.order(), 0);
    EXPECT_EQ(text.charset(), 1);
    EXPECT_TRUE(text.color().isByLayer());
    EXPECT_EQ(text.color().color(), 0xC0000000u);
    EXPECT_TRUE(text.style().isNull());
    EXPECT_TRUE(text.arcId().isNull());
    EXPECT_FALSE(text.underlined());

    text.setOrder(5);
    EXPECT_EQ(text.order(), 1);
    EXPECT_EQ(imp->storedOrder(), 5);
    // 0x186 does not fit in a byte. The low eight bits, 0x86, are kept and the 0x100 is dropped.
    text.setCharset(0x186);
    EXPECT_EQ(text.charset(), 0x86);
    text.setCharSpacing(0.5);
    // Character spacing and width factor are separate fields; setting the first must leave the
    // second at 1.0.
    EXPECT_EQ(text.charSpacing(), 0.5);
    EXPECT_EQ(text.xScale(), 1.0);
    text.setBold(true);
    imp->setItalic(true);
    imp->setPitchAndFamily(0x122);
    // The font word packs several fields: pitch and family in the low byte (0x122 cut to 0x22),
    // the charset 0x86 in bits 8 to 15, and bits 24 and 25 for bold and italic. The whole word is
    // 0x03008622.
    EXPECT_EQ(imp->fontWord(), 0x22u | (0x86u << 8) | (1u << 24) | (1u << 25));
    text.setUnderlined(true);
    // Compares the entire flag word, so bold and italic, set just above, are shown to be kept
    // elsewhere. Clearing the underline must bring the word back to 0.
    EXPECT_EQ(imp->m_flags, KtDbArcAlignedTextImp::kUnderlinedFlag);
    text.setUnderlined(false);
    EXPECT_EQ(imp->m_flags, 0);
}

TEST_F(KtDbArcAlignedTextTest, ASetterOfATextOpenForReadChangesNothing)
{
    const KtDbObjectId id = addToModel(new KtDbArcAlignedText);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *text = KtDbArcAlignedText::cast(object);
    ASSERT_NE(text, nullptr);
    // Tries one flag and one number, as they are stored differently. No status is looked at here;
    // the refusal shows only in the values, which stay at false and the default 0.2.
    text->setUnderlined(true);
    text->setTextSize(9.0);
    EXPECT_FALSE(text->underlined());
    EXPECT_EQ(text->textSize(), 0.2);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbArcAlignedTextTest, DwgSizesTravelAsTheirShortestExactText)
{
    struct Case
    {
        double size;
        const wchar_t *written;
    };

    // The expected strings fix the format: no padding digits (0.2, not 0.20000000000000001), up to
    // 17 digits where the double needs them, and an exponent of at least three digits, as in
    // 1e-012.
    const Case cases[] = {{2.5, L"2.5"},
                          {0.2, L"0.2"},
                          {1e-12, L"1e-012"},
                          {0.1 + 0.2, L"0.30000000000000004"},
                          {123456789.125, L"123456789.125"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        KtDbArcAlignedText text;
        text.setTextSize(c.size);
        ArcTextFileFiler filer(KtDb::kDwgAC1027);
        ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbArcAlignedText skip;
        // The qualified call bypasses the arc text's own reader and consumes just the entity part.
        // That leaves the filer at the first field of the arc text, which is the size as a string.
        ASSERT_EQ(arcTextTestImp(skip)->KtDbEntityImp::dwgInFields(&filer), Tavo::eOk);
        KtString first;
        ASSERT_EQ(filer.readString(first), Tavo::eOk);
        EXPECT_EQ(arcTextTestString(first), c.written);
        // Starts again from the beginning, because the full read below needs the entity part that
        // the partial read has already consumed.
        filer.rewindForRead();
        KtDbArcAlignedText back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        // Compared exactly: the short text must parse back to the very same double, including
        // 0.30000000000000004.
        EXPECT_EQ(back.textSize(), c.size);
    }
}

TEST_F(KtDbArcAlignedTextTest, EveryFieldComesBackFromDwgOfEachVersionAndFilerKind)
{
    // The newest version comes first, then two older ones. Each pass uses a fresh text and a fresh
    // filer, so no field can survive from the pass before.
    const KtDb::KtDbDwgVersion versions[] = {KtDb::kDwgAC1027, KtDb::kDwgAC1015, KtDb::kDwgAC1014};
    for (KtDb::KtDbDwgVersion version : versions) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbArcAlignedText text;
        arcTextTestFill(text);
        ArcTextFileFiler filer(version);
        ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbArcAlignedText back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        arcTextTestExpectFilled(back);
    }
    KtDbArcAlignedText text;
    arcTextTestFill(text);
    // The same round trip through the plain memory filer, which does not report itself as a file
    // filer.
    PvDbMemoryTestFiler copy;
    ASSERT_EQ(text.dwgOutFields(&copy), Tavo::eOk);
    copy.rewindForRead();
    KtDbArcAlignedText back;
    ASSERT_EQ(back.dwgInFields(&copy), Tavo::eOk);
    arcTextTestExpectFilled(back);
}

TEST_F(KtDbArcAlignedTextTest, DxfWritesDegreesAndTheStoredOrderAndReadsThemBack)
{
    KtDbArcAlignedText text;
    arcTextTestFill(text);
    ArcTextDxfRecorder out(KtDb::kDwgAC1027);
    ASSERT_EQ(text.dxfOutFields(&out), Tavo::eOk);

    struct Expect
    {
        short code;
        double value;
    };

    // At this level codes 50 and 51 still carry radians, so the recorder sees pi/2 and 3.0.
    // Degrees appear only in DXF text, as the input further down shows with 90 and
    // 171.88733853924697.
    const Expect numbers[] = {{40, 7.5}, {41, 0.75}, {42, 2.5},       {43, 0.1 + 0.2},
                              {44, 0.5}, {45, 1.25}, {46, 2.0 / 3.0}, {50, kArcTextTestHalfPi},
                              {51, 3.0}, {70, 5},    {71, 2},         {72, 4},
                              {73, 2},   {74, 1},    {75, 1},         {76, 1},
                              {77, 134}, {78, 0x22}, {79, 1},         {90, 5},
                              {280, 3}};
    for (const Expect &e : numbers) {
        SCOPED_TRACE(e.code);
        const PvDbDxfGroup *group = out.find(e.code);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->numbers.size(), 1u);
        EXPECT_DOUBLE_EQ(group->numbers[0], e.value);
    }
    ASSERT_NE(out.find(1), nullptr);
    EXPECT_EQ(out.find(1)->text, L"along the arc");
    EXPECT_EQ(out.find(2)->text, L"txt");
    EXPECT_EQ(out.find(3)->text, L"big.shx");
    EXPECT_EQ(out.find(7)->text, L"") << "no style record behind a null style id";
    // Only the presence of the id group is checked, since the recorder keeps no value for it.
    EXPECT_NE(out.find(330), nullptr);

    KtDbArcAlignedText back;
    // The same field values as DXF text. Angles are in degrees (3 radians is 171.88733853924697)
    // and integers are decimal, so the pitch 0x22 appears as 34.
    ASSERT_EQ(arcTextTestReadDxf(db.get(),
                                 "100\nAcDbEntity\n8\n0\n100\nAcDbArcAlignedText\n"
                                 "1\nalong the arc\n2\ntxt\n3\nbig.shx\n10\n3\n20\n4\n30\n5\n"
                                 "40\n7.5\n41\n0.75\n42\n2.5\n43\n0.30000000000000004\n44\n0.5\n"
                                 "45\n1.25\n46\n0.66666666666666663\n50\n90\n51\n"
                                 "171.88733853924697\n70\n5\n71\n2\n72\n4\n73\n2\n74\n1\n"
                                 "75\n1\n76\n1\n77\n134\n78\n34\n79\n1\n90\n5\n"
                                 "210\n0\n220\n0\n230\n1\n280\n3\n",
                                 back),
              Tavo::eOk);
    arcTextTestExpectFilled(back);
    // Tighter than the 1e-12 in the shared check: 90 degrees has to come back as pi/2 to within
    // about the last bit of the double.
    EXPECT_NEAR(back.startAngle(), kArcTextTestHalfPi, 1e-15);
}

TEST_F(KtDbArcAlignedTextTest, TheStyleIsWrittenByTheNameOfTheStoredRecordAlone)
{
    // Writing a text without a style names none and leaves the stored id alone.
    auto *plain = new KtDbArcAlignedText;
    const KtDbObjectId plainId = addToModel(plain);
    KtDbObject *object = nullptr;
    // Open for read is enough for writing DXF. The style is checked again after the write, to show
    // that output did not fill in a style id on the text.
    ASSERT_EQ(ktdbOpenKtDbObject(object, plainId, KtDb::kForRead), Tavo::eOk);
    ArcTextDxfRecorder out(KtDb::kDwgAC1027);
    ASSERT_EQ(object->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.find(7)->text, L"");
    EXPECT_TRUE(KtDbArcAlignedText::cast(object)->style().isNull());
    (void)object->close();

    KtDbArcAlignedText styled;
    styled.setStyle(db->textstyle());
    ArcTextDxfRecorder named(KtDb::kDwgAC1027);
    ASSERT_EQ(styled.dxfOutFields(&named), Tavo::eOk);
    EXPECT_EQ(named.find(7)->text, L"Standard");
    KtDbArcAlignedText back;
    // Reading goes the other way: the name is looked up in the database given to the reader, and
    // the result must be the id of that same style record.
    ASSERT_EQ(arcTextTestReadDxf(db.get(),
                                 "100\nAcDbEntity\n8\n0\n100\nAcDbArcAlignedText\n7\nStandard\n",
                                 back),
              Tavo::eOk);
    EXPECT_EQ(back.style(), db->textstyle());
}

TEST_F(KtDbArcAlignedTextTest, DxfWithoutItsSubclassLoadsTheDefaults)
{
    KtDbArcAlignedText text;
    // Codes 40 and 42 stand under AcDbEntity with no AcDbArcAlignedText marker after it. They must
    // not be taken as radius and text size, yet the read still returns eOk.
    ASSERT_EQ(arcTextTestReadDxf(db.get(), "100\nAcDbEntity\n8\n0\n40\n7.5\n42\n3\n", text),
              Tavo::eOk);
    EXPECT_EQ(text.radius(), 0.0);
    EXPECT_EQ(text.textSize(), 0.2);
}

// Follows one linked pair through a change, an erase, an unerase and further changes. The text
// copies the first change and ignores those after the erase.
TEST_F(KtDbArcAlignedTextTest, ModifyingTheArcMovesTheTextAndErasingItDetachesTheText)
{
    KtDbObjectId arcId;
    KtDbObjectId textId;
    addArcWithText(arcId, textId);
    changeArc(arcId);
    Seen after = seen(textId);
    EXPECT_TRUE(after.center.isEqualTo(KtGePoint3d(5, 6, 0)));
    EXPECT_DOUBLE_EQ(after.radius, 20);
    EXPECT_DOUBLE_EQ(after.startAngle, 0.5);
    EXPECT_DOUBLE_EQ(after.endAngle, 2.5);
    EXPECT_DOUBLE_EQ(after.offset, 0.5) << "size and offsets stay";
    EXPECT_DOUBLE_EQ(after.size, 1.5);

    KtDbObject *arc = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(arc, arcId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(arc->erase(true), Tavo::eOk);
    ASSERT_EQ(arc->close(), Tavo::eOk);
    // The last argument allows an erased object to be opened; without it the open would fail.
    // erase(false) then brings the arc back.
    ASSERT_EQ(ktdbOpenKtDbObject(arc, arcId, KtDb::kForWrite, true), Tavo::eOk);
    ASSERT_EQ(arc->erase(false), Tavo::eOk);
    ASSERT_EQ(arc->close(), Tavo::eOk);
    changeArc(arcId);
    ASSERT_EQ(ktdbOpenKtDbObject(arc, arcId, KtDb::kForWrite), Tavo::eOk);
    // changeArc has just set radius 20, which the text already had, so it could not reveal whether
    // the text still follows. Radius 40 can: a text still attached would now show 40.
    ASSERT_EQ(KtDbArc::cast(arc)->setRadius(40), Tavo::eOk);
    ASSERT_EQ(arc->close(), Tavo::eOk);
    const Seen detached = seen(textId);
    EXPECT_DOUBLE_EQ(detached.radius, 20) << "the text stays where the arc left it";
    // The arc id alone does not tell whether a text is attached: it stays set after the link has
    // ended.
    EXPECT_EQ(detached.arcId, arcId) << "the id is kept";
}

TEST_F(KtDbArcAlignedTextTest, OnlyItsOwnArcMovesTheText)
{
    KtDbObjectId arcId;
    KtDbObjectId textId;
    addArcWithText(arcId, textId);
    // A circle, and another arc, that have the text among their reactors.
    const KtDbObjectId circleId =
            addToModel(new KtDbCircle(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, 3));
    const KtDbObjectId otherId = addToModel(new KtDbArc(KtGePoint3d(9, 9, 0), 4, 0, 1));
    // Each curve gets the text as a reactor in one session and is changed in a second one, so the
    // text is already registered when the change happens.
    for (KtDbObjectId id : {circleId, otherId}) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        object->addPersistentReactor(textId);
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        auto *curve = KtDbCurve::cast(object);
        ASSERT_NE(curve, nullptr);
        if (auto *circle = KtDbCircle::cast(object)) {
            ASSERT_EQ(circle->setRadius(30), Tavo::eOk);
        }
        if (auto *arc = KtDbArc::cast(object)) {
            ASSERT_EQ(arc->setRadius(30), Tavo::eOk);
        }
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    // Both curves now have radius 30. The text is notified by them too, but it compares the source
    // with its own arc and keeps 10.
    EXPECT_DOUBLE_EQ(seen(textId).radius, 10);

    // While a command lays out arc text itself, the notice is ignored.
    PvDbTestHostScopeWith<PvDbTestHostWith<ArcTextCommandServices>> host;
    host.host.internal.doing = true;
    // The arc goes to radius 20 while the flag is set, and the text must stay at 10.
    changeArc(arcId);
    EXPECT_DOUBLE_EQ(seen(textId).radius, 10);
    host.host.internal.doing = false;
    // The arc already has these values, but setting them again still notifies the text. It then
    // takes over the arc's current geometry, so a change ignored earlier is caught up: 10 becomes
    // 20.
    changeArc(arcId);
    EXPECT_DOUBLE_EQ(seen(textId).radius, 20);
}

class KtDbArcAlignedTextFileTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbArcAlignedTextFileTest() : PvDbSaveLoadDrawingTest(true) {}
};

// Saves one drawing in four forms and loads each into its own database. There it checks the text,
// the translated arc id and the reactor, by changing the loaded arc and looking at the loaded
// text.
TEST_F(KtDbArcAlignedTextFileTest, SavedAndLoadedTheTextStillFollowsItsArc)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    // The text's geometry is the arc's: closing the arc tells the text.
    auto *arc = new KtDbArc(KtGePoint3d(3, 4, 5), 7.5, kArcTextTestHalfPi, 3.0);
    KtDbObjectId arcId;
    ASSERT_EQ(model->appendKtDbEntity(arcId, arc), Tavo::eOk);
    auto *text = new KtDbArcAlignedText;
    arcTextTestFill(text[0]);
    // The first accented letter exists in common 8-bit code pages, the last character lies outside
    // the Western ones. The string thus tells full Unicode storage from code page storage.
    text->setText(L"caf\u00e9 \u65e5");
    text->setArcId(arcId);
    KtDbObjectId textId;
    ASSERT_EQ(model->appendKtDbEntity(textId, text), Tavo::eOk);
    arc->addPersistentReactor(textId);
    (void)arc->close();
    (void)text->close();
    (void)model->close();

    // text is the string expected back. Null means that characters may be lost, and then only the
    // leading "caf" is compared.
    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
        const wchar_t *text;
    };

    // Files before 2007 hold 8-bit text: what the code page cannot hold is lost there.
    const Case cases[] = {{"DWG 2013", true, KtDb::kDwgAC1027, L"caf\u00e9 \u65e5"},
                          {"DXF 2013", false, KtDb::kDwgAC1027, L"caf\u00e9 \u65e5"},
                          {"DXF 2000", false, KtDb::kDwgAC1015, nullptr},
                          {"DWG 2000", true, KtDb::kDwgAC1015, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("arctext", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        ASSERT_EQ(saved, Tavo::eOk);
        // Narrows the path one character at a time, which is correct only while the path is plain
        // ASCII.
        const std::string narrowPath(path.begin(), path.end());
        std::string written;
        {
            std::ifstream in(narrowPath, std::ios::binary);
            written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Removing carriage returns lets the searches below use "\n" alone, whichever line ends
        // the file was written with.
        written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // Deleted before the load status is asserted, so a failed load does not leave the file
        // behind.
        std::remove(narrowPath.c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        if (!c.dwg) {
            // The start angle of a quarter turn is written in degrees.
            const std::size_t at =
                    written.find("AcDbArcAlignedText", written.find("\n  0\nARCALIGNEDTEXT\n"));
            // The search starts at the entity's own "0 / ARCALIGNEDTEXT" pair, which skips
            // mentions of the class name elsewhere in the file. If that pair is missing, the inner
            // find returns npos, the outer one does too, and this line catches it.
            ASSERT_NE(at, std::string::npos);
            const std::size_t group = written.find("\n 50\n", at);
            ASSERT_NE(group, std::string::npos);
            // "\n 50\n" is five characters long, so group + 5 is the start of the value. stod
            // stops at the line end, so the 24 characters may run into the next group.
            EXPECT_DOUBLE_EQ(std::stod(written.substr(group + 5, 24)), 90.0);
        }

        KtDbObjectId readText;
        KtDbObjectId readArc;
        KtDbBlockTable *readTable = nullptr;
        ASSERT_EQ(read.getBlockTable(readTable, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *readModel = nullptr;
        ASSERT_EQ(readTable->getAt(L"*Model_Space", readModel, KtDb::kForRead), Tavo::eOk);
        (void)readTable->close();
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(readModel->newIterator(it), Tavo::eOk);
        // Entities that cannot be opened are passed over. The arc is recognised by its radius of
        // 7.5, with a small tolerance because DXF holds it as decimal text.
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbArcAlignedText::cast(entity))
                readText = entity->objectId();
            else if (KtDbArc::cast(entity)
                     && std::fabs(KtDbArc::cast(entity)->radius() - 7.5) < 1e-9)
                readArc = entity->objectId();
            (void)entity->close();
        }
        // newIterator hands the iterator to the caller, who has to delete it.
        delete it;
        (void)readModel->close();
        ASSERT_FALSE(readText.isNull()) << "ARCALIGNEDTEXT loads as the class";
        ASSERT_FALSE(readArc.isNull());

        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, readText, KtDb::kForRead), Tavo::eOk);
        auto *back = KtDbArcAlignedText::cast(object);
        // Ids belong to one database, so the stored reference must have been resolved to the arc
        // in the loaded one, not to arcId.
        EXPECT_EQ(back->arcId(), readArc);
        const std::wstring readBack = arcTextTestString(back->text());
        if (c.text)
            EXPECT_EQ(readBack, c.text);
        else
            EXPECT_EQ(readBack.substr(0, 3), L"caf");
        (void)object->close();
        ASSERT_EQ(ktdbOpenKtDbObject(object, readText, KtDb::kForWrite), Tavo::eOk);
        back = KtDbArcAlignedText::cast(object);
        // The shared check expects this string, so the special text is replaced first. That needs
        // the open for write above, as setters do nothing on a text open for read. Only the loaded
        // copy changes; db stays as it was for the next case.
        back->setText(L"along the arc");
        arcTextTestExpectFilled(*back);
        (void)object->close();

        ASSERT_EQ(ktdbOpenKtDbObject(object, readArc, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbArc::cast(object)->setRadius(12), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, readText, KtDb::kForRead), Tavo::eOk);
        EXPECT_DOUBLE_EQ(KtDbArcAlignedText::cast(object)->radius(), 12)
                << "the reactor came back with the arc";
        (void)object->close();
    }
}

TEST(KtDbArcAlignedTextFuzzTest, TheSeedsReplayThroughTheDriver)
{
    const std::string dir = std::string(PV_TEST_SOURCE_DIR) + "/../../fuzz/corpus/arc-text";
    DIR *folder = opendir(dir.c_str());
    // Stops here when the folder is missing, because readdir must not be given a null pointer.
    ASSERT_NE(folder, nullptr) << dir;
    int seeds = 0;
    while (dirent *entry = readdir(folder)) {
        // Skips ".", ".." and hidden files, which are not seeds.
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(dir + "/" + entry->d_name, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry->d_name);
        EXPECT_EQ(pvFuzzDbArcText(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()),
                  0);
        ++seeds;
    }
    closedir(folder);
    // Without this count an empty folder would pass with nothing replayed.
    EXPECT_GT(seeds, 0);
}

// A 38 KB text whose digits each want a substitute font is written back in time that grows with
// its length: every run asks each style once, not every run before it.
TEST(KtDbArcAlignedTextFuzzTest, ALongTextOfSubstitutedRunsWritesBackPromptly)
{
    const std::string path = std::string(PV_TEST_SOURCE_DIR)
                             + "/../../fuzz/corpus/arc-text/dwg-2000-digits-font-substitution";
    std::ifstream in(path, std::ios::binary);
    // A missing file would give an empty input, which would finish quickly and let the time check
    // pass without testing anything.
    ASSERT_TRUE(in) << path;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // The clock starts after the file has been read, so only the driver is timed. steady_clock is
    // not affected by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pvFuzzDbArcText(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
    const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, pvTimeLimit(0.5));
}
