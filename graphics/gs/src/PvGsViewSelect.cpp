// Selection through a view: the candidates come from the device's spatial index of the view's
// space, and each one is then tested exactly against its cached display object with a selector
// carried into the space of the display records. Nothing is regenerated.
#include "ITavoProcInterrupter.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbSortentsTable.h"
#include "PvDoDisplayObject.h"
#include "PvDoManager.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEntitiesRefrshHelper.h"
#include "PvGsHostServices.h"
#include "PvGsHoverHLEntitySelectorCB.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectedEntInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// How a walk of the spatial index ended. An empty result is still kDone; the callers take the
// other two as failure and return false.
enum class PvSelWalk { kUnavailable, kDone, kInterrupted };

// The result vector of the main-entity tests: one for the process, emptied by every test.
PvVector<PvDoFullSubentPathGsMarker> &pvSelSharedResults()
{
    // selectMainEntity empties this vector before each test, so a reference to it must not be
    // relied on across another test.
    static PvVector<PvDoFullSubentPathGsMarker> results;
    return results;
}

// One query of one index: the query fields are set, the root is made on first use, and the
// interrupter and callback are taken off the context again. 1 when the walk was interrupted.
template <class T>
int pvSelQueryTree(TavoSpaceIndexTree<T> &tree,
                   const typename TavoSpace::SpaceTraits<T>::Extents &box, bool insideOnly,
                   ITavoProcInterrupter *interrupter, TavoSpace::IEntitySelector *callback,
                   KtArray<KtDbObjectId> &out)
{
    // The context belongs to the tree and outlives the query, so what one query sets is still
    // there for the next unless it is set again or cleared.
    TavoSpace::Context<T> &context = tree.context;
    context.queryExtents = box;
    context.insideOnly = insideOnly;
    context.testExtents = true;
    context.interrupter = interrupter;
    if (callback) {
        context.selector = callback;
        context.selectorData = nullptr;
        context.firstOnly = false;
    }
    // When no root can be made either, the query ends with 0 and leaves out as it was.
    if (!tree.root)
        tree.root = context.createXExtendNode();
    int result = 0;
    if (tree.root)
        result = callback ? tree.root->pick(out, &context) : tree.root->search(out, &context);
    // These pointers belong to the caller, and the callback of targetBoxHoverSelect is a local
    // object there. Left in the context they would dangle once the caller returns.
    context.interrupter = nullptr;
    context.selector = nullptr;
    context.selectorData = nullptr;
    return result;
}

// The candidates of the rectangle between c1 and c2 (projection coordinates) from the index of
// the view's space: searched without a callback, picked through it with one. A rectangle that
// gives no world box finds nothing.
PvSelWalk pvSelSpatialSearch(PvGsViewImpl &view, const KtGePoint3d &c1, const KtGePoint3d &c2,
                             bool insideOnly, ITavoProcInterrupter *interrupter,
                             TavoSpace::IEntitySelector *callback, KtArray<KtDbObjectId> &out)
{
    // This check also covers the dereferences below: past it, the viewing space is 0 or 1 and the
    // index of that space exists.
    if (!view.isSpaceIndexTreeAvailable())
        return PvSelWalk::kUnavailable;
    KtGeExtents3d box;
    if (!view.getWCSExtentsByRPPExtents(c1, c2, box))
        return PvSelWalk::kDone;
    const KtGePoint3d &lo = box.minPoint();
    const KtGePoint3d &hi = box.maxPoint();
    int result = 0;
    // The model space index is queried with a 3D box, the paper space index with a 2D one that
    // drops z.
    if (view.viewingSpace() == 0)
        result = pvSelQueryTree(*view.modelSpaceIndexTree(),
                                PvGsExtents3d(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z), insideOnly,
                                interrupter, callback, out);
    else
        result = pvSelQueryTree(*view.paperSpaceIndexTree(), PvGsExtents2d(lo.x, lo.y, hi.x, hi.y),
                                insideOnly, interrupter, callback, out);
    return result == 1 ? PvSelWalk::kInterrupted : PvSelWalk::kDone;
}

