// Annotation-scale collections, context data records, an object's context data manager and the
// object-context extensions.

#include "KtDbObjectContext.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotationScaleCollectionImp.h"
#include "KtDbDictionary.h"
#include "KtDbImpAnnotationScale.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbMText.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a new database in place of the one the base fixture made, so names such as
// T 1:2 can be used again in test after test. The member standard holds the number of entries in
// the scale list right after creation. Tests compare against standard plus what they added
// themselves, and so do not depend on how many scales a new drawing brings along.
class ObjectContextTest : public PvXrecDbTest
{
protected:
    void SetUp() override
    {
        PvXrecDbTest::SetUp();
        // gtest makes a new fixture object for each test, but class registration lasts for the
        // whole process. The function-local static outlives the fixture and keeps the block from
        // running twice.
        static bool registered = false;
        if (!registered) {
            (void)KtDbScale::rxInit();
            (void)KtDbText::rxInit();
            (void)KtDbMText::rxInit();
            (void)KtDbObjectContext::rxInit();
            (void)KtDbAnnotationScale::rxInit();
            (void)KtDbAnnotationScaleView::rxInit();
            (void)KtDbObjectContextData::rxInit();
            (void)KtDbAnnotScaleObjectContextData::rxInit();
            (void)KtDbTextObjectContextData::rxInit();
            (void)KtDbMTextObjectContextData::rxInit();
            ktdbRxInitObjectContextExtensions();
            // Order matters here: the rxInit calls come first, then the hierarchy is built from
            // the classes they registered, and the object extensions are attached to those classes
            // last.
            ktrxBuildClassHierarchy();
            ktdbAddObjectContextExtensions();
            ktdbInstallCloneFilers(true);
            registered = true;
        }
        // A drawing with its default contents: the standard scales are in its list.
        delete db;
        db = new KtDbDatabase(true, true);
        listId = KtDbImpDatabase::of(db)->scaleListDictionaryId(true);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // list id.
        ASSERT_FALSE(listId.isNull());
        standard = scaleCount();
    }

    KtDbObjectContextCollection *collection(const wchar_t *name)
    {
        return db->objectContextManager()->contextCollection(name);
    }

    // Counts the entries of the scale dictionary without looking at their class. The dictionary is
    // closed before the return, because the calls under test open the same list themselves. The
    // status is checked with EXPECT, since the ASSERT macros work only in functions that return
    // void.
    int scaleCount()
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, listId, KtDb::kForRead), Tavo::eOk);
        const int count = KtDbDictionary::cast(object)->numEntries();
        (void)object->close();
        return count;
    }

    /// A scale of that name and ratio added through the annotation-scale collection.
    KtDbAnnotationScale *addScale(const wchar_t *name, double paper, double drawing)
    {
        auto *scale = new KtDbAnnotationScale;
        scale->setName(name);
        EXPECT_EQ(KtDbImpAnnotationScale::of(scale)->setPaperUnits(paper), Tavo::eOk);
        EXPECT_EQ(KtDbImpAnnotationScale::of(scale)->setDrawingUnits(drawing), Tavo::eOk);
        // Name and units are set before this call because the collection files a SCALE from them.
        // The collection keeps this very object and not a copy, as getContext later hands back the
        // same pointer. Callers may therefore read from the returned scale but must not delete it.
        EXPECT_EQ(collection(L"ACDB_ANNOTATIONSCALES")->addContext(scale), Tavo::eOk);
        return scale;
    }

    KtDbObjectId listId;
    int standard = 0;
};

