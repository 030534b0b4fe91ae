// Block table records: the audit, the replay of partial undo records, ownership transfer, extents
// and drawing.

#include "KtDbAttributeDefinition.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbViewport.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtGiWorldGeometry.h"
#include "PvBlockTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/// Stands for a block reference: it measures and draws the record it names, nested; without one
/// it measures as the box it is given.
class PvBlockAuditSelfReference : public KtDbEntity
{
    KTRX_DECLARE_CLASS(PvBlockAuditSelfReference)
    PvBlockAuditSelfReference();

    // The box is added first and counts even when a target is set, so a reference can both have a
    // size of its own and pass the measuring on. The nested call gets the same extents object, so
    // its result accumulates on top of the box.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override
    {
        ++visits;
        extents.addExt(box);
        if (target.isNull())
            return Tavo::eOk;
        KtDbObject *object = nullptr;
        // A target that can't be opened is an error here, whereas worldDraw passes over it and
        // still returns true.
        if (ktdbOpenKtDbObject(object, target, KtDb::kForRead, false) != Tavo::eOk)
            return Tavo::eInvalidExtents;
        // The status is held in a local so that the record is closed before returning, whether the
        // nested measuring succeeded or not. A record left open for read here would block a later
        // open for write.
        const Tavo::ErrorStatus es = KtDbBlockTableRecord::cast(object)->getGeomExtents(extents);
        (void)object->close();
        return es;
    }

    // Hands the opened record to the geometry's draw instead of calling the record's worldDraw
    // directly. Nested drawing therefore passes through the draw context, where
    // BlockAuditCountingDraw can count it.
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        ++visits;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, target, KtDb::kForRead, false) != Tavo::eOk)
            return true;
        (void)worldDraw->geometry().draw(object);
        (void)object->close();
        return true;
    }

    // Record to measure and draw. While it is null, getGeomExtents ends after adding the box.
    KtDbObjectId target;
    // Given in the coordinates of the block that holds the entity, before that block's origin is
    // taken off.
    KtDbExtents box;
    // Counts measuring and drawing calls together, and is raised before anything can fail. It is
    // mutable because getGeomExtents is const.
    mutable int visits = 0;
};

// The cast picks the base constructor that takes a system internals pointer. The body then
// attaches the entity implementation, which has to be in place before the object is appended to a
// record.
PvBlockAuditSelfReference::PvBlockAuditSelfReference()
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbEntityImp(this));
}

KTRX_DEFINE_CLASS(PvBlockAuditSelfReference, KtDbEntity, L"PvBlockAuditSelfReference",
                  L"AcDbEntity", 0, 0, 0, nullptr, L"PVBLOCKAUDITSELFREFERENCE", L"PvTests")

namespace {
/// Keeps every finding as "value|validation|repair".
using BlockAuditLog = PvBlockAuditLog;

class KtDbBlockTableRecordAuditTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        // SetUp runs before each test, but a function-local static is initialised only once per
        // process, so the class is registered by the first test and left alone by the later ones.
        static const bool registered = [] {
            (void)PvBlockAuditSelfReference::rxInit();
            // Has to follow rxInit: the rebuild is what links the newly registered class into the
            // runtime class tree that cast and desc rely on.
            ktrxBuildClassHierarchy();
            return true;
        }();
        (void)registered;
    }

    static KtDbBlockTableRecord *open(KtDbObjectId id, KtDb::OpenMode mode)
    {
        return openRecord(id, mode);
    }

    // Gives the tests the implementation object, through which they reach the entity list, the
    // flags and the undo replay that the record itself does not offer.
    static KtDbImpBlockTableRecord *imp(KtDbBlockTableRecord *record) { return recordImp(record); }

    /// Appends a closed line from (x0,0,0) to (x1,1,0).
    static KtDbObjectId appendLine(KtDbBlockTableRecord *record, double x0, double x1)
    {
        auto *line = new KtDbLine(KtGePoint3d(x0, 0, 0), KtGePoint3d(x1, 1, 0));
        KtDbObjectId id;
        EXPECT_EQ(record->appendKtDbEntity(id, line), Tavo::eOk);
        // Appending leaves the line open, so it is closed here; otherwise ownerOf and the
        // ownership transfers could not open it later by its id. The record stays open for the
        // caller.
        EXPECT_EQ(line->close(), Tavo::eOk);
        return id;
    }

    /// Every entry of the list, null ones included.
    static std::vector<KtDbObjectId> entries(KtDbBlockTableRecord *record)
    {
        std::vector<KtDbObjectId> ids;
        KtDbStubContainer *list = imp(record)->subContainer();
        // The list is a chain of blocks, each with m_count entries. A record without a container
        // yields an empty vector, so an emptied list and one that was never created look the same
        // to the tests. Null entries are kept because their positions are part of what the tests
        // compare.
        for (KtDbStubContainerBlock *block = list ? list->firstBlock() : nullptr; block;
             block = block->m_pNext) {
            for (int i = 0; i < block->m_count; ++i)
                ids.emplace_back(block->entries()[i]);
        }
        return ids;
    }

    // Opens the object for read and closes it again, so it must not be called while the object is
    // open for write elsewhere.
    static KtDbObjectId ownerOf(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
        const KtDbObjectId owner = object->ownerId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return owner;
    }

    /// Replays the next record of filer on record.
    static Tavo::ErrorStatus replay(KtDbBlockTableRecord *record, KtDbDwgFiler &filer)
    {
        void *cls = nullptr;
        const Tavo::ErrorStatus es = filer.readAddress(&cls);
        if (es != Tavo::eOk)
            return es;
        return imp(record)->applyPartialUndo(&filer, static_cast<KtRxClass *>(cls));
    }
};
} // namespace

