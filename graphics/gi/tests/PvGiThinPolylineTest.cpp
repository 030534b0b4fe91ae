// A lightweight polyline without widths, thickness or a linetype run across its vertices takes
// a short loop of thin strokes: the records it leaves must be the very records the wide
// polylines' loop leaves, bit for bit.

#include "KtDbBlockReference.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbPolyline.h"
#include "KtGePoint2d.h"
#include "KtGeScale3d.h"
#include "KtGiClipBoundary.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

/// A world draw of a class of its own: a polyline drawn by it takes the wide polylines' loop,
/// as every polyline did before the short loop.
class ThinPlineGeneralLoop : public PvGiWorldDrawImpl
{};

/// A record as text: its class, flags, skip record and points (each coordinate's bits), or for
/// a trait record what it sets.
std::string thinPlineDescribe(PvDoDisplayRecord &record)
{
    // The dynamic class name comes first, so two records with equal points but different classes
    // still compare unequal. Its spelling depends on the compiler, which does no harm: both texts
    // that are compared are made in the same run.
    std::string out = typeid(record).name();
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, " flag %x skip %d", record.getFlag(),
                  record.getSkipRecord() ? 1 : 0);
    out += buffer;
    // A trait record returns early and so has no " n " part. The test below counts the records
    // that have points by looking for " n ", and this keeps trait records out of that count.
    if (auto *trait = dynamic_cast<PvDoTraitRecord *>(&record)) {
        std::snprintf(buffer, sizeof buffer,
                      " colour %x layer %llx linetype %llx weight %d marker %d",
                      static_cast<unsigned>(trait->color().color()),
                      static_cast<unsigned long long>(trait->layer().handle().value()),
                      static_cast<unsigned long long>(trait->lineType().handle().value()),
                      trait->lineWeight(), trait->selectionMarker());
        return out + buffer;
    }
    // Writes the raw bits because decimal text or == would hide differences: 0.0 gives 0 and -0.0
    // gives 8000000000000000, although the two compare equal, while two NaNs of the same bits give
    // the same text, although they compare unequal.
    const auto bits = [&out](double v) {
        unsigned long long word = 0;
        std::memcpy(&word, &v, sizeof word);
        char text[24];
        std::snprintf(text, sizeof text, " %llx", word);
        out += text;
    };
    const int count = record.pointCount();
    out += " n " + std::to_string(count);
    // The casts are tried in order and the first that succeeds decides how the points are written.
    // Integer coordinates are exact in decimal; double coordinates go through bits.
    if (auto *point = dynamic_cast<PvDoPoint2dLongRecord *>(&record)) {
        out += " " + std::to_string(point->point().x) + " " + std::to_string(point->point().y);
    } else if (auto *point = dynamic_cast<PvDoPoint2dDoubleRecord *>(&record)) {
        bits(point->point().x);
        bits(point->point().y);
    } else if (auto *line = dynamic_cast<PvDoLine2dLongRecord *>(&record)) {
        for (int i = 0; i < 2; ++i)
            out += " " + std::to_string(line->points()[i].x) + " "
                   + std::to_string(line->points()[i].y);
    } else if (auto *line = dynamic_cast<PvDoLine2dDoubleRecord *>(&record)) {
        for (int i = 0; i < 2; ++i) {
            bits(line->points()[i].x);
            bits(line->points()[i].y);
        }
    } else if (auto *polyline = dynamic_cast<PvDoPolyline2dLongRecord *>(&record)) {
        for (int i = 0; i < count; ++i)
            out += " " + std::to_string(polyline->points()[i].x) + " "
                   + std::to_string(polyline->points()[i].y);
    } else if (auto *polyline = dynamic_cast<PvDoPolyline2dDoubleRecord *>(&record)) {
        for (int i = 0; i < count; ++i) {
            bits(polyline->points()[i].x);
            bits(polyline->points()[i].y);
        }
    } else if (auto *polyline = dynamic_cast<PvDoPolyline3dRecord *>(&record)) {
        for (int i = 0; i < count; ++i) {
            bits(polyline->points()[i].x);
            bits(polyline->points()[i].y);
            bits(polyline->points()[i].z);
        }
    } else if (count > 0) {
        // A class with points that is missing from the chain above would otherwise be compared by
        // its point count alone. The test searches for "not compared" and fails when it finds it,
        // so a new record class needs a branch here.
        out += " points not compared";
    }
    return out;
}

