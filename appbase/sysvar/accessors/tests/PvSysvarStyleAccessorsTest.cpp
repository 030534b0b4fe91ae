// Tests of the accessors of the current colour, linetype, layer, lineweight, styles and plot
// styles, over a new drawing.
#include "PvSysvarStyleAccessors.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLock.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMlineStyle.h"
#include "KtDbObjectPointer.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSystemInternals.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

class PvSysvarStyleAccessors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::wmemcpy(m_savedLayerStyle, g_seDEFLPLSTYLE, kSysvarDefLPlStyleSize);
        // The default plot style names live in global arrays and not in the drawing, so a fresh
        // drawing does not reset them. Without this copy and its return in TearDown, a name set by
        // one test would show up in the next.
        std::wmemcpy(m_savedStyle, g_seDEFPLSTYLE, kSysvarDefPlStyleSize);
    }

    void TearDown() override
    {
        std::wmemcpy(g_seDEFLPLSTYLE, m_savedLayerStyle, kSysvarDefLPlStyleSize);
        std::wmemcpy(g_seDEFPLSTYLE, m_savedStyle, kSysvarDefPlStyleSize);
    }

    KtDbDatabase *db() const { return drawing.database(); }

    // Direct access to the header lets a test set up states without going through the accessors it
    // checks, such as the plot style mode.
    KtDbHeaderVar &header() const { return KtDbSystemInternals::getImpDatabase(db())->headerVar(); }

    // The text a getter delivers, or "<false>" when it refuses.
    static std::wstring read(bool (*getter)(short, const PvSysvarLink *, void *))
    {
        wchar_t buffer[2049] = {};
        return getter(RTSTR, nullptr, buffer) ? std::wstring(buffer) : std::wstring(L"<false>");
    }

    static bool write(bool (*setter)(short, const PvSysvarLink *, void *), const wchar_t *text)
    {
        // Accessors take a mutable pointer for reading and writing alike, so the cast is needed.
        // Callers pass literals, which a setter must not modify.
        return setter(RTSTR, nullptr, const_cast<wchar_t *>(text));
    }

    // CELTYPE read through the dispatcher, which sets the translate flag.
    static std::wstring readCeltype(bool translate)
    {
        // The dispatcher hands over an allocated string, which is freed here after copying. A null
        // string is turned into a visible marker, because building a std::wstring from null is
        // undefined.
        resbuf rb{};
        EXPECT_EQ(tavoGetSysvar(sysvarTestRow(L"CELTYPE"), &rb, translate), RTNORM);
        std::wstring text = rb.resval.rstring ? rb.resval.rstring : L"<null>";
        std::free(rb.resval.rstring);
        return text;
    }

    // A new entry of the dictionary dictId holding object; its id.
    static KtDbObjectId addEntry(const KtDbObjectId &dictId, const wchar_t *key, KtDbObject *object)
    {
        // The dictionary is open for writing only until this function returns, so callers can read
        // it through the accessors straight away. The new object remains open after setAt and is
        // closed here, or later attempts to open it could fail.
        KtDbObjectPointer<KtDbDictionary> dict(dictId, KtDb::kForWrite);
        EXPECT_EQ(dict.openStatus(), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(dict->setAt(key, object, id), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addPlotStyle(const wchar_t *name)
    {
        return addEntry(db()->plotStyleNameDictionaryId(), name, new KtDbPlaceHolder);
    }

    PvSysvarTestDrawing drawing;

private:
    wchar_t m_savedLayerStyle[kSysvarDefLPlStyleSize];
    wchar_t m_savedStyle[kSysvarDefPlStyleSize];
};

// Every refused text must leave the colour as it was. Index 3 is the base because none of the
// accepted texts reads back as 3, so a value that was wrongly taken would be seen.
TEST_F(PvSysvarStyleAccessors, ColourTextsSetTheCurrentColourOrFailLeavingIt)
{
    struct Case
    {
        const wchar_t *text;
        const wchar_t *readBack; ///< null: refused, the colour stays index 3
    };

    // Components run from 0 to 255 and may have spaces after the commas. Plain numbers run from 0
    // to 256, where 0 reads back as BYBLOCK and 256 as BYLAYER. Numbers must use the whole text,
    // so "5a" and "5 " fail. The long values are 2^32 and 2^32 + 5, which would look valid if cut
    // to 32 bits before the range check.
    const Case cases[] = {
            {L"rgb:255,0,0", L"RGB:255,0,0"},
            {L"RGB:1, 2, 3", L"RGB:1,2,3"},
            {L"rgb:0,0,0", L"RGB:0,0,0"},
            {L"rgb:256,0,0", nullptr},
            {L"rgb:0,-1,0", nullptr},
            {L"rgb:0,0,4294967296", nullptr}, // would wrap to 0 as an int
            {L"red", L"1"},
            {L"RED", L"1"},
            {L"红", L"1"},
            {L"White", L"7"},
            {L"bylayer", L"BYLAYER"},
            {L"ByBlock", L"BYBLOCK"},
            {L"5", L"5"},
            {L"256", L"BYLAYER"},
            {L"0", L"BYBLOCK"},
            {L"5a", nullptr},
            {L"5 ", nullptr},
            {L"257", nullptr},
            {L"-1", nullptr},
            {L"4294967301", nullptr}, // would wrap to 5 as an int
            {L"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << std::wstring(c.text) << "\"");
        // Setting the base again for each case keeps the cases independent of their order.
        ASSERT_TRUE(write(ktSetCECOLOR, L"3"));
        EXPECT_EQ(write(ktSetCECOLOR, c.text), c.readBack != nullptr);
        EXPECT_EQ(read(ktGetCECOLOR), c.readBack ? c.readBack : L"3");
    }
    ASSERT_TRUE(write(ktSetCECOLOR, L"rgb:10,20,30"));
    EXPECT_EQ(db()->cecolor().colorMethod(), KtCmEntityColor::kByColor);
    // The three components differ, so reading 20 as green also shows that they were not stored in
    // another order.
    EXPECT_EQ(db()->cecolor().green(), 20);
}

// Only the two special names depend on the flag: translated they are upper case, untranslated they
// keep their mixed case. An ordinary linetype such as Continuous reads the same when translated.
TEST_F(PvSysvarStyleAccessors, LinetypeNamesFollowTheTranslateFlag)
{
    EXPECT_EQ(readCeltype(false), L"ByLayer");
    EXPECT_EQ(readCeltype(true), L"BYLAYER");

    ASSERT_TRUE(write(ktSetCELTYPE, L"byblock"));
    EXPECT_EQ(readCeltype(false), L"ByBlock");
    EXPECT_EQ(readCeltype(true), L"BYBLOCK");

    ASSERT_TRUE(write(ktSetCELTYPE, L"continuous"));
    EXPECT_EQ(db()->celtype(), db()->continuousLinetype());
    EXPECT_EQ(readCeltype(true), L"Continuous");

    // A new drawing has no DASHED linetype, and the setter does not load one. Neither this name
    // nor an empty one disturbs the current linetype.
    EXPECT_FALSE(write(ktSetCELTYPE, L"DASHED"));
    EXPECT_FALSE(write(ktSetCELTYPE, L""));
    EXPECT_EQ(db()->celtype(), db()->continuousLinetype());
}

TEST_F(PvSysvarStyleAccessors, LayerIsSetByNameThroughTheHeader)
{
    KtDbObjectId walls;
    {
        // The block closes the layer table before the accessors look up names in it. Once added,
        // the record belongs to the database and is closed, not deleted.
        KtDbObjectPointer<KtDbLayerTable> layers(db()->layerTableId(), KtDb::kForWrite);
        ASSERT_EQ(layers.openStatus(), Tavo::eOk);
        auto *record = new KtDbLayerTableRecord;
        ASSERT_EQ(record->setName(L"Walls"), Tavo::eOk);
        ASSERT_EQ(layers->add(walls, record), Tavo::eOk);
        (void)record->close();
    }
    EXPECT_EQ(read(ktGetCLAYER), L"0");
    // The lookup ignores case, but the getter returns the name as the record stores it, so "walls"
    // reads back as "Walls".
    ASSERT_TRUE(write(ktSetCLAYER, L"walls"));
    EXPECT_EQ(db()->clayer(), walls);
    EXPECT_EQ(read(ktGetCLAYER), L"Walls");
    EXPECT_FALSE(write(ktSetCLAYER, L"Doors"));
    EXPECT_EQ(db()->clayer(), walls);

    // The name is copied only when it fits the buffer with its terminator.
    wchar_t name[8];
    std::wmemset(name, L'x', 8);
    // Walls has five characters and needs six places with its terminator. At size 5 the call fails
    // and leaves the buffer untouched, as the first x shows; at size 6 it fits exactly.
    EXPECT_FALSE(ktGetSymbolTableRecordName(walls, name, 5));
    EXPECT_EQ(name[0], L'x');
    EXPECT_TRUE(ktGetSymbolTableRecordName(walls, name, 6));
    EXPECT_STREQ(name, L"Walls");
    // A null id is a plain failure, so callers need not test for it first.
    EXPECT_FALSE(ktGetSymbolTableRecordName(KtDbObjectId(), name, 8));
    // An object that is no symbol-table record.
    EXPECT_FALSE(ktGetSymbolTableRecordName(db()->namedObjectsDictionaryId(), name, 8));
}

TEST_F(PvSysvarStyleAccessors, StylesAreChosenByTheirDictionaryNames)
{
    EXPECT_EQ(read(ktGetCMLEADERSTYLE), L"Standard");
    EXPECT_EQ(read(ktGetCTABLESTYLE), L"Standard");
    EXPECT_EQ(read(ktGetCMLSTYLE), L"Standard");

    // An unknown name is refused and changes nothing.
    EXPECT_FALSE(write(ktSetCMLEADERSTYLE, L"Callouts"));
    EXPECT_FALSE(write(ktSetCTABLESTYLE, L"Schedule"));
    EXPECT_FALSE(write(ktSetCMLSTYLE, L"Walls"));
    EXPECT_EQ(read(ktGetCMLEADERSTYLE), L"Standard");
    EXPECT_EQ(read(ktGetCTABLESTYLE), L"Standard");
    EXPECT_EQ(read(ktGetCMLSTYLE), L"Standard");

    // The same name was refused above, so the success that follows comes from this new dictionary
    // entry.
    const KtDbObjectId callouts =
            addEntry(db()->mleaderStyleDictionaryId(), L"Callouts", new KtDbMLeaderStyle);
    ASSERT_TRUE(write(ktSetCMLEADERSTYLE, L"Callouts"));
    EXPECT_EQ(db()->mleaderstyle(), callouts);
    EXPECT_EQ(read(ktGetCMLEADERSTYLE), L"Callouts");
    // A multiline style carries a name of its own besides its dictionary key, and both are set to
    // the same text here.
    auto *walls = new KtDbMlineStyle;
    ASSERT_EQ(walls->setName(L"Walls"), Tavo::eOk);
    const KtDbObjectId wallsId = addEntry(db()->mLStyleDictionaryId(), L"Walls", walls);
    ASSERT_TRUE(write(ktSetCMLSTYLE, L"Walls"));
    EXPECT_EQ(db()->cmlstyleID(), wallsId);
    EXPECT_EQ(read(ktGetCMLSTYLE), L"Walls");
    ASSERT_TRUE(write(ktSetCTABLESTYLE, L"Standard"));

    // A style that is not of its class (as a loaded drawing's stay for now) has no name here.
    const KtDbObjectId kept =
            addEntry(db()->mleaderStyleDictionaryId(), L"Kept", new KtDbPlaceHolder);
    // The id goes straight into the header, past the setter. The getter then finds an entry with a
    // name but of the wrong class, and refuses instead of returning "Kept".
    ASSERT_EQ(header().setMLeaderstyle(kept), Tavo::eOk);
    EXPECT_EQ(read(ktGetCMLEADERSTYLE), L"<false>");
}

TEST_F(PvSysvarStyleAccessors, SettersFailWhenTheDatabaseRefusesTheValue)
{
    // The styles are added while the database can still be changed. The names used below therefore
    // exist, and a refusal can only come from the lock.
    auto *walls = new KtDbMlineStyle;
    ASSERT_EQ(walls->setName(L"Walls"), Tavo::eOk);
    (void)addEntry(db()->mLStyleDictionaryId(), L"Walls", walls);
    (void)addEntry(db()->mleaderStyleDictionaryId(), L"Callouts", new KtDbMLeaderStyle);
    const KtCmColor colour = db()->cecolor();
    const KtDbObjectId linetype = db()->celtype(), mlineStyle = db()->cmlstyleID(),
                       mleaderStyle = db()->mleaderstyle();

    // A document lock that the current context does not hold: the header takes no change.
    KtDbLock lock;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db());
    imp->setLock(&lock);
    void *const savedContext = KtDbLockImp::curContext();
    // Only the address of this variable matters: it serves as a context different from the one in
    // force when the lock was attached.
    int otherContext = 0;
    KtDbLockImp::setCurContext(&otherContext);

    struct Case
    {
        const char *name;
        bool (*setter)(short, const PvSysvarLink *, void *);
        const wchar_t *text;
    };

    // Layer 0 and the table style Standard are already current in a new drawing, so a setter has
    // to report the refusal even when the value would not change.
    const Case cases[] = {
            {"CECOLOR", ktSetCECOLOR, L"red"},
            {"CECOLOR true colour", ktSetCECOLOR, L"rgb:1,2,3"},
            {"CELTYPE", ktSetCELTYPE, L"Continuous"},
            {"CLAYER", ktSetCLAYER, L"0"},
            {"CMLSTYLE", ktSetCMLSTYLE, L"Walls"},
            {"CMLEADERSTYLE", ktSetCMLEADERSTYLE, L"Callouts"},
            {"CTABLESTYLE", ktSetCTABLESTYLE, L"Standard"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(write(c.setter, c.text));
    }
    short weight = 50;
    EXPECT_FALSE(ktSetCELWEIGHT(RTSHORT, nullptr, &weight));
    // The context and the lock are put back before the values are compared, because both the lock
    // and the other context are locals that must not stay referenced.
    KtDbLockImp::setCurContext(savedContext);
    imp->setLock(nullptr);

    EXPECT_EQ(db()->cecolor(), colour);
    EXPECT_EQ(db()->celtype(), linetype);
    EXPECT_EQ(db()->cmlstyleID(), mlineStyle);
    EXPECT_EQ(db()->mleaderstyle(), mleaderStyle);
    // No starting weight was saved, so this only checks that the refused 50 did not arrive.
    EXPECT_NE(db()->celweight(), KtDb::kLnWt050);
}

// A true plotStyleMode means colour-dependent plot styles. The getters then answer BYCOLOR
// whatever the stores hold, and the setters refuse even Normal, a name that is accepted in named
// mode.
TEST_F(PvSysvarStyleAccessors, ColourDependentPlotStylesReadByColourAndRefuseNames)
{
    ASSERT_TRUE(db()->plotStyleMode());
    EXPECT_EQ(read(ktGetCPLOTSTYLE), L"BYCOLOR");
    EXPECT_EQ(read(ktGetDEFPLSTYLE), L"BYCOLOR");
    EXPECT_EQ(read(ktGetDEFLPLSTYLE), L"BYCOLOR");
    EXPECT_FALSE(write(ktSetDEFPLSTYLE, L"Normal"));
    EXPECT_FALSE(write(ktSetDEFLPLSTYLE, L"Normal"));
    EXPECT_FALSE(write(ktSetCPLOTSTYLE, L"Normal"));
    // The store still holds its own default, so the BYCOLOR read above was not taken from it.
    EXPECT_STREQ(g_seDEFPLSTYLE, L"BYLAYER");
}

TEST_F(PvSysvarStyleAccessors, NamedPlotStylesReadTheirDictionaryNames)
{
    // Switching the mode off makes the drawing use named plot styles, and the two defaults now
    // come from their global stores.
    ASSERT_EQ(header()._setPlotStyleMode(false), Tavo::eOk);
    EXPECT_EQ(read(ktGetDEFPLSTYLE), L"BYLAYER");
    EXPECT_EQ(read(ktGetDEFLPLSTYLE), L"NORMAL");

    struct Case
    {
        const char *name;
        KtDb::PlotStyleNameType kind;
        const wchar_t *expected;
    };

    const KtDbObjectId draft = addPlotStyle(L"Draft");
    const Case cases[] = {
            {"by layer", KtDb::kPlotStyleNameByLayer, L"ByLayer"},
            {"by block", KtDb::kPlotStyleNameByBlock, L"ByBlock"},
            {"dictionary default", KtDb::kPlotStyleNameIsDictDefault, L"Normal"},
            {"by id", KtDb::kPlotStyleNameById, L"Draft"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The id of Draft is passed for every kind, but only the last kind reads it. The others
        // give their fixed name or the default entry of the dictionary.
        ASSERT_EQ(db()->setCePlotStyleName(c.kind, draft), Tavo::eOk);
        EXPECT_EQ(read(ktGetCPLOTSTYLE), c.expected);
    }
    // CPLOTSTYLE cannot be set by name in this mode either, although Normal is in the dictionary.
    EXPECT_FALSE(write(ktSetCPLOTSTYLE, L"Normal"));
}

TEST_F(PvSysvarStyleAccessors, DefaultPlotStylesTakeDictionaryNamesThatFitTheirStores)
{
    ASSERT_EQ(header()._setPlotStyleMode(false), Tavo::eOk);
    ASSERT_TRUE(write(ktSetDEFPLSTYLE, L"Normal"));
    EXPECT_EQ(read(ktGetDEFPLSTYLE), L"Normal");
    // Each test has a new drawing, so the Draft entry added by another test does not exist here.
    EXPECT_FALSE(write(ktSetDEFPLSTYLE, L"Draft"));

    // 20 characters fit the store of DEFPLSTYLE, 21 do not; DEFLPLSTYLE holds 23.
    const std::wstring twenty(20, L'a'), twentyOne(21, L'b'), twentyThree(23, L'c'),
            twentyFour(24, L'd');
    // All four names are put into the dictionary first, so a refusal below is caused by length and
    // not by an unknown name.
    for (const std::wstring &name : {twenty, twentyOne, twentyThree, twentyFour})
        (void)addPlotStyle(name.c_str());
    ASSERT_TRUE(write(ktSetDEFPLSTYLE, twenty.c_str()));
    EXPECT_EQ(read(ktGetDEFPLSTYLE), twenty);
    // A name that is too long is refused as a whole. It is not cut to fit, and the previous name
    // stays readable.
    EXPECT_FALSE(write(ktSetDEFPLSTYLE, twentyOne.c_str()));
    EXPECT_EQ(read(ktGetDEFPLSTYLE), twenty);
    ASSERT_TRUE(write(ktSetDEFLPLSTYLE, twentyThree.c_str()));
    EXPECT_FALSE(write(ktSetDEFLPLSTYLE, twentyFour.c_str()));
    EXPECT_EQ(read(ktGetDEFLPLSTYLE), twentyThree);
}

// Weights are numbers from a fixed list, so 210 and 71 fail although the neighbouring 211 passes
// for LWDEFAULT. The current weight also accepts -1, which means by layer.
TEST_F(PvSysvarStyleAccessors, LineweightsTakeOnlyStandardValues)
{
    short weight = 50;
    ASSERT_TRUE(ktSetCELWEIGHT(RTSHORT, nullptr, &weight));
    for (short value : {71, 210, -4}) {
        EXPECT_FALSE(ktSetCELWEIGHT(RTSHORT, nullptr, &value)) << value;
        EXPECT_EQ(db()->celweight(), KtDb::kLnWt050);
    }
    weight = -1;
    ASSERT_TRUE(ktSetCELWEIGHT(RTSHORT, nullptr, &weight));
    EXPECT_EQ(db()->celweight(), KtDb::kLnWtByLayer);
    weight = 50;
    ASSERT_TRUE(ktSetCELWEIGHT(RTSHORT, nullptr, &weight));
    // Zero is itself a valid weight but differs from the one set, so reading 50 proves that the
    // getter wrote the variable.
    weight = 0;
    ASSERT_TRUE(ktGetCELWEIGHT(RTSHORT, nullptr, &weight));
    EXPECT_EQ(weight, 50);

    KtDbAppSystemVariables *vars = drawing.host().appSystemVariables();
    // The order matters: 5 comes last and is the value that must survive the refusals in the next
    // loop.
    for (short value : {211, 0, 5})
        EXPECT_TRUE(ktSetLWDEFAULT(RTSHORT, nullptr, &value)) << value;
    // The default must be a real width. By layer (-1) is fine for the current weight but refused
    // here, and so is -3.
    for (short value : {210, 71, -1, -3}) {
        EXPECT_FALSE(ktSetLWDEFAULT(RTSHORT, nullptr, &value)) << value;
        EXPECT_EQ(vars->lwdefault, 5);
    }
    weight = 0;
    ASSERT_TRUE(ktGetLWDEFAULT(RTSHORT, nullptr, &weight));
    EXPECT_EQ(weight, 5);
}

// Records the redraws the lineweight setter asks for.
class PvStyleRedrawGraphics : public TavoGraphics
{
public:
    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        // Each call becomes one entry, so a single string checks the number, order and arguments
        // of the calls. For example, level 2 for one viewport without regeneration gives "2 one;".
        calls += std::to_string(level) + (allViewports ? " all" : " one")
                 + (regenerate ? " regen;" : ";");
    }

    std::string calls;
};

TEST_F(PvSysvarStyleAccessors, ANewDefaultLineweightRedrawsTheActiveGraphics)
{
    PvTestAppShell shell;
    PvTestDwgDoc *doc = shell.addDocument();
    PvStyleRedrawGraphics graphics;
    // The view only borrows this local object, so the pointer is cleared at the end, before the
    // graphics is destroyed and while the shell still exists.
    doc->view->graphics = &graphics;
    KtDbAppSystemVariables *vars = drawing.host().appSystemVariables();
    // The default of a new host is already 25, so the first two values change nothing. 30 is a
    // change and redraws once, and 31 is not a standard weight, so it is refused without a redraw
    // and 30 stays.
    for (short value : {25, 25, 30, 31}) {
        SCOPED_TRACE(value);
        (void)ktSetLWDEFAULT(RTSHORT, nullptr, &value);
    }
    EXPECT_EQ(vars->lwdefault, 30);
    // Only the change from 25 to 30 redraws.
    EXPECT_EQ(graphics.calls, "2 one;");
    doc->view->graphics = nullptr;
}

TEST(PvSysvarStyleAccessorsNoDrawing, EveryAccessorFailsWithoutAWorkingDatabase)
{
    PvSysvarTestDrawing drawing;
    // The drawing itself still exists; only the host no longer names it as the working database,
    // which is where the accessors look for it.
    drawing.host().setWorkingDatabase(nullptr);
    using Accessor = bool (*)(short, const PvSysvarLink *, void *);
    const Accessor texts[] = {ktGetCECOLOR,       ktSetCECOLOR,       ktGetCELTYPE,
                              ktSetCELTYPE,       ktGetCLAYER,        ktSetCLAYER,
                              ktGetCMLEADERSTYLE, ktSetCMLEADERSTYLE, ktGetCMLSTYLE,
                              ktSetCMLSTYLE,      ktGetCPLOTSTYLE,    ktGetCTABLESTYLE,
                              ktSetCTABLESTYLE,   ktGetDEFLPLSTYLE,   ktSetDEFLPLSTYLE,
                              ktGetDEFPLSTYLE,    ktSetDEFPLSTYLE};
    for (Accessor accessor : texts) {
        // The buffer serves getters as output and setters as input, so it is filled anew for each
        // call. Normal is a real plot style name, so those setters do not fail merely for want of
        // a text.
        wchar_t buffer[2049] = L"Normal";
        EXPECT_FALSE(accessor(RTSTR, nullptr, buffer));
    }
    wchar_t buffer[2049] = L"x";
    EXPECT_FALSE(ktGetDEFPLSTYLE(RTSTR, nullptr, buffer));
    // On failure this getter also empties the buffer, so a caller that ignores the result does not
    // see old text.
    EXPECT_STREQ(buffer, L"");
    short weight = 25;
    EXPECT_FALSE(ktGetCELWEIGHT(RTSHORT, nullptr, &weight));
    EXPECT_FALSE(ktSetCELWEIGHT(RTSHORT, nullptr, &weight));
}

} // namespace
