// Filter lists over a small drawing: the plain list, the expression with its logical groups and
// tolerances, defaults for missing groups, and the attribute-definition properties.
#include "TavoSelFilter.h"

#include "KtDbArcAlignedText.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimension.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvEntityTestSupport.h"
#include "TavoEntExcludeHandler.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// A chain released at the end of the scope.
struct SelFilterTestChain
{
    // Null stands for the empty list, as in the first case of the list test.
    resbuf *head = nullptr;

    explicit SelFilterTestChain(resbuf *rb) : head(rb) {}

    // Groups linked behind the head later on are released with it, so a test may extend the chain
    // and must not free the added part itself.
    ~SelFilterTestChain() { ktutRelRb(head); }

    // A copy would release the same chain a second time.
    SelFilterTestChain(const SelFilterTestChain &) = delete;
    SelFilterTestChain &operator=(const SelFilterTestChain &) = delete;
};

class TavoSelFilterTest : public PvEntityDatabaseTest
{
protected:
    TavoSelFilterTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The layers come first because line() below looks up their ids by name.
        for (const wchar_t *name : {L"A", L"B", L"C"})
            addLayer(name);
        add(L"text abc", new KtDbText(KtGePoint3d(0, 0, 0), L"abc"));
        add(L"text ABC", new KtDbText(KtGePoint3d(0, 5, 0), L"ABC"));
        // The radii are chosen around the tolerances: this one is 5e-11 away from 1.0, which is
        // inside 1e-10 but outside 1e-11, while 2.000000000001 is only 1e-12 away from 2.0.
        add(L"circle 1.00000000005", circle(1.00000000005));
        add(L"circle 1.0001", circle(1.0001));
        add(L"circle 2.000000000001", circle(2.000000000001));
        add(L"circle 2.1", circle(2.1));
        add(L"line A", line(L"A", 0.0));
        add(L"line B", line(L"B", 0.0));
        // The one line with a thickness; lines A and B have 0.0, so a test of code 39 can tell
        // them apart.
        add(L"line C", line(L"C", 2.0));
        auto *attdef = new KtDbAttributeDefinition(KtGePoint3d(0, 0, 0), L"value", L"T1", L"Tag?");
        add(L"attdef T1", attdef);
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so SetUp would still
    // go on to add the entities.
    void addLayer(const wchar_t *name)
    {
        KtDbLayerTable *layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        KtDbObjectId id;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        EXPECT_EQ(layers->add(id, layer), Tavo::eOk);
        // Once added, the record belongs to the table, so it is closed here and not deleted.
        EXPECT_EQ(layer->close(), Tavo::eOk);
        EXPECT_EQ(layers->close(), Tavo::eOk);
        layerIds[name] = id;
    }

    static KtDbCircle *circle(double radius)
    {
        return new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d(0, 0, 1), radius);
    }

    KtDbLine *line(const wchar_t *layer, double thickness)
    {
        auto *l = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        // The defaults are set before the layer and thickness, since they would otherwise replace
        // the layer chosen here.
        l->setDatabaseDefaults(db.get());
        // The layer must have gone through addLayer before: for an unknown name the map's
        // operator[] would insert a null id and hand that over.
        EXPECT_EQ(l->setLayer(layerIds[layer]), Tavo::eOk);
        EXPECT_EQ(l->setThickness(thickness), Tavo::eOk);
        return l;
    }

    // Puts the entity into the current space, which takes it over, and files its id under the name
    // that the expected results use.
    void add(const std::wstring &name, KtDbEntity *entity)
    {
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(model->close(), Tavo::eOk);
        // Names must be unique: a second entity of the same name would replace the first one's id,
        // and passing() would no longer test the first.
        ids[name] = id;
    }

    /// The names of the entities that pass the list, in name order.
    std::vector<std::wstring> passing(const resbuf *filter)
    {
        std::vector<std::wstring> names;
        // The map's order fixes the order of the result, so expected lists must be sorted the same
        // way. Capitals sort before small letters, which puts "text ABC" ahead of "text abc".
        for (const auto &[name, id] : ids) {
            KtDbEntity *entity = nullptr;
            // This is an EXPECT because an ASSERT can't be used in a function that returns a
            // value.
            EXPECT_EQ(ktdbOpenObjectAs(id, entity, KtDb::kForRead), Tavo::eOk);
            if (TavoEntExcludeHandler::applyFilter(entity, filter))
                names.push_back(name);
            EXPECT_EQ(entity->close(), Tavo::eOk);
        }
        return names;
    }

    // Every entity passing() tries, by its test name; add() fills it, so a test can bring in
    // entities of its own before it filters.
    std::map<std::wstring, KtDbObjectId> ids;
    std::map<std::wstring, KtDbObjectId> layerIds;
};

