/*
 * Exercises a 3D face through its public calls and its filers: corners and edge flags, DWG and DXF
 * fields, drawing, exploding, grips, snaps, intersections and listing. The recording classes stand
 * in for a file, a display and a host; they keep what the face hands them, so a test can compare
 * the record, or rewind it and read it into a second face. Edge i runs from corner i to corner i +
 * 1, and edge 3 closes back to corner 0. In the flags a set bit i makes edge i invisible, so the
 * expected numbers are sums of 1, 2, 4 and 8.
 */
#include "KtDbFace.h"

#include "KtDbDatabase.h"
#include "KtDbFaceImp.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiEdgeData.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvEntityRecordingFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The unit square in the plane z = 0, listed around its outline. The list test relies on its
// perimeter of 4 and area of 1, and the snap, mesh and explode expectations on this corner order.
const KtGePoint3d kFaceP0(0, 0, 0);
const KtGePoint3d kFaceP1(1, 0, 0);
const KtGePoint3d kFaceP2(1, 1, 0);
const KtGePoint3d kFaceP3(0, 1, 0);

class KtDbFaceTest : public PvEntityDatabaseTest
{};

/// The recording filer with points too: a 2D point as kind '2', a 3D point as kind '3', their
/// coordinates as raw doubles in the bytes.
class FaceRecordingFiler : public PvEntityRecordingFiler
{
public:
    using PvEntityRecordingFiler::PvEntityRecordingFiler;

    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &p) override
    {
        // The coordinates go through a plain array so that put can copy them as one block of
        // bytes.
        const double xy[2] = {p.x, p.y};
        put('2', xy, 2);
        return filerStatus();
    }

    Tavo::ErrorStatus readPoint2d(KtGePoint2d *p) override
    {
        double xy[2] = {0, 0};
        // When take refuses, the caller's point keeps its old value and the error travels in the
        // filer status returned below.
        if (take('2', xy, 2) && p)
            p->set(xy[0], xy[1]);
        return filerStatus();
    }

    Tavo::ErrorStatus writePoint3d(const KtGePoint3d &p) override
    {
        const double xyz[3] = {p.x, p.y, p.z};
        put('3', xyz, 3);
        return filerStatus();
    }

    Tavo::ErrorStatus readPoint3d(KtGePoint3d *p) override
    {
        double xyz[3] = {0, 0, 0};
        if (take('3', xyz, 3) && p)
            p->set(xyz[0], xyz[1], xyz[2]);
        return filerStatus();
    }

private:
    // Appends one item holding the doubles bit for bit, so a value read back can be compared with
    // == and no rounding hides a difference.
    void put(char kind, const double *values, size_t count)
    {
        PvEntityFiledItem item{kind};
        item.bytes.resize(count * sizeof(double));
        std::memcpy(item.bytes.data(), values, item.bytes.size());
        items.push_back(item);
    }

    // Reads the item at next and steps past it. At the end of the record, or when the next item is
    // of another kind, it sets eEndOfFile and leaves next where it is, so a face that reads in
    // another order than it wrote fails instead of taking the wrong bytes.
    bool take(char kind, double *values, size_t count)
    {
        if (next >= items.size() || items[next].kind != kind) {
            setFilerStatus(Tavo::eEndOfFile);
            return false;
        }
        // put stores two doubles under '2' and three under '3', and the readers ask for the same
        // counts, so the check of the kind also settles how many bytes may be copied.
        std::memcpy(values, items[next++].bytes.data(), count * sizeof(double));
        return true;
    }
};

/// The DXF recorder with 2D points kept too.
class FaceDxfOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        // The two coordinates become one group under the code of x, and their count tells a 2D
        // corner from a 3D one. The last argument is ignored, so the numbers stay unrounded.
        groups.push_back({code, {value.x, value.y}, {}});
        return Tavo::eOk;
    }
};

/// The world draw of the tests, with the meshes and the polyline markers kept too.
class FaceWorldDraw : public PvPlanarWorldDraw
{
public:
    struct Mesh
    {
        // Rows and columns count vertices, not cells: a single four-sided face is a mesh of 2 by
        // 2.
        std::uint32_t rows;
        std::uint32_t columns;
        std::vector<KtGePoint3d> vertices;
        std::vector<int> visibility; ///< empty when none was set
    };

