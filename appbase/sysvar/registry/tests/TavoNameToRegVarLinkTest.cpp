// Tests of the registry-backed variables: their table, defaults, loading, saving and lookup.

#include "TavoNameToRegVarLink.h"

#include "KtDbAppSystemVariables.h"
#include "PvConfigKeys.h"
#include "PvHeap.h"
#include "PvProgramPaths.h"
#include "PvSysvarLink.h"
#include "PvSysvarProfileAccessors.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "TavoInputStringIndexer.h"
#include "TavoResBuf.h"
#include "TavoUserPreference.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <string>

#include "MorvaConfig.h"

namespace {

const int kProfile = MorvaConfig::PathCurrentProfile;

// A value of the store, read raw: its kind and payload.
struct StoredValue
{
    // A stored value keeps this kind until readStored gets a payload, so a failed read cannot pass
    // for a typed value in a freshly made object.
    int type = TavoVariant::kNone;
    std::string bytes;
};

// Fetches one key of the current profile. The block behind the variant starts with a 4-byte length
// that counts itself, so a length of 12 means 8 payload bytes. The result says only whether the
// store answered; out is filled only when data came with it and otherwise keeps its old contents,
// which matters to tests that reuse one StoredValue.
bool readStored(MorvaConfig &config, const wchar_t *key, StoredValue &out)
{
    TavoVariant value;
    const int result = config.getValue(kProfile, key, value);
    if (result == 0 && value.data) {
        std::int32_t total = 0;
        std::memcpy(&total, value.data, 4);
        out.type = value.type;
        // A length of 4 or less gives an empty payload and keeps the subtraction from going
        // negative.
        out.bytes.assign(static_cast<const char *>(value.data) + 4, total > 4 ? total - 4 : 0);
    }
    // The block is copied into out first and released here, so the StoredValue never points into
    // the variant's memory.
    _pvFree(value.data);
    return result == 0;
}

// Copies the first eight payload bytes, because text bytes need not be aligned for a double. A
// shorter payload gives 0, so a check against a nonzero number also shows that all eight bytes
// were there.
double storedDouble(const StoredValue &value)
{
    double number = 0;
    if (value.bytes.size() >= sizeof number)
        std::memcpy(&number, value.bytes.data(), sizeof number);
    return number;
}

// Works like storedDouble for the 4-byte integers; fewer than four bytes give 0. A test that
// expects 0 should therefore check the kind as well.
std::int32_t storedInt(const StoredValue &value)
{
    std::int32_t number = 0;
    if (value.bytes.size() >= sizeof number)
        std::memcpy(&number, value.bytes.data(), sizeof number);
    return number;
}

// Builds the same layout that readStored takes apart: 4 bytes of length followed by 8 bytes of
// double, and the length of 12 includes itself. The block stays with this helper, which frees it
// after the store has been given the value.
void writeRaw(const wchar_t *key, double number)
{
    TavoVariant value;
    value.type = TavoVariant::kRaw;
    value.data = _pvMalloc(12);
    const std::int32_t total = 12;
    std::memcpy(value.data, &total, 4);
    std::memcpy(static_cast<char *>(value.data) + 4, &number, 8);
    (void)tavoConfig()->setValue(kProfile, key, value);
    _pvFree(value.data);
}

// Compares names exactly, with case and trailing blanks, so "GRIPHOT" finds nothing while "GRIPHOT
// " does. It needs no instance of the map, and callers that use the result directly must name an
// existing row.
const PvRegisterVarLink *tableRow(const wchar_t *name)
{
    for (int i = 0; i < regVarStorageCount; ++i)
        if (std::wcscmp(regVarStorage[i].name, name) == 0)
            return &regVarStorage[i];
    return nullptr;
}

// Gives the form in which the start stores the temporary folder: "/tmp/" becomes "/tmp", while a
// lone "/" stays because cutting it would leave no path.
std::wstring tempPathWithoutSeparator()
{
    wchar_t buffer[1024] = {};
    std::wstring path(buffer, GetTempPath(1024, buffer));
    if (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

// An empty store, a host with a new drawing, and no instance; the instance goes at the end.
class TavoNameToRegVarLinkTest : public ::testing::Test
{
protected:
    // The instance and the variables are global and outlive a single test, so each test has to
    // begin from a known state. The two emptied paths matter because the start fills in a default
    // only where the text is empty, and MENUNAME is put back to its short form so that the start
    // has something to complete.
    void SetUp() override
    {
        // InitializeInstance hands back a living instance instead of building another, so a
        // leftover one would keep a test from seeing a first start.
        TavoNameToRegVarLink::DestroyInstance();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                           QStringLiteral("MorvaViewer"));
        settings.clear();
        // Pushes the clearing out to the settings file, so that nothing an earlier test saved can
        // be read back.
        settings.sync();
        g_regSAVEFILEPATH[0] = L'\0';
        g_regPlotStampFilename[0] = L'\0';
        std::wcscpy(g_regMENUNAME, L"MORVA.mnu");
    }

    void TearDown() override { TavoNameToRegVarLink::DestroyInstance(); }

    KtDbAppSystemVariables &appVars() { return *drawing.host().appSystemVariables(); }

    // Google Test builds a new fixture object for each test, so each one gets its own drawing and
    // a measurement changed by one test does not reach the next.
    PvSysvarTestDrawing drawing;
};

} // namespace

TEST(TavoNameToRegVarLinkTable, HoldsEveryRowInOrderWithItsKindAndHome)
{
    // An assertion rather than an expectation, since the fixed indices below would otherwise read
    // past a shorter table.
    ASSERT_EQ(regVarStorageCount, 162);
    EXPECT_STREQ(regVarStorage[0].name, L"APBOX");
    // The blank at the end belongs to the name and so to the key in the store; trimming it would
    // lose values saved under the longer key.
    EXPECT_STREQ(regVarStorage[23].name, L"GRIPHOT ");
    EXPECT_STREQ(regVarStorage[24].name, L"GRIPHOVER ");
    EXPECT_STREQ(regVarStorage[25].name, L"GRIPOBJLIMIT ");
    EXPECT_STREQ(regVarStorage[30].name, L"HPGHPTOL");
    EXPECT_STREQ(regVarStorage[96].name, L"MORVASEARCHPATH");
    EXPECT_STREQ(regVarStorage[158].name, L"PVMLEADERCREATEMODE");

    // Row types serve directly as indices here, so eight slots cover 0 to 7.
    int types[8] = {};
    int withAccessors = 0;
    for (int i = 0; i < regVarStorageCount; ++i) {
        const PvRegisterVarLink &row = regVarStorage[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        // Stops before the increment below if a type lies outside the counted ones; 5 is a type no
        // row may have.
        ASSERT_TRUE(row.type >= 2 && row.type <= 7 && row.type != 5);
        ++types[row.type];
        // Either a pair of accessors or a place of its own.
        EXPECT_EQ(row.getter != nullptr, row.setter != nullptr);
        // Exactly one of the two must be set: a row with both, or with neither, would leave it
        // unclear where its value lives.
        EXPECT_NE(row.getter != nullptr, row.storage != nullptr);
        withAccessors += row.getter != nullptr;
        for (int j = 0; j < i; ++j)
            EXPECT_STRNE(regVarStorage[j].name, row.name);
    }
    // The five counts add up to the whole table: 6 + 3 + 29 + 1 + 123 = 162. A new row has to
    // change one of them and the total above.
    EXPECT_EQ(types[3], 6);
    EXPECT_EQ(types[4], 3);
    EXPECT_EQ(types[6], 29);
    EXPECT_EQ(types[7], 1);
    EXPECT_EQ(types[2], 123);
    // With 24 rows behind accessors, the other 138 point straight at a variable.
    EXPECT_EQ(withAccessors, 24);

    TavoUserPreference &prefs = tavoGetUserPreference();
    EXPECT_EQ(tableRow(L"FILEDIA")->storage, &prefs.FILEDIA);
    EXPECT_EQ(tableRow(L"XREFNOTIFY")->storage, &prefs.XREFNOTIFY);
    EXPECT_EQ(tableRow(L"SAVETIME")->storage, &prefs.SAVETIME);
    EXPECT_EQ(tableRow(L"OPMSTATE")->storage, &g_seOPMSTATE);
    EXPECT_NE(tableRow(L"OSMODE")->setter, nullptr);
    // Capacities count the terminating null, so the 11 of MTJIGSTRING leaves room for 10
    // characters.
    EXPECT_EQ(regVarTextCapacity(*tableRow(L"MENUNAME")), 1024);
    EXPECT_EQ(regVarTextCapacity(*tableRow(L"MTJIGSTRING")), 11);
    EXPECT_EQ(regVarTextCapacity(*tableRow(L"TMPFILEXT")), 21);
    EXPECT_EQ(regVarTextCapacity(*tableRow(L"FONTALT")), 260);
}

TEST(TavoNameToRegVarLinkTable, SystemVariablesShareTheRegistryValues)
{
    // Rows without a registry partner are skipped silently below, so this count is what reveals a
    // name that has stopped matching.
    int shared = 0;
    for (int i = 0; i < sysvarStorageCount; ++i) {
        const PvSysvarLink &row = sysvarStorage[i];
        std::wstring name = row.name;
        // The two tables spell this variable differently, yet both rows must lead to the same
        // number.
        if (name == L"HPGAPTOL")
            name = L"HPGHPTOL";
        const PvRegisterVarLink *registry = tableRow(name.c_str());
        // A second try with a blank appended reaches registry rows such as "GRIPHOT ", whose
        // system variable is named without it.
        if (!registry)
            registry = tableRow((name + L" ").c_str());
        if (!registry || !registry->storage)
            continue;
        SCOPED_TRACE(name);
        // Both tables must hold the same address, not merely equal values; then a change made
        // through either is seen through the other with no copying.
        EXPECT_EQ(row.storage, registry->storage);
        ++shared;
    }
    // 99 registry values, 7 user-preference fields and 3 session values
    EXPECT_EQ(shared, 109);
    // The registry values of variables the profile does not keep have homes too.
    for (const wchar_t *name : {L"BINDTYPE", L"XFADECTL", L"PROGBAR", L"CLEANSCREENSTATE",
                                L"CPROFILE", L"_PVBLOCKOPTIONS"}) {
        SCOPED_TRACE(name);
        const PvSysvarLink *row = nullptr;
        for (int i = 0; i < sysvarStorageCount && !row; ++i)
            if (std::wcscmp(sysvarStorage[i].name, name) == 0)
                row = &sysvarStorage[i];
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->storage, nullptr);
    }
}

TEST(TavoNameToRegVarLinkPaths, TemporaryPathLosesOnlyItsFinalSeparator)
{
    struct Case
    {
        const wchar_t *path;
        const wchar_t *expected;
    };

    // One separator at most is removed, so "C:\Temp\\" keeps one. Roots stay whole, since "C:"
    // without its backslash would mean the current folder of that drive. "ab\" is as long as "C:\"
    // and still loses its separator, while the two-character "a\" keeps it.
    const Case cases[] = {
            {L"/home/user/.cache/MorvaViewer/", L"/home/user/.cache/MorvaViewer"},
            {L"/tmp", L"/tmp"},
            {L"/", L"/"},
            {L"C:\\", L"C:\\"},
            {L"C:\\Temp\\", L"C:\\Temp"},
            {L"C:\\Temp\\\\", L"C:\\Temp\\"},
            {L"ab\\", L"ab"},
            {L"a\\", L"a\\"},
            {L"", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << std::wstring(c.path) << "\"");
        EXPECT_EQ(regVarWithoutFinalSeparator(c.path), std::wstring(c.expected));
    }
}

TEST_F(TavoNameToRegVarLinkTest, FirstStartReadsNothingIndexesEveryNameAndSetsThePaths)
{
    // A known value put in before the start shows afterwards whether loading from an empty store
    // touched the variable.
    g_regAPBOX = 0;
    TavoNameToRegVarLink *map = TavoNameToRegVarLink::InitializeInstance();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(TavoNameToRegVarLink::InitializeInstance(), map);
    EXPECT_EQ(map->varNum(), 162);
    EXPECT_EQ(g_regAPBOX, 0); // nothing read, nothing reset

    TavoInputStringIndexer *indexer = tavoGetInputStringIndexer();
    ASSERT_NE(indexer, nullptr);
    // The start also feeds the shared input indexer, with names exactly as the table writes them,
    // including those that end in a blank.
    for (int i = 0; i < regVarStorageCount; ++i) {
        SCOPED_TRACE(regVarStorage[i].name);
        EXPECT_TRUE(indexer->contains(regVarStorage[i].name));
    }

    const std::wstring temp = tempPathWithoutSeparator();
    // Without this check an empty folder name would let both comparisons below pass against empty
    // paths.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(std::wstring(g_regSAVEFILEPATH), temp);
    EXPECT_EQ(std::wstring(g_regPLOTTOFILELOCATION), temp);
    // SetUp left plain "MORVA.mnu" here, so the folder in front of it was added by the start.
    EXPECT_STREQ(g_regMENUNAME, L"Support\\MORVA.mnu");
    EXPECT_STREQ(g_regPLOTCONFIGPATH, L"plotters");
    EXPECT_STREQ(g_regPLOTDESCRIPTIONPATH, L"plotters\\PMP Files");
    EXPECT_STREQ(g_regPLOTSTYLEPATH, L"printstyle");
    EXPECT_STREQ(g_regTOOLPALETTEPATH, L"Support\\ToolPalette");
    EXPECT_STREQ(g_regLOGFILEPATH, L"");
    // A new drawing measures in inches.
    EXPECT_STREQ(g_regPlotStampFilename, L"Support\\Inches.pss");

    // A stored path wins over the default, which reaches the store only through a save.
    TavoNameToRegVarLink::DestroyInstance();
    // The defaults exist only in memory at this point; merely starting must not create the Config
    // group.
    EXPECT_FALSE(tavoConfig()->isItemExist(kProfile, L"Config"));
    // The variable outlives the destroyed instance. With the store still empty, the new start
    // meets a text that is not empty and must leave it alone.
    std::wcscpy(g_regSAVEFILEPATH, L"/kept/by/the/user");
    (void)TavoNameToRegVarLink::InitializeInstance();
    EXPECT_STREQ(g_regSAVEFILEPATH, L"/kept/by/the/user");
}

TEST_F(TavoNameToRegVarLinkTest, PlotStampDefaultsToMillimetresWithoutAnImperialDrawing)
{
    // The measurement has to be set before the start, which chooses the plot stamp default at that
    // moment and only for an empty name.
    ASSERT_EQ(drawing.database()->setMeasurement(KtDb::kMetric), Tavo::eOk);
    (void)TavoNameToRegVarLink::InitializeInstance();
    EXPECT_STREQ(g_regPlotStampFilename, L"Support\\mm.pss");
}

TEST_F(TavoNameToRegVarLinkTest, AReopenedStoreGivesBackTheSavedValues)
{
    TavoNameToRegVarLink *map = TavoNameToRegVarLink::InitializeInstance();
    TavoUserPreference &prefs = tavoGetUserPreference();
    // The preferences are one shared object, so the angle is remembered here and put back at the
    // end for the tests that follow.
    const double polarang = prefs.POLARANG;
    prefs.POLARANG = 0.5; // kept by the user preferences, reached through accessors
    g_regGRIPSIZE = 7;
    g_regBKGCOLOR = 0x00FFFFFF;
    g_regPOLARDIST = 0.5;
    std::wcscpy(g_regFONTALT, L"txt.shx");
    // An emptied text is saved as well, so that the check below can tell an empty stored text from
    // a key that is not there.
    g_regDCTCUST[0] = L'\0';
    map->saveRegVar();
    ASSERT_TRUE(tavoConfig()->isItemExist(kProfile, L"Config"));
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                           QStringLiteral("MorvaViewer"));
        // The next step copies the file itself, so pending changes have to reach the disk first.
        settings.sync();
    }

    // A later process: the saved file read from a folder no settings object has seen yet.
    const QString saved =
            pvSysvarSettingsFolder(kPvSysvarSettingsFolder) + QStringLiteral("/belnik");
    const QString restarted =
            pvSysvarSettingsFolder("regvar-restarted") + QStringLiteral("/belnik");
    // QFile::copy neither creates folders nor overwrites a file, so the folder is made and a copy
    // left by an earlier run is removed beforehand.
    QDir().mkpath(restarted);
    QFile::remove(restarted + QStringLiteral("/MorvaViewer.conf"));
    ASSERT_TRUE(QFile::copy(saved + QStringLiteral("/MorvaViewer.conf"),
                            restarted + QStringLiteral("/MorvaViewer.conf")));
    // The switch has to come before the new MorvaConfig is built, or it would open the folder
    // already in use.
    pvSysvarUseSettingsFolder("regvar-restarted");
    {
        MorvaConfig reopened;
        StoredValue value;
        ASSERT_TRUE(readStored(reopened, L"Config\\GRIPSIZE", value));
        EXPECT_EQ(value.type, TavoVariant::kInt);
        EXPECT_EQ(storedInt(value), 7);
        ASSERT_TRUE(readStored(reopened, L"Config\\BKGCOLOR", value));
        // A 64-bit value is kept as a double, which holds whole numbers exactly up to 2^53. The
        // colour 0x00FFFFFF, 16777215, therefore comes back unchanged.
        EXPECT_EQ(value.type, TavoVariant::kDouble);
        EXPECT_EQ(storedDouble(value), double(0x00FFFFFF));
        for (const wchar_t *key : {L"Config\\POLARANG", L"Config\\POLARDIST"}) {
            SCOPED_TRACE(testing::Message() << std::wstring(key));
            ASSERT_TRUE(readStored(reopened, key, value));
            EXPECT_EQ(value.type, TavoVariant::kBytes); // eight raw bytes come back as a block
            EXPECT_EQ(value.bytes.size(), 8u);
            EXPECT_EQ(storedDouble(value), 0.5);
        }
        std::wstring text;
        EXPECT_TRUE(pvConfigReadText(reopened, kProfile, L"Config\\MENUNAME", text));
        EXPECT_EQ(text, L"Support\\MORVA.mnu");
        EXPECT_TRUE(pvConfigReadText(reopened, kProfile, L"Config\\DCTCUST", text));
        EXPECT_EQ(text, L"");
        // The keys are the names as the table writes them.
        EXPECT_TRUE(readStored(reopened, L"Config\\GRIPHOT ", value));
        EXPECT_TRUE(readStored(reopened, L"Config\\HPGHPTOL", value));
        EXPECT_TRUE(readStored(reopened, L"Config\\PlotStampFilename", value));
    }
    // Puts the normal folder back, since the load below and the later tests work on the original
    // store.
    pvSysvarUseSettingsFolder(kPvSysvarSettingsFolder);

    // Loading brings the values back.
    g_regGRIPSIZE = 1;
    // Every variable checked below gets a value different from the saved one first, so an equal
    // result can only come from loading.
    g_regBKGCOLOR = 0;
    g_regPOLARDIST = 0;
    prefs.POLARANG = 1.0;
    std::wcscpy(g_regFONTALT, L"other.shx");
    map->initialize();
    EXPECT_EQ(g_regGRIPSIZE, 7);
    EXPECT_EQ(g_regBKGCOLOR, 0x00FFFFFF);
    EXPECT_EQ(g_regPOLARDIST, 0.5);
    EXPECT_EQ(prefs.POLARANG, 0.5);
    EXPECT_STREQ(g_regFONTALT, L"txt.shx");
    // Loading a second time renews values and must not add names.
    EXPECT_EQ(map->varNum(), 162);
    prefs.POLARANG = polarang;
}

