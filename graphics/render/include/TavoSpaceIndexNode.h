// The spatial index below its infinite top levels: entries, the context of a tree, and the
// bounded nodes that split a quadrant (octant) of space into quadrants (octants).
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvGraphicsExport.h"
#include "PvGsExtents2d.h"
#include "PvGsExtents3d.h"
#include "PvVector.h"

#include <cstddef>

class ITavoProcInterrupter;
template <class T> class TavoSpaceIndexTree;

namespace TavoSpace {

// The tags are exported: an instantiation is no more visible than its template arguments, so
// hidden tags would hide every member of the trees and nodes below from the module's users.

/// Tag of the paper-space (two-dimensional) index.
struct PVGRAPHICS_EXPORT SpaceStub2d
{};

/// Tag of the model-space (three-dimensional) index.
struct PVGRAPHICS_EXPORT SpaceStub3d
{};

template <class T> struct SpaceTraits;

template <> struct SpaceTraits<SpaceStub2d>
{
    using Extents = PvGsExtents2d;
    static constexpr int kSectors = 4;
    static constexpr bool kModelSpace = false;
};

template <> struct SpaceTraits<SpaceStub3d>
{
    using Extents = PvGsExtents3d;
    static constexpr int kSectors = 8;
    static constexpr bool kModelSpace = true;
};

/// The child slot of a partitioned node, and the quadrant (octant) of a sector node. High means
/// at or above the centre (for the infinite levels: at or above zero). Values 0 to 3 are the
/// quadrants (x, y) high-high, low-high, low-low, high-low; in 3D they have z high and 4 to 7
/// repeat them with z low.
enum eSector : int {
    kSector0 = 0,
    kSector1 = 1,
    kSector2 = 2,
    kSector3 = 3,
    kSector4 = 4,
    kSector5 = 5,
    kSector6 = 6,
    kSector7 = 7,
    kSectorNone = 8
};

/// One indexed entity: its extents as the world draw measured them, and its id.
template <class T> struct SpaceStub
{
    typename SpaceTraits<T>::Extents extents;
    KtDbObjectId id;
};

/// Decides during a pick whether the entity at the end of the id path is hit; sets
/// interrupted when the user stopped the walk.
class PVGRAPHICS_EXPORT IEntitySelector
{
public:
    virtual ~IEntitySelector();
    virtual bool isSelected(void *data, const PvVector<KtDbObjectId> &path, bool &interrupted,
                            ITavoProcInterrupter *interrupter) = 0;
};

template <class T> class IndexNode;

/// The state that every operation of one tree receives; embedded in its tree. The query fields
/// are filled by the caller before a search or pick.
template <class T> class PVGRAPHICS_EXPORT Context
{
public:
    using Extents = typename SpaceTraits<T>::Extents;

    Context(TavoSpaceIndexTree<T> *tree, KtDbObjectId ownerSpaceId);
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    /// A new empty sector node of the quadrant (octant) under parent.
    IndexNode<T> *createSectorNode(IndexNode<T> *parent, eSector sector);
    /// A new node whose box is fixed to extents.
    IndexNode<T> *createFixedExtentsNode(IndexNode<T> *parent, const Extents &extents);
    /// The infinite kinds: the root (split at x = 0), and the y and z levels below it. The
    /// paper-space index has no z level: null there.
    IndexNode<T> *createXExtendNode();
    IndexNode<T> *createYExtendNode(IndexNode<T> *parent);
    IndexNode<T> *createZExtendNode(IndexNode<T> *parent);

    /// 1 without a selector or when the selector reports an interruption; otherwise asks the
    /// selector with the path (owner space, id), appends a hit id to out and answers 0.
    int selectEntity(KtDbObjectId id, KtArray<KtDbObjectId> &out);

    TavoSpaceIndexTree<T> *ownerTree;
    /// False: every entry of every visited node matches.
    bool testExtents = false;
    /// A bounded node tries to partition only above this many entries.
    int maxStubsPerNode = 300;
    /// The nesting of addStub calls during one insertion: the depth of the visited node.
    int currentDepth = 0;
    Extents queryExtents;
    /// True: an entry matches when inside queryExtents (window); false: when touching (crossing).
    bool insideOnly = true;
    /// A node tries to partition only while currentDepth is below this.
    int maxDepth = 30;
    /// Nodes created and not yet erased.
    int nodeCount = 0;
    ITavoProcInterrupter *interrupter = nullptr;
    IEntitySelector *selector = nullptr;
    void *selectorData = nullptr;
    /// A pick stops as soon as the output holds an id.
    bool firstOnly = true;
    /// (owner space, entity), handed to the selector.
    PvVector<KtDbObjectId> entityPath;
};

/// The entry list of a node. A plain reference count: the index lives on the UI thread only.
template <class T>
using SpaceStubList = PvVector<SpaceStub<T>, PvDelegateMemAllocator<SpaceStub<T>>, int>;

/// What every node has: a box, its own entry list and its parent. Nodes live on the base
/// layer's heap and are deleted only through eraseIndex; deleting one detaches and frees the
/// space link of every entry still in its list.
template <class T> class PVGRAPHICS_EXPORT IndexNode
{
public:
    using Extents = typename SpaceTraits<T>::Extents;
    using Entry = SpaceStub<T>;

    static void *operator new(std::size_t size);
    static void operator delete(void *p);

    explicit IndexNode(IndexNode *parent);
    virtual ~IndexNode();
    IndexNode(const IndexNode &) = delete;
    IndexNode &operator=(const IndexNode &) = delete;

    /// Append the ids of matching entries to out; 1 when the walk was interrupted, else 0.
    virtual int search(KtArray<KtDbObjectId> &out, Context<T> *context) = 0;
    virtual int pick(KtArray<KtDbObjectId> &out, Context<T> *context) = 0;
    /// Places the entry in this node or below it; the caller has added 1 to currentDepth, which
    /// this subtracts once. The result is not used.
    virtual int addStub(const Entry &entry, Context<T> *context) = 0;
    /// Removes the entity's entry from the own list and detaches and frees its space link;
    /// an id that is not in the list changes nothing.
    virtual void removeStub(KtDbObjectId id);
    virtual IndexNode *childAt(eSector sector) = 0;
    virtual const IndexNode *childAt(eSector sector) const = 0;
    virtual bool isIntersect(const PvGsExtents3d &extents) const = 0;
    /// 1 separated, 2 the box contains the extents, 3 the extents contain the box, 4 overlap.
    virtual int relatioinShipWith(const PvGsExtents3d &extents) const = 0;
    virtual int intersectSectors(const PvGsExtents3d &extents) const = 0;
    virtual bool hasChild(eSector sector) const;
    /// Erases the subtree: children first, then this node (nodeCount - 1, node deleted).
    virtual void eraseIndex(Context<T> *context) = 0;

    /// Appends the entry to the own list and points the entity's space link at this node.
    void addInSpace(const Entry &entry, Context<T> *context);
    int _searchInSpace(KtArray<KtDbObjectId> &out, Context<T> *context);
    int _pickInSpace(KtArray<KtDbObjectId> &out, Context<T> *context);
    /// Moves the own list to the end of node's, then does the same for every child in slot order.
    void transferStubsAllTo(IndexNode *node);
    /// Moves the own list to the end of node's and repoints the moved space links.
    void transferMyStubsTo(IndexNode *node);

    /// The index of the id's entry in the own list, or -1.
    int findStub(KtDbObjectId id) const;

    Extents extents;
    SpaceStubList<T> stubs;
    IndexNode *parent;

protected:
    /// Detaches and frees the space link of the entry at index and removes the entry.
    void removeStubAt(int index);
};

/// A node with a bounded box that partitions once it holds too many entries.
template <class T> class PVGRAPHICS_EXPORT LimitedSpaceNode : public IndexNode<T>
{
public:
    using typename IndexNode<T>::Extents;
    using typename IndexNode<T>::Entry;
    static constexpr int kSectors = SpaceTraits<T>::kSectors;

    explicit LimitedSpaceNode(IndexNode<T> *parent);

    int search(KtArray<KtDbObjectId> &out, Context<T> *context) override;
    int pick(KtArray<KtDbObjectId> &out, Context<T> *context) override;
    void removeStub(KtDbObjectId id) override;
    IndexNode<T> *childAt(eSector sector) override;
    const IndexNode<T> *childAt(eSector sector) const override;
    /// True when the extents and the box are separated.
    bool isIntersect(const PvGsExtents3d &extents) const override;
    int relatioinShipWith(const PvGsExtents3d &extents) const override;
    /// 255: bounded nodes do not split at zero.
    int intersectSectors(const PvGsExtents3d &extents) const override;
    void eraseIndex(Context<T> *context) override;

    virtual bool hasPartitioned() const;
    /// The entry count once partitioned, else the last entry the previous attempt examined.
    virtual int lastTryPartitionStubIndex() const;
    /// Moves the entries that fit one child into the children, creating them first; one
    /// attempt that moves nothing is the last.
    virtual void tryPartition(Context<T> *context);
    /// True when the extents straddle a centre line of the box.
    virtual bool isIntersectWithMoreThanOneSector(const PvGsExtents3d &extents) const = 0;

    /// Creates the fixed-extents children of the box's quadrants (octants).
    void _partition(Context<T> *context);
    /// The child an entry goes to by the centre rule, or kSectorNone when it straddles.
    eSector childSectorOf(const Extents &extents) const;

    int lastTriedIndex = -1;
    IndexNode<T> *children[kSectors] = {};
    bool partitioned = false;

protected:
    /// Insertion into a node whose parent sends only entries that fit.
    int addToFixed(const Entry &entry, Context<T> *context);
    /// Insertion into a sector node: takes its box from its first entry, grows as needed.
    int addToSector(const Entry &entry, Context<T> *context, eSector sector);
    void setBoxFromEdge(double edge, eSector sector);
    void growBox(const Extents &united, Context<T> *context, eSector sector);
    void repartition(Context<T> *context, eSector sector);
};

class PVGRAPHICS_EXPORT LimitedSpace2dNode : public LimitedSpaceNode<SpaceStub2d>
{
public:
    using LimitedSpaceNode<SpaceStub2d>::LimitedSpaceNode;