TEST_F(TavoSelFilterTest, ListsSelectTheEntitiesThatMatch)
{
    struct Case
    {
        const char *what;
        // A bare pointer that the table does not free; the loop below hands each one to a chain
        // that releases it.
        resbuf *list;
        std::vector<std::wstring> passes;
    };

    const std::vector<std::wstring> all = {L"attdef T1",     L"circle 1.00000000005",
                                           L"circle 1.0001", L"circle 2.000000000001",
                                           L"circle 2.1",    L"line A",
                                           L"line B",        L"line C",
                                           L"text ABC",      L"text abc"};
    // A -4 group holds an operator for the group after it or opens and closes a logical group.
    // Without an operator radius 1.0 takes 1.00000000005, which is 5e-11 off. With one the
    // tolerance is 1e-11, and ">" ignores it: 2.000000000001 passes both "> 2.0", being truly
    // larger, and "<= 2.0", being 1e-12 off. A null list lets all entities pass, whereas an empty
    // AND or an unclosed OR lets none pass. In the NOT case lines A and B satisfy the inner OR,
    // which leaves line C.
    const Case cases[] = {
            {"empty list", nullptr, all},
            {"text exact, case kept", ktutBuildList(RB_DXF0, L"TEXT", 1, L"abc", 0), {L"text abc"}},
            {"text pattern, case ignored",
             ktutBuildList(RB_DXF0, L"TEXT", 1, L"a*", 0),
             {L"text ABC", L"text abc"}},
            {"radius within 1e-10",
             ktutBuildList(RB_DXF0, L"CIRCLE", 40, 1.0, 0),
             {L"circle 1.00000000005"}},
            {"text and layer both", ktutBuildList(1, L"abc", 8, L"A", 0), {}},
            {"layer A or B",
             ktutBuildList(-4, L"<OR", 8, L"A", 8, L"B", -4, L"OR>", 0),
             {L"line A", L"line B"}},
            {"empty AND", ktutBuildList(-4, L"<AND", -4, L"AND>", 0), {}},
            {"radius above 2.0",
             ktutBuildList(RB_DXF0, L"CIRCLE", -4, L">", 40, 2.0, 0),
             {L"circle 2.000000000001", L"circle 2.1"}},
            {"radius at most 2.0 within 1e-11",
             ktutBuildList(RB_DXF0, L"CIRCLE", -4, L"<=", 40, 2.0, 0),
             {L"circle 1.00000000005", L"circle 1.0001", L"circle 2.000000000001"}},
            {"unclosed OR", ktutBuildList(-4, L"<OR", 8, L"A", 0), {}},
            {"missing thickness is 0.0",
             ktutBuildList(RB_DXF0, L"LINE", -4, L"=", 39, 0.0, 0),
             {L"line A", L"line B"}},
            {"operators in lower case",
             ktutBuildList(-4, L"<and", 8, L"B", RB_DXF0, L"LINE", -4, L"and>", 0),
             {L"line B"}},
            {"NOT around OR",
             ktutBuildList(RB_DXF0, L"LINE", -4, L"<NOT", -4, L"<OR", 8, L"A", 8, L"B", -4, L"OR>",
                           -4, L"NOT>", 0),
             {L"line C"}},
            {"attribute tag",
             ktutBuildList(-4, L"=", 2, L"Attribute,Text:Tag", RB_STRING, L"T1", 0),
             {L"attdef T1"}},
    };
    for (const Case &c : cases) {
        // The chain takes the list over here, so it is released at the end of each round even when
        // the comparison fails.
        SelFilterTestChain list(c.list);
        EXPECT_EQ(passing(list.head), c.passes) << c.what;
    }

    // Groups of a caller's list that lack their text: a name group fails, an operator is
    // skipped.
    SelFilterTestChain noLayer(ktutNewRb(8));
    // The new group has code 8 but no text, and this must end in no match rather than in a match
    // with everything.
    EXPECT_EQ(passing(noLayer.head), std::vector<std::wstring>{});
    SelFilterTestChain noOperator(ktutNewRb(-4));
    // With the textless operator skipped, the list behaves like a plain test for layer A. The
    // added group hangs on the chain's head and is released with it.
    noOperator.head->rbnext = ktutBuildList(8, L"A", 0);
    EXPECT_EQ(passing(noOperator.head), std::vector<std::wstring>{L"line A"});
}

