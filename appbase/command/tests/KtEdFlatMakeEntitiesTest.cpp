// Making and modifying objects from lists.

#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtEdFlatEntityTestSupport.h"
#include "KtEdFlatFunctions.h"
#include "KtEdFlatMakeFuzzDriver.h"

#include <array>

namespace {

using Point = std::array<double, 3>;

// The tests feed lists to ktdbEntMakeX one call at a time and look at the status, the reported id
// and model space. The calls share state: an accepted POLYLINE, BLOCK or INSERT header is held
// until SEQEND or ENDBLK closes it or a refusal drops it, so the order of the make() calls
// matters. Status 5100 means accepted, -5003 refused, and -5005 is what a completed block
// definition answers.
class KtEdFlatMakeEntities : public PvEntityListTest
{
protected:
    // A test that stops at a failed assertion may leave a header held. This body runs before the
    // base class is torn down, so the held object goes while the fixture still exists.
    ~KtEdFlatMakeEntities() override { clearMainObject(true); }

    /// Makes the list and answers the status; the reported id in made.
    int make(resbuf *items, KtDbObjectId *made = nullptr)
    {
        PvEntityList list(items);
        // The name starts nonzero, so a name the call left untouched cannot pass for one it
        // cleared.
        long long name[2] = {7, 7};
        const int status = ktdbEntMakeX(list.head, name);
        // The id is taken whatever the status, so a test can check that a refused or merely held
        // list reports a null one.
        if (made)
            *made = idOf(name);
        return status;
    }

    /// The entities of model space, oldest first.
    std::vector<KtDbObjectId> modelSpaceEntities()
    {
        std::vector<KtDbObjectId> ids;
        KtDbObject *object = nullptr;
        // EXPECT is used here because the ASSERT macros return without a value and compile only in
        // functions returning void.
        EXPECT_EQ(ktdbOpenKtDbObject(object, modelSpace(), KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            EXPECT_EQ(it->getEntityId(id), Tavo::eOk);
            ids.push_back(id);
        }
        // The iterator belongs to the caller and is deleted before the record it walks is closed.
        delete it;
        EXPECT_EQ(object->close(), Tavo::eOk);
        return ids;
    }

    // Group 0 is written as RB_DXF0 because a plain 0 in the place of a group code ends the
    // arguments of ktutBuildList.
    static resbuf *lineList(const wchar_t *type, Point start, Point end)
    {
        return ktutBuildList(RB_DXF0, type, 10, start.data(), 11, end.data(), 0);
    }
};

} // namespace

TEST_F(KtEdFlatMakeEntities, ALineGoesToModelSpaceWithItsTypeNameUpperCased)
{
    // The list is kept here rather than passed to make(), because the call rewrites the type name
    // in the caller's own chain and the test reads it afterwards.
    PvEntityList list(lineList(L"line", {1, 2, 0}, {3, 4, 0}));
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbEntMakeX(list.head, name), 5100);
    EXPECT_STREQ(list.head->resval.rstring, L"LINE");
    const std::vector<KtDbObjectId> ids = modelSpaceEntities();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(idOf(name), ids[0]);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids[0], KtDb::kForRead), Tavo::eOk);
    auto *line = KtDbLine::cast(object);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->endPoint(), KtGePoint3d(3, 4, 0));
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtEdFlatMakeEntities, ListsWithoutAPlacedTypeNameAreRefused)
{
    const Point p{0, 0, 0};
    // Group 0 behind two other groups.
    EXPECT_EQ(make(ktutBuildList(8, L"0", 62, 1, RB_DXF0, L"LINE", 10, p.data(), 11, p.data(), 0)),
              -5003);
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"NO_SUCH_TYPE", 0)), -5003);
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"DIMENSION", 70, 0, 0)), -5003);
    EXPECT_EQ(make(nullptr), -5003);
    // None of the refusals above may leave an entity behind.
    EXPECT_TRUE(modelSpaceEntities().empty());
}

