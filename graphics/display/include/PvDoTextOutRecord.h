#pragma once

// The record of one piece of TrueType text: its box, its glyph outlines with one placement each,
// its under and over lines and, for renderers that lay out text themselves, its description.

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtHeapOperators.h"
#include "PvDoDisplayRecord.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <memory>

class ITavoGrRenderer;
struct KtGiPolyPolygon3d;
struct PvDoTextOutRecordInfo;

/// A segment: start, then end. A plain value; the default is both points at the origin.
class PVGRAPHICS_EXPORT TwoGePoint
{
public:
    TwoGePoint() = default;
    /// Copies the two points, or keeps the origin for a null pointer.
    explicit TwoGePoint(const KtGePoint3d *points);
    TwoGePoint(const TwoGePoint &other) = default;
    TwoGePoint &operator=(const TwoGePoint &other) = default;

    /// The two points as an array of two.
    const KtGePoint3d *asArrayPtr() const { return m_points; }

    /// Moves both points; a null matrix changes nothing.
    void transform(const KtGeMatrix3d *matrix);
    /// Moves both points along the path the matrix's class bits choose.
    void transform(const PvGrMatrix3d &matrix);

private:
    KtGePoint3d m_points[2];
};

/// The under lines and then the over lines of a text, each a list of segments.
class PVGRAPHICS_EXPORT PvUnderAndOverLine : public KtHeapOperators
{
public:
    PvVector<TwoGePoint> &getUnderLineArray() { return m_underLines; }

    PvVector<TwoGePoint> &getOverLineArray() { return m_overLines; }

    /// Appends the segment of the two points (origin points for null).
    void appendUnderLine(const KtGePoint3d *points);
    void appendOverLine(const KtGePoint3d *points);
    /// Appends the segment to the under lines (under true) or to the over lines.
    void appendTwoPts(const TwoGePoint &segment, bool under);
    /// A new object holding the same segments, owned by the caller.
    PvUnderAndOverLine *copy() const;
    /// Moves every segment of both lists.
    void transform(const PvGrMatrix3d &matrix);

private:
    PvVector<TwoGePoint> m_underLines;
    PvVector<TwoGePoint> m_overLines;
};

/// The glyph outlines of a text: poly-polygons with one placement transform each, at the same
/// index of the two vectors. The poly-polygons are shared with whoever added them (the font's
/// glyph cache for TrueType text), so they stay alive as long as a fill path holds them; copies
/// share them too.
class PVGRAPHICS_EXPORT PvDoFillPath : public KtHeapOperators
{
public:
    using Contours = PvVector<std::shared_ptr<const KtGiPolyPolygon3d>>;
    using Placements = PvVector<KtGeMatrix3d>;

    /// Entries per path when the outlines are filled: no path grows without bound.
    static constexpr int kEntriesPerPath = 200;

    PvDoFillPath() = default;
    PvDoFillPath(const PvDoFillPath &) = delete;
    PvDoFillPath &operator=(const PvDoFillPath &) = delete;
    virtual ~PvDoFillPath();

    /// Draws every entry under its placement, as outlines (fill false) or as filled paths of at
    /// most kEntriesPerPath entries each; false when the draw info has no renderer.
    virtual bool draw(PvDoDrawInfo &drawInfo, bool fill);
    /// Appends the poly-polygon and a copy of the placement; false, nothing appended, for null.
    virtual bool addContourPointerArray(std::shared_ptr<const KtGiPolyPolygon3d> contours,
                                        const KtGeMatrix3d &placement);
    /// The two vectors, for reading and for changing in place. A caller that changes one keeps
    /// the lengths equal; a fill path of unequal vectors is neither measured nor hit.
    virtual Contours &getContourPointerArray();
    virtual Placements &getTransContourArray();

    /// A new fill path with every (poly-polygon, placement) pair, the poly-polygons shared.
    PvDoFillPath *copy() const;
    /// Every placement becomes matrix times the placement; the poly-polygons are untouched.
    void transform(const PvGrMatrix3d &matrix);

private:
    void drawEntries(ITavoGrRenderer &renderer, int begin, int end) const;

    Contours m_contours;
    Placements m_placements;
};

/// One piece of TrueType text. Drawn degraded (a point, the baseline or the box) when it is
/// under 5 pixels high on screen, natively through the renderer's textOut when it has a
/// description and the renderer answers true, and otherwise as its glyph outlines; under and
/// over lines follow in either of the last two cases. draw always answers true.
///
/// The record owns its description, fill path and lines. Its corners and outlines are in world
/// coordinates; the record matrix carries them into the view's drawing space for moving,
/// measuring and hit-testing.
class PVGRAPHICS_EXPORT PvDoTextOutRecord : public PvDoPrimitiveRecord
{
public:
    /// The corner of a box never set: all three coordinates -1e101.
    static const KtGePoint3d availablePoint;

    PvDoTextOutRecord();
    ~PvDoTextOutRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    /// The same flag word, corners, text fill, record matrix, fill path (poly-polygons shared)
    /// and lines; no description, so the copy draws its outlines.
    PvDoDisplayRecord *copy() override;
    /// Moves by a drawing-space matrix: the outlines' placements, the lines and the corners.
    void transform(const PvGrMatrix3d &matrix) override;
    /// Grows ext by the outlines' points under matrix times the record matrix; false, ext
    /// unchanged, without a consistent fill path or without a point to add.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Hit-tests each glyph entry as one polyline: in the inside mode every entry must be
    /// selected, in the other modes one suffices. marker becomes 0.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    /// Take over ownership; a value set before is freed.
    void setTextOutInfo(PvDoTextOutRecordInfo *info);
    void setFillPath(PvDoFillPath *fillPath);
    void setUnderLinerOrOverLine(PvUnderAndOverLine *lines);
    void setTextFill(bool fill);
    /// World to the view's drawing space (the world-to-2D-limit matrix in render modes 0 and 1).
    void setRecordMatrix(const PvGrMatrix3d &matrix);
    /// Copies the four corners: lower left, lower right, upper right, upper left; null changes
    /// nothing.
    void setExtents(const KtGePoint3d *corners);
    /// Appends the segment of the two points (origin points for null) to the under lines
    /// (under true) or the over lines, creating the line object on first use.
    void appendUnderOrOverLinePoints(const KtGePoint3d *points, bool under);

    PvDoFillPath *getFillPath() const { return m_pFillPath; }

    PvDoTextOutRecordInfo *getTextOutInfo() const { return m_pInfo; }

    PvUnderAndOverLine *getUnderAndOverLine() const { return m_pLines; }

    bool textFill() const { return m_textFill; }

    const PvGrMatrix3d &recordMatrix() const { return m_recordMatrix; }

    const KtGePoint3d *corners() const { return m_corners; }

private:
    /// The corners were never set.
    bool cornersUnset() const;
    /// Draws the degraded form when the text is under 5 pixels high; true when it did.
    bool drawDegraded(PvDoDrawInfo &drawInfo, ITavoGrRenderer &renderer) const;
    /// The fill path when both its vectors are non-empty and of one length, else null.
    PvDoFillPath *consistentFillPath() const;

    KtGePoint3d m_corners[4];
    PvDoTextOutRecordInfo *m_pInfo = nullptr;
    PvDoFillPath *m_pFillPath = nullptr;
    PvUnderAndOverLine *m_pLines = nullptr;
    bool m_textFill = true;
    PvGrMatrix3d m_recordMatrix;
};