    // Mutable because the drawing calls that fill these lists are const.
    mutable std::vector<Mesh> meshes;
    mutable std::vector<std::int64_t> markers;

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        // A call that passes a normal is recorded as 99, so a test that expects -1 checks two
        // things at once: the marker is -1 and no normal was given.
        markers.push_back(normal ? 99 : marker);
        return PvPlanarWorldDraw::polyline(count, points, normal, marker);
    }

    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edges, const KtGiFaceData *, const KtGiVertexData *,
              bool) const override
    {
        // The arrays belong to the caller, so the vertices are copied for the checks made after
        // the draw has returned.
        Mesh mesh{rows, columns, std::vector<KtGePoint3d>(vertices, vertices + rows * columns), {}};
        // Edges along the rows come first, then those between rows. For 2 by 2 that is 2 * 1 + 2 *
        // 1 = 4, the number of visibility entries to read.
        const std::uint32_t edgeCount = rows * (columns - 1) + columns * (rows - 1);
        if (edges && edges->visibility())
            mesh.visibility.assign(edges->visibility(), edges->visibility() + edgeCount);
        meshes.push_back(mesh);
        // The mesh tests still expect worldDraw to return true, so the face must not hand this
        // false on as its own result.
        return false;
    }
};

/// Keeps what LIST shows.
class FaceListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The text is taken by its length, without relying on a terminator. Successive calls run
        // together in one string, which the list test then searches for labels.
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

bool faceSame(const std::vector<KtGePoint3d> &got, std::initializer_list<KtGePoint3d> want)
{
    // Comparing the sizes first keeps got[i++] in range in the loop below.
    if (got.size() != want.size())
        return false;
    size_t i = 0;
    for (const KtGePoint3d &p : want) {
        if (!got[i++].isEqualTo(p))
            return false;
    }
    return true;
}

KtArray<int> faceIndices(std::initializer_list<int> values)
{
    KtArray<int> out;
    for (int v : values)
        out.append(v);
    return out;
}

} // namespace

TEST_F(KtDbFaceTest, ATriangleRepeatsCornerTwoAndCornersBeyondThreeAreRefused)
{
    // The two bools are the visibility of edges 0 and 1, so edge 1 starts hidden.
    KtDbFace triangle(kFaceP0, kFaceP1, kFaceP2, true, false);
    // Preset to a point that is no corner of the face, so a call that returns eOk without writing
    // would be noticed.
    KtGePoint3d corner(9, 9, 9);
    ASSERT_EQ(triangle.getVertexAt(3, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(kFaceP2));
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(triangle.getGripPoints(grips, modes, ids), Tavo::eOk);
    // A triangle still has four grips, the last two on the same spot.
    ASSERT_EQ(grips.length(), 4);
    EXPECT_TRUE(grips[2].isEqualTo(grips[3]));
    EXPECT_EQ(modes.length(), 0);

    bool visible = true;
    ASSERT_EQ(triangle.isEdgeVisibleAt(1, visible), Tavo::eOk);
    EXPECT_FALSE(visible);
    ASSERT_EQ(triangle.makeEdgeVisibleAt(1), Tavo::eOk);
    // Showing edge 1 and hiding edge 3 before either is read back shows that changing one bit
    // leaves the other alone.
    ASSERT_EQ(triangle.makeEdgeInvisibleAt(3), Tavo::eOk);
    ASSERT_EQ(triangle.isEdgeVisibleAt(1, visible), Tavo::eOk);
    EXPECT_TRUE(visible);
    ASSERT_EQ(triangle.isEdgeVisibleAt(3, visible), Tavo::eOk);
    EXPECT_FALSE(visible);

    // The refused read must leave (9, 9, 9) in place. The same point is then offered to the
    // refused write, so the loop at the end can tell whether it landed on one of the corners.
    corner.set(9, 9, 9);
    EXPECT_EQ(triangle.getVertexAt(4, corner), Tavo::eInvalidIndex);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(9, 9, 9)));
    EXPECT_EQ(triangle.setVertexAt(4, corner), Tavo::eInvalidIndex);
    EXPECT_EQ(triangle.isEdgeVisibleAt(4, visible), Tavo::eInvalidIndex);
    EXPECT_EQ(triangle.makeEdgeVisibleAt(4), Tavo::eInvalidIndex);
    EXPECT_EQ(triangle.makeEdgeInvisibleAt(4), Tavo::eInvalidIndex);
    for (unsigned short i = 0; i < 4; ++i) {
        ASSERT_EQ(triangle.getVertexAt(i, corner), Tavo::eOk);
        EXPECT_FALSE(corner.isEqualTo(KtGePoint3d(9, 9, 9))) << i;
    }

    GUID id{};
    ASSERT_EQ(triangle.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x426AE393u);
    EXPECT_EQ(id.Data4[7], 0xC6);
}