// Runs the list audit three times on one record: reporting only, fixing, and once more to show
// that the fixed list gives no further findings.
TEST_F(KtDbBlockTableRecordAuditTest, IdListedThreeTimesIsReportedTwiceAndKeepsItsLastEntry)
{
    KtDbBlockTableRecord *record = addRecord(L"B");
    const KtDbObjectId line = appendLine(record, 0, 1);
    const KtDbObjectId other = appendLine(record, 2, 3);
    // Appending straight to the container lists the line again without going through
    // appendKtDbEntity. The list is then line, other, line, line.
    KtDbStubContainer *list = imp(record)->subContainer();
    ASSERT_EQ(list->append(line, 256), Tavo::eOk);
    ASSERT_EQ(list->append(line, 256), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);

    record = open(record->objectId(), KtDb::kForRead);
    BlockAuditLog check(false);
    EXPECT_EQ(imp(record)->entityContainer_audit(&check), Tavo::eLeftErrorsUnfixed);
    const std::wstring expected = L"Multiple entries of reference "
                                  + std::wstring(ktdbGetObjectHNameI(line).kwszPtr())
                                  + L"|Invalid|Removed";
    // One finding is logged per surplus entry, not per entry: three entries for the same id give
    // two equal lines. The repair column already says Removed although this pass only reports.
    EXPECT_EQ(check.lines, (std::vector<std::wstring>{expected, expected}));
    EXPECT_EQ(entries(record).size(), 4u) << "reporting changes nothing";

    // Fixing upgrades the record open for read and keeps the last of the three.
    BlockAuditLog fix(true);
    EXPECT_EQ(imp(record)->entityContainer_audit(&fix), Tavo::eFixedAllErrors);
    // Surplus entries are set to null in place and the list is not shortened, so it still has four
    // slots: the first and third are null, and other and the last line keep their positions.
    EXPECT_EQ(entries(record),
              (std::vector<KtDbObjectId>{KtDbObjectId(), other, KtDbObjectId(), line}));
    // The upgrade to write is undone before the audit returns, so the caller gets the record back
    // in the mode it was opened with.
    EXPECT_FALSE(record->isWriteEnabled());
    // The list now holds two null entries. That this pass finds nothing shows that nulls are not
    // taken for duplicates of each other.
    BlockAuditLog again(true);
    EXPECT_EQ(imp(record)->entityContainer_audit(&again), Tavo::eOk);
    EXPECT_TRUE(again.lines.empty());
    EXPECT_EQ(record->close(), Tavo::eOk);
}

