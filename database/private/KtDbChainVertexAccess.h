#pragma once

// Not public: a polyline's vertex under a chain iterator, for the code that walks the chain.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "TavoErrorStatus.h"

#include <memory>
#include <vector>

/// The vertex under the iterator: opened by id in the given mode for a resident polyline (and
/// closed again on destruction), taken from the chain otherwise. get() is null when the entry
/// is no Vertex or cannot be opened. VertexImp is the implementation class behind Vertex.
template <class Vertex, class VertexImp> class KtDbChainVertexAccess
{
public:
    KtDbChainVertexAccess(KtDbObjectIterator &it, bool resident, KtDb::OpenMode mode)
    {
        if (!resident) {
            m_vertex = Vertex::cast(it.entity());
            return;
        }
        m_status = ktdbOpenObjectAs(it.objectId(), m_vertex, mode);
        m_opened = m_vertex != nullptr;
    }

    ~KtDbChainVertexAccess()
    {
        if (m_opened && m_vertex)
            (void)m_vertex->close();
    }

    KtDbChainVertexAccess(const KtDbChainVertexAccess &) = delete;
    KtDbChainVertexAccess &operator=(const KtDbChainVertexAccess &) = delete;

    Vertex *get() const { return m_vertex; }

    /// The open's status; eNotThatKindOfClass when the object opened is no Vertex; eOk for a
    /// vertex taken from the chain.
    Tavo::ErrorStatus status() const { return m_status; }

    /// Write access for an opened vertex; one from the chain is written directly.
    Tavo::ErrorStatus upgrade() { return m_opened ? m_vertex->upgradeOpen() : Tavo::eOk; }

    VertexImp *imp() const { return impOf(m_vertex); }

    static VertexImp *impOf(Vertex *vertex)
    {
        return static_cast<VertexImp *>(KtDbSystemInternals::getImpObject(vertex));
    }

private:
    Vertex *m_vertex = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_opened = false;
};

/// Visits the vertices of a polyline's chain in order for reading: visit(vertex) with each
/// entry that is a Vertex, opened by id for a resident polyline (closed again after the visit)
/// or taken from the chain otherwise. Entries that cannot be opened are skipped; a polyline
/// without an iterator has nothing to visit.
template <class Vertex, class Polyline, class Visit>
void ktdbReadChainVertices(const Polyline &polyline, Visit visit)
{
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    if (!it)
        return;
    const bool resident = !polyline.objectId().isNull();
    for (it->start(); !it->done(); it->step()) {
        if (!resident) {
            if (Vertex *vertex = Vertex::cast(it->entity()))
                visit(vertex);
            continue;
        }
        Vertex *vertex = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), vertex, KtDb::kForRead) != Tavo::eOk)
            continue;
        visit(vertex);
        (void)vertex->close();
    }
}

/// Takes vertices out of the polyline's chain for good: each of ids (those of a resident
/// polyline) leaves the chain and is opened for write and erased; each of vertices (those of a
/// chain outside the database) leaves the chain and is deleted. The vertices must not be open.
template <class PolylineImp, class Vertex>
void ktdbEraseChainVertices(PolylineImp &polyline, const std::vector<KtDbObjectId> &ids,
                            const std::vector<Vertex *> &vertices)
{
    for (const KtDbObjectId &id : ids) {
        (void)polyline.removeSubEnt(id);
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite, false) == Tavo::eOk) {
            (void)object->erase(true);
            (void)object->close();
        }
    }
    for (Vertex *vertex : vertices) {
        polyline.chain().remove(vertex);
        delete vertex;
    }
}
