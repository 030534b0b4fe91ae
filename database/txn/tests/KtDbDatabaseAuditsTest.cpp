// The checks of a whole drawing before its objects are walked: what each reports, what a fixing
// run repairs and what a report-only run leaves alone.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLinetypeTable.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbStub.h"
#include "KtDbTableStyle.h"
#include "KtDbViewportTable.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvCrtShims.h"
#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers every lookup with eFileNotFound, so whatever asks this host for a file gets the same
// result on each machine the tests run on.
class DbAuditsHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// Audit information that keeps every finding as its four texts joined by " | ".
class DbAuditsInfo : public KtDbAuditInfo
{
public:
    // The flag goes straight to the base's fix setting: true makes a fixing run, false a
    // report-only one.
    explicit DbAuditsInfo(bool fix) { setFixErrors(fix); }

    // Keeps the texts in the order they are printed and does not call the base. A null pointer
    // becomes "<null>", because a std::wstring must not be built from null. An empty validation
    // text still keeps its place, which is why expected findings read "missing |  | Created" with
    // two spaces. Declaring this overload hides the base's other ones, so the using-declaration
    // after it brings them back.
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        const auto text = [](const wchar_t *t) { return std::wstring(t ? t : L"<null>"); };
        lines.push_back(text(name) + L" | " + text(value) + L" | " + text(validation) + L" | "
                        + text(defaultValue));
    }

    using KtDbAuditInfo::printError;

    // The findings whose text contains part.
    int count(const std::wstring &part) const
    {
        // Counts lines and not occurrences: a line that holds part twice still adds one.
        int n = 0;
        for (const std::wstring &line : lines)
            n += line.find(part) != std::wstring::npos ? 1 : 0;
        return n;
    }

    // One finding per line, for the message of a failed expectation.
    std::wstring all() const
    {
        std::wstring out;
        for (const std::wstring &line : lines)
            out += line + L"\n";
        return out;
    }

    // Independent of numErrors() and numFixes(): a check such as auditLayout prints its finding
    // here while the error count stays 0, so the tests look at both.
    std::vector<std::wstring> lines;
};