void thinPlineDescribeObject(PvDoDisplayObject &object, const std::vector<KtDbObjectId> &nested,
                             std::vector<std::string> &out)
{
    // Records are taken in list order, so a loop that left the same records in another order would
    // not pass.
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        out.push_back(thinPlineDescribe(*r));
    // The whole id list is tried again at each level, as the caller need not know which object
    // holds which. For a block reference the list is the block and the polyline: the reference's
    // object is asked for both, and so is any child found. The line "child" keeps a child's
    // records apart from those of its parent.
    for (const KtDbObjectId &id : nested) {
        PvDoDisplayObject *child = nullptr;
        if (object.getDoWithId(id, &child) && child) {
            out.push_back("child");
            thinPlineDescribeObject(*child, nested, out);
        }
    }
}

/// The records the world draw leaves for the entity, with its flags and extents.
std::vector<std::string> thinPlineRegenerate(PvGiWorldDrawImpl &worldDraw, PvDoManager &manager,
                                             const KtDbObjectId &id,
                                             const std::vector<KtDbObjectId> &nested)
{
    // When the entity can't be opened the result is an empty list. Two empty lists would compare
    // equal, so the failed expectation here is what reports the error.
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
    std::vector<std::string> out;
    if (!object)
        return out;
    // The flags word goes into the first line of the text, so the two loops have to agree on it
    // too. The unique_ptr owns the display object that comes back and keeps it alive until its
    // records have been turned into text.
    unsigned int flags = 0;
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(object, flags, false));
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "flags %x", flags);
    out.push_back(buffer);
    if (result)
        thinPlineDescribeObject(*result, nested, out);
    KtGeExtents3d box;
    // 17 significant digits are enough to tell any two different doubles apart, so a box that
    // differs in the last bit gives another text. Without valid extents no line is added, and the
    // two lists then differ in length if just one loop has a box.
    if (manager.getDrawableExtent(object, box) && box.isValidExtents()) {
        std::snprintf(buffer, sizeof buffer, "box %.17g %.17g %.17g %.17g %.17g %.17g",
                      box.minPoint().x, box.minPoint().y, box.minPoint().z, box.maxPoint().x,
                      box.maxPoint().y, box.maxPoint().z);
        out.push_back(buffer);
    }
    // The entity must be closed again, since the same id is opened a second time for the other
    // world draw.
    EXPECT_EQ(object->close(), Tavo::eOk);
    return out;
}

/// A drawing with a dashed linetype and two layers, one drawing in it and one continuous.
struct ThinPlineDrawing
{
    ThinPlineDrawing()
    {
        KtDbLinetypeTable *linetypes = nullptr;
        EXPECT_EQ(drawing.db->getLinetypeTable(linetypes, KtDb::kForWrite), Tavo::eOk);
        if (linetypes) {
            auto *record = new KtDbLinetypeTableRecord;
            EXPECT_EQ(record->setName(L"Dashed"), Tavo::eOk);
            // A dash of 0.5 followed by a gap of 0.25, the gap given as a negative length: the
            // pattern repeats every 0.75 units before the polyline's linetype scale is applied.
            record->setNumDashes(2);
            record->setDashLengthAt(0, 0.5);
            record->setDashLengthAt(1, -0.25);
            EXPECT_EQ(linetypes->add(dashed, record), Tavo::eOk);
            EXPECT_EQ(record->close(), Tavo::eOk);
            EXPECT_EQ(linetypes->close(), Tavo::eOk);
        }
        // The add call above fills in the id dashed, so this layer can be made only after the
        // linetype is in its table.
        dashedLayer = addLayer(L"Dashes", dashed);
        continuousLayer = addLayer(L"Plain", drawing.db->continuousLinetype());
    }

