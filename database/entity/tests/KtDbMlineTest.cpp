// The multiline: its data and filing, the computed axes, miters and parameters, editing, the
// audit and LIST, and the drawing.

#include "KtDbMline.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbMlineImp.h"
#include "KtDbMlineStyle.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"
#include "PvProgramPaths.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

KtDbMlineImp *mlineImp(KtDbMline &mline)
{
    return static_cast<KtDbMlineImp *>(KtDbSystemInternals::getImpObject(&mline));
}

/// Element parameters of record k at vertex v.
std::vector<double> mlineParams(KtDbMline &mline, int v, int k)
{
    PvVector<KtMLSegment> records;
    mlineImp(mline)->getParametersAt(v, records);
    std::vector<double> out;
    // A record the vertex does not have yields an empty list, so a caller that indexes the result
    // relies on the record being there.
    if (k < records.length())
        out.assign(records[k].elementParams.begin(), records[k].elementParams.end());
    return out;
}

// Replaces one record's element parameters and nothing else: the edited vertex array goes back
// through setKtMLVertexArray with no call to recalculate, so breaks set here last until something
// recomputes the vertices.
void mlineSetParams(KtDbMline &mline, int v, int k, std::vector<double> params)
{
    PvVector<MLVertex> vertices;
    mlineImp(mline)->ktMLVertexArray(vertices);
    // These vectors can share their storage with copies, so the array is detached first; otherwise
    // the edit could reach the multiline's own data through the shared buffer. The segment list of
    // the vertex is detached for the same reason.
    vertices.copyBeforeWrite();
    PvVector<double> list(params.data(), static_cast<int>(params.size()));
    PvVector<KtMLSegment> segments = vertices[v].segments;
    segments.copyBeforeWrite();
    segments[k].elementParams = list;
    vertices[v].segments = segments;
    mlineImp(mline)->setKtMLVertexArray(vertices);
}

/// A world draw that also records the colour and linetype each polyline and arc was drawn in.
class MlineRecordingDraw : public PvPlanarWorldDraw
{
public:
    struct Piece
    {
        std::vector<KtGePoint3d> points;
        unsigned color;
        KtDbObjectId linetype;
    };

    struct Arc
    {
        KtGePoint3d centre;
        double radius;
        KtGeVector3d normal;
        double sweep;
        int type;
    };

    mutable std::vector<Piece> pieces;
    mutable std::vector<Arc> arcs;
    mutable std::vector<KtDbObjectId> linetypes;

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        // The points are copied since the pointer belongs to the caller. Colour and linetype are
        // taken from the traits at the moment of the call, as the drawing may change them before
        // the next polyline.
        pieces.push_back({std::vector<KtGePoint3d>(points, points + count),
                          traits.trueColor().color(), traits.lineTypeId()});
        // False tells the drawing code to go on; true would ask it to stop.
        return false;
    }

    bool circularArc(const KtGePoint3d &centre, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &, double sweep, KtGiArcType type) const override
    {
        arcs.push_back({centre, radius, normal, sweep, static_cast<int>(type)});
        return false;
    }
};

// Runs on the default drawing, whose style dictionary holds the Standard style that tests bind
// through the member standard.
class KtDbMlineTest : public PvEntityDatabaseTest
{
protected:
    KtDbMlineTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        KtDbDictionary *styles = nullptr;
        ASSERT_EQ(db->getMLStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
        ASSERT_EQ(styles->close(), Tavo::eOk);
    }

    /// A new style of the offsets (colour index i + 1 for element i), filed in the database.
    KtDbObjectId addStyle(std::vector<double> offsets, std::uint16_t flags = 0)
    {
        auto *style = new KtDbMlineStyle;
        style->initMlineStyle();
        // addElement sorts by decreasing offset, so colour i + 1 sits at element i as long as the
        // offsets are given in decreasing order, as the callers here do.
        for (size_t i = 0; i < offsets.size(); ++i) {
            KtCmColor color;
            (void)color.setColorIndex(static_cast<short>(i + 1));
            int index = 0;
            (void)style->addElement(index, offsets[i], color, KtDbObjectId(), false);
        }
        // The flag word is written as a whole, which lets a test combine fill, miters and caps
        // without calling the single setters.
        static_cast<KtDbMlineStyleImp *>(KtDbSystemInternals::getImpObject(style))->m_flags = flags;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, style), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId standard;
};

bool mlineNear(const KtGeVector3d &a, const KtGeVector3d &b)
{
    return (a - b).length() < 1e-12;
}

} // namespace

