// The multilines of the corpus's text DXF files: recomputing each one from its style gives
// back the axes, miters and first element parameters the file stores.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbMline.h"
#include "KtDbMlineImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MlineCorpusStored
{
    std::vector<KtGePoint3d> axes;
    std::vector<KtGePoint3d> miters;
    std::vector<std::vector<double>> firsts;
};

/// Every multiline of every block of db, opened for write, handed to check.
template <class Check> int mlineCorpusEach(KtDbDatabase &db, Check check)
{
    int seen = 0;
    KtDbBlockTable *table = nullptr;
    // An unreadable block table counts as zero multilines here, and the caller's check on the
    // total turns that into a failure.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return 0;
    KtDbBlockTableIterator *walk = nullptr;
    (void)table->newIterator(walk, true, true);
    (void)table->close();
    // The iterator belongs to the caller, so it is owned here from the moment newIterator hands it
    // over; walk stays null when none was made, which the loop condition tests before use.
    std::unique_ptr<KtDbBlockTableIterator> records(walk);
    for (; records && !records->done(); records->step(true, true)) {
        KtDbBlockTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *inner = nullptr;
        (void)record->newIterator(inner, true, true);
        std::unique_ptr<KtDbBlockTableRecordIterator> entities(inner);
        for (; entities && !entities->done(); entities->step(true, true)) {
            KtDbEntity *entity = nullptr;
            // The entity is opened for write because check recalculates the multiline in place.
            // Entities that do not open are passed over and need no close.
            if (entities->getEntity(entity, KtDb::kForWrite) != Tavo::eOk)
                continue;
            if (KtDbMline *mline = KtDbMline::cast(entity)) {
                ++seen;
                check(*mline);
            }
            (void)entity->close();
        }
        (void)record->close();
    }
    return seen;
}

} // namespace

TEST(KtDbMlineCorpus, RecalculateReproducesTheStoredGeometry)
{
    pvEntityStartRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    int total = 0;
    bool sawTs1 = false;
    bool sawScaled = false;
    (void)pvDbForEachCorpusDxf(
            "AC1012", "AC1027", [&](const std::string &path, const std::string &) {
                const std::string full = pvDbCorpusPath() + "/" + path;
                std::ifstream file(full, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(file)), {});
                // A plain search for the entity name on a line of its own, with either line
                // ending, spares files without multilines the cost of being loaded into a
                // database.
                if (bytes.find("\nMLINE\r\n") == std::string::npos
                    && bytes.find("\nMLINE\n") == std::string::npos)
                    return true;
                KtDbDatabase db(false, true);
                const std::wstring wide(full.begin(), full.end());
                if (db.dxfIn(wide.c_str()) != Tavo::eOk)
                    return true;
                total += mlineCorpusEach(db, [&](KtDbMline &mline) {
                    KtDbMlineImp *imp =
                            static_cast<KtDbMlineImp *>(KtDbSystemInternals::getImpObject(&mline));
                    const int n = mline.numVertices();
                    std::vector<KtGeVector3d> axes;
                    std::vector<KtGeVector3d> miters;
                    std::vector<std::vector<double>> firsts;
                    // This copy has to be complete before Recalculate runs, since the accessors
                    // read the same vertices that Recalculate rewrites.
                    for (int v = 0; v < n; ++v) {
                        axes.push_back(mline.axisAt(v));
                        miters.push_back(mline.miterAt(v));
                        PvVector<KtMLSegment> records;
                        imp->getParametersAt(v, records);
                        std::vector<double> first;
                        // Of a record's parameters just the first, the distance along the miter,
                        // is kept; the later ones, where pieces begin and end, are not compared.
                        for (const KtMLSegment &r : records)
                            first.push_back(KtMLSafeParamsArray::first(r.elementParams));
                        firsts.push_back(first);
                    }
                    // Two fixed values tie the comparison to known numbers: 0 and -1 are what two
                    // elements one unit apart give when the upper one runs through the vertices.
                    if (path.find("2000__TS1") != std::string::npos && n >= 2) {
                        sawTs1 = true;
                        EXPECT_NEAR(firsts[0][0], 0.0, 1e-9);
                        EXPECT_NEAR(firsts[0][1], -1.0, 1e-9);
                    }
                    // The tests for empty lists come before the indexing below, as a multiline may
                    // have no vertices or a vertex no records. The scale is matched with a
                    // tolerance because it comes from decimal text.
                    if (mline.closedMline() && std::fabs(mline.scale() - 20.0) < 1e-12
                        && !firsts.empty() && !firsts[0].empty()) {
                        sawScaled = true;
                        EXPECT_NEAR(firsts[0].back(), -35.95547762498612, 1e-9);
                    }
                    // A failed ASSERT returns from this lambda alone, so mlineCorpusEach still
                    // closes the entity and goes on with the next one.
                    ASSERT_EQ(imp->Recalculate(), Tavo::eOk);
                    ASSERT_EQ(mline.numVertices(), n);
                    for (int v = 0; v < n; ++v) {
                        EXPECT_LT((mline.axisAt(v) - axes[v]).length(), 1e-9) << v;
                        EXPECT_LT((mline.miterAt(v) - miters[v]).length(), 1e-9) << v;
                        PvVector<KtMLSegment> records;
                        imp->getParametersAt(v, records);
                        ASSERT_EQ(static_cast<size_t>(records.length()), firsts[v].size()) << v;
                        for (int k = 0; k < records.length(); ++k)
                            EXPECT_NEAR(KtMLSafeParamsArray::first(records[k].elementParams),
                                        firsts[v][k], 1e-9)
                                    << v << " " << k;
                    }
                });
                return true;
            });
    // The fixed total and the two flags guard the conditional parts: a file that failed to load,
    // or a condition that no longer matched, would otherwise let the test pass with nothing
    // compared.
    EXPECT_EQ(total, 8);
    EXPECT_TRUE(sawTs1);
    EXPECT_TRUE(sawScaled);
}
