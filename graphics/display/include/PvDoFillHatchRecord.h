#pragma once

// A solid or gradient fill cached as its boundary loops and the description of what fills it.

#include "PvDoDisplayRecord.h"
#include "PvGrMatrix3d.h"
#include "PvVector.h"

class KtGeExtents3d;
class KtGePoint3d;
struct PvTagFillOutInfo;

/// The display record of a filled area: boundary loops in world coordinates, handed with the
/// fill description to the renderer's fillOut, or drawn as open polylines while the draw info
/// asks for fill outlines. Never selected.
///
/// The record owns every loop's point array (allocated with new[]; a loop may be null) and the
/// fill description. A copy owns arrays and a description of its own.
class PVGRAPHICS_EXPORT PvDoFillHatchRecord : public PvDoPrimitiveRecord
{
public:
    /// No loops, the identity placement and a new default (solid) fill description.
    PvDoFillHatchRecord();
    /// Copies the flags, every loop into a new array, the fill description (none when the
    /// source has none) and the placement; no next record.
    PvDoFillHatchRecord(const PvDoFillHatchRecord &other);
    PvDoFillHatchRecord &operator=(const PvDoFillHatchRecord &) = delete;
    /// Frees the fill description and every loop.
    ~PvDoFillHatchRecord() override;

    /// True without drawing when gated out or while a pan or zoom hides hatches; false without
    /// a renderer. Otherwise the outlines' last answer (false when no loop has 3 points) or
    /// the renderer's fillOut answer.
    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    /// Moves every loop point by the matrix, taken into the placement's space when the
    /// placement is not the identity.
    void transform(const PvGrMatrix3d &matrix) override;
    /// Grows ext by the loops under matrix times the placement; false when no loop has points.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Never: false, the marker left as it is.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// Appends one loop of count points, taking the array over (it is not copied); a null
    /// array is kept as an entry and skipped wherever points are read.
    void setVertexList(unsigned int count, KtGePoint3d *points);
    /// Frees every loop and empties the loop list; the fill description and placement stay.
    void clearVertexListArray();
    /// Grows extents by the box of the count points, each through matrix when it is given;
    /// true.
    static bool calOneCurExtents(unsigned int count, const KtGePoint3d *points,
                                 KtGeExtents3d &extents, const PvGrMatrix3d *matrix);
    /// Grows extents by the loops in the fill's own coordinate system (through the inverse of
    /// the description's fill matrix); nothing without a description.
    void getEcsExtent(KtGeExtents3d &extents);
    /// The polyline hit test of one loop; marker 0.
    static bool oneCurIsSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                 long long &marker, unsigned int count, const KtGePoint3d *points);

    /// Replaces the fill description, taking the new one over; null leaves the record without
    /// one.
    void setFillOutInfo(PvTagFillOutInfo *info);

    PvTagFillOutInfo *fillOutInfo() const { return m_pFillInfo; }

    /// The map from world space into drawing space; copied with its class bits.
    void setPlacement(const PvGrMatrix3d &placement) { m_placement = placement; }

    const PvGrMatrix3d &placement() const { return m_placement; }

    int loopCount() const { return m_loops.length(); }

    const KtGePoint3d *loop(int i) const { return m_loops[i]; }

    int loopPointCount(int i) const { return m_loopCounts[i]; }

private:
    /// Grows extents by every non-null loop through matrix, one running box carried across
    /// the loops; whether a loop had points.
    bool addLoops(KtGeExtents3d &extents, const PvGrMatrix3d &matrix) const;

    PvVector<KtGePoint3d *> m_loops;
    PvVector<int> m_loopCounts;
    PvTagFillOutInfo *m_pFillInfo = nullptr;
    PvGrMatrix3d m_placement;
};