TEST_F(KtDbMlineTest, AppendingComputesAxesAndMiters)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(2, 3, 0)), Tavo::eOk);
    // A single vertex has no segment to take a direction from, so the axis falls back to +y and
    // the miter to its opposite.
    EXPECT_TRUE(mlineNear(mline.axisAt(0), KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(mlineNear(mline.miterAt(0), KtGeVector3d(0, -1, 0)));
    KtGePlane plane;
    KtDb::Planarity planarity;
    ASSERT_EQ(mline.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_TRUE(plane.isOn(KtGePoint3d(2, 3, 0)));
    // One vertex: the cross product is zero, so g is -0.001.
    EXPECT_NEAR(mlineParams(mline, 0, 0)[0], 0.5 / -0.001, 1e-9);

    // A left turn of 90 degrees. The perpendiculars to the left of +x and +y are (0, 1) and (-1,
    // 0), and the middle miter is their sum brought to unit length, (-h, h).
    KtDbMline turn;
    ASSERT_EQ(turn.setStyle(standard), Tavo::eOk);
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0)})
        ASSERT_EQ(turn.appendSeg(p), Tavo::eOk);
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(mlineNear(turn.miterAt(0), KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(mlineNear(turn.miterAt(1), KtGeVector3d(-h, h, 0)));
    // The last vertex starts no segment in an open multiline, so it takes over the axis of the
    // segment that ends there, and its miter is square to that.
    EXPECT_TRUE(mlineNear(turn.axisAt(2), KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(mlineNear(turn.miterAt(2), KtGeVector3d(-1, 0, 0)));
    // Straight on: the perpendicular on the positive side; doubling back: -b.
    KtGeVector3d miter;
    CalcMiter(KtGeVector3d(1, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d::kZAxis, miter);
    EXPECT_TRUE(mlineNear(miter, KtGeVector3d(0, 1, 0)));
    // When the directions oppose each other the two perpendiculars, (0, 1, 0) and (0, -1, 0),
    // cancel out, so that case needs its own answer.
    CalcMiter(KtGeVector3d(1, 0, 0), KtGeVector3d(-1, 0, 0), KtGeVector3d::kZAxis, miter);
    EXPECT_TRUE(mlineNear(miter, KtGeVector3d(1, 0, 0)));
}

TEST_F(KtDbMlineTest, JustificationPlacesTheElementsOnTheirSide)
{
    struct Case
    {
        char justification;
        double zero, top, bottom;
    };

    // A first parameter is the element's offset minus the zero offset. Justification 0 puts zero
    // at 0.5, giving 0.5 - 0.5 = 0 and -0.5 - 0.5 = -1; justification 2 puts it at -0.5, giving 1
    // and 0; justification 1 leaves the offsets as they are.
    for (const Case &c :
         {Case{0, 0.5, 0.0, -1.0}, Case{2, -0.5, 1.0, 0.0}, Case{1, 0.0, 0.5, -0.5}}) {
        SCOPED_TRACE(int(c.justification));
        KtDbMline mline;
        ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
        ASSERT_EQ(mline.setJustification(c.justification), Tavo::eOk);
        // On a straight run the miters are square to the axis, so the parameters equal the
        // distances with no corner factor.
        for (double x : {0.0, 4.0, 9.0})
            ASSERT_EQ(mline.appendSeg(KtGePoint3d(x, 0, 0)), Tavo::eOk);
        EXPECT_DOUBLE_EQ(mlineImp(mline)->zeroOffset(), c.zero);
        for (int v = 0; v < 3; ++v) {
            EXPECT_NEAR(mlineParams(mline, v, 0)[0], c.top, 1e-12) << v;
            EXPECT_NEAR(mlineParams(mline, v, 1)[0], c.bottom, 1e-12) << v;
            EXPECT_EQ(mlineParams(mline, v, 1).size(), 2u);
        }
    }
}

TEST_F(KtDbMlineTest, ClosingRemovingMovingAndGrips)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    // Without vertices there is nothing to grip, and the call says so with a status instead of
    // returning an empty list.
    EXPECT_EQ(mline.getGripPoints(grips, modes, ids), Tavo::eDegenerateGeometry);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(4, 0, 0)), Tavo::eOk);
    // Closing takes at least three vertices; with two the call fails and the multiline stays open.
    EXPECT_EQ(mline.setClosedMline(true), Tavo::eInvalidInput);
    EXPECT_FALSE(mline.closedMline());
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(4, 4, 0)), Tavo::eOk);
    ASSERT_EQ(mline.setClosedMline(true), Tavo::eOk);
    const double h = std::sqrt(0.5);
    // Corner miters at both ends now: from (4, 4) back to the origin and on along +x.
    EXPECT_TRUE(mlineNear(mline.axisAt(2), KtGeVector3d(-h, -h, 0)));
    // The closing segment takes part in the corners at both ends: vertex 0 lies between axis 2 and
    // axis 0, vertex 2 between axis 1 and axis 2.
    KtGeVector3d corner;
    CalcMiter(mline.axisAt(2), mline.axisAt(0), KtGeVector3d::kZAxis, corner);
    EXPECT_TRUE(mlineNear(mline.miterAt(0), corner));
    CalcMiter(mline.axisAt(1), mline.axisAt(2), KtGeVector3d::kZAxis, corner);
    EXPECT_TRUE(mlineNear(mline.miterAt(2), corner));

    ASSERT_EQ(mline.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 3);
    // An index listed twice is moved twice: vertex 0 goes from x = 0 to 2 under an offset of 1. A
    // zero offset is refused.
    KtArray<int> twice;
    twice.append(0);
    twice.append(0);
    EXPECT_EQ(mline.moveGripPointsAt(twice, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    ASSERT_EQ(mline.moveGripPointsAt(twice, KtGeVector3d(1, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(mline.vertexAt(0).isEqualTo(KtGePoint3d(2, 0, 0)));

    KtGePoint3d removed;
    // Removal works from the end, so after three calls removed holds vertex 0 as it was moved, (2,
    // 0, 0). The closed state does not prevent going down to no vertices.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mline.removeLastSeg(removed), Tavo::eOk);
    EXPECT_TRUE(removed.isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_EQ(mline.numVertices(), 0);
    // On an empty multiline these changes are refused with a status, while reading a vertex out of
    // range quietly gives the origin.
    EXPECT_EQ(mline.removeLastSeg(removed), Tavo::eNotApplicable);
    EXPECT_EQ(mline.moveVertexAt(0, removed), Tavo::eNotApplicable);
    EXPECT_TRUE(mline.vertexAt(5).isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_EQ(mline.setNormal(KtGeVector3d(0, 0, 0)), Tavo::eAmbiguousInput);
    EXPECT_TRUE(mline.normal().isEqualTo(KtGeVector3d::kZAxis));
}

TEST_F(KtDbMlineTest, TransformScalesParametersAndMirrorsTheScale)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(3, 0, 0)), Tavo::eOk);
    // A uniform scaling goes into three places at once: the vertices, the scale (1 to 2) and the
    // recorded parameters (0.5 to 1 and -0.5 to -1).
    ASSERT_EQ(mline.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(mline.scale(), 2.0);
    EXPECT_DOUBLE_EQ(mlineParams(mline, 1, 0)[0], 1.0);
    EXPECT_DOUBLE_EQ(mlineParams(mline, 1, 1)[0], -1.0);
    EXPECT_TRUE(mline.vertexAt(1).isEqualTo(KtGePoint3d(6, 0, 0)));
    KtGeMatrix3d mirror;
    mirror.setToMirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(mline.transformBy(mirror), Tavo::eOk);
    // The mirror swaps the two sides of the multiline; this is carried by the sign of the scale.
    EXPECT_DOUBLE_EQ(mline.scale(), -2.0);
    // A shear changes distances differently by direction, which a single scale factor cannot
    // express, so it is refused.
    KtGeMatrix3d skew;
    skew(0, 1) = 0.5;
    EXPECT_EQ(mline.transformBy(skew), Tavo::eCannotScaleNonUniformly);
}

TEST_F(KtDbMlineTest, EdgeMarkersAndSubentityPaths)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(addStyle({1.5, 0.5, -0.5, -1.5})), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(3, 0, 0)), Tavo::eOk);
    // With four elements and two vertices, markers 1 to 4 and -1 to -2 are accepted, while 5 and
    // -3 lie just past those ranges and 0 is in neither.
    for (std::intptr_t marker : {1, 2, 3, 4, -1, -2, -32, -33, 33, 35})
        EXPECT_TRUE(mlineImp(mline)->checkEdgeMarker(marker)) << marker;
    for (std::intptr_t marker : {0, 5, -3, -34, 32, 36})
        EXPECT_FALSE(mlineImp(mline)->checkEdgeMarker(marker)) << marker;
    int count = 0;
    KtDbFullSubentPath *paths = nullptr;
    EXPECT_EQ(mline.getSubentPathsAtGsMarker(2, 5, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eInvalidIndex);
    EXPECT_EQ(mline.getSubentPathsAtGsMarker(3, 1, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eWrongSubentityType);
    ASSERT_EQ(mline.getSubentPathsAtGsMarker(2, -2, KtGePoint3d(), KtGeMatrix3d(), count, paths),
              Tavo::eOk);
    ASSERT_EQ(count, 1);
    // The path stores marker -2 as index 46, and getGsMarkersAtSubentPath must turn it back into
    // -2.
    EXPECT_EQ(paths[0].subentId().index(), 46);
    KtArray<std::intptr_t> markers;
    ASSERT_EQ(mline.getGsMarkersAtSubentPath(paths[0], markers), Tavo::eOk);
    EXPECT_EQ(markers[0], -2);
    // The array of paths was allocated for the caller, who releases it with delete[].
    delete[] paths;
    EXPECT_EQ(mline.subentPtr(KtDbFullSubentPath()), nullptr);
    KtGePoint3d closest(7, 7, 7);
    EXPECT_EQ(mline.getClosestPointTo(KtGePoint3d(1, 1, 0), closest), Tavo::eNotImplementedYet);
    EXPECT_EQ(mline.getClosestPointTo(KtGePoint3d(1, 1, 0), KtGeVector3d::kXAxis, closest),
              Tavo::eInvalidInput);
    EXPECT_TRUE(closest.isEqualTo(KtGePoint3d(7, 7, 7)));
    // Element 0 lies at +1.5: on the segment and on its extension before the first vertex.
    EXPECT_EQ(mline.element(KtGePoint3d(1, 1.5, 0)), 0);
    // Element 3 lies at -1.5, and x = -2 is before the first vertex, so a hit counts on the line's
    // extension too. 0.25 lies between the elements at 0.5 and -0.5 and gives -1.
    EXPECT_EQ(mline.element(KtGePoint3d(-2, -1.5, 0)), 3);
    EXPECT_EQ(mline.element(KtGePoint3d(1, 0.25, 0)), -1);
}

TEST_F(KtDbMlineTest, DwgFieldsRoundTripAndCorrectTheNormal)
{
    KtDbMline source;
    ASSERT_EQ(source.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(source.setScale(3.0), Tavo::eOk);
    ASSERT_EQ(source.appendSeg(KtGePoint3d(1, 2, 0)), Tavo::eOk);
    ASSERT_EQ(source.appendSeg(KtGePoint3d(5, 2, 0)), Tavo::eOk);
    ASSERT_EQ(source.setSupressEndCaps(true), Tavo::eOk);
    // A list longer than the two values an unbroken element has, so that the round trip covers
    // lists of varying length. -1.5 is -0.5 times the scale of 3.
    mlineSetParams(source, 1, 1, {-1.5, 0, 2, 3});

    // Replays a stream with its first vector replaced by zero on request. The base class reads the
    // value first, so the position in the stream stays right for what follows.
    struct NormalFiler : PvDbMemoryTestFiler
    {
        bool zeroFirst = false;
        int vectors = 0;

        Tavo::ErrorStatus readVector3d(KtGeVector3d *value) override
        {
            const Tavo::ErrorStatus es = PvDbMemoryTestFiler::readVector3d(value);
            if (zeroFirst && vectors++ == 0)
                value->set(0, 0, 0);
            return es;
        }
    };

    // The first vector read is the normal. A zero one cannot define a plane, and the reader puts
    // (0, 0, -1) in its place; the other fields checked are unaffected.
    for (bool zero : {false, true}) {
        NormalFiler filer;
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        filer.zeroFirst = zero;
        KtDbMline copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, zero ? -1 : 1)));
        EXPECT_EQ(copy.style(), standard);
        EXPECT_DOUBLE_EQ(copy.scale(), 3.0);
        EXPECT_TRUE(copy.supressEndCaps());
        ASSERT_EQ(copy.numVertices(), 2);
        EXPECT_TRUE(copy.miterAt(1).isEqualTo(source.miterAt(1)));
        EXPECT_EQ(mlineParams(copy, 1, 1), (std::vector<double>{-1.5, 0, 2, 3}));
        EXPECT_EQ(mlineImp(copy)->flags() & 1, 1);
    }

    // A vertex count beyond what the record holds is refused, not allocated.
    PvDbMemoryTestFiler bad;
    KtDbMline empty;
    ASSERT_EQ(empty.dwgOutFields(&bad), Tavo::eOk);
    bad.rewindForRead();
    KtDbMline reread;
    ASSERT_EQ(reread.dwgInFields(&bad), Tavo::eOk);
    EXPECT_EQ(reread.numVertices(), 0);
    EXPECT_EQ(mlineImp(reread)->flags() & 1, 0);
}

TEST_F(KtDbMlineTest, DxfGroupsTakeOnlyTheirParameterCodes)
{
    // 74 = 3 followed by two 41 groups and a 75: the 75 is not taken as a parameter. A 75
    // before any 74 is ignored, and flags stand as read.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n100\nAcDbMline\n2\nSTANDARD\n40\n1.0\n70\n0\n"
                             "71\n1\n72\n2\n73\n2\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n2\n"
                             "11\n0\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
                             "75\n1\n42\n9\n74\n3\n41\n0.5\n41\n0\n75\n1\n42\n7\n74\n2\n41\n-0.5\n"
                             "41\n0\n75\n0\n"
                             "11\n4\n21\n0\n31\n0\n12\n1\n22\n0\n32\n0\n13\n0\n23\n1\n33\n0\n"
                             "74\n2\n41\n0.5\n41\n0\n75\n0\n74\n2\n41\n-0.5\n41\n0\n75\n0\n",
                             false, "MLINE");
    groups.filer->haltAtClassBoundries(true);
    KtDbMline mline;
    ASSERT_EQ(mline.dxfInFields(groups.filer.get()), Tavo::eOk);
    ASSERT_EQ(mline.numVertices(), 2);
    // The 74 promised three values, but just 0.5 and 0 came before the 75, so the list holds two;
    // the count is not filled up from other codes.
    EXPECT_EQ(mlineParams(mline, 0, 0), (std::vector<double>{0.5, 0}));
    PvVector<KtMLSegment> records;
    mlineImp(mline)->getParametersAt(0, records);
    ASSERT_EQ(records.length(), 2);
    ASSERT_EQ(records[0].areaFillParams.length(), 1);
    // 7 is the 42 that follows the first 74. The 42 with value 9 came before it and belongs to no
    // record.
    EXPECT_EQ(records[0].areaFillParams[0], 7.0);
    EXPECT_EQ(mlineParams(mline, 1, 1), (std::vector<double>{-0.5, 0}));
    // The normal was given as (0, 0, 2) and is brought to unit length.
    EXPECT_TRUE(mline.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_EQ(mlineImp(mline)->flags(), 1);
    EXPECT_EQ(mlineImp(mline)->numElements(), 2u);
}

TEST_F(KtDbMlineTest, AuditRepairsAndCountsWhatItCouldNotFix)
{
    // Collects what an audit reports: the value and default texts joined by a bar, and running
    // sums of errors found and fixed, whose difference is what stayed unfixed.
    struct Info : KtDbAuditInfo
    {
        std::vector<std::wstring> values;
        int found = 0;
        int fixed = 0;

        void printError(const KtDbObject *, const wchar_t *value, const wchar_t *,
                        const wchar_t *defaultText) override
        {
            values.push_back(std::wstring(value) + L"|" + defaultText);
        }

        void errorsFound(int count) override { found += count; }

        void errorsFixed(int count) override { fixed += count; }
    };

    KtDbMline mline;
    mline.setDatabaseDefaults(db.get());
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    // The setter takes 7 although the justifications with a placement of their own are 0 to 2; the
    // audit is what corrects it.
    ASSERT_EQ(mline.setJustification(7), Tavo::eOk);
    Info check;
    EXPECT_EQ(mline.audit(&check), Tavo::eLeftErrorsUnfixed);
    Info fix;
    fix.setFixErrors(true);
    EXPECT_EQ(mline.audit(&fix), Tavo::eFixedAllErrors);
    ASSERT_EQ(fix.values.size(), 1u);
    EXPECT_EQ(fix.values[0], L"Justification (7)|Set to 0");
    EXPECT_EQ(mline.justification(), 0);

    // Three elements against the two recorded: every vertex gets three fresh records.
    const KtDbObjectId grown = addStyle({0.5, -0.5});
    KtDbMline stale;
    stale.setDatabaseDefaults(db.get());
    ASSERT_EQ(stale.setStyle(grown), Tavo::eOk);
    ASSERT_EQ(stale.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(stale.appendSeg(KtGePoint3d(5, 0, 0)), Tavo::eOk);
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, grown, KtDb::kForWrite), Tavo::eOk);
        int index = 0;
        // The last argument is false, so the addition goes through although a multiline has the
        // style. That is how the vertices come to hold two records against three elements.
        ASSERT_EQ(static_cast<KtDbMlineStyle *>(opened)->addElement(index, 2.0, KtCmColor(),
                                                                    KtDbObjectId(), false),
                  Tavo::eOk);
        ASSERT_EQ(opened->close(), Tavo::eOk);
    }
    Info count;
    count.setFixErrors(true);
    EXPECT_EQ(stale.audit(&count), Tavo::eFixedAllErrors);
    ASSERT_EQ(count.values.size(), 1u);
    EXPECT_EQ(count.values[0], L"The number of elements in style (2)|Set to 3");
    for (int v = 0; v < 2; ++v) {
        PvVector<KtMLSegment> records;
        mlineImp(stale)->getParametersAt(v, records);
        EXPECT_EQ(records.length(), 3);
    }
    // 2.0 sorts in front of 0.5, so the new element is element 0 and its parameter at the last
    // vertex is its plain offset.
    EXPECT_NEAR(mlineParams(stale, 1, 0)[0], 2.0, 1e-12);

    // In a database without multiline styles the style cannot be bound: counted unfixed.
    KtDbDatabase bare(false, true);
    auto *orphan = new KtDbMline;
    orphan->setDatabaseDefaults(&bare);
    KtDbObjectId orphanId;
    ASSERT_EQ(bare.addKtDbObject(orphanId, orphan), Tavo::eOk);
    Info unbound;
    unbound.setFixErrors(true);
    EXPECT_EQ(orphan->audit(&unbound), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(unbound.found - unbound.fixed, 1);
    ASSERT_EQ(orphan->close(), Tavo::eOk);

    // A null style in a database with styles: the "Standard" style is bound.
    auto *unstyled = new KtDbMline;
    unstyled->setDatabaseDefaults(db.get());
    KtDbObjectId unstyledId;
    ASSERT_EQ(db->addKtDbObject(unstyledId, unstyled), Tavo::eOk);
    Info bind;
    bind.setFixErrors(true);
    EXPECT_EQ(unstyled->audit(&bind), Tavo::eFixedAllErrors);
    EXPECT_EQ(unstyled->style(), standard);
    ASSERT_EQ(unstyled->close(), Tavo::eOk);
    // Binding the style comes first. With it an element count becomes known, so the recorded 0 is
    // reported and set to 2 as a second error.
    ASSERT_EQ(bind.values.size(), 2u);
    EXPECT_EQ(bind.values[0], L"MLineStyleId (0)|Standard");
    EXPECT_EQ(bind.values[1], L"The number of elements in style (0)|Set to 2");
}

