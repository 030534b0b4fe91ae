// The tessellator: an outer loop with holes split into convex pieces over the caller's points.

#include "PvGeTess.h"

#include "PvGeTessFuzzDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pvtess = PvGeTess;

namespace {

/// A polygon's points and its loops (outer first), each loop a run of consecutive indices.
/// Edge i → i + 1 of a loop carries attribute 100 + i, so a test can tell input edges apart from
/// bridges and diagonals.
class TessPolygon
{
public:
    explicit TessPolygon(const std::vector<std::vector<KtGePoint2d>> &loops)
    {
        for (const auto &loop : loops) {
            const int first = static_cast<int>(points.size());
            points.insert(points.end(), loop.begin(), loop.end());
            for (int k = 0; k < static_cast<int>(loop.size()); ++k) {
                const int from = first + k;
                const int to = first + (k + 1) % static_cast<int>(loop.size());
                inputEdges[{from, to}] = 100u + static_cast<unsigned int>(from);
            }
            ranges.emplace_back(first, static_cast<int>(loop.size()));
        }
    }

    TessPolygon(const TessPolygon &) = delete;
    TessPolygon &operator=(const TessPolygon &) = delete;

    ~TessPolygon()
    {
        std::set<pvtess::Contour *> all(given.begin(), given.end());
        for (pvtess::Contour *c = result; c; c = c->next)
            all.insert(c);
        for (pvtess::Contour *c : all)
            delete c;
    }

    /// The chain over the points; loops listed in reverse run backwards.
    pvtess::Contour *build(const std::set<int> &reversedLoops = {})
    {
        for (std::size_t l = 0; l < ranges.size(); ++l) {
            pvtess::Contour *c = pvtess::Contour::create(points.data(), true);
            const auto [first, count] = ranges[l];
            for (int k = 0; k < count; ++k) {
                const int at = reversedLoops.count(static_cast<int>(l)) ? count - 1 - k : k;
                const int index = first + at;
                // Attributes follow the edge: reversed, a vertex starts the edge to its
                // predecessor.
                const int to = reversedLoops.count(static_cast<int>(l))
                                       ? first + (at + count - 1) % count
                                       : first + (at + 1) % count;
                c->addVertex(index, edgeAttribute(index, to));
            }
            if (!given.empty())
                given.back()->next = c;
            given.push_back(c);
        }
        return given.front();
    }

    pvtess::Contour *tessellate(const std::set<int> &reversedLoops = {})
    {
        result = build(reversedLoops)->breakToConvex(0);
        return result;
    }

    unsigned int edgeAttribute(int from, int to) const
    {
        auto it = inputEdges.find({from, to});
        if (it != inputEdges.end())
            return it->second;
        it = inputEdges.find({to, from});
        return it != inputEdges.end() ? it->second : 0u;
    }

    std::vector<KtGePoint2d> points;
    std::map<std::pair<int, int>, unsigned int> inputEdges;
    std::vector<std::pair<int, int>> ranges;
    std::vector<pvtess::Contour *> given;
    pvtess::Contour *result = nullptr;
};

std::vector<std::vector<int>> pieceIndices(const pvtess::Contour *chain)
{
    std::vector<std::vector<int>> pieces;
    for (const pvtess::Contour *c = chain; c; c = c->next) {
        std::vector<int> piece;
        if (const pvtess::Vertex *v = c->head) {
            do {
                piece.push_back(static_cast<int>(v->index));
                v = v->next;
            } while (v != c->head);
        }
        pieces.push_back(piece);
    }
    return pieces;
}

/// True when no corner of the clockwise piece turns the other way.
bool isConvexClockwise(const pvtess::Contour *c)
{
    const pvtess::Vertex *v = c->head;
    do {
        if (v->edgesType() == 1)
            return false;
        v = v->next;
    } while (v != c->head);
    return c->squareValue() > 0;
}

/// Every edge of every piece either is an input edge (either way round) with its attribute or,
/// joining two points that no input edge joins, a new edge with attribute 0.
void expectAttributesKept(const TessPolygon &polygon, const pvtess::Contour *chain)
{
    for (const pvtess::Contour *c = chain; c; c = c->next) {
        const pvtess::Vertex *v = c->head;
        do {
            const int from = static_cast<int>(v->index);
            const int to = static_cast<int>(v->next->index);
            EXPECT_EQ(v->attribute, polygon.edgeAttribute(from, to)) << from << " -> " << to;
            v = v->next;
        } while (v != c->head);
    }
}

double chainArea(const pvtess::Contour *chain)
{
    double area = 0.0;
    for (const pvtess::Contour *c = chain; c; c = c->next)
        area += c->squareValue();
    return area;
}

std::vector<KtGePoint2d> square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; // clockwise
}

} // namespace

