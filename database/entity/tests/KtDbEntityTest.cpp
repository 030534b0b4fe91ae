// The entity base: its new state, database defaults, optional properties, plot style names,
// partial undo and the common data in DWG filers.

#include "KtDbEntity.h"

#include "KtCmColor.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbEntityReactor.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayout.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityRecordingFiler.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A concrete entity: the base class is abstract only by its missing factory.
class TestEntity : public KtDbEntity
{};

// Gives each test a database of its own and the services that database objects call on. The
// database is built without a default drawing, so standIn supplies ids for the layers, linetypes
// and other records a test needs. Many tests use a TestEntity on the stack, outside any database,
// and add one made with new where being in a database matters. Such an entity stays open after
// addKtDbObject and is closed before TearDown deletes the database.
class EntityBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // The services are set before the database is made, so that its objects find them from the
        // start. The former ones are remembered for TearDown.
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        // The reverse of SetUp: objects deleted with the database may still call the services. The
        // former ones must then be restored, since m_services ends with the fixture and would
        // leave a dangling pointer behind.
        delete db;
        KtDbImpObject::setDatabaseServices(m_former);
    }

    /// A placeholder in the database standing for a record of a table not built here.
    KtDbObjectId standIn()
    {
        // The tests compare ids and do not look at what is behind them, so one kind of object
        // serves as layer, linetype, material or reactor. The database owns it; closing it leaves
        // the id valid.
        auto *holder = new KtDbPlaceHolder;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, holder), Tavo::eOk);
        EXPECT_EQ(holder->close(), Tavo::eOk);
        return id;
    }

    // The cast is unchecked. It holds because the parameter type admits only entities, whose
    // implementation object is a KtDbEntityImp.
    static KtDbEntityImp *imp(KtDbEntity *entity)
    {
        return static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
    }

    KtDbDatabase *db = nullptr;

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

} // namespace

