// The regen-draw record: a drawable regenerated through the world draw at every replay.

#include "PvDoRegenDrawRecord.h"

#include "ITavoGrRenderer.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtGiClipBoundary.h"
#include "KtGiDrawable.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGiContextImpl.h"

namespace {

// The drawable asks for no geometry of its own (setAttributes answer).
constexpr std::uint32_t kRegenNoGeometry = 0x10;

bool regenInList(PvDoDisplayObject &object, const PvDoDisplayRecord *record)
{
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext()) {
        if (r == record)
            return true;
    }
    return false;
}

bool regenInDatabase(const KtGiDrawable &drawable)
{
    if (!drawable.id().isNull() && drawable.id().database())
        return true;
    const KtDbObject *object = KtDbObject::cast(&drawable);
    return object && object->database();
}

} // namespace

PvDoRegenDrawRecord::~PvDoRegenDrawRecord()
{
    for (KtGiClipBoundary *boundary : m_clipBoundaries)
        delete boundary;
    for (KtGeMatrix3d *matrix : m_clipMatrices)
        delete matrix;
}

void PvDoRegenDrawRecord::setDrawable(const KtGiDrawable *drawable)
{
    m_drawableId = KtDbObjectId();
    m_pTransient = nullptr;
    if (!drawable)
        return;
    // An entity may be closed or erased while its records live on: keep what reopens it.
    const KtDbObjectId id = drawable->id();
    if (!id.isNull())
        m_drawableId = id;
    else
        m_pTransient = const_cast<KtGiDrawable *>(drawable);
}

void PvDoRegenDrawRecord::setFinalModelToWorldMatrix(const KtGeMatrix3d &matrix)
{
    m_finalModelToWorld = PvGrMatrix3d(matrix);
}

void PvDoRegenDrawRecord::setFinalModelTransMatrixArray(const std::vector<KtGeMatrix3d> &matrices)
{
    m_clipMatrices.reserve(m_clipMatrices.size() + matrices.size());
    for (const KtGeMatrix3d &matrix : matrices)
        m_clipMatrices.push_back(new KtGeMatrix3d(matrix));
}

void PvDoRegenDrawRecord::setClipBoundaryArray(const std::vector<KtGiClipBoundary> &boundaries)
{
    m_clipBoundaries.reserve(m_clipBoundaries.size() + boundaries.size());
    for (const KtGiClipBoundary &boundary : boundaries)
        m_clipBoundaries.push_back(new KtGiClipBoundary(boundary)); // the point array is copied
}

PvDoDisplayRecord *PvDoRegenDrawRecord::copy()
{
    auto *other = new PvDoRegenDrawRecord;
    copyTraitsTo(*other);
    other->m_lineType = KtDbObjectId();
    other->m_drawableId = m_drawableId;
    other->m_pTransient = m_pTransient;
    other->m_finalModelToWorld = m_finalModelToWorld;
    for (const KtGiClipBoundary *boundary : m_clipBoundaries)
        other->m_clipBoundaries.push_back(new KtGiClipBoundary(*boundary));
    for (const KtGeMatrix3d *matrix : m_clipMatrices)
        other->m_clipMatrices.push_back(matrix ? new KtGeMatrix3d(*matrix) : nullptr);
    return other;
}

PvDoDisplayRecord *PvDoRegenDrawRecord::getSkipRecord()
{
    return m_skip.get(this);
}

void PvDoRegenDrawRecord::setSkipRecord(PvDoDisplayRecord *record)
{
    m_skip.set(this, record);
}

