/*
 * Checks how system-variable values are kept for undo, from the bytes of one record up to a
 * replayed write. The first tests put a resbuf into a TavoDwgUndoFiler, rewind it and read it
 * back; the filer is read from its current position, so the rewind must come between writing and
 * reading. The fixture tests write through tavoSetSysvar, then look at the record types in
 * doc.undo, the notices in recorder and the value in the document's data. LASTPOINT serves as the
 * main example because it lives in the document and is converted between user and world
 * coordinates.
 */
#include "PvSysvarValue.h"
#include "PvSysvarValueTestSupport.h"
#include "TavoDwgUndoFiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A value through a record and back, as a replay reads it.
resbuf roundTrip(const resbuf &value, Tavo::ErrorStatus &recorded, Tavo::ErrorStatus &restored)
{
    // The filer ends with this function, so a restored text has to be a copy owned by the returned
    // resbuf. The caller frees it with ktutFreeRbString.
    TavoDwgUndoFiler filer(TavoUndoController::kSysvarRecordNotSaved);
    recorded = undoRecordResbuf(&filer, &value);
    filer.rewind();
    resbuf back{};
    restored = undoRestoreResbuf(&filer, &back);
    return back;
}

// Wraps a text without copying it: the resbuf borrows the pointer, which must outlive it and must
// not be freed through it.
resbuf textValue(const wchar_t *text)
{
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t *>(text);
    return rb;
}

} // namespace

