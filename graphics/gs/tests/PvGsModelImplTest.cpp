/*
 * Checks how a graphics model turns database changes into queue elements, viewport callbacks and
 * counted scene-graph roots. The fixture links database to model, model to manager and manager to
 * GUI device, so an entity changed through the database shows up in the device's queue without a
 * direct call to the model. Other tests call the model's notification and root methods themselves
 * to reach cases a sound drawing does not produce. Plain functions passed in as the model's
 * callbacks record their calls in file-level globals, which SetUp resets before each fixture test.
 * Several tests build a second, local model so that its lifetime can be set against that of the
 * drawables or the database.
 */
#include "PvGsModelImpl.h"

#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvGsManagerImpl.h"
#include "PvGsModelTestManager.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens and closes must come out equal after a notification: a difference means the model left an
// object open. They are globals because the model takes plain functions, which have no fixture to
// write to.
int g_gsmtOpens = 0;
int g_gsmtCloses = 0;

// The manager's callbacks, counted.
KtGiDrawable *gsmtOpen(std::uint64_t value, bool flag)
{
    KtGiDrawable *drawable = PvGsManagerImpl::getInterface(value, flag);
    // Adds 1 only when an object came back, so a failed open calls for no matching close.
    g_gsmtOpens += drawable != nullptr;
    return drawable;
}

void gsmtClose(KtGiDrawable *drawable)
{
    // The cast has to come before the release, since the drawable may not be touched once it has
    // been given back.
    g_gsmtCloses += KtDbObject::cast(drawable) != nullptr;
    PvGsManagerImpl::releaseInterface(drawable);
}

// Kept as text in call order, so one comparison checks which callbacks ran, how often and in what
// sequence.
std::vector<std::string> g_gsmtAttach;

// Like the three callbacks below, it only logs. No view is created or assigned, so a test that
// needs a viewport with a view sets one itself.
void gsmtAttachRecord(KtDbViewportTableRecord *, KtDbDatabase *, ITavoGraphics *)
{
    g_gsmtAttach.emplace_back("attach record");
}

void gsmtAttachViewport(KtDbViewport *, KtDbDatabase *, ITavoGraphics *)
{
    g_gsmtAttach.emplace_back("attach viewport");
}

void gsmtDetachRecord(KtDbViewportTableRecord *, ITavoGraphics *)
{
    g_gsmtAttach.emplace_back("detach record");
}

void gsmtDetachViewport(KtDbViewport *, ITavoGraphics *)
{
    g_gsmtAttach.emplace_back("detach viewport");
}

/// A view that counts the viewport changes it is told of.
class GsmtView : public KtGsView
{
public:
    void onDbViewportModify(KtDbViewportImp *viewport) override
    {
        // A null viewport adds 0, so a notification without its object shows up as a missing
        // count.
        viewports += viewport != nullptr;
    }

    void onDbViewportModify(KtDbViewportTableRecordImp *record) override
    {
        records += record != nullptr;
    }

    int viewports = 0;
    int records = 0;
};

// One queue element copied into plain values, so that it can be compared after the queue has been
// changed or cleared. The method is the ITavoGsView change kind as an int.
struct Element
{
    KtDbObjectId entity;
    KtDbObjectId block;
    int method;

    bool operator==(const Element &o) const
    {
        return entity == o.entity && block == o.block && method == o.method;
    }
};

// GoogleTest finds this operator through the argument's namespace and uses it to print handles
// when two lists differ.
std::ostream &operator<<(std::ostream &out, const Element &e)
{
    return out << "{" << e.entity.handle().value() << " in " << e.block.handle().value() << ", "
               << e.method << "}";
}

