// The stand-in modeler module as the database loads it: bodies are the modeler data read,
// written back byte for byte; the hidden-line builders keep their edges' points.

#include "KtCmEntityColor.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvCrtShims.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr double kStandInTestPi = 3.141592653589793;

/// A memory filer that says it is a file filer, as the filer of a DWG object record does.
class StandInFileFiler : public PvDbMemoryTestFiler
{
public:
    // The file filer type is what makes the modeler use coded chunks; with the base class the same
    // calls write the plain form with one length.
    int filerType() const override { return KtDb::kFileFiler; }
};

// Entities passed to keep are deleted in TearDown while the modeler is at hand; files named by
// tempFile are removed in the destructor, which runs after it.
class PvSpaStandIn : public ::testing::Test
{
protected:
    // The modeler is the shared manager's. If it is missing, the ASSERT keeps the test body from
    // running.
    void SetUp() override
    {
        m_modeler = getSpaModelerMgr()->getTavoSpaModeler();
        ASSERT_NE(m_modeler, nullptr);
    }

    void TearDown() override
    {
        for (int i = 0; i < m_made.length(); ++i)
            m_modeler->deleteEntity(m_made[i]);
    }

    /// Keeps entity until the end of the test.
    TavoSpaEntity *keep(TavoSpaEntity *entity)
    {
        // Null is passed through and not recorded, so the results of a refused builder call can be
        // handed in without a check.
        if (entity)
            m_made.append(entity);
        return entity;
    }

    TavoSpaBody *bodyOf(const std::string &bytes)
    {
        PvFlatMemBuf stream;
        stream.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        stream.rewind();
        TavoSpaEntityList list;
        EXPECT_EQ(m_modeler->restoreEntitiesFromStream(list, nullptr, &stream, true), Tavo::eOk);
        EXPECT_EQ(list.length(), 1);
        return list.isEmpty() ? nullptr : keep(list[0]);
    }

    /// The bytes a body writes to a file.
    std::string bytesOf(TavoSpaBody *body)
    {
        // The file is written anew on each call and read back at once, so one name serves for all
        // bodies. Saving with the text flag off works for text and binary data alike.
        const std::string path = tempFile("standin-bytes");
        TavoSpaEntityList list;
        list.append(body);
        EXPECT_EQ(m_modeler->saveEntitiesToFile(list, pvUtf8ToWide(path.c_str()).c_str(), false),
                  Tavo::eOk);
        // Binary mode keeps line ends and zero bytes as they are, which the byte-for-byte
        // comparisons depend on.
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }

    std::string tempFile(const char *name)
    {
        // Just records the name; nothing is created. Removing a file that was never written does
        // no harm, as the result of remove is ignored.
        std::string path = ::testing::TempDir() + name;
        m_files.push_back(path);
        return path;
    }

    ~PvSpaStandIn() override
    {
        for (const std::string &path : m_files)
            std::remove(path.c_str());
    }

    TavoSpaModeler *m_modeler = nullptr;
    TavoSpaEntityList m_made;
    std::vector<std::string> m_files;
};

// A SAT text body as the R2000 torus of the corpus starts, trailing blank included.
const std::string kStandInSat = "400 0 1 0 \n16 Test modeler 1.0 19 ASM 221.0.0.1405 NT 24 Mon "
                                "Jan 01 00:00:00 2000 \n25.4 9.9999999999999995e-07 1e-10 \n"
                                "body $-1 -1 $-1 $1 $-1 $2 #\nEnd-of-ACIS-data \n";

// A header of 15 + 4 bytes, then the values 0 to 255 once each, 275 bytes in all. That includes
// zero, tab and 127, so a path that treats a byte specially shows up.
std::string standInBinary()
{
    std::string bytes = "ACIS BinaryFile";
    const unsigned char version[4] = {0x28, 0x55, 0x00, 0x00}; // 21800
    bytes.append(reinterpret_cast<const char *>(version), 4);
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

} // namespace

