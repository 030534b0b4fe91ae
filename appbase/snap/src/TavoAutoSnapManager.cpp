// The tracking engine of a drawing view: the result slots, their combination, the acquired
// infos and tracking points, and the pause timer that promotes them.

#include "TavoAutoSnapManager.h"

#include "ITavoProcInterrupter.h"
#include "ITavoViewport.h"
#include "KtGeCurveCurveInt3d.h"
#include "KtGeLine3d.h"
#include "KtGePoint2d.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoNameToRegVarLink.h"
#include "TavoUserPreference.h"
#include "TavoViewport.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

// Points equal in x and y: both differences within this.
constexpr double kAutoSnapXyTol = 1e-10;

// Leaves z out of the comparison, so two points stacked at different heights count as the same
// point. Both bounds are inclusive, and the tolerance is absolute, so it does not scale with the
// size of the coordinates.
bool autoSnapEqualXy(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return std::fabs(a.x - b.x) <= kAutoSnapXyTol && std::fabs(a.y - b.y) <= kAutoSnapXyTol;
}

// Reads the preference on each call, so a change takes effect at the next test. The bits tested
// here are 8 for polar tracking and 0x10 for alignment points; 0x1F masks the five low bits
// together.
short autoSnapBits()
{
    return tavoGetUserPreference().AUTOSNAP;
}

// Compares by value: first entity, snap point and snap type must agree. Two separate info objects,
// such as an acquired info and the copy held by a tracking point, can therefore match.
bool autoSnapInfoMatches(const PvTrackOsnapInfo &info, const KtDbObjectId &id,
                         const KtGePoint3d &point, int type)
{
    return info.getFirstEntId() == id && info.getOsnapPoint().isEqualTo(point)
           && info.getOsnapType() == type;
}

// The entity an output names for the acquired list: the snapped entity, or the nested entity
// the pass records as sub-entity.
bool autoSnapOutputEntity(const PvTrackOsnapInfo &info, const TavoOSnapContext::Output &output)
{
    const KtDbObjectId &id = info.getFirstEntId();
    return id == output.entityId || (!output.subEntityId.isNull() && id == output.subEntityId);
}

// Returns null only when there is no active graphics or it has no active viewport, so callers need
// a fallback of their own.
const ITavoViewport *autoSnapViewportOf(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return nullptr;
    // A view without a viewport of its own does not end the search; it falls through to the active
    // viewport.
    if (view)
        if (const TavoViewport *viewport = graphics->viewportOfView(view))
            return viewport;
    return graphics->activeTavoViewport();
}

