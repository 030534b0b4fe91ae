/*
 * Puts values that the setters refuse into a dimension style record and checks what filing and
 * audit make of them. Filing in the R2000 layout and later must bring such values back as they
 * were, and the audit must report them and replace them with defaults only when it is asked to
 * fix. The stores go through the raw variable set, since the setters would stop them. The fixture
 * first builds a text style table and links the style to it, and each test then opens the record
 * by its id in the mode it needs.
 */
#include "KtDbAuditInfo.h"
#include "KtDbDimStyleInfoAccess.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Also keeps the lines printed for an object, named by the object's handle.
class DimStyleRecordAuditRecording : public PvDbDimStyleAuditLog
{
public:
    using PvDbDimStyleAuditLog::printError;
    using PvDbDimStyleAuditLog::PvDbDimStyleAuditLog;

    // Joins the handle, the value, the check and the default with blanks, so that a test can
    // compare a whole line. The using declaration above keeps the other printError overloads
    // visible, which this override would otherwise hide.
    void printError(const KtDbObject *object, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(ktdbGetObjectHName(object).kwszPtr()) + L" " + value + L" "
                        + validation + L" " + defaultValue);
    }
};

// A style table with one record whose text style is a real "Standard", so that a default record
// passes the audit.
class DimStyleRecordAuditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(data.db)->headerVar();
        // The table enters the database first, because the header is given its id and the text
        // style is added through the open table. Both are closed before the dimension style refers
        // to them.
        auto *table = new KtDbSymbolTable;
        KtDbObjectId tableId;
        ASSERT_EQ(data.db->addKtDbObject(tableId, table), Tavo::eOk);
        auto *text = new KtDbTextStyleTableRecord;
        ASSERT_EQ(text->setName(L"Standard"), Tavo::eOk);
        ASSERT_EQ(table->add(textId, text), Tavo::eOk);
        ASSERT_EQ(text->close(), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        header._settextStyleTable(tableId);
        KtDbDimStyleTableRecord *record = nullptr;
        id = data.add(L"Test", &record);
        ASSERT_EQ(record->setDimtxsty(textId), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    // The record's variable set, for stores past the setters.
    static KtDbDimStyleInfo &raw(KtDbDimStyleTableRecord *record)
    {
        return pvDbDimStyleImp(record)->dimStyleDataForWrite();
    }

    KtDbDimStyleTableRecord *open(KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
        // return void.
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), Tavo::eOk);
        return KtDbDimStyleTableRecord::cast(object);
    }

    PvDbDimStyleDatabase data;
    KtDbObjectId textId;
    KtDbObjectId id;
};

} // namespace

// Files and undo of the R2000 layout on keep every value as found, also those the setters
// refuse, so that the audit can report them.
TEST_F(DimStyleRecordAuditTest, DwgReadKeepsRefusedValues)
{
    KtDbDimStyleTableRecord *record = open(KtDb::kForWrite);
    // Each of these is refused by its setter: dimdec ends at 8, dimasz must not be negative, 7 is
    // no lineweight, and 2.0 radians is more than 90 degrees.
    KtDbDimStyleInfoAccess::dimdec(raw(record)) = 12;
    KtDbDimStyleInfoAccess::dimasz(raw(record)) = -1.0;
    KtDbDimStyleInfoAccess::dimlwd(raw(record)) = static_cast<KtDb::LineWeight>(7);
    KtDbDimStyleInfoAccess::dimjogang(raw(record)) = 2.0;
    const std::pair<KtDb::KtDbDwgVersion, int> layouts[] = {{KtDb::kDwgAC1015, KtDb::kFileFiler},
                                                            {KtDb::kDwgAC1024, KtDb::kFileFiler},
                                                            {KtDb::kDwgCurrent, KtDb::kUndoFiler}};
    for (const auto &[version, type] : layouts) {
        // Version and filer type in one number show which layout a failure belongs to.
        SCOPED_TRACE(static_cast<int>(version) * 10 + type);
        PvDbDimStyleDwgFiler filer(version, type);
        ASSERT_EQ(record->dwgOutFields(&filer), Tavo::eOk);
        auto *copy = new KtDbDimStyleTableRecord;
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        // The filer that took the output now serves as the input, so it has to go back to its
        // start first.
        filer.rewind();
        ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->dimdec(), 12);
        EXPECT_EQ(copy->dimasz(), -1.0);
        EXPECT_EQ(copy->dimlwd(), 7);
        // The jog angle is filed from R2007 (AC1021) on. The R2000 copy never reads one and keeps
        // its default of pi/4.
        EXPECT_EQ(copy->dimjogang(), version >= KtDb::kDwgAC1021 ? 2.0 : 0.7853981633974483);
        // Reading a record is not an edit, so the recompute mark stays off although the values
        // differ from the defaults.
        EXPECT_FALSE(copy->isModifiedForRecompute());
        (void)copy->close();
    }
    (void)record->close();
}

