// Surfaces with the stand-in modeler: the surface base and plane, extruded and swept surfaces,
// read from the corpus drawing, saved and read again.

#include "KtDbSurface.h"

#include "KtDb3dSolid.h"
#include "KtDbExtrudedSurface.h"
#include "KtDbExtrudedSurfaceImp.h"
#include "KtDbLine.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPoint.h"
#include "KtDbRegion.h"
#include "KtDbSurfaceImp.h"
#include "KtDbSweepOptions.h"
#include "KtDbSweptSurface.h"
#include "KtDbSweptSurfaceImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbTestHost.h"
#include "PvEntityHostedTest.h"
#include "PvEntityTestSupport.h"
#include "PvSpaModelerMgr.h"
#include "PvSurfaceTestSupport.h"
#include "PvWiresFakeModeler.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

namespace {

// The host scope is a member, so it is built before SetUp starts the runtime and is torn down only
// after the test body and its local databases are gone.
class KtDbSurfaceTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }

    PvDbTestHostScope m_host;
};

/// The AcDbSavedByObjectVersion pairs of the object's "ACAD" extended data.
int surfaceTestSavedByPairs(const KtDbObject *object)
{
    // The chain is the caller's to release, so it is walked through rb and freed from its head
    // once the count is done. The type is checked before the string is read because resval is a
    // union, and rstring means something only for a string group such as 1000.
    resbuf *chain = object->xData(L"ACAD");
    int pairs = 0;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring
            && std::wcscmp(rb->resval.rstring, L"AcDbSavedByObjectVersion") == 0)
            ++pairs;
    (void)ktutRelRb(chain);
    return pairs;
}

// Reaches the implementation object behind a facade, so a test can read stored values that the
// public methods do not give. The static_cast checks nothing: Imp must match the facade's real
// class, so callers cast the facade to its own class first.
template <typename Imp, typename Facade> const Imp *surfaceTestImp(const Facade *facade)
{
    return static_cast<const Imp *>(KtDbSystemInternals::getImpObject(facade));
}

/// What a test compares of a surface: its class, counts, body presence and, for the extruded
/// and swept kinds, their vectors, transforms, options and the records of their curves.
struct SurfaceTestSnapshot
{
    std::wstring name;
    // These are the counts stored in the implementation object, not the answers of
    // uIsolineDensity, which can differ: a new surface stores 6 and answers 0.
    int u = 0;
    int v = 0;
    bool hasBody = false;
    KtGeVector3d vector;
    KtGeMatrix3d first;
    // Filled for a swept surface only, with the matrix of its path. For the other kinds it keeps
    // its default and so compares equal.
    KtGeMatrix3d second;
    int miter = 0;
    double scale = 0.0;
    // One record for an extruded surface, two for a swept one (profile, then path), none for a
    // plane. A missing curve still takes its place as an empty record, so the positions stay
    // fixed.
    std::vector<std::vector<unsigned char>> curves;

    // Every field takes part. A field added to the struct must be added here too, or a difference
    // in it would pass unnoticed through the save and load comparisons.
    bool operator==(const SurfaceTestSnapshot &o) const
    {
        return name == o.name && u == o.u && v == o.v && hasBody == o.hasBody && vector == o.vector
               && first == o.first && second == o.second && miter == o.miter && scale == o.scale
               && curves == o.curves;
    }
};

// Turns a curve into bytes that can be compared between databases, where pointers could not be.
// The first byte is the record type and the rest is the curve's AC1018 record. A null curve gives
// an empty vector, so callers check for that before they read the first byte.
std::vector<unsigned char> surfaceTestRecord(const KtDbEntity *curve)
{
    if (!curve)
        return {};
    // The type is worked out for the same file version as the record below, because entityRecord
    // is told which type to write.
    const int type = KtDbSurfaceImp::getDwgTypeByEntity(curve, KtDb::kDwgAC1018,
                                                        KtDb::kMaintenanceReleaseCurrent, nullptr);
    std::vector<unsigned char> record = KtDbSurfaceImp::entityRecord(curve, type, KtDb::kDwgAC1018);
    // With the type in front, two curves of different types differ even if their record bytes
    // happen to match, and a test can check the type as element 0.
    record.insert(record.begin(), static_cast<unsigned char>(type));
    return record;
}

