// What a view draws outside its paint: one entity over the screen, the highlight pass, the frame
// of a floating viewport, single drawables and grips; and the spaces the display records of the
// view live in.

#include "ITavoGrRenderer.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObjectPointer.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvDoDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGrLineWeightConverter.h"
#include "PvGsAutoChangeLineType.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEntityLineWeight.h"
#include "PvGsEnvironment.h"
#include "PvGsGripManager.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr unsigned int kDrawHighlight = 0x01;
// A mask: with one of these bits set, drawEntity skips the full-update shortcut it takes for modes
// above 2 and for perspective views.
constexpr unsigned int kDrawOverShaded = 0x02 | 0x08 | 0x20;
// A mask: with one of these bits set, drawEntity leaves out the closing invalidateEntityRect, so
// what it has just drawn is not marked for repaint.
constexpr unsigned int kKeepScreen = 0x08 | 0x20;
constexpr unsigned int kDrawBySubEntity = 0x10;
// 0x01 | 0x20. The 0x20 bit lies in both masks above: 0x21 & 0x2A and 0x21 & 0x28 each give 0x20,
// so a highlight is drawn directly whatever the mode and no repaint of the entity is requested
// afterwards.
constexpr unsigned int kHighlightDrawFlags = 0x21;
constexpr int kRecordHighlighted = 8;

/// Half of the signed 32-bit range on the virtual boundary's longer side.
constexpr double kLimitScale = 2147483647.5;

// Two ids that differ as values still match when their handles are equal. Two null ids match
// through the first test; a null and a non-null id do not, and neither is then asked for its
// handle.
bool sameByHandle(KtDbObjectId a, KtDbObjectId b)
{
    if (a == b)
        return true;
    if (a.isNull() || b.isNull())
        return false;
    return a.handle() == b.handle();
}

/// The child of object for id, or null.
PvDoDisplayObject *childOf(PvDoDisplayObject *object, KtDbObjectId id)
{
    PvDoDisplayObject *child = nullptr;
    // The three tests run in this order so that a null object or id ends the lookup before
    // getDoWithId is called. This lets walkPath start from a null root.
    if (!object || id.isNull() || !object->getDoWithId(id, &child))
        return nullptr;
    return child;
}

/// Walks path from root: found counts the ids that yielded a display object; parent is the
/// object the first missing id was looked for in, or, when every id was found, the object before
/// the last. The object of the last id, or null.
PvDoDisplayObject *walkPath(PvDoDisplayObject *root, const PvVector<KtDbObjectId> &path, int &found,
                            PvDoDisplayObject *&parent)
{
    // For the path A, B, C with no display object for C, found ends as 2 and parent is the object
    // of B. With all three present, found is 3, parent is still the object of B and the result is
    // that of C.
    found = 0;
    parent = root;
    PvDoDisplayObject *current = root;
    for (int i = 0; i < path.length(); ++i) {
        PvDoDisplayObject *next = childOf(current, path[i]);
        if (!next) {
            parent = current;
            return nullptr;
        }
        parent = current;
        current = next;
        ++found;
    }
    // An empty path yields null rather than the root, so a non-null result tells the caller that
    // the path has a last id.
    return path.isEmpty() ? nullptr : current;
}

/// The highlight bits of a display object found along a path.
void setHighlightBits(PvDoDisplayObject &object, bool highlight, bool rollover)
{
    // The two bits are switched off separately: ending a rollover leaves kPvDoHighlighted as it
    // was. Switching on a rollover keeps that bit too, while an ordinary highlight replaces the
    // rollover bit.
    if (!highlight) {
        object.removeFlags(rollover ? kPvDoAlternateHighlight : kPvDoHighlighted);
    } else if (rollover) {
        object.addFlags(kPvDoAlternateHighlight);
    } else {
        object.removeFlags(kPvDoAlternateHighlight);
        object.addFlags(kPvDoHighlighted);
    }
}

/// Marks the sub-polyline records of id inside parent and the parent's bits; whether a record
/// changed.
bool highlightParentRecords(PvDoDisplayObject &parent, KtDbObjectId id, bool highlight,
                            bool rollover)
{
    PvVector<PvDoDisplayRecord *> records;
    if (!parent.getRecordsWithId(id, records) || records.isEmpty())
        return false;
    bool changed = false;
    for (PvDoDisplayRecord *record : records) {
        // Other records with the same id are passed over. If no sub-polyline record is among them,
        // changed stays false and the parent's bits are left alone.
        if (!record || !record->isSubPlineRecord())
            continue;
        if (highlight)
            record->addFlag(kRecordHighlighted);
        else
            record->removeFlag(kRecordHighlighted);
        changed = true;
    }
    if (!changed)
        return false;
    if (highlight) {
        parent.addFlags(kPvDoSubRecordsHighlighted);
        if (rollover) {
            parent.addFlags(kPvDoAlternateHighlight);
        } else {
            parent.removeFlags(kPvDoAlternateHighlight);
            parent.addFlags(kPvDoHighlighted);
        }
    } else {
        parent.removeFlags(rollover ? kPvDoSubRecordsHighlighted | kPvDoAlternateHighlight
                                    : kPvDoSubRecordsHighlighted | kPvDoHighlighted);
    }
    return true;
}