// Looks each class up by its registered name and through its static desc. Both must give the same
// object, and a class that library start leaves out shows up as null.
TEST_F(EntityBase, LibraryStartRegistersTheEntityProtocolClasses)
{
    const struct
    {
        const wchar_t *name;
        KtRxClass *(*desc)();
        const wchar_t *parent;
    } cases[] = {
            {L"AcDbEntityReactor", &KtDbEntityReactor::desc, L"AcDbObjectReactor"},
            {L"KtDbGripOverrule", &KtDbGripOverrule::desc, L"VuRuVuvuvu"},
            {L"AcDbMatchProperties", &KtDbMatchProperties::desc, L"VuRuVuvuvu"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        KtRxClass *found = ktrxFindClass(c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(c.desc(), found);
        ASSERT_NE(found->myParent(), nullptr);
        EXPECT_STREQ(found->myParent()->name(), c.parent);
    }
    EXPECT_EQ(KtDbEntityReactor::desc()->myParent(), KtDbObjectReactor::desc());
}

// Unset is a value of its own for several properties: colour method kNone, lineweight 28, null
// layer and linetype ids. setDatabaseDefaults puts the database's current settings in their place,
// so every setting made below differs from what the fresh entity reports, for example a scale of
// 2.5 against 1.0.
TEST_F(EntityBase, ANewEntityHasUnsetPropertiesAndTakesTheDatabaseDefaults)
{
    TestEntity entity;
    EXPECT_EQ(entity.entityColor().colorMethod(), KtCmEntityColor::kNone);
    EXPECT_EQ(entity.lineWeight(), 28);
    EXPECT_TRUE(entity.layerId().isNull());
    EXPECT_TRUE(entity.linetypeId().isNull());
    EXPECT_EQ(entity.linetypeScale(), 1.0);
    KtDbObjectId plotStyle;
    EXPECT_EQ(entity.getPlotStyleNameId(plotStyle), KtDb::kPlotStyleNameByLayer);
    EXPECT_EQ(entity.visibility(), 0);
    EXPECT_TRUE(entity.castShadows());
    EXPECT_TRUE(entity.receiveShadows());
    EXPECT_EQ(imp(&entity)->transparency().method(), 0);

    const KtDbObjectId layer = standIn();
    const KtDbObjectId linetype = standIn();
    ASSERT_EQ(db->setClayer(layer), Tavo::eOk);
    ASSERT_EQ(db->setCeltype(linetype), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(db->setCecolor(red), Tavo::eOk);
    ASSERT_EQ(db->setCeltscale(2.5), Tavo::eOk);
    ASSERT_EQ(db->setCelweight(KtDb::kLnWt050), Tavo::eOk);
    entity.setDatabaseDefaults(db);
    EXPECT_EQ(entity.layerId(), layer);
    EXPECT_EQ(entity.linetypeId(), linetype);
    EXPECT_EQ(entity.colorIndex(), 1);
    EXPECT_EQ(entity.linetypeScale(), 2.5);
    EXPECT_EQ(entity.lineWeight(), KtDb::kLnWt050);
}

TEST_F(EntityBase, DefaultsLeaveSetPropertiesAloneExceptALineweightOf28)
{
    const KtDbObjectId own = standIn();
    ASSERT_EQ(db->setClayer(standIn()), Tavo::eOk);
    ASSERT_EQ(db->setCelweight(KtDb::kLnWt050), Tavo::eOk);
    TestEntity set;
    ASSERT_EQ(set.setLayer(own), Tavo::eOk);
    ASSERT_EQ(set.setColorIndex(3), Tavo::eOk);
    ASSERT_EQ(set.setLineWeight(KtDb::kLnWt035), Tavo::eOk);
    set.setDatabaseDefaults(db);
    EXPECT_EQ(set.layerId(), own);
    EXPECT_EQ(set.colorIndex(), 3);
    EXPECT_EQ(set.lineWeight(), KtDb::kLnWt035);

    // 28 is the not-set value, so a lineweight set to 0.28 mm takes CELWEIGHT too.
    TestEntity weight28;
    ASSERT_EQ(weight28.setLineWeight(static_cast<KtDb::LineWeight>(28)), Tavo::eOk);
    weight28.setDatabaseDefaults(db);
    EXPECT_EQ(weight28.lineWeight(), KtDb::kLnWt050);
}

// Each case gives the same starting state to two entities, one for the short way and one for the
// full pass. Their results are compared with fixed expectations first and then with each other,
// since two equal but wrong results would pass the second comparison alone.
TEST_F(EntityBase, DefaultsWithoutTheScaleLeaveAnEntityAsThePassWithTheSameScaleDoes)
{
    // Without the scale an entity with every property settled skips the full pass; with a scale
    // it already holds, the full pass runs and must leave it the same.
    const KtDbObjectId layer = standIn();
    const KtDbObjectId linetype = standIn();
    ASSERT_EQ(db->setClayer(layer), Tavo::eOk);
    ASSERT_EQ(db->setCeltype(linetype), Tavo::eOk);
    ASSERT_EQ(db->setCmaterial(standIn()), Tavo::eOk);
    ASSERT_FALSE(db->byLayerMaterial().isNull());
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(db->setCecolor(red), Tavo::eOk);
    ASSERT_EQ(db->setCelweight(KtDb::kLnWt050), Tavo::eOk);
    const KtDbObjectId own = standIn();

    // Names the property a case leaves out. kPlotStyle is different: it stores the type by id
    // together with a null id, the incomplete state that the defaults have to repair.
    enum Unset { kNothing, kLayer, kLinetype, kColor, kWeight, kPlotStyle };

    const struct
    {
        const char *name;
        Unset unset;
    } cases[] = {{"all settled", kNothing},  {"no layer", kLayer},
                 {"no linetype", kLinetype}, {"no color", kColor},
                 {"weight unset", kWeight},  {"plot style by id without id", kPlotStyle}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestEntity quick;
        TestEntity full;
        for (TestEntity *entity : {&quick, &full}) {
            if (c.unset != kLayer)
                ASSERT_EQ(entity->setLayer(own), Tavo::eOk);
            if (c.unset != kLinetype)
                ASSERT_EQ(entity->setLinetype(own), Tavo::eOk);
            if (c.unset != kColor)
                ASSERT_EQ(entity->setColorIndex(3), Tavo::eOk);
            if (c.unset != kWeight)
                ASSERT_EQ(entity->setLineWeight(KtDb::kLnWt035), Tavo::eOk);
            if (c.unset == kPlotStyle)
                ASSERT_EQ(imp(entity)->setPlotStyleName(KtDb::kPlotStyleNameById, KtDbObjectId(),
                                                        true),
                          Tavo::eOk);
        }
        // The second argument says whether the linetype scale is to be applied too.
        imp(&quick)->setDatabaseDefaults(db, false, db);
        // The database scale is made equal to the scale the entity already has, so applying it
        // changes nothing and the two entities stay comparable.
        ASSERT_EQ(db->setCeltscale(full.linetypeScale()), Tavo::eOk);
        imp(&full)->setDatabaseDefaults(db, true, db);

        EXPECT_EQ(quick.layerId(), c.unset == kLayer ? layer : own);
        EXPECT_EQ(quick.linetypeId(), c.unset == kLinetype ? linetype : own);
        EXPECT_EQ(quick.colorIndex(), c.unset == kColor ? 1 : 3);
        EXPECT_EQ(quick.lineWeight(), c.unset == kWeight ? KtDb::kLnWt050 : KtDb::kLnWt035);
        EXPECT_EQ(quick.layerId(), full.layerId());
        EXPECT_EQ(quick.linetypeId(), full.linetypeId());
        EXPECT_EQ(quick.colorIndex(), full.colorIndex());
        EXPECT_EQ(quick.lineWeight(), full.lineWeight());
        EXPECT_EQ(quick.linetypeScale(), full.linetypeScale());
        EXPECT_EQ(imp(&quick)->materialId(), imp(&full)->materialId());
        KtDbObjectId quickStyle;
        KtDbObjectId fullStyle;
        EXPECT_EQ(quick.getPlotStyleNameId(quickStyle), full.getPlotStyleNameId(fullStyle));
        EXPECT_EQ(quickStyle, fullStyle);
    }
}

TEST_F(EntityBase, DefaultsGiveAPlotStyleByIdWithoutIdTheCurrentType)
{
    KtDbObjectId current;
    const int currentType = db->getCePlotStyleNameId(current);
    // Were the current type by id as well, the first case could not tell a replaced type from an
    // untouched one.
    ASSERT_NE(currentType, KtDb::kPlotStyleNameById);
    const KtDbObjectId named = standIn();

    // Only a style by id without an id takes the current type; its id and other types stay.
    const struct
    {
        int type;
        KtDbObjectId id;
        int expected;
    } cases[] = {{KtDb::kPlotStyleNameById, KtDbObjectId(), currentType},
                 {KtDb::kPlotStyleNameById, named, KtDb::kPlotStyleNameById},
                 {KtDb::kPlotStyleNameByBlock, KtDbObjectId(), KtDb::kPlotStyleNameByBlock}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        TestEntity entity;
        ASSERT_EQ(imp(&entity)->setPlotStyleName(c.type, c.id, true), Tavo::eOk);
        entity.setDatabaseDefaults(db);
        KtDbObjectId id;
        EXPECT_EQ(entity.getPlotStyleNameId(id), c.expected);
        // The id is never filled in: it stays null in the first and third case and stays named in
        // the second.
        EXPECT_EQ(id, c.id);
    }
}

// The three properties are set in a mixed order and two of them removed one at a time, and after
// each removal the remaining ones are read again. A scale of 1.0 and a null linetype are the
// values that mean absent, so setting them removes the property.
TEST_F(EntityBase, OptionalPropertiesKeepTheirValuesWhenOthersComeAndGo)
{
    TestEntity entity;
    const KtDbObjectId linetype = standIn();
    const KtDbObjectId plotStyle = standIn();
    ASSERT_EQ(entity.setLinetypeScale(3.0), Tavo::eOk);
    ASSERT_EQ(entity.setPlotStyleName(KtDb::kPlotStyleNameById, plotStyle), Tavo::eOk);
    ASSERT_EQ(entity.setLinetype(linetype), Tavo::eOk);
    EXPECT_EQ(entity.linetypeId(), linetype);
    EXPECT_EQ(entity.linetypeScale(), 3.0);
    KtDbObjectId id;
    EXPECT_EQ(entity.getPlotStyleNameId(id), KtDb::kPlotStyleNameById);
    EXPECT_EQ(id, plotStyle);

    // Removing the middle one moves the last one down.
    ASSERT_EQ(entity.setLinetypeScale(1.0), Tavo::eOk);
    EXPECT_EQ(entity.linetypeScale(), 1.0);
    EXPECT_EQ(entity.linetypeId(), linetype);
    EXPECT_EQ(entity.getPlotStyleNameId(id), KtDb::kPlotStyleNameById);
    EXPECT_EQ(id, plotStyle);
    // The plot style type sits in the flags from bit 6 up; 3 is the type by id. It must be intact
    // when stored values have moved.
    EXPECT_EQ(imp(&entity)->propertyFlags() >> 6, 3);

    ASSERT_EQ(entity.setLinetype(KtDbObjectId()), Tavo::eOk);
    EXPECT_TRUE(entity.linetypeId().isNull());
    EXPECT_EQ(entity.getPlotStyleNameId(id), KtDb::kPlotStyleNameById);
    EXPECT_EQ(id, plotStyle);
}

// The entity's optional properties follow the object's optional members in one block: either
// kind comes and goes without disturbing the other.
TEST_F(EntityBase, OptionalPropertiesAndTheObjectsOptionalMembersLeaveEachOtherAlone)
{
    KtDbCircle entity;
    KtDbEntityImp *e = imp(&entity);
    const KtDbObjectId linetype = standIn();
    const KtDbObjectId plotStyle = standIn();
    const KtDbObjectId dictionary = standIn();
    const KtDbObjectId reactor = standIn();
    const KtGeVector3d normal(0.0, 0.6, 0.8);
    KtCmTransparency glass;
    glass.serializeIn(0x02000080u); // by alpha, half
    const auto expectProperties = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(entity.transparency(), glass);
        EXPECT_EQ(entity.linetypeId(), linetype);
        EXPECT_EQ(entity.linetypeScale(), 3.0);
        EXPECT_EQ(entity.thickness(), 2.5);
        EXPECT_TRUE(entity.normal().isEqualTo(normal));
        KtDbObjectId id;
        EXPECT_EQ(entity.getPlotStyleNameId(id), KtDb::kPlotStyleNameById);
        EXPECT_EQ(id, plotStyle);
    };
    ASSERT_EQ(entity.setLinetype(linetype), Tavo::eOk);
    ASSERT_EQ(entity.setLinetypeScale(3.0), Tavo::eOk);
    ASSERT_EQ(entity.setPlotStyleName(KtDb::kPlotStyleNameById, plotStyle), Tavo::eOk);
    ASSERT_EQ(entity.setThickness(2.5), Tavo::eOk);
    ASSERT_EQ(entity.setNormal(normal), Tavo::eOk);
    ASSERT_EQ(entity.setTransparency(glass), Tavo::eOk);

    e->setXDictionaryId(dictionary);
    expectProperties("after the extension dictionary came");
    entity.addPersistentReactor(reactor);
    expectProperties("after a reactor came");
    EXPECT_EQ(e->getXDictionaryId(), dictionary);
    ASSERT_EQ(entity.removePersistentReactor(reactor), Tavo::eOk);
    e->setReactors(nullptr);
    expectProperties("after the reactors went");

    // Each of these is the default that the property reads as when absent, so setting it frees the
    // space.
    ASSERT_EQ(entity.setLinetypeScale(1.0), Tavo::eOk);
    ASSERT_EQ(entity.setThickness(0.0), Tavo::eOk);
    ASSERT_EQ(entity.setNormal(KtGeVector3d::kZAxis), Tavo::eOk);
    ASSERT_EQ(entity.setTransparency(KtCmTransparency()), Tavo::eOk);
    EXPECT_EQ(entity.transparency().serializeOut(), 0xFFu)
            << "a by-layer word with alpha bits stays as given";
    // A default-made KtCmTransparency is not enough to clear the property: it carries 0xFF and is
    // kept as a value. Setting the method outright gives the plain by-layer value, which is
    // dropped.
    KtCmTransparency byLayer;
    byLayer.setMethod(KtCmTransparency::kByLayer);
    ASSERT_EQ(entity.setTransparency(byLayer), Tavo::eOk);
    ASSERT_EQ(entity.setPlotStyleName(KtDb::kPlotStyleNameByLayer), Tavo::eOk);
    EXPECT_EQ(e->getXDictionaryId(), dictionary);
    EXPECT_EQ(e->elasticData().length(), 8) << "only the dictionary is left";
    e->setXDictionaryId(KtDbObjectId());
    // The linetype was never cleared and is still read correctly below, so it is not kept in this
    // block. A length of 0 therefore means that each of the other properties gave its space back.
    EXPECT_EQ(e->elasticData().length(), 0);
    EXPECT_EQ(entity.linetypeId(), linetype);
}

// The side record of the rare members and the chain links of an entity read from a file are
// kept in the same block as the optional properties and members: each comes and goes with the
// others in place, and links that were all the block held leave no empty block behind.
TEST_F(EntityBase, TheRareMembersRecordSharesTheOptionalBlock)
{
    KtDbCircle entity;
    KtDbEntityImp *e = imp(&entity);
    const KtDbObjectId previous = standIn();
    const KtDbObjectId next = standIn();
    const KtDbObjectId style = standIn();
    const KtDbObjectId dictionary = standIn();
    KtDbObjectId before;
    KtDbObjectId after;

    // With nothing else set, the links alone make the block appear. Detaching hands them over once
    // and gives the block up; a second call finds none and returns false.
    e->attachEntityStub(previous, next);
    EXPECT_TRUE(e->elasticData().hasBlock());
    ASSERT_TRUE(e->detachEntityStub(before, after));
    EXPECT_EQ(before, previous);
    EXPECT_EQ(after, next);
    EXPECT_FALSE(e->elasticData().hasBlock());
    EXPECT_FALSE(e->detachEntityStub(before, after));

    // Now members come before and after the links: thickness, dictionary and visual style first,
    // scale and transparency afterwards. The block thus grows while the record in it holds both
    // the style and the links.
    ASSERT_EQ(entity.setThickness(2.5), Tavo::eOk);
    e->setXDictionaryId(dictionary);
    ASSERT_EQ(entity.setVisualStyle(style, KtDbEntity::kEdgeVisualStyle), Tavo::eOk);
    e->attachEntityStub(previous, next);
    ASSERT_EQ(entity.setLinetypeScale(3.0), Tavo::eOk);
    KtCmTransparency glass;
    glass.serializeIn(0x02000080u);
    ASSERT_EQ(entity.setTransparency(glass), Tavo::eOk);
    const auto expectAll = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(entity.visualStyle(KtDbEntity::kEdgeVisualStyle), style);
        EXPECT_TRUE(entity.visualStyle(KtDbEntity::kFullVisualStyle).isNull());
        EXPECT_EQ(entity.thickness(), 2.5);
        EXPECT_EQ(entity.linetypeScale(), 3.0);
        EXPECT_EQ(entity.transparency(), glass);
    };
    expectAll("with the dictionary");
    EXPECT_EQ(e->getXDictionaryId(), dictionary);
    e->setXDictionaryId(KtDbObjectId());
    expectAll("after the dictionary went");
    ASSERT_TRUE(e->detachEntityStub(before, after));
    EXPECT_EQ(before, previous);
    EXPECT_EQ(after, next);
    expectAll("after the links went: the visual style keeps the record");
    ASSERT_EQ(entity.setThickness(0.0), Tavo::eOk);
    ASSERT_EQ(entity.setLinetypeScale(1.0), Tavo::eOk);
    EXPECT_EQ(entity.visualStyle(KtDbEntity::kEdgeVisualStyle), style);
}

// The name is worked out from the colour index: 7 gives Color_7, while 0 and 256 have the fixed
// names ByBlock and ByLayer. An entity outside any database has no such name and gives null, so
// the tested one is added first.
TEST_F(EntityBase, ColourDependentPlotStyleNamesFollowTheColourIndex)
{
    auto *entity = new TestEntity;
    ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);

    const struct
    {
        unsigned short index;
        const wchar_t *name;
    } cases[] = {{7, L"Color_7"}, {0, L"ByBlock"}, {256, L"ByLayer"}, {255, L"Color_255"}};

    for (const auto &c : cases) {
        ASSERT_EQ(entity->setColorIndex(c.index), Tavo::eOk);
        // The caller gets an array of its own and must free it with delete[], which this
        // unique_ptr does.
        std::unique_ptr<wchar_t[]> name(entity->plotStyleName());
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::wstring(name.get()), c.name) << c.index;
    }
    EXPECT_EQ(entity->close(), Tavo::eOk);

    TestEntity outside;
    EXPECT_EQ(outside.plotStyleName(), nullptr);
}

