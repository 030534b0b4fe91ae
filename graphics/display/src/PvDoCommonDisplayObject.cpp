// Shared block content and the references that show it.

#include "PvDoCommonDisplayObject.h"

#include "ITavoGrRenderer.h"
#include "PvDoDrawInfo.h"
#include "PvDoSelectorLink.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"

// Lets several references show one block content object, each through its own transform, with a
// reference count deciding when the content is deleted. A reference adds a count when it is built
// and gives it back when it is destroyed. The three draw calls go through one replay, which sets
// up the transform, forwards to the shared object and undoes the setup in reverse. Extents and
// selection bypass the replay and hand the transform on as a matrix argument.
PvDoCommonDisplayObject::PvDoCommonDisplayObject() = default;

PvDoCommonDisplayObject::~PvDoCommonDisplayObject() = default;

bool PvDoCommonDisplayObject::draw(PvDoDrawInfo &drawInfo,
                                   std::vector<PvDoDisplayObject *> *visited)
{
    return PvDoComplexDisplayObject::draw(drawInfo, visited);
}

PvDoDisplayObject *PvDoCommonDisplayObject::copy()
{
    return nullptr;
}

void PvDoCommonDisplayObject::release()
{
    // The old count is tested: a count of 2 drops to 1 and the object stays, a count of 1 deletes
    // it. The caller must not touch the object afterwards unless it holds another count.
    if (m_refCount-- <= 1)
        delete this;
}

PvDoCommonReference::PvDoCommonReference(const KtGeMatrix3d &transform,
                                         PvDoCommonDisplayObject *shared)
    : m_transform(transform), m_pShared(shared)
{
    if (m_pShared)
        m_pShared->addRef();
}

PvDoCommonReference::~PvDoCommonReference()
{
    if (m_pShared)
        m_pShared->release();
    m_pShared = nullptr;
}

PvGrMatrix3d PvDoCommonReference::drawingTransform(const PvDoDrawInfo &drawInfo,
                                                   Replay replay) const
{
    PvGsViewImpl *view = drawInfo.view;
    const PvGrMatrix3d own(m_transform);
    if (!view || view->mode() > 1)
        return own;
    // A kDraw replay alone can leave here; degrade and exclude replays in modes up to 1 go on to
    // the limit space even during a highlight pass.
    if (replay == Replay::kDraw && drawInfo.highlightPass && drawInfo.highlightMode >= 2)
        return own;
    // The 2D render modes keep records in the limit space: carry the transform into it.
    return view->limit2dToWcsMatrix(false) * own * view->wcsTo2dLimitMatrix(false);
}

void PvDoCommonReference::replay(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited,
                                 Replay replay)
{
    const KtDbObjectId savedEntity = drawInfo.currentEntity;
    // Cleared so that the shared content does not start under the entity of the object around it;
    // the saved id comes back at the end.
    drawInfo.currentEntity = KtDbObjectId();

    PvGrMatrix3d matrix = drawingTransform(drawInfo, replay);
    matrix.analyse();
    drawInfo.referenceTransform = matrix;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (renderer)
        renderer->pushModelTransform(matrix.m_matrix);
    drawInfo.pushModelTransform(matrix.m_matrix);

    switch (replay) {
    case Replay::kDraw:
        m_pShared->draw(drawInfo, visited);
        break;
    case Replay::kDegrade:
        m_pShared->drawDegrade(drawInfo);
        break;
    case Replay::kExclude:
        m_pShared->drawExclude(drawInfo);
        break;
    }

    drawInfo.popModelTransform();
    if (renderer)
        renderer->popModelTransform();
    drawInfo.referenceTransform = PvGrMatrix3d();
    drawInfo.currentEntity = savedEntity;
}

bool PvDoCommonReference::draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited)
{
    if (m_pShared)
        replay(drawInfo, visited, Replay::kDraw);
    return true;
}

bool PvDoCommonReference::drawDegrade(PvDoDrawInfo &drawInfo)
{
    if (m_pShared)
        replay(drawInfo, nullptr, Replay::kDegrade);
    return true;
}

bool PvDoCommonReference::drawExclude(PvDoDrawInfo &drawInfo)
{
    if (m_pShared)
        replay(drawInfo, nullptr, Replay::kExclude);
    return true;
}

PvDoDisplayObject *PvDoCommonReference::copy()
{
    // The copy shows the same content: the constructor takes one more count, and the shared
    // records are not duplicated.
    auto *other = new PvDoCommonReference(m_transform, m_pShared);
    copyComplexContentsTo(*other);
    return other;
}

void PvDoCommonReference::getExtents(KtGeExtents3d &ext, PvDoDrawInfo *drawInfo)
{
    if (!(m_flags & kPvDoExtentsCached)) {
        KtGeExtents3d box;
        KtGeExtents3d worldBox;
        unsigned int flags = 0;
        if (m_pShared) {
            PvGrMatrix3d matrix(m_transform);
            matrix.analyse();
            // With refresh on, this also fills the shared object's own cache if that is still
            // empty. The untransformed worldBox is not used further.
            m_pShared->calExtentsAndFlag(box, matrix, worldBox, flags, drawInfo, true);
        }
        // Without shared content the box is empty and flags is 0, and that result is cached as
        // well.
        m_cachedExtents = box;
        if (flags & kPvDoExtentsIncomplete)
            m_flags |= kPvDoExtentsIncomplete | kPvDoExtentsCached;
        else
            m_flags = (m_flags & ~kPvDoExtentsIncomplete) | kPvDoExtentsCached;
        m_flags = (m_flags & ~kPvDoNothingDisplayed) | (flags & kPvDoNothingDisplayed);
    }
    ext = m_cachedExtents;
}

bool PvDoCommonReference::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                     PvDoSelectContext &context,
                                     PvVector<PvDoFullSubentPathGsMarker> &paths, int depth)
{
    if (!m_pShared)
        return false;
    const KtDbObjectId savedEntity = context.currentEntity;
    const bool savedUseMatrix = context.useMatrix;
    context.currentEntity = KtDbObjectId();
    // The shared object's cached box lies in block coordinates, so it has to be measured through
    // the matrix. The product matrix * own applies this reference's transform first and the
    // caller's second.
    context.useMatrix = true;

    PvGrMatrix3d own(m_transform);
    own.analyse();
    const bool result = m_pShared->isSelected(link, matrix * own, context, paths, depth);

    context.useMatrix = savedUseMatrix;
    context.currentEntity = savedEntity;
    return result;
}

bool PvDoCommonReference::IsCanSelectDo()
{
    return true;
}
