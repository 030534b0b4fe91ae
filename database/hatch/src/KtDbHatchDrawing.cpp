// The hatch's drawing: extents, the graphics system's own hatch drawing and the fallback that
// draws the fill shell or the evaluated segments.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbHatchScaleContextData.h"
#include "KtDbImpText.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiVertexData.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

// Draws a hatch in its own plane and turns its stored normal, elevation and extended data into
// matrices and a background colour. World drawing answers extents with the boundary loops, offers
// the hatch to the graphics system, and otherwise falls back to a shared routine; annotative
// hatches are left to viewport drawing, which uses the same routine. That routine pushes the plane
// transform, refreshes stale geometry, then emits a fill shell or line segments. It can change the
// hatch's cached deviation and segments while drawing, so the evaluation must come before the
// output.
constexpr std::uint32_t kDrawHatchGroup = 2;
constexpr std::uint32_t kDrawSolidFill = 16;
constexpr std::uint32_t kDrawGradientSolidFill = 24;
constexpr double kDrawZeroDeviation = 1e-10;

// Compares the whole name, case included. These patterns hold points, so their zero-length
// segments have to survive the filter in the segment loop.
bool drawIsDotPattern(const wchar_t *name)
{
    return std::wcscmp(name, L"DOTS") == 0 || std::wcscmp(name, L"AR-CONC") == 0
           || std::wcscmp(name, L"AR-SAND") == 0;
}

/// Pops the model transform however the drawing ends.
struct DrawModelTransform
{
    KtGiGeometry &geometry;
    bool popped = false;

    DrawModelTransform(KtGiGeometry &g, const KtGeMatrix3d &m) : geometry(g)
    {
        (void)geometry.pushModelTransform(m);
    }

    bool pop()
    {
        // Set before the call, so a pop that fails is not tried again by the destructor.
        popped = true;
        return geometry.popModelTransform();
    }

    ~DrawModelTransform()
    {
        if (!popped)
            (void)geometry.popModelTransform();
    }
};

} // namespace

KtGeMatrix3d KtDbHatchImp::modelTransform() const
{
    // The right-hand factor applies first: a point is lifted along the plane's own Z, then turned
    // to the normal. With a normal of +Z and an elevation of 5, (1, 2, 0) becomes (1, 2, 5).
    return KtGeMatrix3d::planeToWorld(m_normal)
           * KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, m_elevation));
}

bool KtDbHatchImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    auto *hatch = static_cast<KtDbHatch *>(facade());
    // Extents are answered before the fill mode and annotation checks, so a hatch whose fill is
    // switched off still reports its boundary.
    if (worldDraw->regenType() == kKtGiForExtents) {
        DrawModelTransform transform(geometry, modelTransform());
        KtArray<KtGePoint2d> points;
        std::vector<KtGePoint3d> corners;
        for (const Loop &loop : m_loops) {
            // Both buffers are reused from loop to loop and must be emptied first, or a loop would
            // carry the points of the one before.
            points.setLogicalLength(0);
            getLoopPts(loop, points, 0.0);
            corners.clear();
            for (const KtGePoint2d &p : points)
                corners.emplace_back(p.x, p.y, 0.0);
            if (!corners.empty())
                (void)geometry.polygon(static_cast<std::uint32_t>(corners.size()), corners.data());
        }
        (void)transform.pop();
        return true;
    }
    KtGiContext *context = worldDraw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;
    if (db && !db->fillmode())
        return true;
    // Returning false leaves the drawing to viewportDraw, since the segments depend on each
    // viewport's annotation scale.
    if (isAnnotative())
        return false;
    // The class check guards the static cast below. A hatch being dragged without an object id
    // skips the graphics system's drawing and takes the fallback, as does one that drawHatch turns
    // down.
    if (!(worldDraw->isDragging() && objectId().isNull())
        && worldDraw->isA()->isDerivedFrom(TavoGiWorldDraw::desc())) {
        auto *tavo = static_cast<TavoGiWorldDraw *>(worldDraw);
        if (tavo->tavoGeometry().drawHatch(hatch, tavo))
            return true;
    }
    (void)draw(worldDraw, geometry, hatch, false);
    return true;
}

void KtDbHatchImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    if (!viewportDraw || !isAnnotative())
        return;
    KtGiContext *context = viewportDraw->context();
    KtDbDatabase *db = context ? context->database() : nullptr;
    if (db && !db->fillmode())
        return;
    // An annotative hatch draws here, with the annotation context of the viewport.
    (void)draw(viewportDraw, viewportDraw->geometry(), static_cast<KtDbHatch *>(facade()),
               !m_solidFill);
}

bool KtDbHatchImp::draw(KtGiCommonDraw *draw, KtGiGeometry &geometry, KtDbHatch *hatch,
                        bool useAnnotationContext)
{
    (void)hatch;
    // The record of the drawing's annotation scale, whose segments this draw uses.
    KtDbHatchScaleContextData *data = nullptr;
    // With no record, as for solid fills and world drawing, data stays null and the hatch's own
    // segments are used. A failed lookup returns before the transform is pushed, so there is
    // nothing to undo.
    if (!m_solidFill && useAnnotationContext) {
        KtDbAnnotScaleObjectContextData *annotation = nullptr;
        double scale = 1.0;
        if (!KtdbGetContextDataAndScale(draw, facade(), annotation, &scale, true))
            return false;
        data = KtDbHatchScaleContextData::cast(annotation);
    }
    // Pushed before the model-to-world matrix is read below, so that matrix already includes the
    // hatch's plane.
    DrawModelTransform transform(geometry, modelTransform());

    // Exploding a gradient draws it as a plain fill; both are put back however this ends.
    struct Restore
    {
        KtDbHatchImp *hatch;
        bool active = false;
        std::uint8_t gradient = 0;
        double deviation = 0.0;

        ~Restore()
        {
            if (active) {
                hatch->m_gradientFlag = gradient;
                hatch->m_curveDeviation = deviation;
            }
        }
    } restore{this};

    if (m_gradientFlag && m_solidFill && draw->regenType() == kKtGiForExplode) {
        restore.active = true;
        restore.gradient = m_gradientFlag;
        // Saved before the deviation test below, which may overwrite the member.
        restore.deviation = m_curveDeviation;
        m_gradientFlag = 0;
    }

    KtGeMatrix3d toWorld;
    geometry.getModelToWorldTransform(toWorld);
    const double modelScale = toWorld.scale();
    // Asked for at the plane's origin in the outer coordinates, then divided by the scale to suit
    // the hatch's own: 0.2 at a scale of 2 becomes 0.1. A scale of zero skips the division.
    double deviation =
            draw->deviation(kKtGiMaxDevForCurve, KtGePoint3d::kOrigin + m_normal * m_elevation);
    if (modelScale > 0.0)
        deviation /= modelScale;
    // The stored deviation is only ever tightened, or set when it was practically zero. A stored
    // 0.5 against a request of 0.1 is replaced and the strokes are dropped; a later request of 0.3
    // keeps the finer 0.1.
    if (m_curveDeviation > deviation
        || (std::fabs(m_curveDeviation) <= kDrawZeroDeviation
            && std::fabs(deviation) > kDrawZeroDeviation)) {
        m_curveDeviation = deviation;
        clearStrokeCache(this);
        if (data) {
            (void)data->setHatchLinesData(KtArray<KtGePoint2d>(), KtArray<KtGePoint2d>());
            (void)data->setEvaluateHatch(true);
        }
    }
    // The default record shares the hatch's own segments, so either being stale re-evaluates.
    const bool stale =
            data ? !data->isValidHatchLines(hatch) || (data->isDefaultContextData() && !m_evaluated)
                 : !m_evaluated;
    if (stale)
        (void)evaluateHatchInto(data);

    KtGiSubEntityTraits &traits = draw->subEntityTraits();
    if (m_solidFill) {
        if (m_shellCache && !m_shellCache->faceList.isEmpty()) {
            traits.setFillType(kKtGiFillAlways);
            KtGiEdgeData edges;
            edges.setVisibility(m_shellCache->edgeVisibility.asArrayPtr());
            KtGiVertexData vertices;
            std::uint32_t flags = kDrawSolidFill;
            if (m_gradientFlag) {
                // The shell reads one colour per vertex, so the colours are passed only when the
                // counts agree.
                if (m_shellCache->vertexColors.length() == m_shellCache->vertices.length())
                    vertices.setTrueColors(m_shellCache->vertexColors.asArrayPtr());
                if (!m_gradientColors.isEmpty())
                    traits.setTrueColor(m_gradientColors[0].entityColor());
                flags = kDrawGradientSolidFill;
            }
            const std::uint32_t former = traits.drawFlags();
            (void)traits.setDrawFlags(flags);
            (void)geometry.shell(static_cast<std::uint32_t>(m_shellCache->vertices.length()),
                                 m_shellCache->vertices.asArrayPtr(),
                                 static_cast<std::uint32_t>(m_shellCache->faceList.length()),
                                 m_shellCache->faceList.asArrayPtr(), &edges, nullptr, &vertices,
                                 nullptr, true);
            (void)traits.setDrawFlags(former);
        }
    } else {
        const bool dots = drawIsDotPattern(m_patternName.kwszPtr());
        KtArray<KtGePoint2d> scaleStarts, scaleEnds;
        // A default record reads the hatch's own arrays; any other supplies segments for its
        // scale.
        const bool fromRecord = data && !data->isDefaultContextData();
        if (fromRecord)
            (void)data->getHatchLinesData(hatch, scaleStarts, scaleEnds);
        const KtArray<KtGePoint2d> &starts = fromRecord ? scaleStarts : m_lineStarts;
        const KtArray<KtGePoint2d> &ends = fromRecord ? scaleEnds : m_lineEnds;
        const std::uint32_t former = traits.drawFlags();
        (void)traits.setDrawFlags(kDrawHatchGroup);
        // Stops at the shorter array, so a start without an end is not drawn: 5 starts and 4 ends
        // give 4 lines.
        for (int i = 0; i < starts.length() && i < ends.length(); ++i) {
            const KtGePoint2d &s = starts[i];
            const KtGePoint2d &e = ends[i];
            if (!dots && s.isEqualTo(e, KtGeContext::gTol))
                continue;
            const KtGePoint3d ends[2] = {KtGePoint3d(s.x, s.y, 0.0), KtGePoint3d(e.x, e.y, 0.0)};
            (void)geometry.polyline(2, ends, nullptr, -1);
        }
        (void)traits.setDrawFlags(former);
    }
    // Popping here lets the caller see the result; the destructor then finds the flag set and does
    // nothing.
    return transform.pop();
}