// The block table record that owns the index of the view's space; null without one.
KtDbObjectId pvSelIndexOwner(const PvGsViewImpl &view)
{
    // The id found here becomes the first element of the path by which the display object of an
    // entity is looked up.
    if (view.viewingSpace() == 0) {
        const TavoModelSpaceIndexTree *tree = view.modelSpaceIndexTree();
        return tree ? tree->ownerSpaceId : KtDbObjectId();
    }
    if (view.viewingSpace() == 1) {
        const TavoPaperSpaceIndexTree *tree = view.paperSpaceIndexTree();
        return tree ? tree->ownerSpaceId : KtDbObjectId();
    }
    return KtDbObjectId();
}

// The order matters: pvSelTarget starts at the view's root, looks up the owner there and then
// looks up the entity inside the owner.
PvVector<KtDbObjectId> pvSelPath(KtDbObjectId owner, KtDbObjectId entity)
{
    PvVector<KtDbObjectId> path;
    path.push_back(owner);
    path.push_back(entity);
    return path;
}

// v rounded half up and truncated toward zero, within the 32-bit range of the 2D limit space.
double pvSelLimitCoordinate(double v)
{
    constexpr double kLimit = 2147483647.0;
    // std::clamp would let a NaN through, so it becomes 0 first.
    if (std::isnan(v))
        return 0.0;
    // 2.5 becomes trunc(3.0) = 3, -2.7 becomes trunc(-2.2) = -2, and 1e12 is held at 2147483647.
    // The range is symmetrical, so -2147483648 is not reached.
    return std::clamp(std::trunc(v + 0.5), -kLimit, kLimit);
}

// Registers one hit in set with an info record filled from the selector.
void pvSelRegister(TavoSelectSet &set, const PvDoSelectorLink &selector, KtDbObjectId id,
                   KtDbObjectId subId, long long marker, const PvVector<KtDbObjectId> *path)
{
    TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
    // The hit is registered even when no record could be made; the host then receives a null info.
    if (info) {
        const PvDoEntitySelectInfo &from = selector.getEntitySelectInfo();
        info->selType = from.selectionType;
        info->selMode = from.selectionMode;
        info->value = from.value;
        info->points = from.points;
    }
    const PvGsHostServices &host = PvGsHostServices::instance();
    // The record is handed to the host when it offers the function. Otherwise nobody takes it, and
    // it is destroyed here.
    if (host.selectSetSelect)
        host.selectSetSelect(set, id, subId, marker, info, path);
    else
        TavoSelectedEntInfo::destroy(info);
}

// Without a host function to ask, the set counts as unique, so pvSelCollect registers at most one
// path in it.
bool pvSelIsUnique(const TavoSelectSet &set)
{
    const PvGsHostServices &host = PvGsHostServices::instance();
    return host.selectSetIsUnique ? host.selectSetIsUnique(set) : true;
}

// The display object at the end of path, walked from the view's root after the selector has
// been carried into the records' space; null when any of that fails.
PvDoDisplayObject *pvSelTarget(PvGsViewImpl &view, PvDoSelectorLink &selector,
                               const PvVector<KtDbObjectId> &path)
{
    // The selector is carried into the records' space once, on the first candidate, and the flag
    // tells later candidates that it is done. A second pass would transform an already transformed
    // selector.
    if (!selector.getSelectTrans() && !view.fillSelectContext(selector))
        return nullptr;
    const PvDoSelectContext &context = view.selectContext();
    // The context belongs to the view and not to the selector, so its pointers are checked even
    // when the selector was prepared by an earlier call.
    if (!context.rootDisplayObject || !context.manager || path.isEmpty())
        return nullptr;
    PvDoDisplayObject *current = context.rootDisplayObject;
    // Each id leads one level down; a single id without a display object ends the search with
    // null.
    for (int i = 0; i < path.length(); ++i) {
        PvDoDisplayObject *next = nullptr;
        if (!current->getDoWithId(path[i], &next) || !next)
            return nullptr;
        current = next;
    }
    return current;
}

PvGrMatrix3d pvSelMatrix(const PvDoSelectorLink &selector)
{
    KtGeMatrix3d matrix;
    selector.getSelectMat(matrix);
    return PvGrMatrix3d(matrix);
}

// Whether the entity is a 2D or 3D polyline; an entity that cannot be opened is not.
bool pvSelIsPolyline(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    // The class is determined while the object is open; after close() the pointer must not be
    // used.
    const bool polyline = KtDb2dPolyline::cast(object) || KtDb3dPolyline::cast(object);
    (void)object->close();
    return polyline;
}

