/*
 * Checks the accessors of variables kept in the profile, the host's application variables, the
 * working database or the active document, each by writing a value, reading it back and looking at
 * the store behind it. Accessors come in two forms: one takes only a value pointer and returns a
 * status, the other takes a type, a table row and a pointer and returns a bool. Much of the state
 * is global, so tests save it and put it back, or build a drawing, shell or document whose
 * lifetime limits it. Refused writes are followed by a read, to show that the old value stayed.
 */
#include "PvSysvarProfileAccessors.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvSysvarLink.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoCoordinateDisplay.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "CStdStr.h"
#include "CTavoDwgDoc.h"

namespace {

// A missing row is reported as a failure but still returned as null, so tests that read the row's
// storage assert on it first.
const PvSysvarLink *profileRow(const wchar_t *name)
{
    const PvSysvarLink *row = sysvarTestRow(name);
    if (!row)
        ADD_FAILURE() << "no row";
    return row;
}

// Keeps a value for the scope and puts it back at its end.
template <typename T> class ProfileKeep
{
public:
    // Holds a reference to the variable and a copy of its value, so the variable must outlive the
    // scope. Restoring in the destructor also covers a test that leaves early on a failed
    // assertion. It cannot keep a plain character array, which has no copy initialisation; those
    // are restored by hand.
    explicit ProfileKeep(T &value) : m_value(value), m_saved(value) {}

    ~ProfileKeep() { m_value = m_saved; }

    // A copy would write the saved value back a second time, at the end of another scope.
    ProfileKeep(const ProfileKeep &) = delete;
    ProfileKeep &operator=(const ProfileKeep &) = delete;

private:
    T &m_value;
    T m_saved;
};

// Records what the accessors ask of the graphics.
class ProfileRecordingGraphics : public TavoGraphics
{
public:
    // Each request becomes a short text, so one comparison checks level, range and regeneration
    // together: level 4 for all viewports without regeneration is "4 all".
    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        calls.push_back(std::to_string(level) + (allViewports ? " all" : " one")
                        + (regenerate ? " regen" : ""));
    }

    std::vector<std::string> calls;
};

// An application shell with one document whose view has recording graphics, over a drawing.
class ProfileShellTest : public ::testing::Test
{
protected:
    // The order matters. Adding the document activates it and changes the working database, so the
    // drawing is attached to the document and made the working one only afterwards.
    ProfileShellTest()
    {
        PvTestDwgDoc *doc = shell.addDocument();
        doc->view->graphics = &graphics;
        // Activating the document made its (missing) database the working one.
        doc->SetDatabase(drawing.database());
        drawing.host().setWorkingDatabase(drawing.database());
    }

    PvSysvarTestDrawing drawing;
    PvTestAppShell shell;
    ProfileRecordingGraphics graphics;
};

int g_profileRefreshes = 0;

void profileCountRefresh()
{
    ++g_profileRefreshes;
}

} // namespace

