// The view's temporary drawables, its screen-graph queries, the grid's drawing and the hiding of
// a cached entity.

#include "KtDbLine.h"
#include "KtGeContext.h"
#include "KtGiDrawable.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGsDeviceImpl.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"
#include "TavoSpaceIndexTree.h"

#include <algorithm>

namespace {

/// The end points of a line drawable; false for any other drawable.
bool tempLineEnds(const KtGiDrawable *drawable, KtGePoint3d &start, KtGePoint3d &end)
{
    const KtDbLine *line = drawable ? KtDbLine::cast(drawable) : nullptr;
    if (!line)
        return false;
    start = line->startPoint();
    end = line->endPoint();
    return true;
}

bool tempSameLine(const KtGiDrawable *drawable, const KtGePoint3d &start, const KtGePoint3d &end)
{
    KtGePoint3d a, b;
    return tempLineEnds(drawable, a, b) && a.isEqualTo(start, KtGeContext::gTol)
           && b.isEqualTo(end, KtGeContext::gTol);
}

/// Takes the entries of highlights that match out, each with the view's own copy of its
/// drawable in owned, when it has one; whether an entry went.
template <class Highlights, class Owned, class Match>
bool dropHighlightTemps(Highlights &highlights, Owned &owned, Match match)
{
    bool dropped = false;
    for (auto it = highlights.begin(); it != highlights.end();) {
        if (!match(*it)) {
            ++it;
            continue;
        }
        KtGiDrawable *drawable = it->first;
        it = highlights.erase(it);
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [drawable](const auto &own) { return own.get() == drawable; }),
                    owned.end());
        dropped = true;
    }
    return dropped;
}

} // namespace

void PvGsViewImpl::TempDrawableDeleter::operator()(KtGiDrawable *drawable) const
{
    delete drawable;
}

// Temporary drawables.

bool PvGsViewImpl::holdsTempDrawable(const KtGiDrawable *drawable) const
{
    const auto direct =
            std::find_if(m_highlightTempDrawables.begin(), m_highlightTempDrawables.end(),
                         [drawable](const auto &node) { return node.first == drawable; });
    if (direct != m_highlightTempDrawables.end())
        return true;
    return std::any_of(
            m_tempGraphNodes.begin(), m_tempGraphNodes.end(),
            [drawable](const TempGraphNode &node) { return node.drawable.get() == drawable; });
}

bool PvGsViewImpl::addTempDrawable(KtGiDrawable *drawable, KtGsModel *model, bool direct)
{
    // A drawable held twice would be deleted twice.
    if (!drawable || holdsTempDrawable(drawable))
        return false;
    if (direct) {
        m_ownedDirectTempDrawables.emplace_back(drawable);
        addHighlightTempDrawable(drawable);
        return true;
    }
    if (!model)
        return false;
    TempGraphNode node;
    node.drawable.reset(drawable);
    node.displayObject.reset(regenDrawable(drawable));
    addScreenGraph(drawable, model, node.displayObject.get());
    m_tempGraphNodes.push_back(std::move(node));
    return true;
}

void PvGsViewImpl::updateTempDrawableList()
{
    // The direct ones have had their highlight pass once they carry a display object.
    (void)dropHighlightTemps(m_highlightTempDrawables, m_ownedDirectTempDrawables,
                             [](const auto &entry) { return entry.second != nullptr; });

    if (m_clearTempDrawable) {
        // Every node goes, with its display object and drawable, whether or not its drawable
        // could be regenerated: the view owns both either way.
        std::vector<TempGraphNode> nodes;
        nodes.swap(m_tempGraphNodes);
        for (TempGraphNode &node : nodes)
            removeScreenGraph(node.drawable.get());
    }
    m_clearTempDrawable = true;
}