    /// Reads x and y only.
    bool isIntersectWithMoreThanOneSector(const PvGsExtents3d &extents) const override;
};

class PVGRAPHICS_EXPORT LimitedSpace3dNode : public LimitedSpaceNode<SpaceStub3d>
{
public:
    using LimitedSpaceNode<SpaceStub3d>::LimitedSpaceNode;

    bool isIntersectWithMoreThanOneSector(const PvGsExtents3d &extents) const override;
    /// As isIntersectWithMoreThanOneSector; when false, sector is the one child that fits.
    bool _extIntersectWithMoreThanOneSector(const PvGsExtents3d &extents, eSector &sector) const;
};

/// A quadrant of paper space, anchored at the origin: starts empty, takes its box from its
/// first entry and grows to take every later one.
class PVGRAPHICS_EXPORT Sector2dNode : public LimitedSpace2dNode
{
public:
    Sector2dNode(IndexNode<SpaceStub2d> *parent, eSector sector);

    int addStub(const Entry &entry, Context<SpaceStub2d> *context) override;
    /// The box from the first entry: a square of the largest absolute coordinate.
    void extendByExtents(const PvGsExtents2d &extents);
    void growByExtents(const PvGsExtents2d &extents, Context<SpaceStub2d> *context);
    void extendByMaxEge(double edge);
    void _repartition(Context<SpaceStub2d> *context);