// A dimension's text and style come from the dimension itself: its groups 1 and 3 were read
// from the record it files, which holds neither until its kind files them.
TEST_F(TavoSelFilterTest, DimensionTextAndStyleComeFromTheDimension)
{
    KtDbDimStyleTable *styles = nullptr;
    ASSERT_EQ(db->getDimStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *style = new KtDbDimStyleTableRecord;
    ASSERT_EQ(style->setName(L"Shown"), Tavo::eOk);
    KtDbObjectId styleId;
    // The style has to be in its table, and so have an id, before the dimension can refer to it.
    ASSERT_EQ(styles->add(styleId, style), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    ASSERT_EQ(styles->close(), Tavo::eOk);
    auto *dimension = new KtDbDimension;
    ASSERT_EQ(dimension->setDimensionText(L"dim <>"), Tavo::eOk);
    ASSERT_EQ(dimension->setDimensionStyle(styleId), Tavo::eOk);
    // The dimension joins the entities from SetUp, so each list below is also tried on the texts,
    // circles and lines.
    add(L"dimension", dimension);

    struct Case
    {
        const char *what;
        resbuf *list;
        std::vector<std::wstring> passes;
    };

    // "sh*" finds the style "Shown", so the pattern ignores case. "abc" still finds the plain text
    // alone, which shows that code 1 reads each entity's own text.
    const Case cases[] = {
            {"text pattern", ktutBuildList(1, L"dim*", 0), {L"dimension"}},
            {"text of another", ktutBuildList(1, L"abc", 0), {L"text abc"}},
            {"style pattern", ktutBuildList(3, L"sh*", 0), {L"dimension"}},
            {"another style", ktutBuildList(3, L"Standard", 0), {}},
    };
    for (const Case &c : cases) {
        SelFilterTestChain list(c.list);
        EXPECT_EQ(passing(list.head), c.passes) << c.what;
    }
}

// Code 7 names the text style of an arc-aligned text as it does that of a text; an arc-aligned
// text without a style passes no style test at all.
TEST_F(TavoSelFilterTest, ArcAlignedTextIsTestedByItsTextStyle)
{
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *style = new KtDbTextStyleTableRecord;
    ASSERT_EQ(style->setName(L"Arced"), Tavo::eOk);
    KtDbObjectId styleId;
    ASSERT_EQ(styles->add(styleId, style), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    ASSERT_EQ(styles->close(), Tavo::eOk);
    auto *styled = new KtDbArcAlignedText;
    styled->setText(L"around");
    styled->setStyle(styleId);
    add(L"arc styled", styled);
    // This one never gets a style, so even the pattern "*" must pass it over.
    add(L"arc unstyled", new KtDbArcAlignedText);

    struct Case
    {
        const char *what;
        resbuf *list;
        std::vector<std::wstring> passes;
    };

    const Case cases[] = {
            {"exact name", ktutBuildList(7, L"Arced", 0), {L"arc styled"}},
            {"pattern, case ignored", ktutBuildList(7, L"ARC*", 0), {L"arc styled"}},
            {"any style", ktutBuildList(7, L"*", 0), {L"arc styled"}},
            {"another style", ktutBuildList(7, L"Other", 0), {}},
    };
    for (const Case &c : cases) {
        SelFilterTestChain list(c.list);
        // Only names starting with "arc " are kept: the texts from SetUp can be tested by code 7
        // as well, and whether they pass "*" is not the question here.
        std::vector<std::wstring> arcs;
        for (const std::wstring &name : passing(list.head))
            if (name.rfind(L"arc ", 0) == 0)
                arcs.push_back(name);
        EXPECT_EQ(arcs, c.passes) << c.what;
    }
}

TEST_F(TavoSelFilterTest, TagPromptAndValueComeWithAShortGroupOfTheirOwn)
{
    // The definition stays open for reading through all the property calls and is closed only
    // after the last of them.
    KtDbEntity *attdef = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ids[L"attdef T1"], attdef, KtDb::kForRead), Tavo::eOk);
    for (const wchar_t *property : {L"Text:Tag", L"Text:Prompt", L"Text:Value"}) {
        // The caller's buffer is a single group followed by one of its own.
        SelFilterTestChain chain(ktutNewRb(RB_NONE));
        // This second group stands for the rest of a caller's list, which must survive when a
        // group is inserted in front of it.
        chain.head->rbnext = ktutNewRb(RB_LONG);
        resbuf *own = chain.head->rbnext;
        // The value is written into the buffer passed in, and a short group is put in behind it.
        // The chain goes from none, long to string, short 0, long.
        EXPECT_EQ(PropertyValueGet_FromAttDef(attdef, property, chain.head, false), 1);
        ASSERT_EQ(chain.head->restype, RB_STRING) << property;
        ASSERT_NE(chain.head->rbnext, nullptr);
        EXPECT_EQ(chain.head->rbnext->restype, RB_SHORT);
        EXPECT_EQ(chain.head->rbnext->resval.rint, 0);
        // The caller's group is still the same buffer, now third in the chain. Whoever walks the
        // list after this call must expect the extra group.
        EXPECT_EQ(chain.head->rbnext->rbnext, own);
    }
    SelFilterTestChain tag(ktutNewRb(RB_NONE));
    EXPECT_EQ(PropertyValueGet_FromAttDef(attdef, L"Text:Tag", tag.head, false), 1);
    EXPECT_STREQ(tag.head->resval.rstring, L"T1");
    SelFilterTestChain justify(ktutNewRb(RB_NONE));
    EXPECT_EQ(PropertyValueGet_FromAttDef(attdef, L"Text:Justify", justify.head, false), 1);
    EXPECT_STREQ(justify.head->resval.rstring, L"Left");
    // Justify fills just the one buffer; the extra short group belongs to the tag, prompt and
    // value.
    EXPECT_EQ(justify.head->rbnext, nullptr);
    SelFilterTestChain unknown(ktutNewRb(RB_NONE));
    // An unknown property also returns 1, so the result only says that the entity is an attribute
    // definition. Whether a value was found shows in the buffer's type, which stays RB_NONE.
    EXPECT_EQ(PropertyValueGet_FromAttDef(attdef, L"Text:Colour", unknown.head, false), 1);
    EXPECT_EQ(unknown.head->restype, RB_NONE);
    EXPECT_EQ(attdef->close(), Tavo::eOk);

    KtDbEntity *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ids[L"line A"], line, KtDb::kForRead), Tavo::eOk);
    // A line is no attribute definition, and that is what the 0 reports.
    EXPECT_EQ(PropertyValueGet_FromAttDef(line, L"Text:Tag", tag.head, false), 0);
    EXPECT_EQ(line->close(), Tavo::eOk);
}

