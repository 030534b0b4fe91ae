// Drawing modeler bodies: cached wires, face shells and the spline control frame.

#include "PvModelerDraw.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtGeMatrix3d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiVertexData.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "PvModelerWires.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaAcisSubEntity.h"

#include <cstdlib>
#include <vector>

namespace {

/// Context property set while faces that are not single-sided are drawn.
constexpr int kModelerDrawDoubleSided = 2;
/// Context property set while isolines are drawn.
constexpr int kModelerDrawIsolines = 1;
/// The isoline type that takes the entity's own isoline count.
constexpr int kModelerDrawOwnIsolines = 16;

// Null when there is no manager or the manager has no modeler; the drawing functions then return
// without drawing.
TavoSpaModeler *modelerDrawModeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

/// Draws the wire's figure into geometry (world or viewport geometry alike).
void modelerDrawWire(const wrWire &wire, KtGiCommonDraw &draw, const KtGiGeometry &geometry)
{
    // Marker and colour are set before the figure because traits apply to the geometry drawn after
    // them. They are not put back, so the next thing drawn has to set its own.
    KtGiSubEntityTraits &traits = draw.subEntityTraits();
    traits.setSelectionMarker(wire.marker());
    traits.setTrueColor(wire.color());
    const KtArray<KtGePoint3d> &points = wire.points();
    switch (wire.kind()) {
    case wrWire::kPolyline:
    case wrWire::kCurve:
        // A polyline needs two points to have a segment; a wire with fewer draws nothing.
        if (points.length() >= 2)
            (void)geometry.polyline(static_cast<std::uint32_t>(points.length()),
                                    points.asArrayPtr(), nullptr, -1);
        break;
    // A circle or arc needs its three points; a wire read with fewer draws nothing.
    case wrWire::kCircle:
        if (points.length() >= 3)
            (void)geometry.circle(points[0], points[1], points[2]);
        break;
    case wrWire::kArc:
        if (points.length() >= 3)
            (void)geometry.circularArc(points[0], points[1], points[2], kKtGiArcSimple);
        break;
    // Another kind of wire draws nothing, though its marker and colour have already been set.
    default:
        break;
    }
}

/// Whether the face list names only vertices below vertexCount and ends where it says; the
/// number of edges it describes goes to edges.
bool modelerDrawFaceListFits(const std::vector<std::int32_t> &faceList, std::size_t vertexCount,
                             std::size_t &edges)
{
    // The list is a run of loops, each a count followed by that many vertex indices; a negative
    // count marks a hole. For {4,0,1,2,3,-3,4,5,6} and 7 vertices the loops take 4 and 3 indices,
    // the walk ends exactly at 9, and edges is 7. When the answer is false, edges holds only a
    // partial sum.
    edges = 0;
    std::size_t at = 0;
    while (at < faceList.size()) {
        const std::int32_t count = faceList[at++];
        if (count == 0)
            return false;
        const std::size_t loop = static_cast<std::size_t>(std::abs(static_cast<long>(count)));
        // Compared with what is left of the list rather than by adding to at, so the sum cannot
        // overflow. The count has already been stepped over, so at is not past the end.
        if (loop > faceList.size() - at)
            return false;
        for (std::size_t i = 0; i < loop; ++i) {
            const std::int32_t index = faceList[at + i];
            // The sign is tested before the cast, since a negative index would turn into a huge
            // unsigned one.
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
                return false;
        }
        at += loop;
        // A closed loop has as many edges as vertices, holes included. The per-edge arrays of the
        // shell are later measured against this total.
        edges += loop;
    }
    return true;
}

} // namespace

void pvSpaWorldDrawEdgeData(const wrWire &wire, KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return;
    modelerDrawWire(wire, *worldDraw, worldDraw->geometry());
}

void pvSpaViewportDrawEdgeData(const wrWire &wire, KtGiViewportDraw *viewportDraw)
{
    if (!viewportDraw)
        return;
    modelerDrawWire(wire, *viewportDraw, viewportDraw->geometry());
}

