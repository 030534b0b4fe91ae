// The object-snap engine of a drawing view as the screen-point pipeline and the point requests
// reach it.
#pragma once

#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvOsnapCenterPtList.h"
#include "PvVector.h"
#include "TavoOSnapMarkDrawable.h"
#include "TavoOsnapTrackInterrupter.h"

#include <cstdint>

class ITavoProcInterrupter;
class KtDbEntity;
class KtGsView;
class KtRxClass;
class TavoBestOSnapPointPolicy;
class TavoSelectSet;
class TavoViewport;

/// Snap mode numbers: every candidate carries one. Nearest, extension, parallel and the two
/// deferred modes are weak; the others are strong.
namespace TavoOSnapMode {
constexpr unsigned kNone = 0;
constexpr unsigned kEnd = 1;
constexpr unsigned kMid = 2;
constexpr unsigned kCenter = 3;
constexpr unsigned kNode = 4;
constexpr unsigned kQuadrant = 5;
constexpr unsigned kIntersection = 6;
constexpr unsigned kInsertion = 7;
constexpr unsigned kPerpendicular = 8;
constexpr unsigned kTangent = 9;
constexpr unsigned kNearest = 10;
constexpr unsigned kExtension = 13;
constexpr unsigned kParallel = 14;
constexpr unsigned kDeferredPerpendicular = 15;
constexpr unsigned kDeferredTangent = 16;

/// Whether mode is one of the weak modes (10, 13, 14, 15, 16).
inline bool isWeak(unsigned mode)
{
    return mode == kNearest || mode == kExtension || mode == kParallel
           || mode == kDeferredPerpendicular || mode == kDeferredTangent;
}
} // namespace TavoOSnapMode

/// Bits of the mode word: OSMODE's bits, and the engine's two deferred bits.
namespace TavoOSnapBit {
constexpr unsigned kEnd = 0x1;
constexpr unsigned kMid = 0x2;
constexpr unsigned kCenter = 0x4;
constexpr unsigned kNode = 0x8;
constexpr unsigned kQuadrant = 0x10;
constexpr unsigned kIntersection = 0x20;
constexpr unsigned kInsertion = 0x40;
constexpr unsigned kPerpendicular = 0x80;
constexpr unsigned kTangent = 0x100;
constexpr unsigned kNearest = 0x200;
constexpr unsigned kApparent = 0x800; ///< carried, not acted on
constexpr unsigned kExtension = 0x1000;
constexpr unsigned kParallel = 0x2000;
constexpr unsigned kNoEntities = 0x4000; ///< no per-entity queries, no intersections
constexpr unsigned kDeferredTangent = 0x8000;
constexpr unsigned kDeferredPerpendicular = 0x10000;
} // namespace TavoOSnapBit

/// What a snap is asked (Input) and what it found (Output).
struct PVAPPBASE_EXPORT TavoOSnapContext
{
    struct Input
    {
        /// Running snap modes: OSMODE's bits, 0x8000 deferred tangent, 0x10000 deferred
        /// perpendicular. A new engine starts with end point, centre, intersection, extension.
        unsigned modeWord = 0x1025;
        /// 0x1 and 0x4 govern the deferred tangent, 0x2 and 0x8 the deferred perpendicular.
        unsigned options = 0;
        /// The point perpendicular and tangent snaps start from (WCS).
        KtGePoint3d lastPoint;
        bool hasLastPoint = false;
    };

