// Pattern hatches by scan lines: the lines of each pattern family crossing the boundary, their
// inside spans less the text boxes, and the dashes laid over them.

#include "PvGiPatternHatchRegenEngine.h"

#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtGeBoundBlock2d.h"
#include "KtGeCurve2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeExtents2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtHatchPatternLine.h"
#include "PvGiContextImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

using AUXI_HATCH::PvGiPointLoop;
using AUXI_HATCH::PvGiPolyCache;

// Line storage shared between engines, so that one hatch after another need not allocate.
// Destroying an engine leaves it in place.
PvGiInstance *PvGiPatternHatchRegenEngine::ms_pInstances = nullptr;
int PvGiPatternHatchRegenEngine::ms_nInstances = 0;
// A family with this many lines or more never enlarges the shared storage; its engine switches to
// an array of its own.
int PvGiPatternHatchRegenEngine::ms_maxAllowPreAllocInstance = 14563;

namespace {

// Failed ends the whole hatch, missed means that a family has no line over the boundary and draws
// nothing, and no dash makes Generate skip that pattern line.
constexpr int kPatternFailed = 2109;
constexpr int kPatternMissed = 14;
constexpr int kPatternNoDash = 2100;

constexpr double kPatternZero = 1e-10;
constexpr double kPatternShortestPeriod = 1e-6;
// How far a dash pattern without drawn dash puts its dash, in periods.
constexpr double kPatternFarAway = 1000.0;
// Line indices beyond this are moved nearer by shifting the family's origin by whole offsets,
// so that they stay exact integers.
constexpr double kPatternIndexLimit = 1e9;

} // namespace

// --- PvGiInstance ---

PvGiInstance::~PvGiInstance() = default;

// Prepares a line for a new family. Positions on it are parameters along direction measured from
// point, which is why baseParam is later taken off. The cursor and the old crossings must be
// cleared, as the storage is reused.
void PvGiInstance::Set(const KtGePoint2d &point, const KtGeVector2d &direction,
                       const KtGeVector2d &normal)
{
    linePoint = point;
    lineOffset = point.x * normal.x + point.y * normal.y;
    baseParam = point.x * direction.x + point.y * direction.y;
    cursor = 0;
    setLogicalLength(0);
    sorted = true;
}

// Keeps the values ascending. A value equal to existing ones goes behind them, so a doubled
// crossing is stored twice and still counts in the pairing.
void PvGiInstance::Insert(double value)
{
    if (isEmpty()) {
        append(value);
        sorted = true;
        return;
    }
    Sort();
    const double *at = std::upper_bound(begin(), end(), value);
    insertAt(static_cast<int>(at - begin()), value);
}

// For callers that already know the place. An index out of range is clamped, and a value that does
// not fit strictly between its neighbours marks the line for sorting.
void PvGiInstance::Insert(double value, int index)
{
    const int n = length();
    index = std::clamp(index, 0, n);
    const bool between = (index == 0 || at(index - 1) < value) && (index == n || value < at(index));
    insertAt(index, value);
    if (!between)
        sorted = false;
}

// Appends without sorting; comparing the last two values is enough, because the flag already tells
// about the ones before.
void PvGiInstance::Add(double value)
{
    append(value);
    const int n = length();
    if (n >= 2 && at(n - 2) > at(n - 1))
        sorted = false;
}

// Picks the method by length: insertion sort up to 10 values, shrinking gaps up to 40 and a heap
// sort beyond. It costs nothing while the flag is set, so other methods call it freely.
void PvGiInstance::Sort()
{
    if (sorted)
        return;
    const int n = length();
    double *a = asArrayPtr();
    if (n <= 10) {
        for (int i = 1; i < n; ++i) {
            const double v = a[i];
            int j = i - 1;
            for (; j >= 0 && a[j] > v; --j)
                a[j + 1] = a[j];
            a[j + 1] = v;
        }
    } else if (n <= 40) {
        for (int gap : {13, 4, 1}) {
            // A gap as long as the list has no pairs to compare; with 11 to 13 values the gap of
            // 13 is passed over.
            if (gap >= n)
                continue;
            for (int i = gap; i < n; ++i) {
                const double v = a[i];
                int j = i - gap;
                for (; j >= 0 && a[j] > v; j -= gap)
                    a[j + gap] = a[j];
                a[j + gap] = v;
            }
        }
    } else {
        std::make_heap(a, a + n);
        std::sort_heap(a, a + n);
    }
    sorted = true;
}

