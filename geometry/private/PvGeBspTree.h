// Not public: shared by the geometry library, its tests and the libraries built on it.
// A BSP tree over plane line segments, used to clip polylines against loops.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

#include <vector>

class KtGeLinearEnt3dImp;
class KtGeLineSeg3dImp;

namespace GEBSP {

/// Side codes of the classification and of the node kinds.
enum _PV_CLASSIFYSIDE {
    kSplit = 0,
    kFront = 1,
    kBack = 2,
    kOn = 3,
    kVanished = 5, ///< from the side test: split into two pieces that are both too short
    kRoot = 5      ///< as a node's side: the root
};

typedef std::vector<KtGeLinearEnt3dImp *> CurveVect;
typedef std::vector<CurveVect *> PathVect;

/// Hands out bounded line segments; the segments belong to the manager.
class PVGEOMETRY_EXPORT PvGeMemoryManager
{
public:
    virtual KtGeLinearEnt3dImp *allocLine() = 0;
    virtual void releaseLine(KtGeLinearEnt3dImp *line) = 0;
    virtual void ReleaseCurveVect(CurveVect &curves) = 0;
    virtual ~PvGeMemoryManager();
};

/// One block of the pool: constructed segments, capacity and the number handed out.
struct PvBspMemoryPair
{
    KtGeLineSeg3dImp *lines;
    int capacity;
    int used;
};

/// Block pool of segments: nothing is freed one by one; reset makes every segment reusable.
class PVGEOMETRY_EXPORT PvGeBspMemoryManager : public PvGeMemoryManager
{
public:
    explicit PvGeBspMemoryManager(int blockSize);
    ~PvGeBspMemoryManager() override;
    PvGeBspMemoryManager(const PvGeBspMemoryManager &) = delete;
    PvGeBspMemoryManager &operator=(const PvGeBspMemoryManager &) = delete;

    /// Null when memory runs out.
    KtGeLinearEnt3dImp *allocLine() override;
    /// Does nothing: segments return to the pool only through reset.
    void releaseLine(KtGeLinearEnt3dImp *line) override;
    /// Empties the vector; frees nothing.
    void ReleaseCurveVect(CurveVect &curves) override;
    void reset();

    int blockCount() const { return int(m_blocks.size()); }

private:
    bool addBlock();

    std::vector<PvBspMemoryPair> m_blocks;
    int m_current;
    int m_blockSize;
};

/// A node: its partition segment, the segments lying on the partition line and two children.
class PVGEOMETRY_EXPORT PvGeBspTree
{
public:
    virtual ~PvGeBspTree();
    PvGeBspTree(const PvGeBspTree &) = delete;
    PvGeBspTree &operator=(const PvGeBspTree &) = delete;

    /// Builds a node from segments (at least one) on the first segment's line. A root (no
    /// parent) owns pool, or a new one of block size 50 when pool is null; a child deletes a
    /// given pool unused. Null when memory runs out.
    static PvGeBspTree *ConstructSimpleBspTree(const CurveVect &segments, PvGeBspTree *parent,
                                               int side, int orientation, double tol1, double tol2,
                                               PvGeBspMemoryManager *pool);
    /// A root over the segments of all paths, with a new pool; null without segments.
    static PvGeBspTree *ConstructBspTree(const PathVect &paths, int orientation, double tol1,
                                         double tol2);

    /// 0 split (front and back set), 1 front, 2 back, 3 on the partition line (on set, or null
    /// when the segment vanished into two too-short pieces).
    int Classify(KtGeLinearEnt3dImp *segment, KtGeLinearEnt3dImp *&front, KtGeLinearEnt3dImp *&back,
                 KtGeLinearEnt3dImp *&on, int orientation, double tol1, double tol2) const;

    /// Appends the pieces of segment to the outputs (onSame and onOpposite may be one vector).
    /// The pieces live in m_memoryManager until its next reset.
    void GetPartition(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                      CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                      CurveVect &onOpposite);
    void GetPosPartion(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                       CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                       CurveVect &onOpposite);
    void GetNegPartion(int orientation, KtGeLinearEnt3dImp *segment, CurveVect &frontOut,
                       CurveVect &backOut, CurveVect &onSame, double tol1, double tol2,
                       CurveVect &onOpposite);

    PvGeBspTree *frontChild() const { return m_front; }

    PvGeBspTree *backChild() const { return m_back; }

    PvGeBspTree *parent() const { return m_parent; }

    KtGeLinearEnt3dImp *partition() const { return m_partition; }

    const CurveVect &coincident() const { return m_coincident; }

    const KtGePoint3d &startPoint() const { return m_start; }

    const KtGePoint3d &endPoint() const { return m_end; }

    int side() const { return m_side; }

    /// Pool of the query pieces (block size 2000).
    static PvGeBspMemoryManager m_memoryManager;
    /// Pool that splitting draws from.
    static PvGeMemoryManager *m_pCurrentMemoryManager;

private:
    PvGeBspTree() = default;
    void setPartition(const KtGePoint3d &start, const KtGePoint3d &end);
    void mergeOnPiece(KtGeLinearEnt3dImp *piece);

    PvGeBspMemoryManager *m_pool = nullptr;
    PvGeBspTree *m_front = nullptr;
    PvGeBspTree *m_back = nullptr;
    PvGeBspTree *m_parent = nullptr;
    KtGeLinearEnt3dImp *m_partition = nullptr;
    CurveVect m_coincident;
    KtGePoint3d m_start;
    KtGePoint3d m_end;
    int m_side = kRoot;
};

/// Side test of segment against the partition line with the given unit normal: 0 split (both
/// pieces from the current pool), 1 front, 2 back, 3 on, 5 split into two too-short pieces.
PVGEOMETRY_EXPORT int WhichSide_LineLine(const KtGeLinearEnt3dImp &partition,
                                         const KtGeLinearEnt3dImp &segment,
                                         const KtGeVector3d &normal, KtGeLinearEnt3dImp *&front,
                                         KtGeLinearEnt3dImp *&back, KtGePoint3d &cut, double tol1,
                                         double tol2);
/// The segment is shorter than tol.
PVGEOMETRY_EXPORT bool IsCurveTooSmall(const KtGeLinearEnt3dImp &segment, double tol);
/// Appends every segment of source to dest and empties source.
PVGEOMETRY_EXPORT void AddVectToPath(CurveVect &dest, CurveVect &source);
/// Deletes every vector of paths and empties it.
PVGEOMETRY_EXPORT void ReleasePathVect(PathVect &paths);
/// Forwards to the current pool.
PVGEOMETRY_EXPORT void ReleaseCurveVect(CurveVect &curves);

} // namespace GEBSP