// The nested and sub-entity tests: the entity's hits below it are appended to paths. nested
// prefixes each path with path[1..] (not for a polyline, whose vertices the markers name) and
// keeps it; otherwise every path is emptied once its last id has been taken as the sub id.
bool pvSelCollect(PvGsViewImpl &view, PvDoSelectorLink &selector,
                  const PvVector<KtDbObjectId> &path, PvVector<PvDoFullSubentPathGsMarker> &paths,
                  bool &stop, bool nested)
{
    PvDoDisplayObject *target = pvSelTarget(view, selector, path);
    if (!target)
        return false;
    PvDoSelectContext &context = view.selectContext();
    // pvSelTarget has already refused an empty path, so the last index is valid.
    const KtDbObjectId entity = path[path.length() - 1];
    context.currentEntity = entity;
    // The caller may pass a vector that already holds hits. Only the entries from here on belong
    // to this entity and are changed below.
    const int start = paths.length();
    const bool hit = target->isSelected(selector, pvSelMatrix(selector), context, paths, -1);
    // Written only once a target was found, so callers set stop to false beforehand. After a break
    // the new hits stay in paths as the test left them, neither prefixed nor registered.
    stop = selector.getSelectBreak();
    if (stop || !hit)
        return hit;

    const int end = paths.length();
    // The polyline test opens the entity in the database, so it comes last and only when a nested
    // test has produced new entries.
    const bool polyline = nested && end > start && pvSelIsPolyline(entity);
    if (nested && !polyline && path.length() >= 2) {
        for (int i = start; i < end; ++i) {
            // An entry without ids says what it has to say through its marker and gets no prefix.
            if (paths[i].path.isEmpty())
                continue;
            PvVector<KtDbObjectId> prefixed;
            // Starting at 1 leaves out the owning space: the path [space, insert] and a hit [line]
            // give [insert, line].
            for (int j = 1; j < path.length(); ++j)
                prefixed.push_back(path[j]);
            prefixed.append(paths[i].path);
            paths[i].path = prefixed;
        }
    }

    TavoSelectSet *set = selector.getSelectSet();
    // Without a selection set the paths themselves are the result.
    if (!set)
        return true;
    // A hit that brought no entries is registered as the whole entity, with a null sub id and
    // marker -1.
    if (end == start) {
        pvSelRegister(*set, selector, entity, KtDbObjectId(), -1, nullptr);
        return true;
    }
    // In a unique set the count runs over the whole vector, not over this entity's entries: when
    // two entries were there before, start is 2 and nothing more is registered.
    const bool unique = pvSelIsUnique(*set);
    for (int i = start; i < end; ++i) {
        // A unique set takes only the first path the vector holds.
        if (unique && i > 0)
            break;
        PvDoFullSubentPathGsMarker &entry = paths[i];
        if (nested) {
            // With its path emptied the entry is registered with a null sub id and no path, and
            // only the marker tells which part was hit.
            if (polyline)
                entry.path.setLogicalLength(0);
            const bool hasPath = !entry.path.isEmpty();
            // For [insert, line] the sub id is the line, the innermost id of the path.
            const KtDbObjectId subId =
                    hasPath ? entry.path[entry.path.length() - 1] : KtDbObjectId();
            pvSelRegister(*set, selector, entity, subId, entry.gsMarker,
                          hasPath ? &entry.path : nullptr);
        } else {
            const bool hadPath = !entry.path.isEmpty();
            // The sub id has to be read before the path is emptied. Afterwards the host receives a
            // pointer to the emptied path where there was one, and null where there was none.
            const KtDbObjectId subId =
                    hadPath ? entry.path[entry.path.length() - 1] : KtDbObjectId();
            entry.path.setLogicalLength(0);
            pvSelRegister(*set, selector, entity, subId, entry.gsMarker,
                          hadPath ? &entry.path : nullptr);
        }
    }
    return true;
}

// The three exact tests as a selection request's flags choose them.
bool pvSelDispatch(PvGsViewImpl &view, PvDoSelectorLink &selector, int flags,
                   const PvVector<KtDbObjectId> &path, bool &stop)
{
    // Nested selection wins when both flags are set. The local paths are dropped on return, since
    // hits reach the caller through the selector's selection set.
    if (flags & TavoEntSelectParameter::kNestedSelect) {
        PvVector<PvDoFullSubentPathGsMarker> paths;
        return view.selectNestedEntity(selector, path, paths, stop);
    }
    if (flags & TavoEntSelectParameter::kSubEntitySelect) {
        PvVector<PvDoFullSubentPathGsMarker> paths;
        return view.selectSubEntity(selector, path, paths, stop);
    }
    return view.selectMainEntity(selector, path, stop);
}

} // namespace