TEST(TavoSelFilterValues, ComparisonsByValueType)
{
    struct Case
    {
        const char *what;
        // The entity's value is the left side of the comparison and the filter's the right: kind 5
        // asks whether "abc" comes before "ABD".
        resbuf *entity;
        resbuf *filter;
        // In the cases below 1 is equal, 2 not equal, 5 below, 9 a shared bit and 10 all bits of
        // the filter's value.
        int kind;
        bool match;
    };

    // Kinds 1 and 2 are not opposites for reals: 2.000000000001 and 2.0 are equal within 1e-11 and
    // also not equal, because the second test is exact. For bits, 5 and 1 share bit 1; 4 has all
    // bits of an empty mask, but of 6 it lacks bit 2. Code 440 turns the order round, so 50 counts
    // as below 10, which it does not for code 90. A code absent from the entity's list is compared
    // by its default: layer "0", thickness 0.0, colour 256. The handles "1F" and "001f" are both
    // the number 31.
    const Case cases[] = {
            {"real equal within 1e-11", ktutBuildList(40, 2.000000000001, 0),
             ktutBuildList(40, 2.0, 0), 1, true},
            {"real not equal is exact", ktutBuildList(40, 2.000000000001, 0),
             ktutBuildList(40, 2.0, 0), 2, true},
            {"bit set", ktutBuildList(70, 5, 0), ktutBuildList(70, 1, 0), 9, true},
            {"bits all set, zero mask", ktutBuildList(70, 4, 0), ktutBuildList(70, 0, 0), 10, true},
            {"bits not all set", ktutBuildList(70, 4, 0), ktutBuildList(70, 6, 0), 10, false},
            {"transparency below is reversed", ktutBuildList(440, 50, 0), ktutBuildList(440, 10, 0),
             5, true},
            {"other 32-bit below", ktutBuildList(90, 50, 0), ktutBuildList(90, 10, 0), 5, false},
            {"missing layer is 0", ktutBuildList(62, 1, 0), ktutBuildList(8, L"0", 0), 1, true},
            {"missing thickness is 0.0", ktutBuildList(8, L"x", 0), ktutBuildList(39, 0.0, 0), 1,
             true},
            {"missing colour is 256", ktutBuildList(8, L"x", 0), ktutBuildList(62, 256, 0), 1,
             true},
            {"code 1 alternatives, case kept", ktutBuildList(1, L"abc", 0),
             ktutBuildList(1, L"x,ab?", 0), 1, true},
            {"code 1 case kept", ktutBuildList(1, L"ABC", 0), ktutBuildList(1, L"abc", 0), 1,
             false},
            {"layer pattern, case ignored", ktutBuildList(8, L"Walls", 0),
             ktutBuildList(8, L"WALL*", 0), 1, true},
            {"text order, case ignored", ktutBuildList(8, L"abc", 0), ktutBuildList(8, L"ABD", 0),
             5, true},
            {"handle texts by number", ktutBuildList(320, L"1F", 0), ktutBuildList(320, L"001f", 0),
             1, true},
            {"no such kind for reals", ktutBuildList(40, 1.0, 0), ktutBuildList(40, 1.0, 0), 9,
             false},
            {"after a -4 group", ktutBuildList(40, 1.0, 0), ktutBuildList(-4, L"=", 40, 1.0, 0), 1,
             true},
    };
    for (const Case &c : cases) {
        SelFilterTestChain entity(c.entity);
        SelFilterTestChain filter(c.filter);
        EXPECT_EQ(matchRbValues(entity.head, filter.head, c.kind, nullptr), c.match) << c.what;
    }
    SelFilterTestChain lone(ktutBuildList(-4, L"=", 0));
    SelFilterTestChain values(ktutBuildList(40, 1.0, 0));
    // The filter's -4 group is stepped over to reach the value behind it; here nothing follows, so
    // there is nothing to match.
    EXPECT_FALSE(matchRbValues(values.head, lone.head, 1, nullptr));
    EXPECT_FALSE(matchRbValues(nullptr, values.head, 1, nullptr));
}

