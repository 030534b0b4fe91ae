// The 3D polyline's grips, object snaps, refit, drawing, explode, audit and LIST output.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexAccess.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtDbVertexImp.h"
#include "KtGeContext.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Object snap modes this polyline answers.
constexpr int kPoly3dSnapEnd = 1;
constexpr int kPoly3dSnapMid = 2;
constexpr int kPoly3dSnapPerpendicular = 8;
constexpr int kPoly3dSnapNearest = 10;

/// The working database when the polyline has none.
KtDbDatabase *poly3dEditDatabase(KtDbDatabase *own)
{
    // The polyline's own database wins. The result can still be null when there are no host
    // services or no working database, so the caller has to test it, as newSplineFit does.
    if (own)
        return own;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

} // namespace

// ---- Grips ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                                   KtArray<int> &) const
{
    // The fit state decides which vertices are grips: the control vertices of a spline-fitted
    // polyline, or the other vertices of one that is not fitted.
    const bool fitted = (polylineFlags() & kSplineFit) != 0;
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eOk;
    for (it->start(); !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        // An entry of another class is no grip; a vertex that cannot be opened ends the walk.
        if (vertex.status() != Tavo::eOk && !vertex.isOtherClass())
            return vertex.status();
        if (!vertex.get())
            continue;
        const bool control = vertex.imp()->vertexType() == KtDb::kControlVertex3d;
        // Both flags must agree. A fitted polyline with 4 control and 20 fit vertices gives 4
        // grips; without the fit flag the same chain would give the 20. moveGripPointsAt applies
        // the same test, and the two must stay in step because grip indices refer to this order.
        if (control == fitted)
            gripPoints.append(vertex.imp()->rawPosition());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                      const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    // An empty selection or an offset of no length is refused before the graphics are marked as
    // modified, so such a call changes no vertex.
    if (indices.isEmpty() || offset.isZeroLength(KtGeContext::gTol))
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    const bool fitted = (polylineFlags() & kSplineFit) != 0;
    const bool resident = !objectId().isNull();
    {
        // This block ends before the refit below on purpose: the vertices are held open for write
        // in this list, and newSplineFit opens the same chain for write itself.
        std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> listed;
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        // Without an iterator there is no vertex to move; a fitted polyline is still refitted.
        if (!it)
            return fitted ? newSplineFit() : Tavo::eOk;
        for (it->start(); !it->done(); it->step()) {
            auto vertex =
                    std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!vertex->get())
                continue;
            // The vertices that getGripPoints gives as grips, in the same order: a simple
            // polyline still holding control vertices (from a file) has none of them as grips.
            const bool control = vertex->imp()->vertexType() == KtDb::kControlVertex3d;
            // Skipped vertices take no index, so position i in the list is grip i of
            // getGripPoints.
            if (control != fitted)
                continue;
            listed.push_back(std::move(vertex));
        }
        for (int i = 0; i < indices.length(); ++i) {
            // With 4 grips and indices {1, 7}, the second grip moves and 7 is passed over without
            // an error. An index given twice moves its vertex by twice the offset, since each turn
            // starts from the current position.
            const int index = indices[i];
            // Indices past the grips of this state name no vertex.
            if (index < 0 || static_cast<std::size_t>(index) >= listed.size())
                continue;
            // Through the vertex itself, so that a resident one records the change for undo.
            KtDb3dPolylineVertex *vertex = listed[static_cast<std::size_t>(index)]->get();
            (void)vertex->setPosition(vertex->position() + offset);
        }
    }
    // Moving control vertices leaves the fit vertices on the old curve, so they are recomputed. In
    // a polyline that is not fitted, the moved vertices are the curve and nothing more is needed.
    return fitted ? newSplineFit() : Tavo::eOk;
}