bool PvDoRegenDrawRecord::draw(PvDoDrawInfo &drawInfo)
{
    // The records of the last replay follow this one in the current display object; working on
    // any other list would cut it at a record it does not hold.
    PvDoDisplayObject *target = drawInfo.currentDisplayObject;
    if (!target || !regenInList(*target, this))
        return false;

    KtGiDrawable *drawable = m_pTransient;
    KtDbObject *opened = nullptr;
    if (!m_drawableId.isNull()) {
        if (ktdbOpenKtDbObject(opened, m_drawableId, KtDb::kForRead, false) != Tavo::eOk || !opened)
            return false; // erased or not to be opened: the old records stay skipped
        drawable = opened;
    }
    if (!drawable)
        return false;

    setSkipRecord(this);
    target->removeFollowRecord(this);

    PvGiWorldDrawImpl *worldDraw = drawInfo.worldDraw;
    PvGiContextImpl *context = worldDraw ? worldDraw->context() : nullptr;
    const bool hasDatabase = (context && context->database()) || regenInDatabase(*drawable);
    if (worldDraw && hasDatabase && drawInfo.view)
        regenerate(drawInfo, *target, *drawable);

    if (opened)
        (void)opened->close();
    return false;
}

void PvDoRegenDrawRecord::regenerate(PvDoDrawInfo &drawInfo, PvDoDisplayObject &target,
                                     KtGiDrawable &drawable)
{
    PvGiWorldDrawImpl &worldDraw = *drawInfo.worldDraw;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    PvDoComplexDisplayObject fresh;

    PvGiSubEntityTraitsImpl &traits = worldDraw.subEntityTraits();
    traits.setTraitsChanged(true);
    const std::uint32_t attributes = drawable.setAttributes(&traits);

    // The replay happens at display time: what it draws must not reach the extents of the
    // drawables the view regenerated.
    const bool savedTrackExtents = worldDraw.trackExtents();
    worldDraw.setTrackExtents(false);

    if (!(attributes & kRegenNoGeometry)) {
        worldDraw.pushCurrentDisplayObject(&fresh);
        traits.setTrueColor(m_color);
        traits.setLineWeight(static_cast<KtDb::LineWeight>(m_lineWeight));
        traits.setLayer(m_layer);
        traits.setSelectionMarker(static_cast<std::int64_t>(m_selectionMarker));
        traits.setLineType(m_lineType);

        // A copy: shared references drawn by the fresh records reset the draw info's own.
        const PvGrMatrix3d reference = drawInfo.referenceTransform;
        const bool inReference = reference.classBits() != 0;
        const bool hasFinal = m_finalModelToWorld.classBits() != 0;
        // Inside a shared reference the renderer and the draw info step out of it, and the
        // world draw applies it to the regenerated geometry instead.
        if (inReference) {
            if (renderer)
                renderer->popModelTransform();
            drawInfo.popModelTransform();
            worldDraw.pushModelTransform(reference.m_matrix);
        }
        for (std::size_t i = 0; i < m_clipBoundaries.size(); ++i) {
            if (KtGeMatrix3d *matrix = i < m_clipMatrices.size() ? m_clipMatrices[i] : nullptr)
                worldDraw.pushModelTransform(*matrix);
            worldDraw.pushClipBoundary(m_clipBoundaries[i]);
        }
        if (hasFinal)
            worldDraw.pushModelTransform(m_finalModelToWorld.m_matrix);

        if (KtGiWorldDraw *giWorldDraw = worldDraw.giWorldDraw()) {
            if (!drawable.worldDraw(giWorldDraw)) {
                if (KtGiViewportDraw *giViewportDraw = worldDraw.giViewportDraw())
                    drawable.viewportDraw(giViewportDraw);
            }
        }

        worldDraw.popCurrentDisplayObject();
        fresh.draw(drawInfo, nullptr);

        if (hasFinal)
            worldDraw.popModelTransform();
        if (inReference) {
            if (renderer)
                renderer->pushModelTransform(reference.m_matrix);
            drawInfo.pushModelTransform(reference.m_matrix);
            worldDraw.popModelTransform();
        }
        for (std::size_t i = 0; i < m_clipBoundaries.size(); ++i) {
            if (i < m_clipMatrices.size() && m_clipMatrices[i])
                worldDraw.popModelTransform();
            worldDraw.popClipBoundary();
        }
    }

    worldDraw.setTrackExtents(savedTrackExtents);

    // Only records move unless the drawable produced children: a complex target would
    // otherwise gain an empty child container.
    if (fresh.children())
        target.combine(fresh);
    else
        target.PvDoDisplayObject::combine(fresh);
    setSkipRecord(target.getDisplyRecordTail());

    worldDraw.restore();
}