// Opens the object by its handle, copies what is compared, and closes it again, so the snapshot
// holds no pointer into the database and can outlive it.
SurfaceTestSnapshot surfaceTestSnapshot(KtDbDatabase &db, unsigned handle)
{
    SurfaceTestSnapshot snapshot;
    KtDbObject *object = surfaceTestOpen(db, handle);
    // A surface that cannot be opened gives a default snapshot with an empty name. Two drawings
    // that both lack it would therefore compare equal, which is why the tests also check names or
    // body presence and not equality alone.
    if (!object)
        return snapshot;
    snapshot.name = object->isA()->name();
    // The casts are not alternatives. An extruded or swept surface is a KtDbSurface as well, so it
    // passes through this block and then through the one for its own kind.
    if (const KtDbSurface *surface = KtDbSurface::cast(object)) {
        const auto *imp = surfaceTestImp<KtDbSurfaceImp>(surface);
        snapshot.u = imp->uIsolines();
        snapshot.v = imp->vIsolines();
        snapshot.hasBody = surface->body() != nullptr;
    }
    if (const KtDbExtrudedSurface *extruded = KtDbExtrudedSurface::cast(object)) {
        const auto *imp = surfaceTestImp<KtDbExtrudedSurfaceImp>(extruded);
        snapshot.vector = imp->sweepVector();
        snapshot.first = imp->extrudedEntityTransform();
        snapshot.miter = imp->sweepOptions().miterOption();
        snapshot.scale = imp->sweepOptions().scaleFactor();
        snapshot.curves.push_back(surfaceTestRecord(imp->sweepEntity()));
    }
    if (const KtDbSweptSurface *swept = KtDbSweptSurface::cast(object)) {
        const auto *imp = surfaceTestImp<KtDbSweptSurfaceImp>(swept);
        snapshot.first = imp->sweepEntityMatrix();
        snapshot.second = imp->pathEntityMatrix();
        snapshot.miter = imp->sweepOptions().miterOption();
        snapshot.scale = imp->sweepOptions().scaleFactor();
        snapshot.curves.push_back(surfaceTestRecord(imp->sweepEntity()));
        snapshot.curves.push_back(surfaceTestRecord(imp->pathEntity()));
    }
    (void)object->close();
    return snapshot;
}

/// The three surfaces of db.
std::vector<SurfaceTestSnapshot> surfaceTestSnapshots(KtDbDatabase &db)
{
    // The order is fixed: extruded at 0, swept at 1, plane at 2. surfaceTestCheckCorpus indexes
    // the result by these positions.
    return {surfaceTestSnapshot(db, kSurfaceTestExtruded),
            surfaceTestSnapshot(db, kSurfaceTestSwept), surfaceTestSnapshot(db, kSurfaceTestPlane)};
}

/// What the corpus drawing's surfaces hold, as the DXF file gives them.
void surfaceTestCheckCorpus(const std::vector<SurfaceTestSnapshot> &surfaces)
{
    // A failed ASSERT leaves this function at once, so the indexing below is reached only with
    // three entries. It returns from this helper alone, not from the calling test.
    ASSERT_EQ(surfaces.size(), 3u);
    const SurfaceTestSnapshot &extruded = surfaces[0];
    EXPECT_EQ(extruded.name, L"AcDbExtrudedSurface");
    EXPECT_TRUE(extruded.hasBody);
    EXPECT_EQ(extruded.u, 6);
    EXPECT_EQ(extruded.v, 6);
    EXPECT_EQ(extruded.vector, KtGeVector3d(0, 0, 200));
    EXPECT_EQ(extruded.first, KtGeMatrix3d::kIdentity);
    EXPECT_EQ(extruded.miter, 2);
    ASSERT_EQ(extruded.curves.size(), 1u);
    ASSERT_FALSE(extruded.curves[0].empty());
    // Element 0 is the type byte that surfaceTestRecord puts in front of the record, so this
    // checks what kind of curve the profile was read as.
    EXPECT_EQ(extruded.curves[0][0], 35);
    const SurfaceTestSnapshot &swept = surfaces[1];
    EXPECT_EQ(swept.name, L"AcDbSweptSurface");
    EXPECT_TRUE(swept.hasBody);
    ASSERT_EQ(swept.curves.size(), 2u);
    ASSERT_FALSE(swept.curves[0].empty());
    ASSERT_FALSE(swept.curves[1].empty());
    EXPECT_EQ(swept.curves[0][0], 77);
    EXPECT_EQ(swept.curves[1][0], 19);
    EXPECT_EQ(surfaces[2].name, L"AcDbPlaneSurface");
    EXPECT_TRUE(surfaces[2].hasBody);
}

