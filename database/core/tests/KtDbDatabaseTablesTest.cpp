/*
 * These tests check how a database finds and opens its symbol tables and dictionaries through the
 * ids in its header or through a named-object dictionary. A test starts from a database that has
 * neither, puts objects in with the fixture's helpers, and then asks the database's getters for
 * them. Added objects stay open for write until they are closed, and a getter cannot open them
 * before that, so the order of add, store, close and get matters throughout. Failure paths get as
 * much attention as success: the output pointer has to end up null, and an object opened by
 * mistake has to be closed again.
 */
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbObjectIterator.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSectionManager.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbUCSTable.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewportTable.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using HeaderStorer = void (KtDbHeaderVar::*)(const KtDbObjectId &);

// An empty database in which tests place tables and dictionaries under the header's ids.
class DatabaseTablesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The class system belongs to the whole process, so it is started just when no earlier
        // test has done so. The predefined classes are registered before any object is made,
        // because the typed getters compare runtime classes.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        // With the first argument false the database gets no tables or dictionaries, so the header
        // ids the tests rely on start out null.
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override { delete db; }

    // Returns the live header by reference, so an id stored through it is what the database's
    // getters read next.
    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    // Adds object closed and, with a storer, keeps its id in the header.
    KtDbObjectId place(KtDbObject *object, HeaderStorer store = nullptr)
    {
        // EXPECT_ is used in the helpers because ASSERT_ returns without a value, which a function
        // that returns an id cannot do.
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        // The object comes back from the addition open for write. Left that way, a getter's later
        // open would be refused.
        EXPECT_EQ(object->close(), Tavo::eOk);
        // Without a storer no header id leads to the object, and the caller reaches it by the
        // returned id alone.
        if (store)
            (header().*store)(id);
        return id;
    }

    // Enters a new dictionary under key in dict (open for write).
    KtDbObjectId enter(KtDbDictionary *dict, const wchar_t *key, KtDbObject *object)
    {
        // The object may be of any class: the section manager test enters a plain KtDbObject first
        // and a KtDbSectionManager later. Only the entered object is closed here, while dict stays
        // open for further entries and is closed by the caller.
        KtDbObjectId id;
        EXPECT_EQ(dict->setAt(key, object, id), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // A named-object dictionary kept in the header, open for write.
    KtDbDictionary *namedObjects()
    {
        auto *dict = new KtDbDictionary;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, dict), Tavo::eOk);
        // The id is in the header while the dictionary is still open for write. The caller has to
        // close it after the last entry, before the database looks anything up in it.
        header()._setnamedObjectsDictionary(id);
        return dict;
    }

    // Whether id is closed: it opens for write and closes again.
    static bool isClosed(KtDbObjectId id)
    {
        // A write open is refused beside a reader as well as beside a writer, so it shows more
        // than a read open, which other readers do not hinder. An id that cannot be opened for
        // some other reason also gives false.
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
            return false;
        return object->close() == Tavo::eOk;
    }

    // Made anew for each test. Objects added to it belong to it and go with it in TearDown, so the
    // tests do not delete them.
    KtDbDatabase *db = nullptr;
};

// One kind of symbol table as a set of function and member pointers, so that a single loop can run
// the same checks on each kind.
struct TableCase
{
    const char *name;
    KtDbObject *(*make)();
    HeaderStorer store;
    // Has to answer the very id that store put into the header.
    KtDbObjectId (KtDbDatabase::*id)() const;
    // The getters are overloaded on the pointer type. This member's type picks the overload for
    // the common base class when a getter's address is taken, which lets different tables share
    // one signature.
    Tavo::ErrorStatus (KtDbDatabase::*open)(KtDbSymbolTable *&, KtDb::OpenMode) const;
};

// A constructor has no address to put in a table, so this wraps it in a function. The caller owns
// the result until place() gives it to the database.
template <class T> KtDbObject *makeTable()
{
    return new T;
}

