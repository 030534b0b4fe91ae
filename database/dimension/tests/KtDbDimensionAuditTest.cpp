// The inspection data of dimensions and what their recomputors make of it, their audit of their
// own values, explode, intersections and the block of a copy.

#include "KtDbAlignedDimension.h"
#include "KtDbAuditInfo.h"
#include "KtDbDxfInFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbRegAppTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbTextStyleTable.h"
#include "KtGePlane.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// Name of the application whose extended data holds the inspection values. The item lists expected
// below begin with it as group 1001, and the registration checks look for it in a drawing.
constexpr const wchar_t *kInspectTestApp = L"ACAD_DSTYLE_DIMINSPECT";

/// Keeps the findings printed and can refuse every fix.
class InspectTestAudit : public KtDbAuditInfo
{
public:
    // The flag decides the pass: false only collects findings and leaves the values alone, true
    // lets the audit repair what it reports.
    explicit InspectTestAudit(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    // Joins the three texts of a finding with bars so that a test compares it as one string, for
    // example "Dimension text rotation (1e+11)|Invalid|Set to 0". The base version is not called.
    // The using-declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide. All three texts must be non-null, since they go straight into a
    // std::wstring.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }

    // The findings in the order the audit printed them; some tests rely on that order.
    std::vector<std::wstring> lines;
};

// Gives each test a drawing whose Standard style is complete enough to pass the audit, so that a
// finding comes from the value the test itself spoils.
class KtDbDimensionInspectionTest : public PvDimensionTest
{
protected:
    // The drawing and addStandard come from the base fixture, so its set-up runs first. The style
    // gets a text style because a null one is itself a finding of the audit; without it the
    // rotation tests would see an extra line.
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        standard = addStandard();
        KtDbDimStyleTableRecord *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(standard, style, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(style->setDimtxsty(db->textstyle()), Tavo::eOk);
        ASSERT_EQ(style->close(), Tavo::eOk);
        // The drawing's current settings are its current style's, as a drawing's are: a
        // dimension made without a style takes them over as overrides.
        ASSERT_EQ(db->setDimstyleData(standard), Tavo::eOk);
    }

    /// A test dimension of the groups after "0 DIMENSION", put into model space.
    KtDbObjectId addFromDxf(const std::string &groups)
    {
        // Starts without text or style; the style comes by name from group 3 of the data read
        // below.
        auto *dimension = new PvTestDimension(nullptr, KtDbObjectId());
        PvEntityDxfGroups dxf(db.get(),
                              "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n0\n30\n0\n"
                              "70\n0\n3\nStandard\n"
                                      + groups,
                              false, "DIMENSION");
        // Makes the filer stop at the group 100 markers, so that the entity part and the dimension
        // part each read their own groups and no further.
        dxf.filer->haltAtClassBoundries(true);
        EXPECT_EQ(dimension->dxfInFields(dxf.filer.get()), Tavo::eOk);
        return appendToModelSpace(dimension);
    }

    // Opens the dimension for read only, so a fixing pass has to upgrade the open by itself. The
    // status is handed back for the test to judge: eOk without findings, eLeftErrorsUnfixed after
    // a mere report, eFixedAllErrors after a repair.
    Tavo::ErrorStatus audit(const KtDbObjectId &id, InspectTestAudit &info)
    {
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        const Tavo::ErrorStatus es = dimension->audit(&info);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return es;
    }

    KtDbObjectId standard;
};

} // namespace

