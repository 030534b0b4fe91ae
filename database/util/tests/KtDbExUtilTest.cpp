/*
 * Checks the functions that sort entities into numbered kinds and answer questions built on them:
 * which kinds are vertices or may own sub-entities, whether one entity can hand over to another,
 * and which class stands behind an object id. The suite setup registers the classes first, because
 * the objects and descriptors used by the tests depend on it. Four of the five tests ask about
 * objects outside a database; the test by id adds two to one and follows how their open state
 * changes the answers. A derived line and a plain proxy supply entities outside the ordinary
 * kinds.
 */
#include "KtDbExUtil.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbLine.h"
#include "KtDbMLeader.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyEntity.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSequenceEnd.h"
#include "KtDbUndeadEntity.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A line class of a plug-in: an entity, but not one of the numbered kinds.
class PvTestDerivedLine : public KtDbLine
{
    // The class gets a descriptor of its own with KtDbLine as parent. That makes it a line by
    // inheritance but not by exact class, which is the difference between kind 40 and kind 1
    // below.
    KTRX_DECLARE_CLASS(PvTestDerivedLine)
};

KTRX_DEFINE_CLASS(PvTestDerivedLine, KtDbLine, L"PvTestDerivedLine", L"AcDbLine", 0, 0, 0, nullptr,
                  nullptr, nullptr)

class KtDbExUtilTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        // The descriptor is null until rxInit has run, so the class is registered once. The
        // predefined classes have to come first, as KtDbLine is its parent, and the hierarchy is
        // built again afterwards so that the new class takes its place in it.
        if (!PvTestDerivedLine::desc()) {
            PvTestDerivedLine::rxInit();
            ktrxBuildClassHierarchy();
        }
    }
};

// A proxy entity of the interface class itself: it declares no runtime class of its own.
class PvTestPlainProxyEntity : public KtDbProxyEntity
{
public:
    // This and the other overrides give neutral answers (no flags, names, references or graphics);
    // they are there so that the class can be instantiated.
    int proxyFlags() const override { return 0; }

    const wchar_t *originalClassName() const override { return nullptr; }

    const wchar_t *originalDxfName() const override { return nullptr; }

    const wchar_t *applicationDescription() const override { return nullptr; }

    Tavo::ErrorStatus getReferences(KtArray<KtDbObjectId> &, KtArray<int> &) override
    {
        return Tavo::eOk;
    }

    GraphicsMetafileType graphicsMetafileType() const override { return kNoMetafile; }
};

} // namespace

TEST_F(KtDbExUtilTest, EntityKindsAndClassification)
{
    struct Case
    {
        const char *name;
        std::unique_ptr<KtDbObject> object;
        int kind;
        int classify; // -1: not an entity
    };

    // The kind goes by the exact class, the classification by the role: the derived line leaves
    // kind 1 for 40 but stays in class 2 with the plain line. A block reference is in class 2 only
    // as long as it has no attributes.
    Case cases[] = {
            {"line", std::make_unique<KtDbLine>(), 1, 2},
            {"derived line", std::make_unique<PvTestDerivedLine>(), 40, 2},
            {"circle", std::make_unique<KtDbCircle>(), 3, 2},
            {"attribute", std::make_unique<KtDbAttribute>(), 4, 3},
            {"2d polyline", std::make_unique<KtDb2dPolyline>(), 6, 0},
            {"2d vertex", std::make_unique<KtDb2dVertex>(), 8, 3},
            {"sequence end", std::make_unique<KtDbSequenceEnd>(), 12, 1},
            {"block reference without attributes", std::make_unique<KtDbBlockReference>(), 13, 2},
            {"rotated dimension", std::make_unique<KtDbRotatedDimension>(), 23, 2},
            {"proxy entity", std::make_unique<PvTestPlainProxyEntity>(), 40, 2},
            {"dictionary", std::make_unique<KtDbDictionary>(), 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ktdbGetEntityType(c.object.get()), c.kind);
        // The cast below is valid for entities only, so the dictionary stops after its kind has
        // been checked.
        if (c.classify < 0)
            continue;
        const auto *ent = static_cast<const KtDbEntity *>(c.object.get());
        EXPECT_EQ(ktdbEntClassfiyType(ent), c.classify);
        EXPECT_EQ(ktdbIsSubEnt(ent), c.classify == 3);
    }
    EXPECT_EQ(ktdbGetEntityType(nullptr), 0);
    // Null shares class 1 with the sequence end, so a caller cannot tell the two apart by this
    // answer.
    EXPECT_EQ(ktdbEntClassfiyType(nullptr), 1);
}