KtGsDCRect viewportRect(const PvGsViewImpl &view)
{
    KtGsDCRect rect;
    view.getViewport(rect);
    return rect;
}

/// The renderer made ready to draw over a view: its clip region, direct drawing for a floating
/// viewport and the view's lineweight converter; the end puts the clip and the drawing mode back.
class OverDrawScope
{
public:
    OverDrawScope(PvGsViewImpl &view, ITavoGrRenderer &renderer) : m_renderer(renderer)
    {
        (void)view.buildClipBoundary();
        CGrPolygonRegion *region = view.getClipRegion();
        // A region that exists but is still null after buildClipBoundary is filled from the
        // viewport rectangle. Without a region pointer the renderer simply gets no clip.
        if (region && region->isNull()) {
            const KtGsDCRect r = viewportRect(view);
            if (PvGsDeviceImpl *device = view.getDevice())
                (void)device->createRegionFromRect(region, r.m_min.x, r.m_min.y, r.m_max.x,
                                                   r.m_max.y, 1);
        }
        renderer.setClipRgn(region);
        if (view.tavoWindowId() >= 2) {
            // useGDI returns the former setting, which the destructor needs. m_direct records that
            // it was changed at all, so views with a window id below 2 leave the setting
            // untouched.
            m_savedDirect = renderer.useGDI(true);
            m_direct = true;
        }
        // Ownership passes to the device only when initLineWeight returns true. In the other
        // cases, such as a renderer without a PvGsDeviceImpl, the unique_ptr still deletes the
        // converter.
        std::unique_ptr<PvGrLineWeightConverter> converter(
                PvGrLineWeightConverter::createLineWeightConverter(&view));
        auto *device = dynamic_cast<PvGsDeviceImpl *>(renderer.getDevice());
        if (converter && device && device->initLineWeight(converter.get()))
            (void)converter.release();
    }

    ~OverDrawScope()
    {
        // The clip is set to none, not to the region in force before the scope, so a scope opened
        // inside another would leave the outer one unclipped.
        m_renderer.setClipRgn(nullptr);
        if (m_direct)
            (void)m_renderer.useGDI(m_savedDirect);
    }

    // A copy would run the destructor twice and reset the renderer while the first scope is still
    // drawing.
    OverDrawScope(const OverDrawScope &) = delete;
    OverDrawScope &operator=(const OverDrawScope &) = delete;

private:
    ITavoGrRenderer &m_renderer;
    bool m_direct = false;
    bool m_savedDirect = false;
};

/// The world draw of the view and its database for the linetype guard.
PvGiWorldDrawImpl *worldDrawOf(PvGsViewImpl &view)
{
    PvGiWorldDrawImpl *worldDraw = nullptr;
    view.getWorldDraw(&worldDraw);
    return worldDraw;
}

KtDbDatabase *managerDatabase(const PvGsViewImpl &view)
{
    PvGsDeviceImpl *device = view.getDevice();
    PvGsManagerImpl *manager = device ? device->getManager() : nullptr;
    return manager ? manager->getDatabase() : nullptr;
}

/// The heaviest weight of a block's entities; visiting holds the blocks being entered.
KtDb::LineWeight entityLineWeight(KtDbEntity *entity, KtDb::LineWeight byBlockWeight,
                                  KtDb::LineWeight defaultWeight, std::set<KtDbStub *> &visiting)
{
    if (!entity)
        return KtDb::kLnWt000;
    // The order of the tests matters: the block's or layer's weight may itself be
    // kLnWtByLwDefault, so the default is put in last. An entity by layer, on a layer set to
    // kLnWtByLwDefault, with a default of kLnWt025, comes out as kLnWt025.
    KtDb::LineWeight weight = entity->lineWeight();
    if (weight == KtDb::kLnWtByBlock) {
        weight = byBlockWeight;
    } else if (weight == KtDb::kLnWtByLayer) {
        KtDbObjectPointer<KtDbLayerTableRecord> layer(entity->layerId(), KtDb::kForRead);
        if (layer.openStatus() == Tavo::eOk)
            weight = layer->lineWeight();
    }
    if (weight == KtDb::kLnWtByLwDefault)
        weight = defaultWeight;

    auto *reference = KtDbBlockReference::cast(entity);
    if (!reference)
        return weight;
    const KtDbObjectId blockId = reference->blockTableRecord();
    // insert fails when the block is already being entered higher up the recursion. A block that
    // contains itself, directly or through others, thus ends here with the reference's own weight
    // instead of recursing forever.
    if (blockId.isNull() || !visiting.insert(blockId).second)
        return weight;
    KtDbObjectPointer<KtDbBlockTableRecord> block(blockId, KtDb::kForRead);
    if (block.openStatus() == Tavo::eOk) {
        // The reference's own weight is the starting value, so an empty block, or one whose
        // entities are all lighter, still reports the weight of the reference.
        KtDb::LineWeight result = weight;
        KtDbBlockTableRecordIterator *raw = nullptr;
        if (block->newIterator(raw, true, true) == Tavo::eOk && raw) {
            std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
            for (it->start(true, true); !it->done(); it->step(true, true)) {
                KtDbObjectId childId;
                if (it->getEntityId(childId) != Tavo::eOk)
                    continue;
                KtDbObjectPointer<KtDbEntity> child(childId, KtDb::kForRead);
                if (child.openStatus() != Tavo::eOk)
                    continue;
                // The reference's resolved weight becomes the by-block weight of its children.
                // With a reference of kLnWt050, a child by block counts as kLnWt050 and a sibling
                // of kLnWt030 does not change the maximum.
                const KtDb::LineWeight childWeight =
                        entityLineWeight(child.object(), weight, defaultWeight, visiting);
                result = std::max(result, childWeight);
            }
        }
        weight = result;
    }
    // The set holds the current chain of blocks, not all blocks seen. A second reference to the
    // same block beside this one is measured again, as it may pass down another by-block weight.
    visiting.erase(blockId);
    return weight;
}

} // namespace