/// A drawing whose database reports to a model with a GUI device.
class PvGsModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime system lasts for the whole process: the first test starts it and later ones
        // find the instance and skip this.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106();
        modelSpace = symbols->blockModelSpaceId(db.get());
        paperSpace = symbols->blockPaperSpaceId(db.get());
        // The model reaches the device through the manager, so these links must stand before a
        // test makes its first change.
        manager.guiDevice = &device;
        model.setManager(&manager);
        db->setGsModel(&model);
        // Reset after the database is built and connected, so nothing from the set-up enters a
        // test's counts.
        g_gsmtOpens = g_gsmtCloses = 0;
        g_gsmtAttach.clear();
        PvGsModelImpl::ViewAttachFunctions attach;
        attach.attachRecord = gsmtAttachRecord;
        attach.attachViewport = gsmtAttachViewport;
        attach.detachRecord = gsmtDetachRecord;
        attach.detachViewport = gsmtDetachViewport;
        // Set on the class and not on one model, so the functions also apply to models a test
        // creates itself. TearDown puts back an empty set.
        PvGsModelImpl::setViewAttachFunctions(attach);
    }

    void TearDown() override
    {
        PvGsModelImpl::setViewAttachFunctions(PvGsModelImpl::ViewAttachFunctions());
        // The model is unhooked before the database goes, so the teardown of its objects is not
        // reported to it. Leaving this to the destructors would not do: db is the first member,
        // hence destroyed last, after the model it points to.
        db->setGsModel(nullptr);
        db.reset();
    }

    /// Appends the entity to the block and closes it; its id.
    KtDbObjectId append(KtDbObjectId block, KtDbEntity *entity)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        // The block id must name a block table record, as the cast result is used unchecked. On
        // success the database owns the entity, so the caller's pointer is not to be used after
        // the close below.
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // Gives null when the object is of another class. The caller closes what it gets, and should
    // check for null first.
    template <class T> T *openForWrite(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        return T::cast(object);
    }

    // Sets the start point to (x, 0, 0). Tests pass a new x each time, so every call is a real
    // change. A failed ASSERT leaves only this helper, not the test that called it.
    void moveLine(KtDbObjectId id, double x)
    {
        KtDbLine *line = openForWrite<KtDbLine>(id);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->setStartPoint(KtGePoint3d(x, 0, 0)), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }

    std::vector<Element> queued() const
    {
        std::vector<Element> out;
        const PvGsModifiedDrawableQueue &queue = device.queue();
        // The range is half open: last() is one past the final element, and an empty queue ends
        // the loop at once.
        for (auto it = queue.front(); it != queue.last(); ++it)
            out.push_back({(*it)->entityId, (*it)->blockId, static_cast<int>((*it)->method)});
        return out;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId modelSpace;
    KtDbObjectId paperSpace;
    PvGsDeviceImpl device;
    PvGsModelTestManager manager;
    // Declared after the device and the manager, so it is destroyed before both of them.
    PvGsModelImpl model{KtGsModel::kMain, 0, gsmtOpen, gsmtClose};
};

} // namespace

TEST_F(PvGsModel, RepeatedChangesOfAnEntityQueueOnceEachInOrder)
{
    const KtDbObjectId line =
            append(modelSpace, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // With the append above and the erase below, this makes five changes: one addition, three
    // moves and one erasure. The queue ends with three elements, because the second and third move
    // repeat an element already there.
    moveLine(line, 2);
    moveLine(line, 3);
    moveLine(line, 4);
    KtDbLine *open = openForWrite<KtDbLine>(line);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->erase(), Tavo::eOk);
    ASSERT_EQ(open->close(), Tavo::eOk);
    EXPECT_EQ(queued(), (std::vector<Element>{{line, modelSpace, ITavoGsView::kAdded},
                                              {line, modelSpace, ITavoGsView::kModified},
                                              {line, modelSpace, ITavoGsView::kErased}}));

    // After a repair has emptied the queue, three changes leave one element.
    device.queue().clear();
    const KtDbObjectId other = append(modelSpace, new KtDbLine);
    // Drops the addition that append has just queued, so only the three moves can account for what
    // follows.
    device.queue().clear();
    moveLine(other, 2);
    moveLine(other, 3);
    moveLine(other, 4);
    EXPECT_EQ(queued(), (std::vector<Element>{{other, modelSpace, ITavoGsView::kModified}}));
    EXPECT_EQ(g_gsmtOpens, g_gsmtCloses);
}

