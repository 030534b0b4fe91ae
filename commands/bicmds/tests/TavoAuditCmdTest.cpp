// AUDIT on a scripted document: the log's name beside the drawing, the question and its
// answers, the report on the command line and in the log that AUDITCTL asks for.
#include "TavoAuditCmd.h"

#include "KtDbDatabase.h"
#include "PvBiCmdsTestSupport.h"
#include "PvFileTestHost.h"
#include "PvTestSupport.h"
#include "TavoAuditLogName.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoImpInternalServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

/// The document's context working on the test's drawing.
class AuditTestContext : public TavoImpBuildInCommandContext
{
public:
    AuditTestContext(TavoDocContext *doc, KtDbDatabase *db)
        : TavoImpBuildInCommandContext(doc), m_db(db)
    {}

    KtDbDatabase *database() override { return m_db; }

private:
    KtDbDatabase *m_db;
};

std::string fileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TavoAuditCmdTest : public PvBiCmdsModuleHarness
{
public:
    void SetUp() override
    {
        PvBiCmdsModuleHarness::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // The fixture's entities are read by their classes.
        pvFileTestStartRuntime();
    }

    /// A copy of the fixture with one audit error, read into a drawing of its own, named name
    /// in the test's folder.
    void readFixture(const std::string &name)
    {
        std::filesystem::copy_file(pvTestDataPath("one_audit_error.dxf"), folder.path(name));
        site = std::make_unique<KtDbDatabase>(false, false);
        ASSERT_EQ(site->dxfIn(folder.wpath(name).c_str()), Tavo::eOk);
        // The DXF reader leaves the current table style pointing at an object that is no such
        // style, which the audit counts as one more error of every DXF file; cleared here so
        // that the count is the fixture's own.
        (void)site->setTablestyle(KtDbObjectId());
    }

    /// Runs AUDIT on db with the keys typed at its question; what was printed and shown.
    std::wstring runAudit(KtDbDatabase *db, const std::wstring &keys)
    {
        drawing.host().printed.clear();
        (void)takeCommandLine();
        start([this, db] {
            AuditTestContext auditContext(context, db);
            TavoAuditCmd command;
            status = command.execute(&auditContext);
        });
        const std::wstring question = prompt();
        type(keys);
        EXPECT_TRUE(finished());
        return question + L"|" + takeCommandLine() + drawing.host().printed;
    }

    PvTempDir folder{"pvaudit"};
    std::unique_ptr<KtDbDatabase> site;
    int status = 0;
};

bool contains(const std::wstring &text, const wchar_t *part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST(TavoAuditLogName, TheExtensionIsTakenFromTheFileNameOnly)
{
    struct Case
    {
        const wchar_t *drawing;
        const wchar_t *log;
    };

    const Case cases[] = {
            {L"/tmp/t/site.dwg", L"/tmp/t/site.adt"},
            {L"site.old.dwg", L"site.old.adt"},
            {L"/Users/a/plans/site.old.dwg", L"/Users/a/plans/site.old.adt"},
            // A "." of a folder is no extension: the log stays beside the drawing.
            {L"/t/my.plans/site", L"/t/my.plans/site.adt"},
            {L"site", L"site.adt"},
            {L"/t/.hidden", L"/t/.hidden.adt"},
            {L"/t/site.", L"/t/site.adt"},
            {L"", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.drawing)));
        EXPECT_EQ(std::wstring(generateLogFileName(c.drawing).kwszPtr()), c.log);
    }
    EXPECT_TRUE(generateLogFileName(static_cast<const wchar_t *>(nullptr)).isEmpty());
    EXPECT_TRUE(generateLogFileName(static_cast<KtDbDatabase *>(nullptr)).isEmpty());
}