bool PvGiInstance::Search(double value, double tolerance) const
{
    const int n = length();
    if (n == 0 || value < at(0) - tolerance)
        return false;
    if (!sorted) {
        for (const double p : *this)
            if (std::fabs(p - value) <= tolerance)
                return true;
        return false;
    }
    // The first value not below value - tolerance is the only one to test: if it lies beyond value
    // + tolerance, the later ones do too.
    const double *lo = std::lower_bound(begin(), end(), value - tolerance);
    return lo != end() && *lo <= value + tolerance;
}

// Leaves in index the last value not above value + tolerance, or -1 if there is none, also when
// the result is false.
bool PvGiInstance::Search(double value, double tolerance, int &index)
{
    Sort();
    const double *after = std::upper_bound(begin(), end(), value + tolerance);
    index = static_cast<int>(after - begin()) - 1;
    return index >= 0 && std::fabs(at(index) - value) <= tolerance;
}

// Adds the value unless one within the tolerance is there already. Either way index ends at the
// matching entry, and the result tells whether it is new.
bool PvGiInstance::AddSort(double value, double tolerance, int &index)
{
    if (Search(value, tolerance, index))
        return false;
    Insert(value);
    index = static_cast<int>(std::upper_bound(begin(), end(), value) - begin()) - 1;
    return true;
}

// Index of the last value not above value between start and end, or start - 1 if there is none. In
// 1, 4, 6, 9 the value 5 gives 1 and the value 0.5 gives -1. The limits are clamped to the list
// first.
int PvGiInstance::BinarySearch(double value, int start, int end)
{
    Sort();
    start = std::max(start, 0);
    end = std::min(end, length() - 1);
    if (end < start)
        return start - 1;
    double *first = begin() + start;
    double *after = std::upper_bound(first, begin() + end + 1, value);
    return start + static_cast<int>(after - first) - 1;
}

void PvGiInstance::Reverse()
{
    reverse();
    sorted = false;
}

// A range running past the end is cut short, and an index outside the list does nothing. The rest
// keeps its order, so the sorted flag still holds.
void PvGiInstance::Remove(int index, int count)
{
    const int length = logicalLength();
    if (index < 0 || count <= 0 || index >= length)
        return;
    const int end = std::min(length, index + count);
    double *a = asArrayPtr();
    std::copy(a + end, a + length, a + index);
    setLogicalLength(length - (end - index));
}

namespace {

/// The side of a point on the line, a vertex on the line counting as lying just below it.
double patternSide(double projection, double lineOffset, double onLineOffset, bool exact)
{
    const double a = projection - lineOffset;
    if (exact ? a == 0.0 : std::fabs(a) <= kPatternZero)
        return a - onLineOffset;
    return a;
}

double patternCrossing(const KtGePoint2d &p0, const KtGePoint2d &p1, double a, double b,
                       const KtGeVector2d &direction, double baseParam)
{
    // Each end is weighted by the distance of the other. With distances 1 and 3 the point is (3 *
    // p0 + p1) / 4, a quarter of the way from p0.
    const double wa = std::fabs(a), wb = std::fabs(b);
    const double x = (wb * p0.x + wa * p1.x) / (wa + wb);
    const double y = (wb * p0.y + wa * p1.y) / (wa + wb);
    return x * direction.x + y * direction.y - baseParam;
}

} // namespace

