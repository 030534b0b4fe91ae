// The object-snap engine of a drawing view.

#include "TavoOSnapManager.h"

#include "ITavoProcInterrupter.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbDimension.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbLeader.h"
#include "KtDbLine.h"
#include "KtDbMeshImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAutoSnapManager.h"
#include "TavoBestOSnapPointPolicy.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoEntSelectParameter.h"
#include "TavoGraphics.h"
#include "TavoNameToRegVarLink.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A short system variable read through the function interface; fallback when it cannot be read.
short osnapShortVar(const wchar_t *name, short fallback)
{
    resbuf value = resbuf{};
    if (ktedGetVar(name, &value) != RTNORMAL)
        return fallback;
    // A string value arrives in a buffer that the caller has to free, so it is released before
    // falling back.
    if (value.restype == RTSTR) {
        std::free(value.resval.rstring);
        return fallback;
    }
    return value.restype == RTSHORT ? value.resval.rint : fallback;
}

// The viewport of view, else the active one. Null means no graphics or no viewport at all; the
// callers then use their points untransformed.
TavoViewport *osnapViewportOf(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return nullptr;
    TavoViewport *viewport = view ? graphics->viewportOfView(view) : nullptr;
    return viewport ? viewport : graphics->activeTavoViewport();
}

// The classes that count as straight whatever segment was picked.
bool osnapIsLinearClass(const KtRxClass *cls)
{
    // The class descriptors are compared by address, so a class derived from one of these does not
    // match.
    return cls
           && (cls == KtDbLine::desc() || cls == KtDbRay::desc() || cls == KtDbXline::desc()
               || cls == KtDb3dPolyline::desc() || cls == KtDbLeader::desc());
}

// The LASTPOINT of the active document's current space; the origin without a document.
KtGePoint3d osnapDocumentLastPoint()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoDocData *data = context ? ktedDocDataByDocContext(context) : nullptr;
    return data ? data->_currentLastX().lastPoint : KtGePoint3d::kOrigin;
}

// Orders x and y separately and leaves z alone. A transform that flips y can turn corners with y
// -5 and 5 into 5 and -5; _isPointInApBox would then reject every point.
void osnapOrderBox(KtGePoint3d &min, KtGePoint3d &max)
{
    if (min.x > max.x)
        std::swap(min.x, max.x);
    if (min.y > max.y)
        std::swap(min.y, max.y);
}

} // namespace

// The setting is used as the half side, not the full one: 10 gives a box of 20 by 20 around the
// cursor. Zero or less falls back to 0.5, a box one unit wide, so the aperture has an area in any
// case.
double tavoOsnapApertureHalf()
{
    return g_regAPERTURE > 0 ? double(g_regAPERTURE) : 0.5;
}

// Fills min and max in both cases. A false result means that there are no graphics and that the
// box is still in the cursor's own coordinates.
bool tavoOsnapApertureInProjection(KtGsView *view, const KtGePoint3d &cursor, KtGePoint3d &min,
                                   KtGePoint3d &max)
{
    const double h = tavoOsnapApertureHalf();
    min.set(cursor.x - h, cursor.y - h, 0.0);
    max.set(cursor.x + h, cursor.y + h, 0.0);
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (graphics) {
        const KtGeMatrix3d toProjection = graphics->viewScreenMatrix(view).inverse();
        min = toProjection * min;
        max = toProjection * max;
    }
    // The inverse screen matrix may mirror an axis, so which corner is the lower one is settled
    // after the transform.
    osnapOrderBox(min, max);
    return graphics != nullptr;
}

// The border counts as inside and z is ignored. The box must be ordered; a NaN coordinate fails
// the comparisons and counts as outside.
bool _isPointInApBox(const KtGePoint3d &p, const KtGePoint3d &min, const KtGePoint3d &max)
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

// The point comes in user coordinates and the box in projection coordinates, so the point is
// brought over before the test. Without graphics there is no viewport either, and both sides stay
// untransformed, which is why the result of the box call can be ignored.
bool checkCurPtInApBox(const KtGePoint3d &pointUcs, KtGsView *view, const KtGePoint3d &cursor)
{
    KtGePoint3d min;
    KtGePoint3d max;
    (void)tavoOsnapApertureInProjection(view, cursor, min, max);
    const TavoViewport *viewport = osnapViewportOf(view);
    const KtGePoint3d p = viewport ? viewport->ucs2rpp(pointUcs) : pointUcs;
    return _isPointInApBox(p, min, max);
}

