// Replay, extents, selection and list keeping shared by every display object.

#include "PvDoDisplayObject.h"

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvDoShellRecord.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

namespace {

// Replays, measures and hit-tests a singly linked list of records that the display object owns
// from head to tail. Drawing culls by extents, sets the grayed, lit and draw mode state shared
// through the draw info and renderer, walks the records and then puts that state back. Selection
// tries the bounding box first where depth allows, and walks the records when the box does not
// settle the answer or a path is wanted. Several queries have neutral defaults here, and the
// callers are written to cope with them. Whatever changes the list must keep m_head and m_tail in
// step, because appending and joining go through the tail.
PvGsMarkerContext gMarkerContext;

void deleteRecords(PvDoDisplayRecord *head)
{
    while (head) {
        // The link lives inside the record, so it has to be read before the record is deleted.
        PvDoDisplayRecord *next = head->getNext();
        delete head;
        head = next;
    }
}

} // namespace

// Callers share this one static context, so the pointer stays valid between calls and must not be
// deleted.
PvGsMarkerContext *ktgsGetMarkerContext()
{
    return &gMarkerContext;
}

PvDoDisplayObject::PvDoDisplayObject() = default;

PvDoDisplayObject::~PvDoDisplayObject()
{
    deleteRecords(m_head);
    m_head = nullptr;
    m_tail = nullptr;
}

bool PvDoDisplayObject::addWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *)
{
    return !id.isNull();
}

bool PvDoDisplayObject::setWorldDrawDisplayObject(KtDbObjectId id, PvDoDisplayObject *)
{
    return !id.isNull();
}

bool PvDoDisplayObject::removeWorldDrawDisplayObject(KtDbObjectId id)
{
    return !id.isNull();
}

// The out pointer is not written here: true only says that the id is not null, so a caller must
// initialise its pointer first.
bool PvDoDisplayObject::getDoWithId(KtDbObjectId id, PvDoDisplayObject **)
{
    return !id.isNull();
}

void PvDoDisplayObject::setDoLightDrawFlag(bool) {}

bool PvDoDisplayObject::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited)
{
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    // A hidden object counts as drawn, so the result is true although nothing reaches the
    // renderer.
    if (m_flags & kPvDoHidden)
        return true;

    int inView = 0;
    bool small = false;
    KtGeExtents3d ext;
    // The default getExtents leaves the box empty. Such an object is neither culled nor added to
    // visited, and inView stays 0 while its records are still replayed.
    getExtents(ext, &drawInfo);
    if (ext.isValidExtents()) {
        inView = drawInfo.isDoInView(ext.minPoint(), ext.maxPoint(), small);
        // An object outside the view is dropped only when excludeEnabled is set. This return comes
        // before any renderer or draw info state is changed, so nothing needs restoring.
        if (inView == 0 && drawInfo.excludeEnabled) {
            if (m_flags & kPvDoExtentsIncomplete)
                drawExclude(drawInfo);
            return true;
        }
        if (visited)
            visited->push_back(this);
    }

    const bool savedGrayed = drawInfo.grayed;
    const bool savedLit = drawInfo.lit;
    // Graying adds up and lighting narrows for whatever is drawn beneath this object: a grayed
    // parent keeps an ungrayed child gray, and an unlit parent keeps a child unlit even if the
    // child has kPvDoLightDraw.
    drawInfo.grayed = savedGrayed || (m_flags & kPvDoGrayed);
    drawInfo.lit = savedLit && (m_flags & kPvDoLightDraw);

    unsigned int mode = renderer->getDrawMode();
    if (inView == 1)
        mode |= 0x100; // wholly inside the viewport: the primitives need no clipping
    const unsigned int savedMode = renderer->setDrawMode(mode);

    bool result = true;
    if (small && drawInfo.degradeEnabled) {
        result = drawDegrade(drawInfo);
        drawInfo.degradeDrawn = false;
    } else {
        PvDoDisplayObject *savedObject = drawInfo.currentDisplayObject;
        const KtDbObjectId savedEntity = drawInfo.currentEntity;
        drawInfo.currentDisplayObject = this;
        // A record whose draw returns false may name a skip record, and the loop then goes on
        // after that one. With records A, B, C, D, if A fails and names C, the next record drawn
        // is D; B and C are passed over.
        for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
            if (!r->draw(drawInfo)) {
                if (PvDoDisplayRecord *skip = r->getSkipRecord())
                    r = skip;
            }
        }
        drawInfo.currentDisplayObject = savedObject;
        // Restored before the highlight step, so that the view is given the entity in force when
        // this object was entered and not one set while its records were replayed.
        drawInfo.currentEntity = savedEntity;

        if ((m_flags & (kPvDoHighlighted | kPvDoAlternateHighlight))
            && !(renderer->getDrawMode() & 1)) {
            if (PvGsViewImpl *view = drawInfo.view)
                view->addHighlightDo(drawInfo.currentEntity, this);
        }
    }

    // Both the degraded and the full path end here, so siblings drawn next see the mode, graying
    // and lighting that this object found.
    renderer->setDrawMode(savedMode);
    drawInfo.grayed = savedGrayed;
    drawInfo.lit = savedLit;
    return result;
}