// Draws the wires in cache order and answers whether the user broke off the regeneration. A null
// worldDraw counts as not aborted.
bool pvSpaWorldDrawEdgeArr(const wrWiresCache &cache, KtGiWorldDraw *worldDraw)
{
    bool aborted = false;
    if (!worldDraw)
        return aborted;
    for (const wrWire *wire : cache.wires()) {
        // Asked before each wire, so a long list stops soon after the break. An empty cache
        // answers false without asking.
        aborted = worldDraw->regenAbort();
        if (aborted)
            break;
        if (wire)
            pvSpaWorldDrawEdgeData(*wire, worldDraw);
    }
    return aborted;
}

// The viewport counterpart of pvSpaWorldDrawEdgeArr, with the same abort rule and the same
// skipping of null entries.
bool pvSpaViewportDrawEdgeArr(const PvVector<wrWire *> &wires, KtGiViewportDraw *viewportDraw)
{
    bool aborted = false;
    if (!viewportDraw)
        return aborted;
    for (const wrWire *wire : wires) {
        aborted = viewportDraw->regenAbort();
        if (aborted)
            break;
        if (wire)
            pvSpaViewportDrawEdgeData(*wire, viewportDraw);
    }
    return aborted;
}

void pvSpaWorldDrawFacePgnShell(TavoSpaBody *body, TavoSpaAcisSubEntity *subents,
                                const KtCmEntityColor &color, KtGiWorldDraw *worldDraw)
{
    if (!body || !worldDraw)
        return;
    TavoSpaModeler *modeler = modelerDrawModeler();
    if (!modeler)
        return;
    // The sub-entity data has to know its body before it is passed to getFaceMesh in the loop.
    if (subents)
        subents->setBdyEnt(body);
    KtGeMatrix3d transform;
    // The matrix is used only if the modeler says the body has one; otherwise the mesh points are
    // drawn as they come.
    const bool transformed = modeler->getBodyTransform(body, transform);
    KtGiContext *context = worldDraw->context();
    TavoAcisFaceEntItor faces(body);
    for (TavoSpaFace *face = faces.getNextFaceData(); face; face = faces.getNextFaceData()) {
        if (worldDraw->regenAbort())
            break;
        TavoSpaFaceMesh mesh;
        // A face that cannot be meshed is left out and the others are still drawn.
        if (modeler->getFaceMesh(face, worldDraw->regenType(), subents, color, mesh) != Tavo::eOk)
            continue;
        std::size_t edges = 0;
        // The shell call gets raw pointers and lengths, so a list that runs past its end or names
        // a missing vertex must be stopped here. The check also yields the edge count needed
        // below.
        if (mesh.vertices.empty() || mesh.faceList.empty()
            || !modelerDrawFaceListFits(mesh.faceList, mesh.vertices.size(), edges))
            continue;
        const bool doubleSided = !modeler->getFaceSidedness(face);
        // The property is switched on for this face alone and off again after its shell, so a
        // single-sided face that follows is not drawn with it.
        if (doubleSided && context)
            context->setProperty(kModelerDrawDoubleSided, true);
        if (transformed)
            for (KtGePoint3d &vertex : mesh.vertices)
                vertex.transformBy(transform);
        // The colour passed in is the fallback; a colour set on the face itself wins.
        KtCmEntityColor faceColor = color;
        KtCmEntityColor own;
        if (modeler->getColor(face, own))
            faceColor = own;
        worldDraw->subEntityTraits().setTrueColor(faceColor);
        // Per-vertex and per-edge data are used only when there is one value for each.
        KtGiVertexData vertexData;
        // There is at least one vertex at this point, so an empty normal array never matches. A
        // wrong size would make the shell read beyond the array.
        const bool hasNormals = mesh.vertexNormals.size() == mesh.vertices.size();
        if (hasNormals)
            vertexData.setNormals(mesh.vertexNormals.data());
        KtGiEdgeData edgeData;
        bool hasEdgeData = false;
        // The accepted list has at least one edge, so an empty array does not match here either.
        // Visibility and colours are judged separately, and one may be used without the other.
        if (mesh.edgeVisibility.size() == edges) {
            edgeData.setVisibility(mesh.edgeVisibility.data());
            hasEdgeData = true;
        }
        if (mesh.edgeColors.size() == edges) {
            edgeData.setColors(mesh.edgeColors.data());
            hasEdgeData = true;
        }
        (void)worldDraw->geometry().shell(
                static_cast<std::uint32_t>(mesh.vertices.size()), mesh.vertices.data(),
                static_cast<std::uint32_t>(mesh.faceList.size()), mesh.faceList.data(),
                hasEdgeData ? &edgeData : nullptr, nullptr, hasNormals ? &vertexData : nullptr,
                nullptr, true);
        if (context)
            context->setProperty(kModelerDrawDoubleSided, false);
    }
}