TEST_F(TavoNameToRegVarLinkTest, AProfileWithoutAKeyKeepsTheValue)
{
    // One written key is enough to turn the empty store into a profile that is loaded, in which
    // nearly all names are missing.
    EXPECT_EQ(pvConfigWriteInt(*tavoConfig(), kProfile, L"Config\\GRIPSIZE", 9), 0);
    g_regAPBOX = 0;
    appVars().osmode = 0;
    (void)TavoNameToRegVarLink::InitializeInstance();
    EXPECT_EQ(g_regGRIPSIZE, 9);
    // A missing key leaves the variable as it was instead of setting it to a default.
    EXPECT_EQ(g_regAPBOX, 0);
    // OSMODE differs: without a stored key the start sets it to 4133, replacing the 0 put in
    // above.
    EXPECT_EQ(appVars().osmode, 4133);
}

TEST_F(TavoNameToRegVarLinkTest, StoredValuesOfAnotherKind)
{
    // 16-bit and 64-bit numbers of another kind read as 0, texts of another kind as empty;
    // doubles of another kind leave the value alone; long texts are cut to the buffer.
    MorvaConfig &config = *tavoConfig();
    // The text "7" is not parsed as a number; its kind is wrong for a 16-bit variable, so the
    // result is 0 and not 7.
    EXPECT_EQ(pvConfigWriteText(config, kProfile, L"Config\\GRIPSIZE", L"7"), 0);
    EXPECT_EQ(pvConfigWriteInt(config, kProfile, L"Config\\BKGCOLOR", 5), 0);
    EXPECT_EQ(pvConfigWriteText(config, kProfile, L"Config\\POLARDIST", L"0.5"), 0);
    // Even a number written as a double is of another kind here, because this row expects the
    // eight raw bytes that saving produces.
    EXPECT_EQ(pvConfigWriteDouble(config, kProfile, L"Config\\HPGHPTOL", 2.0), 0);
    EXPECT_EQ(pvConfigWriteInt(config, kProfile, L"Config\\FONTMAP", 3), 0);
    EXPECT_EQ(pvConfigWriteText(config, kProfile, L"Config\\MTJIGSTRING", L"0123456789ABCDEF"), 0);
    EXPECT_EQ(pvConfigWriteInt(config, kProfile, L"Config\\GRIPHOT ", 9), 0);
    EXPECT_EQ(pvConfigWriteInt(config, kProfile, L"Config\\GRIPHOVER", 8), 0);
    EXPECT_EQ(pvConfigWriteInt(config, kProfile, L"Config\\GRIPCOLOR", 0x12345), 0);
    // Nonzero starting values separate the two outcomes: a variable that reads the wrong kind as 0
    // changes, and one that ignores it keeps its number.
    g_regGRIPSIZE = 5;
    g_regBKGCOLOR = 1;
    g_regPOLARDIST = 1.5;
    g_regHPGAPTOL = 3.0;
    g_regGRIPHOVER = 3;

    (void)TavoNameToRegVarLink::InitializeInstance();
    EXPECT_EQ(g_regGRIPSIZE, 0);
    EXPECT_EQ(g_regBKGCOLOR, 0);
    EXPECT_EQ(g_regPOLARDIST, 1.5);
    EXPECT_EQ(g_regHPGAPTOL, 3.0);
    EXPECT_STREQ(g_regFONTMAP, L"");
    // The buffer holds 11 characters with the terminator, so 10 of the 16 stored ones remain.
    EXPECT_STREQ(g_regMTJIGSTRING, L"0123456789");
    EXPECT_EQ(g_regGRIPHOT, 9);
    EXPECT_EQ(g_regGRIPHOVER, 3); // its key ends in a blank
    // Only the low 16 bits fit: 0x12345 is 74565, and 74565 - 65536 = 9029, which is 0x2345.
    EXPECT_EQ(g_regGRIPCOLOR, 0x2345);
}

