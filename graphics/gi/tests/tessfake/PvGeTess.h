// A stand-in for the polygon tessellator, built only while graphics/gi/include has no
// PvGeTess.h: the entry points the shell faces call, a breakToConvex that keeps the outer loop
// as one piece turned clockwise (or gives the pieces a test asked for), and a log of the chains
// it was given.
#pragma once

#include "KtGePoint2d.h"

#include <cstdint>
#include <vector>

namespace PvGeTess {

class Contour;

/// One vertex of a contour's ring, referring to its point by index.
struct Vertex
{
    Contour *owner = nullptr;
    Vertex *next = nullptr;
    Vertex *prev = nullptr;
    std::int64_t index = 0;
    unsigned int attribute = 0;
};

/// A ring of vertices over a point array; the contours of a chain follow each other by next.
class Contour
{
public:
    virtual ~Contour();

    /// An empty contour over points (KtGePoint2d when is2d, else KtGePoint3d); not owned.
    static Contour *create(void *points, bool is2d);
    /// Appends a vertex at the end of the ring; the first becomes head.
    Vertex *addVertex(int index, unsigned int attribute);
    Contour *lastContour();
    /// The chain's first contour after splitting: here the outer loop unchanged with the holes
    /// unlinked, or the pieces set by the test, chained after this contour's ring replaced.
    Contour *breakToConvex(unsigned int flags);

    Vertex *head = nullptr;
    Contour *next = nullptr;
    void *points = nullptr;
    std::uint8_t flags = 0;
};

} // namespace PvGeTess

namespace PvGeTessFake {

/// A chain handed to breakToConvex: the indices of each contour in ring order.
struct Chain
{
    const void *points = nullptr;
    bool is2d = false;
    unsigned int flags = 0;
    std::vector<std::vector<int>> loops;
    /// The points of each loop's vertices, for a 2D chain.
    std::vector<std::vector<KtGePoint2d>> coordinates;
};

/// The chains seen since the last reset.
std::vector<Chain> &chains();
/// The index lists breakToConvex answers with; empty: the outer loop as it came.
std::vector<std::vector<int>> &pieces();
/// Contours alive (created and not yet deleted).
int &liveContours();

} // namespace PvGeTessFake
