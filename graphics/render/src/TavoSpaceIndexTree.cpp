// The infinite levels of the spatial index, its trees and their manager.

#include "TavoSpaceIndexTree.h"

#include "ITavoProcInterrupter.h"
#include "KtDbStub.h"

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

// Whichever tree it belongs to, the node the entity's link names drops the entry.
void tstRemoveIndexed(KtDbObjectId id)
{
    KtDbStub *stub = id;
    if (!stub || !stub->isSet(KtDbStub::kSpaceStub))
        return;
    auto *link = static_cast<KtDbSpaceStub *>(stub->pointer());
    if (!link || !link->m_pNode)
        return;
    if (link->m_flags & KtDbSpaceStub::kModelSpace)
        static_cast<IndexNode<SpaceStub3d> *>(link->m_pNode)->removeStub(id);
    else
        static_cast<IndexNode<SpaceStub2d> *>(link->m_pNode)->removeStub(id);
}

} // namespace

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

// ---- Tree -------------------------------------------------------------------------------------

template <class T>
TavoSpaceIndexTree<T>::TavoSpaceIndexTree(KtDbObjectId owner)
    : ownerSpaceId(owner), context(this, owner)
{}

template <class T> TavoSpaceIndexTree<T>::~TavoSpaceIndexTree()
{
    if (root)
        root->eraseIndex(&context);
    root = nullptr;
}

template <class T> void TavoSpaceIndexTree<T>::insert(KtDbObjectId id, const Extents &extents)
{
    // An entity has one entry in all trees together: inserting it again moves it.
    TavoSpace::tstRemoveIndexed(id);
    if (!root)
        root = context.createXExtendNode();
    const TavoSpace::SpaceStub<T> entry{extents, id};
    if (extents.isValid()) {
        ++context.currentDepth;
        root->addStub(entry, &context);
    } else {
        // Entities without measurable extents stay at the root.
        root->addInSpace(entry, &context);
    }
}

template <class T> void TavoSpaceIndexTree<T>::setOwnerSpaceId(KtDbObjectId id)
{
    if (!c5ObjIdIsEqualTo(id, ownerSpaceId) && root) {
        root->eraseIndex(&context);
        root = nullptr;
    }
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
    if (tree->root)
        tree->root->eraseIndex(&tree->context);
    tree->root = nullptr;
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
