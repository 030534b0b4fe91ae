/*
 * Logs each contour chain passed to breakToConvex, then answers with the outer loop or with the
 * index lists a test has set. The log, the answer and the live count are function-local statics
 * shared by all callers, so they carry over between tests until cleared. Set the answer before
 * calling breakToConvex, which reads it on each call.
 */
#include "PvGeTess.h"

#include <utility>

namespace PvGeTessFake {

std::vector<Chain> &chains()
{
    static std::vector<Chain> seen;
    return seen;
}

std::vector<std::vector<int>> &pieces()
{
    static std::vector<std::vector<int>> answer;
    return answer;
}

int &liveContours()
{
    static int live = 0;
    return live;
}

} // namespace PvGeTessFake

namespace PvGeTess {

// Frees this contour's own ring only; contours reached through next must be deleted separately.
// The count drops before the early return, so empty contours are counted too.
Contour::~Contour()
{
    --PvGeTessFake::liveContours();
    if (!head)
        return;
    Vertex *v = head->next;
    while (v != head) {
        Vertex *following = v->next;
        delete v;
        v = following;
    }
    delete head;
    next = nullptr;
}

Contour *Contour::create(void *points, bool is2d)
{
    auto *contour = new Contour;
    contour->points = points;
    contour->flags = is2d ? 1 : 0;
    ++PvGeTessFake::liveContours();
    return contour;
}

Vertex *Contour::addVertex(int index, unsigned int attribute)
{
    auto *v = new Vertex;
    v->owner = this;
    v->index = index;
    v->attribute = attribute;
    if (!head) {
        head = v;
        v->next = v->prev = v;
        return v;
    }
    // The ring is circular, so head->prev is the tail and appending needs no walk.
    Vertex *last = head->prev;
    last->next = v;
    v->prev = last;
    v->next = head;
    head->prev = v;
    return v;
}

Contour *Contour::lastContour()
{
    Contour *c = this;
    while (c->next)
        c = c->next;
    return c;
}

Contour *Contour::breakToConvex(unsigned int breakFlags)
{
    PvGeTessFake::Chain chain;
    chain.points = points;
    chain.is2d = flags & 1;
    chain.flags = breakFlags;
    for (Contour *c = this; c; c = c->next) {
        std::vector<int> loop;
        std::vector<KtGePoint2d> coordinates;
        if (c->head) {
            Vertex *v = c->head;
            do {
                loop.push_back(static_cast<int>(v->index));
                if (chain.is2d)
                    coordinates.push_back(static_cast<const KtGePoint2d *>(points)[v->index]);
                v = v->next;
            } while (v != c->head);
        }
        chain.loops.push_back(loop);
        // Pushed even when empty, as for a 3D chain, so that coordinates and loops share the same
        // indices.
        chain.coordinates.push_back(coordinates);
    }
    PvGeTessFake::chains().push_back(chain);
    // The holes leave the chain; their owner frees them.
    next = nullptr;
    const std::vector<std::vector<int>> &answer = PvGeTessFake::pieces();
    if (answer.empty()) {
        // As the tessellator does, the outer loop leaves clockwise (a positive winding sum).
        if (!(flags & 1) || !head)
            return this;
        const auto *p = static_cast<const KtGePoint2d *>(points);
        double winding = 0.0;
        const Vertex *v = head;
        do {
            const KtGePoint2d &a = p[v->index];
            const KtGePoint2d &b = p[v->next->index];
            // Sums to minus twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives -2
            // and is reversed below.
            winding += a.y * b.x - a.x * b.y;
            v = v->next;
        } while (v != head);
        if (winding <= 0.0) {
            Vertex *w = head;
            do {
                std::swap(w->next, w->prev);
                // After the swap prev holds the old next, so this still visits the vertices in
                // their original order.
                w = w->prev;
            } while (w != head);
        }
        return this;
    }
    // The old ring goes first because this contour is reused for the first piece.
    while (head) {
        Vertex *v = head;
        if (v->next == v) {
            head = nullptr;
        } else {
            head = v->next;
            v->prev->next = v->next;
            v->next->prev = v->prev;
        }
        delete v;
    }
    Contour *last = this;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        Contour *piece = i == 0 ? this : create(points, true);
        for (int index : answer[i])
            piece->addVertex(index, 0);
        if (i > 0) {
            last->next = piece;
            last = piece;
        }
    }
    return this;
}

} // namespace PvGeTess
