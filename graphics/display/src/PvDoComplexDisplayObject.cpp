// Replay, extents and selection of display objects with children.

#include "PvDoComplexDisplayObject.h"

#include "ITavoGrRenderer.h"
#include "PvDoDataStructure.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGsViewImpl.h"

namespace {

// Never drawn, measured or selected: only its address is used.
PvDoComplexDisplayObject gInvalidDisplayObject;

bool complexIsHighlighted(unsigned int flags)
{
    return (flags & (kPvDoHighlighted | kPvDoAlternateHighlight)) != 0;
}

void complexWidenBy(KtGeExtents3d &ext, const KtGeExtents3d &box)
{
    // An invalid box has no meaningful corners; adding them would spoil the extents gathered so
    // far.
    if (!box.isValidExtents())
        return;
    ext.addPoint(box.minPoint());
    ext.addPoint(box.maxPoint());
}

} // namespace

// A marker to compare addresses with. It points to a static object, so it must never be deleted or
// released.
PvDoDisplayObject *const INVALID_DO = &gInvalidDisplayObject;

PvDoComplexDisplayObject::PvDoComplexDisplayObject() = default;

PvDoComplexDisplayObject::~PvDoComplexDisplayObject()
{
    delete m_pChildren;
    m_pChildren = nullptr;
}

bool PvDoComplexDisplayObject::addWorldDrawDisplayObject(KtDbObjectId id,
                                                         PvDoDisplayObject *displayObject)
{
    // Null ids are refused before the child array is made, so a refused call leaves a childless
    // object childless. That matters because draw, getExtents and isSelected treat objects without
    // children differently.
    if (id.isNull())
        return false;
    if (!m_pChildren)
        initializeSubDoData();
    return m_pChildren && m_pChildren->addDoWithId(id, displayObject, false);
}

bool PvDoComplexDisplayObject::setWorldDrawDisplayObject(KtDbObjectId id,
                                                         PvDoDisplayObject *displayObject)
{
    if (id.isNull())
        return false;
    if (!m_pChildren)
        initializeSubDoData();
    return m_pChildren && m_pChildren->setDoWithId(id, displayObject);
}

bool PvDoComplexDisplayObject::removeWorldDrawDisplayObject(KtDbObjectId id)
{
    if (id.isNull() || !m_pChildren)
        return false;
    return m_pChildren->removeIdAndDo(id);
}

bool PvDoComplexDisplayObject::getDoWithId(KtDbObjectId id, PvDoDisplayObject **out)
{
    if (id.isNull() || !m_pChildren)
        return false;
    return m_pChildren->getDoWithId(id, out);
}

void PvDoComplexDisplayObject::setDoLightDrawFlag(bool light)
{
    if (m_pChildren)
        m_pChildren->setDoLightDrawFlag(light);
}

// Hands a highlighted object to the view for a later pass. The callers restore currentEntity
// first, so the object is registered under its own entity and not under the last one a child left
// behind.
void PvDoComplexDisplayObject::registerHighlight(PvDoDrawInfo &drawInfo)
{
    if (!complexIsHighlighted(m_flags) || !drawInfo.renderer)
        return;
    if (drawInfo.renderer->getDrawMode() & 1)
        return; // drawn highlighted right now
    if (PvGsViewImpl *view = drawInfo.view)
        view->addHighlightDo(drawInfo.currentEntity, this);
}

// Draws the records and then the children without any culling, for the degrade and exclude paths.
// Unlike draw, it does not poll for an interrupt between records. The callback runs only when
// children exist, so it may use m_pChildren unchecked.
template <typename DrawChildren>
void PvDoComplexDisplayObject::drawInFull(PvDoDrawInfo &drawInfo, DrawChildren drawChildren)
{
    const bool savedGrayed = drawInfo.grayed;
    const bool savedLit = drawInfo.lit;
    // Gray is inherited: one grayed container grays everything below it. Light works the other way
    // round and survives only while each object on the way down has kPvDoLightDraw.
    drawInfo.grayed = savedGrayed || (m_flags & kPvDoGrayed);
    drawInfo.lit = savedLit && (m_flags & kPvDoLightDraw);
    PvDoDisplayObject *savedObject = drawInfo.currentDisplayObject;
    const KtDbObjectId savedEntity = drawInfo.currentEntity;
    drawInfo.currentDisplayObject = this;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (!r->draw(drawInfo)) {
            // A record that returns false can jump ahead. The loop then steps on from the skip
            // record, which is itself not drawn: with records A, B, C, D and A skipping to C, the
            // next one drawn is D. Without a skip record, only the failed one is passed over.
            if (PvDoDisplayRecord *skip = r->getSkipRecord())
                r = skip;
        }
    }
    if (m_pChildren)
        drawChildren();
    drawInfo.currentDisplayObject = savedObject;
    drawInfo.currentEntity = savedEntity;
    registerHighlight(drawInfo);
    drawInfo.grayed = savedGrayed;
    drawInfo.lit = savedLit;
}

