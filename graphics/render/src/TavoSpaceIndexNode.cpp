// Entries, the context and the bounded nodes of the spatial index.

#include "TavoSpaceIndexNode.h"

#include "ITavoProcInterrupter.h"
#include "KtDbStub.h"
#include "KtGeContext.h"
#include "PvHeap.h"
#include "TavoSpaceIndexTree.h"

#include <cmath>
#include <new>

namespace TavoSpace {

namespace {

// Holds entities in a tree of boxes, flat for paper space and solid for model space, and answers
// region searches and picks by walking that tree. An entry goes in through addStub, sinks through
// partitioned nodes while one child holds it whole, and stays at a node whose centre it crosses.
// The entity's stub carries a link that names the holding node, so moving an entry must repoint
// the link and dropping it must free the link. The Context carries the query, the limits and
// currentDepth, which the caller raises before addStub and addStub lowers again. Searches and
// picks return 1 to stop and 0 to carry on.
constexpr double kTsnPaperSeparationTol = 1e-6;

// Read afresh from the global tolerance at every use, so a change to gTol takes effect on the next
// test.
double tsnPointTol()
{
    return KtGeContext::gTol.pointTol();
}

// Paper space tests containment exactly and separation with 1e-6; model space applies the point
// tolerance to both.
template <class T> double tsnSeparationTol()
{
    return SpaceTraits<T>::kModelSpace ? tsnPointTol() : kTsnPaperSeparationTol;
}

template <class T> double tsnContainmentTol()
{
    return SpaceTraits<T>::kModelSpace ? tsnPointTol() : 0.0;
}

// One axis with a gap wider than tol is enough. Boxes that touch, or lie exactly tol apart, count
// as not separated: with tol 1e-6, [0,1] and [1,2] still meet.
template <class E> bool tsnSeparated(const E &a, const E &b, double tol)
{
    for (int i = 0; i < E::kAxes; ++i)
        if (a.minPoint[i] > b.maxPoint[i] + tol || a.maxPoint[i] < b.minPoint[i] - tol)
            return true;
    return false;
}

// inner lies in outer, each side allowed to stick out by tol.
template <class E> bool tsnInside(const E &inner, const E &outer, double tol)
{
    for (int i = 0; i < E::kAxes; ++i)
        if (inner.minPoint[i] < outer.minPoint[i] - tol
            || inner.maxPoint[i] > outer.maxPoint[i] + tol)
            return false;
    return true;
}

// The extents a node operation takes, from the node's own kind.
PvGsExtents2d tsnFlat(const PvGsExtents3d &e)
{
    return {e.minPoint[0], e.minPoint[1], e.maxPoint[0], e.maxPoint[1]};
}

// The if constexpr keeps the branch for the other kind from being instantiated, since the two
// branches return different types.
template <class T> typename SpaceTraits<T>::Extents tsnExtentsOf(const PvGsExtents3d &e)
{
    if constexpr (SpaceTraits<T>::kModelSpace)
        return e;
    else
        return tsnFlat(e);
}

// The sector of the quadrant (octant) with the given sides.
eSector tsnSectorOfSides(const bool high[3])
{
    // Quadrants run counter-clockwise from high x, high y: 0 is high/high, 1 low/high, 2 low/low,
    // 3 high/low. Low z adds 4, so low on all three axes is sector 6. Paper space callers leave
    // high[2] true and stay within 0 to 3.
    int quadrant = high[0] ? (high[1] ? 0 : 3) : (high[1] ? 1 : 2);
    return static_cast<eSector>(high[2] ? quadrant : quadrant + 4);
}

// The inverse of tsnSectorOfSides; the two must change together. Sector 5 gives quadrant 1 and low
// z: x low, y high, z low.
void tsnSidesOfSector(eSector sector, bool high[3])
{
    const int quadrant = sector & 3;
    high[0] = quadrant == 0 || quadrant == 3;
    high[1] = quadrant == 0 || quadrant == 1;
    high[2] = sector < 4;
}

KtDbSpaceStub *tsnLinkOf(KtDbObjectId id)
{
    KtDbStub *stub = id;
    // The stub's pointer is read as a link only while the kSpaceStub flag is set; without the flag
    // the cast below would have no ground.
    if (!stub || !stub->isSet(KtDbStub::kSpaceStub))
        return nullptr;
    return static_cast<KtDbSpaceStub *>(stub->pointer());
}

// Asked by a stub whose object is unbound: the node its link names drops the entry.
void tsnRemoveLinkedEntry(KtDbStub *stub)
{
    KtDbSpaceStub *link = tsnLinkOf(stub);
    if (!link || !link->m_pNode)
        return;
    // m_pNode carries no type, so the flag set by addInSpace decides which kind of node to cast
    // back to. A wrong flag would cast to the wrong class.
    if (link->m_flags & KtDbSpaceStub::kModelSpace)
        static_cast<IndexNode<SpaceStub3d> *>(link->m_pNode)->removeStub(stub);
    else
        static_cast<IndexNode<SpaceStub2d> *>(link->m_pNode)->removeStub(stub);
}

// A removal comes after every insert made before it, held back or not. Placing the held-back
// entries may partition the node and move the entity's entry below it: then the node that its
// link names now takes it out, and the answer is true.
bool tsnPlacedHeldAndMoved(KtDbObjectId id, const void *node)
{
    if (!tavoPlaceHeldIndexEntries())
        return false;
    // The link is read after the placing, because placing is what may have repointed it.
    KtDbSpaceStub *link = tsnLinkOf(id);
    if (!link || !link->m_pNode || link->m_pNode == node)
        return false;
    // The removal enters this function again for the other node. There the link and the node
    // agree, so it answers false and the entry is taken out, unless a further placement has moved
    // it once more.
    tsnRemoveLinkedEntry(id);
    return true;
}

void tsnDetachAndFree(KtDbObjectId id, const void *node)
{
    KtDbSpaceStub *link = tsnLinkOf(id);
    // A link that names another node belongs to an entry that has moved on, and it must outlive
    // this node's copy of the entry.
    if (!link || link->m_pNode != node)
        return;
    // The stub lets go of the link before the memory is freed, so it is not left pointing at freed
    // memory. The link was built by placement new in _pvMalloc memory, hence the explicit
    // destructor call and _pvFree.
    static_cast<KtDbStub *>(id)->setSpaceStub(nullptr);
    link->~KtDbSpaceStub();
    _pvFree(link);
}

// Without an interrupter the walk runs to its end; an answer of 1 from the controller asks it to
// stop.
bool tsnInterrupted(const ITavoProcInterrupter *interrupter)
{
    return interrupter && interrupter->procControllerCall() == 1;
}

} // namespace

IEntitySelector::~IEntitySelector() = default;

// ---- Context ----------------------------------------------------------------------------------

template <class T>
Context<T>::Context(TavoSpaceIndexTree<T> *tree, KtDbObjectId ownerSpaceId)
    : ownerTree(tree), entityPath(2)
{
    // The owner space stays in slot 0 of the path for the life of the context; selectEntity
    // rewrites what follows it.
    entityPath.push_back(ownerSpaceId);
    // One remover serves both kinds of index, because it picks the node type from the link's flag.
    KtDbStub::setSpaceStubRemover(&tsnRemoveLinkedEntry);
}

template <class T> IndexNode<T> *Context<T>::createSectorNode(IndexNode<T> *parent, eSector sector)
{
    // Counted here and in the other create methods, and counted down in
    // LimitedSpaceNode::eraseIndex, so nodes should be made and erased through these paths to keep
    // nodeCount true.
    ++nodeCount;
    if constexpr (SpaceTraits<T>::kModelSpace)
        return new Sector3dNode(parent, sector);
    else
        return new Sector2dNode(parent, sector);
}

template <class T>
IndexNode<T> *Context<T>::createFixedExtentsNode(IndexNode<T> *parent, const Extents &extents)
{
    ++nodeCount;
    if constexpr (SpaceTraits<T>::kModelSpace)
        return new FixedExtents3dNode(parent, extents);
    else
        return new FixedExtents2dNode(parent, extents);
}

template <class T> IndexNode<T> *Context<T>::createXExtendNode()
{
    ++nodeCount;
    return new XExtendSpace<T>();
}

template <class T> IndexNode<T> *Context<T>::createYExtendNode(IndexNode<T> *parent)
{
    ++nodeCount;
    return new YExtendSpace<T>(parent);
}

template <class T> IndexNode<T> *Context<T>::createZExtendNode(IndexNode<T> *parent)
{
    if constexpr (SpaceTraits<T>::kModelSpace) {
        ++nodeCount;
        return new ZExtendSpace<T>(parent);
    } else {
        (void)parent;
        // Paper space has no z axis, so there is no node and nothing is counted; callers must cope
        // with null.
        return nullptr;
    }
}

// Returns 1 to end the whole pick and 0 to go on; a hit shows only in out. Without a selector
// nothing can be chosen, so the pick ends at once.
template <class T> int Context<T>::selectEntity(KtDbObjectId id, KtArray<KtDbObjectId> &out)
{
    if (!selector)
        return 1;
    // Cuts the path back to the owner, so the selector sees exactly the owner and this entity, not
    // the entity tried before.
    entityPath.setLogicalLength(1);
    entityPath.push_back(id);
    bool stopped = false;
    const bool hit = selector->isSelected(selectorData, entityPath, stopped, interrupter);
    // Tested before the hit, so an entity reported together with a stop is not added to out.
    if (stopped)
        return 1;
    if (hit)
        out.append(id);
    return 0;
}

// ---- IndexNode --------------------------------------------------------------------------------

template <class T> void *IndexNode<T>::operator new(std::size_t size)
{
    void *p = _pvMalloc(size);
    // An operator new that may not return null has to throw, or the constructor would run on a
    // null address.
    if (!p)
        throw std::bad_alloc();
    return p;
}

template <class T> void IndexNode<T>::operator delete(void *p)
{
    _pvFree(p);
}

template <class T> IndexNode<T>::IndexNode(IndexNode *parentNode) : parent(parentNode) {}

template <class T> IndexNode<T>::~IndexNode()
{
    // Frees the links of entries still held here. Entries handed on by transferMyStubsTo have left
    // the list, so their links survive the node.
    for (const Entry &entry : static_cast<const SpaceStubList<T> &>(stubs))
        tsnDetachAndFree(entry.id, this);
}

template <class T> bool IndexNode<T>::hasChild(eSector sector) const
{
    return childAt(sector) != nullptr;
}

// Linear scan that returns the first match, or -1. The index holds only until the list next
// changes.
template <class T> int IndexNode<T>::findStub(KtDbObjectId id) const
{
    const int n = stubs.length();
    for (int i = 0; i < n; ++i)
        if (c5ObjIdIsEqualTo(stubs[i].id, id))
            return i;
    return -1;
}

template <class T> void IndexNode<T>::removeStubAt(int index)
{
    const SpaceStubList<T> &own = stubs;
    // The link goes first, because the id is read from the entry that the next step removes. The
    // index must come from findStub or be known to lie in the list.
    tsnDetachAndFree(own[index].id, this);
    stubs.removeAt(index);
}

template <class T> void IndexNode<T>::removeStub(KtDbObjectId id)
{
    if (tsnPlacedHeldAndMoved(id, this))
        return;
    // Looked up after the held-back entries are placed, since placing can add to this list or
    // shift it.
    const int found = findStub(id);
    if (found >= 0)
        removeStubAt(found);
}

// Stores the entry at this node with no test of its extents, and makes this node the one its link
// names. An entry with a null id is stored without a link, and searches and picks skip it.
template <class T> void IndexNode<T>::addInSpace(const Entry &entry, Context<T> *)
{
    if (KtDbStub *stub = entry.id) {
        KtDbSpaceStub *link = tsnLinkOf(entry.id);
        // A stub has one link at most. An entry coming from another node brings its link along,
        // and repointing it here is what moves the entry.
        if (!link) {
            void *raw = _pvMalloc(sizeof(KtDbSpaceStub));
            if (!raw)
                throw std::bad_alloc();
            link = new (raw) KtDbSpaceStub;
            stub->setSpaceStub(link);
        }
        link->m_pNode = this;
        if (SpaceTraits<T>::kModelSpace)
            link->m_flags |= KtDbSpaceStub::kModelSpace;
        else
            link->m_flags &= ~KtDbSpaceStub::kModelSpace;
    }
    stubs.push_back(entry);
    // Lists grow by 300 entries, and by 1200 once they are large, so that big lists are not
    // copied often.
    const int n = stubs.length();
    if (n == 1) {
        // The growth length lives in the buffer itself, so the buffer is made this list's own
        // before the field is written.
        stubs.copyBeforeWrite();
        stubs.block()->growLength = 300;
    } else if (n >= 601 && stubs.growLength() <= 1199) {
        stubs.copyBeforeWrite();
        stubs.block()->growLength = 1200;
    }
}

template <class T> int IndexNode<T>::_searchInSpace(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    if (tsnInterrupted(ctx->interrupter))
        return 1;
    const double sepTol = tsnSeparationTol<T>();
    const double inTol = tsnContainmentTol<T>();
    for (const Entry &entry : static_cast<const SpaceStubList<T> &>(stubs)) {
        if (entry.id.isNull())
            continue;
        if (ctx->testExtents) {
            const bool valid = entry.extents.isValid();
            // An entry without valid extents has an unknown place: it is reported when crossing is
            // enough and left out when the entity must lie wholly inside.
            const bool match =
                    ctx->insideOnly
                            ? valid && tsnInside(entry.extents, ctx->queryExtents, inTol)
                            : !valid || !tsnSeparated(entry.extents, ctx->queryExtents, sepTol);
            if (!match)
                continue;
        }
        out.append(entry.id);
    }
    return 0;
}

template <class T> int IndexNode<T>::_pickInSpace(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    if (tsnInterrupted(ctx->interrupter))
        return 1;
    const double sepTol = tsnSeparationTol<T>();
    const double inTol = tsnContainmentTol<T>();
    // The selector may change nothing in the index, but the list is walked by index all the same.
    for (int i = 0; i < stubs.length(); ++i) {
        const Entry entry = static_cast<const SpaceStubList<T> &>(stubs)[i];
        if (entry.id.isNull())
            continue;
        if (ctx->testExtents) {
            const bool valid = entry.extents.isValid();
            const bool match =
                    ctx->insideOnly
                            ? valid && tsnInside(entry.extents, ctx->queryExtents, inTol)
                            : !valid || !tsnSeparated(entry.extents, ctx->queryExtents, sepTol);
            if (!match)
                continue;
        }
        if (ctx->selectEntity(entry.id, out) == 1)
            return 1;
        // Judged by the length of out, so a caller that sets firstOnly should pass an empty array;
        // otherwise the walk ends after the first entry tried, hit or not.
        if (ctx->firstOnly && out.length() > 0)
            return 0;
    }
    return 0;
}

// Links are repointed before the lists change hands, then the own list is emptied so that this
// node's destructor finds no links to free. A null target or the node itself leaves all as it was.
template <class T> void IndexNode<T>::transferMyStubsTo(IndexNode *node)
{
    if (!node || node == this)
        return;
    for (const Entry &entry : static_cast<const SpaceStubList<T> &>(stubs)) {
        if (KtDbSpaceStub *link = tsnLinkOf(entry.id)) {
            link->m_pNode = node;
            if (SpaceTraits<T>::kModelSpace)
                link->m_flags |= KtDbSpaceStub::kModelSpace;
            else
                link->m_flags &= ~KtDbSpaceStub::kModelSpace;
        }
    }
    node->stubs.append(stubs);
    stubs.setPhysicalLength(0);
}

// Gathers the entries of the whole subtree into node. The emptied child nodes stay in place, and
// the caller has to erase them.
template <class T> void IndexNode<T>::transferStubsAllTo(IndexNode *node)
{
    transferMyStubsTo(node);
    for (int s = 0; s < SpaceTraits<T>::kSectors; ++s)
        if (IndexNode *child = childAt(static_cast<eSector>(s)))
            child->transferStubsAllTo(node);
}

// ---- LimitedSpaceNode -------------------------------------------------------------------------

template <class T>
LimitedSpaceNode<T>::LimitedSpaceNode(IndexNode<T> *parentNode) : IndexNode<T>(parentNode)
{}

// Names the child that holds the extents whole, or kSectorNone when they cross the centre on some
// axis. With a box of 0 to 10 and centre 5, [1,4] is low, [5,7] is high, and [3,5] belongs to
// neither, because it touches the centre from below.
template <class T> eSector LimitedSpaceNode<T>::childSectorOf(const Extents &entryExtents) const
{
    bool high[3] = {true, true, true};
    for (int i = 0; i < Extents::kAxes; ++i) {
        const double c = (this->extents.minPoint[i] + this->extents.maxPoint[i]) / 2;
        // Low children are open at the centre, high children closed.
        if (entryExtents.maxPoint[i] < c)
            high[i] = false;
        else if (entryExtents.minPoint[i] >= c)
            high[i] = true;
        else
            return kSectorNone;
    }
    return tsnSectorOfSides(high);
}

template <class T> int LimitedSpaceNode<T>::search(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    if (tsnInterrupted(ctx->interrupter))
        return 1;
    // Children lie within this box, so a query that misses the box skips the whole subtree.
    if (tsnSeparated(this->extents, ctx->queryExtents, tsnSeparationTol<T>()))
        return 0;
    if (partitioned)
        for (IndexNode<T> *child : children)
            if (child && child->search(out, ctx) == 1)
                return 1;
    return this->_searchInSpace(out, ctx);
}

template <class T> int LimitedSpaceNode<T>::pick(KtArray<KtDbObjectId> &out, Context<T> *ctx)
{
    if (tsnInterrupted(ctx->interrupter))
        return 1;
    if (tsnSeparated(this->extents, ctx->queryExtents, tsnSeparationTol<T>()))
        return 0;
    if (partitioned) {
        for (IndexNode<T> *child : children) {
            if (!child)
                continue;
            if (child->pick(out, ctx) == 1)
                return 1;
            // A child returns 0 both for a first hit and for no hit, so the length of out is
            // checked again here, before the next child is tried.
            if (ctx->firstOnly && out.length() > 0)
                return 0;
        }
    }
    return this->_pickInSpace(out, ctx);
}

template <class T> void LimitedSpaceNode<T>::removeStub(KtDbObjectId id)
{
    if (tsnPlacedHeldAndMoved(id, this))
        return;
    const int found = this->findStub(id);
    if (found < 0)
        return;
    // lastTriedIndex keeps naming the same entry.
    if (!partitioned && found < lastTriedIndex)
        --lastTriedIndex;
    this->removeStubAt(found);
}

template <class T> IndexNode<T> *LimitedSpaceNode<T>::childAt(eSector sector)
{
    if (!partitioned || sector < 0 || sector >= kSectors)
        return nullptr;
    return children[sector];
}

template <class T> const IndexNode<T> *LimitedSpaceNode<T>::childAt(eSector sector) const
{
    if (!partitioned || sector < 0 || sector >= kSectors)
        return nullptr;
    return children[sector];
}

// Answers 1 for separate, 2 for other within this box, 3 for this box within other, 4 for a
// partial overlap. The order of the tests decides ties: two equal boxes give 2.
template <class T> int LimitedSpaceNode<T>::relatioinShipWith(const PvGsExtents3d &other) const
{
    const Extents e = tsnExtentsOf<T>(other);
    if (tsnSeparated(this->extents, e, tsnSeparationTol<T>()))
        return 1;
    const double tol = tsnContainmentTol<T>();
    if (tsnInside(e, this->extents, tol))
        return 2;
    if (tsnInside(this->extents, e, tol))
        return 3;
    return 4;
}

template <class T> bool LimitedSpaceNode<T>::isIntersect(const PvGsExtents3d &other) const
{
    return relatioinShipWith(other) == 1;
}

template <class T> int LimitedSpaceNode<T>::intersectSectors(const PvGsExtents3d &) const
{
    return 255;
}

// Deletes the subtree and then the node itself, so the caller must drop its pointer. Links of
// entries still held are freed with the nodes; entries meant to survive must be transferred first.
template <class T> void LimitedSpaceNode<T>::eraseIndex(Context<T> *ctx)
{
    if (partitioned)
        for (IndexNode<T> *&child : children)
            if (child) {
                child->eraseIndex(ctx);
                child = nullptr;
            }
    --ctx->nodeCount;
    delete this;
}

template <class T> bool LimitedSpaceNode<T>::hasPartitioned() const
{
    return partitioned;
}

template <class T> int LimitedSpaceNode<T>::lastTryPartitionStubIndex() const
{
    // A partitioned node has sorted its list, so the answer is the list's length, one past the
    // last index.
    return partitioned ? this->stubs.length() : lastTriedIndex;
}

// Splits the box at its centre, by the same formula as childSectorOf, so the sector chosen for an
// entry and the child's box agree. For a box of 0 to 10 on x and y, sector 2 gets 0 to 5 on both.
// It overwrites the child pointers, so earlier children must be saved beforehand.
template <class T> void LimitedSpaceNode<T>::_partition(Context<T> *ctx)
{
    const Extents &box = this->extents;
    for (int s = 0; s < kSectors; ++s) {
        bool high[3];
        tsnSidesOfSector(static_cast<eSector>(s), high);
        Extents part;
        for (int i = 0; i < Extents::kAxes; ++i) {
            const double c = (box.minPoint[i] + box.maxPoint[i]) / 2;
            part.minPoint[i] = high[i] ? c : box.minPoint[i];
            part.maxPoint[i] = high[i] ? box.maxPoint[i] : c;
        }
        children[s] = ctx->createFixedExtentsNode(this, part);
    }
    partitioned = true;
}

// Splits a node that holds more than maxStubsPerNode entries and lies above maxDepth, then hands
// down the entries that fit a child whole. The entry count is tested before the division, which
// keeps an empty list from dividing by zero as long as the limit is not negative.
template <class T> void LimitedSpaceNode<T>::tryPartition(Context<T> *ctx)
{
    const int n = this->stubs.length();
    if (partitioned || ctx->currentDepth >= ctx->maxDepth || n <= ctx->maxStubsPerNode
        || (n - 1 - lastTriedIndex) / n <= 0)
        return;

    struct Move
    {
        int index = -1;
        eSector sector = kSectorNone;
    };

    PvVector<Move> moves;
    for (int i = lastTriedIndex + 1; i < n; ++i) {
        const eSector s =
                childSectorOf(static_cast<const SpaceStubList<T> &>(this->stubs)[i].extents);
        if (s != kSectorNone)
            moves.push_back({i, s});
    }
    // If no entry fits a child, splitting would only add empty nodes, so none are made and the
    // tried range is remembered.
    if (moves.isEmpty()) {
        lastTriedIndex = n - 1;
        return;
    }
    if (!partitioned)
        _partition(ctx);
    const SpaceStubList<T> &own = this->stubs;
    for (const Move &move : static_cast<const PvVector<Move> &>(moves)) {
        const Entry entry = own[move.index];
        // Raised once per entry, because each addStub call lowers it again on return; a single
        // raise before the loop would let the depth drift downwards.
        ++ctx->currentDepth;
        children[move.sector]->addStub(entry, ctx);
    }
    if (moves.length() == n) {
        this->stubs.setPhysicalLength(0);
        return;
    }
    // Removed from the back, so the smaller indices still to come stay right: with moves at 1 and
    // 3, taking out 1 first would shift entry 3 to 2. The links already name the children and stay
    // alive.
    for (int k = moves.length() - 1; k >= 0; --k)
        this->stubs.removeAt(static_cast<const PvVector<Move> &>(moves)[k].index);
}

// Trusts the caller to have chosen this node by childSectorOf; the fixed box is neither checked
// nor grown.
template <class T> int LimitedSpaceNode<T>::addToFixed(const Entry &entry, Context<T> *ctx)
{
    if (partitioned) {
        const eSector s = childSectorOf(entry.extents);
        if (s == kSectorNone) {
            this->addInSpace(entry, ctx);
        } else {
            ++ctx->currentDepth;
            children[s]->addStub(entry, ctx);
        }
    } else {
        this->addInSpace(entry, ctx);
        tryPartition(ctx);
    }
    // Pairs with the caller's raise of currentDepth, on both branches above.
    --ctx->currentDepth;
    return 0;
}

// Builds a square or cube with one corner at the origin, reaching out on the sector's own side.
// Sector 1 with edge 10 gives x from -10 to 0 and y from 0 to 10.
template <class T> void LimitedSpaceNode<T>::setBoxFromEdge(double edge, eSector sector)
{
    bool high[3];
    tsnSidesOfSector(sector, high);
    for (int i = 0; i < Extents::kAxes; ++i) {
        this->extents.minPoint[i] = high[i] ? 0.0 : -edge;
        this->extents.maxPoint[i] = high[i] ? edge : 0.0;
    }
}

template <class T>
int LimitedSpaceNode<T>::addToSector(const Entry &entry, Context<T> *ctx, eSector sector)
{
    const double inTol = tsnContainmentTol<T>();
    for (;;) {
        // The first entry sizes the box: extents of 2 to 3 on x and 4 to 7 on y give an edge of 7
        // plus the point tolerance.
        if (this->stubs.isEmpty() && !partitioned && !this->extents.isValid()) {
            double m = 0;
            for (int i = 0; i < Extents::kAxes; ++i)
                m = std::fmax(m, std::fmax(std::fabs(entry.extents.minPoint[i]),
                                           std::fabs(entry.extents.maxPoint[i])));
            setBoxFromEdge(m + tsnPointTol(), sector);
            this->addInSpace(entry, ctx);
            --ctx->currentDepth;
            return 0;
        }
        // The sides at the origin stay at 0 however far the box grows, so the entry must lie on
        // this sector's side of the axes, within the tolerance, for the loop to end.
        if (tsnInside(entry.extents, this->extents, inTol))
            break;
        Extents united = this->extents;
        united.addExt(entry.extents);
        // One growth can fall short, hence the loop. With edge 10 and a reach of 70 the ratio in
        // 2D is 49, k becomes 3 and the factor 6, so the edge is about 60; the second round
        // doubles it to about 120.
        growBox(united, ctx, sector);
    }
    if (!partitioned) {
        this->addInSpace(entry, ctx);
        tryPartition(ctx);
    } else {
        const eSector s = childSectorOf(entry.extents);
        if (s == kSectorNone) {
            this->addInSpace(entry, ctx);
        } else {
            ++ctx->currentDepth;
            children[s]->addStub(entry, ctx);
        }
    }
    --ctx->currentDepth;
    return 0;
}

template <class T>
void LimitedSpaceNode<T>::growBox(const Extents &united, Context<T> *ctx, eSector sector)
{
    constexpr int kAxes = Extents::kAxes;
    double m = 0;
    for (int i = 0; i < kAxes; ++i)
        m = std::fmax(m, std::fmax(std::fabs(united.minPoint[i]), std::fabs(united.maxPoint[i])));
    double size = 1;
    for (int i = 0; i < kAxes; ++i)
        size *= this->extents.maxPoint[i] - this->extents.minPoint[i];
    // Compares the area or volume needed to reach the farthest coordinate with that of the present
    // box.
    const double ratio = std::pow(m, kAxes) / size;
    // 4 (8) is the area (volume) ratio of one doubling of the edge.
    const double step = kAxes == 2 ? 4.0 : 8.0;
    double factor = 2;
    // Written as a negated test so that a NaN ratio also comes this way. No power satisfies NaN,
    // and the bound of 1100 ends that search.
    if (!(ratio <= step)) {
        // The factor goes 4, 6, 8, ...; past the largest finite power every ratio fits, so
        // the search ends.
        int k = 2;
        while (!(ratio <= std::pow(step, k)) && k < 1100)
            ++k;
        factor = 2.0 * k;
    }
    // One axis is enough, because setBoxFromEdge gives all axes the same length.
    const double edge = this->extents.maxPoint[0] - this->extents.minPoint[0];
    setBoxFromEdge(factor * edge + tsnPointTol(), sector);
    // The children still split the old box, so they have to be rebuilt around the new centre. An
    // unpartitioned node simply keeps its list.
    if (partitioned)
        repartition(ctx, sector);
}

// Rebuilds the children after the box has grown, and expects at least a doubled edge: the new
// centre then lies at or beyond the old outer side, so one child can take in everything.
template <class T> void LimitedSpaceNode<T>::repartition(Context<T> *ctx, eSector sector)
{
    IndexNode<T> *old[kSectors];
    for (int s = 0; s < kSectors; ++s) {
        old[s] = children[s];
        children[s] = nullptr;
    }
    partitioned = false;
    _partition(ctx);
    // The new child at the origin covers the whole old box: the own sector mirrored on every
    // axis.
    const int mirrored = kSectors == 4 ? (sector + 2) % 4 : (sector + 2) % 4 + (sector < 4 ? 4 : 0);
    // For sector 0 in 2D, a box of 0 to 10 grown to 20 puts the old content in child 2, which
    // covers 0 to 10 on both axes. In 3D sector 0 maps to 6, and 6 back to 0.
    IndexNode<T> *nearest = children[mirrored];
    for (IndexNode<T> *child : old)
        if (child)
            child->transferStubsAllTo(nearest);
    // Entries that crossed the old centre move as well, since they no longer reach the new one.
    this->transferMyStubsTo(nearest);
    // Tried once, after all entries have arrived, so the child sorts the full list in one go.
    static_cast<LimitedSpaceNode<T> *>(nearest)->tryPartition(ctx);
    // Erased only now: erasing before the transfers would free the links of entries that are still
    // in use.
    for (IndexNode<T> *child : old)
        if (child)
            child->eraseIndex(ctx);
}

// ---- The 2D and 3D kinds ----------------------------------------------------------------------

bool LimitedSpace2dNode::isIntersectWithMoreThanOneSector(const PvGsExtents3d &e) const
{
    return childSectorOf(tsnFlat(e)) == kSectorNone;
}

bool LimitedSpace3dNode::isIntersectWithMoreThanOneSector(const PvGsExtents3d &e) const
{
    eSector sector = kSectorNone;
    return _extIntersectWithMoreThanOneSector(e, sector);
}

// Also hands back the octant that holds the extents, or kSectorNone when the answer is true.
bool LimitedSpace3dNode::_extIntersectWithMoreThanOneSector(const PvGsExtents3d &e,
                                                            eSector &sector) const
{
    sector = childSectorOf(e);
    return sector == kSectorNone;
}

Sector2dNode::Sector2dNode(IndexNode<SpaceStub2d> *parentNode, eSector s)
    : LimitedSpace2dNode(parentNode), sector(s)
{}

int Sector2dNode::addStub(const Entry &entry, Context<SpaceStub2d> *ctx)
{
    return addToSector(entry, ctx, sector);
}

// Sets the box anew from the largest absolute coordinate, without uniting it with the old one, and
// leaves entries and children untouched. Extents of -7 to -2 give an edge of 7; the sector decides
// on which side it lies.
void Sector2dNode::extendByExtents(const PvGsExtents2d &e)
{
    double m = 0;
    for (int i = 0; i < 2; ++i)
        m = std::fmax(m, std::fmax(std::fabs(e.minPoint[i]), std::fabs(e.maxPoint[i])));
    setBoxFromEdge(m + tsnPointTol(), sector);
}

// Grows at least twofold even when e already fits, and rebuilds the children of a partitioned
// node. A far-off e may need more than one call, as in addToSector.
void Sector2dNode::growByExtents(const PvGsExtents2d &e, Context<SpaceStub2d> *ctx)
{
    growBox(e, ctx, sector);
}

void Sector2dNode::extendByMaxEge(double edge)
{
    setBoxFromEdge(edge + tsnPointTol(), sector);
}

// Call it after the box has at least doubled; growBox already does this itself.
void Sector2dNode::_repartition(Context<SpaceStub2d> *ctx)
{
    repartition(ctx, sector);
}

Sector3dNode::Sector3dNode(IndexNode<SpaceStub3d> *parentNode, eSector s)
    : LimitedSpace3dNode(parentNode), sector(s)
{}

int Sector3dNode::addStub(const Entry &entry, Context<SpaceStub3d> *ctx)
{
    return addToSector(entry, ctx, sector);
}

void Sector3dNode::extendByExtents(const PvGsExtents3d &e)
{
    double m = 0;
    for (int i = 0; i < 3; ++i)
        m = std::fmax(m, std::fmax(std::fabs(e.minPoint[i]), std::fabs(e.maxPoint[i])));
    setBoxFromEdge(m + tsnPointTol(), sector);
}

void Sector3dNode::growByExtents(const PvGsExtents3d &e, Context<SpaceStub3d> *ctx)
{
    growBox(e, ctx, sector);
}

void Sector3dNode::extendByMaxEge(double edge)
{
    setBoxFromEdge(edge + tsnPointTol(), sector);
}

void Sector3dNode::_repartition(Context<SpaceStub3d> *ctx)
{
    repartition(ctx, sector);
}

FixedExtents2dNode::FixedExtents2dNode(IndexNode<SpaceStub2d> *parentNode, const PvGsExtents2d &box)
    : LimitedSpace2dNode(parentNode)
{
    // extents is a member of the base class, so it is assigned in the body and cannot appear in
    // the initializer list.
    extents = box;
}

int FixedExtents2dNode::addStub(const Entry &entry, Context<SpaceStub2d> *ctx)
{
    return addToFixed(entry, ctx);
}

FixedExtents3dNode::FixedExtents3dNode(IndexNode<SpaceStub3d> *parentNode, const PvGsExtents3d &box)
    : LimitedSpace3dNode(parentNode)
{
    extents = box;
}

int FixedExtents3dNode::addStub(const Entry &entry, Context<SpaceStub3d> *ctx)
{
    return addToFixed(entry, ctx);
}

// The template methods are defined in this source file, so the two kinds are instantiated here for
// other sources to link against; a further kind of entry would need its own lines.
template class Context<SpaceStub2d>;
template class Context<SpaceStub3d>;
template class IndexNode<SpaceStub2d>;
template class IndexNode<SpaceStub3d>;
template class LimitedSpaceNode<SpaceStub2d>;
template class LimitedSpaceNode<SpaceStub3d>;

} // namespace TavoSpace