    KtDbObjectId addLayer(const wchar_t *name, const KtDbObjectId &linetype)
    {
        KtDbLayerTable *layers = nullptr;
        EXPECT_EQ(drawing.db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        if (!layers)
            return id;
        auto *record = new KtDbLayerTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        record->setLinetypeObjectId(linetype);
        // The add call hands back the new layer's id through its first argument. From here on the
        // record is closed and not deleted, as it now belongs to the table.
        EXPECT_EQ(layers->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(layers->close(), Tavo::eOk);
        return id;
    }

    // Declared first, so it is built before the constructor body opens its tables.
    PvDoTestDrawing drawing;
    KtDbObjectId dashed;
    KtDbObjectId dashedLayer;
    KtDbObjectId continuousLayer;
};

struct ThinPlineVertex
{
    double x;
    double y;
    // The tangent of a quarter of the arc's angle, for the segment that starts at this vertex: 0
    // is a straight line, 1 a half circle and 0.5 an arc of about 106 degrees. The sign gives the
    // turning sense, positive being counterclockwise. The defaults let a case write {10, 10} for a
    // straight segment without width.
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

KtDbPolyline *thinPlineMake(const std::vector<ThinPlineVertex> &vertices, bool closed)
{
    // The caller gets a bare pointer and has to put the polyline into a drawing, on its own or in
    // a block.
    auto *polyline = new KtDbPolyline;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const ThinPlineVertex &v = vertices[i];
        EXPECT_EQ(polyline->addVertexAt(static_cast<unsigned int>(i), KtGePoint2d(v.x, v.y),
                                        v.bulge, v.startWidth, v.endWidth),
                  Tavo::eOk);
    }
    polyline->setClosed(closed);
    return polyline;
}

} // namespace

TEST(PvGiThinPolyline, ThinPolylinesLeaveTheRecordsOfTheWideLoop)
{
    // How the polyline's linetype comes about.
    enum Linetype { kContinuousLayer, kDashedLayer, kDashedFine };

    struct Case
    {
        // More than a label for messages: the check of the linetype steps below looks for the name
        // "plinegen", so renaming that case changes what is checked.
        const char *name;
        std::vector<ThinPlineVertex> vertices;
        bool closed;
        // Whether the short loop may take it; the others keep the wide loop.
        bool thin;
        // Runs while the polyline is not yet in a database, before its layer and linetype are set.
        std::function<void(KtDbPolyline &)> adjust;
    };

    const auto none = [](KtDbPolyline &) {};
    // A line, an arc from (30, 10) to (40, 25) and another line. Closing it adds a fourth segment
    // from (15, 30) back to (10, 10), which is why the same shape serves open and closed cases.
    const std::vector<ThinPlineVertex> benchShape = {{10, 10}, {30, 10, 0.5}, {40, 25}, {15, 30}};
    const Case cases[] = {
            {"open, one bulge of 0.5", benchShape, false, true, none},
            {"closed, a line first and last", benchShape, true, true, none},
            {"closed, arcs of both senses first and last",
             {{20, 20, -0.8}, {50, 20, 0.3}, {50, 50}, {20, 50, 1.0}},
             true,
             true,
             none},
            {"tiny bulges, one below the arc limit",
             {{5, 5, 1e-11}, {25, 5, 1e-9}, {25, 25, -1e-7}, {5, 25}},
             false,
             true,
             none},
            {"huge bulges of both senses",
             {{30, 30, 1e6}, {31, 30, -1e12}, {31, 31, 1e300}, {40, 40}},
             true,
             true,
             none},
            {"bulges of infinity and not a number",
             {{60, 10, INFINITY}, {80, 10, -INFINITY}, {80, 30, NAN}, {60, 30}},
             true,
             true,
             none},
            {"zero-length segments, one with a bulge",
             {{10, 60}, {10, 60, 0.7}, {10, 60}, {30, 70, -0.4}, {30, 70}, {50, 60}},
             false,
             true,
             none},
            {"elevation and a tilted normal", benchShape, true, true,
             [](KtDbPolyline &p) {
                 // The vector (0.3, -0.4, 0.8) has a length of about 0.943 and is therefore
                 // brought to unit length first. Both x and y differ from zero, so the plane is
                 // tilted about both axes.
                 p.setElevation(3.5);
                 EXPECT_EQ(p.setNormal(KtGeVector3d(0.3, -0.4, 0.8).normal()), Tavo::eOk);
             }},
            {"zero widths set per vertex",
             {{10, 80, 0.0, 0.0, 0.0}, {40, 80, -0.5, 0.0, 0.0}, {60, 90}},
             false,
             true,
             none},
            {"plinegen", benchShape, true, true, [](KtDbPolyline &p) { p.setPlinegen(true); }},
            {"a single vertex", {{20, 70}}, false, true, none},
            {"a width just above zero",
             {{10, 10, 0.5, 1e-11, 0.0}, {30, 10}, {40, 25}},
             false,
             false,
             none},
            {"constant width", benchShape, false, false,
             [](KtDbPolyline &p) { EXPECT_EQ(p.setConstantWidth(0.5), Tavo::eOk); }},
            {"thickness", benchShape, false, false,
             [](KtDbPolyline &p) { EXPECT_EQ(p.setThickness(2.0), Tavo::eOk); }},
    };

    // Where the polyline is drawn: alone, in a block turned, scaled and mirrored, or under a
    // clip level. Mode 0 leaves 2D records (integer ones alone), mode 4 3D records.
    enum Place { kAlone, kInBlock, kUnderClip };

    // Two modes, three linetypes, three places and 14 cases make 252 combinations, each drawn
    // twice.
    for (int mode : {0, 4}) {
        for (Linetype linetype : {kContinuousLayer, kDashedLayer, kDashedFine}) {
            for (Place place : {kAlone, kInBlock, kUnderClip}) {
                for (const Case &c : cases) {
                    SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode)
                                 + ", linetype " + std::to_string(linetype) + ", place "
                                 + std::to_string(place));
                    // A new drawing for each combination, so that no layer, block or linetype
                    // scale of an earlier one can reach this one.
                    ThinPlineDrawing d;
                    KtDbPolyline *polyline = thinPlineMake(c.vertices, c.closed);
                    c.adjust(*polyline);
                    EXPECT_EQ(polyline->setLayer(linetype == kContinuousLayer ? d.continuousLayer
                                                                              : d.dashedLayer),
                              Tavo::eOk);
                    // The linetype comes from the layer in all combinations, so the choice of
                    // layer just above decides whether the polyline is dashed.
                    EXPECT_EQ(polyline->setLinetype(d.drawing.db->byLayerLinetype()), Tavo::eOk);
                    std::vector<KtDbObjectId> nested;
                    KtDbObjectId id;
                    if (place == kInBlock) {
                        const KtDbObjectId blockId = d.drawing.addBlock(L"Shape", {polyline});
                        // The polyline's id is read after addBlock, which puts it into the
                        // database. The order matters below: nested[1] has to be the polyline.
                        nested = {blockId, polyline->objectId()};
                        auto *reference = new KtDbBlockReference(KtGePoint3d(50, 20, 0), blockId);
                        // Unequal factors of opposite sign stretch and mirror the shape, so its
                        // circular arcs become elliptical and turn the other way. With the
                        // rotation of 0.4 radians, the vertex (10, 10) is scaled to (-15, 5),
                        // turned to about (-15.76, -1.24) and moved to about (34.24, 18.76).
                        EXPECT_EQ(reference->setScaleFactors(KtGeScale3d(-1.5, 0.5, 1.0)),
                                  Tavo::eOk);
                        EXPECT_EQ(reference->setRotation(0.4), Tavo::eOk);
                        id = d.drawing.add(reference);
                    } else {
                        id = d.drawing.add(polyline);
                    }
                    // Dashes of 7.5 pixels, or of far less than a pixel (set once the polyline
                    // is in its block, which gives it the drawing's defaults).
                    if (linetype != kContinuousLayer) {
                        KtDbObject *object = nullptr;
                        ASSERT_EQ(ktdbOpenKtDbObject(object, nested.empty() ? id : nested[1],
                                                     KtDb::kForWrite),
                                  Tavo::eOk);
                        // The pattern of 0.75 becomes 7.5 units at scale 10 and 0.000075 at scale
                        // 1e-4. The view below shows 100 units on 100 pixels, so these are pixels
                        // as well.
                        EXPECT_EQ(KtDbPolyline::cast(object)->setLinetypeScale(
                                          linetype == kDashedFine ? 1e-4 : 10.0),
                                  Tavo::eOk);
                        EXPECT_EQ(object->close(), Tavo::eOk);
                    }

                    // Draws the same entity with the given world draw. View, manager and clip are
                    // new for each call, so the second draw can't profit from anything the first
                    // one stored in them, and the world draw's class is what differs.
                    const auto drawWith = [&](PvGiWorldDrawImpl &worldDraw) {
                        PvFakeGsView view;
                        view.setMode(mode);
                        view.setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 100, 0));
                        // Limit units fine enough that every rounding of a point shows.
                        view.setWcsTo2dLimit(KtGeMatrix3d::scaling(1e7));
                        view.setLayersOf(*d.drawing.db);
                        view.setViewport(0, 0, 100, 100);
                        view.setField(100, 100);
                        PvDoManager manager;
                        worldDraw.setCurrentGsView(&view);
                        worldDraw.setDisplayObjectManager(&manager);
                        worldDraw.context()->setDatabase(d.drawing.db.get());
                        KtGiClipBoundary clip;
                        for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(28, 0),
                                                     KtGePoint2d(28, 100), KtGePoint2d(0, 100)})
                            clip.m_points.append(p);
                        // The boundary is pushed only for kUnderClip, and pushed then tells
                        // whether there is a level to pop. The clip keeps x from 0 to 28 and so
                        // cuts the line from (10, 10) to (30, 10) at x = 28.
                        const bool pushed =
                                place == kUnderClip && worldDraw.pushClipBoundary(&clip);
                        EXPECT_EQ(pushed, place == kUnderClip);
                        std::vector<std::string> out =
                                thinPlineRegenerate(worldDraw, manager, id, nested);
                        if (pushed)
                            worldDraw.popClipBoundary();
                        // The view is a local of this lambda while the world draw lives on, so the
                        // world draw has to let go of it before the return.
                        worldDraw.setCurrentGsView(nullptr);
                        return out;
                    };
                    // Two separate world draws, because the linetype steps of each are read on
                    // their own below.
                    ThinPlineGeneralLoop general;
                    PvGiWorldDrawImpl shortLoop;
                    const std::vector<std::string> expected = drawWith(general);
                    const std::vector<std::string> got = drawWith(shortLoop);
                    std::string all;
                    std::size_t points = 0;
                    // Counts the records that have at least one point: " n 4" counts, " n 0"
                    // doesn't, and the lines for traits, flags, box and child have no " n " at
                    // all.
                    for (const std::string &line : expected) {
                        all += line + "\n";
                        points += line.find(" n ") != std::string::npos
                                                  && line.find(" n 0") == std::string::npos
                                          ? 1
                                          : 0;
                    }
                    // A block of a single point, and non-finite bulges in a block or under a
                    // clip, draw nothing.
                    bool finite = true;
                    for (const ThinPlineVertex &v : c.vertices)
                        finite = finite && std::isfinite(v.bulge);
                    // Guards against two empty results that compare equal. A polyline drawn alone
                    // must always leave points. The single vertex (20, 70) must do so under the
                    // clip too, as it lies inside x = 28, but not in a block.
                    if (place == kAlone
                        || (finite && (c.vertices.size() > 1 || place != kInBlock))) {
                        EXPECT_GT(points, 0u) << "the polyline drew:\n" << all;
                    }
                    EXPECT_EQ(all.find("not compared"), std::string::npos) << all;
                    EXPECT_EQ(got, expected);
                    // Shows that the general world draw really passed through the linetype step
                    // for a polyline the short loop may take. Without this, a counter that never
                    // moved would also satisfy the zero check below.
                    if (c.thin) {
                        EXPECT_GT(general.linetypeSteps(), 0u);
                    }
                    // Without a visible pattern, thickness or clip level the short loop hands
                    // its strokes to the out stage without the linetype step.
                    const bool runAcross =
                            std::string(c.name) == "plinegen" && linetype != kContinuousLayer;
                    // kDashedFine stays in the check because its pattern is far below a pixel and
                    // so not visible; kDashedLayer is left out because its dashes show. A single
                    // vertex has no segment and is left out as well.
                    if (c.thin && !runAcross && linetype != kDashedLayer && place != kUnderClip
                        && c.vertices.size() > 1) {
                        EXPECT_EQ(shortLoop.linetypeSteps(), 0u);
                    }
                }
            }
        }
    }
}
