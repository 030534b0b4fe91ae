#pragma once

// One cached primitive or trait change of a display object, linked into the object's list.

#include "KtHeapOperators.h"
#include "PvGraphicsExport.h"

class KtGeExtents3d;
class PvDoDrawInfo;
class PvDoSelectContext;
class PvDoSelectorLink;
class PvGeCurve3dForHide;
class PvGrMatrix3d;

/// The graphics layer's 3D point: x, y and z.
struct PvGrPoint3d
{
    double x;
    double y;
    double z;
};

/// Bits of a primitive record's flag word.
enum PvDoRecordFlag : unsigned int {
    kPvDoSelectionGeom = 1,     ///< drawn only in render mode 3; extents and hit tests unaffected
    kPvDoFlag2 = 2,             ///< read by the shell triangle records
    kPvDoNoColorPolygon = 4,    ///< a polygon drawn without colour: never hit
    kPvDoHighlightedSegment = 8 ///< a sub-polyline of a segment highlighted on its own
};

/// Base of every display record. A record only links to the one after it; the display object
/// that holds the list owns every record in it, and no record owns its successor.
///
/// draw answers true to let a replay go on with the next record, false to make it continue
/// after the record that getSkipRecord names (or with the next record when that is null).
class PVGRAPHICS_EXPORT PvDoDisplayRecord : public KtHeapOperators
{
public:
    PvDoDisplayRecord() = default;
    PvDoDisplayRecord(const PvDoDisplayRecord &) = delete;
    PvDoDisplayRecord &operator=(const PvDoDisplayRecord &) = delete;

    virtual ~PvDoDisplayRecord();

    /// Copies the record's points into points when it is not null and sets count; true when the
    /// record has a point list to give. The base writes nothing and answers false.
    virtual bool getGePoints(PvGrPoint3d *points, int &count);
    virtual bool draw(PvDoDrawInfo &drawInfo) = 0;
    /// A new record of the same class and contents with a null next link, owned by the caller.
    virtual PvDoDisplayRecord *copy() = 0;
    virtual void transform(const PvGrMatrix3d &matrix) = 0;
    /// Grows ext by the images of the record's points under matrix; whether it produced extents.
    virtual bool calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix) = 0;
    /// Hit test with the record's coordinates taken through matrix; marker receives the
    /// selection marker to report with a hit.
    virtual bool isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                            long long &marker) = 0;
    virtual bool isTraitRecord();
    virtual bool isSubPlineRecord();
    virtual long long getSubPlineId();
    virtual unsigned int getFlag();
    virtual void addFlag(int flag);
    virtual void removeFlag(int flag);
    virtual PvDoDisplayRecord *getSkipRecord();
    virtual void setSkipRecord(PvDoDisplayRecord *record);
    /// True when the record governs the selectability of the records after it, with its verdict
    /// in selectable; the base sets selectable and answers false.
    virtual bool checkCurrentSegmentSelect(const PvDoSelectContext &context, bool &selectable);
    /// True when the record governs the visibility of the records after it, with its verdict in
    /// displayed (1 shown, 0 not); the base sets 1 and answers false.
    virtual bool checkCurrentSegmentDisplay(PvDoDrawInfo &drawInfo, int &displayed);
    /// The curve the record contributes to hidden-line processing, or null.
    virtual PvGeCurve3dForHide *getPvGeCurve3dForHide();
    /// The device colour a trait record would use; the base writes nothing and answers false.
    virtual bool getValidRGBColor(PvDoDrawInfo &drawInfo, unsigned int &color);
    virtual void setNext(PvDoDisplayRecord *next);
    virtual PvDoDisplayRecord *getNext();
    /// The number of points of the record's point list; -1 when it has none.
    virtual int pointCount() const;

private:
    PvDoDisplayRecord *m_next = nullptr;
};

/// Base of the geometry records: a flag word (PvDoRecordFlag) and the drawing gate.
class PVGRAPHICS_EXPORT PvDoPrimitiveRecord : public PvDoDisplayRecord
{
public:
    /// True, letting the replay go on, unless the record has flag 1 and the render mode is not
    /// 3. Draws nothing.
    bool draw(PvDoDrawInfo &drawInfo) override;
    unsigned int getFlag() override;
    void addFlag(int flag) override;
    void removeFlag(int flag) override;

protected:
    /// The gate every geometry record opens its draw with: true when the record must not draw.
    bool gatedOut(const PvDoDrawInfo &drawInfo) const;

    unsigned int m_flag = 0;
};

/// The skip of the records that jump over a counted number of followers (degraded polylines,
/// regen draws, degraded text): a count of next links instead of a pointer, so that a copied
/// or shortened list never leaves a dangling skip.
class PVGRAPHICS_EXPORT PvDoSkipCount
{
public:
    /// The number of next links from self to target; 0 when target is self or does not follow
    /// self in the list.
    void set(PvDoDisplayRecord *self, const PvDoDisplayRecord *target);
    /// The record count links after self; null when the list ends first.
    PvDoDisplayRecord *get(PvDoDisplayRecord *self) const;

    unsigned int count() const { return m_count; }

private:
    unsigned int m_count = 0;
};