// Gives each test a new drawing whose default objects are already made, with the test's own host
// installed. Tests may replace the drawing, but then have to delete the old one and set db and imp
// together, since imp is taken from db and is of no use after db is deleted.
class DbAudits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDwgTestStartRuntime();
        // The host is installed before the drawing is constructed and taken out only after the
        // drawing is deleted, so the drawing lives its whole life under it.
        former = s_pServices;
        s_pServices = &host;
        db = new KtDbDatabase(true, true);
        imp = KtDbImpDatabase::of(db);
        // A new drawing lacks its dimension style until the default objects are made.
        imp->auditDefaultObjects(nullptr, true);
    }

    // Deletes whichever drawing the test ended with, so db must point to a live drawing or be null
    // here.
    void TearDown() override
    {
        delete db;
        s_pServices = former;
    }

    // Replaces the drawing by the corpus file name; false when the corpus is not there.
    bool loadCorpus(const std::string &name)
    {
        const std::string path = pvCorpusPath(name);
        // Looks for the file before touching the drawing, so a false result leaves the one from
        // SetUp in place.
        if (!std::ifstream(path).good())
            return false;
        delete db;
        // The first argument is false here, as in the other place where dxfIn fills the drawing;
        // drawings that start from the default content pass true.
        db = new KtDbDatabase(false, true);
        imp = KtDbImpDatabase::of(db);
        // An ASSERT would return without a value, which a function returning bool cannot do. A
        // failed load is therefore recorded as a failure, yet the method still returns true and
        // the test goes on.
        EXPECT_EQ(db->dxfIn(pvUtf8ToWide(path.c_str()).c_str()), Tavo::eOk);
        return true;
    }

    // The layout dictionary's keys, each with whether its layout and block record name each
    // other.
    std::map<std::wstring, bool> layouts() const
    {
        std::map<std::wstring, bool> out;
        KtDbDictionary *dict = nullptr;
        // A dictionary that cannot be opened gives an empty map, which a comparison with the
        // expected layouts then shows.
        if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk)
            return out;
        std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
        for (; it && !it->done(); it->next()) {
            // Stays false when the layout or its block record does not open, so the key is still
            // listed and the broken link shows in its value.
            bool linked = false;
            KtDbLayout *layout = nullptr;
            if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) == Tavo::eOk) {
                KtDbBlockTableRecord *record = nullptr;
                if (ktdbOpenObjectAs(layout->getBlockTableRecordId(), record, KtDb::kForRead)
                    == Tavo::eOk) {
                    // Closes the circle: the dictionary entry leads to the layout, the layout to
                    // its block record, and the record has to lead back to the same entry.
                    linked = record->getLayoutId() == it->objectId();
                    (void)record->close();
                }
                (void)layout->close();
            }
            out[it->name()] = linked;
        }
        (void)dict->close();
        return out;
    }

    // Looks a block record up by its name. The id stays null when the block table cannot be
    // opened.
    KtDbObjectId spaceRecord(const wchar_t *name) const
    {
        KtDbBlockTable *table = nullptr;
        KtDbObjectId id;
        if (db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
            (void)table->getAt(name, id);
            (void)table->close();
        }
        return id;
    }

    // Reads the link from the block record's side. A null id means either that the record does not
    // open or that it names no layout, so tests that need a layout check for null first.
    KtDbObjectId layoutOf(const KtDbObjectId &recordId) const
    {
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId id = record->getLayoutId();
        (void)record->close();
        return id;
    }

    // The copy-filer image of every object in memory, by handle.
    std::map<std::wstring, std::vector<unsigned char>> images() const
    {
        std::map<std::wstring, std::vector<unsigned char>> out;
        KtDbStubTableIterator it(imp->handleTable());
        // Walks the handle table and not the dictionaries and tables, so an object that nothing
        // refers to any more is compared as well.
        for (KtDbStub *stub = it.stub(); stub != nullptr; stub = it.next()) {
            KtDbObject *object = nullptr;
            // An object that does not open is left out of the map. If it opened before an audit
            // and not after, the two maps differ by a key.
            if (stub->openObject(object, KtDb::kForRead, true, true, true) != Tavo::eOk)
                continue;
            // A new filer for each object, so that an image holds that object's data alone.
            KtDbDwgCopyFiler filer;
            (void)object->dwgOut(&filer);
            const KtString handle = ktdbGetHandleName(object->objectId().handle());
            // The buffer belongs to the filer, which goes away at the end of this round, so the
            // bytes are copied. With a null buffer both ends of the range are null and the image
            // is an empty vector; adding a length to null is avoided.
            const unsigned char *data = filer.buffer().data();
            out[handle.kwszPtr()] =
                    std::vector<unsigned char>(data, data ? data + filer.buffer().length() : data);
            (void)object->close();
        }
        return out;
    }

    // Goes through imp on each call, so it follows a test that replaces the drawing. A reference
    // kept from before the replacement would dangle.
    KtDbHeaderVar &header() { return imp->headerVar(); }

    DbAuditsHost host;
    // The services that were installed before the test, put back by TearDown.
    KtDbHostApplicationServices *former = nullptr;
    // Owned by the fixture.
    KtDbDatabase *db = nullptr;
    // Belongs to db: it is fetched again after each new drawing and not deleted on its own.
    KtDbImpDatabase *imp = nullptr;
};

} // namespace