// Finds what the rectangle touches, in draw order. True says only that the search ran to its end,
// so the caller has to look at ids for hits.
bool PvGsViewImpl::targetBoxHoverSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                        KtArray<KtDbObjectId> &ids,
                                        ITavoProcInterrupter *interrupter)
{
    // Emptied before the first exit, so a false return does not leave the ids of an earlier call
    // behind.
    ids.removeAll();
    if (!getTavoViewport())
        return false;
    PvDoSelectorLink selector;
    const KtGePoint3d corners[2] = {corner1, corner2};
    PvDoSelectorLink::initSelectorEx(PvDoSelectionMethod::kWindow, PvDoSelectionMethod::kCrossing,
                                     2, corners, this, selector);
    // The callback is given to the index walk together with the selector, so candidates are judged
    // during the walk and no second pass over the hits follows.
    PvGsHoverHLEntitySelectorCB callback(this, &selector);
    KtArray<KtDbObjectId> hits;
    // After an interruption the hits gathered so far are dropped and ids stays empty.
    if (pvSelSpatialSearch(*this, corner1, corner2, false, interrupter, &callback, hits)
        != PvSelWalk::kDone)
        return false;
    if (!hits.isEmpty())
        sortByDrawOrder(hits, ids);
    return true;
}

// Returns one entity from the hover search and leaves id untouched when there is none. The
// interrupter is not passed on, so the search runs without one.
bool PvGsViewImpl::targetBoxPickSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                       KtDbObjectId &id, ITavoProcInterrupter *)
{
    KtArray<KtDbObjectId> ids;
    if (!targetBoxHoverSelect(corner1, corner2, ids, nullptr) || ids.isEmpty())
        return false;
    // The first id after sorting; in a space without a sort table that is the one with the highest
    // handle.
    id = ids.first();
    return true;
}

bool PvGsViewImpl::objectSnapingSelect(const KtGePoint3d &, const KtGePoint3d &,
                                       PvDoFullSubentPathGsMarker &, ITavoProcInterrupter *)
{
    return false;
}

bool PvGsViewImpl::complexSelect(char, const KtGePoint3d *, int,
                                 PvVector<PvDoFullSubentPathGsMarker> &, ITavoProcInterrupter *)
{
    return false;
}

// The index narrows the drawing down to candidates by their boxes, then selectMainEntity tests
// each one exactly, and the hits are returned as paths of space and entity.
bool PvGsViewImpl::windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2, bool inside,
                                PvVector<PvDoFullSubentPathGsMarker> &paths,
                                ITavoProcInterrupter *interrupter)
{
    paths.setLogicalLength(0);
    if (!getTavoViewport())
        return false;
    PvDoSelectorLink selector;
    const KtGePoint3d corners[2] = {corner1, corner2};
    // inside is used twice: here it sets the mode of the exact test, and in the search below it
    // limits the candidates.
    PvDoSelectorLink::initSelectorEx(PvDoSelectionMethod::kWindow,
                                     inside ? PvDoSelectionMethod::kInside
                                            : PvDoSelectionMethod::kCrossing,
                                     2, corners, this, selector);
    // The selector gets the interrupter as well, so that an exact test can be broken off and not
    // only the index walk.
    selector.setInterrupter(interrupter);
    KtArray<KtDbObjectId> candidates;
    if (pvSelSpatialSearch(*this, corner1, corner2, inside, interrupter, nullptr, candidates)
        != PvSelWalk::kDone)
        return false;
    const KtDbObjectId owner = pvSelIndexOwner(*this);
    for (const KtDbObjectId &candidate : candidates) {
        const PvVector<KtDbObjectId> path = pvSelPath(owner, candidate);
        bool stop = false;
        const bool hit = selectMainEntity(selector, path, stop);
        // After an interruption the result is false, but paths keeps the hits added before it.
        if (stop)
            return false;
        if (hit) {
            PvDoFullSubentPathGsMarker entry;
            // The entry holds the full path, owning space first, unlike the nested paths, which
            // leave the space out.
            entry.path = path;
            entry.gsMarker = 0;
            paths.push_back(entry);
        }
    }
    return true;
}