// A new kind of table needs just one more row here, with a storer and getters that all speak of
// the same header id.
const TableCase kTables[] = {
        {"block", makeTable<KtDbBlockTable>, &KtDbHeaderVar::_setblockTable,
         &KtDbDatabase::blockTableId, &KtDbDatabase::getBlockTable},
        {"layer", makeTable<KtDbLayerTable>, &KtDbHeaderVar::_setlayerTable,
         &KtDbDatabase::layerTableId, &KtDbDatabase::getLayerTable},
        {"text style", makeTable<KtDbTextStyleTable>, &KtDbHeaderVar::_settextStyleTable,
         &KtDbDatabase::textStyleTableId, &KtDbDatabase::getTextStyleTable},
        {"linetype", makeTable<KtDbLinetypeTable>, &KtDbHeaderVar::_setlinetypeTable,
         &KtDbDatabase::linetypeTableId, &KtDbDatabase::getLinetypeTable},
        {"view", makeTable<KtDbViewTable>, &KtDbHeaderVar::_setviewTable,
         &KtDbDatabase::viewTableId, &KtDbDatabase::getViewTable},
        {"ucs", makeTable<KtDbUCSTable>, &KtDbHeaderVar::_setucsTable, &KtDbDatabase::UCSTableId,
         &KtDbDatabase::getUCSTable},
        {"viewport", makeTable<KtDbViewportTable>, &KtDbHeaderVar::_setviewportTable,
         &KtDbDatabase::viewportTableId, &KtDbDatabase::getViewportTable},
        {"regapp", makeTable<KtDbRegAppTable>, &KtDbHeaderVar::_setregAppTable,
         &KtDbDatabase::regAppTableId, &KtDbDatabase::getRegAppTable},
        {"dimstyle", makeTable<KtDbDimStyleTable>, &KtDbHeaderVar::_setdimStyleTable,
         &KtDbDatabase::dimStyleTableId, &KtDbDatabase::getDimStyleTable},
        {"vx", makeTable<KtDbVXTable>, &KtDbHeaderVar::_setvxTable, &KtDbDatabase::VXTableId,
         &KtDbDatabase::getVXTable},
};

} // namespace

