// The infinite levels of the spatial index, its trees and their manager.

#include "TavoSpaceIndexTree.h"

#include "ITavoProcInterrupter.h"
#include "KtDbStub.h"
#include "KtGeContext.h"
#include "KtGeTol.h"
#include "PvHeap.h"

#include <new>
#include <type_traits>

namespace TavoSpace {

namespace {

// A 2D entry or query is read as 3D extents with z 0 at both corners.
PvGsExtents3d tstSpatial(const PvGsExtents2d &e)
{
    return PvGsExtents3d(e);
}

const PvGsExtents3d &tstSpatial(const PvGsExtents3d &e)
{
    return e;
}

KtDbSpaceStub *tstLinkOf(KtDbObjectId id)
{
    KtDbStub *stub = id;
    if (!stub || !stub->isSet(KtDbStub::kSpaceStub))
        return nullptr;
    return static_cast<KtDbSpaceStub *>(stub->pointer());
}

// Whichever tree it belongs to, the node the entity's link names drops the entry.
void tstRemoveIndexed(KtDbObjectId id)
{
    KtDbSpaceStub *link = tstLinkOf(id);
    if (!link || !link->m_pNode)
        return;
    if (link->m_flags & KtDbSpaceStub::kModelSpace)
        static_cast<IndexNode<SpaceStub3d> *>(link->m_pNode)->removeStub(id);
    else
        static_cast<IndexNode<SpaceStub2d> *>(link->m_pNode)->removeStub(id);
}

// The tree that holds entities back, if any (never more than one), and how to reach it: it is
// of either kind. Placing is set while held-back entities are being placed.
void *g_pTstHeldTree = nullptr;
bool (*g_tstPlaceHeld)(void *tree, int limit) = nullptr;
bool (*g_tstStillHolding)(const void *tree) = nullptr;
bool g_tstPlacing = false;

template <class T> bool tstPlaceHeldOf(void *tree, int limit)
{
    return static_cast<TavoSpaceIndexTree<T> *>(tree)->placeHeld(limit);
}

template <class T> bool tstStillHoldingOf(const void *tree)
{
    return static_cast<const TavoSpaceIndexTree<T> *>(tree)->holdsInserts();
}

// Frees the entity's space link while it names node, the stub reaching its object again.
void tstDetachAndFree(KtDbObjectId id, const void *node)
{
    KtDbSpaceStub *link = tstLinkOf(id);
    if (!link || link->m_pNode != node)
        return;
    static_cast<KtDbStub *>(id)->setSpaceStub(nullptr);
    link->~KtDbSpaceStub();
    _pvFree(link);
}

// Points the entity's space link at node, making the link when the stub has none.
template <class T> void tstLinkTo(KtDbObjectId id, IndexNode<T> *node)
{
    KtDbStub *stub = id;
    if (!stub)
        return;
    KtDbSpaceStub *link = tstLinkOf(id);
    if (!link) {
        void *raw = _pvMalloc(sizeof(KtDbSpaceStub));
        if (!raw)
            throw std::bad_alloc();
        link = new (raw) KtDbSpaceStub;
        stub->setSpaceStub(link);
    }
    link->m_pNode = node;
    if (SpaceTraits<T>::kModelSpace)
        link->m_flags |= KtDbSpaceStub::kModelSpace;
    else
        link->m_flags &= ~KtDbSpaceStub::kModelSpace;
}

// Sets the placing flag for as long as it lives.
struct TstPlacing
{
    TstPlacing() { g_tstPlacing = true; }

    ~TstPlacing() { g_tstPlacing = false; }

