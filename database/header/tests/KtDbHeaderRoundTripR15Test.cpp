// The header variables R2000 and R2004 files keep in dictionary variables: writers and readers,
// the colour and material dictionaries and the drawing properties.
#include "KtDbDatabaseSummaryInfo.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbTableStyle.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "PvDbDictVarTestSupport.h"
#include "PvDbTestHost.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds to the common fixture short calls for the R2000 and R2004 writers and readers, run directly
// on this database's header. The entry points that take a database are covered by the last test.
class HeaderRoundTripR15 : public PvDbDictVarFixture
{
protected:
    void SetUp() override
    {
        PvDbDictVarFixture::SetUp();
        // Class registration lasts for the whole process while SetUp runs for every test, so a
        // static flag limits it to the first run. The hierarchy has to be built after rxInit for
        // the new class to be part of it.
        static bool stylesRegistered = false;
        if (!stylesRegistered) {
            KtDbTableStyle::rxInit();
            ktrxBuildClassHierarchy();
            stylesRegistered = true;
        }
        // Multileader styles are registered by the library's start-up.
        ASSERT_NE(KtDbMLeaderStyle::desc(), nullptr);
    }

    Tavo::ErrorStatus writeR15()
    {
        return KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(&header());
    }

    Tavo::ErrorStatus writeR18()
    {
        return KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR18(&header());
    }

    Tavo::ErrorStatus readR15()
    {
        return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR15(&header());
    }

    Tavo::ErrorStatus readR18()
    {
        return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR18(&header());
    }

    // Gives -1 when the variable dictionary cannot be opened, which keeps a missing dictionary
    // apart from an empty one.
    int varCount()
    {
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, varDictId(), KtDb::kForRead) != Tavo::eOk)
            return -1;
        const int count = static_cast<KtDbDictionary *>(opened)->numEntries();
        (void)opened->close();
        return count;
    }

    /// An xrecord holding chain (which it frees) under key in the dictionary dictId.
    void enterXrecord(KtDbObjectId dictId, const wchar_t *key, resbuf *chain)
    {
        auto *xrec = new KtDbXrecord;
        // The xrecord takes its data from the chain before the chain is freed, and only then goes
        // into the dictionary.
        EXPECT_EQ(xrec->setFromRbChain(*chain), Tavo::eOk);
        ktutRelRb(chain);
        enter(dictId, key, xrec);
    }

    // Takes the getter as a member pointer, so one helper serves the title, the author and similar
    // texts. The buffer the getter hands out is copied and then freed here; a null text becomes
    // the empty string.
    std::wstring summaryText(Tavo::ErrorStatus (KtDbDatabaseSummaryInfo::*get)(wchar_t *&) const)
    {
        wchar_t *text = nullptr;
        (void)(KtDbSystemInternals::getImpDatabase(db.get())->summaryInfo()->*get)(text);
        const std::wstring result = text ? text : L"";
        void *buffer = text;
        ktutDelBuffer(buffer);
        return result;
    }
};

} // namespace

TEST_F(HeaderRoundTripR15, R2004SaveOfDefaultsWritesOnlyTheCurrentStyleNames)
{
    const KtDbObjectId tableStyles = enter(namedId, L"ACAD_TABLESTYLE", new KtDbDictionary);
    const KtDbObjectId leaderStyles = enter(namedId, L"ACAD_MLEADERSTYLE", new KtDbDictionary);
    EXPECT_EQ(header().setTablestyle(enter(tableStyles, L"Standard", new KtDbTableStyle)),
              Tavo::eOk);
    EXPECT_EQ(header().setMLeaderstyle(enter(leaderStyles, L"Leaders", new KtDbMLeaderStyle)),
              Tavo::eOk);

    EXPECT_EQ(writeR18(), Tavo::eOk);
    // Two entries in total: the other header variables are at their defaults and are not written.
    // The styles are stored by name and not as references.
    EXPECT_EQ(varCount(), 2);
    EXPECT_EQ(var(L"CTABLESTYLE"), L"Standard");
    EXPECT_EQ(var(L"CMLEADERSTYLE"), L"Leaders");

    // A later save finds them equal (without regard to case) and leaves them.
    setVar(L"CTABLESTYLE", L"STANDARD");
    EXPECT_EQ(writeR18(), Tavo::eOk);
    EXPECT_EQ(var(L"CTABLESTYLE"), L"STANDARD");
}