TEST_F(PvGsModel, AnAttributeChangeQueuesItsBlockReferenceUnderItsBlock)
{
    // The definition must be in the block table before a reference can name its id.
    auto *definition = new KtDbBlockTableRecord;
    ASSERT_EQ(definition->setName(L"TAG"), Tavo::eOk);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId definitionId;
    ASSERT_EQ(blocks->add(definitionId, definition), Tavo::eOk);
    ASSERT_EQ(definition->close(), Tavo::eOk);
    ASSERT_EQ(blocks->close(), Tavo::eOk);

    // Placed in paper space so that the expected block differs from both model space and the
    // definition block.
    const KtDbObjectId reference =
            append(paperSpace, new KtDbBlockReference(KtGePoint3d(1, 1, 0), definitionId));
    auto *insert = openForWrite<KtDbBlockReference>(reference);
    ASSERT_NE(insert, nullptr);
    KtDbObjectId attribute;
    auto *tag = new KtDbAttribute;
    ASSERT_EQ(insert->appendAttribute(attribute, tag), Tavo::eOk);
    ASSERT_EQ(tag->close(), Tavo::eOk);
    ASSERT_EQ(insert->close(), Tavo::eOk);

    // Building the drawing queued elements and opened objects of its own; both are cleared so that
    // only the text change counts.
    device.queue().clear();
    g_gsmtOpens = g_gsmtCloses = 0;
    auto *open = openForWrite<KtDbAttribute>(attribute);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->setTextString(L"changed"), Tavo::eOk);
    ASSERT_EQ(open->close(), Tavo::eOk);
    // The attribute's owner is the block reference, which is no block. The model therefore climbs
    // from attribute to reference to paper space, and queues the last entity below the block, here
    // the reference, as modified.
    EXPECT_EQ(queued(), (std::vector<Element>{{reference, paperSpace, ITavoGsView::kModified}}));
    // Without this check, the equality below would also hold at 0 and 0, when no owner was opened
    // at all.
    EXPECT_GT(g_gsmtOpens, 0);
    EXPECT_EQ(g_gsmtOpens, g_gsmtCloses) << "the walk closes what it opens";
}

TEST_F(PvGsModel, NotificationsThatCannotBeMappedAreDropped)
{
    const KtDbObjectId lineId = append(modelSpace, new KtDbLine);
    device.queue().clear();
    KtDbObject *line = nullptr;
    // Stays open for reading until the end of the test, as the calls below hand the object itself
    // to the model.
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForRead), Tavo::eOk);

    // Without a parent, with a parent that is no object, for a non-entity, without a device.
    PvGsNodeTestDrawable transient;
    // The cast selects the overload that takes the parent as a drawable instead of as an id.
    model.onModified(line, static_cast<KtGiDrawable *>(nullptr));
    model.onModified(line, &transient);
    model.onModified(nullptr, modelSpace);
    model.onAdded(&transient, modelSpace);
    model.onErased(&transient, modelSpace);
    EXPECT_TRUE(device.queue().isEmpty());

    // An owner chain that never reaches a block (a damaged drawing) ends without queueing.
    auto *loop = new KtDbLine;
    const KtDbObjectId loopId = append(modelSpace, loop);
    KtDbObject *self = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(self, loopId, KtDb::kForWrite), Tavo::eOk);
    // The line becomes its own owner, so a walk that only looked for a block would go round for
    // ever.
    self->setOwnerId(loopId);
    ASSERT_EQ(self->close(), Tavo::eOk);
    // Cleared after the close, because the append and the change of owner may have queued
    // elements.
    device.queue().clear();
    g_gsmtOpens = g_gsmtCloses = 0;
    model.onModified(line, loopId);
    EXPECT_TRUE(device.queue().isEmpty());
    // Giving up on the chain must still close each object opened on the way.
    EXPECT_EQ(g_gsmtOpens, g_gsmtCloses);

    // Two ways to have no device: first a model without a manager, then a manager whose device is
    // null. In both the queue pointer is null and a notification does nothing.
    PvGsModelImpl detached(KtGsModel::kMain, 0, gsmtOpen, gsmtClose);
    EXPECT_EQ(detached.guiDevice(), nullptr);
    EXPECT_EQ(detached.regenQueue(), nullptr);
    detached.onModified(line, modelSpace);
    manager.guiDevice = nullptr;
    detached.setManager(&manager);
    detached.onAdded(line, modelSpace);
    EXPECT_EQ(detached.regenQueue(), nullptr);
    EXPECT_TRUE(device.queue().isEmpty());
    ASSERT_EQ(line->close(), Tavo::eOk);
}