// Records where an edge crosses the line; an edge with both ends on one side leaves no trace.
// Slice relies on this, as it also offers lines that the edge does not reach.
void PvGiInstance::Intersect(const KtGePoint2d &p0, const KtGePoint2d &p1,
                             const KtGeVector2d &direction, const KtGeVector2d &normal,
                             double onLineOffset)
{
    const double a =
            patternSide(p0.x * normal.x + p0.y * normal.y, lineOffset, onLineOffset, false);
    const double b =
            patternSide(p1.x * normal.x + p1.y * normal.y, lineOffset, onLineOffset, false);
    if (a * b > 0.0)
        return;
    Insert(patternCrossing(p0, p1, a, b, direction, baseParam));
}

// Takes the inside of a closed box out of the line's spans. Needs count + 1 points and projections
// for count edges, and values already paired, an even index opening a span and an odd one closing
// it.
void PvGiInstance::ClipAwayBlock(const KtGeVector2d &direction, const KtGePoint2d *points,
                                 const double *projections, int count, double onLineOffset)
{
    if (length() < 2 || !points || !projections || count < 1)
        return;
    std::vector<double> cuts;
    for (int i = 0; i < count; ++i) {
        const double a = patternSide(projections[i], lineOffset, onLineOffset, true);
        const double b = patternSide(projections[i + 1], lineOffset, onLineOffset, true);
        if (a * b < 0.0)
            cuts.push_back(patternCrossing(points[i], points[i + 1], a, b, direction, baseParam));
    }
    // Sorted cuts pair up as entry and exit. A cut met twice at one parameter is merged first, and
    // a last one without a partner is ignored.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); k += 2) {
        const double lo = cuts[k], hi = cuts[k + 1];
        // Both indices are taken before anything is removed. Span 0 to 10 with cuts 3 and 6 gives
        // i = j = 0 and ends as 0, 3, 6, 10. Values 0, 4, 8, 12 with cuts 2 and 10 give i = 0 and
        // j = 2, lose 4 and 8, and end as 0, 2, 10, 12.
        const int i = BinarySearch(lo, 0, length() - 1);
        const int j = BinarySearch(hi, 0, length() - 1);
        // Parameters i + 1 .. j lie inside the box; an end inside a span becomes a new end.
        if (j > i)
            Remove(i + 1, j - i);
        int at = i + 1;
        // An even i means that the box begins inside a span, so the span has to end at lo. In the
        // same way an even j opens a new span at hi.
        if (i >= 0 && i % 2 == 0)
            Insert(lo, at++);
        if (j >= 0 && j % 2 == 0)
            Insert(hi, at);
    }
}

int PvGiInstance::AddSegment(PvGiPatternHatchRegenEngine &engine, double t0, double t1)
{
    // The counter is shared by the pattern and other hatch engines of the base class, and each
    // segment counts, drawn or not. Passing the limit returns the code that stops the hatch.
    if (++PvGiHatchRegenEngine::g_nTotalNumberOfLines > PvGiHatchRegenEngine::g_nMaxHatch)
        return kPatternFailed;
    PvGiWorldDrawImpl *worldDraw = engine.getWorldDraw();
    if (!worldDraw)
        return 0;
    const KtGeVector2d &d = engine.m_direction;
    const double z = engine.elevation();
    // Parameters become points through linePoint and the engine's current direction: from (2,1)
    // along x, parameters 0.5 and 3 give (2.5,1) and (5,1). The direction must be the one the line
    // was set up with.
    const KtGePoint3d start =
            engine.m_planeToWorld * KtGePoint3d(linePoint.x + t0 * d.x, linePoint.y + t0 * d.y, z);
    const KtGePoint3d end =
            engine.m_planeToWorld * KtGePoint3d(linePoint.x + t1 * d.x, linePoint.y + t1 * d.y, z);
    (void)worldDraw->patternHatchSegment(start, end, engine.m_withLinetype, engine.m_pLinetype,
                                         engine.m_linetypeScale);
    return 0;
}

// --- Line styles ---

PvGiLineStyle::~PvGiLineStyle() = default;

void PvGiLineStyle::ResetForNewInstance(double) {}

