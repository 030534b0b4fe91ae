/*
 * Runs a database against a host that records what it is told, and compares the record with the
 * status and values the database answers. One test audits, one reads document properties from a
 * DXF header written on the spot, one saves with a backup copy, and one sets header values and
 * reads them back. The recording sits in the host's internal services, reached as host.internal,
 * while the audit's printed text collects in an info object of the test's own. The save test also
 * changes the global s_pServices, so the order of its last steps matters.
 */
#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbTestHost.h"
#include "PvRxLinkerTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Internal services that keep what a save through the host and an audit told them.
class AuditTestInternalServices : public PvRxTestInternalServices
{
public:
    Tavo::ErrorStatus pvSaveAs(KtDbDatabase *db, const wchar_t *path, int version, int maintenance,
                               const SecurityParams *) override
    {
        savedDb = db;
        // A null path is stored as an empty string, since a std::wstring cannot be assigned from a
        // null pointer.
        savedPath = path ? path : L"";
        savedVersion = version;
        savedMaintenance = maintenance;
        // This status travels back through saveAs, and the save test expects exactly it, which
        // shows that the service's answer is handed on unchanged.
        return Tavo::eInvalidDwgVersion;
    }

    void setRecoverCmdFixed(bool fixed) override { recoverFixed = fixed; }

    KtDbDatabase *savedDb = nullptr;
    std::wstring savedPath;
    int savedVersion = 0;
    int savedMaintenance = 0;
    bool recoverFixed = false;
};

using AuditTestHost = PvDbTestHostWith<AuditTestInternalServices>;

// Audit information that keeps its information lines.
class AuditTestInfo : public KtDbAuditInfo
{
public:
    void printInfo(const wchar_t *text) override { lines.emplace_back(text ? text : L""); }

    std::vector<std::wstring> lines;
};

// Takes ownership of text: the characters are copied, the buffer is freed, and the caller's
// pointer must not be used afterwards. A null pointer comes back as "<null>", so a comparison with
// an empty string still tells null from empty.
std::wstring auditTestTake(wchar_t *text)
{
    std::wstring result = text ? text : L"<null>";
    std::free(text);
    return result;
}

class DatabaseAuditTest : public PvDbFolderDatabaseTest<AuditTestHost>
{
protected:
    // Appends to model space and closes what it opened. A failed ASSERT returns from this helper
    // alone, not from the test that called it.
    void addLines(int count)
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        for (int i = 0; i < count; ++i) {
            // The index is the x coordinate, so a count of 3 gives parallel lines at x 0, 1 and 2,
            // each 3 long, and no two coincide.
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 3, 0));
            ASSERT_EQ(model->appendKtDbEntity(line), Tavo::eOk);
            (void)line->close();
        }
        (void)model->close();
    }
};

TEST_F(DatabaseAuditTest, AuditPrintsItsTotalsAndTellsTheHostOfFixes)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    // A missing info object is answered with a status before anything is audited.
    EXPECT_EQ(imp->auditDatabase(nullptr), Tavo::eNullObjectPointer);

    addLines(3);
    AuditTestInfo info;
    info.setFixErrors(true);
    ASSERT_EQ(imp->auditDatabase(&info), Tavo::eOk);
    // No file name is recorded for a new drawing: two lines.
    ASSERT_EQ(info.lines.size(), 2u);
    // A lower bound, because the drawing's other objects may be counted besides the three lines.
    // The expected texts below are therefore built from the info object's own counters instead of
    // fixed numbers.
    EXPECT_GE(info.numEntities(), 3);
    EXPECT_EQ(info.lines[0], std::to_wstring(info.numEntities()) + L" objects audited");
    EXPECT_EQ(info.lines[1], L"Total errors found during audit " + std::to_wstring(info.numErrors())
                                     + L", fixed " + std::to_wstring(info.numFixes()));
    EXPECT_EQ(host.internal.recoverFixed, info.numFixes() > 0);

    // Something fixed, no undo controller: the host hears of it.
    AuditTestInfo fixed;
    // One fix is on the count before the audit starts, so the total is above zero even if the
    // audit finds nothing to mend in the drawing.
    fixed.errorsFixed(1);
    ASSERT_EQ(imp->auditDatabase(&fixed), Tavo::eOk);
    EXPECT_TRUE(host.internal.recoverFixed);
}

