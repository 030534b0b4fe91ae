// The undo controller of the database over a small editor controller of one buffer: records of
// real objects and header variables undone and redone, and the replay's refusals of damaged
// records.

#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgNonObjectUndoFiler.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLongTransaction.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbRText.h"
#include "KtDbSpline.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTransactionManager.h"
#include "KtDbUndoControllerImp.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"
#include "TavoMemory.h"
#include "TavoUndo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// An object whose undo data does not play back while told so: reading its full state and
// replaying a partial record throw a status that says eOk, or the plain exception of a stream
// read past its end.
class PvUndoFailingObject : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvUndoFailingObject)
public:
    // With status the thrown PvErrorStatus carries eOk, so a handler that merely passes the thrown
    // status on would report a failed replay as a success. With plain there is no status given at
    // all, and the handler has to find one of its own.
    enum class Throw { nothing, status, plain };

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        // The throw comes before the base class reads, so on failure this method has taken nothing
        // from the filer and changed nothing in the object.
        fail();
        return KtDbObject::dwgInFields(filer);
    }

    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *filer, KtRxClass *cls) override
    {
        fail();
        return KtDbObject::applyPartialUndo(filer, cls);
    }

    // Shared by the whole class, so a test can arm it without holding the object. It has to go
    // back to nothing straight after the replay, or any later read of an object of this class
    // would throw as well.
    static Throw s_throw;

private:
    static void fail()
    {
        if (s_throw == Throw::status)
            throw PvErrorStatus(Tavo::eOk);
        if (s_throw == Throw::plain)
            throw PvException();
    }
};

PvUndoFailingObject::Throw PvUndoFailingObject::s_throw = PvUndoFailingObject::Throw::nothing;

namespace {
// The class definition below is given this function as its maker, so the class system can create
// an instance without knowing the C++ type.
KtRxObject *makePvUndoFailingObject()
{
    return new PvUndoFailingObject;
}
} // namespace

KTRX_DEFINE_CLASS(PvUndoFailingObject, KtDbObject, L"PvUndoFailingObject", L"AcDbObject", 25, 0, 0,
                  makePvUndoFailingObject, L"PV_UNDO_FAILING_OBJECT", L"PvUndoTests")

namespace {

// The editor's part reduced to one buffer: records go to the current buffer; a rollback walks
// a buffer's records backwards, replaying the two database kinds, while the replay's own
// records go to a second buffer, the redo data.
class PvTxnUndoController : public KtDbUndoControllerImp
{
public:
    explicit PvTxnUndoController(KtDbDatabase *db) : KtDbUndoControllerImp(db, nullptr) {}

    // A record is a 2-byte code, its payload and a 4-byte offset of the record's own start, which
    // is what makes the backward walk possible. A record of 20 bytes that starts at 4 ends at 24:
    // the int at 20 reads 4, the code is read at 4, and the payload is 24 - 4 - 6 = 14 bytes. The
    // walk stops at the first status that is not eOk, and an empty buffer gives eOk without
    // replaying anything. The records stay in their buffer, so the same buffer can be replayed
    // again.
    Tavo::ErrorStatus rollback(KtDbMemoryBlockBuffer &records, KtDbMemoryBlockBuffer &redo)
    {
        KtDbMemoryBlockBuffer *former = current;
        // What the replay itself records goes through currentUndoBuffer(), so this switch is what
        // turns an undo into redo data. The two arguments must be different buffers, otherwise the
        // replay would append to the records it is walking.
        current = &redo;
        Tavo::ErrorStatus es = Tavo::eOk;
        int end = records.length();
        while (es == Tavo::eOk && end > 0) {
            int start = -1;
            unsigned short code = 0;
            // Six bytes are the smallest record, a code and a trailer without payload. The bound
            // start <= end - 6 keeps size from going negative and makes end fall on each round, so
            // the loop ends even on damaged trailers. The position is left just behind the code,
            // where the payload begins.
            if (end < 6 || !records.setPosition(end - 4) || records.read(&start, 4) != Tavo::eOk
                || start < 0 || start > end - 6 || !records.setPosition(start)
                || records.read(&code, 2) != Tavo::eOk) {
                es = Tavo::eFilerError;
                break;
            }
            const int size = end - 4 - (start + 2);
            if (code == TavoUndo::kObjectRecord)
                es = _rollbackDatabaseData(&records, size);
            else if (code == TavoUndo::kNonObjectRecord)
                es = _rollbackDatabaseNonObjectData(&records, size);
            else
                es = Tavo::eFilerError;
            // The start of this record is the end of the one before it; 0 means the first record
            // has been replayed.
            end = start;
        }
        // Reached on failure too, because the loop leaves by break and not by return; later edits
        // record into the former buffer again.
        current = former;
        return es;
    }

    int undoStreamBufferOffset() const override { return 0; }

    void recordCommonStruct(unsigned long long, unsigned short, bool) override {}

    bool isNonDocumenController() const override { return false; }

    Tavo::ErrorStatus undoDatabase() override { return Tavo::eOk; }

    Tavo::ErrorStatus redoDatabase() override { return Tavo::eOk; }

    // Without a current buffer the offset is 0.
    int getCurOffset() override { return current ? current->position() : 0; }

    Tavo::ErrorStatus rollbackToOffset(int) override { return Tavo::eOk; }

    int getUndoFileName(wchar_t *, int) const override { return -1; }

    int getRedoFileName(wchar_t *, int) const override { return -1; }

    void subSetUndoControl(TavoUndo::eControl) override {}

    // Recorders reach the test's buffers through this method, which is why changing current is
    // enough to redirect them.
    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return current; }

    bool undoRecording() const override { return recordingAllowed; }

    // Bits gather here and nothing clears them, so a test can ask whether a kind of change was
    // ever reported but not how often.
    void setDocModifiedTypeBit(short bit) override { modifiedBits |= bit; }

    // Holds the records of ordinary edits from the start, since current points to it until a
    // rollback redirects it. Tests call rewind() on it to drop what their preparation recorded.
    KtDbMemoryBlockBuffer undo;
    KtDbMemoryBlockBuffer *current = &undo;
    bool recordingAllowed = true;
    short modifiedBits = 0;
};

using Bytes = std::vector<unsigned char>;

class UndoControllerTest : public PvEntityDatabaseTest
{
protected:
    /// With productServices the drawing numbers its classes, as a DWG file needs them.
    explicit UndoControllerTest(bool productServices = false)
        : PvEntityDatabaseTest(true, productServices)
    {}