// Answers from the class alone if that suffices, so entity may be null. For polylines the answer
// depends on the picked segment, given by a marker that counts from 1; with marker 0 no segment is
// known and a polyline is not taken as straight.
bool _isLinearObj(KtRxClass *cls, const KtDbEntity *entity, std::int64_t gsMarker)
{
    if (!cls && !entity)
        return false;
    if (osnapIsLinearClass(cls))
        return true;
    if (!entity)
        return false;
    // A leader is passed over here and gets its answer from the cast at the end.
    if (osnapIsLinearClass(entity->isA()) && entity->isA() != KtDbLeader::desc())
        return true;
    if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(entity)) {
        if (gsMarker <= 0)
            return false;
        // The iterator belongs to this function, so both ways out of the loop have to delete it.
        KtDbObjectIterator *vertices = polyline->vertexIterator();
        if (!vertices)
            return false;
        bool straight = false;
        std::int64_t index = 0;
        for (vertices->start(); !vertices->done(); vertices->step()) {
            // Marker 3 skips the vertices at positions 0 and 1 and stops at the third one, where
            // segment 3 starts.
            if (index < gsMarker - 1) {
                ++index;
                continue;
            }
            // The vertex of the segment, or the next one that can be had: a stored polyline's
            // vertex is opened by its id, a loose polyline's is the iterator's own.
            const KtDbObjectId vertexId = vertices->objectId();
            KtDbEntity *vertex = nullptr;
            if (vertexId.isNull())
                vertex = vertices->entity();
            else if (ktdbOpenObjectAs(vertexId, vertex, KtDb::kForRead) != Tavo::eOk)
                vertex = nullptr;
            const KtDb2dVertex *v = KtDb2dVertex::cast(vertex);
            if (v) {
                const double bulge = v->bulge();
                // A bulge is the tangent of a quarter of the arc's included angle, so 0 is a
                // straight segment. The tolerance accepts rounding noise of either sign.
                straight = -1e-6 <= bulge && bulge <= 1e-6;
            }
            // A vertex opened by id must be closed again. One taken straight from the iterator was
            // not opened here and must not be closed.
            if (vertex && !vertexId.isNull())
                (void)vertex->close();
            if (!v)
                continue;
            delete vertices;
            return straight;
        }
        delete vertices;
        return false;
    }
    if (const KtDbPolyline *light = KtDbPolyline::cast(entity)) {
        if (gsMarker <= 0)
            return false;
        // Markers count from 1 and segments from 0, so marker 1 asks for segment 0.
        return light->segType(unsigned(gsMarker - 1)) == KtDbPolyline::kLine;
    }
    if (KtDbLeader::cast(entity))
        return true;
    return false;
}

// Multiplies the transforms of the containers on the path into matrix, outermost first. For a path
// A, B the result is matrix * A * B, so a point in B's coordinates goes through B first and then
// through A. On false some transforms may already have been multiplied in, so the matrix should
// not be used as a complete result.
bool ktdbGetModelToWorldTransform(const PvVector<KtDbObjectId> &path, KtGeMatrix3d &matrix,
                                  bool attributeOwnPlace)
{
    // The transforms go onto the caller's matrix, which may already place the path.
    int count = path.length();
    // An attribute is already placed in the space that holds its block reference, so neither its
    // own transform nor that of the reference may be applied. With the path A, B, attribute the
    // count drops from 3 to 1 and A alone is used. The test for more than one element keeps the
    // count from going below zero.
    if (attributeOwnPlace && count > 1) {
        KtDbEntity *last = nullptr;
        if (ktdbOpenObjectAs(path[count - 1], last, KtDb::kForRead) != Tavo::eOk || !last)
            return false;
        if (KtDbAttribute::cast(last))
            count -= 2;
        (void)last->close();
    }
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(path[i], entity, KtDb::kForRead) != Tavo::eOk || !entity)
            return false;
        KtGeMatrix3d xform;
        // The outcome is kept in a flag so that the entity is closed before the loop is left.
        const bool compound = entity->getCompoundObjectTransform(xform) == Tavo::eOk;
        (void)entity->close();
        // The first entity without a compound transform ends the chain. That is the normal end of
        // a path and not a failure.
        if (!compound)
            break;
        matrix = matrix * xform;
    }
    return true;
}

// ---- The engine ------------------------------------------------------------------------------

ITavoOSnapManager::~ITavoOSnapManager() = default;

TavoOSnapManager::TavoOSnapManager()
{
    // The manager starts with its own interrupter, so setInterrupted works before a caller has
    // installed another one.
    m_interrupter = &m_ownInterrupter;
    // The table points at marks that are members of this object, so nothing is to be deleted
    // through it. The deferred modes share the marks of the plain perpendicular and tangent modes,
    // and a change of size to one shows in both.
    m_marks[TavoOSnapMode::kNone] = &m_noneMark;
    m_marks[TavoOSnapMode::kEnd] = &m_endMark;
    m_marks[TavoOSnapMode::kMid] = &m_midMark;
    m_marks[TavoOSnapMode::kCenter] = &m_cenMark;
    m_marks[TavoOSnapMode::kNode] = &m_nodeMark;
    m_marks[TavoOSnapMode::kQuadrant] = &m_quadMark;
    m_marks[TavoOSnapMode::kIntersection] = &m_intMark;
    m_marks[TavoOSnapMode::kInsertion] = &m_insMark;
    m_marks[TavoOSnapMode::kPerpendicular] = &m_perpMark;
    m_marks[TavoOSnapMode::kTangent] = &m_tanMark;
    m_marks[TavoOSnapMode::kNearest] = &m_nearMark;
    m_marks[TavoOSnapMode::kParallel] = &m_exParMark;
    m_marks[TavoOSnapMode::kDeferredPerpendicular] = &m_perpMark;
    m_marks[TavoOSnapMode::kDeferredTangent] = &m_tanMark;
}

TavoOSnapManager::~TavoOSnapManager()
{
    m_centerList.clearList();
}

// mode is an index into the table and not a bit of the mode word. An index beyond the table gives
// null, which callers must check.
TavoOSnapMarkDrawable *TavoOSnapManager::markOfMode(unsigned mode) const
{
    return mode < 17 ? m_marks[mode] : nullptr;
}

TavoOSnapManager *tavoGetOSnapManager()
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->osnapManager() : nullptr;
}

