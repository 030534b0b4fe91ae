// The HATCH of the corpus's drawings load as hatches and keep their settings, loops, seeds and
// the file's own pattern lines through a DXF save.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeCurve2d.h"
#include "KtGeEntityId.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// What a load and a save must keep of one hatch, as comparable text.
std::string hatchCorpusSummary(const KtDbHatch &hatch)
{
    const auto *imp = static_cast<const KtDbHatchImp *>(KtDbSystemInternals::getImpObject(&hatch));
    std::ostringstream out;
    // Twelve significant digits are fewer than a double holds, which leaves room for the small
    // rounding of a trip through DXF text while a real change of value still shows.
    out.precision(12);
    const wchar_t *name = hatch.patternName();
    // A solid fill's record has no pattern scale, angle or lines, whatever the file brought.
    const bool solid = hatch.isSolidFill();
    // The name is narrowed one character at a time, which is exact for ASCII alone. That is enough
    // here because the result is compared with another name treated the same way and is not used
    // as a name.
    out << "name " << std::string(name, name + std::wcslen(name)) << " type " << hatch.patternType()
        << " style " << hatch.hatchStyle() << " solid " << solid << " assoc " << hatch.associative()
        << "\n";
    if (!solid)
        out << "scale " << hatch.patternScale() << " angle " << hatch.patternAngle() << "\n";
    for (const KtDbHatchImp::Loop &loop : imp->loops()) {
        out << "loop " << loop.loopType;
        if (loop.polyline) {
            out << " polyline " << loop.polyline->mVertices.length() << " closed "
                << loop.polyline->mClosed << " bulged " << loop.polyline->hasBulges();
        } else if (loop.edges) {
            for (const KtGeCurve2d *edge : *loop.edges) {
                out << " " << edge->type();
                // The direction is written next to the kind because an arc could come back as an
                // arc and still run the other way round.
                if (edge->type() == KtGe::kCircArc2d)
                    out << (static_cast<const KtGeCircArc2d *>(edge)->isClockWise() ? "cw" : "");
            }
        }
        out << "\n";
    }
    for (const KtGePoint2d &seed : imp->seedPoints())
        out << "seed " << seed.x << "," << seed.y << "\n";
    // One arm of the conditional is a temporary, so the lines are copied into a temporary vector,
    // which the range-based for keeps alive until the loop ends.
    for (const KtHatchPatternLine &line :
         solid ? PvVector<KtHatchPatternLine>() : imp->hatchPattern()) {
        out << "line " << line.mAngle << " " << line.mBasePoint.x << "," << line.mBasePoint.y << " "
            << line.mOffset.x << "," << line.mOffset.y;
        for (double dash : line.mDashes)
            out << " " << dash;
        out << "\n";
    }
    return out.str();
}

template <class Visit> void hatchCorpusEachObject(KtDbDatabase &db, Visit visit)
{
    // The handle seed is the next handle to be given out, so the handles in use lie below it.
    // Trying each value from 1 up to the seed finds hatches in blocks as well as in model space,
    // without walking the containers.
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        // Handles have gaps; a value without an object is passed over, and so is an object that
        // cannot be opened.
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The object is open for read just during this call. A visitor must not close it or keep
        // the pointer; one that needs the object later keeps its id.
        visit(value, object);
        (void)object->close();
    }
}

std::map<std::uint64_t, std::string> hatchCorpusHatches(KtDbDatabase &db)
{
    // Handles are the keys because they are expected to survive the save, so a hatch can be found
    // again in another database whatever the order of objects there.
    std::map<std::uint64_t, std::string> hatches;
    hatchCorpusEachObject(db, [&](std::uint64_t handle, KtDbObject *object) {
        if (const KtDbHatch *hatch = KtDbHatch::cast(object))
            hatches[handle] = hatchCorpusSummary(*hatch);
    });
    return hatches;
}

class KtDbHatchCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // Without the corpus the tests are skipped and do not fail; a skip in SetUp keeps the test
        // body from running.
        if (!pvDbHasCorpus())
            GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
        ASSERT_TRUE(m_temp.isValid());
    }

    std::string corpus(const std::string &path) const { return pvDbCorpusPath() + "/" + path; }

    PvTempDir m_temp{"pvhatchcorpus"};
};

} // namespace

