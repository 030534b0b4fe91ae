// The sweep options and the records in which surfaces file the curves they were made from.

#include "KtDb3dSolid.h"
#include "KtDbArc.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfBagOutFiler.h"
#include "KtDbEllipse.h"
#include "KtDbHelix.h"
#include "KtDbImpSweepOptions.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbRegion.h"
#include "KtDbSurfaceImp.h"
#include "KtDbSweepOptions.h"
#include "KtGePoint2d.h"
#include "PvDwgSurfaceStream.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The release call frees the linked items as a whole, so owning the head is enough. A unique_ptr
// does not call its deleter for null, and an empty chain needs no special case.
struct RecordTestChainDeleter
{
    void operator()(resbuf *chain) const { (void)ktutRelRb(chain); }
};

using RecordTestChain = std::unique_ptr<resbuf, RecordTestChainDeleter>;

/// One group of a chain: its code and the value as a number (the first of a point's three).
struct RecordTestGroup
{
    int code;
    // Whole numbers of 16 or 32 bits fit a double exactly, so the tests can compare without a
    // tolerance.
    double value;
};

// resval is a union, so the group code decides which member may be read. Codes outside the three
// ranges, such as 70 or 290, are taken as short integers. Text and binary groups hold no such
// number and must not be passed in.
double recordTestNumber(const resbuf &rb)
{
    const int code = rb.restype;
    if (code >= 10 && code <= 18)
        return rb.resval.rpoint[0];
    if (code >= 38 && code <= 59)
        return rb.resval.rreal;
    if (code >= 90 && code <= 99)
        return rb.resval.rlong;
    return rb.resval.rint;
}

std::vector<RecordTestGroup> recordTestGroups(const resbuf *chain)
{
    std::vector<RecordTestGroup> groups;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        groups.push_back({rb->restype, recordTestNumber(*rb)});
    return groups;
}

// The counterpart of recordTestNumber for reals and integers; it has no branch for points, so
// codes 10 to 18 cannot be built with it. The caller owns the new item.
resbuf *recordTestItem(short code, double value)
{
    resbuf *rb = ktutNewRb(code);
    if (code >= 38 && code <= 59)
        rb->resval.rreal = value;
    else if (code >= 90 && code <= 99)
        rb->resval.rlong = static_cast<int>(value);
    else
        rb->resval.rint = static_cast<short>(value);
    return rb;
}

RecordTestChain recordTestChainOf(const std::vector<RecordTestGroup> &groups)
{
    // The first item becomes the head and later ones are hung on the tail. With no groups both
    // stay null and the returned chain is empty.
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (const RecordTestGroup &group : groups) {
        resbuf *rb = recordTestItem(static_cast<short>(group.code), group.value);
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return RecordTestChain(head);
}

/// Writes with write, then reads with read, both at version.
template <typename Write, typename Read>
void recordTestDwgRoundTrip(KtDb::KtDbDwgVersion version, Write write, Read read)
{
    // Both streams share this buffer, and the writer is closed before the rewind so that its
    // output is complete when the reader opens it. The two callbacks have to handle the same
    // values in the same order.
    PvFlatMemBuf buffer;
    PvDwgSurfaceStream out;
    out.setVersion(version);
    out.openW(&buffer);
    write(out);
    out.close();
    buffer.rewind();
    PvDwgSurfaceStream in;
    in.setVersion(version);
    in.openR(&buffer);
    read(in);
}

class KtDbSurfaceRecordTest : public ::testing::Test
{
protected:
    // Runs before each test, so starting the runtime has to be harmless when it is already
    // running.
    void SetUp() override { pvEntityStartRuntime(); }
};

TEST_F(KtDbSurfaceRecordTest, DefaultSweepOptionsWriteTheirGroupsInOrder)
{
    KtDbSweepOptions options;
    KtDbDxfBagOutFiler filer;
    ASSERT_EQ(options.impObject()->dxfOutFields(&filer), Tavo::eOk);
    // Takes over the chain from the filer and frees it at the end of the test.
    RecordTestChain chain(filer.getRbChain());
    std::vector<RecordTestGroup> expected = {{42, 0}, {43, 0}, {44, 0}, {45, 0}, {48, 1}, {49, 0}};
    // Two matrices of 16 elements, both identity: positions 0, 5, 10 and 15 lie on the diagonal.
    // With the 6 groups before and the 9 after them that makes 47 groups.
    for (int code : {46, 47})
        for (int at = 0; at < 16; ++at)
            expected.push_back({code, at % 5 == 0 ? 1.0 : 0.0});
    for (RecordTestGroup group : std::vector<RecordTestGroup>{{290, 0},
                                                              {70, 0},
                                                              {71, 1},
                                                              {292, 1},
                                                              {293, 0},
                                                              {294, 0},
                                                              {295, 0},
                                                              {296, 0},
                                                              {11, 0}})
        expected.push_back(group);
    const std::vector<RecordTestGroup> written = recordTestGroups(chain.get());
    // Has to hold before the loop, which indexes both vectors by the expected size.
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].code, expected[i].code) << i;
        EXPECT_EQ(written[i].value, expected[i].value) << i;
    }
}