TEST_F(TavoNameToRegVarLinkTest, UndoSnapshotLivesUnderEditorSettings)
{
    TavoNameToRegVarLink *map = TavoNameToRegVarLink::InitializeInstance();
    g_regUNDOSNAPSHOT = 0;
    map->saveRegVar();
    StoredValue value;
    ASSERT_TRUE(readStored(*tavoConfig(), L"Editor Settings\\UNDOSNAPSHOT", value));
    EXPECT_EQ(value.type, TavoVariant::kInt);
    EXPECT_EQ(storedInt(value), 0);
    // The value must not be saved a second time under the usual group, where a stale copy could
    // contradict the real one.
    EXPECT_FALSE(readStored(*tavoConfig(), L"Config\\UNDOSNAPSHOT", value));

    // The two groups get opposite values, so the 1 loaded below can only have come from Editor
    // Settings.
    EXPECT_EQ(pvConfigWriteInt(*tavoConfig(), kProfile, L"Editor Settings\\UNDOSNAPSHOT", 1), 0);
    EXPECT_EQ(pvConfigWriteInt(*tavoConfig(), kProfile, L"Config\\UNDOSNAPSHOT", 0), 0);
    map->initialize();
    EXPECT_EQ(g_regUNDOSNAPSHOT, 1);
}