    // The base class goes first because the controller needs its database. The host is installed
    // before the controller is made, and the former one is kept for TearDown.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        formerHost = s_pServices;
        s_pServices = &host;
        controller = std::make_unique<PvTxnUndoController>(db.get());
        // Making the controller is enough to attach it to the database. Without that link the
        // edits of the tests would not reach its buffer, so the tests stop here if it is missing.
        ASSERT_EQ(db->undoController(), controller.get());
        modelSpace = db->currentSpaceId();
    }

    // Runs in the reverse order of SetUp: the base class still finds the test's host while it
    // tears down. The former host must be back before the fixture goes, as host is a member and
    // the static pointer would outlive it.
    void TearDown() override
    {
        PvEntityDatabaseTest::TearDown();
        s_pServices = formerHost;
    }

    // The object's state as the bytes it files, so two states can be compared whole instead of
    // property by property. The last argument of the open admits erased objects, which the erase
    // tests rely on. The erased flag is not among the bytes and has to be checked with flag(). A
    // failed open gives an empty image and a failed expectation.
    static Bytes image(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, true), Tavo::eOk);
        if (!object)
            return {};
        KtDbDwgCopyFiler filer;
        EXPECT_EQ(object->dwgOut(&filer), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        const KtDbMemoryBlockBuffer &bytes = filer.buffer();
        // Copied out, as the buffer belongs to the filer and ends with it.
        return Bytes(bytes.data(), bytes.data() + bytes.length());
    }

    // Files the entity in the space that was current at SetUp and closes it, so that a test can
    // open it again by id. The append is recorded like any other change; a test that wants only a
    // later edit in the buffer has to rewind after this call.
    KtDbObjectId append(KtDbEntity *entity)
    {
        KtDbObject *space = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(space, modelSpace, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(space)->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        return id;
    }

    // The record joins the table before it gets its circle, and both are closed before the id is
    // returned, so the block can be named by an insert at once.
    KtDbObjectId addBlock(const wchar_t *name)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        auto *circle = new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
        EXPECT_EQ(record->appendKtDbEntity(circle), Tavo::eOk);
        EXPECT_EQ(circle->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbObject *table = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(table, db->layerTableId(), KtDb::kForWrite), Tavo::eOk);
        auto *layer = new KtDbLayerTableRecord;
        EXPECT_EQ(layer->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbLayerTable::cast(table)->add(id, layer), Tavo::eOk);
        EXPECT_EQ(layer->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    // One open, one edit, one close: whatever edit does falls into a single open of the object. If
    // the open fails, edit is not run. The erased objects that image() accepts are not opened
    // here.
    static void change(KtDbObjectId id, const std::function<void(KtDbObject *)> &edit)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        edit(object);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    /// Undoes every record of the undo buffer; the redo records go to redo.
    Tavo::ErrorStatus undoAll() { return controller->rollback(controller->undo, redo); }

    // Undoing wrote the redo records last change first, and the backward walk turns that round, so
    // the changes are made again in their first order. What this replay records goes to reredo,
    // which keeps it out of the buffer being read.
    Tavo::ErrorStatus redoAll() { return controller->rollback(redo, reredo); }

    static bool flag(KtDbObjectId id, std::uint32_t bit)
    {
        // Reads the flag from the stub without opening the object, so it works on erased and
        // unappended objects as well.
        return static_cast<KtDbStub *>(id)->isSet(bit);
    }

    // Declared ahead of the controller and therefore destroyed after it.
    PvDbTestHost host;
    KtDbHostApplicationServices *formerHost = nullptr;
    std::unique_ptr<PvTxnUndoController> controller;
    KtDbMemoryBlockBuffer redo;
    KtDbMemoryBlockBuffer reredo;
    KtDbObjectId modelSpace;
};

struct EntityKind
{
    // Names the case in failure traces, and the test also compares it to find the kinds that must
    // own further entities.
    const char *name;
    // Makes a new entity on each call, because each one is given to the database and changed
    // there; the next case needs an untouched one.
    std::function<KtDbEntity *()> make;
};

// block: the block an INSERT names.
std::vector<EntityKind> undoEntityKinds(KtDbObjectId block)
{
    return {
            {"LINE", [] { return new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0)); }},
            {"CIRCLE",
             [] { return new KtDbCircle(KtGePoint3d(3, 3, 0), KtGeVector3d::kZAxis, 2.5); }},
            {"ARC", [] { return new KtDbArc(KtGePoint3d(0, 1, 0), 4.0, 0.25, 2.0); }},
            {"ELLIPSE",
             [] {
                 return new KtDbEllipse(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis,
                                        KtGeVector3d(3, 0, 0), 0.5, 0.0, 6.283185307179586);
             }},
            {"LWPOLYLINE",
             [] {
                 auto *polyline = new KtDbPolyline;
                 (void)polyline->addVertexAt(0, KtGePoint2d(0, 0));
                 (void)polyline->addVertexAt(1, KtGePoint2d(5, 0), 0.5);
                 (void)polyline->addVertexAt(2, KtGePoint2d(5, 5));
                 return polyline;
             }},
            {"TEXT",
             [] {
                 auto *text = new KtDbText;
                 (void)text->setPosition(KtGePoint3d(2, 2, 0));
                 (void)text->setHeight(1.5);
                 (void)text->setTextString(L"undo me");
                 return text;
             }},
            {"SPLINE",
             [] {
                 KtArray<KtGePoint3d> fit;
                 fit.append(KtGePoint3d(0, 0, 0));
                 fit.append(KtGePoint3d(2, 3, 0));
                 fit.append(KtGePoint3d(5, 1, 0));
                 fit.append(KtGePoint3d(7, 4, 0));
                 return new KtDbSpline(fit);
             }},
            {"POLYLINE",
             [] {
                 KtArray<KtGePoint3d> points;
                 points.append(KtGePoint3d(0, 0, 0));
                 points.append(KtGePoint3d(4, 0, 0));
                 points.append(KtGePoint3d(4, 3, 0));
                 return new KtDb2dPolyline(KtDb::kSimplePoly2d, points);
             }},
            {"INSERT",
             [block] {
                 // The block id is captured by value, since the function is called after
                 // undoEntityKinds has returned. The attribute gives the insert something of its
                 // own to undo along with it.
                 auto *reference = new KtDbBlockReference(KtGePoint3d(3, 4, 0), block);
                 auto *attribute = new KtDbAttribute;
                 (void)attribute->setTextString(L"17");
                 (void)attribute->setPosition(KtGePoint3d(3, 5, 0));
                 (void)reference->appendAttribute(attribute);
                 return reference;
             }},
    };
}