namespace {

/// The explode vectoriser installed for a test, as the database's start-up installs it; the
/// former drawers come back when it goes.
class MlineRealExplode
{
public:
    // The former drawers are copied in the initialiser list, before the body replaces them; the
    // other order would save the new ones.
    MlineRealExplode() : m_former(PvDbEntityDrawHooks::current()) { ktgiExplodeStartUp(); }

    // The destructor puts them back also when a failed ASSERT leaves the test early, so later
    // tests see the former drawers.
    ~MlineRealExplode() { (void)PvDbEntityDrawHooks::install(&m_former); }

private:
    PvDbEntityDrawHooks m_former;
};

} // namespace

// A list holds the distance along the miter and then, in turn, where pieces begin and end,
// measured along the segment from its vertex. An odd count of values after the distance leaves the
// last piece running on to the next vertex.
TEST_F(KtDbMlineTest, ElementPiecesFollowTheirBreaks)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(20, 0, 0)), Tavo::eOk);
    // Element 0 at +0.5: pieces 0-2 and 3-5 in the first segment, none pending.
    mlineSetParams(mline, 0, 0, {0.5, 0, 2, 3, 5});
    // Element 1 at -0.5: open from the first vertex, ends at the second, new piece 4-6.
    mlineSetParams(mline, 1, 1, {-0.5, 4, 6});
    MlineRecordingDraw draw;
    EXPECT_TRUE(mline.worldDraw(&draw));
    // The pieces are told apart by the side they lie on, since element 0 runs at y = 0.5 and
    // element 1 at y = -0.5.
    std::vector<std::vector<KtGePoint3d>> element0;
    std::vector<std::vector<KtGePoint3d>> element1;
    for (const auto &piece : draw.pieces)
        (piece.points[0].y > 0 ? element0 : element1).push_back(piece.points);
    ASSERT_GE(element0.size(), 2u);
    EXPECT_TRUE(element0[0][0].isEqualTo(KtGePoint3d(0, 0.5, 0)));
    EXPECT_TRUE(element0[0][1].isEqualTo(KtGePoint3d(2, 0.5, 0)));
    EXPECT_TRUE(element0[1][0].isEqualTo(KtGePoint3d(3, 0.5, 0)));
    EXPECT_TRUE(element0[1][1].isEqualTo(KtGePoint3d(5, 0.5, 0)));
    // Element 1 gives x = 0 to 10, then 10 + 4 = 14 to 10 + 6 = 16, then a new piece that starts
    // at the last vertex, x = 20, from that vertex's untouched list.
    ASSERT_EQ(element1.size(), 3u);
    ASSERT_EQ(element1[0].size(), 2u);
    EXPECT_TRUE(element1[0][1].isEqualTo(KtGePoint3d(10, -0.5, 0)));
    EXPECT_TRUE(element1[1][0].isEqualTo(KtGePoint3d(14, -0.5, 0)));
    EXPECT_TRUE(element1[1][1].isEqualTo(KtGePoint3d(16, -0.5, 0)));
    EXPECT_TRUE(element1[2][0].isEqualTo(KtGePoint3d(20, -0.5, 0)));
    EXPECT_TRUE(draw.arcs.empty());
    EXPECT_TRUE(draw.log.polygons.empty());
}

