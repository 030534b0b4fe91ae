#pragma once

// Not public: walking a polyline's vertex chain segment by segment.

#include "KtDb.h"
#include "KtDbObjectIterator.h"
#include "KtGePoint3d.h"
#include "TavoErrorStatus.h"

/// The segment walks over the vertex chain of a polyline implementation. VertexAccess gives
/// the vertex under an iterator (constructed from the iterator, the resident flag and an open
/// mode; get() null when there is none); PolylineImp answers objectId(), isClosed() and
/// countsFitVerticesOnly(). In that fit-vertex mode only vertices of type kFitType or above
/// count; otherwise every vertex counts. The iterator is the caller's, over the chain with
/// erased vertices skipped.
template <class VertexAccess, int kFitType, class PolylineImp> class PolylineTemplates
{
public:
    /// The start of segment k: the iterator stands on the k-th counted vertex after the first
    /// (0 the first). When it runs out on the last step a closed polyline starts over at its
    /// first counted vertex; an open one, or one that runs out earlier, answers eInvalidInput.
    static Tavo::ErrorStatus getStartSegmentPoint(const PolylineImp &polyline, KtGePoint3d &point,
                                                  KtDbObjectIterator &it, int k)
    {
        const bool fit = polyline.countsFitVerticesOnly();
        const bool resident = !polyline.objectId().isNull();
        startAtFirst(it, resident, fit);
        for (int i = 0; i < k; ++i) {
            if (it.done())
                return Tavo::eInvalidInput;
            next(it, resident, fit);
        }
        if (it.done()) {
            if (k <= 0 || !polyline.isClosed())
                return Tavo::eInvalidInput;
            startAtFirst(it, resident, fit);
        }
        return positionOf(it, resident, point) ? Tavo::eOk : Tavo::eInvalidInput;
    }

    /// The end of the segment whose start the iterator stands on: the next counted vertex
    /// towards the end of the chain; past the last one a closed polyline goes back to its first
    /// counted vertex and an open one answers eInvalidInput.
    static Tavo::ErrorStatus getEndSegmentPoint(const PolylineImp &polyline, KtGePoint3d &point,
                                                KtDbObjectIterator &it)
    {
        const bool fit = polyline.countsFitVerticesOnly();
        const bool resident = !polyline.objectId().isNull();
        next(it, resident, fit);
        if (it.done()) {
            if (!polyline.isClosed())
                return Tavo::eInvalidInput;
            startAtFirst(it, resident, fit);
        }
        return positionOf(it, resident, point) ? Tavo::eOk : Tavo::eInvalidInput;
    }

    /// The last segment of the chain: its last two counted vertices. eInvalidInput when fewer
    /// than two count.
    static Tavo::ErrorStatus getLastSegment(const PolylineImp &polyline, KtGePoint3d &start,
                                            KtGePoint3d &end, KtDbObjectIterator &it)
    {
        const bool fit = polyline.countsFitVerticesOnly();
        const bool resident = !polyline.objectId().isNull();
        int counted = 0;
        KtGePoint3d previous;
        KtGePoint3d last;
        for (startAtFirst(it, resident, fit); !it.done(); next(it, resident, fit)) {
            KtGePoint3d point;
            if (!positionOf(it, resident, point))
                return Tavo::eInvalidInput;
            previous = last;
            last = point;
            ++counted;
        }
        if (counted < 2)
            return Tavo::eInvalidInput;
        start = previous;
        end = last;
        return Tavo::eOk;
    }

    /// Steps (backwards when asked) until the iterator runs out or stands on a vertex of type
    /// kFitType or above; a vertex that cannot be read does not count.
    static void skipNonFitVertices(KtDbObjectIterator &it, bool resident, bool backwards)
    {
        do {
            it.step(backwards);
        } while (!it.done() && !isFitVertex(it, resident));
    }

private:
    static bool isFitVertex(KtDbObjectIterator &it, bool resident)
    {
        const VertexAccess vertex(it, resident, KtDb::kForRead);
        return vertex.get() && static_cast<int>(vertex.get()->vertexType()) >= kFitType;
    }

    static bool positionOf(KtDbObjectIterator &it, bool resident, KtGePoint3d &point)
    {
        const VertexAccess vertex(it, resident, KtDb::kForRead);
        if (!vertex.get())
            return false;
        point = vertex.get()->position();
        return true;
    }

    static void startAtFirst(KtDbObjectIterator &it, bool resident, bool fit)
    {
        it.start();
        if (fit && !it.done() && !isFitVertex(it, resident))
            skipNonFitVertices(it, resident, false);
    }

    static void next(KtDbObjectIterator &it, bool resident, bool fit)
    {
        if (fit)
            skipNonFitVertices(it, resident, false);
        else
            it.step();
    }
};