// SetUp has already made the dimension style in the fixture's drawing, so this test builds another
// one in which it is still missing.
TEST_F(DbAudits, NewDrawingHasNothingToReportOnceItsDimensionStyleIsMade)
{
    // A new drawing has an empty dimension style table; the default objects are made quietly.
    delete db;
    db = new KtDbDatabase(true, true);
    imp = KtDbImpDatabase::of(db);
    DbAuditsInfo first(false);
    imp->auditDefaultObjects(&first, true);
    // A report-only run names the missing style without making it, although the second argument is
    // true. The call with null audit information after it is what makes the style.
    EXPECT_EQ(first.numErrors(), 1) << first.all();
    EXPECT_EQ(first.count(L"DimStyle Standard missing"), 1) << first.all();
    imp->auditDefaultObjects(nullptr, true);
    EXPECT_FALSE(header().dimstyle().isNull());
    // Report only comes first: were the fixing run first, it could repair a finding before the
    // other run had a chance to show it.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fixing" : "report only");
        DbAuditsInfo info(fix);
        ASSERT_EQ(db->audit(&info), Tavo::eOk);
        EXPECT_EQ(info.numErrors(), 0) << info.all();
        EXPECT_TRUE(info.lines.empty()) << info.all();
    }
    // Unlike auditDefaultObjects, which takes null and goes by its flag, the audit of the whole
    // drawing refuses to run without audit information.
    EXPECT_EQ(db->audit(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(db->auditXData(nullptr), Tavo::eNotImplementedYet);
}

// Checks that closeness to zero decides and not the sign, and that a report-only run leaves the
// value as it was.
TEST_F(DbAudits, DimlfacNearZeroIsOneFindingSetToTheDefault)
{
    struct Case
    {
        const char *name;
        double value;
        bool finding;
    };

    // The bound applies to the magnitude: -1e-7 is a finding, 2e-7 is not, and -2.0 passes
    // although it is negative. NaN has to be caught as well, though it compares false with any
    // bound.
    const Case cases[] = {
            {"zero", 0.0, true},
            {"within 1e-7", -1e-7, true},
            {"not a number", std::numeric_limits<double>::quiet_NaN(), true},
            {"negative", -2.0, false},
            {"just above the bound", 2e-7, false},
    };
    for (const Case &c : cases) {
        for (bool fix : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fix ? ", fixing" : ", report only"));
            // Set again for each run, because a fixing run replaces the value with 1.
            ASSERT_EQ(header().setDimlfac(c.value), Tavo::eOk);
            DbAuditsInfo info(fix);
            ASSERT_EQ(imp->audit(&info), Tavo::eOk);
            if (!c.finding) {
                EXPECT_EQ(info.numErrors(), 0) << info.all();
                EXPECT_EQ(header().dimlfac(), c.value);
                continue;
            }
            ASSERT_EQ(info.lines.size(), 1u) << info.all();
            EXPECT_EQ(info.lines[0],
                      L"Database header | System Variable \"Dimlfac\" | Not >0 | Set to 1");
            EXPECT_EQ(info.numErrors(), 1);
            EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
            // NaN is not equal to itself, so the unchanged value needs isnan in that case and an
            // ordinary comparison in the others.
            if (fix)
                EXPECT_EQ(header().dimlfac(), 1.0);
            else
                EXPECT_TRUE(std::isnan(c.value) ? std::isnan(header().dimlfac())
                                                : header().dimlfac() == c.value);
        }
    }
}