TEST_F(KtDbMlineTest, ShortStyleLendsItsLastElementOnlyToTheMissingOnes)
{
    const KtDbObjectId styleId = addStyle({1, 0, -1});
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(styleId), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(5, 0, 0)), Tavo::eOk);
    {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, styleId, KtDb::kForWrite), Tavo::eOk);
        // The vertices keep their three records while the style drops to two elements, so the
        // third record has no element of its own to draw with.
        ASSERT_EQ(static_cast<KtDbMlineStyle *>(opened)->removeElementAt(2), Tavo::eOk);
        ASSERT_EQ(opened->close(), Tavo::eOk);
    }
    MlineRecordingDraw draw;
    EXPECT_TRUE(mline.worldDraw(&draw));
    ASSERT_EQ(draw.pieces.size(), 3u);
    KtCmColor one;
    (void)one.setColorIndex(1);
    KtCmColor two;
    (void)two.setColorIndex(2);
    // Records 0 and 1 keep their own colours; record 2 borrows colour 2 from the last element
    // left.
    EXPECT_EQ(draw.pieces[0].color, one.color());
    EXPECT_EQ(draw.pieces[1].color, two.color());
    EXPECT_EQ(draw.pieces[2].color, two.color());
    // The drawing closes the style it read again.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, styleId, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbMlineTest, FillCapsAndJointsOfAnOpenAndAClosedMultiline)
{
    const std::uint16_t flags = KtDbMlineStyleImp::kFilled | KtDbMlineStyleImp::kShowMiters
                                | KtDbMlineStyleImp::kStartRoundCap
                                | KtDbMlineStyleImp::kEndInnerArcs
                                | KtDbMlineStyleImp::kStartSquareCap;
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(addStyle({1.5, 0.5, -0.5, -1.5}, flags)), Tavo::eOk);
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_EQ(mline.appendSeg(p), Tavo::eOk);
    MlineRecordingDraw open;
    EXPECT_TRUE(mline.worldDraw(&open));
    // One fill polygon per segment: two while open, three once the closing segment is added.
    EXPECT_EQ(open.log.polygons.size(), 2u);
    // Fill sectors at both ends, the round cap's two arcs at the start, two pairs of inner
    // arcs... with four elements one inner pair (records 1 and 2) at the end.
    int sectors = 0;
    for (const auto &arc : open.arcs)
        sectors += arc.type == kKtGiArcSector;
    EXPECT_EQ(sectors, 2);
    EXPECT_EQ(open.arcs.size(), 2u + 2u + 2u);
    // Joint lines: two at the first vertex (square start cap) and two at the middle.
    EXPECT_EQ(open.pieces.size(), 4u + 4u);

    ASSERT_EQ(mline.setClosedMline(true), Tavo::eOk);
    MlineRecordingDraw closed;
    EXPECT_TRUE(mline.worldDraw(&closed));
    EXPECT_EQ(closed.log.polygons.size(), 3u);
    // A closed multiline has no ends, so the caps and their fill sectors disappear although the
    // style still asks for them.
    EXPECT_TRUE(closed.arcs.empty());
    // Every element closes back to the first vertex; joints at every vertex.
    EXPECT_EQ(closed.pieces.size(), 6u + 4u);
    // The last piece drawn is an element, not a joint line, and it must end on the point it began
    // with. The count before it is 3 vertices times 2 joint lines plus 4 elements.
    EXPECT_TRUE(closed.pieces.back().points.back().isEqualTo(closed.pieces.back().points.front()));
}