    eSector sector;
};

/// An octant of model space, anchored at the origin; as the paper-space sector node.
class PVGRAPHICS_EXPORT Sector3dNode : public LimitedSpace3dNode
{
public:
    Sector3dNode(IndexNode<SpaceStub3d> *parent, eSector sector);

    int addStub(const Entry &entry, Context<SpaceStub3d> *context) override;
    void extendByExtents(const PvGsExtents3d &extents);
    void growByExtents(const PvGsExtents3d &extents, Context<SpaceStub3d> *context);
    void extendByMaxEge(double edge);
    void _repartition(Context<SpaceStub3d> *context);

    eSector sector;
};

/// A quadrant of its parent's box, fixed at creation.
class PVGRAPHICS_EXPORT FixedExtents2dNode : public LimitedSpace2dNode
{
public:
    FixedExtents2dNode(IndexNode<SpaceStub2d> *parent, const PvGsExtents2d &box);

    int addStub(const Entry &entry, Context<SpaceStub2d> *context) override;
};

/// An octant of its parent's box, fixed at creation.
class PVGRAPHICS_EXPORT FixedExtents3dNode : public LimitedSpace3dNode
{
public:
    FixedExtents3dNode(IndexNode<SpaceStub3d> *parent, const PvGsExtents3d &box);

    int addStub(const Entry &entry, Context<SpaceStub3d> *context) override;
};

extern template class Context<SpaceStub2d>;
extern template class Context<SpaceStub3d>;
extern template class IndexNode<SpaceStub2d>;
extern template class IndexNode<SpaceStub3d>;
extern template class LimitedSpaceNode<SpaceStub2d>;
extern template class LimitedSpaceNode<SpaceStub3d>;

} // namespace TavoSpace
