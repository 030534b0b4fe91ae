// Tests of the accessors of the stored, application, preference, document and database variables.
#include "PvSysvarAccessors.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLock.h"
#include "KtDbSystemInternals.h"
#include "PvSysvarAccess.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoGraphics.h"
#include "TavoMemory.h"
#include "TavoPickfirstProc.h"
#include "TavoSysvarUtility.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TgStringFunctions.h"

namespace {

using PvAccessor = bool (*)(short, const PvSysvarLink *, void *);

// A row of the given type whose value lives in storage, for the storage accessors.
PvSysvarLink accTestRow(short type, void *storage)
{
    // The row carries nothing but the storage pointer, the type and the writable and not-saved
    // marks. The storage is borrowed, so it has to outlive the row and be as wide as the accessor
    // expects: one short for RTSHORT, three doubles for the hatch origin.
    return PvSysvarLink{L"TEST", type,    kSysvarWritable, storage,
                        "",      nullptr, nullptr,         kSysvarNotSaved};
}

// A getter's buffer for a text.
struct AccTextBuffer
{
    // Getters get a bare pointer and no length, so the buffer has to hold the longest text read
    // here: the 2048 characters of MODEMACRO and the terminator.
    wchar_t text[2049] = {};
};

// Restores the user-preference record at the end of a test.
struct AccPreferenceScope
{
    // The copy is taken when the scope is constructed, so the scope has to stand before the test's
    // first write to the preferences.
    TavoUserPreference saved = tavoGetUserPreference();

    // The function returns a reference to the one record, so this assignment puts all its fields
    // back, also when a failed ASSERT leaves the test early.
    ~AccPreferenceScope() { tavoGetUserPreference() = saved; }
};

// A user interaction that counts the re-reads of the running object snaps.
class AccSnapInteraction : public TavoUserInteraction
{
public:
    void restoreOSnapMode() override { ++restores; }

    int restores = 0;
};

// An active document whose user interaction is the counting one.
class AccInteractiveDocument : public PvTestActiveDocument
{
public:
    // Hands out a member, so the pointer is good only as long as the document lives.
    TavoUserInteraction *userInteraction() override { return &interaction; }

    AccSnapInteraction interaction;
};

// Graphics that record the cursor redraws and the invalidations.
class AccRecordingGraphics : public TavoGraphics
{
public:
    void invalidateCursor() override { ++cursorRedraws; }

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        // Kept in call order with all arguments, so a test can check how often a setter
        // invalidated as well as what it asked for.
        invalidations.push_back({level, allViewports, regenerate});
    }

    struct Invalidation
    {
        int level;
        bool allViewports;
        bool regenerate;
    };

    int cursorRedraws = 0;
    std::vector<Invalidation> invalidations;
};

// A pickfirst process that records its actions.
class AccPickfirst : public TavoPickfirstProc
{
public:
    // Only borrows the vector, so the test can still read the actions after the object itself has
    // been handed to the document context.
    explicit AccPickfirst(std::vector<int> *actions) : m_actions(actions) {}

    bool doAction(int action) override
    {
        m_actions->push_back(action);
        // Reports success for whatever action comes, so the caller sees the action as done.
        return true;
    }

private:
    std::vector<int> *m_actions;
};

} // namespace

// --- storage

TEST(PvSysvarAccessors, StorageSettersRefuseValuesOutsideTheirOwnLimits)
{
    // The flag taken stands for two results at once: what the setter returns and whether the
    // stored value is replaced.
    struct Case
    {
        const char *name;
        PvAccessor setter;
        short value;
        bool taken;
    };

    // Several limits are tried from both sides: 255 is taken and 256 refused for GRIPCOLOR, 100
    // and 101 for SELECTIONAREAOPACITY, 90 and 91 for XFADECTL, 70 and 71 for ACISOUTVER.
    // ACISOUTVER 15 is refused although it lies between values that are taken.
    const Case cases[] = {
            {"GRIPCOLOR 0", ktSetGRIPCOLOR, 0, false},
            {"GRIPCOLOR 256", ktSetGRIPCOLOR, 256, false},
            {"GRIPCOLOR 255", ktSetGRIPCOLOR, 255, true},
            {"GRIPHOT -1", ktSetGRIPHOT, -1, false},
            {"GRIPSIZE 1", ktSetGRIPSIZE, 1, true},
            {"SELECTIONAREAOPACITY 100", ktSetSELECTIONAREAOPACITY, 100, true},
            {"SELECTIONAREAOPACITY 101", ktSetSELECTIONAREAOPACITY, 101, false},
            {"XFADECTL 90", ktSetXFADECTL, 90, true},
            {"XFADECTL 91", ktSetXFADECTL, 91, false},
            {"XFADECTL -1", ktSetXFADECTL, -1, false},
            {"GRIPS 2", ktSetGRIPS, 2, false},
            {"ZOOMWHEEL -1", ktSetZOOMWHEEL, -1, false},
            {"MBUTTONPAN 0", ktSetMBUTTONPAN, 0, true},
            {"ACISOUTVER 70", ktSetACISOUTVER, 70, true},
            {"ACISOUTVER 71", ktSetACISOUTVER, 71, false},
            {"ACISOUTVER 0", ktSetACISOUTVER, 0, false},
            {"ACISOUTVER 15", ktSetACISOUTVER, 15, false}, // a version no modeller writes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case uses 7, so a store that was left alone can be told from one that was written.
        short stored = 7;
        const PvSysvarLink row = accTestRow(RTSHORT, &stored);
        // Accessors take their value through a plain void pointer, so the const table entry is
        // copied into a local first.
        short value = c.value;
        EXPECT_EQ(c.setter(RTSHORT, &row, &value), c.taken);
        // A refusal must not touch the store: after GRIPCOLOR 256 the 7 is still there, after
        // GRIPCOLOR 255 it is 255.
        EXPECT_EQ(stored, c.taken ? c.value : 7);
    }
}

