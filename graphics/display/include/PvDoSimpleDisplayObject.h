#pragma once

// The light display object of simple drawables: no children, extents cached as an integer
// rectangle in drawing space.

#include "PvDoDisplayObject.h"
#include "PvGrPoint2d.h"

class KtGiDrawable;

/// Records only, with the extents cached as four integers so that a replay tests them against
/// the view with integer comparisons, and a tiny object can stand in as one diagonal line. It
/// starts simple and lit (0x480) with the rectangle (-1, -1)-(1, 1).
///
/// copy is deep, as for every display object: the copy has records of its own.
class PVGRAPHICS_EXPORT PvDoSimpleDisplayObject : public PvDoDisplayObject
{
public:
    PvDoSimpleDisplayObject();

    /// The drawable's class is exactly one of the simple entity classes (derived classes do not
    /// count).
    static bool isSimpleDrawable(const KtGiDrawable *drawable);

    /// False without renderer or without records; true for a hidden object.
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    bool drawDegrade(PvDoDrawInfo &drawInfo) override;
    bool drawExclude(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayObject *copy() override;
    /// Replaces ext by the rectangle (z 0), computing it first while kPvDoExtentsCached is clear.
    void getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo) override;
    bool calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix, KtGeExtents3d &rectExt,
                           unsigned int &flags, PvDoDrawInfo *drawInfo, bool update) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;

    /// Minimum then maximum corner of the cached rectangle.
    PvGrPoint2d<int> rectMin() const { return {m_minX, m_minY}; }

    PvGrPoint2d<int> rectMax() const { return {m_maxX, m_maxY}; }

    bool isRectValid() const { return m_maxX >= m_minX && m_maxY >= m_minY; }

    /// The truncation of a drawing-space coordinate into the rectangle: toward zero, and
    /// -2147483648 for anything outside the 32-bit range (the empty box's 1e20 included).
    static int truncateToRect(double v);

protected:
    /// Gives other this object's flags, copies of the records and the rectangle.
    void copySimpleContentsTo(PvDoSimpleDisplayObject &other) const;

private:
    void setRect(const KtGeExtents3d &box);
    /// Grayed, lit and current display object set around a replay of every record with the
    /// skip rule; then the highlight registration.
    void drawInFull(PvDoDrawInfo &drawInfo);
    void registerHighlight(PvDoDrawInfo &drawInfo);

    int m_minX = -1;
    int m_minY = -1;
    int m_maxX = 1;
    int m_maxY = 1;
};

/// The simple display object of 2D and 3D polylines, which also finds the records of one
/// sub-polyline (the segment of one vertex) for a highlight of that segment alone. The id of a
/// sub-polyline record is the 64-bit value of its vertex's object id.
class PVGRAPHICS_EXPORT PvDoPlineDisplayObject : public PvDoSimpleDisplayObject
{
public:
    PvDoPlineDisplayObject() = default;

    PvDoDisplayObject *copy() override;
    /// The 1-based position of the vertex in its polyline's vertex order; false when the
    /// vertex or its polyline cannot be opened or the vertex is not found.
    bool getSubIdxWithId(KtDbObjectId id, int &index) override;
    /// False.
    bool getIdWithSubIdx(int index, KtDbObjectId &id) override;
    /// Appends the index-th sub-polyline record (counted from 1).
    bool getRecordsWithSubIdx(int index, PvVector<PvDoDisplayRecord *> &records) override;
    /// Appends every sub-polyline record of the vertex id.
    bool getRecordsWithId(KtDbObjectId id, PvVector<PvDoDisplayRecord *> &records) override;
    /// False.
    bool getRecordsWithPath(const PvVector<KtDbObjectId> &path,
                            PvVector<PvDoDisplayRecord *> &records) override;
};
