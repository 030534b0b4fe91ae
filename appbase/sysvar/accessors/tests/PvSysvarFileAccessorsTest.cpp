// Tests of the pattern, font and dictionary file variables and of the pattern-file search.
#include "PvSysvarFileAccessors.h"

#include "KtDbDatabase.h"
#include "PvSysvarAccess.h"
#include "PvSysvarPatternFuzzDriver.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "TavoDocData.h"
#include "TavoFindPathNameUtil.h"
#include "TavoNameToRegVarLink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CKtUiPathname.h"

namespace {

// A file of the given bytes, open for reading from its start; closed with the object.
class FileBytes
{
public:
    // The temporary file may fail to open. file() then returns null, and the tests check for that
    // before reading.
    explicit FileBytes(const std::string &bytes) : m_file(std::tmpfile())
    {
        if (m_file) {
            (void)std::fwrite(bytes.data(), 1, bytes.size(), m_file);
            // Moves back to the first byte. It is also required by the C library, where a stream
            // that was just written may not be read without repositioning.
            std::rewind(m_file);
        }
    }

    ~FileBytes()
    {
        if (m_file)
            (void)std::fclose(m_file);
    }

    // A copy would hold the same stream and close it a second time.
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    FILE *file() const { return m_file; }

private:
    FILE *m_file;
};

// Writes a text variable through its row as the readers by name write it.
int fileWrite(const wchar_t *name, const wchar_t *text)
{
    // The maps that find a row by name have to be built first. An unknown name gives RTERROR, the
    // same answer as a refused value.
    const PvSysvarLink *row = tavoFindSysvar(name);
    if (!row)
        return RTERROR;
    resbuf value = {};
    value.restype = RTSTR;
    // The text is only lent for the call; the cast is needed because the field is not const.
    value.resval.rstring = const_cast<wchar_t *>(text);
    return tavoSetSysvar(row, &value);
}

// Reads a text variable through its row; "<failed>" when the read fails.
std::wstring fileRead(const wchar_t *name)
{
    const PvSysvarLink *row = tavoFindSysvar(name);
    // Zeroed, so that the type checked below is defined even when no row was found and nothing was
    // read.
    resbuf value = {};
    const int status = row ? tavoGetSysvar(row, &value, false) : RTERROR;
    std::wstring text = L"<failed>";
    if (status == RTNORM && value.restype == RTSTR && value.resval.rstring)
        text = value.resval.rstring;
    // The text belongs to the caller and is freed after it was copied. This stands outside the
    // success check because a failed read can leave a text behind as well.
    if (value.restype == RTSTR)
        std::free(value.resval.rstring);
    return text;
}

// A host that finds one font file by name and hands out a roamable root folder.
class FileHost : public PvSysvarTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *name, KtDbDatabase *,
                               FindFileHint) override
    {
        // A null name is sorted out before the comparison, and a buffer without room for the
        // terminator counts as not found.
        if (!name || knownFont != name || length < 1)
            return Tavo::eFileNotFound;
        // Reports the font as found but leaves the path empty. A setter that stored the path and
        // not the typed name would therefore be noticed on the next read.
        buffer[0] = L'\0';
        return Tavo::eOk;
    }

    Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder) override
    {
        // Points into the member string, so the caller's pointer goes stale as soon as root is
        // given another text.
        folder = root.c_str();
        return Tavo::eOk;
    }

    std::wstring knownFont = L"romans.shx";
    std::wstring root = L"/r/oam";
};

// Keeps a registry store and gives its text back at the end of the test.
struct FileStoreScope
{
    // The copy has room for kRegVarTextSize characters, so only a terminated registry store of
    // that size may be handed in.
    explicit FileStoreScope(wchar_t *store) : m_store(store) { std::wcscpy(m_saved, store); }

    ~FileStoreScope() { std::wcscpy(m_store, m_saved); }

    FileStoreScope(const FileStoreScope &) = delete;
    FileStoreScope &operator=(const FileStoreScope &) = delete;

private:
    wchar_t *m_store;
    wchar_t m_saved[kRegVarTextSize];
};

