// The context data records of each kind, the registry of context collections, the filling of the
// run-time annotation scales and the walk over a collection.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbFcf.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbLeader.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMText.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtGeMatrix3d.h"
#include "KtRxDictionary.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <memory>

namespace {

void ctxKindTestAppName(const KtRxClass *, wchar_t *&, int) {}

class ContextKindTest : public PvXrecDbTest
{
protected:
    void SetUp() override
    {
        PvXrecDbTest::SetUp();
        static bool registered = false;
        if (!registered) {
            (void)KtDbScale::rxInit();
            (void)KtDbText::rxInit();
            (void)KtDbMText::rxInit();
            (void)KtDbBlockReference::rxInit();
            (void)KtDbFcf::rxInit();
            (void)KtDbMInsertBlock::rxInit();
            (void)KtDbObjectContext::rxInit();
            (void)KtDbAnnotationScale::rxInit();
            (void)KtDbAnnotationScaleView::rxInit();
            (void)KtDbObjectContextData::rxInit();
            (void)KtDbAnnotScaleObjectContextData::rxInit();
            (void)KtDbTextObjectContextData::rxInit();
            (void)KtDbMTextObjectContextData::rxInit();
            (void)KtDbMTextAttributeObjectContextData::rxInit();
            // Not registered by the library's start-up; filing wants its class.
            (void)KtDbDimensionObjectContextData::rxInit();
            (void)KtDbObjectContextManager::rxInit();
            ktdbRxInitObjectContextExtensions();
            ktrxBuildClassHierarchy();
            ktdbAddObjectContextExtensions();
            registered = true;
        }
        delete db;
        db = new KtDbDatabase(true, true);
        listId = KtDbImpDatabase::of(db)->scaleListDictionaryId(true);
        ASSERT_FALSE(listId.isNull());
    }

    KtDbObjectContextCollection *scales()
    {
        return db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALES");
    }

    /// A SCALE of that name and ratio put straight into the scale list.
    KtDbObjectId putScale(const wchar_t *name, double paper, double drawing)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForWrite), Tavo::eOk);
        auto *scale = new KtDbScale;
        scale->setScaleName(name);
        (void)scale->setPaperUnits(paper);
        (void)scale->setDrawingUnits(drawing);
        KtDbObjectId id;
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(L"*A", scale, id), Tavo::eOk);
        (void)scale->close();
        (void)object->close();
        return id;
    }

    /// A block table record of that name in the block table.
    KtDbObjectId putBlock(const wchar_t *name)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// The record read back through the real DXF input filer from what it wrote.
    template <class Record> Record *dxfRoundTrip(const Record &source)
    {
        PvXrecDxfRecorder out(KtDb::kDwgAC1027, 0, db);
        EXPECT_EQ(source.dxfOutFields(&out), Tavo::eOk);
        PvXrecDxfObjects in(db, out.asDxfText());
        auto *read = static_cast<Record *>(added(new Record));
        EXPECT_EQ(read->dxfIn(in.filer.get()), Tavo::eOk);
        return read;
    }

    KtDbObjectId listId;
};

template <class Imp> Imp *ctxKindImp(KtDbObject *record)
{
    return static_cast<Imp *>(KtDbSystemInternals::getImpObject(record));
}

