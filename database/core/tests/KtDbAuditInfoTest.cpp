// The audit record: its counts, the shape of an audit line, and where lines go.

#include "KtDbAuditInfo.h"

#include "KtDbFilesUtil.h"
#include "KtDbXrecord.h"
#include "PvDbFolderTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "IPvFileFactory.h"

namespace {

// A host that keeps what is shown on the command line.
class AuditInfoTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown += std::wstring(text ? text : L"", text ? static_cast<std::size_t>(length) : 0);
        return Tavo::eOk;
    }

    std::wstring shown;
};

class AuditInfoTest : public PvDbFolderDatabaseTest<AuditInfoTestHost>
{
protected:
    std::string readLog(const std::filesystem::path &path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(AuditInfoTest, DefaultRecordReportsWithoutFixingToTheCommandLine)
{
    KtDbAuditInfo info;
    EXPECT_FALSE(info.fixErrors());
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_EQ(info.numFixes(), 0);
    EXPECT_EQ(info.numEntities(), 0);
    EXPECT_EQ(info.auditPass(), 1);
    EXPECT_EQ(info.printDest(), 3);

    // Printing counts nothing; counting does not look at the fix mode.
    info.printError(L"Layer", L"50% grey", L"", L"Set to 7");
    EXPECT_NE(host.shown.find(L"Layer 50% grey  Set to 7\n"), std::wstring::npos) << "as text";
    info.errorsFound(3);
    info.errorsFixed(2);
    EXPECT_EQ(info.numErrors(), 3);
    EXPECT_EQ(info.numFixes(), 2);

    KtDbXrecord record;
    host.shown.clear();
    info.printError(&record, L"Item", L"Invalid", L"Removed");
    EXPECT_NE(host.shown.find(L"AcDbXrecord Item Invalid Removed\n"), std::wstring::npos);

    host.shown.clear();
    info.printInfo(L"");
    info.printInfo(nullptr);
    info.printNumEntities(L"");
    EXPECT_EQ(host.shown, L"");
    info.incNumEntities();
    info.incNumEntities();
    info.printNumEntities(L"%d objects audited");
    EXPECT_NE(host.shown.find(L"2 objects audited"), std::wstring::npos);
    info.resetNumEntities();
    EXPECT_EQ(info.numEntities(), 0);

    // Neither the log alone without writer, nor an unknown destination, prints anything.
    for (const int dest : {2, 0, 4}) {
        SCOPED_TRACE(dest);
        host.shown.clear();
        info.setPrintDest(dest);
        info.printError(L"A", L"B", L"C", L"D");
        info.printInfo(L"line");
        EXPECT_EQ(host.shown, L"");
    }

    KtDbObjectId id;
    EXPECT_EQ(info.fetchObject(KtDbObjectId(), id, nullptr), Tavo::eNotImplementedYet);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(info.registerObject(KtDbHandle(5), true, nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(info.updateObject(KtDbHandle(5), true, false, false, true, false, false, false,
                                nullptr, nullptr, KtDbObjectId()),
              Tavo::eNotImplementedYet);
}

TEST_F(AuditInfoTest, LogLinesAreFourNarrowTextsEndedByCarriageReturnAndLineFeed)
{
    PvUnixFileFactory::initialize();
    const std::filesystem::path log = folder / "drawing.adt";
    {
        std::unique_ptr<KtDbAuditInfo> info(ktdbCreateAuditInfo(2, false, wide(log).c_str()));
        ASSERT_NE(info, nullptr);
        info->printError(L"AcDbLine", L"X coordinate - 1e+200", L"Invalid", L"Set to 0");
        info->printError(L"Database", L"TextStyle Standard missing", L"", L"Created");
        info->printInfo(L"caf\u00e9 12 objects audited");
        EXPECT_EQ(host.shown, L"") << "the log only";
    }
    EXPECT_EQ(readLog(log), "AcDbLine X coordinate - 1e+200 Invalid Set to 0\r\n"
                            "Database TextStyle Standard missing  Created\r\n"
                            "caf\xC3\xA9 12 objects audited\r\n");

    // Both destinations: the command line gets the same line with its own line end.
    const std::filesystem::path both = folder / "both.adt";
    {
        std::unique_ptr<KtDbAuditInfo> info(ktdbCreateAuditInfo(3, true, wide(both).c_str()));
        ASSERT_NE(info, nullptr);
        info->printError(L"A", L"B", L"C", L"D");
    }
    EXPECT_EQ(readLog(both), "A B C D\r\n");
    EXPECT_NE(host.shown.find(L"A B C D\n"), std::wstring::npos);
}