TEST_F(KtDbSurfaceRecordTest, SweepOptionsKeepTheFiledFieldsAndOnlyThose)
{
    KtDbSweepOptions options;
    KtGeMatrix3d matrix;
    // With no transform set the call returns false and still fills in the identity, so the result
    // can be changed and given back below.
    EXPECT_FALSE(options.getSweepEntityTransform(matrix));
    EXPECT_EQ(matrix, KtGeMatrix3d::kIdentity);
    // The last column holds the translation, so this moves the profile by 7 in x.
    matrix(0, 3) = 7.0;
    options.setSweepEntityTransform(matrix);
    EXPECT_TRUE(options.getSweepEntityTransform(matrix));
    EXPECT_EQ(matrix(0, 3), 7.0);
    options.setDraftAngle(0.25);
    options.setTwistAngle(0.5);
    options.setScaleFactor(2.0);
    options.setAlign(KtDbSweepOptions::kTranslatePathToSweepEntity);
    options.setMiterOption(KtDbSweepOptions::kBendMiter);
    options.setTwistRefVec(KtGeVector3d(0, 1, 0));
    options.setBasePoint(KtGePoint3d(1, 2, 3));
    options.setAlignStart(false);
    options.setBank(true);
    options.setCheckIntersections(false);

    // A copy is a value of its own.
    KtDbSweepOptions copy(options);
    copy.setDraftAngle(9.0);
    EXPECT_EQ(options.draftAngle(), 0.25);
    KtDbSweepOptions assigned;
    assigned = options;
    EXPECT_EQ(assigned.scaleFactor(), 2.0);

    // Starts with the defaults, so a field that is not filed shows its default after the read and
    // not the value set above.
    KtDbSweepOptions read;
    recordTestDwgRoundTrip(
            KtDb::kDwgAC1018,
            [&](PvDwgSurfaceStream &out) {
                EXPECT_EQ(options.impObject()->dwgOutFields(&out), Tavo::eOk);
            },
            [&](PvDwgSurfaceStream &in) {
                EXPECT_EQ(read.impObject()->dwgInFields(&in), Tavo::eOk);
            });
    EXPECT_EQ(read.draftAngle(), 0.25);
    EXPECT_EQ(read.twistAngle(), 0.5);
    EXPECT_EQ(read.scaleFactor(), 2.0);
    EXPECT_EQ(read.align(), KtDbSweepOptions::kTranslatePathToSweepEntity);
    EXPECT_EQ(read.miterOption(), KtDbSweepOptions::kBendMiter);
    EXPECT_EQ(read.twistRefVec(), KtGeVector3d(0, 1, 0));
    // That the transform was set comes back along with its elements; the path's transform was not
    // set and reads back as absent.
    EXPECT_TRUE(read.getSweepEntityTransform(matrix));
    EXPECT_EQ(matrix(0, 3), 7.0);
    EXPECT_FALSE(read.getPathEntityTransform(matrix));
    // The base point is marked set but not filed; align start, bank and the check are not
    // filed either, and the filed flag of align start was never touched.
    EXPECT_TRUE(read.impObject()->m_basePointSet);
    EXPECT_EQ(read.basePoint(), KtGePoint3d(0, 0, 0));
    // The source holds the opposite of this value, of bank and of the check, so a default here
    // means the value did not travel.
    EXPECT_TRUE(read.alignStart());
    EXPECT_TRUE(read.impObject()->m_storedAlignStart);
    EXPECT_FALSE(read.bank());
    EXPECT_TRUE(read.checkIntersections());

    // Both calls answer a null argument with a status.
    EXPECT_EQ(options.setPathEntityTransform(nullptr), Tavo::eNotImplementedYet);
    EXPECT_EQ(options.checkPathCurve(nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbSurfaceRecordTest, AMatrixCutShortKeepsWhatItReadAndTheGroupThatCutIt)
{
    // Five elements of the profile's transform, then the path's transform starts at once.
    std::vector<RecordTestGroup> groups = {{42, 0.5}};
    // Writes 10 to 14, which fill the first row and the first element of the second.
    for (int at = 0; at < 5; ++at)
        groups.push_back({46, 10.0 + at});
    // The path's matrix gets one element and is then cut by the 290.
    groups.push_back({47, 3.0});
    groups.push_back({290, 1});
    groups.push_back({71, 2});
    RecordTestChain chain = recordTestChainOf(groups);
    KtDbDxfBagInFiler filer(chain.get(), nullptr);
    KtDbSweepOptions options;
    // A short matrix is not an error; the read goes on with the group that ended it.
    EXPECT_EQ(options.impObject()->dxfInFields(&filer), Tavo::eOk);
    KtGeMatrix3d matrix;
    (void)options.getSweepEntityTransform(matrix);
    EXPECT_EQ(matrix(0, 0), 10.0);
    // Elements are filed row by row, so the fifth value, 14, lands at row 1, column 0.
    EXPECT_EQ(matrix(1, 0), 14.0);
    // The sixth element was not in the groups and keeps its identity value.
    EXPECT_EQ(matrix(1, 1), 1.0);
    (void)options.getPathEntityTransform(matrix);
    EXPECT_EQ(matrix(0, 0), 3.0);
    EXPECT_EQ(options.draftAngle(), 0.5);
    // Neither group that cut a matrix short is lost.
    EXPECT_TRUE(options.impObject()->m_solid);
    EXPECT_EQ(options.miterOption(), 2);
}

TEST_F(KtDbSurfaceRecordTest, ALineRecordGoesToDxfAsBitsAndChunksAndComesBack)
{
    KtDbLine line(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    (void)line.setNormal(KtGeVector3d(0, 1, 0));
    KtDbDxfBagOutFiler out;
    // The code passed in is used for the type group alone; the bit count and the data have codes
    // of their own. 19 is the type of a line.
    ASSERT_EQ(KtDbSurfaceImp::writeSubEntity(&out, 91, &line), Tavo::eOk);
    RecordTestChain chain(out.getRbChain());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 91);
    EXPECT_EQ(chain->resval.rlong, 19);
    const resbuf *bits = chain->rbnext;
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->restype, 90);
    int bytes = 0;
    for (const resbuf *rb = bits->rbnext; rb; rb = rb->rbnext) {
        EXPECT_EQ(rb->restype, 310);
        EXPECT_LE(rb->resval.rbinary.clen, 127);
        bytes += rb->resval.rbinary.clen;
    }
    // The bit count covers the chunks together, eight bits to the byte, so a reader can tell how
    // much data to collect.
    EXPECT_EQ(bits->resval.rlong, bytes * 8);

    KtDbDxfBagInFiler in(chain.get(), nullptr);
    // The type is read here first and handed to readSubEntity, which then starts at the bit count.
    resbuf rb{};
    ASSERT_EQ(in.readResBuf(&rb), Tavo::eOk);
    KtDbEntity *read = nullptr;
    ASSERT_EQ(KtDbSurfaceImp::readSubEntity(&in, read, rb.resval.rlong), Tavo::eOk);
    // The new entity belongs to no database, so the caller has to delete it, also when a later
    // check ends the test.
    std::unique_ptr<KtDbEntity> owned(read);
    const KtDbLine *back = KtDbLine::cast(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->startPoint(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(back->endPoint(), KtGePoint3d(4, 5, 6));
    // The normal was moved off the z axis before writing, so a default normal would be noticed.
    EXPECT_EQ(back->normal(), KtGeVector3d(0, 1, 0));
}

TEST_F(KtDbSurfaceRecordTest, LongRecordsFillWholeChunksAndARecordWithoutBitsIsRefused)
{
    KtDbPolyline polyline;
    // Forty vertices make the record longer than one chunk of 127 bytes.
    for (unsigned int i = 0; i < 40; ++i)
        (void)polyline.addVertexAt(i, KtGePoint2d(i * 1.5, i * 0.25));
    KtDbDxfBagOutFiler out;
    // With 90 as the type's code the chain begins with two groups 90, first the type and then the
    // bit count, so position tells them apart.
    ASSERT_EQ(KtDbSurfaceImp::writeSubEntity(&out, 90, &polyline), Tavo::eOk);
    RecordTestChain chain(out.getRbChain());
    std::vector<int> chunks;
    // Steps over the type and the bit count to the first chunk.
    for (const resbuf *rb = chain->rbnext->rbnext; rb; rb = rb->rbnext)
        chunks.push_back(rb->resval.rbinary.clen);
    ASSERT_GE(chunks.size(), 2u);
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        EXPECT_EQ(chunks[i], 127);
    // A record that ends exactly on a chunk boundary must not be followed by an empty chunk.
    EXPECT_GT(chunks.back(), 0);

    // A type not followed by its bit count: the group is left for whoever reads on.
    RecordTestChain bad = recordTestChainOf({{40, 2.5}});
    KtDbDxfBagInFiler in(bad.get(), nullptr);
    KtDbEntity *read = nullptr;
    // A bit count in group 90 has to come next, and the chain offers a 40.
    EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, read, 19), Tavo::eBadDxfSequence);
    EXPECT_EQ(read, nullptr);
    resbuf rb{};
    ASSERT_EQ(in.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 40);
}

TEST_F(KtDbSurfaceRecordTest, PolylineRecordsCarryOnlyTheFlaggedValues)
{
    KtDbPolyline polyline;
    for (unsigned int i = 0; i < 3; ++i)
        (void)polyline.addVertexAt(i, KtGePoint2d(i, 2.0 * i));
    std::vector<unsigned char> bytes =
            KtDbSurfaceImp::entityRecord(&polyline, 77, KtDb::kDwgAC1018);
    PvFlatMemBuf buffer;
    buffer.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    buffer.rewind();
    PvDwgSurfaceStream in;
    in.setVersion(KtDb::kDwgAC1018);
    in.openR(&buffer);
    // Starts at -1 so that the zero expected below has to come from the record.
    short flags = -1;
    int count = 0;
    (void)in.readInt16(&flags);
    (void)in.readInt32(&count);
    EXPECT_EQ(flags, 0);
    // The vertex count follows the flags directly, since with no flag set no optional value lies
    // between them.
    EXPECT_EQ(count, 3);

    polyline.setClosed(true);
    polyline.setPlinegen(true);
    (void)polyline.setBulgeAt(1, 0.5);
    (void)polyline.setWidthsAt(2, 0.1, 0.2);
    (void)polyline.setElevation(4.0);
    bytes = KtDbSurfaceImp::entityRecord(&polyline, 77, KtDb::kDwgAC1018);
    // The result belongs to the caller. The type is passed separately because the record's bytes
    // begin with the flags and do not name their own type.
    std::unique_ptr<KtDbEntity> read(KtDbSurfaceImp::entityFromRecord(
            77, bytes.data(), bytes.size(), KtDb::kDwgAC1018, nullptr));
    const KtDbPolyline *back = KtDbPolyline::cast(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->numVerts(), 3u);
    EXPECT_TRUE(back->isClosed());
    EXPECT_TRUE(back->hasPlinegen());
    EXPECT_EQ(back->elevation(), 4.0);
    double bulge = 0.0;
    double start = 0.0;
    double end = 0.0;
    (void)back->getBulgeAt(1, bulge);
    (void)back->getWidthsAt(2, start, end);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(start, 0.1);
    EXPECT_EQ(end, 0.2);

    // The record is opened a second time to look at the raw flags, which the finished polyline
    // does not show.
    PvFlatMemBuf again;
    again.writeBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    again.rewind();
    PvDwgSurfaceStream flagsIn;
    flagsIn.setVersion(KtDb::kDwgAC1018);
    flagsIn.openR(&again);
    (void)flagsIn.readInt16(&flags);
    // Masking and comparing with 0x300 demands both bits, 0x100 and 0x200, where a plain nonzero
    // test would pass with one. Other flags may be set as well.
    EXPECT_EQ(flags & 0x300, 0x300);
}

TEST_F(KtDbSurfaceRecordTest, CurvesComeBackFromDwgRecordsAndAHelixIsAlways501)
{
    KtDbArc arc(KtGePoint3d(1, 1, 0), KtGeVector3d(0, 0, 1), 2.0, 0.5, 2.5);
    KtDbEllipse ellipse(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1), KtGeVector3d(3, 0, 0), 0.5);
    KtDbHelix helix;
    EXPECT_EQ(KtDbSurfaceImp::getDwgTypeByEntity(&helix, KtDb::kDwgAC1018,
                                                 KtDb::kMaintenanceReleaseCurrent, nullptr),
              501);
    EXPECT_EQ(KtDbSurfaceImp::getDwgTypeByEntity(&ellipse, KtDb::kDwgAC1018,
                                                 KtDb::kMaintenanceReleaseCurrent, nullptr),
              35);
    // No entity has type 0, which is how an empty slot is told from a record.
    EXPECT_EQ(KtDbSurfaceImp::getDwgTypeByEntity(nullptr, KtDb::kDwgAC1018,
                                                 KtDb::kMaintenanceReleaseCurrent, nullptr),
              0);

    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        KtDbEntity *arcBack = nullptr;
        KtDbEntity *ellipseBack = nullptr;
        KtDbEntity *none = nullptr;
        // Read after the three records; it comes out as 1234 just if the reads together used
        // exactly the bits that were written.
        int after = 0;
        recordTestDwgRoundTrip(
                version,
                [&](PvDwgSurfaceStream &out) {
                    EXPECT_EQ(KtDbSurfaceImp::writeSubEntity(&out, &arc), Tavo::eOk);
                    EXPECT_EQ(KtDbSurfaceImp::writeSubEntity(&out, &ellipse), Tavo::eOk);
                    // A null entity is a valid thing to write: it takes its place in the stream
                    // and reads back as null with eOk.
                    EXPECT_EQ(KtDbSurfaceImp::writeSubEntity(&out, nullptr), Tavo::eOk);
                    (void)out.writeInt32(1234);
                },
                [&](PvDwgSurfaceStream &in) {
                    EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, arcBack), Tavo::eOk);
                    EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, ellipseBack), Tavo::eOk);
                    EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, none), Tavo::eOk);
                    (void)in.readInt32(&after);
                });
        // Ownership is taken before the first ASSERT, so a test that ends early still frees both
        // entities.
        std::unique_ptr<KtDbEntity> ownedArc(arcBack);
        std::unique_ptr<KtDbEntity> ownedEllipse(ellipseBack);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(after, 1234);
        const KtDbArc *arcRead = KtDbArc::cast(arcBack);
        ASSERT_NE(arcRead, nullptr);
        EXPECT_EQ(arcRead->center(), KtGePoint3d(1, 1, 0));
        // The values are compared exactly, since the record must keep the doubles without
        // rounding.
        EXPECT_EQ(arcRead->radius(), 2.0);
        EXPECT_EQ(arcRead->startAngle(), 0.5);
        EXPECT_EQ(arcRead->endAngle(), 2.5);
        const KtDbEllipse *ellipseRead = KtDbEllipse::cast(ellipseBack);
        ASSERT_NE(ellipseRead, nullptr);
        EXPECT_EQ(ellipseRead->center(), KtGePoint3d(0, 0, 1));
        EXPECT_EQ(ellipseRead->majorAxis(), KtGeVector3d(3, 0, 0));
        EXPECT_EQ(ellipseRead->radiusRatio(), 0.5);
    }
}

