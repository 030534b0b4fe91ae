#pragma once

// Not public: a 3D polyline's vertex under a chain iterator, for the code that walks the chain.

#include "KtDb.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbFunctions.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "TavoErrorStatus.h"

/// The vertex under the iterator: opened by id in the given mode for a resident polyline (and
/// closed again on destruction), taken from the chain otherwise. get() is null when the entry
/// is no 3D polyline vertex or cannot be opened.
class KtDb3dPolylineVertexAccess
{
public:
    KtDb3dPolylineVertexAccess(KtDbObjectIterator &it, bool resident, KtDb::OpenMode mode)
    {
        if (!resident) {
            m_vertex = KtDb3dPolylineVertex::cast(it.entity());
            return;
        }
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, it.objectId(), mode, false);
        if (m_status != Tavo::eOk)
            return;
        m_vertex = KtDb3dPolylineVertex::cast(object);
        if (!m_vertex) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
        }
        m_opened = m_vertex != nullptr;
    }

    ~KtDb3dPolylineVertexAccess()
    {
        if (m_opened && m_vertex)
            (void)m_vertex->close();
    }

    KtDb3dPolylineVertexAccess(const KtDb3dPolylineVertexAccess &) = delete;
    KtDb3dPolylineVertexAccess &operator=(const KtDb3dPolylineVertexAccess &) = delete;

    KtDb3dPolylineVertex *get() const { return m_vertex; }

    /// The open's status; eNotThatKindOfClass when the object opened is no 3D polyline vertex;
    /// eOk for a vertex taken from the chain.
    Tavo::ErrorStatus status() const { return m_status; }

    /// Write access for an opened vertex; one from the chain is written directly.
    Tavo::ErrorStatus upgrade() { return m_opened ? m_vertex->upgradeOpen() : Tavo::eOk; }

    KtDb3dPolylineVertexImp *imp() const { return impOf(m_vertex); }

    static KtDb3dPolylineVertexImp *impOf(KtDb3dPolylineVertex *vertex)
    {
        return static_cast<KtDb3dPolylineVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
    }

private:
    KtDb3dPolylineVertex *m_vertex = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_opened = false;
};