bool PvDoDisplayObject::drawDegrade(PvDoDrawInfo &)
{
    return false;
}

bool PvDoDisplayObject::drawExclude(PvDoDrawInfo &)
{
    return false;
}

// Flags are overwritten, but records are appended: whatever the target already holds stays in
// front of the copies. The target's list owns the copies from then on.
void PvDoDisplayObject::copyContentsTo(PvDoDisplayObject &other) const
{
    other.m_flags = m_flags;
    // Pairs of source and copy are gathered during the walk because relinking needs to map one
    // list onto the other once the copies exist.
    PvDoRecordCopies copies;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        PvDoDisplayRecord *c = r->copy();
        if (other.addWorldDrawRecord(c)) // a record kind without copy adds nothing
            copies.emplace_back(r, c);
    }
    // A copied shell triangle still names its source's vertex list; the copy must draw from
    // its own, or it would read freed points once the source goes.
    pvDoRelinkShellTriangles(copies);
}

PvDoDisplayObject *PvDoDisplayObject::copy()
{
    auto *other = new PvDoDisplayObject;
    copyContentsTo(*other);
    return other;
}

void PvDoDisplayObject::transform(const PvGrMatrix3d &matrix)
{
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext())
        r->transform(matrix);
}

bool PvDoDisplayObject::removeAllRecord()
{
    deleteRecords(m_head);
    m_head = nullptr;
    m_tail = nullptr;
    return true;
}

// Moves the other object's records to the end of this list without copying them. Ownership moves
// too, and the other object is left empty.
bool PvDoDisplayObject::combine(PvDoDisplayObject &other)
{
    if (&other == this)
        return true; // linking the list after itself would make it circular
    if (m_tail) {
        PvDoDisplayRecord *oldTail = m_tail;
        oldTail->setNext(other.m_head);
        if (other.m_tail) {
            m_tail = other.m_tail;
        } else {
            // Reached when the other list has no tail recorded. The walk finds the real end, and
            // if the other list is empty it stops at once on the old tail.
            PvDoDisplayRecord *r = oldTail;
            while (r->getNext())
                r = r->getNext();
            m_tail = r;
        }
    } else {
        m_head = other.m_head;
        m_tail = other.m_tail;
    }
    // Both ends are cleared so that the other object's destructor does not delete records that now
    // belong to this list.
    other.m_head = nullptr;
    other.m_tail = nullptr;
    return true;
}

void PvDoDisplayObject::getExtents(KtGeExtents3d &, PvDoDrawInfo *) {}

bool PvDoDisplayObject::quickSelectForOsnap(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                            PvDoSelectContext &, PvVector<KtDbObjectId> &, int)
{
    return false;
}

bool PvDoDisplayObject::calExtentsAndFlag(KtGeExtents3d &, const PvGrMatrix3d &, KtGeExtents3d &,
                                          unsigned int &, PvDoDrawInfo *, bool)
{
    return false;
}