TEST_F(HeaderRoundTripR15, ChangedValuesAreWrittenAndReadBack)
{
    // The offset of 1e-12 is small enough to count as the default origin, so no HPORIGIN is
    // written. The helper gives "-" for a variable that does not exist.
    EXPECT_EQ(header().setHpOrigin(KtGePoint2d(1e-12, 0)), Tavo::eOk);
    EXPECT_EQ(header().setDxeVal(-3), Tavo::eOk);
    EXPECT_EQ(header().setAnnoAllVisible(false), Tavo::eOk);
    EXPECT_EQ(writeR18(), Tavo::eOk);
    EXPECT_EQ(var(L"HPORIGIN"), L"-");
    EXPECT_EQ(var(L"DXEVAL"), L"-3");
    EXPECT_EQ(var(L"ANNOALLVISIBLE"), L"0");
    EXPECT_EQ(varCount(), 2);

    // MSOLESCALE comes into the header from the dictionary only.
    setVar(L"MSOLESCALE", L"2");
    // Points are read from numbers separated by a semicolon and need not have the six decimals the
    // writer uses.
    setVar(L"HPORIGIN", L"1.5;-2");
    EXPECT_EQ(readR18(), Tavo::eOk);
    EXPECT_EQ(header().msOleScale(), 2.0);
    EXPECT_EQ(header().hpOrigin(), KtGePoint2d(1.5, -2));
    // The stored DXEVAL is still the one written above, so reading it again changes nothing.
    EXPECT_EQ(header().dxeVal(), -3);
}

TEST_F(HeaderRoundTripR15, CurrentStylesAreLookedUpByNameUnlessTheHostIsTooOld)
{
    const KtDbObjectId tableStyles = enter(namedId, L"ACAD_TABLESTYLE", new KtDbDictionary);
    header().settableStyleDictionary(tableStyles);
    const KtDbObjectId standard = enter(tableStyles, L"Standard", new KtDbTableStyle);
    const KtDbObjectId other = enter(tableStyles, L"Other", new KtDbTableStyle);

    const struct
    {
        const wchar_t *text;
        // With minor version 0 the stored name is ignored and the current style stays Standard,
        // although Other exists. With 1 the name decides: a known name selects its style, an empty
        // text keeps the style, and an unknown name leaves a null id.
        int minorVersion;
        KtDbObjectId expected;
    } cases[] = {
            {L"Other", 1, other},
            {L"", 1, standard},
            {L"Missing", 1, KtDbObjectId()},
            {L"Other", 0, standard},
    };

    for (const auto &c : cases) {
        PvDbTestHostScope host;
        host.host.internal.minorVersion = c.minorVersion;
        // Every case starts from Standard again; without this the null id left by the unknown name
        // would carry over into the last case.
        EXPECT_EQ(header().setTablestyle(standard), Tavo::eOk);
        setVar(L"CTABLESTYLE", c.text);
        EXPECT_EQ(readR18(), Tavo::eOk);
        EXPECT_EQ(header().tablestyle(), c.expected) << c.text << " " << c.minorVersion;
    }
}

