// The scan lines of pattern hatches, their line styles and the engine that draws them.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGiHatchRegenEngine.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"

class KtDbLinetypeTableRecord;
class PvGiPatternHatchRegenEngine;

/// One hatch line: the parameters where it crosses the boundary (distances along the family's
/// direction from the line point), in ascending order once sorted; the pairs (0, 1), (2, 3) ...
/// are the spans inside.
class PVGRAPHICS_EXPORT PvGiInstance : public KtArray<double>
{
public:
    PvGiInstance() = default;
    virtual ~PvGiInstance();
    PvGiInstance(const PvGiInstance &) = default;
    PvGiInstance &operator=(const PvGiInstance &) = default;

    /// Makes this the line through point: no parameters, cursor 0.
    void Set(const KtGePoint2d &point, const KtGeVector2d &direction, const KtGeVector2d &normal);
    /// Inserts value in order (sorting first when needed), after every parameter <= value.
    void Insert(double value);
    /// Inserts value at index; the array stays known sorted only when value lies strictly
    /// between its neighbours.
    void Insert(double value, int index);
    /// Appends value, noting when that breaks the order.
    void Add(double value);
    /// Puts the parameters in order unless they are known to be.
    void Sort();
    /// Whether some parameter lies within tolerance of value.
    bool Search(double value, double tolerance) const;
    /// Sorts, then gives the index of the last parameter p with value >= p - tolerance (-1 for
    /// none); true when that parameter lies within tolerance.
    bool Search(double value, double tolerance, int &index);
    /// Inserts value in order unless a parameter lies within tolerance; index receives the
    /// new or the matching parameter's index. True when inserted.
    bool AddSort(double value, double tolerance, int &index);
    /// Sorts, then gives the index of the last parameter <= value among those from start to
    /// end (start - 1 when none).
    int BinarySearch(double value, int start, int end);
    void Reverse();
    /// Removes count parameters from index on; what lies outside the array is ignored.
    virtual void Remove(int index, int count);

    /// Adds the crossing of the segment p0-p1 with this line. A vertex within 1e-10 of the
    /// line counts as lying onLineOffset on the negative side of the normal.
    void Intersect(const KtGePoint2d &p0, const KtGePoint2d &p1, const KtGeVector2d &direction,
                   const KtGeVector2d &normal, double onLineOffset);
    /// Cuts the closed polyline of count + 1 points (projections: their projections on the
    /// normal) out of the spans.
    void ClipAwayBlock(const KtGeVector2d &direction, const KtGePoint2d *points,
                       const double *projections, int count, double onLineOffset);
    /// Sends the piece from t0 to t1 of this line to the engine's world draw; 2109 when the
    /// hatch already gave its most segments (nothing drawn), else 0.
    int AddSegment(PvGiPatternHatchRegenEngine &engine, double t0, double t1);

    int cursor = 0;          ///< the span being drawn
    KtGePoint2d linePoint;   ///< a point of the line
    double lineOffset = 0.0; ///< the line point along the family's normal
    double baseParam = 0.0;  ///< the line point along the family's direction
    bool sorted = true;      ///< the parameters are known to be in order
};

/// How the spans of a hatch line are drawn.
class PVGRAPHICS_EXPORT PvGiLineStyle
{
public:
    PvGiLineStyle() = default;
    virtual ~PvGiLineStyle();
    PvGiLineStyle(const PvGiLineStyle &) = delete;
    PvGiLineStyle &operator=(const PvGiLineStyle &) = delete;

    /// Prepares a line whose first crossing lies at parameter start; nothing here.
    virtual void ResetForNewInstance(double start);
    /// Draws on from the line's cursor, setting done once every span is drawn; 0, or the
    /// failure of a segment (2109).
    virtual int DoOneSlice(PvGiPatternHatchRegenEngine &engine, const KtGeVector2d &direction,
                           PvGiInstance &line, bool &done, short kind) = 0;
};

/// Continuous lines: each span is one segment.
class PVGRAPHICS_EXPORT PvGiSolid : public PvGiLineStyle
{
public:
    int DoOneSlice(PvGiPatternHatchRegenEngine &engine, const KtGeVector2d &direction,
                   PvGiInstance &line, bool &done, short kind) override;
};

/// Dashed lines: the dash pattern repeats along the line from a whole number of periods after
/// the line point, and only its drawn dashes (dots included) are drawn inside the spans.
class PVGRAPHICS_EXPORT PvGiDash : public PvGiLineStyle
{
public:
    /// Takes count dash lengths (positive drawn, negative gaps, 0 dots); the values stay the
    /// caller's. 2100 for no dash or a period below 1e-6, else 0.
    int Reset(int count, const double *values);
    void ResetForNewInstance(double start) override;
    int DoOneSlice(PvGiPatternHatchRegenEngine &engine, const KtGeVector2d &direction,
                   PvGiInstance &line, bool &done, short kind) override;

    double period() const { return m_period; }