TEST(PvSysvarAccessors, StorageAccessorsFailWithoutStorageOrValue)
{
    // A row without storage: nothing to read or write.
    const PvSysvarLink bare = accTestRow(RTSHORT, nullptr);
    short value = 5;
    EXPECT_FALSE(ktGetGRIPSIZE(RTSHORT, &bare, &value));
    EXPECT_FALSE(ktSetGRIPSIZE(RTSHORT, &bare, &value));
    // The accessor's parameter is not const, hence the cast. A literal may be passed this way only
    // because a setter reads its value and does not write to it.
    EXPECT_FALSE(ktSetMTEXTED(RTSTR, &bare, const_cast<wchar_t *>(L"x")));

    short stored = 3;
    const PvSysvarLink row = accTestRow(RTSHORT, &stored);
    // The storage is there this time and the value is missing. The getter below then has to find
    // the 3 still in place.
    EXPECT_FALSE(ktSetCOPYMODE(RTSHORT, &row, nullptr));
    EXPECT_TRUE(ktGetCOPYMODE(RTSHORT, &row, &value));
    EXPECT_EQ(value, 3);
}

TEST(PvSysvarAccessors, DonutOuterDiameterRefusesAlmostZero)
{
    // Refusal goes by closeness to zero and not by sign: -1e-10 is refused, while -2e-10, just as
    // negative, is taken and stored unchanged.
    double stored = 1.0;
    const PvSysvarLink row = accTestRow(RTREAL, &stored);
    double value = -1e-10;
    EXPECT_FALSE(ktSetDONUTOD(RTREAL, &row, &value));
    value = -2e-10;
    EXPECT_TRUE(ktSetDONUTOD(RTREAL, &row, &value));
    EXPECT_EQ(stored, -2e-10);
}

TEST(PvSysvarAccessors, AcisOutVerRefusesSeventyOneThatItsRangeAdmits)
{
    PvSysvarMapsScope maps;
    const PvSysvarLink *row = tavoFindSysvarData(L"ACISOUTVER");
    ASSERT_NE(row, nullptr);
    // This row writes a global that outlives the test, so its former value is kept and put back at
    // the end.
    const short former = g_seACISOUTVER;
    const resbuf seventyOne = sysvarTestShort(71);
    // The answer 0 means within range. As the row's range lets 71 through, the RTERROR of the next
    // step has to come from the setter itself.
    EXPECT_EQ(TavoSysvarUtility::checkRange(&seventyOne, row->range), 0);
    EXPECT_EQ(tavoSetSysvar(row, &seventyOne), RTERROR);
    EXPECT_EQ(g_seACISOUTVER, former);
    // A value both checks accept shows that the row does reach the global.
    const resbuf forty = sysvarTestShort(40);
    EXPECT_EQ(tavoSetSysvar(row, &forty), RTNORM);
    EXPECT_EQ(g_seACISOUTVER, 40);
    g_seACISOUTVER = former;
}

TEST(PvSysvarAccessors, HatchOriginKeepsAZeroThirdCoordinate)
{
    // The three sevens show which coordinates the setter writes: the third has to become 0.0,
    // neither staying 7.0 nor taking the 9.0 that is passed in.
    double stored[3] = {7.0, 7.0, 7.0};
    const PvSysvarLink row = accTestRow(RTPOINT, stored);
    double point[3] = {3.0, 4.0, 9.0};
    ASSERT_TRUE(ktSetHPORIGIN(RTPOINT, &row, point));
    EXPECT_EQ(stored[0], 3.0);
    EXPECT_EQ(stored[1], 4.0);
    EXPECT_EQ(stored[2], 0.0);
    // The -1.0 is a mark that shows whether the getter writes a third double.
    double read[3] = {0.0, 0.0, -1.0};
    ASSERT_TRUE(ktGetHPORIGIN(RTPOINT, &row, read));
    EXPECT_EQ(read[0], 3.0);
    EXPECT_EQ(read[1], 4.0);
    EXPECT_EQ(read[2], -1.0); // a 2D point: the third double is not the getter's
}