TEST_F(KtDbFaceTest, DwgFieldsOfAFileFromAC1500OnAreCompact)
{
    struct Case
    {
        const char *name;
        double z;
        bool edge1Visible;
        // Stands for two conditions that the cases switch together: corner 0 has z 0, and no edge
        // is hidden. Both leading bits are expected to be set exactly when it is true.
        bool flat;
    };

    const Case cases[] = {{"corner 0 at z 0, no invisible edge", 0.0, true, true},
                          {"corner 0 at z 5, edge 1 invisible", 5.0, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbFace face(KtGePoint3d(2, 3, c.z), kFaceP1, kFaceP2, kFaceP3, true, c.edge1Visible);
        FaceRecordingFiler base(KtDb::kFileFiler, KtDb::kDwgAC1015);
        // The qualified call below runs the entity part alone. The number of items it writes tells
        // where the fields of the face begin in the full record.
        auto *imp = static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(&face));
        (void)imp->KtDbEntityImp::dwgOutFields(&base);
        const size_t own = base.items.size();

        FaceRecordingFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
        ASSERT_EQ(face.dwgOutFields(&filer), Tavo::eOk);
        // At least four items must follow the entity part, or the indices 0 to 3 used below would
        // run past the end.
        ASSERT_GT(filer.items.size(), own + 3);
        const std::vector<PvEntityFiledItem> tail(filer.items.begin() + own, filer.items.end());
        // has-no-flags, z-is-zero, then x and y as the two raw doubles of a 2D point.
        EXPECT_EQ(tail[0].kind, 'b');
        EXPECT_EQ(tail[0].number, c.flat ? 1 : 0);
        EXPECT_EQ(tail[1].kind, 'b');
        EXPECT_EQ(tail[1].number, c.flat ? 1 : 0);
        ASSERT_EQ(tail[2].kind, '2');
        double xy[2];
        // Copied out of the byte buffer rather than read through a cast pointer, which would
        // depend on alignment.
        std::memcpy(xy, tail[2].bytes.data(), sizeof xy);
        EXPECT_EQ(xy[0], 2.0);
        EXPECT_EQ(xy[1], 3.0);
        // The raw z only when it is not 0; corner 1 starts with the two bits of its default form.
        if (c.flat) {
            // With z 0 nothing is stored for it, so the first bit of corner 1 follows the 2D point
            // directly.
            EXPECT_EQ(tail[3].kind, 'b');
        } else {
            EXPECT_EQ(tail[3].kind, 'y');
            // Eight bytes are one uncompressed double.
            EXPECT_EQ(tail[3].bytes.size(), 8u);
        }
        // The flags are the one short among the fields of the face, so counting shorts shows
        // whether they were written. When the first bit says there are none, the short must be
        // missing altogether.
        int shorts = 0;
        for (const PvEntityFiledItem &item : tail)
            shorts += item.kind == 's';
        EXPECT_EQ(shorts, c.flat ? 0 : 1);
        if (!c.flat) {
            EXPECT_EQ(tail.back().kind, 's');
            // Only edge 1 is hidden, which is bit 1, so the value is 2.
            EXPECT_EQ(tail.back().number, 2);
        }

        // Rewinds the record so that the copy reads what the face has just written.
        filer.next = 0;
        KtDbFace copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
        // Ending exactly at the last item shows that the reader took every field, including the
        // optional z and flags where they were present.
        EXPECT_EQ(filer.next, filer.items.size());
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d got;
            KtGePoint3d want;
            ASSERT_EQ(copy.getVertexAt(i, got), Tavo::eOk);
            ASSERT_EQ(face.getVertexAt(i, want), Tavo::eOk);
            EXPECT_TRUE(got.isEqualTo(want)) << i;
        }
        KtGePoint3d corner0;
        ASSERT_EQ(copy.getVertexAt(0, corner0), Tavo::eOk);
        // The z of corner 0 takes a route of its own, either a bit or a raw double, so it is also
        // compared with ==.
        EXPECT_EQ(corner0.z, c.z);
        EXPECT_EQ(KtDbSystemInternals::getImpObject(&copy) != nullptr, true);
        EXPECT_EQ(static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(&copy))
                          ->invisibleEdges(),
                  c.flat ? 0 : 2);
    }
}