// Takes the DXF drawing through both formats and compares each result with the first load, then
// does the same for the DWG drawing against its own first load. The DXF text is also compared
// group by group, which catches reordered or dropped groups that a snapshot would not show.
TEST_F(KtDbSurfaceTest, TheCorpusSurfacesLoadSaveAndLoadAgainEqual)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    const std::string dwg = surfaceTestCorpusFile("dwg");
    if (dxf.empty() || dwg.empty())
        GTEST_SKIP() << "no corpus drawing";
    // Ends the test here if no modeler is installed, before anything is expected of the bodies.
    ASSERT_TRUE(pvHasSpaModeler());
    SurfaceTestFolder folder;
    const std::string original = surfaceTestRead(dxf);
    KtDbDatabase loaded(false, true);
    ASSERT_EQ(loaded.dxfIn(surfaceTestWide(dxf).c_str()), Tavo::eOk);
    const std::vector<SurfaceTestSnapshot> surfaces = surfaceTestSnapshots(loaded);
    // Checked against fixed values first, so the later comparisons have a known good side and
    // cannot succeed merely because both sides are empty.
    surfaceTestCheckCorpus(surfaces);
    const std::string savedDxf = folder.file("surface.dxf");
    ASSERT_EQ(loaded.dxfOut(surfaceTestWide(savedDxf).c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    const std::string savedDwg = folder.file("surface.dwg");
    ASSERT_EQ(loaded.saveAs(surfaceTestWide(savedDwg).c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);

    // The groups of the surfaces' own subclasses go back in their order with their values; the
    // curves' records are built again from the curves, so their bits are compared on reading.
    const std::string saved = surfaceTestRead(savedDxf);
    // The plane is looked up under AcDbSurface because a plane surface writes no subclass of its
    // own. The other two are looked up under their own subclass names.
    for (const auto &[handle, subclass] :
         {std::pair<unsigned, std::string>{kSurfaceTestExtruded, "AcDbExtrudedSurface"},
          std::pair<unsigned, std::string>{kSurfaceTestSwept, "AcDbSweptSurface"},
          std::pair<unsigned, std::string>{kSurfaceTestPlane, "AcDbSurface"}}) {
        SCOPED_TRACE(subclass);
        auto before = surfaceTestSubclass(surfaceTestEntity(original, handle), subclass);
        auto after = surfaceTestSubclass(surfaceTestEntity(saved, handle), subclass);
        // Drops the 310 groups and any 90 that directly follows a 90 or 91. In the sequence 90,
        // 90, 310, 310, 91, 90, 310 this keeps the first 90 and the 91. The neighbour is looked up
        // in the full list, not in what was kept so far, and i > 0 keeps the first group from
        // looking before the start.
        const auto withoutBits = [](std::vector<std::pair<int, std::string>> &groups) {
            std::vector<std::pair<int, std::string>> kept;
            for (std::size_t i = 0; i < groups.size(); ++i)
                if (groups[i].first != 310
                    && !(groups[i].first == 90 && i > 0
                         && (groups[i - 1].first == 90 || groups[i - 1].first == 91)))
                    kept.push_back(groups[i]);
            groups = kept;
        };
        withoutBits(before);
        withoutBits(after);
        // Without this, a subclass that is missing from both files would pass as two equal empty
        // lists. The size check after it keeps the loop's indexing of after in range.
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i].first, before[i].first) << i;
            // Values are compared as numbers, so a different spelling does not count: 200 and
            // 200.0 are equal here. EXPECT_DOUBLE_EQ also allows a few units in the last place for
            // the trip through decimal text.
            EXPECT_DOUBLE_EQ(std::atof(after[i].second.c_str()),
                             std::atof(before[i].second.c_str()))
                    << i << " " << after[i].first;
        }
    }

    KtDbDatabase fromDxf(false, true);
    ASSERT_EQ(fromDxf.dxfIn(surfaceTestWide(savedDxf).c_str()), Tavo::eOk);
    // Both files came from the same loaded database, so each must give back the same snapshots,
    // whichever format carried them.
    EXPECT_TRUE(surfaceTestSnapshots(fromDxf) == surfaces);
    KtDbDatabase fromDwg(false, true);
    ASSERT_EQ(fromDwg.readDwgFile(surfaceTestWide(savedDwg).c_str()), Tavo::eOk);
    EXPECT_TRUE(surfaceTestSnapshots(fromDwg) == surfaces);

    // The corpus DWG drawing saves and reads back as it was read.
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(surfaceTestWide(dwg).c_str()), Tavo::eOk);
    // The reference is what this DWG file itself gave on the first read, not the snapshots from
    // the DXF drawing.
    const std::vector<SurfaceTestSnapshot> fromCorpusDwg = surfaceTestSnapshots(read);
    const std::string again = folder.file("again.dwg");
    ASSERT_EQ(read.saveAs(surfaceTestWide(again).c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(surfaceTestWide(again).c_str()), Tavo::eOk);
    EXPECT_TRUE(surfaceTestSnapshots(reread) == fromCorpusDwg);
    // Their bodies are binary data stored whole in the object records; each surface takes its
    // body from there.
    for (const SurfaceTestSnapshot &surface : fromCorpusDwg)
        EXPECT_TRUE(surface.hasBody) << surface.name;
}

