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
/// is no Vertex or cannot be opened. VertexImp is the implementation class behind Vertex (void
/// where imp() is not needed).
template <class Vertex, class VertexImp = void> class KtDbChainVertexAccess
{
public:
    KtDbChainVertexAccess(KtDbObjectIterator &it, bool resident, KtDb::OpenMode mode)
    {
        if (!resident) {
            m_vertex = Vertex::cast(it.entity());
            return;
        }
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, it.objectId(), mode, false);
        if (m_status != Tavo::eOk)
            return;
        m_vertex = Vertex::cast(object);
        if (!m_vertex) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
            m_otherClass = true;
            return;
        }
        m_opened = true;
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

    /// Whether the object opened was of another class than Vertex (and closed again), as
    /// opposed to an open that failed.
    bool isOtherClass() const { return m_otherClass; }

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
    bool m_otherClass = false;
};

/// What a walk of a polyline's chain does with a vertex that cannot be opened.
enum class KtDbChainFailure {
    /// Every vertex that cannot be opened is passed over.
    Skip,
    /// An erased vertex (one that opens with eWasErased, or an erased one in the chain of a
    /// polyline outside the database) is passed over; any other failed open ends the walk with
    /// its status.
    Stop
};

/// Visits the vertices of a polyline's chain in order for reading: visit(vertex) with each
/// entry that is a Vertex, opened by id for a resident polyline (closed again after the visit)
/// or taken from the chain otherwise. Entries of another class are passed over; vertices that
/// cannot be opened are dealt with as failure says. eOk, or the status of the open that ended
/// the walk; a polyline without an iterator has nothing to visit.
template <class Vertex, class Polyline, class Visit>
Tavo::ErrorStatus ktdbWalkChainVertices(const Polyline &polyline, KtDbChainFailure failure,
                                        Visit visit)
{
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    if (!it)
        return Tavo::eOk;
    const bool resident = !polyline.objectId().isNull();
    const bool stop = failure == KtDbChainFailure::Stop;
    for (it->start(); !it->done(); it->step()) {
        const KtDbChainVertexAccess<Vertex> access(*it, resident, KtDb::kForRead);
        Vertex *vertex = access.get();
        if (!vertex) {
            const Tavo::ErrorStatus es = access.status();
            // A vertex removed from the chain is still walked by the iterator.
            if (stop && es != Tavo::eOk && es != Tavo::eWasErased && !access.isOtherClass())
                return es;
            continue;
        }
        if (stop && !resident && vertex->isErased())
            continue;
        visit(vertex);
    }
    return Tavo::eOk;
}

/// Visits the vertices of a polyline's chain as ktdbWalkChainVertices does, passing over every
/// vertex that cannot be opened.
template <class Vertex, class Polyline, class Visit>
void ktdbReadChainVertices(const Polyline &polyline, Visit visit)
{
    (void)ktdbWalkChainVertices<Vertex>(polyline, KtDbChainFailure::Skip, visit);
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
