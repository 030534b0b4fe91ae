// Opening drawings for reading and writing: the corpus, damaged files and the failure statuses.
#include "KtDwgFileHandle.h"

#include "KtDbFilerController.h"
#include "KtRxClass.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Each byte becomes one wide character, which is right for ASCII paths only; a multi-byte
// character would come out as several.
std::wstring wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// The version column of the corpus index by path.
std::map<std::string, std::string> corpusVersions()
{
    std::map<std::string, std::string> versions;
    // If the index cannot be opened, the first getline fails and the map stays empty.
    std::ifstream index(pvCorpusPath("INDEX.tsv"));
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        // A line with fewer than three tab-separated fields is skipped, and a path that occurs
        // twice keeps its last version.
        if (std::getline(fields, path, '\t') && std::getline(fields, kind, '\t')
            && std::getline(fields, version, '\t'))
            versions[path] = version;
    }
    return versions;
}

class KtDwgFileHandleTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the temporary directory, and the framework does not call an
        // overridden SetUp by itself.
        PvTempDirTest::SetUp();
        pvDwgTestStartRuntime();
    }

    std::string temp(const char *name) const { return tempDir().path() + "/" + name; }

    // The corpus lies beside the source tree; a checkout elsewhere has none to read.
    static bool haveCorpus() { return fs::is_directory(pvCorpusDir()); }
};

TEST_F(KtDwgFileHandleTest, EveryCorpusDrawingOpensReadOnlyWithItsVersion)
{
    // The numbers the index's texts stand for, written out here rather than taken from the
    // table under test; AC1032 is newer than anything read.
    const std::map<std::string, int> numbers = {
            {"AC1.40", 0},  {"AC2.10", 5},  {"AC1003", 10}, {"AC1004", 11}, {"AC1006", 13},
            {"AC1009", 16}, {"AC1012", 19}, {"AC1014", 21}, {"AC1015", 23}, {"AC1018", 25},
            {"AC1021", 27}, {"AC1024", 29}, {"AC1027", 31},
    };
    const std::map<std::string, std::string> versions = corpusVersions();
    if (!haveCorpus())
        GTEST_SKIP() << "no corpus at " << pvCorpusDir();
    const fs::path root = fs::path(pvCorpusDir());
    int opened = 0, refused = 0;
    for (const auto &entry : fs::recursive_directory_iterator(root / "dwg")) {
        if (!entry.is_regular_file())
            continue;
        // The index is keyed by paths relative to the corpus root. The generic form uses forward
        // slashes on every platform, so the lookup does not depend on the separator.
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        SCOPED_TRACE(relative);
        auto version = versions.find(relative);
        ASSERT_NE(version, versions.end()) << "not in the index";
        KtDwgFileHandle *handle = nullptr;
        const Tavo::ErrorStatus es =
                KtDwgFileHandle::open(wide(entry.path().string()).c_str(), handle, 0x30);
        // A refused drawing must leave no handle, so there is nothing to close before going on.
        if (version->second == "AC1032") {
            EXPECT_EQ(es, Tavo::eUnsupportedFileFormat);
            EXPECT_EQ(handle, nullptr);
            ++refused;
            continue;
        }
        ASSERT_EQ(es, Tavo::eOk);
        ASSERT_NE(handle, nullptr);
        // No version text maps to -1, so a number left unset cannot pass for a real one.
        int number = -1, release = -1;
        EXPECT_EQ(handle->getDwgVersion(number, release), Tavo::eOk);
        // Checked first because at() throws on a missing key, which would hide which version text
        // was the unexpected one.
        ASSERT_EQ(numbers.count(version->second), 1u) << version->second;
        EXPECT_EQ(number, numbers.at(version->second));
        EXPECT_TRUE(handle->isReadyToRead());
        EXPECT_FALSE(handle->isWriteable());
        EXPECT_EQ(handle->controller()->fileName().compare(wide(entry.path().string()).c_str()), 0);
        // The handle is passed by reference: close sets the caller's pointer to null, as the next
        // line checks.
        EXPECT_EQ(KtDwgFileHandle::close(handle), Tavo::eOk);
        EXPECT_EQ(handle, nullptr);
        ++opened;
    }
    // Without these counts an empty folder would pass, since the loop would then check nothing.
    EXPECT_GT(opened, 100);
    EXPECT_GT(refused, 0);
}