// The matrix from the last entity of path to world coordinates through its block references;
// whether it could be computed.
bool autoSnapModelToWorld(const PvTrackIdPath &path, KtGeMatrix3d &matrix)
{
    matrix = KtGeMatrix3d::kIdentity;
    if (ktdbGetModelToWorldTransform(path, matrix, false))
        return true;
    // Whatever the failed call left in the matrix is replaced by identity, so a caller that
    // ignores the return value still works with a defined matrix.
    matrix = KtGeMatrix3d::kIdentity;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Acquired infos

PvTrackOsnapInfo &PvTrackOsnapInfo::operator=(const PvTrackOsnapInfo &other)
{
    if (this == &other)
        return *this;
    // The receiver keeps its own two markers and its deletion permission across an assignment:
    // they are saved here and written back after the other fields have been copied.
    const int firstMarker = m_firstMarker;
    const int secondMarker = m_secondMarker;
    const bool mayDelete = m_mayDelete;
    m_osnapPoint = other.m_osnapPoint;
    m_osnapPointUcs = other.m_osnapPointUcs;
    m_osnapType = other.m_osnapType;
    m_extType = other.m_extType;
    m_center = other.m_center;
    m_start = other.m_start;
    m_end = other.m_end;
    m_startAngle = other.m_startAngle;
    m_endAngle = other.m_endAngle;
    m_radius = other.m_radius;
    m_minorRadius = other.m_minorRadius;
    m_majorAxis = other.m_majorAxis;
    m_minorAxis = other.m_minorAxis;
    m_firstId = other.m_firstId;
    m_secondId = other.m_secondId;
    m_firstPath = other.m_firstPath;
    m_secondPath = other.m_secondPath;
    m_extFilled = other.m_extFilled;
    m_used = other.m_used;
    m_osnapPointRpp = other.m_osnapPointRpp;
    m_dcsEllipse = other.m_dcsEllipse;
    m_firstMarker = firstMarker;
    m_secondMarker = secondMarker;
    m_mayDelete = mayDelete;
    return *this;
}

// The array base starts empty, so the ClearAll inside the assignment finds nothing to delete and
// the new list fills with its own clones.
PvTrackOsnapInfoList::PvTrackOsnapInfoList(const PvTrackOsnapInfoList &other)
    : KtArray<PvTrackOsnapInfo *>(0, 8)
{
    *this = other;
}

PvTrackOsnapInfoList &PvTrackOsnapInfoList::operator=(const PvTrackOsnapInfoList &other)
{
    // Without this test a self-assignment would empty the source in ClearAll before it is read.
    if (this == &other)
        return *this;
    ClearAll();
    // Clones each info, because the list deletes its elements and two lists must not own the same
    // pointer. Null entries are copied as null, which keeps the indices of both lists aligned.
    for (int i = 0; i < other.length(); ++i)
        append(other[i] ? new PvTrackOsnapInfo(*other[i]) : nullptr);
    return *this;
}

PvTrackOsnapInfoList::~PvTrackOsnapInfoList()
{
    ClearAll();
}

// Takes each pointer off the list before deleting it, so the list never holds a pointer to a
// destroyed info. Null entries need no test, since deleting null does nothing.
void PvTrackOsnapInfoList::ClearAll()
{
    while (length() > 0) {
        PvTrackOsnapInfo *info = last();
        removeLast();
        delete info;
    }
}

void PvTrackOsnapInfoList::DeleteAt(int index)
{
    // An index out of range is ignored, so the -1 of a failed Find can be passed straight in, as
    // AddData does.
    if (index < 0 || index >= length())
        return;
    PvTrackOsnapInfo *info = at(index);
    removeAt(index);
    delete info;
}

// Searches from the newest entry back for an info with the same entity, point and snap type as the
// output. The entity may match as the snapped one or as the nested one.
bool PvTrackOsnapInfoList::Find(const TavoOSnapContext::Output *output) const
{
    if (!output)
        return false;
    for (int i = length() - 1; i >= 0; --i) {
        const PvTrackOsnapInfo *info = at(i);
        if (info && autoSnapOutputEntity(*info, *output)
            && info->getOsnapPoint().isEqualTo(output->point)
            && info->getOsnapType() == int(output->mode))
            return true;
    }
    return false;
}

// Finds an equal info, not the same object, and returns its index or -1. With duplicates the
// newest wins, because the search runs from the end.
int PvTrackOsnapInfoList::Find(const PvTrackOsnapInfo *wanted) const
{
    if (!wanted)
        return -1;
    for (int i = length() - 1; i >= 0; --i) {
        const PvTrackOsnapInfo *info = at(i);
        if (info
            && autoSnapInfoMatches(*info, wanted->getFirstEntId(), wanted->getOsnapPoint(),
                                   wanted->getOsnapType()))
            return i;
    }
    return -1;
}

// Looks for a snap type on the output's entity, without regard to the point. A null output drops
// the entity test too, so the newest info of that type on whatever entity is returned, or -1.
int PvTrackOsnapInfoList::ExistSpecifyType(const TavoOSnapContext::Output *output, int type) const
{
    for (int i = length() - 1; i >= 0; --i) {
        const PvTrackOsnapInfo *info = at(i);
        if (!info || info->getOsnapType() != type)
            continue;
        if (output && !autoSnapOutputEntity(*info, *output))
            continue;
        return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Tracking points

PvAutoSnapTrackData::PvAutoSnapTrackData(const PvAutoSnapTrackData &other)
    : m_point(other.m_point),
      m_pointUcs(other.m_pointUcs),
      m_trackType(other.m_trackType),
      m_curMode(other.m_curMode),
      m_kind(other.m_kind),
      m_focus(other.m_focus),
      m_angle(other.m_angle),
      m_infos(other.m_infos)
{}

PvAutoSnapTrackData &PvAutoSnapTrackData::operator=(const PvAutoSnapTrackData &other)
{
    if (this == &other)
        return *this;
    m_point = other.m_point;
    m_trackType = other.m_trackType;
    m_curMode = other.m_curMode;
    m_angle = other.m_angle;
    // The list assignment clones the infos, so each tracking point owns its own copies.
    m_infos = other.m_infos;
    return *this;
}

PvAutoSnapTrackList::PvAutoSnapTrackList(const PvAutoSnapTrackList &other)
    : KtArray<PvAutoSnapTrackData *>(0, 8)
{
    *this = other;
}

PvAutoSnapTrackList &PvAutoSnapTrackList::operator=(const PvAutoSnapTrackList &other)
{
    if (this == &other)
        return *this;
    ClearAllData();
    // Clones every tracking point along with its infos, since this list deletes what it holds.
    // Null slots stay null.
    for (int i = 0; i < other.length(); ++i)
        append(other[i] ? new PvAutoSnapTrackData(*other[i]) : nullptr);
    return *this;
}

PvAutoSnapTrackList::~PvAutoSnapTrackList()
{
    ClearAllData();
}

void PvAutoSnapTrackList::ClearAllData()
{
    while (length() > 0) {
        PvAutoSnapTrackData *datum = last();
        removeLast();
        delete datum;
    }
}

void PvAutoSnapTrackList::DeleteAt(int index)
{
    if (index < 0 || index >= length())
        return;
    PvAutoSnapTrackData *datum = at(index);
    removeAt(index);
    delete datum;
}

namespace {

// Whether two extension tracking points come from the same segment: an info of each with the
// same start and snap point, or each one's start on the other's snap point.
bool autoSnapSameSegment(const PvAutoSnapTrackData &a, const PvAutoSnapTrackData &b)
{
    // Compares every info of one point with every info of the other; one matching pair is enough.
    // Null infos are passed over, and two points without infos never match.
    const PvTrackOsnapInfoList &ia = a.osnapInfoList();
    const PvTrackOsnapInfoList &ib = b.osnapInfoList();
    for (int i = 0; i < ia.length(); ++i) {
        for (int j = 0; j < ib.length(); ++j) {
            const PvTrackOsnapInfo *p = ia[i];
            const PvTrackOsnapInfo *q = ib[j];
            if (!p || !q)
                continue;
            // The same end of the segment was acquired twice: both start point and snap point
            // agree.
            if (p->getStartPoint().isEqualTo(q->getStartPoint())
                && p->getOsnapPoint().isEqualTo(q->getOsnapPoint()))
                return true;
            // Opposite ends of one segment: with ends A and B, one info has start A and snap point
            // B, the other start B and snap point A.
            if (p->getStartPoint().isEqualTo(q->getOsnapPoint())
                && q->getStartPoint().isEqualTo(p->getOsnapPoint()))
                return true;
        }
    }
    return false;
}

} // namespace

// Takes ownership of the datum only when it returns true; on false the caller still owns it and
// must delete it. False also covers the cases where an existing tracking point was switched off
// instead.
bool PvAutoSnapTrackList::AddData(PvAutoSnapTrackData *datum)
{
    if (!datum)
        return false;
    // A list without an owner falls back to the manager of the active graphics, which may be null;
    // the steps that need a manager are then skipped.
    TavoAutoSnapManager *manager = m_owner ? m_owner : tavoGetAutoOSnapManager();
    // Type 8 marks a purely parallel tracking point. It is looked up by entity path and not by
    // position, because the same entity can be acquired at a different point along it.
    if (manager && datum->getTrackType() == 8 && datum->osnapInfoList().length() > 0
        && datum->osnapInfoList()[0]) {
        PvAutoSnapTrackList &list = manager->context().trackList;
        const int found =
                manager->findParallTrackPtFromPath(datum->osnapInfoList()[0]->getFirstIdPath());
        if (found >= 0 && found < list.length()) {
            // Acquiring the parallel of an entity again switches its tracking point off.
            list.DeleteAt(found);
            return false;
        }
    }
    // Can be taken before the loop because the loop leaves the function right after any deletion,
    // so the length is unchanged when the value is used.
    const bool full = length() >= kMaxData;
    for (int i = 0; i < length(); ++i) {
        PvAutoSnapTrackData *existing = at(i);
        if (!existing)
            continue;
        if (autoSnapEqualXy(existing->getTrackPoint(), datum->getTrackPoint())) {
            // Resting on a tracking point again switches it off.
            DeleteAt(i);
            return false;
        }
        // The new point must be an extension and nothing else (type exactly 2), while the existing
        // one may carry further bits, for example 6 for extension plus alignment. A match refuses
        // the new point and keeps the existing one.
        if (datum->getTrackType() == 2 && (existing->getTrackType() & 2) != 0
            && autoSnapSameSegment(*existing, *datum))
            return false;
    }
    // The list works as a queue: index 0 is the oldest entry and makes room for the new one, so
    // the length stays within kMaxData.
    if (full && length() > 0) {
        PvAutoSnapTrackData *oldest = at(0);
        removeAt(0);
        // The acquired info of the point pushed out goes too, so that it can be acquired again.
        if (oldest && manager && oldest->osnapInfoList().length() > 0) {
            // The tracking point holds a copy of the acquired info, so the original is found by
            // value. This must run before oldest is deleted, since the search reads its info. If
            // nothing matches, DeleteAt ignores the -1.
            PvTrackOsnapInfoList &acquired = manager->context().acquiredInfos;
            acquired.DeleteAt(acquired.Find(oldest->osnapInfoList()[0]));
        }
        delete oldest;
    }
    append(datum);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The engine

ITavoAutoSnapManager::~ITavoAutoSnapManager() = default;

TavoAutoSnapManager::TavoAutoSnapManager() : m_interrupter(&m_ownInterrupter)
{
    // Ties the list to this manager, so AddData works on this manager's acquired infos even while
    // another view is active.
    m_context.trackList.m_owner = this;
}

TavoAutoSnapManager::~TavoAutoSnapManager() = default;

TavoAutoSnapManager *tavoGetAutoOSnapManager()
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->autoSnapManager() : nullptr;
}

// Matches by how deep the path is. A one-element path is compared with the info's first entity
// alone; a longer one must equal the info's whole path, element by element. An empty path matches
// nothing.
bool tavoTrackPathMatches(const PvTrackIdPath &path, const PvTrackOsnapInfo &info)
{
    if (path.isEmpty())
        return false;
    if (path.length() == 1)
        return info.getFirstEntId() == path[0];
    const PvTrackIdPath &other = info.getFirstIdPath();
    if (other.length() != path.length())
        return false;
    // Both arrays share one buffer, so their elements are equal without comparing them.
    if (other.asArrayPtr() == path.asArrayPtr())
        return true;
    for (int i = 0; i < path.length(); ++i)
        if (!(other[i] == path[i]))
            return false;
    return true;
}

// Bit 1 asks for extension and bit 2 for parallel when infos are promoted. Bits accumulate over
// several passes until they are removed or cleared.
void TavoAutoSnapManager::addProcFlag(int bits)
{
    m_procFlags |= unsigned(bits);
}

// Returns the masked bits themselves, so a mask of 3 answers whether either request is pending and
// the result should be compared with 0, not with 1.
int TavoAutoSnapManager::queryProcFlag(int mask)
{
    return int(m_procFlags & unsigned(mask));
}

void TavoAutoSnapManager::removeProcFlag(int bits)
{
    m_procFlags &= ~unsigned(bits);
}

void TavoAutoSnapManager::clearAllProcFlag()
{
    m_procFlags = 0;
}

// Hands back the previous interrupter so that the caller can restore it. The manager keeps the
// plain pointer without owning it, so the object has to outlive its use here. Null turns polling
// off.
ITavoProcInterrupter *TavoAutoSnapManager::setInterrupter(ITavoProcInterrupter *interrupter)
{
    ITavoProcInterrupter *previous = m_interrupter;
    m_interrupter = interrupter;
    return previous;
}

// Sets both the manager's flag and the latch of its built-in interrupter. Clearing the flag alone
// would let a latched interrupter be asked again with its old state.
void TavoAutoSnapManager::setInterrupted(bool interrupted)
{
    m_interrupted = interrupted;
    m_ownInterrupter.setLatched(interrupted);
}

bool TavoAutoSnapManager::continueTrackProc() const
{
    // An interruption is latched: once seen, the interrupter is no longer asked and every later
    // step stops as well, until setInterrupted(false) starts a new calculation.
    if (m_interrupted)
        return false;
    if (!m_interrupter)
        return true;
    // A return value of 1 means stop; other values let the work go on.
    m_interrupted = m_interrupter->procControllerCall() == 1;
    return !m_interrupted;
}

bool TavoAutoSnapManager::wasInterruptted() const
{
    return m_interrupted;
}

bool TavoAutoSnapManager::isTrackResultChanged()
{
    return m_resultChanged;
}

bool TavoAutoSnapManager::checkInApBox(const KtGePoint3d &point, const KtGePoint3d &boxMin,
                                       const KtGePoint3d &boxMax)
{
    // The edges belong to the box and z plays no part. boxMin must hold the smaller coordinates,
    // otherwise no point is inside.
    return point.x >= boxMin.x && point.x <= boxMax.x && point.y >= boxMin.y && point.y <= boxMax.y;
}

// ---------------------------------------------------------------------------------------------
// Path lookups

int TavoAutoSnapManager::findParallTrackPtFromPath(const PvTrackIdPath &path)
{
    // Returns the index of the newest tracking point of kind 2 (parallel) with an info on this
    // path, or -1. AddData uses the index to switch that point off.
    const PvAutoSnapTrackList &list = m_context.trackList;
    for (int i = list.length() - 1; i >= 0; --i) {
        const PvAutoSnapTrackData *datum = list[i];
        if (!datum || datum->kind() != 2)
            continue;
        const PvTrackOsnapInfoList &infos = datum->osnapInfoList();
        for (int j = 0; j < infos.length(); ++j)
            if (infos[j] && tavoTrackPathMatches(path, *infos[j]))
                return i;
    }
    return -1;
}

bool TavoAutoSnapManager::findExtTrackPtNoModeFromPath(const PvTrackIdPath &path)
{
    // Considers kind 1 points only, the ones promoted from an extension snap (type 13), and
    // reports presence without an index.
    const PvAutoSnapTrackList &list = m_context.trackList;
    for (int i = 0; i < list.length(); ++i) {
        const PvAutoSnapTrackData *datum = list[i];
        if (!datum || datum->kind() != 1)
            continue;
        const PvTrackOsnapInfoList &infos = datum->osnapInfoList();
        for (int j = 0; j < infos.length(); ++j)
            if (infos[j] && tavoTrackPathMatches(path, *infos[j]))
                return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Calculation

bool TavoAutoSnapManager::doCalculateTrackPath(KtGsView *view, const KtGePoint3d &cursor,
                                               bool rubberBandShown, int modeWord, bool unused,
                                               bool skip, KtGePoint3d &out, int &flags)
{
    (void)unused;
    // Clears what the previous calculation left: a latched interruption would stop this one at its
    // first check, and a stale change flag would be returned as a new result.
    setInterrupted(false);
    m_resultChanged = false;
    // Runs before the paths are calculated, so a temporary point that the cursor has just switched
    // off no longer offers a path in this pass.
    _updateTempTrackData(view, cursor);
    _calcAllTrackPath(view, cursor, rubberBandShown, modeWord, false, skip);
    const bool changed = processIntersectWith();
    // On false neither out nor flags is written. A change alone is not enough: when the last path
    // disappears the result has changed, yet there is no point to return.
    if (!changed || m_context.slot1Present == 0)
        return false;
    // The slots hold display coordinates, so the tracked point has to be converted to the UCS
    // plane before it is handed out.
    const KtGePoint2d display(m_context.slot1.trackedPoint.x, m_context.slot1.trackedPoint.y);
    const ITavoViewport *viewport = autoSnapViewportOf(view);
    if (viewport) {
        viewport->dcs2ucsp(display, out);
    } else {
        const ITavoViewport identity;
        identity.dcs2ucsp(display, out);
    }
    flags = int(m_context.slot1.flags);
    return true;
}

void TavoAutoSnapManager::_calcAllTrackPath(KtGsView *view, const KtGePoint3d &cursor,
                                            bool rubberBandShown, int modeWord, bool, bool skip)
{
    // The old presence words are kept for the comparison at the end, since both slots are emptied
    // before the paths are collected again. With skip set they stay empty, which counts as a
    // change if a path was present before.
    const int present1 = m_context.slot1Present;
    const int present2 = m_context.slot2Present;
    m_context.slot1Present = 0;
    m_context.slot2Present = 0;
    if (!skip) {
        // Polar paths first: they have the first claim on slot 1.
        if ((autoSnapBits() & 8) != 0 && rubberBandShown)
            processPolarTrack(view, cursor, modeWord);
        processExtend(view, cursor, modeWord);
        processParallel(view, cursor, modeWord);
        processAlignPath(view, cursor, modeWord);
    }
    // Compares presence words, not positions. A path that merely moved is not noticed here;
    // processIntersectWith raises the flag whenever slot 1 is filled.
    if (present1 != m_context.slot1Present || present2 != m_context.slot2Present)
        m_resultChanged = true;
}

// The aperture comes back in pixels. Without an active graphics the pixel width stays 1.0, so
// pixels and drawing units then coincide.
void TavoAutoSnapManager::GetPixelWidth(KtGsView *view, int &aperture, double &pixelWidth) const
{
    aperture = g_regAPERTURE;
    pixelWidth = 1.0;
    if (TavoGraphics *graphics = tavoGetActiveGraphics())
        graphics->unitSquarePerPixel(view, pixelWidth, nullptr, nullptr, true);
}

double TavoAutoSnapManager::captureWidth(KtGsView *view) const
{
    int aperture = 0;
    double pixelWidth = 1.0;
    GetPixelWidth(view, aperture, pixelWidth);
    // The halving is an integer division: an aperture of 11 gives 5 pixels, and at 0.5 units per
    // pixel a capture width of 2.5 units.
    return double(aperture / 2) * pixelWidth;
}

// Keeps at most two candidates, from different base points, so that processIntersectWith has two
// paths to intersect. The return value tells which slot was written, or whether the candidate was
// refused.
TavoTrackStore TavoAutoSnapManager::storeTrackCandidate(const ResultAutoSnap &candidate,
                                                        int presentWord)
{
    TavoAutoSnapContext &c = m_context;
    // A straight path (shape 0) whose tracked point lies on its base has no direction to draw or
    // intersect, so it is not stored.
    if (candidate.info.getEntExtType() == 0
        && autoSnapEqualXy(candidate.trackedPoint, candidate.displayBase))
        return TavoTrackStore::NotStored;
    if (c.slot1Present == 0) {
        c.slot1 = candidate;
        c.slot1Present = presentWord;
        return TavoTrackStore::Slot1;
    }
    const bool sameAs1 = candidate.basePoint.isEqualTo(c.slot1.basePoint);
    // A second base point takes the free slot 2 whatever its distance. A candidate on slot 1's
    // base competes with slot 1 instead: against a stored distance of 3, one at 2 replaces it and
    // one at 3 is dropped.
    if (c.slot2Present == 0) {
        if (!sameAs1) {
            c.slot2 = candidate;
            c.slot2Present = presentWord;
            return TavoTrackStore::Slot2;
        }
        if (candidate.distance < c.slot1.distance) {
            c.slot1 = candidate;
            c.slot1Present = presentWord;
            return TavoTrackStore::Slot1;
        }
        return TavoTrackStore::Dropped;
    }
    const bool sameAs2 = candidate.basePoint.isEqualTo(c.slot2.basePoint);
    // With both slots filled only slot 2 can still change. Take distances 2 and 5: a candidate
    // from a third base at 4 replaces slot 2. With 5 and 3, a candidate at 1 gets in only if it
    // shares slot 2's base.
    if (!sameAs1 && candidate.distance < c.slot2.distance
        && (sameAs2 || c.slot2.distance > c.slot1.distance)) {
        c.slot2 = candidate;
        c.slot2Present = presentWord;
        return TavoTrackStore::Slot2;
    }
    return TavoTrackStore::Dropped;
}

// The caller owns the returned curve. Null means that this result has no curve to intersect, which
// processIntersectWith handles as a case of its own.
KtGeCurve3d *TavoAutoSnapManager::getGeFromTrackResult(const ResultAutoSnap &result)
{
    const int kind = result.info.getOsnapType();
    const int shape = result.info.getEntExtType();
    if (kind == 1 || kind == 4 || shape == 0) {
        // Two equal points do not define a line.
        if (result.displayBase.isEqualTo(result.trackedPoint))
            return nullptr;
        return new KtGeLine3d(result.displayBase, result.trackedPoint);
    }
    if (shape == 1 || shape == 2) {
        const KtGeEllipArc3d &e = result.info.getDcsEllipseArc3d();
        // Builds the full turn from 0 to 2π even when the source arc is shorter, so that crossings
        // on the extended part of the arc are found too.
        return new KtGeEllipArc3d(e.center(), e.majorAxis(), e.minorAxis(), e.majorRadius(),
                                  e.minorRadius(), 0.0, 2.0 * M_PI);
    }
    return nullptr;
}

// Turns the filled slots into what is shown: which paths are traced, where the mark sits and how
// large it is. It may also move both tracked points onto the crossing, so it has to run before
// slot 1 is read as the result.
bool TavoAutoSnapManager::processIntersectWith()
{
    TavoAutoSnapContext &c = m_context;
    bool path1 = false;
    bool path2 = false;
    if (c.slot1Present == 0) {
        // The point is a placeholder, since a hidden mark ignores it, and size 0 leaves the mark's
        // geometry alone.
        showTrackedMark(false, KtGePoint3d(), 0, 0);
    } else if (c.slot2Present == 0) {
        showTrackedMark(true, c.slot1.trackedPoint, 5, 1);
        m_resultChanged = true;
        path1 = true;
    } else {
        bool show = true;
        bool at1 = false; // the meeting point is slot 1's display base
        bool at2 = false; // the meeting point is slot 2's display base
        bool meet = true;
        std::unique_ptr<KtGeCurve3d> curve1(getGeFromTrackResult(c.slot1));
        std::unique_ptr<KtGeCurve3d> curve2(getGeFromTrackResult(c.slot2));
        // Without two curves no crossing can be calculated, so both paths go on to the polar rules
        // below with their tracked points unchanged.
        if (!curve1 || !curve2) {
            path1 = path2 = true;
        } else {
            KtGeCurveCurveInt3d crossing(*curve1, *curve2, KtGeVector3d(0.0, 0.0, 0.0));
            const int count = crossing.numIntPoints();
            if (count <= 0) {
                // Paths that do not cross compete by distance, and one of them remains. With
                // distances 3 and 2, at2 becomes true, so path1 is off and path2 on; on a tie slot
                // 1 stays.
                at2 = c.slot1.distance > c.slot2.distance;
                at1 = at2;
                meet = true;
                path1 = !at1;
                path2 = at2;
            } else {
                const KtGePoint3d &near = c.slot1.trackedPoint;
                // Curves such as ellipses can cross more than once. The crossing nearest to slot
                // 1's tracked point is taken, by squared distance in x and y, which orders the
                // points the same way without a square root.
                KtGePoint3d best = crossing.intPoint(0);
                double bestDist = 0.0;
                for (int i = 0; i < count; ++i) {
                    const KtGePoint3d p = crossing.intPoint(i);
                    const double dx = p.x - near.x;
                    const double dy = p.y - near.y;
                    const double d = dx * dx + dy * dy;
                    if (i == 0 || d < bestDist) {
                        best = p;
                        bestDist = d;
                    }
                }
                // A crossing on a path's own base is merely the point where that path begins, so
                // that path is not traced and the tracked points are left as they are.
                at1 = best.isEqualTo(c.slot1.displayBase);
                at2 = best.isEqualTo(c.slot2.displayBase);
                if (!at1 && !at2) {
                    // Both slots move to the crossing, so slot 1 alone is enough to deliver the
                    // result. best is a copy, so overwriting the point that near refers to does
                    // not disturb it.
                    c.slot1.trackedPoint = best;
                    c.slot2.trackedPoint = best;
                }
                // Both paths start at the crossing, so there is nothing to mark.
                meet = !(at1 && at2);
                path1 = !at1;
                path2 = !at2;
            }
        }
        const bool polar1 = c.slot1.flags == 1;
        const bool polar2 = c.slot2.flags == 1;
        // A polar path at zero distance, within the tolerance, is not traced. The same rule is
        // applied to slot 2 next.
        if (!at1 && polar1 && std::fabs(c.slot1.distance) <= kAutoSnapXyTol)
            path1 = false;
        if (path2 && polar2 && std::fabs(c.slot2.distance) <= kAutoSnapXyTol)
            path2 = false;
        // Two polar paths are not shown together; the nearer one stays. Distances 1.5 and 0.5
        // leave slot 2, and equal distances leave slot 1.
        if (path1 && path2 && polar1 && polar2) {
            if (c.slot1.distance > c.slot2.distance)
                path1 = false;
            else
                path2 = false;
        }
        int size = 5;
        int width = 1;
        // When both paths remain the mark is larger and thicker, 6 and 2 instead of 5 and 1, which
        // sets it apart from the mark of a single path.
        if (path1 && path2) {
            show = meet;
            size = 6;
            width = 2;
        } else {
            show = meet && (path1 || path2);
        }
        m_resultChanged = true;
        // With both paths on, either slot would do after a crossing, as both were moved to it.
        // With one path on, the mark follows that path.
        showTrackedMark(show, path1 ? c.slot1.trackedPoint : c.slot2.trackedPoint, size, width);
    }
    showTracePaths(path1, path2);
    // The flag may already have been raised by _calcAllTrackPath, so true is also returned when
    // slot 1 has just become empty.
    return m_resultChanged;
}

void TavoAutoSnapManager::resetAutoSnapContex()
{
    // Does nothing while the five low AUTOSNAP bits are off. Otherwise it drops the current result
    // but keeps acquired infos and tracking points, so tracking can resume.
    if ((autoSnapBits() & 0x1F) == 0)
        return;
    m_context.slot1Present = 0;
    m_context.slot2Present = 0;
    hideTrackDrawables();
}

// Unlike resetAutoSnapContex this does not depend on AUTOSNAP, and it also deletes the acquired
// infos, the tracking points and the pending process flags.
void TavoAutoSnapManager::clearAllContexData()
{
    m_procFlags = 0;
    m_context.slot1Present = 0;
    m_context.slot2Present = 0;
    m_context.acquiredInfos.ClearAll();
    m_context.trackList.ClearAllData();
    hideTrackDrawables();
}

// ---------------------------------------------------------------------------------------------
// What the marks and traces show

void TavoAutoSnapManager::showTrackedMark(bool shown, const KtGePoint3d &point, int size, int width)
{
    TavoAutoOSnapMarkXDrawable &mark = m_context.trackedPointMark;
    // The geometry is regenerated only when size or line width differs from the current one, so
    // moving the mark costs no rebuild. A size of 0 means keep the shape.
    if (size > 0 && (mark.size() != size || mark.lineWidth() != width)) {
        mark.setSize(size);
        mark.setLineWidth(width);
        mark.generate();
    }
    if (shown)
        mark.setPoint(point);
    mark.setShown(shown);
}

void TavoAutoSnapManager::showTracePaths(bool path1, bool path2)
{
    TavoAutoSnapContext &c = m_context;
    DrawTrackPath(path1, c.trace1, c.slot1);
    DrawTrackPath(path2, c.trace2, c.slot2);
    // Flag value 8 identifies a parallel path, which also marks its reference entity. There is one
    // such mark, so slot 1 takes precedence when both paths are parallel.
    if (path1 && c.slot1.flags == 8) {
        c.exParMark.setPosition(c.slot1.markPoint);
        c.exParMarkShown = true;
    } else if (path2 && c.slot2.flags == 8) {
        c.exParMark.setPosition(c.slot2.markPoint);
        c.exParMarkShown = true;
    } else {
        c.exParMarkShown = false;
    }
}

void TavoAutoSnapManager::hideTrackDrawables()
{
    m_context.trackedPointMark.setShown(false);
    m_context.exParMarkShown = false;
    m_context.trace1.setShown(false);
    m_context.trace2.setShown(false);
}

// ---------------------------------------------------------------------------------------------
// Acquisition

void TavoAutoSnapManager::refreshTkOpInfo(const KtGePoint3d &boxMin, const KtGePoint3d &boxMax)
{
    PvTrackOsnapInfoList &list = m_context.acquiredInfos;
    // Runs backwards because DeleteAt shifts the later entries down. Infos outside the box are
    // dropped except type 14 (parallel), whose cursor normally moves away from the entity; null
    // entries are removed as well.
    for (int i = list.length() - 1; i >= 0; --i) {
        const PvTrackOsnapInfo *info = list[i];
        if (!info
            || (info->getOsnapType() != 14
                && !checkInApBox(info->getOsnapPointRPP(), boxMin, boxMax)))
            list.DeleteAt(i);
    }
}

void TavoAutoSnapManager::acquireOsnapTrackPoint(const ITavoViewport *viewport,
                                                 const TavoOsnapTrackHandOff &pass)
{
    const ITavoViewport identity;
    // The identity viewport lives until the end of the function, so the conversions below need no
    // null test.
    if (!viewport)
        viewport = &identity;
    const short autosnap = autoSnapBits();
    PvTrackOsnapInfoList &list = m_context.acquiredInfos;
    const KtGePoint3d &boxMin = pass.boxMin;
    const KtGePoint3d &boxMax = pass.boxMax;
    if (pass.best) {
        const TavoOSnapContext::Output &best = *pass.best;
        // For a nested hit the path is filled and the sub-entity is recorded; for a top-level hit
        // the path is empty and becomes the entity itself, so the stored path has at least one
        // element.
        const KtDbObjectId firstId = pass.path.isEmpty() ? best.entityId : best.subEntityId;
        PvTrackIdPath path = pass.path;
        if (path.isEmpty())
            path.push_back(best.entityId);
        const KtGePoint3d rpp = viewport->wcs2rpp(best.point);
        bool acquire = false;
        // An ordinary snap is acquired when its point lies in the box and in the aperture, the hit
        // is strong and no equal info is listed. The last test prevents a duplicate on each pass
        // over the same point.
        if (autosnap != 0)
            acquire = checkInApBox(rpp, boxMin, boxMax) && best.inAperture && pass.bestStrong
                      && !list.Find(&best);
        // A parallel snap needs a last point to draw from and a linear entity, but not the box
        // test. An entity already listed is not added again by this rule; its info is removed once
        // it may be deleted and lies outside the box.
        if (autosnap != 0 && best.mode == 14 && pass.hasLastPoint && pass.bestLinear) {
            const int index = list.ExistSpecifyType(&best, 14);
            if (index < 0) {
                acquire = true;
            } else if (list[index]->getCanBeDel()
                       && !checkInApBox(list[index]->getOsnapPointRPP(), boxMin, boxMax)) {
                list.DeleteAt(index);
            }
        }
        // An extension snap (type 13) is acquired once per entity: its point changes with the
        // cursor, so a comparison by point would let a new one in on every pass.
        if (autosnap != 0 && best.mode == 13 && checkInApBox(rpp, boxMin, boxMax)
            && list.ExistSpecifyType(&best, 13) < 0)
            acquire = true;
        if (acquire) {
            auto *info = new PvTrackOsnapInfo;
            // False means that the entity's geometry has not been read yet. _updateTrackDataList
            // reads it at promotion, so passing over an entity stays cheap.
            info->setEntInfoFlag(false);
            info->setFirstEntId(firstId);
            info->setFirstIdPath(path);
            info->setFirstGsMarker(best.gsMarker);
            info->setOsnapPoint(best.point);
            info->setOsnapPointUCS(best.pointUcs);
            info->setOsnapType(int(best.mode));
            info->setOsnapPointRPP(viewport->ucs2rpp(best.pointUcs));
            list.append(info);
        }
    } else if ((pass.modeWord & 0x2000u) != 0) {
        // A parallel acquisition outlives one pass without a snap.
        const int index = list.ExistSpecifyType(nullptr, 14);
        if (index >= 0) {
            PvTrackOsnapInfo *info = list[index];
            // The first pass without a snap merely sets the permission; a later one deletes the
            // info if its point is outside the box. While the point stays inside, the info is
            // kept.
            if (!info->getCanBeDel())
                info->setCanBeDel(true);
            else if (!checkInApBox(info->getOsnapPointRPP(), boxMin, boxMax))
                list.DeleteAt(index);
        }
    }
    refreshTkOpInfo(boxMin, boxMax);
    // Infos that were already promoted do not count. If nothing is waiting, the timer is not armed
    // again.
    int waiting = 0;
    for (int i = 0; i < list.length(); ++i)
        if (list[i] && !list[i]->getBeUsed())
            ++waiting;
    if (waiting == 0)
        return;
    // Mode bit 0x1000 requests extension (1). Mode bit 0x2000 requests parallel (2), but only when
    // this pass snapped with type 14; a mode word of 0x3000 with such a snap gives 3.
    int bits = (pass.modeWord & 0x1000u) != 0 ? 1 : 0;
    if ((pass.modeWord & 0x2000u) != 0 && pass.best && pass.best->mode == 14)
        bits |= 2;
    addProcFlag(bits);
    installTrackPauseTimer();
}

// ---------------------------------------------------------------------------------------------
// Promotion

void TavoAutoSnapManager::installTrackPauseTimer()
{
    // The timer lives on the UI thread; without an application there is no event loop to fire
    // it, and infos are then promoted only by calling AutoSnapTrackTimer.
    QCoreApplication *app = QCoreApplication::instance();
    // A QTimer must be started from the thread it lives in, so calls from other threads leave
    // without arming it.
    if (!app || QThread::currentThread() != app->thread())
        return;
    // Created on first use and reused afterwards. The manager owns the timer, so the callback,
    // which captures this, cannot fire after the manager is gone.
    if (!m_pauseTimer) {
        m_pauseTimer.reset(new QTimer);
        m_pauseTimer->setSingleShot(true);
        m_pauseTimer->setInterval(kTrackPauseMs);
        QObject::connect(m_pauseTimer.get(), &QTimer::timeout,
                         [this]() { AutoSnapTrackTimer(3, this); });
    }
    // Every pass re-arms it, so that it fires only once the cursor has rested.
    m_pauseTimer->start();
}

bool TavoAutoSnapManager::isTrackPauseTimerArmed() const
{
    return m_pauseTimer && m_pauseTimer->isActive();
}

void TavoAutoSnapManager::AutoSnapTrackTimer(unsigned long long id, void *)
{
    // Id 3 is the pause timer's own id; other ids are ignored.
    if (id != 3)
        return;
    TavoAutoSnapManager *manager = tavoGetAutoOSnapManager();
    if (!manager)
        return;
    // The pause is new input time: a latch left by an earlier, interrupted calculation would
    // otherwise keep the infos the cursor rests on from ever being promoted.
    manager->setInterrupted(false);
    (void)manager->doAutoSnapTrack();
}

bool TavoAutoSnapManager::doAutoSnapTrack()
{
    PvTrackOsnapInfoList &list = m_context.acquiredInfos;
    // Works on a snapshot of the pointers, because promoting one info can delete others from the
    // list and shift the indices.
    std::vector<PvTrackOsnapInfo *> visit;
    visit.reserve(size_t(list.length()));
    for (int i = 0; i < list.length(); ++i)
        visit.push_back(list[i]);
    for (PvTrackOsnapInfo *info : visit) {
        // Infos deleted by an earlier promotion (the limit rule) are skipped.
        bool present = false;
        for (int i = 0; i < list.length() && !present; ++i)
            present = list[i] == info;
        // The pointer is looked up in the list before it is dereferenced, as it may belong to an
        // info deleted in the meantime. Infos already used are not promoted twice.
        if (present && info && !info->getBeUsed())
            _updateTrackDataList(info);
    }
    return false;
}

void TavoAutoSnapManager::_updateTrackDataList(PvTrackOsnapInfo *info)
{
    // An interrupted calculation leaves the info unused, so a later pause can still promote it.
    if (!info || !continueTrackProc() || m_context.acquiredInfos.length() == 0)
        return;
    if (!info->getEntInfoFlag()) {
        KtDbObjectId entity = info->getFirstEntId();
        KtGeMatrix3d matrix = KtGeMatrix3d::kIdentity;
        bool fromBlock = false;
        const PvTrackIdPath &path = info->getFirstIdPath();
        // A path of two or more elements leads through block references. Its last element is the
        // entity itself, and the matrix carries its geometry to world coordinates.
        if (path.length() >= 2) {
            entity = path[path.length() - 1];
            fromBlock = true;
            (void)autoSnapModelToWorld(path, matrix);
        }
        (void)_fillExtDataFromEnt(info, entity, fromBlock, matrix, this);
    }
    auto *datum = new PvAutoSnapTrackData;
    int bits = 0;
    bool promoted = false;
    bool madeAlignment = false;
    if (queryProcFlag(3) != 0) {
        // The parallel request is tested first, so with both bits pending the point becomes
        // parallel (type 8) and not an extension (type 2).
        if (queryProcFlag(2) != 0) {
            datum->setCurMode(0x2000);
            datum->setKind(2);
            bits = 8;
        } else {
            if (info->getOsnapType() == 13)
                datum->setKind(1);
            datum->setCurMode(0x1000);
            bits = queryProcFlag(1) != 0 ? 2 : 0;
        }
        datum->setTrackPoint(info->getOsnapPoint());
        datum->setTrackPointUCS(info->getOsnapPointUCS());
        datum->setTrackAngle(info->getStartAngle());
        // The tracking point gets its own copy, because the acquired info is deleted as soon as
        // the cursor leaves its box while the tracking point stays.
        datum->osnapInfoList().append(new PvTrackOsnapInfo(*info));
        info->setBeUsed(true);
        promoted = true;
        // Without the entity's data there is nothing to extend.
        if (!info->getEntInfoFlag())
            bits &= 8;
    }
    // Alignment can be added to an extension, which gives type 2 | 4 = 6, and the snap type then
    // replaces 0x1000 as current mode. With a parallel request pending it is left out.
    if ((autoSnapBits() & 0x10) != 0 && queryProcFlag(2) == 0) {
        datum->setTrackPoint(info->getOsnapPoint());
        datum->setTrackPointUCS(info->getOsnapPointUCS());
        datum->setCurMode(info->getOsnapType());
        bits |= 4;
        madeAlignment = true;
    }
    if (!promoted && !madeAlignment) {
        // Marked as used although nothing was made of it, so that it is not counted as waiting and
        // examined again at each pause.
        info->setBeUsed(true);
        delete datum;
        return;
    }
    // Has to be set before AddData, whose switching-off and same-segment rules depend on the type.
    datum->setTrackType(bits);
    const bool added = m_context.trackList.AddData(datum);
    // The limit rule may have deleted acquired infos: touch info only while it is listed.
    bool listed = false;
    for (int i = 0; i < m_context.acquiredInfos.length() && !listed; ++i)
        listed = m_context.acquiredInfos[i] == info;
    if (!added) {
        // A refused point counts as used too. Otherwise, while the cursor rests on a point that
        // was just switched off, the next pause would switch it on again.
        if (listed)
            info->setBeUsed(true);
        delete datum;
        return;
    }
    if (!promoted && listed) {
        // An alignment-only point gets its info after it has been added, and only if the info is
        // still listed, since AddData may have deleted it. The list already owns datum here.
        datum->osnapInfoList().append(new PvTrackOsnapInfo(*info));
        info->setBeUsed(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Temporary track points

bool TavoAutoSnapManager::addTemporaryTrackPoint(const KtGePoint3d &world, const KtGePoint3d &ucs)
{
    auto *datum = new PvAutoSnapTrackData;
    datum->setKind(3);
    datum->setTrackType(4);
    datum->setCurMode(0);
    datum->setTrackAngle(0.0);
    // The cursor is taken to be on the point when it is set. Without this the next calculation
    // would see it as returning and remove the point at once.
    datum->setFocus(true);
    datum->setTrackPoint(world);
    datum->setTrackPointUCS(ucs);
    // Adding a point where a tracking point already lies removes the existing one and returns
    // false, so a second call at the same place works as a switch.
    if (m_context.trackList.AddData(datum))
        return true;
    delete datum;
    return false;
}

void TavoAutoSnapManager::_updateTempTrackData(KtGsView *view, const KtGePoint3d &cursor)
{
    if (!continueTrackProc())
        return;
    PvAutoSnapTrackList &list = m_context.trackList;
    // Deletions are collected first and carried out after the scan, because DeleteAt would shift
    // the entries the loop has yet to visit.
    std::vector<PvAutoSnapTrackData *> leaving;
    for (int i = 0; i < list.length(); ++i) {
        PvAutoSnapTrackData *datum = list[i];
        if (!datum || datum->kind() != 3 || (datum->getTrackType() & 4) == 0)
            continue;
        // A temporary point lasts until the cursor has left it and comes back: focus starts true,
        // turns false once the cursor is outside the box, and the next time inside the point is
        // listed for removal.
        const bool in = checkCurPtInApBox(datum->getTrackPointUCS(), view, cursor);
        if (!in)
            datum->setFocus(false);
        else if (!datum->focus())
            leaving.push_back(datum);
    }
    for (PvAutoSnapTrackData *datum : leaving) {
        // The index is looked up again for each pointer, since earlier deletions have moved the
        // entries.
        for (int i = 0; i < list.length(); ++i) {
            if (list[i] == datum) {
                list.DeleteAt(i);
                break;
            }
        }
    }
}
