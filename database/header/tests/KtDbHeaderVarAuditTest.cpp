// AUDIT of the header values: report lines, fix values by measurement, the plot-style check and
// the orthographic UCS references.
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMlineStyle.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each finding as its one report line: the four texts separated by single blanks.
class HdrAuditLines : public KtDbAuditInfo
{
public:
    // Findings in the order the audit makes them. Tests compare the whole vector, so order and
    // count matter, and the lines pile up over several runs until a test clears them.
    std::vector<std::wstring> lines;

    // Stores the texts instead of printing them. Three blanks join the four texts, so an empty
    // text would still leave its blank, and a test sees the exact wording whatever the split
    // between the four is.
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(name) + L" " + value + L" " + validation + L" "
                        + defaultValue);
    }
};

} // namespace

// A drawing whose header names records that exist: layer "0", text style, linetype and
// dimension style "Standard", a multiline style, a UCS and a plot-style placeholder. A fresh
// header audits clean in it.
class KtDbHeaderVarAudit : public ::testing::Test
{
protected:
    // Works bottom up: runtime and classes first, then the database, then each table before its
    // records, and the header's current values last, since their ids exist only once the records
    // are added. BadValuesTakeTheirFixValues also calls it by hand, once per case.
    void SetUp() override
    {
        // The runtime belongs to the process and not to one test, so it is started only when no
        // earlier test has done so.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        KtDbHeaderVar &h = header();
        h._setlayerTable(addTable(new KtDbLayerTable));
        layerZero = addRecord(h.layerTable(), new KtDbLayerTableRecord, L"0");
        h._settextStyleTable(addTable(new KtDbTextStyleTable));
        const KtDbObjectId textStyle =
                addRecord(h.textStyleTable(), new KtDbTextStyleTableRecord, L"Standard");
        h._setlinetypeTable(addTable(new KtDbLinetypeTable));
        const KtDbObjectId byLayer =
                addRecord(h.linetypeTable(), new KtDbLinetypeTableRecord, L"ByLayer");
        h._setdimStyleTable(addTable(new KtDbDimStyleTable));
        const KtDbObjectId dimStyle =
                addRecord(h.dimStyleTable(), new KtDbDimStyleTableRecord, L"Standard");
        h._setucsTable(addTable(new KtDbUCSTable));
        // The UCS and the plot style are only remembered here, not made current. UCSNAME therefore
        // starts out null, and the tests decide when the header refers to either of them.
        ucs = addRecord(h.ucsTable(), new KtDbUCSTableRecord, L"Front");

        h._setmlStyleDictionary(addTable(new KtDbDictionary));
        const KtDbObjectId mlStyle =
                addEntry(h.mlStyleDictionary(), new KtDbMlineStyle, L"Standard");
        h._setplotStyleNameDictionary(addTable(new KtDbDictionary));
        plotStyle = addEntry(h.plotStyleNameDictionary(), new KtDbPlaceHolder, L"Normal");

        ASSERT_EQ(h.setbyLayerLinetypeId(byLayer), Tavo::eOk);
        ASSERT_EQ(h.setClayer(layerZero), Tavo::eOk);
        ASSERT_EQ(h.setTextstyle(textStyle), Tavo::eOk);
        ASSERT_EQ(h.setCeltype(byLayer), Tavo::eOk);
        ASSERT_EQ(h.setDimstyle(dimStyle), Tavo::eOk);
        ASSERT_EQ(h.setCmlstyleID(mlStyle), Tavo::eOk);
        ASSERT_EQ(h.setDimtxsty(textStyle), Tavo::eOk);
    }