TEST_F(KtDbFaceTest, OlderFilesAndOtherFilersTakeFourPointsAndTheFlags)
{
    // The first pair is a file of an older version. The other two use versions at or above the one
    // with compact file fields, which shows that the short form depends on the filer being a file
    // filer and not on the version alone.
    for (const auto &kind : {std::make_pair(KtDb::kFileFiler, KtDb::kDwgAC1014),
                             std::make_pair(KtDb::kUndoFiler, KtDb::kDwgAC1027),
                             std::make_pair(KtDb::kCopyFiler, KtDb::kDwgAC1015)}) {
        SCOPED_TRACE(std::to_string(kind.first) + " " + std::to_string(kind.second));
        // Edges 0 and 3 are hidden, giving flags of 1 + 8 = 9. Corner 2 is lifted to z 4 so that a
        // lost z would show after reading.
        KtDbFace face(kFaceP0, kFaceP1, KtGePoint3d(1, 1, 4), kFaceP3, false, true, true, false);
        auto *imp = static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(&face));
        FaceRecordingFiler base(kind.first, kind.second);
        (void)imp->KtDbEntityImp::dwgOutFields(&base);
        FaceRecordingFiler filer(kind.first, kind.second);
        ASSERT_EQ(face.dwgOutFields(&filer), Tavo::eOk);
        // Four 3D points and one short make the five items, with no leading bits.
        ASSERT_EQ(filer.items.size(), base.items.size() + 5);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(filer.items[base.items.size() + i].kind, '3');
        EXPECT_EQ(filer.items.back().kind, 's');
        EXPECT_EQ(filer.items.back().number, 9);
        filer.next = 0;
        KtDbFace copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        KtGePoint3d corner;
        ASSERT_EQ(copy.getVertexAt(2, corner), Tavo::eOk);
        EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1, 1, 4)));
        bool visible = true;
        ASSERT_EQ(copy.isEdgeVisibleAt(3, visible), Tavo::eOk);
        EXPECT_FALSE(visible);
    }
}