// A document whose drawing lies in a folder of its own, a support folder on the search path,
// the working database installed for both, and the name maps built.
class PvSysvarFileTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        // An ASSERT inside the base class leaves only that function, so this wrapper is what stops
        // the set-up here when the folder could not be made.
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        for (const char *folder : {"current", "drawing", "support"})
            ASSERT_TRUE(std::filesystem::create_directories(dir() + "/" + folder));
        ASSERT_TRUE(maps.started);
        // Names without folder are taken in the working program directory.
        m_savedPrefix.AssignCopy(g_CurrentDirPrefix);
        // The prefix is a global that TearDown gives back. The slash is added after parsing, so
        // that a bare file name can be appended directly.
        ASSERT_EQ(g_CurrentDirPrefix.ParseRelative(wpath("current").c_str(), nullptr), kPathOk);
        ASSERT_EQ(g_CurrentDirPrefix.AppendSlash(), kPathOk);
        m_saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        doc = shell.addDocument();
        doc->SetDatabase(drawing.database());
        doc->title = wpath("drawing/a.dwg");
        // Activating the document made its database, none then, the working one.
        host.setWorkingDatabase(drawing.database());
        // Starts the support search path with just the one folder added next; TearDown takes it
        // down again.
        TavoFindPathNameUtil::initFindPath();
        TavoFindPathNameUtil::appendPathList(wpath("support").c_str());
    }

    void TearDown() override
    {
        // Takes back the global state: the search path, the host services and the directory
        // prefix. The host also lets go of the drawing's database before the fixture's members are
        // destroyed.
        TavoFindPathNameUtil::uninitFindPath();
        (void)ktdbSetHostApplicationServices(m_saved);
        host.setWorkingDatabase(nullptr);
        g_CurrentDirPrefix.AssignCopy(m_savedPrefix);
    }

    std::wstring wpath(const std::string &name) const { return tempDir().wpath(name); }

    // Gives direct sight of what a setter stored in the document, without going through the row's
    // getter.
    TavoDocData *data() const { return ktedDocDataByDocContext(doc->GetTavoDocContext()); }

    void setMeasurement(KtDb::MeasurementValue value)
    {
        ASSERT_EQ(drawing.database()->setMeasurement(value), Tavo::eOk);
    }

    PvSysvarMapsScope maps;
    PvSysvarTestDrawing drawing;
    FileHost host;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;

private:
    KtDbHostApplicationServices *m_saved = nullptr;
    CKtUiPathname m_savedPrefix;
};

// Covers what the name search has to cope with: upper and mixed case, a space or none after the
// comma, a line with a carriage return, a comment, definition lines between the headers, and a
// header without a comma.
const char kMetricPatterns[] = "; metric patterns\n"
                               "*ANGLE, Angle steel\n"
                               "0, 0,0, 0,.275\n"
                               "*Brick,Brick or masonry\r\n"
                               "0, 0,0, 0,.25\n"
                               "*NOCOMMA\n";

// Shares no name with the metric patterns, so a name that is taken tells which of the two files
// was read.
const char kImperialPatterns[] = "*ANSI31, ANSI Iron\n45, 0,0, 0,.125\n";

} // namespace