TEST_F(KtEdFlatMakeEntities, PolylineVerticesAndSequenceEndMakeOne3dPolyline)
{
    KtDbObjectId made;
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"POLYLINE", 66, 1, 70, 8, 0), &made), 5100);
    // The header is accepted but only held: there is no object in the space yet, so the reported
    // id is null.
    EXPECT_TRUE(made.isNull());
    for (double x : {0.0, 1.0, 2.0}) {
        // The vertices are (0,0,1), (1,1,1) and (2,4,1). Their flag 32 marks the 3D kind and fits
        // the header's flag 8; a vertex with flag 0 would be refused.
        const Point at{x, x * x, 1};
        ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"VERTEX", 10, at.data(), 70, 32, 0), &made), 5100);
        EXPECT_TRUE(made.isNull());
    }
    EXPECT_TRUE(modelSpaceEntities().empty());
    // The sequence end puts the whole polyline into the space, and only now is an id reported:
    // that of the polyline, not of a vertex or the end.
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"SEQEND", 0), &made), 5100);
    const std::vector<KtDbObjectId> ids = modelSpaceEntities();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(made, ids[0]);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, made, KtDb::kForRead), Tavo::eOk);
    auto *polyline = KtDb3dPolyline::cast(object);
    ASSERT_NE(polyline, nullptr);
    KtDbObjectIterator *it = polyline->vertexIterator();
    int count = 0;
    for (it->start(); !it->done(); it->step())
        ++count;
    delete it;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtEdFlatMakeEntities, ARefusedListAbandonsTheHeldPolyline)
{
    const Point at{0, 0, 0};

    struct Case
    {
        const char *name;
        // A plain function pointer takes only lambdas without captures, which is why the vertex
        // case declares its own point instead of using the one above. Each list is built only when
        // its round calls the function.
        resbuf *(*refused)();
    };

    // The first lambda names its return type because a bare nullptr would be deduced as nullptr_t
    // and would not convert to the pointer type.
    const Case cases[] = {
            {"null list", []() -> resbuf * { return nullptr; }},
            {"second polyline", [] { return ktutBuildList(RB_DXF0, L"POLYLINE", 70, 8, 0); }},
            {"a vertex of another kind",
             [] {
                 const Point p{0, 0, 0};
                 return ktutBuildList(RB_DXF0, L"VERTEX", 10, p.data(), 70, 0, 0);
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"POLYLINE", 70, 8, 0)), 5100);
        EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"VERTEX", 10, at.data(), 70, 32, 0)), 5100);
        // The refusal drops what was held. A second header does not take the place of the first
        // either, or the SEQEND below would be accepted.
        EXPECT_EQ(make(c.refused()), -5003);
        // Nothing is held any more: the sequence end has nothing to close.
        EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"SEQEND", 0)), -5003);
        EXPECT_TRUE(modelSpaceEntities().empty());
    }
}

// A piece of a complex entity with nothing held would stand in the space without its owner:
// the space does not take it, and nothing is left behind.
TEST_F(KtEdFlatMakeEntities, PiecesOfAComplexEntityWithNothingHeldAreRefused)
{
    const Point at{1, 2, 0};

    struct Case
    {
        const char *name;
        resbuf *(*list)(const Point &);
    };

    const Case cases[] = {
            {"2D vertex",
             [](const Point &p) {
                 return ktutBuildList(RB_DXF0, L"VERTEX", 10, p.data(), 70, 0, 0);
             }},
            {"3D vertex",
             [](const Point &p) {
                 return ktutBuildList(RB_DXF0, L"VERTEX", 10, p.data(), 70, 32, 0);
             }},
            {"sequence end", [](const Point &) { return ktutBuildList(RB_DXF0, L"SEQEND", 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObjectId made;
        EXPECT_EQ(make(c.list(at), &made), -5003);
        EXPECT_TRUE(made.isNull());
    }
    EXPECT_TRUE(modelSpaceEntities().empty());
    // The refusals held nothing: a line still goes straight to the space.
    ASSERT_EQ(make(lineList(L"LINE", {0, 0, 0}, {1, 0, 0})), 5100);
    EXPECT_EQ(modelSpaceEntities().size(), 1u);
}

// What is held is kept per document. A SEQEND in the other document is refused, yet does not
// abandon the polyline begun in the first.
TEST_F(KtEdFlatMakeEntities, TheHeldPolylineBelongsToTheDocumentThatBeganIt)
{
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"POLYLINE", 70, 8, 0)), 5100);
    {
        // The other document is active only within this block; afterwards the first one is active
        // again and its polyline can be closed, even without vertices.
        PvTestActiveDocument other;
        EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"SEQEND", 0)), -5003);
    }
    KtDbObjectId made;
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"SEQEND", 0), &made), 5100);
    EXPECT_FALSE(made.isNull());
}

