// The viewport table and its records: numbering, defaults of a fresh drawing, drawing aids and
// their change flags, filing in DWG and both DXF forms, audit, the R14 round trip and records of
// real files.

#include "KtDbViewportTable.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGsModel.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// The cast is static, with no check at run time, so pass only a viewport table record.
KtDbViewportTableRecordImp *viewportTestImp(KtDbViewportTableRecord *record)
{
    return static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

// A DWG filer that carries audit information, as the older loaders' filers do.
class ViewportAuditingFiler : public PvDbSymtabMemoryFiler
{
public:
    // The filer keeps the pointer without owning it, so the audit must outlive the filer.
    explicit ViewportAuditingFiler(KtDbAuditInfo *audit) : m_audit(audit) {}

    KtDbAuditInfo *getAuditInfo() const override { return m_audit; }

private:
    KtDbAuditInfo *m_audit;
};

// A null name counts as empty and so as not active. The comparison is made on an upper-cased copy:
// "*Active" becomes "*ACTIVE" and matches.
bool viewportTestIsActive(const wchar_t *name)
{
    std::wstring upper = name != nullptr ? name : L"";
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper == L"*ACTIVE";
}

// The record here belongs to the test and is in no database, which is why TearDown deletes it
// instead of closing it. Tests that need a table, ids or opening and closing use
// ViewportTableTest.
class ViewportRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the first record is constructed. SetUp runs before each
        // test of the fixture, so the call must bear repeating within one process.
        pvDbSymtabStartRuntime();
        record = new KtDbViewportTableRecord;
    }

    void TearDown() override { delete record; }

    KtDbViewportTableRecord *record = nullptr;
};

using ViewportTableTest = PvDbSymtabTableTest<KtDbViewportTable, KtDbViewportTableRecord>;

} // namespace

// Two records may share a name in this table: the second add gives a fresh id instead of failing.
// The record number is what tells them apart.
TEST_F(ViewportTableTest, RecordsOfOneNameAreNumberedInAddingOrder)
{
    const KtDbObjectId first = addRecord(L"*Active");
    const KtDbObjectId second = addRecord(L"*Active");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    EXPECT_STREQ(table->dxfTableTypeName(), L"VPORT");

    std::vector<int> numbers;
    // The caller owns the iterator and deletes it after the walk.
    KtDbViewportTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    for (; !iterator->done(); iterator->step()) {
        KtDbViewportTableRecord *record = nullptr;
        ASSERT_EQ(iterator->getRecord(record), Tavo::eOk);
        numbers.push_back(record->number());
        (void)record->close();
    }
    delete iterator;
    // Numbering starts at 2, so the first record added has number 2 and the second 3.
    EXPECT_EQ(numbers, (std::vector<int>{2, 3}));

    // The lookup ignores case, as the records were added under "*Active". Two records match; the
    // test does not say which one comes back.
    KtDbViewportTableRecord *found = nullptr;
    ASSERT_EQ(table->getAt(L"*ACTIVE", found, KtDb::kForRead), Tavo::eOk);
    (void)found->close();
}

// There are two sets of defaults: what the constructor gives, and what setDefaultVar puts on top
// for a metric or an English drawing. They differ in places, such as 100 circle sides against
// 1000.
TEST_F(ViewportRecordTest, NewRecordDefaultsAndFreshDrawingDefaults)
{
    EXPECT_EQ(record->circleSides(), 100);
    EXPECT_EQ(record->height(), 9.0);
    // This is 9.0 / 0.5068493151, the same height to width ratio that the drawing defaults are
    // checked with below.
    EXPECT_EQ(record->width(), 17.756756755652958);
    EXPECT_EQ(record->centerPoint(), KtGePoint2d(10.42990654205607, 4.5));
    EXPECT_FALSE(record->frontClipAtEye());
    EXPECT_TRUE(record->isUcsSavedWithViewport());
    EXPECT_EQ(record->upperRightCorner(), KtGePoint2d(1, 1));
    EXPECT_EQ(record->snapIncrements(), KtGePoint2d(0.5, 0.5));
    EXPECT_TRUE(record->isGridAdaptive());
    EXPECT_FALSE(record->isGridBoundToLimits());
    EXPECT_TRUE(record->isGridSubdivisionRestricted());
    EXPECT_EQ(record->gridMajor(), 5);
    EXPECT_TRUE(record->previousBackground(KtGiDrawable::kGeometry).isNull());
    // The setter answers eNotImplementedYet, so callers cannot count on it to store a background.
    EXPECT_EQ(record->setPreviousBackground(KtDbObjectId(), KtGiDrawable::kGeometry, false),
              Tavo::eNotImplementedYet);

    struct Case
    {
        KtDb::MeasurementValue measurement;
        KtGePoint2d center;
        double height;
        double increment;
    };

    // The metric case runs first and the English one second on the same record, so the second pass
    // also shows that the metric values are overwritten.
    const Case cases[] = {{KtDb::kMetric, KtGePoint2d(344.1869158878504, 148.5), 297.0, 10.0},
                          {KtDb::kEnglish, KtGePoint2d(10.42990654205607, 4.5), 9.0, 0.5}};
    for (const Case &c : cases) {
        // Values unlike the expected ones go in first, to tell a field that setDefaultVar writes
        // from one it leaves. The upper right corner must come back as (1, 1) and the circle sides
        // as 1000.
        record->setUpperRightCorner(KtGePoint2d(0.5, 0.5));
        record->setLowerLeftCorner(KtGePoint2d(0.25, 0.25));
        record->setCircleSides(7);
        viewportTestImp(record)->setDefaultVar(c.measurement);
        EXPECT_EQ(record->centerPoint(), c.center);
        EXPECT_EQ(record->height(), c.height);
        // For the metric case this is 297 / 0.5068493151, about 585.973. The quotient is compared
        // with the small tolerance of EXPECT_DOUBLE_EQ, whereas the height must match exactly.
        EXPECT_DOUBLE_EQ(record->width(), c.height / 0.5068493151);
        EXPECT_EQ(record->circleSides(), 1000);
        EXPECT_EQ(record->snapIncrements(), KtGePoint2d(c.increment, c.increment));
        EXPECT_EQ(record->gridIncrements(), KtGePoint2d(c.increment, c.increment));
        EXPECT_EQ(record->upperRightCorner(), KtGePoint2d(1, 1));
        // The lower left corner is not among the values reset: the 0.25 set above stays.
        EXPECT_EQ(record->lowerLeftCorner(), KtGePoint2d(0.25, 0.25));
        EXPECT_EQ(record->ambientLightColor().colorIndex(), 250);
    }
}