// Sets up three separate defects in one record, then checks that a reporting pass names them all,
// a fixing pass repairs them all and a third pass finds nothing.
TEST_F(KtDbBlockTableRecordAuditTest, RecordAuditRepairsDescriptionFramingAndAttributeFlag)
{
    KtDbBlockTableRecord *record = addRecord(L"B");
    ASSERT_EQ(record->setComments(L"a\r\nb"), Tavo::eOk);
    auto *definition = new KtDbAttributeDefinition;
    ASSERT_EQ(record->appendKtDbEntity(definition), Tavo::eOk);
    ASSERT_EQ(definition->close(), Tavo::eOk);
    // The record really holds an attribute definition at this point, so clearing the flag by hand
    // makes the flag disagree with the content.
    ASSERT_EQ(imp(record)->setRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions, false),
              Tavo::eOk);
    const KtDbObjectId recordId = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);
    record = open(recordId, KtDb::kForWrite);
    // A framing object that has gone missing.
    ASSERT_FALSE(imp(record)->blockBeginId().isNull());
    // The assertion before this shows that the record had a begin object, so the null id is a
    // defect made here and not the normal state of a new record.
    imp(record)->setBlockBeginIdFromDxf(KtDbObjectId());

    BlockAuditLog check(false);
    EXPECT_EQ(record->audit(&check), Tavo::eLeftErrorsUnfixed);
    // The findings come in a fixed order: framing, comment, flag. In the comment each control
    // character becomes one space, so the carriage return and line feed in the middle turn into
    // two spaces and the length stays four.
    EXPECT_EQ(check.lines,
              (std::vector<std::wstring>{L"BlockBeginId|Invalid|Created",
                                         L"Character(s) in record comment|Invalid|a  b",
                                         L"hasAttributeDefinitions flag is false, but record has "
                                         L"AttributeDefinitions|Disparity|Set to True"}));

    BlockAuditLog fix(true);
    EXPECT_EQ(record->audit(&fix), Tavo::eFixedAllErrors);
    // Three findings again, which also proves that the reporting pass before it had changed
    // nothing.
    EXPECT_EQ(fix.lines.size(), 3u);
    EXPECT_EQ(std::wstring(imp(record)->comments().kwszPtr()), L"a  b");
    EXPECT_TRUE(imp(record)->hasRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions));
    EXPECT_FALSE(imp(record)->blockBeginId().isNull());
    // The replacement begin object must belong to this record; a non-null id alone would not show
    // that.
    EXPECT_EQ(ownerOf(imp(record)->blockBeginId()), recordId);

    BlockAuditLog clean(true);
    EXPECT_EQ(record->audit(&clean), Tavo::eOk);
    EXPECT_TRUE(clean.lines.empty());

    // A layout's record never claims attribute definitions.
    ASSERT_EQ(imp(record)->setLayoutId(recordId), Tavo::eOk);
    // The record's own id serves as the layout id. The flag that the earlier pass set to true is
    // now itself the finding: the definition is still in the list, but for a layout's record the
    // rule is reversed and the flag has to be false.
    BlockAuditLog layout(false);
    EXPECT_EQ(record->audit(&layout), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(layout.lines,
              std::vector<std::wstring>{L"Layout BlockTableRecord has alerted "
                                        L"hasAttributeDefinitions flag|Set to False|Set to False"});
    EXPECT_EQ(record->close(), Tavo::eOk);
}