TEST(PvSysvarProfileAccessors, LineWeightDisplayScaleTakesTwoToTwenty)
{
    // The test expects the default of 10 on entry, so the value must be put back for a repeated
    // run to pass as well.
    ProfileKeep<short> keep(g_regLINEWEIGHTDISPLAYSCALE);
    EXPECT_EQ(g_regLINEWEIGHTDISPLAYSCALE, 10);

    struct Case
    {
        short value;
        Tavo::ErrorStatus status;
        short stored;
    };

    // The last column is what must be stored after each step, so the order of the cases counts: 1
    // is refused and leaves the 2, and 21 and -2 are refused and leave the 20.
    const Case cases[] = {{2, Tavo::eOk, 2},
                          {1, Tavo::eInvalidInput, 2},
                          {20, Tavo::eOk, 20},
                          {21, Tavo::eInvalidInput, 20},
                          {-2, Tavo::eInvalidInput, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        short value = c.value;
        EXPECT_EQ(ktSetLwdisplayscale(&value), c.status);
        short read = 0;
        EXPECT_EQ(ktGetLwdisplayscale(&read), Tavo::eOk);
        EXPECT_EQ(read, c.stored);
    }
    EXPECT_EQ(ktSetLwdisplayscale(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(g_regLINEWEIGHTDISPLAYSCALE, 20);
}

TEST(PvSysvarProfileAccessors, SnapTypeRefusesAnythingButZeroAndOne)
{
    const PvSysvarLink *row = profileRow(L"SNAPTYPE");
    ASSERT_TRUE(row);
    ProfileKeep<short> keep(g_tavoUserPreference.SNAPTYPE);
    short one = 1;
    ASSERT_TRUE(ktSetSNAPTYPE(RTSHORT, row, &one));
    EXPECT_EQ(g_tavoUserPreference.SNAPTYPE, 1);
    // The values lie just below and just above the range, with the smallest short as an extreme.
    // The read starts at 7, which the setter would never store, so a getter that wrote nothing
    // would be noticed.
    for (short bad : {short(-1), short(2), short(-32768)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ktSetSNAPTYPE(RTSHORT, row, &bad));
        short read = 7;
        ASSERT_TRUE(ktGetSNAPTYPE(RTSHORT, row, &read));
        EXPECT_EQ(read, 1);
    }
    EXPECT_FALSE(ktSetSNAPTYPE(RTSHORT, row, nullptr));
}

TEST(PvSysvarProfileAccessors, PolarAddAngKeepsItsTextWhenTheNewOneDoesNotFit)
{
    const std::wstring saved(g_tavoUserPreference.POLARADDANG);
    // The longest text that fits has 249 characters. A text of 250 is dropped whole, not cut, and
    // the status is still eOk, as it is for null; only reading back tells whether a text was
    // taken.
    const std::wstring fits(249, L'5');
    EXPECT_EQ(ktSetPOLARADDANG(const_cast<wchar_t *>(fits.c_str())), Tavo::eOk);
    const std::wstring tooLong(250, L'7');
    EXPECT_EQ(ktSetPOLARADDANG(const_cast<wchar_t *>(tooLong.c_str())), Tavo::eOk);
    EXPECT_EQ(ktSetPOLARADDANG(nullptr), Tavo::eOk);
    std::vector<wchar_t> buffer(1024, L'\0');
    EXPECT_EQ(ktGetPOLARADDANG(buffer.data()), Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer.data()), fits);
    std::wcscpy(g_tavoUserPreference.POLARADDANG, saved.c_str());
}

TEST(PvSysvarProfileAccessors, WorkspaceNameIsNeitherReadNorWritten)
{
    // A marked buffer shows that the getter writes nothing at all, not even an empty text.
    std::vector<wchar_t> buffer(1024, L'#');
    // The terminator in the last place lets the buffer be compared as a string of 1023 marks.
    buffer.back() = L'\0';
    EXPECT_EQ(ktGetWorkspaceName(buffer.data()), Tavo::eOk);
    EXPECT_EQ(std::wstring(buffer.data()), std::wstring(1023, L'#'));
    wchar_t name[] = L"Drafting";
    EXPECT_EQ(ktSetWorkspaceName(name), Tavo::eInvalidInput);
}

TEST(PvSysvarProfileAccessors, SelectionColoursAcceptAValueAndKeepTheColour)
{
    // The three arrays belong together by index: name, setter and getter at one place are of the
    // same variable.
    const wchar_t *names[] = {L"SELWINDOWAREACOLOR", L"SELCROSSINGAREACOLOR",
                              L"SELWINDOWFRAMECOLOR", L"SELCROSSINGFRAMECOLOR"};
    const PvSysvarAccessor setters[] = {ktSetSELWINDOWAREACOLOR, ktSetSELCROSSINGAREACOLOR,
                                        ktSetSELWINDOWFRAMECOLOR, ktSetSELCROSSINGFRAMECOLOR};
    const PvSysvarAccessor getters[] = {ktGetSELWINDOWAREACOLOR, ktGetSELCROSSINGAREACOLOR,
                                        ktGetSELWINDOWFRAMECOLOR, ktGetSELCROSSINGFRAMECOLOR};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const PvSysvarLink *row = profileRow(names[i]);
        ASSERT_TRUE(row);
        // The colour is taken straight from the row's storage before the write. The setter reports
        // success for 3, yet the getter must still give this earlier value.
        const short before = *static_cast<const short *>(row->storage);
        short value = 3;
        EXPECT_TRUE(setters[i](RTSHORT, row, &value));
        short read = -1;
        ASSERT_TRUE(getters[i](RTSHORT, row, &read));
        EXPECT_EQ(read, before);
        EXPECT_FALSE(getters[i](RTSHORT, row, nullptr));
    }
    short read = 0;
    ASSERT_TRUE(ktGetSELWINDOWAREACOLOR(RTSHORT, profileRow(L"SELWINDOWAREACOLOR"), &read));
    // The window area colour still has its initial index after the loop has written to it.
    EXPECT_EQ(read, 159);
}

TEST(PvSysvarProfileAccessors, AcadVerIsAlwaysTwentyPointZero)
{
    // The version is a fixed text written to the caller's buffer. Without a buffer the getter
    // fails, and it is given no row there either.
    std::vector<wchar_t> buffer(2049, L'\0');
    ASSERT_TRUE(ktGetAcadVer(RTSTR, profileRow(L"ACADVER"), buffer.data()));
    EXPECT_STREQ(buffer.data(), L"20.0");
    EXPECT_FALSE(ktGetAcadVer(RTSTR, nullptr, nullptr));
}

TEST(PvSysvarProfileAccessors, ApplicationVariablesGoThroughTheHostsObject)
{
    using Accessor = Tavo::ErrorStatus (*)(void *);

    struct Case
    {
        const char *name;
        Accessor get;
        Accessor set;
        short value;
        short readBack; ///< flags read back as 0 or 1
    };

    // The first three are flags, where any value but zero is stored as true: 5 and -1 both read
    // back as 1. The others keep their number, sign included, so DELOBJ stays -2. OSMODE 4133 is a
    // set of bits, 4096 + 32 + 4 + 1.
    const Case cases[] = {{"ATTDIA", ktGetAttdia, ktSetAttdia, 5, 1},
                          {"ATTREQ", ktGetAttreq, ktSetAttreq, 0, 0},
                          {"BLIPMODE", ktGetBlipmode, ktSetBlipmode, -1, 1},
                          {"COORDS", ktGetCoords, ktSetCoords, 2, 2},
                          {"DELOBJ", ktGetDelobj, ktSetDelobj, -2, -2},
                          {"DRAGMODE", ktGetDragmode, ktSetDragmode, 1, 1},
                          {"OSMODE", ktGetOsmode, ktSetOsmode, 4133, 4133},
                          {"PICKSTYLE", ktGetPickstyle, ktSetPickstyle, 3, 3},
                          {"HPASSOC", ktGetHpassoc, ktSetHpassoc, 0, 0},
                          {"CURSORSIZE", ktGetCURSORSIZE, ktSetCURSORSIZE, 100, 100}};
    {
        PvSysvarTestDrawing drawing;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            short value = c.value;
            EXPECT_EQ(c.set(&value), Tavo::eOk);
            // The 16-bit getter leaves the upper half of the registry table's 32-bit word.
            std::int32_t read = 0;
            EXPECT_EQ(c.get(&read), Tavo::eOk);
            EXPECT_EQ(static_cast<short>(read), c.readBack);
            // The word was zeroed before the call and the getter fills only its low 16 bits. For
            // DELOBJ the word is therefore 0x0000FFFE, and the caller has to narrow it to a short
            // to see -2.
            EXPECT_EQ(static_cast<std::uint32_t>(read) >> 16, 0u);
            EXPECT_EQ(c.set(nullptr), Tavo::eInvalidInput);
        }
        // The values are also looked up in the host's object itself, which rules out a pair of
        // accessors that merely agree on some store of their own.
        const KtDbAppSystemVariables *vars = s_pServices->appSystemVariables();
        EXPECT_EQ(vars->osmode, 4133);
        EXPECT_TRUE(vars->attdia);
        EXPECT_EQ(vars->delobj, -2);
    }
    // Without host services nothing is read or written.
    KtDbHostApplicationServices *former = s_pServices;
    (void)ktdbSetHostApplicationServices(nullptr);
    // The 9 serves as the input of the setter and as a mark for the getter: it must still be there
    // after both have failed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        short value = 9;
        EXPECT_NE(c.set(&value), Tavo::eOk);
        EXPECT_NE(c.get(&value), Tavo::eOk);
        EXPECT_EQ(value, 9);
    }
    short weight = 30;
    EXPECT_NE(ktSetLwdefault(&weight), Tavo::eOk);
    (void)ktdbSetHostApplicationServices(former);
}