// Returns the former state so that a caller can switch snapping for a while and then restore it.
bool TavoOSnapManager::setOsnapOn(bool on)
{
    const bool previous = m_osnapOn;
    m_osnapOn = on;
    return previous;
}

void TavoOSnapManager::applySysOsMode()
{
    // An unreadable OSMODE counts as 0, no modes. The detour through uint16_t keeps a negative
    // short from filling the upper bits: -1 becomes 0xFFFF and, after the mask, 0x7FFF.
    const short osmode = osnapShortVar(L"OSMODE", 0);
    // OSMODE's bits stop below the engine's own deferred bits.
    unsigned word = unsigned(std::uint16_t(osmode)) & 0x7FFFu;
    // _objectSnap asks for perpendicular points proper when there is a last point and for the
    // deferred kind when there is none. Without the added bits, a user who chose Perpendicular
    // would be offered nothing for the first point of a command.
    if (word & TavoOSnapBit::kPerpendicular)
        word |= TavoOSnapBit::kDeferredPerpendicular;
    if (word & TavoOSnapBit::kTangent)
        word |= TavoOSnapBit::kDeferredTangent;
    m_context.input.modeWord = word;
}

// The pointer is borrowed, so the interrupter has to outlive its use here. Null is allowed and
// means that nobody is polled; the former one is returned for restoring.
ITavoProcInterrupter *TavoOSnapManager::setInterrupter(ITavoProcInterrupter *interrupter)
{
    ITavoProcInterrupter *previous = m_interrupter;
    m_interrupter = interrupter;
    return previous;
}

// continueOsnapProc sets m_interrupted but does not clear it. Passing false here clears both that
// flag and the latch of the manager's own interrupter; clearing one alone could leave the next
// search stopped.
void TavoOSnapManager::setInterrupted(bool interrupted)
{
    m_interrupted = interrupted;
    m_ownInterrupter.setLatched(interrupted);
}

// The one test for going on that the search uses between its steps. It is const but may set
// m_interrupted.
bool TavoOSnapManager::continueOsnapProc() const
{
    if (m_interrupted)
        return false;
    if (!m_interrupter)
        return true;
    const int answer = m_interrupter->procControllerCall();
    // Any answer but 0 means stop. It is latched so that the callers further up, which ask again
    // while unwinding, get the same answer without another poll.
    if (answer != 0)
        m_interrupted = true;
    return answer == 0;
}

// A null entityId is what drawOsnapMark takes as no snap, so resetting the ids is enough to stop
// the mark. Point and mode keep their old values and mean nothing until the next result.
void TavoOSnapManager::clearLastOSnapOutput()
{
    m_context.output.entityId = KtDbObjectId::kNull;
    m_context.output.subEntityId = KtDbObjectId::kNull;
}

// Forgets the remembered centres; the input settings and the last result stay.
void TavoOSnapManager::clearOsnapContext()
{
    m_centerList.clearList();
}

bool TavoOSnapManager::setUseDefOsnapPoint(bool use)
{
    const bool previous = m_useDefPoint;
    m_useDefPoint = use;
    return previous;
}

bool TavoOSnapManager::setRecordDefOsnapResult(bool record)
{
    const bool previous = m_recordDefResult;
    m_recordDefResult = record;
    return previous;
}

// A mode without a mark, negative ones included, gets size 6.
int TavoOSnapManager::snapMarkSizeByMode(int mode) const
{
    const TavoOSnapMarkDrawable *mark = mode >= 0 ? markOfMode(unsigned(mode)) : nullptr;
    return mark ? mark->size() : 6;
}

// Draws a cross at each remembered centre and then the mark of the current snap point. Bit 0x1 of
// AUTOSNAP switches both.
void TavoOSnapManager::drawOsnapMark(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!view || !graphics || !(tavoGetUserPreference().AUTOSNAP & 0x1))
        return;
    const TavoViewport *viewport = osnapViewportOf(view);
    const ITavoGsView *target = graphics->shortTermView(view);

    // Remembered centres keep the cross's own size and thickness.
    for (int i = 0; i < m_centerList.length(); ++i) {
        const PvOsnapCenterPtData *entry = m_centerList.at(i);
        if (!entry)
            continue;
        // Centres are stored in world coordinates, whereas marks are placed in user coordinates.
        m_cenXMark.setPosition(viewport ? viewport->wcs2ucs(entry->point) : entry->point);
        m_cenXMark.setView(target);
        (void)graphics->drawShortTermDrawable(view, &m_cenXMark);
    }
    // One drawable serves all the crosses, so its view is set for the drawing and dropped
    // afterwards; otherwise it would hold on to a view that may be gone by the next call.
    m_cenXMark.setView(nullptr);

    if (m_context.output.entityId.isNull())
        return;
    TavoOSnapMarkDrawable *mark = markOfMode(m_context.output.mode);
    if (!mark)
        return;
    const TavoUserPreference &preference = tavoGetUserPreference();
    // The geometry is rebuilt when the preferences have changed since the last drawing, not on
    // each cursor move.
    if (mark->size() != preference.markerSize || mark->thickness() != preference.markerThickness) {
        mark->setSize(preference.markerSize);
        mark->setThickness(preference.markerThickness);
        mark->generate();
    }
    mark->setPosition(m_context.output.pointUcs);
    mark->setView(target);
    (void)graphics->drawShortTermDrawable(view, mark);
    mark->setView(nullptr);
}