TEST_F(PvGsModel, ViewportsAttachUpdateAndDetachTheirViews)
{
    struct Case
    {
        const wchar_t *name;
        bool attached;
    };

    // The comparison ignores case but takes the whole name: two spellings of "*active" attach a
    // view, while "*Active2" does not, although it begins the same way.
    const Case cases[] = {{L"*active", true}, {L"*ACTIVE", true}, {L"*Active2", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.attached ? "attached" : "not attached"));
        g_gsmtAttach.clear();
        // Never added to a database, so only the direct call below can reach the callback.
        KtDbViewportTableRecord record;
        ASSERT_EQ(record.setName(c.name), Tavo::eOk);
        model.onAdded(&record, static_cast<KtGiDrawable *>(nullptr));
        EXPECT_EQ(g_gsmtAttach.size(), c.attached ? 1u : 0u);
    }

    // A record with a view: no second view, its changes reach the view, its erasure detaches it.
    g_gsmtAttach.clear();
    GsmtView view;
    KtDbViewportTableRecord record;
    ASSERT_EQ(record.setName(L"*Active"), Tavo::eOk);
    record.setGsView(&view);
    model.onAdded(&record, static_cast<KtGiDrawable *>(nullptr));
    model.onModified(&record, static_cast<KtGiDrawable *>(nullptr));
    model.onErased(&record, KtDbObjectId());
    EXPECT_EQ(view.records, 1);
    // One entry proves two things: the addition attached nothing because a view was already set,
    // and the erasure detached it.
    EXPECT_EQ(g_gsmtAttach, std::vector<std::string>{"detach record"});
    record.setGsView(nullptr);
    // With the view gone there is nothing to detach, so the log keeps its single entry.
    model.onErased(&record, KtDbObjectId());
    EXPECT_EQ(g_gsmtAttach.size(), 1u);

    // A viewport entity is attached, updated and detached, and queued as any entity.
    g_gsmtAttach.clear();
    // The append alone makes the model log "attach viewport" and queue the addition.
    const KtDbObjectId viewportId = append(paperSpace, new KtDbViewport);
    KtDbObject *paper = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(paper, paperSpace, KtDb::kForRead), Tavo::eOk);
    KtDbViewport *viewport = openForWrite<KtDbViewport>(viewportId);
    ASSERT_NE(viewport, nullptr);
    // Set by hand, as the logging callback gave the viewport no view.
    viewport->setGsView(&view);
    model.onModified(viewport, paper);
    model.onErased(viewport, paper);
    // The view is a local and dies before the database does, so the viewport must not keep a
    // pointer to it.
    viewport->setGsView(nullptr);
    ASSERT_EQ(viewport->close(), Tavo::eOk);
    ASSERT_EQ(paper->close(), Tavo::eOk);
    EXPECT_EQ(view.viewports, 1);
    EXPECT_EQ(g_gsmtAttach, (std::vector<std::string>{"attach viewport", "detach viewport"}));
    const std::vector<Element> expected = {{viewportId, paperSpace, ITavoGsView::kAdded},
                                           {viewportId, paperSpace, ITavoGsView::kModified},
                                           {viewportId, paperSpace, ITavoGsView::kErased}};
    EXPECT_EQ(queued(), expected);
}

TEST_F(PvGsModel, AnErasedEntityLeavesTheIndexOfItsSpaceOnlyWhenTheDeviceHasOne)
{
    const KtDbObjectId onPaper = append(paperSpace, new KtDbLine);
    const KtDbObjectId inModel = append(modelSpace, new KtDbLine);
    // The device indexes paper space only; the model-space line sits in a tree of its own.
    device.setPaperSpaceId(paperSpace);
    TavoPaperSpaceIndexTree *paperTree = device.paperSpaceIndex();
    ASSERT_NE(paperTree, nullptr);
    // Inserting also sets the space flag on the entity's stub, which the checks below read.
    paperTree->insert(onPaper, PvGsExtents2d(0, 0, 1, 1));
    TavoModelSpaceIndexTree modelTree(modelSpace);
    modelTree.insert(inModel, PvGsExtents3d(0, 0, 0, 1, 1, 0));

    const auto indexed = [](KtDbObjectId id) {
        return static_cast<KtDbStub *>(id)->isSet(KtDbStub::kSpaceStub);
    };
    // The ASSERTs need a function that returns void and leave only this lambda, so the flags are
    // checked afterwards in any case.
    const auto erase = [this](KtDbObjectId id) {
        KtDbLine *line = openForWrite<KtDbLine>(id);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->erase(), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    };
    ASSERT_TRUE(indexed(onPaper));
    ASSERT_TRUE(indexed(inModel));
    erase(onPaper);
    erase(inModel);
    EXPECT_FALSE(indexed(onPaper));
    EXPECT_TRUE(paperTree->root->stubs.isEmpty());
    // The device was given no model-space index, so the model has no tree to take this line from,
    // and the flag set by the separate tree stays.
    EXPECT_TRUE(indexed(inModel));
    const std::vector<Element> all = queued();
    // A missing index does not hold back the queue element. The search looks for this one alone,
    // since the additions and the other erasure are queued too.
    EXPECT_NE(std::find(all.begin(), all.end(), Element{inModel, modelSpace, ITavoGsView::kErased}),
              all.end());
}