// Each record, in the form its setter writes, replays through the same setter.
TEST_F(KtDbBlockTableRecordAuditTest, SetterRecordsReplayThroughApplyPartialUndo)
{
    // The current name matters: the name case below changes it to New and expects the replay to
    // bring Old back.
    KtDbBlockTableRecord *record = addRecord(L"Old");
    KtDbBlockTableRecord *other = addRecord(L"Other");
    const KtDbObjectId otherId = other->objectId();
    ASSERT_EQ(other->close(), Tavo::eOk);
    KtDbImpBlockTableRecord *r = imp(record);
    // The products run past one byte and wrap, for example 37 * 7 = 259 is stored as 3. The 40
    // values are still all different, so a shifted or shortened copy would be noticed.
    KtArray<std::uint8_t> preview;
    for (int i = 0; i < 40; ++i)
        preview.append(static_cast<std::uint8_t>(i * 7));
    // Any ids will do for the framing objects.
    const KtDbObjectId beginId = otherId;
    const KtDbObjectId endId = record->objectId();

    using Op = KtDbImpBlockTableRecord;

    // One property per case: change calls the setter, record writes an undo record by hand as an
    // opcode followed by the old value, and restored tells whether the property holds that old
    // value. The name is only used to label failures.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus()> change;
        std::function<void(KtDbDwgFiler &)> record;
        std::function<bool()> restored;
    };

    // All cases work on the same record, one after the other, and nothing is reset in between.
    // This works because each case checks only the property it changed. A new case must write its
    // payload with the same filer types as the setter, since the replay reads them back in that
    // order.
    const std::vector<Case> cases = {
            {"comments", [&] { return r->setComments(L"new"); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoComments);
                 (void)f.writeString(KtString(L"old"));
             },
             [&] { return r->comments().compare(L"old") == 0; }},
            {"path", [&] { return r->setPathName(L"x.dwg"); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoPathName);
                 (void)f.writeString(KtString(L""));
             },
             [&] { return r->pathName().isEmpty(); }},
            {"origin", [&] { return r->setOrigin(KtGePoint3d(1, 2, 3)); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoOrigin);
                 (void)f.writePoint3d(KtGePoint3d(4, 5, 6));
             },
             [&] { return r->origin() == KtGePoint3d(4, 5, 6); }},
            {"layout", [&] { return r->setLayoutId(KtDbObjectId()); },
             [&](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoLayoutId);
                 (void)f.writeHardPointerId(KtDbHardPointerId(otherId));
             },
             [&] { return r->layoutId() == otherId; }},
            {"unloaded", [&] { return r->setIsUnloaded(true); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoUnloaded);
                 (void)f.writeBool(false);
             },
             [&] { return (r->blockFlags() & Op::kUnloaded) == 0; }},
            {"scaling", [&] { return r->setBlockScaling(1); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoBlockScaling);
                 (void)f.writeUInt8(0);
             },
             [&] { return r->blockScaling() == 0; }},
            {"explodable", [&] { return r->setExplodable(false); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoExplodable);
                 (void)f.writeUInt8(1);
             },
             [&] { return r->explodable(); }},
            {"units", [&] { return r->setBlockInsertUnits(KtDb::kUnitsMeters); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoInsertUnits);
                 (void)f.writeInt16(KtDb::kUnitsInches);
             },
             [&] { return r->blockInsertUnits() == KtDb::kUnitsInches; }},
            {"preview", [&] { return r->setPreviewIcon(KtArray<std::uint8_t>()); },
             [&](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoPreviewIcon);
                 (void)f.writeInt32(preview.length());
                 (void)f.writeBytes(preview.asArrayPtr(), 40);
             },
             [&] {
                 // The record carries the length as a 32-bit integer before the bytes. Copying
                 // both arrays into vectors makes the comparison cover the length as well as each
                 // byte.
                 const KtArray<std::uint8_t> &now = r->previewIcon();
                 return std::vector<std::uint8_t>(now.begin(), now.end())
                        == std::vector<std::uint8_t>(preview.begin(), preview.end());
             }},
            {"name", [&] { return r->setName(L"New"); },
             [](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoName);
                 (void)f.writeString(KtString(L"Old"));
             },
             [&] {
                 // A failed getName counts as not restored, so an unreadable name can't pass for
                 // the old one.
                 KtString name;
                 return r->getName(name) == Tavo::eOk && name.compare(L"Old") == 0;
             }},
            {"begin", [&] { return r->changeBlockBeginId(KtDbObjectId()); },
             [&](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoBlockBeginId);
                 (void)f.writeHardOwnershipId(KtDbHardOwnershipId(beginId));
             },
             [&] { return r->blockBeginId() == beginId; }},
            {"end", [&] { return r->changeBlockEndId(KtDbObjectId()); },
             [&](KtDbDwgFiler &f) {
                 (void)f.writeInt16(Op::kUndoBlockEndId);
                 (void)f.writeHardOwnershipId(KtDbHardOwnershipId(endId));
             },
             [&] { return r->blockEndId() == endId; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.change(), Tavo::eOk);
        // Guards against an empty test: if the setter had left the old value in place, the check
        // after the replay would pass even if the replay did nothing. Units, for instance, are
        // metres here and can only become inches through the record.
        ASSERT_FALSE(c.restored());
        KtDbDwgUndoFiler undo(nullptr, TavoUndo::kObjectRecord);
        c.record(undo);
        // Writing leaves the filer at its end, so it has to go back to the start before the replay
        // can read the opcode. Each case uses a fresh filer and never sees another case's record.
        ASSERT_EQ(undo.seek(0, 0), Tavo::eOk);
        EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
        EXPECT_TRUE(c.restored());
    }

    // An unknown opcode, a truncated record and a preview longer than any record holds.
    KtDbDwgUndoFiler bad(nullptr, TavoUndo::kObjectRecord);
    (void)bad.writeInt16(16);
    (void)bad.writeInt16(Op::kUndoPreviewIcon);
    (void)bad.writeInt32(0x7FFFFFFF);
    // The three calls below read on from one another in the same filer. The first meets opcode 16,
    // the second a preview that claims 2147483647 bytes and must be refused by its length, and the
    // third finds nothing left to read.
    ASSERT_EQ(bad.seek(0, 0), Tavo::eOk);
    EXPECT_EQ(r->applyPartialUndo(&bad, KtDbBlockTableRecord::desc()), Tavo::eFilerError);
    EXPECT_EQ(r->applyPartialUndo(&bad, KtDbBlockTableRecord::desc()), Tavo::eFilerError);
    EXPECT_NE(r->applyPartialUndo(&bad, KtDbBlockTableRecord::desc()), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
}

