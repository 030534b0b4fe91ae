#pragma once

// Not public: a 2D polyline's vertex under a chain iterator, for the code that walks the chain.

#include "KtDb.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbFunctions.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolylineTemplates.h"
#include "KtDbSystemInternals.h"
#include "TavoErrorStatus.h"

#include <memory>

/// The vertex under the iterator: opened by id in the given mode for a resident polyline (and
/// closed again on destruction), taken from the chain otherwise. get() is null when the entry
/// is no 2D vertex or cannot be opened.
class KtDb2dVertexAccess
{
public:
    KtDb2dVertexAccess(KtDbObjectIterator &it, bool resident, KtDb::OpenMode mode)
    {
        if (!resident) {
            m_vertex = KtDb2dVertex::cast(it.entity());
            return;
        }
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, it.objectId(), mode, false);
        if (m_status != Tavo::eOk)
            return;
        m_vertex = KtDb2dVertex::cast(object);
        if (!m_vertex) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
        }
        m_opened = m_vertex != nullptr;
    }

    ~KtDb2dVertexAccess()
    {
        if (m_opened && m_vertex)
            (void)m_vertex->close();
    }

    KtDb2dVertexAccess(const KtDb2dVertexAccess &) = delete;
    KtDb2dVertexAccess &operator=(const KtDb2dVertexAccess &) = delete;

    KtDb2dVertex *get() const { return m_vertex; }

    /// The open's status; eNotThatKindOfClass when the object opened is no 2D vertex; eOk for
    /// a vertex taken from the chain.
    Tavo::ErrorStatus status() const { return m_status; }

    /// Write access for an opened vertex; one from the chain is written directly.
    Tavo::ErrorStatus upgrade() { return m_opened ? m_vertex->upgradeOpen() : Tavo::eOk; }

    KtDb2dVertexImp *imp() const
    {
        return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(m_vertex));
    }

private:
    KtDb2dVertex *m_vertex = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_opened = false;
};

/// Visits the vertices of a 2D polyline's chain in order for reading, erased ones skipped:
/// visit(vertex, id) with each vertex opened by id for a resident polyline (closed again after
/// the visit), or taken from the chain with a null id otherwise (entries that are no 2D vertex
/// skipped). eNullIterator without an iterator, the first failed open's status, else eOk.
template <class PolylineImp, class Visit>
Tavo::ErrorStatus ktdb2dVisitVertices(const PolylineImp &polyline, Visit visit)
{
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    const bool resident = !polyline.objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        if (!resident) {
            if (KtDb2dVertex *vertex = KtDb2dVertex::cast(it->entity()))
                visit(vertex, KtDbObjectId());
            continue;
        }
        KtDb2dVertex *vertex = nullptr;
        const KtDbObjectId id = it->objectId();
        const Tavo::ErrorStatus es = polyline.openVertex(vertex, id, KtDb::kForRead, false);
        if (es != Tavo::eOk)
            return es;
        visit(vertex, id);
        (void)vertex->close();
    }
    return Tavo::eOk;
}

class KtDb2dPolylineImp;

/// The segment walks of the 2D polyline; spline-fit and curve-fit vertices count in its
/// fit-vertex mode.
using KtDb2dPolylineSegments =
        PolylineTemplates<KtDb2dVertexAccess, KtDb::kSplineFitVertex2d, KtDb2dPolylineImp>;