// A depth of zero or more asks only for yes or no; a negative depth also appends the path of the
// hit to paths. The base walk treats records that answer checkCurrentSegmentSelect as the start of
// a segment, and their answer governs the primitives that follow.
bool PvDoDisplayObject::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                   PvDoSelectContext &context,
                                   PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    if (link.checkSelectBreak())
        return false;

    KtGeExtents3d ext;
    bool ok;
    if (context.useMatrix) {
        ok = getExtentsWithMatrix(ext, matrix, false, context.drawInfo);
    } else {
        getExtents(ext, context.drawInfo);
        ok = ext.isValidExtents();
    }

    // The box can settle the matter without touching the records. A decided box still falls
    // through to the walk when depth is negative, because the caller then needs the path of a
    // particular record.
    if (depth <= 1 && ok) {
        bool needDetail = true;
        const bool decided = PvDoSelectionExtentHelper::isInsideExtentsMode(ext, link, needDetail);
        if (decided) {
            if (depth >= 0)
                return !(m_flags & kPvDoNothingDisplayed);
        } else if (!needDetail && !(m_flags & kPvDoExtentsIncomplete)) {
            // The box may rule the object out only if it covers everything; with
            // kPvDoExtentsIncomplete set, the records have to be tested as well.
            return false;
        }
    }

    bool segmentSelectable = true;
    long long segmentMarker = 0;
    bool result = false;
    PvDoDisplayRecord *found = nullptr;
    const int mode = link.getSelectionMode();
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (link.checkSelectBreak())
            return result;
        bool flag = true;
        const bool isTrait = r->checkCurrentSegmentSelect(context, flag);
        if (isTrait)
            segmentSelectable = flag;
        // Primitives leave flag true, so for them it is the last segment's answer that decides.
        // After a segment that is not selectable, they are passed over until a selectable one
        // begins.
        if (!flag || !segmentSelectable)
            continue;
        long long marker = 0;
        const bool hit = r->isSelected(link, matrix, marker);
        if (isTrait) {
            result = hit;
            segmentMarker = marker;
            continue;
        }
        // Crossing stops at the first primitive hit. The other modes need each tested primitive to
        // pass, so a hit ends the search only at the tail: with three primitives, hits on the
        // first two set result and the third becomes found.
        if (hit && (mode == PvDoSelectionMethod::kCrossing || r == m_tail)) {
            found = r;
            break;
        }
        if (hit) {
            result = true;
        } else if (mode == PvDoSelectionMethod::kCrossing) {
            result = false;
        } else {
            return false; // inside and outside need every primitive to pass
        }
    }
    if (!found)
        return result;

    if (depth >= 0)
        return true;
    PvDoFullSubentPathGsMarker hitPath;
    // A sub polyline record is identified by its own id with marker 0. Other records report the
    // marker that the latest segment record returned.
    if (found->isSubPlineRecord()) {
        hitPath.path.push_back(KtDbObjectId(reinterpret_cast<KtDbStub *>(found->getSubPlineId())));
        hitPath.gsMarker = 0;
    } else {
        hitPath.gsMarker = segmentMarker;
    }
    paths.push_back(hitPath);
    return true;
}

bool PvDoDisplayObject::rebuildDraworder(const PvVector<KtDbObjectId> &)
{
    return true;
}

void PvDoDisplayObject::initializeSubDoData() {}

bool PvDoDisplayObject::getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves)
{
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (PvGeCurve3dForHide *curve = r->getPvGeCurve3dForHide())
            curves.push_back(curve);
    }
    return true;
}

PvDoDisplayRecord *PvDoDisplayObject::getDisplyRecordHead()
{
    return m_head;
}

PvDoDisplayRecord *PvDoDisplayObject::getDisplyRecordTail()
{
    return m_tail;
}

bool PvDoDisplayObject::IsCanSelectDo()
{
    return m_head != nullptr;
}

// The box is grown, not reset, so a box that was already valid on entry gives true even if the
// records add nothing.
bool PvDoDisplayObject::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext())
        r->calExtents(ext, matrix);
    return ext.isValidExtents();
}

// The first record that answers for a segment decides for the whole object. An empty list is
// selectable, whereas a list without such a record is not.
bool PvDoDisplayObject::checkSegmentSelect(const PvDoSelectContext &context)
{
    if (!m_head)
        return true;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        bool flag = true;
        if (r->checkCurrentSegmentSelect(context, flag))
            return flag;
        if (PvDoDisplayRecord *skip = r->getSkipRecord())
            r = skip;
    }
    return false;
}

bool PvDoDisplayObject::getSubIdxWithId(KtDbObjectId, int &)
{
    return false;
}

bool PvDoDisplayObject::getIdWithSubIdx(int, KtDbObjectId &)
{
    return false;
}

