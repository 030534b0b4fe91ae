// The standard pattern files written from the built-in tables: read back as files, they hold
// the tables' patterns, line for line.
#include "KtHatchPatternManagerImpl.h"
#include "KtHatchPatternTestHost.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Points the test host's folder at the temporary directory, so a pattern file written there by a
// test is one the host can find.
class KtHatchPatternFileTextTest : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        scope.host.folder = tempDir().path();
    }

    KtHatchPatternHostScope scope;
};

// Angles go through degrees in the file, the rest is written with 15 significant digits.
void expectSameLines(const PvVector<KtHatchPatternLine> &file,
                     const PvVector<KtHatchPatternLine> &table)
{
    // The tolerance is relative above 1 and absolute below it: a value of 100 may differ by 1e-10,
    // while 0.785 or 0 may differ by 1e-12.
    const auto near = [](double a, double b) {
        return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
    };
    // Equal lengths are required here because the loop indexes both vectors with one counter.
    ASSERT_EQ(file.length(), table.length());
    for (int i = 0; i < file.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_PRED2(near, file[i].mAngle, table[i].mAngle);
        EXPECT_PRED2(near, file[i].mBasePoint.x, table[i].mBasePoint.x);
        EXPECT_PRED2(near, file[i].mBasePoint.y, table[i].mBasePoint.y);
        EXPECT_PRED2(near, file[i].mOffset.x, table[i].mOffset.x);
        EXPECT_PRED2(near, file[i].mOffset.y, table[i].mOffset.y);
        ASSERT_EQ(file[i].mDashes.length(), table[i].mDashes.length());
        for (int d = 0; d < file[i].mDashes.length(); ++d)
            EXPECT_PRED2(near, file[i].mDashes[d], table[i].mDashes[d]);
    }
}

} // namespace

TEST_F(KtHatchPatternFileTextTest, TheWrittenFilesHoldTheBuiltInTablesPatterns)
{
    struct Case
    {
        const char *file;
        KtDb::MeasurementValue measurement;
        const std::vector<unsigned char> &table;
        const wchar_t *suffix;
    };

    const Case cases[] = {
            {"morva.pat", KtDb::kEnglish, morvapat(), L"_eng"},
            {"morvaiso.pat", KtDb::kMetric, morvaisopat(), L"_iso"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = morvaPatternFileText(c.measurement == KtDb::kMetric);
        // The file has to be in the folder before the first request. Without it the manager would
        // fall back to the table, and the test would compare the table with itself.
        ASSERT_TRUE(tempDir().writeFile(c.file, text));
        // The request reads the file the host finds, not the table.
        KtHatchPatternManagerImpl fromFile;
        PvVector<KtHatchPatternLine> lines;
        // Asking for one pattern loads the whole file, which is what fills the store compared
        // below.
        ASSERT_EQ(fromFile.retrievePattern(KtDbHatch::kPreDefined, KtString(L"ANSI31"),
                                           c.measurement, lines),
                  Tavo::eOk);
        ASSERT_FALSE(scope.host.asked.empty());
        EXPECT_EQ(scope.host.asked.back(), pvWiden(c.file));

        KtHatchPatternManagerImpl fromTable;
        // The name "*" takes every pattern. The suffix has to match the one the file load puts on
        // its keys, or the keys would differ.
        ASSERT_EQ(fromTable.loadPatternTable(c.table.data(), c.table.size(), KtString(L"*"),
                                             KtString(c.suffix)),
                  Tavo::eOk);
        // With equal sizes the table iterator can step along with the loop and not run past its
        // end.
        ASSERT_EQ(fromFile.store().size(), fromTable.store().size());
        auto table = fromTable.store().begin();
        for (const auto &pattern : fromFile.store()) {
            const std::wstring key = pattern.first.kwszPtr();
            SCOPED_TRACE(std::string(key.begin(), key.end()));
            EXPECT_EQ(pattern.first.compare(table->first), 0) << "the same name, in the same case";
            expectSameLines(pattern.second, table->second);
            ++table;
        }
    }
}

TEST_F(KtHatchPatternFileTextTest, TheTextHasACommaAfterEachNameAndNoNegativeZero)
{
    const std::string text = morvaPatternFileText(true);
    // Every header carries the comma the pattern-name check looks for.
    EXPECT_NE(text.find("\n*ANSI31,\n45, 0, 0, 0, 3.175\n"), std::string::npos);
    EXPECT_NE(text.find("\n*SOLID,\n"), std::string::npos);
    // The numeric comparison cannot tell -0 from 0, since the two compare equal, so the sign has
    // to be looked for in the text.
    EXPECT_EQ(text.find("-0,"), std::string::npos) << "no negative zero";
    EXPECT_EQ(text.back(), '\n');
}
