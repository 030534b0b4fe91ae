// The scripted selection harness: the input harness's document with a graphics that selects the
// entities of the drawing by their outlines, and helpers that add lines, circles and texts on
// named layers, in groups and in paper space.
//
//   TEST_F(PvSelectHarness, Example)
//   {
//       const KtDbObjectId line = addLine(10, 10, 20, 10, L"Walls");
//       TavoSelectSet set;
//       ASSERT_TRUE(graphics.windowSelect({0, 0, 0}, {30, 30, 0}, &set, true));
//       EXPECT_EQ(idsOf(set), std::vector<KtDbObjectId>{line});
//   }
//
// Screen pixels are drawing units: the fake viewport converts nothing, so a pick at screen
// (x, y) is a pick at the drawing point (x, y) and the selecting geometry of a parameter is in
// drawing units too. The graphics selects what a view would show: the entities of model space,
// or of paper space while its paperSpace flag is set, that are not erased and whose layer is
// neither frozen nor off.
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbGroup.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbText.h"
#include "KtGeVector3d.h"
#include "PvInputHarness.h"
#include "TavoCycleSelectSet.h"
#include "TavoEntSelectParameter.h"
#include "TavoSelectSet.h"
#include "TavoSelectedEntInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

/// The outline of one entity as the fake graphics tests it: a chain of vertices in drawing units
/// (x, y), closed for circles and texts; a filled outline (a text) is also hit from inside.
struct FakeSelectOutline
{
    std::vector<KtGePoint2d> vertices;
    bool closed = false;
    bool filled = false;
};

/// The graphics of the selection harness: FakeGraphics whose pick, window, fence and polygon
/// selection test the outline of every entity of the viewed space by brute force, and which
/// records the selection queries, invalidations, grip clearing and highlighting asked of it.
class FakeSelectGraphics : public FakeGraphics
{
public:
    /// One selection query as it was asked.
    struct Query
    {
        enum Kind { kPick, kWindow, kSelectByPick, kSelectByParameter };

        Kind kind;
        TavoEntSelectParameter parameter; ///< selectByPick and selectByParameter
        KtGePoint3d first;                ///< the pick point or the first corner
        KtGePoint3d second;               ///< the second corner of windowSelect
        bool flag = false;                ///< inside (windowSelect) or multiple
    };

    struct Invalidation
    {
        int level; ///< buffer bits; -1 for the redraw form
        bool first;
        bool second;
    };

    struct Highlight
    {
        int count; ///< entries of the set
        bool on;
    };

    // ---- Selection ---------------------------------------------------------------------------

    /// The cycle set's current candidate (with its groups) when there is one, else the entity
    /// nearest point.
    bool pickEntity(const KtGePoint3d &point, TavoSelectSet *set) override
    {
        Query query{Query::kPick, {}, point, {}, false};
        queries.push_back(query);
        if (!canSelect || !set)
            return false;
        if (cycle.currentIndex() >= 0) {
            TavoSelectSet current;
            cycle.currentIds(current);
            for (const KtDbObjectId &id : idsOf(current))
                registerHit(set, id, 0, 2, {point});
            return !current.isEmpty();
        }
        return pickInto(point, set, false);
    }