// 300 lies above 256, the by-layer index, and is refused without touching the 5 set before.
TEST_F(EntityBase, ColorIndexOutsideTheValidRangesIsRefused)
{
    TestEntity entity;
    ASSERT_EQ(entity.setColorIndex(5), Tavo::eOk);
    EXPECT_EQ(entity.setColorIndex(300), Tavo::eInvalidInput);
    EXPECT_EQ(entity.colorIndex(), 5);
}

// Each undo record is a code followed by the value to restore, and applyPartialUndo takes one
// record per call from the filer's current position. The four calls thus restore linetype, scale,
// plot style and visibility in the order written; the fifth meets the code 9, which the entity
// does not know, and answers eNotApplicable.
TEST_F(EntityBase, PartialUndoRecordsRestoreTheirProperty)
{
    TestEntity entity;
    const KtDbObjectId linetype = standIn();
    const KtDbObjectId plotStyle = standIn();
    // The plot style record holds an id and no type, so the type is set to by id beforehand, with
    // a different id for the record to replace.
    ASSERT_EQ(entity.setPlotStyleName(KtDb::kPlotStyleNameById, standIn()), Tavo::eOk);

    PvEntityRecordingFiler undo(KtDb::kUndoFiler, static_cast<KtDb::KtDbDwgVersion>(31));
    (void)undo.writeInt16(KtDbEntityImp::kUndoLinetype);
    (void)undo.writeHardPointerId(linetype);
    (void)undo.writeInt16(KtDbEntityImp::kUndoLinetypeScale);
    (void)undo.writeDouble(0.5);
    (void)undo.writeInt16(KtDbEntityImp::kUndoPlotStyleId);
    (void)undo.writeHardPointerId(plotStyle);
    (void)undo.writeInt16(KtDbEntityImp::kUndoVisibility);
    (void)undo.writeInt8(1);
    (void)undo.writeInt16(9);
    for (int record = 0; record < 4; ++record)
        EXPECT_EQ(entity.applyPartialUndo(&undo, KtDbEntity::desc()), Tavo::eOk) << record;
    EXPECT_EQ(entity.applyPartialUndo(&undo, KtDbEntity::desc()), Tavo::eNotApplicable);

    EXPECT_EQ(entity.linetypeId(), linetype);
    EXPECT_EQ(entity.linetypeScale(), 0.5);
    KtDbObjectId id;
    EXPECT_EQ(entity.getPlotStyleNameId(id), KtDb::kPlotStyleNameById);
    EXPECT_EQ(id, plotStyle);
    EXPECT_EQ(entity.visibility(), 1);
}

