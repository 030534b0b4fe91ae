// Helpers shared by the geometry filing tests: a memory filer of a chosen version, equality of
// the filed values and a DXF filer that keeps its groups and plays them back.
#pragma once

#include "KtDbDwgFilerBase.h"
#include "KtGeCircArc3d.h"
#include "KtGeNurbCurve3d.h"
#include "PvDbDxfFilerStub.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <vector>

/// The in-memory filer of the copy kind, reporting the version a test sets.
class PvGeMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit PvGeMemoryFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027) : m_version(version)
    {}

    int filerType() const override { return KtDb::kCopyFiler; }

    // The geometry code asks for the version through this call, so the value given to the
    // constructor decides which form is written and read.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    /// Back to the start for reading, with the status cleared.
    void rewind()
    {
        resetFilerStatus();
        (void)buffer().setPosition(0);
    }

    KtDb::KtDbDwgVersion m_version;
};

/// Keeps every group written and hands them back in order; pushBackItem repeats the last one.
class PvGeGroupFiler : public PvDbDxfFilerStub
{
public:
    // The version matters in the same way as for the memory filer: below version 31 the arc is
    // written without its closing value.
    explicit PvGeGroupFiler(KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027) : m_version(version) {}

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Groups are handed out from the front and stay in the list, so a test can rewind and read
    // them again.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // At the end the position does not move and rb is left unchanged. A push back after this
        // status would therefore return the last group actually read, so it belongs only after a
        // successful read.
        if (m_next >= groups.size())
            return Tavo::eEndOfFile;
        *rb = groups[m_next++];
        return Tavo::eOk;
    }

    Tavo::ErrorStatus pushBackItem() override
    {
        // m_next is unsigned, so stepping back from 0 would wrap to a huge index.
        if (m_next == 0)
            return Tavo::eInvalidInput;
        --m_next;
        return Tavo::eOk;
    }

    // Each write method stores its value in the union member that matches its group code, and
    // tests that inspect groups must read the same member: rint here, rlong for 32-bit integers,
    // rreal for doubles.
    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rint = value;
        groups.push_back(rb);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeBoolean(short code, bool value) override
    {
        // Flags end up in rint as 1 or 0, just like 16-bit integers.
        return writeInt16(code, value ? 1 : 0);
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rlong = value;
        groups.push_back(rb);
        return Tavo::eOk;
    }

    // The precision argument is ignored. The double is kept as it is, so round trips through this
    // filer lose nothing to text formatting.
    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rreal = value;
        groups.push_back(rb);
        return Tavo::eOk;
    }

    // 2D values are stored with z = 0 in the same three-value form as 3D ones.
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &v, int) override
    {
        return point(code, v.x, v.y, 0.0);
    }

    Tavo::ErrorStatus writeVector2d(short code, const KtGeVector2d &v, int) override
    {
        return point(code, v.x, v.y, 0.0);
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &v, int) override
    {
        return point(code, v.x, v.y, v.z);
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        return point(code, v.x, v.y, v.z);
    }

    /// The group codes written, in order.
    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const resbuf &rb : groups)
            out.push_back(rb.restype);
        return out;
    }

    // The subtraction cannot wrap while groups are only added, because readResBuf stops at the
    // size. A test that shortens the list after reading has to rewind as well.
    std::size_t unread() const { return groups.size() - m_next; }

    // Only the read position goes back; the groups stay, including those a test added by hand.
    void rewind() { m_next = 0; }

    // The list is open to tests, which append single groups or rebuild whole sequences to produce
    // input that the writers would not.
    std::vector<resbuf> groups;
    KtDb::KtDbDwgVersion m_version;

private:
    Tavo::ErrorStatus point(short code, double x, double y, double z)
    {
        resbuf rb{};
        rb.restype = code;
        rb.resval.rpoint[0] = x;
        rb.resval.rpoint[1] = y;
        rb.resval.rpoint[2] = z;
        groups.push_back(rb);
        return Tavo::eOk;
    }

    // Index of the next group to read. Writing does not touch it, so values written after a read
    // are still found in order.
    std::size_t m_next = 0;
};

// Points and vectors are compared within the library's tolerance, radius and angles within a few
// units in the last place. The checks are all non-fatal, so one run reports each part that
// differs.
inline void pvGeExpectSameArc(const KtGeCircArc3d &a, const KtGeCircArc3d &b)
{
    EXPECT_TRUE(a.center().isEqualTo(b.center()));
    EXPECT_TRUE(a.normal().isEqualTo(b.normal()));
    EXPECT_TRUE(a.refVec().isEqualTo(b.refVec()));
    EXPECT_DOUBLE_EQ(a.radius(), b.radius());
    EXPECT_DOUBLE_EQ(a.startAng(), b.startAng());
    EXPECT_DOUBLE_EQ(a.endAng(), b.endAng());
}

// Both curves are taken apart with getDefinitionData and compared array by array. The lengths are
// asserted before each loop so that no index runs past the shorter array. A failed assertion
// leaves only this helper, and the calling test goes on.
inline void pvGeExpectSameNurb(const KtGeNurbCurve3d &a, const KtGeNurbCurve3d &b)
{
    int da = 0, db = 0;
    bool ra, rb, pa, pb;
    KtGeKnotVector ka, kb;
    KtArray<KtGePoint3d> ca, cb;
    KtArray<double> wa, wb;
    a.getDefinitionData(da, ra, pa, ka, ca, wa);
    b.getDefinitionData(db, rb, pb, kb, cb, wb);
    EXPECT_EQ(da, db);
    EXPECT_EQ(ra, rb);
    ASSERT_EQ(ka.length(), kb.length());
    for (int i = 0; i < ka.length(); ++i)
        EXPECT_DOUBLE_EQ(ka[i], kb[i]);
    ASSERT_EQ(ca.length(), cb.length());
    for (int i = 0; i < ca.length(); ++i)
        EXPECT_TRUE(ca[i].isEqualTo(cb[i]));
    ASSERT_EQ(wa.length(), wb.length());
    for (int i = 0; i < wa.length(); ++i)
        EXPECT_DOUBLE_EQ(wa[i], wb[i]);
    EXPECT_EQ(a.evalMode(), b.evalMode());
}

/// A rational cubic with five control points.
inline KtGeNurbCurve3d pvGeSampleNurb()
{
    // Nine knots fit degree 3 and five points, as 5 + 3 + 1 = 9. Four equal knots at each end
    // clamp the curve to its end points, and the one at 0.5 splits it into two spans. Tests that
    // cut or rebuild groups rely on these sizes.
    const double knotValues[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    KtGeKnotVector knots(9, knotValues, 1e-9);
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(1, 2, 0));
    points.append(KtGePoint3d(3, 3, 1));
    points.append(KtGePoint3d(5, 1, 1));
    points.append(KtGePoint3d(6, 0, 2));
    KtArray<double> weights;
    // The weights are not all equal, so the curve is truly rational and a lost or reordered weight
    // shows in the comparison.
    for (double w : {1.0, 0.8, 1.2, 0.9, 1.0})
        weights.append(w);
    return KtGeNurbCurve3d(3, knots, points, weights);
}