// ---- Refit ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::newSplineFit()
{
    (void)assertWriteEnabled(true, true);
    // Recomputes the curve from the control vertices and, where the counts still match, writes the
    // samples into the existing fit vertices, which keep their identity and place in the chain.
    KtDbDatabase *db = poly3dEditDatabase(database());
    if (!db)
        return Tavo::eNoDatabase;
    // The degree follows the database's current splinetype, not the curve type stored in the
    // polyline, so a refit can turn a quadratic curve into a cubic one. Values other than 5 and 6
    // stop here with the chain unchanged.
    int degree = 0;
    if (db->splinetype() == 5)
        degree = 2;
    else if (db->splinetype() == 6)
        degree = 3;
    else
        return Tavo::eInvalidInput;
    // The sign is dropped for sampling, so -8 and 8 give the same number of segments. The fallback
    // to splineFit below passes the setting with its sign.
    const int segments = std::abs(static_cast<int>(db->splinesegs()));
    const bool resident = !objectId().isNull();

    KtArray<KtGePoint3d> control;
    // Control vertices are needed only for their positions, but the remaining ones stay open for
    // write in chain order, because sample i is later stored in entry i.
    std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> others;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto vertex =
                    std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!vertex->get())
                continue;
            if (vertex->imp()->vertexType() == KtDb::kControlVertex3d)
                control.append(vertex->imp()->rawPosition());
            else
                others.push_back(std::move(vertex));
        }
    }
    // Two control points or fewer cannot carry the fit, so the polyline is straightened instead.
    // The open vertices are released first because straighten works on the same chain. The caller
    // gets eNotApplicable even though the polyline may have changed.
    if (control.length() <= 2) {
        others.clear();
        (void)straighten();
        return Tavo::eNotApplicable;
    }

    const std::vector<KtGePoint3d> points = fitSamples(degree, segments, isClosed(), control);
    // For example, 20 fit vertices against 30 new samples cannot be paired. The vertices are
    // released before splineFit takes over the chain.
    if (others.size() != points.size()) {
        // SPLINESEGS or the control frame changed since the last fit: the vertices no longer
        // match the samples one to one, so the fit is made afresh.
        others.clear();
        return splineFit(degree == 2 ? KtDb::kQuadSplinePoly3d : KtDb::kCubicSplinePoly3d,
                         db->splinesegs());
    }
    // Curve fit and spline fit are kept exclusive: one bit is cleared as the other is set. The
    // stored type uses the splinetype numbers, 5 for degree 2 and 6 for degree 3, and list() reads
    // it back in that form.
    setPolylineFlags(static_cast<std::uint16_t>((polylineFlags() & ~kCurveFit) | kSplineFit));
    setCurveType(degree == 2 ? 5 : 6);
    for (std::size_t i = 0; i < others.size(); ++i) {
        others[i]->imp()->setRawPosition(points[i]);
        // Every vertex that is not a control vertex becomes a fit vertex. A simple one left among
        // them would make explode refuse the polyline.
        others[i]->imp()->setVertexType(KtDb::kFitVertex3d);
    }
    return Tavo::eOk;
}