TEST(PvSysvarProfileAccessors, CoordsRefreshTheCoordinateDisplayOnceStored)
{
    PvSysvarTestDrawing drawing;
    // The counter is global and would carry over from an earlier run, so it starts from zero here.
    g_profileRefreshes = 0;
    const TavoCoordinateDisplayRefresh former =
            tavoSetCoordinateDisplayRefresh(profileCountRefresh);
    // Zero is a valid setting and refreshes the display once. The null that follows is refused
    // before anything is stored and must not refresh it.
    short value = 0;
    EXPECT_EQ(ktSetCoords(&value), Tavo::eOk);
    EXPECT_EQ(ktSetCoords(nullptr), Tavo::eInvalidInput);
    (void)tavoSetCoordinateDisplayRefresh(former);
    EXPECT_EQ(g_profileRefreshes, 1);
    // With the former function back in place, a refresh no longer reaches the counter. This shows
    // that the test's function was really taken off.
    ktedUpdateCoordinateDisplay();
    EXPECT_EQ(g_profileRefreshes, 1);
}

TEST_F(ProfileShellTest, LineWeightDefaultRedrawsOnlyWhenItChanges)
{
    KtDbAppSystemVariables *vars = s_pServices->appSystemVariables();
    ASSERT_TRUE(vars);
    ASSERT_EQ(vars->lwdefault, 25);
    // Writing the weight that is already set succeeds without a redraw, which is why the recorded
    // calls are still empty.
    short same = 25;
    EXPECT_EQ(ktSetLwdefault(&same), Tavo::eOk);
    EXPECT_TRUE(graphics.calls.empty());

    short thicker = 211;
    EXPECT_EQ(ktSetLwdefault(&thicker), Tavo::eOk);
    EXPECT_EQ(vars->lwdefault, 211);
    // The change asks for level 2 in one viewport, without regeneration.
    EXPECT_EQ(graphics.calls, std::vector<std::string>{"2 one"});

    // The getter fills the whole 32-bit word: ByLayer is -1 in all of it.
    short byLayer = -1;
    EXPECT_EQ(ktSetLwdefault(&byLayer), Tavo::eOk);
    std::int32_t read = 0;
    EXPECT_EQ(ktGetLwdefault(&read), Tavo::eOk);
    // Here the whole word must be -1, unlike the 16-bit getters of the other application
    // variables, which would leave 0x0000FFFF.
    EXPECT_EQ(read, -1);
}