// Replays five records from one filer and checks the list between them. Undoing an append takes an
// entry away, and undoing a removal puts one back at the end.
TEST_F(KtDbBlockTableRecordAuditTest, AppendRecordsRemoveAndAppendTheLastEntry)
{
    KtDbBlockTableRecord *record = addRecord(L"B");
    const KtDbObjectId kept = appendLine(record, 0, 1);
    const KtDbObjectId line = appendLine(record, 2, 3);
    KtDbDwgUndoFiler undo(nullptr, TavoUndo::kObjectRecord);
    // All five records name the same line. With the starting list of kept and line, the expected
    // course is: kept; kept, line; kept; empty; error.
    for (const short op :
         {KtDbImpBlockTableRecord::kUndoAppendEntity, KtDbImpBlockTableRecord::kUndoRemoveEntity,
          KtDbImpBlockTableRecord::kUndoAppendEntity, KtDbImpBlockTableRecord::kUndoAppendEntity,
          KtDbImpBlockTableRecord::kUndoAppendEntity}) {
        (void)undo.writeInt16(op);
        (void)undo.writeHardOwnershipId(KtDbHardOwnershipId(line));
        (void)undo.writeInt16(256);
    }
    ASSERT_EQ(undo.seek(0, 0), Tavo::eOk);
    KtDbImpBlockTableRecord *r = imp(record);
    EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
    // Here the entry disappears altogether, unlike the audit and the ownership transfer, which
    // leave a null in its slot.
    EXPECT_EQ(entries(record), std::vector<KtDbObjectId>{kept});
    EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
    EXPECT_EQ(entries(record), (std::vector<KtDbObjectId>{kept, line}));
    EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
    EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
    // The fourth record names line, but only kept was left and it is gone too: undoing an append
    // removes whatever entry is last, without matching the id. Records therefore have to be
    // replayed in exact reverse order of the changes.
    EXPECT_TRUE(entries(record).empty());
    EXPECT_EQ(r->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eInvalidContext)
            << "nothing left to remove";
    EXPECT_EQ(record->close(), Tavo::eOk);
}