TEST_F(TavoNameToRegVarLinkTest, AccessorRowsSaveAndLoadThroughTheirObjects)
{
    TavoNameToRegVarLink *map = TavoNameToRegVarLink::InitializeInstance();
    EXPECT_EQ(appVars().osmode, 4133); // first start

    // A negative 16-bit value read through an accessor is kept zero-extended.
    appVars().osmode = -1;
    map->saveRegVar();
    StoredValue value;
    ASSERT_TRUE(readStored(*tavoConfig(), L"Config\\OSMODE", value));
    EXPECT_EQ(value.type, TavoVariant::kInt);
    EXPECT_EQ(storedInt(value), 65535);
    appVars().osmode = 0;
    map->initialize();
    // Loading takes the low 16 bits again: the stored 65535 is 0xFFFF, which as a signed 16-bit
    // number is -1, so the round trip loses nothing.
    EXPECT_EQ(appVars().osmode, -1);

    // A double stored as text leaves the angle alone; eight raw bytes set it.
    TavoUserPreference &prefs = tavoGetUserPreference();
    const double polarang = prefs.POLARANG;
    prefs.POLARANG = 0.5;
    EXPECT_EQ(pvConfigWriteText(*tavoConfig(), kProfile, L"Config\\POLARANG", L"0.25"), 0);
    map->initialize();
    EXPECT_EQ(prefs.POLARANG, 0.5);
    // The same row with the kind it expects; together with the text above it shows that the kind
    // decides, not the key or the number.
    writeRaw(L"Config\\POLARANG", 0.25);
    map->initialize();
    EXPECT_EQ(prefs.POLARANG, 0.25);
    prefs.POLARANG = polarang;

    // The growable search path and a fixed path: a stored text wins over the path default and
    // is written back as it reads.
    struct Case
    {
        const wchar_t *name;
        const wchar_t *key;
        const wchar_t *stored;
    };

    const Case cases[] = {
            {L"MORVASEARCHPATH", L"Config\\MORVASEARCHPATH", L"/stored/support;/stored/fonts;"},
            {L"MORVATEMPLATEPATH", L"Config\\MORVATEMPLATEPATH", L"/stored/Template"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pvConfigWriteText(*tavoConfig(), kProfile, c.key, c.stored), 0);
    // Loading before saving makes the stored text travel through the variable, so a path rewritten
    // on either leg would show up in the store.
    map->initialize();
    map->saveRegVar();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name));
        resbuf rb = {};
        ASSERT_TRUE(tavoGetRegVarValue(c.name, &rb));
        ASSERT_EQ(rb.restype, RTSTR);
        EXPECT_STREQ(rb.resval.rstring, c.stored);
        // The text in a string result belongs to the caller and has to be released after each
        // successful query.
        ktdbFreeResBufContents(&rb);
        std::wstring text;
        EXPECT_TRUE(pvConfigReadText(*tavoConfig(), kProfile, c.key, text));
        EXPECT_EQ(text, c.stored);
    }
}