KtCmColor KtDbHatchImp::backgroundColor() const
{
    // A colour method of none stands for no background and is returned when the data is absent or
    // its second entry is not a 1071.
    KtCmColor color;
    (void)color.setColorMethod(KtCmEntityColor::kNone);
    resbuf *data = xData(L"HATCHBACKGROUNDCOLOR");
    const resbuf *second = data ? data->rbnext : nullptr;
    if (second && second->restype == 1071) {
        (void)color.setColor(static_cast<std::uint32_t>(second->resval.rlong));
        const resbuf *third = second->rbnext;
        const resbuf *fourth = third ? third->rbnext : nullptr;
        // The two names are applied only as a pair; with one missing, the colour value alone is
        // kept.
        if (third && fourth && third->restype == 1000 && fourth->restype == 1000)
            (void)color.setNames(third->resval.rstring, fourth->resval.rstring);
    }
    // Released only after the last read, as the strings belong to the chain.
    ktutRelRb(data);
    return color;
}

KtGeMatrix3d KtDbHatchImp::ecs2Wcs() const
{
    // Gives the same placement as modelTransform, but leaves out negligible parts: an elevation
    // within 1e-10 of zero adds no translation, and a normal along +Z adds no rotation.
    KtGeMatrix3d m;
    const bool raised = std::fabs(m_elevation) > kDrawZeroDeviation;
    if (raised)
        m = KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, m_elevation));
    if (m_normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        return m;
    const KtGeMatrix3d plane = KtGeMatrix3d::planeToWorld(m_normal);
    return raised ? plane * m : plane;
}