// Draws the control polygon of a spline body, but only while the working database has its spline
// frame setting on.
void pvSpaWorldDrawAcisSplineFrm(TavoSpaBody *body, KtGiWorldDraw *worldDraw)
{
    if (!body || !worldDraw)
        return;
    const KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!working || !working->splframe())
        return;
    TavoSpaModeler *modeler = modelerDrawModeler();
    if (!modeler || !modeler->isSplineCurve(body))
        return;
    const int count = modeler->getControlFrameCount(body);
    if (count < 1)
        return;
    std::vector<KtGePoint3d> frame;
    frame.reserve(static_cast<std::size_t>(count));
    // A point that cannot be read is skipped, so the polyline then joins its two neighbours
    // directly.
    for (int i = 0; i < count; ++i) {
        KtGePoint3d point;
        if (modeler->getControlFrame(body, i, point) == Tavo::eOk)
            frame.push_back(point);
    }
    if (frame.size() < 2)
        return;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // The linetype comes from the database being drawn, which need not be the working database
    // tested above. Without a context the id stays null and no switch takes place.
    const KtDbDatabase *db = worldDraw->context() ? worldDraw->context()->database() : nullptr;
    const KtDbObjectId continuous = db ? db->continuousLinetype() : KtDbObjectId();
    const KtDbObjectId current = traits.lineTypeId();
    // The frame is drawn in the continuous linetype. The old one is remembered and put back only
    // if it was really changed.
    const bool switched = !continuous.isNull() && current != continuous;
    if (switched)
        traits.setLineType(continuous);
    (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(frame.size()), frame.data(),
                                         nullptr, -1);
    if (switched)
        traits.setLineType(current);
}

// Draws shaded faces first and the wire edges after them. The answer comes from the wire pass
// alone; a break during the faces is noticed there if regenAbort still reports it.
bool pvSpaWorldDrawRenderCommand(TavoSpaAcisSubEntity *subents, TavoSpaBody *body,
                                 KtGiWorldDraw *worldDraw, const KtCmEntityColor &color,
                                 const wrWiresCache &wireEdges)
{
    if (!worldDraw)
        return false;
    pvSpaWorldDrawFacePgnShell(body, subents, color, worldDraw);
    return pvSpaWorldDrawEdgeArr(wireEdges, worldDraw);
}

// Draws the wireframe form from the cached lists: face edges, wire edges, spline frame, then
// isolines. A break in either of the first two passes ends the drawing at once.
bool pvSpaWorldDrawStandard(TavoSpaAcisSubEntity *subents, TavoSpaBody *body,
                            KtGiWorldDraw *worldDraw, const KtCmEntityColor &color,
                            const wrWiresCache &faceEdges, const wrWiresCache &wireEdges,
                            const wrWiresCache &isolines, int entityIsolines, int isolineType)
{
    (void)subents;
    (void)color;
    if (!worldDraw)
        return false;
    bool aborted = pvSpaWorldDrawEdgeArr(faceEdges, worldDraw);
    if (aborted)
        return aborted;
    aborted = pvSpaWorldDrawEdgeArr(wireEdges, worldDraw);
    if (aborted)
        return aborted;
    pvSpaWorldDrawAcisSplineFrm(body, worldDraw);
    // The count only decides whether isolines are drawn at all, not how many. With isolineType 16
    // and entityIsolines 0 nothing is drawn; with another type and a world draw count of 4, the
    // whole cached list is.
    const long long count = isolineType == kModelerDrawOwnIsolines
                                    ? static_cast<long long>(entityIsolines)
                                    : static_cast<long long>(worldDraw->numberOfIsolines());
    if (count < 1)
        return aborted;
    KtGiContext *context = worldDraw->context();
    if (context)
        context->setProperty(kModelerDrawIsolines, true);
    aborted = pvSpaWorldDrawEdgeArr(isolines, worldDraw);
    // The abort answer is kept in a variable so that the property is switched off even after a
    // break.
    if (context)
        context->setProperty(kModelerDrawIsolines, false);
    return aborted;
}