// Loads an extruded surface whose own group section is missing. The load must still succeed, keep
// the body, and leave the sweep data at its defaults.
TEST_F(KtDbSurfaceTest, AnExtrudedSurfaceWithoutItsSubclassLoadsWithTheDefaults)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    if (dxf.empty())
        GTEST_SKIP() << "no corpus drawing";
    // The extruded surface's own subclass is cut out of the drawing's text.
    std::string text = surfaceTestRead(dxf);
    // The search is tied to one entity by its handle, so the cut cannot land in another extruded
    // surface.
    const std::size_t entity = text.find("EXTRUDEDSURFACE\r\n  5\r\n2D8");
    ASSERT_NE(entity, std::string::npos);
    const std::size_t from = text.find("100\r\nAcDbExtrudedSurface", entity);
    // The cut runs from the subclass marker up to the extended data. Both ends lie at the start of
    // a group code line, so the code and value lines that remain still pair up. If the marker was
    // not found, from is npos and this search gives npos as well, so the checks may follow both
    // searches.
    const std::size_t to = text.find("1001\r\nACAD_STEPID", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    text.erase(from, to - from);
    SurfaceTestFolder folder;
    const std::string cut = folder.file("cut.dxf");
    surfaceTestWrite(cut, text);

    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(surfaceTestWide(cut).c_str()), Tavo::eOk);
    KtDbObject *object = surfaceTestOpen(db, kSurfaceTestExtruded);
    ASSERT_NE(object, nullptr);
    const KtDbExtrudedSurface *extruded = KtDbExtrudedSurface::cast(object);
    ASSERT_NE(extruded, nullptr) << object->isA()->name();
    const auto *imp = surfaceTestImp<KtDbExtrudedSurfaceImp>(extruded);
    // The body is still there with the subclass gone, so it does not depend on the groups that
    // were cut.
    EXPECT_NE(extruded->body(), nullptr);
    EXPECT_EQ(imp->sweepEntity(), nullptr);
    EXPECT_EQ(imp->sweepVector(), KtGeVector3d(0, 0, 0));
    EXPECT_EQ(imp->extrudedEntityTransform(), KtGeMatrix3d::kIdentity);
    // The corpus drawing gives 2 here, as surfaceTestCheckCorpus expects, so a 1 shows that the
    // default is in use and not a value from the file.
    EXPECT_EQ(imp->sweepOptions().miterOption(), 1);
    EXPECT_EQ(imp->sweepOptions().scaleFactor(), 1.0);
    (void)object->close();

    // Saved again, the profile slot holds 90 0.
    const std::string saved = folder.file("saved.dxf");
    ASSERT_EQ(db.dxfOut(surfaceTestWide(saved).c_str(), 16, KtDb::kDwgAC1018), Tavo::eOk);
    const auto groups = surfaceTestSubclass(
            surfaceTestEntity(surfaceTestRead(saved), kSurfaceTestExtruded), "AcDbExtrudedSurface");
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), (std::pair<int, std::string>{90, "0"}));
    EXPECT_EQ(groups[1].first, 10);
}