TEST_F(ProfileShellTest, XclipFrameStoresTheLowByteAndRegeneratesEveryViewport)
{
    const PvSysvarLink *row = profileRow(L"XCLIPFRAME");
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(drawing.database())->headerVar();
    // Only the low byte is stored: 0x0101 is 257, and its low byte is 1. The setter accepts it and
    // does not report the lost part.
    short value = 0x0101;
    ASSERT_TRUE(ktSetXCLIPFRAME(RTSHORT, row, &value));
    EXPECT_EQ(header.xclipFrame(), 1);
    EXPECT_EQ(graphics.calls, std::vector<std::string>{"4 all"});
    short read = 0;
    ASSERT_TRUE(ktGetXCLIPFRAME(RTSHORT, row, &read));
    EXPECT_EQ(read, 1);
    EXPECT_FALSE(ktSetXCLIPFRAME(RTSHORT, row, nullptr));

    // Without a working database both directions fail, and the failed write asks for no
    // regeneration: the one call counted below is that of the first write.
    drawing.host().setWorkingDatabase(nullptr);
    EXPECT_FALSE(ktGetXCLIPFRAME(RTSHORT, row, &read));
    EXPECT_FALSE(ktSetXCLIPFRAME(RTSHORT, row, &value));
    EXPECT_EQ(graphics.calls.size(), 1u);
    // The drawing is made the working database again before the fixture is taken down.
    drawing.host().setWorkingDatabase(drawing.database());
}