TEST(PvGeTessContour, ConvexLoopsComeBackUnchanged)
{
    const struct
    {
        const char *name;
        std::vector<KtGePoint2d> loop;
        std::set<int> reversed;
    } cases[] = {
            {"quadrilateral", {{0, 0}, {1, 4}, {5, 5}, {4, -1}}, {}},
            {"quadrilateral given counter-clockwise", {{0, 0}, {1, 4}, {5, 5}, {4, -1}}, {0}},
            {"triangle", {{0, 0}, {2, 5}, {4, 0}}, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TessPolygon polygon({c.loop});
        pvtess::Contour *pieces = polygon.tessellate(c.reversed);
        ASSERT_EQ(pieces, polygon.given[0]);
        EXPECT_EQ(pieces->next, nullptr);
        EXPECT_NE(pieces->flags & pvtess::Contour::kClockwise, 0)
                << "the outer loop ends clockwise";
        EXPECT_EQ(pieces->vertexCount(), static_cast<int>(c.loop.size()));
        EXPECT_TRUE(isConvexClockwise(pieces));
        expectAttributesKept(polygon, pieces);
    }
}

TEST(PvGeTessContour, LHexagonSplitsAlongTheDiagonalOfItsReflexCorner)
{
    // Reflex corner at (1, 1), index 3; its probe runs to the corner (0, 0).
    TessPolygon polygon({{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}}});
    pvtess::Contour *pieces = polygon.tessellate();
    const std::vector<std::vector<int>> expected = {{3, 4, 5, 0}, {0, 1, 2, 3}};
    EXPECT_EQ(pieceIndices(pieces), expected);
    for (const pvtess::Contour *c = pieces; c; c = c->next)
        EXPECT_TRUE(isConvexClockwise(c));
    expectAttributesKept(polygon, pieces);
    // The diagonal's two new edges: 0 → 3 in the first piece, 3 → 0 in the second.
    EXPECT_EQ(pieces->head->prev->attribute, 0u);
    EXPECT_EQ(pieces->next->head->prev->attribute, 0u);
}