    /// One candidate while snapping; the winner afterwards.
    struct Output
    {
        KtRxClass *entityClass = nullptr;
        /// The entity snapped to (the top-level one of a nested pick); null when nothing was
        /// snapped.
        KtDbObjectId entityId;
        /// The innermost entity of a nested pick; a polyline's picked vertex.
        KtDbObjectId subEntityId;
        /// The nested path, outermost first and ending with the picked entity; empty when the
        /// pick was not nested.
        PvVector<KtDbObjectId> path;
        int gsMarker = 0;
        KtGePoint3d point;    ///< WCS
        KtGePoint3d pointUcs; ///< UCS, filled for the winner
        unsigned mode = 0;    ///< the snap mode number
        bool deferred = false;
        bool inAperture = false;
        double distance = 1.7976931348623157e308;
        double depth = 1.7976931348623157e308;
        /// The other entity of an intersection.
        KtDbObjectId secondEntityId;
        KtDbObjectId secondSubEntityId;
        PvVector<KtDbObjectId> secondPath;
        int secondGsMarker = 0;
    };

    Input input;
    Output output;
};

/// The object-snap engine. Views are the graphics-system views the pipeline works with.
class PVAPPBASE_EXPORT ITavoOSnapManager
{
public:
    virtual ~ITavoOSnapManager();
    virtual bool isOsnapOn() const = 0;
    /// The previous value.
    virtual bool setOsnapOn(bool on) = 0;
    /// Rebuilds the mode word from OSMODE.
    virtual void applySysOsMode() = 0;
    /// The previous interrupter.
    virtual ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) = 0;
    /// Sets the interrupted flag and the embedded interrupter's latch.
    virtual void setInterrupted(bool interrupted) = 0;
    /// Whether the snap may go on: false once interrupted.
    virtual bool continueOsnapProc() const = 0;
    virtual bool wasInterruptted() const = 0;
    virtual const TavoOSnapContext &context() const = 0;
    virtual TavoOSnapContext &context() = 0;
    virtual void applyInputContext(const TavoOSnapContext::Input &input) = 0;
    virtual const TavoOSnapContext::Input &inputContext() const = 0;
    virtual TavoOSnapContext::Input &inputContext() = 0;
    virtual const TavoOSnapContext::Output &outputContext() const = 0;
    virtual void applyContext(const TavoOSnapContext &context) = 0;
    virtual void copyContextTo(TavoOSnapContext &context) const = 0;
    /// Nulls the output's entity ids, so that a null entity afterwards means no snap.
    virtual void clearLastOSnapOutput() = 0;
    /// Forgets what the current point request remembered (the centre points).
    virtual void clearOsnapContext() = 0;
    virtual bool useDefOsnapPoint() const = 0;
    /// The previous value.
    virtual bool setUseDefOsnapPoint(bool use) = 0;
    virtual const KtGePoint3d &getDefOsnapPoint() const = 0;
    virtual void setDefOsnapPoint(const KtGePoint3d &point) = 0;
    virtual bool isRecordDefOsnapResult() const = 0;
    /// The previous value.
    virtual bool setRecordDefOsnapResult(bool record) = 0;
    /// Draws the remembered centres and the marker of the current output into view.
    virtual void drawOsnapMark(KtGsView *view) = 0;
    /// Offers the snap points of the entities of set to the best-point choice and keeps the
    /// winner; false when interrupted.
    virtual bool snapEntity(KtGsView *view, const KtGePoint3d &cursor,
                            const TavoSelectSet &set) = 0;
    /// Selects the entities under the aperture square around cursor into set.
    virtual bool snapSelect(KtGsView *view, const KtGePoint3d &cursor, TavoSelectSet &set) = 0;
    /// Snaps at cursor (screen pixels of view, z 0); whether the snap went through.
    virtual bool doObjectSnap(KtGsView *view, const KtGePoint3d &cursor) = 0;
    /// Moves the cursor position (x, y) onto pointUcs for mode when the magnet is on.
    virtual void snapMagnetic(KtGsView *view, unsigned mode, int &x, int &y,
                              const KtGePoint3d &pointUcs, bool unused) const = 0;
    /// The centres remembered for the current point request.
    virtual PvOsnapCenterPtList &getOsCenterPtList() = 0;
};

