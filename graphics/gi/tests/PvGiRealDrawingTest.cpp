// Real drawings regenerated through the world draw under a view zoomed to their extents: every
// model-space entity regenerates without fault into a display object whose extents lie within
// the drawing's own, and a drawing of lines becomes simple display objects of integer records
// that replay each line in its colour, and a solid hatch fills around its islands.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHatch.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbText.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoCorpusLines.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoFillHatchRecord.h"
#include "PvDoManager.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiRealDrawingSupport.h"
#include "PvGrOffscreenRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRealWidth = 1280;
constexpr int kRealHeight = 1024;

/// Opens each entity of db's model space for read in turn and hands it to visit.
void realForEachEntity(KtDbDatabase &db, const std::function<void(KtDbEntity &)> &visit)
{
    ASSERT_TRUE(pvDoForEachEntity(db, visit));
}

/// A view of 1280 × 1024 looking at the extents through its real camera over db's layers, and
/// the world draw regenerating into it with a display-object manager.
struct RealScene
{
    RealScene(KtDbDatabase &db, const KtGeExtents3d &extents)
    {
        gsManager.setDatabase(&db);
        device.setManager(&gsManager);
        view.setDevice(&device);
        device.setSize(kRealWidth, kRealHeight);
        EXPECT_TRUE(view.lookAtExtents(extents, kRealWidth, kRealHeight));
        view.setLayersOf(db);
        worldDraw.setCurrentGsView(&view);
        worldDraw.setDisplayObjectManager(&manager);
        worldDraw.context()->setDatabase(&db);
    }

    PvGsManagerImpl gsManager;
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvDoManager manager;
    PvGiWorldDrawImpl worldDraw;
};

/// The class name of entity, whose names are ASCII.
std::string realClass(const KtDbEntity &entity)
{
    std::string out;
    for (const wchar_t *c = entity.isA()->name(); c && *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

std::string realName(const KtDbEntity &entity)
{
    std::ostringstream out;
    out << realClass(entity) << " " << std::hex
        << static_cast<unsigned long long>(entity.objectId().handle().value());
    return out.str();
}

/// How far entity may reach past the stored extents through its texts: the writer measured them
/// with its own fonts, and a font missing here is drawn with the built-in text font, whose glyphs
/// differ from it by a part of the text height.
double realTextAllowance(const KtDbEntity &entity)
{
    if (const KtDbText *text = KtDbText::cast(&entity))
        return std::fabs(text->height());
    if (const KtDbMText *text = KtDbMText::cast(&entity))
        return std::fabs(text->textHeight());
    double allowance = 0.0;
    if (const KtDbBlockReference *reference = KtDbBlockReference::cast(&entity)) {
        std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (const KtDbText *attribute = KtDbText::cast(object))
                allowance = std::max(allowance, std::fabs(attribute->height()));
            (void)object->close();
        }
    }
    return allowance;
}

std::string realBox(const KtGeExtents3d &box)
{
    std::ostringstream out;
    out.precision(17);
    out << "(" << box.minPoint().x << ", " << box.minPoint().y << ", " << box.minPoint().z << ")-("
        << box.maxPoint().x << ", " << box.maxPoint().y << ", " << box.maxPoint().z << ")";
    return out.str();
}

} // namespace

TEST(PvGiRealDrawing, EveryModelSpaceEntityRegeneratesWithinTheDrawingsExtents)
{
    const char *const drawings[] = {"dxf/libredwg/test__test-data__example_2000.dxf",
                                    "dwg/libredwg/test__test-data__example_2013.dwg"};
    for (const char *name : drawings) {
        SCOPED_TRACE(name);
        const std::string path = pvCorpusPath(name);
        if (!std::ifstream(path).good())
            GTEST_SKIP() << "no corpus";
        std::string why;
        std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
        ASSERT_NE(db, nullptr) << why;
        const KtGeExtents3d extents(db->extmin(), db->extmax());
        ASSERT_TRUE(extents.isValidExtents());
        // The extents a file stores are rounded by its writer; a billionth of their size
        // covers that and nothing more.
        const KtGeVector3d size = extents.maxPoint() - extents.minPoint();
        const double tol = 1e-9 * std::max({size.x, size.y, size.z, 1.0});
        RealScene scene(*db, extents);

        int entities = 0, drawn = 0, hidden = 0;
        std::map<std::string, int> empty; // by class: entities whose primitives drew nothing
        std::vector<std::string> outside;
        realForEachEntity(*db, [&](KtDbEntity &entity) {
            ++entities;
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> object;
            EXPECT_NO_THROW(object.reset(scene.worldDraw.internalDraw(&entity, flags, false)))
                    << realName(entity);
            if (flags & 0x10) {
                ++hidden; // on a frozen layer
                EXPECT_EQ(object, nullptr) << realName(entity);
                return;
            }
            EXPECT_NE(object, nullptr) << realName(entity);
            KtGeExtents3d box;
            if (!scene.manager.getDrawableExtent(&entity, box) || !box.isValidExtents()) {
                ++empty[realClass(entity)];
                return;
            }
            ++drawn;
            const KtGePoint3d &low = box.minPoint(), &high = box.maxPoint();
            const KtGePoint3d &min = extents.minPoint(), &max = extents.maxPoint();
            const double reach = tol + realTextAllowance(entity);
            bool inside = true;
            for (int a = 0; a < 3; ++a)
                inside = inside && low[a] >= min[a] - reach && high[a] <= max[a] + reach;
            if (!inside)
                outside.push_back(realName(entity) + " " + realBox(box));
        });
        EXPECT_EQ(scene.worldDraw.failedDrawables(), 0);
        EXPECT_GT(drawn, 0);
        std::string report;
        for (const std::string &o : outside)
            report += "\n  " + o;
        EXPECT_TRUE(outside.empty())
                << outside.size() << " of " << drawn << " drawn entities lie outside "
                << realBox(extents) << ":" << report;
        std::string nothing;
        for (const auto &kind : empty)
            nothing += " " + kind.first + " " + std::to_string(kind.second);
        std::cout << name << ": " << entities << " entities, " << drawn << " drawn, " << hidden
                  << " hidden, drew nothing yet:" << nothing << "\n";
    }
}