// A change flag is raised by a setter whose value differs and stays up until clearChangeFlags.
// Closing a record in a database depends on these flags to decide whether the graphics model is
// told, so which setters raise one matters beyond this class.
TEST_F(ViewportRecordTest, DrawingAidsSetTheirChangeFlags)
{
    KtDbViewportTableRecordImp *imp = viewportTestImp(record);
    // 100 is the constructor's own value, so this assignment changes nothing and must raise no
    // flag.
    record->setCircleSides(100);
    EXPECT_EQ(imp->changeFlags(), 0);
    record->setCircleSides(200);
    EXPECT_EQ(imp->changeFlags(), KtDbAbstractViewTableRecordImp::kCircleSidesChanged);
    // The checks compare the whole mask and not one bit, so a flag left from the step before would
    // make the next comparison fail.
    imp->clearChangeFlags();
    record->setSnapIncrements(KtGePoint2d(2, 2));
    EXPECT_EQ(imp->changeFlags(), KtDbAbstractViewTableRecordImp::kGridSnapChanged);
    imp->clearChangeFlags();
    // The icon shares the UCS flag; it has none of its own in this check.
    record->setIconEnabled(false);
    EXPECT_EQ(imp->changeFlags(), KtDbAbstractViewTableRecordImp::kUcsChanged);
    imp->clearChangeFlags();
    // Both setters change the record, yet neither raises a flag. A caller that relies on the flags
    // will not notice these two.
    record->setGridEnabled(true);
    record->setUcsFollowMode(true);
    EXPECT_EQ(imp->changeFlags(), 0);

    record->setGridBoundToLimits(true);
    record->setGridFollow(true);
    EXPECT_TRUE(record->isGridBoundToLimits());
    EXPECT_TRUE(record->isGridFollow());
    // After binding the grid to the limits the mask holds just the adaptive and follow bits. Code
    // that reads gridFlags directly therefore finds no set bit that means bound, and should ask
    // isGridBoundToLimits.
    EXPECT_EQ(imp->gridFlags(),
              KtDbViewportTableRecordImp::kGridAdaptive | KtDbViewportTableRecordImp::kGridFollow);
}