// What an entity owns and files apart from itself: the vertices of a polyline, the attributes
// of an insert.
std::vector<KtDbObjectId> ownedEntities(KtDbObjectId id)
{
    std::vector<KtDbObjectId> owned;
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    if (!object)
        return owned;
    KtDbObjectIterator *it = nullptr;
    if (auto *polyline = KtDb2dPolyline::cast(object))
        it = polyline->vertexIterator();
    else if (auto *reference = KtDbBlockReference::cast(object))
        it = reference->attributeIterator();
    if (it) {
        for (it->start(); !it->done(); it->step())
            owned.push_back(it->objectId());
        // The iterator is the caller's to delete, and it goes while the object it walks is still
        // open.
        delete it;
    }
    EXPECT_EQ(object->close(), Tavo::eOk);
    return owned;
}

// Nine kinds times four edits, each on an entity of its own. The image before the edit must come
// back after undo and the image after it must come back after redo, including the owned entities,
// which are filed as objects apart.
TEST_F(UndoControllerTest, EntityChangesUndoneAndRedoneGiveTheImagesBeforeAndAfter)
{
    // Made before the loops, so the layer exists whenever an entity is moved to it and its
    // creation is dropped by the first rewind.
    const KtDbObjectId layer = addLayer(L"Walls");

    struct Change
    {
        const char *name;
        std::function<void(KtDbObject *)> edit;
    };

    const std::vector<Change> changes = {
            {"transformBy",
             [](KtDbObject *o) {
                 EXPECT_EQ(KtDbEntity::cast(o)->transformBy(
                                   KtGeMatrix3d::translation(KtGeVector3d(10, -3, 2))),
                           Tavo::eOk);
             }},
            {"setLayer",
             [layer](KtDbObject *o) {
                 EXPECT_EQ(KtDbEntity::cast(o)->setLayer(layer), Tavo::eOk);
             }},
            {"setColorIndex",
             [](KtDbObject *o) { EXPECT_EQ(KtDbEntity::cast(o)->setColorIndex(3), Tavo::eOk); }},
            {"erase", [](KtDbObject *o) { EXPECT_EQ(o->erase(), Tavo::eOk); }},
    };
    const KtDbObjectId block = addBlock(L"PART");
    for (const EntityKind &kind : undoEntityKinds(block)) {
        for (const Change &c : changes) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.name);
            const KtDbObjectId entityId = append(kind.make());
            const std::vector<KtDbObjectId> owned = ownedEntities(entityId);
            // Guards the two kinds that are here for their owned entities: with an empty list the
            // comparison would quietly cover the main entity alone.
            if (std::strcmp(kind.name, "POLYLINE") == 0 || std::strcmp(kind.name, "INSERT") == 0)
                ASSERT_FALSE(owned.empty());
            // The entity's image followed by those of what it owns.
            auto image = [&](KtDbObjectId) {
                Bytes all = UndoControllerTest::image(entityId);
                for (KtDbObjectId sub : owned) {
                    const Bytes part = UndoControllerTest::image(sub);
                    all.insert(all.end(), part.begin(), part.end());
                    all.push_back(flag(sub, KtDbStub::kErased) ? 1 : 0);
                }
                return all;
            };
            const KtDbObjectId id = entityId;
            // Drops the record of the append. Left in, it would be undone too, and the entity
            // would end up erased and unappended instead of in its former state.
            controller->undo.rewind();
            redo.rewind();
            reredo.rewind();
            const Bytes before = image(id);
            change(id, c.edit);
            const Bytes after = image(id);
            // The erase mark lives on the stub, not in the image.
            const bool erases = std::strcmp(c.name, "erase") == 0;
            if (!erases)
                ASSERT_NE(before, after);
            ASSERT_EQ(flag(id, KtDbStub::kErased), erases);
            ASSERT_GT(controller->undo.length(), 0);

            ASSERT_EQ(undoAll(), Tavo::eOk);
            EXPECT_EQ(image(id), before);
            EXPECT_FALSE(flag(id, KtDbStub::kErased));
            // An empty redo buffer would make redoAll() return eOk without doing anything, so the
            // length is checked first.
            ASSERT_GT(redo.length(), 0);
            ASSERT_EQ(redoAll(), Tavo::eOk);
            EXPECT_EQ(image(id), after);
            EXPECT_EQ(flag(id, KtDbStub::kErased), erases);
        }
    }
}

// Colour and lock are changed in one open, and undo has to bring back both. It shows that records
// of symbol tables go the same way as entities.
TEST_F(UndoControllerTest, LayerRecordChangeUndoneAndRedone)
{
    const KtDbObjectId layer = addLayer(L"Doors");
    controller->undo.rewind();
    const Bytes before = image(layer);
    change(layer, [](KtDbObject *o) {
        KtCmColor red;
        (void)red.setColorIndex(1);
        KtDbLayerTableRecord::cast(o)->setColor(red);
        KtDbLayerTableRecord::cast(o)->setIsLocked(true);
    });
    const Bytes after = image(layer);
    ASSERT_NE(before, after);
    ASSERT_EQ(undoAll(), Tavo::eOk);
    EXPECT_EQ(image(layer), before);
    ASSERT_EQ(redoAll(), Tavo::eOk);
    EXPECT_EQ(image(layer), after);
}