TEST_F(KtDbFaceTest, DxfWritesTheFlagsOnlyWhenSetOrAskedFor)
{
    struct Case
    {
        const char *name;
        bool edge2Visible;
        bool defaults;
        // Whether group 70 is expected: when the flags are not 0, or when the filer asks for
        // default values.
        bool has70;
    };

    const Case cases[] = {{"flags 0", true, false, false},
                          {"flags 0 with default values", true, true, true},
                          {"edge 2 invisible", false, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbFace face(kFaceP0, kFaceP1, kFaceP2, kFaceP3, true, true, c.edge2Visible);
        PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1027, c.defaults);
        ASSERT_EQ(face.dxfOutFields(&out), Tavo::eOk);
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbFace");
        ASSERT_GE(own.size(), 4u);
        // A corner is one recorded group holding x, y and z, so the first four entries carry the
        // codes 10 to 13 in corner order.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(own[i].code, 10 + i);
        EXPECT_EQ(own[2].numbers, (std::vector<double>{1, 1, 0}));
        EXPECT_EQ(out.has(70), c.has70);
        if (c.has70) {
            // Hiding edge 2 sets bit 2, which is 4. In the other case that has the group, it is
            // there for the default value 0.
            EXPECT_EQ(own.back().numbers[0], c.edge2Visible ? 0 : 4);
        }
    }

    // R12 output before AC1005 carries 2D corners and no flags.
    KtDbFace face(KtGePoint3d(1, 2, 3), kFaceP1, kFaceP2, kFaceP3, false);
    auto *imp = KtDbSystemInternals::getImpObject(&face);
    FaceDxfOutFiler old(static_cast<KtDb::KtDbDwgVersion>(11));
    ASSERT_EQ(imp->dxfOutFields_R12(&old), Tavo::eOk);
    // Edge 0 of this face is hidden, so its flags are 1. The group is missing because of the
    // version, not because there was nothing to write.
    EXPECT_FALSE(old.has(70));
    // Finding the fourth corner shows that the output ran to its end and did not stop before the
    // flags.
    ASSERT_TRUE(old.has(13));
    for (const PvDbDxfGroup &group : old.groups) {
        if (group.code == 10) {
            // The z of 3 is dropped, leaving two numbers in the group.
            EXPECT_EQ(group.numbers, (std::vector<double>{1, 2}));
        }
    }
    PvDbDxfRecordingOutFiler r12(KtDb::kDwgAC1009);
    ASSERT_EQ(imp->dxfOutFields_R12(&r12), Tavo::eOk);
    // The same face written for AC1009 does carry the flags, so the version alone makes the
    // difference.
    EXPECT_TRUE(r12.has(13));
    EXPECT_TRUE(r12.has(70));
}

TEST_F(KtDbFaceTest, DxfGroupsSetCornersAndTheLowEightBitsOfTheFlags)
{
    // Codes and values alternate line by line. Corner i takes its x, y and z from the groups 10 +
    // i, 20 + i and 30 + i.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDbFace\n"
                             "10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                             "12\n7\n22\n8\n32\n9\n13\n10\n23\n11\n33\n12\n70\n259\n",
                             false, "3DFACE");
    groups.filer->haltAtClassBoundries(true);
    KtDbFace face;
    ASSERT_EQ(face.dxfInFields(groups.filer.get()), Tavo::eOk);
    for (unsigned short i = 0; i < 4; ++i) {
        KtGePoint3d corner;
        ASSERT_EQ(face.getVertexAt(i, corner), Tavo::eOk);
        // The input counts from 1 to 12, so corner 2 must be (7, 8, 9), and a swapped group would
        // give a wrong number.
        EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1 + 3 * i, 2 + 3 * i, 3 + 3 * i))) << i;
    }
    // 259 = 256 + 3: bits 8 and up are dropped, bits 0 and 1 hide edges 0 and 1.
    EXPECT_EQ(
            static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(&face))->invisibleEdges(),
            3);
}