bool PvDoDisplayObject::getRecordsWithSubIdx(int, PvVector<PvDoDisplayRecord *> &)
{
    return false;
}

bool PvDoDisplayObject::getRecordsWithId(KtDbObjectId, PvVector<PvDoDisplayRecord *> &)
{
    return false;
}

bool PvDoDisplayObject::getRecordsWithPath(const PvVector<KtDbObjectId> &,
                                           PvVector<PvDoDisplayRecord *> &)
{
    return false;
}

// Takes ownership of one record. The record must not already have followers, since it becomes the
// tail and its own next link is not examined.
bool PvDoDisplayObject::addWorldDrawRecord(PvDoDisplayRecord *record)
{
    if (!record)
        return false;
    if (m_tail)
        m_tail->setNext(record);
    else
        m_head = record;
    m_tail = record;
    return true;
}

// Cuts the list after the given record and deletes the rest. The record must belong to this list,
// because it becomes the new tail.
bool PvDoDisplayObject::removeFollowRecord(PvDoDisplayRecord *record)
{
    if (!record)
        return false;
    deleteRecords(record->getNext());
    record->setNext(nullptr);
    m_tail = record;
    return true;
}

bool PvDoDisplayObject::getDoWithPath(const PvVector<KtDbObjectId> &path, PvDoDisplayObject **out)
{
    if (path.isEmpty() || !out || !*out)
        return false;
    PvDoDisplayObject *current = this;
    for (int i = 0; i < path.length(); ++i) {
        if (!current)
            return false;
        // Starts as null because getDoWithId can return true without writing it; the next step of
        // the path then stops the descent.
        PvDoDisplayObject *next = nullptr;
        if (!current->getDoWithId(path[i], &next))
            return false;
        current = next;
    }
    *out = current;
    return true;
}

bool PvDoDisplayObject::getExtentsWithMatrix(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                             bool exact, PvDoDrawInfo *drawInfo)
{
    if (exact)
        return calExtents(ext, matrix);
    // The quick way carries only the object's box through the matrix instead of visiting the
    // records. If that box is empty, the caller's extents are left untouched.
    KtGeExtents3d box;
    getExtents(box, drawInfo);
    if (!box.isValidExtents())
        return false;
    KtGePoint3d lo = box.minPoint();
    KtGePoint3d hi = box.maxPoint();
    PvGrGetPlanarBoundary(matrix, lo, hi);
    ext.addPoint(lo);
    ext.addPoint(hi);
    return true;
}

// At depth 0 a tested child is reported by the return code alone: 2 or 0 for inside and outside
// modes, 1 or -1 for crossing. At other depths the answer travels through paths. A positive depth
// drops by one for each level, while a negative one is passed on unchanged.
int PvDoDisplayObject::selectDO(KtDbObjectId id, PvDoDisplayObject *child,
                                const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                PvDoSelectContext &context,
                                PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    if (child->m_flags & kPvDoHidden)
        return 1;
    if (id.isNull())
        return -1;
    // Remembers where this child's entries begin. If paths held two entries and the child adds
    // one, first is 2 and end is 3, so only the new entry gets this id.
    const int first = paths.length();
    const bool hit = child->isSelected(link, matrix, context, paths, depth > 0 ? depth - 1 : depth);
    if (depth == 0) {
        if (link.getSelectionMode() != PvDoSelectionMethod::kCrossing)
            return hit ? 2 : 0;
        return hit ? 1 : -1;
    }
    if (hit && context.collectPaths)
        InsertSelectDoPath(id, depth, first, paths.length(), paths);
    return -1;
}

void PvDoDisplayObject::InsertSelectDoPath(KtDbObjectId id, int depth, int first, int end,
                                           PvVector<PvDoFullSubentPathGsMarker> &paths)
{
    if (depth == 0)
        return;
    // At depth 1 the child was asked at depth 0, where the base isSelected adds no entry, so an
    // entry holding just this id is created.
    if (depth == 1) {
        PvDoFullSubentPathGsMarker entry;
        entry.path.push_back(id);
        entry.gsMarker = 0;
        paths.push_back(entry);
        return;
    }
    // Each nesting level puts its id in front as the calls return, which leaves the outermost id
    // first in the path.
    for (int i = first; i < end && i < paths.length(); ++i)
        paths[i].path.insertAt(0, id);
}