TEST_F(HeaderRoundTripR15, StoredValuesThatDifferAreRewrittenNotRemoved)
{
    // Reading puts 1 into the header. The stored text is then changed behind its back, so the save
    // finds a difference and writes the header's value in the writer's own form, 1.000000.
    setVar(L"MSOLESCALE", L"1");
    EXPECT_EQ(readR18(), Tavo::eOk);
    setVar(L"MSOLESCALE", L"2.000000");
    EXPECT_EQ(writeR18(), Tavo::eOk);
    EXPECT_EQ(var(L"MSOLESCALE"), L"1.000000");

    setVar(L"MSOLESCALE", L"2");
    EXPECT_EQ(readR18(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    // The variable is taken out by hand, and the dictionary must be closed again before the writer
    // opens it. The header still holds the 2 just read, so the save creates the variable anew.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, varDictId(), KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDbDictionary *>(opened)->remove(L"MSOLESCALE"), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_EQ(writeR18(), Tavo::eOk);
    EXPECT_EQ(var(L"MSOLESCALE"), L"2.000000");
}

TEST_F(HeaderRoundTripR15, ValuesBeyondTheDoubleLimitAreSkippedAndTheSaveGoesOn)
{
    // Both values are beyond what a dictionary variable can hold, and storing them throws.
    // HPORIGIN has no variable yet and PSOLWIDTH has one, so the checks cover both: the first
    // stays missing and the second keeps its 0.5.
    EXPECT_EQ(header().setHpOrigin(KtGePoint2d(1e100, 0)), Tavo::eOk);
    EXPECT_EQ(header().setpsolwidth(-1e101), Tavo::eOk);
    EXPECT_EQ(header().setSortEnts(96), Tavo::eOk);
    setVar(L"PSOLWIDTH", L"0.5");

    EXPECT_NO_THROW(EXPECT_EQ(writeR15(), Tavo::eOk));
    EXPECT_EQ(var(L"HPORIGIN"), L"-");
    EXPECT_EQ(var(L"PSOLWIDTH"), L"0.5");
    // This and the next two values show that the writer went on with other variables after the
    // ones it skipped. DIMASSOC and HIDETEXT were not set by this test.
    EXPECT_EQ(var(L"SORTENTS"), L"96");
    EXPECT_EQ(var(L"DIMASSOC"), L"2");
    EXPECT_EQ(var(L"HIDETEXT"), L"1");
}

TEST_F(HeaderRoundTripR15, R2000NamesAreKeptInTheFileAroundTheWriterAndReader)
{
    // An old value under the short name, which the save has to replace with the header's 5.
    setVar(L"OBSCOLOR", L"257");
    EXPECT_EQ(header().setObscuredColor(5), Tavo::eOk);
    EXPECT_EQ(header().setObscuredLineType(3), Tavo::eOk);
    EXPECT_EQ(writeR15(), Tavo::eOk);
    EXPECT_EQ(var(L"OBSCOLOR"), L"5");
    EXPECT_EQ(var(L"OBSLTYPE"), L"3");
    // The long name may not be left behind: the file keeps this variable under OBSCOLOR alone.
    EXPECT_EQ(var(L"OBSCUREDCOLOR"), L"-");

    // The header is moved away from 5, so finding 5 after the reading proves that it came from
    // OBSCOLOR.
    EXPECT_EQ(header().setObscuredColor(257), Tavo::eOk);
    // 7 is more than the header accepts. It arrives there as 3, and the reader also corrects the
    // stored variable to 3.
    setVar(L"INDEXCTL", L"7");
    setVar(L"PSOLHEIGHT", L"8");
    EXPECT_EQ(readR15(), Tavo::eOk);
    EXPECT_EQ(header().obscuredColor(), 5);
    EXPECT_EQ(header().indexCtl(), 3);
    EXPECT_EQ(header().psolheight(), 8.0);
    EXPECT_EQ(var(L"INDEXCTL"), L"3");
    EXPECT_EQ(var(L"OBSCOLOR"), L"5");
    EXPECT_EQ(var(L"OBSCUREDCOLOR"), L"-");
    // The variable stays for the saves of the versions that do not write it from the header.
    EXPECT_EQ(var(L"PSOLHEIGHT"), L"8");
}

TEST_F(HeaderRoundTripR15, DimassocFollowsDimasoUnlessTheFileHasIt)
{
    // Creates a variable dictionary that has no DIMASSOC, so the value must be derived from
    // dimaso: 1 when it is on and 0 when it is off.
    setVar(L"SORTENTS", L"127");
    for (bool dimaso : {false, true}) {
        EXPECT_EQ(header().setDimaso(dimaso), Tavo::eOk);
        EXPECT_EQ(readR15(), Tavo::eOk);
        EXPECT_EQ(header().dimAssoc(), dimaso ? 1 : 0);
    }
    // dimaso is still on from the last round and would give 1, so the 2 shows that a stored
    // variable takes precedence.
    setVar(L"DIMASSOC", L"2");
    EXPECT_EQ(readR15(), Tavo::eOk);
    EXPECT_EQ(header().dimAssoc(), 2);

    // The R2004 reader leaves it alone.
    EXPECT_EQ(header().setDimAssoc(0), Tavo::eOk);
    EXPECT_EQ(readR18(), Tavo::eOk);
    EXPECT_EQ(header().dimAssoc(), 0);
}

TEST_F(HeaderRoundTripR15, CannoscaleTravelsByNameAndTheHeaderKeepsItsOwnCopy)
{
    PvDbDictVarScales *scales = installScales();
    scales->add(L"1:50");

    // A local scale that is renamed after it was handed over. The save still writes 1:50, so the
    // header did not keep a reference to this object.
    KtDbAnnotationScale given;
    given.setName(L"1:50");
    EXPECT_EQ(header().setCannoscale(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(header().setCannoscale(&given), Tavo::eOk);
    given.setName(L"changed");
    EXPECT_EQ(writeR15(), Tavo::eOk);
    EXPECT_EQ(var(L"CANNOSCALE"), L"1:50");

    setVar(L"CANNOSCALE", L"1:50");
    KtDbAnnotationScale other;
    other.setName(L"1:1");
    // Moves the header to another scale, so the 1:50 found below must have been looked up by the
    // name in the variable.
    EXPECT_EQ(header().setCannoscale(&other), Tavo::eOk);
    EXPECT_EQ(readR15(), Tavo::eOk);
    // The getter hands out a copy that the caller has to delete.
    KtDbAnnotationScale *current = header().cannoscale();
    KtString name;
    EXPECT_EQ(current->getName(name), Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"1:50");
    delete current;
    // The variable stays for the saves of the versions that do not write it from the header.
    EXPECT_EQ(var(L"CANNOSCALE"), L"1:50");
}

TEST_F(HeaderRoundTripR15, R2000SaveRemembersTheColourDictionary)
{
    const KtDbObjectId colors = enter(namedId, L"ACAD_COLOR", new KtDbDictionary);
    // Only the colour dictionary is entered in the header, so the save records COLORDICT and makes
    // no MATERIALDICT entry.
    header()._setcolorDictionary(colors);
    EXPECT_EQ(writeR15(), Tavo::eOk);
    const KtDbObjectId rt = entry(namedId, L"ACDBHEADERROUNDTRIPXREC");
    ASSERT_FALSE(rt.isNull());
    EXPECT_FALSE(entry(rt, L"COLORDICT").isNull());
    EXPECT_TRUE(entry(rt, L"MATERIALDICT").isNull());
}

TEST_F(HeaderRoundTripR15, R2000ReadRestoresDictionariesAndDrawingProperties)
{
    // As a file read gives it: no dictionaries, references to handles without objects.
    KtDbObjectId colorStub;
    KtDbObjectId materialStub;
    // Passing true makes an id for a handle that has no object, the state in which a reference
    // stands before its object has been read.
    ASSERT_EQ(db->getKtDbObjectId(colorStub, true, KtDbHandle(0x4A0)), Tavo::eOk);
    ASSERT_EQ(db->getKtDbObjectId(materialStub, true, KtDbHandle(0x4A1)), Tavo::eOk);
    const KtDbObjectId rtDict = enter(namedId, L"ACDBHEADERROUNDTRIPXREC", new KtDbDictionary);
    for (auto [key, id] :
         {std::make_pair(L"COLORDICT", colorStub), std::make_pair(L"MATERIALDICT", materialStub)}) {
        resbuf *chain = ktutNewRb(340);
        ASSERT_EQ(ktdbGetHqsName(chain->resval.rlname, id), Tavo::eOk);
        enterXrecord(rtDict, key, chain);
    }
    // The first text marks the chain as drawing properties. Title and author follow in groups 2
    // and 4, and custom properties start at 300 as name=value. Two of the four custom texts count:
    // Client=ACME gives the name Client the value ACME, and the forms without a name or without
    // the equals sign test the splitting.
    enterXrecord(namedId, L"DWGPROPS",
                 ktutBuildList(1, L"DWGPROPS COOKIE", 2, L"Plan", 4, L"Ann", 300, L"Client=ACME",
                               301, L"Client", 302, L"=", 303, L"Empty=", 1, L"http://base/", 0));

    EXPECT_EQ(readR15(), Tavo::eOk);
    EXPECT_EQ(entry(namedId, L"ACAD_COLOR"), colorStub);
    EXPECT_EQ(entry(namedId, L"ACAD_MATERIAL"), materialStub);
    // What has been read is removed from the drawing: the round-trip dictionary is erased and the
    // DWGPROPS entry is gone.
    EXPECT_TRUE(rtDict.isErased());
    EXPECT_TRUE(entry(namedId, L"DWGPROPS").isNull());

    EXPECT_EQ(summaryText(&KtDbDatabaseSummaryInfo::getTitle), L"Plan");
    EXPECT_EQ(summaryText(&KtDbDatabaseSummaryInfo::getAuthor), L"Ann");
    // The pointer belongs to the database and is not freed here, unlike the text buffer returned
    // for the custom property.
    KtDbDatabaseSummaryInfo *info = KtDbSystemInternals::getImpDatabase(db.get())->summaryInfo();
    ASSERT_EQ(info->numCustomInfo(), 2);
    wchar_t *value = nullptr;
    ASSERT_EQ(info->getCustomSummaryInfo(L"Client", value), Tavo::eOk);
    EXPECT_STREQ(value, L"ACME");
    void *buffer = value;
    ktutDelBuffer(buffer);
}

TEST_F(HeaderRoundTripR15, ReadersRefuseWhatTheyCannotWorkOn)
{
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(nullptr),
              Tavo::eInvalidInput);
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR18(nullptr),
              Tavo::eInvalidInput);
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR15(nullptr),
              Tavo::eInvalidInput);
    // A header that belongs to no database is refused with the same status as a null pointer.
    KtDbHeaderVar detached;
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(&detached),
              Tavo::eInvalidInput);
    EXPECT_EQ(KtDbDictionaryVarImp::resolveSummaryInfoForR15(nullptr), Tavo::eNullObjectPointer);
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionary(
                      &header(), static_cast<KtDb::KtDbDwgVersion>(23)),
              Tavo::eKeyNotFound);
    // Without variable dictionary the R2000 reader still does the rest.
    EXPECT_EQ(readR15(), Tavo::eOk);
}