// A change of a long transaction's work set records only the mark of a partial change, which
// undoes without replaying anything: the work set is not filed.
TEST_F(UndoControllerTest, WorkSetChangesLeaveAPartialMarkThatUndoesCleanly)
{
    const KtDbObjectId block = addBlock(L"Door");
    const KtDbObjectId inPlace = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    const KtDbObjectId added = append(new KtDbLine(KtGePoint3d(2, 0, 0), KtGePoint3d(3, 1, 0)));
    auto *made = new KtDbLongTransaction;
    made->_setType(KtDbLongTransaction::kSameDb);
    made->_setOriginBlock(block);
    made->_setDestinationBlock(modelSpace);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, made), Tavo::eOk);
    KtDbIdMapping mapping;
    // The mapping is needed only while the work set is initialised. It is a local of the test, so
    // the object's pointer to it is cleared before the object is closed.
    made->_setActiveIdMap(&mapping);
    KtArray<KtDbObjectId> ids;
    ids.append(inPlace);
    ASSERT_EQ(made->_initWorkSet(KtArray<KtDbObjectId>(), ids), Tavo::eOk);
    made->_setActiveIdMap(nullptr);
    ASSERT_EQ(made->close(), Tavo::eOk);

    controller->undo.rewind();
    change(id, [&](KtDbObject *o) {
        EXPECT_EQ(static_cast<KtDbLongTransaction *>(o)->addToWorkSet(added), Tavo::eOk);
    });
    // A partial record names its class by the address of the class descriptor, so finding that
    // address among the recorded bytes proves the mark was made. The search goes byte by byte with
    // memcmp because the address need not lie at an aligned offset.
    const KtRxClass *marker = KtDbLongTransaction::desc();
    const unsigned char *bytes = controller->undo.data();
    const int length = controller->undo.length();
    bool marked = false;
    for (int i = 0; !marked && i + int(sizeof marker) <= length; ++i)
        marked = std::memcmp(bytes + i, &marker, sizeof marker) == 0;
    EXPECT_TRUE(marked);

    ASSERT_EQ(undoAll(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // The added object is still in the work set after a successful undo: the record held only the
    // mark, so the replay had nothing to take it out with.
    EXPECT_TRUE(static_cast<KtDbLongTransaction *>(object)->workSetHas(added));
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(UndoControllerTest, UndoneAppendLeavesTheObjectErasedAndUnappendedAndRedoRestoresIt)
{
    controller->undo.rewind();
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    ASSERT_GT(controller->undo.length(), 0);
    // Bit 1 is what the database reports through setDocModifiedTypeBit for a change of objects;
    // the header variable test finds 8 in the same field.
    EXPECT_EQ(controller->modifiedBits & 1, 1);

    ASSERT_EQ(undoAll(), Tavo::eOk);
    // Undoing an append does not free the stub: the id stays valid and carries both flags, which
    // is what lets the redo below bring the same object back under the same id.
    EXPECT_TRUE(flag(id, KtDbStub::kErased));
    EXPECT_TRUE(flag(id, KtDbStub::kUnappended));

    ASSERT_EQ(redoAll(), Tavo::eOk);
    EXPECT_FALSE(flag(id, KtDbStub::kErased));
    EXPECT_FALSE(flag(id, KtDbStub::kUnappended));
}

TEST_F(UndoControllerTest, UndoingTheAppendOfAnErasedObjectChangesNothing)
{
    controller->undo.rewind();
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    KtDbMemoryBlockBuffer appendRecord;
    // Keeps the append's records apart before the erase adds its own to the undo buffer. The copy
    // starts at offset 0 like the original, so the start offsets stored in the trailers still
    // hold.
    ASSERT_EQ(appendRecord.write(controller->undo.data(), controller->undo.length()), Tavo::eOk);
    change(id, [](KtDbObject *o) { EXPECT_EQ(o->erase(), Tavo::eOk); });
    const Bytes erased = image(id);
    // Replays the append alone, without first undoing the erase as a full undo would. The object
    // is already erased, so the replay succeeds but leaves it alone, and kUnappended stays clear.
    ASSERT_EQ(controller->rollback(appendRecord, redo), Tavo::eOk);
    EXPECT_EQ(image(id), erased);
    EXPECT_FALSE(flag(id, KtDbStub::kUnappended));
}

TEST_F(UndoControllerTest, LtscaleUndoneGivesItsFormerValueAndTellsTheHost)
{
    ASSERT_DOUBLE_EQ(db->ltscale(), 1.0);
    controller->undo.rewind();
    ASSERT_EQ(db->setLtscale(2.0), Tavo::eOk);
    ASSERT_GT(controller->undo.length(), 0);
    EXPECT_EQ(controller->modifiedBits & 8, 8);
    // Setting the variable may have told the host as well; clearing the list makes the count below
    // that of the undo alone.
    host.internal.sysvarChanges.clear();

    ASSERT_EQ(undoAll(), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->ltscale(), 1.0);
    // Exactly one notice is expected, with the variable's name and a true flag. The redo further
    // down is checked by value only.
    ASSERT_EQ(host.internal.sysvarChanges.size(), 1u);
    EXPECT_EQ(host.internal.sysvarChanges[0].first, L"LTSCALE");
    EXPECT_TRUE(host.internal.sysvarChanges[0].second);

    ASSERT_EQ(redoAll(), Tavo::eOk);
    EXPECT_DOUBLE_EQ(db->ltscale(), 2.0);
}

// Unerasing and moving in the same open gives one record with two sub-records. Undo has to replay
// both, so the line ends up with its old place as well as its erased flag.
TEST_F(UndoControllerTest, UneraseThenChangeChainReplaysTheImageThenErases)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)));
    change(id, [](KtDbObject *o) { EXPECT_EQ(o->erase(), Tavo::eOk); });
    const Bytes before = image(id);
    controller->undo.rewind();
    KtDbObject *object = nullptr;
    // The last argument admits the erased object; change() could not open it here.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true), Tavo::eOk);
    ASSERT_EQ(object->erase(false), Tavo::eOk);
    ASSERT_EQ(
            KtDbEntity::cast(object)->transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 5, 0))),
            Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Op code and stub, then 0x8008 at 0 with its trailer, then 0x8003 at 6.
    const unsigned char *record = controller->undo.data();
    ASSERT_GT(controller->undo.length(), 20);
    // The op code takes bytes 0 and 1 and the stub address 2 to 9, so the first sub-record's code
    // is at 10 and 11, low byte first: 08 80 reads as 0x8008. Its 4-byte trailer fills 12 to 15,
    // and the second code follows at 16 and 17.
    EXPECT_EQ(record[10], 0x08);
    EXPECT_EQ(record[11], 0x80);
    EXPECT_EQ(record[16], 0x03);
    EXPECT_EQ(record[17], 0x80);

    ASSERT_EQ(undoAll(), Tavo::eOk);
    EXPECT_TRUE(flag(id, KtDbStub::kErased));
    EXPECT_EQ(image(id), before);
}

