// The time of one object snap (end point, mid point, centre and intersection) per cursor point
// over a drawing of many lines, through the view's spatial index, against a brute-force scan of
// every line. Run on demand:
//   PV_SNAP_BENCH_LINES=1000000 [PV_SNAP_BENCH_MODES=0x7] PvAppBaseSnapTests \
//       --gtest_also_run_disabled_tests \
//       --gtest_filter='TavoOSnapBench*'
#include "PvSnapRealView.h"
#include "PvTestSupport.h"
#include "TavoNameToRegVarLink.h"
#include "TavoOSnapManager.h"
#include "TavoUserPreference.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds one line's two ends with no unit of its own: the benchmark keeps one vector in drawing
// coordinates and a second, in the same order, in screen pixels.
struct OSnapBenchSegment
{
    double x1, y1, x2, y2;
};

// Writes a drawing: the groups drawing of the corpus (for its tables) with count more lines
// of length up to 20 spread over a square of side 10000.
bool osnapBenchWriteDrawing(const std::string &source, const std::string &target, int count,
                            std::vector<OSnapBenchSegment> &segments)
{
    // Fails before the target is opened when the source cannot be read; the test then skips
    // instead of failing.
    std::ifstream in(source);
    if (!in.good())
        return false;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The fixed seed repeats the same drawing for a given count, so timings of two runs can be
    // compared.
    std::mt19937 random(86);
    std::uniform_real_distribution<double> place(0.0, 10000.0);
    std::uniform_real_distribution<double> reach(-10.0, 10.0);
    std::ofstream out(target);
    const unsigned firstHandle = 0x1000;
    bool inEntities = false;
    char text[64];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // The seed must lie above every handle given out below, so the value two lines on is
        // replaced and the old one skipped. With count 1000000 the added lines end at F523F and
        // the seed becomes F5241.
        if (line == "$HANDSEED" && i + 2 < lines.size()) {
            std::snprintf(text, sizeof text, "%X", firstHandle + unsigned(count) + 1);
            out << line << '\n' << lines[i + 1] << '\n' << text << '\n';
            i += 2;
            continue;
        }
        if (line == "ENTITIES")
            inEntities = true;
        if (inEntities && line == "ENDSEC" && i > 0) {
            // Before the "  0" that opens ENDSEC: that line was written already.
            for (int n = 0; n < count; ++n) {
                const double x = place(random);
                const double y = place(random);
                // Braced initialisers are evaluated left to right, so the x offset is drawn before
                // the y offset and the random sequence stays fixed.
                const OSnapBenchSegment s{x, y, x + reach(random), y + reach(random)};
                segments.push_back(s);
                std::snprintf(text, sizeof text, "%X", firstHandle + unsigned(n));
                out << "LINE\n  5\n"
                    << text << "\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n";
                // Seventeen significant digits bring a double back unchanged, so the loaded line
                // has the same coordinates as the copy kept in segments.
                out.precision(17);
                out << " 10\n" << s.x1 << "\n 20\n" << s.y1 << "\n 30\n0.0\n";
                // Each record ends with the "  0" that opens the next one. The first LINE uses the
                // one already written, and the last one written here opens ENDSEC.
                out << " 11\n" << s.x2 << "\n 21\n" << s.y2 << "\n 31\n0.0\n  0\n";
            }
            inEntities = false;
        }
        out << line << '\n';
    }
    return out.good();
}

// Keeps the global snap settings and the temporary drawing from outliving the test; TearDown also
// runs after a skip or a failed assertion.
class TavoOSnapBenchmark : public PvSnapRealView
{
public:
    void TearDown() override
    {
        tavoGetUserPreference().AUTOSNAP = m_autosnap;
        g_regAPERTURE = m_aperture;
        PvSnapRealView::TearDown();
        // The path stays empty until the test body sets it, which happens before writing, so a
        // partly written drawing is removed too.
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }

protected:
    // These initialisers run when the fixture is constructed, before the test body overwrites the
    // settings.
    short m_autosnap = tavoGetUserPreference().AUTOSNAP;
    short m_aperture = g_regAPERTURE;
    std::string m_path;
};