    TstPlacing(const TstPlacing &) = delete;
    TstPlacing &operator=(const TstPlacing &) = delete;
};

} // namespace

/// The node that the space link of a held-back entity names. It holds no entries itself: the
/// held-back entries wait in their tree's list. A removal through such a link places
/// everything held back first and then takes the entity out of the node that now holds it, as
/// it would have been taken out had the inserts been made at once.
template <class T> class HeldEntriesNode final : public IndexNode<T>
{
public:
    using typename IndexNode<T>::Entry;

    HeldEntriesNode() : IndexNode<T>(nullptr) {}

    int search(KtArray<KtDbObjectId> &, Context<T> *) override { return 0; }

    int pick(KtArray<KtDbObjectId> &, Context<T> *) override { return 0; }

    int addStub(const Entry &, Context<T> *context) override
    {
        --context->currentDepth;
        return 0;
    }

    void removeStub(KtDbObjectId id) override
    {
        // While the entries are placed, the entity's earlier entry is the one an insert at once
        // would find: none, when the link still names this node.
        if (g_tstPlacing)
            return;
        tavoPlaceHeldIndexEntries();
        KtDbSpaceStub *link = tstLinkOf(id);
        if (link && link->m_pNode != this)
            tstRemoveIndexed(id);
    }

    IndexNode<T> *childAt(eSector) override { return nullptr; }

    const IndexNode<T> *childAt(eSector) const override { return nullptr; }

    bool isIntersect(const PvGsExtents3d &) const override { return false; }

    int relatioinShipWith(const PvGsExtents3d &) const override { return 1; }

    int intersectSectors(const PvGsExtents3d &) const override { return 0; }

    void eraseIndex(Context<T> *) override {}
};

// The node that the links of held-back entities name, one for the trees of a kind (a single
// tree holds entities back at a time). It lives as long as the library: a link that still names
// it, whatever became of its tree, never names freed memory.
template <class T> IndexNode<T> *tstHeldNode()
{
    static HeldEntriesNode<T> node;
    return &node;
}

template <class T>
InfiniteSpaceNode<T>::InfiniteSpaceNode(IndexNode<T> *parentNode, int axis)
    : IndexNode<T>(parentNode), m_axis(axis)
{}

template <class T> int InfiniteSpaceNode<T>::intersectSectors(const PvGsExtents3d &e) const
{
    if (e.maxPoint[m_axis] < 0)
        return 1;
    if (e.minPoint[m_axis] >= 0)
        return 2;
    return 3;
}

template <class T> bool InfiniteSpaceNode<T>::isIntersect(const PvGsExtents3d &) const
{
    return true;
}

template <class T> int InfiniteSpaceNode<T>::relatioinShipWith(const PvGsExtents3d &) const
{
    return 2;
}

template <class T> IndexNode<T> *InfiniteSpaceNode<T>::left(Context<T> *context)
{
    if (!leftChild && context)
        leftChild = makeChild(context, false);
    return leftChild;
}

template <class T> IndexNode<T> *InfiniteSpaceNode<T>::right(Context<T> *context)
{
    if (!rightChild && context)
        rightChild = makeChild(context, true);
    return rightChild;
}

template <class T> IndexNode<T> *InfiniteSpaceNode<T>::left() const
{
    return leftChild;
}

template <class T> IndexNode<T> *InfiniteSpaceNode<T>::right() const
{
    return rightChild;
}

template <class T> IndexNode<T> *InfiniteSpaceNode<T>::childAt(eSector sector)
{
    return sector == kSector0 ? leftChild : sector == kSector1 ? rightChild : nullptr;
}

template <class T> const IndexNode<T> *InfiniteSpaceNode<T>::childAt(eSector sector) const
{
    return sector == kSector0 ? leftChild : sector == kSector1 ? rightChild : nullptr;
}

template <class T> int InfiniteSpaceNode<T>::addStub(const Entry &entry, Context<T> *ctx)
{
    const int side = intersectSectors(tstSpatial(entry.extents));
    if (side == 3) {
        this->addInSpace(entry, ctx);
    } else {
        IndexNode<T> *child = side == 2 ? right(ctx) : left(ctx);
        ++ctx->currentDepth;
        child->addStub(entry, ctx);
    }
    --ctx->currentDepth;
    return 0;
}

template <class T>
int InfiniteSpaceNode<T>::walk(KtArray<KtDbObjectId> &out, Context<T> *ctx, bool picking)
{
    if (ctx->interrupter && ctx->interrupter->procControllerCall() == 1)
        return 1;
    const int side = intersectSectors(tstSpatial(ctx->queryExtents));
    IndexNode<T> *sides[2] = {side != 2 ? leftChild : nullptr, side != 1 ? rightChild : nullptr};
    for (IndexNode<T> *child : sides) {
        if (!child)
            continue;
        if ((picking ? child->pick(out, ctx) : child->search(out, ctx)) == 1)
            return 1;
        if (picking && ctx->firstOnly && out.length() > 0)
            return 0;
    }
    return picking ? this->_pickInSpace(out, ctx) : this->_searchInSpace(out, ctx);
}

template <class T> int InfiniteSpaceNode<T>::search(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    return walk(out, ctx, false);
}

template <class T> int InfiniteSpaceNode<T>::pick(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    return walk(out, ctx, true);
}

template <class T> void InfiniteSpaceNode<T>::eraseIndex(Context<T> *ctx)
{
    if (leftChild)
        leftChild->eraseIndex(ctx);
    if (rightChild)
        rightChild->eraseIndex(ctx);
    leftChild = rightChild = nullptr;
    --ctx->nodeCount;
    delete this;
}

template <class T> XExtendSpace<T>::XExtendSpace() : InfiniteSpaceNode<T>(nullptr, 0) {}

template <class T> IndexNode<T> *XExtendSpace<T>::makeChild(Context<T> *ctx, bool)
{
    return ctx->createYExtendNode(this);
}

template <class T>
YExtendSpace<T>::YExtendSpace(IndexNode<T> *parentNode) : InfiniteSpaceNode<T>(parentNode, 1)
{}

template <class T> IndexNode<T> *YExtendSpace<T>::makeChild(Context<T> *ctx, bool high)
{
    if constexpr (SpaceTraits<T>::kModelSpace) {
        (void)high;
        return ctx->createZExtendNode(this);
    } else {
        // The side of x is the side this node hangs on below the root.
        auto *above = static_cast<InfiniteSpaceNode<T> *>(this->parent);
        const bool xHigh = above->left() != this;
        const eSector sector = xHigh ? (high ? kSector0 : kSector3) : (high ? kSector1 : kSector2);
        return ctx->createSectorNode(this, sector);
    }
}

template <class T>
ZExtendSpace<T>::ZExtendSpace(IndexNode<T> *parentNode) : InfiniteSpaceNode<T>(parentNode, 2)
{}

template <class T> IndexNode<T> *ZExtendSpace<T>::makeChild(Context<T> *ctx, bool high)
{
    auto *yNode = static_cast<InfiniteSpaceNode<T> *>(this->parent);
    auto *xNode = static_cast<InfiniteSpaceNode<T> *>(yNode->parent);
    const bool yHigh = yNode->left() != this;
    const bool xHigh = xNode->left() != yNode;
    int quadrant = xHigh ? (yHigh ? 0 : 3) : (yHigh ? 1 : 2);
    return ctx->createSectorNode(this, static_cast<eSector>(high ? quadrant : quadrant + 4));
}

template class InfiniteSpaceNode<SpaceStub2d>;
template class InfiniteSpaceNode<SpaceStub3d>;
template class XExtendSpace<SpaceStub2d>;
template class XExtendSpace<SpaceStub3d>;
template class YExtendSpace<SpaceStub2d>;
template class YExtendSpace<SpaceStub3d>;
template class ZExtendSpace<SpaceStub3d>;

} // namespace TavoSpace