    bool windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2, TavoSelectSet *set,
                      bool inside) override
    {
        Query query{Query::kWindow, {}, corner1, corner2, inside};
        queries.push_back(query);
        if (!canSelect || !set)
            return false;
        const std::vector<KtGePoint2d> area = rectangle(corner1, corner2);
        for (const KtDbObjectId &id : candidates()) {
            FakeSelectOutline outline;
            if (outlineOf(id, outline) && areaHits(area, true, outline, inside))
                registerHit(set, id, 2, inside ? 0 : 1, {corner1, corner2});
        }
        return true;
    }

    bool selectByPick(const TavoEntSelectParameter &parameter, const KtGePoint3d &point,
                      TavoSelectSet *set, bool multiple) override
    {
        Query query{Query::kSelectByPick, parameter, point, {}, multiple};
        queries.push_back(query);
        if (!canSelect || !set)
            return false;
        (void)pickInto(point, set, multiple);
        return true;
    }

    bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                           bool multiple) override
    {
        Query query{Query::kSelectByParameter, parameter, {}, {}, multiple};
        queries.push_back(query);
        if (!canSelect || !set)
            return false;
        std::vector<KtGePoint3d> points(parameter.points.begin(), parameter.points.end());
        if (points.empty())
            points = {parameter.firstCorner, parameter.secondCorner};
        int mode = parameter.selectionMode;
        if (mode == 3 && points.size() >= 2)
            mode = points[1].x > points[0].x ? 0 : 1;
        const bool inside = mode == 0;
        for (const KtDbObjectId &id : candidates()) {
            FakeSelectOutline outline;
            if (!outlineOf(id, outline))
                continue;
            bool hit = false;
            switch (parameter.selectionType) {
            case 0: // a point
                hit = !points.empty() && distanceTo(outline, flat(points[0])) <= pickBox;
                break;
            case 1: // a polygon
                hit = points.size() >= 3 && areaHits(flatAll(points), true, outline, inside);
                break;
            case 2: // a window
                hit = points.size() >= 2
                      && areaHits(rectangle(points[0], points[1]), true, outline, inside);
                break;
            case 3: // a circle through its second point
                hit = points.size() >= 2
                      && areaHits(circle(points[0], points[1]), true, outline, inside);
                break;
            case 4: // a fence
                hit = points.size() >= 2 && areaHits(flatAll(points), false, outline, false);
                break;
            default:
                break;
            }
            if (hit)
                registerHit(set, id, parameter.selectionType, mode, points);
        }
        return true;
    }

    // ---- Hover cycling -----------------------------------------------------------------------

    TavoCycleSelectSet *cycleSelectSet() override { return &cycle; }

    /// Records the call; when enabled, steps the cycle set (cycling), or fills it with the
    /// entities under the pick box at a new position and resets it where there are none.
    void hoverHLProc(int x, int y, bool cycling, bool enabled) override
    {
        FakeGraphics::hoverHLProc(x, y, cycling, enabled);
        if (!enabled)
            return;
        if (cycling) {
            (void)cycle.cycleNext();
            return;
        }
        if (x == cycle.x() && y == cycle.y())
            return;
        KtArray<KtDbObjectId> ids;
        const KtGePoint2d at = KtGePoint2d(double(x), double(y));
        for (const KtDbObjectId &id : candidates()) {
            FakeSelectOutline outline;
            if (outlineOf(id, outline) && distanceTo(outline, at) <= pickBox)
                ids.append(id);
        }
        if (ids.length() == 0)
            cycle.reset();
        else
            cycle.set(x, y, ids);
    }

    /// The main ids of set's entries in order.
    static std::vector<KtDbObjectId> idsOf(const TavoSelectSet &set)
    {
        std::vector<KtDbObjectId> ids;
        for (int i = 0; i < set.length(); ++i) {
            KtDbObjectId id;
            if (set.getAt(i, id))
                ids.push_back(id);
        }
        return ids;
    }

    // ---- Invalidation, grips and highlighting ------------------------------------------------

    void invalidate(bool redraw, bool allViewports, bool regenerate) override
    {
        (void)regenerate;
        invalidations.push_back({-1, redraw, allViewports});
    }

    void invalidate(int level, bool allViewports, bool regenerate) override
    {
        invalidations.push_back({level, allViewports, regenerate});
    }

    void clearGrips() override { ++gripClears; }

    void highlightSelectionSet(const TavoSelectSet *set, bool highlight) override
    {
        highlights.push_back({set ? set->length() : -1, highlight});
    }

    // ---- The brute-force tests ---------------------------------------------------------------

    /// The ids of the viewed space's entities that a view shows, in the order of the space.
    std::vector<KtDbObjectId> candidates() const
    {
        std::vector<KtDbObjectId> ids;
        KtDbDatabase *db = database;
        if (!db)
            return ids;
        const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
        const KtDbObjectId spaceId =
                paperSpace ? symbols->blockPaperSpaceId(db) : symbols->blockModelSpaceId(db);
        KtDbBlockTableRecord *space = nullptr;
        if (ktdbOpenObjectAs(spaceId, space, KtDb::kForRead) != Tavo::eOk)
            return ids;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (space->newIterator(it) == Tavo::eOk && it) {
            for (it->start(); !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                    continue;
                bool shown = true;
                KtDbLayerTableRecord *layer = nullptr;
                if (ktdbOpenObjectAs(entity->layerId(), layer, KtDb::kForRead) == Tavo::eOk) {
                    shown = !layer->isFrozen() && !layer->isOff();
                    (void)layer->close();
                }
                if (shown)
                    ids.push_back(entity->objectId());
                (void)entity->close();
            }
            delete it;
        }
        (void)space->close();
        return ids;
    }

    /// The outline of the entity: a line's segment, a circle's 64-gon, a text's box (0.6 of its
    /// height per character wide, from its position), else its extents' rectangle.
    static bool outlineOf(const KtDbObjectId &id, FakeSelectOutline &outline)
    {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk)
            return false;
        outline = FakeSelectOutline();
        bool made = true;
        if (KtDbLine *line = KtDbLine::cast(entity)) {
            outline.vertices = {flat(line->startPoint()), flat(line->endPoint())};
        } else if (KtDbCircle *round = KtDbCircle::cast(entity)) {
            const KtGePoint3d c = round->center();
            const double r = round->radius();
            for (int i = 0; i < 64; ++i) {
                const double a = 2.0 * M_PI * i / 64.0;
                outline.vertices.push_back(
                        KtGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a)));
            }
            outline.closed = true;
        } else if (KtDbText *text = KtDbText::cast(entity)) {
            const KtGePoint3d p = text->position();
            const double h = text->height() > 0.0 ? text->height() : 1.0;
            const wchar_t *string = text->textStringConst();
            const double w = 0.6 * h * double(string ? std::wcslen(string) : 0);
            outline.vertices = {KtGePoint2d(p.x, p.y), KtGePoint2d(p.x + w, p.y),
                                KtGePoint2d(p.x + w, p.y + h), KtGePoint2d(p.x, p.y + h)};
            outline.closed = true;
            outline.filled = true;
        } else {
            KtDbExtents extents;
            made = entity->getGeomExtents(extents) == Tavo::eOk;
            if (made)
                outline.vertices = rectangle(extents.minPoint(), extents.maxPoint());
            outline.closed = true;
        }
        (void)entity->close();
        return made && !outline.vertices.empty();
    }

    /// The distance from point to the outline (0 inside a filled one).
    static double distanceTo(const FakeSelectOutline &outline, const KtGePoint2d &point)
    {
        if (outline.filled && inPolygon(outline.vertices, point))
            return 0.0;
        double best = std::numeric_limits<double>::max();
        const std::size_t n = outline.vertices.size();
        if (n == 1)
            return std::hypot(point.x - outline.vertices[0].x, point.y - outline.vertices[0].y);
        const std::size_t edges = outline.closed ? n : n - 1;
        for (std::size_t i = 0; i < edges; ++i)
            best = std::min(best, segmentDistance(point, outline.vertices[i],
                                                  outline.vertices[(i + 1) % n]));
        return best;
    }

    /// Whether the area (a closed polygon, or an open fence) selects the outline: inside, every
    /// vertex lies in the area; crossing, a vertex lies in it, an edge of the outline meets an
    /// edge of the area, or the area lies in a filled outline.
    static bool areaHits(const std::vector<KtGePoint2d> &area, bool closedArea,
                         const FakeSelectOutline &outline, bool inside)
    {
        if (area.empty())
            return false;
        if (closedArea) {
            bool all = true;
            bool any = false;
            for (const KtGePoint2d &v : outline.vertices) {
                const bool in = inPolygon(area, v);
                all = all && in;
                any = any || in;
            }
            if (inside)
                return all;
            if (any)
                return true;
            if (outline.filled && inPolygon(outline.vertices, area[0]))
                return true;
        }
        const std::size_t n = outline.vertices.size();
        const std::size_t m = area.size();
        const std::size_t edges = outline.closed ? n : n - 1;
        const std::size_t areaEdges = closedArea ? m : m - 1;
        for (std::size_t i = 0; i < edges && n > 1; ++i) {
            for (std::size_t j = 0; j < areaEdges && m > 1; ++j) {
                if (segmentsMeet(outline.vertices[i], outline.vertices[(i + 1) % n], area[j],
                                 area[(j + 1) % m]))
                    return true;
            }
        }
        return false;
    }

    /// The pick: the entity nearest point within the pick box, or with multiple every entity
    /// within it, registered as picks at point.
    bool pickInto(const KtGePoint3d &point, TavoSelectSet *set, bool multiple)
    {
        const KtGePoint2d at = flat(point);
        KtDbObjectId nearest;
        double best = std::numeric_limits<double>::max();
        bool any = false;
        for (const KtDbObjectId &id : candidates()) {
            FakeSelectOutline outline;
            if (!outlineOf(id, outline))
                continue;
            const double d = distanceTo(outline, at);
            if (d > pickBox)
                continue;
            any = true;
            if (multiple)
                registerHit(set, id, 0, 2, {point});
            else if (d < best) {
                best = d;
                nearest = id;
            }
        }
        if (!multiple && any)
            registerHit(set, nearest, 0, 2, {point});
        return any;
    }

    /// Appends id to set as the graphics system registers a hit: with a record of how it was
    /// selected (kind, mode and the selecting points).
    static void registerHit(TavoSelectSet *set, const KtDbObjectId &id, int kind, int mode,
                            const std::vector<KtGePoint3d> &points)
    {
        TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
        if (info) {
            info->selType = kind;
            info->selMode = mode;
            for (const KtGePoint3d &p : points)
                info->points.push_back(p);
        }
        set->select(id, KtDbObjectId(), -1, info, nullptr);
    }

    // ---- Plane geometry ----------------------------------------------------------------------

    static KtGePoint2d flat(const KtGePoint3d &p) { return KtGePoint2d(p.x, p.y); }

    static std::vector<KtGePoint2d> flatAll(const std::vector<KtGePoint3d> &points)
    {
        std::vector<KtGePoint2d> flatPoints;
        for (const KtGePoint3d &p : points)
            flatPoints.push_back(flat(p));
        return flatPoints;
    }

    static std::vector<KtGePoint2d> rectangle(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        return {KtGePoint2d(x0, y0), KtGePoint2d(x1, y0), KtGePoint2d(x1, y1), KtGePoint2d(x0, y1)};
    }

    static std::vector<KtGePoint2d> circle(const KtGePoint3d &center, const KtGePoint3d &through)
    {
        const double r = std::hypot(through.x - center.x, through.y - center.y);
        std::vector<KtGePoint2d> area;
        for (int i = 0; i < 64; ++i) {
            const double a = 2.0 * M_PI * i / 64.0;
            area.push_back(KtGePoint2d(center.x + r * std::cos(a), center.y + r * std::sin(a)));
        }
        return area;
    }

    /// Inside or on the boundary of the polygon.
    static bool inPolygon(const std::vector<KtGePoint2d> &polygon, const KtGePoint2d &p)
    {
        const std::size_t n = polygon.size();
        if (n < 3)
            return false;
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const KtGePoint2d &a = polygon[i];
            const KtGePoint2d &b = polygon[j];
            if (segmentDistance(p, a, b) <= 1e-9)
                return true;
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    }

    static double segmentDistance(const KtGePoint2d &p, const KtGePoint2d &a, const KtGePoint2d &b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
        t = std::max(0.0, std::min(1.0, t));
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    }

    static bool segmentsMeet(const KtGePoint2d &a, const KtGePoint2d &b, const KtGePoint2d &c,
                             const KtGePoint2d &d)
    {
        auto cross = [](const KtGePoint2d &o, const KtGePoint2d &p, const KtGePoint2d &q) {
            return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
        };
        const double d1 = cross(c, d, a), d2 = cross(c, d, b);
        const double d3 = cross(a, b, c), d4 = cross(a, b, d);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0))
            && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
            return true;
        const double tolerance = 1e-9;
        return segmentDistance(a, c, d) <= tolerance || segmentDistance(b, c, d) <= tolerance
               || segmentDistance(c, a, b) <= tolerance || segmentDistance(d, a, b) <= tolerance;
    }

    /// The drawing whose entities are selected (the harness's).
    KtDbDatabase *database = nullptr;
    /// Half the side of the pick box, in pixels (drawing units).
    double pickBox = 3.0;
    /// False: every selection query answers false and selects nothing.
    bool canSelect = true;

    std::vector<Query> queries;
    std::vector<Invalidation> invalidations;
    int gripClears = 0;
    std::vector<Highlight> highlights;
    /// The candidates under the cursor, as hoverHLProc leaves them.
    TavoCycleSelectSet cycle;
};