namespace {

/// An entity with every common property away from its default.
void dressEntity(TestEntity &entity, KtDbObjectId layer, KtDbObjectId linetype)
{
    // In a round trip into a fresh entity, a value that was not carried over shows up, since none
    // here equals the fresh state.
    KtCmColor color;
    ASSERT_EQ(color.setRGB(10, 20, 30), Tavo::eOk);
    ASSERT_EQ(entity.setColor(color), Tavo::eOk);
    ASSERT_EQ(entity.setLayer(layer), Tavo::eOk);
    ASSERT_EQ(entity.setLinetype(linetype), Tavo::eOk);
    ASSERT_EQ(entity.setLinetypeScale(2.0), Tavo::eOk);
    ASSERT_EQ(entity.setLineWeight(KtDb::kLnWt035), Tavo::eOk);
    ASSERT_EQ(entity.setPlotStyleName(KtDb::kPlotStyleNameByBlock), Tavo::eOk);
    ASSERT_EQ(entity.setVisibility(1), Tavo::eOk);
    KtCmTransparency half;
    half.setMethod(KtCmTransparency::kByAlpha);
    half.setAlpha(128);
    ASSERT_EQ(entity.setTransparency(half), Tavo::eOk);
}

} // namespace

// The filer records every item with a kind and a number, so the index can be searched for and the
// two words behind it checked: first the colour, then the transparency.
TEST_F(EntityBase, TrueColourAtVersion25WritesTheFlaggedIndexThenTheRawWord)
{
    TestEntity entity;
    dressEntity(entity, standIn(), standIn());
    PvEntityRecordingFiler out(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(25));
    ASSERT_EQ(entity.dwgOutFields(&out), Tavo::eOk);

    const short index = entity.entityColor().colorIndex();
    // The flags 0x8000 and 0x2000 go above the nine bits that hold the index. Index 7, for
    // example, would give 0xA007, which as a short is -24569; the cast makes it comparable with
    // the number the filer recorded.
    const short expected = static_cast<short>(0x8000 | 0x2000 | (index & 0x1FF));
    bool found = false;
    for (size_t i = 0; i + 2 < out.items.size(); ++i) {
        if (out.items[i].kind == 's' && out.items[i].number == expected) {
            found = true;
            EXPECT_EQ(out.items[i + 1].kind, 'i');
            EXPECT_EQ(static_cast<unsigned int>(out.items[i + 1].number),
                      entity.entityColor().color());
            EXPECT_EQ(static_cast<unsigned int>(out.items[i + 2].number),
                      entity.transparency().serializeOut());
            break;
        }
    }
    EXPECT_TRUE(found);
}