// The text carries no width. Group 41 is the ratio of width to height, so the width is 9.0 * 2.0 =
// 18.0 whichever of groups 40 and 41 comes first, in the R12 reader as well as the newer one.
TEST_F(ViewportRecordTest, DxfAspectAppliesAfterEveryGroup)
{
    struct Case
    {
        bool heightFirst;
        bool r12;
    };

    for (const Case c : {Case{true, false}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(c.heightFirst ? "40 first" : "41 first");
        auto *read = new KtDbViewportTableRecord;
        PvDbSymtabTextDxfFiler in(c.r12 ? KtDb::kDwgAC1009 : KtDb::kDwgAC1027);
        // The R12 form has no subclass marker, so one is supplied just for the newer reader.
        if (!c.r12)
            in.marker(L"AcDbViewportTableRecord");
        if (c.heightFirst)
            in.real(40, 9.0);
        in.real(41, 2.0);
        if (!c.heightFirst)
            in.real(40, 9.0);
        in.integer(72, 1000);
        // R12 has a reader of its own, and the test calls it directly instead of leaving the
        // choice to the filer's version.
        const Tavo::ErrorStatus es = c.r12 ? viewportTestImp(read)->dxfInFields_R12(&in)
                                           : viewportTestImp(read)->dxfInFields(&in);
        EXPECT_EQ(es, Tavo::eOk);
        EXPECT_EQ(read->height(), 9.0);
        EXPECT_EQ(read->width(), 18.0);
        EXPECT_EQ(read->circleSides(), 1000);
        if (c.r12) {
            // A new record starts with this on, and no group in the text turns it off, so the R12
            // reader clears it by itself.
            EXPECT_FALSE(read->isUcsSavedWithViewport());
        }
        delete read;
    }
}

// The writing side of the same rule: group 41 is the quotient 18.0 / 9.0, filed as 2.000000.
TEST_F(ViewportTableTest, DxfWritesTheAspectOfWidthToHeight)
{
    const KtDbObjectId id = addRecord(L"*Active");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbViewportTableRecord::cast(object);
    record->setHeight(9.0);
    record->setWidth(18.0);
    PvDbSymtabTextDxfFiler out;
    ASSERT_EQ(viewportTestImp(record)->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.value(41), L"2.000000");
    // Groups 72 and 61 carry the circle sides and the major grid spacing, here still at the
    // constructor's 100 and 5.
    EXPECT_EQ(out.value(72), L"100");
    EXPECT_EQ(out.value(74), L"3");
    EXPECT_EQ(out.value(61), L"5");
    // A height of zero would make the aspect a division by zero. The writer files 0.000000 for it
    // and still answers eOk.
    record->setHeight(0.0);
    PvDbSymtabTextDxfFiler zero(KtDb::kDwgAC1009);
    ASSERT_EQ(viewportTestImp(record)->dxfOutFields_R12(&zero), Tavo::eOk);
    EXPECT_EQ(zero.value(41), L"0.000000");
    EXPECT_EQ(zero.value(281), L"-");
    (void)record->close();
}

// One record is filed in several versions and read back into a fresh copy. A field the version
// carries must come back as set, and a field it lacks must keep the constructor's default. The
// values set here differ from those defaults, since otherwise the two outcomes could not be told
// apart.
TEST_F(ViewportRecordTest, DwgRoundTripInEachVersion)
{
    record->setLowerLeftCorner(KtGePoint2d(0.25, 0));
    record->setUpperRightCorner(KtGePoint2d(0.75, 1));
    record->setCircleSides(512);
    record->setSnapAngle(0.5);
    record->setSnapBase(KtGePoint2d(3, 4));
    record->setSnapIncrements(KtGePoint2d(2, 3));
    record->setGridIncrements(KtGePoint2d(5, 6));
    record->setSnapEnabled(true);
    record->setIsometricSnapEnabled(true);
    record->setSnapPair(2);
    record->setIconAtOrigin(false);
    record->setGridFollow(true);
    // 9 against the default 5 shows whether the grid fields were filed.
    record->setGridMajor(9);
    record->setUcsPerViewport(false);

    // The flags say which groups of fields a version carries. Support does not simply grow:
    // version 23 files the snap angle and base, 26 leaves them out, and 27 has them again. The
    // grid flags come in with 26.
    struct Case
    {
        int version;
        bool snapAngleFiled;
        bool ucsFiled;
        bool gridFlagsFiled;
    };

    const Case cases[] = {{21, true, false, false},
                          {23, true, true, false},
                          {26, false, true, true},
                          {27, true, true, true},
                          {31, true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        const auto version = static_cast<KtDb::KtDbDwgVersion>(c.version);
        PvDbSymtabMemoryFiler filer(KtDb::kFileFiler, version);
        ASSERT_EQ(viewportTestImp(record)->dwgOutFields(&filer), Tavo::eOk);
        // The length written is kept so that the reader can be held to it at the end of the pass.
        const long long written = filer.tell();
        filer.rewind();
        // A new copy for each version keeps a value read in one pass from passing for a default in
        // the next.
        auto *copy = new KtDbViewportTableRecord;
        ASSERT_EQ(viewportTestImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->lowerLeftCorner(), KtGePoint2d(0.25, 0));
        EXPECT_EQ(copy->upperRightCorner(), KtGePoint2d(0.75, 1));
        EXPECT_EQ(copy->circleSides(), 512);
        EXPECT_EQ(copy->snapIncrements(), KtGePoint2d(2, 3));
        EXPECT_EQ(copy->gridIncrements(), KtGePoint2d(5, 6));
        EXPECT_TRUE(copy->snapEnabled());
        EXPECT_TRUE(copy->isometricSnapEnabled());
        EXPECT_EQ(copy->snapPair(), 2);
        EXPECT_FALSE(copy->iconAtOrigin());
        // For version 26 the record holds 0.5 but the copy shows 0.0, since the angle is not in
        // the data.
        EXPECT_EQ(copy->snapAngle(), c.snapAngleFiled ? 0.5 : 0.0);
        EXPECT_EQ(copy->snapBase(), c.snapAngleFiled ? KtGePoint2d(3, 4) : KtGePoint2d(0, 0));
        // The record was set to false and a new copy starts as true. Where the field is filed the
        // copy turns false, otherwise it stays true, hence the negation.
        EXPECT_EQ(copy->isUcsSavedWithViewport(), !c.ucsFiled);
        EXPECT_EQ(copy->isGridFollow(), c.gridFlagsFiled);
        EXPECT_EQ(copy->gridMajor(), c.gridFlagsFiled ? 9 : 5);
        // The reader must stop exactly where the writer did. A field read under another version
        // condition than it was written under would leave the position off, even if the values
        // checked above happened to agree.
        EXPECT_EQ(filer.tell(), written);
        delete copy;
    }
}

// Reading from an undo filer has to raise the same flag as the setter, because the values arrive
// without any setter call from outside. The copy starts with 100 sides and reads 300.
TEST_F(ViewportRecordTest, UndoFilerReadingOtherCircleSidesSetsItsFlag)
{
    PvDbSymtabMemoryFiler filer(KtDb::kUndoFiler);
    record->setCircleSides(300);
    ASSERT_EQ(viewportTestImp(record)->dwgOutFields(&filer), Tavo::eOk);
    filer.rewind();
    auto *copy = new KtDbViewportTableRecord;
    ASSERT_EQ(viewportTestImp(copy)->dwgInFields(&filer), Tavo::eOk);
    // Only the one bit is tested, so other flags may be raised by the same read.
    EXPECT_NE(viewportTestImp(copy)->changeFlags()
                      & KtDbAbstractViewTableRecordImp::kCircleSidesChanged,
              0);
    delete copy;
}

// Each expected line has its parts separated by bars: the item with its value, the rule it broke
// and the remedy. A blank middle part is allowed, as for the UCS axis.
TEST_F(ViewportRecordTest, AuditFindsAndRepairsDrawingAids)
{
    struct Case
    {
        KtGePoint2d snap;
        KtGePoint2d gridIncrement;
        KtGeVector3d xAxis;
        bool fix;
        KtGePoint2d snapAfter;
        std::vector<std::wstring> lines;
        Tavo::ErrorStatus result;
    };

    // A snap increment must be above zero, while a grid increment may be zero. A bad snap X takes
    // the value of a good Y: (0, 0.25) becomes (0.25, 0.25), although the line reports 0.500000.
    // With both at zero each becomes 0.5. The last case only reports, so its values stay and the
    // result is eLeftErrorsUnfixed.
    const Case cases[] = {
            {KtGePoint2d(0, 0.25),
             KtGePoint2d(1, 1),
             KtGeVector3d::kXAxis,
             true,
             KtGePoint2d(0.25, 0.25),
             {L"Snap X increment 0.000000|Not >0|Set to 0.500000"},
             Tavo::eFixedAllErrors},
            {KtGePoint2d(0, 0),
             KtGePoint2d(1, 1),
             KtGeVector3d::kXAxis,
             true,
             KtGePoint2d(0.5, 0.5),
             {L"Snap X increment 0.000000|Not >0|Set to 0.500000",
              L"Snap Y increment 0.000000|Not >0|Set to 0.500000"},
             Tavo::eFixedAllErrors},
            {KtGePoint2d(1, 1),
             KtGePoint2d(-1, 1),
             KtGeVector3d(2, 0, 0),
             true,
             KtGePoint2d(1, 1),
             {L"Grid X increment -1.000000|Not >=0|Set to 0.000000",
              L"UCS X-Axis Not Unit Length||Resized"},
             Tavo::eFixedAllErrors},
            {KtGePoint2d(0, 1),
             KtGePoint2d(1, 1),
             KtGeVector3d::kXAxis,
             false,
             KtGePoint2d(0, 1),
             {L"Snap X increment 0.000000|Not >0|Set to 0.500000"},
             Tavo::eLeftErrorsUnfixed},
    };
    for (const Case &c : cases) {
        auto *audited = new KtDbViewportTableRecord;
        KtDbViewportTableRecordImp *imp = viewportTestImp(audited);
        audited->setSnapIncrements(c.snap);
        audited->setGridIncrements(c.gridIncrement);
        // The axis goes straight into the view information, so the length of 2 reaches the audit
        // as it is.
        imp->viewInfo().m_ucs.xAxis = c.xAxis;
        PvDbSymtabAudit audit;
        audit.setFixErrors(c.fix);
        EXPECT_EQ(imp->audit(&audit), c.result);
        // The remedy is worded the same in a report-only audit, so a line reading "Set to" does
        // not prove that the value was changed.
        EXPECT_EQ(audit.lines, c.lines);
        EXPECT_EQ(audited->snapIncrements(), c.snapAfter);
        // Each line counts as one error. The count of fixes equals it when fixing and is zero when
        // only reporting.
        EXPECT_EQ(audit.numErrors(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(audit.numFixes(), c.fix ? static_cast<int>(c.lines.size()) : 0);
        if (c.fix) {
            // The axis (2, 0, 0) is scaled back to unit length and keeps its direction.
            EXPECT_EQ(imp->viewInfo().m_ucs.xAxis, KtGeVector3d::kXAxis);
            EXPECT_GE(audited->gridIncrements().x, 0.0);
        }
        delete audited;
    }
}

// A centre far outside the drawing is moved to the origin and the audit asks for a regeneration;
// a report-only audit asks for none.
TEST_F(ViewportRecordTest, AuditResetsAFarCentreAndAsksForARegen)
{
    for (const bool fix : {true, false}) {
        auto *audited = new KtDbViewportTableRecord;
        KtDbViewportTableRecordImp *imp = viewportTestImp(audited);
        // Only X is far out. The repair still moves the whole point, so the Y of 1.0 is lost too.
        imp->viewInfo().setViewCenter(KtGePoint2d(2e10, 1.0));
        PvDbSymtabAudit audit;
        audit.setFixErrors(fix);
        EXPECT_EQ(imp->audit(&audit), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        // This has to be an ASSERT, as the next check reads the first line.
        ASSERT_EQ(audit.lines.size(), 1u);
        // The 16 characters are the fixed start of the line; the rest is left unchecked.
        EXPECT_EQ(audit.lines[0].substr(0, 16), L"Viewport center ");
        EXPECT_EQ(audit.regenRequested(), fix);
        EXPECT_EQ(imp->viewInfo().viewCenter(), fix ? KtGePoint2d(0, 0) : KtGePoint2d(2e10, 1.0));
        delete audited;
    }
}

// Corners are fractions of the window, from 0 to 1, with the lower left strictly below the upper
// right. If one of them breaks the rule both are replaced, giving the whole window from (0, 0) to
// (1, 1).
TEST_F(ViewportRecordTest, TileCornersOutsideTheWindowAreReset)
{
    struct Case
    {
        KtGePoint2d lowerLeft;
        KtGePoint2d upperRight;
        bool valid;
    };

    // The bad cases are a tile of no width (X from 0.5 to 0.5), one reaching past the window (X of
    // 1.5) and one with its sides swapped (X from 0.5 to 0.25).
    const Case cases[] = {{KtGePoint2d(0, 0), KtGePoint2d(0.5, 1), true},
                          {KtGePoint2d(0.5, 0), KtGePoint2d(0.5, 1), false},
                          {KtGePoint2d(0, 0), KtGePoint2d(1.5, 1), false},
                          {KtGePoint2d(0.5, 0.5), KtGePoint2d(0.25, 1), false}};
    for (const Case &c : cases) {
        record->setLowerLeftCorner(c.lowerLeft);
        record->setUpperRightCorner(c.upperRight);
        PvDbSymtabAudit audit;
        // The check takes no audit argument of its own; it is handed only the record and this
        // filer, whose getAuditInfo supplies the audit.
        ViewportAuditingFiler filer(&audit);
        KtDbViewportTableRecordImp::checkTileModeCorners(record, &filer);
        // One line is written for the pair of corners, not one for each corner.
        EXPECT_EQ(audit.lines.size(), c.valid ? 0u : 1u);
        EXPECT_EQ(record->lowerLeftCorner(), c.valid ? c.lowerLeft : KtGePoint2d(0, 0));
        EXPECT_EQ(record->upperRightCorner(), c.valid ? c.upperRight : KtGePoint2d(1, 1));
    }
}

namespace {
// The input filer that keeps the last height and aspect groups read.
class ViewportCorpusFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    // Groups are noted after the base class has read them, and only on success. The record's own
    // dxfIn reads through this override as well, which lets the test compare the record with the
    // raw groups it was given.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb != nullptr) {
            if (rb->restype == 40)
                height = rb->resval.rreal;
            if (rb->restype == 41) {
                aspect = rb->resval.rreal;
                aspectRead = true;
            }
        }
        return es;
    }

    double height = 0.0;
    double aspect = 0.0;
    // Height and aspect keep their last values from one record to the next. This flag, cleared by
    // the test before each record, tells whether the aspect belongs to the current one.
    bool aspectRead = false;
};
} // namespace

// Each file is walked group by group up to its viewport records, and each of these is then read by
// the record itself. The expected width comes from the raw groups 40 and 41 and not from stored
// results, so files can be added to the corpus without touching the test.
TEST(ViewportCorpusTest, RecordsOfRealFilesReadThroughTheDxfFiler)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    pvDbSymtabStartRuntime();
    int records = 0;
    int active = 0;
    pvDbForEachCorpusDxf("AC1009", "AC1027", [&](const std::string &path, const std::string &) {
        std::ifstream in(pvDbCorpusPath() + "/" + path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        KtDbDatabase db(false, false);
        KtDbDxfInputStreamImp stream;
        stream.openBytes(bytes.data(), bytes.size());
        // A file whose stream cannot be set up or whose header cannot be parsed is passed over
        // without a failure. The counts checked at the end keep the test from passing when this
        // happens to all of them.
        if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
            return true;
        ViewportCorpusFiler filer(&stream, nullptr, &db);
        resbuf rb{};
        bool inTables = false;
        // True only for the group right after a 0 SECTION, whose group 2 then names the section.
        // Other groups 2, such as the names of tables and records, must not change inTables.
        bool sectionName = false;
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            // This test has to come before the flag is cleared below. For 0 SECTION, 2 TABLES the
            // second group arrives with sectionName still true and sets inTables.
            if (rb.restype == 2 && sectionName && rb.resval.rstring)
                inTables = std::wcscmp(rb.resval.rstring, L"TABLES") == 0;
            if (rb.restype != 0 || rb.resval.rstring == nullptr) {
                sectionName = false;
                continue;
            }
            const std::wstring value = rb.resval.rstring;
            sectionName = value == L"SECTION";
            // Nothing after the tables section matters here, so the rest of the file is not read.
            if (inTables && value == L"ENDSEC")
                break;
            // Only a group 0 with VPORT starts a record. The head of the table has VPORT in its
            // group 2 and does not get this far.
            if (!inTables || value != L"VPORT")
                continue;
            auto *record = new KtDbViewportTableRecord;
            KtDbObjectId id;
            // The record goes into the database before it is read. From then on it is closed and
            // not deleted.
            EXPECT_EQ(db.addKtDbObject(id, record), Tavo::eOk);
            filer.aspectRead = false;
            EXPECT_EQ(record->dxfIn(&filer), Tavo::eOk);
            // The outer loop goes on with the same filer, so the status left by dxfIn is reset
            // before the next readResBuf.
            filer.resetFilerStatus();
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            EXPECT_TRUE(name != nullptr && *name != L'\0');
            // A record without a group 41 of its own is left out, since the aspect kept in the
            // filer would be that of an earlier record.
            if (viewportTestIsActive(name) && filer.aspectRead) {
                EXPECT_DOUBLE_EQ(record->width(), record->height() * filer.aspect);
                EXPECT_EQ(record->height(), filer.height);
                ++active;
            }
            ++records;
            (void)record->close();
        }
        return true;
    });
    // Without these two checks the test would pass on a corpus in which no viewport was reached.
    EXPECT_GT(records, 0);
    EXPECT_GT(active, 0);
}

// Saving to R14 puts the UCS and the render mode into an xrecord under the record, and loading
// takes them from there. The test spoils the live values in between, so that only the stored
// entries can bring them back.
TEST_F(ViewportTableTest, UcsAndRenderModeRoundTripThroughR14)
{
    const KtDbObjectId id = addRecord(L"*ACTIVE");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbViewportTableRecord::cast(object);
    KtDbViewportTableRecordImp *imp = viewportTestImp(record);
    ASSERT_EQ(record->setUcs(KtDb::kFrontView), Tavo::eOk);
    record->setRenderMode(KtDbAbstractViewTableRecord::kFlatShaded);

    // A second save replaces the entries of the first.
    for (int save = 0; save < 2; ++save) {
        KtDbObject *replace = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1014, replace, replaceId, exchange), Tavo::eOk);
    }
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(record, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    // The chain handed out is the test's to release, which it does once the keys are copied into
    // strings.
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    (void)xrecord->close();
    std::vector<std::wstring> keys;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        // Groups 102 hold the keys that open each item; the groups between them are the item's
        // values.
        if (rb->restype == 102)
            keys.emplace_back(rb->resval.rstring);
    }
    (void)ktutRelRb(chain);
    // Two saves must leave one entry for each key. Appending on the second save would give UCS and
    // VIEW twice.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"UCS", L"VIEW"}));

    // The axis is kept for comparison because the whole UCS part is overwritten two lines below.
    const KtGeVector3d savedY = imp->viewInfo().m_ucs.yAxis;
    record->setRenderMode(KtDbAbstractViewTableRecord::k2DOptimized);
    imp->viewInfo().m_ucs = KtDbViewUcsPart();
    ASSERT_EQ(imp->composeForLoad(record, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(record->renderMode(), KtDbAbstractViewTableRecord::kFlatShaded);
    EXPECT_EQ(imp->viewInfo().m_ucs.orthoType, KtDb::kFrontView);
    EXPECT_EQ(imp->viewInfo().m_ucs.yAxis, savedY);
    // Loading uses the entries up: the xrecord is gone afterwards, so stale values cannot be
    // applied by a later load.
    EXPECT_EQ(KtDbImpXrecord::open(record, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore),
              nullptr);
    (void)record->close();
}

// A chain that does not follow the expected order is refused with eInvalidResBuf, and the xrecord
// stays in place, unlike after a successful load.
TEST_F(ViewportTableTest, RoundTripItemsOutOfOrderAreLeftAlone)
{
    const KtDbObjectId id = addRecord(L"*Active");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbViewportTableRecord::cast(object);
    KtDbXrecord *xrecord = createXrecord(record, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // The chain is a UCS key followed directly by a group 71 with the value 1.
    resbuf *chain = ktutNewRb(102);
    ktutBuildRbString(chain, L"UCS");
    chain->rbnext = ktutNewRb(71);
    chain->rbnext->resval.rint = 1;
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    EXPECT_EQ(viewportTestImp(record)->composeForLoad(record, 0, KtDb::kDwgAC1014),
              Tavo::eInvalidResBuf);
    // The entry must still be there; a null here would mean that unreadable data had been thrown
    // away.
    xrecord = KtDbImpXrecord::open(record, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    (void)xrecord->close();
    (void)record->close();
}

// For 2004 the newer values of all records are kept in one xrecord under the table. The entries
// are keyed by the corners of the viewport and not by its name or number, which decides what
// happens to two records with the same corners.
TEST_F(ViewportTableTest, NewerValuesRoundTripThroughTheTableFor2004)
{
    // The elements of a braced list are evaluated from left to right, so the ids stand in the
    // order in which the records were added.
    const KtDbObjectId ids[] = {addRecord(L"*Active"), addRecord(L"*Active"), addRecord(L"Two")};
    // A failed ASSERT in here returns from the lambda only: the step is skipped, the failure is
    // recorded and the test goes on.
    auto edit = [](KtDbObjectId id, const std::function<void(KtDbViewportTableRecord *)> &step) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        step(KtDbViewportTableRecord::cast(object));
        (void)object->close();
    };
    edit(ids[0], [](KtDbViewportTableRecord *r) { r->setGridMajor(7); });
    edit(ids[1], [](KtDbViewportTableRecord *r) { r->setGridMajor(8); });
    edit(ids[2], [](KtDbViewportTableRecord *r) {
        // Other corners give this record keys of its own. The two "*Active" records both keep the
        // full window and so share theirs.
        r->setUpperRightCorner(KtGePoint2d(0.5, 1));
        r->setGridMajor(9);
        r->setGridFollow(true);
        (void)r->setBrightness(20.0);
    });
    auto *tableImp = static_cast<KtDbViewportTableImp *>(KtDbSystemInternals::getImpObject(table));
    // Saved twice: the second save replaces the entries of the first.
    for (int save = 0; save < 2; ++save) {
        KtDbObject *replace = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        ASSERT_EQ(tableImp->decomposeForSave(KtDb::kDwgAC1018, replace, replaceId, exchange),
                  Tavo::eOk);
    }
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(table, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    (void)xrecord->close();
    std::vector<std::wstring> gridMajorKeys;
    int keys = 0;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 102)
            continue;
        ++keys;
        const std::wstring key = rb->resval.rstring;
        if (key.find(L"GRIDMAJOR") != std::wstring::npos)
            gridMajorKeys.push_back(key);
    }
    (void)ktutRelRb(chain);
    // A second save that appended instead of replacing would double this count.
    EXPECT_EQ(keys, 12);
    // The key is made of the lower left and upper right corners with three decimals each. Three
    // records were edited, but only two GRIDMAJOR keys exist, because two records have the same
    // corners.
    EXPECT_EQ(gridMajorKeys, (std::vector<std::wstring>{L"VTR_0.000_0.000_1.000_1.000_GRIDMAJOR",
                                                        L"VTR_0.000_0.000_0.500_1.000_GRIDMAJOR"}));

    // Everything goes back to defaults first, so a 7 or a 9 seen later can only come from the
    // stored entries.
    for (const KtDbObjectId &id : ids) {
        edit(id, [](KtDbViewportTableRecord *r) {
            r->setGridMajor(5);
            r->setGridFollow(false);
            (void)r->setBrightness(0.0);
        });
    }
    ASSERT_EQ(tableImp->composeForLoad(table, 0, KtDb::kDwgAC1018), Tavo::eOk);
    std::vector<int> majors;
    for (const KtDbObjectId &id : ids) {
        edit(id, [&](KtDbViewportTableRecord *r) { majors.push_back(r->gridMajor()); });
    }
    // For the shared corners the first record's 7 was stored and goes back to that first record.
    // The second keeps the default 5, and its 8 is lost in the round trip.
    EXPECT_EQ(majors, (std::vector<int>{7, 5, 9}));
    edit(ids[2], [](KtDbViewportTableRecord *r) {
        EXPECT_TRUE(r->isGridFollow());
        EXPECT_EQ(r->brightness(), 20.0);
    });
    // As with the entries under a single record, a successful load removes the xrecord from the
    // table.
    EXPECT_EQ(KtDbImpXrecord::open(table, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore),
              nullptr);
}

namespace {
// A graphics model that counts what it is told.
class ViewportTestGsModel : public KtGsModel
{
public:
    // The drawable is ignored; only the count and the parent's id are kept.
    void onAdded(KtGiDrawable *, KtDbObjectId parentId) override
    {
        ++added;
        parent = parentId;
    }

    void onModified(KtGiDrawable *, KtDbObjectId parentId) override
    {
        ++modified;
        parent = parentId;
    }

    void onErased(KtGiDrawable *, KtDbObjectId) override {}

    int added = 0;
    int modified = 0;
    // Both callbacks write here, so it holds the parent from the latest call.
    KtDbObjectId parent;
};
} // namespace

// The graphics model hears of a record when it is closed, and only if a change flag is up. The
// close then clears the flags.
TEST_F(ViewportTableTest, ClosingAChangedRecordTellsTheGraphicsModel)
{
    (void)KtDbSystemInternals::getImpDatabase(db)->headerVar().setviewportTable(tableId);
    // The model lives on the stack while the database belongs to the fixture, so it must be
    // detached before the test returns.
    ViewportTestGsModel model;
    db->setGsModel(&model);
    // A record without changes is not reported; a changed new one is added.
    addRecord(L"*Active");
    EXPECT_EQ(model.added, 0);
    auto *added = new KtDbViewportTableRecord;
    ASSERT_EQ(added->setName(L"*Active"), Tavo::eOk);
    // 32 differs from the constructor's 100 and raises the flag that makes the close below report
    // an addition.
    added->setCircleSides(32);
    KtDbObjectId id;
    ASSERT_EQ(table->add(id, added), Tavo::eOk);
    (void)added->close();
    EXPECT_EQ(model.added, 1);
    // The parent reported is the viewport table.
    EXPECT_EQ(model.parent, tableId);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *record = KtDbViewportTableRecord::cast(object);
    // This setter raises no change flag, so the close stays silent although the record was open
    // for write and did change.
    record->setUcsFollowMode(true);
    (void)record->close();
    EXPECT_EQ(model.modified, 0);

    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    record = KtDbViewportTableRecord::cast(object);
    record->setCircleSides(64);
    (void)record->close();
    EXPECT_EQ(model.modified, 1);
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // Flags left up would make a later close report the same change again.
    EXPECT_EQ(viewportTestImp(KtDbViewportTableRecord::cast(object))->changeFlags(), 0);
    // A null drawing context is accepted, and the answer is false.
    EXPECT_FALSE(object->worldDraw(nullptr));
    (void)object->close();
    db->setGsModel(nullptr);
}

// The save stores its entries in the table's extension dictionary, so after loading it must be
// known whether that dictionary was there before. An XDICTIONARY note records that it was, and it
// then survives the load even though it is empty.
TEST_F(ViewportTableTest, AnOlderFileNotesThatTheTablesEmptyDictionaryIsItsOwn)
{
    (void)addRecord(L"*Active");
    // The dictionary is created empty before the first save; this is the state the note is about.
    ASSERT_EQ(table->createExtensionDictionary(), Tavo::eOk);
    auto *tableImp = static_cast<KtDbViewportTableImp *>(KtDbSystemInternals::getImpObject(table));
    // A second save finds the dictionary the first one filled: that is no note of its own.
    for (int save = 0; save < 2; ++save) {
        KtDbObject *replace = nullptr;
        KtDbObjectId replaceId;
        bool exchange = false;
        ASSERT_EQ(tableImp->decomposeForSave(KtDb::kDwgAC1015, replace, replaceId, exchange),
                  Tavo::eOk);
    }
    KtDbXrecord *xrecord =
            KtDbImpXrecord::open(table, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore);
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    (void)xrecord->close();
    int notes = 0;
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 102 && std::wcscmp(rb->resval.rstring, L"XDICTIONARY") == 0)
            ++notes;
    (void)ktutRelRb(chain);
    // The first save writes the note, and the second must carry exactly one along, neither
    // dropping it nor adding another.
    EXPECT_EQ(notes, 1);

    // Taken back, the entries go and the table's own dictionary stays, empty.
    ASSERT_EQ(tableImp->composeForLoad(table, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(KtDbImpXrecord::open(table, KtString(L"ACAD_XREC_ROUNDTRIP"), 0, KtDb::kDrcIgnore),
              nullptr);
    EXPECT_FALSE(table->extensionDictionary().isNull());
}