// Covers a drawing that already carries the pair and one that does not. In both cases each saved
// DXF surface must hold exactly one pair, while the objects in memory keep the number they were
// loaded with, 1 or 0.
TEST_F(KtDbSurfaceTest, SavesToOlderFilesLeaveOneSavedByVersionPairAndTheDrawingAsItWas)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    if (dxf.empty())
        GTEST_SKIP() << "no corpus drawing";
    SurfaceTestFolder folder;
    // The drawing as it comes has the pair; the same drawing without it gets one in the file.
    std::string without = surfaceTestRead(dxf);
    // Searches again from the start after each erase and ends when no pair is left. The erased
    // length comes from the same text as the search, so the two literals must stay identical, or
    // neighbouring groups would be damaged.
    for (std::size_t at;
         (at = without.find("1000\r\nAcDbSavedByObjectVersion\r\n1070\r\n     0\r\n"))
         != std::string::npos;)
        without.erase(at, std::strlen("1000\r\nAcDbSavedByObjectVersion\r\n1070\r\n     0\r\n"));
    const std::string stripped = folder.file("stripped.dxf");
    surfaceTestWrite(stripped, without);

    // The second member is the number of pairs the objects must still hold in memory after the
    // saves.
    for (const auto &[source, livePairs] :
         {std::pair<std::string, int>{dxf, 1}, std::pair<std::string, int>{stripped, 0}}) {
        SCOPED_TRACE(source);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(surfaceTestWide(source).c_str()), Tavo::eOk);
        // Saving twice shows whether the first save left anything behind: a pair added to the live
        // object and not taken away again would show up as a second one in the next file.
        for (int save = 0; save < 2; ++save) {
            const std::string out = folder.file("r2000-" + std::to_string(save) + ".dxf");
            ASSERT_EQ(db.dxfOut(surfaceTestWide(out).c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
            const std::string text = surfaceTestRead(out);
            for (unsigned handle : {kSurfaceTestExtruded, kSurfaceTestSwept})
                EXPECT_EQ(surfaceTestCount(surfaceTestEntity(text, handle), 1000,
                                           "AcDbSavedByObjectVersion"),
                          1)
                        << handle << " save " << save;
            const std::string dwg = folder.file("r2000-" + std::to_string(save) + ".dwg");
            ASSERT_EQ(db.saveAs(surfaceTestWide(dwg).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
        }
        // Checked only after all four saves, two DXF and two DWG, so a change made by any of them
        // would be seen.
        for (unsigned handle : {kSurfaceTestExtruded, kSurfaceTestSwept}) {
            KtDbObject *object = surfaceTestOpen(db, handle);
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(surfaceTestSavedByPairs(object), livePairs) << handle;
            (void)object->close();
        }
        KtDbDatabase reread(false, true);
        // The file names are reused for both sources, so this must stay inside the loop, where
        // r2000-1.dwg is the last save of the current source.
        ASSERT_EQ(reread.readDwgFile(surfaceTestWide(folder.file("r2000-1.dwg")).c_str()),
                  Tavo::eOk);
        KtDbObject *object = surfaceTestOpen(reread, kSurfaceTestExtruded);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(surfaceTestSavedByPairs(object), 1);
        (void)object->close();
    }
}

// The two values test the width and the sign of the stored counts. Kept in one byte, 300 would
// come back as 44; read as an unsigned 16-bit number, -1 would come back as 65535.
TEST_F(KtDbSurfaceTest, IsolineCountsKeepTheirSignThroughDwg)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    if (dxf.empty())
        GTEST_SKIP() << "no corpus drawing";
    // The first surface of the drawing, the extruded one, gets the counts -1 and 300.
    std::string text = surfaceTestRead(dxf);
    // The text must match the drawing exactly, including the padding of the values, since find
    // compares character by character. Only the first match is replaced.
    const std::string counts = "AcDbSurface\r\n 71\r\n     6\r\n 72\r\n     6\r\n";
    const std::size_t at = text.find(counts);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, counts.size(), "AcDbSurface\r\n 71\r\n    -1\r\n 72\r\n   300\r\n");
    SurfaceTestFolder folder;
    surfaceTestWrite(folder.file("counts.dxf"), text);
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(surfaceTestWide(folder.file("counts.dxf")).c_str()), Tavo::eOk);
    ASSERT_EQ(
            db.saveAs(surfaceTestWide(folder.file("counts.dwg")).c_str(), false, KtDb::kDwgAC1018),
            Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(surfaceTestWide(folder.file("counts.dwg")).c_str()), Tavo::eOk);
    KtDbObject *object = surfaceTestOpen(reread, kSurfaceTestExtruded);
    ASSERT_NE(object, nullptr);
    const KtDbSurface *surface = KtDbSurface::cast(object);
    ASSERT_NE(surface, nullptr) << object->isA()->name();
    EXPECT_EQ(surfaceTestImp<KtDbSurfaceImp>(surface)->uIsolines(), -1);
    EXPECT_EQ(surfaceTestImp<KtDbSurfaceImp>(surface)->vIsolines(), 300);
    // The public density answers 0 although the stored count is -1, so the stored counts have to
    // be read through the implementation object.
    EXPECT_EQ(surface->uIsolineDensity(), 0);
    (void)object->close();
}