// Puts its hits into selectSet through the selector. True means that every candidate was tested,
// not that something was selected.
bool PvGsViewImpl::selectByParameter(const TavoEntSelectParameter &parameter,
                                     TavoSelectSet &selectSet, bool,
                                     ITavoProcInterrupter *interrupter)
{
    if (!getTavoViewport())
        return false;
    PvDoSelectorLink selector;
    selector.set(parameter, selectSet, this);
    selector.setInterrupter(interrupter);
    KtArray<KtDbObjectId> candidates;
    // Only kInside restricts the index to boxes inside the rectangle; with any other mode boxes
    // that merely touch it are candidates too.
    if (pvSelSpatialSearch(*this, parameter.firstCorner, parameter.secondCorner,
                           parameter.selectionMode == PvDoSelectionMethod::kInside, interrupter,
                           nullptr, candidates)
        != PvSelWalk::kDone)
        return false;
    const KtDbObjectId owner = pvSelIndexOwner(*this);
    for (const KtDbObjectId &candidate : candidates) {
        bool stop = false;
        (void)pvSelDispatch(*this, selector, parameter.flags, pvSelPath(owner, candidate), stop);
        // Entities registered before the interruption stay in the set.
        if (stop)
            return false;
    }
    return true;
}

// Tests the one given entity without asking the index for candidates. True means that the test was
// not interrupted; whether the entity was hit shows in the set.
bool PvGsViewImpl::selectByPickParam(const TavoEntSelectParameter &parameter,
                                     const KtGePoint3d &pickPoint, KtDbObjectId entityId,
                                     TavoSelectSet &selectSet, ITavoProcInterrupter *interrupter)
{
    if (!getTavoViewport())
        return false;
    PvDoSelectorLink selector;
    selector.set(parameter, selectSet, this);
    selector.setInterrupter(interrupter);
    bool stop = false;
    (void)pvSelDispatch(*this, selector, parameter.flags,
                        pvSelPath(pvSelIndexOwner(*this), entityId), stop);

    // Whatever was selected before, the set now tells of a pick at the pick point.
    const PvGsHostServices &host = PvGsHostServices::instance();
    const int count = host.selectSetCount ? host.selectSetCount(selectSet) : 0;
    // The loop covers the whole set and not just the new entry, so records of earlier selections
    // get the pick point as well. Without the host's count or info function nothing is rewritten.
    for (int i = 0; i < count && host.selectSetInfoAt; ++i) {
        TavoSelectedEntInfo *info = host.selectSetInfoAt(selectSet, i);
        if (!info)
            continue;
        info->selType = PvDoSelectionMethod::kPoint;
        info->points.setLogicalLength(0);
        info->points.push_back(pickPoint);
    }
    return !stop;
}

bool PvGsViewImpl::selectNestedEntity(PvDoSelectorLink &selector,
                                      const PvVector<KtDbObjectId> &path,
                                      PvVector<PvDoFullSubentPathGsMarker> &paths, bool &stop)
{
    return pvSelCollect(*this, selector, path, paths, stop, true);
}

bool PvGsViewImpl::selectSubEntity(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                                   PvVector<PvDoFullSubentPathGsMarker> &paths, bool &stop)
{
    return pvSelCollect(*this, selector, path, paths, stop, false);
}

// This is more than a query: a hit is also registered in the selector's selection set, if it has
// one.
bool PvGsViewImpl::isSelected(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                              bool &stop)
{
    return selectMainEntity(selector, path, stop);
}

// Tests one entity as a whole. stop is written only when its display object was found, so callers
// start it at false.
bool PvGsViewImpl::selectMainEntity(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                                    bool &stop)
{
    PvDoDisplayObject *target = pvSelTarget(*this, selector, path);
    if (!target)
        return false;
    const KtDbObjectId entity = path[path.length() - 1];
    // Set before the test, which receives the context along with the selector.
    m_selectContext.currentEntity = entity;
    PvVector<PvDoFullSubentPathGsMarker> &results = pvSelSharedResults();
    results.setLogicalLength(0);
    const bool hit =
            target->isSelected(selector, pvSelMatrix(selector), m_selectContext, results, 0);
    stop = selector.getSelectBreak();
    // An interrupted test registers nothing, even if it had already found a hit.
    if (stop || !hit)
        return hit;
    // The set gets the entity itself, with a null sub id and marker -1; the details in the shared
    // results are not passed on.
    if (TavoSelectSet *set = selector.getSelectSet())
        pvSelRegister(*set, selector, entity, KtDbObjectId(), -1, nullptr);
    return true;
}