TEST_F(PvGsModel, RootsCountTheirAdditionsAndTheModelReleasesThemOnce)
{
    PvGsNodeTestDrawable modelBlock(modelSpace);
    PvGsNodeTestDrawable paperBlock(paperSpace);
    // Declared after the drawables: it releases its roots before they go.
    PvGsModelImpl model(KtGsModel::kMain, 0, gsmtOpen, gsmtClose);
    EXPECT_FALSE(model.addSceneGraphRoot(nullptr));
    EXPECT_FALSE(model.eraseSceneGraphRoot(nullptr));
    EXPECT_FALSE(model.eraseSceneGraphRoot(&paperBlock)); // no node yet

    EXPECT_TRUE(model.addSceneGraphRoot(&paperBlock));
    EXPECT_TRUE(model.addSceneGraphRoot(&modelBlock));
    EXPECT_TRUE(model.addSceneGraphRoot(&paperBlock));
    // Three additions make two roots: a repeated drawable raises the count of its root, here to 2,
    // and keeps its first position.
    ASSERT_EQ(model.sceneGraphRoots().length(), 2);
    EXPECT_EQ(model.sceneGraphRoots()[0], paperBlock.gsNode());
    EXPECT_EQ(model.rootReferenceCount(paperBlock.gsNode()), 2);

    // Takes the count from 2 to 1, so the node and its drawable stay known. The second call brings
    // it to 0 and removes both root and node.
    EXPECT_TRUE(model.eraseSceneGraphRoot(&paperBlock));
    EXPECT_NE(paperBlock.gsNode(), nullptr);
    EXPECT_TRUE(model.findDrawable(&paperBlock));
    EXPECT_TRUE(model.eraseSceneGraphRoot(&paperBlock));
    EXPECT_EQ(paperBlock.gsNode(), nullptr);
    EXPECT_EQ(model.sceneGraphRoots().length(), 1);

    // A block table record keeps the node it is given.
    KtDbObject *block = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(block, modelSpace, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(model.addSceneGraphRoot(block->drawable()));
    EXPECT_TRUE(model.addSceneGraphRoot(block->drawable()));
    EXPECT_EQ(model.rootReferenceCount(block->gsNode()), 2);
    // Added through drawable() and erased through the object itself: both lead to the same node,
    // so the counts meet.
    EXPECT_TRUE(model.eraseSceneGraphRoot(block));
    EXPECT_NE(block->gsNode(), nullptr);
    EXPECT_TRUE(model.eraseSceneGraphRoot(block));
    EXPECT_EQ(block->gsNode(), nullptr);
    ASSERT_EQ(block->close(), Tavo::eOk);

    // An entity keeps no node: as a root it could never be found or taken back again.
    KtDbLine entity(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    EXPECT_FALSE(model.addSceneGraphRoot(&entity));
    EXPECT_EQ(model.sceneGraphRoots().length(), 1);

    // A drawable whose node exists already keeps it after the model goes, whatever the count.
    PvGsNodeTestDrawable kept(paperSpace);
    // The node starts with one reference, which belongs to this test.
    PvGsNodeImpl *node = model.createNode(&kept);
    {
        PvGsModelImpl other(KtGsModel::kMain, 0, gsmtOpen, gsmtClose);
        EXPECT_TRUE(other.addSceneGraphRoot(&kept));
        EXPECT_TRUE(other.addSceneGraphRoot(&kept));
        EXPECT_TRUE(other.addSceneGraphRoot(&modelBlock));
        // One reference from createNode and one from the other model, which takes a single
        // reference per root however often the root is added.
        EXPECT_EQ(node->referenceCount(), 2);
    }
    EXPECT_EQ(kept.gsNode(), node);
    // The other model went without erasing its roots one by one and gave back just its own
    // reference.
    EXPECT_EQ(node->referenceCount(), 1);
    node->release();
}

// Closing a drawing before its graphics leaves the model with roots whose records are gone.
TEST(PvGsModelRoots, OutliveTheDatabaseOfTheirRecords)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // Declared before the database and without the fixture, so that the model can outlive it.
    PvGsModelImpl model(KtGsModel::kMain, 0, gsmtOpen, gsmtClose);
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbObject *block = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(block,
                                 KtDbSymbolUtilities::servicesPtr106()->blockModelSpaceId(db.get()),
                                 KtDb::kForRead),
              Tavo::eOk);
    ASSERT_TRUE(model.addSceneGraphRoot(block));
    // Fetched while the record is open. The model's reference keeps the node alive after the
    // record has gone.
    const auto *node = static_cast<const PvGsNodeImpl *>(block->gsNode());
    ASSERT_EQ(block->close(), Tavo::eOk);
    db.reset();
    // The node has to forget its drawable when the record goes, or it would point to freed memory.
    EXPECT_EQ(node->drawable(), nullptr);
    // The root now holds a null drawable, so a search for null must not match it.
    EXPECT_FALSE(model.findDrawable(nullptr));
    // The model's destruction releases the node without touching the record (the sanitizer
    // reports a use after free otherwise).
}

