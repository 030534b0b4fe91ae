// The simple and polyline display objects: integer rectangle, replay with degrading and the
// records of one sub-polyline.

#include "PvDoSimpleDisplayObject.h"

#include "ITavoGrRenderer.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dSolid.h"
#include "KtDbArc.h"
#include "KtDbBlockTable.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbFace.h"
#include "KtDbFcf.h"
#include "KtDbHelix.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbObjectIterator.h"
#include "KtDbOle2Frame.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPoint.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolyline.h"
#include "KtDbRegion.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSurface.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtDbWipeout.h"
#include "KtGeExtents3d.h"
#include "KtRxClass.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawInfo.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

// Either bit counts, so an object highlighted in the alternate way is registered and drawn like an
// ordinarily highlighted one.
bool simpleIsHighlighted(unsigned int flags)
{
    return (flags & (kPvDoHighlighted | kPvDoAlternateHighlight)) != 0;
}

using SimpleClassOf = KtRxClass *(*)();

// The table holds the addresses of the desc functions, not their results. The class descriptors
// are therefore fetched when isSimpleDrawable runs, rather than during static initialisation, when
// the runtime classes may not be registered yet.
const SimpleClassOf kSimpleClasses[] = {
        &KtDbLine::desc,         &KtDbArc::desc,        &KtDbCircle::desc, &KtDbPolyline::desc,
        &KtDbEllipse::desc,      &KtDbSpline::desc,     &KtDbMText::desc,  &KtDbText::desc,
        &KtDb2dPolyline::desc,   &KtDb3dPolyline::desc, &KtDbPoint::desc,  &KtDbPolygonMesh::desc,
        &KtDbPolyFaceMesh::desc, &KtDbMline::desc,      &KtDbFcf::desc,    &KtDbSolid::desc,
        &KtDb3dSolid::desc,      &KtDbFace::desc,       &KtDbTrace::desc,  &KtDbBlockTable::desc,
        &KtDbOle2Frame::desc,    &KtDbRegion::desc,     &KtDbHelix::desc,  &KtDbSurface::desc,
        &KtDbPlaneSurface::desc, &KtDbWipeout::desc};

} // namespace

// The flags are assigned, not or-ed in, so nothing set earlier survives. The cached bit starts
// clear, which makes the first getExtents compute the rectangle.
PvDoSimpleDisplayObject::PvDoSimpleDisplayObject()
{
    m_flags = kPvDoSimple | kPvDoLightDraw;
}

// The match is on the exact class: isA is compared by pointer, so a class derived from a listed
// one is refused unless it is listed too. That is why both the surface and the plane surface have
// entries. Null drawables and drawables without a class give false.
bool PvDoSimpleDisplayObject::isSimpleDrawable(const KtGiDrawable *drawable)
{
    if (!drawable)
        return false;
    KtRxClass *cls = drawable->isA();
    if (!cls)
        return false;
    for (SimpleClassOf classOf : kSimpleClasses) {
        if (classOf() == cls)
            return true;
    }
    return false;
}

// Rounds toward zero, so 12.9 gives 12 and -12.9 gives -12. Anything an int can't hold, such as
// 3e9, gives the lowest int, -2147483648.
int PvDoSimpleDisplayObject::truncateToRect(double v)
{
    // The negated form also catches NaN, for which both comparisons are false. Without this test
    // the cast below would be undefined for such values.
    if (!(v >= -2147483648.0 && v < 2147483648.0))
        return -2147483647 - 1;
    return static_cast<int>(std::trunc(v));
}

// Only x and y are kept; depth is dropped. Since both corners truncate toward zero, the rectangle
// can be up to one unit smaller than the box: a maximum of 7.8 is stored as 7.
void PvDoSimpleDisplayObject::setRect(const KtGeExtents3d &box)
{
    m_minX = truncateToRect(box.minPoint().x);
    m_minY = truncateToRect(box.minPoint().y);
    m_maxX = truncateToRect(box.maxPoint().x);
    m_maxY = truncateToRect(box.maxPoint().y);
}

