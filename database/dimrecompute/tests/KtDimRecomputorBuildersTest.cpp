// The entities a recomputor builds for every dimension kind: extension lines, arrowheads and
// texts, with the properties they take from the effective style.
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSolid.h"
#include "KtDbSymbolTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtDimRecomputor.h"
#include "PvDbTestRecords.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Gives the oblique angles and block rotations in radians. Pi / 6, for example, is the 30 degree
// slant whose sine of 0.5 doubles the extension line offsets.
constexpr double kBuildersPi = 3.14159265358979323846;
// Absolute tolerance for coordinates, rotations, scale factors and text heights. It only absorbs
// floating point rounding, so an expected value has to be given exactly and not as a rounded
// decimal.
constexpr double kBuildersTol = 1e-12;

/// A recomputor whose snapshot the test fills in place of a dimension's; it formats every
/// measurement as formatted.
class BuilderRecomputor : public KtDimRecomputor
{
public:
    // Leaves the recomputor without a dimension, so a test has to assign the snapshot fields it
    // relies on. The using declarations below make those inherited fields assignable from the
    // tests.
    BuilderRecomputor() = default;

    // Binds the recomputor to a real dimension, for the tests that run the whole flow or read the
    // dimension's fields.
    explicit BuilderRecomputor(KtDbDimensionImp *dimension) : KtDimRecomputor(dimension) {}

    // Ignores the style, so the expected text does not depend on units, precision or the measured
    // value.
    void formatMeasurement(KtString &text, const KtDbDimStyleTableRecord *) override
    {
        text = formatted;
    }

    KtString formatted = L"12.50";
    using KtDimRecomputor::mDatabase;
    using KtDimRecomputor::mDimColor;
    using KtDimRecomputor::mDimension;
    using KtDimRecomputor::mDimFxlen;
    using KtDimRecomputor::mDimFxlenOn;
    using KtDimRecomputor::mDimLtex1;
    using KtDimRecomputor::mDimLtex2;
    using KtDimRecomputor::mDimText;
    using KtDimRecomputor::mDimTfill;
    using KtDimRecomputor::mDimTfillClr;
    using KtDimRecomputor::mDrawDirect;
    using KtDimRecomputor::mInspection;
    using KtDimRecomputor::mInspectionFrame;
    using KtDimRecomputor::mInspectionLabel;
    using KtDimRecomputor::mInspectionRate;
    using KtDimRecomputor::mLinetypeScale;
    using KtDimRecomputor::mLineWeight;
    using KtDimRecomputor::mTextPosition;
};

// A colour whose method is ByBlock, the one case in which a directly drawn entity takes the
// dimension's own colour.
KtCmColor buildersByBlock()
{
    KtCmColor color;
    (void)color.setColorMethod(KtCmEntityColor::kByBlock);
    return color;
}

KtCmColor buildersAci(unsigned short index)
{
    KtCmColor color;
    (void)color.setColorIndex(index);
    return color;
}

// Copies the contents into a std::wstring before the buffer is released, because contents() hands
// its caller a buffer to free. A null result reads as an empty string, so a comparison fails
// normally instead of crashing.
std::wstring buildersContentsOf(const KtDbMText &text)
{
    wchar_t *copy = text.contents();
    std::wstring result = copy ? copy : L"";
    void *buffer = copy;
    ktutDelBuffer(buffer);
    return result;
}

// Also demands z = 0. The builders are thus checked to work in the plane, even where the input has
// an elevation, as with the text position (3, 4, 7).
void buildersExpectPoint(const KtGePoint3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kBuildersTol);
    EXPECT_NEAR(actual.y, y, kBuildersTol);
    EXPECT_NEAR(actual.z, 0.0, kBuildersTol);
}