TEST_F(PvSpaStandIn, TextDataGoesThroughFilesUnchanged)
{
    const std::string in = tempFile("standin-in.sat");
    const std::string out = tempFile("standin-out.sat");
    {
        // The inner block closes the stream, so the text is on disk before the modeler opens the
        // file.
        std::ofstream file(in, std::ios::binary);
        file << kStandInSat;
    }
    TavoSpaEntityList list;
    ASSERT_EQ(m_modeler->restoreEntitiesFromFile(list, pvUtf8ToWide(in.c_str()).c_str(), true),
              Tavo::eOk);
    ASSERT_EQ(list.length(), 1);
    keep(list[0]);
    EXPECT_TRUE(m_modeler->isBody(list[0]));
    EXPECT_TRUE(m_modeler->isSolidBody(list[0]));
    EXPECT_FALSE(m_modeler->isEmptyBody(list[0]));

    // The save version is recorded, the data never converted: a 400 body stays 400.
    m_modeler->setSaveVersion(70);
    ASSERT_EQ(m_modeler->saveEntitiesToFile(list, pvUtf8ToWide(out.c_str()).c_str(), true),
              Tavo::eOk);
    std::ifstream file(out, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function instead of a string.
    const std::string written((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, kStandInSat);

    // A missing file restores nothing.
    TavoSpaEntityList none;
    // tempFile gives a name without creating the file, so the path leads nowhere.
    EXPECT_EQ(m_modeler->restoreEntitiesFromFile(
                      none, pvUtf8ToWide(tempFile("standin-none.sat").c_str()).c_str(), true),
              Tavo::eCannotRestoreFromAcisFile);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(PvSpaStandIn, BinaryDataIsNeverWrittenAsText)
{
    const std::string sab = standInBinary();
    TavoSpaBody *body = bodyOf(sab);
    ASSERT_NE(body, nullptr);
    TavoSpaEntityList list;
    list.append(body);
    const std::string out = tempFile("standin-out.sab");
    // The last argument asks for text. Binary data is refused instead of converted, and the same
    // list then saves to the same path as binary.
    EXPECT_EQ(m_modeler->saveEntitiesToFile(list, pvUtf8ToWide(out.c_str()).c_str(), true),
              Tavo::eNotApplicable);
    ASSERT_EQ(m_modeler->saveEntitiesToFile(list, pvUtf8ToWide(out.c_str()).c_str(), false),
              Tavo::eOk);
    std::ifstream file(out, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()),
              sab);
    // Every byte value survives a copy.
    TavoSpaEntity *copy = nullptr;
    // The copy is an entity of its own with its own entry for TearDown.
    ASSERT_EQ(m_modeler->copyEntity(body, copy), Tavo::eOk);
    EXPECT_EQ(bytesOf(keep(copy)), sab);
}

TEST_F(PvSpaStandIn, FilerFormsReadBack)
{
    // The text and the binary body take the same path. The binary one holds a tab and 127, which
    // the plain filer form carries and the coded chunks do not.
    for (const std::string &data : {kStandInSat, standInBinary()}) {
        TavoSpaBody *body = keep(bodyOf(data));
        ASSERT_NE(body, nullptr);
        TavoSpaEntityList list;
        list.append(body);

        PvDbMemoryTestFiler filer;
        ASSERT_EQ(m_modeler->saveEntitiesToFiler(list, &filer, 0, 0), Tavo::eOk);
        filer.rewindForRead();
        TavoSpaEntityList back;
        // The stream argument is null, so the data has to come from the filer.
        ASSERT_EQ(m_modeler->restoreEntitiesFromStream(back, &filer, nullptr, false), Tavo::eOk);
        ASSERT_EQ(back.length(), 1);
        keep(back[0]);
        EXPECT_EQ(bytesOf(back[0]), data);
    }
}

TEST_F(PvSpaStandIn, ObjectRecordsHoldCodedChunks)
{
    TavoSpaBody *body = bodyOf("abc");
    TavoSpaEntityList list;
    list.append(body);
    StandInFileFiler filer;
    ASSERT_EQ(m_modeler->saveEntitiesToFiler(list, &filer, 0, 0), Tavo::eOk);
    // Length 3, "abc" coded, length 0.
    StandInFileFiler expected;
    expected.writeInt32(3);
    // Each character is stored as 159 minus its code: a is 97 and gives 62, b gives 61, c gives
    // 60.
    const unsigned char coded[] = {62, 61, 60};
    expected.writeBytes(coded, 3);
    expected.writeInt32(0);
    // The record is compared with one built by hand, so an error that writing and reading share
    // would still be noticed.
    EXPECT_EQ(filer.bytes(), expected.bytes());
    filer.rewindForRead();
    TavoSpaEntityList back;
    ASSERT_EQ(m_modeler->restoreEntitiesFromStream(back, &filer, nullptr, false), Tavo::eOk);
    ASSERT_EQ(back.length(), 1);
    keep(back[0]);
    EXPECT_EQ(bytesOf(back[0]), "abc");

    // Binary data holding a tab or 127, which the coding cannot carry, is refused before
    // anything is written; the database's writer of object records then writes an empty block.
    const std::string sab = standInBinary();
    TavoSpaEntityList binary;
    binary.append(bodyOf(sab));
    StandInFileFiler record;
    // The refusal has to come before the first write: a half-written chunk would shift whatever
    // follows in the record.
    EXPECT_EQ(m_modeler->saveEntitiesToFiler(binary, &record, 0, 0), Tavo::eNotApplicable);
    EXPECT_TRUE(record.bytes().empty());

    StandInFileFiler block;
    // Here the refusal is not passed on: the writer reports success and leaves a block that reads
    // back as no body.
    ASSERT_EQ(ktdbAcisSaveEntityToDwgFiler(&block, binary[0]), Tavo::eOk);
    block.rewindForRead();
    // The pointer starts with another body, so the null checked below must come from reading the
    // empty block. That body is still recorded for TearDown and is not lost.
    TavoSpaEntity *read = bodyOf("left over");
    EXPECT_EQ(ktdbAcisRestoreEntityFromDwgFiler(read, &block), Tavo::eOk);
    EXPECT_EQ(read, nullptr);
    // The refused save left the body's own data as it was.
    EXPECT_EQ(bytesOf(binary[0]), sab);
}

TEST_F(PvSpaStandIn, DamagedLengthsReadNothing)
{
    struct Case
    {
        const char *name;
        // Chooses the form the number is read as: the length of a coded chunk, or the one length
        // of the plain form.
        bool fileFiler;
        int length;
    };

    const Case cases[] = {
            {"length beyond the data", false, 1000000000},
            {"negative length", false, -5},
            {"chunk beyond the data", true, 1000000000},
            {"negative chunk", true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PvDbMemoryTestFiler> filer(c.fileFiler ? new StandInFileFiler
                                                               : new PvDbMemoryTestFiler);
        filer->writeInt32(c.length);
        // Six bytes follow whatever the length claims. A negative length needs a check of its own:
        // taken as unsigned 32-bit, -5 would be 4294967291.
        filer->writeBytes("abcdef", 6);
        filer->rewindForRead();
        TavoSpaEntityList list;
        // Any error will do, but the list must stay empty: no partly read body may come out.
        EXPECT_NE(m_modeler->restoreEntitiesFromStream(list, filer.get(), nullptr, false),
                  Tavo::eOk);
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST_F(PvSpaStandIn, ReadDataHasNoGeometry)
{
    TavoSpaBody *body = bodyOf(kStandInSat);
    ASSERT_NE(body, nullptr);
    TavoSpaEntity *copy = nullptr;
    ASSERT_EQ(m_modeler->copyEntity(body, copy), Tavo::eOk);
    keep(copy);
    // The copy must be a separate entity, since both are deleted on their own later.
    EXPECT_NE(copy, body);
    EXPECT_EQ(bytesOf(copy), kStandInSat);

    EXPECT_DOUBLE_EQ(m_modeler->getDistanceTolerance(), 1e-6);
    EXPECT_EQ(m_modeler->transformBody(body, KtGeMatrix3d::scaling(2.0)),
              Tavo::eGeneralModelingFailure);
    // A refused transform must not have touched the data.
    EXPECT_EQ(bytesOf(body), kStandInSat);
    KtGeExtents3d extents;
    EXPECT_EQ(m_modeler->getExtents(body, extents), Tavo::eGeneralModelingFailure);

    TavoSpaEntityList edges;
    // Asking for parts succeeds with an empty list, as a body without known edges is no error.
    // Questions that need a computed answer, such as extents or area, fail instead.
    EXPECT_EQ(m_modeler->getFaceEdgeList(body, edges), Tavo::eOk);
    EXPECT_EQ(m_modeler->getWireEdgeList(body, edges), Tavo::eOk);
    EXPECT_EQ(m_modeler->getFaceList(body, edges, 0), Tavo::eOk);
    EXPECT_EQ(m_modeler->getEdgeList(body, edges, 0), Tavo::eOk);
    EXPECT_EQ(m_modeler->getVertexList(body, edges, 0), Tavo::eOk);
    EXPECT_TRUE(edges.isEmpty());
    std::vector<KtGePoint3d> grips;
    EXPECT_EQ(m_modeler->getGripPoints(body, grips), Tavo::eOk);
    EXPECT_TRUE(grips.empty());
    EXPECT_EQ(m_modeler->getFirstLump(body), nullptr);
    int u = 0, v = 0;
    EXPECT_FALSE(m_modeler->getFaceIsolineCounts(nullptr, 4, u, v));

    TavoSpaBody *made = nullptr;
    EXPECT_EQ(m_modeler->createBox(1, 1, 1, made), Tavo::eGeneralModelingFailure);
    // A builder that refuses leaves the out pointer null, so there is nothing to free.
    EXPECT_EQ(made, nullptr);
    // booleanOperation takes its first body by a pointer it can change, so a second variable is
    // passed and copy keeps its value.
    TavoSpaBody *other = copy;
    EXPECT_EQ(m_modeler->booleanOperation(other, body, 0), Tavo::eGeneralModelingFailure);
    double area = 0;
    EXPECT_EQ(m_modeler->getArea(body, area), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(m_modeler->sliceBody(body, KtGePoint3d(), KtGeVector3d::kZAxis),
              Tavo::eGeneralModelingFailure);
}

TEST_F(PvSpaStandIn, CurveBuildersGiveEdgesAndClosedOnesRegions)
{
    struct Case
    {
        const char *name;
        double radius;
        double sweep;
        int kind;
        // The number the builder returns: 2 when it makes both an edge and a region, 1 for an edge
        // alone, 0 when it refuses.
        int bodies;
        bool region;
    };

    // Kind 0 asks for an edge, kind 2 for an edge and a region. The half arc with kind 2 gives 0,
    // not 1: when the region cannot be made, the edge is not handed out either.
    const Case cases[] = {
            {"full circle, edge and region", 5, 2 * kStandInTestPi, 2, 2, true},
            {"full circle, edge", 5, 2 * kStandInTestPi, 0, 1, false},
            {"half arc, edge", 5, kStandInTestPi, 0, 1, false},
            {"half arc cannot bound a region", 5, kStandInTestPi, 2, 0, false},
            {"no radius", 0, 2 * kStandInTestPi, 2, 0, false},
            {"unknown kind", 5, kStandInTestPi, 7, 0, false},
    };
    const KtCmEntityColor color(0xC2000000u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Centre (1, 2, 3) with the X axis as reference, so at angle 0 and radius 5 the curve
        // starts at (6, 2, 3).
        const KtGeCircArc3d arc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                c.radius, 0.0, c.sweep);
        TavoSpaBody *edge = nullptr;
        TavoSpaBody *region = nullptr;
        ASSERT_EQ(m_modeler->createCircleArcEdgeOrRegion(arc, color, c.kind, edge, region),
                  c.bodies);
        // Both may be null in the refused cases, which keep accepts.
        keep(edge);
        keep(region);
        EXPECT_EQ(edge != nullptr, c.bodies > 0);
        EXPECT_EQ(region != nullptr, c.region);
        // The refused cases end here; the rest needs an edge.
        if (!edge)
            continue;
        EXPECT_FALSE(m_modeler->isRegion(edge));
        TavoSpaEntityList wires;
        ASSERT_EQ(m_modeler->getWireEdgeList(edge, wires), Tavo::eOk);
        ASSERT_EQ(wires.length(), 1);
        std::vector<KtGePoint3d> points;
        ASSERT_EQ(m_modeler->getEdgePoints(wires[0], 0, 0, 0, points), Tavo::eOk);
        ASSERT_GE(points.size(), 2u);
        EXPECT_TRUE(points.front().isEqualTo(KtGePoint3d(1 + c.radius, 2, 3)));
        // The points lie on the circle itself, so their distance from the centre is the radius up
        // to rounding.
        for (const KtGePoint3d &p : points)
            EXPECT_NEAR(p.distanceTo(KtGePoint3d(1, 2, 3)), c.radius, 1e-9);
        KtCmEntityColor got;
        EXPECT_TRUE(m_modeler->getColor(edge, got));
        // The colour given to the builder is stored with the body and comes back the same.
        EXPECT_EQ(got.color(), color.color());
        if (region) {
            EXPECT_TRUE(m_modeler->isRegion(region));
            TavoSpaEntityList boundary;
            // A region gives its boundary through the face edges, while the plain edge above came
            // through the wire edges.
            ASSERT_EQ(m_modeler->getFaceEdgeList(region, boundary), Tavo::eOk);
            ASSERT_EQ(boundary.length(), 1);
            std::vector<KtGePoint3d> closed;
            ASSERT_EQ(m_modeler->getEdgePoints(boundary[0], 0, 0, 0, closed), Tavo::eOk);
            // The region's boundary uses the very points of the edge, compared without a
            // tolerance.
            EXPECT_EQ(closed, points);
            EXPECT_EQ(closed.front(), closed.back()); // exactly closed
            EXPECT_TRUE(m_modeler->isClosedEdge(boundary[0]));
        }
    }

    // Radii 4 along X and 1 along Y over a quarter turn: angle 0 gives (4, 0, 0), pi/2 gives (0,
    // 1, 0). In doubles 4 * cos(pi/2) is not exactly 0, so an exact comparison would not do for
    // the end point.
    const KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                 4, 1, 0, kStandInTestPi / 2);
    TavoSpaBody *edge = nullptr;
    TavoSpaBody *region = nullptr;
    ASSERT_EQ(m_modeler->createEllipseEdgeOrRegion(ellipse, KtCmEntityColor(), 0, edge, region), 1);
    keep(edge);
    KtGePoint3d start, end;
    ASSERT_EQ(m_modeler->getEdgeEndPoints(edge, start, end), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(0, 1, 0)));
}

TEST_F(PvSpaStandIn, PolylineBuilderAndTransforms)
{
    // Four corners without a repeat of the first; closing the outline is left to the builder.
    const KtGePoint3d square[] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                  KtGePoint3d(0, 1, 0)};
    TavoSpaEntityList edges, regions;
    // Kind 1 asks for a region alone: it goes into regions, and edges gets nothing.
    EXPECT_EQ(m_modeler->createPolylineEdgeOrRegion(4, square, KtCmEntityColor(), 1, edges, regions,
                                                    false),
              1);
    EXPECT_EQ(m_modeler->createPolylineEdgeOrRegion(2, square, KtCmEntityColor(), 0, edges, regions,
                                                    true),
              1);
    // Two points enclose no area, so no region is made.
    EXPECT_EQ(m_modeler->createPolylineEdgeOrRegion(2, square, KtCmEntityColor(), 1, edges, regions,
                                                    false),
              0);
    // A null point array gives 0, even with a count of 4.
    EXPECT_EQ(m_modeler->createPolylineEdgeOrRegion(4, nullptr, KtCmEntityColor(), 0, edges,
                                                    regions, false),
              0);
    // Four calls shared these lists, and one edge and one region came out: the refused calls added
    // nothing.
    ASSERT_EQ(edges.length(), 1);
    ASSERT_EQ(regions.length(), 1);
    keep(edges[0]);
    keep(regions[0]);
    EXPECT_TRUE(m_modeler->isLinearEdge(edges[0]));

    std::vector<KtGePoint3d> boundary;
    ASSERT_EQ(m_modeler->getEdgePoints(regions[0], 0, 0, 0, boundary), Tavo::eOk);
    // Four corners and the first one again make five points.
    ASSERT_EQ(boundary.size(), 5u);
    EXPECT_EQ(boundary.front(), boundary.back());

    // Bodies made by the builders have points and can be moved, unlike bodies read from data,
    // whose transform is refused.
    ASSERT_EQ(
            m_modeler->transformBody(regions[0], KtGeMatrix3d::translation(KtGeVector3d(0, 0, 2))),
            Tavo::eOk);
    KtGeExtents3d extents;
    ASSERT_EQ(m_modeler->getExtents(regions[0], extents), Tavo::eOk);
    // Moving the square by 2 along Z takes its corners from z = 0 to z = 2, so both extents lie at
    // that height and x and y still run from 0 to 1.
    EXPECT_TRUE(extents.minPoint().isEqualTo(KtGePoint3d(0, 0, 2)));
    EXPECT_TRUE(extents.maxPoint().isEqualTo(KtGePoint3d(1, 1, 2)));
}

TEST_F(PvSpaStandIn, DataStorageRecordsHoldTheDataItself)
{
    // The entity runtime has to be up before a database is made.
    pvEntityStartRuntime();
    KtDbDatabase db(false, true);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    const KtDbHandle handle(0x9C);
    TavoSpaBody *body = bodyOf(kStandInSat);
    // Files the body's data in the database under the handle; the checks below find it again by
    // that same handle.
    ASSERT_EQ(write3dDsdataToDatabase(KtDb::kDwgAC1027, &db, handle, body), Tavo::eOk);
    const KtArray<PvStreamBuf *> records = imp->getDsRecords(handle);
    // An ASSERT, because the next line takes the first record.
    ASSERT_EQ(records.length(), 1);
    PvStreamBuf *record = records[0];
    // The record's position is not assumed: reading starts from the first byte.
    record->rewind();
    std::string held(static_cast<std::size_t>(record->length()), '\0');
    record->readBytes(&held[0], static_cast<std::uint32_t>(held.size()));
    // The record is the modeler text and nothing else: no length in front and no coding, unlike
    // the chunks of object records.
    EXPECT_EQ(held, kStandInSat);
    // Reading moved the record to its end; it goes back so that the extraction below finds the
    // data from its start.
    record->rewind();

    TavoSpaEntity *read = nullptr;
    // The reader takes the extracted stream directly, without a filer, and must give a body with
    // the same bytes.
    ASSERT_EQ(pvSpaReadEntFromDsStreamBuf(read, imp->extractDsAcisData(handle)), Tavo::eOk);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(bytesOf(keep(read)), kStandInSat);
}