TEST_F(KtDbExUtilTest, BlockReferenceWithAttributesOwnsSubEntities)
{
    EXPECT_FALSE(ktdbBlockReferenceHasAttribute(nullptr));
    KtDbBlockReference reference;
    EXPECT_FALSE(ktdbBlockReferenceHasAttribute(&reference));
    ASSERT_EQ(reference.appendAttribute(new KtDbAttribute), Tavo::eOk);
    EXPECT_TRUE(ktdbBlockReferenceHasAttribute(&reference));
    // The first attribute moves the reference from class 2 to class 0, where the 2d polyline is.
    // Owning sub-entities does not make it one itself, which would be class 3.
    EXPECT_EQ(ktdbEntClassfiyType(&reference), 0);
    EXPECT_FALSE(ktdbIsSubEnt(&reference));
}

TEST_F(KtDbExUtilTest, KindSets)
{
    using namespace KtDbExUtil;
    // Kind 0 has all sixteen bits set. 0x110 is bits 4 and 8, 0x40 is bit 6. Values just outside 0
    // to 40 answer 0, that is, no flags at all.
    EXPECT_EQ(ktdbFlagsAt(0), 0xFFFF);
    EXPECT_EQ(ktdbFlagsAt(13), 0x110);
    EXPECT_EQ(ktdbFlagsAt(40), 0x40);
    EXPECT_EQ(ktdbFlagsAt(41), 0);
    EXPECT_EQ(ktdbFlagsAt(-1), 0);
    // Every kind is compared with both expected sets, so a kind that is wrongly in a set is caught
    // as well as one that is missing.
    for (int kind = 0; kind <= 40; ++kind) {
        SCOPED_TRACE(kind);
        const bool vertex = kind == 0 || kind == 5 || (kind >= 8 && kind <= 11);
        EXPECT_EQ(ktdbIsVertex(static_cast<ObjType>(kind)), vertex);
        // Kind 13, the block reference, belongs here whether or not it has attributes: the set
        // says what a kind may own, not what one entity does own.
        const bool subEnts = kind == 0 || kind == 6 || kind == 7 || kind == 13 || kind == 16
                             || kind == 18 || kind == 19 || kind == 20;
        EXPECT_EQ(ktdbMayHasSubEnts(static_cast<ObjType>(kind)), subEnts);
    }

    KtDbSequenceEnd end;
    KtDb2dPolyline polyline;
    KtDbRotatedDimension dimension;
    PvTestDerivedLine derived;
    KtDbLine line;
    EXPECT_TRUE(ktdbIsComplexEntityMarkEnt(&end));
    EXPECT_FALSE(ktdbIsComplexEntityMarkEnt(&line));
    EXPECT_TRUE(ktdbIsPolylineMarkEnt(&polyline));
    EXPECT_FALSE(ktdbIsPolylineMarkEnt(&end));
    EXPECT_TRUE(ktdbIsObjectMarkEnt(&dimension));
    // Derived line and plain line part here, because the sets are asked by kind and kind 40 is not
    // inherited from kind 1.
    EXPECT_TRUE(ktdbIsObjectMarkEnt(&derived));
    EXPECT_FALSE(ktdbIsObjectMarkEnt(&line));
    EXPECT_FALSE(ktdbIsObjectMarkEnt(nullptr));
    KtDbMLeader mleader;
    EXPECT_EQ(ktdbGetEntityType(&mleader), 39);
    EXPECT_TRUE(ktdbIsObjectMarkEnt(&mleader));
    EXPECT_TRUE(ktdbIsVertexMarkEnt(nullptr)); // null is kind 0, a member of every set
}