// Drives single builders without a dimension. The tests change the style and the recomputor's
// fields, call a builder that appends to entities, inspect the result and then call clear(). Style
// and recomputor values carry over from one case to the next within a test, so a case must set
// again whatever an earlier one changed.
class KtDimRecomputorBuildersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is started and the predefined classes are registered before the database,
        // which is the first object here to depend on them.
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        // No snapshot is taken from a dimension, so the database and the linetype scale are filled
        // in by hand. The style values below are the basis of the expected numbers: offset 0.625,
        // extension 1.25, arrow size 0.18, all at scale 1.
        recomputor.mDatabase = db.get();
        recomputor.mLinetypeScale = 1.0;
        (void)style.setDimscale(1.0);
        (void)style.setDimexo(0.625);
        (void)style.setDimexe(1.25);
        (void)style.setDimasz(0.18);
        (void)style.setDimgap(0.625);
    }

    void TearDown() override { clear(); }

    // The builders append entities that belong to the test, so they are deleted here. Emptying the
    // array afterwards keeps TearDown from deleting them twice and lets the next case count from
    // zero. If an assertion leaves a test early, TearDown frees what is left.
    void clear()
    {
        for (int i = 0; i < entities.length(); ++i)
            delete entities[i];
        entities.removeAll();
    }

    /// A block called name in the drawing, closed.
    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db.get(), name); }

    // A wrong count is recorded as a failure without ending the test, and null comes back for it
    // as well as for an entity of another class. Callers therefore assert on the pointer before
    // using it.
    KtDbLine *onlyLine()
    {
        EXPECT_EQ(entities.length(), 1);
        return entities.length() == 1 ? KtDbLine::cast(entities[0]) : nullptr;
    }

    // Declared before the recomputor, which keeps a raw pointer to it. Members are destroyed in
    // reverse order, so the database outlives the recomputor.
    std::unique_ptr<KtDbDatabase> db;
    BuilderRecomputor recomputor;
    KtDbDimStyleTableRecord style;
    KtArray<KtDbEntity *> entities;
};

} // namespace

// The line starts at the offset from the origin and ends past the far point by the extension: 0 +
// 0.625 and 10 + 1.25 = 11.25. A fixed length measures the start back from the far point, 10 - 1 =
// 9, but never nearer to the origin than the offset. If the line is shorter than the offset, the
// start stays at the far point, 0.5.
TEST_F(KtDimRecomputorBuildersTest, ExtensionLinesKeepTheirOffsetsAndFixedLength)
{
    struct Case
    {
        const char *name;
        KtGePoint3d to;
        bool fixed;
        double fixedLength;
        double scale;
        // Angle in radians between the extension line and the dimension line. Offset and extension
        // are divided by the absolute sine, so at 30 degrees they double to 1.25 and 2.5. Angles
        // beyond pi and negative ones give the same lengths. At pi the sine is nearly zero and at
        // infinity it is not a number, so there the plain offsets are expected.
        double oblique;
        double startY, endY;
    };

    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
            {"offsets", {0, 10, 0}, false, 0, 1, 0, 0.625, 11.25},
            {"fixed length", {0, 10, 0}, true, 1, 1, 0, 9, 11.25},
            {"fixed length longer than the line", {0, 10, 0}, true, 20, 1, 0, 0.625, 11.25},
            {"line shorter than the offset", {0, 0.5, 0}, true, 1, 1, 0, 0.5, 1.75},
            {"dimension scale", {0, 10, 0}, false, 0, 2, 0, 1.25, 12.5},
            {"oblique square", {0, 10, 0}, false, 0, 1, kBuildersPi / 2, 0.625, 11.25},
            {"oblique 30 degrees", {0, 10, 0}, false, 0, 1, kBuildersPi / 6, 1.25, 12.5},
            {"oblique beyond pi",
             {0, 10, 0},
             false,
             0,
             1,
             kBuildersPi + kBuildersPi / 6,
             1.25,
             12.5},
            {"oblique negative", {0, 10, 0}, false, 0, 1, -kBuildersPi / 6, 1.25, 12.5},
            // No square measure along the dimension line: the offsets stay finite.
            {"oblique parallel", {0, 10, 0}, false, 0, 1, kBuildersPi, 0.625, 11.25},
            {"oblique infinite", {0, 10, 0}, false, 0, 1, inf, 0.625, 11.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)style.setDimscale(c.scale);
        recomputor.mDimFxlenOn = c.fixed;
        // The field receives the length already multiplied by the dimension scale. The fixed
        // length cases use scale 1, so for them this is the plain length.
        recomputor.mDimFxlen = c.fixedLength * c.scale;
        KtDbLine *line = recomputor.buildExtLine(KtGePoint3d::kOrigin, c.to, entities, &style, 0.0,
                                                 KtGeVector3d::kYAxis, c.oblique);
        // The builder both returns the line and appends it to the array. The array's copy is the
        // one that gets deleted, so the returned pointer must not be freed as well.
        ASSERT_EQ(line, onlyLine());
        ASSERT_NE(line, nullptr);
        buildersExpectPoint(line->startPoint(), 0, c.startY);
        buildersExpectPoint(line->endPoint(), 0, c.endY);
        clear();
    }

    // Coinciding points take the fallback direction, and no text extends the line.
    recomputor.mDimFxlenOn = false;
    (void)style.setDimscale(1.0);
    // With no direction between the points, the X axis passed in is used: 2 + 0.625 = 2.625 and 2
    // + 1.25 = 3.25. The fixed length is off here, so the start may lie beyond the far point. The
    // 3.0 is a text height, which leaves the end unchanged.
    KtDbLine *line = recomputor.buildExtLine(KtGePoint3d(2, 3, 0), KtGePoint3d(2, 3, 0), entities,
                                             &style, 3.0, KtGeVector3d::kXAxis, 0.0);
    ASSERT_NE(line, nullptr);
    buildersExpectPoint(line->startPoint(), 2.625, 3);
    buildersExpectPoint(line->endPoint(), 3.25, 3);
}

