// The drawing of modeler entities: the display caches brought up to the drawing context, then
// drawn in standard, render and silhouette form.

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbModelerGeometryImp.h"
#include "KtGeExtents3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtRxModuleGlobal.h"
#include "PvModelerDraw.h"
#include "PvModelerWires.h"
#include "TavoInternalServices.h"
#include "TavoSpaAcisSubEntity.h"
#include "TavoSpaModeler.h"

#include <algorithm>

namespace {
// Draws a modeler entity from cached wires and a render mesh, which are refreshed only when the
// allowed deviation or the isoline count has changed enough. worldDraw settles the isoline count
// and drawBodyEnt then finds the centre, updates the caches and draws them. viewportDraw adds the
// silhouette of one viewport, and only while the working database has dispSilh on. Both passes use
// m_center, which the world pass computes. An abort of the regeneration is checked between the
// costly steps.
KtDbDatabase *modelerDrawWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

bool modelerDrawIsRender(const KtGiCommonDraw *draw)
{
    const int type = static_cast<int>(draw->regenType());
    return type == 3 || type == 4;
}

TavoSpaEntity *modelerDrawEntity(void *pointer)
{
    return static_cast<TavoSpaEntity *>(pointer);
}
} // namespace

bool KtDbModelerGeometryImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (!m_body || !worldDraw)
        return true;
    const KtCmEntityColor color = entityColor();
    int total = 0;
    const int isolineType = getIsoLnsType();
    if (const std::int32_t *counts = numOfIsolines()) {
        // Only type 16 uses the entity's own counts, added together: 4 and 3 give 7. For other
        // types total stays 0 and genEdgeAcisDataToDraw takes the number from the drawing context.
        if (isolineType == 16)
            total = counts[0] + counts[1];
    }
    drawBodyEnt(worldDraw, color, total, isolineType);
    const KtDbDatabase *db = modelerDrawWorkingDatabase();
    // Returning false asks for the viewportDraw calls, which are needed only for silhouettes.
    // Without a working database there are none to draw.
    return !(db && db->dispSilh());
}

// Takes the middle of the extents box and keeps it while m_hasCenter is set: corners (0,0,0) and
// (10,4,2) give (5,2,1). If the extents cannot be had, the flag stays off and the next draw tries
// again.
void KtDbModelerGeometryImp::computeCenter()
{
    if (m_hasCenter || !m_body)
        return;
    TavoSpaModeler *module = modeler();
    if (!module)
        return;
    KtGeExtents3d box;
    if (module->getExtents(modelerDrawEntity(m_body), box) != Tavo::eOk || !box.isValidExtents())
        return;
    m_center = box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5;
    m_hasCenter = true;
}

void KtDbModelerGeometryImp::drawBodyEnt(KtGiWorldDraw *worldDraw, const KtCmEntityColor &color,
                                         int total, int isolineType)
{
    if (!m_body || worldDraw->regenAbort())
        return;
    // Has to come before the caches are updated, because the deviations are asked for at m_center.
    computeCenter();
    genEdgeAcisDataToDraw(worldDraw, color, total, isolineType);
    if (worldDraw->regenAbort())
        return;
    if (modelerDrawIsRender(worldDraw))
        (void)pvSpaWorldDrawRenderCommand(m_subentTables.get(), modelerDrawEntity(m_body),
                                          worldDraw, color, *m_wireEdgeWires);
    (void)pvSpaWorldDrawStandard(m_subentTables.get(), modelerDrawEntity(m_body), worldDraw, color,
                                 *m_faceEdgeWires, *m_wireEdgeWires, *m_isolineWires, total,
                                 isolineType);
}