// ---- Object snaps -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                    const KtGePoint3d &pickPoint,
                                                    const KtGePoint3d &lastPoint,
                                                    const KtGeMatrix3d &viewXform,
                                                    KtArray<KtGePoint3d> &snapPoints) const
{
    KtArray<KtGePoint3d> drawn;
    // A failure to collect the points is reported as success with no snap points.
    if (getPointsFromVertex(drawn, true) != Tavo::eOk)
        return Tavo::eOk;
    const int n = drawn.length();
    // A closed polyline has one more segment, from the last point to the first. Four points give 4
    // segments closed and 3 open; for the closing one, i is 3 and (3 + 1) % 4 leads back to point
    // 0. The n > 1 test in the loops keeps a single closed point from pairing with itself.
    const int pairs = isClosed() ? n : n - 1;
    switch (static_cast<int>(osnapMode)) {
    case kPoly3dSnapEnd:
        for (int i = 0; i < n; ++i)
            snapPoints.append(drawn[i]);
        break;
    case kPoly3dSnapMid:
        for (int i = 0; i < pairs && n > 1; ++i) {
            const KtGePoint3d &a = drawn[i];
            const KtGePoint3d &b = drawn[(i + 1) % n];
            // From (0,0,0) to (4,2,0) this gives (2,1,0).
            snapPoints.append(a + 0.5 * (b - a));
        }
        break;
    case kPoly3dSnapPerpendicular:
        for (int i = 0; i < pairs && n > 1; ++i) {
            const KtGePoint3d &a = drawn[i];
            const KtGePoint3d &b = drawn[(i + 1) % n];
            if (a.isEqualTo(b, KtGeContext::gTol)) {
                snapPoints.append(lastPoint);
                continue;
            }
            const KtGeLineSeg3d segment(a, b);
            // Each segment contributes its own candidate, measured from lastPoint and not from the
            // pick point; choosing among them is left to the caller.
            snapPoints.append(segment.closestPointTo(lastPoint));
        }
        break;
    case kPoly3dSnapNearest: {
        // The third row of a world-to-view rotation is the view's z axis in world coordinates,
        // which makes it the viewing direction. An identity matrix gives (0,0,1).
        const KtGeVector3d direction(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
        KtGePoint3d nearest;
        if (getClosestPointTo(pickPoint, direction, nearest, false) == Tavo::eOk)
            snapPoints.append(nearest);
        break;
    }
    default:
        // Other modes add nothing and still return eOk, so an empty result does not mean an error.
        break;
    }
    return Tavo::eOk;
}

// ---- Drawing ----------------------------------------------------------------------------------

bool KtDb3dPolylineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (chain().count() == 0)
        return true;
    KtDbDatabase *db = database();
    // A polyline outside any database borrows the one of the drawing context, which is needed for
    // the frame setting and the continuous linetype. With neither, nothing is drawn.
    if (!db && worldDraw->context())
        db = worldDraw->context()->database();
    if (!db)
        return false;
    const bool frameOn = db->splframe();
    // A 3D polyline is drawn continuous whatever its linetype.
    worldDraw->subEntityTraits().setLineType(db->continuousLinetype());

    const bool resident = !objectId().isNull();
    const bool fitted = (polylineFlags() & kSplineFit) != 0;
    const KtRxClass *engineClass = TavoGiWorldDraw::desc();
    const KtRxClass *drawClass = worldDraw->isA();
    // The engine draws the polyline by itself only when it is in a database, not spline-fitted and
    // not being dragged. The class test is what makes the static_cast below valid; any other
    // drawing object takes the vertex walk.
    if (!fitted && resident && !worldDraw->isDragging() && engineClass && drawClass
        && drawClass->isDerivedFrom(engineClass)) {
        auto *engine = static_cast<TavoGiWorldDraw *>(worldDraw);
        return engine->tavoGeometry().pline3d(static_cast<KtDb3dPolyline *>(facade()), engine, 0,
                                              0);
    }

    std::vector<KtGePoint3d> curve;
    std::vector<KtGePoint3d> frame;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        KtDbObject *opened = nullptr;
        if (resident) {
            // A vertex that cannot be opened is left out, and its neighbours are joined directly.
            if (ktdbOpenKtDbObject(opened, it->objectId(), KtDb::kForRead, false) != Tavo::eOk)
                continue;
            entity = KtDbEntity::cast(opened);
        } else {
            entity = it->entity();
        }
        // The test is for the general vertex class, so a vertex of another kind still adds a
        // point. Only a 3D polyline vertex has a type to examine; the others count as curve
        // points.
        if (KtDbVertex::cast(entity)) {
            const auto *imp =
                    static_cast<const KtDbVertexImp *>(KtDbSystemInternals::getImpObject(entity));
            const auto *vertex3d = KtDb3dPolylineVertex::cast(entity);
            const bool control = vertex3d
                                 && KtDb3dPolylineVertexAccess::impOf(
                                            const_cast<KtDb3dPolylineVertex *>(vertex3d))
                                                    ->vertexType()
                                            == KtDb::kControlVertex3d;
            if (!control)
                curve.push_back(imp->rawPosition());
            else if (frameOn)
                frame.push_back(imp->rawPosition());
        }
        if (opened)
            (void)opened->close();
    }
    // Both point lists are drawn as plain open runs, so closing means repeating the first point: 4
    // vertices become 5 points. The curve and the control frame are closed separately.
    if (isClosed()) {
        if (!curve.empty())
            curve.push_back(curve.front());
        if (!frame.empty())
            frame.push_back(frame.front());
    }
    if (!curve.empty())
        (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(curve.size()), curve.data(),
                                             nullptr, -1);
    if (!frame.empty())
        (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(frame.size()), frame.data(),
                                             nullptr, -1);
    return true;
}