TEST_F(KtDbMlineTest, SnapsAndIntersectionsGoThroughTheExplodedPieces)
{
    // Explode, snap and intersection all go through this vectoriser, so it has to live to the end
    // of the test.
    const MlineRealExplode explode;
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(mline.explode(pieces), Tavo::eOk);
    // No joint lines are drawn with Standard, so two elements over one segment give two lines.
    EXPECT_EQ(pieces.length(), 2);
    for (int i = 0; i < pieces.length(); ++i) {
        EXPECT_NE(KtDbLine::cast(pieces[i]), nullptr);
        delete pieces[i];
    }

    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(mline.getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                   KtGeMatrix3d(), snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 4);

    KtDbLine cross(KtGePoint3d(5, -3, 0), KtGePoint3d(5, 3, 0));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mline.intersectWith(&cross, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    // The points come in element order, the upper line first.
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(5, 0.5, 0)));
    EXPECT_TRUE(points[1].isEqualTo(KtGePoint3d(5, -0.5, 0)));
}

/// Collects what LIST prints.
class MlineListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// The text LIST prints after label, up to the end of its line, with spaces trimmed.
std::wstring mlineListValue(const std::wstring &shown, const std::wstring &label)
{
    const size_t at = shown.find(label);
    // A missing label gives a marker text that equals no expected value and names the label in the
    // failure message.
    if (at == std::wstring::npos)
        return L"<missing " + label + L">";
    const size_t start = shown.find_first_not_of(L' ', at + label.size());
    const size_t end = shown.find_first_of(L"\r\n", start);
    std::wstring value = shown.substr(start, end == std::wstring::npos ? end : end - start);
    // Trailing spaces go. For an empty value find_last_not_of returns npos, npos + 1 wraps to 0,
    // and erasing from 0 changes nothing.
    value.erase(value.find_last_not_of(L' ') + 1);
    return value;
}