TEST_F(DbAudits, MetricDrawingWithoutDimensionStylesGetsIso25)
{
    // The measurement decides which style is made: the finding still speaks of "Standard", but in
    // a metric drawing the record created is "ISO-25".
    ASSERT_EQ(db->setMeasurement(KtDb::kMetric), Tavo::eOk);
    // Every style erased: the table has no record left to use.
    {
        KtDbDimStyleTable *table = nullptr;
        ASSERT_EQ(db->getDimStyleTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbDimStyleTableIterator *walk = nullptr;
        ASSERT_EQ(table->newIterator(walk), Tavo::eOk);
        // newIterator hands over a raw pointer that the caller has to delete, so it goes into a
        // unique_ptr at once. The iterator stays usable after the table is closed.
        std::unique_ptr<KtDbDimStyleTableIterator> records(walk);
        (void)table->close();
        for (; !records->done(); records->step()) {
            KtDbDimStyleTableRecord *record = nullptr;
            ASSERT_EQ(records->getRecord(record, KtDb::kForWrite), Tavo::eOk);
            ASSERT_EQ(record->erase(), Tavo::eOk);
            (void)record->close();
        }
    }

    // The flag passed here contradicts the audit information on purpose: true with a report-only
    // info, and false with a fixing one further down. The results show that the info decides: no
    // fix is counted here, and one is there.
    DbAuditsInfo report(false);
    imp->auditDimStyle(&report, true);
    ASSERT_EQ(report.lines.size(), 1u) << report.all();
    EXPECT_NE(report.lines[0].find(L" | DimStyle Standard missing |  | Created"),
              std::wstring::npos)
            << report.all();
    EXPECT_EQ(report.numErrors(), 1);
    EXPECT_EQ(report.numFixes(), 0);

    DbAuditsInfo fixing(true);
    imp->auditDimStyle(&fixing, false);
    EXPECT_EQ(fixing.count(L"DimStyle Standard missing"), 1) << fixing.all();
    EXPECT_EQ(fixing.numFixes(), 1);
    KtDbDimStyleTable *table = nullptr;
    ASSERT_EQ(db->getDimStyleTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId iso;
    EXPECT_EQ(table->getAt(L"ISO-25", iso), Tavo::eOk);
    (void)table->close();
    // Making the record is not enough; the header's current dimension style has to point to it
    // too.
    EXPECT_EQ(header().dimstyle(), iso);
    KtDbDimStyleTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(iso, record, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(record->dimasz(), 2.5) << "the metric arrow size";
    (void)record->close();

    // A second fixing run has nothing left to find, so the repair does not add another style each
    // time.
    DbAuditsInfo again(true);
    imp->auditDimStyle(&again, true);
    EXPECT_EQ(again.numErrors(), 0) << again.all();
}

TEST_F(DbAudits, LinetypeFindingCountsAsFixedOnlyWhenTheRecordIsStored)
{
    // The header lost its ByLayer linetype while the record is still there: the table refuses a
    // second "ByLayer", so the finding stays unfixed and the header is not pointed at nothing.
    const KtDbObjectId byBlock = header().getByBlockLinetypeId();
    // Only the header's reference is cleared; the record stays in the linetype table.
    ASSERT_EQ(header().setByLayerLinetypeId(KtDbObjectId()), Tavo::eOk);
    DbAuditsInfo refused(true);
    imp->auditLinetype(&refused, false);
    EXPECT_EQ(refused.count(L"Linetype ByLayer missing |  | Created"), 1) << refused.all();
    // One finding and no fix: the fix is counted by what was stored and not by what was attempted.
    // The ByBlock reference, which was intact, must come through unchanged.
    EXPECT_EQ(refused.numErrors(), 1);
    EXPECT_EQ(refused.numFixes(), 0);
    EXPECT_TRUE(header().getByLayerLinetypeId().isNull());
    EXPECT_EQ(header().getByBlockLinetypeId(), byBlock);

    // Without audit information the fix flag decides, and nothing is counted.
    {
        KtDbLinetypeTable *table = nullptr;
        // missingLineType adds to the table it is given and leaves it open, so the caller opens it
        // for write beforehand and closes it afterwards.
        ASSERT_EQ(db->getSymbolTable(table, KtDb::kForWrite), Tavo::eOk);
        EXPECT_TRUE(missingLineType(nullptr, false, table, L"Dashed", L"").isNull());
        const KtDbObjectId made = missingLineType(nullptr, true, table, L"Dashed", L"- -");
        EXPECT_FALSE(made.isNull());
        EXPECT_TRUE(table->has(L"Dashed"));
        (void)table->close();
    }
}

// Covers three states in turn: only the current style is null, the style dictionary is lost, and
// the dictionary is lost while the repair is blocked. The later steps build on the header as the
// earlier ones left it.
TEST_F(DbAudits, StyleDictionariesAndCurrentStyles)
{
    const KtDbObjectId tableStandard = header().tablestyle();
    const KtDbObjectId leaderStandard = header().mleaderstyle();
    ASSERT_FALSE(tableStandard.isNull());
    ASSERT_FALSE(leaderStandard.isNull());

    // A report-only run reports and leaves null current styles as they are.
    ASSERT_EQ(header().setTablestyle(KtDbObjectId()), Tavo::eOk);
    // The dictionaries and their "Standard" styles are still there, so this is no finding: the
    // fixing run quietly points the header back at them and both error counts stay 0.
    ASSERT_EQ(header().setMLeaderstyle(KtDbObjectId()), Tavo::eOk);
    DbAuditsInfo report(false);
    imp->auditTableStyle(&report, true);
    imp->auditMLeaderStyle(&report, true);
    EXPECT_TRUE(header().tablestyle().isNull());
    EXPECT_TRUE(header().mleaderstyle().isNull());
    DbAuditsInfo fixing(true);
    imp->auditTableStyle(&fixing, false);
    imp->auditMLeaderStyle(&fixing, false);
    EXPECT_EQ(header().tablestyle(), tableStandard);
    EXPECT_EQ(header().mleaderstyle(), leaderStandard);
    EXPECT_EQ(report.numErrors() + fixing.numErrors(), 0) << report.all() << fixing.all();

    // The multileader style dictionary lost: made anew with its "Standard" style, which becomes
    // the current one.
    ASSERT_EQ(header().setMLeaderstyle(KtDbObjectId()), Tavo::eOk);
    // The current style has to be null as well as the dictionary, so that both must be made again.
    header().setmleaderStyleDictionary(KtDbObjectId());
    DbAuditsInfo missing(false);
    imp->auditMLeaderStyle(&missing, true);
    EXPECT_EQ(missing.count(L"Database | ACAD_MLEADERSTYLE dictionary missing |  | Created"), 1)
            << missing.all();
    EXPECT_TRUE(header().mleaderStyleDictionary().isNull());
    DbAuditsInfo made(true);
    imp->auditMLeaderStyle(&made, true);
    EXPECT_EQ(made.count(L"ACAD_MLEADERSTYLE dictionary missing"), 1) << made.all();
    EXPECT_EQ(made.count(L"MleaderStyle Standard missing |  | Created"), 1) << made.all();
    // The report-only run gave one finding and this one gives two: once the dictionary has been
    // made, it is found to lack its "Standard" style, and that is counted and fixed on its own.
    EXPECT_EQ(made.numErrors(), 2);
    EXPECT_EQ(made.numFixes(), 2);
    KtDbDictionary *styles = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(header().mleaderStyleDictionary(), styles, KtDb::kForRead),
              Tavo::eOk);
    KtDbObjectId standard;
    EXPECT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
    (void)styles->close();
    EXPECT_EQ(header().mleaderstyle(), standard);
    KtDbMLeaderStyle *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(standard, style, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(style->description(), L"Standard");
    // Sizes and attachment are compared with fixed numbers, but the linetype and text style with
    // the header's own ids, because those differ from drawing to drawing.
    EXPECT_EQ(style->breakSize(), 3.75);
    EXPECT_EQ(style->doglegLength(), 8.0);
    EXPECT_EQ(style->textAttachmentType(KtDbMLeaderStyle::kDirectionRight), 1);
    EXPECT_EQ(style->leaderLineTypeId(), header().getByBlockLinetypeId());
    EXPECT_EQ(style->textStyleId(), header().textstyle());
    (void)style->close();
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForRead), Tavo::eOk);
    // The new dictionary must also be entered in the named-object dictionary under its key; the
    // header's reference alone would leave the two disagreeing.
    KtDbObjectId keyed;
    EXPECT_EQ(nod->getAt(L"ACAD_MLEADERSTYLE", keyed), Tavo::eOk);
    (void)nod->close();
    EXPECT_EQ(keyed, header().mleaderStyleDictionary());

    // The table style dictionary lost while the named-object dictionary cannot be opened for
    // write: found, not fixed, and the header keeps pointing where it did.
    header().settableStyleDictionary(KtDbObjectId());
    // Holding the dictionary open for write during the audit is what makes the audit's own attempt
    // to open it fail. It is closed only after the audit has run.
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    DbAuditsInfo busy(true);
    imp->auditTableStyle(&busy, true);
    (void)nod->close();
    EXPECT_EQ(busy.numErrors(), 1) << busy.all();
    EXPECT_EQ(busy.numFixes(), 0);
    EXPECT_TRUE(header().tableStyleDictionary().isNull());
}

// The two halves differ in what the block record says. If it names another layout, the layout that
// points to it is removed; if it names none, the layout is kept and the record is pointed back at
// it.
TEST_F(DbAudits, LayoutAndRecordThatDoNotNameEachOther)
{
    const KtDbObjectId paper = spaceRecord(L"*Paper_Space");
    const KtDbObjectId layout1 = layoutOf(paper);
    ASSERT_FALSE(layout1.isNull());

    // A second layout on the paper-space block, which names Layout1: the second one goes.
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
        auto *extra = new KtDbLayout;
        KtDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Extra", extra, id), Tavo::eOk);
        ASSERT_EQ(extra->setBlockTableRecordId(paper), Tavo::eOk);
        (void)extra->close();
        (void)dict->close();
    }
    // auditLayout adds its findings to this counter and leaves the error count of the info alone,
    // so one printed finding goes with counter 1 and numErrors() 0.
    std::uint32_t counter = 0;
    DbAuditsInfo report(false);
    imp->auditLayout(&report, false, counter);
    EXPECT_EQ(counter, 1u);
    EXPECT_EQ(report.count(L"ACAD_LAYOUT Dictionary | Layout "), 1) << report.all();
    EXPECT_EQ(report.count(L"that doesn't point back | Invalid | Removed"), 1) << report.all();
    EXPECT_EQ(report.numErrors(), 0) << "counted by the caller";
    EXPECT_EQ(layouts().count(L"Extra"), 1u);

    counter = 0;
    DbAuditsInfo fixing(true);
    imp->auditLayout(&fixing, true, counter);
    EXPECT_EQ(counter, 1u);
    EXPECT_EQ(layouts().count(L"Extra"), 0u);
    // Removing "Extra" must not disturb the link between the paper-space block and its real
    // layout.
    EXPECT_EQ(layoutOf(paper), layout1);

    // The block record names no layout: it is pointed back at its layout.
    {
        KtDbBlockTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(paper, record, KtDb::kForWrite), Tavo::eOk);
        // Layout1 still names the block, so only the way back is missing.
        ASSERT_EQ(record->setLayoutId(KtDbObjectId()), Tavo::eOk);
        (void)record->close();
    }
    counter = 0;
    DbAuditsInfo repair(true);
    imp->auditLayout(&repair, true, counter);
    EXPECT_EQ(counter, 1u);
    EXPECT_EQ(repair.count(L"that doesn't point back | Invalid | Repaired"), 1) << repair.all();
    EXPECT_EQ(layoutOf(paper), layout1);
    // Repairing one link must leave no one-sided link anywhere in the layout dictionary.
    for (const auto &entry : layouts())
        EXPECT_TRUE(entry.second) << std::string(entry.first.begin(), entry.first.end());
}