// Records whose addresses do not lead where they claim are refused before anything follows
// them, and the object stays as it was.
TEST_F(UndoControllerTest, ReplayRefusesStubsAndClassesThatAreNotLive)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    controller->undo.rewind();
    change(id, [](KtDbObject *o) { EXPECT_EQ(KtDbEntity::cast(o)->setColorIndex(5), Tavo::eOk); });
    const Bytes changed = image(id);
    const Bytes record(controller->undo.data(),
                       controller->undo.data() + controller->undo.length());

    KtDbDatabase other(true, false);
    const KtDbObjectId foreign = other.layerTableId();
    // A readable address that belongs to neither a stub nor a class. It serves below for both
    // kinds of damage.
    long long notAStub[4] = {};
    // Four ways for an address to be wrong: null, memory that holds no stub, a live stub of
    // another database, and the right stub's address moved by one byte. The third shows that being
    // a stub is not enough; it must belong to the database being replayed.
    std::vector<const void *> stubs = {nullptr, notAStub, static_cast<KtDbStub *>(foreign),
                                       reinterpret_cast<const char *>(static_cast<KtDbStub *>(id))
                                               + 1};
    for (const void *stub : stubs) {
        KtDbMemoryBlockBuffer damaged;
        ASSERT_EQ(damaged.write(record.data(), static_cast<unsigned>(record.size())), Tavo::eOk);
        // The stub address follows the 2-byte op code. All else in the record stays intact, so the
        // refusal can only come from the address.
        std::memcpy(damaged.data() + 2, &stub, sizeof stub);
        EXPECT_EQ(controller->rollback(damaged, redo), Tavo::eFilerError);
        EXPECT_EQ(image(id), changed);
    }

    // A partial sub-record naming a class address that is not registered.
    KtDbDwgUndoFiler data(static_cast<KtDbStub *>(id), TavoUndo::kObjectRecord);
    // The recorder is filled by hand in this test, so the start of its first sub-record is set by
    // hand too.
    data.m_curSubRecordStart = 0;
    ASSERT_EQ(data.writeSubOpCode(TavoUndo::kPartial), Tavo::eOk);
    ASSERT_EQ(data.writeAddress(notAStub), Tavo::eOk);
    ASSERT_EQ(data.writeInt16(TavoUndo::kIdSwap), Tavo::eOk);
    KtDbMemoryBlockBuffer partial;
    const unsigned short op = TavoUndo::kObjectRecord;
    const void *stub = static_cast<KtDbStub *>(id);
    ASSERT_EQ(partial.write(&op, 2), Tavo::eOk);
    ASSERT_EQ(partial.write(&stub, 8), Tavo::eOk);
    // Given a buffer, flushOut adds only the collected data. The op code and stub before it and
    // the start offset after it are therefore written here, to make a whole record that rollback()
    // can walk.
    ASSERT_EQ(data.flushOut(&partial), Tavo::eOk);
    const int start = 0;
    ASSERT_EQ(partial.write(&start, 4), Tavo::eOk);
    EXPECT_EQ(controller->rollback(partial, redo), Tavo::eFilerError);
    EXPECT_EQ(image(id), changed);
}

TEST_F(UndoControllerTest, ReplayOfRecordsWhoseReadingThrowsStopsWithAStatus)
{
    // Classes are registered once for the process, while the test body may run again in it, for
    // instance when tests are repeated.
    static bool registered = false;
    if (!registered) {
        PvUndoFailingObject::rxInit();
        ktrxBuildClassHierarchy();
        registered = true;
    }
    KtDbObjectId id;
    auto *object = new PvUndoFailingObject;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // The full state the first change of an open records.
    controller->undo.rewind();
    // Nothing is changed; asking for write access is enough to have the full state recorded.
    change(id, [](KtDbObject *o) { o->assertWriteEnabled(); });
    const Bytes full(controller->undo.data(), controller->undo.data() + controller->undo.length());
    // A partial record of the object's own class.
    KtDbDwgUndoFiler data(static_cast<KtDbStub *>(id), TavoUndo::kObjectRecord);
    data.m_curSubRecordStart = 0;
    ASSERT_EQ(data.writeSubOpCode(TavoUndo::kPartial), Tavo::eOk);
    ASSERT_EQ(data.writeAddress(PvUndoFailingObject::desc()), Tavo::eOk);
    // Gives the partial record content after its class address, so that the replay has something
    // to hand to applyPartialUndo, where the object throws.
    ASSERT_EQ(data.writeInt16(1), Tavo::eOk);
    KtDbMemoryBlockBuffer partialBytes;
    const unsigned short op = TavoUndo::kObjectRecord;
    const void *stub = static_cast<KtDbStub *>(id);
    ASSERT_EQ(partialBytes.write(&op, 2), Tavo::eOk);
    ASSERT_EQ(partialBytes.write(&stub, 8), Tavo::eOk);
    ASSERT_EQ(data.flushOut(&partialBytes), Tavo::eOk);
    const int start = 0;
    ASSERT_EQ(partialBytes.write(&start, 4), Tavo::eOk);
    const Bytes partial(partialBytes.data(), partialBytes.data() + partialBytes.length());

    // Four runs: each of the two records is met by each of the two throws. The full state fails in
    // dwgInFields and the partial record in applyPartialUndo.
    for (const auto kind : {PvUndoFailingObject::Throw::status, PvUndoFailingObject::Throw::plain})
        for (const auto &record :
             {std::make_pair("full state", full), std::make_pair("partial", partial)}) {
            SCOPED_TRACE(testing::Message()
                         << record.first
                         << (kind == PvUndoFailingObject::Throw::status ? ", a thrown status"
                                                                        : ", a plain exception"));
            ASSERT_FALSE(record.second.empty());
            KtDbMemoryBlockBuffer bytes;
            ASSERT_EQ(
                    bytes.write(record.second.data(), static_cast<unsigned>(record.second.size())),
                    Tavo::eOk);
            // Armed for the replay alone. It is reset before the checks, since a failed one could
            // leave the test while the object still throws.
            PvUndoFailingObject::s_throw = kind;
            Tavo::ErrorStatus es = Tavo::eOk;
            EXPECT_NO_THROW(es = controller->rollback(bytes, redo));
            PvUndoFailingObject::s_throw = PvUndoFailingObject::Throw::nothing;
            // The thrown status says eOk, so this fails if the replay hands it on unchanged
            // instead of turning it into a real failure.
            EXPECT_NE(es, Tavo::eOk);
            // The replay let go of the object.
            KtDbObject *opened = nullptr;
            // An object the replay had left open would refuse to be opened for write here.
            ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(opened->close(), Tavo::eOk);
        }
}