TEST(TavoSelFilterValues, PointsByCoordinateAndWhole)
{
    const KtGePoint3d a(1, 2, 3);
    // x is 1e-7 away from a's, y is larger and z is the same, so each coordinate gives a different
    // kind of answer.
    const KtGePoint3d b(1.0000001, 5, 3);
    // A difference of 1e-7 still counts as equal, so coordinates are compared far more loosely
    // than the single reals above with their 1e-11.
    EXPECT_TRUE(pointTest(a, b, 1, kPointCoordX));
    EXPECT_TRUE(pointTest(a, b, 5, kPointCoordY));
    // Whole points have no order, so "below" fails for them although y alone passes it.
    EXPECT_FALSE(pointTest(a, b, 5, kPointCoordAll));
    // Whole points are equal only if each coordinate is; here 2 against 5 in y decides it, and the
    // not-equal test after this one passes for the same reason.
    EXPECT_FALSE(pointTest(a, b, 1, kPointCoordAll));
    EXPECT_TRUE(pointTest(a, b, 2, kPointCoordAll));
    // Kind 11 is not a comparison that coordinates know, so it fails even though the two x values
    // count as equal.
    EXPECT_FALSE(pointTest(a, b, 11, kPointCoordX));

    double pa[3] = {1, 2, 3};
    double pb[3] = {1, 9, 3};
    SelFilterTestChain entity(ktutBuildList(10, pa, 0));
    SelFilterTestChain filter(ktutBuildList(10, pb, 0));
    // The text gives one operator for each coordinate, in the order x, y, z: 1 = 1, 2 < 9 and 3 =
    // 3 all hold. With ">" in the middle 2 > 9 fails, and one failure is enough to fail the whole
    // group.
    EXPECT_TRUE(pointGroupTest(entity.head, filter.head, L"=,<,=", nullptr));
    EXPECT_FALSE(pointGroupTest(entity.head, filter.head, L"=,>,=", nullptr));
    EXPECT_FALSE(pointGroupTest(entity.head, filter.head, L"=,??", nullptr));
}