// Draws one span per call and moves the cursor on by a pair. Spans no longer than 1e-9 are passed
// over without counting as a segment.
int PvGiSolid::DoOneSlice(PvGiPatternHatchRegenEngine &engine, const KtGeVector2d &,
                          PvGiInstance &line, bool &done, short)
{
    int result = 0;
    if (line.cursor + 1 < line.length()) {
        const double p = line[line.cursor], q = line[line.cursor + 1];
        if (std::fabs(p - q) > 1e-9)
            result = line.AddSegment(engine, p, q);
    }
    line.cursor += 2;
    done = line.cursor + 1 >= line.length();
    return result;
}

// Keeps the pointer, not a copy, so the dash values must stay in place while the pattern line is
// drawn. Negative values are gaps: 3, -1 has a period of 4.
int PvGiDash::Reset(int count, const double *values)
{
    m_lastDash = count - 1;
    m_pDashes = values;
    m_wrapCount = m_dashIndex = 0;
    m_dashStart = m_dashEnd = 0.0;
    m_inversePeriod = 1.0;
    m_period = 0.0;
    for (int i = 0; i < count && values; ++i)
        m_period += std::fabs(values[i]);
    // Written as a negated comparison so that a period that is not a number is refused as well.
    if (count < 1 || !values || !(m_period >= kPatternShortestPeriod))
        return kPatternNoDash;
    m_inversePeriod = 1.0 / m_period;
    return 0;
}

// Moves to the next drawn dash, stepping over gaps. With 3, -1 and the dash 0 to 3, it passes the
// gap 3 to 4, wraps and stops at 4 to 7. A value of 0 is a dash of no length, not a gap.
int PvGiDash::GetNextDash()
{
    const double before = m_dashEnd;
    int wraps = 0;
    do {
        m_dashStart = m_dashEnd;
        if (m_dashIndex >= m_lastDash) {
            m_dashIndex = 0;
            ++m_wrapCount;
            // A second wrap within one call means that the pattern has been gone through without
            // finding a drawn dash; going on would never end.
            if (++wraps > 1) {
                m_dashStart = m_dashEnd = before + kPatternFarAway * m_period;
                return kPatternFailed;
            }
        } else {
            ++m_dashIndex;
        }
        m_dashEnd = m_dashStart + std::fabs(m_pDashes[m_dashIndex]);
    } while (m_pDashes[m_dashIndex] < 0.0);
    return 0;
}

void PvGiDash::ResetForNewInstance(double start)
{
    if (!m_pDashes || m_lastDash < 0)
        return;
    // The dashes count from the line's own point, not from the boundary, so they stay aligned with
    // the pattern wherever a span begins. With values 3, -1 and a start of 9.5, the first dash is
    // 8 to 11; for a start of -1 it is -4 to -1.
    m_dashStart = std::floor(start * m_inversePeriod) * m_period;
    m_dashEnd = m_dashStart + std::fabs(m_pDashes[0]);
    m_wrapCount = m_dashIndex = 0;
    const double firstEnd = m_dashEnd;
    // Without a drawn dash the position is put far ahead, so that spans ending before it yield
    // nothing.
    if (m_pDashes[0] < 0.0 && GetNextDash() != 0)
        m_dashStart = m_dashEnd = firstEnd + kPatternFarAway * m_period;
}