// Goes through a refused transfer, a successful one, the replay of a transfer's undo record, and a
// record that ends too early. The order matters, since each part starts from the lists left by the
// one before.
TEST_F(KtDbBlockTableRecordAuditTest, OwnershipTransferMovesEntitiesAndItsUndoGivesThemBack)
{
    KtDbBlockTableRecord *from = addRecord(L"From");
    const KtDbObjectId a = appendLine(from, 0, 1);
    const KtDbObjectId b = appendLine(from, 2, 3);
    auto *viewport = new KtDbViewport;
    KtDbObjectId viewportId;
    ASSERT_EQ(db->addKtDbObject(viewportId, viewport), Tavo::eOk);
    // The viewport gets From as its owner without being put in its entity list, so it has an owner
    // just as the lines do and the refusal concerns its type.
    viewport->setOwnerId(from->objectId());
    ASSERT_EQ(viewport->close(), Tavo::eOk);
    const KtDbObjectId fromId = from->objectId();
    ASSERT_EQ(from->close(), Tavo::eOk);
    KtDbBlockTableRecord *to = addRecord(L"To");
    const KtDbObjectId toId = to->objectId();
    ASSERT_EQ(to->close(), Tavo::eOk);

    // Open for read is enough: the successful transfer further down changes this record's list
    // through the same pointer.
    to = open(toId, KtDb::kForRead);
    KtDbObjectIdArray refused;
    // The acceptable line comes first on purpose. If entities were moved one by one as they were
    // checked, it would already be in the new list when the viewport is refused.
    refused.append(a);
    refused.append(viewportId);
    EXPECT_EQ(to->assumeOwnershipOf(refused), Tavo::eIllegalEntityType);
    EXPECT_TRUE(entries(to).empty()) << "nothing moves when one entity is refused";
    EXPECT_EQ(ownerOf(a), fromId);

    KtDbObjectIdArray moved;
    moved.append(a);
    moved.append(b);
    EXPECT_EQ(to->assumeOwnershipOf(moved), Tavo::eOk);
    EXPECT_EQ(entries(to), (std::vector<KtDbObjectId>{a, b}));
    EXPECT_EQ(ownerOf(a), toId);
    EXPECT_EQ(ownerOf(b), toId);
    ASSERT_EQ(to->close(), Tavo::eOk);
    KtDbBlockTableRecord *source = open(fromId, KtDb::kForRead);
    // The former owner keeps its slots as nulls, so entries behind a moved entity would not change
    // position.
    EXPECT_EQ(entries(source), (std::vector<KtDbObjectId>{KtDbObjectId(), KtDbObjectId()}));
    ASSERT_EQ(source->close(), Tavo::eOk);

    // The record of a transfer of c, replayed: c goes back to the end of its former owner.
    source = open(fromId, KtDb::kForWrite);
    // From now holds two nulls followed by c, so c starts out in the third slot.
    const KtDbObjectId c = appendLine(source, 4, 5);
    ASSERT_EQ(source->close(), Tavo::eOk);
    to = open(toId, KtDb::kForWrite);
    KtDbObjectIdArray third;
    third.append(c);
    KtDbObjectIdArray thirdOwner;
    thirdOwner.append(fromId);
    EXPECT_EQ(imp(to)->assumeOwnershipOf(third, thirdOwner, false), Tavo::eOk);
    EXPECT_EQ(ownerOf(c), toId);
    // The payload is a flag, a count and then that many pairs, each with the former owner first
    // and the entity second. Swapping the two ids would send the replay to the wrong objects.
    KtDbDwgUndoFiler undo(nullptr, TavoUndo::kObjectRecord);
    (void)undo.writeInt16(KtDbImpBlockTableRecord::kUndoOwnershipTransfer);
    (void)undo.writeBool(false);
    (void)undo.writeInt32(1);
    (void)undo.writeHardPointerId(KtDbHardPointerId(fromId));
    (void)undo.writeHardPointerId(KtDbHardPointerId(c));
    ASSERT_EQ(undo.seek(0, 0), Tavo::eOk);
    EXPECT_EQ(imp(to)->applyPartialUndo(&undo, KtDbBlockTableRecord::desc()), Tavo::eOk);
    EXPECT_EQ(ownerOf(c), fromId);
    // Giving c back leaves a null in its slot here too, so both directions of a transfer work the
    // same way.
    EXPECT_EQ(entries(to), (std::vector<KtDbObjectId>{a, b, KtDbObjectId()}));
    ASSERT_EQ(to->close(), Tavo::eOk);
    source = open(fromId, KtDb::kForRead);
    // The forward transfer nulled the third slot and the replay appended c as the fourth. An undo
    // restores the ownership but not the old position in the list.
    EXPECT_EQ(entries(source),
              (std::vector<KtDbObjectId>{KtDbObjectId(), KtDbObjectId(), KtDbObjectId(), c}));
    ASSERT_EQ(source->close(), Tavo::eOk);

    // A record cut short opens nothing it leaves open.
    KtDbDwgUndoFiler cut(nullptr, TavoUndo::kObjectRecord);
    (void)cut.writeInt16(KtDbImpBlockTableRecord::kUndoOwnershipTransfer);
    (void)cut.writeBool(false);
    (void)cut.writeInt32(2);
    (void)cut.writeHardPointerId(KtDbHardPointerId(fromId));
    (void)cut.writeHardPointerId(KtDbHardPointerId(c));
    // The count promises two pairs but only one follows, so reading fails after the first pair has
    // already named the former owner.
    ASSERT_EQ(cut.seek(0, 0), Tavo::eOk);
    to = open(toId, KtDb::kForWrite);
    EXPECT_NE(imp(to)->applyPartialUndo(&cut, KtDbBlockTableRecord::desc()), Tavo::eOk);
    EXPECT_EQ(ownerOf(c), fromId);
    ASSERT_EQ(to->close(), Tavo::eOk);
    // An object can be opened for write only if nobody else has it open, so this open would fail
    // if the broken replay had left the former owner open.
    source = open(fromId, KtDb::kForWrite);
    EXPECT_NE(source, nullptr) << "the former owner was closed again";
    ASSERT_EQ(source->close(), Tavo::eOk);
}

