// Tests of the drawing-header variable accessors, over a new drawing, through the variables'
// rows as the dispatcher reaches them and through the accessors themselves.
#include "PvSysvarHeaderAccessors.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbHeaderHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewportTableRecord.h"
#include "PvDbMemoryUndoController.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The header notices of one drawing, in order.
class PvHdrAccReactor : public KtDbDatabaseReactor
{
public:
    // Both notices go into one list with a prefix, so a test can check the order of the two phases
    // as well as the names: a write of SURFU gives "will:SURFU" and then "changed:SURFU".
    void headerSysVarWillChange(const KtDbDatabase *, const wchar_t *name) override
    {
        events.push_back(L"will:" + std::wstring(name));
    }

    void headerSysVarChanged(const KtDbDatabase *, const wchar_t *name, bool) override
    {
        events.push_back(L"changed:" + std::wstring(name));
    }

    std::vector<std::wstring> events;
};

class PvSysvarHeaderAccessors : public ::testing::Test
{
protected:
    // The check on the row does not stop the test: a missing name is reported here and the null
    // still goes on to the caller.
    const PvSysvarLink *row(const wchar_t *name)
    {
        const PvSysvarLink *found = sysvarTestRow(name);
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The variable written through its row as the flat interface does.
    int write(const wchar_t *name, const resbuf &value) { return tavoSetSysvar(row(name), &value); }

    int writeText(const wchar_t *name, const wchar_t *text)
    {
        // The record starts zeroed and borrows the caller's text. The cast only suits the field's
        // non-const type; the literals passed here must not be written through it.
        resbuf rb{};
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<wchar_t *>(text);
        return write(name, rb);
    }

    // The variable read through its row; RTERROR when the read fails.
    int read(const wchar_t *name, resbuf &value)
    {
        // The caller's record is cleared first, so after a failed read it holds zeros and not the
        // value of an earlier read.
        value = resbuf{};
        return tavoGetSysvar(row(name), &value, true);
    }

    short readShort(const wchar_t *name)
    {
        resbuf rb{};
        EXPECT_EQ(read(name, rb), RTNORM);
        EXPECT_EQ(rb.restype, RTSHORT);
        return rb.resval.rint;
    }

    std::wstring readText(const wchar_t *name)
    {
        resbuf rb{};
        EXPECT_EQ(read(name, rb), RTNORM);
        EXPECT_EQ(rb.restype, RTSTR);
        // The text is copied before it is released, since the reader hands over an allocated
        // string that the caller must free. A null string becomes "<null>", which keeps it apart
        // from a variable that is really empty.
        const std::wstring text = rb.resval.rstring ? rb.resval.rstring : L"<null>";
        std::free(rb.resval.rstring);
        return text;
    }

    KtDbHeaderVar &header()
    {
        // The reference points into the test's own drawing and is good only as long as that
        // drawing lives. It lets a test compare what a row reads with the stored header value.
        return KtDbSystemInternals::getImpDatabase(drawing.database())->headerVar();
    }

    // A text style of the drawing; a shape file with shapes.
    void addTextStyle(const wchar_t *name, bool shapes)
    {
        // The assertion below returns from this helper only, so the test goes on without the style
        // if the table cannot be opened. The new record is closed and not deleted once the table
        // has taken it. The id is needed for the call but not used afterwards.
        KtDbTextStyleTable *table = nullptr;
        ASSERT_EQ(drawing.database()->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        record->setIsShapeFile(shapes);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
    }

    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    PvTestActiveDocument doc;
};

} // namespace

TEST_F(PvSysvarHeaderAccessors, PdmodeTakesOnlyTheShapesWithTheirCircleAndSquare)
{
    struct Case
    {
        short value;
        bool taken;
    };

    // A value is a shape from 0 to 4, with 32 added for a circle and 64 for a square. So 35 is 3 +
    // 32, 68 is 4 + 64 and 100 is 4 + 96, while 37 is 5 + 32 and 101 is 5 + 96, whose shape 5 does
    // not exist.
    const Case cases[] = {{0, true},  {4, true},   {5, false},  {31, false},
                          {32, true}, {35, true},  {37, false}, {68, true},
                          {96, true}, {100, true}, {-1, false}, {101, false}};
    for (const Case &c : cases) {
        const resbuf value = sysvarTestShort(c.value);
        EXPECT_EQ(ktSetPdmode(&value), c.taken ? Tavo::eOk : Tavo::eInvalidInput) << c.value;
    }
    // The same rule seen through the row: the status becomes RTNORM or RTERROR, and the refused 31
    // leaves the 35 stored before it.
    EXPECT_EQ(write(L"PDMODE", sysvarTestShort(35)), RTNORM);
    EXPECT_EQ(write(L"PDMODE", sysvarTestShort(31)), RTERROR);
    EXPECT_EQ(readShort(L"PDMODE"), 35);
}

TEST_F(PvSysvarHeaderAccessors, AWriteGoesThroughTheDatabasesUndoableSetter)
{
    PvDbMemoryUndoController undo(drawing.database());
    // The database keeps plain pointers to the controller and the reactor, both locals of this
    // test. They are taken off again before the test ends, because the drawing belongs to the
    // fixture and outlives them.
    KtDbSystemInternals::getImpDatabase(drawing.database())->setUndoController(&undo);
    PvHdrAccReactor reactor;
    drawing.database()->addReactor(&reactor);
    EXPECT_EQ(write(L"SURFU", sysvarTestShort(12)), RTNORM);
    // Only the growth of the undo buffer is checked, not its size, so the test does not depend on
    // how long one record is. The second write must move the position beyond the first.
    const int recorded = undo.buffer.position();
    EXPECT_GT(recorded, 0);
    EXPECT_EQ(write(L"DIMASSOC", sysvarTestShort(1)), RTNORM);
    EXPECT_GT(undo.buffer.position(), recorded);
    drawing.database()->removeReactor(&reactor);
    KtDbSystemInternals::getImpDatabase(drawing.database())->setUndoController(nullptr);
    // Each write gives one pair of notices, and the pairs do not interleave. The writes further
    // down are not in the list, since the reactor is already removed by then.
    const std::vector<std::wstring> expected = {L"will:SURFU", L"changed:SURFU", L"will:DIMASSOC",
                                                L"changed:DIMASSOC"};
    EXPECT_EQ(reactor.events, expected);
    EXPECT_EQ(drawing.database()->surfu(), 12);
    EXPECT_EQ(drawing.database()->dimAssoc(), 1);
    // DIMTSZ and DIMTP are stored apart; DIMALTD takes its number.
    const double dimtp = drawing.database()->dimtp();
    EXPECT_EQ(write(L"DIMTSZ", sysvarTestReal(0.25)), RTNORM);
    EXPECT_EQ(drawing.database()->dimtsz(), 0.25);
    EXPECT_EQ(drawing.database()->dimtp(), dimtp);
    EXPECT_EQ(write(L"DIMALTD", sysvarTestShort(3)), RTNORM);
    EXPECT_EQ(readShort(L"DIMALTD"), 3);
    // ISOLINES has a pair of its own.
    EXPECT_EQ(write(L"ISOLINES", sysvarTestShort(8)), RTNORM);
    EXPECT_EQ(readShort(L"ISOLINES"), 8);
}

TEST_F(PvSysvarHeaderAccessors, DimensionColoursTakeIndexesUpToByLayer)
{
    // Indexes run from 0 to 256, where 256 means ByLayer. The check treats the short as unsigned,
    // so -1 fails for being too large and not for being negative.
    resbuf value = sysvarTestShort(256);
    EXPECT_EQ(ktSetDimclrd(&value), Tavo::eOk);
    EXPECT_EQ(readShort(L"DIMCLRD"), 256);
    value = sysvarTestShort(257);
    EXPECT_EQ(ktSetDimclrd(&value), Tavo::eInvalidInput);
    value = sysvarTestShort(-1); // 65535 unsigned
    EXPECT_EQ(ktSetDimclrt(&value), Tavo::eInvalidInput);
    value = sysvarTestShort(1);
    EXPECT_EQ(ktSetDimtfillclr(&value), Tavo::eOk);
    EXPECT_EQ(drawing.database()->dimtfillclr().colorIndex(), 1);
    // The refused 257 and the writes to the two other colours have left DIMCLRD at its first
    // value.
    EXPECT_EQ(readShort(L"DIMCLRD"), 256);
}

TEST_F(PvSysvarHeaderAccessors, TextsOfTheDimensionStyle)
{
    struct Case
    {
        const wchar_t *text;
        Tavo::ErrorStatus status;
    };

    // A separator is exactly one character. The good one comes first, so the read after the loop
    // also proves that the empty, the two-character and the null text left the comma in place.
    const Case separators[] = {{L",", Tavo::eOk},
                               {L"", Tavo::eInvalidInput},
                               {L"ab", Tavo::eInvalidInput},
                               {nullptr, Tavo::eInvalidInput}};
    for (const Case &c : separators) {
        resbuf value{};
        value.restype = RTSTR;
        value.resval.rstring = const_cast<wchar_t *>(c.text);
        EXPECT_EQ(ktSetDimdsep(&value), c.status) << (c.text ? c.text : L"<null>");
    }
    EXPECT_EQ(readText(L"DIMDSEP"), L",");

    ASSERT_EQ(writeText(L"DIMPOST", L"<> mm"), RTNORM);
    EXPECT_EQ(readText(L"DIMPOST"), L"<> mm");
    // A single dot is the way to clear the text: it is stored as an empty string and does not read
    // back as a dot.
    ASSERT_EQ(writeText(L"DIMPOST", L"."), RTNORM);
    EXPECT_EQ(readText(L"DIMPOST"), L"");
    ASSERT_EQ(writeText(L"DIMAPOST", L"[]\""), RTNORM);
    EXPECT_EQ(readText(L"DIMAPOST"), L"[]\"");
}

TEST_F(PvSysvarHeaderAccessors, AShapeFileStyleIsNoTextStyleOfDimensionsOrText)
{
    // The two variables refuse a shape file differently. DIMTXSTY finds the style and reports
    // eInvalidTextStyle, while TEXTSTYLE answers eKeyNotFound, as if there were no such style. For
    // a name that is truly missing both give eKeyNotFound.
    addTextStyle(L"Shapes", true);
    addTextStyle(L"Narrow", false);
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(L"Shapes");
    EXPECT_EQ(ktSetDimtxsty(&value), Tavo::eInvalidTextStyle);
    EXPECT_EQ(ktSetTextstyle(&value), Tavo::eKeyNotFound);
    value.resval.rstring = const_cast<wchar_t *>(L"Missing");
    EXPECT_EQ(ktSetDimtxsty(&value), Tavo::eKeyNotFound);
    EXPECT_EQ(ktSetTextstyle(&value), Tavo::eKeyNotFound);
    // Both refused names have left the current style alone.
    EXPECT_EQ(readText(L"TEXTSTYLE"), L"Standard");

    EXPECT_EQ(writeText(L"TEXTSTYLE", L"Narrow"), RTNORM);
    EXPECT_EQ(writeText(L"DIMTXSTY", L"Narrow"), RTNORM);
    EXPECT_EQ(readText(L"TEXTSTYLE"), L"Narrow");
    EXPECT_EQ(readText(L"DIMTXSTY"), L"Narrow");
}

// The names the database was asked to find as arrowheads: "." is the default (no block), any
// other name a block of that name.
std::vector<std::wstring> g_hdrAccArrowNames;

// The name is recorded before any lookup, so failed searches count too. The id is cleared first,
// which makes "." succeed with a null id and keeps a stale id from surviving when the table cannot
// be opened.
Tavo::ErrorStatus hdrAccFindArrow(KtDbDatabase *db, const wchar_t *name, KtDbObjectId &id)
{
    g_hdrAccArrowNames.push_back(name);
    id = KtDbObjectId();
    if (std::wstring(name) == L".")
        return Tavo::eOk;
    KtDbObjectPointer<KtDbBlockTable> table(db->blockTableId(), KtDb::kForRead);
    if (table.openStatus() != Tavo::eOk)
        return table.openStatus();
    return table->getAt(name, id);
}

TEST_F(PvSysvarHeaderAccessors, ArrowheadBlocksAreCheckedNamesOrTheDefault)
{
    ktdbHeaderHooks().getArrowId = hdrAccFindArrow;
    g_hdrAccArrowNames.clear();
    KtDbObjectId blockId;
    {
        // The inner block ends the write access to the block table before any arrowhead is set,
        // because the lookup function opens the same table for reading.
        KtDbObjectPointer<KtDbBlockTable> table(drawing.database()->blockTableId(),
                                                KtDb::kForWrite);
        ASSERT_EQ(table.openStatus(), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(L"_Dot"), Tavo::eOk);
        EXPECT_EQ(table->add(blockId, block), Tavo::eOk);
        (void)block->close();
    }

    // A name the symbol rules refuse does not reach the database.
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<wchar_t *>(L"a<b");
    EXPECT_EQ(ktSetDimblk(&value), Tavo::eInvalidInput);
    EXPECT_TRUE(g_hdrAccArrowNames.empty());

    // The leader's arrowhead and the dimension's are separate variables, so the same name is
    // looked up once for each of them.
    EXPECT_EQ(writeText(L"DIMLDRBLK", L"_Dot"), RTNORM);
    EXPECT_EQ(writeText(L"DIMBLK", L"_Dot"), RTNORM);
    EXPECT_EQ(readText(L"DIMBLK"), L"_Dot");
    // Its own name again, in other letters, changes nothing and asks nothing.
    EXPECT_EQ(writeText(L"DIMBLK", L"_DOT"), RTNORM);
    EXPECT_EQ(writeText(L"DIMBLK", L"."), RTNORM);
    EXPECT_EQ(readText(L"DIMBLK"), L"");
    // Four writes give three lookups: "_DOT" is missing because DIMBLK already held "_Dot" and the
    // comparison ignores case. The last entry shows that the dot, unlike a refused name, does
    // reach the database.
    const std::vector<std::wstring> asked = {L"_Dot", L"_Dot", L"."};
    EXPECT_EQ(g_hdrAccArrowNames, asked);
    // The hook is not part of the drawing, so it is cleared here to keep later tests from calling
    // this function.
    ktdbHeaderHooks().getArrowId = nullptr;
}

TEST_F(PvSysvarHeaderAccessors, DrawingCodePageReadsItsName)
{
    // The variable takes its text from the host's code page number through a table of names.
    // Numbers 0 to 43 lie in the table; 44 and -1 fall just outside and give null.
    drawing.host().setSystemCodePage(static_cast<code_page_id>(30));
    EXPECT_EQ(readText(L"DWGCODEPAGE"), L"ansi_1252");
    EXPECT_STREQ(pvSysvarCodePageName(0), L"undefined");
    EXPECT_STREQ(pvSysvarCodePageName(43), L"ansi_950");
    EXPECT_EQ(pvSysvarCodePageName(44), nullptr);
    EXPECT_EQ(pvSysvarCodePageName(-1), nullptr);
    // A number without a name makes the whole read fail; it does not come back as an empty text.
    drawing.host().setSystemCodePage(static_cast<code_page_id>(44));
    resbuf rb{};
    EXPECT_EQ(read(L"DWGCODEPAGE", rb), RTERROR);
}

TEST_F(PvSysvarHeaderAccessors, ReadOnlyHeaderVariablesRefuseWrites)
{
    // The values have the right types, so the refusal comes from the setter itself and not from a
    // type check. Through the row the same refusal shows as RTERROR.
    resbuf number = sysvarTestReal(2460000.5);
    EXPECT_EQ(ktSetTdcreate(&number), Tavo::eNotImplementedYet);
    resbuf flag = sysvarTestShort(0);
    EXPECT_EQ(ktSetHandles(&flag), Tavo::eNotImplementedYet);
    resbuf text{};
    text.restype = RTSTR;
    text.resval.rstring = const_cast<wchar_t *>(L"Mine");
    EXPECT_EQ(ktSetUcsname(&text), Tavo::eNotImplementedYet);
    EXPECT_EQ(write(L"TDCREATE", number), RTERROR);

    resbuf rb{};
    ASSERT_EQ(read(L"TDCREATE", rb), RTNORM);
    EXPECT_EQ(rb.restype, RTREAL);
    // The expected date is the drawing's own creation time, which shows that the 2460000.5 offered
    // above was not stored.
    EXPECT_DOUBLE_EQ(rb.resval.rreal, drawing.database()->tdcreate().julianFraction());
}

TEST_F(PvSysvarHeaderAccessors, GettersWithoutAValueFailInsteadOfKeepingTheCallersOne)
{
    EXPECT_EQ(readShort(L"HANDLES"), 1);
    EXPECT_EQ(readShort(L"INDEXCTL"), header().indexctl());
    EXPECT_EQ(readShort(L"OLEFRAME"), header().oleFrame());
    EXPECT_EQ(readShort(L"UPDATETHUMBNAIL"), header().updateThumbnail());

    // Without a view there is no grid, snap angle or viewport UCS to read.
    resbuf rb{};
    EXPECT_EQ(read(L"GRIDMODE", rb), RTERROR);
    EXPECT_EQ(read(L"SNAPANG", rb), RTERROR);
    EXPECT_EQ(read(L"UCSNAME", rb), RTERROR);
    // SNAPMODE is off without a view.
    EXPECT_EQ(readShort(L"SNAPMODE"), 0);

    // The header's own pairs of the variables whose rows read the view.
    rb = sysvarTestReal(-3.0);
    // The -3.0 is a mark. Without a view the getter changes only the type to RTNONE and leaves the
    // number, so a caller must look at the type before using the value.
    ktGetViewsize(&rb);
    EXPECT_EQ(rb.restype, RTNONE);
    EXPECT_EQ(rb.resval.rreal, -3.0);
    rb = sysvarTestReal(-3.0);
    ktGetFrontz(&rb);
    EXPECT_EQ(rb.restype, RTNONE);
    rb = sysvarTestShort(-3);
    ktGetUcsicon(&rb);
    EXPECT_EQ(rb.restype, RTSHORT);
    // Unlike the two getters above, this one needs no view: the mark -3 is replaced by 3.
    EXPECT_EQ(rb.resval.rint, 3);
}

TEST_F(PvSysvarHeaderAccessors, ViewSettingsAndTheViewportsUcsName)
{
    PvFakeGsView view;
    PvSysvarTestViewport viewport;
    PvSysvarTestGraphics graphics;
    // The same view hangs on both the viewport and the graphics, and both are attached to the
    // active document, so an accessor gets to it by either way. The view must also show the
    // drawing's current viewport record.
    viewport.view = &view;
    graphics.view = &view;
    graphics.viewport = &viewport;
    doc.viewport = &viewport;
    doc.activeGraphics = &graphics;
    view.setShownObject(ktdbGetCurVportTableRecordId(drawing.database()));
    view.setField(40.0, 25.0);

    // The type is checked before the number: a real 1.0 is refused although the short 1 is
    // accepted right after it.
    resbuf real = sysvarTestReal(1.0);
    EXPECT_EQ(ktSetSnapmode(&real), Tavo::eInvalidInput);
    EXPECT_EQ(write(L"SNAPMODE", sysvarTestShort(1)), RTNORM);
    EXPECT_EQ(view.snapMode(), 1);
    EXPECT_EQ(write(L"GRIDMODE", sysvarTestShort(1)), RTNORM);
    EXPECT_EQ(readShort(L"GRIDMODE"), 1);
    resbuf unit{};
    unit.restype = RTPOINT;
    unit.resval.rpoint[0] = 0.5;
    unit.resval.rpoint[1] = 0.25;
    EXPECT_EQ(ktSetSnapunit(&unit), Tavo::eOk);
    resbuf rb{};
    ASSERT_EQ(read(L"SNAPUNIT", rb), RTNORM);
    EXPECT_EQ(rb.restype, RTPOINT);
    EXPECT_EQ(rb.resval.rpoint[0], 0.5);
    EXPECT_EQ(rb.resval.rpoint[1], 0.25);
    EXPECT_EQ(rb.resval.rpoint[2], 0.0);

    // With a view the getter that gave RTNONE before now returns a real. The field is 40 wide and
    // 25 high, and the view size is the height.
    rb = sysvarTestReal(0.0);
    ktGetViewsize(&rb);
    EXPECT_EQ(rb.restype, RTREAL);
    EXPECT_EQ(rb.resval.rreal, 25.0);

    // The orthographic UCS of the viewport names itself without a UCS record.
    ASSERT_EQ(header()._setUcsOrthoView(KtDb::kFrontView), Tavo::eOk);
    EXPECT_EQ(readText(L"UCSNAME"), L"Front");
    ASSERT_EQ(header()._setUcsOrthoView(KtDb::kNonOrthoView), Tavo::eOk);
    // A viewport with neither an orthographic nor a named UCS reads as an empty name. That is a
    // successful read, unlike the RTERROR without a view.
    EXPECT_EQ(readText(L"UCSNAME"), L"");
}