TEST_F(KtDbHatchCorpusTest, EveryHatchLoadsAndKeepsItsDataThroughADxfSave)
{
    int count = 0;
    int files = 0;
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                std::ifstream in(corpus(path), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
                // This cheap search of the raw bytes avoids a full load of drawings without
                // hatches. The word can also occur in other names or texts, so the check for an
                // empty map after loading is still needed.
                if (bytes.find("HATCH") == std::string::npos)
                    return true;
                KtDbDatabase db(false, true);
                // A file that does not load is passed over without a failure here. If it held
                // hatches that used to be counted, the fixed total at the end shows the loss.
                if (db.dxfIn(pvWiden(corpus(path)).c_str()) != Tavo::eOk)
                    return true;
                const std::map<std::uint64_t, std::string> before = hatchCorpusHatches(db);
                if (before.empty())
                    return true;
                SCOPED_TRACE(path);
                ++files;
                count += static_cast<int>(before.size());

                const std::string saved = m_temp.path("saved.dxf");
                // The save uses one format version for all files, whatever version they came in,
                // so the comparison also covers the step from an older format.
                EXPECT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
                KtDbDatabase reread(false, true);
                EXPECT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
                const std::map<std::uint64_t, std::string> after = hatchCorpusHatches(reread);
                for (const auto &[handle, was] : before) {
                    SCOPED_TRACE(handle);
                    const auto found = after.find(handle);
                    // The end iterator must not be dereferenced, so a lost hatch is reported and
                    // skipped. ADD_FAILURE is not fatal, and the remaining hatches of the file are
                    // still compared.
                    if (found == after.end()) {
                        ADD_FAILURE() << "hatch " << std::hex << handle << " lost";
                        continue;
                    }
                    EXPECT_EQ(found->second, was);
                }
                // Returning false ends the walk over the corpus. Differences found with EXPECT are
                // not fatal, so they do not stop it.
                return !::testing::Test::HasFatalFailure();
            });
    std::printf("HATCH loaded: %d in %d files\n", count, files);
    // With the hatch an R13 file keeps as a block reference.
    EXPECT_EQ(count, 30);
}

namespace {
/// The hatches of a corpus file, opened for read one after another.
template <class Visit> void hatchCorpusEachHatch(KtDbDatabase &db, Visit visit)
{
    hatchCorpusEachObject(db, [&](std::uint64_t handle, KtDbObject *object) {
        if (KtDbHatch *hatch = KtDbHatch::cast(object))
            visit(handle, *hatch);
    });
}
} // namespace

// Edge kinds and arc directions come from the file's 72 and 73 groups.
TEST_F(KtDbHatchCorpusTest, ClockwiseArcsKeepTheirDirection)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/ezdxf/examples_dxf__clockwise_arcs_hatch.dxf")).c_str()),
              Tavo::eOk);

    struct Counts
    {
        int edges = 0, lines = 0, arcs = 0, clockwise = 0;
    };

    std::vector<Counts> loops;
    // Loops are gathered in handle order of their hatches and then by loop index, which is what
    // the positions 0 and 1 below refer to.
    hatchCorpusEachHatch(db, [&](std::uint64_t, KtDbHatch &hatch) {
        for (int i = 0; i < hatch.numLoops(); ++i) {
            KtArray<void *> edges;
            KtArray<int> types;
            int type = 0;
            ASSERT_EQ(hatch.getLoopAt(i, type, edges, types), Tavo::eOk);
            Counts counts;
            counts.edges = edges.length();
            for (int e = 0; e < edges.length(); ++e) {
                // The comparison gives 0 or 1, so adding it counts the edges of that kind.
                counts.lines += types[e] == KtGe::kLineSeg2d;
                counts.arcs += types[e] == KtGe::kCircArc2d;
                // The edge is a void pointer, so the kind must be checked before the cast: a line
                // read as an arc would be undefined behaviour.
                if (types[e] == KtGe::kCircArc2d)
                    counts.clockwise += static_cast<KtGeCircArc2d *>(edges[e])->isClockWise();
            }
            loops.push_back(counts);
        }
    });
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].edges, 31);
    EXPECT_EQ(loops[0].lines, 15);
    EXPECT_EQ(loops[0].arcs, 16);
    EXPECT_EQ(loops[0].clockwise, 3);
    // Five of the six edges are lines, so the one clockwise arc counted here accounts for the
    // sixth.
    EXPECT_EQ(loops[1].edges, 6);
    EXPECT_EQ(loops[1].lines, 5);
    EXPECT_EQ(loops[1].clockwise, 1);
}