// Uses the overload that takes opened objects instead of ids, and checks that it closes them and
// clears the caller's pointers.
TEST_F(KtDbBlockTableRecordAuditTest, OpenEntitiesAreTakenOverAndClosed)
{
    KtDbBlockTableRecord *from = addRecord(L"From");
    const KtDbObjectId line = appendLine(from, 0, 1);
    auto *definition = new KtDbAttributeDefinition;
    KtDbObjectId definitionId;
    ASSERT_EQ(from->appendKtDbEntity(definitionId, definition), Tavo::eOk);
    ASSERT_EQ(definition->close(), Tavo::eOk);
    const KtDbObjectId fromId = from->objectId();
    ASSERT_EQ(from->close(), Tavo::eOk);
    KtDbBlockTableRecord *to = addRecord(L"To");
    const KtDbObjectId toId = to->objectId();
    ASSERT_EQ(to->close(), Tavo::eOk);

    to = open(toId, KtDb::kForWrite);
    KtArray<KtDbEntity *> entities;
    KtArray<KtDbBlockTableRecord *> owners;
    // The two arrays run in parallel: owners[i] is the former owner of entities[i]. The owner is
    // opened once but entered twice, so the transfer has to cope with the same pointer appearing
    // again and close it only once.
    KtDbBlockTableRecord *owner = open(fromId, KtDb::kForWrite);
    for (const KtDbObjectId &id : {line, definitionId}) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false), Tavo::eOk);
        entities.append(KtDbEntity::cast(object));
        owners.append(owner);
    }
    EXPECT_EQ(imp(to)->assumeOwnershipOf(entities, owners, true), Tavo::eOk);
    // The pointers in both arrays are nulled, because the objects behind them are closed and must
    // not be used again by the caller.
    EXPECT_EQ(entities[0], nullptr);
    EXPECT_EQ(owners[1], nullptr);
    EXPECT_EQ(entries(to), (std::vector<KtDbObjectId>{line, definitionId}));
    // To had no attribute definitions before, so the flag must have been raised by the transfer,
    // just as an ordinary append would have to keep it in step with the content.
    EXPECT_TRUE(imp(to)->hasRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions));
    ASSERT_EQ(to->close(), Tavo::eOk);
    // Everything handed in was closed: each opens for write again.
    EXPECT_EQ(ownerOf(definitionId), toId);
    owner = open(fromId, KtDb::kForWrite);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(entries(owner), (std::vector<KtDbObjectId>{KtDbObjectId(), KtDbObjectId()}));
    ASSERT_EQ(owner->close(), Tavo::eOk);
}

TEST_F(KtDbBlockTableRecordAuditTest, OwnershipTransferNeedsARecordInADatabase)
{
    // This record lives on the stack and was never added to a database. The error comes back even
    // though the id list is empty, so having nothing to move is no excuse.
    KtDbBlockTableRecord loose;
    KtDbObjectIdArray ids;
    EXPECT_EQ(loose.assumeOwnershipOf(ids), Tavo::eMustFirstAddBlockToDb);
}