bool PvDoComplexDisplayObject::draw(PvDoDrawInfo &drawInfo,
                                    std::vector<PvDoDisplayObject *> *visited)
{
    if (m_flags & kPvDoHidden)
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;

    int inView = 0;
    bool small = false;
    KtGeExtents3d ext;
    // This also fills m_cachedExtents, which drawDegrade and drawExclude read directly without
    // computing it.
    getExtents(ext, &drawInfo);
    // Without valid extents there is nothing to cull by: the object is drawn even though inView
    // stays 0, and it is not added to visited.
    if (ext.isValidExtents()) {
        inView = drawInfo.isDoInView(ext.minPoint(), ext.maxPoint(), small);
        if (inView == 0) {
            // A childless object outside the view ends here. One with children is drawn on through
            // the children's own tests, unless exclusion is enabled; then only incomplete extents,
            // which may miss visible parts, lead to drawExclude.
            if (!m_pChildren)
                return true;
            if (drawInfo.excludeEnabled) {
                if (m_flags & kPvDoExtentsIncomplete)
                    drawExclude(drawInfo);
                return true;
            }
        }
        if (visited)
            visited->push_back(this);
    }

    const bool savedGrayed = drawInfo.grayed;
    const bool savedLit = drawInfo.lit;
    drawInfo.grayed = savedGrayed || (m_flags & kPvDoGrayed);
    drawInfo.lit = savedLit && (m_flags & kPvDoLightDraw);

    unsigned int mode = renderer->getDrawMode();
    // Children may reach outside the extents that culled them only through their own tests.
    if (inView == 1 && !m_pChildren)
        mode |= 0x100;
    // setDrawMode hands back the previous mode, which must be set again before returning, or the
    // flags added here would leak into the next object.
    const unsigned int savedMode = renderer->setDrawMode(mode);
    // Shaded views draw highlighted objects at once instead of in a later pass.
    if (complexIsHighlighted(m_flags) && drawInfo.view && drawInfo.view->mode() >= 3)
        renderer->setDrawMode(renderer->getDrawMode() | 1);

    bool result = true;
    if (small && drawInfo.degradeEnabled) {
        result = drawDegrade(drawInfo);
        // The mark holds for one container only; cleared here, it lets the next small object draw
        // a placeholder of its own.
        drawInfo.degradeDrawn = false;
    } else {
        PvDoDisplayObject *savedObject = drawInfo.currentDisplayObject;
        const KtDbObjectId savedEntity = drawInfo.currentEntity;
        drawInfo.currentDisplayObject = this;
        for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
            // Leaves the loop instead of the method, because the renderer mode and the drawInfo
            // state saved above still have to be restored.
            if (drawInfo.isInterrupt())
                break;
            if (!r->draw(drawInfo)) {
                if (PvDoDisplayRecord *skip = r->getSkipRecord())
                    r = skip;
            }
        }
        if (m_pChildren)
            m_pChildren->draw(drawInfo, nullptr);
        drawInfo.currentDisplayObject = savedObject;
        drawInfo.currentEntity = savedEntity;
        registerHighlight(drawInfo);
    }

    renderer->setDrawMode(savedMode);
    drawInfo.grayed = savedGrayed;
    drawInfo.lit = savedLit;
    return result;
}