// Writes a dressed entity and reads it into a fresh one through the same filer. What is compared
// depends on the layout: for file versions below 24 only the colour index, and for those below 22
// neither lineweight nor plot style. The copy and page filers are held to everything.
TEST_F(EntityBase, CommonDataComesBackFromEveryFileVersionAndFromMemory)
{
    const KtDbObjectId layer = standIn();
    const KtDbObjectId linetype = standIn();

    const struct
    {
        int filerType;
        int version;
    } cases[] = {{KtDb::kFileFiler, 21}, {KtDb::kFileFiler, 23}, {KtDb::kFileFiler, 25},
                 {KtDb::kFileFiler, 27}, {KtDb::kFileFiler, 31}, {KtDb::kCopyFiler, 31},
                 {KtDb::kPageFiler, 31}};

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "filer " << c.filerType << " version " << c.version);
        TestEntity source;
        dressEntity(source, layer, linetype);
        PvEntityRecordingFiler filer(c.filerType, static_cast<KtDb::KtDbDwgVersion>(c.version));
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        TestEntity copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        // Reading must take just as many items as writing produced. One too many or too few would
        // shift whatever follows the common data.
        EXPECT_EQ(filer.next, filer.items.size());

        EXPECT_EQ(copy.layerId(), layer);
        EXPECT_EQ(copy.linetypeId(), linetype);
        EXPECT_EQ(copy.linetypeScale(), 2.0);
        EXPECT_EQ(copy.visibility(), 1);
        const bool newColour = c.version >= 24 || c.filerType != KtDb::kFileFiler;
        if (newColour) {
            EXPECT_EQ(copy.entityColor().color(), source.entityColor().color());
            EXPECT_EQ(copy.transparency(), source.transparency());
        } else {
            EXPECT_EQ(copy.colorIndex(), source.colorIndex());
        }
        if (c.version >= 22) {
            EXPECT_EQ(copy.lineWeight(), KtDb::kLnWt035);
            KtDbObjectId id;
            EXPECT_EQ(copy.getPlotStyleNameId(id), KtDb::kPlotStyleNameByBlock);
        }
    }
}

// The source is left untouched, so this shows what unset values turn into on the way through a
// file. The scale reads 1.0 on both sides, but the lineweight does not return as the 28 it started
// with.
TEST_F(EntityBase, AScaleOfOneReadFromAFileStaysAbsent)
{
    TestEntity source;
    PvEntityRecordingFiler filer(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(31));
    ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
    TestEntity copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(imp(&copy)->linetypeScale(), 1.0);
    // The not-set lineweight 28 is no standard one: it goes out, and comes back, by layer.
    EXPECT_EQ(copy.lineWeight(), KtDb::kLnWtByLayer);
}

// The list takes the three special weights, which are negative, and both ends of the table, 0 and
// 211, with one value between. Each is sent through an older and a newer file version.
TEST_F(EntityBase, EveryStandardLineweightGoesThroughAFileAsItIs)
{
    for (const KtDb::LineWeight weight :
         {KtDb::kLnWtByLayer, KtDb::kLnWtByBlock, KtDb::kLnWtByLwDefault, KtDb::kLnWt000,
          KtDb::kLnWt035, KtDb::kLnWt211}) {
        for (const int version : {23, 31}) {
            SCOPED_TRACE(testing::Message() << "weight " << weight << " version " << version);
            TestEntity source;
            ASSERT_EQ(source.setLineWeight(weight), Tavo::eOk);
            PvEntityRecordingFiler filer(KtDb::kFileFiler,
                                         static_cast<KtDb::KtDbDwgVersion>(version));
            ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
            TestEntity copy;
            ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
            EXPECT_EQ(copy.lineWeight(), weight);
        }
    }
}

TEST_F(EntityBase, ANamedColourIsLinkedToTheColourDictionaryAlsoFromDxf)
{
    // The name needs a place to be kept: the colour dictionary is added and made known to the
    // database before the entity is read. It is closed again so that reading can enter the name in
    // it.
    auto *colors = new KtDbDictionary;
    KtDbObjectId colorsId;
    ASSERT_EQ(db->addKtDbObject(colorsId, colors), Tavo::eOk);
    ASSERT_EQ(colors->close(), Tavo::eOk);
    KtDbSystemInternals::getImpDatabase(db)->setColorDictionaryId(colorsId);

    auto *entity = new TestEntity;
    ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);
    // Index 5 in group 62 yields to the true colour in 420: 657930 is 0x0A0A0A, so red, green and
    // blue are 10 each. Group 430 holds a colour book and a colour name with $ between them.
    PvEntityDxfGroups groups(db, "62\n5\n420\n657930\n430\nPAINT$SKY\n60\n1\n48\n2.0\n370\n35\n");
    EXPECT_EQ(imp(entity)->dxfInFields_R12(groups.filer.get()), Tavo::eOk);

    EXPECT_EQ(entity->entityColor().colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_EQ(entity->entityColor().color() & 0xFFFFFFu, 657930u);
    EXPECT_EQ(entity->visibility(), 1);
    EXPECT_EQ(entity->linetypeScale(), 2.0);
    EXPECT_EQ(entity->lineWeight(), KtDb::kLnWt035);
    // The colour-book name came along and is kept through the colour dictionary.
    const KtCmColor color = entity->color();
    ASSERT_NE(color.colorName(), nullptr);
    EXPECT_EQ(std::wstring(color.colorName()), L"SKY");
    EXPECT_FALSE(imp(entity)->colorId().isNull());
    EXPECT_EQ(entity->close(), Tavo::eOk);

    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, colorsId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(KtDbDictionary::cast(opened)->numEntries(), 1);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

// Older files chain the entities by links to the one before and the one after. When both
// neighbours' handles are directly next to the entity's own, the links are left out and worked out
// again on reading; otherwise both are written. The first case leaves them out. In the second,
// chain[0] is not the handle just before chain[2], so both go into the file.
TEST_F(EntityBase, ChainLinksOfOlderFilesAreLeftOutOnlyForConsecutiveHandles)
{
    TestEntity *chain[4] = {};
    for (TestEntity *&entity : chain) {
        entity = new TestEntity;
        ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);
    }
    // The whole test rests on these handles being consecutive, so it stops here if they are not.
    ASSERT_EQ(chain[1]->objectId().handle().value() + 1, chain[2]->objectId().handle().value());
    ASSERT_EQ(chain[2]->objectId().handle().value() + 1, chain[3]->objectId().handle().value());

    const struct
    {
        TestEntity *previous;
        TestEntity *next;
        size_t softPointers; // the owner's, then the two links when written
    } cases[] = {{chain[1], chain[3], 1}, {chain[0], chain[3], 3}};

    for (const auto &c : cases) {
        KtDbEntityImp *middle = imp(chain[2]);
        middle->attachEntityStub(c.previous->objectId(), c.next->objectId());
        PvEntityRecordingFiler filer(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(23));
        ASSERT_EQ(chain[2]->dwgOutFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.ofKind('p').size(), c.softPointers);
        KtDbObjectId previous;
        KtDbObjectId next;
        EXPECT_FALSE(middle->detachEntityStub(previous, next)); // writing consumed them

        ASSERT_EQ(chain[2]->dwgInFields(&filer), Tavo::eOk);
        // The links read are written out again as they came in.
        PvEntityRecordingFiler again(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(23));
        ASSERT_EQ(chain[2]->dwgOutFields(&again), Tavo::eOk);
        EXPECT_EQ(again.ofKind('p').size(), c.softPointers);
        EXPECT_FALSE(middle->detachEntityStub(previous, next));

        // A second trip, read back to see the ids themselves: in the first case they have to be
        // rebuilt from the handles one below and one above.
        ASSERT_EQ(chain[2]->dwgInFields(&again), Tavo::eOk);
        ASSERT_TRUE(middle->detachEntityStub(previous, next));
        EXPECT_EQ(previous, c.previous->objectId());
        EXPECT_EQ(next, c.next->objectId());
        EXPECT_FALSE(middle->detachEntityStub(previous, next));
    }
    for (TestEntity *entity : chain)
        EXPECT_EQ(entity->close(), Tavo::eOk);
}