TEST(PvSysvarProfileAccessors, SkpolyAndSortentsReachTheWorkingDatabase)
{
    PvSysvarTestDrawing drawing;
    PvSysvarMapsScope maps;
    KtDbDatabase *db = drawing.database();

    // SKPOLY is a flag in the database, so 5 is stored as true and reads back as 1.
    short five = 5;
    ASSERT_TRUE(ktSetSKPOLY(RTSHORT, profileRow(L"SKPOLY"), &five));
    EXPECT_TRUE(db->skpoly());
    short read = 0;
    ASSERT_TRUE(ktGetSKPOLY(RTSHORT, profileRow(L"SKPOLY"), &read));
    EXPECT_EQ(read, 1);

    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 0;
    EXPECT_EQ(ktSetSkpoly(&rb), Tavo::eOk);
    EXPECT_FALSE(db->skpoly());
    // SORTENTS keeps the low byte of the number: 0x0105 is 261, which leaves 5.
    rb.resval.rint = 0x0105;
    EXPECT_EQ(ktSetSortents(&rb), Tavo::eOk);
    EXPECT_EQ(db->sortEnts(), 5);
    // The record still holds a good number, so it is the type alone that makes the setter refuse
    // it.
    rb.restype = RTREAL;
    EXPECT_EQ(ktSetSortents(&rb), Tavo::eInvalidInput);
    EXPECT_EQ(ktSetSortents(nullptr), Tavo::eInvalidInput);

    // The header map reads and writes SORTENTS through them.
    const PvSysvarLink *sortents = profileRow(L"SORTENTS");
    resbuf out{};
    ASSERT_EQ(tavoGetSysvar(sortents, &out, false), RTNORM);
    EXPECT_EQ(out.restype, RTSHORT);
    EXPECT_EQ(out.resval.rint, 5);
    resbuf in{};
    in.restype = RTSHORT;
    // The 96 goes in through the header map and is checked in the database, which proves that the
    // map ends at the same setter.
    in.resval.rint = 96;
    EXPECT_EQ(tavoSetDwgHeaderVar(sortents, &in), RTNORM);
    EXPECT_EQ(db->sortEnts(), 96);

    drawing.host().setWorkingDatabase(nullptr);
    // The type goes back to RTSHORT so that the missing database, and not the type check, is the
    // reason for the two refusals.
    rb.restype = RTSHORT;
    EXPECT_EQ(ktSetSortents(&rb), Tavo::eNoDatabase);
    EXPECT_EQ(ktSetSkpoly(&rb), Tavo::eNoDatabase);
    EXPECT_FALSE(ktGetSKPOLY(RTSHORT, profileRow(L"SKPOLY"), &read));
    resbuf untouched{};
    untouched.restype = RTREAL;
    // This getter has no status to return. With no database it leaves the record as it was, and
    // the RTREAL set beforehand makes that visible.
    ktGetSortents(&untouched);
    EXPECT_EQ(untouched.restype, RTREAL);
    drawing.host().setWorkingDatabase(db);
}

TEST(PvSysvarProfileAccessors, DocumentFlagsNeedActiveDocumentData)
{
    struct Case
    {
        const char *name;
        PvSysvarAccessor get;
        PvSysvarAccessor set;
        unsigned char TavoDocData::*flag;
    };

    // Each case names the document field behind its variable through a member pointer, so the loop
    // can look at the stored byte directly.
    const Case cases[] = {{"IGNOREMENUWQUOTE", ktGetIGNOREMENUWQUOTE, ktSetIGNOREMENUWQUOTE,
                           &TavoDocData::_ignoreMenuWQuote},
                          {"IGNOREOSNAPTANPER", ktGetIGNOREOSNAPTANPER, ktSetIGNOREOSNAPTANPER,
                           &TavoDocData::_ignoreOsnapTanPer}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No document is active at this point of each round, since the one made below lives only
        // to the end of the loop body. Both accessors must then fail. The null row does no harm,
        // as the writes that succeed below are given none either.
        short value = 1;
        EXPECT_FALSE(c.get(RTSHORT, nullptr, &value));
        EXPECT_FALSE(c.set(RTSHORT, nullptr, &value));
        PvTestActiveDocument doc;
        // Any value but zero is stored as 1, in the document's byte as well as in what is read
        // back.
        short seven = 7;
        ASSERT_TRUE(c.set(RTSHORT, nullptr, &seven));
        EXPECT_EQ(doc.data.*c.flag, 1);
        short read = 0;
        ASSERT_TRUE(c.get(RTSHORT, nullptr, &read));
        EXPECT_EQ(read, 1);
        EXPECT_FALSE(c.get(RTSHORT, nullptr, nullptr));
    }
    // The two flags are distinct.
    PvTestActiveDocument doc;
    // A fresh document starts with both flags off, so setting one and finding the other at 0 shows
    // that they do not share a byte.
    short one = 1;
    ASSERT_TRUE(ktSetIGNOREOSNAPTANPER(RTSHORT, nullptr, &one));
    EXPECT_EQ(doc.data._ignoreMenuWQuote, 0);
}