// Shows that the surface owns its body: replacing the body frees the old one, setting the same one
// again frees nothing, and destroying the surface frees the last.
TEST_F(KtDbSurfaceTest, ABodyGivenInPlaceOfAnotherFreesTheOldOne)
{
    PvWiresFakeModeler modeler;
    // The fake must be put back before it goes out of scope, or the installed pointer would
    // dangle. Only EXPECT is used from here on, because a failed ASSERT would return before the
    // old modeler is restored.
    TavoSpaModeler *old = pvInstallSpaModeler(&modeler);
    {
        // The inner block makes the surface's destructor run while the fake is still installed, so
        // the final deletion is counted by it.
        KtDbSurface surface;
        TavoSpaEntity *first = modeler.make(PvWiresFakeEntity::kBody)->handle();
        TavoSpaEntity *second = modeler.make(PvWiresFakeEntity::kBody)->handle();
        EXPECT_EQ(surface.setBody(first), Tavo::eOk);
        EXPECT_EQ(modeler.deleted, 0);
        // The same body again is kept; another one frees the first.
        EXPECT_EQ(surface.setBody(first), Tavo::eOk);
        EXPECT_EQ(modeler.deleted, 0);
        EXPECT_EQ(surface.setBody(second), Tavo::eOk);
        EXPECT_EQ(modeler.deleted, 1);
        EXPECT_EQ(surface.body(), static_cast<void *>(second));
    }
    // One deletion came from replacing the first body, the other from the surface's destructor
    // freeing the second.
    EXPECT_EQ(modeler.deleted, 2);
    (void)pvInstallSpaModeler(old);
}