TEST_F(KtEdFlatMakeEntities, ALayerIsAddedOnceAndATakenNameIsRefused)
{
    KtDbObjectId made;
    // A layer is complete in one list, so its id is reported at once, with no closing list.
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"LAYER", 2, L"WALLS", 70, 0, 62, 3, 6, L"Continuous", 0),
                   &made),
              5100);
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(
            make(ktutBuildList(RB_DXF0, L"LAYER", 2, L"WALLS", 70, 0, 62, 3, 6, L"Continuous", 0)),
            -5003);
    // Layer 0 is in the drawing from the start, so its name is taken although no list here made
    // it.
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"LAYER", 2, L"0", 70, 0, 62, 7, 6, L"Continuous", 0)),
              -5003);
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(layers->has(L"WALLS"));
    EXPECT_EQ(layers->close(), Tavo::eOk);
}

TEST_F(KtEdFlatMakeEntities, ModChangesALineOnlyThroughAListOfItsClass)
{
    KtDbObjectId id;
    ASSERT_EQ(make(lineList(L"LINE", {0, 0, 0}, {1, 0, 0}), &id), 5100);
    // The name stays in a local vector because the lists below are built from it and its second
    // word is altered at the end.
    std::vector<long long> name = nameOf(id);
    const Point moved{5, 5, 0};

    PvEntityList circle(
            ktutBuildList(-1, name.data(), RB_DXF0, L"CIRCLE", 10, moved.data(), 40, 2.0, 0));
    ASSERT_NE(circle.head, nullptr);
    EXPECT_EQ(ktdbEntMod(circle.head), -5003);
    PvEntityList line(ktutBuildList(-1, name.data(), RB_DXF0, L"line", 11, moved.data(), 0));
    ASSERT_NE(line.head, nullptr);

    KtDbObject *object = nullptr;
    // The line must be unchanged after the refused circle list. It is closed again before the next
    // ktdbEntMod works on the same object.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbLine::cast(object)->endPoint(), KtGePoint3d(1, 0, 0));
    EXPECT_EQ(object->close(), Tavo::eOk);

    EXPECT_EQ(ktdbEntMod(line.head), 5100);
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbLine::cast(object)->endPoint(), KtGePoint3d(5, 5, 0));
    EXPECT_EQ(object->close(), Tavo::eOk);

    // No name, or a name whose check word is wrong.
    PvEntityList unnamed(lineList(L"LINE", {0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(ktdbEntMod(unnamed.head), -5003);
    // Flipping one bit of the second word leaves the first word as it was, so only the check can
    // cause the refusal.
    name[1] ^= 1;
    PvEntityList badName(ktutBuildList(-1, name.data(), RB_DXF0, L"LINE", 0));
    EXPECT_EQ(ktdbEntMod(badName.head), -5003);
    EXPECT_EQ(ktdbEntMod(nullptr), -5003);
}

TEST_F(KtEdFlatMakeEntities, ClassMarkersAndTheObjectIdAreFoundInTheList)
{
    const Point p{0, 0, 0};
    PvEntityList list(
            ktutBuildList(RB_DXF0, L"LINE", 100, L"AcDbEntity", 100, L"AcDbLine", 10, p.data(), 0));
    // Six characters hold five and the terminator. The result AcDbL comes from AcDbLine, since the
    // earlier marker AcDbEntity would be cut to AcDbE.
    wchar_t buffer[6];
    EXPECT_TRUE(ktdbClassNameFromFetchedItems(list.head, buffer, 6));
    EXPECT_STREQ(buffer, L"AcDbL");
    EXPECT_FALSE(ktdbClassNameFromFetchedItems(list.head, buffer, 0));
    // The list has no group -1, so the id is null, but the flag must still turn true for the group
    // 100 markers.
    bool markers = false;
    EXPECT_TRUE(getObjectIdFromRbChain(list.head, markers).isNull());
    EXPECT_TRUE(markers);
}

TEST_F(KtEdFlatMakeEntities, ALayerTheTableCannotTakeIsRefusedWhateverTheReason)
{
    // A record without a name is no taken name, and is not reported as made.
    KtDbObjectId made;
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"LAYER", 70, 0, 62, 3, 0), &made), -5003);
    EXPECT_TRUE(made.isNull());
}