// Collects what lies under the aperture and then looks for the best point on it. True means that
// the search ran through, not that a point was found; false covers snapping switched off, a failed
// selection and an interruption.
bool TavoOSnapManager::doObjectSnap(KtGsView *view, const KtGePoint3d &cursor)
{
    if (tavoGetUserPreference().AUTOSNAP == 0)
        return false;
    TavoSelectSet set;
    set.setUnique(false);
    if (!snapSelect(view, cursor, set))
        return false;
    return snapEntity(view, cursor, set);
}

bool TavoOSnapManager::snapSelect(KtGsView *view, const KtGePoint3d &cursor, TavoSelectSet &set)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return false;
    // The same half side as in the box and policy code, so that what is selected matches what is
    // later judged to be in the aperture.
    const double h = tavoOsnapApertureHalf();
    const KtGeMatrix3d toProjection = graphics->viewScreenMatrix(view).inverse();
    TavoEntSelectParameter parameter;
    parameter.clearPoints();
    parameter.addPoint(toProjection * KtGePoint3d(cursor.x - h, cursor.y - h, 0.0));
    parameter.addPoint(toProjection * KtGePoint3d(cursor.x + h, cursor.y + h, 0.0));
    // A crossing rectangle also picks entities that merely touch the aperture. The sub-entity and
    // nested flags below supply the markers and container paths that _objectSnap works from.
    parameter.selectionType = TavoEntSelectParameter::kKindRectangle;
    parameter.selectionMode = TavoEntSelectParameter::kModeCrossing;
    parameter.flags =
            TavoEntSelectParameter::kSubEntitySelect | TavoEntSelectParameter::kNestedSelect;
    parameter.viewNumber = -1;
    return graphics->selectInViewByParameter(view, parameter, &set, true, m_interrupter);
}

// One search: each selected entity offers its points to the policy, then come remembered centres
// and crossings, and the winner goes to the tracker. False is returned on interruption alone, and
// then m_context.output has not been replaced by a new result.
bool TavoOSnapManager::snapEntity(KtGsView *view, const KtGePoint3d &cursor,
                                  const TavoSelectSet &set)
{
    const unsigned word = m_context.input.modeWord;
    if (set.isEmpty() && (word & TavoOSnapBit::kCenter) && m_centerList.length() == 0)
        return true;
    if (!continueOsnapProc())
        return false;

    TavoBestOSnapPointPolicy policy(this, view, cursor);
    TavoOSnapContext::Output record;

    TavoGraphics *graphics = tavoGetActiveGraphics();
    const TavoViewport *viewport = osnapViewportOf(view);
    const KtGeMatrix3d viewXform = viewport ? viewport->wcs2dcsMtx() : KtGeMatrix3d::kIdentity;
    // The entities are asked in world coordinates, so the cursor is taken back through the view's
    // device matrix.
    const KtGePoint3d pickPoint =
            graphics ? graphics->viewWorldToDeviceMatrix(view).inverse() * cursor : cursor;

    KtEdImpInputPointManager *points = ktedInputPointManagerOf(GetTavoAppCtxActiveKtApDocument());
    bool recording = false;
    if (points) {
        KtEdInputPointDescription &description = points->description();
        // The lists of the previous point are emptied even when nobody listens now, so a filter or
        // monitor added later does not find old entities in them.
        description.apertureEntities.setLogicalLength(0);
        description.nestedApertureEntities.setLogicalLength(0);
        description.apertureGsMarkers.setLogicalLength(0);
        recording = points->hasPointFilterOrMonitors();
    }

    TavoSelectSet &entries = const_cast<TavoSelectSet &>(set);
    for (std::int32_t i = 0; i < entries.length(); ++i) {
        TavoSelectSet::Iterator it = entries.iteratorAt(i);
        const selected_entity *entry = it.get();
        if (!entry)
            continue;
        record.entityId = entry->mainId;
        record.subEntityId = entry->subentId;
        record.gsMarker = int(it.gsMarker());
        if (it.isNestedEnt()) {
            PvVector<KtDbObjectId> path;
            (void)it.getFilteredNestedFullPath(path);
            record.path = path;
        } else {
            // The record is reused for all entries. A path left over from a nested pick would make
            // _objectSnap open the wrong entity, as it prefers the path to entityId.
            record.path.setLogicalLength(0);
        }
        if (recording) {
            KtEdInputPointDescription &description = points->description();
            // The three lists run in parallel: the same index in each belongs to one pick, so an
            // entry has to be appended to all of them.
            description.apertureEntities.append(entry->mainId);
            description.apertureGsMarkers.append(it.gsMarker());
            KtArray<KtDbObjectId> one;
            one.append(entry->mainId);
            description.nestedApertureEntities.append(one);
        }
        // Without modes, or with entities excluded, the entry is still recorded above but is not
        // asked for points.
        if (word != 0 && !(word & TavoOSnapBit::kNoEntities)) {
            if (!_objectSnap(policy, record, viewXform, pickPoint))
                return false;
        }
    }

    // Comes after the loop because _objectSnap adds centres to the list as it goes; this way the
    // centres just found are offered along with the older ones.
    if (word & TavoOSnapBit::kCenter)
        (void)_centerSnap(view, cursor, policy);
    // True when the intersection bit is set and the one excluding entities is clear; a single
    // masked comparison tests both.
    if ((word & (TavoOSnapBit::kNoEntities | TavoOSnapBit::kIntersection))
        == TavoOSnapBit::kIntersection)
        (void)_crossSnap(view, cursor, set, policy);

    // Called even if no candidate was found, so that the tracker also learns of a cursor position
    // without a snap point.
    trackingHandOff(view, cursor, policy, viewport);
    return true;
}