bool PvDoComplexDisplayObject::drawDegrade(PvDoDrawInfo &drawInfo)
{
    // Objects with children go on regardless, since their children may still need their own
    // degrade walk.
    if (!m_pChildren && drawInfo.degradeDrawn)
        return true; // one placeholder per degraded container is enough
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;

    if (m_head && m_cachedExtents.isValidExtents()) {
        PvDoDisplayRecord *trait = nullptr;
        for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
            // Drawing the trait record is what sets the colour for the placeholder, so it has to
            // come before the polyline. The first one that reports being displayed is taken.
            if (r->isTraitRecord() && r->draw(drawInfo)) {
                trait = r;
                break;
            }
        }
        // Without a displayed trait record there is no colour for the placeholder, and the
        // object may lie on layers that are off: it is drawn in full below.
        if (trait) {
            const KtGePoint3d &lo = m_cachedExtents.minPoint();
            const KtGePoint3d &hi = m_cachedExtents.maxPoint();
            const int mode = drawInfo.view ? drawInfo.view->mode() : 0;
            // The placeholder is the diagonal of the box: extents from (0, 0, 0) to (4, 3, 0) give
            // one line from (0, 0) to (4, 3). Modes up to 1 take plane points, the others keep z.
            if (mode <= 1) {
                const PvGrPoint2d<double> diagonal[2] = {{lo.x, lo.y}, {hi.x, hi.y}};
                renderer->polylineOut(diagonal, 2, false);
            } else {
                const KtGePoint3d diagonal[2] = {lo, hi};
                renderer->polylineOut(diagonal, 2, false);
            }
            drawInfo.degradeDrawn = true;
            return true;
        }
    }

    // Incomplete extents are passed on to the children as a flag, because this object's box does
    // not vouch for all of them.
    const bool all = (m_flags & kPvDoExtentsIncomplete) != 0;
    drawInFull(drawInfo, [&] { m_pChildren->drawDegrade(drawInfo, all); });
    // False tells the caller that no placeholder was drawn for this object; draw passes it on as
    // its own result.
    return false;
}

bool PvDoComplexDisplayObject::drawExclude(PvDoDrawInfo &drawInfo)
{
    // This relies on the caller having culled the object already. Invalid extents prove nothing,
    // so such an object is still drawn in full.
    if (!m_pChildren && m_cachedExtents.isValidExtents())
        return true; // nothing of it can be visible
    if (!drawInfo.renderer)
        return false;
    drawInFull(drawInfo, [&] { m_pChildren->drawExclude(drawInfo); });
    return true;
}

void PvDoComplexDisplayObject::copyComplexContentsTo(PvDoComplexDisplayObject &other) const
{
    copyContentsTo(other);
    // The target's old children are deleted before the new ones are copied, so other must be a
    // different object from this one.
    delete other.m_pChildren;
    other.m_pChildren = m_pChildren ? m_pChildren->copy() : nullptr;
    other.m_cachedExtents = m_cachedExtents;
}

PvDoDisplayObject *PvDoComplexDisplayObject::copy()
{
    auto *other = new PvDoComplexDisplayObject;
    copyComplexContentsTo(*other);
    return other;
}

void PvDoComplexDisplayObject::transform(const PvGrMatrix3d &matrix)
{
    PvDoDisplayObject::transform(matrix);
    if (m_pChildren)
        m_pChildren->transform(matrix);
}

bool PvDoComplexDisplayObject::removeAllRecord()
{
    PvDoDisplayObject::removeAllRecord();
    delete m_pChildren;
    m_pChildren = nullptr;
    return true;
}

bool PvDoComplexDisplayObject::combine(PvDoDisplayObject &other)
{
    // Combining an object with itself is a successful no-op; otherwise its child array would be
    // combined into itself.
    if (&other == this)
        return true;
    // Only an object not marked simple can bring children. They are merged before the base class
    // takes over the records.
    if (!(other.flags() & kPvDoSimple)) {
        if (!m_pChildren)
            initializeSubDoData();
        auto *complex = dynamic_cast<PvDoComplexDisplayObject *>(&other);
        if (complex && complex->m_pChildren && m_pChildren)
            complex->m_pChildren->combineTo(m_pChildren);
    }
    return PvDoDisplayObject::combine(other);
}