KtDb::LineWeight getEntityLineWeight(KtDbEntity *entity, KtDb::LineWeight byBlockWeight,
                                     KtDb::LineWeight defaultWeight)
{
    // Each outermost call starts with an empty chain; the recursion shares this one set by
    // reference.
    std::set<KtDbStub *> visiting;
    return entityLineWeight(entity, byBlockWeight, defaultWeight, visiting);
}

void PvGsViewImpl::PvDoDisplayObjectDeleter::operator()(PvDoDisplayObject *object) const
{
    delete object;
}

// Drawing one entity over the screen.

void PvGsViewImpl::drawEntity(const PvVector<KtDbObjectId> &path, unsigned int flags,
                              const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes,
                              const ITavoProcInterrupter *interrupter)
{
    if (!isVisible())
        return;
    const bool withIndexes = subEntityIndexes != nullptr;
    // A view in these modes is not drawn over piecemeal: it is updated and its whole rectangle
    // invalidated. A call with sub-entity indexes goes on instead, because the highlight list has
    // to be changed first; the branch for m_mode > 0 below then does the update.
    if (!(flags & kDrawOverShaded) && !withIndexes && (m_mode > 2 || isPerspective())) {
        updateGsView();
        if (m_pDevice)
            (void)m_pDevice->invalidate(viewportRect(*this));
        return;
    }
    PvDoManager *doManager = getDoManager();
    if (!doManager)
        return;
    // Has to come before the object is drawn, so that the draw does not work from outdated layer
    // data.
    if (layerInfoNeedRebuild())
        (void)initLayerInfo(managerDatabase(*this));

    int found = 0;
    PvDoDisplayObject *parent = nullptr;
    PvDoDisplayObject *object =
            walkPath(doManager->getDisplayObjectWithView(this), path, found, parent);
    // Leaves before the highlight list is touched, so indexes are not recorded for an entity
    // without a display object. It also turns away an empty path, which the last statement of this
    // method relies on when it reads the last id.
    if (!object)
        return;

    if (withIndexes) {
        // Keep the sub-entity highlight list.
        auto entry = std::find_if(m_highlightInfos.begin(), m_highlightInfos.end(),
                                  [&path](const PvHighlightInfo &info) {
                                      // An entry matches when its path is a prefix of the
                                      // requested one, not just when both are equal: an entry for
                                      // A, B is also found for A, B, C, but one for A, B, C is not
                                      // found for A, B. The first match in the list wins.
                                      if (info.path.length() > path.length())
                                          return false;
                                      for (int i = 0; i < info.path.length(); ++i)
                                          if (!sameByHandle(info.path[i], path[i]))
                                              return false;
                                      return true;
                                  });
        const PvVector<int> &indexes = *subEntityIndexes;
        if (flags & kDrawHighlight) {
            if (entry == m_highlightInfos.end()) {
                m_highlightInfos.emplace_back(path);
                // emplace_back may move the storage, which would invalidate the iterator from the
                // search, so it is taken anew from the end.
                entry = m_highlightInfos.end() - 1;
            }
            // Indexes are merged without duplicates: an entry holding 1, 2 that is given 2, 3 ends
            // as 1, 2, 3.
            for (int index : indexes)
                if (std::find(entry->subEntityIndexes.begin(), entry->subEntityIndexes.end(), index)
                    == entry->subEntityIndexes.end())
                    entry->subEntityIndexes.push_back(index);
        } else if (entry != m_highlightInfos.end()) {
            // When highlighting is taken away, a single index 0 stands for the whole entity and
            // drops the entry with everything it holds.
            if (indexes.length() == 1 && indexes[0] == 0) {
                m_highlightInfos.erase(entry);
            } else {
                for (int index : indexes) {
                    PvVector<int> &held = entry->subEntityIndexes;
                    // Runs from the back, because removeAt shifts the later elements down and a
                    // forward loop would step over the one that moves into the gap.
                    for (int i = held.length() - 1; i >= 0; --i)
                        if (held[i] == index)
                            held.removeAt(i);
                }
                // An entry without indexes is dropped, since drawHighlight leaves early only when
                // its lists are empty.
                if (entry->subEntityIndexes.isEmpty())
                    m_highlightInfos.erase(entry);
            }
        }
        // Above mode 0 the entity is not drawn alone. The view is updated and drawHighlight then
        // draws from the list just changed, so the list must be finished by this point.
        if (m_mode > 0) {
            updateGsView();
            drawHighlight();
            (void)m_pDevice->invalidate(viewportRect(*this));
            return;
        }
    }

    ITavoGrRenderer *renderer = m_pDevice->getRenderer();
    if (!renderer)
        return;
    {
        // Declared first in its block so that it is destroyed last: the draw mode and the
        // transforms are put back while the clip and the direct drawing are still in force.
        OverDrawScope scope(*this, *renderer);
        const unsigned int oldDrawMode = renderer->setDrawMode(flags);
        PvDoDrawInfo &info = *m_pDrawInfo;
        PvGiWorldDrawImpl *worldDraw = worldDrawOf(*this);
        info.worldDraw = worldDraw;
        info.renderer = renderer;
        // m_pDrawInfo is shared with drawHighlight and kept between calls, so the view is set only
        // the first time. What is changed in it below has to be undone for the next draw.
        if (!info.view)
            info.setGsView(this, KtGeMatrix3d::kIdentity);
        // The transform goes to both the renderer and the draw info, and both are popped in
        // reverse order after the draw.
        if (transform) {
            (void)renderer->pushModelTransform(*transform);
            info.pushModelTransform(*transform);
        }
        // Taking highlighting away with the single index 0 means the whole entity, so no filter is
        // set and all of it is redrawn. With kDrawHighlight set, the same list is used as an
        // ordinary filter.
        const bool wholeEntity = withIndexes && subEntityIndexes->length() == 1
                                 && (*subEntityIndexes)[0] == 0 && !(flags & kDrawHighlight);
        if (withIndexes && !wholeEntity)
            info.subEntityFilter = *subEntityIndexes;
        const bool savedSubEntityFlag = info.subEntityFlag;
        info.subEntityFlag = (flags & kDrawBySubEntity) != 0;
        {
            PvGsAutoChangeLineType linetypes(worldDraw, managerDatabase(*this));
            // The object is drawn over the screen as in mode 0, whatever the view's mode. The
            // saved value must come back, or later paints of the view would run in mode 0.
            const int savedMode = m_mode;
            m_mode = 0;
            // The caller's interrupter is in place just for this draw; putting back the former one
            // keeps the shared info from holding a pointer that may outlive its object.
            const ITavoProcInterrupter *savedInterrupter = info.setInterrupter(interrupter);
            renderer->beginDraw(this);
            (void)object->draw(info, nullptr);
            renderer->endDraw();
            (void)info.setInterrupter(savedInterrupter);
            m_mode = savedMode;
        }
        info.subEntityFlag = savedSubEntityFlag;
        // Emptied because a filter left in the shared info would restrict the next draw to these
        // sub-entities.
        if (withIndexes)
            info.subEntityFilter.setLogicalLength(0);
        (void)renderer->setDrawMode(oldDrawMode);
        if (transform) {
            info.popModelTransform();
            (void)renderer->popModelTransform();
        }
    }

    // With flags 0x01 the test gives 0 and the entity's rectangle is invalidated; with 0x21 it
    // gives 0x20 and this is left out.
    if (!(flags & kKeepScreen))
        invalidateEntityRect(path[path.length() - 1], *object);
}