void TavoOSnapManager::trackingHandOff(KtGsView *view, const KtGePoint3d &cursor,
                                       TavoBestOSnapPointPolicy &policy,
                                       const TavoViewport *viewport)
{
    const TavoOSnapContext::Input &input = m_context.input;
    TavoGraphics *graphics = tavoGetActiveGraphics();
    TavoAutoSnapManager *tracking = graphics ? graphics->autoSnapManager() : nullptr;

    // A nearest point of a straight entity off the aperture is a parallel candidate unless
    // that entity already carries a parallel tracking point.
    if (!policy.isEmpty()) {
        // best is a reference into the policy, so a change of mode made here is carried into the
        // output below.
        TavoOSnapContext::Output &best = policy.best();
        if (best.mode == TavoOSnapMode::kNearest && !best.inAperture && input.hasLastPoint
            && (input.modeWord & TavoOSnapBit::kParallel) && osnapIsLinearClass(best.entityClass)
            && tracking) {
            PvTrackIdPath path = best.path;
            // An entity picked directly has no container path, while the tracker looks entities up
            // by path; a path of one id stands for it.
            if (path.isEmpty())
                path.push_back(best.entityId);
            // -1 means that no parallel tracking point exists for this path yet.
            if (tracking->findParallTrackPtFromPath(path) == -1)
                best.mode = TavoOSnapMode::kParallel;
        }
    }

    TavoOsnapTrackHandOff pass;
    (void)tavoOsnapApertureInProjection(view, cursor, pass.boxMin, pass.boxMax);
    pass.modeWord = input.modeWord;
    pass.hasLastPoint = input.hasLastPoint;
    if (!policy.isEmpty()) {
        // Replaced when there is a candidate and otherwise left alone, so an older result stays
        // until clearLastOSnapOutput resets its ids.
        m_context.output = policy.best();
        TavoOSnapContext::Output &out = m_context.output;
        out.pointUcs = viewport ? viewport->wcs2ucs(std::as_const(out.point)) : out.point;
        // A nonzero OSNAPZ puts the user point on the current elevation: (1, 2, 7) at elevation 0
        // becomes (1, 2, 0). The world point in out.point keeps its height.
        if (viewport && osnapShortVar(L"OSNAPZ", 0) != 0)
            out.pointUcs.z = viewport->elevation();
        // Points into m_context and not into the policy, which ends with the search. The fields of
        // out must be final before the tracker is called.
        pass.best = &out;
        pass.path = out.path;
        pass.bestStrong = !TavoOSnapMode::isWeak(out.mode);
        pass.bestLinear = osnapIsLinearClass(out.entityClass);
    }
    if (tracking) {
        const ITavoViewport *trackViewport = viewport;
        // Stands in when there is no viewport. It is a local object that exists for the length of
        // this call.
        ITavoViewport identity;
        tracking->acquireOsnapTrackPoint(trackViewport ? trackViewport : &identity, pass);
    }
}

// Walks from the outermost container inwards and returns the first entity that is neither a block
// reference nor a dimension. For the path reference, line it closes the reference and returns the
// line. The result is open for reading and the caller must close it. Null comes back for an empty
// path, a null id, a failed open or a path of containers alone.
KtDbEntity *TavoOSnapManager::getMainEntityFromPath(const PvVector<KtDbObjectId> &path)
{
    for (int i = 0; i < path.length(); ++i) {
        if (path[i].isNull())
            return nullptr;
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(path[i], entity, KtDb::kForRead) != Tavo::eOk || !entity)
            return nullptr;
        if (KtDbBlockReference::cast(entity) || KtDbDimension::cast(entity)) {
            (void)entity->close();
            continue;
        }
        return entity;
    }
    return nullptr;
}