namespace {

// An application interface whose mode setting succeeds as the test says.
class ProfileSdiShell : public CTavoApp, public ITavoAppInterface
{
public:
    // The object registers itself as the application and remembers the one before it; the
    // destructor puts that one back. It must therefore be destroyed before any application
    // registered earlier.
    ProfileSdiShell() : m_former(GetTavoAppInternal()) { SetTavoAppInternal(this); }

    ~ProfileSdiShell() override { SetTavoAppInternal(m_former); }

    ProfileSdiShell(const ProfileSdiShell &) = delete;
    ProfileSdiShell &operator=(const ProfileSdiShell &) = delete;

    ITavoAppInterface *GetTavoAppInterface() const override
    {
        // The interface asks for a non-const pointer from a const method, so the cast is needed to
        // return this same object.
        return const_cast<ProfileSdiShell *>(this);
    }

    int GetTavoSDIMode() const override { return mode; }

    bool SetSDIMode(int newMode, bool flag) override
    {
        // The flag is noted before the decision, so it is recorded for refused requests too. The
        // mode changes only when the request is accepted.
        lastFlag = flag;
        if (!accept)
            return false;
        mode = newMode;
        return true;
    }

    int mode = 0;
    bool accept = true;
    bool lastFlag = false;

private:
    CTavoApp *m_former;
};

} // namespace

TEST(PvSysvarProfileAccessors, SdiGoesThroughTheApplicationInterface)
{
    const PvSysvarLink *row = profileRow(L"SDI");
    short two = 2;
    short read = 0;
    {
        ProfileSdiShell shell;
        EXPECT_EQ(ktSetSDI(&two), Tavo::eOk);
        EXPECT_TRUE(shell.lastFlag);
        EXPECT_EQ(ktGetSDI(&read), Tavo::eOk);
        EXPECT_EQ(read, 2);
        short three = 3;
        EXPECT_TRUE(ktSetSDI(RTSHORT, row, &three));
        ASSERT_TRUE(ktGetSDI(RTSHORT, row, &read));
        EXPECT_EQ(read, 3);

        // A refusal by the application becomes eSetFailed in one form and false in the other, and
        // the mode stays at the 3 set before.
        shell.accept = false;
        EXPECT_EQ(ktSetSDI(&two), Tavo::eSetFailed);
        EXPECT_FALSE(ktSetSDI(RTSHORT, row, &two));
        EXPECT_EQ(shell.mode, 3);
    }
    // The inner block has ended and its application is no longer registered. Both forms must now
    // fail, for reading as well as writing.
    EXPECT_EQ(ktSetSDI(&two), Tavo::eSetFailed);
    EXPECT_FALSE(ktSetSDI(RTSHORT, row, &two));
    EXPECT_FALSE(ktGetSDI(RTSHORT, row, &read));
    EXPECT_NE(ktGetSDI(&read), Tavo::eOk);
}

TEST(PvSysvarProfileAccessors, SearchPathIsAGrowableString)
{
    ProfileKeep<CStdStr<wchar_t>> keep(g_regMORVASEARCHPATH);
    // The path has 1500 + 9 = 1509 characters. That is far more than the 259 to which the fixed
    // path buffers cut, and still fits the 2049 places of the buffer used for the row form.
    const std::wstring longPath = std::wstring(1500, L'a') + L";support;";
    CStdStr<wchar_t> path(longPath.c_str());
    EXPECT_EQ(ktSetMorvasearchpath(&path), Tavo::eOk);
    EXPECT_EQ(std::wstring(g_regMORVASEARCHPATH.c_str()), longPath);
    // The variable is assigned from itself, so the setter must not empty its string before it has
    // copied the source.
    EXPECT_EQ(ktSetMorvasearchpath(&g_regMORVASEARCHPATH), Tavo::eOk);
    CStdStr<wchar_t> read;
    EXPECT_EQ(ktGetMorvasearchpath(&read), Tavo::eOk);
    EXPECT_EQ(std::wstring(read.c_str()), longPath);

    // The row form of MORVAPREFIX fills the dispatcher's buffer.
    std::vector<wchar_t> buffer(2049, L'\0');
    ASSERT_TRUE(ktGetMorvasearchpath(RTSTR, profileRow(L"MORVAPREFIX"), buffer.data()));
    EXPECT_EQ(std::wstring(buffer.data()), longPath);
    EXPECT_EQ(ktSetMorvasearchpath(nullptr), Tavo::eInvalidInput);
}