// The record's audit checks its variables, names the record and stores fixes through it.
TEST_F(DimStyleRecordAuditTest, AuditReportsAndFixesVariables)
{
    // Opened for read on purpose: to store a fix, the audit has to get write access itself and
    // give it up again, which the last check of this test looks at.
    KtDbDimStyleTableRecord *record = open(KtDb::kForRead);
    DimStyleRecordAuditRecording clean(true);
    EXPECT_EQ(record->audit(&clean), Tavo::eOk);
    EXPECT_TRUE(clean.lines.empty());

    KtDbDimStyleInfoAccess::dimdec(raw(record)) = 12;
    // Without fixing, the audit must report the 12 and leave it in the record, so that the next
    // pass still finds it.
    DimStyleRecordAuditRecording checkOnly(false);
    EXPECT_EQ(record->audit(&checkOnly), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(record->dimdec(), 12);

    DimStyleRecordAuditRecording fixing(true);
    EXPECT_EQ(record->audit(&fixing), Tavo::eFixedAllErrors);
    ASSERT_EQ(fixing.lines.size(), 1u);
    EXPECT_EQ(fixing.lines[0], ktdbGetObjectHName(record).kwszPtr()
                                       + std::wstring(L" Dim\"dec\" Not 0..8 Set to 4"));
    EXPECT_EQ(record->dimdec(), 4);
    EXPECT_EQ(fixing.numFixes(), 1);
    EXPECT_FALSE(record->isWriteEnabled());
    (void)record->close();
}

// A zero DIMLFAC of the drawing is reported by every style and reset to the default.
TEST_F(DimStyleRecordAuditTest, AuditResetsTheDrawingsZeroDimlfac)
{
    // This style only carries the 0 into the database and is never added to it, so the test has to
    // delete it itself.
    auto *zero = new KtDbDimStyleTableRecord;
    KtDbDimStyleInfoAccess::store(raw(zero), &KtDbDimStyleInfo::setDimlfac, 0.0);
    ASSERT_EQ(data.db->setDimstyleData(zero), Tavo::eOk);
    delete zero;
    // Checked after the delete, which shows that the database keeps the value on its own.
    ASSERT_EQ(data.db->dimlfac(), 0.0);

    KtDbDimStyleTableRecord *record = open(KtDb::kForRead);
    DimStyleRecordAuditRecording checkOnly(false);
    EXPECT_EQ(record->audit(&checkOnly), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(data.db->dimlfac(), 0.0);

    DimStyleRecordAuditRecording fixing(true);
    EXPECT_EQ(record->audit(&fixing), Tavo::eFixedAllErrors);
    // The record's own variables are in order; the single line comes from the drawing's value, and
    // the fix goes to the database and not into the record.
    ASSERT_EQ(fixing.lines.size(), 1u);
    EXPECT_EQ(fixing.lines[0],
              ktdbGetObjectHName(record).kwszPtr() + std::wstring(L" Dimlfac Not >0 Set to 1"));
    EXPECT_EQ(data.db->dimlfac(), 1.0);
    EXPECT_EQ(fixing.numErrors(), 1);
    EXPECT_EQ(fixing.numFixes(), 1);
    (void)record->close();
}