// Fills the view's context and carries the selector into the space of the display records, by a
// matrix in shaded modes and by transforming the selector itself in wireframe. It must run once
// per selector, which pvSelTarget sees to.
bool PvGsViewImpl::fillSelectContext(PvDoSelectorLink &selector)
{
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    PvDoManager *doManager = manager ? manager->displayObjectManager() : nullptr;
    m_selectContext.manager = doManager;
    PvDoDisplayObject *root = doManager ? doManager->getDisplayObjectWithView(this) : nullptr;
    // On failure the selector has not been touched and its flag is not set, so the next candidate
    // tries again.
    if (!root)
        return false;
    m_selectContext.drawInfo = m_pDrawInfo;
    m_selectContext.rootDisplayObject = root;
    m_selectContext.viewSelectMode = selector.getViewSelectMode();
    m_selectContext.collectPaths = true;
    m_selectContext.view = this;
    m_selectContext.includeInvisible = selector.getIncludeInvisible();

    KtGeMatrix3d selectMatrix;
    if (mode() > KtGsView::kWireframe) {
        // Shaded: the records are 3D; the matrix carries them into projection coordinates,
        // where the selector already is.
        selectMatrix = projectionMatrix() * viewingMatrix();
        m_selectContext.useMatrix = true;
    } else {
        // Wireframe: the selector goes into the integer 2D limit space of the records.
        const KtGeMatrix3d toLimit = wcsTo2dLimitMatrix(false).m_matrix * viewingMatrix().inverse()
                                     * projectionMatrix().inverse();
        selector.transformBy(toLimit);
        // The corners start inverted, 1 above 0, so that values getExtents leaves untouched do not
        // form a box.
        KtGePoint2d lo(1.0, 1.0);
        KtGePoint2d hi(0.0, 0.0);
        selector.getExtents(lo, hi);
        if (selector.isValidExtents(lo, hi)) {
            // The transformation yields fractions, and values that may exceed 32 bits; the box is
            // brought to whole numbers within the range of the records.
            lo.set(pvSelLimitCoordinate(lo.x), pvSelLimitCoordinate(lo.y));
            hi.set(pvSelLimitCoordinate(hi.x), pvSelLimitCoordinate(hi.y));
            selector.setExtents(lo, hi);
        }
        m_selectContext.useMatrix = false;
    }
    selector.setSelectMat(selectMatrix);
    // Set last, once the selector and its matrix are ready; pvSelTarget skips this method from
    // then on.
    selector.setSelectTrans(true);
    return true;
}

void PvGsViewImpl::sortByDrawOrder(const KtArray<KtDbObjectId> &ids,
                                   KtArray<KtDbObjectId> &sorted) const
{
    sorted = ids;
    sortByDrawOrder(sorted);
}