// Works from the cached rectangle and walks the records only while the cached bit is clear. The
// caller's box is overwritten, not extended, and comes back in whole units at z 0.
void PvDoSimpleDisplayObject::getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo)
{
    if (!(m_flags & kPvDoExtentsCached)) {
        const PvGrMatrix3d identity;
        KtGeExtents3d box;
        for (PvDoDisplayRecord *r = m_head; r; r = r->getNext())
            r->calExtents(box, identity);
        bool displayed = false;
        if (drawInfo) {
            // One record that both answers and reports 1 is enough to count the object as
            // displayed, so the walk stops there.
            for (PvDoDisplayRecord *r = m_head; r && !displayed; r = r->getNext()) {
                int value = -1;
                if (r->checkCurrentSegmentDisplay(*drawInfo, value) && value == 1)
                    displayed = true;
            }
        }
        setRect(box);
        m_flags |= kPvDoExtentsCached;
        if (!m_head) {
            m_flags |= kPvDoExtentsCached | kPvDoNothingDisplayed;
        } else {
            if (box.isValidExtents())
                m_flags &= ~kPvDoExtentsIncomplete;
            else
                m_flags |= kPvDoExtentsIncomplete;
            // Without draw info the display test was never run, so the object is treated as
            // displayed rather than hidden on a guess.
            if (drawInfo && !displayed)
                m_flags |= kPvDoNothingDisplayed;
            else
                m_flags &= ~kPvDoNothingDisplayed;
        }
    }
    ext = KtGeExtents3d(KtGePoint3d(m_minX, m_minY, 0.0), KtGePoint3d(m_maxX, m_maxY, 0.0));
}

// Gathers two boxes in one walk: the exact one under the matrix goes into ext, the cached integer
// rectangle into rectExt. Both extend what the caller passed in. The result tells whether ext is
// valid afterwards, so a box that was already valid gives true even for an object without records.
bool PvDoSimpleDisplayObject::calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                                KtGeExtents3d &rectExt, unsigned int &flags,
                                                PvDoDrawInfo *drawInfo, bool update)
{
    const bool cached = (m_flags & kPvDoExtentsCached) != 0;
    const bool recompute = update && !cached;
    const PvGrMatrix3d identity;
    KtGeExtents3d transformed;
    KtGeExtents3d own;
    bool displayed = false;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (drawInfo && !cached && !displayed) {
            int value = -1;
            if (r->checkCurrentSegmentDisplay(*drawInfo, value) && value == 1)
                displayed = true;
        }
        // The box accumulates over the records, so from the first record with extents on, each
        // step adds the union so far. Adding it again does no harm.
        r->calExtents(transformed, matrix);
        if (transformed.isValidExtents()) {
            ext.addPoint(transformed.minPoint());
            ext.addPoint(transformed.maxPoint());
        }
        // The rectangle is kept in the object's own coordinates, hence a second calculation with
        // the identity instead of the caller's matrix.
        if (recompute)
            r->calExtents(own, identity);
    }
    if (recompute) {
        setRect(own);
        m_flags |= kPvDoExtentsCached;
    }
    if (isRectValid()) {
        rectExt.addPoint(KtGePoint3d(m_minX, m_minY, 0.0));
        rectExt.addPoint(KtGePoint3d(m_maxX, m_maxY, 0.0));
    }
    // With update false the cached bit stays clear, so these flags are worked out again on the
    // next call. Once it is set they are left alone.
    if (!cached) {
        if (!m_head) {
            m_flags |= kPvDoNothingDisplayed;
        } else {
            if (transformed.isValidExtents())
                m_flags &= ~kPvDoExtentsIncomplete;
            else
                m_flags |= kPvDoExtentsIncomplete;
            if (drawInfo && !displayed)
                m_flags |= kPvDoNothingDisplayed;
            else
                m_flags &= ~kPvDoNothingDisplayed;
        }
    }
    flags = m_flags;
    return ext.isValidExtents();
}

// Goes straight to the records, so it neither reads nor fills the cached rectangle and loses no
// fraction or depth.
bool PvDoSimpleDisplayObject::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext())
        r->calExtents(ext, matrix);
    return ext.isValidExtents();
}

// Hands the view a pointer to this object together with the current entity, for highlighting.
// Nothing is registered while bit 1 of the draw mode is set, so the caller must call this before
// it restores the mode.
void PvDoSimpleDisplayObject::registerHighlight(PvDoDrawInfo &drawInfo)
{
    if (!simpleIsHighlighted(m_flags) || !drawInfo.renderer)
        return;
    if (drawInfo.renderer->getDrawMode() & 1)
        return;
    if (PvGsViewImpl *view = drawInfo.view)
        view->addHighlightDo(drawInfo.currentEntity, this);
}

