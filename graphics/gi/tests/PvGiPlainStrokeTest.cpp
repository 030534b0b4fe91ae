// The strokes of a shape-font text skip the draw and proc stages that have nothing to do for
// them: the records they leave must be the very records those stages leave, bit for bit.

#include "KtDbBlockReference.h"
#include "KtDbLine.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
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

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

/// A world draw of a class of its own: a text drawn by it takes every stage for every stroke,
/// as texts did before the short path.
class StagedStrokes : public PvGiWorldDrawImpl
{};

/// How many sets of strokes the descriptions took apart.
std::size_t g_plainStrokeSets = 0;

/// A record as text: its class, flags, skip record and points (each coordinate's bits), or for
/// a trait record what it sets.
std::string describe(PvDoDisplayRecord &record)
{
    // The class name comes from typeid, whose text depends on the compiler. That is enough here,
    // since both descriptions come from the same build and the later searches look for parts of
    // the class name inside it.
    std::string out = typeid(record).name();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " flag %x skip %d", record.getFlag(),
                  record.getSkipRecord() ? 1 : 0);
    out += buffer;
    // A trait record is told by its colour, layer, weight and marker and returns at once, so it
    // never reaches the point branches below.
    if (auto *trait = dynamic_cast<PvDoTraitRecord *>(&record)) {
        std::snprintf(buffer, sizeof buffer, " colour %x layer %llx weight %d marker %d",
                      static_cast<unsigned>(trait->color().color()),
                      static_cast<unsigned long long>(trait->layer().handle().value()),
                      trait->lineWeight(), trait->selectionMarker());
        return out + buffer;
    }
    // The bits of a double are copied into a word and printed in hex, so values that compare equal
    // or print alike still differ here. For example 0.0 gives " 0" while -0.0 gives "
    // 8000000000000000". The buffer holds a space, up to 16 digits and the end mark.
    const auto bits = [&out](double v) {
        unsigned long long word = 0;
        std::memcpy(&word, &v, sizeof word);
        char text[24];
        std::snprintf(text, sizeof text, " %llx", word);
        out += text;
    };
    const int count = record.pointCount();
    // The integer records print their coordinates as decimals, which is exact; the double and 3D
    // records go through bits. Each class needs its own branch because the type of the points
    // differs with the class.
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
        // A record that has points but no branch above leaves this phrase. The test searches the
        // description for it and fails, so a new record class cannot pass as equal on its flags
        // alone.
        out += " points not compared";
    }
    return out;
}

/// A set of strokes as the records it stands for, one line or polyline record a chain, each
/// with the set's flags; any other record as describe has it.
void describeRecord(PvDoDisplayRecord &record, std::vector<std::string> &out)
{
    // One set of the short path stands for several records of the staged path. It is spread out
    // here so that the two descriptions can be compared line by line.
    auto *set = dynamic_cast<PvDoStrokeSet2dLongRecord *>(&record);
    if (!set) {
        out.push_back(describe(record));
        return;
    }
    ++g_plainStrokeSets;
    const PvGrPoint2d<int> *chain = set->points();
    // The chains lie one after another in a single point array. The comma expression moves the
    // pointer by the count of the chain just read and then raises i; the other way round it would
    // use the next chain's count. With counts 2 and 5 the chains start at points 0 and 2.
    for (unsigned int i = 0; i < set->chainCount(); chain += set->counts()[i], ++i) {
        const unsigned int count = set->counts()[i];
        // Two points stand for a line record and any other count for a polyline record. The name,
        // the flags and the spacing of the points must match what describe writes for those
        // classes, or equal strokes would compare as different.
        std::string line = count == 2 ? typeid(PvDoLine2dLongRecord).name()
                                      : typeid(PvDoPolyline2dLongRecord).name();
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " flag %x skip %d", set->getFlag(),
                      set->getSkipRecord() ? 1 : 0);
        line += buffer;
        for (unsigned int j = 0; j < count; ++j)
            line += " " + std::to_string(chain[j].x) + " " + std::to_string(chain[j].y);
        out.push_back(line);
    }
}

// Appends the object's own records in list order, then looks up each nested id in it and descends
// into the display objects found. The "child" line marks where a nested object starts, so a record
// that moved from parent to child shows as a difference. An id without a display object here is
// passed over, and the descent ends where none of the ids is found.
void describeObject(PvDoDisplayObject &object, const std::vector<KtDbObjectId> &nested,
                    std::vector<std::string> &out)
{
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        describeRecord(*r, out);
    for (const KtDbObjectId &id : nested) {
        PvDoDisplayObject *child = nullptr;
        if (object.getDoWithId(id, &child) && child) {
            out.push_back("child");
            describeObject(*child, nested, out);
        }
    }
}