void PvGsViewImpl::invalidateEntityRect(KtDbObjectId entityId, const PvDoDisplayObject &object)
{
    KtGeExtents3d box;
    // With the incomplete flag set, or an entity that cannot be opened, the box is not filled. A
    // box without valid extents then leads to the whole viewport being invalidated, which is more
    // than needed but misses nothing.
    if (!(object.flags() & kPvDoExtentsIncomplete)) {
        KtDbObjectPointer<KtDbObject> entity(entityId, KtDb::kForRead);
        if (entity.openStatus() == Tavo::eOk)
            (void)getExtents(entity.object(), box);
    }
    if (!box.isValidExtents()) {
        (void)m_pDevice->invalidate(viewportRect(*this));
        return;
    }
    KtGePoint3d low = box.minPoint();
    KtGePoint3d high = box.maxPoint();
    // Works in place: low and high enter as world corners and leave as device coordinates, which
    // is why the lineweight below can be added in pixels.
    PvGrGetPlanarBoundary(PvGrMatrix3d(worldToDeviceMatrix()), low, high);
    const PvGsEnvironment *environment = m_pDevice->environment();
    if (environment && environment->lineWeightDisplay) {
        KtDbObjectPointer<KtDbEntity> entity(entityId, KtDb::kForRead);
        if (entity.openStatus() == Tavo::eOk) {
            KtDbDatabase *database = entity->database();
            const KtDb::LineWeight defaultWeight =
                    database ? database->celweight() : KtDb::kLnWt025;
            // An outermost entity by block has no block to take its weight from. Passing
            // kLnWtByLwDefault sends it through the default test in entityLineWeight, so it gets
            // defaultWeight.
            const KtDb::LineWeight weight =
                    getEntityLineWeight(entity.object(), KtDb::kLnWtByLwDefault, defaultWeight);
            // A line is centred on its geometry, so half its width lies outside the box on each
            // side: 5 pixels of weight widen the box by 2.5 in each direction.
            const double half = m_pDevice->getLineWeight(weight) * 0.5;
            low.x -= half;
            low.y -= half;
            high.x += half;
            high.y += half;
        }
    }
    KtGsDCRect rect;
    // The margin of 2 also makes up for what trunc cuts off. A span from 10.7 to 20.3 becomes 8 to
    // 22; a low edge of -3.6 is cut to -3 and ends at -5, still outside the entity.
    rect.m_min.x = static_cast<int>(std::trunc(low.x)) - 2;
    rect.m_min.y = static_cast<int>(std::trunc(low.y)) - 2;
    rect.m_max.x = static_cast<int>(std::trunc(high.x)) + 2;
    rect.m_max.y = static_cast<int>(std::trunc(high.y)) + 2;
    (void)m_pDevice->invalidate(rect);
}