TEST(PvSysvarProfileAccessors, PathBuffersCutTheirTextTo259Characters)
{
    using Accessor = Tavo::ErrorStatus (*)(void *);

    struct Case
    {
        const wchar_t *name;
        Accessor get;
        Accessor set;
        wchar_t *buffer;
    };

    // These setters take plain text behind their untyped pointer, not a string object as the
    // search path does. The buffer is listed too, so the stored text can be checked without the
    // getter.
    const Case cases[] = {
            {L"MORVAHELPPATH", ktGetMorvahelpfile, ktSetMorvahelpfile, g_regMORVAHELPPATH},
            {L"MORVATEMPLATEPATH", ktGetMorvatemplatepath, ktSetMorvatemplatepath,
             g_regMORVATEMPLATEPATH},
            {L"DWTQNEW", ktGetDwtQNew, ktSetDwtQNew, g_regDWTQNEW},
            {L"RICACHESEARCHPATH", ktGetImageSearchPath, ktSetImageSearchPath,
             g_regRICACHESEARCHPATH},
            {L"RICACHEPATH", ktGetImageCachePath, ktSetImageCachePath, g_regRICACHEPATH},
            {L"LINETYPESPATH", ktGetLinetypespath, ktSetLinetypespath, g_regLINETYPESPATH}};
    const std::wstring tooLong(400, L'p');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring saved(c.buffer);
        // The variable's name is part of the text, so a pair that shared its buffer with another
        // variable would not pass unnoticed with the same words.
        std::wstring text = std::wstring(L"Support\\") + c.name;
        EXPECT_EQ(c.set(const_cast<wchar_t *>(text.c_str())), Tavo::eOk);
        std::vector<wchar_t> read(1024, L'\0');
        EXPECT_EQ(c.get(read.data()), Tavo::eOk);
        EXPECT_EQ(std::wstring(read.data()), text);

        // A text that is too long is cut and not refused: of 400 characters the first 259 remain
        // and the status is eOk. Null is refused and leaves the cut text.
        EXPECT_EQ(c.set(const_cast<wchar_t *>(tooLong.c_str())), Tavo::eOk);
        EXPECT_EQ(std::wstring(c.buffer), tooLong.substr(0, 259));
        EXPECT_EQ(c.set(nullptr), Tavo::eInvalidInput);
        EXPECT_EQ(std::wstring(c.buffer), tooLong.substr(0, 259));
        // The saved text came from this same buffer, so it fits when copied back.
        std::wcscpy(c.buffer, saved.c_str());
    }
}