TEST_F(UndoControllerTest, RecordsThatCannotBeWrittenWholeLeaveNothingBehind)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    controller->undo.rewind();
    // Stands for the records of earlier edits. The failed recorder must leave these 4 bytes and
    // the position behind them as they are, or the next record would start in the wrong place.
    ASSERT_EQ(controller->undo.write("abcd", 4), Tavo::eOk);

    // The recorder's data cannot be handed over: its head goes again.
    KtDbDwgUndoFiler failed(static_cast<KtDbStub *>(id), TavoUndo::kObjectRecord);
    failed.m_curSubRecordStart = 0;
    ASSERT_EQ(failed.writeSubOpCode(TavoUndo::kErase), Tavo::eOk);
    // The recorder already holds a sub-record when its status turns bad, so the failure comes at
    // the hand-over and not for want of data.
    failed.setFilerStatus(Tavo::eOutOfMemory);
    EXPECT_EQ(failed.flushOut(), Tavo::eOutOfMemory);
    EXPECT_EQ(controller->undo.length(), 4);
    EXPECT_EQ(controller->undo.position(), 4);

    // A recorder with data makes a whole record after it.
    KtDbDwgUndoFiler whole(static_cast<KtDbStub *>(id), TavoUndo::kObjectRecord);
    whole.m_curSubRecordStart = 0;
    ASSERT_EQ(whole.writeSubOpCode(TavoUndo::kErase), Tavo::eOk);
    EXPECT_EQ(whole.flushOut(), Tavo::eOk);
    // After the 4 earlier bytes come the op code (2), the stub address (8), the sub-record's code
    // (2) and trailer (4), and the record's own start offset (4), 24 in total. Nothing of the
    // failed recorder is among them.
    EXPECT_EQ(controller->undo.length(), 4 + 2 + 8 + 2 + 4 + 4);
}

TEST_F(UndoControllerTest, HeaderRecordOutsideTheHeaderVariablesIsRefused)
{
    // A variable of the test, outside the database's header. The record is made without complaint,
    // and it is the replay that has to notice where the address leads.
    double elsewhere = 7.0;
    controller->undo.rewind();
    controller->recordHeaderVar(const_cast<wchar_t *>(L"LTSCALE"), 3, &elsewhere, db.get());
    ASSERT_GT(controller->undo.length(), 0);
    // Changed after recording, so that a replay that did write would be seen: the value would no
    // longer be 9.0.
    elsewhere = 9.0;
    EXPECT_EQ(undoAll(), Tavo::eFilerError);
    EXPECT_DOUBLE_EQ(elsewhere, 9.0);
    // The refusal comes before the replay records anything for redo.
    EXPECT_EQ(redo.length(), 0);
}

TEST_F(UndoControllerTest, SwitchesOfUndo)
{
    // A disable made with true is not lifted by enableUndo(false); it takes enableUndo(true).
    controller->disableUndo(true);
    controller->enableUndo(false);
    EXPECT_FALSE(controller->isUndoEnabled());
    controller->enableUndo(true);
    EXPECT_TRUE(controller->isUndoEnabled());

    // While forced, undo stays enabled in spite of disableUndo(false). The disable is remembered
    // all the same and shows once the force is cleared further down.
    controller->forceEnableUndo();
    controller->disableUndo(false);
    EXPECT_TRUE(controller->isUndoEnabled());
    // Stopping the recording outranks the force: both questions answer false until recording is
    // enabled again.
    controller->stopUndoRecording();
    EXPECT_FALSE(controller->isUndoEnabled());
    EXPECT_FALSE(controller->isUndoRecording());
    controller->enableUndoRecording();
    controller->clearForceEnableUndo();
    EXPECT_FALSE(controller->isUndoEnabled());
    // The remaining disable was made with false, so enableUndo(false) is enough to lift it.
    controller->enableUndo(false);
    EXPECT_TRUE(controller->isUndoEnabled());
}

} // namespace

TEST_F(UndoControllerTest, HandsOutOneTransactionManagerMadeOnFirstUse)
{
    KtDbTransactionManager *manager = controller->transactionManager();
    ASSERT_NE(manager, nullptr);
    // The manager keeps the open transactions, so a second call that gave another one would lose
    // sight of them.
    EXPECT_EQ(controller->transactionManager(), manager);
    ASSERT_NE(manager->startTransaction(), nullptr);
    EXPECT_EQ(manager->numActiveTransactions(), 1);
    EXPECT_EQ(manager->endTransaction(), Tavo::eOk);
    EXPECT_EQ(manager->numActiveTransactions(), 0);
}

namespace {

// Like the fixture's image(), but for an object that is already open. Within a transaction the
// object is held open for write, and its state has to be read through that pointer without opening
// or closing it.
Bytes openImage(KtDbObject *object)
{
    KtDbDwgCopyFiler filer;
    EXPECT_EQ(object->dwgOut(&filer), Tavo::eOk);
    const KtDbMemoryBlockBuffer &bytes = filer.buffer();
    return Bytes(bytes.data(), bytes.data() + bytes.length());
}

void moveBy(KtDbObject *object, double dx)
{
    // A failed assertion here returns from moveBy only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(KtDbEntity::cast(object)->transformBy(
                      KtGeMatrix3d::translation(KtGeVector3d(dx, 0, 0))),
              Tavo::eOk);
}

} // namespace

// A line the outer transaction opens for write at once, changed at both levels and again after
// the inner abort: each abort gives back, byte for byte, the contents its level began with.
TEST_F(UndoControllerTest, TransactionAbortsRestoreContentsLevelByLevel)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(4, 6, 0)));
    const Bytes closedImage = image(id);
    KtDbTransactionManager *manager = controller->transactionManager();

    ASSERT_NE(manager->startTransaction(), nullptr);
    KtDbObject *line = nullptr;
    ASSERT_EQ(manager->getObject(line, id, KtDb::kForWrite), Tavo::eOk);
    // Moves the line from (1,2)-(4,6) to (11,2)-(14,6), the state the inner level begins with and
    // must return to.
    moveBy(line, 10);
    const Bytes outerImage = openImage(line);
    ASSERT_NE(outerImage, closedImage);

    ASSERT_NE(manager->startTransaction(), nullptr);
    KtDbObject *again = nullptr;
    ASSERT_EQ(manager->getObject(again, id, KtDb::kForWrite), Tavo::eOk);
    // Both levels work on one object in memory, so the inner changes show through the outer
    // pointer, and the inner abort has to restore the contents in place.
    ASSERT_EQ(again, line);
    ASSERT_EQ(KtDbEntity::cast(line)->setColorIndex(3), Tavo::eOk);
    moveBy(line, 5);
    ASSERT_NE(openImage(line), outerImage);

    ASSERT_EQ(manager->abortTransaction(), Tavo::eOk);
    EXPECT_EQ(openImage(line), outerImage) << "the inner abort gives back the outer level's state";
    // The inner abort takes back contents, not the outer level's open, so the line can be changed
    // further without being fetched again.
    EXPECT_TRUE(line->isWriteEnabled());

    // The outer level changes the line once more; its abort takes that back too.
    ASSERT_EQ(KtDbEntity::cast(line)->setColorIndex(6), Tavo::eOk);
    ASSERT_EQ(line->erase(), Tavo::eOk);
    ASSERT_EQ(manager->abortTransaction(), Tavo::eOk);
    EXPECT_FALSE(line->isReadEnabled()) << "closed again, as before the transaction";
    EXPECT_FALSE(flag(id, KtDbStub::kErased));
    EXPECT_EQ(image(id), closedImage);
    EXPECT_EQ(manager->numActiveTransactions(), 0);
}