TEST_F(KtDbSurfaceRecordTest, ModelerEntitiesAsRecordsAreKeptAsEmptySlots)
{
    KtDbRegion region;
    KtDb3dSolid solid;
    // Both pointers start out non-null, so the null found later shows that the reads cleared them.
    KtDbEntity *regionBack = &region;
    KtDbEntity *solidBack = &solid;
    int after = 0;
    recordTestDwgRoundTrip(
            KtDb::kDwgAC1018,
            [&](PvDwgSurfaceStream &out) {
                EXPECT_EQ(KtDbSurfaceImp::writeSubEntity(&out, &region), Tavo::eOk);
                EXPECT_EQ(KtDbSurfaceImp::writeSubEntity(&out, &solid), Tavo::eOk);
                (void)out.writeInt32(77);
            },
            [&](PvDwgSurfaceStream &in) {
                int type = 0;
                (void)in.readInt32(&type);
                // Looks at the type in front of the first record; the stream is then set back to
                // its start because readSubEntity reads the type itself.
                EXPECT_EQ(type, 37);
                (void)in.seekBit(0, 0);
                EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, regionBack), Tavo::eOk);
                EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, solidBack), Tavo::eOk);
                (void)in.readInt32(&after);
            });
    EXPECT_EQ(regionBack, nullptr);
    EXPECT_EQ(solidBack, nullptr);
    // The records of the region and the solid were passed over completely, so the integer after
    // them is intact.
    EXPECT_EQ(after, 77);

    KtDbDxfBagOutFiler out;
    ASSERT_EQ(KtDbSurfaceImp::writeSubEntity(&out, 90, &solid), Tavo::eOk);
    RecordTestChain chain(out.getRbChain());
    const std::vector<RecordTestGroup> groups = recordTestGroups(chain.get());
    // A solid gives its type and one group 70, with no bit count and no binary chunks.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].code, 90);
    EXPECT_EQ(groups[0].value, 38);
    EXPECT_EQ(groups[1].code, 70);
    EXPECT_EQ(groups[1].value, 1);
}