// Chain links and rarely set properties are kept together, so both orders of setting them are
// tried. Taking the links away must not take the properties with them, and adding links must not
// disturb properties already there.
TEST_F(EntityBase, RarelySetPropertiesOutliveTheChainLinksOfOlderFiles)
{
    const KtDbObjectId style = standIn();
    const KtDbObjectId material = standIn();
    const KtDbObjectId previous = standIn();
    const KtDbObjectId next = standIn();
    for (bool linksFirst : {false, true}) {
        SCOPED_TRACE(linksFirst);
        auto entity = std::make_unique<TestEntity>();
        KtDbEntityImp *e = imp(entity.get());
        if (linksFirst)
            e->attachEntityStub(previous, next);
        ASSERT_EQ(e->setVisualStyle(style, 2, false), Tavo::eOk);
        ASSERT_EQ(e->setMaterial(material, false), Tavo::eOk);
        if (!linksFirst)
            e->attachEntityStub(previous, next);

        KtDbObjectId gotPrevious;
        KtDbObjectId gotNext;
        ASSERT_TRUE(e->detachEntityStub(gotPrevious, gotNext));
        EXPECT_EQ(gotPrevious, previous);
        EXPECT_EQ(gotNext, next);
        EXPECT_FALSE(e->detachEntityStub(gotPrevious, gotNext));
        // Style number 2 was set and number 0 was not, so a mixed-up slot would show. The colour
        // id and proxy graphics were never set and must still read as null and empty.
        EXPECT_EQ(e->visualStyle(2), style);
        EXPECT_TRUE(e->visualStyle(0).isNull());
        EXPECT_EQ(e->materialId(), material);
        EXPECT_TRUE(e->colorId().isNull());
        EXPECT_TRUE(e->proxyGraphics().empty());

        // Cleared again, the properties read as never set, links or not.
        ASSERT_EQ(e->setVisualStyle(KtDbObjectId(), 2, false), Tavo::eOk);
        ASSERT_EQ(e->setMaterial(KtDbObjectId(), false), Tavo::eOk);
        e->attachEntityStub(previous, next);
        ASSERT_TRUE(e->detachEntityStub(gotPrevious, gotNext));
        EXPECT_TRUE(e->visualStyle(2).isNull());
        EXPECT_EQ(e->materialType(), 0);
    }
}

