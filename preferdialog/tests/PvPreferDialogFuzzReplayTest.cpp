// The seeds of the options pages' fuzz harness, and the inputs it found, run through every reader
// without breaking what the pages promise.

#include "PvPreferDialogFuzzDriver.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kPdFuzzSeedFolder = std::string(PV_FUZZ_SEED_DIR) + "/prefer-dialog";

std::vector<char> pdFuzzSeedBytes(const std::string &name)
{
    std::ifstream in(kPdFuzzSeedFolder + "/" + name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

int pdFuzzRunSeed(const std::vector<char> &bytes)
{
    return pvPdFuzz(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace

TEST(PvPreferDialogFuzzReplay, EverySeedRunsEachReader)
{
    std::set<int> readers;
    int replayed = 0;
    if (DIR *dir = opendir(kPdFuzzSeedFolder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::vector<char> bytes = pdFuzzSeedBytes(entry->d_name);
            EXPECT_EQ(pdFuzzRunSeed(bytes), 0) << entry->d_name;
            if (!bytes.empty())
                readers.insert(static_cast<unsigned char>(bytes.front()) % 3);
            ++replayed;
        }
        closedir(dir);
    }
    EXPECT_GE(replayed, 17);
    EXPECT_EQ(readers.size(), 3u);
}

// The search path as the driver expects it written for a stored one.
TEST(PvPreferDialogFuzzReplay, ExpectedSearchPathKeepsEachPieceOnceEnded)
{
    EXPECT_TRUE(pvPdFuzzSearchPathWritten(L"", L""));
    EXPECT_FALSE(pvPdFuzzSearchPathWritten(L"", L";"));
    EXPECT_TRUE(pvPdFuzzSearchPathWritten(L"a;;b;;", L"a;;b;"));
    EXPECT_TRUE(pvPdFuzzSearchPathWritten(L"/Fonts;/fonts;/Fonts", L"/Fonts;/fonts;"));
    EXPECT_FALSE(pvPdFuzzSearchPathWritten(L"/Fonts;/fonts", L"/Fonts;"));
    EXPECT_TRUE(pvPdFuzzSearchPathWritten(L";;", L";"));
    EXPECT_FALSE(pvPdFuzzSearchPathWritten(L";;", L""));
    EXPECT_EQ(pvPdFuzzPieces(L"a;"), QStringList({"a"}));
    EXPECT_EQ(pvPdFuzzPieces(L""), QStringList({"Empty"}));
    EXPECT_EQ(pvPdFuzzFontWritten(L"a.shx;"), L"a.shx");
}

// Found by the harness: a first folder or font named "Empty" read as the placeholder of an
// empty setting, and applying the page unchanged dropped it.
TEST(PvPreferDialogFuzzReplay, AFirstEntryNamedEmptyIsKept)
{
    EXPECT_EQ(pdFuzzRunSeed(pdFuzzSeedBytes("found-files-first-entry-named-empty")), 0);

    PvPdFuzzScope scope;
    ASSERT_TRUE(pvPdFuzzStoreText(L"MORVASEARCHPATH", L"Empty;/support"));
    QWidget parent;
    PvFilesOptionsPage page;
    ASSERT_NE(page.createPage(&parent), nullptr);
    page.apply();
    EXPECT_EQ(page.searchPath(), L"Empty;/support;");
    EXPECT_EQ(pvPdFuzzSearchPath(), L"Empty;/support;");

    // The placeholder of the empty setting still counts as nothing.
    ASSERT_TRUE(pvPdFuzzStoreText(L"MORVASEARCHPATH", L""));
    PvFilesOptionsPage empty;
    ASSERT_NE(empty.createPage(&parent), nullptr);
    EXPECT_EQ(pvPdFuzzShown(empty, 0), QStringList({"Empty"}));
    empty.apply();
    EXPECT_EQ(empty.searchPath(), L"");
}

// Found by the harness: an empty last folder lost its ";" when the page was applied, so that the
// path applied again lost the empty folder, and a path of one empty folder became nothing.
TEST(PvPreferDialogFuzzReplay, AnEmptyLastFolderKeepsItsSeparator)
{
    for (const char *seed :
         {"found-files-empty-last-folder", "found-files-search-path-of-separators-only"})
        EXPECT_EQ(pdFuzzRunSeed(pdFuzzSeedBytes(seed)), 0) << seed;

    PvPdFuzzScope scope;
    QWidget parent;
    for (const wchar_t *stored : {L"/a;/b;;", L";", L"/a;;"}) {
        ASSERT_TRUE(pvPdFuzzStoreText(L"MORVASEARCHPATH", stored));
        for (int round = 0; round < 2; ++round) {
            PvFilesOptionsPage page;
            ASSERT_NE(page.createPage(&parent), nullptr);
            page.apply();
            EXPECT_EQ(page.searchPath(), stored) << round;
        }
    }
}

// Found by the harness: the recent file count, which takes any number it is given, was written
// from a field set to 50 or -1.
TEST(PvPreferDialogFuzzReplay, ARecentFileCountOutsideZeroToNineIsNotWritten)
{
    for (const char *seed :
         {"found-general-recent-files-above-nine", "found-general-recent-files-negative"})
        EXPECT_EQ(pdFuzzRunSeed(pdFuzzSeedBytes(seed)), 0) << seed;

    PvPdFuzzScope scope;
    QWidget parent;
    PvGeneralOptionsPage page;
    ASSERT_NE(page.createPage(&parent), nullptr);
    auto *edit = page.widget()->findChild<QLineEdit *>(QStringLiteral("m_NumOfRecFilesLineEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("4"));
    page.apply();
    EXPECT_EQ(pvPdFuzzRecentFileCount(), 4);
    for (const char *text : {"10", "50", "-1", "32767"}) {
        edit->setText(QLatin1String(text));
        page.apply();
        EXPECT_EQ(pvPdFuzzRecentFileCount(), 4) << text;
    }
}