TEST_F(KtDbSurfaceTest, AnR12FileLeavesTheSurfacesOutAndTheDrawingKeepsThem)
{
    const std::string dxf = surfaceTestCorpusFile("dxf");
    if (dxf.empty())
        GTEST_SKIP() << "no corpus drawing";
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(surfaceTestWide(dxf).c_str()), Tavo::eOk);
    SurfaceTestFolder folder;
    const std::string r12 = folder.file("r12.dxf");
    ASSERT_EQ(db.dxfOut(surfaceTestWide(r12).c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    const std::string text = surfaceTestRead(r12);
    // One search covers every kind, because names such as EXTRUDEDSURFACE contain the word. It is
    // case sensitive, so subclass names such as AcDbSurface would not match.
    EXPECT_EQ(text.find("SURFACE"), std::string::npos);
    for (unsigned handle : {kSurfaceTestExtruded, kSurfaceTestSwept, kSurfaceTestPlane}) {
        KtDbObject *object = surfaceTestOpen(db, handle);
        ASSERT_NE(object, nullptr) << handle;
        // The surfaces are left out of the file only. In the database they must remain, not erased
        // and still of their own class.
        EXPECT_FALSE(object->isErased());
        EXPECT_NE(KtDbSurface::cast(object), nullptr);
        (void)object->close();
    }
}

TEST_F(KtDbSurfaceTest, MakingASurfaceFromAnEntityAnswersByKind)
{
    // A non-null marker that is never dereferenced. Finding null afterwards proves that createFrom
    // wrote the output itself, even when it fails.
    KtDbSurface *surface = reinterpret_cast<KtDbSurface *>(1);
    EXPECT_EQ(KtDbSurface::createFrom(nullptr, surface), Tavo::eInvalidInput);
    EXPECT_EQ(surface, nullptr);

    // The two lines differ only in thickness, and that alone decides the answer: 2.0 gives
    // eNotImplementedYet, while the flat line gives eOk. For the point, a thickness of 3.0 changes
    // nothing.
    KtDbLine thick(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    (void)thick.setThickness(2.0);
    KtDbLine flat(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbPoint point(KtGePoint3d(1, 1, 1));
    (void)point.setThickness(3.0);
    KtDbRegion region;
    KtDb3dSolid solid;

    const struct
    {
        const KtDbEntity *entity;
        Tavo::ErrorStatus status;
    } cases[] = {{&thick, Tavo::eNotImplementedYet},
                 {&flat, Tavo::eOk},
                 {&point, Tavo::eOk},
                 {&region, Tavo::eNotImplementedYet},
                 {&solid, Tavo::eNotImplementedYet}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.entity->isA()->name());
        surface = reinterpret_cast<KtDbSurface *>(1);
        EXPECT_EQ(KtDbSurface::createFrom(c.entity, surface), c.status);
        // The output is null for every case, including those that answer eOk, so a caller cannot
        // take eOk to mean that a surface was made.
        EXPECT_EQ(surface, nullptr);
    }
}

TEST_F(KtDbSurfaceTest, TheSurfaceOperationsThatWouldMakeOrEditAnswerNotImplemented)
{
    KtDbSurface surface;
    EXPECT_EQ(surface.uIsolineDensity(), 0);
    EXPECT_EQ(surface.setUIsolineDensity(4), Tavo::eNotImplementedYet);
    EXPECT_EQ(surface.setVIsolineDensity(4), Tavo::eNotImplementedYet);
    const auto *imp = surfaceTestImp<KtDbSurfaceImp>(&surface);
    // Still 6 and not 4: a setter that answers eNotImplementedYet must leave the stored count
    // alone.
    EXPECT_EQ(imp->uIsolines(), 6);
    EXPECT_EQ(imp->vIsolines(), 6);
    EXPECT_EQ(imp->getIsoLnsType(), 16);
    EXPECT_EQ(imp->numOfIsolines()[1], 6);
    GUID id{};
    EXPECT_EQ(surface.getClassID(&id), Tavo::eNotImplementedYet);
    KtArray<KtDbEntity *> regions;
    EXPECT_EQ(surface.convertToRegion(regions), Tavo::eNotImplementedYet);
    KtDb3dSolid *solid = nullptr;
    EXPECT_EQ(surface.thicken(1.0, false, solid), Tavo::eNotImplementedYet);
    // Starts at -1 so that the 0 checked below must have been written by getArea, which answers
    // eOk for a surface without a body.
    double area = -1.0;
    EXPECT_EQ(surface.getArea(area), Tavo::eOk);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(surface.body(), nullptr);

    KtDbPlaneSurface plane;
    // A null region gets the same not implemented answer, unlike createFrom, which reports a null
    // entity as eInvalidInput.
    EXPECT_EQ(plane.createFromRegion(nullptr), Tavo::eNotImplementedYet);
    EXPECT_FALSE(plane.isDependent());
    KtDbExtrudedSurface extruded;
    KtDbSweepOptions options;
    EXPECT_EQ(extruded.createExtrudedSurface(nullptr, KtGeVector3d(0, 0, 1), options),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(extruded.setSweepVec(KtGeVector3d(0, 0, 1)), Tavo::eNotImplementedYet);
    EXPECT_EQ(extruded.setHeight(2.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(extruded.setSweepOptions(options), Tavo::eNotImplementedYet);
    KtDbSweptSurface swept;
    EXPECT_EQ(swept.createSweptSurface(nullptr, nullptr, options), Tavo::eNotImplementedYet);
    double length = 0.0;
    EXPECT_EQ(swept.getPathLength(length), Tavo::eNotImplementedYet);
    EXPECT_EQ(swept.getPathEntity(), nullptr);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    EXPECT_EQ(swept.getGripPoints(grips, modes, ids), Tavo::eNotImplementedYet);
}

} // namespace

namespace {

// Works in the drawing that the base class provides, so these tests need no corpus drawing.
class KtDbNewSurfaceTest : public PvEntityHostedTest
{};

TEST_F(KtDbNewSurfaceTest, NewSurfacesFileTheirDefaultsAndReadBackWithoutCurves)
{
    const KtDbObjectId extrudedId = appendToModelSpace(new KtDbExtrudedSurface);
    const KtDbObjectId sweptId = appendToModelSpace(new KtDbSweptSurface);
    const KtDbObjectId planeId = appendToModelSpace(new KtDbPlaneSurface);
    SurfaceTestFolder folder;
    // A 2013 file keeps bodies apart from the entities, so bodiless surfaces write whole.
    const std::string saved = folder.file("new.dxf");
    ASSERT_EQ(db->dxfOut(surfaceTestWide(saved).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
    const std::string text = surfaceTestRead(saved);
    // Handles are hexadecimal text, so the parse must use base 16: 2D8 becomes 728. The buffer has
    // room for sixteen digits and the terminator.
    const auto handleOf = [](const KtDbObjectId &id) {
        wchar_t buffer[17];
        id.handle().getIntoAsciiBuffer(buffer);
        return static_cast<unsigned>(std::wcstoul(buffer, nullptr, 16));
    };
    for (const KtDbObjectId &id : {extrudedId, sweptId, planeId}) {
        const auto entity = surfaceTestEntity(text, handleOf(id));
        ASSERT_FALSE(entity.empty());
        EXPECT_EQ(surfaceTestSubclass(entity, "AcDbSurface"),
                  (std::vector<std::pair<int, std::string>>{{71, "6"}, {72, "6"}}));
    }
    const auto extruded = surfaceTestSubclass(surfaceTestEntity(text, handleOf(extrudedId)),
                                              "AcDbExtrudedSurface");
    // 90, the vector's 10/20/30, sixteen 40, 42 to 49, sixteen 46 and 47, eight flags and
    // alignments, and the twist reference's 11/21/31.
    ASSERT_EQ(extruded.size(), 1u + 3 + 16 + 6 + 32 + 8 + 3);
    EXPECT_EQ(extruded[0], (std::pair<int, std::string>{90, "0"}));
    EXPECT_EQ(extruded[1].first, 10);
    EXPECT_EQ(extruded[4].first, 40);
    // The first element of the transform, which is 1 because a new surface starts with the
    // identity.
    EXPECT_EQ(std::atof(extruded[4].second.c_str()), 1.0);
    EXPECT_EQ(extruded[20].first, 42);
    EXPECT_EQ(extruded[24].first, 48);
    EXPECT_EQ(std::atof(extruded[24].second.c_str()), 1.0);
    EXPECT_EQ(extruded[extruded.size() - 3].first, 11);
    const auto swept =
            surfaceTestSubclass(surfaceTestEntity(text, handleOf(sweptId)), "AcDbSweptSurface");
    ASSERT_GE(swept.size(), 34u);
    EXPECT_EQ(swept[0], (std::pair<int, std::string>{90, "0"}));
    EXPECT_EQ(swept[1], (std::pair<int, std::string>{91, "0"}));
    EXPECT_EQ(swept[2].first, 40);
    // The sixteen 40 groups take indices 2 to 17, so the second matrix begins at 18.
    EXPECT_EQ(swept[18].first, 41);
    EXPECT_EQ(swept[34].first, 42);
    // A plane surface has no subclass of its own.
    EXPECT_TRUE(surfaceTestSubclass(surfaceTestEntity(text, handleOf(planeId)), "AcDbPlaneSurface")
                        .empty());

    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(surfaceTestWide(saved).c_str()), Tavo::eOk);
    // Handles survive the save and load, so the handle of the object in the first database finds
    // its copy in the second.
    KtDbObject *object = surfaceTestOpen(reread, handleOf(sweptId));
    ASSERT_NE(object, nullptr);
    const KtDbSweptSurface *back = KtDbSweptSurface::cast(object);
    ASSERT_NE(back, nullptr) << object->isA()->name();
    // The 91 0 written for an absent path must read back as no curve at all, not as an empty one.
    EXPECT_EQ(surfaceTestImp<KtDbSweptSurfaceImp>(back)->pathEntity(), nullptr);
    EXPECT_EQ(surfaceTestImp<KtDbSweptSurfaceImp>(back)->uIsolines(), 6);
    (void)object->close();
}

} // namespace
