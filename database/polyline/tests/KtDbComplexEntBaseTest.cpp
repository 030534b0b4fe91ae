// The owned sub-entity chain: its undo records and their replay, positions, the AC1015 chained
// layout and the audit of the sub-entities against their owner.

#include "KtCmColor.h"
#include "KtDb2dVertex.h"
#include "KtDbAttribute.h"
#include "KtDbAuditInfo.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "PvEntityRecordingFiler.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ComplexCurveBase = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
using ComplexEntityBase = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

/// Stands for a polyline: a curve whose sub-entities must match it.
class PvComplexTestPolyline : public KtDbCurve
{
    // Declares the runtime description the tests rely on: `desc()`, whose address the undo records
    // carry, and `rxInit()`, which the fixture calls once. It pairs with KTRX_DEFINE_CLASS further
    // down.
    KTRX_DECLARE_CLASS(PvComplexTestPolyline)
    PvComplexTestPolyline();
};

/// Stands for a block reference: its sub-entities keep their own properties.
class PvComplexTestReference : public KtDbEntity
{
    KTRX_DECLARE_CLASS(PvComplexTestReference)
    PvComplexTestReference();
};

namespace {

// Overrides nothing but the audit policy. The curve side uses ComplexCurveBase as it is, and there
// a sub-entity that differs from its owner is reported.
class ComplexEntTestReferenceImp : public ComplexEntityBase
{
public:
    using ComplexEntityBase::ComplexEntityBase;

protected:
    SubEntAudit subEntAudit() const override { return SubEntAudit::kOwnProperties; }
};

} // namespace

// The typed null selects the base constructor that takes a KtDbSystemInternals pointer; the body
// then installs the implementation object under test. Until that call the object has no
// ComplexCurveBase for complexEntImpOf to return.
PvComplexTestPolyline::PvComplexTestPolyline()
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new ComplexCurveBase(this));
}

PvComplexTestReference::PvComplexTestReference()
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new ComplexEntTestReferenceImp(this));
}

// Kept outside the unnamed namespaces because the two classes are declared at global scope.
KTRX_DEFINE_CLASS(PvComplexTestPolyline, KtDbCurve, L"PvComplexTestPolyline", L"AcDbCurve", 0, 0, 0,
                  nullptr, L"PVCOMPLEXTESTPOLYLINE", L"PvTests")
KTRX_DEFINE_CLASS(PvComplexTestReference, KtDbEntity, L"PvComplexTestReference", L"AcDbEntity", 0,
                  0, 0, nullptr, L"PVCOMPLEXTESTREFERENCE", L"PvTests")

namespace {

// The cast is unchecked, so Base has to match what the constructor installed: ComplexCurveBase for
// the polyline, ComplexEntityBase for the reference. A mismatch would be undefined behaviour, not
// a null result.
template <class Base> Base *complexEntImpOf(KtDbObject *object)
{
    return static_cast<Base *>(KtDbSystemInternals::getImpObject(object));
}

/// Keeps every finding as "value|validation|default".
class ComplexEntTestAudit : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // In the order of reporting, which the audit tests compare as well as the text.
    std::vector<std::wstring> lines;

    // The using-declaration above keeps the other printError overloads visible, which this
    // override would otherwise hide. The base version is not called, so `numErrors()` has to be
    // counted elsewhere, and the tests check it separately from `lines`.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }
};

/// One chain record read back from an undo filer.
struct ComplexEntRecord
{
    // Address of the class description that wrote the record; a replay passes it to
    // applyPartialUndo.
    const void *cls = nullptr;
    // kUndoInserted or kUndoRemoved; it decides whether a count precedes the ids.
    short op = 0;
    // The entry in front of the changed ones, null when they stood at the start of the chain.
    KtDbObjectId neighbour;
    // One id for a removal, as many as were inserted together for an insertion.
    std::vector<KtDbObjectId> ids;
};