// Pattern lines are the file's own, never rebuilt from the name on loading.
TEST_F(KtDbHatchCorpusTest, PatternLinesAreTheFilesOwn)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(
            db.dxfIn(
                    pvWiden(corpus("dxf/ezdxf/examples_dxf__transform_hatch_pattern.dxf")).c_str()),
            Tavo::eOk);
    bool found = false;
    hatchCorpusEachHatch(db, [&](std::uint64_t, KtDbHatch &hatch) {
        // Once a match is found the later hatches are ignored. The scale is compared with a
        // tolerance because it comes from decimal text.
        if (found || std::wcscmp(hatch.patternName(), L"ANGLE") != 0
            || std::fabs(hatch.patternScale() - 0.25) > 1e-12)
            return;
        found = true;
        ASSERT_GE(hatch.numPatternDefinitions(), 1);
        double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
        KtArray<double> dashes;
        ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes),
                  Tavo::eOk);
        EXPECT_NEAR(baseX, -55.0, 1e-9);
        EXPECT_NEAR(baseY, -289.0, 1e-9);
        EXPECT_NEAR(offsetX, 0.0, 1e-9);
        // This offset tells the two sources apart. The metric ANGLE in the next test has 13.97 at
        // scale 2, or 6.985 at scale 1, so building it at 0.25 would give 1.74625 and not 3.4925.
        EXPECT_NEAR(offsetY, 3.4925, 1e-9);
    });
    EXPECT_TRUE(found);
}

// Built again from the name, a metric drawing's ANGLE at scale 2 gives the lines the file holds.
TEST_F(KtDbHatchCorpusTest, PatternLinesRebuiltFromTheNameMatchTheFile)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(pvWiden(corpus("dxf/libredwg/test__test-data__example_2000.dxf")).c_str()),
              Tavo::eOk);
    // The drawing's measurement is checked first because the expected numbers are those of the
    // metric pattern.
    ASSERT_EQ(db.measurement(), KtDb::kMetric);
    KtDbObjectId angleId;
    hatchCorpusEachHatch(db, [&](std::uint64_t, KtDbHatch &hatch) {
        // Just the id is kept, since the hatch is open for read here and closed after the visit.
        // It is opened again below for write, because its pattern lines are about to be changed.
        if (std::wcscmp(hatch.patternName(), L"ANGLE") == 0)
            angleId = hatch.objectId();
    });
    ASSERT_FALSE(angleId.isNull());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, angleId, KtDb::kForWrite), Tavo::eOk);
    auto *hatch = KtDbHatch::cast(object);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->patternScale(), 2.0);
    auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
    // The file's lines are copied before the stored ones are emptied on the next line. With
    // nothing stored, getHatchPattern has to build the lines from the name and scale.
    const PvVector<KtHatchPatternLine> fromFile = imp->hatchPattern();
    imp->patternLines() = PvVector<KtHatchPatternLine>();
    const PvVector<KtHatchPatternLine> &rebuilt = imp->getHatchPattern();

    // The second family is the first one turned by a quarter: the offset (0, 13.97) becomes
    // (-13.97, 0).
    const struct
    {
        double offsetX, offsetY;
    } expected[] = {{0.0, 13.97}, {-13.97, 0.0}};

    ASSERT_EQ(rebuilt.length(), 2);
    ASSERT_EQ(fromFile.length(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rebuilt[i].mAngle, fromFile[i].mAngle, 1e-9);
        EXPECT_NEAR(rebuilt[i].mOffset.x, expected[i].offsetX, 1e-9);
        EXPECT_NEAR(rebuilt[i].mOffset.y, expected[i].offsetY, 1e-9);
        EXPECT_NEAR(rebuilt[i].mOffset.x, fromFile[i].mOffset.x, 1e-9);
        EXPECT_NEAR(rebuilt[i].mOffset.y, fromFile[i].mOffset.y, 1e-9);
        ASSERT_EQ(rebuilt[i].mDashes.length(), 2);
        // A positive dash is drawn and a negative one is a gap. Together they repeat after 10.16 +
        // 3.81 = 13.97, the same length as the distance between the lines.
        EXPECT_NEAR(rebuilt[i].mDashes[0], 10.16, 1e-9);
        EXPECT_NEAR(rebuilt[i].mDashes[1], -3.81, 1e-9);
    }
    (void)object->close();
}