TEST_F(DatabaseAuditTest, SummaryInfoIsReadAfterTheCodePageAndTheHeaderReadsOn)
{
    // The document properties follow $DWGCODEPAGE; the variable after them is read as well.
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n"
                             "9\n$DWGCODEPAGE\n3\nANSI_1252\n"
                             "9\n$TITLE\n1\nSite plan\n9\n$AUTHOR\n1\nAna\n"
                             "9\n$CUSTOMPROPERTYTAG\n1\njob\n9\n$CUSTOMPROPERTY\n1\n42\n"
                             "9\n$LTSCALE\n40\n2.5\n0\nENDSEC\n0\nEOF\n";
    const fs::path target = folder / "summary.dxf";
    {
        // The inner block ends the stream's life, which flushes and closes the file before dxfIn
        // opens it.
        std::ofstream out(target, std::ios::binary);
        out << text;
    }
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(wide(target).c_str()), Tavo::eOk);
    KtDbImpDatabaseSummaryInfo *own = KtDbImpDatabase::of(&read)->summaryInfo();
    ASSERT_NE(own, nullptr);
    wchar_t *value = nullptr;
    ASSERT_EQ(own->getTitle(value), Tavo::eOk);
    EXPECT_EQ(auditTestTake(value), L"Site plan");
    ASSERT_EQ(own->getAuthor(value), Tavo::eOk);
    EXPECT_EQ(auditTestTake(value), L"Ana");
    // A tag and the value that follows it make one custom property: "job" and "42" count as 1, not
    // 2.
    EXPECT_EQ(own->numCustomInfo(), 1);
    EXPECT_DOUBLE_EQ(read.ltscale(), 2.5);
}

TEST_F(DatabaseAuditTest, SaveWithBackupGoesThroughTheHost)
{
    KtDbDatabase other(true, true);
    const fs::path target = folder / "kept.dwg";
    // The recording service refuses the save, so its status is the expected answer here; the lines
    // below then check what it was given.
    EXPECT_EQ(other.saveAs(wide(target).c_str(), true, KtDb::kDwgAC1018), Tavo::eInvalidDwgVersion);
    EXPECT_EQ(host.internal.savedDb, &other);
    EXPECT_EQ(host.internal.savedPath, wide(target));
    EXPECT_EQ(host.internal.savedVersion, KtDb::kDwgAC1018);
    // The FixedAnswers test pins the result for 25 to 39, so a change of that table moves both
    // tests.
    EXPECT_EQ(host.internal.savedMaintenance, KtDbImpDatabase::maintenanceReleaseFor(25));
    // Not the working database: its extents were reset for the host to compute.
    EXPECT_EQ(other.extmin().x, 1e20);
    // With the minimum at 1e20 above the maximum at -1e20 the box is empty, and the first point
    // taken in would replace both ends.
    EXPECT_EQ(other.extmax().x, -1e20);

    // The same call is repeated with less behind it: first a host without internal services, then
    // no host. Both must give the same status and not a crash.
    host.withInternal = false;
    EXPECT_EQ(other.saveAs(wide(target).c_str(), true, KtDb::kDwgAC1018), Tavo::eNotImplementedYet);
    s_pServices = nullptr;
    EXPECT_EQ(other.saveAs(wide(target).c_str(), true, KtDb::kDwgAC1018), Tavo::eNotImplementedYet);
    // The pointer is global, so it is put back before the test ends; left null, it would reach
    // whatever runs next.
    s_pServices = &host;
    // None of the three calls may write the file on its own when the host did not do it.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(DatabaseAuditTest, SettingsPassThroughTheHeader)
{
    // Values such as 48.5, 4.0 and 0.5 are exact in binary, so a difference after the round trip
    // comes from the storing and not from rounding.
    EXPECT_EQ(db->setLatitude(48.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->latitude(), 48.5);
    EXPECT_EQ(db->setLoftParam(7), Tavo::eOk);
    EXPECT_EQ(db->loftParam(), 7);
    EXPECT_EQ(db->setHpOrigin(KtGePoint2d(1, 2)), Tavo::eOk);
    EXPECT_EQ(db->hpOrigin(), KtGePoint2d(1, 2));
    EXPECT_EQ(db->set3dDwfPrec(4.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->get3dDwfPrec(), 4.0);
    EXPECT_EQ(db->setDxeVal(5), Tavo::eOk);
    EXPECT_EQ(db->dxeVal(), 5);
    EXPECT_EQ(db->setTileModeLightSynch(1), Tavo::eOk);
    EXPECT_EQ(db->tileModeLightSynch(), 1);
    EXPECT_EQ(db->setViewportScaleDefault(0.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->viewportScaleDefault(), 0.5);

    wchar_t *text = nullptr;
    // The getter hands over a buffer that the test has to free. auditTestTake does so, and would
    // report a null result as "<null>" and fail the comparison.
    ASSERT_EQ(db->getDimblk(text), Tavo::eOk);
    EXPECT_EQ(auditTestTake(text), L"");
    ASSERT_EQ(db->getDimpost(text), Tavo::eOk);
    EXPECT_EQ(auditTestTake(text), L"");

    double offset = 0.0;
    KtString description;
    // These calls have a fixed answer for now; giving them a real result means changing the
    // expectations here too.
    EXPECT_EQ(KtDbDatabase::getTimeZoneInfo(KtDb::TimeZone(0), offset, description),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(db->setTimeZoneAsUtcOffset(1.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(db->updateDataLink(KtDb::kUpdateDirectionSourceToData, KtDb::kUpdateOptionNone),
              Tavo::eNotImplementedYet);
}

} // namespace