// Highlight bits.

bool PvGsViewImpl::highlight(const PvVector<PvVector<KtDbObjectId>> &paths, int count,
                             bool highlight, bool rollover)
{
    if (paths.isEmpty() || count <= 0)
        return false;
    PvDoManager *doManager = getDoManager();
    if (!doManager)
        return false;
    const int n = std::min(count, paths.length());
    // The bits are changed before the entity is drawn, since drawEntity draws the display object
    // as it then stands. A path that leads nowhere is passed over and does not change the result.
    for (int i = 0; i < n; ++i) {
        (void)doManager->highlightDisplayObjectWithPath(this, paths[i], highlight, rollover);
        drawEntity(paths[i], kHighlightDrawFlags);
    }
    return true;
}

bool PvGsViewImpl::highlight(const PvVector<KtDbObjectId> &path, bool highlight, bool rollover)
{
    PvDoManager *doManager = getDoManager();
    PvDoDisplayObject *root = doManager ? doManager->getDisplayObjectWithView(this) : nullptr;
    // The root must be checked here: for a path of one id, a null root would give found 0 and a
    // null parent, which passes the length test below and would be dereferenced.
    if (!root || path.isEmpty())
        return false;
    int found = 0;
    PvDoDisplayObject *parent = nullptr;
    PvDoDisplayObject *object = walkPath(root, path, found, parent);
    if (object) {
        setHighlightBits(*object, highlight, rollover);
        return true;
    }
    // Only the last id may be missing, because it can name records inside the parent rather than a
    // child object. With three ids, found must be 2; at 0 or 1 the parent is not the direct owner
    // of the last id.
    if (found != path.length() - 1)
        return false; // broken before its last id
    return highlightParentRecords(*parent, path[path.length() - 1], highlight, rollover);
}

bool PvGsViewImpl::highlight(KtDbObjectId entityId, const KtArray<KtDbObjectId> &subIds,
                             bool highlight, bool rollover)
{
    PvDoManager *doManager = getDoManager();
    PvDoDisplayObject *root = doManager ? doManager->getDisplayObjectWithView(this) : nullptr;
    if (!root)
        return false;
    // A null entityId means that the sub ids are looked for directly under the view's root object.
    PvDoDisplayObject *entity = root;
    if (!entityId.isNull()) {
        entity = childOf(root, entityId);
        if (!entity)
            return false;
    }
    KtDbObjectId owner;
    if (viewingSpace() == 1)
        owner = m_pDevice->getPaperSpaceId();
    else if (viewingSpace() == 0)
        owner = m_pDevice->getModelSpaceId();
    for (int i = 0; i < subIds.length(); ++i) {
        const KtDbObjectId subId = subIds[i];
        if (PvDoDisplayObject *child = childOf(entity, subId)) {
            setHighlightBits(*child, highlight, rollover);
            // Switching on draws at once, while switching off changes just the bits and draws
            // nothing here. Sub ids that exist only as records are marked without being drawn in
            // either case.
            if (highlight) {
                PvVector<KtDbObjectId> subPath;
                subPath.push_back(owner);
                subPath.push_back(subId);
                drawEntity(subPath, kHighlightDrawFlags);
            }
        } else {
            (void)highlightParentRecords(*entity, subId, highlight, rollover);
        }
    }
    return true;
}

bool PvGsViewImpl::grayDraw(const PvVector<PvVector<KtDbObjectId>> &paths, int count, bool gray)
{
    if (paths.isEmpty() || count <= 0)
        return false;
    PvDoManager *doManager = getDoManager();
    if (!doManager)
        return false;
    // count may be larger than the list, so the smaller of the two bounds the loop. Nothing is
    // drawn here, and the result does not tell whether a path was found.
    const int n = std::min(count, paths.length());
    for (int i = 0; i < n; ++i)
        (void)doManager->grayDrawDisplayObjectWithPath(this, paths[i], gray);
    return true;
}

bool PvGsViewImpl::lightDraw(const PvVector<PvVector<KtDbObjectId>> &paths)
{
    PvDoManager *doManager = getDoManager();
    return doManager && doManager->lightDrawDisplayObject(this, paths);
}

// The highlight pass.

void PvGsViewImpl::addHighlightDo(KtDbObjectId id, PvDoDisplayObject *object)
{
    // Null ids and objects are kept out here, so drawHighlight can use each entry without testing
    // it.
    if (!id.isNull() && object)
        m_highlightDisplayObjects.emplace_back(id, object);
}

void PvGsViewImpl::clearHighlight()
{
    // Empties just this list: the sub-entity entries and the temporary drawables remain and are
    // still drawn by the next drawHighlight.
    m_highlightDisplayObjects.clear();
}