// Asks one picked entity for points in each mode of the mode word. The order matters: the strong
// modes come first, because the weak ones at the end are skipped once a strong point lies in the
// aperture. False means interrupted; an entity that cannot be opened gives true, so the search
// goes on to the next entry.
bool TavoOSnapManager::_objectSnap(TavoBestOSnapPointPolicy &policy,
                                   TavoOSnapContext::Output &record, const KtGeMatrix3d &viewXform,
                                   const KtGePoint3d &pickPoint)
{
    // The entity to ask: the innermost one of a nested pick, in world coordinates through the
    // transform of its containers.
    KtDbEntity *entity = nullptr;
    bool nested = false;
    KtGeMatrix3d toWorld = KtGeMatrix3d::kIdentity;
    KtGePoint3d pick = pickPoint;
    if (!record.path.isEmpty()) {
        entity = getMainEntityFromPath(record.path);
        if (!entity)
            return true;
        const KtDbObjectId top = record.path[0];
        // An attribute owned by the outermost reference is already in world coordinates, so it is
        // asked like an entity picked directly.
        const bool ownAttribute = KtDbAttribute::cast(entity) && entity->ownerId() == top;
        if (!ownAttribute) {
            (void)ktdbGetModelToWorldTransform(record.path, toWorld, true);
            // The entity computes in its own coordinates, so the pick point is moved into its
            // block; the points it returns are moved back with toWorld.
            pick = toWorld.inverse() * pickPoint;
            nested = true;
        }
    } else if (ktdbOpenObjectAs(record.entityId, entity, KtDb::kForRead) != Tavo::eOk || !entity) {
        return true;
    }

    record.entityClass = entity->isA();
    // In these polylines and meshes the picked part is known by its sub-entity id, but
    // getOsnapPoints wants a marker, so the marker is looked up from the id.
    if (record.entityClass == KtDb2dPolyline::desc()) {
        const auto *imp =
                static_cast<const KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(entity));
        if (imp)
            record.gsMarker = imp->getGsMarkerBySubEnt(record.subEntityId);
    } else if (record.entityClass == KtDb3dPolyline::desc()) {
        const auto *imp =
                static_cast<const KtDb3dPolylineImp *>(KtDbSystemInternals::getImpObject(entity));
        if (imp)
            record.gsMarker = imp->getGsMarkerBySubEnt(record.subEntityId);
    } else if (record.entityClass == KtDbPolyFaceMesh::desc()) {
        const auto *imp =
                static_cast<const KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(entity));
        if (imp)
            record.gsMarker = int(imp->getGsMarkerBySubEnt(record.subEntityId));
    } else if (record.entityClass == KtDbPolygonMesh::desc()) {
        const auto *imp =
                static_cast<const KtDbPolygonMeshImp *>(KtDbSystemInternals::getImpObject(entity));
        if (imp)
            record.gsMarker = int(imp->getGsMarkerBySubEnt(record.subEntityId));
    }

    const unsigned word = m_context.input.modeWord;
    // A mode that was not asked for counts as success, which lets the calls below be chained with
    // ||; the chain ends at the first interruption.
    auto query = [&](unsigned bit, unsigned mode, const KtDbEntity *target, bool *found) {
        if (!(word & bit))
            return true;
        record.mode = mode;
        return _objectSnap(policy, record, target, viewXform, pick, nested, toWorld, found);
    };
    // The entity stays open during all queries, so each exit on interruption has to close it
    // through here.
    auto fail = [&]() {
        (void)entity->close();
        return false;
    };

    if (!query(TavoOSnapBit::kEnd, TavoOSnapMode::kEnd, entity, nullptr)
        || !query(TavoOSnapBit::kMid, TavoOSnapMode::kMid, entity, nullptr))
        return fail();

    bool found = false;
    if (!query(TavoOSnapBit::kCenter, TavoOSnapMode::kCenter, entity, &found))
        return fail();
    // The last centre offered is in the record.
    if (found && !_addNewCenterSnapPoint(record, nullptr))
        return fail();

    if (word & TavoOSnapBit::kNode) {
        // A node of an entity inside a dimension's block belongs to the dimension.
        KtDbEntity *dimension = nullptr;
        // The last but one element of the path is the direct container of the picked entity.
        const int n = record.path.length();
        if (n >= 2
            && (ktdbOpenObjectAs(record.path[n - 2], dimension, KtDb::kForRead) != Tavo::eOk
                || !KtDbDimension::cast(dimension))) {
            // The object may have been opened and turned out not to be a dimension. It is closed
            // then, and the entity itself is asked.
            if (dimension)
                (void)dimension->close();
            dimension = nullptr;
        }
        const bool ok = query(TavoOSnapBit::kNode, TavoOSnapMode::kNode,
                              dimension ? dimension : entity, nullptr);
        if (dimension)
            (void)dimension->close();
        if (!ok)
            return fail();
    }

    if (!query(TavoOSnapBit::kQuadrant, TavoOSnapMode::kQuadrant, entity, nullptr))
        return fail();

    if (word & TavoOSnapBit::kInsertion) {
        found = false;
        if (!query(TavoOSnapBit::kInsertion, TavoOSnapMode::kInsertion, entity, &found))
            return fail();
        // A line inside a block, for example, has no insertion point of its own. The position of
        // the outermost reference is offered in its place, which lets a user snap to a block's
        // insertion point by pointing at any part of it.
        if (!found && !record.path.isEmpty() && !record.path[0].isNull()) {
            KtDbBlockReference *reference = nullptr;
            if (ktdbOpenObjectAs(record.path[0], reference, KtDb::kForRead) == Tavo::eOk
                && reference) {
                if (!KtDbBlockReference::cast(entity)) {
                    record.mode = TavoOSnapMode::kInsertion;
                    record.point = reference->position();
                    policy.addNewSnapPoint(record);
                }
                (void)reference->close();
            }
        }
    }

    // Perpendicular and tangent points proper need a point to start from. Without one the deferred
    // variants are asked, which leave the exact point open until later.
    if (m_context.input.hasLastPoint) {
        if (!query(TavoOSnapBit::kPerpendicular, TavoOSnapMode::kPerpendicular, entity, nullptr)
            || !query(TavoOSnapBit::kTangent, TavoOSnapMode::kTangent, entity, nullptr)
            || !query(TavoOSnapBit::kDeferredTangent, TavoOSnapMode::kDeferredTangent, entity,
                      nullptr))
            return fail();
    } else {
        if (!query(TavoOSnapBit::kDeferredPerpendicular, TavoOSnapMode::kDeferredPerpendicular,
                   entity, nullptr)
            || !query(TavoOSnapBit::kDeferredTangent, TavoOSnapMode::kDeferredTangent, entity,
                      nullptr))
            return fail();
    }

    // addNewSnapPoint turns weak modes away once a strong point lies in the aperture, so asking
    // the entity for them would be wasted work.
    if (!policy.hasStrongBestInAperture()) {
        if (!query(TavoOSnapBit::kNearest, TavoOSnapMode::kNearest, entity, nullptr))
            return fail();
        // Parallel makes sense for something straight; for a polyline the marker tells which
        // segment is judged.
        if (m_context.input.hasLastPoint && (word & TavoOSnapBit::kParallel)
            && _isLinearObj(nullptr, entity, record.gsMarker > 0 ? record.gsMarker : 0)) {
            if (!query(TavoOSnapBit::kParallel, TavoOSnapMode::kParallel, entity, nullptr))
                return fail();
        }
        // Extension is answered from the end points too, so it is left out when End has already
        // asked for them.
        if ((word & (TavoOSnapBit::kExtension | TavoOSnapBit::kEnd)) == TavoOSnapBit::kExtension) {
            if (!query(TavoOSnapBit::kExtension, TavoOSnapMode::kExtension, entity, nullptr))
                return fail();
        }
    }
    (void)entity->close();
    return true;
}