TEST(PvSysvarFileAccessors, LineReaderEndsLinesAndCountsCharacters)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        int count;
        std::vector<std::wstring> lines; // every line read before the reader answers null
    };

    // The count includes the terminator. With a count of 3, abcdef and a line feed give ab while c
    // is lost, then de while f is lost, and then an empty line made by the line feed alone.
    const Case cases[] = {
            {"line feeds end lines, returns are skipped", "ab\r\ncd\n", 10, {L"ab", L"cd"}},
            {"the last line needs no line feed", "ab\ncd", 10, {L"ab", L"cd"}},
            {"an empty line is a line", "\n\nx", 10, {L"", L"", L"x"}},
            {"byte 127 ends a line",
             "ab\x7f"
             "cd",
             10,
             {L"ab", L"cd"}},
            {"a full buffer drops the byte read next", "abcdef\n", 3, {L"ab", L"de", L""}},
            {"each byte is one character", "\xe9\xff\n", 10, {L"\xe9\xff"}},
            {"an empty file has no line", "", 10, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileBytes bytes(c.bytes);
        ASSERT_NE(bytes.file(), nullptr);
        // Ten places match the largest count in the table.
        wchar_t buffer[10];
        std::vector<std::wstring> lines;
        while (const wchar_t *line = pv_nfgets(buffer, c.count, bytes.file())) {
            lines.push_back(line);
            // Ends the loop should the reader never answer null.
            ASSERT_LT(lines.size(), 10u);
        }
        EXPECT_EQ(lines, c.lines);
        // Once the end is reached, a further call has to answer null again.
        EXPECT_EQ(pv_nfgets(buffer, c.count, bytes.file()), nullptr);
    }

    FileBytes bytes("abc\n");
    // The text xyz shows that the refused calls do not write to the buffer, not even a terminator.
    wchar_t buffer[4] = L"xyz";
    EXPECT_EQ(pv_nfgets(nullptr, 4, bytes.file()), nullptr);
    EXPECT_EQ(pv_nfgets(buffer, 4, nullptr), nullptr);
    EXPECT_EQ(pv_nfgets(buffer, 0, bytes.file()), nullptr);
    EXPECT_STREQ(buffer, L"xyz");
    // A successful call returns the caller's own buffer. Four places just hold abc and its
    // terminator.
    EXPECT_EQ(pv_nfgets(buffer, 4, bytes.file()), buffer);
}

TEST_F(PvSysvarFileTest, SystemFileSearchTakesTheFirstFolderWithAMatch)
{
    // The two folders hold different files, so the search has to pass over the first folder, which
    // exists but has no match.
    ASSERT_TRUE(tempDir().writeFile("support/MorvaIso.pat", kMetricPatterns));
    ASSERT_TRUE(tempDir().writeFile("drawing/other.pat", ""));
    // Folders in the list are separated by semicolons and tried from left to right.
    const std::wstring list = wpath("drawing") + L";" + wpath("support");
    wchar_t found[260] = {};
    ASSERT_TRUE(SearchSystemFile(L"morvaiso.pat", found, 260, list.c_str()));
    EXPECT_EQ(std::wstring(found), wpath("support/MorvaIso.pat")); // the name as the folder has it
    EXPECT_FALSE(SearchSystemFile(L"none.pat", found, 260, list.c_str()));
    EXPECT_FALSE(SearchSystemFile(L"morvaiso.pat", found, 260, L""));
    // A path that does not fit is no result.
    EXPECT_FALSE(SearchSystemFile(L"morvaiso.pat", found, 8, list.c_str()));
    // The path from the earlier success is gone: a failed search empties the buffer and leaves no
    // cut path in it.
    EXPECT_STREQ(found, L"");
}

TEST_F(PvSysvarFileTest, PatternNameMustNameAPatternOfTheMeasurementsFile)
{
    // Both files lie in the drawing's folder, so only the drawing's measurement decides which one
    // is searched.
    ASSERT_TRUE(tempDir().writeFile("drawing/morvaiso.pat", kMetricPatterns));
    ASSERT_TRUE(tempDir().writeFile("drawing/morva.pat", kImperialPatterns));
    setMeasurement(KtDb::kMetric);

    struct Case
    {
        const char *name;
        const wchar_t *typed;
        bool taken;
        const wchar_t *stored;
    };

    // The cases build on each other in this order: after brick has been taken, every refused name
    // has to leave brick stored. The name is kept as typed, although the file spells it Brick.
    const Case cases[] = {
            {"the default of a metric drawing", L".", true, L"ANGLE"},
            {"another case than the file's", L"brick", true, L"brick"},
            {"a pattern the file lacks", L"ANSI31", false, L"brick"},
            {"a header without a comma", L"NOCOMMA", false, L"brick"},
            {"a comment line", L" metric patterns", false, L"brick"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileWrite(L"HPNAME", c.typed), c.taken ? RTNORM : RTERROR);
        EXPECT_EQ(fileRead(L"HPNAME"), c.stored);
    }

    // With English units the other file counts: the dot now gives ANSI31, and ANGLE is refused
    // although the metric file has it.
    setMeasurement(KtDb::kEnglish);
    EXPECT_EQ(fileWrite(L"HPNAME", L"."), RTNORM);
    EXPECT_EQ(data()->_hatchPatternName, L"ANSI31");
    EXPECT_EQ(fileWrite(L"HPNAME", L"ANGLE"), RTERROR);
}