/// The records the world draw leaves for the entity, with its extents; nested names the
/// entities of a block whose display objects are walked too.
std::vector<std::string> regenerate(PvGiWorldDrawImpl &worldDraw, PvDoManager &manager,
                                    const KtDbObjectId &id, const std::vector<KtDbObjectId> &nested)
{
    KtDbObject *object = nullptr;
    EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, false), Tavo::eOk);
    std::vector<std::string> out;
    // An entity that could not be opened gives an empty description. Two of those would be equal,
    // but the stroke count in the test then fails.
    if (!object)
        return out;
    unsigned int flags = 0;
    // The pointer takes over the display object that the draw returns, and it lives until its
    // records have been described. The flags are written as the first line, so they are compared
    // along with the records.
    std::unique_ptr<PvDoDisplayObject> result(worldDraw.internalDraw(object, flags, false));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "flags %x", flags);
    out.push_back(buffer);
    if (result)
        describeObject(*result, nested, out);
    KtGeExtents3d box;
    // The extents are asked for after the draw. Seventeen significant digits tell any two
    // different doubles apart. Without valid extents there is no box line, so a box on one path
    // and none on the other is a difference too.
    if (manager.getDrawableExtent(object, box) && box.isValidExtents()) {
        std::snprintf(buffer, sizeof buffer, "box %.17g %.17g %.17g %.17g", box.minPoint().x,
                      box.minPoint().y, box.maxPoint().x, box.maxPoint().y);
        out.push_back(buffer);
    }
    EXPECT_EQ(object->close(), Tavo::eOk);
    return out;
}

// Adds a text style record and gives its id, or a null id when the table cannot be opened. The
// record and the table are both closed before returning, so that the drawing can open the style
// afterwards.
KtDbObjectId addStyle(KtDbDatabase &db, const wchar_t *name, bool vertical)
{
    KtDbTextStyleTable *table = nullptr;
    EXPECT_EQ(db.getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId id;
    if (!table)
        return id;
    auto *record = new KtDbTextStyleTableRecord;
    EXPECT_EQ(record->setName(name), Tavo::eOk);
    record->setIsVertical(vertical);
    EXPECT_EQ(table->add(id, record), Tavo::eOk);
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(table->close(), Tavo::eOk);
    return id;
}

} // namespace