TEST(TavoSelFilterValues, SearchFlagStringFieldsAndLookups)
{
    SelFilterTestChain paper(ktutBuildList(8, L"A", 67, 1, 0));
    SelFilterTestChain model(ktutBuildList(67, 0, 0));
    SelFilterTestChain none(ktutBuildList(8, L"A", 0));
    // The flag is 2 for a group 67 with the value 1, 1 for the value 0, and 0 when the list has no
    // such group, so a missing group differs from a zero one.
    EXPECT_EQ(getSearchFlag(paper.head), 2);
    EXPECT_EQ(getSearchFlag(model.head), 1);
    EXPECT_EQ(getSearchFlag(none.head), 0);
    // The result is the group inside the list itself, not a copy, so it must not be released
    // separately.
    EXPECT_EQ(assoc(paper.head, 67), paper.head->rbnext);
    EXPECT_EQ(assoc(paper.head, 62), nullptr);

    SelFilterTestChain entity(ktutBuildList(1001, L"APP", 1000, L"one", 1000, L"Two", 0));
    SelFilterTestChain wanted(ktutBuildList(1001, L"APP", 1000, L"TWO", 0));
    SelFilterTestChain missing(ktutBuildList(1001, L"APP", 1000, L"three", 0));
    // "TWO" matches "Two", so case is ignored, and it is found although "one" comes before it: the
    // wanted strings need not stand at the same place in both lists.
    EXPECT_TRUE(matchStrFields(entity.head, wanted.head));
    EXPECT_FALSE(matchStrFields(entity.head, missing.head));
    // An entity without such strings fails as soon as one is wanted, whereas a null list wants
    // nothing and therefore matches.
    EXPECT_FALSE(matchStrFields(none.head, wanted.head));
    EXPECT_TRUE(matchStrFields(none.head, nullptr));

    SelFilterTestChain attribute(ktutBuildList(2, L"Attribute,Text:Tag", 0));
    EXPECT_TRUE(isCurrentAttributeFilter(attribute.head));
    EXPECT_FALSE(isCurrentAttributeFilter(none.head));
}

} // namespace