TEST_F(TavoNameToRegVarLinkTest, LookupIgnoresCaseAndATrailingBlank)
{
    TavoNameToRegVarLink *map = TavoNameToRegVarLink::InitializeInstance();

    struct Case
    {
        const wchar_t *asked;
        const wchar_t *found; // null: nothing
    };

    // Case and one final blank are forgiven, and nothing else is: "OSMOD" does not match as a
    // prefix, and "HPGAPTOL" fails because the registry table spells it HPGHPTOL. The row found
    // keeps its own spelling, so the caller sees "PlotStampFilename" whatever was typed.
    const Case cases[] = {
            {L"OSMODE", L"OSMODE"},
            {L"osmode", L"OSMODE"},
            {L"plotstampfilename", L"PlotStampFilename"},
            {L"PlotStampFilename", L"PlotStampFilename"},
            {L"DOUBLECLICKEDITENABLE", L"DoubleClickEditEnable"},
            {L"GRIPHOT", L"GRIPHOT "},
            {L"griphot ", L"GRIPHOT "},
            {L"HPGHPTOL", L"HPGHPTOL"},
            {L"HPGAPTOL", nullptr},
            {L"OSMOD", nullptr},
            {L"", nullptr},
    };
    // Every row by its own name and by that name in small letters.
    for (int i = 0; i < regVarStorageCount; ++i) {
        const PvRegisterVarLink *row = &regVarStorage[i];
        SCOPED_TRACE(testing::Message() << "\"" << std::wstring(row->name) << "\"");
        std::wstring lower = row->name;
        for (wchar_t &c : lower)
            c = static_cast<wchar_t>(std::towlower(c));
        // The result must be the table's own row and not a copy, which is why addresses are
        // compared.
        EXPECT_EQ(map->lookupRegVarLink(row->name), row);
        EXPECT_EQ(map->lookupRegVarLink(lower.c_str()), row);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << std::wstring(c.asked) << "\"");
        const PvRegisterVarLink *row = map->lookupRegVarLink(c.asked);
        if (!c.found) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.found);
    }
}