// Reads the fields in the order they were written: class address, operation, neighbour, a count
// for insertions, then the ids. It leaves the filer at the start of the next record, so
// consecutive calls walk through the records. EXPECT is used since the ASSERT macros cannot return
// from a function with a result.
ComplexEntRecord complexEntReadRecord(KtDbDwgFiler &filer)
{
    ComplexEntRecord record;
    void *address = nullptr;
    EXPECT_EQ(filer.readAddress(&address), Tavo::eOk);
    record.cls = address;
    EXPECT_EQ(filer.readInt16(&record.op), Tavo::eOk);
    KtDbHardOwnershipId id;
    EXPECT_EQ(filer.readHardOwnershipId(&id), Tavo::eOk);
    record.neighbour = id;
    // A removal record stores no count, so the default of 1 makes the loop read its single id. For
    // an insertion of three, the count read below replaces it with 3.
    int count = 1;
    if (record.op == ComplexCurveBase::kUndoInserted) {
        EXPECT_EQ(filer.readInt32(&count), Tavo::eOk);
    }
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(filer.readHardOwnershipId(&id), Tavo::eOk);
        record.ids.push_back(id);
    }
    return record;
}

class KtDbComplexEntBaseTest : public PvEntityDatabaseTest
{
protected:
    // The base SetUp has to run first, as it provides the `db` used below.
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The current layer and linetype, so that new entities pass the entity audit.
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"0"), Tavo::eOk);
        // addRecord has closed the layer by the time its id is made current. The layer is named
        // "0", and the audit test expects that name in its finding.
        ASSERT_EQ(db->setClayer(addRecord(layer)), Tavo::eOk);
        ASSERT_EQ(db->setCeltype(addRecord(new KtDbLinetypeTableRecord)), Tavo::eOk);
        // Class registration is global to the process while SetUp runs per test, hence the static
        // flag. The hierarchy is built after both rxInit calls so that it includes both classes.
        static bool registered = false;
        if (!registered) {
            (void)PvComplexTestPolyline::rxInit();
            (void)PvComplexTestReference::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
    }

    // Closes the record after adding it, so callers go on with the id and other code can open the
    // object.
    KtDbObjectId addRecord(KtDbObject *record)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }

    /// Adds owner to the database with its defaults; it stays open for write.
    KtDbObjectId addOwner(KtDbEntity *owner)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, owner), Tavo::eOk);
        // Puts the owner on the current layer set in SetUp, the one a mismatching sub-entity is
        // later moved to.
        owner->setDatabaseDefaults(db.get());
        return id;
    }

    /// Appends a new sub-entity of type T and closes it; its id.
    template <class T, class Base> KtDbObjectId appendClosed(Base *imp)
    {
        auto *sub = new T;
        const KtDbObjectId id = imp->append(sub);
        // Meant for owners in a database, where a null id means the sub-entity was not taken and
        // is still ours to delete. An owner outside a database also returns null while holding the
        // entity; deleting it here would then leave the chain with a dangling entry.
        if (id.isNull())
            delete sub;
        else
            EXPECT_EQ(sub->close(), Tavo::eOk);
        return id;
    }

    // Collects the ids page by page, reading just the first `m_used` entries of a page. An empty
    // chain without pages gives an empty vector, and the walk stops at the last page even if that
    // page has a successor link.
    template <class Base> std::vector<KtDbObjectId> chainOf(const Base *imp)
    {
        std::vector<KtDbObjectId> ids;
        const KtDbEntitySeqEndContainer &chain = imp->chain();
        for (auto *page = chain.firstPage(); page; page = page->m_pNext) {
            for (std::uint32_t i = 0; i < page->m_used; ++i)
                ids.push_back(page->entries()[i]);
            if (page == chain.lastPage())
                break;
        }
        return ids;
    }
};

TEST_F(KtDbComplexEntBaseTest, OwnerOutsideADatabaseHoldsItsSubEntities)
{
    PvComplexTestPolyline owner;
    auto *imp = complexEntImpOf<ComplexCurveBase>(&owner);
    auto *vertex = new KtDb2dVertex;
    // The null id is no failure here: without a database the vertex has no id, and the count below
    // shows that it was taken.
    EXPECT_TRUE(imp->append(vertex).isNull());
    EXPECT_EQ(imp->chain().count(), 1);
    // With no id to search for, entryOf turns the pointer into the form in which the chain stores
    // it.
    EXPECT_EQ(imp->getIndex(KtDbEntityContainer::entryOf(vertex)), 0u);
    // Taken out again, the vertex is the caller's.
    EXPECT_EQ(imp->removeSubEnt(KtDbEntityContainer::entryOf(vertex)), Tavo::eOk);
    EXPECT_EQ(imp->chain().count(), 0);
    delete vertex;
    // Held by the chain, it goes with the owner.
    EXPECT_TRUE(imp->append(new KtDb2dVertex).isNull());
}