TEST(PvSysvarAccessors, JigAndEditorTextsAreCutToTheirStores)
{
    // Eleven places are ten characters and the terminator, so of the twenty characters written
    // below only 0123456789 stay. The call still succeeds, since cutting is no failure here.
    wchar_t jig[11] = L"abc";
    const PvSysvarLink jigRow = accTestRow(RTSTR, jig);
    AccTextBuffer read;
    ASSERT_TRUE(ktGetMTJIGSTRING(RTSTR, &jigRow, read.text));
    EXPECT_STREQ(read.text, L"abc");
    // Reading must leave the store as it was.
    EXPECT_STREQ(jig, L"abc");
    ASSERT_TRUE(ktSetMTJIGSTRING(RTSTR, &jigRow, const_cast<wchar_t *>(L"0123456789ABCDEFGHIJ")));
    EXPECT_STREQ(jig, L"0123456789");

    wchar_t editor[260] = {};
    const PvSysvarLink editorRow = accTestRow(RTSTR, editor);
    // 300 characters meet a store of 260 places: 259 are kept and the last place takes the
    // terminator.
    const std::wstring longName(300, L'e');
    ASSERT_TRUE(ktSetMTEXTED(RTSTR, &editorRow, const_cast<wchar_t *>(longName.c_str())));
    EXPECT_EQ(std::wstring(editor), std::wstring(259, L'e'));
    EXPECT_FALSE(ktSetMTEXTED(RTSTR, &editorRow, nullptr));
}

TEST(PvSysvarAccessors, BoundedTextStoresRefuseWhatDoesNotFit)
{
    // The capacity counts places, terminator included, so a store of 260 takes texts of up to 259
    // characters.
    struct Case
    {
        const char *name;
        PvAccessor setter;
        PvAccessor getter;
        size_t capacity;
    };

    const Case cases[] = {
            {"SAVEFILEPATH", ktSetSAVEFILEPATH, ktGetSAVEFILEPATH, 260},
            {"MODEMACRO", ktSetMODEMACRO, ktGetMODEMACRO, 2049},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wchar_t> store(c.capacity, L'\0');
        // A one-letter text stands in the store beforehand, so that a refused write can be seen to
        // have changed nothing.
        store[0] = L'k';
        const PvSysvarLink row = accTestRow(RTSTR, store.data());

        // As many characters as there are places is the shortest text that does not fit, because
        // the terminator has no room. Unlike the jig and editor texts, it is refused whole and not
        // cut.
        const std::wstring tooLong(c.capacity, L'x');
        EXPECT_FALSE(c.setter(RTSTR, &row, const_cast<wchar_t *>(tooLong.c_str())));
        EXPECT_STREQ(store.data(), L"k");
        EXPECT_FALSE(c.setter(RTSTR, &row, nullptr));

        // One character less is the longest text that fits, and it must come back complete.
        const std::wstring fits(c.capacity - 1, L'y');
        ASSERT_TRUE(c.setter(RTSTR, &row, const_cast<wchar_t *>(fits.c_str())));
        AccTextBuffer read;
        ASSERT_TRUE(c.getter(RTSTR, &row, read.text));
        EXPECT_EQ(std::wstring(read.text), fits);
    }

    // A store without a terminator is not read past its end.
    wchar_t refedit[256];
    // All 256 places are filled, so the getter meets the end of the store before any terminator
    // and has to fail.
    std::wmemset(refedit, L'r', 256);
    const PvSysvarLink refeditRow = accTestRow(RTSTR, refedit);
    AccTextBuffer read;
    EXPECT_FALSE(ktGetREFEDITNAME(RTSTR, &refeditRow, read.text));
    // With a terminator in the very last place the same store is valid and yields 255 characters.
    refedit[255] = L'\0';
    EXPECT_TRUE(ktGetREFEDITNAME(RTSTR, &refeditRow, read.text));
    EXPECT_EQ(std::wstring(read.text), std::wstring(255, L'r'));
}

