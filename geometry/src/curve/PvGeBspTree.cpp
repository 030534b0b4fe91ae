// BSP tree of plane line segments and its block pool.
#include "PvGeBspTree.h"

#include "KtGeContext.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeTol.h"

#include <cmath>
#include <new>
#include <set>

namespace GEBSP {

// Sorts plane segments into a binary tree and divides other segments against it into front, back
// and coincident pieces. Building takes the first segment of a list as the partition, sends the
// rest to either side and recurses; a query walks down the same nodes with the same side test. New
// segments come from the pool m_pCurrentMemoryManager points to, a static shared by all trees:
// building aims it at the tree's own pool, a query at the static one. The pools own their
// segments, so the vectors hold plain pointers that are never deleted one by one.
PvGeMemoryManager::~PvGeMemoryManager() = default;

// ---------------------------------------------------------------------------------------------
// Pool

// The first block is made by the first allocLine: the tree's own pool is a static object, and
// constructing its segments at start-up cost every process the time and memory of them.
PvGeBspMemoryManager::PvGeBspMemoryManager(int blockSize)
    : m_current(0), m_blockSize(blockSize > 0 ? blockSize : 1)
{}

PvGeBspMemoryManager::~PvGeBspMemoryManager()
{
    // This ends the life of every segment handed out, so no pointer from allocLine may be used
    // after the pool is gone.
    for (PvBspMemoryPair &block : m_blocks)
        delete[] block.lines;
}

bool PvGeBspMemoryManager::addBlock()
{
    KtGeLineSeg3dImp *lines = new (std::nothrow) KtGeLineSeg3dImp[size_t(m_blockSize)];
    if (!lines)
        return false;
    // Growing m_blocks moves only these small records. The segment arrays stay where they are, so
    // pointers already handed out remain valid.
    m_blocks.push_back({lines, m_blockSize, 0});
    return true;
}

// Hands out the segments of the current block in order, then moves to the next block, making one
// only when none is left over from before a reset. With a block size of 50, the 51st call adds a
// second block and returns its first segment. Returns null when memory runs out.
KtGeLinearEnt3dImp *PvGeBspMemoryManager::allocLine()
{
    if (m_blocks.empty() && !addBlock())
        return nullptr;
    PvBspMemoryPair *block = &m_blocks[size_t(m_current)];
    if (block->used < block->capacity)
        return &block->lines[block->used++];
    if (m_current + 1 == int(m_blocks.size())) {
        if (!addBlock())
            return nullptr;
    }
    ++m_current;
    // The record is looked up again because addBlock may have reallocated m_blocks and left the
    // old pointer dangling.
    block = &m_blocks[size_t(m_current)];
    // Setting the count to 1 rather than adding to it discards the stale count of a block that was
    // filled before a reset.
    block->used = 1;
    return &block->lines[0];
}

// Single segments are not given back; their slots become free again only through reset or the
// destructor.
void PvGeBspMemoryManager::releaseLine(KtGeLinearEnt3dImp *) {}

void PvGeBspMemoryManager::ReleaseCurveVect(CurveVect &curves)
{
    curves.clear();
}

void PvGeBspMemoryManager::reset()
{
    // Rewinding to the first block keeps the memory for reuse. Later blocks keep their old counts,
    // which allocLine overwrites on reaching them. Segments handed out earlier will be overwritten
    // by new ones.
    m_current = 0;
    if (!m_blocks.empty())
        m_blocks[0].used = 0;
}

// ---------------------------------------------------------------------------------------------
// Statics

PvGeBspMemoryManager PvGeBspTree::m_memoryManager(2000);
PvGeMemoryManager *PvGeBspTree::m_pCurrentMemoryManager = &PvGeBspTree::m_memoryManager;

namespace {

// Takes a segment from whichever pool is current, so the caller must have chosen the pool first.
// The result is null when there is no pool or it cannot grow.
KtGeLinearEnt3dImp *newSegment(const KtGePoint3d &start, const KtGePoint3d &end)
{
    KtGeLinearEnt3dImp *line = PvGeBspTree::m_pCurrentMemoryManager
                                       ? PvGeBspTree::m_pCurrentMemoryManager->allocLine()
                                       : nullptr;
    if (line)
        line->set(start, end, true, true);
    return line;
}

double segmentLength(const KtGeLinearEnt3dImp &segment)
{
    return segment.startPoint().distanceTo(segment.endPoint());
}

} // namespace

bool IsCurveTooSmall(const KtGeLinearEnt3dImp &segment, double tol)
{
    return segmentLength(segment) < tol;
}

// Moves pointers only: the segments stay in their pool and source ends up empty.
void AddVectToPath(CurveVect &dest, CurveVect &source)
{
    dest.insert(dest.end(), source.begin(), source.end());
    source.clear();
}

// The path vectors themselves are heap objects owned by the list and are deleted here, while the
// segments they point to are left to their pool.
void ReleasePathVect(PathVect &paths)
{
    for (CurveVect *path : paths)
        delete path;
    paths.clear();
}

void ReleaseCurveVect(CurveVect &curves)
{
    if (PvGeBspTree::m_pCurrentMemoryManager)
        PvGeBspTree::m_pCurrentMemoryManager->ReleaseCurveVect(curves);
    else
        curves.clear();
}

// Compares the signed distances s and e of the two ends from the partition's infinite line. The
// normal must have unit length for tol1 to act as a distance. The front and back pointers are
// filled only when the segment is cut; otherwise the return value alone tells the side.
int WhichSide_LineLine(const KtGeLinearEnt3dImp &partition, const KtGeLinearEnt3dImp &segment,
                       const KtGeVector3d &normal, KtGeLinearEnt3dImp *&front,
                       KtGeLinearEnt3dImp *&back, KtGePoint3d &cut, double tol1, double tol2)
{
    front = nullptr;
    back = nullptr;
    const KtGePoint3d origin = partition.startPoint();
    const KtGePoint3d start = segment.startPoint();
    const KtGePoint3d end = segment.endPoint();
    const double s = normal.dotProduct(start - origin);
    const double e = normal.dotProduct(end - origin);
    const bool sOn = std::fabs(s) <= tol1;
    const bool eOn = std::fabs(e) <= tol1;
    if (sOn && eOn)
        return kOn;
    // With one end on the line, the other end decides the side, so a segment that merely touches
    // the line is not cut.
    if (sOn)
        return e > 0.0 ? kFront : kBack;
    if (eOn)
        return s > 0.0 ? kFront : kBack;
    if ((s > 0.0) == (e > 0.0))
        return s > 0.0 ? kFront : kBack;
    // The signs differ here and both distances exceed tol1, so the divisor cannot be zero. For s =
    // 3 and e = -1, t is 3 / 4 and the cut lies three quarters of the way along.
    const double t = s / (s - e);
    cut = start + (end - start) * t;
    KtGeLinearEnt3dImp *first = newSegment(start, cut);
    KtGeLinearEnt3dImp *second = newSegment(cut, end);
    // A piece shorter than tol2 is dropped. The result then names the side of the remaining piece,
    // or kVanished when neither is left.
    if (first && IsCurveTooSmall(*first, tol2))
        first = nullptr;
    if (second && IsCurveTooSmall(*second, tol2))
        second = nullptr;
    // The first piece runs from the start point and therefore lies on the side given by the sign
    // of s.
    front = s > 0.0 ? first : second;
    back = s > 0.0 ? second : first;
    if (front && back)
        return kSplit;
    if (front)
        return kFront;
    if (back)
        return kBack;
    return kVanished;
}

// ---------------------------------------------------------------------------------------------
// Tree

PvGeBspTree::~PvGeBspTree()
{
    // The children go before the pool, since the whole tree draws its segments from the one pool
    // held by the root.
    delete m_front;
    delete m_back;
    // The shared pointer must leave this pool before it is deleted, or the next newSegment would
    // allocate from freed memory.
    if (m_pCurrentMemoryManager == m_pool)
        m_pCurrentMemoryManager = &m_memoryManager;
    delete m_pool;
}

void PvGeBspTree::setPartition(const KtGePoint3d &start, const KtGePoint3d &end)
{
    // The partition is also the first entry of m_coincident, so changing it in place widens the
    // stretch counted as covered. m_start and m_end must follow, because Classify takes the
    // direction from them.
    m_partition->set(start, end, true, true);
    m_start = start;
    m_end = end;
}

int PvGeBspTree::Classify(KtGeLinearEnt3dImp *segment, KtGeLinearEnt3dImp *&front,
                          KtGeLinearEnt3dImp *&back, KtGeLinearEnt3dImp *&on, int orientation,
                          double tol1, double tol2) const
{
    front = nullptr;
    back = nullptr;
    on = nullptr;
    const KtGeVector3d dir = m_end - m_start;
    // The direction is turned by a quarter in the XY plane. With orientation 1, a partition
    // running along +X gets the normal (0, 1, 0), so front is its left side; -1 swaps the sides.
    KtGeVector3d normal(-orientation * dir.y, orientation * dir.x, 0.0);
    KtGeTol tol;
    tol.setPointTol(tol1);
    tol.setVectorTol(tol1);
    normal.normalize(tol);
    KtGeLinearEnt3dImp *f = nullptr, *b = nullptr;
    KtGePoint3d cut;
    switch (WhichSide_LineLine(*m_partition, *segment, normal, f, b, cut, tol1, tol2)) {
    case kSplit:
        front = f;
        back = b;
        return kSplit;
    case kFront:
        // The whole input segment is passed on, even where a cut left just one piece long enough.
        front = segment;
        return kFront;
    case kBack:
        back = segment;
        return kBack;
    case kOn:
        on = segment;
        return kOn;
    default:
        // A vanished segment also reports kOn, but with all three pointers null, so callers test
        // the pointers and not the return value.
        return kOn;
    }
}

void PvGeBspTree::mergeOnPiece(KtGeLinearEnt3dImp *piece)
{
    const KtGePoint3d ps = piece->startPoint();
    const KtGePoint3d pe = piece->endPoint();
    const bool startOn = m_partition->isOn(ps, KtGeContext::gTol);
    const bool endOn = m_partition->isOn(pe, KtGeContext::gTol);
    if (startOn && endOn)
        return;
    // For pieces running the partition's way along a partition from 0 to 10, a piece from 8 to 14
    // stretches it to 0..14, and one from -3 to 4 to -3..10.
    if (startOn) {
        setPartition(m_start, pe);
    } else if (endOn) {
        setPartition(ps, m_end);
    } else if ((pe - m_start).dotProduct(ps - m_start) < 0.0) {
        // The piece covers the whole partition segment.
        setPartition(ps, pe);
    } else {
        // A separate piece, say 15..20 beside 0..10, is kept by pointer and not copied. Input
        // segments must therefore outlive the tree.
        m_coincident.push_back(piece);
    }
}

// Builds a node from the first segment and recurses on what falls in front and behind, so the
// order of the input shapes the tree. Entries after the first must not be null. Any failure below
// deletes the partly built node and returns null up to the root.
PvGeBspTree *PvGeBspTree::ConstructSimpleBspTree(const CurveVect &segments, PvGeBspTree *parent,
                                                 int side, int orientation, double tol1,
                                                 double tol2, PvGeBspMemoryManager *pool)
{
    if (segments.empty() || !segments.front())
        return nullptr;
    PvGeBspTree *node = new (std::nothrow) PvGeBspTree();
    if (!node) {
        if (!parent)
            delete pool;
        return nullptr;
    }
    if (!parent) {
        if (!pool)
            pool = new (std::nothrow) PvGeBspMemoryManager(50);
        if (!pool) {
            delete node;
            return nullptr;
        }
        // The root owns the pool from here on, so deleting the node on a later failure also frees
        // it.
        node->m_pool = pool;
        m_pCurrentMemoryManager = pool;
    } else {
        // Children use the root's pool. The recursive calls pass null, which delete ignores.
        delete pool;
    }
    node->m_side = side;
    node->m_parent = parent;
    node->m_partition = newSegment(segments.front()->startPoint(), segments.front()->endPoint());
    if (!node->m_partition) {
        delete node;
        return nullptr;
    }
    node->m_start = segments.front()->startPoint();
    node->m_end = segments.front()->endPoint();
    node->m_coincident.push_back(node->m_partition);

    CurveVect frontList, backList;
    for (size_t i = 1; i < segments.size(); ++i) {
        KtGeLinearEnt3dImp *f = nullptr, *b = nullptr, *on = nullptr;
        node->Classify(segments[i], f, b, on, orientation, tol1, tol2);
        if (f)
            frontList.push_back(f);
        if (b)
            backList.push_back(b);
        if (on)
            node->mergeOnPiece(on);
    }
    if (!frontList.empty()) {
        node->m_front =
                ConstructSimpleBspTree(frontList, node, kFront, orientation, tol1, tol2, nullptr);
        if (!node->m_front) {
            delete node;
            return nullptr;
        }
    }
    if (!backList.empty()) {
        node->m_back =
                ConstructSimpleBspTree(backList, node, kBack, orientation, tol1, tol2, nullptr);
        if (!node->m_back) {
            delete node;
            return nullptr;
        }
    }
    return node;
}

// Path boundaries play no part in the tree: the segments are joined into one list, whose first
// entry becomes the root partition.
PvGeBspTree *PvGeBspTree::ConstructBspTree(const PathVect &paths, int orientation, double tol1,
                                           double tol2)
{
    CurveVect all;
    for (const CurveVect *path : paths)
        if (path)
            all.insert(all.end(), path->begin(), path->end());
    if (all.empty())
        return nullptr;
    return ConstructSimpleBspTree(all, nullptr, kRoot, orientation, tol1, tol2, nullptr);
}

// Where no front child exists the piece has reached its final region and is reported;
// GetNegPartion does the same for the back.
void PvGeBspTree::GetPosPartion(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                                CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                                CurveVect &onOpposite)
{
    if (m_front)
        m_front->GetPartition(orientation, segment, frontOut, backOut, onSame, tol1, tol2,
                              onOpposite);
    else
        frontOut.push_back(segment);
}

void PvGeBspTree::GetNegPartion(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                                CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                                CurveVect &onOpposite)
{
    if (m_back)
        m_back->GetPartition(orientation, segment, frontOut, backOut, onSame, tol1, tol2,
                             onOpposite);
    else
        backOut.push_back(segment);
}

// The orientation must be the one used to build the tree, since it decides which child a piece
// descends into. Outputs are appended to, and may hold the caller's own segment where it was not
// cut.
void PvGeBspTree::GetPartition(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                               CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                               CurveVect &onOpposite)
{
    if (!segment)
        return;
    // Result pieces come from the static pool, so they do not die with the tree.
    m_pCurrentMemoryManager = &m_memoryManager;
    KtGeLinearEnt3dImp *f = nullptr, *b = nullptr, *on = nullptr;
    Classify(segment, f, b, on, orientation, tol1, tol2);
    if (f)
        GetPosPartion(orientation, f, frontOut, backOut, onSame, tol1, tol2, onOpposite);
    if (b)
        GetNegPartion(orientation, b, frontOut, backOut, onSame, tol1, tol2, onOpposite);
    if (!on)
        return;

    // Cut the on-piece where coincident segments begin and end; a parameter reached twice (two
    // segments meeting end to end) cancels, so covered stretches come back whole.
    const KtGePoint3d pStart = on->startPoint();
    const KtGePoint3d pEnd = on->endPoint();
    const double u0 = on->paramOf(pStart, KtGeContext::gTol);
    const double u1 = on->paramOf(pEnd, KtGeContext::gTol);
    std::set<double> cuts;
    auto toggle = [&cuts](double v) {
        auto it = cuts.find(v);
        if (it != cuts.end())
            cuts.erase(it);
        else
            cuts.insert(v);
    };
    bool covered = false;
    bool forward = true;
    for (KtGeLinearEnt3dImp *k : m_coincident) {
        double a = on->paramOf(k->startPoint(), KtGeContext::gTol);
        double bb = on->paramOf(k->endPoint(), KtGeContext::gTol);
        // Ends within tol1 of the piece's own ends are snapped and not recorded as cuts, which
        // avoids slivers there.
        const bool aAtU0 = std::fabs(a - u0) <= tol1;
        const bool aAtU1 = !aAtU0 && std::fabs(a - u1) <= tol1;
        const bool bAtU0 = std::fabs(bb - u0) <= tol1;
        const bool bAtU1 = !bAtU0 && std::fabs(bb - u1) <= tol1;
        if (aAtU0)
            a = u0;
        else if (aAtU1)
            a = u1;
        else
            toggle(a);
        if (bAtU0)
            bb = u0;
        else if (bAtU1)
            bb = u1;
        else
            toggle(bb);
        if (a > bb)
            forward = false;
        if (!bAtU0) {
            if (forward && aAtU0)
                covered = true;
        } else if (!(!aAtU0 && forward)) {
            covered = true;
        }
    }
    // The end of the piece is always a cut, so the loop below also emits the last stretch.
    cuts.insert(u1);

    const double span = u1 - u0;
    auto pointAt = [&](double v) {
        // The exact end point is returned at u1, free of rounding, and a zero span never reaches
        // the division.
        if (v >= u1 || span == 0.0)
            return pEnd;
        return pStart + (pEnd - pStart) * ((v - u0) / span);
    };
    const bool initial = covered;
    bool coverage = covered;
    bool lastSame = true;
    double prev = u0;
    // Coverage flips at each cut. With a piece 0..10 and a coincident segment -5..5, the cuts are
    // -5, 5 and 10: passing -5 turns coverage on, 0..5 is reported as coincident, and 5..10 is
    // sent on down the tree.
    for (double v : cuts) {
        if (v < u0) {
            if (!initial)
                coverage = !coverage;
            continue;
        }
        KtGeLinearEnt3dImp *piece = newSegment(pointAt(prev), pointAt(v));
        if (piece && !IsCurveTooSmall(*piece, tol2)) {
            if (coverage) {
                // The middle of the piece is tested because its ends may touch two neighbouring
                // segments. If no segment holds it, the direction found for the previous piece is
                // kept.
                const KtGePoint3d midPoint((piece->startPoint().x + piece->endPoint().x) / 2.0,
                                           (piece->startPoint().y + piece->endPoint().y) / 2.0,
                                           (piece->startPoint().z + piece->endPoint().z) / 2.0);
                const KtGeVector3d dir = piece->endPoint() - piece->startPoint();
                for (KtGeLinearEnt3dImp *k : m_coincident) {
                    if (k->isOn(midPoint, KtGeContext::gTol)) {
                        lastSame = dir.dotProduct(k->endPoint() - k->startPoint()) >= 0.0;
                        break;
                    }
                }
                (lastSame ? onSame : onOpposite).push_back(piece);
            } else if (m_side == kFront) {
                GetPosPartion(orientation, piece, frontOut, backOut, onSame, tol1, tol2,
                              onOpposite);
            } else {
                GetNegPartion(orientation, piece, frontOut, backOut, onSame, tol1, tol2,
                              onOpposite);
            }
        }
        // This advances even when the stretch was too short to report, so a dropped sliver is not
        // joined to the next piece.
        prev = v;
        coverage = !coverage;
        if (v > u1 || std::fabs(v - u1) <= 1e-10)
            break;
    }
}

} // namespace GEBSP