TEST_F(KtDbComplexEntBaseTest, ChainChangesWriteUndoRecordsThatReplayBack)
{
    auto *owner = new PvComplexTestPolyline;
    addOwner(owner);
    auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
    // One filer serves as recorder and as source of the replay, so the test moves its position
    // with seek and tell.
    auto *recorder = new KtDbDwgUndoFiler(nullptr, TavoUndo::kObjectRecord);
    imp->setUndoFilerPtr(recorder);

    const KtDbObjectId a = appendClosed<KtDb2dVertex>(imp);
    const KtDbObjectId b = appendClosed<KtDb2dVertex>(imp);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(imp->removeSubEnt(a), Tavo::eOk);
    // Two insertions and a removal took the chain from empty to {a}, {a, b} and {b}, which makes
    // three records to read back.
    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{b});

    ASSERT_EQ(recorder->seek(0, 0), Tavo::eOk);
    const ComplexEntRecord first = complexEntReadRecord(*recorder);
    EXPECT_EQ(first.cls, PvComplexTestPolyline::desc());
    EXPECT_EQ(first.op, ComplexCurveBase::kUndoInserted);
    EXPECT_TRUE(first.neighbour.isNull()) << "an empty chain has no predecessor";
    EXPECT_EQ(first.ids, std::vector<KtDbObjectId>{a});
    const ComplexEntRecord second = complexEntReadRecord(*recorder);
    // b was appended behind a, so a is the predecessor on record.
    EXPECT_EQ(second.neighbour, a);
    EXPECT_EQ(second.ids, std::vector<KtDbObjectId>{b});
    // Noted before the record is read, so that the replay can return to its start.
    const long long removalAt = recorder->tell();
    const ComplexEntRecord removal = complexEntReadRecord(*recorder);
    EXPECT_EQ(removal.op, ComplexCurveBase::kUndoRemoved);
    EXPECT_TRUE(removal.neighbour.isNull()) << "the first entry has no predecessor";
    EXPECT_EQ(removal.ids, std::vector<KtDbObjectId>{a});
    // The removal is the last record, so this is the end of what was recorded so far and the place
    // where the replay's own record is expected.
    const long long replayWritesAt = recorder->tell();

    // Replaying the removal puts the entry back in front and records the opposite change.
    ASSERT_EQ(recorder->seek(static_cast<int>(removalAt), 0), Tavo::eOk);
    // The class address has to be consumed first: applyPartialUndo receives the class as an
    // argument and goes on reading at the operation.
    void *cls = nullptr;
    ASSERT_EQ(recorder->readAddress(&cls), Tavo::eOk);
    EXPECT_EQ(imp->applyPartialUndo(recorder, static_cast<KtRxClass *>(cls)), Tavo::eOk);
    // The null neighbour in the record stands for the front, so {b} becomes {a, b} and not {b, a}.
    EXPECT_EQ(chainOf(imp), (std::vector<KtDbObjectId>{a, b}));
    EXPECT_EQ(imp->getIndex(a), 0u);
    EXPECT_EQ(imp->getIndex(b), 1u);
    ASSERT_EQ(recorder->seek(static_cast<int>(replayWritesAt), 0), Tavo::eOk);
    const ComplexEntRecord redo = complexEntReadRecord(*recorder);
    EXPECT_EQ(redo.op, ComplexCurveBase::kUndoInserted);
    EXPECT_EQ(redo.ids, std::vector<KtDbObjectId>{a});

    // Replaying the redo record takes it out again.
    ASSERT_EQ(recorder->seek(static_cast<int>(replayWritesAt), 0), Tavo::eOk);
    ASSERT_EQ(recorder->readAddress(&cls), Tavo::eOk);
    EXPECT_EQ(imp->applyPartialUndo(recorder, static_cast<KtRxClass *>(cls)), Tavo::eOk);
    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{b});

    // Detached before it is deleted, as the implementation would otherwise keep a dangling pointer
    // while the owner closes.
    imp->setUndoFilerPtr(nullptr);
    delete recorder;
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbComplexEntBaseTest, ReplayedInsertionRemovesEveryRecordedEntryInOrder)
{
    auto *owner = new PvComplexTestPolyline;
    addOwner(owner);
    auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
    KtArray<KtDbEntity *> vertices;
    for (int i = 0; i < 3; ++i)
        vertices.append(new KtDb2dVertex);
    auto *recorder = new KtDbDwgUndoFiler(nullptr, TavoUndo::kObjectRecord);
    imp->setUndoFilerPtr(recorder);
    // A single call for three vertices writes a single record with three ids, unlike three calls
    // to append.
    const KtArray<KtDbObjectId> ids = imp->insertAt(nullptr, vertices);
    ASSERT_EQ(ids.length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vertices[i]->close(), Tavo::eOk);
    // Appended later and recorded separately, so replaying the first record must leave it alone.
    const KtDbObjectId kept = appendClosed<KtDb2dVertex>(imp);

    ASSERT_EQ(recorder->seek(0, 0), Tavo::eOk);
    const ComplexEntRecord record = complexEntReadRecord(*recorder);
    EXPECT_EQ(record.ids, (std::vector<KtDbObjectId>{ids[0], ids[1], ids[2]}));
    // The replay records into the filer active then, not into the one it reads.
    auto *redo = new KtDbDwgUndoFiler(nullptr, TavoUndo::kObjectRecord);
    imp->setUndoFilerPtr(redo);
    ASSERT_EQ(recorder->seek(0, 0), Tavo::eOk);
    void *cls = nullptr;
    ASSERT_EQ(recorder->readAddress(&cls), Tavo::eOk);
    EXPECT_EQ(imp->applyPartialUndo(recorder, static_cast<KtRxClass *>(cls)), Tavo::eOk);
    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{kept});
    ASSERT_EQ(redo->seek(0, 0), Tavo::eOk);
    for (int i = 0; i < 3; ++i) {
        const ComplexEntRecord removal = complexEntReadRecord(*redo);
        EXPECT_EQ(removal.op, ComplexCurveBase::kUndoRemoved);
        EXPECT_EQ(removal.ids, std::vector<KtDbObjectId>{ids[i]});
        // The entries go from front to back: with {ids[0], ids[1], ids[2], kept}, removing ids[0]
        // makes ids[1] the first, and so on. Each therefore has no predecessor at the moment it is
        // removed.
        EXPECT_TRUE(removal.neighbour.isNull());
    }
    // The old filer can go because `redo` is the active one by now. Reassigning the pointer lets
    // the cleanup at the end delete the filer still attached.
    delete recorder;
    recorder = redo;

    // Ids that are not in the chain.
    EXPECT_EQ(imp->getIndex(ids[0]), 0xFFFFFFFFu);
    EXPECT_EQ(imp->removeSubEnt(ids[0]), Tavo::eInvalidInput);
    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{kept});

    // A truncated record and records of other levels.
    KtDbDwgUndoFiler truncated(nullptr, TavoUndo::kObjectRecord);
    (void)truncated.writeInt16(ComplexCurveBase::kUndoRemoved);
    ASSERT_EQ(truncated.seek(0, 0), Tavo::eOk);
    // The filer holds the operation but no neighbour or id, so the replay runs out of data and
    // reports that instead of changing the chain.
    EXPECT_EQ(imp->applyPartialUndo(&truncated, PvComplexTestPolyline::desc()), Tavo::eFilerError);
    EXPECT_EQ(imp->applyPartialUndo(nullptr, PvComplexTestPolyline::desc()), Tavo::eInvalidInput);

    imp->setUndoFilerPtr(nullptr);
    delete recorder;
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