TEST_F(KtDbMlineTest, ListPrintsItsLabelsAndValues)
{
    // The vertex labels are formatted from texts of the host's resource module.
    HINSTANCE strings = loadResourceDll(L"PvDatabaseRes.dll");
    ASSERT_NE(strings, nullptr);
    MlineListHost host;
    host.internal.resInstance = strings;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.setJustification(2), Tavo::eOk);
    ASSERT_EQ(mline.setScale(2.5), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(1, 2, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(4, 2, 0)), Tavo::eOk);
    mline.list();
    const std::wstring two = host.shown;
    host.shown.clear();
    ASSERT_EQ(mline.setJustification(0), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(4, 6, 0)), Tavo::eOk);
    ASSERT_EQ(mline.setClosedMline(true), Tavo::eOk);
    mline.list();
    const std::wstring closed = host.shown;
    host.shown.clear();
    KtDbMline empty;
    // Justification 7 is not one of the named ones, and the listing falls back to Zero for it.
    ASSERT_EQ(empty.setJustification(7), Tavo::eOk);
    empty.list();
    const std::wstring none = host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);

    SCOPED_TRACE(testing::Message() << std::string(two.begin(), two.end()));
    EXPECT_EQ(mlineListValue(two, L"Start point:"), mlineListValue(two, L"Vertex 0:"));
    EXPECT_NE(mlineListValue(two, L"Start point:").find(L"1.0000"), std::wstring::npos);
    EXPECT_NE(mlineListValue(two, L"Start point:").find(L"2.0000"), std::wstring::npos);
    EXPECT_EQ(mlineListValue(two, L"Justification:"), L"Bottom");
    EXPECT_EQ(mlineListValue(two, L"Open or closed:"), L"Open");
    EXPECT_EQ(std::stod(mlineListValue(two, L"Scale factor:")), 2.5);
    EXPECT_EQ(mlineListValue(two, L"Style:"), L"Standard");
    EXPECT_NE(mlineListValue(two, L"Vertex 1:").find(L"4.0000"), std::wstring::npos);
    // The segment vector of a run along +x, the start miter square to it.
    EXPECT_NE(mlineListValue(two, L"Segment vector 0:").find(L"1.0000"), std::wstring::npos);
    EXPECT_NE(mlineListValue(two, L"Miter vector 0:").find(L"1.0000"), std::wstring::npos);
    EXPECT_EQ(two.find(L"Vertex 2:"), std::wstring::npos);
    EXPECT_EQ(mlineListValue(two, L"Number of vertices:"), L"2");
    // The lines come in the order of the listing.
    EXPECT_LT(two.find(L"Start point:"), two.find(L"Justification:"));
    EXPECT_LT(two.find(L"Justification:"), two.find(L"Open or closed:"));
    EXPECT_LT(two.find(L"Open or closed:"), two.find(L"Scale factor:"));
    EXPECT_LT(two.find(L"Scale factor:"), two.find(L"Style:"));
    EXPECT_LT(two.find(L"Style:"), two.find(L"Vertex 0:"));
    EXPECT_LT(two.find(L"Vertex 0:"), two.find(L"Segment vector 0:"));
    EXPECT_LT(two.find(L"Segment vector 0:"), two.find(L"Miter vector 0:"));
    EXPECT_LT(two.find(L"Miter vector 0:"), two.find(L"Vertex 1:"));
    EXPECT_LT(two.find(L"Vertex 1:"), two.find(L"Number of vertices:"));

    EXPECT_EQ(mlineListValue(closed, L"Justification:"), L"Top");
    EXPECT_EQ(mlineListValue(closed, L"Open or closed:"), L"Closed");
    EXPECT_EQ(mlineListValue(closed, L"Number of vertices:"), L"3");

    // No vertices and no style: the origin as start point, no style line, no vertex lines.
    EXPECT_EQ(mlineListValue(none, L"Justification:"), L"Zero");
    EXPECT_NE(mlineListValue(none, L"Start point:").find(L"0.0000"), std::wstring::npos);
    EXPECT_EQ(none.find(L"Style:"), std::wstring::npos);
    EXPECT_EQ(none.find(L"Vertex 0:"), std::wstring::npos);
    EXPECT_EQ(mlineListValue(none, L"Number of vertices:"), L"0");
}