TEST_F(PvGsModel, AFullPathLeadsFromTheOutermostRootToATransient)
{
    PvGsNodeTestDrawable host(modelSpace);
    PvGsNodeTestDrawable xref(paperSpace);
    PvGsNodeTestDrawable transient;
    PvGsNodeTestDrawable unknown(modelSpace);
    PvGsModelImpl model(KtGsModel::kMain, 0, gsmtOpen, gsmtClose);
    ASSERT_TRUE(model.addSceneGraphRoot(&host));
    PvGsNodeImpl *xrefNode = model.createNode(&xref);
    PvGsNodeImpl *transientNode = model.createNode(&transient);
    // Both directions are set by hand: the child list holds a reference to the node, and the
    // parent pointer is what leads from xref back to host.
    static_cast<PvGsNodeImpl *>(host.gsNode())->addChild(xrefNode);
    xrefNode->setParentNode(host.gsNode());

    PvVector<KtDbObjectId> path;
    ASSERT_TRUE(model.createFullPath(&transient, &xref, path));
    // Host, xref, transient, from the outside in. The last entry is null because the transient has
    // no database id.
    ASSERT_EQ(path.length(), 3);
    EXPECT_EQ(path[0], modelSpace);
    EXPECT_EQ(path[1], paperSpace);
    EXPECT_TRUE(path[2].isNull());

    // A root this model does not draw gives just the transient's place.
    ASSERT_TRUE(model.createFullPath(&transient, &unknown, path));
    // The path is rebuilt on each call and not extended: three entries from the call above become
    // one.
    EXPECT_EQ(path.length(), 1);
    // Database objects and drawables without a node have no such path.
    EXPECT_FALSE(model.createFullPath(&xref, &host, path));
    EXPECT_FALSE(model.createFullPath(&unknown, &host, path));
    EXPECT_FALSE(model.createFullPath(nullptr, &host, path));

    transientNode->release();
    xrefNode->release(); // the host's child list keeps it until the model releases the host
    EXPECT_NE(xref.gsNode(), nullptr);
}

TEST_F(PvGsModel, KeepsNoRenderSettings)
{
    PvGsModelImpl direct(KtGsModel::kDirect, 7, nullptr, nullptr);
    // The model was asked for kDirect and still reports kMain, whereas the handle passed beside it
    // is kept.
    EXPECT_EQ(direct.renderType(), KtGsModel::kMain);
    EXPECT_EQ(direct.databaseHandle(), 7u);
    direct.setTransform(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)));
    // The translation is dropped, so the matrix still equals a default one.
    EXPECT_TRUE(direct.transform().isEqualTo(KtGeMatrix3d()));
    // Null callbacks are allowed: opening gives null, and closing below simply returns.
    EXPECT_EQ(direct.openDrawable(modelSpace, false), nullptr);
    direct.closeDrawable(nullptr);
}