TEST_F(PvSysvarFileTest, DrawingsFolderIsSearchedBeforeTheSupportPath)
{
    ASSERT_TRUE(tempDir().writeFile("support/MORVAISO.PAT", "*SUPPORTONLY,x\n*ANGLE,y\n"));
    setMeasurement(KtDb::kMetric);
    // Only the support path has a pattern file: it is found there whatever its letter case.
    EXPECT_EQ(fileWrite(L"HPNAME", L"SupportOnly"), RTNORM);
    EXPECT_EQ(data()->_hatchPatternName, L"SupportOnly");

    // From now on the drawing's own file hides the one on the support path. SUPPORTONLY is refused
    // because the search stops at the first file found and does not go on to the second.
    ASSERT_TRUE(tempDir().writeFile("drawing/morvaiso.pat", kMetricPatterns));
    EXPECT_EQ(fileWrite(L"HPNAME", L"SUPPORTONLY"), RTERROR);
    EXPECT_EQ(fileWrite(L"HPNAME", L"Brick"), RTNORM);

    wchar_t found[260] = {};
    ASSERT_TRUE(SearchHatchFile(L"morvaiso.pat", found, 260));
    // The path search shows the same order as the names did: the drawing's folder wins while both
    // folders have the file.
    EXPECT_EQ(std::wstring(found), wpath("drawing/morvaiso.pat"));
    EXPECT_FALSE(SearchHatchFile(L"missing.pat", found, 260));
}

TEST_F(PvSysvarFileTest, PatternNameNeedsAFileAndAnActiveDocument)
{
    setMeasurement(KtDb::kMetric);
    EXPECT_EQ(fileWrite(L"HPNAME", L"ANGLE"), RTERROR); // no pattern file anywhere
    ASSERT_TRUE(tempDir().writeFile("drawing/morvaiso.pat", kMetricPatterns));
    ASSERT_EQ(fileWrite(L"HPNAME", L"ANGLE"), RTNORM);

    // A pattern file that is a folder cannot be read.
    std::filesystem::remove(tempDir().path("drawing/morvaiso.pat"));
    // A folder takes the file's name, so the search can find the entry but no pattern can be read
    // from it. The setter fails and the earlier ANGLE stays.
    ASSERT_TRUE(std::filesystem::create_directories(tempDir().path("drawing/morvaiso.pat")));
    EXPECT_EQ(fileWrite(L"HPNAME", L"Brick"), RTERROR);
    EXPECT_EQ(fileRead(L"HPNAME"), L"ANGLE");

    std::filesystem::remove(tempDir().path("drawing/morvaiso.pat"));
    // The file now lies on the support path, which does not depend on a drawing. The failure below
    // is therefore owed to the absent document and not to a file that was not found.
    ASSERT_TRUE(tempDir().writeFile("support/morvaiso.pat", kMetricPatterns));
    shell.docTemplate.docs.clear(); // no document is active any more
    EXPECT_EQ(fileWrite(L"HPNAME", L"ANGLE"), RTERROR);
    EXPECT_EQ(fileRead(L"HPNAME"), L"<failed>");
}

TEST_F(PvSysvarFileTest, FontMapIsStoredAsTheFullPathFound)
{
    // The store is a global shared with other tests, so its text is kept before the first write.
    FileStoreScope keep(g_regFONTMAP);
    ASSERT_TRUE(tempDir().writeFile("support/office.fmp", "a;b\n"));
    // Only the bare name is typed; what gets stored is the path at which the search found it.
    ASSERT_EQ(fileWrite(L"FONTMAP", L"office.fmp"), RTNORM);
    EXPECT_EQ(std::wstring(g_regFONTMAP), wpath("support/office.fmp"));
    EXPECT_EQ(fileRead(L"FONTMAP"), wpath("support/office.fmp"));

    EXPECT_EQ(fileWrite(L"FONTMAP", L"missing.fmp"), RTERROR);
    // A file that is not found leaves the former path in place.
    EXPECT_EQ(std::wstring(g_regFONTMAP), wpath("support/office.fmp"));

    // The dot stands for no font map and empties the store, without any file being looked for.
    EXPECT_EQ(fileWrite(L"FONTMAP", L"."), RTNORM);
    EXPECT_STREQ(g_regFONTMAP, L"");
    EXPECT_EQ(fileRead(L"FONTMAP"), L"");
}