// A layout whose own link to its block is broken is linked again to the record that names it:
// the load does so with the file's Layout2, the audit with a link broken afterwards, and the
// drawing keeps all three layouts.
TEST_F(DbAudits, CorpusLayoutsWithBrokenLinksAreRelinked)
{
    if (!loadCorpus("dxf/ezdxf/integration_tests__data__layout_broken_links.dxf"))
        GTEST_SKIP() << "no corpus";
    const std::map<std::wstring, bool> expected = {
            {L"Model", true}, {L"Layout1", true}, {L"Layout2", true}};
    EXPECT_EQ(layouts(), expected);
    {
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"GONE"), Tavo::eOk);
        KtDbObjectId gone;
        ASSERT_EQ(blocks->add(gone, record), Tavo::eOk);
        // The record is added first, because that is what gives it an id, and then erased. The
        // layout thus gets an id that is not null but leads to a record that is gone.
        ASSERT_EQ(record->erase(), Tavo::eOk);
        (void)record->close();
        (void)blocks->close();
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId layoutId;
        ASSERT_EQ(dict->getAt(L"Layout2", layoutId), Tavo::eOk);
        (void)dict->close();
        KtDbLayout *layout = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(layoutId, layout, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(layout->setBlockTableRecordId(gone), Tavo::eOk);
        (void)layout->close();
    }
    DbAuditsInfo report(false);
    // Taken after the link is broken, so that the comparison measures the audit and not the damage
    // done by the test.
    const auto before = images();
    ASSERT_EQ(db->audit(&report), Tavo::eOk);
    EXPECT_GE(report.count(L"associated with invalid BlockTableRecord | Invalid | Repaired"), 1)
            << report.all();
    // Layout2's real block record still names it, so the layout has to be linked again and not
    // thrown away.
    EXPECT_EQ(report.count(L"Removed"), 0) << report.all();
    EXPECT_EQ(images(), before) << "report only";

    DbAuditsInfo fixing(true);
    ASSERT_EQ(db->audit(&fixing), Tavo::eOk);
    // Each counted finding has to be repaired, not only the broken link.
    EXPECT_EQ(fixing.numFixes(), fixing.numErrors());
    EXPECT_EQ(layouts(), expected);

    DbAuditsInfo again(false);
    ASSERT_EQ(db->audit(&again), Tavo::eOk);
    EXPECT_EQ(again.numErrors(), 0) << again.all();
}