TEST_F(KtDwgFileHandleTest, DamagedDrawingsGiveALoaderOrAStatus)
{
    if (!haveCorpus())
        GTEST_SKIP() << "no corpus at " << pvCorpusDir();
    int files = 0;
    // These files lie outside the "dwg" folder walked by the test above, so they need no row in
    // the index.
    for (const auto &entry : fs::directory_iterator(fs::path(pvCorpusDir()) / "hostile" / "dwg")) {
        SCOPED_TRACE(entry.path().filename().string());
        KtDwgFileHandle *handle = nullptr;
        const Tavo::ErrorStatus es =
                KtDwgFileHandle::open(wide(entry.path().string()).c_str(), handle, 0x30);
        // Which status a damaged file gives is left open. The rule is that success and a handle
        // come together, and failure and null do too.
        EXPECT_EQ(es == Tavo::eOk, handle != nullptr);
        // The close after this block also runs when the open failed, so it has to accept a null
        // handle.
        if (handle) {
            EXPECT_NE(handle->controller(), nullptr);
        }
        (void)KtDwgFileHandle::close(handle);
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(KtDwgFileHandleTest, OpeningFailures)
{
    const std::string drawing = temp("a.dwg");
    // The length is given because the literal holds zeros: six characters of version text and four
    // zero bytes. The file is the same one that temp("a.dwg") names by its full path.
    writeFile("a.dwg", std::string("AC1015\0\0\0\0", 10));
    const std::string text = temp("b.dwg");
    writeFile("b.dwg", "XY not a drawing");
    // The table below stores plain pointers into these strings, so they have to be named
    // variables; temporaries would be gone before the loop runs.
    const std::wstring drawingName = wide(drawing), textName = wide(text),
                       missingName = wide(temp("missing.dwg")), folderName = wide(tempDir().path());

    const struct
    {
        const char *name;
        const wchar_t *path;
        // The rows with 0x50 and 0 name the valid drawing, so only the share mode can be the cause
        // of their failure.
        int share;
        Tavo::ErrorStatus status;
    } cases[] = {
            {"no name", nullptr, 0x30, Tavo::eInvalidInput},
            {"empty name", L"", 0x30, Tavo::eInvalidInput},
            {"unknown share mode", drawingName.c_str(), 0x50, Tavo::eInvalidInput},
            {"zero share mode", drawingName.c_str(), 0, Tavo::eInvalidInput},
            {"missing file", missingName.c_str(), 0x30, Tavo::eFileAccessErr},
            {"not a drawing", textName.c_str(), 0x20, Tavo::eBadDwgHeader},
            {"a folder to read", folderName.c_str(), 0x30, Tavo::eCantOpenFile},
            {"a folder to write", folderName.c_str(), 0x10, Tavo::eCantOpenFile},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null value that is never dereferenced, to prove that open itself writes
        // null on each failure, even when it rejects its arguments.
        KtDwgFileHandle *handle = reinterpret_cast<KtDwgFileHandle *>(1);
        EXPECT_EQ(KtDwgFileHandle::open(c.path, handle, c.share), c.status);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST_F(KtDwgFileHandleTest, ShareModesAndReadOnlyFiles)
{
    const std::string drawing = temp("a.dwg");
    writeFile("a.dwg", std::string("AC1018\0\0\0\0", 10));
    for (int share : {0x10, 0x20, 0x30, 0x40}) {
        SCOPED_TRACE(share);
        KtDwgFileHandle *handle = nullptr;
        ASSERT_EQ(KtDwgFileHandle::open(wide(drawing).c_str(), handle, share), Tavo::eOk);
        // Of the four accepted modes only 0x10 opens for writing.
        EXPECT_EQ(handle->isWriteable(), share == 0x10);
        EXPECT_STREQ(handle->getFileName(), wide(drawing).c_str());
        EXPECT_EQ(handle->getDatabase(), nullptr);
        EXPECT_EQ(handle->getComment(), nullptr);
        EXPECT_NE(handle->fileStream(), nullptr);
        (void)KtDwgFileHandle::close(handle);
    }
    // Preparing again drops the loader of the stream it replaces.
    ASSERT_TRUE(writeFile("b.dwg", "XY"));
    // KtDwgFileHandle::open hands out the handle itself, so preparing the same handle twice takes
    // one created directly.
    std::unique_ptr<KtDwgFileHandle> again(createDwgFileHandle());
    EXPECT_EQ(again->prepareDwgReading(wide(drawing).c_str(), 0x30, false, nullptr), Tavo::eOk);
    EXPECT_EQ(again->prepareDwgReading(wide(temp("b.dwg")).c_str(), 0x30, false, nullptr),
              Tavo::eBadDwgHeader);
    // The first preparation succeeded, so a loader left over from it would still make the handle
    // look ready.
    EXPECT_FALSE(again->isReadyToRead());

    // With write permission gone, opening with 0x30 must still work, so that mode may not ask for
    // write access.
    ASSERT_EQ(::chmod(drawing.c_str(), 0444), 0);
    KtDwgFileHandle *handle = nullptr;
    EXPECT_EQ(KtDwgFileHandle::open(wide(drawing).c_str(), handle, 0x30), Tavo::eOk);
    (void)KtDwgFileHandle::close(handle);
}

TEST_F(KtDwgFileHandleTest, OpeningForWrite)
{
    KtDwgFileHandle *handle = nullptr;
    const std::string target = temp("out.dwg");
    ASSERT_EQ(KtDwgFileHandle::openForWrite(wide(target).c_str(), handle, 23, 20), Tavo::eOk);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->fileWriter(), nullptr);
    // A handle opened for writing carries a fileWriter and no controller; one opened for reading
    // is used through its controller.
    EXPECT_EQ(handle->controller(), nullptr);
    EXPECT_FALSE(handle->isReadyToRead());
    EXPECT_EQ(std::wstring(handle->fileWriter()->isA()->name()), L"PvDwgFileWriter");
    EXPECT_EQ(handle->fileWriter()->dwgVersion(), 23);
    EXPECT_EQ(handle->fileWriter()->maintenanceRelease(), 20);
    // Writer and handle share one stream, so what the writer puts out goes to the file the handle
    // opened.
    EXPECT_EQ(handle->fileWriter()->stream(), handle->fileStream());
    (void)KtDwgFileHandle::close(handle);
    EXPECT_TRUE(fs::exists(target));

    // None of these numbers has a writer in createFilerControllerForWrite, so they are refused by
    // version although the path is usable.
    for (int version : {16, 22, 24, 32}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(KtDwgFileHandle::openForWrite(wide(temp("v.dwg")).c_str(), handle, version, 8),
                  Tavo::eInvalidDwgVersion);
        EXPECT_EQ(handle, nullptr);
    }
    // The version is valid here and only the folder is missing. The status differs from the
    // eFileAccessErr that reading a missing file gives, and the folders are not created.
    EXPECT_EQ(KtDwgFileHandle::openForWrite(wide(temp("no/such/folder/x.dwg")).c_str(), handle, 23,
                                            20),
              Tavo::eFileNotFound);
    EXPECT_EQ(handle, nullptr);
}

} // namespace