/// The input harness with a FakeSelectGraphics in the document's view (its member graphics,
/// which hides the input harness's) and helpers that build the drawing. Entities are added to
/// model space unless kPaperSpace is given; layers are made on first use.
class PvSelectHarness : public PvInputHarness
{
public:
    enum Space { kModelSpace, kPaperSpace };

    void SetUp() override
    {
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        graphics.database = db();
        doc->view->graphics = &graphics;
    }

    KtDbDatabase *db() const { return drawing.database(); }

    /// The block table record of the space.
    KtDbObjectId spaceId(Space space) const
    {
        const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
        return space == kPaperSpace ? symbols->blockPaperSpaceId(db())
                                    : symbols->blockModelSpaceId(db());
    }

    /// The layer of that name, made when missing, then frozen, locked and off as given.
    KtDbObjectId layer(const wchar_t *name, bool frozen = false, bool locked = false,
                       bool off = false)
    {
        const KtDbObjectId id = layerId(name);
        KtDbLayerTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForWrite) != Tavo::eOk)
            return id;
        EXPECT_EQ(record->setIsFrozen(frozen), Tavo::eOk);
        record->setIsLocked(locked);
        record->setIsOff(off);
        (void)record->close();
        return id;
    }

    /// The layer of that name, made (thawed, unlocked, on) when missing.
    KtDbObjectId layerId(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db()->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!table)
            return id;
        if (table->getAt(name, id) != Tavo::eOk) {
            auto *record = new KtDbLayerTableRecord;
            EXPECT_EQ(record->setName(name), Tavo::eOk);
            EXPECT_EQ(table->add(id, record), Tavo::eOk);
            (void)record->close();
        }
        (void)table->close();
        return id;
    }

    /// Appends entity (taken over) to the space on the layer and closes it; its id.
    KtDbObjectId addEntity(KtDbEntity *entity, const wchar_t *layerName = L"0",
                           Space space = kModelSpace)
    {
        const KtDbObjectId layer = layerId(layerName);
        KtDbBlockTableRecord *block = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(spaceId(space), block, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!block) {
            delete entity;
            return id;
        }
        entity->setDatabaseDefaults(db());
        EXPECT_EQ(block->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(entity->setLayer(layer), Tavo::eOk);
        (void)entity->close();
        (void)block->close();
        return id;
    }

    KtDbObjectId addLine(double x1, double y1, double x2, double y2,
                         const wchar_t *layerName = L"0", Space space = kModelSpace)
    {
        return addEntity(new KtDbLine(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0)), layerName,
                         space);
    }

    KtDbObjectId addCircle(double x, double y, double radius, const wchar_t *layerName = L"0",
                           Space space = kModelSpace)
    {
        return addEntity(new KtDbCircle(KtGePoint3d(x, y, 0), KtGeVector3d(0, 0, 1), radius),
                         layerName, space);
    }

    /// A text of that height at (x, y); the fake graphics takes it as 0.6 height per
    /// character wide.
    KtDbObjectId addText(double x, double y, double height, const wchar_t *text,
                         const wchar_t *layerName = L"0", Space space = kModelSpace)
    {
        auto *entity = new KtDbText(KtGePoint3d(x, y, 0), text);
        EXPECT_EQ(entity->setHeight(height), Tavo::eOk);
        return addEntity(entity, layerName, space);
    }

    /// A group of that name in the drawing's group dictionary holding members.
    KtDbObjectId addGroup(const wchar_t *name, const std::vector<KtDbObjectId> &members,
                          bool selectable = true)
    {
        auto *group = new KtDbGroup(name, selectable);
        KtDbDictionary *groups = nullptr;
        EXPECT_EQ(db()->getGroupDictionary(groups, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!groups) {
            delete group;
            return id;
        }
        EXPECT_EQ(groups->setAt(name, group, id), Tavo::eOk);
        (void)groups->close();
        for (const KtDbObjectId &member : members)
            EXPECT_EQ(group->append(member), Tavo::eOk);
        (void)group->close();
        return id;
    }

    /// The main ids of set's entries in order.
    static std::vector<KtDbObjectId> idsOf(const TavoSelectSet &set)
    {
        return FakeSelectGraphics::idsOf(set);
    }

    /// The graphics in the document's view.
    FakeSelectGraphics graphics;
};