TEST_F(KtDbFaceTest, WireframeDrawsVisibleEdgesAndOtherDisplaysAMesh)
{
    KtDbFace closed(kFaceP0, kFaceP1, kFaceP2, kFaceP3);
    FaceWorldDraw all;
    EXPECT_TRUE(closed.worldDraw(&all));
    ASSERT_EQ(all.log.polylines.size(), 1u);
    // With no hidden edge the outline is a single polyline of five points that returns to corner
    // 0.
    EXPECT_TRUE(faceSame(all.log.polylines[0], {kFaceP0, kFaceP1, kFaceP2, kFaceP3, kFaceP0}));
    EXPECT_EQ(all.markers, (std::vector<std::int64_t>{-1}));

    KtDbFace face(kFaceP0, kFaceP1, kFaceP2, kFaceP3, true, false);
    FaceWorldDraw edges;
    EXPECT_TRUE(face.worldDraw(&edges));
    // One hidden edge breaks the outline into separate two-point polylines. Edges 2, 3 and 0 still
    // touch but are not joined into one.
    ASSERT_EQ(edges.log.polylines.size(), 3u);
    EXPECT_TRUE(faceSame(edges.log.polylines[0], {kFaceP0, kFaceP1}));
    EXPECT_TRUE(faceSame(edges.log.polylines[1], {kFaceP2, kFaceP3}));
    EXPECT_TRUE(faceSame(edges.log.polylines[2], {kFaceP3, kFaceP0}));
    EXPECT_EQ(edges.markers, (std::vector<std::int64_t>{-1, -1, -1}));
    EXPECT_TRUE(edges.meshes.empty());

    // Another display: the mesh 0, 1 / 3, 2 with the visibility of edges 0, 2, 3, 1.
    KtDbFace hidden(kFaceP0, kFaceP1, kFaceP2, kFaceP3, true, true, false);
    FaceWorldDraw shaded;
    // This regeneration type is not the wireframe one, so the face takes its mesh branch.
    shaded.regen = kKtGiForExplode;
    EXPECT_TRUE(hidden.worldDraw(&shaded));
    EXPECT_TRUE(shaded.log.polylines.empty());
    ASSERT_EQ(shaded.meshes.size(), 1u);
    EXPECT_EQ(shaded.meshes[0].rows, 2u);
    // Vertices go row by row, so corner 3 comes before corner 2. In outline order the second row
    // would run backwards and the cell would cross itself.
    EXPECT_TRUE(faceSame(shaded.meshes[0].vertices, {kFaceP0, kFaceP1, kFaceP3, kFaceP2}));
    // Edge 2 joins corners 2 and 3, which form the second row, so its 0 is the second entry.
    EXPECT_EQ(shaded.meshes[0].visibility, (std::vector<int>{1, 0, 1, 1}));

    // With SPLFRAME on the mesh shows every edge; the wireframe still hides them.
    ASSERT_EQ(db->setSplframe(true), Tavo::eOk);
    FaceWorldDraw frame;
    frame.regen = kKtGiForExplode;
    // The face has not been added to a database, so the draw context supplies the one whose
    // SPLFRAME setting is to be used.
    frame.drawContext.setDatabase(db.get());
    EXPECT_TRUE(hidden.worldDraw(&frame));
    ASSERT_EQ(frame.meshes.size(), 1u);
    // Empty means that no visibility array was passed at all, as opposed to one full of ones.
    EXPECT_TRUE(frame.meshes[0].visibility.empty());
    FaceWorldDraw wire;
    wire.drawContext.setDatabase(db.get());
    EXPECT_TRUE(hidden.worldDraw(&wire));
    EXPECT_EQ(wire.log.polylines.size(), 3u);

    FaceWorldDraw extents;
    extents.regen = kKtGiForExtents;
    KtDbFace tilted(KtGePoint3d(-1, 2, 5), kFaceP1, KtGePoint3d(3, -4, 0), kFaceP3);
    EXPECT_TRUE(tilted.worldDraw(&extents));
    ASSERT_EQ(extents.log.extents.size(), 2u);
    // The smallest x, y and z are picked separately over the four corners: -1 from corner 0, -4
    // and 0 from corner 2. The largest are 3, 2 and 5. Neither pair of the box is reached by
    // testing corner 0 and corner 2 as whole points.
    EXPECT_TRUE(extents.log.extents[0].isEqualTo(KtGePoint3d(-1, -4, 0)));
    EXPECT_TRUE(extents.log.extents[1].isEqualTo(KtGePoint3d(3, 2, 5)));
    EXPECT_TRUE(extents.log.polylines.empty());
    EXPECT_TRUE(extents.meshes.empty());
}