bool PvDoSimpleDisplayObject::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *)
{
    if (m_flags & kPvDoHidden)
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer || !m_head)
        return false;

    KtGeExtents3d scratch;
    // Called for its side effect: it fills the rectangle members read just below. The returned box
    // is not used.
    getExtents(scratch, &drawInfo);
    const PvGrPoint2d<int> lo{m_minX, m_minY};
    const PvGrPoint2d<int> hi{m_maxX, m_maxY};
    // A trait record with one point or line is never small: its placeholder would be itself.
    PvDoDisplayRecord *second = m_head->getNext();
    // A missing second record gives -1, which keeps it apart from a record with 0 points. A trait
    // followed by a single 2-point record passes the test; a third record or a third point fails
    // it.
    const int secondPoints = second ? second->pointCount() : -1;
    const bool pointOrLine = second && !second->getNext() && secondPoints >= 0 && secondPoints <= 2;
    bool small = false;
    // The two-argument form reports no size, so small stays false and a point or line can't reach
    // drawDegrade.
    const int inView = pointOrLine ? drawInfo.isSimpleDoInView(lo, hi)
                                   : drawInfo.isSimpleDoInView(lo, hi, small);
    if (inView == 0)
        return true;

    const bool savedGrayed = drawInfo.grayed;
    const bool savedLit = drawInfo.lit;
    // Graying adds up while lighting needs agreement: either side can gray the object, but it is
    // lit only if both the caller and its own flag allow it.
    drawInfo.grayed = savedGrayed || (m_flags & kPvDoGrayed);
    drawInfo.lit = savedLit && (m_flags & kPvDoLightDraw);

    unsigned int mode = renderer->getDrawMode();
    if (inView == 1)
        mode |= 0x100;
    const unsigned int savedMode = renderer->setDrawMode(mode);
    // The bit set here is the one registerHighlight tests, so in these view modes a highlighted
    // object is drawn with it and not registered as well.
    if (simpleIsHighlighted(m_flags) && drawInfo.view && drawInfo.view->mode() >= 3)
        renderer->setDrawMode(renderer->getDrawMode() | 1);

    bool result = true;
    if (small && drawInfo.degradeEnabled) {
        result = drawDegrade(drawInfo);
        // Cleared so that the next small object draws its own placeholder instead of taking this
        // one's as its own.
        drawInfo.degradeDrawn = false;
    } else {
        // A segment highlighted on its own is drawn by the highlight pass, not here.
        const bool passSegments =
                (m_flags & kPvDoSubRecordsHighlighted) && !(m_flags & kPvDoGrayed);
        // A record that returns false has stood in for those after it, up to its skip record. The
        // loop step then moves past the skip record, so that one is not drawn either. With no skip
        // record, drawing goes on with the next one.
        for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
            if (passSegments && r->isSubPlineRecord())
                continue;
            if (!r->draw(drawInfo)) {
                if (PvDoDisplayRecord *skip = r->getSkipRecord())
                    r = skip;
            }
        }
        registerHighlight(drawInfo);
    }

    renderer->setDrawMode(savedMode);
    drawInfo.grayed = savedGrayed;
    drawInfo.lit = savedLit;
    return result;
}

// Replays the records without a view test or a change of draw mode, and includes segments
// highlighted on their own. Unlike draw, it makes this the current display object for the duration
// and puts the previous one back.
void PvDoSimpleDisplayObject::drawInFull(PvDoDrawInfo &drawInfo)
{
    const bool savedGrayed = drawInfo.grayed;
    const bool savedLit = drawInfo.lit;
    drawInfo.grayed = savedGrayed || (m_flags & kPvDoGrayed);
    drawInfo.lit = savedLit && (m_flags & kPvDoLightDraw);
    PvDoDisplayObject *savedObject = drawInfo.currentDisplayObject;
    drawInfo.currentDisplayObject = this;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (!r->draw(drawInfo)) {
            if (PvDoDisplayRecord *skip = r->getSkipRecord())
                r = skip;
        }
    }
    drawInfo.currentDisplayObject = savedObject;
    registerHighlight(drawInfo);
    drawInfo.grayed = savedGrayed;
    drawInfo.lit = savedLit;
}

// Returns true when a placeholder stands for the object, drawn now or already marked as drawn, and
// false when the records were drawn in full or there is no renderer.
bool PvDoSimpleDisplayObject::drawDegrade(PvDoDrawInfo &drawInfo)
{
    if (drawInfo.degradeDrawn)
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    if (m_head && isRectValid()) {
        PvDoDisplayRecord *trait = nullptr;
        // The trait must be drawn before the diagonal so that it applies to it. The search ends at
        // the first trait record whose draw succeeds; if there is none, the object is drawn in
        // full.
        for (PvDoDisplayRecord *r = m_head; r && !trait; r = r->getNext()) {
            if (r->isTraitRecord() && r->draw(drawInfo))
                trait = r;
        }
        if (trait) {
            const int mode = drawInfo.view ? drawInfo.view->mode() : 0;
            // The placeholder is one line across the rectangle, from (10, 20) to (30, 25) for
            // instance. The view mode decides whether it goes out as 3D points at z 0 or as 2D
            // points.
            if (mode > 1) {
                const KtGePoint3d diagonal[2] = {KtGePoint3d(m_minX, m_minY, 0.0),
                                                 KtGePoint3d(m_maxX, m_maxY, 0.0)};
                renderer->polylineOut(diagonal, 2, false);
            } else {
                const PvGrPoint2d<double> diagonal[2] = {{double(m_minX), double(m_minY)},
                                                         {double(m_maxX), double(m_maxY)}};
                renderer->polylineOut(diagonal, 2, false);
            }
            drawInfo.degradeDrawn = true;
            return true;
        }
    }
    drawInFull(drawInfo);
    return false;
}