TEST_F(KtEdFlatMakeEntities, ABlockDefinitionTakesItsEntitiesAndAnInsertItsAttributes)
{
    const Point origin{0, 0, 0};
    KtDbObjectId made;
    ASSERT_EQ(
            make(ktutBuildList(RB_DXF0, L"BLOCK", 2, L"PART", 70, 0, 10, origin.data(), 0), &made),
            5100);
    EXPECT_TRUE(made.isNull());
    ASSERT_EQ(make(lineList(L"LINE", {0, 0, 0}, {1, 1, 0}), &made), 5100);
    EXPECT_TRUE(made.isNull());
    // A finished definition answers -5005 rather than 5100, and the id is that of the new block
    // table record. The line went into that record, so model space is still empty.
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"ENDBLK", 0), &made), -5005);
    ASSERT_FALSE(made.isNull());
    EXPECT_TRUE(modelSpaceEntities().empty());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, made, KtDb::kForRead), Tavo::eOk);
    auto *block = KtDbBlockTableRecord::cast(object);
    ASSERT_NE(block, nullptr);
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(block->newIterator(it), Tavo::eOk);
    int count = 0;
    for (; !it->done(); it->step())
        ++count;
    delete it;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(object->close(), Tavo::eOk);

    // A second definition of the name is refused.
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"BLOCK", 2, L"PART", 70, 0, 10, origin.data(), 0)),
              5100);
    // The taken name is noticed only here: the BLOCK header above is accepted with 5100. The
    // refusal also drops the held definition, so the INSERT below starts afresh.
    EXPECT_EQ(make(ktutBuildList(RB_DXF0, L"ENDBLK", 0)), -5003);

    // Group 66 with value 1 announces attributes, so the insert is held until SEQEND instead of
    // going straight to the space.
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"INSERT", 66, 1, 2, L"PART", 10, origin.data(), 0)),
              5100);
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"ATTRIB", 10, origin.data(), 40, 1.0, 1, L"value", 2,
                                 L"TAG", 70, 0, 0),
                   &made),
              5100);
    EXPECT_TRUE(made.isNull());
    ASSERT_EQ(make(ktutBuildList(RB_DXF0, L"SEQEND", 0), &made), 5100);
    const std::vector<KtDbObjectId> ids = modelSpaceEntities();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(made, ids[0]);
    ASSERT_EQ(ktdbOpenKtDbObject(object, made, KtDb::kForRead), Tavo::eOk);
    auto *reference = KtDbBlockReference::cast(object);
    ASSERT_NE(reference, nullptr);
    KtDbObjectIterator *attributes = reference->attributeIterator();
    count = 0;
    for (attributes->start(); !attributes->done(); attributes->step())
        ++count;
    delete attributes;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// Lists from bytes never crash or leak: a few shapes the harness found worth keeping, then
// pseudo-random bytes from a fixed seed.
TEST(KtEdFlatMakeFuzzReplay, ListsFromBytesAreHandledSafely)
{
    const std::vector<std::vector<std::uint8_t>> inputs = {
            {},
            {1, 0, 0, 0},                                 // an empty list
            {3, 0, 0, 0, 2, 5, 3, 1, 1, 2, 1, 1},         // a polyline header, refused later
            {4, 1, 15, 0, 0xFF, 12, 0, 14},               // a name, a missing type text
            {6, 0, 0, 0, 3, 12, 2, 8, 0, 0, 10, 0, 1, 2}, // a polyline with flags
    };
    for (const std::vector<std::uint8_t> &input : inputs)
        EXPECT_EQ(KtEdFlatMakeFuzz::run(input.data(), input.size()), 0);
    // The xorshift state must not be zero, or it would stay zero. It runs on from round to round,
    // so the 300 inputs of 64 bytes differ while each run of the test repeats them exactly.
    std::uint32_t state = 0x2545F491u;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes(64);
        for (std::uint8_t &b : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<std::uint8_t>(state);
        }
        EXPECT_EQ(KtEdFlatMakeFuzz::run(bytes.data(), bytes.size()), 0);
    }
}