TEST_F(ContextKindTest, ClassesRegisterWithAnApplicationNameCallback)
{
    // Registered already: the class stands as it was.
    KtRxClass *text = KtDbTextObjectContextData::desc();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(KtDbTextObjectContextData::rxInit(&ctxKindTestAppName), text);
    EXPECT_EQ(text->appNameCallbackPtr(), nullptr);
    EXPECT_EQ(KtDbObjectContextManager::rxInit(&ctxKindTestAppName),
              KtDbObjectContextManager::desc());
    EXPECT_EQ(KtDbObjectContextTextPE::rxInit(&ctxKindTestAppName),
              KtDbObjectContextTextPE::desc());

    // Registered afresh (in a process of its own): the callback and every registration value.
    EXPECT_EXIT(
            {
                auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
                (void)classes->remove(L"AcDbTextObjectContextData");
                KtRxClass *cls = KtDbTextObjectContextData::rxInit(&ctxKindTestAppName);
                int version = 0;
                int maintenance = -1;
                if (cls)
                    cls->getClassVersion(version, maintenance);
                const bool ok =
                        cls && cls == KtDbTextObjectContextData::desc()
                        && cls->appNameCallbackPtr() == &ctxKindTestAppName
                        && cls->proxyFlags() == 1153 && version == 27 && maintenance == 0
                        && std::wcscmp(cls->dxfName(), L"ACDB_TEXTOBJECTCONTEXTDATA_CLASS") == 0
                        && std::wcscmp(cls->appName(), L"VuzoduDED Classes") == 0;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}

TEST_F(ContextKindTest, CollectionClassesAreLookedUpByNameAndNotRegistered)
{
    KtDbObjectContextCollection *views =
            db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(scales()->isA(), nullptr);
    EXPECT_EQ(views->isA(), nullptr);
    std::unique_ptr<KtDbObjectContextCollectionIterator> walk(scales()->newIterator());
    std::unique_ptr<KtDbObjectContextCollectionIterator> viewWalk(views->newIterator());
    EXPECT_EQ(walk->isA(), nullptr);
    EXPECT_EQ(viewWalk->isA(), nullptr);
}

TEST_F(ContextKindTest, DimensionRecordFilesItsBlockFlagsAndPlacement)
{
    const KtDbObjectId blockId = putBlock(L"T DIMBLK");

    struct Case
    {
        const char *what;
        KtDbObjectId block;
        bool nameWritten;
    };

    const KtDbObjectId erasedId = putBlock(L"T GONE");
    KtDbObject *erased = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(erased, erasedId, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(erased->erase(true), Tavo::eOk);
    (void)erased->close();
    for (const Case &c : {Case{"no block", KtDbObjectId(), false},
                          Case{"erased block", erasedId, false}, Case{"block", blockId, true}}) {
        SCOPED_TRACE(c.what);
        auto *record = static_cast<KtDbDimensionObjectContextData *>(
                added(new KtDbDimensionObjectContextData));
        record->setBlockIndex(c.block);
        PvXrecDxfRecorder out(KtDb::kDwgAC1027, 0, db);
        ASSERT_EQ(record->dxfOutFields(&out), Tavo::eOk);
        (void)record->close();
        int names = 0;
        for (const PvXrecGroup &group : out.groups)
            if (group.code == 2) {
                ++names;
                EXPECT_EQ(group.text, L"T DIMBLK");
            }
        EXPECT_EQ(names, c.nameWritten ? 1 : 0);
    }

    // The override bit of dimtofl follows its value; other setters leave the flags alone.
    auto &record = *static_cast<KtDbDimensionObjectContextData *>(
            added(new KtDbDimensionObjectContextData));
    record.setDimtofl(true);
    EXPECT_TRUE(record.hasOverride(0x01));
    record.setDimtix(true);
    record.setDimtofl(false);
    EXPECT_FALSE(record.hasOverride(0x01));
    record.setOverride(0x06, true);
    EXPECT_TRUE(record.hasOverride(0x04));
    EXPECT_FALSE(record.hasOverride(0x01));
    record.setBlockIndex(blockId);
    record.setTextLocation(KtGePoint2d(3.5, -2.25));
    record.setTextRotation(0.75);
    record.setDimatfit(2);
    record.setDimtmove(1);
    record.setDimsoxd(true);
    record.setArrowFirstIsFlipped(true);
    record.setDefTextLocation(true);

    KtDbDimensionObjectContextData *read = dxfRoundTrip(record);
    EXPECT_EQ(read->blockIndex(), blockId);
    EXPECT_TRUE(read->textLocation().isEqualTo(KtGePoint2d(3.5, -2.25)));
    EXPECT_DOUBLE_EQ(read->textRotation(), 0.75);
    EXPECT_EQ(read->dimatfit(), 2);
    EXPECT_EQ(read->dimtmove(), 1);
    EXPECT_TRUE(read->dimsoxd());
    EXPECT_TRUE(read->dimtix());
    EXPECT_FALSE(read->dimtofl());
    EXPECT_TRUE(read->getArrowFirstIsFlipped());
    EXPECT_FALSE(read->getArrowSecondIsFlipped());
    EXPECT_TRUE(read->defTextLocation());
    EXPECT_TRUE(read->hasOverride(0x06));
    EXPECT_FALSE(read->hasOverride(0x01));

    // A move carries the text location in its plane.
    read->transformBy(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)));
    EXPECT_TRUE(read->textLocation().isEqualTo(KtGePoint2d(4.5, -0.25)));
    (void)read->close();
    (void)record.close();
}

TEST_F(ContextKindTest, BlockReferenceRecordTakesItsPlacementFromThePlainReferenceOnly)
{
    auto *reference = new KtDbBlockReference;
    (void)reference->setPosition(KtGePoint3d(1, 2, 0));
    (void)reference->setRotation(0.5);
    (void)reference->setScaleFactors(KtGeScale3d(2, 3, 4));
    auto *multiple = new KtDbMInsertBlock;
    (void)multiple->setPosition(KtGePoint3d(7, 8, 0));

    KtDbBlkRefObjectContextData record;
    EXPECT_EQ(record.copyFrom(multiple), Tavo::eOk);
    EXPECT_TRUE(record.positionInEcs().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(record.copyFrom(reference), Tavo::eOk);
    EXPECT_TRUE(record.positionInEcs().isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_DOUBLE_EQ(record.rotation(), 0.5);
    EXPECT_DOUBLE_EQ(record.scaleFactors().sz, 4.0);

    PvXrecTestFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(record.dwgOutContextData(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbBlkRefObjectContextData back;
    ASSERT_EQ(back.dwgInContextData(&filer), Tavo::eOk);
    EXPECT_TRUE(back.positionInEcs().isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_DOUBLE_EQ(back.scaleFactors().sy, 3.0);
    delete multiple;
    delete reference;
}

TEST_F(ContextKindTest, MTextRecordKeepsOneHeightPerColumn)
{
    KtDbMTextObjectContextData record;
    auto *imp = ctxKindImp<KtDbMTextObjectContextDataImp>(&record);
    imp->m_columnType = 2;
    imp->m_columnCount = 3;
    imp->m_height = 5.0;
    imp->m_columnHeights.append(1.0);
    imp->m_columnHeights.append(2.0);
    imp->m_columnHeights.append(3.0);

    // DWG: exactly three heights, then whatever follows the record.
    PvXrecTestFiler filer(KtDb::kFileFiler);
    ASSERT_EQ(record.dwgOutContextData(&filer), Tavo::eOk);
    (void)filer.writeInt32(4711);
    filer.rewindForRead();
    KtDbMTextObjectContextData back;
    ASSERT_EQ(back.dwgInContextData(&filer), Tavo::eOk);
    int sentinel = 0;
    ASSERT_EQ(filer.readInt32(&sentinel), Tavo::eOk);
    EXPECT_EQ(sentinel, 4711);
    const auto &heights = ctxKindImp<KtDbMTextObjectContextDataImp>(&back)->m_columnHeights;
    ASSERT_EQ(heights.length(), 3);
    EXPECT_DOUBLE_EQ(heights[2], 3.0);

    // DXF with a single height: filled up with the record's height.
    PvXrecDxfObjects in(db, "0\nACDB_MTEXTOBJECTCONTEXTDATA_CLASS\n5\n7A\n"
                            "100\nAcDbObjectContextData\n70\n3\n290\n0\n"
                            "100\nAcDbAnnotScaleObjectContextData\n340\n0\n"
                            "70\n1\n41\n5.0\n71\n2\n72\n3\n44\n1.0\n45\n0.5\n73\n0\n74\n0\n"
                            "46\n1.5\n");
    auto *read = static_cast<KtDbMTextObjectContextData *>(added(new KtDbMTextObjectContextData));
    ASSERT_EQ(read->dxfIn(in.filer.get()), Tavo::eOk);
    const auto &filled = ctxKindImp<KtDbMTextObjectContextDataImp>(read)->m_columnHeights;
    ASSERT_EQ(filled.length(), 3);
    EXPECT_DOUBLE_EQ(filled[0], 1.5);
    EXPECT_DOUBLE_EQ(filled[1], 5.0);
    EXPECT_DOUBLE_EQ(filled[2], 5.0);
    (void)read->close();

    // Another class is refused.
    KtDbTextObjectContextData other;
    EXPECT_EQ(record.copyFrom(&other), Tavo::eWrongObjectType);
    EXPECT_EQ(record.copyFrom(nullptr), Tavo::eNullObjectPointer);
}

TEST_F(ContextKindTest, MTextAttributeRecordWritesItsEmbeddedRecordWhenItHasAContext)
{
    auto *eighth = new KtDbAnnotationScale;
    eighth->setName(L"T 1:8");
    (void)eighth->setDrawingUnits(8);
    ASSERT_EQ(scales()->addContext(eighth), Tavo::eOk);
    const KtDbObjectId scaleId = eighth->scaleId();

    auto &record = *static_cast<KtDbMTextAttributeObjectContextData *>(
            added(new KtDbMTextAttributeObjectContextData));
    record.setMTextObjectContextData(new KtDbMTextObjectContextData);
    // The embedded record has no context yet: false to DWG, but 290 true to DXF.
    PvXrecTestFiler bare(KtDb::kFileFiler);
    ASSERT_EQ(record.dwgOutContextData(&bare), Tavo::eOk);
    bare.rewindForRead();
    KtDbMTextAttributeObjectContextData noEmbedded;
    ASSERT_EQ(noEmbedded.dwgInContextData(&bare), Tavo::eOk);
    EXPECT_EQ(noEmbedded.getMTextObjectContextData(), nullptr);
    PvXrecDxfRecorder dxf(KtDb::kDwgAC1027, 0, db);
    ASSERT_EQ(record.dxfOutFields(&dxf), Tavo::eOk);
    bool flagged = false;
    for (const PvXrecGroup &group : dxf.groups)
        flagged = flagged || (group.code == 290 && group.integer == 1);
    EXPECT_TRUE(flagged);

    // With a context, twice the same embedded record.
    record.setContext(eighth);
    ASSERT_NE(record.getMTextObjectContextData()->context(), nullptr);
    PvXrecTestFiler first(KtDb::kFileFiler);
    PvXrecTestFiler second(KtDb::kFileFiler);
    ASSERT_EQ(record.dwgOutContextData(&first), Tavo::eOk);
    ASSERT_EQ(record.dwgOutContextData(&second), Tavo::eOk);
    EXPECT_EQ(first.tell(), second.tell());
    first.rewindForRead();
    KtDbMTextAttributeObjectContextData back;
    ASSERT_EQ(back.dwgInContextData(&first), Tavo::eOk);
    ASSERT_NE(back.getMTextObjectContextData(), nullptr);
    EXPECT_EQ(
            ctxKindImp<KtDbMTextObjectContextDataImp>(back.getMTextObjectContextData())->scaleId(),
            scaleId);
    (void)record.close();
}

TEST_F(ContextKindTest, FrameRecordMovesItsLocationAndDirection)
{
    KtDbFcfObjectContextData record;
    record.setLocation(KtGePoint3d(1, 1, 0));
    record.setHorizontal(KtGeVector3d(1, 0, 0));
    record.transformBy(KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kZAxis)
                       * KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0)));
    EXPECT_TRUE(record.location().isEqualTo(KtGePoint3d(-1, 2, 0)));
    EXPECT_TRUE(record.horizontal().isEqualTo(KtGeVector3d(0, 1, 0)));
    // Nothing is taken from objects that are no frame.
    KtDbText text;
    EXPECT_EQ(record.copyFrom(&text), Tavo::eOk);
    EXPECT_TRUE(record.location().isEqualTo(KtGePoint3d(-1, 2, 0)));

    // A frame gives its location and its direction.
    KtDbFcf frame(L"{\\Fgdt;j}%%v0.1", KtGePoint3d(3, 4, 5), KtGeVector3d::kZAxis,
                  KtGeVector3d(0, -1, 0));
    EXPECT_EQ(record.copyFrom(&frame), Tavo::eOk);
    EXPECT_TRUE(record.location().isEqualTo(KtGePoint3d(3, 4, 5)));
    EXPECT_TRUE(record.horizontal().isEqualTo(KtGeVector3d(0, -1, 0)));
}

TEST_F(ContextKindTest, AnnotationScalePartWithoutItsScaleIdIsABadSequence)
{
    PvXrecDxfObjects in(db, "0\nACDB_TEXTOBJECTCONTEXTDATA_CLASS\n5\n7B\n"
                            "100\nAcDbObjectContextData\n70\n3\n290\n1\n"
                            "100\nAcDbAnnotScaleObjectContextData\n70\n1\n");
    auto *read = static_cast<KtDbTextObjectContextData *>(added(new KtDbTextObjectContextData));
    EXPECT_EQ(read->dxfIn(in.filer.get()), Tavo::eBadDxfSequence);
    (void)read->close();
}

TEST_F(ContextKindTest, ManagerRegistersEachCollectionNameOnce)
{
    KtDbObjectContextManager manager;
    auto *first = KtDbAnnotationScaleCollection::createObject(db);
    auto *second = KtDbAnnotationScaleCollection::createObject(db);
    EXPECT_EQ(manager.registerContextCollection(L"", first), Tavo::eInvalidInput);
    EXPECT_EQ(manager.registerContextCollection(L"X", nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(manager.contextCollection(L"X"), nullptr);
    EXPECT_EQ(manager.registerContextCollection(L"X", first), Tavo::eOk);
    // A second one under the name stays with the caller.
    EXPECT_EQ(manager.registerContextCollection(L"X", second), Tavo::eOk);
    EXPECT_EQ(manager.contextCollection(L"X"), first);
    EXPECT_EQ(manager.unregisterContextCollection(L"Y"), Tavo::eKeyNotFound);
    EXPECT_EQ(manager.unregisterContextCollection(L"X"), Tavo::eOk);
    EXPECT_EQ(manager.contextCollection(L"X"), nullptr);
    delete first;
    EXPECT_EQ(manager.registerContextCollection(L"X", second), Tavo::eOk);
}

TEST_F(ContextKindTest, RuntimeScalesAreFilledOnceAndByFirstName)
{
    // An empty collection takes the list's scales, a name met twice once.
    const KtDbObjectId firstId = putScale(L"T twice", 1, 3);
    (void)putScale(L"T twice", 1, 5);
    auto *own = KtDbAnnotationScaleCollectionImp::getImpl(scales());
    auto *views = KtDbAnnotationScaleCollectionImp::getImpl(
            db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION"));
    for (auto *collection : {own, views}) {
        for (auto &entry : collection->m_contexts)
            delete entry.second;
        collection->m_contexts.clear();
    }
    ktdbInitializeRuntimeAnnotationCollection(listId);
    auto *twice = dynamic_cast<KtDbAnnotationScale *>(scales()->getContext(L"T twice"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->scaleId(), firstId);
    EXPECT_NE(dynamic_cast<KtDbAnnotationScaleView *>(views->m_contexts[L"T twice"]), nullptr);
    const std::size_t filled = own->m_contexts.size();
    EXPECT_GT(filled, std::size_t(1));

    // Not empty: nothing more, even with more scales in the list.
    (void)putScale(L"T later", 1, 7);
    ktdbInitializeRuntimeAnnotationCollection(listId);
    EXPECT_EQ(own->m_contexts.size(), filled);
    EXPECT_FALSE(scales()->hasContext(L"T later"));
}

TEST_F(ContextKindTest, CollectionWalksCopiesInNameOrderAndKeepsItsCurrentScale)
{
    auto *own = KtDbAnnotationScaleCollectionImp::getImpl(scales());
    for (auto &entry : own->m_contexts)
        delete entry.second;
    own->m_contexts.clear();
    for (const wchar_t *name : {L"1:2", L"1:1"}) {
        auto *scale = new KtDbAnnotationScale;
        scale->setName(name);
        ASSERT_TRUE(own->enterContext(scale));
    }
    std::unique_ptr<KtDbObjectContextCollectionIterator> it(scales()->newIterator());
    std::vector<std::wstring> names;
    for (; !it->done(); it->next()) {
        KtDbObjectContext *copy = nullptr;
        ASSERT_EQ(it->getContext(copy), Tavo::eOk);
        EXPECT_NE(copy, scales()->getContext(L"1:1"));
        KtString name;
        (void)copy->getName(name);
        names.push_back(name.kwszPtr());
        delete copy;
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"1:1", L"1:2"}));
    EXPECT_FALSE(it->next());
    KtDbObjectContext *atEnd = nullptr;
    ASSERT_EQ(it->getContext(atEnd), Tavo::eOk);
    KtString none;
    (void)atEnd->getName(none);
    EXPECT_TRUE(none.isEmpty());
    delete atEnd;

    KtDbAnnotationScale wanted;
    wanted.setName(L"1:2");
    ASSERT_EQ(scales()->setCurrentContext(&wanted), Tavo::eOk);
    EXPECT_EQ(scales()->currentContext(nullptr), scales()->getContext(L"1:2"));
    KtDbAnnotationScale missing;
    missing.setName(L"1:3");
    EXPECT_EQ(scales()->setCurrentContext(&missing), Tavo::eKeyNotFound);
    EXPECT_EQ(scales()->currentContext(nullptr), scales()->getContext(L"1:2"));
}

TEST_F(ContextKindTest, AddedContextGivesItsScaleObjectTheUnitsItAnswers)
{
    // A context standing for a SCALE answers that SCALE's units, not its own.
    const KtDbObjectId linked = putScale(L"T source", 1, 4);
    auto *context = new KtDbAnnotationScale;
    context->setName(L"T linked");
    context->setScaleId(linked);
    ASSERT_EQ(scales()->addContext(context), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, context->scaleId(), KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(context->scaleId(), linked);
    const auto *made = KtDbScale::cast(object);
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->drawingUnits(), 4.0);
    EXPECT_STREQ(made->scaleName(), L"T linked");
    EXPECT_FALSE(made->isTemporaryScale());
    (void)object->close();
}

TEST_F(ContextKindTest, ExtensionQueriesOnObjectsWithoutRecords)
{
    auto *mtext = new KtDbMText;
    ASSERT_EQ(db->addKtDbObject(mtext), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(mtext);
    ASSERT_NE(extension, nullptr);
    KtDbAnnotationScale *one = dynamic_cast<KtDbAnnotationScale *>(scales()->getContext(L"1:1"));
    ASSERT_NE(one, nullptr);
    // No manager (a leader makes none yet): nothing can be done.
    auto *leader = new KtDbLeader;
    ASSERT_EQ(db->addKtDbObject(leader), Tavo::eOk);
    KtDbObjectContextPE *leaderExtension = KtDbObjectContextPE::getObjectContextPE(leader);
    ASSERT_NE(leaderExtension, nullptr);
    EXPECT_EQ(leaderExtension->removeContext(leader, *one), Tavo::eNotImplementedYet);
    EXPECT_EQ(leaderExtension->setDefaultContext(leader, *one), Tavo::eNotImplementedYet);
    (void)leader->close();

    // With a manager (multiline text makes its own) but no record of its kind: the collection is
    // entered, no record made.
    ASSERT_NE(KtDbSystemInternals::getImpObject(mtext)->contextDataManager(), nullptr);
    EXPECT_EQ(extension->removeContext(mtext, *one), Tavo::eNotImplementedYet);
    EXPECT_EQ(extension->addContext(mtext, *one), Tavo::eNotImplementedYet);
    EXPECT_TRUE(extension->supportsCollection(mtext, L"ACDB_ANNOTATIONSCALES"));
    EXPECT_FALSE(extension->hasContext(mtext, *one));
    EXPECT_EQ(extension->removeContext(mtext, *one), Tavo::eKeyNotFound);
    EXPECT_EQ(extension->setDefaultContext(mtext, *one), Tavo::eOk);

    // Multiline text answers no current record, even when it holds records.
    KtDbObjectContextDataManager *manager =
            KtDbSystemInternals::getImpObject(mtext)->contextDataManager();
    auto *record = new KtDbMTextObjectContextData;
    record->setContext(one);
    record->setIsDefault(true);
    manager->getSubManager(L"ACDB_ANNOTATIONSCALES")->addContextData(record);
    EXPECT_EQ(extension->getDefaultContextData(mtext, L"ACDB_ANNOTATIONSCALES"), record);
    EXPECT_EQ(extension->getCurrentContextDataEx(mtext, L"ACDB_ANNOTATIONSCALES", false), nullptr);
    EXPECT_EQ(extension->getCurrentContextDataEx(nullptr, L"ACDB_ANNOTATIONSCALES", false),
              nullptr);
    (void)mtext->close();
}

} // namespace