// The type read back can differ from the one written: an angle returns as RTREAL, and a null text
// returns as an empty one.
TEST(PvSysvarUndo, EveryValueTypeComesBackFromItsRecord)
{
    resbuf angle = sysvarTestReal(0.7854);
    angle.restype = RTANG;
    // The 99 in z is there to be lost. A 2D point is recorded without it and comes back with z =
    // 0.
    resbuf point2 = sysvarTestPoint(1.5, -2.5, 99.0);
    point2.restype = RTPOINT;
    // 32767 is the largest length that a signed 16-bit count can hold; the next test shows that
    // 32768 is refused.
    const std::wstring longText(32767, L'\x4E2D');

    struct Case
    {
        const char *name;
        resbuf value;
        short type;
    };

    const Case cases[] = {
            {"real", sysvarTestReal(1.0 + 1e-12), RTREAL},
            {"angle as real", angle, RTREAL},
            {"2D point", point2, RTPOINT},
            {"3D point", sysvarTestPoint(1, 2, 3), RT3DPOINT},
            {"16-bit", sysvarTestShort(-32768), RTSHORT},
            {"32-bit", sysvarTestLong(-2000000000), RTLONG},
            {"text", textValue(L"Wort \x00E9"), RTSTR},
            {"empty text", textValue(L""), RTSTR},
            {"null text", textValue(nullptr), RTSTR},
            {"longest text", textValue(longText.c_str()), RTSTR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tavo::ErrorStatus recorded = Tavo::eOk, restored = Tavo::eOk;
        resbuf back = roundTrip(c.value, recorded, restored);
        EXPECT_EQ(recorded, Tavo::eOk);
        EXPECT_EQ(restored, Tavo::eOk);
        EXPECT_EQ(back.restype, c.type);
        switch (c.type) {
        case RTREAL:
            // Compared exactly, so 1.0 + 1e-12 would expose a record that rounds its reals.
            EXPECT_EQ(back.resval.rreal, c.value.resval.rreal);
            break;
        case RTPOINT:
            EXPECT_EQ(back.resval.rpoint[0], 1.5);
            EXPECT_EQ(back.resval.rpoint[1], -2.5);
            EXPECT_EQ(back.resval.rpoint[2], 0.0);
            break;
        case RT3DPOINT:
            EXPECT_EQ(back.resval.rpoint[2], 3.0);
            break;
        case RTSHORT:
            EXPECT_EQ(back.resval.rint, -32768);
            break;
        case RTLONG:
            EXPECT_EQ(back.resval.rlong, -2000000000);
            break;
        case RTSTR:
            // Asserted, since building a wstring from a null pointer on the next line is
            // undefined.
            ASSERT_NE(back.resval.rstring, nullptr);
            EXPECT_EQ(std::wstring(back.resval.rstring),
                      std::wstring(c.value.resval.rstring ? c.value.resval.rstring : L""));
            ktutFreeRbString(&back);
            break;
        }
    }
}

// Refusals are told apart by their code: eNotApplicable for a value or type a record can't carry,
// eEndOfFile for a record that ends too soon, eNullPtr for a missing argument and eFilerError for
// a record whose row address is null.
TEST(PvSysvarUndo, ValuesARecordCannotHoldAndDamagedRecordsAreRefused)
{
    TavoDwgUndoFiler filer(TavoUndoController::kSysvarRecordNotSaved);
    const std::wstring tooLong(32768, L'a');
    const resbuf text = textValue(tooLong.c_str());
    EXPECT_EQ(undoRecordResbuf(&filer, &text), Tavo::eNotApplicable);
    resbuf none{};
    none.restype = RTNONE;
    EXPECT_EQ(undoRecordResbuf(&filer, &none), Tavo::eNotApplicable);

    // A record cut short inside its text, and one of a type without fields.
    TavoDwgUndoFiler cut(TavoUndoController::kSysvarRecordNotSaved);
    // Builds the record by hand in the order it is read: type, length, characters. The length
    // promises 100 characters but just 8 bytes follow.
    ASSERT_EQ(cut.writeInt16(RTSTR), Tavo::eOk);
    ASSERT_EQ(cut.writeInt16(100), Tavo::eOk);
    ASSERT_EQ(cut.writeBytes(L"ab", 8), Tavo::eOk);
    cut.rewind();
    resbuf back{};
    EXPECT_EQ(undoRestoreResbuf(&cut, &back), Tavo::eEndOfFile);
    // A failed read leaves no half-filled text behind, so there is nothing for the caller to free.
    EXPECT_EQ(back.resval.rstring, nullptr);
    TavoDwgUndoFiler odd(TavoUndoController::kSysvarRecordNotSaved);
    ASSERT_EQ(odd.writeInt16(RTNONE), Tavo::eOk);
    odd.rewind();
    EXPECT_EQ(undoRestoreResbuf(&odd, &back), Tavo::eNotApplicable);

    PvTestUndoController undo;
    EXPECT_EQ(rollbackSysvar(nullptr, &filer), Tavo::eNullPtr);
    EXPECT_EQ(rollbackSysvar(&undo, nullptr), Tavo::eNullPtr);
    TavoDwgUndoFiler nullRow(TavoUndoController::kSysvarRecordNotSaved);
    // A variable's record begins with the address of its table row, which rollbackSysvar reads
    // before it can restore a value.
    ASSERT_EQ(nullRow.writeAddress(nullptr), Tavo::eOk);
    nullRow.rewind();
    EXPECT_EQ(rollbackSysvar(&undo, &nullRow), Tavo::eFilerError);
    TavoDwgUndoFiler empty(TavoUndoController::kSysvarRecordNotSaved);
    EXPECT_EQ(rollbackSysvar(&undo, &empty), Tavo::eEndOfFile);

    EXPECT_EQ(undoRecordSysVar(nullptr, sysvarTestRow(L"LASTPOINT")), Tavo::eNoDocument);
    EXPECT_EQ(undoRecordSysVar(&undo, nullptr), Tavo::eNoDocument);
}

// Two writes leave two records, each holding the value it replaced. Undoing the newest therefore
// brings back (1, 2, 3), the value from before the second write.
TEST_F(PvSysvarWriteTest, UndoingALastPointWriteRestoresAllThreeCoordinates)
{
    const PvSysvarLink *lastpoint = sysvarTestRow(L"LASTPOINT");
    ASSERT_NE(lastpoint, nullptr);
    const resbuf first = sysvarTestPoint(1.0, 2.0, 3.0);
    const resbuf second = sysvarTestPoint(4.0, 5.0, 6.0);
    ASSERT_EQ(tavoSetSysvar(lastpoint, &first), RTNORM);
    ASSERT_EQ(tavoSetSysvar(lastpoint, &second), RTNORM);
    EXPECT_EQ(doc.data._currentLastX().lastPoint, KtGePoint3d(4.0, 5.0, 6.0));
    ASSERT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 2);
    EXPECT_EQ(pvTestUndoRecordTypes(doc.undo)[1], TavoUndo::kSysvarNotSavedRecord);
    EXPECT_NE(doc.undo.modifiedBits, 0u);

    // Cleared so that the notices compared below come from the replay alone and not from the two
    // writes.
    recorder.events.clear();
    ASSERT_EQ(pvTestUndoNewestRecord(doc.undo), Tavo::eOk);
    const KtGePoint3d &restored = doc.data._currentLastX().lastPoint;
    EXPECT_EQ(restored.x, 1.0);
    EXPECT_EQ(restored.y, 2.0);
    EXPECT_EQ(restored.z, 3.0);
    // The replay is a write like any other: it is announced, and the value it replaced is kept
    // as the redo step.
    const std::vector<std::wstring> expected = {L"will:LASTPOINT", L"changed:LASTPOINT:1"};
    EXPECT_EQ(recorder.events, expected);
    // The older record stays, and the redo step follows it.
    EXPECT_EQ(pvTestUndoRecordTypes(doc.undo),
              (std::vector<unsigned short>{TavoUndo::kSysvarNotSavedRecord,
                                           TavoUndo::kSysvarNotSavedRecord}));

    resbuf rb{};
    ASSERT_EQ(tavoGetSysvar(lastpoint, &rb, true), RTNORM);
    EXPECT_EQ(rb.restype, RT3DPOINT);
    EXPECT_EQ(rb.resval.rpoint[2], 3.0);
}