// ---- Explode ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    const bool fitted = (polylineFlags() & kSplineFit) != 0;
    const bool resident = !objectId().isNull();
    const auto *self = static_cast<const KtDb3dPolyline *>(facade());
    // Positions are gathered in full before any line is created, so an error found during the walk
    // leaves entitySet unchanged.
    std::vector<KtGePoint3d> drawn;
    bool any = false;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
            if (!vertex.get())
                continue;
            any = true;
            const KtDb::Vertex3dType type = vertex.imp()->vertexType();
            // Control vertices shape the curve but do not lie in its drawn path, so they give no
            // line ends. A chain of control vertices alone ends as degenerate geometry.
            if (type == KtDb::kControlVertex3d)
                continue;
            // In a spline-fitted chain the drawn vertices must all be fit vertices; a simple one
            // means the chain does not agree with its flag.
            if (fitted && type == KtDb::kSimpleVertex3d)
                return Tavo::eCannotExplodeEntity;
            drawn.push_back(vertex.imp()->rawPosition());
        }
    }
    if (!any || drawn.empty())
        return Tavo::eDegenerateGeometry;
    auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
        auto *line = new KtDbLine(from, to);
        (void)line->setPropertiesFrom(self, false);
        // The new line is in no database; ownership passes to the caller along with the array.
        entitySet.append(line);
    };
    // A single drawn vertex still yields one entity, a line of zero length, whether the polyline
    // is closed or not.
    if (drawn.size() == 1) {
        addLine(drawn[0], drawn[0]);
        return Tavo::eOk;
    }
    // Four vertices give 3 lines, and 4 when the polyline is closed. Two vertices on a closed
    // polyline give a second line running back over the first.
    for (std::size_t k = 0; k + 1 < drawn.size(); ++k)
        addLine(drawn[k], drawn[k + 1]);
    if (isClosed())
        addLine(drawn.back(), drawn.front());
    return Tavo::eOk;
}