TEST_F(DatabaseTablesFixture, EachTableOpensByTheHeadersIdAndOnlyThatOne)
{
    // The first pass runs while the header holds no table id. It has to be finished before the
    // second pass starts to fill the header.
    for (const TableCase &c : kTables) {
        SCOPED_TRACE(c.name);
        KtDbSymbolTable *table = nullptr;
        EXPECT_EQ((db->*c.open)(table, KtDb::kForRead), Tavo::eNullObjectId);
        EXPECT_EQ(table, nullptr);
    }
    // Tables are placed one at a time, so a getter tied to the wrong id shows up. If the layer
    // getter read the text style id, that id would still be null at the layer's turn; if it read
    // the block id, the object would differ.
    for (const TableCase &c : kTables) {
        SCOPED_TRACE(c.name);
        KtDbObject *object = c.make();
        const KtDbObjectId id = place(object, c.store);
        EXPECT_EQ((db->*c.id)(), id);
        KtDbSymbolTable *table = nullptr;
        // This is an ASSERT because table is dereferenced next. Opening for write also proves that
        // place() left the object closed.
        ASSERT_EQ((db->*c.open)(table, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(table, object);
        EXPECT_TRUE(table->isWriteEnabled());
        EXPECT_EQ(table->close(), Tavo::eOk);
    }
}

TEST_F(DatabaseTablesFixture, TypedAccessRefusesATableOfAnotherKindAndClosesIt)
{
    // The layer table's object stands under the block table's id.
    const KtDbObjectId layers = place(new KtDbLayerTable, &KtDbHeaderVar::_setblockTable);
    // One object now stands under two header ids, so the same id has to fail as a block table and
    // succeed as a layer table.
    header()._setlayerTable(layers);

    KtDbBlockTable *blocks = nullptr;
    EXPECT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(blocks, nullptr);
    // The getter learns the class only after opening the object. Had it returned on the mismatch
    // without closing, this write open would be refused because of the leftover reader.
    EXPECT_TRUE(isClosed(layers));

    KtDbLayerTable *layerTable = nullptr;
    // No table is named in the call: the type of the pointer decides which header id is used.
    ASSERT_EQ(db->getSymbolTable(layerTable, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(layerTable->objectId(), layers);
    EXPECT_EQ(layerTable->close(), Tavo::eOk);

    // A plain object is no symbol table at all.
    place(new KtDbObject, &KtDbHeaderVar::_setviewTable);
    // The overload for the base class checks the class too, even though it accepts tables of
    // different kinds.
    KtDbSymbolTable *table = nullptr;
    EXPECT_EQ(db->getViewTable(table, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(isClosed(db->viewTableId()));
}

TEST_F(DatabaseTablesFixture, DictionariesWithoutIdsAnswerNullObjectId)
{
    using Getter = Tavo::ErrorStatus (KtDbDatabase::*)(KtDbDictionary *&, KtDb::OpenMode) const;
    const Getter getters[] = {
            &KtDbDatabase::getGroupDictionary,        &KtDbDatabase::getMLStyleDictionary,
            &KtDbDatabase::getMaterialDictionary,     &KtDbDatabase::getColorDictionary,
            &KtDbDatabase::getPlotSettingsDictionary, &KtDbDatabase::getTableStyleDictionary,
            &KtDbDatabase::getMLeaderStyleDictionary, &KtDbDatabase::getNamedObjectsDictionary,
            &KtDbDatabase::getScaleListDictionary,    &KtDbDatabase::getVisualStyleDictionary,
            &KtDbDatabase::getLayoutDictionary,       &KtDbDatabase::getDataLinkDictionary,
    };
    for (Getter get : getters) {
        // Starts from a non-null value so that the check for null proves the getter itself cleared
        // the pointer. The value is never dereferenced.
        KtDbDictionary *dict = reinterpret_cast<KtDbDictionary *>(0x1);
        EXPECT_EQ((db->*get)(dict, KtDb::kForRead), Tavo::eNullObjectId);
        EXPECT_EQ(dict, nullptr);
    }
    // This getter has an output type of its own and so cannot stand in the array above.
    KtDbDictionaryWithDefault *styles = nullptr;
    EXPECT_EQ(db->getPlotStyleNameDictionary(styles, KtDb::kForRead), Tavo::eNullObjectId);
}

TEST_F(DatabaseTablesFixture, DictionariesOpenByHeaderIdsWithTheirClassChecked)
{
    auto *groups = new KtDbDictionary;
    place(groups, &KtDbHeaderVar::_setgroupDictionary);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getGroupDictionary(dict, KtDb::kForRead), Tavo::eOk);
    // Comparing addresses shows that the getter gives out the placed object itself.
    EXPECT_EQ(dict, groups);
    (void)dict->close();

    // A plain dictionary is no dictionary with a default, and is closed again.
    const KtDbObjectId plain =
            place(new KtDbDictionary, &KtDbHeaderVar::_setplotStyleNameDictionary);
    KtDbDictionaryWithDefault *styles = nullptr;
    EXPECT_EQ(db->getPlotStyleNameDictionary(styles, KtDb::kForRead), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(styles, nullptr);
    EXPECT_TRUE(isClosed(plain));

    auto *withDefault = new KtDbDictionaryWithDefault;
    // Overwrites the plain dictionary's id in the header. The plain dictionary stays in the
    // database, but this getter no longer reaches it.
    place(withDefault, &KtDbHeaderVar::_setplotStyleNameDictionary);
    ASSERT_EQ(db->getPlotStyleNameDictionary(styles, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(styles, withDefault);
    (void)styles->close();

    // The class check also applies where an ordinary KtDbDictionary is expected, and a bare object
    // does not pass it.
    place(new KtDbObject, &KtDbHeaderVar::_setcolorDictionary);
    EXPECT_EQ(db->getColorDictionary(dict, KtDb::kForRead), Tavo::eNotThatKindOfClass);
}

TEST_F(DatabaseTablesFixture, NamedObjectEntriesAreFoundAndKeptInTheHeader)
{
    KtDbObjectId id;
    // Having no named-object dictionary is not an error: the status is eOk and the id is null. A
    // caller therefore has to test the id too, whereas a dictionary that lacks the key gives
    // eKeyNotFound, as seen below.
    EXPECT_EQ(db->getIdFromNamedObjectsDictionary(L"ACAD_LAYOUT", id), Tavo::eOk);
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(db->layoutDictionaryId().isNull());

    KtDbDictionary *nod = namedObjects();
    const KtDbObjectId layouts = enter(nod, L"ACAD_LAYOUT", new KtDbDictionary);
    const KtDbObjectId visual = enter(nod, L"ACAD_VISUALSTYLE", new KtDbDictionary);
    const KtDbObjectId scales = enter(nod, L"ACAD_SCALELIST", new KtDbDictionary);
    // A plain object stands in for the section manager, because looking up an id does not check
    // the class of what it leads to.
    const KtDbObjectId sections = enter(nod, L"ACAD_SECTION_MANAGER", new KtDbObject);
    // The lookups below open this dictionary themselves, so it has to be closed first.
    ASSERT_EQ(nod->close(), Tavo::eOk);

    EXPECT_EQ(db->getIdFromNamedObjectsDictionary(L"NO_SUCH_ENTRY", id), Tavo::eKeyNotFound);
    EXPECT_EQ(db->getIdFromNamedObjectsDictionary(L"", id), Tavo::eInvalidKey);
    // Keys match without regard to case: the entry was made as ACAD_LAYOUT.
    EXPECT_EQ(db->getIdFromNamedObjectsDictionary(L"acad_layout", id), Tavo::eOk);
    EXPECT_EQ(id, layouts);

    // The header lost the layout dictionary's id: it is found and kept.
    ASSERT_TRUE(header().layoutDictionary().isNull());
    // Asking for the id also writes it to the header, so this getter changes the database's state
    // when the header id is null.
    EXPECT_EQ(db->layoutDictionaryId(), layouts);
    EXPECT_EQ(header().layoutDictionary(), layouts);
    // A header id that is set wins over the named-object entry.
    header()._setlayoutDictionary(scales);
    // The scale list's id serves as a recognisable wrong value. Had the entry been consulted,
    // layouts would have come back.
    EXPECT_EQ(db->layoutDictionaryId(), scales);

    // The visual styles' entry is taken on every call.
    header()._setvisualStyleDicId(scales);
    EXPECT_EQ(db->visualStyleDictionaryId(), visual);
    // The scales id stored just before is gone from the header as well, which is the opposite of
    // the layout rule above.
    EXPECT_EQ(header().visualStyleDicId(), visual);

    // This test stored no scale list id in the header, so the answer comes from the named-object
    // entry.
    EXPECT_EQ(db->scaleListDictionaryId(), scales);
    EXPECT_EQ(db->getSectionManager(), sections);
    // No entries were made for these, and the missing keys come out as null ids and a null
    // manager.
    EXPECT_TRUE(db->getDetailViewStyleDictionaryId().isNull());
    EXPECT_TRUE(db->dataLinkDictionaryId().isNull());
    EXPECT_EQ(db->getDataLinkManager(), nullptr);

    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(db->getVisualStyleDictionary(dict, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(dict->objectId(), visual);
    (void)dict->close();
}

TEST_F(DatabaseTablesFixture, SectionManagerOpensOnlyAsOne)
{
    KtDbSectionManager *manager = nullptr;
    // With no named-object dictionary there is no id to open, so the typed getter reports
    // eNullObjectId and not a missing key.
    EXPECT_EQ(db->getSectionManager(manager, KtDb::kForRead), Tavo::eNullObjectId);
    EXPECT_EQ(manager, nullptr);

    KtDbDictionary *nod = namedObjects();
    const KtDbObjectId plain = enter(nod, L"ACAD_SECTION_MANAGER", new KtDbObject);
    ASSERT_EQ(nod->close(), Tavo::eOk);
    EXPECT_EQ(db->getSectionManager(manager, KtDb::kForWrite), Tavo::eNotThatKindOfClass);
    EXPECT_EQ(manager, nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, plain, KtDb::kForWrite), Tavo::eOk)
            << "the object that is no manager was closed again";
    (void)object->close();

    // The dictionary was closed after the first entry and has to be open for write again to take
    // another.
    ASSERT_EQ(ktdbOpenKtDbObject(object, db->namedObjectsDictionaryId(), KtDb::kForWrite),
              Tavo::eOk);
    // Entering under the same key makes it lead to the real manager from now on. The cast gives
    // the same object as a dictionary, so closing object below closes it.
    const KtDbObjectId sections =
            enter(KtDbDictionary::cast(object), L"ACAD_SECTION_MANAGER", new KtDbSectionManager);
    (void)object->close();
    ASSERT_EQ(db->getSectionManager(manager, KtDb::kForWrite), Tavo::eOk);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->objectId(), sections);
    EXPECT_TRUE(manager->isWriteEnabled());
    (void)manager->close();
}

TEST_F(DatabaseTablesFixture, LayerZeroAndStandardDimStyleAreLookedUpByName)
{
    EXPECT_TRUE(db->layerZero().isNull());
    KtDbObjectId id;
    EXPECT_EQ(db->getDimStyleStandardId(id), Tavo::eNullObjectId);
    KtArray<KtDbObjectId> recent;
    // One null id is put in beforehand, because a length of 0 afterwards would prove nothing about
    // a list that started empty.
    recent.append(KtDbObjectId());
    EXPECT_EQ(db->getDimRecentStyleList(recent), Tavo::eNullObjectId);
    EXPECT_EQ(recent.length(), 0);

    auto *layers = new KtDbLayerTable;
    KtDbObjectId layersId;
    // Added directly and not with place(), which would close the table before the record can be
    // added to it.
    ASSERT_EQ(db->addKtDbObject(layersId, layers), Tavo::eOk);
    header()._setlayerTable(layersId);
    auto *zero = new KtDbLayerTableRecord;
    ASSERT_EQ(zero->setName(L"0"), Tavo::eOk);
    KtDbObjectId zeroId;
    ASSERT_EQ(layers->add(zeroId, zero), Tavo::eOk);
    EXPECT_EQ(zero->ownerId(), layersId);
    (void)zero->close();
    // layerZero() has to open the table, which its writer prevents. The failure comes out as a
    // null id, so a caller cannot tell it from a missing layer.
    EXPECT_TRUE(db->layerZero().isNull()) << "the table is still open for write";
    (void)layers->close();
    EXPECT_EQ(db->layerZero(), zeroId);

    place(new KtDbDimStyleTable, &KtDbHeaderVar::_setdimStyleTable);
    // The table exists now but is empty, so the answer changes from eNullObjectId to eKeyNotFound.
    // The recent list treats an empty table as success with nothing in it.
    EXPECT_EQ(db->getDimStyleStandardId(id), Tavo::eKeyNotFound);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(db->getDimRecentStyleList(recent), Tavo::eOk);
    EXPECT_EQ(recent.length(), 0);
}

TEST_F(DatabaseTablesFixture, OwnersAddedWithEntitiesBringThemIntoTheDatabase)
{
    auto *record = new KtDbBlockTableRecord;
    auto *line = new KtDbLine;
    // The record is in no database yet. It keeps the line itself, and the line gets its id when
    // the record is added.
    ASSERT_EQ(record->appendKtDbEntity(line), Tavo::eOk);
    auto *polyline = new KtDb2dPolyline;
    auto *vertex = new KtDb2dVertex;
    ASSERT_EQ(polyline->appendVertex(vertex), Tavo::eOk);

    KtDbObjectId recordId;
    ASSERT_EQ(db->addKtDbObject(recordId, record), Tavo::eOk);
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);

    // Joined on addition, before either owner is closed.
    EXPECT_FALSE(line->objectId().isNull());
    EXPECT_EQ(line->ownerId(), recordId);
    EXPECT_FALSE(vertex->objectId().isNull());
    EXPECT_EQ(vertex->ownerId(), polylineId);
    auto *chainOwner =
            dynamic_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
    ASSERT_NE(chainOwner, nullptr);
    // The sequence end came with the addition: the test appended a vertex and nothing else.
    EXPECT_FALSE(chainOwner->chain().seqEndId().isNull());

    // A polyline without vertices gets no sequence end.
    auto *empty = new KtDb2dPolyline;
    place(empty);
    EXPECT_TRUE(dynamic_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(empty))
                        ->chain()
                        .seqEndId()
                        .isNull());
    EXPECT_EQ(polyline->close(), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
}

TEST_F(DatabaseTablesFixture, SubEntityIteratorsFollowTheOwnersClass)
{
    auto *record = new KtDbBlockTableRecord;
    ASSERT_EQ(record->appendKtDbEntity(new KtDbLine), Tavo::eOk);
    auto *polyline = new KtDb2dPolyline;
    // Two vertices against the record's one line, so that a count taken from the wrong list would
    // not match.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(polyline->appendVertex(new KtDb2dVertex), Tavo::eOk);
    auto *line = new KtDbLine;
    place(record);
    place(polyline);
    place(line);

    // Walked forwards, and backwards from the end, over the owner's own list.
    const auto count = [](KtDbObject *owner, bool atBeginning) {
        KtDbObjectIterator *it = KtDbSystemInternals::newKtDbObjectIterator(
                KtDbSystemInternals::getImpObject(owner), atBeginning, true, false);
        // No iterator gives -1, which keeps an owner without a list apart from one whose list is
        // empty and counts 0.
        if (!it)
            return -1;
        int n = 0;
        // The first argument of step() asks for a backward step, hence the negation. A walk that
        // starts at the end has to go backwards to meet both vertices.
        for (; !it->done(); it->step(!atBeginning, true))
            ++n;
        delete it;
        return n;
    };
    EXPECT_EQ(count(record, true), 1);
    EXPECT_EQ(count(polyline, true), 2);
    EXPECT_EQ(count(polyline, false), 2);
    // A line owns no sub-entities, so it gets no iterator at all.
    EXPECT_EQ(count(line, true), -1);
}

TEST_F(DatabaseTablesFixture, NewRegAppAddsEachNameOnce)
{
    EXPECT_FALSE(db->newRegApp(L"PVAPP")) << "no regapp table";
    const KtDbObjectId tableId = place(new KtDbRegAppTable, &KtDbHeaderVar::_setregAppTable);

    // True means that a record was added. A name already present gives false, just as a failure
    // does, and names match without regard to case.
    EXPECT_TRUE(db->newRegApp(L"PVAPP"));
    EXPECT_FALSE(db->newRegApp(L"pvapp"));
    EXPECT_FALSE(db->newRegApp(L"")) << "a nameless record is not added";

    KtDbRegAppTable *table = nullptr;
    ASSERT_EQ(db->getRegAppTable(table, KtDb::kForRead), Tavo::eOk);
    // Of the three calls after the table was placed just the first left a record.
    EXPECT_EQ(table->numRecords(), 1);
    KtDbObjectId recordId;
    EXPECT_EQ(table->getAt(L"PVAPP", recordId), Tavo::eOk);
    (void)table->close();
    // newRegApp() has to close both the record it adds and the table, or these write opens would
    // be refused.
    EXPECT_TRUE(isClosed(recordId));
    EXPECT_TRUE(isClosed(tableId));

    // A table someone holds open for read does not open for write.
    ASSERT_EQ(db->getRegAppTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(db->newRegApp(L"OTHER"));
    (void)table->close();
}

TEST_F(DatabaseTablesFixture, ClassMapGivesNumbersAndDxfNamesOfKnownClasses)
{
    ASSERT_NE(db->getClassMap(), nullptr);
    EXPECT_EQ(db->classId(KtDbDictionary::desc()), 42);
    EXPECT_STREQ(db->classDxfName(KtDbDictionary::desc()), L"DICTIONARY");
    // A null class gets 0xFFFF as its number and a null name, so a caller has to compare with
    // 0xFFFF and not with 0.
    EXPECT_EQ(db->classId(nullptr), 0xFFFF);
    EXPECT_EQ(db->classDxfName(nullptr), nullptr);
}

TEST_F(DatabaseTablesFixture, PaperSpaceViewportIsTheSecondViewportHeadersEntity)
{
    EXPECT_TRUE(db->paperSpaceVportId().isNull()) << "no VX table";
    auto *table = new KtDbVXTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
    header()._setvxTable(tableId);

    // Plain objects are enough here, because the records keep just the ids of their viewport
    // entities.
    const KtDbObjectId modelViewport = place(new KtDbObject);
    const KtDbObjectId paperViewport = place(new KtDbObject);
    for (const KtDbObjectId &entity : {modelViewport, paperViewport}) {
        auto *record = new KtDbVXTableRecord;
        ASSERT_EQ(record->setName(entity == modelViewport ? L"*Active" : L"*Paper"), Tavo::eOk);
        record->setViewportEntityId(entity);
        ASSERT_EQ(table->add(record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        // The lookup opens the table, so the table was closed first. After the first pass there is
        // one record and the answer is null; after the second there are two and the answer is
        // paperViewport.
        EXPECT_EQ(db->paperSpaceVportId(), entity == modelViewport ? KtDbObjectId() : entity);
        // Opens the table again for the next pass. The last pass leaves it open too, which the
        // close after the loop settles.
        ASSERT_EQ(db->getVXTable(table, KtDb::kForWrite), Tavo::eOk);
    }
    (void)table->close();

    // With TILEMODE on the current space is model space.
    ASSERT_TRUE(db->tilemode());
    EXPECT_TRUE(db->currentSpaceId().isNull());
    // The id is given out as the header holds it, without a look at the object's class, so a plain
    // object will do.
    const KtDbObjectId modelSpace = place(new KtDbObject, &KtDbHeaderVar::_setmodelSpace);
    EXPECT_EQ(db->currentSpaceId(), modelSpace);
}