void PvGsViewImpl::addHighlightTempDrawable(KtGiDrawable *drawable)
{
    // Stored without a display object; drawHighlight makes one the first time it reaches the entry
    // and keeps it for later passes. The drawable must therefore stay alive while it is listed.
    if (drawable)
        m_highlightTempDrawables.emplace_back(drawable, nullptr);
}

PvDoDisplayObject *PvGsViewImpl::highlightTempDisplayObject(const KtGiDrawable *drawable) const
{
    // Null means either that the drawable is not listed or that no display object has been made
    // for it yet. If it was added twice, the first entry answers.
    for (const auto &pair : m_highlightTempDrawables)
        if (pair.first == drawable)
            return pair.second.get();
    return nullptr;
}

void PvGsViewImpl::drawHighlight()
{
    if (m_highlightDisplayObjects.empty() && m_highlightInfos.empty()
        && m_highlightTempDrawables.empty())
        return;
    PvDoManager *doManager = getDoManager();
    ITavoGrRenderer *renderer = doManager ? m_pDevice->getRenderer() : nullptr;
    if (!renderer)
        return;

    OverDrawScope scope(*this, *renderer);
    PvDoDrawInfo &info = *m_pDrawInfo;
    PvGiWorldDrawImpl *worldDraw = worldDrawOf(*this);
    info.highlightPass = true;
    info.worldDraw = worldDraw;
    info.renderer = renderer;
    if (!info.view)
        info.setGsView(this, KtGeMatrix3d::kIdentity);
    {
        PvGsAutoChangeLineType linetypes(worldDraw, managerDatabase(*this));
        const unsigned int oldDrawMode = renderer->setDrawMode(kDrawHighlight);
        const int savedMode = m_mode;
        // The view's real mode is handed to the draw info before m_mode is set to 0, as it could
        // not be read from the view during the pass.
        info.highlightMode = savedMode;
        info.highlight3d = savedMode != 0;
        m_mode = 0;
        renderer->beginDraw(this);

        // Runs from the last entry to the first: objects added as A, B, C are drawn C, B, A, so
        // the one added first ends up on top where they overlap.
        for (auto it = m_highlightDisplayObjects.rbegin(); it != m_highlightDisplayObjects.rend();
             ++it) {
            info.currentEntity = it->first;
            (void)it->second->draw(info, nullptr);
        }

        PvDoDisplayObject *root = doManager->getDisplayObjectWithView(this);
        for (const PvHighlightInfo &entry : m_highlightInfos) {
            if (entry.subEntityIndexes.isEmpty())
                continue;
            int found = 0;
            PvDoDisplayObject *parent = nullptr;
            PvDoDisplayObject *object = walkPath(root, entry.path, found, parent);
            // An entity whose display object has gone (erased, or not drawn in this view) is
            // passed over; the entries after it are still drawn.
            if (!object)
                continue;
            info.subEntityFilter = entry.subEntityIndexes;
            (void)object->draw(info, nullptr);
            info.subEntityFilter.setLogicalLength(0);
        }

        for (auto &pair : m_highlightTempDrawables) {
            // The drawable's address serves as an id to tell the entries apart. It is no database
            // id and must not be opened as one; it is cleared after the loop.
            info.currentEntity = KtDbObjectId(reinterpret_cast<KtDbStub *>(pair.first));
            if (!pair.second)
                pair.second.reset(regenDrawable(pair.first));
            if (pair.second)
                (void)pair.second->draw(info, nullptr);
        }
        info.currentEntity = KtDbObjectId();

        renderer->endDraw();
        m_mode = savedMode;
        (void)renderer->setDrawMode(oldDrawMode);
    }
    // The draw info outlives the pass, so these fields are reset to fixed values; left set, they
    // would make a later drawEntity look like part of the highlight pass.
    info.highlightPass = false;
    info.highlightMode = 8;
    info.highlight3d = false;
}

// The frame of a floating viewport.