// An object made inside the transaction keeps its contents through the abort (its creation is
// the undo stream's to take back); the other object of the transaction is rolled back.
TEST_F(UndoControllerTest, TransactionAbortLeavesANewObjectAsItIs)
{
    const KtDbObjectId oldId = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    const Bytes oldImage = image(oldId);
    KtDbTransactionManager *manager = controller->transactionManager();
    ASSERT_NE(manager->startTransaction(), nullptr);
    KtDbObject *old = nullptr;
    ASSERT_EQ(manager->getObject(old, oldId, KtDb::kForWrite), Tavo::eOk);
    moveBy(old, 3);

    auto *made = new KtDbLine(KtGePoint3d(7, 7, 0), KtGePoint3d(8, 8, 0));
    KtDbObjectId madeId;
    ASSERT_EQ(db->addKtDbObject(madeId, made), Tavo::eOk);
    // From here on the transaction looks after the object and closes it at the end, as the image
    // taken by id after the abort confirms.
    ASSERT_EQ(manager->addNewlyCreatedDBRObject(made, true), Tavo::eOk);
    moveBy(made, 2);
    // Taken after the move, with the line at (9,7)-(10,8). The abort has to leave that state, not
    // the one in which the object was added.
    const Bytes madeImage = openImage(made);

    ASSERT_EQ(manager->abortTransaction(), Tavo::eOk);
    EXPECT_EQ(image(oldId), oldImage);
    EXPECT_EQ(image(madeId), madeImage);
}

// Outside transactions a cancel gives back the contents the object was opened with and files
// nothing.
TEST_F(UndoControllerTest, CancelGivesBackTheContentsOfTheOpen)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0)));
    const Bytes before = image(id);
    controller->undo.rewind();
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, id, KtDb::kForWrite), Tavo::eOk);
    moveBy(line, 4);
    ASSERT_EQ(KtDbEntity::cast(line)->setColorIndex(2), Tavo::eOk);
    ASSERT_EQ(line->erase(), Tavo::eOk);
    // Takes back the move, the colour and the erase together, and closes the object in place of
    // close().
    ASSERT_EQ(line->cancel(), Tavo::eOk);
    EXPECT_FALSE(line->isReadEnabled());
    EXPECT_FALSE(flag(id, KtDbStub::kErased));
    EXPECT_EQ(image(id), before);
    EXPECT_EQ(controller->undo.length(), 0);
}

// A line that handed its identity to a circle gets it back on undo, with its contents; redo
// hands it to a circle again.
TEST_F(UndoControllerTest, HandOverIsUndoneToAnObjectOfTheFormerClass)
{
    const KtDbObjectId id = append(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 5, 0)));
    const Bytes lineImage = image(id);
    controller->undo.rewind();
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, id, KtDb::kForWrite), Tavo::eOk);
    auto *circle = new KtDbCircle(KtGePoint3d(4, 4, 0), KtGeVector3d::kZAxis, 2.0);
    // This status is the success case: the circle now holds the id, and the old line belongs to
    // the caller, who has to delete it.
    ASSERT_EQ(line->handOverTo(circle, false, true), Tavo::eObjectToBeDeleted);
    delete line;
    ASSERT_EQ(circle->close(), Tavo::eOk);
    ASSERT_TRUE(KtDbCircle::cast(static_cast<KtDbStub *>(id)->object()));
    const Bytes circleImage = image(id);

    ASSERT_EQ(undoAll(), Tavo::eOk);
    // The old line was deleted, so the undo has to make a new object. Its class and its image are
    // compared, as its address has no meaning here.
    ASSERT_TRUE(KtDbLine::cast(static_cast<KtDbStub *>(id)->object()));
    EXPECT_EQ(image(id), lineImage);
    ASSERT_EQ(redoAll(), Tavo::eOk);
    ASSERT_TRUE(KtDbCircle::cast(static_cast<KtDbStub *>(id)->object()));
    EXPECT_EQ(image(id), circleImage);
}

// A stub redirected to another one, its object given up or kept: undo gives the stub back an
// object with the former contents, redo redirects it again.
TEST_F(UndoControllerTest, StubRedirectionIsUndoneAndRedone)
{
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "object kept" : "object deleted");
        const KtDbObjectId from = append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(9, 1, 0)));
        const KtDbObjectId to = append(new KtDbLine(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 7, 0)));
        const Bytes fromImage = image(from);
        controller->undo.rewind();
        redo.rewind();
        reredo.rewind();
        auto *stub = static_cast<KtDbStub *>(from);
        // Remembered before the redirection, because the stub does not give it out afterwards.
        // With keep the undo must put back this very object and not an equal new one.
        KtDbObject *kept = keep ? stub->object() : nullptr;
        ASSERT_EQ(stub->setRedirectedStub(static_cast<KtDbStub *>(to), keep), Tavo::eOk);
        ASSERT_TRUE(stub->isSet(KtDbStub::kRedirected));
        ASSERT_GT(controller->undo.length(), 0);

        ASSERT_EQ(undoAll(), Tavo::eOk);
        EXPECT_FALSE(stub->isSet(KtDbStub::kRedirected));
        ASSERT_TRUE(KtDbLine::cast(stub->object()));
        if (keep)
            EXPECT_EQ(stub->object(), kept);
        EXPECT_EQ(image(from), fromImage);

        ASSERT_GT(redo.length(), 0);
        // The image is not compared after this point, since the id is redirected again and no
        // longer stands for the first line.
        ASSERT_EQ(redoAll(), Tavo::eOk);
        EXPECT_TRUE(stub->isSet(KtDbStub::kRedirected));
        // A kept object is the redirecting caller's again once the stub lets go of it.
        if (keep) {
            EXPECT_NE(stub->object(), kept);
            delete kept;
        }
    }
}

// A save to an older file takes objects apart for it and puts them together again afterwards
// (an RText or an Mline filed as pieces, a multiline attribute as lines, a text of columns as one
// text per column): none of that is the user's to undo, and an undo after it keeps the drawing.
class UndoControllerSaveTest : public UndoControllerTest
{
protected:
    // Classes are numbered here because the test writes DWG files.
    UndoControllerSaveTest() : UndoControllerTest(true) {}
};