// ---- Audit ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus baseStatus = Base::audit(auditInfo);
    if (baseStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return baseStatus;
    const bool resident = !objectId().isNull();
    int count = 0;
    KtGePoint3d firstPosition;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        // Only the minimum of two matters, so the walk stops there and never goes through a long
        // chain.
        for (it->start(); !it->done() && count < 2; it->step()) {
            if (count == 0) {
                const KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
                // Kept for the repair, where a lone vertex is doubled at its own position.
                if (vertex.get())
                    firstPosition = vertex.imp()->rawPosition();
            }
            ++count;
        }
    }
    if (count >= 2)
        return baseStatus;

    KtDbObject *self = facade();
    // The error is counted and printed before the fix setting is looked at, so it appears in the
    // report of a check-only audit too.
    auditInfo->errorsFound(1);
    const KtString value = ktdbFormatErrMessage(L"Has only %d vertices", count);
    const KtString bound = ktdbFormatErrMessage(L"Not >= %d", 2);
    const KtString added = ktdbFormatErrMessage(L"%d vertices added", 2 - count);
    auditInfo->printError(self, value.kwszPtr(), bound.kwszPtr(), added.kwszPtr());
    // std::max compares the numeric values of the statuses, so the base class's result is kept
    // when it ranks higher.
    if (!auditInfo->fixErrors())
        return std::max(baseStatus, Tavo::eLeftErrorsUnfixed);

    const bool wasReadOnly = !isWriteEnabled();
    // The audit may hold the polyline open for read only, and appending vertices needs write
    // access. If the upgrade fails, the error is reported as left unfixed.
    if (wasReadOnly && self->upgradeOpen() != Tavo::eOk)
        return std::max(baseStatus, Tavo::eLeftErrorsUnfixed);
    const auto *owner = static_cast<const KtDbEntity *>(self);
    // With one vertex found, one is added at the same position; with none, two are added at the
    // default point. Each takes its layer, linetype and color from the polyline.
    for (int i = count; i < 2; ++i) {
        auto *vertex = new KtDb3dPolylineVertex(count == 1 ? firstPosition : KtGePoint3d());
        (void)vertex->setLayer(owner->layerId(), false);
        (void)vertex->setLinetype(owner->linetypeId(), false);
        (void)vertex->setColor(owner->color(), false);
        // In a database, a null id means the vertex was not taken and must be deleted here, while
        // an accepted one belongs to the database and has to be closed. Outside a database it is
        // neither closed nor deleted.
        const KtDbObjectId id = append(vertex);
        if (resident) {
            if (id.isNull())
                delete vertex;
            else
                (void)vertex->close();
        }
    }
    // Comes after the appends, and only for a polyline in a database; one that is already there is
    // kept.
    if (resident)
        chain().addSeqEndIfNotPresent();
    // Undoes only the upgrade made above; a polyline that arrived open for write stays so.
    if (wasReadOnly)
        (void)self->downgradeOpen();
    auditInfo->errorsFixed(1);
    return std::max(baseStatus, Tavo::eFixedAllErrors);
}

// ---- LIST -------------------------------------------------------------------------------------

void KtDb3dPolylineImp::list() const
{
    assertReadEnabled();
    Base::list();
    // The simple text is the starting value and also remains for a fitted polyline whose stored
    // curve type is neither 5 nor 6.
    unsigned fit = 10015; // "Simple"
    if (polylineFlags() & kSplineFit) {
        if (curveType() == 5)
            fit = 10016; // "Quadratic"
        else if (curveType() == 6)
            fit = 10017; // "Cubic"
    }
    list_printfStr(fit, 11281);                          // "Fit type:"
    list_printfStr(isClosed() ? 10010u : 10011u, 11251); // "Closed" / "Open", "Polyline Flags:"
    double area = 0.0;
    if (getArea(area) == Tavo::eOk)
        list_printfArea(area, 11283, database()); // "Total area:"
    double endParam = 0.0;
    double length = 0.0;
    // The length is the distance along the curve at the end parameter, so the order of these calls
    // matters: the second uses the result of the first. A length of 1e-10 or less is not printed.
    if (getEndParam(endParam) == Tavo::eOk && getDistAtParam(endParam, length) == Tavo::eOk
        && length > 1e-10)
        list_printfReal(length, 11282); // "Total length:"

    const bool resident = !objectId().isNull();
    int listed = 0;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            const KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
            if (!vertex.get())
                continue;
            vertex.get()->list();
            // Control vertices are counted as well, so the total for a fitted polyline can exceed
            // the number of points drawn. Entries that give no vertex are not counted.
            ++listed;
        }
    }
    KtDbSequenceEnd *seqEnd = nullptr;
    // The sequence end is opened only for a polyline in a database, is listed after all the
    // vertices, and has to be closed again here.
    if (resident && openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
        seqEnd->list();
        (void)seqEnd->close();
    }
    if (listed > 0)
        list_printfInt(listed, 11319); // "Number of vertices:"
}