void PvGsViewImpl::drawViewportFrame()
{
    if (!isViewportBorderVisible() || !m_pDevice)
        return;
    auto *overall = dynamic_cast<PvGsViewImpl *>(m_pDevice->overallView());
    const KtDbObjectId viewportId = getDbViewportObjectId();
    if (!overall || viewportId.isNull())
        return;

    PvVector<KtDbObjectId> path;
    {
        KtDbObjectPointer<KtDbObject> object(viewportId, KtDb::kForRead);
        if (object.openStatus() != Tavo::eOk)
            return;
        // The frame is the viewport itself unless it has a clip entity that can be opened. Then
        // both ids come from that entity, so the path stays a matching pair of owner and frame.
        KtDbObjectId frameId = viewportId;
        KtDbObjectId ownerId = object->ownerId();
        if (auto *viewport = KtDbViewport::cast(object.object())) {
            KtDbObjectPointer<KtDbObject> clip(viewport->nonRectClipEntityId(), KtDb::kForRead);
            if (clip.openStatus() == Tavo::eOk) {
                frameId = clip->objectId();
                ownerId = clip->ownerId();
            }
        }
        if (ownerId.isNull())
            return;
        path.push_back(ownerId);
        path.push_back(frameId);
    }

    PvDoManager *doManager = getDoManager();
    PvDoDisplayObject *root = doManager ? doManager->getDisplayObjectWithView(overall) : nullptr;
    // The owner must already have a display object in the overall view; only the frame under it is
    // made on demand.
    PvDoDisplayObject *owner = childOf(root, path[0]);
    if (!owner)
        return;
    PvDoDisplayObject *frame = childOf(owner, path[1]);
    if (!frame) {
        KtDbObjectPointer<KtDbObject> object(path[1], KtDb::kForRead);
        if (object.openStatus() != Tavo::eOk)
            return;
        // Held by the unique_ptr until the owner has accepted it: if setWorldDrawDisplayObject
        // returns false, the object is deleted here, otherwise release leaves it to the owner.
        std::unique_ptr<PvDoDisplayObject> made(overall->regenDrawable(object.object()));
        (void)object.close();
        if (!made || !owner->setWorldDrawDisplayObject(path[1], made.get()))
            return;
        frame = made.release();
    }

    ITavoGrRenderer *renderer = m_pDevice->getRenderer();
    if (!renderer)
        return;
    std::unique_ptr<PvGrLineWeightConverter> converter(
            PvGrLineWeightConverter::createLineWeightConverter(
                    PvGrLineWeightConverter::kViewportBorder));
    auto *device = dynamic_cast<PvGsDeviceImpl *>(renderer->getDevice());
    if (converter && device && device->initLineWeight(converter.get()))
        (void)converter.release();

    // A local draw info, unlike the shared m_pDrawInfo of the other draws, so switching off plot
    // styles and layers does not carry over to them.
    PvDoDrawInfo info;
    info.renderer = renderer;
    info.setGsView(overall, KtGeMatrix3d::kIdentity);
    info.plotStylesOff = true;
    info.layersIgnored = true;
    if (PvGiWorldDrawImpl *worldDraw = worldDrawOf(*overall)) {
        worldDraw->setCurrentGsView(overall);
        worldDraw->context()->setDatabase(managerDatabase(*this));
        info.worldDraw = worldDraw;
    }
    // The frame is drawn in the overall view, so a clip region left from another draw must not cut
    // it.
    renderer->setClipRgn(nullptr);
    renderer->beginDraw(overall);
    (void)frame->draw(info, nullptr);
    renderer->endDraw();
}

// Single drawables.

PvDoDisplayObject *PvGsViewImpl::regenDrawable(KtGiDrawable *drawable)
{
    if (!drawable)
        return nullptr;
    KtDbDatabase *database = nullptr;
    // A persistent drawable brings its own database, others use the working one. If neither gives
    // a database, the context keeps the one it has.
    if (drawable->isPersistent())
        database = drawable->id().database();
    else if (s_pServices)
        database = s_pServices->workingDatabase();

    PvGiWorldDrawImpl *worldDraw = worldDrawOf(*this);
    if (!worldDraw)
        return nullptr;
    // The world draw is shared by the view's regenerations, so this flag and the context's
    // database are saved and put back. There is no early return between here and the end, which
    // keeps the two in step.
    const bool savedDatabaseDrawing = worldDraw->databaseDrawing();
    if (!drawable->isPersistent() || drawable->id().isNull())
        worldDraw->setDatabaseDrawing(false);
    worldDraw->resetMeasuredExtents();
    worldDraw->setNotifyMessages(isNeedNotifyMsg());
    PvGiContextImpl *context = worldDraw->context();
    KtDbDatabase *savedDatabase = context->database();
    // Done while the context still has its former database, which is the one the layer data is
    // built from.
    if (savedDatabase && layerInfoNeedRebuild())
        (void)initLayerInfo(savedDatabase);
    if (database)
        context->setDatabase(database);
    PvDoDisplayObject *object = nullptr;
    {
        // The inner block ends the linetype guard before the context's database is put back. The
        // caller owns the object returned, as drawViewportFrame and drawHighlight show by putting
        // it in a smart pointer.
        PvGsAutoChangeLineType linetypes(worldDraw, managerDatabase(*this));
        unsigned int flags = 0;
        object = worldDraw->internalDraw(drawable, flags, false);
    }
    context->setDatabase(savedDatabase);
    worldDraw->setNotifyMessages(false);
    worldDraw->setDatabaseDrawing(savedDatabaseDrawing);
    return object;
}

PvDoDisplayObject *PvGsViewImpl::regenDrawable(KtDbObjectId id)
{
    if (id.isNull())
        return nullptr;
    // Stays open for read until the regeneration has returned, since the drawable handed on is the
    // opened object itself.
    KtDbObjectPointer<KtDbObject> object(id, KtDb::kForRead);
    if (object.openStatus() != Tavo::eOk)
        return nullptr;
    return regenDrawable(object.object());
}

void PvGsViewImpl::drawGripNode()
{
    PvGsDeviceImpl *device = getDevice();
    PvGsManagerImpl *manager = device ? device->getManager() : nullptr;
    if (!manager || !manager->getDatabase())
        return;
    // Refreshes the grip variables first, so that drawGrips works with current values.
    PvGsGripManager::updateGripVars();
    manager->getGripManager()->drawGrips(this);
}

// The spaces of the display records.