TEST_F(KtDbFaceTest, ExplodeGivesALinePerVisibleEdge)
{
    KtDbFace face(kFaceP0, kFaceP1, kFaceP2, kFaceP3, true, false);
    // Set so that the lines can be checked for taking over the color of the face.
    ASSERT_EQ(face.setColorIndex(3), Tavo::eOk);
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(face.explode(pieces), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 3);
    // The lines keep edge order and direction, with edge 1 left out.
    const KtGePoint3d want[3][2] = {{kFaceP0, kFaceP1}, {kFaceP2, kFaceP3}, {kFaceP3, kFaceP0}};
    for (int i = 0; i < 3; ++i) {
        auto *line = KtDbLine::cast(pieces[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->startPoint().isEqualTo(want[i][0])) << i;
        EXPECT_TRUE(line->endPoint().isEqualTo(want[i][1])) << i;
        EXPECT_EQ(line->colorIndex(), 3);
        // The pieces belong to the caller of explode, who has to delete them.
        delete pieces[i];
    }

    KtDbFace blind(kFaceP0, kFaceP1, kFaceP2, kFaceP3, false, false, false, false);
    KtArray<KtRxObject *> none;
    // With all four edges hidden there is nothing to give, which is an error and not an empty
    // success. The array stays empty.
    EXPECT_EQ(blind.explode(none), Tavo::eCannotExplodeEntity);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(KtDbFaceTest, GripsMoveTheirCornersAndTransformsMoveAll)
{
    KtDbFace face(kFaceP0, kFaceP1, kFaceP2, kFaceP3);
    // Indices 7 and -1 name no corner and are passed over without an error, while 1 and 3 still
    // move.
    ASSERT_EQ(face.moveGripPointsAt(faceIndices({1, 7, -1, 3}), KtGeVector3d(0, 0, 2)), Tavo::eOk);
    KtGePoint3d corner;
    ASSERT_EQ(face.getVertexAt(1, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1, 0, 2)));
    ASSERT_EQ(face.getVertexAt(2, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(kFaceP2));
    ASSERT_EQ(face.getVertexAt(3, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(0, 1, 2)));
    // An empty index list is refused, and so is a zero offset on the next line, although neither
    // would move a corner.
    EXPECT_EQ(face.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(face.moveGripPointsAt(faceIndices({0}), KtGeVector3d()), Tavo::eInvalidInput);

    // Any matrix, a skewing one too.
    KtGeMatrix3d skew;
    // Adds twice y to x: corner 2 at (1, 1, 0) goes to x = 1 + 2 * 1 = 3 and keeps its y.
    skew(0, 1) = 2.0;
    ASSERT_EQ(face.transformBy(skew), Tavo::eOk);
    ASSERT_EQ(face.getVertexAt(2, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(3, 1, 0)));
}

TEST_F(KtDbFaceTest, SnapPointsOfTheFourEdges)
{
    // A triangle: its closing edge from corner 2 to corner 3 has no length.
    KtDbFace face(kFaceP0, KtGePoint3d(2, 0, 0), KtGePoint3d(2, 2, 0));
    const KtGeMatrix3d view;

    struct Case
    {
        const char *name;
        KtDb::OsnapMode mode;
        KtGePoint3d pick;
        // The point that the perpendicular snap drops from; the pick point is what the nearest
        // snap measures from.
        KtGePoint3d last;
        std::vector<KtGePoint3d> want;
    };

    // Results come one per edge, in edge order and without removing repeats. Perpendicular feet
    // are not clamped: from (3, 3) the foot on edge 0 is (3, 0), past its end at x 2. Nearest
    // points are clamped, so the same edge gives (2, 0) for a pick at (5, -1).
    const Case cases[] = {
            {"end", KtDb::kOsModeEnd, {}, {}, {kFaceP0, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}}},
            {"middle", KtDb::kOsModeMid, {}, {}, {{1, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 1, 0}}},
            {"perpendicular from (3, 3): the corner stands for the closing edge",
             KtDb::kOsModePerp,
             {},
             {3, 3, 0},
             {{3, 0, 0}, {2, 3, 0}, {2, 2, 0}, {3, 3, 0}}},
            {"nearest to (5, -1): clamped to the edges",
             KtDb::kOsModeNear,
             {5, -1, 0},
             {},
             {{2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}}},
            {"centre: nothing", KtDb::kOsModeCen, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(face.getOsnapPoints(c.mode, 0, c.pick, c.last, view, points), Tavo::eOk);
        // Stops this test on a wrong count, since the loop below indexes want by the points
        // returned. A mode the face does not support gives eOk and no points.
        ASSERT_EQ(static_cast<size_t>(points.length()), c.want.size());
        for (int i = 0; i < points.length(); ++i)
            EXPECT_TRUE(points[i].isEqualTo(c.want[i])) << i;
    }
}

TEST_F(KtDbFaceTest, IntersectionsWalkTheEdgesOnce)
{
    const KtGePlane ground(KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1));
    KtDbFace square(kFaceP0, kFaceP1, kFaceP2, kFaceP3);
    const KtDbLine across(KtGePoint3d(0.5, -1, 0), KtGePoint3d(0.5, 2, 0));
    const KtDbLine throughCorner(KtGePoint3d(-1, -1, 0), KtGePoint3d(2, 2, 0));
    // Ends half a unit below the square, so it meets the face only when it is extended itself.
    const KtDbLine shortOne(KtGePoint3d(0.5, -1, 0), KtGePoint3d(0.5, -0.5, 0));
    KtDbFace dot(KtGePoint3d(0.5, 0, 0), KtGePoint3d(0.5, 0, 0), KtGePoint3d(0.5, 0, 0));

    struct Case
    {
        const char *name;
        const KtDbFace *face;
        const KtDbEntity *other;
        KtDb::Intersect type;
        // Chooses the overload that takes the ground plane over the one that works in space.
        bool projected;
        std::vector<KtGePoint3d> want;
    };

    // Corner (0, 0) lies on edges 3 and 0, and corner (1, 1) on edges 1 and 2, so the diagonal
    // line touches four edges but must give two points. The face is the first operand: extending
    // only this one finds nothing, while extending both lets the short line reach the square.
    const Case cases[] = {
            {"across", &square, &across, KtDb::kExtendNeither, false, {{0.5, 0, 0}, {0.5, 1, 0}}},
            {"through two corners: each once",
             &square,
             &throughCorner,
             KtDb::kExtendNeither,
             false,
             {{0, 0, 0}, {1, 1, 0}}},
            {"the face is never extended", &square, &shortOne, KtDb::kExtendThisOne, false, {}},
            {"the other one is",
             &square,
             &shortOne,
             KtDb::kExtendBothOperands,
             true,
             {{0.5, 0, 0}, {0.5, 1, 0}}},
            {"a face at one point is a point",
             &dot,
             &across,
             KtDb::kExtendNeither,
             false,
             {{0.5, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        // It equals the first result of several cases, which must be appended all the same.
        points.append(KtGePoint3d(0.5, 0, 0)); // a point from before is never compared
        const Tavo::ErrorStatus es =
                c.projected ? c.face->intersectWith(c.other, c.type, ground, points)
                            : c.face->intersectWith(c.other, c.type, points);
        // Finding no intersection is also a success.
        EXPECT_EQ(es, Tavo::eOk);
        ASSERT_EQ(static_cast<size_t>(points.length()), c.want.size() + 1);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_TRUE(points[static_cast<int>(i) + 1].isEqualTo(c.want[i])) << i;
    }
}

TEST_F(KtDbFaceTest, ListShowsTheCornersPerimeterAndArea)
{
    // A local object installed as the global host, so it is taken out again right after list,
    // before it goes out of scope.
    FaceListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbFace face(kFaceP0, kFaceP1, kFaceP2, kFaceP3);
    face.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    for (const wchar_t *label :
         {L"First corner:", L"Second corner:", L"Third corner:", L"Fourth corner:"})
        EXPECT_NE(host.shown.find(label), std::wstring::npos) << label;
    const size_t perimeter = host.shown.find(L"Perimeter:");
    const size_t area = host.shown.find(L"Area:");
    ASSERT_NE(perimeter, std::wstring::npos) << host.shown;
    ASSERT_NE(area, std::wstring::npos) << host.shown;
    // Goes from a label to its colon, skips the blanks and parses the number that follows.
    // std::stod stops at the first character that does not fit, so text after the value within the
    // 20 characters does no harm.
    auto valueAfter = [&](size_t at) {
        const size_t start = host.shown.find_first_not_of(L' ', host.shown.find(L':', at) + 1);
        return std::stod(host.shown.substr(start, 20));
    };
    EXPECT_DOUBLE_EQ(valueAfter(perimeter), 4.0);
    EXPECT_DOUBLE_EQ(valueAfter(area), 1.0);
}