TEST(PvGiRealDrawing, LinesBecomeSimpleIntegerObjectsThatShowTheirColour)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples__edgeminer__3_us_main.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    pvGrEnsureQtApp();
    std::string why;
    std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
    ASSERT_NE(db, nullptr) << why;

    PvFakeGsDevice colours;
    KtGeExtents3d extents;
    const std::vector<PvDoCorpusLine> lines = pvDoCorpusLines(*db, colours, extents);
    ASSERT_EQ(lines.size(), 10052u);
    RealScene scene(*db, extents);

    // Each line regenerates into a simple display object of traits and 2D integer records only
    // (one line record while it is drawn solid, its dashes once linetypes are applied).
    PvDoComplexDisplayObject root;
    int simple = 0, integer = 0;
    for (const PvDoCorpusLine &l : lines) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, l.id, KtDb::kForRead), Tavo::eOk);
        unsigned int flags = 0;
        PvDoDisplayObject *result =
                scene.worldDraw.internalDraw(static_cast<KtDbEntity *>(object), flags, false);
        (void)object->close();
        ASSERT_NE(result, nullptr);
        simple += dynamic_cast<PvDoSimpleDisplayObject *>(result) != nullptr;
        int integerRecords = 0, others = 0;
        for (PvDoDisplayRecord *r = result->getDisplyRecordHead(); r; r = r->getNext()) {
            if (dynamic_cast<PvDoLine2dLongRecord *>(r) || dynamic_cast<PvDoPoint2dLongRecord *>(r)
                || dynamic_cast<PvDoPolyline2dLongRecord *>(r))
                ++integerRecords;
            else if (!dynamic_cast<PvDoTraitRecord *>(r))
                ++others;
        }
        integer += integerRecords > 0 && others == 0;
        root.addWorldDrawDisplayObject(l.id, result);
    }
    EXPECT_EQ(simple, 10052);
    EXPECT_EQ(integer, 10052);

    // Replayed into the screen buffer.
    PvGrOffscreenRenderer offscreen(scene.device, kRealWidth, kRealHeight);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    EXPECT_TRUE(offscreen.replay(root, scene.view, &scene.worldDraw));

    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const PvDoCorpusPixels pixels =
            pvDoCorpusCheckPixels(lines, scene.view.worldToDeviceMatrix(), bits, renderer.width(),
                                  renderer.width(), kRealHeight);
    EXPECT_EQ(pixels.missing, 0) << pixels.shown << " shown, " << pixels.covered << " drawn over";
    EXPECT_GT(pixels.shown, 9000);
}

TEST(PvGiRealDrawing, SolidHatchAroundATextBoxFillsAllButItsIslands)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples_dxf__hatch_text_box_in_fill.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    pvGrEnsureQtApp();
    std::string why;
    std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
    ASSERT_NE(db, nullptr) << why;
    const KtGeExtents3d extents(db->extmin(), db->extmax());
    ASSERT_TRUE(extents.isValidExtents());
    RealScene scene(*db, extents);

    std::unique_ptr<PvDoDisplayObject> hatch;
    KtDbObjectId hatchId;
    realForEachEntity(*db, [&](KtDbEntity &entity) {
        if (!KtDbHatch::cast(&entity))
            return;
        unsigned int flags = 0;
        hatch.reset(scene.worldDraw.internalDraw(&entity, flags, false));
        hatchId = entity.objectId();
    });
    ASSERT_NE(hatch, nullptr);

    // The outer square, the inner one and the polyline text box: one fill of three closed loops.
    std::vector<PvDoFillHatchRecord *> fills;
    for (PvDoDisplayRecord *r = hatch->getDisplyRecordHead(); r; r = r->getNext())
        if (auto *fill = dynamic_cast<PvDoFillHatchRecord *>(r))
            fills.push_back(fill);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(fills[0]->loopCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fills[0]->loopPointCount(i), 5) << i;

    // Replayed alone into the screen buffer.
    PvDoComplexDisplayObject root;
    root.addWorldDrawDisplayObject(hatchId, hatch.release());
    PvGrOffscreenRenderer offscreen(scene.device, kRealWidth, kRealHeight);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    PvDoDrawInfo &info = *scene.view.drawInfo();
    info.setGsView(&scene.view, KtGeMatrix3d());
    ASSERT_TRUE(renderer.clear());
    const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
    const auto pixelAt = [&](double x, double y) {
        KtGePoint3d p(x, y, 0);
        p.transformBy(scene.view.worldToDeviceMatrix());
        const int px = int(std::floor(p.x + 0.5)), py = int(std::floor(p.y + 0.5));
        EXPECT_TRUE(px >= 0 && py >= 0 && px < kRealWidth && py < kRealHeight);
        return bits[py * renderer.width() + px];
    };
    const std::uint32_t background = pixelAt(330, 220);
    renderer.beginDraw(&scene.view);
    info.renderer = &renderer;
    info.view = &scene.view;
    info.worldDraw = &scene.worldDraw;
    EXPECT_TRUE(root.draw(info, nullptr));
    renderer.endDraw();

    EXPECT_NE(pixelAt(330, 220), background) << "between the squares";
    EXPECT_EQ(pixelAt(263, 135), background) << "inside the inner square";
    EXPECT_EQ(pixelAt(150, 145), background) << "inside the text box";
}