/// The engine each graphics holds.
class PVAPPBASE_EXPORT TavoOSnapManager : public ITavoOSnapManager
{
public:
    TavoOSnapManager();
    ~TavoOSnapManager() override;
    TavoOSnapManager(const TavoOSnapManager &) = delete;
    TavoOSnapManager &operator=(const TavoOSnapManager &) = delete;

    bool isOsnapOn() const override { return m_osnapOn; }

    bool setOsnapOn(bool on) override;
    void applySysOsMode() override;
    ITavoProcInterrupter *setInterrupter(ITavoProcInterrupter *interrupter) override;
    void setInterrupted(bool interrupted) override;
    bool continueOsnapProc() const override;

    bool wasInterruptted() const override { return m_interrupted; }

    const TavoOSnapContext &context() const override { return m_context; }

    TavoOSnapContext &context() override { return m_context; }

    void applyInputContext(const TavoOSnapContext::Input &input) override
    {
        m_context.input = input;
    }

    void applyOutputContext(const TavoOSnapContext::Output &output) { m_context.output = output; }

    const TavoOSnapContext::Input &inputContext() const override { return m_context.input; }

    TavoOSnapContext::Input &inputContext() override { return m_context.input; }

    const TavoOSnapContext::Output &outputContext() const override { return m_context.output; }

    void applyContext(const TavoOSnapContext &context) override { m_context = context; }

    void copyContextTo(TavoOSnapContext &context) const override { context = m_context; }

    void clearLastOSnapOutput() override;
    void clearOsnapContext() override;

    bool useDefOsnapPoint() const override { return m_useDefPoint; }

    bool setUseDefOsnapPoint(bool use) override;

    const KtGePoint3d &getDefOsnapPoint() const override { return m_defPoint; }

    void setDefOsnapPoint(const KtGePoint3d &point) override { m_defPoint = point; }

    bool isRecordDefOsnapResult() const override { return m_recordDefResult; }

    bool setRecordDefOsnapResult(bool record) override;
    void drawOsnapMark(KtGsView *view) override;
    bool snapEntity(KtGsView *view, const KtGePoint3d &cursor, const TavoSelectSet &set) override;
    bool snapSelect(KtGsView *view, const KtGePoint3d &cursor, TavoSelectSet &set) override;
    bool doObjectSnap(KtGsView *view, const KtGePoint3d &cursor) override;
    void snapMagnetic(KtGsView *view, unsigned mode, int &x, int &y, const KtGePoint3d &pointUcs,
                      bool unused) const override;

    PvOsnapCenterPtList &getOsCenterPtList() override { return m_centerList; }

    /// The marker of mode (0 to 16), or null for a mode without one.
    TavoOSnapMarkDrawable *markOfMode(unsigned mode) const;

    /// The size of the marker of mode; 6 for a mode without marker.
    int snapMarkSizeByMode(int mode) const;

    /// The first entity of path that is neither a block reference nor a dimension, open for
    /// read (the caller closes it); null when an id is null or cannot be opened, or past the
    /// end.
    static KtDbEntity *getMainEntityFromPath(const PvVector<KtDbObjectId> &path);

    /// The snap of one entry of the selection (in record) in every enabled mode; false when
    /// interrupted.
    bool _objectSnap(TavoBestOSnapPointPolicy &policy, TavoOSnapContext::Output &record,
                     const KtGeMatrix3d &viewXform, const KtGePoint3d &pickPoint);
    /// The query of entity in the mode that record holds; found tells whether it offered
    /// points. False when interrupted.
    bool _objectSnap(TavoBestOSnapPointPolicy &policy, TavoOSnapContext::Output &record,
                     const KtDbEntity *entity, const KtGeMatrix3d &viewXform,
                     const KtGePoint3d &pickPoint, bool nested, const KtGeMatrix3d &toWorld,
                     bool *found);

