#pragma once

// The display record of an embedded OLE object: its frame and the callback that paints it.

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDoDisplayRecord.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class KtGiSelfGdiDrawable;

/// An OLE object placed in a frame (corner and edges u and v, world space). A replay lets the
/// renderer paint the object inside the frame (ownerDrawDc); where the renderer cannot, the
/// frame's outline is drawn so that the user sees where the object is. Selected by the edges
/// of its frame. The drawable is not owned and must outlive the record.
class PVGRAPHICS_EXPORT PvDoOleRecord : public PvDoPrimitiveRecord
{
public:
    PvDoOleRecord() = default;
    /// Frees nothing: the drawable belongs to its entity.
    ~PvDoOleRecord() override;

    /// Draws nothing (true) for selection geometry outside render mode 3, during a real-time
    /// pan or zoom shown with RTDISPLAY, or while highlighting; false without renderer or
    /// world draw, and for an upright-only object none of whose edges is parallel to the
    /// view's up direction. Otherwise the renderer's ownerDrawDc answers, or, where it
    /// declines, the drawing of the frame's outline.
    bool draw(PvDoDrawInfo &drawInfo) override;
    /// A copy without next record, with the identity placement.
    PvDoDisplayRecord *copy() override;
    /// Moves the corner and the edges by the matrix, taken into world space through the
    /// placement when it is not the identity.
    void transform(const PvGrMatrix3d &matrix) override;
    /// Adds the four corners under matrix times placement; true.
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    /// Tests the closed outline corner, corner plus u, corner plus u plus v, corner plus v;
    /// the marker is 0.
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;

    // What the world draw sets when it builds the record.
    void setFrame(const KtGePoint3d &corner, const KtGeVector3d &u, const KtGeVector3d &v);

    void setDrawable(const KtGiSelfGdiDrawable *drawable) { m_pDrawable = drawable; }

    void setUprightOnly(bool on) { m_uprightOnly = on; }

    /// The flag byte of the item's owner-draw description, kept for the item's producer.
    void setOwnerDrawFlag(std::uint8_t flag) { m_ownerDrawFlag = flag; }

    std::uint8_t ownerDrawFlag() const { return m_ownerDrawFlag; }

    /// Takes world space into drawing space; analysed here.
    void setPlacement(const PvGrMatrix3d &placement);

    const KtGePoint3d &corner() const { return m_corner; }

    const KtGeVector3d &u() const { return m_u; }

    const KtGeVector3d &v() const { return m_v; }

    const KtGiSelfGdiDrawable *drawable() const { return m_pDrawable; }

    bool uprightOnly() const { return m_uprightOnly; }

    const PvGrMatrix3d &placement() const { return m_placement; }

private:
    /// The outline corner, corner plus u, corner plus u plus v, corner plus v.
    void outline(KtGePoint3d points[4]) const;

    KtGePoint3d m_corner;
    KtGeVector3d m_u;
    KtGeVector3d m_v;
    const KtGiSelfGdiDrawable *m_pDrawable = nullptr;
    bool m_uprightOnly = false;
    std::uint8_t m_ownerDrawFlag = 0;
    PvGrMatrix3d m_placement;
};