TEST_F(PvSysvarFileTest, AlternateFontMustBeFound)
{
    FileStoreScope keep(g_regFONTALT);
    EXPECT_EQ(fileWrite(L"FONTALT", L"romans.shx"), RTNORM);
    // The name comes back as typed, where FONTMAP would give the path that was found.
    EXPECT_EQ(fileRead(L"FONTALT"), L"romans.shx");
    EXPECT_EQ(fileWrite(L"FONTALT", L"nowhere.shx"), RTERROR);
    EXPECT_EQ(fileRead(L"FONTALT"), L"romans.shx");
    // As many characters as the store has places leave no room for the terminator. The host is
    // told to find this very name, so the refusal has to come from the length alone.
    const std::wstring tooLong(kRegVarTextSize, L'f');
    host.knownFont = tooLong;
    EXPECT_EQ(fileWrite(L"FONTALT", tooLong.c_str()), RTERROR);
    EXPECT_EQ(fileWrite(L"FONTALT", L"."), RTNORM);
    EXPECT_EQ(fileRead(L"FONTALT"), L"");
}

TEST_F(PvSysvarFileTest, CustomDictionaryGetsItsDefaultOnTheFirstRead)
{
    FileStoreScope keep(g_regDCTCUST);
    // An empty store is the state in which the first read has to supply the default.
    g_regDCTCUST[0] = L'\0';
    EXPECT_EQ(fileRead(L"DCTCUST"), L"/r/oam\\support\\sample.cus");
    // The root changes but the answer does not: the first read stored the default, and later reads
    // return it without asking the host again.
    host.root = L"/elsewhere/";
    EXPECT_EQ(fileRead(L"DCTCUST"), L"/r/oam\\support\\sample.cus");

    // No file of this name is written by the test, so the setter takes a path without requiring
    // that it be found.
    EXPECT_EQ(fileWrite(L"DCTCUST", L"/d/Mine.cus"), RTNORM);
    EXPECT_EQ(fileWrite(L"DCTCUST", L"/D/MINE.CUS"), RTNORM);
    EXPECT_EQ(fileRead(L"DCTCUST"), L"/d/Mine.cus"); // a change of letter case only is none
    // One character too many for the store with its terminator: the text is refused whole, and the
    // earlier path stays.
    const std::wstring tooLong(kRegVarTextSize, L'd');
    EXPECT_EQ(fileWrite(L"DCTCUST", tooLong.c_str()), RTERROR);
    EXPECT_EQ(fileRead(L"DCTCUST"), L"/d/Mine.cus");
}

TEST(PvSysvarFileAccessors, PatternFileFuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-pattern-file")) {
        // Opened in binary mode so that the seed's bytes, line ends included, reach the driver
        // unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(pvPatternFuzz(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Guards against an empty seed folder, with which the loop would pass without having run
    // anything.
    EXPECT_GE(seeds, 3);

    // A search reads on from where the file stands.
    FileBytes metric("*ANGLE, Angle steel\n*Brick,Brick\n");
    // Names are compared without regard to case. The match is on the second header, so the stream
    // now stands behind ANGLE, and a caller who wants to search the whole file again has to rewind
    // it first.
    EXPECT_TRUE(tavoPatternFileHasName(metric.file(), L"brick"));
    EXPECT_FALSE(tavoPatternFileHasName(metric.file(), L"ANGLE")); // read on from the match
    // A null stream counts as a file without the name.
    EXPECT_FALSE(tavoPatternFileHasName(nullptr, L"ANGLE"));
}
