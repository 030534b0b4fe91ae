#pragma once

// The records placed in front of the strokes of a shape-font text: while the text is only a
// few pixels high on screen they draw its box or baseline instead and make the replay skip the
// strokes.

#include "KtGePoint3d.h"
#include "PvDoDisplayRecord.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"

/// The integer form: corners in 32-bit drawing-space coordinates. draw answers false, after
/// drawing the degraded form, when the replay must skip to the skip record, and true when the
/// text is large enough for its strokes. The record adds nothing to extents and is never hit.
class PVGRAPHICS_EXPORT PvDoShxDegrade2dLongRecord : public PvDoPrimitiveRecord
{
public:
    ~PvDoShxDegrade2dLongRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;

    /// The corners (lower left, lower right, upper right, upper left) from the x and y of the
    /// four points, each rounded and clamped as the integer records round; null changes
    /// nothing.
    void setDegradeExtents(const KtGePoint3d *corners);

    const PvGrPoint2d<int> *corners() const { return m_corners; }

    unsigned int skipCount() const { return m_skip.count(); }

private:
    PvDoSkipCount m_skip;
    PvGrPoint2d<int> m_corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
};

/// The double form: corners in drawing-space doubles.
class PVGRAPHICS_EXPORT PvDoShxDegrade2dDoubleRecord : public PvDoPrimitiveRecord
{
public:
    ~PvDoShxDegrade2dDoubleRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;

    /// The corners from the x and y of the four drawing-space points; null changes nothing.
    void setExtents(const KtGePoint3d *corners);

    const PvGrPoint2d<double> *corners() const { return m_corners; }

    unsigned int skipCount() const { return m_skip.count(); }

private:
    PvDoSkipCount m_skip;
    PvGrPoint2d<double> m_corners[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
};

/// The world form: corners in world coordinates, measured through the world-to-device matrix.
/// A box that collapses to a point on screen draws nothing and still skips the strokes.
class PVGRAPHICS_EXPORT PvDoShxDegrade3dRecord : public PvDoPrimitiveRecord
{
public:
    ~PvDoShxDegrade3dRecord() override;

    bool draw(PvDoDrawInfo &drawInfo) override;
    PvDoDisplayRecord *copy() override;
    void transform(const PvGrMatrix3d &matrix) override;
    bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) override;
    bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                    long long &marker) override;
    PvDoDisplayRecord *getSkipRecord() override;
    void setSkipRecord(PvDoDisplayRecord *record) override;

    /// Copies the four world corners; null changes nothing.
    void setExtents(const KtGePoint3d *corners);

    const KtGePoint3d *corners() const { return m_corners; }

    unsigned int skipCount() const { return m_skip.count(); }

private:
    PvDoSkipCount m_skip;
    KtGePoint3d m_corners[4];
};