TEST(PvGeTessContour, SquareWithSquareHoleIsCoveredByConvexPieces)
{
    const struct
    {
        const char *name;
        std::set<int> reversed;
    } cases[] = {
            {"outer clockwise, hole counter-clockwise", {1}},
            {"hole given clockwise", {}},
            {"outer given counter-clockwise", {0, 1}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TessPolygon polygon({square(0, 0, 10, 10), square(3, 3, 7, 7)});
        pvtess::Contour *pieces = polygon.tessellate(c.reversed);
        EXPECT_EQ(polygon.given[1]->head, nullptr) << "the hole's ring went into the outer loop";
        EXPECT_NEAR(chainArea(pieces), 100.0 - 16.0, 1e-9);
        for (const pvtess::Contour *piece = pieces; piece; piece = piece->next) {
            EXPECT_TRUE(isConvexClockwise(piece));
            EXPECT_NE(piece, polygon.given[1]);
        }
        expectAttributesKept(polygon, pieces);
        // Points of the ring lie in exactly one piece, points of the hole in none.
        for (double x = 0.13; x < 10; x += 0.71) {
            for (double y = 0.29; y < 10; y += 0.83) {
                int inside = 0;
                for (const pvtess::Contour *piece = pieces; piece; piece = piece->next)
                    inside += piece->isInside({x, y}) ? 1 : 0;
                const bool inHole = x > 3 && x < 7 && y > 3 && y < 7;
                EXPECT_EQ(inside, inHole ? 0 : 1) << x << ", " << y;
            }
        }
    }
}

TEST(PvGeTessContour, HoleOutsideTheOuterLoopIsDropped)
{
    TessPolygon polygon({square(0, 0, 10, 10), square(20, 3, 24, 7), square(2, 2, 4, 4)});
    pvtess::Contour *pieces = polygon.tessellate();
    // The outside hole is unlinked with its ring intact; the inside one is bridged.
    EXPECT_EQ(polygon.given[1]->vertexCount(), 4);
    EXPECT_EQ(polygon.given[1]->next, nullptr);
    EXPECT_EQ(polygon.given[2]->head, nullptr);
    for (const pvtess::Contour *piece = pieces; piece; piece = piece->next) {
        EXPECT_NE(piece, polygon.given[1]);
        const pvtess::Vertex *v = piece->head;
        do {
            EXPECT_TRUE(v->index < 4 || v->index >= 8) << "a point of the dropped hole";
            v = v->next;
        } while (v != piece->head);
    }
    EXPECT_NEAR(chainArea(pieces), 100.0 - 4.0, 1e-9);
}

TEST(PvGeTessContour, HoleThatFindsNoBridgeIsDroppedAfterTwoAttempts)
{
    // A slit hole of zero area in a drawing of small units: no pass over its vertices finds a
    // bridge, and each fresh attempt would repeat the last one for ever.
    TessPolygon polygon(
            {square(0, 0, 1e-5, 1e-5), {{4e-6, 5e-6}, {3e-6, 5e-6}, {6e-6, 5e-6}, {7e-6, 5e-6}}});
    pvtess::Contour *pieces = polygon.tessellate();
    EXPECT_EQ(pieceIndices(pieces), (std::vector<std::vector<int>>{{0, 1, 2, 3}}));
    EXPECT_EQ(polygon.given[1]->vertexCount(), 4) << "dropped, not bridged";
    EXPECT_EQ(polygon.given[1]->next, nullptr);
}

TEST(PvGeTessContour, VertexTouchingAnEdgeSplitsThere)
{
    // The notch's tip (2, 4), index 5, touches the top edge 1 → 2: the ring splits at the tip,
    // and both stretches of the top edge keep its attribute 101.
    TessPolygon polygon({{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {3, 0}, {2, 4}, {1, 0}}});
    pvtess::Contour *pieces = polygon.tessellate();
    EXPECT_EQ(pieceIndices(pieces), (std::vector<std::vector<int>>{{5, 2, 3, 4}, {5, 6, 0, 1}}));
    std::vector<std::vector<unsigned int>> attributes;
    for (const pvtess::Contour *c = pieces; c; c = c->next) {
        attributes.emplace_back();
        const pvtess::Vertex *v = c->head;
        do {
            attributes.back().push_back(v->attribute);
            v = v->next;
        } while (v != c->head);
    }
    EXPECT_EQ(attributes,
              (std::vector<std::vector<unsigned int>>{{101, 102, 103, 104}, {105, 106, 100, 101}}));
}

TEST(PvGeTessContour, RingOperationsKeepEdgeData)
{
    const std::vector<KtGePoint2d> points = {{0, 0}, {0, 0}, {0, 5}, {5, 5}, {5, 0}, {5, 0}};
    pvtess::Contour *c = pvtess::Contour::create(points.data(), true);
    for (int i = 0; i < 6; ++i)
        c->addVertex(i, 10u + static_cast<unsigned int>(i));

    // The zero-length edges 0 → 1 and 4 → 5 go; the edges that remain keep their data: 0 → 2
    // is the former 1 → 2, and 4 → 0 the former 5 → 0.
    c->removeEqualVertexes(KtGeTol());
    EXPECT_EQ(pieceIndices(c), (std::vector<std::vector<int>>{{0, 2, 3, 4}}));
    std::vector<unsigned int> attributes;
    for (const pvtess::Vertex *v = c->head; attributes.size() < 4; v = v->next)
        attributes.push_back(v->attribute);
    EXPECT_EQ(attributes, (std::vector<unsigned int>{11, 12, 13, 15}));

    // Reversed, each edge still carries its own attribute.
    c->checkClockwiseOriented(0);
    EXPECT_NE(c->flags & pvtess::Contour::kClockwise, 0);
    c->inverse();
    EXPECT_EQ(c->flags & pvtess::Contour::kClockwise, 0);
    EXPECT_LT(c->squareValue(), 0.0);
    std::map<std::pair<int, int>, unsigned int> edges;
    const pvtess::Vertex *v = c->head;
    do {
        edges[{static_cast<int>(v->next->index), static_cast<int>(v->index)}] = v->attribute;
        v = v->next;
    } while (v != c->head);
    const std::map<std::pair<int, int>, unsigned int> expected = {
            {{0, 2}, 11}, {{2, 3}, 12}, {{3, 4}, 13}, {{4, 0}, 15}};
    EXPECT_EQ(edges, expected);
    delete c;
}

TEST(PvGeTessContour, QueriesOfASquare)
{
    const std::vector<KtGePoint2d> points = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
    pvtess::Contour *c = pvtess::Contour::create(points.data(), true);
    for (int i = 0; i < 4; ++i)
        c->addVertex(i, 0);

    const struct
    {
        const char *name;
        KtGePoint2d p;
        bool inside;
    } cases[] = {
            {"inside", {1, 1}, true},
            {"on a vertical edge", {0, 2}, true},
            {"outside to the right", {5, 1}, false},
            {"outside above", {1, 5}, false},
    };

    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c->isInside(k.p), k.inside);
    }
    // A segment leaving through the edge 2 → 3 crosses it; the diagonal 0 → 2 meets only edges
    // ending at its own vertices.
    pvtess::LocalVert outside;
    outside.owner = c;
    outside.point.set(5, 2);
    EXPECT_TRUE(c->vectorIntersects(c->head, &outside, false));
    EXPECT_FALSE(c->vectorIntersects(c->head, c->head->next->next, false));
    delete c;
}