// Asks one entity for the points of the mode in record.mode and passes them to the policy in world
// coordinates. An error from the entity counts as no points; false is returned on interruption
// alone.
bool TavoOSnapManager::_objectSnap(TavoBestOSnapPointPolicy &policy,
                                   TavoOSnapContext::Output &record, const KtDbEntity *entity,
                                   const KtGeMatrix3d &viewXform, const KtGePoint3d &pickPoint,
                                   bool nested, const KtGeMatrix3d &toWorld, bool *found)
{
    if (found)
        *found = false;
    if (!continueOsnapProc())
        return false;
    if (!entity)
        return true;

    const unsigned asked = record.mode;
    // Some modes have no query of their own: parallel and the deferred ones start from the nearest
    // point and extension from the end points. The candidates still carry the mode asked for, as
    // the policy ranks by it.
    unsigned queried = asked;
    if (asked == TavoOSnapMode::kParallel || asked == TavoOSnapMode::kDeferredPerpendicular
        || asked == TavoOSnapMode::kDeferredTangent)
        queried = TavoOSnapMode::kNearest;
    else if (asked == TavoOSnapMode::kExtension)
        queried = TavoOSnapMode::kEnd;

    const KtGePoint3d documentLast = osnapDocumentLastPoint();
    const unsigned options = m_context.input.options;
    if (asked == TavoOSnapMode::kDeferredTangent
        || asked == TavoOSnapMode::kDeferredPerpendicular) {
        const bool tangent = asked == TavoOSnapMode::kDeferredTangent;
        // Each deferred mode has two option bits, one admitting straight entities and one keeping
        // the point deferred. With options 0 a line is skipped and a spline is asked for real
        // tangent points from the document's last point. With options 0x4 a tangent on a spline is
        // still computed, whereas on a class that is neither spline nor ellipse the nearest point
        // is used.
        const unsigned allowLinear = tangent ? 0x1u : 0x2u;
        const unsigned deferAlways = tangent ? 0x4u : 0x8u;
        // Marker 0 means that a 2D or lightweight polyline is not judged by its segment here and
        // passes as not straight.
        if (!(options & allowLinear) && _isLinearObj(record.entityClass, entity, 0))
            return true;
        const bool curved = record.entityClass == KtDbSpline::desc()
                            || record.entityClass == KtDbEllipse::desc();
        if (curved || !(options & (allowLinear | deferAlways))) {
            queried = tangent ? TavoOSnapMode::kTangent : TavoOSnapMode::kPerpendicular;
            // This changes the shared input, so later queries of the search read the same last
            // point.
            m_context.input.lastPoint = documentLast;
        }
        record.deferred = true;
    }

    KtGePoint3d lastPoint = m_context.input.lastPoint;
    KtGeMatrix3d xform = viewXform;
    if (nested) {
        // A local copy is converted, because the shared last point has to stay in world
        // coordinates for the next entity.
        lastPoint = toWorld.inverse() * lastPoint;
        // Read from right to left: entity to world, then world to view.
        xform = viewXform * toWorld;
    }

    KtArray<KtGePoint3d> points;
    KtArray<int> geomIds;
    const std::intptr_t marker = record.gsMarker > 0 ? record.gsMarker : 0;
    const Tavo::ErrorStatus status = entity->getOsnapPoints(
            KtDb::OsnapMode(queried), marker, pickPoint, lastPoint, xform, points, geomIds);
    if (status == Tavo::eOk) {
        record.mode = asked;
        if (found && points.length() > 0)
            *found = true;
        for (int i = 0; i < int(points.length()); ++i) {
            // The record keeps the last point after the loop, and the centre step of the caller
            // relies on that.
            record.point = nested ? toWorld * points[i] : points[i];
            policy.addNewSnapPoint(record);
        }
    }
    // The record is shared with the following queries, whose points must not be marked as
    // deferred.
    record.deferred = false;
    return continueOsnapProc();
}