TEST_F(TavoNameToRegVarLinkTest, ValuesByNameWithResultBuffers)
{
    resbuf rb = {};
    // SetUp has removed the instance, and a query by name must then report failure instead of
    // starting the map itself.
    EXPECT_FALSE(tavoGetRegVarValue(L"GRIPSIZE", &rb)); // no instance yet
    (void)TavoNameToRegVarLink::InitializeInstance();

    rb.restype = RTSHORT;
    rb.resval.rint = 12;
    EXPECT_TRUE(tavoSetRegVarValue(L"gripsize", &rb));
    EXPECT_EQ(g_regGRIPSIZE, 12);

    // This number needs 33 bits, all of them ones. The result buffer carries 32, which read as a
    // signed number give -1.
    g_regBKGCOLOR = 0x1FFFFFFFFLL;
    rb = {};
    EXPECT_TRUE(tavoGetRegVarValue(L"BKGCOLOR", &rb));
    EXPECT_EQ(rb.restype, RTLONG);
    EXPECT_EQ(rb.resval.rlong, -1); // the low 32 bits

    rb = {};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t *>(L"0123456789ABCDEF");
    EXPECT_TRUE(tavoSetRegVarValue(L"MTJIGSTRING", &rb));
    EXPECT_STREQ(g_regMTJIGSTRING, L"0123456789");

    rb = {};
    EXPECT_TRUE(tavoGetRegVarValue(L"plotstampfilename", &rb));
    EXPECT_EQ(rb.restype, RTSTR);
    EXPECT_STREQ(rb.resval.rstring, g_regPlotStampFilename);
    ktdbFreeResBufContents(&rb);
}