TEST_F(HeaderRoundTripR15, EntryPointsRunTheMembersOnTheDatabaseHeader)
{
    // A database object without implementation: nothing to do, eOk.
    EXPECT_EQ(HeaderRoundTripForR15(nullptr), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderRoundTripForR15(nullptr), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderForR18(nullptr), Tavo::eOk);
    // Returns no status, so this shows no more than that a null database is accepted.
    HeaderForR18(nullptr);

    EXPECT_EQ(header().setDxeVal(-3), Tavo::eOk);
    HeaderForR18(db.get());
    EXPECT_EQ(var(L"DXEVAL"), L"-3");
    EXPECT_EQ(header().setHaloGap(4), Tavo::eOk);
    EXPECT_EQ(HeaderRoundTripForR15(db.get()), Tavo::eOk);
    EXPECT_EQ(var(L"HALOGAP"), L"4");

    // The stored text is changed after the save, so the 7 in the header can come only from the
    // reading entry point. HALOGAP is treated the same way below.
    setVar(L"DXEVAL", L"7");
    EXPECT_EQ(ResolveHeaderForR18(db.get()), Tavo::eOk);
    EXPECT_EQ(header().dxeVal(), 7);
    setVar(L"HALOGAP", L"9");
    EXPECT_EQ(ResolveHeaderRoundTripForR15(db.get()), Tavo::eOk);
    EXPECT_EQ(header().haloGap(), 9);
}