    // Centre memory and intersection snap.
    /// Remembers the centre record offered; false when interrupted.
    bool _addNewCenterSnapPoint(const TavoOSnapContext::Output &record, const KtGeMatrix3d *unused);
    /// Offers the remembered centres under the aperture around cursor; always true.
    bool _centerSnap(KtGsView *view, const KtGePoint3d &cursor, TavoBestOSnapPointPolicy &policy);
    /// Offers the intersections of the entries of set; false when interrupted or set is
    /// empty.
    bool _crossSnap(KtGsView *view, const KtGePoint3d &cursor, const TavoSelectSet &set,
                    TavoBestOSnapPointPolicy &policy);

private:
    /// Keeps the best as the output and hands it to the tracking engine (the end of snapEntity).
    void trackingHandOff(KtGsView *view, const KtGePoint3d &cursor,
                         TavoBestOSnapPointPolicy &policy, const TavoViewport *viewport);

protected:
    /// The output a derived engine fills when it snaps.
    TavoOSnapContext::Output &output() { return m_context.output; }

private:
    bool m_osnapOn = true;
    mutable bool m_interrupted = false;
    bool m_useDefPoint = false;
    KtGePoint3d m_defPoint;
    bool m_recordDefResult = false;
    ITavoProcInterrupter *m_interrupter = nullptr;
    TavoOsnapTrackInterrupter m_ownInterrupter;
    TavoOSnapContext m_context;
    TavoOSnapMarkDrawable *m_marks[17] = {};
    TavoOSnapNoneMark m_noneMark;
    TavoOSnapEndMark m_endMark;
    TavoOSnapMidMark m_midMark;
    TavoOSnapCenMark m_cenMark;
    TavoOSnapNodeMark m_nodeMark;
    TavoOSnapQuadMark m_quadMark;
    TavoOSnapInsMark m_insMark;
    TavoOSnapIntMark m_intMark;
    TavoOSnapPerpMark m_perpMark;
    TavoOSnapTanMark m_tanMark;
    TavoOSnapNearMark m_nearMark;
    TavoOSnapExParMark m_exParMark;
    TavoOSnapCenXMark m_cenXMark;
    PvOsnapCenterPtList m_centerList;
};

/// The object-snap engine of the active graphics, or null.
PVAPPBASE_EXPORT TavoOSnapManager *tavoGetOSnapManager();

/// Whether p lies in the box of min and max in x and y (bounds included; z not counted).
PVAPPBASE_EXPORT bool _isPointInApBox(const KtGePoint3d &p, const KtGePoint3d &min,
                                      const KtGePoint3d &max);

/// Whether the UCS point lies in the aperture square around cursor (screen pixels of view),
/// compared in the view's projection space.
PVAPPBASE_EXPORT bool checkCurPtInApBox(const KtGePoint3d &pointUcs, KtGsView *view,
                                        const KtGePoint3d &cursor);

/// Whether the entity (or class), or the segment gsMarker names, is straight.
PVAPPBASE_EXPORT bool _isLinearObj(KtRxClass *cls, const KtDbEntity *entity, std::int64_t gsMarker);

/// The aperture square around cursor (screen pixels) in view's projection space: min and max
/// ordered in x and y. Whether view had a viewport to convert through.
PVAPPBASE_EXPORT bool tavoOsnapApertureInProjection(KtGsView *view, const KtGePoint3d &cursor,
                                                    KtGePoint3d &min, KtGePoint3d &max);

/// The aperture's half side in pixels: APERTURE when above 0, else 0.5.
PVAPPBASE_EXPORT double tavoOsnapApertureHalf();

/// The transform from the coordinates of path's picked entity to world coordinates: matrix
/// multiplied by the compound-object transforms of the path's entities from the first, stopping
/// at the first that has none (callers pass the identity). With attributeOwnPlace, a path of
/// more than one id that ends with an attribute leaves its last two ids out (an attribute keeps
/// world coordinates). False when an id cannot be opened.
PVAPPBASE_EXPORT bool ktdbGetModelToWorldTransform(const PvVector<KtDbObjectId> &path,
                                                   KtGeMatrix3d &matrix, bool attributeOwnPlace);