// The file lacks the record of a layout's block, but the block's BLOCK names it: the load makes
// the record under that handle, so the audit finds the layout whole. A layout whose block does
// not exist and that no block names leaves the dictionary.
TEST_F(DbAudits, CorpusLayoutWithoutBlockRecordKeepsItsBlock)
{
    if (!loadCorpus("dxf/ezdxf/integration_tests__data__layout_missing_block_record.dxf"))
        GTEST_SKIP() << "no corpus";
    const std::map<std::wstring, bool> loaded = {
            {L"Model", true}, {L"Layout1", true}, {L"Layout2", true}};
    // A fixing run on the freshly loaded drawing: had the layout been considered broken, it would
    // now be repaired or removed, and the comparison of the layouts would show a removal.
    DbAuditsInfo whole(true);
    ASSERT_EQ(db->audit(&whole), Tavo::eOk);
    EXPECT_EQ(whole.count(L"associated with invalid BlockTableRecord"), 0) << whole.all();
    EXPECT_EQ(layouts(), loaded) << whole.all();

    // A layout on a block record that is gone.
    KtDbObjectId gone;
    {
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(L"GONE"), Tavo::eOk);
        ASSERT_EQ(blocks->add(gone, record), Tavo::eOk);
        ASSERT_EQ(record->erase(), Tavo::eOk);
        (void)record->close();
        (void)blocks->close();
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(db->getLayoutDictionary(dict, KtDb::kForWrite), Tavo::eOk);
        auto *orphan = new KtDbLayout;
        KtDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Orphan", orphan, id), Tavo::eOk);
        // No block record names "Orphan", so unlike Layout2 in the test before there is nothing to
        // link it to, and it is removed.
        ASSERT_EQ(orphan->setBlockTableRecordId(gone), Tavo::eOk);
        (void)orphan->close();
        (void)dict->close();
    }
    DbAuditsInfo fixing(true);
    ASSERT_EQ(db->audit(&fixing), Tavo::eOk);
    EXPECT_EQ(fixing.count(L"associated with invalid BlockTableRecord | Invalid | Removed"), 1)
            << fixing.all();
    EXPECT_EQ(layouts(), loaded);

    DbAuditsInfo again(false);
    ASSERT_EQ(db->audit(&again), Tavo::eOk);
    EXPECT_EQ(again.numErrors(), 0) << again.all();
}

