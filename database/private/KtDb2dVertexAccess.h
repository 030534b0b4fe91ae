#pragma once

// Not public: a 2D polyline's vertex under a chain iterator, for the code that walks the chain.

#include "KtDb.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbChainVertexAccess.h"
#include "KtDbFunctions.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolylineTemplates.h"
#include "KtDbSystemInternals.h"
#include "TavoErrorStatus.h"

#include <memory>

/// The 2D vertex under a chain iterator; get() is null when the entry is no 2D vertex or
/// cannot be opened.
using KtDb2dVertexAccess = KtDbChainVertexAccess<KtDb2dVertex, KtDb2dVertexImp>;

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