// A material is stored as a type and an id. When the id is null the type decides: 0 stands for the
// by-layer material, which is the current one of the database, 1 for the entry ByBlock of the
// material dictionary and 2 for Global. Type 3 is an explicit id and has no fallback.
TEST_F(EntityBase, AnUnsetMaterialFallsBackOnTheDatabaseMaterialOfItsType)
{
    auto *materials = new KtDbDictionary;
    KtDbObjectId materialsId;
    ASSERT_EQ(db->addKtDbObject(materialsId, materials), Tavo::eOk);
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    header._setmaterialDictionary(materialsId);
    // The dictionary is still empty here. The null answers given now must not be remembered, since
    // the entries made below have to be found.
    EXPECT_TRUE(db->byBlockMaterial().isNull());
    EXPECT_TRUE(db->globalMaterial().isNull());
    KtDbObjectId byBlock;
    KtDbObjectId global;
    for (KtDbObjectId *id : {&byBlock, &global}) {
        auto *material = new KtDbPlaceHolder;
        ASSERT_EQ(materials->setAt(id == &byBlock ? L"ByBlock" : L"Global", material, *id),
                  Tavo::eOk);
        ASSERT_EQ(material->close(), Tavo::eOk);
    }
    ASSERT_EQ(materials->close(), Tavo::eOk);
    const KtDbObjectId current = standIn();
    ASSERT_EQ(header._setcmaterial(current), Tavo::eOk);
    EXPECT_EQ(db->byLayerMaterial(), current);
    EXPECT_EQ(db->byBlockMaterial(), byBlock);
    EXPECT_EQ(db->globalMaterial(), global);

    TestEntity outside;
    EXPECT_TRUE(outside.materialId().isNull());

    auto *entity = new TestEntity;
    ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);
    EXPECT_EQ(entity->materialId(), current);
    // The defaults leave a material that the by-layer fallback already gives alone.
    entity->setDatabaseDefaults(db);
    EXPECT_EQ(imp(entity)->materialType(), 0);

    // Each material type with a null id: the type comes in through the memory layout's flags.
    const struct
    {
        int type;
        KtDbObjectId expected;
    } cases[] = {{1, byBlock}, {2, global}, {3, KtDbObjectId()}, {0, current}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        PvEntityRecordingFiler filer(KtDb::kCopyFiler, static_cast<KtDb::KtDbDwgVersion>(31));
        ASSERT_EQ(entity->dwgOutFields(&filer), Tavo::eOk);
        // The property flags are the last byte of the entity's memory layout.
        PvEntityFiledItem *flags = nullptr;
        // No break: the search goes on so that the last item of kind C wins.
        for (PvEntityFiledItem &item : filer.items)
            if (item.kind == 'C')
                flags = &item;
        ASSERT_NE(flags, nullptr);
        // Bits 3 and 4 hold the material type. The mask 0x18 clears them and the shift puts the
        // new type in: type 2 gives 0x10, type 3 gives 0x18. Other flags stay as they were
        // written.
        flags->number = (flags->number & ~0x18LL) | (c.type << 3);
        ASSERT_EQ(entity->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(imp(entity)->materialType(), c.type);
        EXPECT_EQ(entity->materialId(), c.expected);
    }

    // An explicit id wins; resetting it to null goes back to by layer.
    ASSERT_EQ(entity->setMaterial(byBlock), Tavo::eOk);
    EXPECT_EQ(entity->materialId(), byBlock);
    ASSERT_EQ(entity->setMaterial(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(imp(entity)->materialType(), 0);
    EXPECT_EQ(entity->materialId(), current);

    // A file names an explicit id that is a database material by its type, any other by its id.
    const KtDbObjectId other = standIn();

    // The id set before saving and the type expected after reading. An explicit id equal to the
    // current material comes back as type 0, since that is the by-layer material.
    const struct
    {
        KtDbObjectId set;
        int type;
    } filed[] = {{global, 2}, {byBlock, 1}, {current, 0}, {KtDbObjectId(), 0}, {other, 3}};

    for (const auto &c : filed) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(entity->setMaterial(c.set), Tavo::eOk);
        PvEntityRecordingFiler file(KtDb::kFileFiler, static_cast<KtDb::KtDbDwgVersion>(27));
        ASSERT_EQ(entity->dwgOutFields(&file), Tavo::eOk);
        // Cleared before reading, so that the type and id checked below come from the filer and
        // not from the call above.
        ASSERT_EQ(entity->setMaterial(KtDbObjectId()), Tavo::eOk);
        ASSERT_EQ(entity->dwgInFields(&file), Tavo::eOk);
        EXPECT_EQ(imp(entity)->materialType(), c.type);
        EXPECT_EQ(entity->materialId(), c.set.isNull() ? current : c.set);
    }
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

// While reading a file of an older version, an entity passes on the next one so that the loader
// can walk the chain. This must work whether the links were written or left out. The number of
// pending entries shows it: 1 when there is a next entity, 0 at the end of the chain or in a
// version without chains.
TEST_F(EntityBase, OlderFilesHandTheNextEntityOfTheChainToTheLoader)
{
    TestEntity *chain[4] = {};
    for (TestEntity *&entity : chain) {
        entity = new TestEntity;
        ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);
    }

    const struct
    {
        int version;
        TestEntity *previous;
        TestEntity *next;
        std::uint64_t queued;
    } cases[] = {
            {23, chain[1], chain[3], 1}, // links left out: the next handle is taken
            {23, chain[0], chain[3], 1}, // links written
            {23, chain[1], nullptr, 0},  // the end of the chain
            {24, chain[1], chain[3], 0}, // newer files keep no chain
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " queued " << c.queued);
        KtDbEntityImp *middle = imp(chain[2]);
        middle->attachEntityStub(c.previous->objectId(),
                                 c.next ? c.next->objectId() : KtDbObjectId());
        PvEntityRecordingFiler filer(KtDb::kFileFiler,
                                     static_cast<KtDb::KtDbDwgVersion>(c.version));
        ASSERT_EQ(chain[2]->dwgOutFields(&filer), Tavo::eOk);
        KtDbFilerController loader;
        KtDbFilerController::clearOwnershipCheckFlags(db); // each load starts unseen
        filer.loader = &loader;
        ASSERT_EQ(chain[2]->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(loader.pendingCount(), c.queued);
        // The links that are still attached are taken off so that the next case starts without
        // any.
        KtDbObjectId previous;
        KtDbObjectId next;
        (void)middle->detachEntityStub(previous, next);
    }
    for (TestEntity *entity : chain)
        EXPECT_EQ(entity->close(), Tavo::eOk);
}

// blockId goes from owner to owner in search of a block. Here the way leads from the entity to
// first, then second, then first again, and the walk has to notice this and answer null instead of
// going on without end.
TEST_F(EntityBase, BlockIdOfAnOwnerChainThatTurnsInACircleIsNull)
{
    // Two placeholders owning each other, as a damaged drawing can have them.
    const KtDbObjectId first = standIn();
    const KtDbObjectId second = standIn();
    for (const auto &[id, owner] : {std::pair{first, second}, std::pair{second, first}}) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        object->setOwnerId(owner);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    auto *entity = new KtDbEntity;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, entity), Tavo::eOk);
    entity->setOwnerId(first);
    EXPECT_TRUE(entity->blockId().isNull());
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

namespace {

/// Keeps the groups written and the materials (group 347) among them, under the filer kind
/// given.
class EntityDxfOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    // kind decides what filerType reports, on which the entity's output depends; the version is
    // fixed. defaults is passed on and says whether values equal to their default are to be
    // written as well.
    EntityDxfOutFiler(int kind, bool defaults)
        : PvDbDxfRecordingOutFiler(KtDb::kDwgAC1027, defaults), m_kind(kind)
    {}

    int filerType() const override { return m_kind; }

    // Notes the group with its code alone, so that it shows in the group list, and keeps the id
    // itself only for 347.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &id) override
    {
        groups.push_back({code, {}, {}});
        if (code == 347)
            materials.push_back(id);
        return Tavo::eOk;
    }

    std::vector<KtDbObjectId> materials;

private:
    int m_kind;
};

} // namespace

TEST_F(EntityBase, ABagFilerNamesTheLayoutOfTheOwnerBlock)
{
    // Makes a block record in the database and, if a name is given, a layout for it. The record
    // stays open until the layout id is in. Without a name the result is a block that belongs to
    // no layout.
    const auto addBlock = [this](const wchar_t *layoutName) {
        auto *record = new KtDbBlockTableRecord;
        KtDbObjectId recordId;
        EXPECT_EQ(db->addKtDbObject(recordId, record), Tavo::eOk);
        if (layoutName) {
            auto *layout = new KtDbLayout;
            KtDbObjectId layoutId;
            EXPECT_EQ(db->addKtDbObject(layoutId, layout), Tavo::eOk);
            EXPECT_EQ(layout->setLayoutName(layoutName), Tavo::eOk);
            EXPECT_EQ(layout->close(), Tavo::eOk);
            EXPECT_EQ(record->setLayoutId(layoutId), Tavo::eOk);
        }
        EXPECT_EQ(record->close(), Tavo::eOk);
        return recordId;
    };
    const KtDbObjectId model = addBlock(L"Model");
    // The space flag is expected to be 0 for this block although it has a layout, so the database
    // must know it as model space.
    KtDbSystemInternals::getImpDatabase(db)->setModelSpace(model);

    const struct
    {
        KtDbObjectId owner;
        // Expected value of group 67: 1 for a block with a layout that is not the model space, 0
        // for the others, also for an entity with no owner.
        short space;
        const wchar_t *layout; // null: no 410
    } cases[] = {{addBlock(L"Sheet 1"), 1, L"Sheet 1"},
                 {model, 0, L"Model"},
                 {addBlock(nullptr), 0, nullptr},
                 {KtDbObjectId(), 0, nullptr}};

    for (const auto &c : cases) {
        auto *entity = new TestEntity;
        entity->setOwnerId(c.owner);
        ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);
        EntityDxfOutFiler bag(KtDb::kBagFiler, false);
        ASSERT_EQ(imp(entity)->dxfOutFields(&bag), Tavo::eOk);
        // Groups of the AcDbEntity part only, where 67 comes first and 410, if there is one,
        // directly after it.
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(bag.groups, L"AcDbEntity");
        ASSERT_GE(own.size(), 1u);
        EXPECT_EQ(own[0].code, 67);
        EXPECT_EQ(own[0].numbers, std::vector<double>{double(c.space)});
        const bool named = own.size() > 1 && own[1].code == 410;
        EXPECT_EQ(named, c.layout != nullptr);
        if (named && c.layout) {
            EXPECT_EQ(own[1].text, c.layout);
        }
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}

