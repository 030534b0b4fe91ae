// The multiline's drawing: element pieces, joint lines, cap arcs and the fill.

#include "KtCmEntityColor.h"
#include "KtDbMline.h"
#include "KtDbMlineImp.h"
#include "KtDbMlineStyle.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbSystemInternals.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Draws a multiline through the world geometry: the fill with its cap sectors first, then the cap
// arcs of an open multiline, then joint lines and element pieces, vertex by vertex. The vertex
// records drive the work: record k belongs to element k, its first parameter is an offset along
// the miter, and the rest are distances along the axis where pieces start and stop in turn. The
// style gives colours, linetypes, cap angles and flags, and stays open until the drawing returns.
// Colour, linetype and fill type are state of the shared traits, so they are set ahead of the
// geometry they apply to.
constexpr double kMlineDrawPi = 3.14159265358979323846;

using MlineDrawTable = std::vector<KtDbMlineStyleImp::Segment>;

// The offset of a record along the miter. A record outside the vertex gives the default instead of
// reading past the list, so callers may pass the -1 that lastRecord yields for a vertex without
// records.
double mlineDrawP0(const MLVertex &v, int record)
{
    if (record < 0 || record >= v.segments.length())
        return KtMLSafeParamsArray::kDefault;
    return KtMLSafeParamsArray::first(v.segments[record].elementParams);
}

KtGePoint3d mlineDrawPoint(const MLVertex &v, int record)
{
    return v.position + v.miter * mlineDrawP0(v, record);
}

void mlineDrawColor(KtGiSubEntityTraits &traits, const KtCmColor &color)
{
    traits.setTrueColor(KtCmEntityColor(color.color()));
}

/// The half-disc of the fill at an open end, between the outer records (round) or the
/// second ones (inner, four records or more).
void mlFillArc(KtGiWorldGeometry &geometry, bool round, bool inner, const MLVertex &v,
               const KtGeVector3d &normal, double angle)
{
    const int r = v.segments.length();
    int i = 0;
    int j = 0;
    // Round wins when both are asked for, since the outer half-disc already covers the inner one.
    // With four records the inner choice takes records 1 and 2; with fewer it draws nothing.
    if (round && r >= 1) {
        j = r - 1;
    } else if (inner && r >= 4) {
        i = 1;
        j = r - 2;
    } else {
        return;
    }
    // The two offsets span the diameter: 0.5 and -0.5 give a centre on the vertex position and a
    // radius of 0.5, while 1.0 and 0.0 move the centre by 0.5 along the miter.
    const double a = mlineDrawP0(v, i);
    const double b = mlineDrawP0(v, j);
    const KtGePoint3d centre = v.position + v.miter * ((a + b) / 2.0);
    KtGeVector3d start = v.axis;
    start.rotateBy(angle, normal);
    (void)geometry.circularArc(centre, std::fabs(a - b) / 2.0, normal, start, kMlineDrawPi,
                               kKtGiArcSector);
}

/// The cap arcs at an open end: the outer pair (round) and, with inner arcs, every pair
/// inside it, each arc in the colours of its two elements.
void mlDrawArcs(KtGiWorldGeometry &geometry, KtGiSubEntityTraits &traits,
                const MlineDrawTable &table, bool round, bool inner, const MLVertex &v,
                double angle, const KtGeVector3d &normal, const KtGeVector3d &startVector)
{
    const int r = v.segments.length();
    const int t = static_cast<int>(table.size());
    // Two pairs of indices walk inwards together: i and j over the vertex records for the
    // geometry, e and f over the style table for the colours. They are kept apart because the
    // table may hold more elements than the vertex has records.
    int i = round ? 0 : 1;
    int j = round ? r - 1 : r - 2;
    int e = round ? 0 : 1;
    int f = round ? t - 1 : t - 2;
    // Four records with round and inner give the pairs 0-3 and 1-2. With five, the pairs are 0-4
    // and 1-3, and the middle record gets no arc because i meets j.
    while (i < j) {
        const double a = mlineDrawP0(v, i);
        const double b = mlineDrawP0(v, j);
        const KtGePoint3d centre = v.position + v.miter * ((a + b) / 2.0);
        const double radius = std::fabs(a - b) / 2.0;
        // Both arcs leave startVector and turn opposite ways, together making a half circle: an
        // angle of 60 degrees gives 120 degrees in the first colour and 60 in the second. The
        // colour changes at startVector.
        if (e >= 0 && e < t)
            mlineDrawColor(traits, table[static_cast<size_t>(e)].color);
        (void)geometry.circularArc(centre, radius, -normal, startVector, kMlineDrawPi - angle,
                                   kKtGiArcSimple);
        if (f >= 0 && f < t)
            mlineDrawColor(traits, table[static_cast<size_t>(f)].color);
        (void)geometry.circularArc(centre, radius, normal, startVector, angle, kKtGiArcSimple);
        if (!inner)
            break;
        ++i;
        ++e;
        --j;
        --f;
    }
}

} // namespace

