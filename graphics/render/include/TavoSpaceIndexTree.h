// The spatial index of one space: its infinite top levels, the tree and the manager that makes
// the trees.
#pragma once

#include "TavoSpaceIndexNode.h"

#include <vector>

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

namespace TavoSpace {

/// The root of a tree as its users reach it. Reading or replacing it first places the entities
/// the tree holds back (TavoSpaceIndexTree::holdInserts), so that a walk from the root sees
/// every entity inserted so far, placed in the order it came.
template <class T> class PVGRAPHICS_EXPORT RootSlot
{
public:
    explicit RootSlot(TavoSpaceIndexTree<T> *tree) : m_tree(tree) {}

    RootSlot(const RootSlot &) = delete;
    RootSlot &operator=(const RootSlot &) = delete;

    /// The root with every held-back entity placed; null while nothing was ever placed.
    IndexNode<T> *get() const;

    operator IndexNode<T> *() const { return get(); }

    IndexNode<T> *operator->() const { return get(); }

    /// Places the held-back entities, then makes node the root (the old one is not erased).
    RootSlot &operator=(IndexNode<T> *node);

    /// The root as it stands, held-back entities not placed: for the tree's own use.
    IndexNode<T> *node = nullptr;

private:
    TavoSpaceIndexTree<T> *m_tree;
};

extern template class RootSlot<SpaceStub2d>;
extern template class RootSlot<SpaceStub3d>;

} // namespace TavoSpace

/// The spatial index of one space's entities: model space over three-dimensional extents,
/// a paper-space layout over two-dimensional ones. Its users fill the context's query fields,
/// make the root when it is null (context.createXExtendNode) and call its search or pick.
///
/// While a regeneration inserts every entity of a space, the tree may hold the inserts back
/// (holdInserts) and place them later, all at once or a slice at a time, in the order they came.
/// Whatever touches the tree first places every held-back entity: reading the root, any other
/// member of this tree, an insert into another tree, and a removal from any tree (through the
/// entity's space link, which for a held-back entity names the node of held-back entries). So
/// every search, pick and removal sees the tree an insert at once would have built, entry for
/// entry. The query fields of the context place nothing; its counters count what was placed.
template <class T> class PVGRAPHICS_EXPORT TavoSpaceIndexTree
{
public:
    using Extents = typename TavoSpace::SpaceTraits<T>::Extents;
    using Entry = TavoSpace::SpaceStub<T>;

    explicit TavoSpaceIndexTree(KtDbObjectId ownerSpaceId);
    /// Erases what is left of the tree; held-back entities lose their space links.
    ~TavoSpaceIndexTree();
    TavoSpaceIndexTree(const TavoSpaceIndexTree &) = delete;
    TavoSpaceIndexTree &operator=(const TavoSpaceIndexTree &) = delete;

    /// Indexes the entity, moving an entry it has in any tree. Entities whose extents are not
    /// valid stay in the root's list. While inserts are held back, an entity that no node of any
    /// tree holds gets its space link at once and waits in the tree's list of held-back entries.
    void insert(KtDbObjectId id, const Extents &extents);
    /// A different owner empties the tree first; the id path starts with the new owner.
    void setOwnerSpaceId(KtDbObjectId id);

    /// Whether later inserts are held back. Turning it off places nothing: what is held waits
    /// for placeHeld or for the first use of the tree.
    void holdInserts(bool hold);

    bool holdsInserts() const { return m_holding; }

    /// Held-back entities not placed yet.
    int heldCount() const { return m_heldCount - m_heldFirst; }

    /// Places at most limit held-back entities (every one for a negative limit) in the order
    /// they came, as inserts at once would have; answers whether any are left.
    bool placeHeld(int limit = -1);
    /// Empties the tree, held-back entities included.
    void clear();

    TavoSpace::RootSlot<T> root;
    KtDbObjectId ownerSpaceId;
    TavoSpace::Context<T> context;

private:
    /// Held-back entries live in blocks of this many, freed as they are placed.
    static constexpr int kHeldBlock = 4096;

    /// What insert does at once.
    void place(KtDbObjectId id, const Extents &extents);
    void hold(KtDbObjectId id, const Extents &extents);
    /// Frees the held-back entries and the space links that still name the held node.
    void dropHeld();

    bool m_holding = false;
    /// The held-back entries: m_heldFirst to m_heldCount across the blocks, in insertion order.
    std::vector<Entry *> m_heldBlocks;
    int m_heldFirst = 0;
    int m_heldCount = 0;
    /// The rules of placement in force when the first held-back entry came: a later change
    /// places what is held under the old rules first.
    int m_heldMaxStubs = 0;
    int m_heldMaxDepth = 0;
    double m_heldPointTol = 0;
};

extern template class TavoSpaceIndexTree<TavoSpace::SpaceStub2d>;
extern template class TavoSpaceIndexTree<TavoSpace::SpaceStub3d>;

using TavoModelSpaceIndexTree = TavoSpaceIndexTree<TavoSpace::SpaceStub3d>;
using TavoPaperSpaceIndexTree = TavoSpaceIndexTree<TavoSpace::SpaceStub2d>;

/// Takes the entity out of whichever index tree holds it (the space link of its stub names the
/// node); nothing for an entity that no tree holds.
PVGRAPHICS_EXPORT void tavoRemoveIndexedEntity(KtDbObjectId id);

/// Places every entity that an index tree holds back (at most one tree holds any at a time).
/// Every use of a tree calls this first; it does nothing while entities are being placed.
/// Answers whether it placed any.
PVGRAPHICS_EXPORT bool tavoPlaceHeldIndexEntries();
/// The idle step after a regeneration: places at most limit entities held back by a tree that
/// no longer holds inserts back (none for limit 0); answers whether such a tree has entities
/// left.
PVGRAPHICS_EXPORT bool tavoPlaceHeldIndexEntriesAfterRegen(int limit);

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
