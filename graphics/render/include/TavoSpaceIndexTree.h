// The spatial index of one space: its infinite top levels, the tree and the manager that makes
// the trees.
#pragma once

#include "TavoSpaceIndexNode.h"

namespace TavoSpace {

/// A node without bounds that splits the plane (space) at zero on one axis: left below zero,
/// right at or above it. Children are made on demand and live as long as the tree. Its own
/// list holds the entries that straddle its zero plane.
template <class T> class PVGRAPHICS_EXPORT InfiniteSpaceNode : public IndexNode<T>
{
public:
    using typename IndexNode<T>::Entry;

    InfiniteSpaceNode(IndexNode<T> *parent, int axis);

    int search(KtArray<KtDbObjectId> &out, Context<T> *context) override;
    int pick(KtArray<KtDbObjectId> &out, Context<T> *context) override;
    int addStub(const Entry &entry, Context<T> *context) override;
    /// Sector 0 is left, 1 right.
    IndexNode<T> *childAt(eSector sector) override;
    const IndexNode<T> *childAt(eSector sector) const override;
    bool isIntersect(const PvGsExtents3d &extents) const override;
    int relatioinShipWith(const PvGsExtents3d &extents) const override;
    /// On the node's axis: 1 below zero, 2 at or above zero, 3 across.
    int intersectSectors(const PvGsExtents3d &extents) const override;
    void eraseIndex(Context<T> *context) override;

    /// The child, made through context when missing (none without a context).
    virtual IndexNode<T> *left(Context<T> *context);
    virtual IndexNode<T> *right(Context<T> *context);
    virtual IndexNode<T> *left() const;
    virtual IndexNode<T> *right() const;

    IndexNode<T> *leftChild = nullptr;
    IndexNode<T> *rightChild = nullptr;

protected:
    /// The node that goes below this one on the given side.
    virtual IndexNode<T> *makeChild(Context<T> *context, bool high) = 0;

private:
    int walk(KtArray<KtDbObjectId> &out, Context<T> *context, bool picking);

    int m_axis;
};

/// The root: splits at x = 0; its children split at y = 0.
template <class T> class PVGRAPHICS_EXPORT XExtendSpace : public InfiniteSpaceNode<T>
{
public:
    XExtendSpace();

protected:
    IndexNode<T> *makeChild(Context<T> *context, bool high) override;
};

/// Splits at y = 0: over sector nodes in paper space, over z levels in model space.
template <class T> class PVGRAPHICS_EXPORT YExtendSpace : public InfiniteSpaceNode<T>
{
public:
    explicit YExtendSpace(IndexNode<T> *parent);

protected:
    IndexNode<T> *makeChild(Context<T> *context, bool high) override;
};

/// Splits model space at z = 0, over octant sector nodes.
template <class T> class PVGRAPHICS_EXPORT ZExtendSpace : public InfiniteSpaceNode<T>
{
public:
    explicit ZExtendSpace(IndexNode<T> *parent);

protected:
    IndexNode<T> *makeChild(Context<T> *context, bool high) override;
};

extern template class InfiniteSpaceNode<SpaceStub2d>;
extern template class InfiniteSpaceNode<SpaceStub3d>;
extern template class XExtendSpace<SpaceStub2d>;
extern template class XExtendSpace<SpaceStub3d>;
extern template class YExtendSpace<SpaceStub2d>;
extern template class YExtendSpace<SpaceStub3d>;
extern template class ZExtendSpace<SpaceStub3d>;

} // namespace TavoSpace

/// The spatial index of one space's entities: model space over three-dimensional extents,
/// a paper-space layout over two-dimensional ones. Its users fill the context's query fields,
/// make the root when it is null (context.createXExtendNode) and call its search or pick.
template <class T> class PVGRAPHICS_EXPORT TavoSpaceIndexTree
{
public:
    using Extents = typename TavoSpace::SpaceTraits<T>::Extents;

    explicit TavoSpaceIndexTree(KtDbObjectId ownerSpaceId);
    /// Erases what is left of the tree.
    ~TavoSpaceIndexTree();
    TavoSpaceIndexTree(const TavoSpaceIndexTree &) = delete;
    TavoSpaceIndexTree &operator=(const TavoSpaceIndexTree &) = delete;

    /// Indexes the entity, moving an entry it has in any tree. Entities whose extents are not
    /// valid stay in the root's list.
    void insert(KtDbObjectId id, const Extents &extents);
    /// A different owner empties the tree first; the id path starts with the new owner.
    void setOwnerSpaceId(KtDbObjectId id);

    TavoSpace::IndexNode<T> *root = nullptr;
    KtDbObjectId ownerSpaceId;
    TavoSpace::Context<T> context;
};

extern template class TavoSpaceIndexTree<TavoSpace::SpaceStub2d>;
extern template class TavoSpaceIndexTree<TavoSpace::SpaceStub3d>;

using TavoModelSpaceIndexTree = TavoSpaceIndexTree<TavoSpace::SpaceStub3d>;
using TavoPaperSpaceIndexTree = TavoSpaceIndexTree<TavoSpace::SpaceStub2d>;

/// Takes the entity out of whichever index tree holds it (the space link of its stub names the
/// node); nothing for an entity that no tree holds.
PVGRAPHICS_EXPORT void tavoRemoveIndexedEntity(KtDbObjectId id);

/// Makes and destroys the index trees of the process and counts them.
class PVGRAPHICS_EXPORT TavoSpaceIndexManager
{
public:
    /// The instance, made on the first call.
    static TavoSpaceIndexManager *getInstance();
    /// Deletes the instance; the next getInstance makes a new one.
    static void releaseInstance();

    /// New trees, owned by the caller until handed back to the destroy operations.
    TavoModelSpaceIndexTree *createTreeForModelspace(KtDbObjectId ownerSpaceId);
    TavoPaperSpaceIndexTree *createTreeForPaperspace(KtDbObjectId ownerSpaceId);
    /// Erase and delete a tree; null is ignored.
    void destroyModelspaceTree(TavoModelSpaceIndexTree *tree);
    void destroyPaperspaceTree(TavoPaperSpaceIndexTree *tree);

    /// Trees created and not yet destroyed.
    int treeCount = 0;

private:
    TavoSpaceIndexManager() = default;
};