TEST(PvGeTessContour, ThreeDimensionalPointsAndCopiesLeaveTheChainAlone)
{
    // 3D points of a 24-byte stride; only x and y count.
    const std::vector<KtGePoint3d> points = {{0, 0, 7}, {0, 3, 7}, {1, 3, 7}, {1, 1, 7}, {3, 1, 7},
                                             {3, 0, 7}, {9, 9, 7}, {9, 8, 7}, {8, 8, 7}};
    pvtess::Contour *outer = pvtess::Contour::create(points.data(), false);
    for (int i = 0; i < 6; ++i)
        outer->addVertex(i, 0);
    pvtess::Contour *outside = pvtess::Contour::create(points.data(), false);
    for (int i = 6; i < 9; ++i)
        outside->addVertex(i, 0);
    outer->next = outside;

    pvtess::Contour *pieces = outer->breakToConvex(pvtess::Contour::kWorkOnCopy);
    ASSERT_NE(pieces, outer);
    const std::vector<std::vector<int>> expected = {{3, 4, 5, 0}, {0, 1, 2, 3}};
    EXPECT_EQ(pieceIndices(pieces), expected);
    // The chain given is as it was; the copy of the dropped hole was freed with the work chain.
    EXPECT_EQ(outer->next, outside);
    EXPECT_EQ(pieceIndices(outer), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}, {6, 7, 8}}));
    while (pieces) {
        pvtess::Contour *following = pieces->next;
        delete pieces;
        pieces = following;
    }
    delete outside;
    delete outer;
}

TEST(PvGeTessFuzz, FixturesReplay)
{
    namespace fs = std::filesystem;
    int fixtures = 0;
    for (const fs::directory_entry &entry :
         fs::directory_iterator(fs::path(PV_GI_TESTDATA_DIR) / "tess")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_EQ(
                PvGeTessFuzz::run(reinterpret_cast<const std::uint8_t *>(data.data()), data.size()),
                0)
                << entry.path();
        ++fixtures;
    }
    EXPECT_GE(fixtures, 3);
}