TEST_F(KtDbSurfaceRecordTest, ABitCountBeyondTheDataLeftReadsNothing)
{
    KtDbEntity *read = nullptr;
    recordTestDwgRoundTrip(
            KtDb::kDwgAC1018,
            [&](PvDwgSurfaceStream &out) {
                (void)out.writeInt32(19);
                (void)out.writeInt32(8 * 1000000);
                (void)out.writeDouble(1.0);
            },
            [&](PvDwgSurfaceStream &in) {
                // The count claims 8000000 bits, a million bytes, and one double follows. The read
                // has to refuse it before it sets memory aside or builds an entity.
                EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, read), Tavo::eDwgObjectImproperlyRead);
            });
    EXPECT_EQ(read, nullptr);

    read = nullptr;
    recordTestDwgRoundTrip(
            KtDb::kDwgAC1018,
            [&](PvDwgSurfaceStream &out) {
                (void)out.writeInt32(19);
                (void)out.writeInt32(-8);
            },
            [&](PvDwgSurfaceStream &in) {
                // A negative count is refused with the same status.
                EXPECT_EQ(KtDbSurfaceImp::readSubEntity(&in, read), Tavo::eDwgObjectImproperlyRead);
            });
    EXPECT_EQ(read, nullptr);

    // A damaged vertex count inside a record leaves a polyline without vertices.
    PvFlatMemBuf buffer;
    // Builds the inside of a polyline record by hand: flags of 0 and a count of 50 million
    // vertices with no vertex behind it.
    PvDwgSurfaceStream out;
    out.setVersion(KtDb::kDwgAC1018);
    out.openW(&buffer);
    (void)out.writeInt16(0);
    (void)out.writeInt32(50000000);
    out.close();
    std::unique_ptr<KtDbEntity> polyline(KtDbSurfaceImp::entityFromRecord(
            77, buffer.buffer(), buffer.length(), KtDb::kDwgAC1018, nullptr));
    // The entity is still made, unlike with a bad bit count, where the result is null.
    ASSERT_NE(KtDbPolyline::cast(polyline.get()), nullptr);
    EXPECT_EQ(KtDbPolyline::cast(polyline.get())->numVerts(), 0u);
}

} // namespace