// The nearest end point, mid point or crossing of segments (screen pixels) inside the aperture
// square of half side h around (cx, cy); its distance, or -1 when there is none.
double osnapBenchBruteForce(const std::vector<OSnapBenchSegment> &screen, double cx, double cy,
                            double h, bool crossings)
{
    double best = -1.0;
    auto offer = [&](double x, double y) {
        // The edges of the square count as inside. A point in a corner is accepted, so with h = 10
        // the result can reach about 14.1.
        if (x < cx - h || x > cx + h || y < cy - h || y > cy + h)
            return;
        const double d = std::hypot(x - cx, y - cy);
        if (best < 0.0 || d < best)
            best = d;
    };
    std::vector<const OSnapBenchSegment *> under;
    for (const OSnapBenchSegment &s : screen) {
        offer(s.x1, s.y1);
        offer(s.x2, s.y2);
        offer((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2);
        // Whether the segment meets the square: clip its parameter range to the slab of x,
        // then of y.
        double t0 = 0.0;
        double t1 = 1.0;
        const double d[2] = {s.x2 - s.x1, s.y2 - s.y1};
        const double p[2] = {s.x1, s.y1};
        const double lo[2] = {cx - h, cy - h};
        const double hi[2] = {cx + h, cy + h};
        bool meets = true;
        for (int a = 0; a < 2 && meets; ++a) {
            // A segment with no extent on this axis cannot be divided by; it lies inside the slab
            // for its whole length or not at all.
            if (d[a] == 0.0) {
                meets = p[a] >= lo[a] && p[a] <= hi[a];
                continue;
            }
            // The parameters where the segment enters and leaves the slab. From x = 0 to 20 with a
            // slab of 8 to 12 they are 0.4 and 0.6; a segment running the other way gives them
            // reversed, hence the swap.
            double u0 = (lo[a] - p[a]) / d[a];
            double u1 = (hi[a] - p[a]) / d[a];
            if (u0 > u1)
                std::swap(u0, u1);
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
            // An empty range means the segment misses the square; a single shared parameter still
            // counts as a touch.
            meets = t0 <= t1;
        }
        // A crossing inside the square needs both segments to enter it, so the pairwise loop below
        // runs over these few and not the whole drawing.
        if (meets && crossings)
            under.push_back(&s);
    }
    for (std::size_t i = 0; i < under.size(); ++i) {
        for (std::size_t j = i + 1; j < under.size(); ++j) {
            const OSnapBenchSegment &a = *under[i];
            const OSnapBenchSegment &b = *under[j];
            const double rx = a.x2 - a.x1, ry = a.y2 - a.y1;
            const double sx = b.x2 - b.x1, sy = b.y2 - b.y1;
            const double den = rx * sy - ry * sx;
            // Parallel, collinear and zero-length segments have no single crossing point.
            if (den == 0.0)
                continue;
            // For a from (0,0) to (10,0) and b from (4,-2) to (4,2), den is 40, t is 0.4 and u is
            // 0.5, so the crossing is (4,0).
            const double t = ((b.x1 - a.x1) * sy - (b.y1 - a.y1) * sx) / den;
            const double u = ((b.x1 - a.x1) * ry - (b.y1 - a.y1) * rx) / den;
            // Both parameters must lie in 0 to 1, or only the extended lines cross. The crossing
            // can still fall outside the square, which offer rejects.
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
                offer(a.x1 + t * rx, a.y1 + t * ry);
        }
    }
    return best;
}

// Times the snap manager and the scan over the same cursors. The times are only printed; what is
// checked is that the distances agree.
TEST_F(TavoOSnapBenchmark, DISABLED_SnapThroughTheIndexAgainstABruteForceScan)
{
    const char *requested = std::getenv("PV_SNAP_BENCH_LINES");
    // Text that is not a number reads as 0 and is raised to one line.
    const int count = requested ? std::max(1, std::atoi(requested)) : 1000000;
    // The modes may be narrowed to see where the time goes (0x7 leaves out intersections).
    const char *modes = std::getenv("PV_SNAP_BENCH_MODES");
    // Base 0 lets the value be given in hexadecimal or decimal. The default is 0x7 plus 0x20, the
    // bit that also turns on crossings in the scan.
    const unsigned modeWord = modes ? unsigned(std::strtoul(modes, nullptr, 0)) : 0x27u;
    const std::string source = pvCorpusPath("dxf/ezdxf/integration_tests__data__groups.dxf");
    std::vector<OSnapBenchSegment> world;
    std::ostringstream name;
    name << ::testing::TempDir() << "osnap-bench-" << count << ".dxf";
    m_path = name.str();
    if (!osnapBenchWriteDrawing(source, m_path, count, world))
        GTEST_SKIP() << "no corpus file " << source;
    tavoGetUserPreference().AUTOSNAP = 63;
    // The same 10 is passed to the scan as its half side; change both together or the two search
    // different squares.
    g_regAPERTURE = 10;

    const auto loadStart = std::chrono::steady_clock::now();
    scene = std::make_unique<PvSnapRealScene>();
    std::string message;
    ASSERT_TRUE(scene->load(m_path, message)) << message;
    real.scene = scene.get();
    real.database = scene->db.get();
    real.width = PvSnapRealScene::kWidth;
    real.height = PvSnapRealScene::kHeight;
    const double loadSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();

    // Converted outside both timed loops, so the scan is not charged for it. The view must stay as
    // it is from here on, or these pixels no longer match the snapped points.
    std::vector<OSnapBenchSegment> screen;
    screen.reserve(world.size());
    for (const OSnapBenchSegment &s : world) {
        const KtGePoint3d a = screenOf(KtGePoint3d(s.x1, s.y1, 0));
        const KtGePoint3d b = screenOf(KtGePoint3d(s.x2, s.y2, 0));
        screen.push_back({a.x, a.y, b.x, b.y});
    }

    std::mt19937 random(7);
    // The margin of 20 keeps the whole aperture square inside the view.
    std::uniform_int_distribution<int> column(20, PvSnapRealScene::kWidth - 20);
    std::uniform_int_distribution<int> row(20, PvSnapRealScene::kHeight - 20);
    const int points = 100;
    std::vector<KtGePoint3d> cursors;
    for (int i = 0; i < points; ++i)
        cursors.emplace_back(double(column(random)), double(row(random)), 0.0);

    TavoOSnapManager &osnap = real.osnap;
    (void)osnap.setInterrupter(nullptr);
    std::vector<double> engine(points, -1.0);
    const auto engineStart = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i) {
        // Clearing before each cursor keeps the result of the previous one from being read as this
        // one's.
        osnap.clearLastOSnapOutput();
        osnap.clearOsnapContext();
        osnap.inputContext().modeWord = modeWord;
        osnap.inputContext().hasLastPoint = false;
        ASSERT_TRUE(osnap.doObjectSnap(real.activeGsView(), cursors[std::size_t(i)]));
        const TavoOSnapContext::Output &out = osnap.outputContext();
        // Without an entity, or with a point outside the aperture, the entry stays -1, the same
        // mark the scan uses for nothing found.
        if (!out.entityId.isNull() && out.inAperture) {
            const KtGePoint3d s = screenOf(out.point);
            engine[std::size_t(i)] =
                    std::hypot(s.x - cursors[std::size_t(i)].x, s.y - cursors[std::size_t(i)].y);
        }
    }
    const double engineSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - engineStart).count();

    std::vector<double> brute(points, -1.0);
    const auto bruteStart = std::chrono::steady_clock::now();
    for (int i = 0; i < points; ++i)
        brute[std::size_t(i)] =
                osnapBenchBruteForce(screen, cursors[std::size_t(i)].x, cursors[std::size_t(i)].y,
                                     10.0, (modeWord & 0x20u) != 0);
    const double bruteSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - bruteStart).count();

    // Where both found a point in the aperture they found the same distance.
    int found = 0;
    for (int i = 0; i < points; ++i) {
        // A cursor where only one side found a point is neither compared nor counted in the
        // printed total.
        if (engine[std::size_t(i)] >= 0.0 && brute[std::size_t(i)] >= 0.0) {
            EXPECT_NEAR(engine[std::size_t(i)], brute[std::size_t(i)], 1e-6) << i;
            ++found;
        }
    }
    std::printf("[ osnap bench ] %d lines, modes 0x%X, load and regenerate %.1f s; %d cursor "
                "points, %d snapped: index %.3f ms per point, brute force %.3f ms per point\n",
                count, modeWord, loadSeconds, points, found, 1000.0 * engineSeconds / points,
                1000.0 * bruteSeconds / points);
}

} // namespace