void tavoRemoveIndexedEntity(KtDbObjectId id)
{
    TavoSpace::tstRemoveIndexed(id);
}

bool tavoPlaceHeldIndexEntries()
{
    if (!TavoSpace::g_pTstHeldTree || TavoSpace::g_tstPlacing)
        return false;
    (void)TavoSpace::g_tstPlaceHeld(TavoSpace::g_pTstHeldTree, -1);
    return true;
}

bool tavoPlaceHeldIndexEntriesAfterRegen(int limit)
{
    void *tree = TavoSpace::g_pTstHeldTree;
    if (!tree || TavoSpace::g_tstPlacing || TavoSpace::g_tstStillHolding(tree))
        return false;
    return TavoSpace::g_tstPlaceHeld(tree, limit);
}

// ---- Root -------------------------------------------------------------------------------------

namespace TavoSpace {

template <class T> IndexNode<T> *RootSlot<T>::get() const
{
    tavoPlaceHeldIndexEntries();
    return node;
}

template <class T> RootSlot<T> &RootSlot<T>::operator=(IndexNode<T> *newRoot)
{
    tavoPlaceHeldIndexEntries();
    node = newRoot;
    return *this;
}

template class RootSlot<SpaceStub2d>;
template class RootSlot<SpaceStub3d>;

} // namespace TavoSpace