void KtDbModelerGeometryImp::genEdgeAcisDataToDraw(KtGiWorldDraw *worldDraw,
                                                   const KtCmEntityColor &color, int total,
                                                   int isolineType)
{
    TavoSpaModeler *module = modeler();
    if (!module || worldDraw->regenAbort())
        return;
    if (KtDbDatabase *db = modelerDrawWorkingDatabase()) {
        if (db->facetres() == 0.0)
            (void)db->setFacetres(0.5);
    }
    const double tolerance = module->getDistanceTolerance();
    // The modeler tolerance sets a floor, so that a close view cannot demand ever finer wires.
    // With a tolerance of 1e-6, curves stop at 1e-5 and facets at 1e-3.
    const double curveDev =
            std::max(worldDraw->deviation(kKtGiMaxDevForCurve, m_center), 10.0 * tolerance);
    const double facetDev =
            std::max(worldDraw->deviation(kKtGiMaxDevForFacet, m_center), 1000.0 * tolerance);
    const int contextIsolines = static_cast<int>(worldDraw->numberOfIsolines());
    TavoSpaBody *body = modelerDrawEntity(m_body);

    // Edge wires: re-tessellated when the deviation moved, made when never made.
    auto edgeWires = [&](wrWiresCache &cache, bool faceEdges, int firstMarker) {
        TavoSpaEntityList list;
        const Tavo::ErrorStatus es = faceEdges ? module->getFaceEdgeList(body, list)
                                               : module->getWireEdgeList(body, list);
        TavoSpaEntityList &edges = list;
        // A failed query may leave part of a list behind; emptying it keeps such edges out of the
        // cache.
        if (es != Tavo::eOk)
            edges.setLogicalLength(0);
        if (cache.isPresent()) {
            if (!pvSpaIsModelerEqual(cache.deviation(), curveDev, 0.2)) {
                cache._regenAcisEdgeData(edges, curveDev);
                cache.setDeviation(curveDev);
            }
            return;
        }
        // The cache is marked present only on success, so a failed build is tried again at the
        // next draw.
        if (cache._genEdgeAcisData(edges, color, curveDev, firstMarker, 1, worldDraw, nullptr,
                                   false, false)) {
            cache.setDeviation(curveDev);
            cache.setPresent(true);
        }
    };
    edgeWires(*m_faceEdgeWires, true, 1);
    // Has to follow the face edges, since its markers continue theirs: with 12 face edges the wire
    // edges start at 13.
    edgeWires(*m_wireEdgeWires, false, m_faceEdgeWires->length() + 1);

    if (modelerDrawIsRender(worldDraw)) {
        TavoInternalServices *internal =
                s_pServices ? s_pServices->tavoInternalServices() : nullptr;
        const double smoothing = internal && internal->isUseFaceNewRat() ? 4.0 : 0.0;
        const bool reuse = pvSpaIsModelerEqual(facetDev, m_renderDeviation, 0.2)
                           && pvSpaIsModelerEqual(smoothing, m_renderSmoothing, 0.2);
        // When the mesh is reused the stored values stay as they are, so slow drift is measured
        // from the last mesh built and eventually forces a new one.
        if (!reuse) {
            m_renderDeviation = facetDev;
            m_renderSmoothing = smoothing;
        }
        // On failure the stored deviation becomes -1.0, a value no real deviation takes, so the
        // next draw does not compare with a mesh that was never finished.
        if (!module->drawRenderMesh(body, worldDraw, m_renderDeviation,
                                    static_cast<int>(m_renderSmoothing), reuse, 0.2, color,
                                    m_subentTables.get()))
            m_renderDeviation = -1.0;
    }

    // Isolines.
    const int count = isolineType == 16 ? total : contextIsolines;
    if (count < 1) {
        m_isolineCount = 0;
        m_isolineWires->_initializeData(false);
        return;
    }
    // Isolines may be coarser than edges: a curve deviation of 0.02 allows them 0.03.
    const double isolineDev = 1.5 * curveDev;
    // With an unchanged count the existing curves are at most re-tessellated; a different count
    // goes on to a full rebuild from the faces.
    if (m_isolineWires->isPresent() && m_isolineCount == static_cast<std::uint32_t>(count)) {
        if (!pvSpaIsModelerEqual(m_isolineWires->deviation(), isolineDev, 0.3)) {
            m_isolineWires->_regenAcisEdgeData(TavoSpaEntityList(), isolineDev);
            m_isolineWires->setDeviation(isolineDev);
        }
        return;
    }
    // A module that answers no face (the stand-in keeps bodies as the bytes read) cannot make
    // isolines: the wires read from the file stay.
    if (m_isolineWires->isPresent() && m_isolineWires->length() > 0
        && !TavoAcisFaceEntItor(body).getNextFaceData())
        return;
    m_isolineCount = static_cast<std::uint32_t>(count);
    m_isolineWires->_initializeData(true);
    m_isolineWires->setDeviation(isolineDev);
    TavoAcisFaceEntItor faces(body);
    int marker = -1;
    while (void *face = faces.getNextFaceData()) {
        if (worldDraw->regenAbort())
            break;
        // Faces get -1, -2, -3 and so on. The marker is taken before a face can be skipped, so the
        // numbers of later faces do not depend on which ones yield isolines.
        const int faceMarker = marker--;
        int uCount = 0;
        int vCount = 0;
        if (!module->getFaceIsolineCounts(modelerDrawEntity(face), count, uCount, vCount))
            continue;
        TavoSpaEntityList isolines;
        const int made = module->getFaceIsolines(modelerDrawEntity(face), uCount, vCount, isolines);
        // A negative answer discards the isolines of the faces already done and ends the loop,
        // while 0 merely skips this face.
        if (made < 0) {
            m_isolineWires->_initializeData(true);
            break;
        }
        if (made == 0)
            continue;
        KtCmEntityColor faceColor = color;
        KtCmEntityColor own;
        if (module->getColor(modelerDrawEntity(face), own))
            faceColor = own;
        (void)m_isolineWires->_genEdgeAcisData(isolines, faceColor, isolineDev, faceMarker, 0,
                                               worldDraw, nullptr, true, true);
    }
    // A set cut short by an abort is not kept as if it were complete.
    if (worldDraw->regenAbort())
        m_isolineWires->_initializeData(false);
}

void KtDbModelerGeometryImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    const KtDbDatabase *db = modelerDrawWorkingDatabase();
    // Silhouettes are for the standard display only; other regeneration types leave the cache
    // untouched.
    if (!viewportDraw || !db || !db->dispSilh()
        || static_cast<int>(viewportDraw->regenType()) != kKtGiStandardDisplay)
        return;
    // Silhouettes of viewports that are gone.
    for (int i = m_silhouettes->length() - 1; i >= 0; --i) {
        const wrSilhouette *silhouette = m_silhouettes->silhouettes()[i];
        if (!silhouette || silhouette->viewportNumber() == wrSilhouetteCache::kNoViewport)
            m_silhouettes->removeAt(i);
    }
    // Silhouettes read from a file know their viewport by number only.
    if (KtDbDatabase *own = database())
        m_silhouettes->setupViewPortsObjectId(own);
    const KtDbObjectId viewportId = viewportDraw->viewportObjectId();
    int index = -1;
    for (int i = 0; i < m_silhouettes->length(); ++i) {
        if (m_silhouettes->silhouettes()[i]->viewportId() == viewportId) {
            index = i;
            break;
        }
    }
    // Either branch puts this viewport's silhouette at the end of the cache, which is where it is
    // picked up below.
    if (index >= 0) {
        m_silhouettes->moveToEnd(index);
    } else {
        auto *silhouette = new wrSilhouette;
        silhouette->setViewportId(viewportId);
        m_silhouettes->append(silhouette);
        m_silhouettes->setChanged();
    }
    wrSilhouette *last = m_silhouettes->silhouettes()[m_silhouettes->length() - 1];
    (void)last->genAcisEdgeData(modelerDrawEntity(m_body), viewportDraw, entityColor(), m_center);
    if (viewportDraw->regenAbort())
        return;
    (void)pvSpaViewportDrawEdgeArr(last ? last->wires() : edgeAcisEmpty().wires(), viewportDraw);
}