TEST_F(KtDbExUtilTest, HandOverQualification)
{
    KtDbLine line;
    KtDbCircle circle;
    KtDbSequenceEnd end;
    KtDb2dVertex vertex, otherVertex;
    PvTestPlainProxyEntity proxy;
    KtDbUndeadEntity undead;

    struct Case
    {
        const char *name;
        KtDbEntity *from;
        KtDbEntity *to;
        bool result;
    };

    // Going by the classes, 3 may go to 3 and 2 to 2, while 3 to 2 and 2 to 1 are refused. The
    // plain proxy is the exception: it is in class 2 and still takes a vertex, though not a
    // sequence end. A class derived from the proxy does not get this exception.
    const Case cases[] = {
            {"line to circle", &line, &circle, true},
            {"line to sequence end", &line, &end, false},
            {"vertex to line", &vertex, &line, false},
            {"vertex to vertex", &vertex, &otherVertex, true},
            {"vertex to plain proxy", &vertex, &proxy, true},
            {"vertex to derived proxy", &vertex, &undead, false},
            {"sequence end to proxy", &end, &proxy, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ktdbCheckHandOverToQualification(c.from, c.to), c.result);
    }
    EXPECT_TRUE(ktdbIsProxy(&proxy));
    // Here the derived proxy counts as well, unlike in the hand-over check above.
    EXPECT_TRUE(ktdbIsProxy(&undead));
    EXPECT_FALSE(ktdbIsProxy(&line));
    EXPECT_FALSE(ktdbIsProxy(nullptr));
    EXPECT_FALSE(ktdbIsRecoverWorking());
}

TEST_F(KtDbExUtilTest, ClassTestsById)
{
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDbObjectId recordId, dictId;
    auto *record = new KtDbBlockTableRecord;
    auto *dict = new KtDbDictionary;
    // Adding gives the object to the database and leaves it open for write, so both pointers are
    // closed later and not deleted.
    ASSERT_EQ(db->addKtDbObject(recordId, record), Tavo::eOk);
    ASSERT_EQ(db->addKtDbObject(dictId, dict), Tavo::eOk);
    ASSERT_EQ(dict->close(), Tavo::eOk);

    // The record is still open for write: tested in place.
    EXPECT_TRUE(ktdbIsKindOfObjectTypeById(recordId, KtDbBlockTableRecord::desc()));
    EXPECT_FALSE(ktdbIsKindOfObjectTypeById(recordId, KtDbDictionary::desc()));
    bool isRecord = false;
    // This function reports an object open for write through its status, so isRecord is worth
    // reading only after eOk.
    EXPECT_EQ(ktdbIsBlockTableRecord(recordId, isRecord), Tavo::eWasOpenForWrite);
    ASSERT_EQ(record->close(), Tavo::eOk);

    EXPECT_EQ(ktdbIsBlockTableRecord(recordId, isRecord), Tavo::eOk);
    EXPECT_TRUE(isRecord);
    // An object of another class is a valid answer, eOk with false; a null id is an error.
    EXPECT_EQ(ktdbIsBlockTableRecord(dictId, isRecord), Tavo::eOk);
    EXPECT_FALSE(isRecord);
    EXPECT_EQ(ktdbIsBlockTableRecord(KtDbObjectId(), isRecord), Tavo::eNullObjectId);
    EXPECT_TRUE(ktdbIsKindOfObjectTypeById(dictId, KtDbObject::desc()));
    EXPECT_FALSE(ktdbIsKindOfObjectTypeById(dictId, KtDbEntity::desc()));
    EXPECT_FALSE(ktdbIsKindOfObjectTypeById(KtDbObjectId(), KtDbObject::desc()));

    // Each test closed what it opened: a write open succeeds.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, recordId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}