// Lays dashes over the remaining spans of the line in one call, walking both lists side by side
// and moving on whichever ends first.
int PvGiDash::DoOneSlice(PvGiPatternHatchRegenEngine &engine, const KtGeVector2d &,
                         PvGiInstance &line, bool &done, short)
{
    if (!m_pDashes || m_lastDash < 0) {
        done = true;
        return 0;
    }
    while (!done) {
        if (line.cursor + 1 >= line.length()) {
            done = true;
            break;
        }
        const double p = line[line.cursor], q = line[line.cursor + 1];
        // Whole periods that end before the span are skipped at once, so that a wide gap
        // between spans costs nothing.
        if (m_dashEnd < p) {
            // With period 4, a dash ending at 3 and a span from 21, four periods are skipped and
            // the end becomes 19. The steps left to 21 are then taken one by one.
            const double periods = std::floor((p - m_dashEnd) * m_inversePeriod);
            if (periods > 0.0) {
                m_dashStart += periods * m_period;
                m_dashEnd += periods * m_period;
            }
        }
        const double s = std::max(p, m_dashStart);
        double end;
        // A dash reaching past the span is kept while the cursor moves on, as it may also cover
        // part of the next span.
        if (m_dashEnd >= q) {
            end = q;
            line.cursor += 2;
            done = line.cursor + 1 >= line.length();
        } else {
            // Saved first, because GetNextDash overwrites the dash limits.
            end = m_dashEnd;
            if (GetNextDash() != 0)
                return kPatternFailed;
        }
        // Equal values still draw, which is how a dash of length 0 becomes a dot. A dash lying
        // before the span gives s > end and is dropped.
        if (s <= end) {
            const int result = line.AddSegment(engine, s, end);
            if (result != 0)
                return result;
        }
    }
    return 0;
}

// --- PvGiPatternHatchRegenEngine ---

PvGiPatternHatchRegenEngine::PvGiPatternHatchRegenEngine(const double &deviation, short kind,
                                                         double elevation, KtDbHatch *hatch,
                                                         PvGiWorldDrawImpl *worldDraw)
    : PvGiHatchRegenEngine(deviation, kind, elevation, hatch, worldDraw)
{
    m_trackExtents = true;
    init();
}

PvGiPatternHatchRegenEngine::~PvGiPatternHatchRegenEngine()
{
    // Only the engine's own array is freed; the shared one stays for later engines.
    delete[] m_pPrivateLines;
}

void PvGiPatternHatchRegenEngine::init()
{
    if (!m_pHatch)
        return;
    m_planeToWorld = PvGrMatrix3d(planeToWorld());
    // Asked once here and then passed with each segment that AddSegment draws.
    if (m_pWorldDraw)
        m_withLinetype = m_pWorldDraw->isNeedGenLinetype(m_pLinetype, m_linetypeScale);
}

int PvGiPatternHatchRegenEngine::LinearizePath(int loop)
{
    return linearizeLoop(loop);
}

int PvGiPatternHatchRegenEngine::AddCurve(HatchEdge &edge, PvGiPolyCache *cache)
{
    if (!startEdge(edge, cache))
        return -1;
    const KtGeCurve2d *curve = edge.curve();
    const KtGePolyline2dWithBulge *polyline = edge.polyline();

    // An elliptical arc whose ends coincide is a whole ellipse for the time of this call.
    KtGeEllipArc2d *ellipse = nullptr;
    double savedStart = 0.0, savedEnd = 0.0;
    if (curve && curve->type() == KtGe::kEllipArc2d) {
        auto *arc = const_cast<KtGeEllipArc2d *>(static_cast<const KtGeEllipArc2d *>(curve));
        if (std::fabs(arc->endAng() - arc->startAng()) <= 1e-6) {
            ellipse = arc;
            savedStart = arc->startAng();
            savedEnd = arc->endAng();
            // This changes the hatch's own curve, so each way out below has to pass the statement
            // that restores the angles.
            arc->setAngles(0.0, 2.0 * M_PI);
        }
    }
    const int samples = curve ? GetNumSampleOfCurve(curve) : 0;
    const auto sample = [&](PvGiPolyCache *target) {
        if (polyline)
            return SamplePolylineEdge(*polyline, target);
        appendCurveSamples(*curve, samples, target);
        return target->current()->isEmpty() ? -1 : 0;
    };

    int result = 0;
    // The first edge of a loop is sampled straight into it. A later one goes to a scratch loop
    // first, since it may have to be joined to what is there.
    if (cache->current()->isEmpty()) {
        result = sample(cache);
    } else {
        PvGiPolyCache scratch;
        (void)scratch.StartNewPoly();
        (void)sample(&scratch);
        PvGiPointLoop &next = *scratch.current();
        if (next.isEmpty()) {
            result = -1;
        } else if (!AUXI_HATCH::JoinLoop(*cache->last(), next)) {
            // Scan lines need no closed loops: an edge apart from the loop is a loop of its own.
            (void)cache->StartNewPoly();
            (void)AUXI_HATCH::Copy(*cache->current(), next, 0, next.length());
        }
    }
    if (result == 0 && curve) {
        // Samples need not touch the outermost points of a curve, and Reset takes the range of
        // scan lines from the extents, so the curve's own box is added. Tracking is forced on for
        // this and then put back.
        const KtGeBoundBlock2d box = curve->orthoBoundBlock();
        KtGePoint2d low, high;
        box.getMinMaxPoints(low, high);
        const bool tracking = m_trackExtents;
        m_trackExtents = true;
        // Only the box grows; the points go to a loop of no cache.
        PvGiPolyCache none;
        (void)none.StartNewPoly();
        (void)AddVertex(low, &none);
        (void)AddVertex(high, &none);
        m_trackExtents = tracking;
    }
    if (ellipse)
        ellipse->setAngles(savedStart, savedEnd);
    return result;
}