// Pulls the cursor position x, y onto the snap point when it is within half a mark of it;
// otherwise both stay unchanged. With a mark of size 6 and the point at 100.4, x from 97 to 103 is
// caught and becomes 100.
void TavoOSnapManager::snapMagnetic(KtGsView *view, unsigned mode, int &x, int &y,
                                    const KtGePoint3d &pointUcs, bool) const
{
    const TavoViewport *viewport = osnapViewportOf(view);
    const KtGePoint3d s = viewport ? viewport->ucs2scs(pointUcs) : pointUcs;
    double h = 3.0;
    if (const TavoOSnapMarkDrawable *mark = markOfMode(mode))
        h = mark->size() / 2.0;
    // A mark of size 0 would leave almost no area to catch the cursor, so one unit is used.
    if (h <= 0.0)
        h = 1.0;
    // The limits stay doubles and are clamped to the int range, so a point far off the screen
    // cannot overflow a conversion.
    auto low = [](double v) {
        const double t = std::trunc(v);
        return t < -2147483648.0 ? -2147483648.0 : t;
    };
    auto high = [](double v) {
        const double r = std::round(v);
        return r > 2147483647.0 ? 2147483647.0 : r;
    };
    if (double(x) < low(s.x - h) || double(x) > high(s.x + h) || double(y) < low(s.y - h)
        || double(y) > high(s.y + h))
        return;
    if (!(tavoGetUserPreference().AUTOSNAP & 0x4))
        return;
    x = int(std::trunc(s.x));
    y = int(std::trunc(s.y));
}

// ---- The best snap point choice ---------------------------------------------------------------

TavoBestOSnapPointPolicy::TavoBestOSnapPointPolicy(TavoOSnapManager *manager, KtGsView *view,
                                                   const KtGePoint3d &cursor)
    : m_view(view), m_cursor(cursor), m_manager(manager), m_viewport(osnapViewportOf(view))
{
    const double h = tavoOsnapApertureHalf();
    m_apertureMin.set(cursor.x - h, cursor.y - h, 0.0);
    m_apertureMax.set(cursor.x + h, cursor.y + h, 0.0);
    // Candidates are compared in display coordinates, so the cursor and the aperture are brought
    // there once, up front. Without a viewport the candidates stay untransformed too.
    if (m_viewport) {
        const KtGeMatrix3d &toDisplay = m_viewport->scs2dcsGrMtx().m_matrix;
        m_cursor = toDisplay * m_cursor;
        m_apertureMin = toDisplay * m_apertureMin;
        m_apertureMax = toDisplay * m_apertureMax;
    }
    osnapOrderBox(m_apertureMin, m_apertureMax);
}

bool TavoBestOSnapPointPolicy::hasStrongBestInAperture() const
{
    // The emptiness test comes first because the fields of m_best mean nothing before a candidate
    // has been stored.
    return !isEmpty() && m_best->inAperture && !TavoOSnapMode::isWeak(m_best->mode);
}

void TavoBestOSnapPointPolicy::store(const TavoOSnapContext::Output &candidate,
                                     const KtGePoint3d &display, double distance)
{
    *m_best = candidate;
    // These three fields are worked out from the display point and must be written after the copy,
    // which would overwrite them with the candidate's own values.
    m_best->distance = distance;
    m_best->depth = std::fabs(display.z);
    m_best->inAperture = _isPointInApBox(display, m_apertureMin, m_apertureMax);
}

// Keeps a single winner while candidates arrive one by one. The kind of mode decides first, and
// distance decides between candidates that no rule on modes separates, so the outcome can depend
// on the order of the calls.
void TavoBestOSnapPointPolicy::addNewSnapPoint(const TavoOSnapContext::Output &candidate)
{
    const unsigned m = candidate.mode;
    const bool weak = TavoOSnapMode::isWeak(m);
    if (weak && hasStrongBestInAperture())
        return;

    const KtGePoint3d p = m_viewport ? m_viewport->wcs2dcs(candidate.point) : candidate.point;
    const double dx = p.x - m_cursor.x;
    const double dy = p.y - m_cursor.y;
    const double d = std::sqrt(dx * dx + dy * dy);

    // The first candidate is taken even if it lies outside the aperture; its inAperture flag then
    // lets later candidates and the tracker tell.
    if (isEmpty()) {
        store(candidate, p, d);
        return;
    }

    const unsigned b = m_best->mode;
    // Extension is weak against a strong point in the aperture but may still displace another weak
    // one.
    const bool soft = weak && m != TavoOSnapMode::kExtension;
    bool replace = false;
    if (!soft && TavoOSnapMode::isWeak(b)) {
        // Against a weak best the distance does not count, but being in the aperture does: an end
        // point 4 units away beats a nearest point 0.1 away if it is inside, and is dropped if it
        // is not.
        if (!_isPointInApBox(p, m_apertureMin, m_apertureMax))
            return;
        replace = true;
    } else if ((b == TavoOSnapMode::kCenter || b == TavoOSnapMode::kQuadrant)
               && (m == TavoOSnapMode::kDeferredPerpendicular
                   || m == TavoOSnapMode::kDeferredTangent)) {
        // A centre or quadrant is an exact point and is not given up for a deferred one, however
        // close that is.
        return;
    } else if ((b == TavoOSnapMode::kDeferredPerpendicular || b == TavoOSnapMode::kDeferredTangent)
               && m == TavoOSnapMode::kNearest) {
        // A nearest point that gets this far replaces a deferred one whatever the distances are.
        replace = true;
    } else {
        // The closer point wins; at equal distance the one with the smaller depth does. On a full
        // tie the earlier candidate stays.
        replace = d < m_best->distance || (d == m_best->distance && std::fabs(p.z) < m_best->depth);
    }
    if (!replace)
        return;
    // Swapping the two slots leaves the displaced candidate in m_spare, and the new one overwrites
    // what was there before.
    std::swap(m_best, m_spare);
    store(candidate, p, d);
}