    // Leaves db pointing at the deleted database, so header() must not be used again until SetUp
    // has run.
    void TearDown() override { delete db; }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    // Hands a new object to the database and closes it, so that addRecord and addEntry can open it
    // again by id. It uses EXPECT because the ASSERT macros need a function returning void.
    KtDbObjectId addTable(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // Opens the table by id for writing, names the record, adds it and closes both. The cast to
    // the base symbol table lets one helper serve layers, text styles, linetypes, dimension styles
    // and UCSs.
    KtDbObjectId addRecord(KtDbObjectId tableId, KtDbSymbolTableRecord *record, const wchar_t *name)
    {
        KtDbObject *table = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(table, tableId, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbSymbolTable::cast(table)->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addEntry(KtDbObjectId dictionaryId, KtDbObject *object, const wchar_t *key)
    {
        KtDbObject *dictionary = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbDictionary::cast(dictionary)->setAt(key, object, id), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(dictionary->close(), Tavo::eOk);
        return id;
    }

    // Erases the object but leaves the ids that refer to it as they were, which is how the tests
    // get a header reference that is not null and yet names nothing usable. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void erase(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->erase(), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    // Runs the header audit; the lines and counts land in audit.
    void runAudit(bool fix)
    {
        audit.setFixErrors(fix);
        // The call raises its counter argument and the sum is carried back, so errorCount adds up
        // over runs: the plot-style test sees 1 after its first finding and 2 after its second.
        unsigned int count = errorCount;
        (void)header().auditHeaderVar(&audit, fix, count);
        errorCount = count;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId layerZero;
    KtDbObjectId ucs;
    KtDbObjectId plotStyle;
    HdrAuditLines audit;
    // Separate from audit.numErrors(): ordinary findings are counted in the audit object and leave
    // this at 0, while the plot-style finding is counted here alone.
    unsigned int errorCount = 0;
};

// The baseline for the other tests: since the fixture's header gives no line even with fixing on,
// a line seen elsewhere comes from the value that test changed.
TEST_F(KtDbHeaderVarAudit, CleanHeaderReportsNothing)
{
    runAudit(true);
    EXPECT_EQ(audit.lines, std::vector<std::wstring>{});
    EXPECT_EQ(audit.numErrors(), 0);
    EXPECT_EQ(errorCount, 0u);
}

TEST_F(KtDbHeaderVarAudit, MetricLunitsIsReportedAndFixed)
{
    ASSERT_EQ(header().setMeasurement(KtDb::kMetric), Tavo::eOk);
    ASSERT_EQ(header().setLunits(9), Tavo::eOk);
    runAudit(true);
    const std::vector<std::wstring> expected = {
            L"Database header System Variable \"LUNITS\" Not 1..5 Set to 2"};
    EXPECT_EQ(audit.lines, expected);
    EXPECT_EQ(header().lunits(), 2);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
    EXPECT_EQ(errorCount, 0u);
}

// One bad value at a time: the exact line, and the value stored when fixing.
TEST_F(KtDbHeaderVarAudit, BadValuesTakeTheirFixValues)
{
    struct Case
    {
        const char *what;
        bool metric;
        std::function<void(KtDbHeaderVar &)> set;
        const wchar_t *line; // null: nothing reported
        std::function<bool(const KtDbHeaderVar &)> fixed;
    };

    // The rows sit at the edges of the ranges. SORTENTS 128 is one past 127; TIMEZONE accepts both
    // ends, -12000 and 13000, and at -12001 falls to -8000, not to the nearer bound. LTSCALE
    // refuses 0 but takes 0.0001, since the rule is greater than zero. CHAMFERA -1 appears twice
    // because its fix value depends on the measurement: 0.5 or 10.
    const Case cases[] = {
            {"imperial CHAMFERA", false, [](KtDbHeaderVar &h) { (void)h.setChamfera(-1.0); },
             L"Database header System Variable \"CHAMFERA\" Not >=0 Set to 0.5",
             [](const KtDbHeaderVar &h) { return h.chamfera() == 0.5; }},
            {"metric CHAMFERA", true, [](KtDbHeaderVar &h) { (void)h.setChamfera(-1.0); },
             L"Database header System Variable \"CHAMFERA\" Not >=0 Set to 10",
             [](const KtDbHeaderVar &h) { return h.chamfera() == 10.0; }},
            {"LTSCALE 0", false, [](KtDbHeaderVar &h) { (void)h.setLtscale(0.0); },
             L"Database header System Variable \"LTSCALE\" Not >0 Set to 1",
             [](const KtDbHeaderVar &h) { return h.ltscale() == 1.0; }},
            {"LTSCALE 0.0001", false, [](KtDbHeaderVar &h) { (void)h.setLtscale(0.0001); }, nullptr,
             [](const KtDbHeaderVar &h) { return h.ltscale() == 0.0001; }},
            {"SORTENTS 128", false, [](KtDbHeaderVar &h) { (void)h.setSortEnts(128); },
             L"Database header System Variable \"SORTENTS\" Not 0..127 Set to 127",
             [](const KtDbHeaderVar &h) { return h.sortEnts() == 127; }},
            {"HIDETEXT 9", false, [](KtDbHeaderVar &h) { (void)h.setHideText(9); }, nullptr,
             [](const KtDbHeaderVar &h) { return h.hideText() == 9; }},
            {"TIMEZONE -12000", false, [](KtDbHeaderVar &h) { (void)h.settimezone(-12000); },
             nullptr, [](const KtDbHeaderVar &h) { return h.timezone() == -12000; }},
            {"TIMEZONE 13000", false, [](KtDbHeaderVar &h) { (void)h.settimezone(13000); }, nullptr,
             [](const KtDbHeaderVar &h) { return h.timezone() == 13000; }},
            {"TIMEZONE -12001", false, [](KtDbHeaderVar &h) { (void)h.settimezone(-12001); },
             L"Database header System Variable \"TIMEZONE\" Not -12000..13000 Set to -8000",
             [](const KtDbHeaderVar &h) { return h.timezone() == -8000; }},
            {"null UCSNAME", false, [](KtDbHeaderVar &) {}, nullptr,
             [](const KtDbHeaderVar &h) { return h.ucsname().isNull(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // googletest has already run SetUp once, so each case first drops the database in place
        // and builds a new one. The regular TearDown after the test deletes the last of them.
        TearDown();
        SetUp();
        audit = HdrAuditLines();
        ASSERT_EQ(header().setMeasurement(c.metric ? KtDb::kMetric : KtDb::kEnglish), Tavo::eOk);
        c.set(header());
        runAudit(true);
        if (c.line) {
            EXPECT_EQ(audit.lines, std::vector<std::wstring>{c.line});
            EXPECT_EQ(audit.numFixes(), 1);
        } else {
            EXPECT_TRUE(audit.lines.empty());
        }
        EXPECT_TRUE(c.fixed(header()));
    }
}

// MEASUREMENT 5 counts as metric for every fix value and is itself set to 1.
TEST_F(KtDbHeaderVarAudit, OddMeasurementIsMetric)
{
    ASSERT_EQ(header().setMeasurement(static_cast<KtDb::MeasurementValue>(5)), Tavo::eOk);
    ASSERT_EQ(header().setFilletrad(-2.0), Tavo::eOk);
    runAudit(true);
    // The FILLETRAD line comes first, so its fix value is chosen while the measurement is still 5;
    // the 10 shows that 5 was taken as metric. Only then is MEASUREMENT itself set to 1.
    const std::vector<std::wstring> expected = {
            L"Database header System Variable \"FILLETRAD\" Not >=0 Set to 10",
            L"Database header System Variable \"MEASUREMENT\" Not 0..1 Set to 1"};
    EXPECT_EQ(audit.lines, expected);
    EXPECT_EQ(header().measurement(), KtDb::kMetric);
    EXPECT_EQ(header().filletrad(), 10.0);
}

// A null CLAYER is an error, unlike a null UCSNAME, which passes unreported. The 0 that ends the
// line is the name of the layer put in its place.
TEST_F(KtDbHeaderVarAudit, NullLayerBecomesLayerZero)
{
    ASSERT_EQ(header().setClayer(KtDbHardPointerId()), Tavo::eOk);
    runAudit(true);
    EXPECT_EQ(audit.lines,
              std::vector<std::wstring>{L"Database header System Variable \"CLAYER\" Invalid 0"});
    EXPECT_EQ(KtDbObjectId(header().clayer()), layerZero);
}

// Without fixing every value stays and only errors are counted.
TEST_F(KtDbHeaderVarAudit, NotFixingLeavesValues)
{
    ASSERT_EQ(header().setLunits(9), Tavo::eOk);
    ASSERT_EQ(header().setSortEnts(200), Tavo::eOk);
    ASSERT_EQ(header().setClayer(KtDbHardPointerId()), Tavo::eOk);
    runAudit(false);
    EXPECT_EQ(audit.lines.size(), 3u);
    EXPECT_EQ(audit.numErrors(), 3);
    EXPECT_EQ(audit.numFixes(), 0);
    EXPECT_EQ(header().lunits(), 9);
    EXPECT_EQ(header().sortEnts(), 200);
    EXPECT_TRUE(header().clayer().isNull());
}

// The plot style by id must be an entry of the plot-style-name dictionary: reported into
// errorCount alone and, with fix, set back to ByLayer through the setters.
TEST_F(KtDbHeaderVarAudit, PlotStyleByIdMustBeInTheDictionary)
{
    const std::wstring line =
            L"Database header System Variable \"PlotStyleNameId\" Invalid ByLayer";
    ASSERT_EQ(header().setCePlotStyleName(KtDb::kPlotStyleNameById, plotStyle), Tavo::eOk);
    // Run while the entry still exists: without a line here, the finding further down is known to
    // come from the erasure and not from the by-id setting as such.
    runAudit(true);
    EXPECT_TRUE(audit.lines.empty());

    erase(plotStyle);
    runAudit(false);
    EXPECT_EQ(audit.lines, std::vector<std::wstring>{line});
    EXPECT_EQ(errorCount, 1u);
    EXPECT_EQ(audit.numErrors(), 0);
    EXPECT_EQ(header().cePlotStyleNameType(), KtDb::kPlotStyleNameById);
    EXPECT_EQ(KtDbObjectId(header().cePlotStyleNameId()), plotStyle);

    // The run before left the header unchanged, so the same finding is made again and the counter
    // goes from 1 to 2. The reset to ByLayer is not counted in numFixes().
    runAudit(true);
    EXPECT_EQ(errorCount, 2u);
    EXPECT_EQ(audit.numFixes(), 0);
    EXPECT_EQ(header().cePlotStyleNameType(), KtDb::kPlotStyleNameByLayer);
    EXPECT_TRUE(header().cePlotStyleNameId().isNull());

    // By block (CEPSNTYPE 1), the erased id is not looked at.
    audit.lines.clear();
    // The fixing run cleared the id, so the type and the erased id are put back one by one to
    // reach the by-block case with a stale reference.
    ASSERT_EQ(header().setcePlotStyleNameType(KtDb::kPlotStyleNameByBlock), Tavo::eOk);
    ASSERT_EQ(header().setcePlotStyleName(plotStyle), Tavo::eOk);
    runAudit(true);
    EXPECT_TRUE(audit.lines.empty());
    EXPECT_EQ(errorCount, 2u);
}

// Audited first with the UCS alive and then with it erased. Both references name the same UCS, and
// each gets its own line and is nulled on its own.
TEST_F(KtDbHeaderVarAudit, ErasedOrthographicUcsIsSetToNull)
{
    ASSERT_EQ(header()._setUcsOrthoRef(ucs), Tavo::eOk);
    ASSERT_EQ(header()._setPucsOrthoRef(ucs), Tavo::eOk);
    runAudit(true);
    EXPECT_TRUE(audit.lines.empty());

    erase(ucs);
    runAudit(true);
    const std::vector<std::wstring> expected = {
            L"Database header System Variable \"$UCSORTHOREF\" Invalid Set to Null",
            L"Database header System Variable \"$PUCSORTHOREF\" Invalid Set to Null"};
    EXPECT_EQ(audit.lines, expected);
    EXPECT_TRUE(header().ucsOrthoRef().isNull());
    EXPECT_TRUE(header().pucsOrthoRef().isNull());
}

// Style references that name some other object are reported and set to null; the visual-style
// references are treated as the table style is.
TEST_F(KtDbHeaderVarAudit, StyleReferencesToOtherObjectsBecomeNull)
{
    KtDbHeaderVar &h = header();
    // Layer "0" exists, so these references fail on the kind of object they name and not on a
    // missing one.
    ASSERT_EQ(h.setTablestyle(layerZero), Tavo::eOk);
    ASSERT_EQ(h.setinterfereobjvs(layerZero), Tavo::eOk);
    ASSERT_EQ(h.setdragvs(layerZero), Tavo::eOk);
    runAudit(true);
    const std::vector<std::wstring> expected = {
            L"Database header System Variable \"CTABLESTYLE\" Invalid Set to Null",
            L"Database header System Variable \"INTERFEREOBJVS\" Invalid Set to Null",
            L"Database header System Variable \"DRAGVS\" Invalid Set to Null"};
    EXPECT_EQ(audit.lines, expected);
    EXPECT_TRUE(h.tablestyle().isNull());
    EXPECT_TRUE(h.interfereobjvs().isNull());
    EXPECT_TRUE(h.dragvs().isNull());
}