TEST_F(UndoControllerSaveTest, SavingToAnOlderFileLeavesNothingToUndo)
{
    auto *rtext = new RText;
    rtext->setStringContents(L"one line");
    const KtDbObjectId rtextId = append(rtext);
    KtDbObjectId standard;
    {
        KtDbDictionary *styles = nullptr;
        ASSERT_EQ(db->getMLStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
        ASSERT_EQ(styles->close(), Tavo::eOk);
    }
    auto *mline = new KtDbMline;
    ASSERT_EQ(mline->setStyle(standard), Tavo::eOk);
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_EQ(mline->appendSeg(p), Tavo::eOk);
    const KtDbObjectId mlineId = append(mline);
    auto *columns = new KtDbMText;
    (void)columns->setContents(L"one\\Ptwo\\Pthree");
    (void)columns->setWidth(30.0);
    (void)columns->setStaticColumns(10.0, 1.0, 3);
    (void)columns->setTextHeight(1.2);
    const KtDbObjectId columnsId = append(columns);
    const KtDbObjectId referenceId =
            append(new KtDbBlockReference(KtGePoint3d(3, 4, 0), addBlock(L"SIGN")));
    KtDbObjectId attributeId;
    change(referenceId, [&attributeId](KtDbObject *object) {
        auto *attribute = new KtDbAttribute(KtGePoint3d(5, 6, 0), L"single", L"ADDR");
        (void)attribute->setHeight(2.0);
        ASSERT_EQ(KtDbBlockReference::cast(object)->appendAttribute(attributeId, attribute),
                  Tavo::eOk);
        auto *form = new KtDbMText;
        (void)form->setTextHeight(2.0);
        (void)form->setLocation(KtGePoint3d(5, 8, 0));
        (void)form->setContents(L"one\\Ptwo");
        EXPECT_EQ(attribute->setMTextAttribute(form), Tavo::eOk);
        EXPECT_EQ(attribute->close(), Tavo::eOk);
    });
    const std::vector<KtDbObjectId> ids = {rtextId, mlineId, columnsId, referenceId, attributeId};
    std::vector<KtDbObject *> objects;
    for (const KtDbObjectId &id : ids)
        objects.push_back(static_cast<KtDbStub *>(id)->object());
    auto *imp = KtDbSystemInternals::getImpDatabase(db.get());
    // Compared after each save: handles used up for temporary pieces would push the seed on,
    // although the drawing gained nothing.
    const std::uint64_t seed = imp->headerVar().handseed().value();
    // Counts the records of the block table, so a block left over from taking objects apart would
    // show.
    const auto blocks = [this] {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        int count = 0;
        KtDbBlockTableIterator *it = nullptr;
        if (table && table->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step())
                ++count;
            delete it;
        }
        if (table)
            (void)table->close();
        return count;
    };
    const int blockCount = blocks();
    // A record the user's own edit left, which the save must neither add to nor take.
    controller->undo.rewind();
    change(rtextId, [](KtDbObject *object) { RText::cast(object)->setHeight(0.25); });
    // Saving must keep the buffer at this length: more would mean the save recorded its own work,
    // less that it dropped the user's edit.
    const int recorded = controller->undo.length();
    ASSERT_GT(recorded, 0);

    // The drawing's own objects hold their ids, as they were.
    const auto checkDrawing = [&] {
        EXPECT_EQ(blocks(), blockCount);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(ids[i].isErased());
            EXPECT_EQ(static_cast<KtDbStub *>(ids[i])->object(), objects[i]);
        }
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, mlineId, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(KtDbMline::cast(object)->numVertices(), 3);
        EXPECT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, columnsId, KtDb::kForRead), Tavo::eOk);
        int count = 0;
        EXPECT_EQ(KtDbMText::cast(object)->getColumnCount(count), Tavo::eOk);
        EXPECT_EQ(count, 3);
        wchar_t *contents = KtDbMText::cast(object)->contents();
        EXPECT_EQ(std::wstring(contents ? contents : L""), L"one\\Ptwo\\Pthree");
        void *buffer = contents;
        // The contents come as a buffer the caller has to free, and the function takes it through
        // a void pointer variable.
        ktutDelBuffer(buffer);
        EXPECT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, attributeId, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(KtDbAttribute::cast(object)->isMTextAttribute());
        EXPECT_EQ(object->close(), Tavo::eOk);
    };

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    const Case cases[] = {
            {"DWG R14", true, KtDb::kDwgAC1014},  {"DWG 2000", true, KtDb::kDwgAC1015},
            {"DXF R12", false, KtDb::kDwgAC1009}, {"DXF 2000", false, KtDb::kDwgAC1015},
            {"DWG 2004", true, KtDb::kDwgAC1018}, {"DWG 2010", true, KtDb::kDwgAC1024},
            {"DXF 2010", false, KtDb::kDwgAC1024}};
    const char *folder = std::getenv("TMPDIR");
    // The process id keeps test runs that go on at the same time from writing to the same file.
    const std::string base = std::string(folder && *folder ? folder : "/tmp") + "/pvundosave_"
                             + std::to_string(getpid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = base + (c.dwg ? ".dwg" : ".dxf");
        const std::wstring path(file.begin(), file.end());
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        // Removed before the status is asserted, so a failed save does not leave its file behind,
        // and the .dwg name is free for the folder made below.
        std::remove(file.c_str());
        ASSERT_EQ(saved, Tavo::eOk);
        EXPECT_EQ(controller->undo.length(), recorded) << "the save changed what an undo replays";
        EXPECT_TRUE(controller->isUndoRecording()) << "recording is on again after the save";
        EXPECT_EQ(imp->headerVar().handseed().value(), seed);
        checkDrawing();
    }
    {
        // A write that fails after the drawing was taken apart for it (the target is a folder
        // the file cannot take the place of) turns recording on again all the same.
        SCOPED_TRACE("failed write");
        const std::string folderPath = base + ".dwg";
        ASSERT_EQ(::mkdir(folderPath.c_str(), 0700), 0);
        const std::wstring path(folderPath.begin(), folderPath.end());
        EXPECT_NE(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
        (void)::rmdir(folderPath.c_str());
        EXPECT_EQ(controller->undo.length(), recorded);
        EXPECT_TRUE(controller->isUndoRecording());
        checkDrawing();
    }
    // Undoing now takes back the user's edit alone.
    ASSERT_EQ(undoAll(), Tavo::eOk);
    // The height is only required to differ from 0.25, the edited value; the objects must still be
    // whole after the undo, which checkDrawing confirms last.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, rtextId, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(RText::cast(object)->getHeight(), 0.25);
    EXPECT_EQ(object->close(), Tavo::eOk);
    checkDrawing();
}