// Group 347 names the material in effect. It is left out when that is the by-layer one, whether
// nothing was set or the same id was set explicitly. A filer that asks for default values gets the
// unset material written as current. ByBlock differs from the by-layer material and is written
// without being asked for.
TEST_F(EntityBase, DxfNamesTheEffectiveMaterialUnlessItIsTheByLayerOne)
{
    auto *materials = new KtDbDictionary;
    KtDbObjectId materialsId;
    ASSERT_EQ(db->addKtDbObject(materialsId, materials), Tavo::eOk);
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db)->headerVar();
    header._setmaterialDictionary(materialsId);
    KtDbObjectId byBlock;
    auto *material = new KtDbPlaceHolder;
    ASSERT_EQ(materials->setAt(L"ByBlock", material, byBlock), Tavo::eOk);
    ASSERT_EQ(material->close(), Tavo::eOk);
    ASSERT_EQ(materials->close(), Tavo::eOk);
    const KtDbObjectId current = standIn();
    ASSERT_EQ(header._setcmaterial(current), Tavo::eOk);

    auto *entity = new TestEntity;
    ASSERT_EQ(db->addKtDbObject(entity), Tavo::eOk);

    const struct
    {
        KtDbObjectId set; // null: the entity's material left unset
        bool defaults;
        KtDbObjectId written; // null: no 347
    } cases[] = {{KtDbObjectId(), false, KtDbObjectId()},
                 {KtDbObjectId(), true, current},
                 {current, false, KtDbObjectId()},
                 {byBlock, false, byBlock}};

    for (const auto &c : cases) {
        ASSERT_EQ(entity->setMaterial(c.set), Tavo::eOk);
        EntityDxfOutFiler out(KtDb::kFileFiler, c.defaults);
        ASSERT_EQ(imp(entity)->dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(out.has(347), !c.written.isNull());
        if (!c.written.isNull()) {
            EXPECT_EQ(out.materials, std::vector<KtDbObjectId>{c.written});
        }
    }
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

// dxfTakeRecordDefaults puts all the starting values of a DXF record into an entity in one go. It
// has to leave the same result as one setter call per property, so two entities with equal
// beginnings go the two ways and are compared, for a fresh and a changed entity and with and
// without ids.
TEST_F(EntityBase, ADxfRecordsStartingPropertiesAreThoseItsSettersWouldStore)
{
    const KtDbObjectId layer = standIn();
    const KtDbObjectId linetype = standIn();
    const KtDbObjectId other = standIn();
    // A fresh entity, and one whose every property differs from the record's defaults.
    const auto prepare = [&](TestEntity &entity, bool changed) {
        if (!changed)
            return;
        ASSERT_EQ(entity.setLayer(other, false), Tavo::eOk);
        ASSERT_EQ(entity.setColorIndex(5, false), Tavo::eOk);
        ASSERT_EQ(entity.setLinetype(other, false), Tavo::eOk);
        ASSERT_EQ(entity.setLineWeight(KtDb::kLnWt050, false), Tavo::eOk);
        ASSERT_EQ(entity.setLinetypeScale(2.0, false), Tavo::eOk);
        ASSERT_EQ(entity.setVisibility(1, false), Tavo::eOk);
    };
    for (const bool changed : {false, true})
        for (const bool nullIds : {false, true}) {
            SCOPED_TRACE(testing::Message() << "changed " << changed << " null ids " << nullIds);
            const KtDbObjectId wantLayer = nullIds ? KtDbObjectId() : layer;
            const KtDbObjectId wantLinetype = nullIds ? KtDbObjectId() : linetype;
            TestEntity bySetters;
            TestEntity direct;
            prepare(bySetters, changed);
            prepare(direct, changed);
            // Cleared after the preparation so that a mark found later comes from the calls under
            // test.
            imp(&bySetters)->setGraphicsModifiedMark(false);
            imp(&direct)->setGraphicsModifiedMark(false);
            // A null id means that there is nothing to store. The setter is left out, and the
            // direct way must likewise keep the layer it finds.
            if (!wantLayer.isNull())
                ASSERT_EQ(bySetters.setLayer(wantLayer, false), Tavo::eOk);
            ASSERT_EQ(bySetters.setColorIndex(256, false), Tavo::eOk);
            if (!wantLinetype.isNull())
                ASSERT_EQ(bySetters.setLinetype(wantLinetype, false), Tavo::eOk);
            ASSERT_EQ(bySetters.setLineWeight(KtDb::kLnWtByLayer, false), Tavo::eOk);
            ASSERT_EQ(bySetters.setLinetypeScale(1.0, false), Tavo::eOk);
            ASSERT_EQ(bySetters.setVisibility(0, false), Tavo::eOk);

            ASSERT_TRUE(imp(&direct)->dxfTakeRecordDefaults(wantLayer, wantLinetype));
            EXPECT_EQ(direct.layerId(), bySetters.layerId());
            EXPECT_EQ(direct.linetypeId(), bySetters.linetypeId());
            EXPECT_EQ(direct.entityColor().color(), bySetters.entityColor().color());
            EXPECT_EQ(direct.lineWeight(), bySetters.lineWeight());
            EXPECT_EQ(direct.linetypeScale(), bySetters.linetypeScale());
            EXPECT_EQ(direct.visibility(), bySetters.visibility());
            EXPECT_EQ(imp(&direct)->state(), imp(&bySetters)->state());
        }

    // An entity in a database goes through the setters: nothing is taken.
    auto *resident = new TestEntity;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, resident), Tavo::eOk);
    ASSERT_EQ(resident->setColorIndex(5, false), Tavo::eOk);
    // false tells the caller that nothing was stored: colour 5 and the null layer are still there,
    // and the setters have to be called instead.
    EXPECT_FALSE(imp(resident)->dxfTakeRecordDefaults(layer, linetype));
    EXPECT_EQ(resident->colorIndex(), 5);
    EXPECT_TRUE(resident->layerId().isNull());
    EXPECT_EQ(resident->close(), Tavo::eOk);
}
