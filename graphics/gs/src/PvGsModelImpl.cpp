/*
 * Keeps the scene-graph roots of a model and turns database change notifications into entries of
 * the GUI device's queue. A root sits in m_sceneGraphRoots, and m_rootReferences counts how often
 * it was added, while the model itself holds a single node reference for it. A notification first
 * sorts its drawable: viewport records and viewports have their GS view attached, updated or
 * detached, and entities are queued as block id, entity id and kind of change. The device is
 * fetched through the manager on first need, and without one nothing is queued, though the view
 * work is still done.
 */
#include "PvGsModelImpl.h"

#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsView.h"
#include "PvGsDeviceImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeImpl.h"

namespace {

// Shared by all models in the process. Any of the functions may be null, so each is tested before
// its call.
PvGsModelImpl::ViewAttachFunctions g_gsmViewAttach;

// An ownership chain longer than this is taken for a loop in a damaged drawing.
constexpr int kGsmMaxOwnerDepth = 256;

// The handle passed to the open callback is the address of the id's stub, not a number stored in
// the drawing. A null id therefore gives 0.
std::uint64_t gsmHandleOf(KtDbObjectId id)
{
    return reinterpret_cast<std::uint64_t>(static_cast<KtDbStub *>(id));
}

// The entity leaves the index node its link names, whichever tree that node belongs to.
void gsmRemoveFromIndex(KtDbObjectId id)
{
    KtDbStub *stub = id;
    // The stub's pointer is read as a KtDbSpaceStub only when the kSpaceStub bit says that it is
    // one; without the test the cast below would read some other structure.
    if (!stub || !stub->isSet(KtDbStub::kSpaceStub))
        return;
    auto *link = static_cast<KtDbSpaceStub *>(stub->pointer());
    if (!link || !link->m_pNode)
        return;
    // The node pointer carries no type of its own, so the kModelSpace flag alone decides between
    // the 3d and the 2d node. The casts are unchecked: the flag must match the tree the entity was
    // put in.
    if (link->m_flags & KtDbSpaceStub::kModelSpace)
        static_cast<TavoSpace::IndexNode<TavoSpace::SpaceStub3d> *>(link->m_pNode)->removeStub(id);
    else
        static_cast<TavoSpace::IndexNode<TavoSpace::SpaceStub2d> *>(link->m_pNode)->removeStub(id);
}

KtDbViewportImp *gsmImpOf(KtDbViewport *viewport)
{
    return static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}

KtDbViewportTableRecordImp *gsmImpOf(KtDbViewportTableRecord *record)
{
    return static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

// A viewport record or viewport loses its GS view; true when nothing more is to be done (a
// record, or no entity at all).
bool gsmDetachErased(KtGiDrawable *erased, const PvGsModelImpl::ViewAttachFunctions &attach)
{
    if (auto *record = KtDbViewportTableRecord::cast(erased)) {
        if (record->gsView() && attach.detachRecord)
            attach.detachRecord(record, nullptr);
        return true;
    }
    if (!KtDbEntity::cast(erased))
        return true;
    // A viewport is an entity too, so it loses its view here and still returns false, which lets
    // the caller queue it as erased.
    if (auto *viewport = KtDbViewport::cast(erased)) {
        if (attach.detachViewport)
            attach.detachViewport(viewport, nullptr);
    }
    return false;
}

} // namespace

PvGsModelImpl::PvGsModelImpl(RenderType type, std::uint64_t databaseHandle, OpenDrawableFn open,
                             CloseDrawableFn close)
    : m_renderType(type),
      m_openDrawable(open),
      m_closeDrawable(close),
      m_databaseHandle(databaseHandle)
{}

PvGsModelImpl::~PvGsModelImpl()
{
    m_pManager = nullptr;
    // The roots are copied and both containers emptied before the first release, because a release
    // can delete a node and call setGsNode on its drawable. Whatever runs then finds a model
    // without roots instead of a half-released list.
    PvVector<KtGsNode *> roots = m_sceneGraphRoots;
    m_sceneGraphRoots.setLogicalLength(0);
    m_rootReferences.clear();
    for (KtGsNode *root : roots)
        static_cast<PvGsNodeImpl *>(root)->release();
}

// ---- Scene-graph roots ------------------------------------------------------------------------

bool PvGsModelImpl::addSceneGraphRoot(KtGiDrawable *root)
{
    if (!root)
        return false;
    KtGsNode *node = root->gsNode();
    // An existing root only gets a higher count. The model's single node reference was taken when
    // it became a root, so no addRef belongs here.
    if (node && m_rootReferences.count(node)) {
        ++m_rootReferences[node];
        return true;
    }
    // The drawable already has a node, perhaps as a child in some tree, whose references belong to
    // others. The model takes one of its own, which releaseRootRef or the destructor gives back.
    if (auto *own = dynamic_cast<PvGsNodeImpl *>(node)) {
        m_sceneGraphRoots.push_back(own);
        own->addRef();
        addRootRef(own);
        return true;
    }
    // A new node's own reference is the root's.
    PvGsNodeImpl *created = createNode(root);
    // The node is read back from the drawable because setGsNode may have kept nothing.
    if (root->gsNode() != created) {
        // A drawable that keeps no node (an entity) could never be found or taken back as a
        // root, and the node would outlive it.
        created->release();
        return false;
    }
    m_sceneGraphRoots.push_back(created);
    m_rootReferences[created] = 1;
    return true;
}

bool PvGsModelImpl::eraseSceneGraphRoot(KtGiDrawable *root)
{
    if (!root)
        return false;
    KtGsNode *node = root->gsNode();
    if (!node)
        return false;
    // A drawable whose node is no root is left alone and still gives true; false means that there
    // was no drawable or no node.
    if (m_rootReferences.count(node))
        releaseRootRef(static_cast<PvGsNodeImpl *>(node));
    return true;
}

void PvGsModelImpl::addRootRef(PvGsNodeImpl *node)
{
    if (node)
        ++m_rootReferences[node];
}

// Returns true only when the last count goes and the node leaves the roots. With a count of 2, the
// first call lowers it to 1 and returns false; the second finds 1, erases the entry, removes the
// node from the list and releases it.
bool PvGsModelImpl::releaseRootRef(PvGsNodeImpl *node)
{
    if (!node)
        return false;
    auto found = m_rootReferences.find(node);
    if (found == m_rootReferences.end())
        return false;
    if (found->second-- > 1)
        return false;
    m_rootReferences.erase(found);
    for (int i = 0; i < m_sceneGraphRoots.length(); ++i) {
        if (m_sceneGraphRoots[i] == node) {
            m_sceneGraphRoots.removeAt(i);
            break;
        }
    }
    // This comes last because it may delete the node, whose address the search above still
    // compares.
    node->release();
    return true;
}

int PvGsModelImpl::rootReferenceCount(const KtGsNode *node) const
{
    auto found = m_rootReferences.find(node);
    return found == m_rootReferences.end() ? 0 : found->second;
}

// Gives back the node the drawable already carries, without adding a reference, or makes a new one
// and links the two both ways. The caller has to tell these cases apart if it means to own a
// reference.
PvGsNodeImpl *PvGsModelImpl::createNode(KtGiDrawable *drawable)
{
    if (!drawable)
        return nullptr;
    // Every node the drawable can carry here is one of ours: ours are the only ones made.
    if (auto *node = dynamic_cast<PvGsNodeImpl *>(drawable->gsNode()))
        return node;
    auto *node = new PvGsNodeImpl;
    node->setDrawable(drawable);
    drawable->setGsNode(node);
    return node;
}

bool PvGsModelImpl::findDrawable(const KtGiDrawable *drawable) const
{
    if (!drawable)
        return false;
    const KtGsNode *node = drawable->gsNode();
    if (!node)
        return false;
    // A drawable counts as found when its node is a root or lies at any depth below one, so the
    // cost grows with the size of the trees.
    for (const KtGsNode *root : m_sceneGraphRoots) {
        if (root == node || static_cast<const PvGsNodeImpl *>(root)->findSubNode(node))
            return true;
    }
    return false;
}

// Builds the id path for a drawable whose node has a null object id; a node with a valid id is
// refused. The path ends in a null id standing for the drawable itself, preceded by the root and
// its ancestors, outermost first. For a root A whose parent node is B, the result is B, A, null.
bool PvGsModelImpl::createFullPath(const KtGiDrawable *drawable, const KtGiDrawable *root,
                                   PvVector<KtDbObjectId> &path) const
{
    if (!drawable)
        return false;
    const auto *node = dynamic_cast<const PvGsNodeImpl *>(drawable->gsNode());
    if (!node || !node->objectId().isNull())
        return false;
    path.setLogicalLength(0);
    path.push_back(KtDbObjectId());
    // Without a root known to this model the path is just the one null id, and that counts as
    // success.
    if (!findDrawable(root))
        return true;
    for (const KtGsNode *at = root->gsNode(); at;
         at = static_cast<const PvGsNodeImpl *>(at)->parentNode()) {
        const KtDbObjectId id = static_cast<const PvGsNodeImpl *>(at)->objectId();
        // The path may already be partly filled at this point, so a caller must not use it after
        // false.
        if (!id.isValid())
            return false;
        // The walk goes upwards from the root, so each ancestor is put in front of those found
        // before.
        path.insertAt(0, id);
    }
    return true;
}

// ---- Device and callbacks ---------------------------------------------------------------------

PvGsDeviceImpl *PvGsModelImpl::guiDevice()
{
    return const_cast<PvGsDeviceImpl *>(static_cast<const PvGsModelImpl *>(this)->guiDevice());
}

// Once found, the device is cached and the manager is no longer asked. A missing manager or
// device, or one of another type, leaves the cache null, so the next call tries again.
const PvGsDeviceImpl *PvGsModelImpl::guiDevice() const
{
    if (m_pGuiDevice)
        return m_pGuiDevice;
    if (!m_pManager)
        return nullptr;
    KtGsDevice *device = m_pManager->getGUIDevice();
    if (!device)
        return nullptr;
    m_pGuiDevice = dynamic_cast<PvGsDeviceImpl *>(device);
    return m_pGuiDevice;
}

PvGsModifiedDrawableQueue *PvGsModelImpl::regenQueue()
{
    PvGsDeviceImpl *device = guiDevice();
    return device ? &device->queue() : nullptr;
}

const PvGsModifiedDrawableQueue *PvGsModelImpl::regenQueue() const
{
    const PvGsDeviceImpl *device = guiDevice();
    return device ? &device->queue() : nullptr;
}

KtGiDrawable *PvGsModelImpl::openDrawable(KtDbObjectId id, bool flag) const
{
    return m_openDrawable ? m_openDrawable(gsmHandleOf(id), flag) : nullptr;
}

void PvGsModelImpl::closeDrawable(KtGiDrawable *drawable) const
{
    if (m_closeDrawable)
        m_closeDrawable(drawable);
}

void PvGsModelImpl::setViewAttachFunctions(const ViewAttachFunctions &functions)
{
    g_gsmViewAttach = functions;
}

const PvGsModelImpl::ViewAttachFunctions &PvGsModelImpl::viewAttachFunctions()
{
    return g_gsmViewAttach;
}

void PvGsModelImpl::updateGsView(KtDbViewportTableRecord *record)
{
    if (!record)
        return;
    if (KtGsView *view = record->gsView())
        view->onDbViewportModify(gsmImpOf(record));
}

void PvGsModelImpl::updateGsView(KtDbViewport *viewport)
{
    if (!viewport)
        return;
    if (KtGsView *view = viewport->getGsView())
        view->onDbViewportModify(gsmImpOf(viewport));
}

// ---- Notifications ----------------------------------------------------------------------------

void PvGsModelImpl::onAdded(KtGiDrawable *added, KtGiDrawable *parent)
{
    if (!added)
        return;
    if (auto *record = KtDbViewportTableRecord::cast(added)) {
        // A record that already has a view keeps it; only a record with the active viewport name
        // gets a new one. Records are never queued.
        if (record->gsView())
            return;
        const wchar_t *name = nullptr;
        if (record->getName(name) != Tavo::eOk)
            return;
        if (KtDbSymbolUtilities::servicesPtr106()->isViewportActiveName(name)
            && g_gsmViewAttach.attachRecord)
            g_gsmViewAttach.attachRecord(record, nullptr, nullptr);
        return;
    }
    if (!KtDbEntity::cast(added))
        return;
    if (auto *viewport = KtDbViewport::cast(added)) {
        if (g_gsmViewAttach.attachViewport)
            g_gsmViewAttach.attachViewport(viewport, nullptr, nullptr);
    }
    PvGsDeviceImpl *device = guiDevice();
    if (!device)
        return;
    const KtDbObjectId entityId = added->id();
    if (entityId.isNull())
        return;
    // An added entity is queued even without a parent, under a null block id; onModified, in
    // contrast, drops an entity without one.
    const KtDbObjectId blockId = parent ? parent->id() : KtDbObjectId();
    device->queue().appendDrawable(blockId, entityId, ITavoGsView::kAdded);
}

void PvGsModelImpl::onAdded(KtGiDrawable *added, KtDbObjectId parentId)
{
    KtGiDrawable *parent = openDrawable(parentId, false);
    onAdded(added, parent);
    closeDrawable(parent);
}

void PvGsModelImpl::onModified(KtGiDrawable *modified, KtGiDrawable *parent)
{
    if (!modified)
        return;
    if (auto *record = KtDbViewportTableRecord::cast(modified)) {
        updateGsView(record);
        return;
    }
    // Layer changes reach the views through their layer information.
    if (KtDbLayerTableRecord::cast(modified) || !KtDbEntity::cast(modified))
        return;
    // The view is updated before the device is looked up, so it follows the viewport even when
    // nothing can be queued.
    if (auto *viewport = KtDbViewport::cast(modified))
        updateGsView(viewport);
    PvGsDeviceImpl *device = guiDevice();
    if (!device)
        return;
    KtDbObjectId entityId = modified->id();
    if (entityId.isNull() || !parent)
        return;
    KtDbObject *current = KtDbObject::cast(parent);
    if (!current)
        return;

    // A sub-entity (an attribute, a vertex) is queued as its top-level entity, the one a block
    // owns directly, under that block. What the walk opens it closes; the given parent is the
    // caller's, also when an owner chain leads back to it.
    bool opened = false;
    const auto closeCurrent = [&]() {
        if (opened)
            closeDrawable(current);
    };
    // Example: an attribute changes and its parent is a block reference. The first round sees an
    // entity, takes the reference's id as entityId and opens its owner; the second finds the block
    // table record and queues the reference under it.
    for (int depth = 0;; ++depth) {
        const KtDbObjectId blockId = current->id();
        // The class must match exactly; an object of a derived class would not end the walk here.
        if (current->isA() == KtDbBlockTableRecord::desc()) {
            closeCurrent();
            device->queue().appendDrawable(blockId, entityId, ITavoGsView::kModified);
            return;
        }
        // An owner that is neither a block nor an entity, or a chain that is too long, ends the
        // walk with nothing queued.
        if (!KtDbEntity::cast(current) || depth >= kGsmMaxOwnerDepth) {
            closeCurrent();
            return;
        }
        entityId = blockId;
        // The owner id has to be read before the object is closed, as current must not be used
        // afterwards.
        const KtDbObjectId next = current->ownerId();
        closeCurrent();
        KtGiDrawable *drawable = openDrawable(next, false);
        if (!drawable)
            return;
        current = KtDbObject::cast(drawable);
        opened = true;
        // The cast failed, so current is null and closeCurrent has nothing to close; the drawable
        // itself is closed instead.
        if (!current) {
            closeDrawable(drawable);
            return;
        }
    }
}

void PvGsModelImpl::onModified(KtGiDrawable *modified, KtDbObjectId parentId)
{
    KtGiDrawable *parent = openDrawable(parentId, false);
    onModified(modified, parent);
    if (parent)
        closeDrawable(parent);
}

// Returns the device only if the entity was really queued, which tells onErased whether to go on
// to the spatial index. Views are detached first, whether or not there is a device.
PvGsDeviceImpl *PvGsModelImpl::queueErased(KtGiDrawable *erased, KtDbObjectId blockId)
{
    if (!erased || gsmDetachErased(erased, g_gsmViewAttach))
        return nullptr;
    PvGsDeviceImpl *device = guiDevice();
    if (!device)
        return nullptr;
    const KtDbObjectId entityId = erased->id();
    if (entityId.isNull())
        return nullptr;
    device->queue().appendDrawable(blockId, entityId, ITavoGsView::kErased);
    return device;
}

void PvGsModelImpl::onErased(KtGiDrawable *erased, KtGiDrawable *parent)
{
    (void)queueErased(erased, parent ? parent->id() : KtDbObjectId());
}

void PvGsModelImpl::onErased(KtGiDrawable *erased, KtDbObjectId parentId)
{
    PvGsDeviceImpl *device = queueErased(erased, parentId);
    if (!device)
        return;
    const KtDbObjectId entityId = erased->id();

    KtDbDatabase *db = parentId.database();
    if (!db)
        return;
    const KtDbSymbolUtilities::Services *symbols = KtDbSymbolUtilities::servicesPtr106();
    // Only entities directly in model space or paper space are taken out of an index, and only if
    // the device has the index for that space. Those of other blocks are merely queued.
    const bool modelSpace = device->modelSpaceIndex() && parentId == symbols->blockModelSpaceId(db);
    const bool paperSpace = device->paperSpaceIndex() && parentId == symbols->blockPaperSpaceId(db);
    if (modelSpace || paperSpace)
        gsmRemoveFromIndex(entityId);
}

// ---- Settings the model keeps none of ---------------------------------------------------------

void PvGsModelImpl::onPaletteModified() {}