// Draws the pattern lines one after another. For each it sets origin, offset, direction and line
// style, which DoOneLine and the methods under it read from the members. The first failure ends
// the work.
int PvGiPatternHatchRegenEngine::Generate()
{
    if (!m_pHatch || m_loops.isEmpty())
        return -1;
    KtDbHatchImp *imp = hatchImp();
    if (!imp)
        return -1;
    const PvVector<KtHatchPatternLine> &pattern = imp->getHatchPattern();
    // Guards against a definition count larger than the list that is really there.
    const int count = std::min(imp->numPatternDefinitions(), pattern.length());
    // A user-defined pattern carries its crossing family itself once the hatch has built it;
    // only a lone line is doubled here.
    const bool doubled =
            imp->patternType() == KtDbHatch::kUserDefined && imp->patternDouble() && count == 1;
    for (int i = 0; i < count; ++i) {
        const KtHatchPatternLine &line = pattern[i];
        m_origin = line.mBasePoint;
        m_offset = line.mOffset;
        m_direction.set(std::cos(line.mAngle), std::sin(line.mAngle));
        if (!line.mDashes.isEmpty()) {
            // A period too short to draw skips this line only.
            if (m_dash.Reset(line.mDashes.length(), line.mDashes.asArrayPtr()) != 0)
                continue;
            m_pLineStyle = &m_dash;
        } else {
            m_pLineStyle = &m_solid;
        }
        int result = DoOneLine(0);
        if (result == 0 && doubled) {
            // Set again because Reset may have moved the origin for the first direction. The dash
            // values need no new setup, as each scan line starts them afresh.
            m_origin = line.mBasePoint;
            m_offset = AUXI_HATCH::TurnLeft(m_offset);
            m_direction = AUXI_HATCH::TurnLeft(m_direction);
            result = DoOneLine(0);
        }
        m_pLineStyle = nullptr;
        if (result != 0)
            return result;
    }
    return 0;
}