void PvDoComplexDisplayObject::getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo)
{
    if (m_flags & kPvDoExtentsCached) {
        ext = m_cachedExtents;
        return;
    }

    const PvGrMatrix3d identity;
    KtGeExtents3d records;
    bool displayed = false;
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        r->calExtents(records, identity);
        if (drawInfo && !displayed) {
            // The value counts only when the record returns true, so records that do not answer
            // leave displayed alone. One answer of 1 is enough for the whole object.
            int value = -1;
            if (r->checkCurrentSegmentDisplay(*drawInfo, value) && value == 1)
                displayed = true;
        }
    }

    KtGeExtents3d all = records;
    unsigned int childFlags = 0;
    if (m_pChildren)
        m_pChildren->getExtents(all, childFlags, drawInfo);

    m_cachedExtents = all;
    m_flags |= kPvDoExtentsCached;

    if (m_head) {
        // The test looks at the box of the records alone, not at the combined one: records without
        // a box make the object incomplete even if its children have a valid box. Culling then may
        // not rely on the extents.
        if (!records.isValidExtents() || (m_pChildren && (childFlags & kPvDoExtentsIncomplete)))
            m_flags |= kPvDoExtentsIncomplete;
        else
            m_flags &= ~kPvDoExtentsIncomplete;
        // Without drawInfo no record was asked, so an object with records is not marked as showing
        // nothing.
        if (drawInfo && !displayed && (!m_pChildren || (childFlags & kPvDoNothingDisplayed)))
            m_flags |= kPvDoNothingDisplayed;
        else
            m_flags &= ~kPvDoNothingDisplayed;
    } else if (m_pChildren) {
        m_flags = (m_flags & ~(kPvDoExtentsIncomplete | kPvDoNothingDisplayed))
                  | (childFlags & (kPvDoExtentsIncomplete | kPvDoNothingDisplayed));
    } else {
        // Neither records nor children: the empty box is cached, and the object counts as
        // displaying nothing.
        m_flags |= kPvDoExtentsCached | kPvDoNothingDisplayed;
    }
    ext = m_cachedExtents;
}

bool PvDoComplexDisplayObject::quickSelectForOsnap(const PvDoSelectorLink &link,
                                                   const PvGrMatrix3d &matrix,
                                                   PvDoSelectContext &context,
                                                   PvVector<KtDbObjectId> &ids, int level)
{
    // False means that nothing was searched here and the caller must deal with the object itself.
    // True means only that the children were walked, not that an id was found.
    if (m_head || !m_pChildren)
        return false;
    m_pChildren->quickSelectForOsnap(link, matrix, context, ids, level);
    return true;
}

// Measures in two spaces during one walk: ext grows by the records seen through matrix, worldExt
// by the object's own untransformed box. With refresh on and no cached box, the same walk fills
// the cache, which saves a separate getExtents.
bool PvDoComplexDisplayObject::calExtentsAndFlag(KtGeExtents3d &ext, const PvGrMatrix3d &matrix,
                                                 KtGeExtents3d &worldExt, unsigned int &flags,
                                                 PvDoDrawInfo *drawInfo, bool refresh)
{
    const bool cached = (m_flags & kPvDoExtentsCached) != 0;
    const bool doRefresh = refresh && !cached;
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
        r->calExtents(transformed, matrix);
        complexWidenBy(ext, transformed);
        if (doRefresh)
            r->calExtents(own, identity);
    }

    unsigned int childFlags = 0;
    // The children widen own as their untransformed box, so the cache set below covers records and
    // children together.
    if (m_pChildren)
        m_pChildren->calExtentsAndFlag(ext, matrix, own, childFlags, drawInfo, refresh);

    if (doRefresh) {
        m_cachedExtents = own;
        m_flags |= kPvDoExtentsCached;
    }
    complexWidenBy(worldExt, m_cachedExtents);

    // A cached object keeps the flags worked out earlier; its children were walked above only to
    // widen ext.
    if (!cached) {
        if (m_head) {
            if (!transformed.isValidExtents()
                || (m_pChildren && (childFlags & kPvDoExtentsIncomplete)))
                m_flags |= kPvDoExtentsIncomplete;
            else
                m_flags &= ~kPvDoExtentsIncomplete;
            if (drawInfo && !displayed && (!m_pChildren || (childFlags & kPvDoNothingDisplayed)))
                m_flags |= kPvDoNothingDisplayed;
            else
                m_flags &= ~kPvDoNothingDisplayed;
        } else {
            m_flags = (m_flags & ~(kPvDoExtentsIncomplete | kPvDoNothingDisplayed))
                      | (childFlags & (kPvDoExtentsIncomplete | kPvDoNothingDisplayed));
            if (!m_pChildren)
                m_flags |= kPvDoNothingDisplayed;
        }
    }
    flags = m_flags;
    return ext.isValidExtents();
}