TEST_F(DbAudits, VariableDictionaryThatIsNoDictionary)
{
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    // An object of the wrong class under the key. Any entry already there is removed first, so the
    // key is free whichever way the drawing started.
    auto *stray = new KtDbXrecord;
    KtDbObjectId strayId;
    (void)nod->remove(L"AcDbVariableDictionary");
    ASSERT_EQ(nod->setAt(L"AcDbVariableDictionary", stray, strayId), Tavo::eOk);
    (void)stray->close();
    (void)nod->close();

    // The fixing run comes second because it removes the entry, after which a report-only run
    // would find nothing.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fixing" : "report only");
        // Starting above zero shows that the check adds to the counter and then passes the total
        // on: 2 earlier findings and 1 new one make 3 errors, and a fixing run counts all 3 as
        // fixed, although only one line is printed.
        std::uint32_t counter = 2; // findings of the checks before
        DbAuditsInfo info(fix);
        imp->auditVariableDict(&info, fix, counter);
        EXPECT_EQ(counter, 3u);
        ASSERT_EQ(info.lines.size(), 1u);
        // The handle is given out at run time, so the expected text is put together from the
        // object's id.
        const std::wstring handle = ktdbGetHandleName(strayId.handle()).kwszPtr();
        EXPECT_EQ(info.lines[0], L"AcDbVariableDictionary Dictionary | Invalid class type of "
                                 L"AcDbXrecord("
                                         + handle + L") | Invalid | Removed");
        EXPECT_EQ(info.numErrors(), 3);
        EXPECT_EQ(info.numFixes(), fix ? 3 : 0);
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForRead), Tavo::eOk);
        // The entry survives the report-only run and is gone after the fixing one.
        EXPECT_EQ(nod->has(L"AcDbVariableDictionary"), !fix);
        (void)nod->close();
    }
    // No entry at all is no finding.
    std::uint32_t counter = 0;
    DbAuditsInfo info(true);
    imp->auditVariableDict(&info, true, counter);
    EXPECT_EQ(counter, 0u);
    EXPECT_EQ(info.numErrors(), 0);
}