// ---- Tree -------------------------------------------------------------------------------------

template <class T>
TavoSpaceIndexTree<T>::TavoSpaceIndexTree(KtDbObjectId owner)
    : root(this), ownerSpaceId(owner), context(this, owner)
{}

template <class T> TavoSpaceIndexTree<T>::~TavoSpaceIndexTree()
{
    clear();
}

template <class T> void TavoSpaceIndexTree<T>::insert(KtDbObjectId id, const Extents &extents)
{
    if (m_holding && !TavoSpace::g_tstPlacing) {
        if (TavoSpace::g_pTstHeldTree && TavoSpace::g_pTstHeldTree != this)
            tavoPlaceHeldIndexEntries();
        // An entity that a node holds already leaves it now: what this tree holds back is
        // placed first, and the entity with it.
        const KtDbSpaceStub *link = TavoSpace::tstLinkOf(id);
        if (!link || !link->m_pNode || link->m_pNode == TavoSpace::tstHeldNode<T>()) {
            hold(id, extents);
            return;
        }
    }
    tavoPlaceHeldIndexEntries();
    place(id, extents);
}

template <class T> void TavoSpaceIndexTree<T>::place(KtDbObjectId id, const Extents &extents)
{
    // An entity has one entry in all trees together: inserting it again moves it.
    TavoSpace::tstRemoveIndexed(id);
    if (!root.node)
        root.node = context.createXExtendNode();
    const TavoSpace::SpaceStub<T> entry{extents, id};
    if (extents.isValid()) {
        ++context.currentDepth;
        root.node->addStub(entry, &context);
    } else {
        // Entities without measurable extents stay at the root.
        root.node->addInSpace(entry, &context);
    }
}

template <class T> void TavoSpaceIndexTree<T>::hold(KtDbObjectId id, const Extents &extents)
{
    if (heldCount() > 0
        && (context.maxStubsPerNode != m_heldMaxStubs || context.maxDepth != m_heldMaxDepth
            || KtGeContext::gTol.pointTol() != m_heldPointTol))
        (void)placeHeld();
    TavoSpace::tstLinkTo<T>(id, TavoSpace::tstHeldNode<T>());
    if (heldCount() == 0) {
        m_heldMaxStubs = context.maxStubsPerNode;
        m_heldMaxDepth = context.maxDepth;
        m_heldPointTol = KtGeContext::gTol.pointTol();
        TavoSpace::g_pTstHeldTree = this;
        TavoSpace::g_tstPlaceHeld = &TavoSpace::tstPlaceHeldOf<T>;
        TavoSpace::g_tstStillHolding = &TavoSpace::tstStillHoldingOf<T>;
    }
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_destructible_v<Entry>);
    const int slot = m_heldCount % kHeldBlock;
    if (slot == 0) {
        void *block = pvAllocPageHeap(sizeof(Entry) * kHeldBlock);
        if (!block)
            throw std::bad_alloc();
        m_heldBlocks.push_back(static_cast<Entry *>(block));
    }
    new (m_heldBlocks.back() + slot) Entry{extents, id};
    ++m_heldCount;
}