// Tests the box first and the records only if the box cannot decide, then the children. A negative
// depth asks for marker paths, zero or more only for a yes or no; a positive depth also prevents a
// decision by the box while there are children.
bool PvDoComplexDisplayObject::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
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

    if (depth <= 1 && ok) {
        bool needDetail = true;
        const bool decided = PvDoSelectionExtentHelper::isInsideExtentsMode(ext, link, needDetail);
        if (decided) {
            // Paths into children need the children's own walk.
            if (depth == 0 || (depth > 0 && !m_pChildren))
                return !(m_flags & kPvDoNothingDisplayed);
        } else if (!needDetail && !(m_flags & kPvDoExtentsIncomplete)
                   && (depth <= 0 || !m_pChildren)) {
            return false;
        }
    }

    bool segmentSelectable = true;
    long long segmentMarker = 0;
    bool result = false;
    bool found = false;
    const int mode = link.getSelectionMode();
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext()) {
        if (context.viewSelectMode == 1 && link.checkSelectBreak())
            return result;
        bool flag = true;
        const bool isTrait = r->checkCurrentSegmentSelect(context, flag);
        // A trait record governs the records after it until the next trait record, so an
        // unselectable one switches off its whole segment.
        if (isTrait)
            segmentSelectable = flag;
        if (!flag || !segmentSelectable)
            continue;
        long long marker = 0;
        const bool hit = r->isSelected(link, matrix, marker);
        if (isTrait) {
            result = hit;
            segmentMarker = marker;
            continue;
        }
        // Crossing needs a single hit. In the other modes a hit on the last record suffices,
        // because a miss on an earlier tested one has already returned false: of three lines in a
        // window, hits on two and a miss on the third give false.
        if (hit && (mode == PvDoSelectionMethod::kCrossing || r == m_tail)) {
            found = true;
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
    if (found) {
        if (depth >= 0)
            return true;
        PvDoFullSubentPathGsMarker hitPath;
        // The marker is that of the last trait record tested before the hit, or 0 if there was
        // none.
        hitPath.gsMarker = segmentMarker;
        paths.push_back(hitPath);
        return true;
    }
    // With children and no final hit among the records, the children's answer replaces result.
    if (m_pChildren)
        return m_pChildren->isSelected(link, matrix, context, paths, depth);
    return result;
}

bool PvDoComplexDisplayObject::rebuildDraworder(const PvVector<KtDbObjectId> &order)
{
    return m_pChildren && m_pChildren->rebuildDraworder(order);
}

void PvDoComplexDisplayObject::initializeSubDoData()
{
    if (!m_pChildren)
        m_pChildren = new PvDoDataIdArray;
}

bool PvDoComplexDisplayObject::getKtGeCurvesFormDo(std::vector<PvGeCurve3dForHide *> &curves)
{
    PvDoDisplayObject::getKtGeCurvesFormDo(curves);
    if (m_pChildren)
        m_pChildren->getKtGeCurvesFormDo(curves);
    return true;
}

bool PvDoComplexDisplayObject::IsCanSelectDo()
{
    return m_pChildren || m_head;
}

// Adds to ext without reading or changing the cache and its flags. The result speaks for ext as a
// whole, so a box that was valid on entry gives true even if nothing was added.
bool PvDoComplexDisplayObject::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    for (PvDoDisplayRecord *r = m_head; r; r = r->getNext())
        r->calExtents(ext, matrix);
    if (m_pChildren)
        m_pChildren->calExtents(ext, matrix);
    return ext.isValidExtents();
}

bool PvDoComplexDisplayObject::checkSegmentSelect(const PvDoSelectContext &context)
{
    return PvDoDisplayObject::checkSegmentSelect(context);
}