void PvGsViewImpl::setModelToWorldTransform(const KtGeMatrix3d &matrix)
{
    // Called for every block, text and shape a regeneration draws: only the transform is kept,
    // and what follows from it waits until it is asked for.
    m_modelToWorld = matrix;
    // The other cached matrices in this part are built from the view's axes, projection and
    // screen, not from the model transform, so their bits stay as they are.
    m_dirtyMatrixBits |= kObjectToDeviceBit;
}

const PvGrMatrix3d &PvGsViewImpl::wcsTo2dRpMatrix() const
{
    // Rebuilt on the first request after the bit was set, then returned from the cache. The
    // frame's matrix leads from view axes to world, so its inverse turns a world point into its
    // components along the x axis, up vector and eye direction.
    if (m_dirtyMatrixBits & kWorldTo2dRpBit) {
        KtGeMatrix3d frame;
        frame.setCoordSystem(KtGePoint3d::kOrigin, m_xAxis.normal(), m_upVector.normal(),
                             m_eyeDirection.normal());
        m_wcsTo2dRp = PvGrMatrix3d(frame.inverse());
        m_dirtyMatrixBits &= ~kWorldTo2dRpBit;
    }
    return m_wcsTo2dRp;
}

const PvGrMatrix3d &PvGsViewImpl::rp2dToPixelMatrix() const
{
    if (m_dirtyMatrixBits & kRp2dToPixelBit) {
        KtGeMatrix3d frame;
        frame.setCoordSystem(KtGePoint3d::kOrigin, m_xAxis.normal(), m_upVector.normal(),
                             m_eyeDirection.normal());
        // The factor on the right applies first: view axes to world, then world to device.
        // Following wcsTo2dRpMatrix with this matrix therefore gives worldToDeviceMatrix again.
        m_rp2dToPixel = PvGrMatrix3d(worldToDeviceMatrix() * frame);
        m_dirtyMatrixBits &= ~kRp2dToPixelBit;
    }
    return m_rp2dToPixel;
}

const PvGrMatrix3d &PvGsViewImpl::pixelToViewMatrix() const
{
    if (m_dirtyMatrixBits & kPixelToViewBit) {
        // Undoes the steps in reverse: the screen matrix was applied last, so its inverse comes
        // first, as the right-hand factor.
        m_pixelToView = PvGrMatrix3d(projectionMatrix().inverse() * screenMatrix().inverse());
        m_dirtyMatrixBits &= ~kPixelToViewBit;
    }
    return m_pixelToView;
}

KtGeMatrix2d PvGsViewImpl::limitScaleAndShift(double &scale) const
{
    const double width = m_virtualMax.x - m_virtualMin.x;
    const double height = m_virtualMax.y - m_virtualMin.y;
    const double side = std::max(std::fabs(width), std::fabs(height));
    // A boundary without size (not computed yet) maps without scaling rather than to infinity.
    scale = side > 0.0 && std::isfinite(side) ? kLimitScale / side : 1.0;
    KtGeMatrix2d m;
    m(0, 0) = scale;
    m(1, 1) = scale;
    // Moves the centre of the boundary to 0. For x from 0 to 200 as the longer side, scale is
    // 10737418.2375 and the shift -1073741823.75, so the edges land at -1073741823.75 and
    // 1073741823.75. That leaves a factor of two before a signed 32-bit integer would overflow.
    m(0, 2) = -scale * (m_virtualMin.x + m_virtualMax.x) / 2.0;
    m(1, 2) = -scale * (m_virtualMin.y + m_virtualMax.y) / 2.0;
    return m;
}

PvGrMatrix3d &PvGsViewImpl::wcsTo2dLimitMatrix(bool rebuild)
{
    // Without rebuild the stored matrix is returned even if the view has changed since, so records
    // made with it keep matching it.
    if (rebuild) {
        double scale = 1.0;
        const KtGeMatrix2d st = limitScaleAndShift(scale);
        KtGeMatrix3d m;
        m(0, 0) = st(0, 0);
        m(1, 1) = st(1, 1);
        // The shift sits in the third column of the 2D matrix but in the fourth of the 3D one.
        // Depth is neither scaled nor moved.
        m(0, 3) = st(0, 2);
        m(1, 3) = st(1, 2);
        m_wcsTo2dLimit = PvGrMatrix3d(m * wcsTo2dRpMatrix().m_matrix);
        // The 2D form goes with the limit space the records are kept in.
        m_rp2dTo2dLimit = st;
    }
    return m_wcsTo2dLimit;
}

PvGrMatrix3d &PvGsViewImpl::limit2dToWcsMatrix(bool rebuild)
{
    // Inverts the stored limit matrix without refreshing it. After a change of the view,
    // wcsTo2dLimitMatrix(true) has to be called first, or this gives the inverse of the old
    // mapping.
    if (rebuild)
        m_limit2dToWcs = PvGrMatrix3d(wcsTo2dLimitMatrix(false).m_matrix.inverse());
    return m_limit2dToWcs;
}

KtGeMatrix2d &PvGsViewImpl::rp2dTo2dLimitMatrix(KtGeMatrix2d &matrix)
{
    // Hands out a copy of the 2D form, which changes only when wcsTo2dLimitMatrix is called with
    // rebuild; the reference returned is the caller's own matrix.
    matrix = m_rp2dTo2dLimit;
    return matrix;
}
