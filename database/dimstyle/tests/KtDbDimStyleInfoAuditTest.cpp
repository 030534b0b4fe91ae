/*
 * Audits a set of dimension variables that holds bad values, and checks the returned status, the
 * report lines, the error counts and the repaired values. The fixture builds a database with just
 * a layer table and a text style table added by hand, and points the set at the Standard text
 * style. Each test then plants its bad values through the access helper, past the range checks of
 * the setters, and runs the audit with a log that either only reports or also fixes.
 */
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleInfoAccess.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class KtDbDimStyleInfoAudit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbSymtabStartRuntime();
        db = new KtDbDatabase(false, false);
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
        // The header must know the table ids before the records are added, as the lines below get
        // them back from it.
        header._setlayerTable(addTable());
        header._settextStyleTable(addTable());
        layer = pvDbDimStyleAddRecord(header.layerTable(), new KtDbLayerTableRecord, L"0");
        standardText = pvDbDimStyleAddRecord(header.textStyleTable(), new KtDbTextStyleTableRecord,
                                             L"Standard");
        // A null text style is itself an audit error, so without this every test would see one
        // more line.
        ASSERT_EQ(info.setDimtxsty(standardText), Tavo::eOk);
    }

    void TearDown() override { delete db; }

    KtDbObjectId addTable()
    {
        auto *table = new KtDbSymbolTable;
        KtDbObjectId id;
        // An EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    // Serves both as an id of the wrong kind for an arrow block and as the owner that names a
    // report line.
    KtDbObjectId layer;
    KtDbObjectId standardText;
    KtDbDimStyleInfo info;
};

TEST_F(KtDbDimStyleInfoAudit, DefaultSetPasses)
{
    PvDbDimStyleAuditLog audit(true);
    EXPECT_EQ(info.auditDimInfo(&audit, db, nullptr), Tavo::eOk);
    EXPECT_TRUE(audit.lines.empty());
    // A missing audit object is refused, even for a set with nothing to report.
    EXPECT_EQ(info.auditDimInfo(nullptr, db, nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbDimStyleInfoAudit, OutOfRangeNumberIsReportedAndReset)
{
    KtDbDimStyleInfoAccess::dimdec(info) = 12;
    PvDbDimStyleAuditLog checkOnly(false);
    // Without fixing, the error is counted and the 12 stays, so the second audit below meets the
    // same value and can reset it to 4.
    EXPECT_EQ(info.auditDimInfo(&checkOnly, db, nullptr), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(info.dimdec(), 12);
    EXPECT_EQ(checkOnly.numErrors(), 1);

    PvDbDimStyleAuditLog fixing(true);
    EXPECT_EQ(info.auditDimInfo(&fixing, db, nullptr), Tavo::eFixedAllErrors);
    ASSERT_EQ(fixing.lines.size(), 1u);
    EXPECT_EQ(fixing.lines[0], L"Database header System Variable \"Dim\"dec\"\" Not 0..8 Set to 4");
    EXPECT_EQ(info.dimdec(), 4);
    EXPECT_EQ(fixing.numFixes(), 1);
}

TEST_F(KtDbDimStyleInfoAudit, EachKindOfBadValueGivesOneLine)
{
    KtDbDimStyleInfoAccess::dimblk(info) = layer;
    KtDbDimStyleInfoAccess::dimaltf(info) = 0.0;
    KtDbDimStyleInfoAccess::dimadec(info) = -2;
    KtDbDimStyleInfoAccess::dimjogang(info) = 2.0;
    KtDbDimStyleInfoAccess::dimlwd(info) = static_cast<KtDb::LineWeight>(7);
    ASSERT_EQ(info.setDimtxsty(KtDbHardPointerId()), Tavo::eOk);

    PvDbDimStyleAuditLog audit(true);
    EXPECT_EQ(info.auditDimInfo(&audit, db, nullptr), Tavo::eFixedAllErrors);
    const std::wstring head = L"Database header System Variable ";
    // The lines come in the audit's own order, not in that of the assignments above: the jog angle
    // was set before the line weight but is reported last. The limits are pi/36 and pi/2 at six
    // digits.
    const std::vector<std::wstring> expected = {
            head + L"\"Dim\"adec\"\" Not -1..8 Set to 0",
            head + L"\"Dim\"altf\"\" Not >0 Set to 25.4",
            head + L"\"Dim\"blk\"\" Invalid Set to Null",
            head + L"\"Dim\"lwd\"\" Invalid Set to -2",
            head + L"\"Dim\"txsty\"\" null object id Standard",
            head + L"\"Dim\"jogang\"\" Not 0.0872665..1.5708 Set to 0.785398",
    };
    EXPECT_EQ(audit.lines, expected);
    EXPECT_TRUE(info.dimblk().isNull());
    EXPECT_EQ(info.dimaltf(), 25.4);
    EXPECT_EQ(info.dimadec(), 0);
    EXPECT_EQ(info.dimlwd(), KtDb::kLnWtByBlock);
    // A bad text style falls back to the record named Standard, while a bad arrow block falls back
    // to null.
    EXPECT_EQ(info.dimtxsty(), standardText);
    // The report shows only six digits, so the stored angle, pi/4, is checked by itself.
    EXPECT_NEAR(info.dimjogang(), 0.7853981633974483, 1e-15);
    EXPECT_EQ(audit.numErrors(), 6);
    EXPECT_EQ(audit.numFixes(), 6);
}

TEST_F(KtDbDimStyleInfoAudit, OwnerNamesTheLine)
{
    // The owner is open for read only: the audit takes its name for the line and repairs the set,
    // and must not upgrade the owner to write.
    KtDbObject *owner = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(owner, layer, KtDb::kForRead), Tavo::eOk);
    KtDbDimStyleInfoAccess::dimzin(info) = 16;
    PvDbDimStyleAuditLog audit(true);
    EXPECT_EQ(info.auditDimInfo(&audit, db, owner), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.lines.size(), 1u);
    EXPECT_EQ(audit.lines[0], ktdbGetObjectHName(owner).kwszPtr()
                                      + std::wstring(L" Dim\"zin\" Not 0..15 Set to 0"));
    EXPECT_EQ(info.dimzin(), 0);
    EXPECT_FALSE(owner->isWriteEnabled());
    (void)owner->close();
}