// A sub-entity restored by undo keeps its own properties; the database defaults are for new ones.
TEST_F(KtDbComplexEntBaseTest, UndoneRemovalKeepsTheSubEntityAsItWas)
{
    auto *owner = new PvComplexTestPolyline;
    addOwner(owner);
    auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
    auto *vertex = new KtDb2dVertex;
    const KtDbObjectId id = imp->append(vertex);
    ASSERT_FALSE(id.isNull());
    // Possible because append leaves the vertex open. The value marks the vertex, so a replay that
    // reapplied defaults would show up in the final check.
    EXPECT_EQ(vertex->setLinetypeScale(2.5, false), Tavo::eOk);
    EXPECT_EQ(vertex->close(), Tavo::eOk);

    auto *recorder = new KtDbDwgUndoFiler(nullptr, TavoUndo::kObjectRecord);
    // Attached after the append, which leaves the removal as the record at position 0.
    imp->setUndoFilerPtr(recorder);
    EXPECT_EQ(imp->removeSubEnt(id), Tavo::eOk);
    ASSERT_EQ(recorder->seek(0, 0), Tavo::eOk);
    void *cls = nullptr;
    ASSERT_EQ(recorder->readAddress(&cls), Tavo::eOk);
    EXPECT_EQ(imp->applyPartialUndo(recorder, static_cast<KtRxClass *>(cls)), Tavo::eOk);
    imp->setUndoFilerPtr(nullptr);
    delete recorder;

    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{id});
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_DOUBLE_EQ(KtDbEntity::cast(object)->linetypeScale(), 2.5);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbComplexEntBaseTest, Ac1015ChainReadsBackUnchanged)
{
    auto *owner = new PvComplexTestPolyline;
    addOwner(owner);
    auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
    std::vector<KtDbObjectId> written;
    for (int i = 0; i < 3; ++i)
        written.push_back(appendClosed<KtDb2dVertex>(imp));
    // Added explicitly so that the comparison of sequence end ids below is not between two nulls.
    imp->chain().addSeqEndIfNotPresent();
    ASSERT_FALSE(imp->chain().seqEndId().isNull());

    // The version selects the chained layout; the same filer then plays back what it recorded.
    PvEntityRecordingFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    EXPECT_EQ(imp->dwgOutFields(&filer), Tavo::eOk);

    auto *copy = new PvComplexTestPolyline;
    addOwner(copy);
    auto *copyImp = complexEntImpOf<ComplexCurveBase>(copy);
    EXPECT_EQ(copyImp->dwgInFields(&filer), Tavo::eOk);
    // The copy lives in the same database, so the ids resolve to the same vertices; the chain is
    // compared, not cloned entities.
    EXPECT_EQ(chainOf(copyImp), written);
    EXPECT_EQ(copyImp->chain().seqEndId(), imp->chain().seqEndId());
    EXPECT_EQ(copy->close(), Tavo::eOk);
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbComplexEntBaseTest, AuditMatchesSubEntitiesToPolylinesOnly)
{
    auto *otherLayer = new KtDbLayerTableRecord;
    ASSERT_EQ(otherLayer->setName(L"other"), Tavo::eOk);
    const KtDbObjectId other = addRecord(otherLayer);
    // The finding names the layer by its handle, not by "other", so the text has to be built at
    // run time.
    const std::wstring layerLine = L"Layer " + std::wstring(ktdbGetObjectHNameI(other).kwszPtr())
                                   + L" doesn't match to owner|Should match to owner|Set to "
                                     L"default layer \"0\"";
    const std::wstring colourLine =
            L"Color 3 doesn't match to owner|Should match to owner|Set to 256";

    struct Case
    {
        const char *name;
        bool reference;
        bool fix;
        bool reported;
        Tavo::ErrorStatus status;
        // Whether the sub-entity ends up with the owner's layer and colour 256 instead of keeping
        // `other` and 3.
        bool moved;
    };

    const Case cases[] = {
            {"polyline, reported", false, false, true, Tavo::eLeftErrorsUnfixed, false},
            {"polyline, fixed", false, true, true, Tavo::eFixedAllErrors, true},
            {"reference keeps its attribute's own properties", true, true, false, Tavo::eOk, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both branches a common type, as the two classes are unrelated pointers to
        // the conditional operator.
        KtDbEntity *owner = c.reference ? static_cast<KtDbEntity *>(new PvComplexTestReference)
                                        : new PvComplexTestPolyline;
        addOwner(owner);
        KtDbEntity *sub =
                c.reference ? static_cast<KtDbEntity *>(new KtDbAttribute) : new KtDb2dVertex;
        const KtDbObjectId id = c.reference ? complexEntImpOf<ComplexEntityBase>(owner)->append(sub)
                                            : complexEntImpOf<ComplexCurveBase>(owner)->append(sub);
        ASSERT_FALSE(id.isNull());
        // Set after append, so nothing append assigns to a new sub-entity can hide the mismatch.
        EXPECT_EQ(sub->setLayer(other, false), Tavo::eOk);
        EXPECT_EQ(sub->setColorIndex(3, false), Tavo::eOk);
        // Closed so that the audit can open the sub-entity itself, for writing when it fixes.
        EXPECT_EQ(sub->close(), Tavo::eOk);
        if (c.reference)
            complexEntImpOf<ComplexEntityBase>(owner)->chain().addSeqEndIfNotPresent();
        else
            complexEntImpOf<ComplexCurveBase>(owner)->chain().addSeqEndIfNotPresent();

        ComplexEntTestAudit audit;
        audit.setFixErrors(c.fix);
        EXPECT_EQ(owner->audit(&audit), c.status);
        const std::vector<std::wstring> expected =
                c.reported ? std::vector<std::wstring>{layerLine, colourLine}
                           : std::vector<std::wstring>();
        // An exact comparison: layer before colour, and no further finding. For the reference the
        // same mismatch must yield an empty list.
        EXPECT_EQ(audit.lines, expected);
        EXPECT_EQ(audit.numErrors(), c.reported ? 2 : 0);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(KtDbEntity::cast(object)->layerId(), c.moved ? owner->layerId() : other);
        EXPECT_EQ(KtDbEntity::cast(object)->colorIndex(), c.moved ? 256 : 3);
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(owner->close(), Tavo::eOk);
    }
}

// Reading a chain without a sequence end gives it one; copying takes chains of the complex
// classes only.
TEST_F(KtDbComplexEntBaseTest, LoadAddsTheSequenceEndAndCopyTakesComplexClassesOnly)
{
    auto *owner = new PvComplexTestPolyline;
    addOwner(owner);
    auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
    EXPECT_TRUE(imp->chain().seqEndId().isNull());
    // The chain is still empty here, so the sequence end does not depend on there being a
    // sub-entity.
    EXPECT_EQ(imp->composeForLoad(owner, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_FALSE(imp->chain().seqEndId().isNull());
    const KtDbObjectId kept = appendClosed<KtDb2dVertex>(imp);

    PvComplexTestPolyline source;
    auto *sourceImp = complexEntImpOf<ComplexCurveBase>(&source);
    EXPECT_TRUE(sourceImp->append(new KtDb2dVertex).isNull());
    // Succeeds without copying: the test polyline is not one of the complex classes, so the vertex
    // of `source` must not appear in this chain.
    EXPECT_EQ(imp->copyContainerDataFrom(&source), Tavo::eOk);
    EXPECT_EQ(chainOf(imp), std::vector<KtDbObjectId>{kept});
    EXPECT_EQ(imp->copyContainerDataFrom(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbComplexEntBaseTest, AuditAcceptsOnlyKnownCurveTypes)
{
    struct Case
    {
        short type;
        bool fix;
        short after;
        Tavo::ErrorStatus status;
    };

    // 7 lies between accepted values, so these cases show that the audit tests for a set and not
    // for the range 5 to 8.
    const Case cases[] = {{0, false, 0, Tavo::eOk},
                          {5, false, 5, Tavo::eOk},
                          {6, false, 6, Tavo::eOk},
                          {8, false, 8, Tavo::eOk},
                          {7, false, 7, Tavo::eLeftErrorsUnfixed},
                          {7, true, 0, Tavo::eFixedAllErrors}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto *owner = new PvComplexTestPolyline;
        addOwner(owner);
        auto *imp = complexEntImpOf<ComplexCurveBase>(owner);
        // Leaves the curve type as the one thing to report; the failing cases expect exactly one
        // line.
        imp->chain().addSeqEndIfNotPresent();
        // The setter takes 7 without complaint, as the unfixed case still reads 7 afterwards; the
        // check is left to the audit.
        imp->setCurveType(c.type);
        ComplexEntTestAudit audit;
        audit.setFixErrors(c.fix);
        EXPECT_EQ(owner->audit(&audit), c.status);
        EXPECT_EQ(imp->curveType(), c.after);
        if (c.status != Tavo::eOk) {
            // ASSERT, because the next check indexes the first line. Both failing cases use type
            // 7, which is why the expected text can be fixed.
            ASSERT_EQ(audit.lines.size(), 1u);
            EXPECT_EQ(audit.lines[0],
                      L"Curves and smooth surface type (7)|Not 0, 5, 6, or 8|Set to 0");
            EXPECT_EQ(audit.numErrors(), 1);
        }
        EXPECT_EQ(owner->close(), Tavo::eOk);
    }
}

} // namespace