// DIMJUST 3 puts the text over the first extension line and 4 over the second. Only the line under
// the text is lengthened, and only when DIMTAD places the text above: 11.25 + 3 + 1.25 = 15.5. In
// the other drawn cases the end stays at 11.25.
TEST_F(KtDimRecomputorBuildersTest, FirstAndSecondExtensionLinesRunOnUnderTextOverThem)
{
    (void)style.setDimclre(buildersAci(3));
    (void)style.setDimlwe(KtDb::kLnWt050);
    recomputor.mLinetypeScale = 2.5;
    KtDbSymbolTable *linetypes = nullptr;
    ASSERT_EQ(db->getLinetypeTable(linetypes, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId continuous;
    ASSERT_EQ(linetypes->getAt(L"Continuous", continuous), Tavo::eOk);
    // Only the id is needed later, so the table is closed as soon as the lookup is done.
    ASSERT_EQ(linetypes->close(), Tavo::eOk);
    recomputor.mDimLtex1 = continuous;
    recomputor.mDimLtex2 = continuous;

    struct Case
    {
        const char *name;
        bool second;
        int just;
        int tad;
        bool suppressed;
        double endY; // NaN: no line
    };

    // NaN cannot be mistaken for a real coordinate, but it does not compare equal even to itself,
    // which is why the loop tests for it with std::isnan.
    const double none = std::nan("");
    const Case cases[] = {
            {"first, text over it above", false, 3, 1, false, 11.25 + 3 + 1.25},
            {"first, text over it centred", false, 3, 0, false, 11.25},
            {"first, text over the second", false, 4, 1, false, 11.25},
            {"second, text over it above", true, 4, 1, false, 11.25 + 3 + 1.25},
            {"second, text over the first", true, 3, 1, false, 11.25},
            {"first suppressed", false, 3, 1, true, none},
            {"second suppressed", true, 4, 1, true, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)style.setDimjust(c.just);
        (void)style.setDimtad(c.tad);
        (void)style.setDimse1(!c.second && c.suppressed);
        (void)style.setDimse2(c.second && c.suppressed);
        // Both builders get the same points and the same text height, so any difference in the
        // result comes from which side the builder stands for. The suppression flag is set only on
        // the side under test.
        if (c.second)
            recomputor.buildExtLine2(KtGePoint3d::kOrigin, KtGePoint3d(0, 10, 0), entities, &style,
                                     3.0);
        else
            recomputor.buildExtLine1(KtGePoint3d::kOrigin, KtGePoint3d(0, 10, 0), entities, &style,
                                     3.0);
        if (std::isnan(c.endY)) {
            EXPECT_EQ(entities.length(), 0);
            // Nothing was appended, so there is nothing to clear before the next case.
            continue;
        }
        KtDbLine *line = onlyLine();
        ASSERT_NE(line, nullptr);
        buildersExpectPoint(line->endPoint(), 0, c.endY);
        // Colour and lineweight come from the extension line variables of the style, while
        // linetype and linetype scale come from the recomputor's own fields.
        EXPECT_EQ(line->color(), buildersAci(3));
        EXPECT_EQ(line->lineWeight(), KtDb::kLnWt050);
        EXPECT_EQ(line->linetypeId(), continuous);
        EXPECT_DOUBLE_EQ(line->linetypeScale(), 2.5);
        clear();
    }
}

// A null block id selects the built-in arrowhead, a solid whose colour comes from the dimension
// line variable DIMCLRD.
TEST_F(KtDimRecomputorBuildersTest, TheDefaultArrowheadIsAFilledTriangle)
{
    (void)style.setDimclrd(buildersAci(5));
    recomputor.buildArrow(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, &style,
                          KtDbObjectId());
    ASSERT_EQ(entities.length(), 1);
    KtDbSolid *solid = KtDbSolid::cast(entities[0]);
    ASSERT_NE(solid, nullptr);
    // The direction runs from the tip into the arrowhead. The base lies one arrow size along it,
    // at x = 0.18, and is a sixth of the size to either side, 0.18 / 6 = 0.03. The last two
    // corners coincide at the tip, which makes the four-cornered solid a triangle.
    const double expected[4][2] = {{0.18, 0.03}, {0.18, -0.03}, {0, 0}, {0, 0}};
    for (unsigned short i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        KtGePoint3d corner;
        ASSERT_EQ(solid->getPointAt(i, corner), Tavo::eOk);
        buildersExpectPoint(corner, expected[i][0], expected[i][1]);
    }
    EXPECT_EQ(solid->color(), buildersAci(5));
}

// The rotation is the angle of the direction plus pi, brought into the range from 0 up to but
// excluding 2 pi. Down is 3 pi / 2, so pi more gives 5 pi / 2, which becomes pi / 2. Left gives 2
// pi, which must come out as 0.
TEST_F(KtDimRecomputorBuildersTest, ABlockArrowheadIsTurnedAgainstItsDirection)
{
    const KtDbObjectId dot = addBlock(L"_Dot");
    (void)style.setDimscale(2.0);
    (void)style.setDimlwd(KtDb::kLnWt050);

    struct Case
    {
        const char *name;
        KtGeVector3d direction;
        double rotation;
    };

    const Case cases[] = {
            {"to the right", KtGeVector3d(1, 0, 0), kBuildersPi},
            {"down", KtGeVector3d(0, -1, 0), kBuildersPi / 2},
            {"to the left", KtGeVector3d(-1, 0, 0), 0},
            {"up", KtGeVector3d(0, 1, 0), 3 * kBuildersPi / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recomputor.buildArrow(KtGePoint3d(4, 5, 0), c.direction, entities, &style, dot);
        ASSERT_EQ(entities.length(), 1);
        KtDbBlockReference *reference = KtDbBlockReference::cast(entities[0]);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->blockTableRecord(), dot);
        buildersExpectPoint(reference->position(), 4, 5);
        EXPECT_NEAR(reference->rotation(), c.rotation, kBuildersTol);
        // The block is scaled by arrow size times dimension scale, 0.18 * 2 = 0.36, along z as
        // well as x.
        EXPECT_NEAR(reference->scaleFactors().sx, 0.36, kBuildersTol);
        EXPECT_NEAR(reference->scaleFactors().sz, 0.36, kBuildersTol);
        EXPECT_EQ(reference->lineWeight(), KtDb::kLnWt050);
        clear();
    }
}

TEST_F(KtDimRecomputorBuildersTest, AnArrowheadThatIsNoBlockOrDoesNotOpenIsTheTriangle)
{
    // An erased block does not open; a layer opens but is no block.
    const KtDbObjectId gone = addBlock(L"Gone");
    KtDbObject *object = nullptr;
    // The id stays valid as a value after the erase, so it can still be handed to the builder
    // although the block no longer opens.
    ASSERT_EQ(ktdbOpenKtDbObject(object, gone, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    const KtDbObjectId layer = db->clayer();

    // Both ids are non-null, so the triangle comes from the fallback and not from the default used
    // for a null id.
    for (const KtDbObjectId id : {gone, layer}) {
        recomputor.buildArrow(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, &style, id);
        ASSERT_EQ(entities.length(), 1);
        EXPECT_NE(KtDbSolid::cast(entities[0]), nullptr);
        clear();
    }
}

// Size 0 removes both arrowheads whatever the flags say. DIMSD1 and DIMSD2 remove them only while
// the text is not over an extension line: with DIMJUST 3 both are drawn in spite of the flags.
TEST_F(KtDimRecomputorBuildersTest, ArrowheadsAreSuppressedBySizeAndFlags)
{
    struct Case
    {
        const char *name;
        double size;
        bool suppress;
        int just;
        int expected; // entities of both arrowheads
    };

    const Case cases[] = {
            {"both drawn", 0.18, false, 0, 2},
            {"size 0", 0.0, false, 0, 0},
            {"suppressed, text centred", 0.18, true, 0, 0},
            {"suppressed, text over an extension line", 0.18, true, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)style.setDimasz(c.size);
        (void)style.setDimsd1(c.suppress);
        (void)style.setDimsd2(c.suppress);
        (void)style.setDimjust(c.just);
        recomputor.buildArrow1(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, &style);
        // The second arrowhead points the opposite way, so the two bodies lie between the tips at
        // x = 0 and x = 10.
        recomputor.buildArrow2(KtGePoint3d(10, 0, 0), -KtGeVector3d::kXAxis, entities, &style);
        EXPECT_EQ(entities.length(), c.expected);
        clear();
    }

    // With DIMSAH the second arrowhead is DIMBLK2.
    const KtDbObjectId open = addBlock(L"_Open");
    (void)style.setDimasz(0.18);
    (void)style.setDimsd1(false);
    (void)style.setDimsd2(false);
    (void)style.setDimsah(true);
    (void)style.setDimblk2(open);
    // DIMBLK1 is left unset, so the first arrowhead stays a triangle. DIMJUST still holds 3 from
    // the last case, which has no effect with both suppression flags off.
    recomputor.buildArrow1(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, &style);
    recomputor.buildArrow2(KtGePoint3d(10, 0, 0), -KtGeVector3d::kXAxis, entities, &style);
    ASSERT_EQ(entities.length(), 2);
    EXPECT_NE(KtDbSolid::cast(entities[0]), nullptr);
    KtDbBlockReference *second = KtDbBlockReference::cast(entities[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->blockTableRecord(), open);
}

// The two queries match names differently. toExtend accepts an external reference prefix but minds
// the case, so PLAN$0$_Oblique passes and _oblique does not. checkArrowStartOrigin ignores the
// case but not the prefix, so its answers are the reverse. A null id, or the id of something that
// is not a block, gives false for both.
TEST_F(KtDimRecomputorBuildersTest, ZeroLengthArrowheadsByNameWithAndWithoutCase)
{
    const KtDbObjectId xref = addBlock(L"PLAN$0$_Oblique");
    const KtDbObjectId lower = addBlock(L"_oblique");
    const KtDbObjectId closed = addBlock(L"_Closed");
    const KtDbObjectId small = addBlock(L"_Small");

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        bool extend;
        bool startOrigin;
    };

    const Case cases[] = {
            {"external reference prefix", xref, true, false},
            {"lower case", lower, false, true},
            {"closed", closed, false, false},
            {"small", small, true, true},
            {"default arrowhead", KtDbObjectId(), false, false},
            {"no block", db->clayer(), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recomputor.toExtend(c.id), c.extend);
        EXPECT_EQ(recomputor.checkArrowStartOrigin(c.id), c.startOrigin);
    }
    // The whole name has to match regardless of case: a trailing character as in Integral2 is
    // enough to fail, and a null name is simply no match.
    EXPECT_TRUE(KtDimRecomputor::isStartOrigin(L"INTEGRAL"));
    EXPECT_FALSE(KtDimRecomputor::isStartOrigin(L"Integral2"));
    EXPECT_FALSE(KtDimRecomputor::isStartOrigin(nullptr));
}

// ByBlock only has a meaning inside a block. When the entities are drawn directly, it is replaced
// by the dimension's colour, here 1. An explicit colour, such as the arrowhead's 4, is kept in
// both modes.
TEST_F(KtDimRecomputorBuildersTest, DirectlyDrawnEntitiesTakeTheDimensionColourForByBlock)
{
    recomputor.mDimColor = buildersAci(1);
    (void)style.setDimclre(buildersByBlock());
    (void)style.setDimclrd(buildersAci(4));

    struct Case
    {
        const char *name;
        bool direct;
        KtCmColor line;
    };

    const Case cases[] = {{"in the block", false, buildersByBlock()},
                          {"drawn directly", true, buildersAci(1)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recomputor.mDrawDirect = c.direct;
        recomputor.buildExtLine1(KtGePoint3d::kOrigin, KtGePoint3d(0, 10, 0), entities, &style,
                                 0.0);
        recomputor.buildArrow1(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, &style);
        // The extension line was built first, so it is entity 0 and the arrowhead entity 1.
        ASSERT_EQ(entities.length(), 2);
        EXPECT_EQ(entities[0]->color(), c.line);
        EXPECT_EQ(entities[1]->color(), buildersAci(4)); // not by block: kept
        clear();
    }
}

// A text style with a fixed height, 2.5, overrides the dimension's own height of DIMTXT times
// DIMSCALE, 0.18 * 2 = 0.36. A null style id, or one naming something else, falls back to
// Standard, which has no fixed height. The lineweight comes from the recomputor and not from the
// style.
TEST_F(KtDimRecomputorBuildersTest, TextTakesItsStyleHeightAndBackground)
{
    KtDbSymbolTable *table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *fixed = new KtDbTextStyleTableRecord;
    ASSERT_EQ(fixed->setName(L"Fixed"), Tavo::eOk);
    ASSERT_EQ(fixed->setTextSize(2.5), Tavo::eOk);
    KtDbObjectId fixedId;
    // Adding the record hands it to the database but leaves it open, so it is closed below and not
    // deleted.
    ASSERT_EQ(table->add(fixedId, fixed), Tavo::eOk);
    ASSERT_EQ(fixed->close(), Tavo::eOk);
    KtDbObjectId standardId;
    ASSERT_EQ(table->getAt(L"Standard", standardId), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);

    (void)style.setDimtxt(0.18);
    (void)style.setDimscale(2.0);
    (void)style.setDimclrt(buildersAci(2));
    recomputor.mLineWeight = KtDb::kLnWt050;

    struct Case
    {
        const char *name;
        KtDbObjectId textStyle;
        KtDbObjectId expectedStyle;
        double height;
        KtDb::MeasurementValue measurement;
        // Background mode as in DIMTFILL: 0 for none, 1 for the drawing's background colour, 2 for
        // the colour in mDimTfillClr. The border scale depends on the drawing's measurement, 1.1
        // for metric and 1.25 for imperial.
        short fill;
        double scale; // 0: no background
    };

    const Case cases[] = {
            {"fixed height", fixedId, fixedId, 2.5, KtDb::kMetric, 0, 0},
            {"no style", KtDbObjectId(), standardId, 0.36, KtDb::kMetric, 0, 0},
            {"not a text style", db->clayer(), standardId, 0.36, KtDb::kMetric, 0, 0},
            {"fill colour, metric", KtDbObjectId(), standardId, 0.36, KtDb::kMetric, 2, 1.1},
            {"drawing colour, imperial", KtDbObjectId(), standardId, 0.36, KtDb::kEnglish, 1, 1.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)style.setDimtxsty(c.textStyle);
        ASSERT_EQ(db->setMeasurement(c.measurement), Tavo::eOk);
        recomputor.mDimTfill = c.fill;
        recomputor.mDimTfillClr = buildersAci(6);
        KtDbMText *text = nullptr;
        recomputor.setTextProperty(text, &style);
        ASSERT_NE(text, nullptr);
        // The new text is not added to a database or to entities, so the test owns it and frees it
        // at the end of the case.
        std::unique_ptr<KtDbMText> owned(text);
        EXPECT_EQ(text->textStyle(), c.expectedStyle);
        EXPECT_NEAR(text->textHeight(), c.height, kBuildersTol);
        EXPECT_EQ(text->attachment(), KtDbMText::kMiddleCenter);
        EXPECT_EQ(text->color(), buildersAci(2));
        EXPECT_EQ(text->lineWeight(), KtDb::kLnWt050);
        EXPECT_EQ(text->backgroundFillOn(), c.fill != 0);
        // Without a background there is no scale or colour to compare.
        if (c.fill == 0)
            continue;
        EXPECT_EQ(text->useBackgroundColorOn(), c.fill == 1);
        double scale = 0;
        ASSERT_EQ(text->getBackgroundScaleFactor(scale), Tavo::eOk);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        if (c.fill == 2) {
            KtCmColor color;
            ASSERT_EQ(text->getBackgroundFillColor(color), Tavo::eOk);
            EXPECT_EQ(color, buildersAci(6));
        }
    }
}

// Bit 0x10 of the frame flags asks for the label and 0x20 for the rate, and neither counts unless
// inspection is on. The value 0x31 also has the lowest bit set, which must not disturb the two
// texts.
TEST_F(KtDimRecomputorBuildersTest, InspectionTextsFollowTheFrameFlags)
{
    recomputor.mInspectionLabel = L"A1";
    recomputor.mInspectionRate = L"100%";

    struct Case
    {
        const char *name;
        bool inspection;
        int frame;
        bool label, rate;
    };

    const Case cases[] = {
            {"no inspection", false, 0x30, false, false},
            {"label only", true, 0x10, true, false},
            {"rate only", true, 0x20, false, true},
            {"both", true, 0x31, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recomputor.mInspection = c.inspection;
        recomputor.mInspectionFrame = c.frame;
        KtDbMText *label = nullptr;
        KtDbMText *rate = nullptr;
        recomputor.createInspectionEntitisForDimGraphic(label, rate, &style);
        // Takes ownership before the assertions, so that a failing one does not leak the texts. A
        // null pointer is fine here.
        std::unique_ptr<KtDbMText> ownedLabel(label), ownedRate(rate);
        ASSERT_EQ(label != nullptr, c.label);
        ASSERT_EQ(rate != nullptr, c.rate);
        if (label) {
            EXPECT_EQ(buildersContentsOf(*label), L"A1");
        }
        if (rate) {
            EXPECT_EQ(buildersContentsOf(*rate), L"100%");
        }
    }
}

// A single blank as the dimension text means no text at all, whereas an empty string means the
// formatted measurement.
TEST_F(KtDimRecomputorBuildersTest, TheDimensionTextStandsAtTheTextPositionUnlessItIsOneBlank)
{
    recomputor.mDimText = L" ";
    // A pointer that is not null shows that the builder itself writes null for a blank text. It is
    // never dereferenced.
    KtDbMText *text = reinterpret_cast<KtDbMText *>(&recomputor); // overwritten
    recomputor.createTextEntityForDimGraphic(text, &style);
    EXPECT_EQ(text, nullptr);

    recomputor.mDimText = L"";
    recomputor.mTextPosition = KtGePoint3d(3, 4, 7);
    recomputor.createTextEntityForDimGraphic(text, &style);
    ASSERT_NE(text, nullptr);
    std::unique_ptr<KtDbMText> owned(text);
    // The text position has z = 7, and the location is expected at z = 0.
    buildersExpectPoint(text->location(), 3, 4);
    EXPECT_EQ(buildersContentsOf(*text), L"12.50");
}

namespace {

/// A recomputor kind drawing one extension line, one arrowhead and the text through the flow.
class BuilderKindRecomputor : public BuilderRecomputor
{
public:
    using BuilderRecomputor::BuilderRecomputor;

    // The order of the calls fixes the order in entities: line, arrowhead, text. The flow test
    // reads them by these indexes.
    void buildDimension(KtArray<KtDbEntity *> &entities, KtDbDimStyleTableRecord *style) override
    {
        buildExtLine1(KtGePoint3d::kOrigin, KtGePoint3d(0, 10, 0), entities, style, 0.0);
        buildArrow1(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, entities, style);
        KtDbMText *text = nullptr;
        createTextEntityForDimGraphic(text, style);
        // A blank dimension text leaves the pointer null, and the array must hold only real
        // entities.
        if (text != nullptr)
            entities.append(text);
    }
};

// Works on real dimensions in the database of the base fixture, and owns the entities the flow
// returns.
class KtDimRecomputorBuildersDimensionTest : public PvDimensionTest
{
protected:
    void TearDown() override
    {
        // The entities are deleted first, while whatever the base fixture set up still exists.
        for (int i = 0; i < entities.length(); ++i)
            delete entities[i];
        entities.removeAll();
        PvDimensionTest::TearDown();
    }

    /// Gives the dimension open for write the fields dictionary, holding a "TEXT" entry when
    /// withText is set.
    void addFields(KtDbDimension *dimension, bool withText)
    {
        // The assertions in this helper end only the helper, not the calling test. The objects are
        // closed from the inside out: field, fields dictionary, extension dictionary.
        ASSERT_EQ(dimension->createExtensionDictionary(), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, dimension->extensionDictionary(), KtDb::kForWrite),
                  Tavo::eOk);
        auto *fields = new KtDbDictionary;
        KtDbObjectId fieldsId;
        // Adds the new dictionary to its owner and leaves it open for write, so entries can still
        // be put into it before it is closed.
        ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"ACAD_FIELD", fields, fieldsId), Tavo::eOk);
        if (withText) {
            // Stands for the field: without the fields module nothing can copy it.
            auto *field = new KtDbXrecord;
            KtDbObjectId fieldId;
            ASSERT_EQ(fields->setAt(L"TEXT", field, fieldId), Tavo::eOk);
            ASSERT_EQ(field->close(), Tavo::eOk);
        }
        ASSERT_EQ(fields->close(), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        // The dictionary alone makes the dimension count as having fields, even without a TEXT
        // entry. The case without a text field depends on this.
        ASSERT_TRUE(dimension->hasFields());
    }

    KtArray<KtDbEntity *> entities;
};

} // namespace

// The values are set on the dimension and not on its style, and no recomputor field is assigned by
// hand, so the geometry can be right only if the flow collects the overrides. The fixed length of
// 1 puts the start at 10 - 1 = 9 and the extension puts the end at 11.25.
TEST_F(KtDimRecomputorBuildersDimensionTest, TheFlowBuildsWithTheDimensionsOwnOverrides)
{
    const KtDbObjectId id = addDimension(addStyle(L"Builders"));
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_NE(dimension, nullptr);
    ASSERT_EQ(dimension->setDimexo(0.625), Tavo::eOk);
    ASSERT_EQ(dimension->setDimexe(1.25), Tavo::eOk);
    ASSERT_EQ(dimension->setDimasz(0.18), Tavo::eOk);
    ASSERT_EQ(dimension->setDimscale(1.0), Tavo::eOk);
    ASSERT_EQ(dimension->setDimfxlenOn(true), Tavo::eOk);
    ASSERT_EQ(dimension->setDimfxlen(1.0), Tavo::eOk);

    BuilderKindRecomputor recomputor(pvTestDimensionImp(dimension));
    // Runs while the dimension is still open. The entities built are independent of it and are
    // inspected after it has been closed.
    ASSERT_EQ(recomputor.recomputeForBuildBlock(entities, false), Tavo::eOk);
    ASSERT_EQ(dimension->close(), Tavo::eOk);

    ASSERT_EQ(entities.length(), 3);
    KtDbLine *line = KtDbLine::cast(entities[0]);
    ASSERT_NE(line, nullptr);
    buildersExpectPoint(line->startPoint(), 0, 9);
    buildersExpectPoint(line->endPoint(), 0, 11.25);
    KtDbSolid *solid = KtDbSolid::cast(entities[1]);
    ASSERT_NE(solid, nullptr);
    KtGePoint3d corner;
    ASSERT_EQ(solid->getPointAt(0, corner), Tavo::eOk);
    buildersExpectPoint(corner, 0.18, 0.03);
    KtDbMText *text = KtDbMText::cast(entities[2]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(buildersContentsOf(*text), L"12.50");
}

// If the dimension has fields but none for its text, a text entity is still built, with empty
// contents and not the measurement.
TEST_F(KtDimRecomputorBuildersDimensionTest, ADimensionWithFieldsGivesItsTextOnlyThroughATextField)
{
    struct Case
    {
        const char *name;
        bool textField;
        const wchar_t *contents;
    };

    // A "TEXT" field that cannot be carried over still shows the formatted text.
    const Case cases[] = {{"no text field", false, L""}, {"a text field", true, L"12.50"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a dimension and a style of its own, so the fields added for one cannot
        // affect the other.
        KtDbDimension *dimension =
                open(addDimension(addStyle(c.textField ? L"F1" : L"F2")), KtDb::kForWrite);
        ASSERT_NE(dimension, nullptr);
        addFields(dimension, c.textField);
        BuilderRecomputor recomputor(pvTestDimensionImp(dimension));
        // The recompute flow is not run here, so the database and the dimension that the text
        // builder consults are assigned directly.
        recomputor.mDatabase = db.get();
        recomputor.mDimension = dimension;
        KtDbDimStyleTableRecord style;
        KtDbMText *text = nullptr;
        recomputor.createTextEntityForDimGraphic(text, &style);
        ASSERT_EQ(dimension->close(), Tavo::eOk);
        ASSERT_NE(text, nullptr);
        std::unique_ptr<KtDbMText> owned(text);
        EXPECT_EQ(buildersContentsOf(*text), c.contents);
    }
}