TEST_F(TavoNameToRegVarLinkTest, PathsComeFromTheResourceFolderAndTheHostsRoots)
{
    (void)TavoNameToRegVarLink::InitializeInstance();
    wchar_t program[1024] = {};
    ASSERT_GT(GetProgramPath(program, 1024), 0);
    // The parts are joined with no separator between them, so the program path has to end in one.
    const std::wstring resources = std::wstring(program) + L"../Resources/";
    const wchar_t *roamable = nullptr;
    const wchar_t *local = nullptr;
    ASSERT_EQ(drawing.host().getRoamableRootFolder(roamable), Tavo::eOk);
    ASSERT_EQ(drawing.host().getLocalRootFolder(local), Tavo::eOk);
    const std::wstring temp = std::filesystem::temp_directory_path().wstring();

    struct Case
    {
        const wchar_t *name;
        std::wstring expected;
    };

    // Each folder of the search path ends in a semicolon, including the last. The user's roamable
    // support folder comes first and so precedes the program's own folders.
    const Case cases[] = {
            {L"MORVASEARCHPATH", std::wstring(roamable) + L"support;" + resources + L"support;"
                                         + resources + L"support\\en-US;" + resources + L"fonts;"
                                         + resources + L"en-US\\help;" + resources + L"Express;"
                                         + resources + L"support\\color;"},
            {L"MORVAHELPPATH", resources + L"en-US\\help\\MORVA.chm"},
            {L"MORVATEMPLATEPATH", std::wstring(local) + L"Template"},
            {L"RICACHEPATH", temp},
            {L"RICACHESEARCHPATH", temp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.name));
        resbuf rb = {};
        ASSERT_TRUE(tavoGetRegVarValue(c.name, &rb));
        ASSERT_EQ(rb.restype, RTSTR);
        // A std::wstring must not be built from a null pointer, so a missing text is compared as
        // an empty one and shows up as an ordinary mismatch.
        EXPECT_EQ(std::wstring(rb.resval.rstring ? rb.resval.rstring : L""), c.expected);
        ktdbFreeResBufContents(&rb);
    }
}