TEST_F(TavoAuditCmdTest, EnterReportsTheErrorAndYesFixesIt)
{
    ASSERT_NO_FATAL_FAILURE(readFixture("site.dxf"));
    ASSERT_TRUE(pinShort(L"AUDITCTL", 0));

    std::wstring shown = runAudit(site.get(), L"\r");
    EXPECT_EQ(status, 5100);
    EXPECT_TRUE(contains(shown, L"Fix the errors detected? [Yes/No] <No>:")) << shown;
    EXPECT_TRUE(contains(shown, L"System Variable \"LUNITS\" Not 1..5 Set to 2")) << shown;
    EXPECT_TRUE(contains(shown, L"Total errors found during audit 1, fixed 0")) << shown;
    EXPECT_EQ(site->lunits(), 9);

    shown = runAudit(site.get(), L"Yes\r");
    EXPECT_EQ(status, 5100);
    EXPECT_TRUE(contains(shown, L"Total errors found during audit 1, fixed 1")) << shown;
    EXPECT_EQ(site->lunits(), 2);

    shown = runAudit(site.get(), L"\r");
    EXPECT_TRUE(contains(shown, L"Total errors found during audit 0, fixed 0")) << shown;
    // AUDITCTL 0 writes no log.
    EXPECT_FALSE(std::filesystem::exists(folder.path("site.adt")));
}

TEST_F(TavoAuditCmdTest, AuditctlOffLeavesAnOlderLogAlone)
{
    ASSERT_NO_FATAL_FAILURE(readFixture("site.dxf"));
    ASSERT_TRUE(folder.writeFile("site.adt", "an older report\r\n"));
    ASSERT_TRUE(pinShort(L"AUDITCTL", 0));
    (void)runAudit(site.get(), L"\r");
    EXPECT_EQ(fileText(folder.path("site.adt")), "an older report\r\n");
}

TEST_F(TavoAuditCmdTest, EscapeAuditsNothing)
{
    ASSERT_NO_FATAL_FAILURE(readFixture("site.dxf"));
    const std::wstring shown = runAudit(site.get(), L"\x1b");
    EXPECT_EQ(status, -5002);
    EXPECT_FALSE(contains(shown, L"Total errors")) << shown;
    // The error is still there for the next audit.
    EXPECT_TRUE(contains(runAudit(site.get(), L"\r"), L"audit 1, fixed 0"));
}

TEST_F(TavoAuditCmdTest, AuditctlOnReplacesTheLogBesideTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(readFixture("site.old.dxf"));
    const std::string log = folder.path("site.old.adt");
    ASSERT_TRUE(folder.writeFile("site.old.adt", "an older report\r\n"));
    ASSERT_TRUE(pinShort(L"AUDITCTL", 1));

    (void)runAudit(site.get(), L"\r");
    EXPECT_EQ(status, 5100);
    const std::string text = fileText(log);
    EXPECT_EQ(text.find("an older report"), std::string::npos) << text;
    EXPECT_NE(text.find("Total errors found during audit 1, fixed 0\r\n"), std::string::npos)
            << text;
    // Every line ends in "\r\n".
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "line feed at " << at;
}

TEST_F(TavoAuditCmdTest, LogNamesTheDrawingInUtf8)
{
    ASSERT_NO_FATAL_FAILURE(readFixture("plan \xC3\xA9t\xC3\xA9.dxf"));
    ASSERT_TRUE(pinShort(L"AUDITCTL", 1));
    (void)runAudit(site.get(), L"\r");
    const std::string text = fileText(folder.path("plan \xC3\xA9t\xC3\xA9.adt"));
    EXPECT_NE(text.find("plan \xC3\xA9t\xC3\xA9.dxf"), std::string::npos) << text;
}

TEST_F(TavoAuditCmdTest, NeverSavedDrawingIsReportedOnTheCommandLineOnly)
{
    ASSERT_TRUE(pinShort(L"AUDITCTL", 1));
    EXPECT_TRUE(generateLogFileName(drawing.database()).isEmpty());
    const std::wstring shown = runAudit(drawing.database(), L"\r");
    EXPECT_EQ(status, 5100);
    EXPECT_TRUE(contains(shown, L"Total errors found during audit")) << shown;
}

TEST_F(TavoAuditCmdTest, WithoutADrawingNothingIsAsked)
{
    start([this] {
        AuditTestContext auditContext(context, nullptr);
        TavoAuditCmd command;
        status = command.execute(&auditContext);
    });
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5001);
}