TEST(PvSysvarProfileAccessors, RowStoresCopyTextsPointsAndShorts)
{
    // Texts of 260 characters: a longer one is cut to 259.
    const PvSysvarLink *selwlt = profileRow(L"SELWLT");
    const std::wstring saved(g_seSELWLT);
    const std::wstring tooLong(300, L'd');
    ASSERT_TRUE(ktSetSELWLT(RTSTR, selwlt, const_cast<wchar_t *>(tooLong.c_str())));
    std::vector<wchar_t> buffer(2049, L'\0');
    ASSERT_TRUE(ktGetSELWLT(RTSTR, selwlt, buffer.data()));
    EXPECT_EQ(std::wstring(buffer.data()), tooLong.substr(0, 259));
    EXPECT_FALSE(ktSetSELWLT(RTSTR, selwlt, nullptr));
    std::wcscpy(g_seSELWLT, saved.c_str());
    // A row whose storage is not there yet fails rather than writing through null.
    PvSysvarLink bare = *selwlt;
    // Only the copy loses its storage; the table's own row stays usable for the calls above and
    // for later tests.
    bare.storage = nullptr;
    EXPECT_FALSE(ktSetXLOADPATH(RTSTR, &bare, buffer.data()));
    EXPECT_FALSE(ktGetXLOADPATH(RTSTR, &bare, buffer.data()));

    const PvSysvarLink *scale = profileRow(L"XREFSCALE");
    double point[3] = {2.0, 3.0, 4.0};
    ASSERT_TRUE(ktSetXREFSCALE(RTPOINT, scale, point));
    double read[3] = {};
    ASSERT_TRUE(ktGetXREFSCALE(RTPOINT, scale, read));
    EXPECT_EQ(read[2], 4.0);
    // The scale is set to these values directly in its storage, so the 2, 3, 4 of this test do not
    // remain there.
    const double unit[3] = {1.0, 1.0, 0.0};
    std::memcpy(g_seXREFSCALE, unit, sizeof(unit));

    // Every 16-bit pair copies its own row's storage out and in.
    struct Pair
    {
        const char *name;
        PvSysvarAccessor get;
        PvSysvarAccessor set;
    };

    const Pair pairs[] = {
            {"_PV_VHIDEMTEXWARNING", ktGetVHIDEMTEXWARNING, ktSetVHIDEMTEXWARNING},
            {"FILETYPEASSOC", ktGetFILETYPEASSOC, ktSetFILETYPEASSOC},
            {"PLQUIET", ktGetPLQUIET, ktSetPLQUIET},
            {"PROGBAR", ktGetProgBar, ktSetProgBar},
            {"PROGBARTYPE", ktGetProgBarType, ktSetProgBarType},
            {"_PV_TEXTOUT", ktGetPVTEXTOUT, ktSetPVTEXTOUT},
            {"_PV_DISPSETUPDIALOG", ktGetPVDISPSETUPDIALOG, ktSetPVDISPSETUPDIALOG},
            {"UNDOSNAPSHOT", ktGetUNDOSNAPSHOT, ktSetUNDOSNAPSHOT},
            {"LIGHTTRIM", ktGetLIGHTTRIM, ktSetLIGHTTRIM},
            {"TRIMALLMAXNESTEDBLOCKLEVEL", ktGetTRIMALLMAXNESTEDBLOCKLEVEL,
             ktSetTRIMALLMAXNESTEDBLOCKLEVEL},
            {"DYNMODE", ktGetDYNMODE, ktSetDYNMODE},
            {"CLEANSCREENSTATE", ktGetCLEANSCREENSTATE, ktSetCLEANSCREENSTATE},
            {"_PV_DISPAPERBACKGROUND", ktGetDISPAPERBACKGROUND, ktSetDISPAPERBACKGROUND},
            {"_PV_DISPAPERSHADOW", ktGetDISPAPERSHADOW, ktSetDISPAPERSHADOW},
            {"_PV_DISPLOTABLEAREA", ktGetDISPLOTABLEAREA, ktSetDISPLOTABLEAREA},
            {"PUBLISHALLSHEETS", ktGetPUBLISHALLSHEETS, ktSetPUBLISHALLSHEETS},
            {"PVRIBBONTABHIDE", ktGetRibbonTabHide, ktSetRibbonTabHide}};
    for (const Pair &p : pairs) {
        SCOPED_TRACE(p.name);
        short home = 0;
        // The row is built by hand around a local short, so the accessors must work on the storage
        // they are given and the variables of the program stay untouched. Any pair that went to a
        // fixed global would leave "home" at 0.
        const PvSysvarLink row{L"TEST", RTSHORT, kSysvarWritable, &home,
                               "",      p.get,   p.set,           kSysvarSavedInProfile};
        short value = -7;
        ASSERT_TRUE(p.set(RTSHORT, &row, &value));
        EXPECT_EQ(home, -7);
        short out = 0;
        ASSERT_TRUE(p.get(RTSHORT, &row, &out));
        EXPECT_EQ(out, -7);
        EXPECT_FALSE(p.get(RTSHORT, &row, nullptr));
        // The row without storage is used again to show that the 16-bit setters also check for
        // null storage before they write.
        EXPECT_FALSE(p.set(RTSHORT, &bare, &value));
    }
}