// An object without a valid rectangle can't be ruled out, so it is drawn in full.
bool PvDoSimpleDisplayObject::drawExclude(PvDoDrawInfo &drawInfo)
{
    if (isRectValid())
        return true; // known to lie outside the view
    if (!drawInfo.renderer)
        return false;
    drawInFull(drawInfo);
    return true;
}

// Both copy methods go through here, so a field added to this class has to be copied here as well.
void PvDoSimpleDisplayObject::copySimpleContentsTo(PvDoSimpleDisplayObject &other) const
{
    copyContentsTo(other);
    other.m_minX = m_minX;
    other.m_minY = m_minY;
    other.m_maxX = m_maxX;
    other.m_maxY = m_maxY;
}

PvDoDisplayObject *PvDoSimpleDisplayObject::copy()
{
    auto *other = new PvDoSimpleDisplayObject;
    copySimpleContentsTo(*other);
    return other;
}

// --- PvDoPlineDisplayObject ---

PvDoDisplayObject *PvDoPlineDisplayObject::copy()
{
    auto *other = new PvDoPlineDisplayObject;
    copySimpleContentsTo(*other);
    return other;
}

// Finds the 1-based position of a vertex by opening it, then its owner, and stepping through the
// owner's vertices. Only 2D and 3D polylines with vertex objects are handled. When nothing is
// found, index is left untouched.
bool PvDoPlineDisplayObject::getSubIdxWithId(KtDbObjectId id, int &index)
{
    KtDbObject *vertex = nullptr;
    if (ktdbOpenKtDbObject(vertex, id, KtDb::kForRead, false) != Tavo::eOk || !vertex)
        return false;
    KtDbObject *owner = nullptr;
    bool found = false;
    if (ktdbOpenKtDbObject(owner, vertex->ownerId(), KtDb::kForRead, false) == Tavo::eOk && owner) {
        std::unique_ptr<KtDbObjectIterator> it;
        if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(owner))
            it.reset(polyline->vertexIterator());
        else if (const KtDb3dPolyline *polyline3d = KtDb3dPolyline::cast(owner))
            it.reset(polyline3d->vertexIterator());
        if (it) {
            it->start();
            // Counting starts at 1 to agree with getRecordsWithSubIdx, which refuses anything
            // lower.
            int count = 1;
            for (; !it->done(); it->step(), ++count) {
                if (it->objectId() == id) {
                    index = count;
                    found = true;
                    break;
                }
            }
        }
        (void)owner->close();
    }
    (void)vertex->close();
    return found;
}

bool PvDoPlineDisplayObject::getIdWithSubIdx(int, KtDbObjectId &)
{
    return false;
}

// Only sub-polyline records are counted. With trait, segment, trait, segment, index 2 yields the
// fourth record. The match is appended, and earlier entries in records stay.
bool PvDoPlineDisplayObject::getRecordsWithSubIdx(int index, PvVector<PvDoDisplayRecord *> &records)
{
    if (index < 1)
        return false;
    int count = 0;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (r->isSubPlineRecord() && ++count == index) {
            records.push_back(r);
            return true;
        }
    }
    return false;
}

bool PvDoPlineDisplayObject::getRecordsWithId(KtDbObjectId id,
                                              PvVector<PvDoDisplayRecord *> &records)
{
    if (id.isNull())
        return false;
    // Records hold the id as a plain number, so the stub pointer is compared as an integer and no
    // object has to be opened.
    const long long value = reinterpret_cast<long long>(static_cast<KtDbStub *>(id));
    bool any = false;
    // Several records can carry the same id, so the walk goes on after a match and appends them
    // all.
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (r->isSubPlineRecord() && r->getSubPlineId() == value) {
            records.push_back(r);
            any = true;
        }
    }
    return any;
}

bool PvDoPlineDisplayObject::getRecordsWithPath(const PvVector<KtDbObjectId> &,
                                                PvVector<PvDoDisplayRecord *> &)
{
    return false;
}