TEST_F(KtDbMlineTest, LineExtensionFindsWhereTheOuterLinesMeetTheOthers)
{
    // Lines kept alive for the case table; each case names them by index.
    std::vector<std::unique_ptr<KtDbLine>> lines;
    // The vector owns the entities and the cases hold bare pointers. It may move its unique_ptrs
    // as it grows, but the lines they point to stay where they are.
    auto line = [&](double x0, double y0, double x1, double y1) {
        lines.push_back(std::make_unique<KtDbLine>(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)));
        return static_cast<KtDbEntity *>(lines.back().get());
    };
    KtDbEntity *alongX = line(0, 0, 1, 0);
    KtDbEntity *upFromEnd = line(1, 0, 1, 1);
    KtDbEntity *crossAtMinus2 = line(-2, -1, -2, 1);
    KtDbEntity *crossAtMinus4 = line(-4, -1, -4, 1);
    KtDbEntity *crossAt6 = line(6, -1, 6, 1);
    KtDbEntity *aboveAtMinus2 = line(-2, 1, -2, 3); // runs away from the x axis
    KtDbEntity *belowAt5 = line(5, -3, 5, -1);      // runs towards the x axis
    KtDbEntity *acrossAt4 = line(-1, 4, 3, 4);
    KtDbEntity *dot = line(-3, -1, -3, -1); // start and end coincide

    // first is the curve list whose outer ends are extended, second the lines they may meet. want
    // lists the results of the start pass before those of the end pass.
    struct Case
    {
        const char *name;
        std::vector<KtDbEntity *> first;
        std::vector<KtDbEntity *> second;
        // With 0 the meeting point must lie on the other line itself; 3 also allows an extension
        // of it. The line belowAt5 ends at y = -1, so it reaches the x axis at (5, 0) just when it
        // is extended forwards.
        int mode;
        bool skip;
        std::vector<KtGePoint3d> want;
    };

    // Take the second case: from the start of the x line backwards the others are tried in the
    // order -2, 6, -4 and give -2 and -4; from its end forwards they are tried in reverse and give
    // 6. With skip, the first pass begins at index 2 and finds -4, and the second begins at index
    // 1 and finds 6.
    const std::vector<Case> cases = {
            {"each end meets the line beyond it",
             {alongX},
             {crossAtMinus2, crossAt6},
             0,
             false,
             {{-2, 0, 0}, {6, 0, 0}}},
            {"the start pass walks forwards, the end pass backwards",
             {alongX},
             {crossAtMinus2, crossAt6, crossAtMinus4},
             0,
             false,
             {{-2, 0, 0}, {-4, 0, 0}, {6, 0, 0}}},
            {"skip starts the first pass at 2 and the second one before the last",
             {alongX},
             {crossAtMinus2, crossAt6, crossAtMinus4},
             0,
             true,
             {{-4, 0, 0}, {6, 0, 0}}},
            {"a meeting off the other line needs mode 3",
             {alongX},
             {aboveAtMinus2, belowAt5},
             0,
             false,
             {}},
            {"mode 3 extends the first other line backwards and the last one forwards",
             {alongX},
             {aboveAtMinus2, belowAt5},
             3,
             false,
             {{-2, 0, 0}, {5, 0, 0}}},
            {"mode 3 does not extend an outer line the wrong way",
             {alongX},
             {belowAt5, aboveAtMinus2},
             3,
             false,
             {}},
            {"the end pass takes the last first curve",
             {alongX, upFromEnd},
             {acrossAt4},
             0,
             false,
             {{1, 4, 0}}},
            {"a degenerate other curve is passed over",
             {alongX},
             {dot, crossAtMinus2},
             0,
             false,
             {{-2, 0, 0}}},
            {"a degenerate first curve gives nothing", {dot}, {crossAtMinus2}, 3, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtDbEntity *> first;
        for (KtDbEntity *e : c.first)
            first.append(e);
        KtArray<KtDbEntity *> second;
        for (KtDbEntity *e : c.second)
            second.append(e);
        KtArray<KtGePoint3d> points;
        CDbMlineiUtil::mlineExtend(first, second, points, c.mode, c.skip);
        ASSERT_EQ(static_cast<size_t>(points.length()), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_TRUE(points[static_cast<int>(i)].isEqualTo(c.want[i])) << i;
    }
}

TEST_F(KtDbMlineTest, ParameterAccessorsHandOutAndAppendTheVertexRecords)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mline.appendSeg(KtGePoint3d(4, 0, 0)), Tavo::eOk);
    KtArray<PvVector<KtMLSegment> *> own;
    ASSERT_EQ(mline.getParametersAt(1, own), Tavo::eOk);
    ASSERT_EQ(own.length(), 1);
    ASSERT_EQ(own[0]->length(), 2);
    EXPECT_DOUBLE_EQ((*own[0])[0].elementParams[0], 0.5);
    // A vertex out of range also returns eOk but empties the array, so a caller must test the
    // length before using the one list pointer a valid vertex gives.
    ASSERT_EQ(mline.getParametersAt(2, own), Tavo::eOk);
    EXPECT_EQ(own.length(), 0);

    KtMLSegment extra;
    extra.elementParams.push_back(0.25);
    extra.elementParams.push_back(1.0);
    extra.areaFillParams.push_back(3.0);
    KtArray<KtMLSegment *> items;
    items.append(&extra);
    ASSERT_EQ(mline.setParametersAt(1, items), Tavo::eOk);
    // Index -1 is accepted and changes nothing: vertex 0 still has two records below and vertex 1
    // gains just one.
    ASSERT_EQ(mline.setParametersAt(-1, items), Tavo::eOk);
    // The call appends: the two records of the style stay, the new one shares the lists.
    ASSERT_EQ(mline.getParametersAt(1, own), Tavo::eOk);
    ASSERT_EQ(own[0]->length(), 3);
    const KtMLSegment &added = (*own[0])[2];
    // Equal addresses show that the lists are shared with extra and not copied value by value.
    EXPECT_EQ(added.elementParams.asArrayPtr(), extra.elementParams.asArrayPtr());
    EXPECT_EQ(added.areaFillParams.asArrayPtr(), extra.areaFillParams.asArrayPtr());
    ASSERT_EQ(mline.getParametersAt(0, own), Tavo::eOk);
    EXPECT_EQ(own[0]->length(), 2);
}