// Follows a scale from filing to erasure and shows that both collections feed one scale list. One
// scale added through each of them brings the count to standard + 2, although the two collections
// accept different context classes.
TEST_F(ObjectContextTest, CollectionsOfTheDatabaseFileScalesAndTakeThemOutAgain)
{
    KtDbObjectContextCollection *scales = collection(L"ACDB_ANNOTATIONSCALES");
    KtDbObjectContextCollection *views = collection(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
    ASSERT_NE(scales, nullptr);
    ASSERT_NE(views, nullptr);
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    EXPECT_EQ(scaleCount(), standard + 1);
    EXPECT_FALSE(half->scaleId().isNull());
    EXPECT_EQ(scales->getContext(L"T 1:2"), half);

    // A name held already: eOk and no second SCALE.
    KtDbAnnotationScale again;
    // This object lives on the stack, so the call below relies on the collection not taking over a
    // context whose name it already holds.
    again.setName(L"T 1:2");
    EXPECT_EQ(scales->addContext(&again), Tavo::eOk);
    EXPECT_EQ(scaleCount(), standard + 1);

    // The viewport collection wants its own kind of context.
    KtDbAnnotationScale plain;
    // The refusal is about the class and not the name: T 1:4 is still free, and the view made
    // below goes in under it. A refused context stays with the caller, which is why a stack object
    // will do here too.
    plain.setName(L"T 1:4");
    EXPECT_EQ(views->addContext(&plain), Tavo::eInvalidInput);
    auto *view = new KtDbAnnotationScaleView;
    view->setName(L"T 1:4");
    EXPECT_EQ(views->addContext(view), Tavo::eOk);
    EXPECT_TRUE(views->hasContext(L"T 1:4"));
    EXPECT_EQ(scaleCount(), standard + 2);

    // The id is copied out before the removal, because the context object must not be used once
    // the collection has let it go. The id can still be asked whether its object is erased.
    const KtDbObjectId halfId = half->scaleId();
    EXPECT_EQ(scales->removeContext(L"T 1:2"), Tavo::eOk);
    EXPECT_FALSE(scales->hasContext(L"T 1:2"));
    EXPECT_TRUE(halfId.isErased());
    // A second removal finds no entry and says so, which lets a caller tell a removal that took
    // place from one that had nothing to do.
    EXPECT_EQ(scales->removeContext(L"T 1:2"), Tavo::eKeyNotFound);
}

// Writes one record three times, for versions 27, 29 and 27 again, and reads the class version
// from the first 70 group: 3, 4, then 3. The number has to follow the target of each write and
// must not be remembered from the one before.
TEST_F(ObjectContextTest, RecordsWriteTheirClassVersionForTheTargetVersion)
{
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    auto *resident = new KtDbTextObjectContextData;
    ASSERT_EQ(db->addKtDbObject(resident), Tavo::eOk);
    KtDbTextObjectContextData &record = *resident;
    record.setContext(half);
    record.setPositionInEcs(KtGePoint2d(1, 2));

    PvXrecDxfRecorder r2007(KtDb::KtDbDwgVersion(27));
    ASSERT_EQ(record.dxfOutFields(&r2007), Tavo::eOk);
    // Codes are collected in the order of writing, so the comparison below pins the sequence as
    // well as the set. The filter leaves out 330 and whatever lies below 50. What remains falls
    // into two runs, each opened by a 100: first 70 and 290, then 340, 70 and 50.
    std::vector<short> codes;
    for (const PvXrecGroup &group : r2007.groups)
        if ((group.code >= 50 && group.code != 330) || group.code == 70)
            codes.push_back(group.code);
    // (Points 10 and 11 fall below the codes kept here.)
    EXPECT_EQ(codes, (std::vector<short>{100, 70, 290, 100, 340, 70, 50}));
    // The record writes two 70 groups and the class version is the first. Without the break the
    // loop would also test the second one, which belongs to the later run and has another meaning.
    for (const PvXrecGroup &group : r2007.groups)
        if (group.code == 70) {
            EXPECT_EQ(group.integer, 3);
            break;
        }
    // The scale is written as a reference: the 340 group carries the id of the SCALE object that
    // the context stands for.
    for (const PvXrecGroup &group : r2007.groups) {
        if (group.code == 340) {
            EXPECT_EQ(group.id, half->scaleId());
        }
    }

    PvXrecDxfRecorder r2010(KtDb::KtDbDwgVersion(29));
    ASSERT_EQ(record.dxfOutFields(&r2010), Tavo::eOk);
    for (const PvXrecGroup &group : r2010.groups)
        if (group.code == 70) {
            EXPECT_EQ(group.integer, 4);
            break;
        }
    // Raised to 4, the record still writes 3 for 2007.
    PvXrecDxfRecorder back(KtDb::KtDbDwgVersion(27));
    ASSERT_EQ(record.dxfOutFields(&back), Tavo::eOk);
    for (const PvXrecGroup &group : back.groups)
        if (group.code == 70) {
            EXPECT_EQ(group.integer, 3);
            break;
        }
    (void)resident->close();
}

// Sends the same record through a file filer and a copy filer. The value false given to
// setFileToExtensionDictionary comes back as false from the copy filer, but as true from the file
// filer. The default flag, the rotation and the context come through both.
TEST_F(ObjectContextTest, DwgFieldsCarryTheInMemoryFlagOnlyForOtherFilers)
{
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    for (int type : {int(KtDb::kFileFiler), int(KtDb::kCopyFiler)}) {
        SCOPED_TRACE(type);
        KtDbTextObjectContextData record;
        record.setContext(half);
        record.setIsDefault(true);
        record.setFileToExtensionDictionary(false);
        record.setRotation(0.5);
        PvXrecTestFiler filer(type);
        ASSERT_EQ(record.dwgOutContextData(&filer), Tavo::eOk);
        // The filer is both the target of the write and the source of the read, so it has to go
        // back to its start in between.
        filer.rewindForRead();
        KtDbTextObjectContextData read;
        ASSERT_EQ(read.dwgInContextData(&filer), Tavo::eOk);
        EXPECT_TRUE(read.isDefaultContextData());
        EXPECT_EQ(read.fileToExtensionDictionary(), type == int(KtDb::kFileFiler));
        EXPECT_DOUBLE_EQ(read.rotation(), 0.5);
        // The context resolves from the SCALE object named by the record.
        EXPECT_EQ(read.context(), half);
        // The ratio is paper units over drawing units, 1 / 2 = 0.5. It equals the rotation set
        // above by coincidence and is taken from the context. Starting from 0.0 makes a call that
        // stores nothing fail the check.
        double scale = 0.0;
        EXPECT_EQ(read.getScale(scale), Tavo::eOk);
        EXPECT_DOUBLE_EQ(scale, 0.5);
    }
    KtDbTextObjectContextData none;
    // A record without a context reports a null pointer and leaves the output alone: 7.0 goes in
    // and 7.0 comes out. Callers must look at the status before they use the value.
    double scale = 7.0;
    EXPECT_EQ(none.getScale(scale), Tavo::eNullObjectPointer);
    EXPECT_DOUBLE_EQ(scale, 7.0);
    EXPECT_FALSE(none.matchesContext(*half));
}

// Goes through the extension object, the way in for code that knows just the entity. Adding a
// context builds a record from the text as it stands, so position and rotation are set before the
// first addContext.
TEST_F(ObjectContextTest, TextGetsRecordsFromItsPlacementAndLosesThemAgain)
{
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    KtDbAnnotationScale *quarter = addScale(L"T 1:4", 1, 4);
    auto *text = new KtDbText;
    (void)text->setPosition(KtGePoint3d(3, 4, 0));
    (void)text->setRotation(0.25);
    ASSERT_EQ(db->addKtDbObject(text), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(text);
    ASSERT_NE(extension, nullptr);

    // The order of these two calls decides the default: the record for half comes first and gets
    // the flag, and the later checks depend on that.
    ASSERT_EQ(extension->addContext(text, *half), Tavo::eOk);
    ASSERT_EQ(extension->addContext(text, *quarter), Tavo::eOk);
    EXPECT_TRUE(extension->hasContext(text, *half));
    EXPECT_TRUE(extension->supportsCollection(text, L"ACDB_ANNOTATIONSCALES"));
    auto *record = KtDbTextObjectContextData::cast(extension->getContextData(text, *half));
    ASSERT_NE(record, nullptr);
    // The record keeps a 2D point in the text's own plane. With the normal left untouched, the
    // position (3, 4, 0) becomes (3, 4).
    EXPECT_TRUE(record->positionInEcs().isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_DOUBLE_EQ(record->rotation(), 0.25);
    // The first record is the default one, and passes the flag on when it goes.
    EXPECT_EQ(extension->getDefaultContextData(text, L"ACDB_ANNOTATIONSCALES"), record);
    EXPECT_EQ(extension->removeContext(text, *half), Tavo::eOk);
    EXPECT_FALSE(extension->hasContext(text, *half));
    EXPECT_EQ(extension->getDefaultContextData(text, L"ACDB_ANNOTATIONSCALES"),
              extension->getContextData(text, *quarter));
    EXPECT_EQ(extension->removeContext(text, *half), Tavo::eKeyNotFound);

    // Objects without records answer that nothing can be done.
    auto *mtext = new KtDbMText;
    ASSERT_EQ(db->addKtDbObject(mtext), Tavo::eOk);
    // An extension that is not null does not mean that records can be made. The MText has one and
    // still refuses addContext, so callers need to check the status of that call as well.
    KtDbObjectContextPE *mtextExtension = KtDbObjectContextPE::getObjectContextPE(mtext);
    ASSERT_NE(mtextExtension, nullptr);
    EXPECT_EQ(mtextExtension->addContext(mtext, *half), Tavo::eNotImplementedYet);
    // The attempt entered the collection in the text's own manager, which holds no record.
    EXPECT_EQ(mtextExtension->removeContext(mtext, *half), Tavo::eKeyNotFound);
    (void)mtext->close();
    (void)text->close();
}

// Uses three managers: an empty one with nothing to save, the text's own, which files two records,
// and a new one that loads them. Between save and load the dictionary gains a foreign entry and
// loses one scale, so the load has to keep an entry it does not understand and drop one it does.
TEST_F(ObjectContextTest, ManagerFilesItsRecordsAndLoadsThemBack)
{
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    KtDbAnnotationScale *quarter = addScale(L"T 1:4", 1, 4);
    auto *text = new KtDbText;
    ASSERT_EQ(db->addKtDbObject(text), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(text);
    ASSERT_EQ(extension->addContext(text, *half), Tavo::eOk);
    ASSERT_EQ(extension->addContext(text, *quarter), Tavo::eOk);

    KtDbObjectContextDataManager saved;
    // A manager that holds nothing answers eKeyNotFound instead of eOk, so an empty save can be
    // told from a real one.
    EXPECT_EQ(saved.saveToExtensionDictionary(text), Tavo::eKeyNotFound);
    KtDbObjectContextDataManager *manager =
            KtDbSystemInternals::getImpObject(text)->contextDataManager();
    ASSERT_EQ(manager->saveToExtensionDictionary(text), Tavo::eOk);
    KtDbContextDataSubManager *sub = manager->getSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_NE(sub, nullptr);
    // Saving stores the id of the filed record in its entry. A null id here would mean a record
    // that exists in memory but was not put into the dictionary.
    for (const auto &entry : sub->entries())
        EXPECT_FALSE(entry.second.recordId.isNull());

    // An object of another kind in the sub-dictionary (a proxy of an unknown record) stays.
    KtDbObject *object = nullptr;
    // The sub-dictionary is opened for write to take the foreign entry and closed again before the
    // load, which has to remove an entry from the same dictionary.
    ASSERT_EQ(ktdbOpenKtDbObject(object, sub->subDictionaryId(), KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId foreignId;
    auto *foreign = new KtDbXrecord;
    // The key beginning with * asks for an anonymous name that the dictionary makes up itself. The
    // test can't look the entry up by a fixed key later and searches for its id instead.
    ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"*", foreign, foreignId), Tavo::eOk);
    EXPECT_EQ(KtDbDictionary::cast(object)->numEntries(), 3);
    (void)foreign->close();
    (void)object->close();
    // A record whose scale went is dropped from the dictionary on load.
    ASSERT_EQ(collection(L"ACDB_ANNOTATIONSCALES")->removeContext(L"T 1:4"), Tavo::eOk);

    // A new manager starts without records, so whatever it holds after this call came from the
    // dictionary and not from memory.
    KtDbObjectContextDataManager loaded;
    ASSERT_EQ(loaded.updateFromExtensionDictionary(text), Tavo::eOk);
    KtDbContextDataSubManager *back = loaded.getSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDataCount(), 1);
    EXPECT_TRUE(back->hasContext(*half));
    ASSERT_EQ(ktdbOpenKtDbObject(object, back->subDictionaryId(), KtDb::kForRead), Tavo::eOk);
    const auto *subDictionary = KtDbDictionary::cast(object);
    // Two of the three entries are left: the record for half and the foreign Xrecord. The load
    // took out the record for quarter, whose scale was removed above.
    EXPECT_EQ(subDictionary->numEntries(), 2);
    KtDbObjectId found;
    bool foreignKept = false;
    std::unique_ptr<KtDbDictionaryIterator> it(subDictionary->newIterator());
    for (; !it->done(); it->next())
        foreignKept = foreignKept || it->objectId() == foreignId;
    EXPECT_TRUE(foreignKept);
    // The iterator refers to the dictionary, so it is released before the dictionary is closed.
    it.reset();
    (void)object->close();
    (void)text->close();
}

// The argument of removeAllContextData decides about the default record: false spares it, true
// takes it as well. Here the default is the record for half, because it was added first.
TEST_F(ObjectContextTest, RemovingAllButTheDefaultDropsTheOthersForGood)
{
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    KtDbAnnotationScale *quarter = addScale(L"T 1:4", 1, 4);
    auto *text = new KtDbText;
    ASSERT_EQ(db->addKtDbObject(text), Tavo::eOk);
    KtDbObjectContextPE *extension = KtDbObjectContextPE::getObjectContextPE(text);
    ASSERT_EQ(extension->addContext(text, *half), Tavo::eOk);
    ASSERT_EQ(extension->addContext(text, *quarter), Tavo::eOk);
    KtDbObjectContextDataManager *manager =
            KtDbSystemInternals::getImpObject(text)->contextDataManager();
    ASSERT_EQ(manager->saveToExtensionDictionary(text), Tavo::eOk);
    KtDbContextDataSubManager *sub = manager->getSubManager(L"ACDB_ANNOTATIONSCALES");
    // The last entry is the record added second, the one for quarter. Its id is copied now because
    // the removal drops the entry that holds it.
    const KtDbObjectId quarterRecord = sub->entries().rbegin()->second.recordId;

    // The filed record is erased by this call itself and does not wait for the next save, as the
    // check on its id shows before anything is saved again.
    sub->removeAllContextData(false);
    EXPECT_EQ(sub->getDataCount(), 1);
    EXPECT_TRUE(sub->hasContext(*half));
    EXPECT_TRUE(quarterRecord.isErased());
    // The next save files nothing again.
    ASSERT_EQ(manager->saveToExtensionDictionary(text), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, sub->subDictionaryId(), KtDb::kForRead), Tavo::eOk);
    // One entry means that just the record for half is filed. Had the save brought back the record
    // for quarter, there would be two.
    EXPECT_EQ(KtDbDictionary::cast(object)->numEntries(), 1);
    (void)object->close();

    sub->removeAllContextData(true);
    EXPECT_EQ(sub->getDataCount(), 0);
    (void)text->close();
}

// First reads a stream written by hand that names an unregistered record class, and then a stream
// written by a real manager. The first must fail with a status and not pass over the record, while
// the second must give back an equal record.
TEST_F(ObjectContextTest, DwgFormOfAnUnknownRecordClassFailsTheRead)
{
    // The values are written in the order in which dwgInFields takes them. A change in that order
    // or in their types would make the read fail for another reason than the class name.
    PvXrecTestFiler filer(KtDb::kFileFiler);
    (void)filer.writeHardPointerId(KtDbObjectId());
    (void)filer.writeInt32(1);
    (void)filer.writeString(KtString(L"ACDB_ANNOTATIONSCALES"));
    (void)filer.writeHardPointerId(KtDbObjectId());
    (void)filer.writeInt32(1);
    (void)filer.writeHardPointerId(KtDbObjectId());
    (void)filer.writeString(KtString(L"AcDbNoSuchContextData"));
    (void)filer.writeInt16(3);
    filer.rewindForRead();
    KtDbObjectContextDataManager manager;
    EXPECT_EQ(manager.dwgInFields(nullptr, nullptr, &filer), Tavo::eDwgObjectImproperlyRead);

    // A known class reads its fields and becomes the entry's record.
    KtDbAnnotationScale *half = addScale(L"T 1:2", 1, 2);
    KtDbObjectContextDataManager source;
    auto *sub = new KtDbContextDataSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_EQ(source.addSubManager(sub), Tavo::eOk);
    // Sub-managers are keyed by collection name, so a second one under a held name is refused. One
    // manager has at most one for each collection.
    EXPECT_EQ(source.addSubManager(sub), Tavo::eDuplicateKey);
    auto *record = new KtDbTextObjectContextData;
    record->setContext(half);
    record->setRotation(2.0);
    // From here on the record is reached through sub, and sub through source. The test deletes
    // neither of them itself.
    sub->addContextData(record);
    PvXrecTestFiler out(KtDb::kFileFiler);
    ASSERT_EQ(source.dwgOutFields(&out), Tavo::eOk);
    out.rewindForRead();
    KtDbObjectContextDataManager read;
    ASSERT_EQ(read.dwgInFields(nullptr, nullptr, &out), Tavo::eOk);
    KtDbContextDataSubManager *readSub = read.getSubManager(L"ACDB_ANNOTATIONSCALES");
    ASSERT_NE(readSub, nullptr);
    // The count is asserted before begin() is followed, since an empty set of entries has no first
    // one to read.
    ASSERT_EQ(readSub->getDataCount(), 1);
    auto *readRecord = KtDbTextObjectContextData::cast(readSub->entries().begin()->second.record);
    ASSERT_NE(readRecord, nullptr);
    EXPECT_DOUBLE_EQ(readRecord->rotation(), 2.0);
}

} // namespace