    double dashStart() const { return m_dashStart; }

    double dashEnd() const { return m_dashEnd; }

private:
    /// Moves on to the next drawn dash; 2109 (the dash pushed far away) when the pattern
    /// wraps twice without one.
    int GetNextDash();

    int m_lastDash = -1;
    const double *m_pDashes = nullptr;
    int m_wrapCount = 0;
    int m_dashIndex = 0;
    double m_dashStart = 0.0;
    double m_dashEnd = 0.0;
    double m_period = 1.0;
    double m_inversePeriod = 1.0;
};

/// Regenerates pattern hatches by scan lines: each line of the hatch's pattern spans a family
/// of parallel lines, which are cut with the boundary loops into inside spans, lose what the
/// text boxes cover and are drawn with the line's dashes through the world draw's
/// patternHatchSegment. The lines of one hatch come from a pool shared by all such engines,
/// which the world draw gives back when it goes away.
///
/// Codes: 2109 fails the whole hatch (a family whose offset runs along its lines, a family
/// needing more lines than a hatch may draw segments, more segments than that, or a dash
/// pattern without a drawn dash that reaches a span); 14 is a family that misses the boundary.
class PVGRAPHICS_EXPORT PvGiPatternHatchRegenEngine : public PvGiHatchRegenEngine
{
public:
    PvGiPatternHatchRegenEngine(const double &deviation, short kind, double elevation,
                                KtDbHatch *hatch, PvGiWorldDrawImpl *worldDraw);
    ~PvGiPatternHatchRegenEngine() override;

    /// Joins the edge's samples to the loop built so far, turned round where an end meets an
    /// end; an edge that meets neither end starts a loop of its own. -1 when the edge gives no
    /// point, else 0 (or SamplePolylineEdge's result for a first polyline edge).
    int AddCurve(HatchEdge &edge, AUXI_HATCH::PvGiPolyCache *cache) override;
    /// Text boxes go to the text-box cache, every other loop to the loop cache; 0 for a loop
    /// left out by the hatch style (or an index outside the loops: -1), else the last
    /// AddCurve's result.
    int LinearizePath(int loop) override;
    /// Draws every family of the pattern; -1 without a hatch or boundary loop, the first
    /// failing family's code (2109, -1), else 0.
    int Generate() override;

    /// The index, relative to the first line, of the line at or below point, clamped to the
    /// lines; projection receives the point along the normal.
    virtual int Locate(const KtGePoint2d &point, double &projection);
    /// Adds the crossings of the boundary loops to the lines; 0.
    virtual int Slice();
    /// Cuts the text boxes out of the spans; 0.
    virtual int ClipAwayBlocks();
    /// Draws the current family; 0 (also for a family missing the boundary), 2109 or -1.
    virtual int DoOneLine(short kind);
    /// Sets up the family's normal, spacing and line range: 0, 14 (no line meets the
    /// boundary's box) or 2109 (degenerate family).
    virtual int Reset();
    /// Prepares the lines of the range: 0, -1 (no line or no memory) or 2109 (more lines
    /// than a hatch may draw segments).
    virtual int allocInstances();

    /// The lines in use and their number (valid after allocInstances).
    PvGiInstance *lines() const { return m_pLines; }

    int lineCount() const { return m_last - m_first + 1; }

    int firstLine() const { return m_first; }

    int lastLine() const { return m_last; }

    const KtGeVector2d &direction() const { return m_direction; }

    const KtGeVector2d &normal() const { return m_normal; }

    bool usesSharedPool() const { return m_useSharedPool; }

    bool withLinetype() const { return m_withLinetype; }

    const KtDbLinetypeTableRecord *linetypeRecord() const { return m_pLinetype; }

    double linetypeScale() const { return m_linetypeScale; }

    const PvGrMatrix3d &planeToWorldMatrix() const { return m_planeToWorld; }

    /// The shared pool (allocated with new[]), or null, and its size.
    static PvGiInstance *ms_pInstances;
    static int ms_nInstances;
    /// From this many lines on an engine keeps lines of its own instead of growing the pool.
    static int ms_maxAllowPreAllocInstance;

private:
    friend class PvGiInstance;

    void init();

    PvGiLineStyle *m_pLineStyle = nullptr;
    KtGeVector2d m_offset;
    KtGePoint2d m_origin;
    KtGeVector2d m_direction;
    KtGeVector2d m_normal;
    double m_base = 0.0;
    int m_first = 0;
    int m_last = -1;
    double m_inverseSpacing = 1.0;
    PvGiInstance *m_pPrivateLines = nullptr;
    int m_privateCapacity = 0;
    PvGiInstance *m_pLines = nullptr;
    bool m_useSharedPool = true;
    bool m_withLinetype = false;
    const KtDbLinetypeTableRecord *m_pLinetype = nullptr;
    double m_linetypeScale = 1.0;
    PvGiSolid m_solid;
    PvGiDash m_dash;
    PvGrMatrix3d m_planeToWorld;
};
