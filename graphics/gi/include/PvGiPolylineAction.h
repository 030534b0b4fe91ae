// The per-kind work of the wide-polyline segment loop: markers, flushing and segment records.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>

class KtDbObjectIterator;
class KtRxObject;
class PvDoDisplayObject;
class PvGiWorldDrawImpl;

/// What the linetype drawing of a polyline needs of one segment whose linetype runs on across
/// vertices.
struct PlineSegData
{
    std::int32_t flags = 0;     ///< always 0
    std::int32_t numPoints = 0; ///< thin points the segment added
    void *data = nullptr;       ///< copied from the action that made the record
    std::int64_t subId = 0;     ///< the object id of the vertex starting the segment, or 0
};

/// The segment records of one polyline, owned through the array.
class PVGRAPHICS_EXPORT PvGiPlineDataWithLtype : public PvVector<PlineSegData *>
{
public:
    PvGiPlineDataWithLtype() = default;
    /// Deletes the records.
    ~PvGiPlineDataWithLtype();
    PvGiPlineDataWithLtype(const PvGiPlineDataWithLtype &) = delete;
    PvGiPlineDataWithLtype &operator=(const PvGiPlineDataWithLtype &) = delete;

    /// Deletes every record and empties the array.
    void clear();
};

/// Follows the segment loop of a polyline's regeneration: the marker of the current segment and
/// when its thin points are flushed. Created by ktgiCreatePolylineAction, given its world draw,
/// then init, per segment beginSegment and nextSegment, finally end.
class PVGRAPHICS_EXPORT PvGiPolylineActionBase
{
public:
    PvGiPolylineActionBase() = default;
    virtual ~PvGiPolylineActionBase();
    PvGiPolylineActionBase(const PvGiPolylineActionBase &) = delete;
    PvGiPolylineActionBase &operator=(const PvGiPolylineActionBase &) = delete;

    /// Starts at segment firstIndex of the polyline object.
    virtual void init(const KtRxObject *object, std::uint32_t firstIndex) = 0;
    virtual void beginSegment(KtArray<KtGePoint3d> &thinPoints) = 0;
    /// Moves past the segment that ends with thinPointCount thin points; false ends the loop.
    virtual bool nextSegment(std::uint32_t thinPointCount) = 0;
    virtual void end() = 0;
    /// 1: flush the thin points after every segment; 2: once after the last one.
    virtual int flushStrategy() const = 0;
    /// The sub-entity marker of the current segment.
    virtual std::int64_t curSubId() const = 0;

    /// The world draw worked for; not owned.
    PvGiWorldDrawImpl *worldDraw() const { return m_pWorldDraw; }

    void setWorldDraw(PvGiWorldDrawImpl *worldDraw) { m_pWorldDraw = worldDraw; }

protected:
    PvGiWorldDrawImpl *m_pWorldDraw = nullptr;
};

/// Lightweight polylines: the segment index is the marker, set by the loop itself.
class PVGRAPHICS_EXPORT PvGiLwPolylineAction : public PvGiPolylineActionBase
{
public:
    void init(const KtRxObject *object, std::uint32_t firstIndex) override;
    /// Empties the thin points.
    void beginSegment(KtArray<KtGePoint3d> &thinPoints) override;
    bool nextSegment(std::uint32_t thinPointCount) override;
    void end() override;
    int flushStrategy() const override;
    /// 0.
    std::int64_t curSubId() const override;
};

/// 2D polylines: a vertex iterator follows the loop, and the vertex starting the segment gives
/// its marker.
class PVGRAPHICS_EXPORT PvGi2dPolylineAction : public PvGiPolylineActionBase
{
public:
    PvGi2dPolylineAction() = default;
    ~PvGi2dPolylineAction() override;

    /// Notes the world draw's current display object and stands the iterator on vertex
    /// firstIndex of object, a 2D polyline (nothing else gets an iterator).
    void init(const KtRxObject *object, std::uint32_t firstIndex) override;
    void beginSegment(KtArray<KtGePoint3d> &thinPoints) override;
    /// True without an iterator; false once it is done, else steps it.
    bool nextSegment(std::uint32_t thinPointCount) override;
    /// Deletes the iterator.
    void end() override;
    int flushStrategy() const override;
    /// The object id at the iterator; 0 without one.
    std::int64_t curSubId() const override;

protected:
    KtDbObjectIterator *m_pIterator = nullptr;
    std::int64_t m_spare = 0;
    PvDoDisplayObject *m_pDisplayObject = nullptr;
};

/// 2D polylines whose linetype runs on across vertices: the thin points of all segments are
/// flushed at once, and one record per segment tells the linetype drawing how many of them
/// each segment added and its marker. Between init and end the world draw's linetype
/// polyline data is this action's record array.
class PVGRAPHICS_EXPORT PvGi2dPolylineActionWithLtype : public PvGiPolylineActionBase
{
public:
    PvGi2dPolylineActionWithLtype() = default;
    /// Deletes the records and the iterator, and detaches the records from the world draw when
    /// end was not called.
    ~PvGi2dPolylineActionWithLtype() override;

    /// As the 2D action, then hands the record array to the world draw.
    void init(const KtRxObject *object, std::uint32_t firstIndex) override;
    void beginSegment(KtArray<KtGePoint3d> &thinPoints) override;
    /// Appends the segment's record. False once the iterator is done, and when the world draw
    /// had no display object at init.
    bool nextSegment(std::uint32_t thinPointCount) override;
    /// Deletes the iterator and takes the records back from the world draw.
    void end() override;
    int flushStrategy() const override;
    std::int64_t curSubId() const override;

    const PvGiPlineDataWithLtype &records() const { return m_records; }

private:
    KtDbObjectIterator *m_pIterator = nullptr;
    void *m_pData = nullptr; // copied into every record
    PvGiPlineDataWithLtype m_records;
    PvDoDisplayObject *m_pDisplayObject = nullptr;
    std::uint32_t m_previousCount = 0;
};

/// A new action on the heap, owned by the caller: the lightweight one unless is2dPolyline;
/// for a 2D polyline with a pattern running on across vertices (perSegmentLinetype false) the
/// one with linetype records, else the plain 2D one.
PVGRAPHICS_EXPORT PvGiPolylineActionBase *
ktgiCreatePolylineAction(bool hasPattern, bool is2dPolyline, bool perSegmentLinetype);