TEST(PvSysvarAccessors, LockedLayerFadingKeepsItsRangeAndNeedsADrawing)
{
    // -91 and 91 are the nearest values outside the range of -90 to 90. The row pointer is null
    // throughout, so these accessors cannot be keeping their value in a row's storage.
    short value = -91;
    EXPECT_FALSE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    value = 91;
    EXPECT_FALSE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    // The two refusals must have left the value at 50, which this test takes as its starting
    // point.
    short read = 0;
    ASSERT_TRUE(ktGetLAYLOCKFADECTL(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 50);

    // Without a drawing there is nothing to fade: success, nothing stored.
    value = -90;
    EXPECT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    ASSERT_TRUE(ktGetLAYLOCKFADECTL(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 50);

    // With a working drawing the same call that stored nothing above now stores -90.
    PvSysvarTestDrawing drawing;
    ASSERT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    ASSERT_TRUE(ktGetLAYLOCKFADECTL(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, -90);
    // Writing the value already stored is a success too.
    EXPECT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    // The test ends on 50, the value its first read expects.
    value = 50;
    EXPECT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
}

// --- the application-variable object

TEST(PvSysvarAccessors, ApplicationVariablesGoThroughTheHostsObject)
{
    PvSysvarTestDrawing drawing;
    AccInteractiveDocument doc;
    // A reference to the host's own object, so its fields show directly what the setters stored,
    // without going through a getter.
    KtDbAppSystemVariables &vars = *drawing.host().appSystemVariables();

    // ATTDIA is kept as a flag: 5 is stored as true and reads back as 1.
    short value = 5;
    ASSERT_TRUE(ktSetATTDIA(RTSHORT, nullptr, &value));
    EXPECT_TRUE(vars.attdia);
    short read = 0;
    ASSERT_TRUE(ktGetATTDIA(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 1);

    // DELOBJ also keeps only whether the value is zero, so 2 becomes 1.
    value = 2;
    ASSERT_TRUE(ktSetDELOBJ(RTSHORT, nullptr, &value));
    EXPECT_EQ(vars.delobj, 1);

    // OSMODE is stored whole, not reduced to a flag: 0x25 is 37 and comes back as 37.
    value = 0x25;
    ASSERT_TRUE(ktSetOSMODE(RTSHORT, nullptr, &value));
    EXPECT_EQ(vars.osmode, 0x25);
    // Writing OSMODE must also make the active document's user interaction re-read the running
    // snaps, exactly once. Without that call the interaction would not learn of the new mode.
    EXPECT_EQ(doc.interaction.restores, 1);
    ASSERT_TRUE(ktGetOSMODE(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 0x25);
}

TEST(PvSysvarAccessors, ApplicationVariablesFailWithoutHostServices)
{
    // The services pointer is global, so it is saved before being cleared and put back at the end,
    // where the tests that follow need it.
    KtDbHostApplicationServices *saved = s_pServices;
    (void)ktdbSetHostApplicationServices(nullptr);
    const PvAccessor accessors[] = {ktGetATTREQ,    ktSetATTREQ,    ktGetCOORDS,  ktSetCOORDS,
                                    ktGetPICKSTYLE, ktSetPICKSTYLE, ktGetHPASSOC, ktSetHPASSOC};
    for (PvAccessor accessor : accessors) {
        // 1 is an ordinary value for a short variable, so the failure has to come from the absent
        // services, for getters and setters alike.
        short value = 1;
        EXPECT_FALSE(accessor(RTSHORT, nullptr, &value));
    }
    (void)ktdbSetHostApplicationServices(saved);
}

// --- the user preferences

TEST(PvSysvarAccessors, AutosnapWithPolarTrackingSwitchesOrthoOff)
{
    AccPreferenceScope preferences;
    PvSysvarTestDrawing drawing;
    // ORTHOMODE has to be on at the start, or the later switch to off would prove nothing.
    ASSERT_EQ(drawing.database()->setOrthomode(true), Tavo::eOk);

    // 55 is 32 + 16 + 4 + 2 + 1, so this write must leave ORTHOMODE on.
    short value = 55; // no bit 8
    ASSERT_TRUE(ktSetAUTOSNAP(RTSHORT, nullptr, &value));
    EXPECT_TRUE(drawing.database()->orthomode());
    EXPECT_EQ(tavoGetUserPreference().AUTOSNAP, 55);

    // 8 is the polar tracking bit alone. The setter then changes two places: the preference record
    // takes the 8 and the working database loses ORTHOMODE.
    value = 8;
    ASSERT_TRUE(ktSetAUTOSNAP(RTSHORT, nullptr, &value));
    EXPECT_FALSE(drawing.database()->orthomode());
    short read = 0;
    ASSERT_TRUE(ktGetAUTOSNAP(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 8);
}

TEST(PvSysvarAccessors, PolarAnglesTextOfTwoHundredFiftyIsRefused)
{
    AccPreferenceScope preferences;
    // A known text goes in first, so the refusals below can be shown to leave it in place.
    ASSERT_TRUE(ktSetPOLARADDANG(RTSTR, nullptr, const_cast<wchar_t *>(L"15;30")));

    const std::wstring tooLong(250, L'9');
    EXPECT_FALSE(ktSetPOLARADDANG(RTSTR, nullptr, const_cast<wchar_t *>(tooLong.c_str())));
    EXPECT_FALSE(ktSetPOLARADDANG(RTSTR, nullptr, nullptr));
    AccTextBuffer read;
    ASSERT_TRUE(ktGetPOLARADDANG(RTSTR, nullptr, read.text));
    EXPECT_STREQ(read.text, L"15;30");

    // 249 characters is the longest text taken, one less than the length refused above.
    const std::wstring fits(249, L'9');
    ASSERT_TRUE(ktSetPOLARADDANG(RTSTR, nullptr, const_cast<wchar_t *>(fits.c_str())));
    EXPECT_EQ(std::wstring(tavoGetUserPreference().POLARADDANG), fits);

    // A null value pointer fails in both directions, before anything is read or written through
    // it.
    EXPECT_FALSE(ktSetEXPERT(RTSHORT, nullptr, nullptr));
    EXPECT_FALSE(ktGetEXPERT(RTSHORT, nullptr, nullptr));
}

// --- the active document

TEST(PvSysvarAccessors, DocumentVariablesFailWithoutADocument)
{
    // The test rests on no document being active. It stops here if one is, since the readers below
    // could then succeed.
    ASSERT_EQ(GetTavoAppCtxActiveDocData(), nullptr);
    const PvAccessor readers[] = {ktGetAREA,       ktGetCIRCLERAD, ktGetPERIMETER, ktGetDBMOD,
                                  ktGetTSPACETYPE, ktGetLASTANGLE, ktGetCMDECHO};
    for (PvAccessor reader : readers) {
        // Three zeroed doubles are large enough for whatever these readers might write, be it a
        // short or a real.
        double value[3] = {};
        EXPECT_FALSE(reader(RTREAL, nullptr, value));
    }
    AccTextBuffer read;
    EXPECT_FALSE(ktGetINSNAME(RTSTR, nullptr, read.text));
    // A plausible radius, so the refusal can only come from the absent document.
    double radius = 2.0;
    EXPECT_FALSE(ktSetCIRCLERAD(RTREAL, nullptr, &radius));
}

TEST(PvSysvarAccessors, AreaWithNoDocumentFailsThroughTheTable)
{
    PvSysvarMapsScope maps;
    const PvSysvarLink *area = tavoFindSysvarData(L"AREA");
    ASSERT_NE(area, nullptr);
    // The zeroed resbuf is used for both reads; the first fails and the second has to fill it.
    resbuf rb{};
    EXPECT_EQ(tavoGetSysvar(area, &rb, false), RTERROR);

    // Constructing this object makes a document active, so the very row that failed above now
    // succeeds.
    PvTestActiveDocument doc;
    doc.data._area = 12.5;
    ASSERT_EQ(tavoGetSysvar(area, &rb, false), RTNORM);
    EXPECT_EQ(rb.resval.rreal, 12.5);
}

TEST(PvSysvarAccessors, TextSpacingTypeAndFactorAreKeptApart)
{
    PvTestActiveDocument doc;
    // The factor gets a known value first, because writing the type must not disturb it. The
    // reverse is checked after the factor is written.
    doc.data._tspaceFac = 1.0;
    short type = 2;
    ASSERT_TRUE(ktSetTSPACETYPE(RTSHORT, nullptr, &type));
    EXPECT_EQ(doc.data._tspaceFac, 1.0);
    double factor = 1.5;
    ASSERT_TRUE(ktSetTSPACEFAC(RTREAL, nullptr, &factor));
    EXPECT_EQ(doc.data._tspaceType, 2);

    // Zero is refused by both setters, and the last valid pair, 2 and 1.5, has to stay.
    type = 0;
    EXPECT_FALSE(ktSetTSPACETYPE(RTSHORT, nullptr, &type));
    factor = 0.0;
    EXPECT_FALSE(ktSetTSPACEFAC(RTREAL, nullptr, &factor));
    EXPECT_EQ(doc.data._tspaceType, 2);
    EXPECT_EQ(doc.data._tspaceFac, 1.5);
}

TEST(PvSysvarAccessors, ShapeAndBlockNamesOfTheDocument)
{
    PvTestActiveDocument doc;
    AccTextBuffer read;
    // As long as no shape name has been given the read fails, while the block name further down
    // reads as an empty text in the same state. An empty shape name is refused as well.
    EXPECT_FALSE(ktGetSHPNAME(RTSTR, nullptr, read.text));
    EXPECT_FALSE(ktSetSHPNAME(RTSTR, nullptr, const_cast<wchar_t *>(L"")));
    ASSERT_TRUE(ktSetSHPNAME(RTSTR, nullptr, const_cast<wchar_t *>(L"Box")));
    // The same name in other case keeps the spelling first given.
    ASSERT_TRUE(ktSetSHPNAME(RTSTR, nullptr, const_cast<wchar_t *>(L"BOX")));
    // The write in capitals succeeded without replacing the stored text, so the first spelling
    // comes back.
    ASSERT_TRUE(ktGetSHPNAME(RTSTR, nullptr, read.text));
    EXPECT_STREQ(read.text, L"Box");

    ASSERT_TRUE(ktGetINSNAME(RTSTR, nullptr, read.text));
    EXPECT_STREQ(read.text, L"");
    ASSERT_TRUE(ktSetINSNAME(RTSTR, nullptr, const_cast<wchar_t *>(L"Door")));
    ASSERT_TRUE(ktGetINSNAME(RTSTR, nullptr, read.text));
    EXPECT_STREQ(read.text, L"Door");

    // The document keeps this as a flag, so 4 is stored as 1.
    short flag = 4;
    ASSERT_TRUE(ktSetISLASTCMDPT(RTSHORT, nullptr, &flag));
    EXPECT_EQ(doc.data._currentLastX().isLastCmdPt, 1);
}

// --- the working database

TEST(PvSysvarAccessors, DatabaseVariablesNeedAWorkingDatabase)
{
    // Without host services there is no working database to reach. The pointer is global and is
    // put back before the second half of the test.
    KtDbHostApplicationServices *saved = s_pServices;
    (void)ktdbSetHostApplicationServices(nullptr);
    short value = 1;
    EXPECT_FALSE(ktGetTILEMODE(RTSHORT, nullptr, &value));
    EXPECT_FALSE(ktSetTILEMODE(RTSHORT, nullptr, &value));
    EXPECT_FALSE(ktSetLWDISPLAY(RTSHORT, nullptr, &value));
    double angle = 1.0;
    EXPECT_FALSE(ktSetANGBASE(RTREAL, nullptr, &angle));
    // Text quality has nowhere to go and still succeeds.
    value = 77;
    // The getter reports success and leaves the caller's buffer alone, so the 77 put there
    // beforehand is still to be seen. A caller cannot tell from the result that nothing was read.
    EXPECT_TRUE(ktGetTEXTQLTY(RTSHORT, nullptr, &value));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(ktSetTEXTQLTY(RTSHORT, nullptr, &value));
    (void)ktdbSetHostApplicationServices(saved);

    // From here on there is a working database, and the same accessors have something to act on.
    PvSysvarTestDrawing drawing;
    // The working drawing switches spaces through the application; the setter reports the
    // database's answer.
    value = 0;
    EXPECT_TRUE(ktSetTILEMODE(RTSHORT, nullptr, &value));
    ASSERT_TRUE(ktGetTILEMODE(RTSHORT, nullptr, &value));
    // Compared with what the database says and not with the 0 passed in, since the setter's
    // success does not by itself prove that the space was switched.
    EXPECT_EQ(value, drawing.database()->tilemode() ? 1 : 0);
    value = 30;
    ASSERT_TRUE(ktSetTEXTQLTY(RTSHORT, nullptr, &value));
    // Cleared before the read, so the 30 has to come from the database and not from the variable's
    // old content.
    value = 0;
    ASSERT_TRUE(ktGetTEXTQLTY(RTSHORT, nullptr, &value));
    EXPECT_EQ(value, 30);
}

TEST(PvSysvarAccessors, DatabaseSettersAnswerFalseWhenTheDrawingRefuses)
{
    // Another context holds the drawing's write lock, so the header refuses every change.
    static int owner = 0;
    // These two integers only lend their addresses, which serve as two distinct lock contexts;
    // their values are not used.
    static int other = 0;
    // Declared before the drawing and so destroyed after it, because the drawing's database holds
    // a pointer to this lock.
    KtDbLock lock;
    PvSysvarTestDrawing drawing;
    KtDbDatabase *db = drawing.database();
    KtDbSystemInternals::getImpDatabase(db)->setLock(&lock);

    // Puts the current context back to null on every way out, also after a failed ASSERT.
    // Otherwise later tests would run in a context whose lock is gone.
    struct ContextScope
    {
        ~ContextScope() { KtDbLockImp::setCurContext(nullptr); }
    } contextScope;

    // The order matters: the write lock is taken while owner is the current context, and only then
    // does other become current, which makes every later change one by an outsider.
    KtDbLockImp::setCurContext(&owner);
    ASSERT_EQ(lock.beginLocked(KtAp::kDocLockWrite, L"EDIT", false), Tavo::eOk);
    KtDbLockImp::setCurContext(&other);

    // Each value written below differs from the one kept here, because writing an equal value
    // could succeed without touching the header.
    const double formerAngle = db->angbase();
    const int formerDecimals = db->dimadec();
    const bool formerDisplay = db->lineWeightDisplay();
    double angle = formerAngle + 1.0;
    EXPECT_FALSE(ktSetANGBASE(RTREAL, nullptr, &angle));
    short decimals = static_cast<short>(formerDecimals + 1);
    EXPECT_FALSE(ktSetDIMADEC(RTSHORT, nullptr, &decimals));
    short display = formerDisplay ? 0 : 1;
    EXPECT_FALSE(ktSetLWDISPLAY(RTSHORT, nullptr, &display));
    EXPECT_EQ(db->angbase(), formerAngle);
    EXPECT_EQ(db->dimadec(), formerDecimals);
    EXPECT_EQ(db->lineWeightDisplay(), formerDisplay);

    // Polar tracking is refused while the drawing keeps ORTHOMODE on; with ORTHOMODE off there
    // is nothing to switch.
    AccPreferenceScope preferences;
    // Set directly in the record and not through the setter, to start from a known state without
    // bit 8.
    tavoGetUserPreference().AUTOSNAP = 55;
    // 8 | 55 is 63: the only bit that changes is that of polar tracking.
    short snap = 8 | 55;
    // ORTHOMODE can be changed only in the owner's context, so the test steps into it for this one
    // write and then back out.
    KtDbLockImp::setCurContext(&owner);
    ASSERT_EQ(db->setOrthomode(true), Tavo::eOk);
    KtDbLockImp::setCurContext(&other);
    EXPECT_FALSE(ktSetAUTOSNAP(RTSHORT, nullptr, &snap));
    EXPECT_TRUE(db->orthomode());
    // The preference keeps 55, so the setter must not store the new value once switching ORTHOMODE
    // off has failed.
    EXPECT_EQ(tavoGetUserPreference().AUTOSNAP, 55);
    // 54 is 32 + 16 + 4 + 2 and lacks bit 8, so the setter has no reason to touch the drawing and
    // succeeds in spite of the lock.
    snap = 54;
    EXPECT_TRUE(ktSetAUTOSNAP(RTSHORT, nullptr, &snap));
    KtDbLockImp::setCurContext(&owner);
    ASSERT_EQ(db->setOrthomode(false), Tavo::eOk);
    KtDbLockImp::setCurContext(&other);
    // ORTHOMODE is off by now, so even with bit 8 set no header write is needed and the preference
    // is stored.
    snap = 8;
    EXPECT_TRUE(ktSetAUTOSNAP(RTSHORT, nullptr, &snap));
    EXPECT_EQ(tavoGetUserPreference().AUTOSNAP, 8);

    // The same angle that was refused above is taken in the owner's context, which shows that the
    // lock and not the value caused the refusal.
    KtDbLockImp::setCurContext(&owner);
    EXPECT_TRUE(ktSetANGBASE(RTREAL, nullptr, &angle));
    EXPECT_EQ(db->angbase(), angle);
    // The lock is ended in the context that began it, and then taken off the database.
    EXPECT_EQ(lock.endLocked(), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db)->setLock(nullptr);
}

// --- not available

TEST(PvSysvarAccessors, UnavailableVariablesFailBothWays)
{
    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    for (const wchar_t *name : {L"USERS1", L"USERS5", L"LOCALE", L"INSUNITSDEFTARGET"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const PvSysvarLink *row = tavoFindSysvarData(name);
        ASSERT_NE(row, nullptr);
        resbuf rb{};
        EXPECT_EQ(tavoGetSysvar(row, &rb, false), RTERROR);
        // A failed read may still leave a text in the result. If it does, the text has to be
        // empty, and it is the caller's to free.
        if (rb.restype == RTSTR) {
            ASSERT_NE(rb.resval.rstring, nullptr);
            EXPECT_STREQ(rb.resval.rstring, L"");
            void *text = rb.resval.rstring;
            ktutDelBuffer(text);
        }
        // Only writable rows go on to the write check; the read check above holds for the
        // read-only ones too.
        if (row->flags & kSysvarReadOnly)
            continue;
        resbuf text{};
        text.restype = RTSTR;
        text.resval.rstring = const_cast<wchar_t *>(L"x");
        const resbuf number = sysvarTestShort(1);
        // The value is chosen by the row's own type, so a mismatch of types cannot be the reason
        // for the refusal.
        EXPECT_EQ(tavoSetSysvar(row, row->type == RTSTR ? &text : &number), RTERROR);
    }
}

// --- the accessors no row names

TEST(PvSysvarAccessors, UnlistedAccessorsKeepTheirFixedAnswers)
{
    // A long variable is passed as a 32-bit integer, not as a short. No drawing is set up here, so
    // the 4 is an answer that depends on none.
    std::int32_t units = 0;
    ASSERT_TRUE(ktGetINSUNITS(RTLONG, nullptr, &units));
    EXPECT_EQ(units, 4);
    EXPECT_FALSE(ktSetINSUNITS(RTLONG, nullptr, &units));
    short target = 1;
    EXPECT_FALSE(ktGetINSUNITSDEFTARGET(RTSHORT, nullptr, &target));
    EXPECT_FALSE(ktSetINSUNITSDEFTARGET(RTSHORT, nullptr, &target));

    // This pair has another shape than the accessors above: it takes just a pointer to a double
    // and returns an error status, with Tavo::eOk for success.
    double distance = 2.5;
    ASSERT_EQ(ktSetOFFSETDIST(&distance), Tavo::eOk);
    // Cleared so that the 2.5 has to come from where the setter put it.
    distance = 0.0;
    ASSERT_EQ(ktGetOFFSETDIST(&distance), Tavo::eOk);
    EXPECT_EQ(distance, 2.5);
    EXPECT_EQ(ktGetOFFSETDIST(nullptr), Tavo::eNullPtr);
}

TEST(PvSysvarAccessors, SymbolTableRecordTakesANewName)
{
    PvSysvarTestDrawing drawing;
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(drawing.database()->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Walls"), Tavo::eOk);
    KtDbObjectId id;
    // Adding the record fills in its id. From then on it belongs to the table, so it is closed and
    // not deleted.
    ASSERT_EQ(table->add(id, layer), Tavo::eOk);
    (void)layer->close();
    (void)table->close();

    // The id is all the setter gets, so it has to open the record itself. That is why both record
    // and table are closed before this call.
    EXPECT_FALSE(ktSetSymbolTableRecordName(id, nullptr));
    ASSERT_TRUE(ktSetSymbolTableRecordName(id, L"Doors"));
    KtDbLayerTable *reader = nullptr;
    ASSERT_EQ(drawing.database()->getLayerTable(reader, KtDb::kForRead), Tavo::eOk);
    // The new name is present and the old one gone: the record was renamed, not copied.
    EXPECT_TRUE(reader->has(L"Doors"));
    EXPECT_FALSE(reader->has(L"Walls"));
    (void)reader->close();

    // The layer table itself is no record.
    EXPECT_FALSE(ktSetSymbolTableRecordName(drawing.database()->layerTableId(), L"X"));
}

// --- accessors that reach the active document context and its graphics

class PvSysvarAccessorsShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc = shell.addDocument();
        doc->view->graphics = &graphics;
        doc->GetTavoDocContext()->setPickfirstProc(new AccPickfirst(&pickfirstActions));
        // Adding the document has to make its context the active one, as the accessors start from
        // there. A fatal failure here keeps the test body from running.
        ASSERT_EQ(GetTavoAppCtxActiveDocContext(), doc->GetTavoDocContext());
    }

    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    AccRecordingGraphics graphics;
    std::vector<int> pickfirstActions;
};

TEST_F(PvSysvarAccessorsShell, PickfirstClearsTheSetOnlyWhenItChanges)
{
    short stored = 1;
    const PvSysvarLink row = accTestRow(RTSHORT, &stored);
    // The store already holds 1, so this write succeeds without any action on the selection.
    short value = 1;
    ASSERT_TRUE(ktSetPICKFIRST(RTSHORT, &row, &value));
    EXPECT_TRUE(pickfirstActions.empty());
    // 2 is refused and must not clear the set either; the final comparison would show an extra
    // action.
    value = 2;
    EXPECT_FALSE(ktSetPICKFIRST(RTSHORT, &row, &value));
    // Going from 1 to 0 is the one real change, so exactly one clear is recorded over the whole
    // test.
    value = 0;
    ASSERT_TRUE(ktSetPICKFIRST(RTSHORT, &row, &value));
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(pickfirstActions, std::vector<int>{TavoPickfirstProc::kClear});
}

TEST_F(PvSysvarAccessorsShell, CommandEchoIsAFlagOfTheContext)
{
    // Echo is on in a new context, before anything has been written.
    short read = 0;
    ASSERT_TRUE(ktGetCMDECHO(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 1);
    short value = 0;
    ASSERT_TRUE(ktSetCMDECHO(RTSHORT, nullptr, &value));
    EXPECT_FALSE(doc->GetTavoDocContext()->cmdEcho());
    // Every non-zero value means on, so 3 reads back as 1.
    value = 3;
    ASSERT_TRUE(ktSetCMDECHO(RTSHORT, nullptr, &value));
    ASSERT_TRUE(ktGetCMDECHO(RTSHORT, nullptr, &read));
    EXPECT_EQ(read, 1);
}

TEST_F(PvSysvarAccessorsShell, CursorSizeAndLineweightDisplayRedrawTheGraphics)
{
    PvSysvarTestDrawing drawing;
    // The size is kept by the host's variables while the redraw goes to the document's graphics,
    // so this needs both the drawing and the fixture's document.
    short value = 20;
    ASSERT_TRUE(ktSetCURSORSIZE(RTSHORT, nullptr, &value));
    EXPECT_EQ(drawing.host().appSystemVariables()->cursorsize, 20);
    EXPECT_EQ(graphics.cursorRedraws, 1);

    // The starting setting is not assumed. If the display is on, 5 is another way of writing on;
    // if it is off, 0 is written. In both cases nothing changes and nothing may be invalidated.
    const short current = drawing.database()->lineWeightDisplay() ? 1 : 0;
    value = current ? 5 : 0; // the same setting, as value != 0
    ASSERT_TRUE(ktSetLWDISPLAY(RTSHORT, nullptr, &value));
    EXPECT_TRUE(graphics.invalidations.empty());
    // The opposite setting is a real change. It invalidates once, at level 2, for the one viewport
    // and without regeneration.
    value = current ? 0 : 1;
    ASSERT_TRUE(ktSetLWDISPLAY(RTSHORT, nullptr, &value));
    EXPECT_EQ(drawing.database()->lineWeightDisplay(), !current);
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    EXPECT_EQ(graphics.invalidations[0].level, 2);
    EXPECT_FALSE(graphics.invalidations[0].allViewports);
    EXPECT_FALSE(graphics.invalidations[0].regenerate);
}

TEST_F(PvSysvarAccessorsShell, NewLockedLayerFadingRegeneratesOnlyWithALockedLayer)
{
    PvSysvarTestDrawing drawing;
    // The drawing has no locked layer yet, so the value is stored without any work for the
    // graphics.
    short value = 20;
    ASSERT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    EXPECT_TRUE(graphics.invalidations.empty());

    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(drawing.database()->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Locked"), Tavo::eOk);
    // A single locked layer is enough to make a later change of the value matter.
    layer->setIsLocked(true);
    ASSERT_EQ(table->add(layer), Tavo::eOk);
    (void)layer->close();
    (void)table->close();

    // An equal value changes nothing.
    ASSERT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    EXPECT_TRUE(graphics.invalidations.empty());
    // 50 differs from the 20 in place and there is now a locked layer to redraw, so one
    // invalidation follows, at level 4 where the lineweight display uses 2.
    value = 50;
    ASSERT_TRUE(ktSetLAYLOCKFADECTL(RTSHORT, nullptr, &value));
    ASSERT_EQ(graphics.invalidations.size(), 1u);
    EXPECT_EQ(graphics.invalidations[0].level, 4);
}