TEST(PvGiPlainStroke, ShapeFontTextsLeaveTheRecordsEveryStageLeaves)
{
    struct Case
    {
        const char *name;
        // Whether every stroke drawn is a text's stroke that may skip the stages.
        bool allShort;
        // Whether a clip level, x from 0 to 15, is pushed around the drawing.
        bool clipped;
        // The entity drawn and the nested entities whose display objects are compared.
        std::function<KtDbObjectId(PvDoTestDrawing &, std::vector<KtDbObjectId> &)> make;
    };

    // Makes a text with no style of its own and no rotation, not yet in any database; the makers
    // below change it where needed and then pass it to the drawing.
    const auto text = [](const KtGePoint3d &at, const wchar_t *string, double height) {
        return new KtDbText(at, string, KtDbObjectId::kNull, height, 0.0);
    };
    const Case cases[] = {
            {"plain", true, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 return d.add(text(KtGePoint3d(10, 40, 0), L"ROOM 12", 2.5));
             }},
            {"toggled lines", true, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 // The %%u and %%o pairs switch underline and overline on and off again. %%k is
                 // switched on and not off, so its line runs to the end of the string.
                 return d.add(text(KtGePoint3d(5, 20, 0), L"%%uUNDER%%u %%oOVER%%o %%kOUT", 2.0));
             }},
            {"vertical", true, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 auto *t = text(KtGePoint3d(30, 80, 0), L"UPRIGHT", 2.0);
                 EXPECT_EQ(t->setTextStyle(addStyle(*d.db, L"Vertical", true)), Tavo::eOk);
                 return d.add(t);
             }},
            {"obliqued, turned, narrowed", true, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 auto *t = text(KtGePoint3d(40, 40, 0), L"Slanted 45", 3.0);
                 EXPECT_EQ(t->setOblique(0.3), Tavo::eOk);
                 EXPECT_EQ(t->setRotation(0.7), Tavo::eOk);
                 EXPECT_EQ(t->setWidthFactor(0.6), Tavo::eOk);
                 return d.add(t);
             }},
            {"under a clip", false, true,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 // The text starts at x 10 and the clip ends at x 15, so the boundary cuts through
                 // the string and leaves strokes inside, outside and across it.
                 return d.add(text(KtGePoint3d(10, 40, 0), L"CUT HALFWAY", 2.5));
             }},
            {"thickness", false, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 auto *t = text(KtGePoint3d(10, 60, 0), L"THICK", 2.0);
                 EXPECT_EQ(t->setThickness(1.5), Tavo::eOk);
                 return d.add(t);
             }},
            {"over the virtual boundary", true, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &) {
                 // The virtual boundary ends at x 100. Fifteen characters of height 4 starting at
                 // x 90 run past it, so some strokes lie inside and some beyond.
                 return d.add(text(KtGePoint3d(90, 50, 0), L"ACROSS THE EDGE", 4.0));
             }},
            {"in a block, scaled unevenly and mirrored", false, false,
             [&](PvDoTestDrawing &d, std::vector<KtDbObjectId> &nested) {
                 auto *inner = text(KtGePoint3d(0, 4, 0), L"PART %%uA%%u", 2.0);
                 auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0));
                 const KtDbObjectId blockId = d.addBlock(L"Part", {line, inner});
                 // The ids are read after addBlock, since the text and the line get theirs when
                 // they are added to the block. The line is no stroke of a text, which is one
                 // reason why allShort is false for this case.
                 nested = {blockId, inner->objectId(), line->objectId()};
                 auto *reference = new KtDbBlockReference(KtGePoint3d(50, 20, 0), blockId);
                 EXPECT_EQ(reference->setScaleFactors(KtGeScale3d(-2.0, 0.5, 1.0)), Tavo::eOk);
                 EXPECT_EQ(reference->setRotation(0.4), Tavo::eOk);
                 return d.add(reference);
             }},
    };
    std::size_t longPolylines = 0;
    g_plainStrokeSets = 0;
    for (int mode : {0, 4}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode ? ", shaded" : ", wireframe"));
            PvDoTestDrawing drawing;
            std::vector<KtDbObjectId> nested;
            const KtDbObjectId id = c.make(drawing, nested);

            // Draws the entity once with the given world draw. The view and the manager are new
            // for each call, so nothing they keep from the staged draw can reach the short one,
            // while the drawing and its entity are the same for both.
            const auto drawWith = [&](PvGiWorldDrawImpl &worldDraw) {
                PvFakeGsView view;
                view.setMode(mode);
                view.setVirtualBoundary(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 100, 0));
                // Limit units fine enough that every rounding of a stroke shows.
                view.setWcsTo2dLimit(KtGeMatrix3d::scaling(1e7));
                PvDoManager manager;
                worldDraw.setCurrentGsView(&view);
                worldDraw.setDisplayObjectManager(&manager);
                worldDraw.context()->setDatabase(drawing.db.get());
                KtGiClipBoundary clip;
                for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(15, 0),
                                             KtGePoint2d(15, 100), KtGePoint2d(0, 100)})
                    clip.m_points.append(p);
                // Without a clip in the case the push is not even tried, so the check below fails
                // just when a wanted push is refused. The pop depends on the same result, which
                // keeps the clip stack even.
                const bool pushed = c.clipped && worldDraw.pushClipBoundary(&clip);
                EXPECT_EQ(pushed, c.clipped);
                std::vector<std::string> out = regenerate(worldDraw, manager, id, nested);
                if (pushed)
                    worldDraw.popClipBoundary();
                // The view ends with this call but the world draw lives on, so its pointer to the
                // view is cleared first.
                worldDraw.setCurrentGsView(nullptr);
                return out;
            };
            PvGiWorldDrawImpl shortPath;
            StagedStrokes staged;
            const std::vector<std::string> expected = drawWith(staged);
            const std::vector<std::string> got = drawWith(shortPath);
            std::string all;
            for (const std::string &line : expected)
                all += line + "\n";
            std::size_t strokes = 0;
            // "ine2d" and "ine3d" are found in the names of both line and polyline records,
            // whatever the case of the letter before them. Point records, traits, the flags and
            // the box do not count.
            for (const std::string &line : expected)
                strokes += line.find("ine2d") != std::string::npos
                                           || line.find("ine3d") != std::string::npos
                                   ? 1
                                   : 0;
            // Two descriptions without strokes would be equal and prove nothing, so the case stops
            // here unless at least three were drawn.
            ASSERT_GT(strokes, 2u) << "the text drew strokes:\n" << all;
            EXPECT_EQ(all.find("not compared"), std::string::npos) << all;
            EXPECT_EQ(got, expected);
            // Integer polylines, which the short path keeps in the record's own block or in
            // sets of strokes.
            for (const std::string &line : expected)
                longPolylines += line.find("PvDoPolyline2dLongRecord") != std::string::npos;
            // Shows that the staged draw really went through the linetype step. Without this the
            // comparison could be the short path against itself.
            EXPECT_GT(staged.linetypeSteps(), 0u);
            // Where a text may skip them, its strokes never reach the linetype step.
            if (c.allShort)
                EXPECT_EQ(shortPath.linetypeSteps(), 0u);
        }
    }
    // The polylines are counted in the staged descriptions over all cases and both modes, so the
    // comparison is known to have covered that kind of record often.
    EXPECT_GT(longPolylines, 20u);
    // The short path held the strokes of the texts and recorded them as sets.
    EXPECT_GT(g_plainStrokeSets, 10u);
}