TEST_F(KtDbMlineTest, UnbrokenElementsRunThroughEveryVertexAndCloseBack)
{
    KtDbMline mline;
    ASSERT_EQ(mline.setStyle(standard), Tavo::eOk);
    const KtGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 15, 0}, {0, 10, 0}};
    for (const KtGePoint3d &p : corners)
        ASSERT_EQ(mline.appendSeg(p), Tavo::eOk);
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        ASSERT_EQ(mline.setClosedMline(closed), Tavo::eOk);
        MlineRecordingDraw draw;
        EXPECT_TRUE(mline.worldDraw(&draw));
        // One polyline per element through the element point of every vertex, and back to the
        // first one when closed.
        ASSERT_EQ(draw.pieces.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const std::vector<KtGePoint3d> &points = draw.pieces[static_cast<size_t>(k)].points;
            ASSERT_EQ(points.size(), closed ? 6u : 5u) << k;
            for (int v = 0; v < 5; ++v) {
                // At (10, 0) the miter is (-0.7071, 0.7071) and the parameter of the 0.5 element
                // is 0.5 / 0.7071 = 0.7071, which gives (9.5, 0.5), half a unit inside both
                // segments.
                const KtGePoint3d want =
                        mline.vertexAt(v) + mline.miterAt(v) * mlineParams(mline, v, k)[0];
                EXPECT_TRUE(points[static_cast<size_t>(v)].isEqualTo(want)) << k << " " << v;
            }
            if (closed)
                EXPECT_TRUE(points[5].isEqualTo(points[0])) << k;
        }
    }
}

TEST_F(KtDbMlineTest, UtilityHelpers)
{
    KtGeVector3d v(3, 0, 4);
    EXPECT_DOUBLE_EQ(normalizeGetLength(v), 5.0);
    EXPECT_TRUE(mlineNear(v, KtGeVector3d(0.6, 0, 0.8)));
    // Too short to be normalised: the length is reported as 0 and the vector is left as it was, so
    // a caller can tell by the 0 that it has no unit vector.
    KtGeVector3d tiny(1e-301, 0, 0);
    EXPECT_EQ(normalizeGetLength(tiny), 0.0);
    EXPECT_EQ(tiny.x, 1e-301);
    // The first value has to exceed the second by more than the third: 2.0 - 1.0 is above 0.5, but
    // 1.5 - 1.0 equals it and does not count.
    EXPECT_TRUE(KtGreater(2.0, 1.0, 0.5));
    EXPECT_FALSE(KtGreater(1.5, 1.0, 0.5));

    // The set's entities are deleted and the set is left empty.
    MLineExplodeSet set;
    CDbMlineiUtil::freeEntArr(set);
    set.entities = new KtArray<KtRxObject *>;
    set.entities->append(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    // A null entry among the entities is allowed, as is the set without an array passed above.
    set.entities->append(nullptr);
    CDbMlineiUtil::freeEntArr(set);
    EXPECT_EQ(set.entities, nullptr);

    KtDbMline mline;
    MlineRecordingDraw draw;
    // No vertices and no style count as success with nothing drawn, not as an error.
    EXPECT_TRUE(mlineImp(mline)->ExplodeDrawGuts(&draw, &set, true));
    EXPECT_TRUE(draw.pieces.empty());
}