// Works out the normal, the spacing and the index range of the scan lines that meet the extents.
// Line k runs through m_origin + k * m_offset.
int PvGiPatternHatchRegenEngine::Reset()
{
    m_normal = AUXI_HATCH::TurnLeft(m_direction);
    double spacing = m_offset.x * m_normal.x + m_offset.y * m_normal.y;
    // Turned so that projections grow with the line index, which Locate relies on. Direction (1,0)
    // with offset (0,-2) ends with spacing 2 and normal (0,-1).
    if (spacing < 0.0) {
        spacing = -spacing;
        m_normal = -m_normal;
    }
    const double offsetLength = std::hypot(m_offset.x, m_offset.y);
    const double normalLength = std::hypot(m_normal.x, m_normal.y);
    // An offset running along the lines gives no spacing and fails here, before the division by
    // it. The negated form catches values that are not numbers too.
    if (!std::isfinite(spacing) || !(offsetLength * spacing * normalLength >= 1e-7))
        return kPatternFailed;
    if (m_extMin.x > m_extMax.x || m_extMin.y > m_extMax.y)
        return kPatternMissed;
    m_inverseSpacing = 1.0 / spacing;
    const KtGeExtents2d box(m_extMin, m_extMax);
    double lo = 0.0, hi = 0.0;
    AUXI_HATCH::GetMinMax(box, m_normal, lo, hi);
    m_base = m_origin.x * m_normal.x + m_origin.y * m_normal.y;
    // With the extents projecting to 1 and 7, base 0 and spacing 2, the range is 1 to 3: the lines
    // at 2, 4 and 6. If the extents fit between two lines, first exceeds last.
    double first = std::ceil((lo - m_base) * m_inverseSpacing);
    double last = std::floor((hi - m_base) * m_inverseSpacing);
    if (!std::isfinite(first) || !std::isfinite(last))
        return kPatternFailed;
    if (first > last)
        return kPatternMissed;
    // A family needing more lines than a hatch may draw segments fails before anything is
    // allocated for it.
    if (last - first + 1.0 > static_cast<double>(g_nMaxHatch))
        return kPatternFailed;
    if (std::fabs(first) > kPatternIndexLimit || std::fabs(last) > kPatternIndexLimit) {
        // Lines far from the origin: the same lines through an origin moved by whole offsets.
        m_origin.set(m_origin.x + first * m_offset.x, m_origin.y + first * m_offset.y);
        // Locate measures from m_base, so it has to follow the moved origin. The count check above
        // keeps last - first within an int.
        m_base = m_origin.x * m_normal.x + m_origin.y * m_normal.y;
        last -= first;
        first = 0.0;
    }
    m_first = static_cast<int>(first);
    m_last = static_cast<int>(last);
    return 0;
}

// Provides one record per scan line and sets it up. The line with index k sits at k - m_first, and
// lineCount spans the same range.
int PvGiPatternHatchRegenEngine::allocInstances()
{
    const int n = m_last - m_first + 1;
    if (n < 1)
        return -1;
    if (n > g_nMaxHatch)
        return kPatternFailed;
    if (m_useSharedPool) {
        // The storage only grows; a smaller family uses the front of a larger array. Once an
        // engine has left the shared storage, nothing here brings it back.
        if (ms_nInstances < n) {
            if (n >= ms_maxAllowPreAllocInstance) {
                m_useSharedPool = false;
            } else {
                delete[] ms_pInstances;
                ms_pInstances = new (std::nothrow) PvGiInstance[static_cast<std::size_t>(n)];
                // A failed allocation leaves a null pointer and a size of 0, so the sizes always
                // match the arrays and a later call tries again.
                ms_nInstances = ms_pInstances ? n : 0;
            }
        }
    }
    if (!m_useSharedPool && m_privateCapacity < n) {
        delete[] m_pPrivateLines;
        m_pPrivateLines = new (std::nothrow) PvGiInstance[static_cast<std::size_t>(n)];
        m_privateCapacity = m_pPrivateLines ? n : 0;
    }
    m_pLines = m_useSharedPool ? ms_pInstances : m_pPrivateLines;
    if (!m_pLines)
        return -1;
    // Runs for each family, even where the storage was large enough, since the records still hold
    // the crossings of the previous one.
    for (int k = m_first; k <= m_last; ++k) {
        const KtGePoint2d point(m_origin.x + k * m_offset.x, m_origin.y + k * m_offset.y);
        m_pLines[k - m_first].Set(point, m_direction, m_normal);
    }
    return 0;
}

// Gives the array index of the last line at or below the point, clamped to the lines there are.
// With lines at 2, 4 and 6, a projection of 5 gives 1, and 0 gives 0.
int PvGiPatternHatchRegenEngine::Locate(const KtGePoint2d &point, double &projection)
{
    projection = point.x * m_normal.x + point.y * m_normal.y;
    double k = std::floor((projection - m_base) * m_inverseSpacing);
    // The negated test sends a value that is not a number to the first line too, keeping the
    // conversion to int defined.
    if (!(k >= m_first))
        k = m_first;
    if (k > m_last)
        k = m_last;
    return static_cast<int>(k) - m_first;
}