TEST_F(DbAudits, ReportOnlyChangesNoObjectAndFixingMakesEveryDefaultObject)
{
    // A drawing that lost its group dictionary, regapp table, "*Active" viewport and text style
    // references, with DIMLFAC 0.
    ASSERT_EQ(header().setgroupDictionary(KtDbObjectId()), Tavo::eOk);
    ASSERT_EQ(header().setregAppTable(KtDbObjectId()), Tavo::eOk);
    header().settableStyleDictionary(KtDbObjectId());
    ASSERT_EQ(header().setDimlfac(0.0), Tavo::eOk);
    {
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId active;
        ASSERT_EQ(table->getAt(L"*Active", active), Tavo::eOk);
        (void)table->close();
        KtDbObject *record = nullptr;
        // Opened as a plain KtDbObject, since erasing needs nothing of the viewport record's own
        // class.
        ASSERT_EQ(ktdbOpenKtDbObject(record, active, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(record->erase(), Tavo::eOk);
        (void)record->close();
    }

    const auto before = images();
    DbAuditsInfo report(false);
    ASSERT_EQ(db->audit(&report), Tavo::eOk);
    EXPECT_EQ(images(), before);
    EXPECT_EQ(report.numFixes(), 0);
    // The header's references are checked one by one in addition to the object images.
    EXPECT_TRUE(header().groupDictionary().isNull());
    EXPECT_TRUE(header().regAppTable().isNull());
    EXPECT_TRUE(header().tableStyleDictionary().isNull());
    EXPECT_EQ(header().dimlfac(), 0.0);
    // Exactly one line for each loss: a missing object must not be reported again by a later check
    // of the same run.
    for (const wchar_t *finding :
         {L"Database | ACAD_GROUP dictionary missing |  | Created",
          L"Database | RegApp Table missing |  | Created",
          L"Database | ACAD_TABLESTYLE dictionary missing |  | Created",
          L" | Viewport *Active missing |  | Created", L"System Variable \"Dimlfac\""})
        EXPECT_EQ(report.count(finding), 1) << report.all();

    DbAuditsInfo fixing(true);
    ASSERT_EQ(db->audit(&fixing), Tavo::eOk);
    // Both runs have to find the same number, so the repairs may bring up no further findings
    // here, and each finding has to be fixed.
    EXPECT_EQ(fixing.numErrors(), report.numErrors()) << fixing.all();
    EXPECT_EQ(fixing.numFixes(), fixing.numErrors()) << fixing.all();
    EXPECT_FALSE(header().groupDictionary().isNull());
    EXPECT_FALSE(header().regAppTable().isNull());
    EXPECT_FALSE(header().tablestyle().isNull());
    KtDbRegAppTable *regapps = nullptr;
    ASSERT_EQ(db->getRegAppTable(regapps, KtDb::kForRead), Tavo::eOk);
    // Making the table anew includes its "ACAD" entry.
    EXPECT_TRUE(regapps->has(L"ACAD"));
    (void)regapps->close();

    DbAuditsInfo again(false);
    ASSERT_EQ(db->audit(&again), Tavo::eOk);
    EXPECT_EQ(again.numErrors(), 0) << again.all();

    // Without audit information nothing is printed or counted, and fixing makes what is missing.
    ASSERT_EQ(header().setgroupDictionary(KtDbObjectId()), Tavo::eOk);
    // With null audit information the flag decides: false leaves the group dictionary missing,
    // true makes it.
    imp->auditDefaultObjects(nullptr, false);
    EXPECT_TRUE(header().groupDictionary().isNull());
    imp->auditDefaultObjects(nullptr, true);
    EXPECT_FALSE(header().groupDictionary().isNull());
}

// Every DXF drawing of the corpus that loads: a report-only run changes no object, and after one
// fixing run a second one finds nothing.
TEST_F(DbAudits, CorpusDrawingsAuditedOnceHaveNothingLeft)
{
    std::ifstream index(pvCorpusDir() + "/INDEX.tsv");
    if (!index.good())
        GTEST_SKIP() << "no corpus";
    std::string line;
    int loaded = 0;
    while (std::getline(index, line)) {
        // The index holds tab-separated columns, of which only the first two are read: the path
        // and the kind.
        std::istringstream fields(line);
        std::string path, kind;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        // rfind with position 0 can match only at the very start, so this asks whether the path
        // begins with "dxf/": "dxf/a.dxf" gives 0, while "x/dxf/a.dxf" gives npos and is skipped.
        if (kind != "dxf" || path.rfind("dxf/", 0) != 0)
            continue;
        SCOPED_TRACE(path);
        delete db;
        db = new KtDbDatabase(false, true);
        imp = KtDbImpDatabase::of(db);
        // A drawing that does not load is skipped and is no failure of this test. It stays in db
        // until the next round or TearDown deletes it.
        if (db->dxfIn(pvUtf8ToWide(pvCorpusPath(path).c_str()).c_str()) != Tavo::eOk)
            continue;
        ++loaded;
        const auto before = images();
        DbAuditsInfo report(false);
        ASSERT_EQ(db->audit(&report), Tavo::eOk);
        EXPECT_EQ(report.numFixes(), 0);
        // Compared inside EXPECT_TRUE and not with EXPECT_EQ, which on failure would print both
        // maps with the bytes of their objects.
        EXPECT_TRUE(images() == before) << "report only";
        DbAuditsInfo fixing(true);
        ASSERT_EQ(db->audit(&fixing), Tavo::eOk);
        EXPECT_EQ(fixing.numFixes(), fixing.numErrors());
        // This second run may fix too, so it also shows that the first repair was complete and
        // does not set off another.
        DbAuditsInfo again(true);
        ASSERT_EQ(db->audit(&again), Tavo::eOk);
        const std::wstring left = again.all();
        EXPECT_EQ(again.numErrors(), 0) << std::string(left.begin(), left.end());
    }
    // Because failed loads are skipped, this lower limit keeps the test from passing when hardly
    // any drawing was audited.
    EXPECT_GT(loaded, 100);
}