// The data is a flat list of pairs, a 1070 marker followed by its value: 393 leads the switch and
// 394 the frame. Switching on a dimension that has no such data yet also writes a frame of 1,
// while switching off writes the switch pair alone.
TEST_F(KtDbDimensionInspectionTest, SwitchingOnStartsThePlainFrameAndOffWritesOnlyTheSwitch)
{
    struct Case
    {
        bool on;
        std::vector<std::wstring> items;
    };

    const Case cases[] = {
            {true,
             {L"1001:ACAD_DSTYLE_DIMINSPECT", L"1070:393", L"1070:1", L"1070:394", L"1070:1"}},
            {false, {L"1001:ACAD_DSTYLE_DIMINSPECT", L"1070:393", L"1070:0"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.on);
        KtDbDimension *dimension = open(addDimension(standard), KtDb::kForWrite);
        // A dimension without inspection data answers with defaults, and its label is an empty
        // text rather than a null pointer.
        EXPECT_FALSE(dimension->inspection());
        EXPECT_EQ(dimension->inspectionFrame(), 0);
        EXPECT_STREQ(dimension->inspectionLabel(), L"");
        ASSERT_EQ(dimension->setInspection(c.on), Tavo::eOk);
        EXPECT_EQ(pvDimXDataItems(dimension, kInspectTestApp), c.items);
        EXPECT_EQ(dimension->inspection(), c.on);
        // Switching again changes the switch alone.
        ASSERT_EQ(dimension->setInspection(!c.on), Tavo::eOk);
        EXPECT_EQ(dimension->inspection(), !c.on);
        // The list keeps its length: five items after on and off, three after off and on. So
        // switching on adds the frame pair only when the data is first started, not to a list that
        // already has a switch.
        EXPECT_EQ(pvDimXDataItems(dimension, kInspectTestApp).size(), c.items.size());
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
    // Nothing in this test registers the application by hand; setInspection has done it.
    EXPECT_TRUE(pvDimHasRegApp(db.get(), kInspectTestApp));
}

// Writes the extended data directly, past the setters, to show how the getters read values that
// the setters would not store.
TEST_F(KtDbDimensionInspectionTest, OnlyAStoredOneSwitchesInspectionOn)
{
    KtDbDimension *dimension = open(addDimension(standard), KtDb::kForWrite);
    ASSERT_EQ(dimension->setInspectionFrame(0x31), Tavo::eOk);
    for (int stored : {2, 1, 0}) {
        // With 2 stored, inspection() is false although the value is not zero. The frame behind
        // marker 394 is read on its own, so it stays 0x31 whatever the switch says.
        resbuf *data = ktutBuildList(1001, kInspectTestApp, 1070, 393, 1070, stored, 1070, 394,
                                     1070, 0x31, RB_NONE);
        // The list still belongs to the test after the call, hence the release that follows.
        ASSERT_EQ(dimension->setXData(data), Tavo::eOk);
        (void)ktutRelRb(data);
        EXPECT_EQ(dimension->inspection(), stored == 1) << stored;
        EXPECT_EQ(dimension->inspectionFrame(), 0x31);
    }
    // A value of the wrong kind behind the marker counts as none.
    resbuf *data = ktutBuildList(1001, kInspectTestApp, 1070, 394, 1000, L"x", 1070, 395, RB_NONE);
    ASSERT_EQ(dimension->setXData(data), Tavo::eOk);
    (void)ktutRelRb(data);
    // Marker 394 is followed by a string instead of a number, so the frame falls back to 0. Marker
    // 395 ends the list with no value behind it, and the label falls back to an empty text.
    EXPECT_EQ(dimension->inspectionFrame(), 0);
    EXPECT_STREQ(dimension->inspectionLabel(), L"");
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, LabelAndRateAreReplacedInPlaceAndKeptPerDimension)
{
    KtDbDimension *first = open(addDimension(standard), KtDb::kForWrite);
    KtDbDimension *second = open(addDimension(standard), KtDb::kForWrite);
    ASSERT_EQ(first->setInspectionLabel(L"A1"), Tavo::eOk);
    ASSERT_EQ(first->setInspectionRate(L"50%"), Tavo::eOk);
    ASSERT_EQ(first->setInspectionLabel(L"B2"), Tavo::eOk);
    // The second label took the place of "A1": the list still has one 395 pair, ahead of the 396
    // pair of the rate. Neither setter added a switch or a frame.
    EXPECT_EQ(pvDimXDataItems(first, kInspectTestApp),
              (std::vector<std::wstring>{L"1001:ACAD_DSTYLE_DIMINSPECT", L"1070:395", L"1000:B2",
                                         L"1070:396", L"1000:50%"}));
    ASSERT_EQ(second->setInspectionLabel(L"C3"), Tavo::eOk);
    // A null rate is accepted and reads back as an empty text.
    ASSERT_EQ(second->setInspectionRate(nullptr), Tavo::eOk);

    // The text one dimension handed out stays when another is asked.
    const wchar_t *firstLabel = first->inspectionLabel();
    const wchar_t *firstRate = first->inspectionRate();
    EXPECT_STREQ(second->inspectionLabel(), L"C3");
    EXPECT_STREQ(second->inspectionRate(), L"");
    // Compared only after the second dimension was asked. If the getters shared one buffer, these
    // pointers would now show "C3" and an empty text.
    EXPECT_STREQ(firstLabel, L"B2");
    EXPECT_STREQ(firstRate, L"50%");
    EXPECT_EQ(first->close(), Tavo::eOk);
    EXPECT_EQ(second->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, TheApplicationIsRegisteredInTheDimensionsOwnDrawing)
{
    // A second drawing beside the fixture's own, so that a registration made in the wrong one can
    // be told apart.
    KtDbDatabase side(true, true);
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(side.currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    auto *dimension = new PvTestDimension(nullptr, side.dimstyle());
    dimension->setDatabaseDefaults(&side);
    KtDbObjectId id;
    ASSERT_EQ(space->appendKtDbEntity(id, dimension), Tavo::eOk);
    ASSERT_EQ(space->close(), Tavo::eOk);
    // The dimension is still open from its creation, as closing the block does not close it, so it
    // can be changed without opening it again.
    ASSERT_EQ(dimension->setInspection(true), Tavo::eOk);
    EXPECT_TRUE(dimension->inspection());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    EXPECT_TRUE(pvDimHasRegApp(&side, kInspectTestApp));
    // The fixture's drawing must stay untouched. An entry here would mean that the setter looked
    // for the application table somewhere other than in the dimension's own database.
    EXPECT_FALSE(pvDimHasRegApp(db.get(), kInspectTestApp));
}

TEST_F(KtDbDimensionInspectionTest, TheRecomputorShowsTheLabelAndTheRateOfAnInspectionDimension)
{
    useBuiltInFont();
    // A real aligned dimension instead of PvTestDimension, since the recomputor of the test class
    // does not lay out inspection texts.
    auto *dimension = new KtDbAlignedDimension(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                               KtGePoint3d(10, 5, 0), nullptr, standard);
    dimension->setDatabaseDefaults(db.get());
    ASSERT_EQ(dimension->setInspection(true), Tavo::eOk);
    // Label and rate shown.
    ASSERT_EQ(dimension->setInspectionFrame(0x30), Tavo::eOk);
    ASSERT_EQ(dimension->setInspectionLabel(L"A1"), Tavo::eOk);
    ASSERT_EQ(dimension->setInspectionRate(L"100%"), Tavo::eOk);
    // The inspection values are set before this call because the block is built when the added
    // dimension closes.
    const KtDbObjectId id = appendToModelSpace(dimension);
    std::vector<std::wstring> texts;
    pvVisitDimBlock(open(id, KtDb::kForRead), [&](KtDbEntity *entity) {
        if (KtDbMText *mtext = KtDbMText::cast(entity)) {
            // contents() hands over a buffer that the caller frees. The text is copied into the
            // list first, and null contents count as an empty text.
            wchar_t *contents = mtext->contents();
            texts.emplace_back(contents ? contents : L"");
            void *buffer = contents;
            ktutDelBuffer(buffer);
        }
    });
    // Looks for the two texts anywhere in the block, so neither their order nor further texts such
    // as the measured value matter.
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"A1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"100%"), texts.end());
}

// The angle is read from DXF groups because setTextRotation would bring it into one turn, and the
// audit would then have nothing to report.
TEST_F(KtDbDimensionInspectionTest, AHugeTextRotationIsReportedAndSetToZeroWhenFixing)
{
    // The file gives degrees: 1e11 radians.
    const KtDbObjectId id = addFromDxf("53\n5.729577951308232e12\n");
    const std::vector<std::wstring> line{L"Dimension text rotation (1e+11)|Invalid|Set to 0"};
    InspectTestAudit report(false);
    EXPECT_EQ(audit(id, report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.lines, line);
    EXPECT_EQ(report.numErrors(), 1);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    // The reporting pass left the value as it was read. The tolerance of 1.0 allows for rounding
    // in the conversion from degrees, and is tiny beside 1e11.
    EXPECT_NEAR(dimension->textRotation(), 1e11, 1.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    InspectTestAudit fix(true);
    EXPECT_EQ(audit(id, fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines, line);
    EXPECT_EQ(fix.numFixes(), 1);
    dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->textRotation(), 0.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // A further pass over the repaired dimension finds nothing, which shows that the zero was
    // stored and not just announced.
    InspectTestAudit clean(true);
    EXPECT_EQ(audit(id, clean), Tavo::eOk);
    EXPECT_TRUE(clean.lines.empty());
}

TEST_F(KtDbDimensionInspectionTest, HugeBlockRotationAndObliqueAngleAreReportedInTurn)
{
    const KtDbObjectId id = addDimension(standard);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // Both angles are set on the implementation object. The negative one shows that the audit goes
    // by the size of an angle and not by its sign.
    KtDbDimensionImp::of(dimension)->setObliqueAngle(-3e10);
    KtDbDimensionImp::of(dimension)->setOverallRotation(2e10);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    InspectTestAudit fix(true);
    EXPECT_EQ(audit(id, fix), Tavo::eFixedAllErrors);
    // The block rotation is reported ahead of the oblique angle although the test set them the
    // other way round; the order is the audit's own.
    EXPECT_EQ(fix.lines,
              (std::vector<std::wstring>{L"Dimension block rotation (2e+10)|Invalid|Set to 0",
                                         L"Dimension oblique angle (-3e+10)|Invalid|Set to 0"}));
    EXPECT_EQ(fix.numFixes(), 2);
    dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(KtDbDimensionImp::of(dimension)->obliqueAngle(), 0.0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, AnObliqueAngleThatCannotBeFixedLeavesTheErrorStanding)
{
    const KtDbObjectId id = addDimension(standard);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    KtDbDimensionImp::of(dimension)->setObliqueAngle(5e10);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // A second reader keeps the audit from upgrading its open.
    KtDbDimension *reader = open(id, KtDb::kForRead);
    KtDbDimension *other = open(id, KtDb::kForRead);
    InspectTestAudit fix(true);
    // Called on the open reader and not through the fixture's audit(), because both read opens
    // have to stand while the audit tries to write.
    EXPECT_EQ(reader->audit(&fix), Tavo::eLeftErrorsUnfixed);
    // The finding carries the same "Set to 0" text as a successful repair. Only the status, the
    // count of fixes and the unchanged angle tell that nothing was set.
    EXPECT_EQ(fix.lines,
              std::vector<std::wstring>{L"Dimension oblique angle (5e+10)|Invalid|Set to 0"});
    EXPECT_EQ(fix.numFixes(), 0);
    EXPECT_EQ(KtDbDimensionImp::of(reader)->obliqueAngle(), 5e10);
    EXPECT_EQ(other->close(), Tavo::eOk);
    EXPECT_EQ(reader->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, AStyleWithoutTextStyleIsReportedAndFixedWithTheStandardOne)
{
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(standard, style, KtDb::kForWrite), Tavo::eOk);
    // The null id goes into the style, not the dimension; the dimension has no text style of its
    // own and takes over the missing one.
    ASSERT_EQ(style->setDimtxsty(KtDbObjectId()), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    const KtDbObjectId id = addDimension(standard);

    // A null id has a wording of its own; an id that names an erased record is reported
    // differently, as the next test shows.
    const std::vector<std::wstring> line{L"Dimension text style Id is Null|Invalid|Set to Default"};
    InspectTestAudit report(false);
    EXPECT_EQ(audit(id, report), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(report.lines, line);

    InspectTestAudit fix(true);
    EXPECT_EQ(audit(id, fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.lines, line);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->dimtxsty(), db->textstyle());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, AnErasedTextStyleIsReportedAndFixedWithTheStandardOne)
{
    auto *gone = new KtDbTextStyleTableRecord;
    ASSERT_EQ(gone->setName(L"Gone"), Tavo::eOk);
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId goneId;
    ASSERT_EQ(styles->add(goneId, gone), Tavo::eOk);
    EXPECT_EQ(styles->close(), Tavo::eOk);
    const KtDbObjectId id = addDimension(standard);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // The reference is made while the text style is still alive and the record is erased
    // afterwards, which leaves the dimension with an id that is not null but leads to an erased
    // object.
    ASSERT_EQ(dimension->setDimtxsty(goneId), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    ASSERT_EQ(gone->erase(), Tavo::eOk);
    EXPECT_EQ(gone->close(), Tavo::eOk);

    InspectTestAudit report(false);
    EXPECT_EQ(audit(id, report), Tavo::eLeftErrorsUnfixed);
    // The extended data's own check reports the dead handle first.
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[1], L"Dimension TextStyleTableRecord|Invalid|Set to Default");

    InspectTestAudit fix(true);
    EXPECT_EQ(audit(id, fix), Tavo::eFixedAllErrors);
    // Compared with the number of errors rather than a fixed count, since the check of the
    // extended data adds findings of its own that must be repaired too.
    EXPECT_EQ(fix.numFixes(), fix.numErrors());
    dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->dimtxsty(), ktdbGetSymbolSvc()->textStyleStandardId(db.get()));
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, ExplodeGivesTheBlockPiecesWithoutDefinitionPoints)
{
    const KtDbObjectId id = addDimension(standard);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(dimension->explode(pieces), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    // The block also holds a definition point, but only the line comes out.
    ASSERT_EQ(pieces.length(), 1);
    // The caller owns the exploded pieces, so the single one is taken into a unique_ptr.
    std::unique_ptr<KtRxObject> piece(pieces[0]);
    const KtDbLine *line = KtDbLine::cast(piece.get());
    ASSERT_NE(line, nullptr);
    // The piece is a fresh copy that belongs to no database yet, and it lies in world coordinates.
    EXPECT_TRUE(line->objectId().isNull());
    EXPECT_TRUE(line->endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
}

TEST_F(KtDbDimensionInspectionTest, AConstraintDimensionDoesNotExplode)
{
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    // The layer's name is what makes a dimension on it a constraint dimension; nothing else is set
    // on the dimension below.
    ASSERT_EQ(layer->setName(L"*ADSK_CONSTRAINTS"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(layers->add(layerId, layer), Tavo::eOk);
    EXPECT_EQ(layer->close(), Tavo::eOk);
    EXPECT_EQ(layers->close(), Tavo::eOk);
    KtDbDimension *dimension = open(addDimension(standard), KtDb::kForWrite);
    ASSERT_EQ(dimension->setLayer(layerId), Tavo::eOk);
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(dimension->explode(pieces), Tavo::eCannotExplodeEntity);
    // The refusal comes before any piece is made, so the caller has nothing to free.
    EXPECT_EQ(pieces.length(), 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionInspectionTest, IntersectionsAreThoseOfTheBlocksCurves)
{
    const KtDbObjectId id = addDimension(standard);
    // Runs from y -1 to y 1 at x 4 and so meets the block's line, which lies on the x axis, at
    // (4,0,0).
    KtDbLine crossing(KtGePoint3d(4, -1, 0), KtGePoint3d(4, 1, 0));
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    KtArray<KtGePoint3d> points;
    // A point already in the list must survive: results are appended, so the crossing ends up at
    // index 1.
    points.append(KtGePoint3d(7, 7, 7));
    ASSERT_EQ(dimension->intersectWith(&crossing, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(7, 7, 7)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(4, 0, 0)));
    // Emptied because the next call appends as well and its count is to stand alone.
    points.setLogicalLength(0);
    const KtGePlane plane(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
    ASSERT_EQ(dimension->intersectWith(&crossing, KtDb::kExtendNeither, plane, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 1);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // Without a block there is nothing to meet.
    PvTestDimension loose(nullptr, standard);
    points.setLogicalLength(0);
    EXPECT_EQ(loose.intersectWith(&crossing, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
}

TEST_F(KtDbDimensionInspectionTest, ACopyWithoutItsBlockBuildsOneOfItsOwn)
{
    const KtDbObjectId id = addDimension(standard);
    KtDbDimension *source = open(id, KtDb::kForRead);
    const KtDbObjectId sourceBlock = source->dimBlockId();
    // The flag says that this dimension alone uses the block, which is what allows a rebuild to
    // refill it in place.
    EXPECT_TRUE(KtDbDimensionImp::of(source)->singleReferencedBlock());
    EXPECT_EQ(source->close(), Tavo::eOk);

    KtArray<KtDbObjectId> ids;
    ids.append(id);
    KtDbIdMapping mapping;
    ASSERT_EQ(db->deepCloneObjects(ids, modelSpaceId(), mapping), Tavo::eOk);
    // The pair goes in with the source id as its key, and compute() fills in the id of the copy.
    KtDbIdPair pair(id, KtDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(pair));
    KtDbIdPair blockPair(sourceBlock, KtDbObjectId(), false);
    // Holds both when the mapping has no entry for the block and when it has one that is not
    // marked as cloned.
    EXPECT_FALSE(mapping.compute(blockPair) && blockPair.isCloned());

    KtDbDimension *copy = open(pair.value(), KtDb::kForRead);
    EXPECT_FALSE(copy->dimBlockId().isNull());
    // If the copy shared the source's block, a rebuild of either dimension would change the
    // picture of both.
    EXPECT_NE(copy->dimBlockId(), sourceBlock);
    EXPECT_EQ(copy->close(), Tavo::eOk);
    source = open(id, KtDb::kForRead);
    EXPECT_EQ(source->dimBlockId(), sourceBlock);
    // Cloning must not take the block from the source, which still counts as its only user.
    EXPECT_TRUE(KtDbDimensionImp::of(source)->singleReferencedBlock());
    EXPECT_EQ(source->close(), Tavo::eOk);
}