bool KtDbMlineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    const int n = m_vertices.length();
    if (n == 0 || !worldDraw)
        return true;
    KtDbObject *opened = nullptr;
    const KtDbMlineStyleImp *style = openStyle(opened);
    if (!style)
        return true;

    // The style stays open for read while the multiline draws, so that its element list is
    // read in place instead of being copied for every drawing.
    struct StyleCloser
    {
        KtDbObject *opened;

        ~StyleCloser() { (void)opened->close(); }
    } closer{opened};

    // The element table: the style's elements; a style with fewer than the multiline holds
    // gives the missing ones its last element's colour, linetype and offset. Only that case
    // needs a table of its own.
    MlineDrawTable padded;
    const MlineDrawTable *tablePtr = &style->m_elements;
    if (static_cast<int>(style->m_elements.size()) < m_numElements) {
        padded = style->m_elements;
        const KtDbMlineStyleImp::Segment pad =
                padded.empty() ? KtDbMlineStyleImp::Segment() : padded.back();
        padded.resize(m_numElements, pad);
        tablePtr = &padded;
    }
    // This reference, like fillColor below, may point into the open style, so it must not outlive
    // closer. The padded copy is declared after closer and is therefore destroyed before the style
    // closes.
    const MlineDrawTable &table = *tablePtr;
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    const std::uint16_t styleFlags = style->m_flags;
    const KtCmColor &fillColor = style->m_fillColor;
    const double startAngle = style->m_startAngle;
    const double endAngle = style->m_endAngle;

    const bool closed = closedMline();
    const bool startCaps = !supressStartCaps();
    const bool endCaps = !supressEndCaps();
    const int ne = m_numElements;
    const KtGeVector3d &normal = m_normal;
    const MLVertex &first = m_vertices[0];
    const MLVertex &last = m_vertices[n - 1];
    auto lastRecord = [](const MLVertex &v) { return v.segments.length() - 1; };

    // The fill.
    if ((styleFlags & KtDbMlineStyleImp::kFilled) && ne > 1 && n >= 2) {
        traits.setFillType(kKtGiFillAlways);
        mlineDrawColor(traits, fillColor);
        KtGePoint3d f = mlineDrawPoint(first, 0);
        KtGePoint3d l = mlineDrawPoint(first, lastRecord(first));
        if (!closed) {
            // Moves a starting corner of the fill along the axis to where its outer element really
            // begins. With parameters {0.5, -0.2, 3} the smaller of -0.2 and 3 is taken, so the
            // fill starts 0.2 behind the miter point.
            auto startShift = [&](KtGePoint3d &p, int record) {
                if (record < 0 || record >= first.segments.length())
                    return;
                const PvVector<double> &params = first.segments[record].elementParams;
                if (params.length() > 1)
                    p += first.axis * std::min(params[1], params[params.length() - 1]);
            };
            startShift(f, 0);
            startShift(l, lastRecord(first));
        }
        // One quadrilateral per segment. The far corners become the near corners of the next one,
        // so neighbours share an edge and leave no gap at a vertex.
        for (int k = 0; k + 1 < n; ++k) {
            const MLVertex &next = m_vertices[k + 1];
            KtGePoint3d nf = mlineDrawPoint(next, 0);
            KtGePoint3d nl = mlineDrawPoint(next, lastRecord(next));
            if (!closed && k + 1 == n - 1) {
                const MLVertex &before = m_vertices[n - 2];
                // Finds the real end of an outer element. The last vertex's own distances count
                // first. Without them, an odd parameter count above one at the vertex before means
                // that the piece stopped within the last segment, so its stop point there replaces
                // the corner.
                auto endShift = [&](KtGePoint3d &p, bool firstSide) {
                    const int record = firstSide ? 0 : lastRecord(last);
                    if (record >= 0 && record < last.segments.length()
                        && last.segments[record].elementParams.length() > 1) {
                        const PvVector<double> &own = last.segments[record].elementParams;
                        p += last.axis * own[own.length() - 1];
                        return;
                    }
                    const int prior = firstSide ? 0 : lastRecord(before);
                    if (prior < 0 || prior >= before.segments.length())
                        return;
                    const PvVector<double> &params = before.segments[prior].elementParams;
                    if (params.length() > 1 && params.length() % 2 == 1)
                        p = mlineDrawPoint(before, prior)
                            + before.axis * params[params.length() - 1];
                };
                endShift(nf, true);
                endShift(nl, false);
            }
            const KtGePoint3d quad[4] = {f, nf, nl, l};
            (void)geometry.polygon(4, quad);
            f = nf;
            l = nl;
        }
        if (closed) {
            const KtGePoint3d quad[4] = {mlineDrawPoint(last, 0), mlineDrawPoint(first, 0),
                                         mlineDrawPoint(first, lastRecord(first)),
                                         mlineDrawPoint(last, lastRecord(last))};
            (void)geometry.polygon(4, quad);
        } else {
            const bool startRound = styleFlags & KtDbMlineStyleImp::kStartRoundCap;
            const bool startInner = styleFlags & KtDbMlineStyleImp::kStartInnerArcs;
            const bool endRound = styleFlags & KtDbMlineStyleImp::kEndRoundCap;
            const bool endInner = styleFlags & KtDbMlineStyleImp::kEndInnerArcs;
            if (startCaps && (startRound || (startInner && ne > 3)))
                mlFillArc(geometry, startRound, startInner, first, normal, startAngle);
            // The half turn added here puts the sector beyond the last vertex. At 90 degrees it
            // runs from 270 to 450 degrees and so passes through the axis direction, while the
            // start sector runs from 90 to 270 and passes through the reverse of the axis.
            if (endCaps && (endRound || (endInner && ne > 3)))
                mlFillArc(geometry, endRound, endInner, last, normal, endAngle + kMlineDrawPi);
        }
    } else {
        traits.setFillType(kKtGiFillNever);
    }

    // The cap arcs of an open multiline.
    if (!closed) {
        const bool startRound = styleFlags & KtDbMlineStyleImp::kStartRoundCap;
        const bool startInner = styleFlags & KtDbMlineStyleImp::kStartInnerArcs;
        const bool endRound = styleFlags & KtDbMlineStyleImp::kEndRoundCap;
        const bool endInner = styleFlags & KtDbMlineStyleImp::kEndInnerArcs;
        if (startCaps && ((startRound && ne > 1) || (startInner && ne > 3)))
            mlDrawArcs(geometry, traits, table, startRound, startInner, first, startAngle, normal,
                       -first.axis);
        // The end mirrors the start: with the normal reversed and the angle taken from a half
        // turn, an end angle of 60 degrees gives arcs of 60 degrees about the normal and 120
        // against it, which bound the same half-disc as the fill sector.
        if (endCaps && ((endRound && ne > 1) || (endInner && ne > 3)))
            mlDrawArcs(geometry, traits, table, endRound, endInner, last, kMlineDrawPi - endAngle,
                       -normal, last.axis);
    }

    const int drawn = std::min(ne, static_cast<int>(table.size()));
    // Colour and linetype are set on each call, because arcs, joints and other elements change the
    // shared traits between two pieces of one element.
    auto drawPoints = [&](int k, const KtGePoint3d *points, std::size_t count) {
        const KtDbMlineStyleImp::Segment &element = table[static_cast<size_t>(k)];
        mlineDrawColor(traits, element.color);
        traits.setLineType(element.linetypeId);
        (void)geometry.polyline(static_cast<std::uint32_t>(count), points, &normal, -1);
    };
    // Draws the line across the multiline at a vertex. At the two ends an open multiline follows
    // the square cap flags and a closed one the miter flag, and suppressed caps turn either off;
    // between them only the miter flag counts.
    auto joint = [&](int i) {
        const MLVertex &v = m_vertices[i];
        bool wanted;
        if (i == 0)
            wanted = startCaps
                     && (closed ? (styleFlags & KtDbMlineStyleImp::kShowMiters)
                                : (styleFlags & KtDbMlineStyleImp::kStartSquareCap));
        else if (i == n - 1)
            wanted = endCaps
                     && (closed ? (styleFlags & KtDbMlineStyleImp::kShowMiters)
                                : (styleFlags & KtDbMlineStyleImp::kEndSquareCap));
        else
            wanted = styleFlags & KtDbMlineStyleImp::kShowMiters;
        if (!wanted || v.segments.isEmpty() || table.empty())
            return;
        // The line is drawn as two halves meeting in the middle, one with the first table
        // element's colour and linetype and one with the last's.
        const double a = mlineDrawP0(v, 0);
        const double b = mlineDrawP0(v, lastRecord(v));
        const KtGePoint3d middle = v.position + v.miter * ((a + b) / 2.0);
        const KtGePoint3d toA[2] = {v.position + v.miter * a, middle};
        drawPoints(0, toA, 2);
        const KtGePoint3d toB[2] = {v.position + v.miter * b, middle};
        drawPoints(static_cast<int>(table.size()) - 1, toB, 2);
    };

    // The element pieces: each element's open piece runs on from vertex to vertex. A list
    // grows by at most one point a vertex (two while a piece ends) and one to close, so the
    // lists share one block of n + 2 points per element.
    const std::size_t stride = static_cast<std::size_t>(n) + 2;
    const std::size_t lists = static_cast<std::size_t>(std::max(drawn, 0));
    std::vector<KtGePoint3d> points(lists * stride);
    // Per element: the points collected, and whether a piece is still open.
    std::vector<std::pair<std::size_t, bool>> state(lists, {0, false});
    auto append = [&](int k, const KtGePoint3d &point) {
        std::size_t &count = state[static_cast<size_t>(k)].first;
        // The bound keeps a list inside its own stride; a point beyond it would land in the next
        // element's block.
        if (count < stride)
            points[static_cast<size_t>(k) * stride + count++] = point;
    };
    auto drawList = [&](int k) {
        std::size_t &count = state[static_cast<size_t>(k)].first;
        drawPoints(k, points.data() + static_cast<size_t>(k) * stride, count);
        count = 0;
    };
    for (int i = 0; i < n; ++i) {
        joint(i);
        const MLVertex &v = m_vertices[i];
        const int records = std::min(v.segments.length(), drawn);
        for (int k = 0; k < records; ++k) {
            const PvVector<double> &params = v.segments[k].elementParams;
            if (params.isEmpty())
                continue;
            bool &pending = state[static_cast<size_t>(k)].second;
            const KtGePoint3d base = v.position + v.miter * params[0];
            // A piece left open at an earlier vertex arrives here. If this record's first distance
            // is zero, the loop below adds the miter point itself and the polyline runs on
            // unbroken. Otherwise the piece ends at the miter point and is drawn now, before the
            // next one starts further along.
            if (pending) {
                pending = false;
                if (params.length() > 1 && std::fabs(params[1]) > 1e-10) {
                    append(k, base);
                    drawList(k);
                }
            }
            // Odd positions start a piece and even ones end it. For {0.5, 0, 3, 5} the points at 0
            // and 3 are drawn as one piece, 3 to 5 stays a gap, and the point at 5 starts a new
            // piece.
            for (int j = 1; j < params.length(); ++j) {
                append(k, base + v.axis * params[j]);
                if (j % 2 == 0)
                    drawList(k);
            }
            // An odd number of distances means that the last start has no stop here, so the piece
            // is carried to the next vertex. A record holding just an offset leaves the flag as it
            // was set above.
            if (params.length() >= 2)
                pending = (params.length() - 1) % 2 == 1;
        }
    }
    // Whatever is still collected after the last vertex is drawn here; a closed multiline first
    // gets its point at the first vertex, so that the outline joins up.
    for (int k = 0; k < drawn; ++k) {
        if (closed && k < first.segments.length())
            append(k, mlineDrawPoint(first, k));
        if (state[static_cast<size_t>(k)].first > 0)
            drawList(k);
    }
    return true;
}