template <class T> bool TavoSpaceIndexTree<T>::placeHeld(int limit)
{
    if (TavoSpace::g_tstPlacing || heldCount() == 0 || limit == 0)
        return heldCount() > 0;
    {
        const TavoSpace::TstPlacing placing;
        // Placed under the rules in force when they came.
        const int maxStubs = context.maxStubsPerNode;
        const int maxDepth = context.maxDepth;
        const double pointTol = KtGeContext::gTol.pointTol();
        context.maxStubsPerNode = m_heldMaxStubs;
        context.maxDepth = m_heldMaxDepth;
        KtGeContext::gTol.setPointTol(m_heldPointTol);
        while (m_heldFirst < m_heldCount && limit != 0) {
            const int block = m_heldFirst / kHeldBlock;
            const Entry entry = m_heldBlocks[block][m_heldFirst % kHeldBlock];
            ++m_heldFirst;
            if (limit > 0)
                --limit;
            place(entry.id, entry.extents);
            if (m_heldFirst % kHeldBlock == 0 || m_heldFirst == m_heldCount) {
                pvFreePageHeap(m_heldBlocks[block]);
                m_heldBlocks[block] = nullptr;
            }
        }
        context.maxStubsPerNode = maxStubs;
        context.maxDepth = maxDepth;
        KtGeContext::gTol.setPointTol(pointTol);
    }
    if (heldCount() > 0)
        return true;
    dropHeld();
    return false;
}

template <class T> void TavoSpaceIndexTree<T>::dropHeld()
{
    for (int i = m_heldFirst; i < m_heldCount; ++i)
        TavoSpace::tstDetachAndFree(m_heldBlocks[i / kHeldBlock][i % kHeldBlock].id,
                                    TavoSpace::tstHeldNode<T>());
    for (Entry *block : m_heldBlocks)
        if (block)
            pvFreePageHeap(block);
    std::vector<Entry *>().swap(m_heldBlocks);
    m_heldFirst = m_heldCount = 0;
    if (TavoSpace::g_pTstHeldTree == this)
        TavoSpace::g_pTstHeldTree = nullptr;
}

template <class T> void TavoSpaceIndexTree<T>::holdInserts(bool holding)
{
    m_holding = holding;
}

template <class T> void TavoSpaceIndexTree<T>::clear()
{
    // Placing what is held and erasing it all leaves what dropping it leaves: no entry, and no
    // space link for any entity that was in the tree.
    dropHeld();
    if (root.node)
        root.node->eraseIndex(&context);
    root.node = nullptr;
}

template <class T> void TavoSpaceIndexTree<T>::setOwnerSpaceId(KtDbObjectId id)
{
    if (!c5ObjIdIsEqualTo(id, ownerSpaceId))
        clear();
    ownerSpaceId = id;
    context.entityPath.setLogicalLength(0);
    context.entityPath.push_back(id);
}

template class TavoSpaceIndexTree<TavoSpace::SpaceStub2d>;
template class TavoSpaceIndexTree<TavoSpace::SpaceStub3d>;

// ---- Manager ----------------------------------------------------------------------------------

namespace {
// The UI thread alone makes and releases the manager: no lock.
TavoSpaceIndexManager *g_pSpaceIndexManager = nullptr;
} // namespace

TavoSpaceIndexManager *TavoSpaceIndexManager::getInstance()
{
    if (!g_pSpaceIndexManager)
        g_pSpaceIndexManager = new TavoSpaceIndexManager;
    return g_pSpaceIndexManager;
}

void TavoSpaceIndexManager::releaseInstance()
{
    delete g_pSpaceIndexManager;
    g_pSpaceIndexManager = nullptr;
}

TavoModelSpaceIndexTree *TavoSpaceIndexManager::createTreeForModelspace(KtDbObjectId owner)
{
    ++treeCount;
    return new TavoModelSpaceIndexTree(owner);
}

TavoPaperSpaceIndexTree *TavoSpaceIndexManager::createTreeForPaperspace(KtDbObjectId owner)
{
    ++treeCount;
    return new TavoPaperSpaceIndexTree(owner);
}

namespace {
template <class Tree> void tstDestroyTree(Tree *tree)
{
    tree->clear();
    tree->context.entityPath.setPhysicalLength(0);
    delete tree;
}
} // namespace

void TavoSpaceIndexManager::destroyModelspaceTree(TavoModelSpaceIndexTree *tree)
{
    if (!tree)
        return;
    --treeCount;
    tstDestroyTree(tree);
}

void TavoSpaceIndexManager::destroyPaperspaceTree(TavoPaperSpaceIndexTree *tree)
{
    if (!tree)
        return;
    --treeCount;
    tstDestroyTree(tree);
}
