// The polyline actions of the wide-polyline segment loop.

#include "PvGiPolylineAction.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "PvGiContextImpl.h"

#include <cstdint>

namespace {

// A vertex id as a sub-entity marker: the value of the id itself, as the records keep it.
std::int64_t plineActionMarker(KtDbObjectIterator *iterator)
{
    if (!iterator || iterator->done())
        return 0;
    const KtDbObjectId id = iterator->objectId();
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(static_cast<KtDbStub *>(id)));
}

// True when the iterator stands on a spline control vertex: a frame point of a spline-fit
// polyline, which starts no segment of the curve drawn.
bool plineActionOnControlVertex(KtDbObjectIterator *iterator)
{
    const KtDbObjectId id = iterator->objectId();
    if (!id.isValid()) {
        const KtDb2dVertex *vertex = KtDb2dVertex::cast(iterator->entity());
        return vertex && vertex->vertexType() == KtDb::kSplineCtlVertex2d;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const KtDb2dVertex *vertex = KtDb2dVertex::cast(object);
    const bool control = vertex && vertex->vertexType() == KtDb::kSplineCtlVertex2d;
    (void)object->close();
    return control;
}

// Passes over the spline control vertices the iterator stands on.
void plineActionSkipControlVertices(KtDbObjectIterator *iterator)
{
    while (!iterator->done() && plineActionOnControlVertex(iterator))
        iterator->step();
}

// Steps on to the vertex that starts the next segment.
void plineActionStep(KtDbObjectIterator *iterator)
{
    iterator->step();
    plineActionSkipControlVertices(iterator);
}

// A new iterator over the vertices of object, a 2D polyline, standing on the vertex that starts
// segment firstIndex (or done when there are fewer); null for anything else.
KtDbObjectIterator *plineActionIterator(const KtRxObject *object, std::uint32_t firstIndex)
{
    const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(object);
    if (!polyline)
        return nullptr;
    KtDbObjectIterator *iterator = polyline->vertexIterator();
    if (!iterator)
        return nullptr;
    iterator->start();
    plineActionSkipControlVertices(iterator);
    for (std::uint32_t i = 0; i < firstIndex && !iterator->done(); ++i)
        plineActionStep(iterator);
    return iterator;
}

} // namespace

// ---- Segment records --------------------------------------------------------------------------

PvGiPlineDataWithLtype::~PvGiPlineDataWithLtype()
{
    clear();
}

void PvGiPlineDataWithLtype::clear()
{
    for (PlineSegData *record : *this)
        delete record;
    setLogicalLength(0);
}

// ---- Base -------------------------------------------------------------------------------------

PvGiPolylineActionBase::~PvGiPolylineActionBase() = default;

// ---- Lightweight polylines ----------------------------------------------------------------------

void PvGiLwPolylineAction::init(const KtRxObject *, std::uint32_t) {}

void PvGiLwPolylineAction::beginSegment(KtArray<KtGePoint3d> &thinPoints)
{
    thinPoints.setLogicalLength(0);
}

bool PvGiLwPolylineAction::nextSegment(std::uint32_t)
{
    return true;
}

void PvGiLwPolylineAction::end() {}

int PvGiLwPolylineAction::flushStrategy() const
{
    return 1;
}

std::int64_t PvGiLwPolylineAction::curSubId() const
{
    return 0;
}

// ---- 2D polylines -------------------------------------------------------------------------------

PvGi2dPolylineAction::~PvGi2dPolylineAction()
{
    delete m_pIterator;
}

void PvGi2dPolylineAction::init(const KtRxObject *object, std::uint32_t firstIndex)
{
    m_pDisplayObject = m_pWorldDraw ? m_pWorldDraw->getCurrentDisplayObject() : nullptr;
    delete m_pIterator;
    m_pIterator = plineActionIterator(object, firstIndex);
}

void PvGi2dPolylineAction::beginSegment(KtArray<KtGePoint3d> &) {}

bool PvGi2dPolylineAction::nextSegment(std::uint32_t)
{
    if (!m_pIterator)
        return true;
    if (m_pIterator->done())
        return false;
    plineActionStep(m_pIterator);
    return true;
}

void PvGi2dPolylineAction::end()
{
    delete m_pIterator;
    m_pIterator = nullptr;
}

int PvGi2dPolylineAction::flushStrategy() const
{
    return 1;
}

std::int64_t PvGi2dPolylineAction::curSubId() const
{
    return plineActionMarker(m_pIterator);
}

// ---- 2D polylines with linetype running on across vertices ---------------------------------

PvGi2dPolylineActionWithLtype::~PvGi2dPolylineActionWithLtype()
{
    // Without end (a regeneration that threw) the world draw must not keep the freed records.
    if (m_pWorldDraw && m_pWorldDraw->linetypePolylineData() == &m_records)
        m_pWorldDraw->setLinetypePolylineData(nullptr);
    m_records.clear();
    delete m_pIterator;
}

void PvGi2dPolylineActionWithLtype::init(const KtRxObject *object, std::uint32_t firstIndex)
{
    m_pDisplayObject = m_pWorldDraw ? m_pWorldDraw->getCurrentDisplayObject() : nullptr;
    delete m_pIterator;
    m_pIterator = plineActionIterator(object, firstIndex);
    if (m_pWorldDraw)
        m_pWorldDraw->setLinetypePolylineData(&m_records);
}

void PvGi2dPolylineActionWithLtype::beginSegment(KtArray<KtGePoint3d> &) {}

bool PvGi2dPolylineActionWithLtype::nextSegment(std::uint32_t thinPointCount)
{
    if (!m_pIterator)
        return true;
    auto *record = new PlineSegData;
    record->numPoints = static_cast<std::int32_t>(thinPointCount - m_previousCount);
    record->data = m_pData;
    m_previousCount = thinPointCount;
    if (!m_pDisplayObject || m_pIterator->done()) {
        m_records.push_back(record);
        return false;
    }
    record->subId = plineActionMarker(m_pIterator);
    plineActionStep(m_pIterator);
    m_records.push_back(record);
    return true;
}

void PvGi2dPolylineActionWithLtype::end()
{
    delete m_pIterator;
    m_pIterator = nullptr;
    if (m_pWorldDraw)
        m_pWorldDraw->setLinetypePolylineData(nullptr);
}

int PvGi2dPolylineActionWithLtype::flushStrategy() const
{
    return 2;
}

std::int64_t PvGi2dPolylineActionWithLtype::curSubId() const
{
    return plineActionMarker(m_pIterator);
}

// ---- Factory ----------------------------------------------------------------------------------

PvGiPolylineActionBase *ktgiCreatePolylineAction(bool hasPattern, bool is2dPolyline,
                                                 bool perSegmentLinetype)
{
    if (!is2dPolyline)
        return new PvGiLwPolylineAction;
    if (hasPattern && !perSegmentLinetype)
        return new PvGi2dPolylineActionWithLtype;
    return new PvGi2dPolylineAction;
}