// Switching undo off must not block the write or silence it: the value arrives and both notices,
// before and after, are still sent.
TEST_F(PvSysvarWriteTest, WithUndoOffWritesSucceedAndNothingIsRecorded)
{
    const PvSysvarLink *lastcmdpt = sysvarTestRow(L"LASTCMDPT");
    ASSERT_NE(lastcmdpt, nullptr);
    doc.undo.subSetUndoControl(TavoUndo::kControlNone);
    const resbuf point = sysvarTestPoint(7.0, 8.0, 9.0);
    EXPECT_EQ(tavoSetSysvar(lastcmdpt, &point), RTNORM);
    EXPECT_EQ(doc.data._currentLastX().lastCmdPt, KtGePoint3d(7.0, 8.0, 9.0));
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(PvSysvarWriteTest, CvportRecordsNoUndo)
{
    const PvSysvarLink *cvport = sysvarTestRow(L"CVPORT");
    ASSERT_NE(cvport, nullptr);
    ASSERT_TRUE(cvport->flags & kSysvarNoUndo);
    // A stand-in home in place of the viewport shows the write itself.
    short home = 2;
    // The copy keeps CVPORT's flags and range. Without accessors the write goes straight to home,
    // and as a variable that isn't saved it needs no working database.
    PvSysvarLink row = *cvport;
    row.storage = &home;
    row.getter = row.setter = nullptr;
    row.saveLocation = kSysvarNotSaved;
    const resbuf three = sysvarTestShort(3);
    EXPECT_EQ(tavoSetSysvarValue(&row, &three), RTNORM);
    EXPECT_EQ(home, 3);
    (void)tavoSetSysvarValue(cvport, &three);
    // Covers the write through the real row as well. Its result is ignored above, but whether it
    // succeeds or fails it must leave no record.
    EXPECT_EQ(int(pvTestUndoRecordTypes(doc.undo).size()), 0);
}

// Uses TEST rather than the fixture, so there is no active document for LASTPOINT to live in.
TEST(PvSysvarUndo, LastPointWithoutADocumentIsRefused)
{
    const PvSysvarLink *lastpoint = sysvarTestRow(L"LASTPOINT");
    ASSERT_NE(lastpoint, nullptr);
    resbuf rb{};
    EXPECT_EQ(tavoGetSysvar(lastpoint, &rb, true), RTERROR);
    const resbuf point = sysvarTestPoint(1, 2, 3);
    EXPECT_EQ(tavoSetSysvar(lastpoint, &point), RTERROR);
}

namespace {

// A user coordinate system moved by 10 along x.
class PvShiftedViewport : public TavoViewport
{
public:
    // The two conversions are exact inverses, so a point taken to world and back is unchanged.
    KtGePoint3d wcs2ucs(const KtGePoint3d &p) const override { return {p.x - 10, p.y, p.z}; }

    KtGePoint3d ucs2wcs(const KtGePoint3d &p) const override { return {p.x + 10, p.y, p.z}; }
};

} // namespace

TEST_F(PvSysvarWriteTest, LastPointIsKeptInWorldAndGivenInUserCoordinates)
{
    PvShiftedViewport viewport;
    doc.viewport = &viewport;
    const PvSysvarLink *lastpoint = sysvarTestRow(L"LASTPOINT");
    ASSERT_NE(lastpoint, nullptr);
    const resbuf point = sysvarTestPoint(1.0, 2.0, 3.0);
    ASSERT_EQ(tavoSetSysvar(lastpoint, &point), RTNORM);
    EXPECT_EQ(doc.data._currentLastX().lastPoint, KtGePoint3d(11.0, 2.0, 3.0));
    // The read now runs without a conversion and shows the stored world value: the user's x of 1
    // was kept as 1 + 10 = 11. With the viewport still set, wcs2ucs would turn it back into 1.
    doc.viewport = nullptr;
    resbuf rb{};
    ASSERT_EQ(tavoGetSysvar(lastpoint, &rb, true), RTNORM);
    EXPECT_EQ(rb.resval.rpoint[0], 11.0) << "without a viewport user and world are the same";
}