// Collects the crossings of each boundary edge with the scan lines. The last point is not joined
// to the first, so a closed loop has to repeat its first point.
int PvGiPatternHatchRegenEngine::Slice()
{
    for (int c = 0; c < m_loops.count(); ++c) {
        const PvGiPointLoop &loop = m_loops.poly(c);
        if (loop.isEmpty())
            continue;
        double projection = 0.0;
        KtGePoint2d p0 = loop[0];
        int k0 = Locate(p0, projection);
        for (int i = 1; i < loop.length(); ++i) {
            const KtGePoint2d &p1 = loop[i];
            const int k1 = Locate(p1, projection);
            // The line below the lower end is included because it may run exactly through that
            // end. Between projections 5 and 7, the lines at 4 and 6 are tried, and Intersect
            // turns down the one at 4.
            for (int k = std::min(k0, k1); k <= std::max(k0, k1); ++k)
                m_pLines[k].Intersect(p0, p1, m_direction, m_normal, m_onLineOffset);
            p0 = p1;
            k0 = k1;
        }
    }
    // An odd count (an open boundary, a vertex counted twice) loses its middle crossing.
    const int n = lineCount();
    for (int k = 0; k < n; ++k) {
        PvGiInstance &line = m_pLines[k];
        // The spans are read as pairs from here on. Of five crossings the third goes; a lone one
        // leaves the line empty, and DoOneLine skips it.
        if (line.length() % 2 == 1)
            line.Remove(line.length() / 2, 1);
    }
    return 0;
}

// Must follow Slice, as it cuts into finished pairs. Each box touches only the lines between its
// lowest and highest corner.
int PvGiPatternHatchRegenEngine::ClipAwayBlocks()
{
    std::vector<double> projections;
    for (int c = 0; c < m_textBoxes.count(); ++c) {
        const PvGiPointLoop &box = m_textBoxes.poly(c);
        if (box.length() < 2)
            continue;
        projections.resize(static_cast<std::size_t>(box.length()));
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < box.length(); ++i) {
            // The projections are kept per corner, so that each line of the range can reuse them.
            const int k = Locate(box[i], projections[static_cast<std::size_t>(i)]);
            lo = std::min(lo, k);
            hi = std::max(hi, k);
        }
        for (int k = lo; k <= hi; ++k)
            m_pLines[k].ClipAwayBlock(m_direction, box.asArrayPtr(), projections.data(),
                                      box.length() - 1, m_onLineOffset);
    }
    return 0;
}

// Draws one family: range, storage, crossings, text boxes, then the dashes, each step using what
// the one before left in the members.
int PvGiPatternHatchRegenEngine::DoOneLine(short kind)
{
    int result = Reset();
    if (result == kPatternFailed)
        return result;
    // A family that misses the boundary is no error, so the next pattern line still gets its turn.
    if (result != 0)
        return 0;
    if ((result = allocInstances()) != 0 || (result = Slice()) != 0
        || (result = ClipAwayBlocks()) != 0)
        return result;
    if (!m_pLineStyle)
        return 0;
    const int n = lineCount();
    for (int k = 0; k < n; ++k) {
        PvGiInstance &line = m_pLines[k];
        if (line.isEmpty())
            continue;
        // The first value is the smallest, since the values are kept sorted, and so the dashes
        // start at or before the first span.
        m_pLineStyle->ResetForNewInstance(line[0]);
        bool done = line.length() < 2;
        // The style moves the line's cursor and sets done: the solid one takes a call for each
        // span, the dashed one handles the line in a single call.
        while (!done) {
            result = m_pLineStyle->DoOneSlice(*this, m_direction, line, done, kind);
            if (result != 0)
                return result;
        }
    }
    return 0;
}