bool PvGsViewImpl::removeTempDrawable(KtGiDrawable *drawable)
{
    KtGePoint3d start, end;
    if (!tempLineEnds(drawable, start, end))
        return false;
    bool removed = dropHighlightTemps(
            m_highlightTempDrawables, m_ownedDirectTempDrawables,
            [&](const auto &entry) { return tempSameLine(entry.first, start, end); });

    for (auto it = m_tempGraphNodes.begin(); it != m_tempGraphNodes.end();) {
        if (!tempSameLine(it->drawable.get(), start, end)) {
            ++it;
            continue;
        }
        TempGraphNode node = std::move(*it);
        it = m_tempGraphNodes.erase(it);
        removeScreenGraph(node.drawable.get());
        removed = true;
    }
    return removed;
}

void PvGsViewImpl::setIsClearTempDrawable(bool clear)
{
    m_clearTempDrawable = clear;
}

std::vector<KtGiDrawable *> PvGsViewImpl::tempGraphDrawables() const
{
    std::vector<KtGiDrawable *> drawables;
    for (const TempGraphNode &node : m_tempGraphNodes)
        drawables.push_back(node.drawable.get());
    return drawables;
}

// The spatial index.

bool PvGsViewImpl::removeEntIdFromSpaceIndexTree(const KtDbObjectId &id)
{
    if (!m_pDevice)
        return true;
    bool treeExists = false;
    if (viewingSpace() == 1)
        treeExists = m_pDevice->paperSpaceIndex() != nullptr;
    else if (viewingSpace() == 0)
        treeExists = m_pDevice->modelSpaceIndex() != nullptr;
    if (treeExists)
        tavoRemoveIndexedEntity(id);
    return true;
}

// Screen-graph queries.

bool PvGsViewImpl::hasScreenGraph(KtGiDrawable *drawable) const
{
    return m_screenGraphIndex.count(drawable) != 0;
}

PvDoDisplayObject *PvGsViewImpl::getDrawableDo(KtGiDrawable *drawable) const
{
    const int at = screenGraphIndex(drawable);
    if (at < 0 || at >= static_cast<int>(m_screenGraphs.size()))
        return nullptr;
    return m_screenGraphs[static_cast<std::size_t>(at)].displayObject;
}

// The grid.

void PvGsViewImpl::drawGridGraph(PvDoDrawInfo &drawInfo)
{
    generateGridGraph();
    if (!m_pGridDisplayObject)
        return;
    // The grid spans the limits, not the drawing: it must not widen the drawing's extents.
    PvGiWorldDrawImpl *worldDraw = drawInfo.worldDraw;
    const bool tracked = worldDraw && worldDraw->trackExtents();
    const bool databaseDrawing = worldDraw && worldDraw->databaseDrawing();
    if (worldDraw) {
        worldDraw->setTrackExtents(false);
        worldDraw->setDatabaseDrawing(false);
    }
    (void)m_pGridDisplayObject->draw(drawInfo, nullptr);
    if (worldDraw) {
        worldDraw->setTrackExtents(tracked);
        worldDraw->setDatabaseDrawing(databaseDrawing);
    }
}

// Hiding a cached entity.

void PvGsViewImpl::hideEntityDisplay(const PvVector<KtDbObjectId> &path, bool hide,
                                     KtGeExtents3d &extents)
{
    PvDoManager *doManager = getDoManager();
    PvDoDisplayObject *object = doManager ? doManager->getDisplayObjectWithView(this) : nullptr;
    if (!object || path.isEmpty())
        return;
    for (int i = 0; i < path.length(); ++i) {
        PvDoDisplayObject *child = nullptr;
        if (!object->getDoWithId(path[i], &child) || !child)
            return;
        object = child;
    }

    KtGeExtents3d box;
    object->getExtents(box, nullptr);
    extents = box;
    KtGeMatrix3d toDevice = worldToDeviceMatrix();
    // The records of the 2D modes lie in the limit space.
    if (mode() < 2)
        toDevice = toDevice * limit2dToWcsMatrix(false).m_matrix;
    KtGeExtents3d inDevice;
    if (transformExtents(box, PvGrMatrix3d(toDevice), inDevice))
        extents = inDevice;

    if (hide)
        object->addFlags(kPvDoHidden);
    else
        object->removeFlags(kPvDoHidden);
}