// Sorts in place by the space's sort table or, without one, by descending handle. Where the
// database, block table or space cannot be had, the ids keep the order they came in.
void PvGsViewImpl::sortByDrawOrder(KtArray<KtDbObjectId> &ids) const
{
    if (ids.length() < 2 || (viewingSpace() != 0 && viewingSpace() != 1))
        return;
    PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
    KtDbDatabase *database = manager ? manager->getDatabase() : nullptr;
    if (!database)
        return;
    KtDbBlockTable *table = nullptr;
    if (database->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    KtDbBlockTableRecord *space = nullptr;
    const wchar_t *name = viewingSpace() == 1 ? L"*Paper_Space" : L"*Model_Space";
    const bool opened = table->getAt(name, space, KtDb::kForRead) == Tavo::eOk && space;
    (void)table->close();
    if (!opened)
        return;
    KtDbObject *object = nullptr;
    KtDbSortentsTable *sortents = nullptr;
    if (space->getSortentsTable(object, KtDb::kForRead, false) == Tavo::eOk && object)
        sortents = KtDbSortentsTable::cast(object);
    if (sortents)
        (void)sortents->getRelativeDrawOrder(ids, 0);
    else
        std::sort(ids.begin(), ids.end(), [](const KtDbObjectId &a, const KtDbObjectId &b) {
            // Not less than or equal means greater, a strict order as std::sort requires: handles
            // 1A, 2F, 20 come out as 2F, 20, 1A, and equal handles do not precede each other.
            return !(a.handle() <= b.handle());
        });
    // Closed through the pointer it was opened with, so an object that is not a sort table is
    // closed too.
    if (object)
        (void)object->close();
    (void)space->close();
}

// Spaces other than 0 and 1 have no index here, and a selection in them ends before any search.
bool PvGsViewImpl::isSpaceIndexTreeAvailable() const
{
    return (viewingSpace() == 0 && modelSpaceIndexTree())
           || (viewingSpace() == 1 && paperSpaceIndexTree());
}

// The index belongs to the device, so the views of one device share it.
TavoModelSpaceIndexTree *PvGsViewImpl::modelSpaceIndexTree() const
{
    return m_pDevice ? m_pDevice->modelSpaceIndex() : nullptr;
}

TavoPaperSpaceIndexTree *PvGsViewImpl::paperSpaceIndexTree() const
{
    return m_pDevice ? m_pDevice->paperSpaceIndex() : nullptr;
}

bool PvGsViewImpl::selectEntities(PvDoSelectorLink &, KtArray<KtDbObjectId> &,
                                  ITavoProcInterrupter *)
{
    return false;
}

// The caller gets a new helper and hands it back through releaseRefreshHelper, which deletes it.
ITavoGsEntitiesRefrshHelper *PvGsViewImpl::createRefreshHelper()
{
    return new PvGsEntitiesRefrshHelper(this);
}

void PvGsViewImpl::releaseRefreshHelper(ITavoGsEntitiesRefrshHelper *helper)
{
    delete helper;
}

// Looks the drawable up in the index, which maps it to its position in m_screenGraphs. A position
// outside the list counts as not found, and a pair that is not external gives null.
PvDoDisplayObject *PvGsViewImpl::getExternalDo(KtGiDrawable *drawable) const
{
    const auto found = m_screenGraphIndex.find(drawable);
    if (found == m_screenGraphIndex.end() || found->second < 0
        || found->second >= static_cast<int>(m_screenGraphs.size()))
        return nullptr;
    const ScreenGraphPair &pair = m_screenGraphs[static_cast<std::size_t>(found->second)];
    return pair.isExternal ? pair.displayObject : nullptr;
}

// Moves the drawable's pair to the end of the list. External objects are taken off and added
// again, the view's own database roots stay where they are, and the remaining pairs are moved by
// hand.
void PvGsViewImpl::resetDisplayObject(KtGiDrawable *object)
{
    const auto found = m_screenGraphIndex.find(object);
    if (!object || found == m_screenGraphIndex.end() || found->second < 0
        || found->second >= static_cast<int>(m_screenGraphs.size()))
        return;
    const auto at = static_cast<std::size_t>(found->second);
    m_collectedDisplayObjects.clear();
    // The display object is fetched before its pair is removed, since afterwards the index no
    // longer leads to it; the same object then goes into the new pair.
    if (PvDoDisplayObject *displayObject = getExternalDo(object)) {
        removeScreenGraph(object);
        PvGsManagerImpl *manager = m_pDevice ? m_pDevice->getManager() : nullptr;
        if (manager)
            addScreenGraph(object, manager->getDBModel(), displayObject);
        return;
    }
    // A drawable the view draws itself keeps its pair, cached display object included: taking
    // it off would delete that object, and adding it back as external would never draw it.
    if (m_screenGraphs[at].isDatabaseRoot)
        return;
    // A copy, because the erase below moves the following pairs into this slot.
    const ScreenGraphPair pair = m_screenGraphs[at];
    m_screenGraphs.erase(m_screenGraphs.begin() + found->second);
    m_screenGraphs.push_back(pair);
    // Only positions from the old slot onward have changed: resetting B in A, B, C, D gives A, C,
    // D, B, so C becomes 1, D 2 and B 3, while A keeps 0.
    for (std::size_t i = at; i < m_screenGraphs.size(); ++i)
        m_screenGraphIndex[m_screenGraphs[i].drawable] = static_cast<int>(i);
}