TEST_F(KtDbBlockTableRecordAuditTest, ExtentsAreRelativeToTheBaseAndStopAtASelfReference)
{
    KtDbBlockTableRecord *record = addRecord(L"B");
    ASSERT_EQ(record->setOrigin(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    auto *part = new PvBlockAuditSelfReference;
    part->box = KtDbExtents(KtGePoint3d(10, 0, 0), KtGePoint3d(20, 1, 0));
    ASSERT_EQ(record->appendKtDbEntity(part), Tavo::eOk);
    ASSERT_EQ(part->close(), Tavo::eOk);
    KtDbExtents box;
    EXPECT_EQ(record->getGeomExtents(box), Tavo::eOk);
    // The origin is subtracted from both corners: 10 - 10 = 0 and 20 - 10 = 10 in x, while y and z
    // stay as they are.
    EXPECT_TRUE(box.minPoint() == KtGePoint3d(0, 0, 0));
    EXPECT_TRUE(box.maxPoint() == KtGePoint3d(10, 1, 0));

    // A block that holds a reference to itself: measured once, no recursion.
    auto *self = new PvBlockAuditSelfReference;
    self->target = record->objectId();
    // A box of a single point lies outside the first part's box, so the reference's own
    // contribution can be told apart in the result.
    self->box = KtDbExtents(KtGePoint3d(1, 2, 0), KtGePoint3d(1, 2, 0));
    ASSERT_EQ(record->appendKtDbEntity(self), Tavo::eOk);
    const KtDbObjectId selfId = self->objectId();
    ASSERT_EQ(self->close(), Tavo::eOk);
    const KtDbObjectId recordId = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);
    // The reference opens this same record for read while it is being measured. Several readers
    // can share an object, but a record still open for write would refuse the nested open and the
    // extents would come back as invalid.
    record = open(recordId, KtDb::kForRead);
    KtDbExtents nested;
    EXPECT_EQ(record->getGeomExtents(nested), Tavo::eOk);
    // The point (1,2,0) less the origin is (-9,2,0). Joined with the first box from (0,0,0) to
    // (10,1,0), it gives (-9,0,0) to (10,2,0); the nested call adds nothing and still reports
    // success.
    EXPECT_TRUE(nested.minPoint() == KtGePoint3d(-9, 0, 0));
    EXPECT_TRUE(nested.maxPoint() == KtGePoint3d(10, 2, 0));
    EXPECT_EQ(record->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, selfId, KtDb::kForRead, false), Tavo::eOk);
    // The earlier measuring took place before the reference was appended, so this one visit
    // belongs to the nested measuring. A second round through the record would have raised it to
    // two or more.
    EXPECT_EQ(static_cast<PvBlockAuditSelfReference *>(object)->visits, 1);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

namespace {
/// Counts the drawables drawn nested.
class BlockAuditCountingDraw : public KtGiWorldDrawForExtent
{
public:
    // Counts first and then lets the base class do the real drawing, so nested drawables reach
    // this method again and are counted as well.
    bool draw(KtGiDrawable *drawable) const override
    {
        ++drawn;
        return KtGiWorldDrawForExtent::draw(drawable);
    }

    mutable int drawn = 0;
};
} // namespace

TEST_F(KtDbBlockTableRecordAuditTest, DrawingStopsAtASelfReferenceAndHonoursDoNotDraw)
{
    KtDbBlockTableRecord *record = addRecord(L"B");
    (void)appendLine(record, 0, 1);
    auto *self = new PvBlockAuditSelfReference;
    self->target = record->objectId();
    ASSERT_EQ(record->appendKtDbEntity(self), Tavo::eOk);
    ASSERT_EQ(self->close(), Tavo::eOk);
    const KtDbObjectId recordId = record->objectId();
    ASSERT_EQ(record->close(), Tavo::eOk);

    // Open for read for the same reason as when measuring: the reference opens the record again
    // during the drawing. If that failed, the third drawable would never be counted.
    record = open(recordId, KtDb::kForRead);
    BlockAuditCountingDraw draw;
    EXPECT_TRUE(record->worldDraw(&draw));
    // The line, the reference, and the record once more, which draws nothing.
    EXPECT_EQ(draw.drawn, 3);
    EXPECT_EQ(imp(record)->drawable(), record);
    ASSERT_EQ(record->close(), Tavo::eOk);

    record = open(recordId, KtDb::kForWrite);
    imp(record)->setBlockFlag(KtDbImpBlockTableRecord::kDoNotDraw, true);
    BlockAuditCountingDraw none;
    // Not drawing is a success, not an error: worldDraw still returns true, and neither the line
    // nor the reference reaches the draw context.
    EXPECT_TRUE(record->worldDraw(&none));
    EXPECT_EQ(none.drawn, 0);
    ASSERT_EQ(record->close(), Tavo::eOk);
}
