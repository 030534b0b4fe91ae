// Drives the tessellator over contours built from arbitrary bytes: the fuzz harness and the test
// that replays its fixtures share it.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvGeTess.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace PvGeTessFuzz {

/// Walks the ring of c and aborts unless its links, owners and indices hold together; answers
/// the number of vertices.
inline int checkRing(const PvGeTess::Contour *c, std::int64_t pointCount)
{
    const PvGeTess::Vertex *v = c->head;
    if (!v)
        return 0;
    int count = 0;
    do {
        if (v->owner != c || v->next->prev != v || v->prev->next != v || v->index < 0
            || v->index >= pointCount)
            std::abort();
        if (++count > 1000000)
            std::abort(); // a ring that does not close
        v = v->next;
    } while (v != c->head);
    return count;
}

/// Byte 0: bit 0 2D points (else 3D), bit 1 work on a copy, bit 2 skip the normalisation,
/// bits 3–4 the coordinate scale (1, 1e-7, 1e7, 1e150), bit 5 16-bit coordinates (else 8-bit).
/// Then up to eight contours, the outer loop first: a count byte (modulo 64) and that many points
/// of two signed coordinates each. Contour k uses its own range of the point array, so the
/// pieces show which holes were bridged. Aborts when a piece is malformed, when the chain given
/// for copying changes, or when the pieces of a polygon without bridged holes do not add up to
/// its area. Answers 0.
inline int run(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0];
    const bool is2d = (mode & 1) != 0;
    const bool onCopy = (mode & 2) != 0;
    const bool skipNormalize = (mode & 4) != 0;
    static const double kScales[] = {1.0, 1e-7, 1e7, 1e150};
    const double scale = kScales[(mode >> 3) & 3];
    const bool wide = (mode & 0x20) != 0;

    std::vector<KtGePoint2d> points;
    std::vector<std::vector<int>> loops;
    std::size_t i = 1;
    auto coordinate = [&]() {
        int value;
        if (wide) {
            value = static_cast<std::int16_t>(data[i] << 8 | data[i + 1]);
            i += 2;
        } else {
            value = static_cast<std::int8_t>(data[i]);
            i += 1;
        }
        return value * scale;
    };
    const std::size_t pointBytes = wide ? 4 : 2;
    while (i < size && loops.size() < 8) {
        const int count = data[i++] % 64;
        std::vector<int> loop;
        for (int k = 0; k < count && i + pointBytes <= size; ++k) {
            const double x = coordinate();
            const double y = coordinate();
            loop.push_back(static_cast<int>(points.size()));
            points.push_back(KtGePoint2d(x, y));
        }
        loops.push_back(loop);
    }
    if (loops.empty())
        return 0;
    std::vector<KtGePoint3d> points3d;
    for (const KtGePoint2d &p : points)
        points3d.push_back(KtGePoint3d(p.x, p.y, 1.0));
    const void *array = is2d ? static_cast<const void *>(points.data())
                             : static_cast<const void *>(points3d.data());
    const auto pointCount = static_cast<std::int64_t>(points.size());

    std::vector<PvGeTess::Contour *> given;
    for (const std::vector<int> &loop : loops) {
        PvGeTess::Contour *c = PvGeTess::Contour::create(array, is2d);
        for (int index : loop)
            c->addVertex(index, static_cast<unsigned int>(index + 1));
        if (!given.empty())
            given.back()->next = c;
        given.push_back(c);
    }
    const double outerArea = std::fabs(given[0]->squareValue());
    const double extent = given[0]->calcMaxCoordValue();

    unsigned int flags = 0;
    if (onCopy)
        flags |= PvGeTess::Contour::kWorkOnCopy;
    if (skipNormalize)
        flags |= PvGeTess::Contour::kSkipNormalize;
    PvGeTess::Contour *pieces = given[0]->breakToConvex(flags);

    double area = 0.0;
    int holeVertices = 0;
    std::set<PvGeTess::Contour *> owned(given.begin(), given.end());
    for (PvGeTess::Contour *c = pieces; c; c = c->next) {
        if (checkRing(c, pointCount) > 0) {
            area += c->squareValue();
            const PvGeTess::Vertex *v = c->head;
            do {
                holeVertices += v->index >= static_cast<std::int64_t>(loops[0].size()) ? 1 : 0;
                v = v->next;
            } while (v != c->head);
        }
        if (onCopy && owned.count(c))
            std::abort(); // a piece of the copy is one of the given contours
        owned.insert(c);
    }
    if (onCopy) {
        // The given chain is untouched: same contours, same vertices in the same order.
        for (std::size_t k = 0; k < given.size(); ++k) {
            if (given[k]->next != (k + 1 < given.size() ? given[k + 1] : nullptr))
                std::abort();
            const PvGeTess::Vertex *v = given[k]->head;
            for (int index : loops[k]) {
                if (!v || v->index != index)
                    std::abort();
                v = v->next;
            }
            if (v != given[k]->head)
                std::abort();
        }
    }
    // Every split keeps the signed area and the normalisation only turns the outer loop
    // clockwise, so without bridged holes the pieces add up to the outer loop's area (signed
    // as given when the normalisation is skipped).
    const double slack = 1e-9 * std::max(1.0, extent * extent) * (1.0 + points.size());
    if (skipNormalize)
        area = std::fabs(area);
    if (holeVertices == 0 && std::isfinite(outerArea) && std::isfinite(area)
        && std::fabs(area - outerArea) > slack)
        std::abort();

    for (PvGeTess::Contour *c : owned)
        delete c;
    return 0;
}

} // namespace PvGeTessFuzz
