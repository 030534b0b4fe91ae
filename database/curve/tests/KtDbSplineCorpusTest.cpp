// Every SPLINE of the corpus's text DXF files loads and files back what was read.

#include "KtDbPredefinedClasses.h"
#include "KtDbSpline.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

using SplineCorpusValue = std::array<double, 3>;
using SplineCorpusGroups = std::map<int, std::vector<SplineCorpusValue>>;

/// Keeps every value of the groups that carry the spline's geometry.
void splineCorpusKeep(SplineCorpusGroups &groups, int code, const SplineCorpusValue &value)
{
    // Values are appended in the order they arrive, so item i of a code on the read side lines up
    // with item i on the written side. Group 70 falls through to the default and is not kept.
    switch (code) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 40:
    case 41:
    case 71:
    case 74:
        groups[code].push_back(value);
        break;
    default:
        break;
    }
}

// One filer serves many objects, so its groups and flags have to be emptied before each spline
// that is to be measured.
class SplineCorpusInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // The base call fills rb, so it has to come first; a failed or null read is passed on
        // unrecorded.
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es != Tavo::eOk || !rb)
            return es;
        // The group code decides which member of the resval union holds the value. Scalars are
        // padded with two zeros, so one comparison over three numbers serves every code.
        if (rb->restype >= 10 && rb->restype <= 13)
            splineCorpusKeep(groups, rb->restype,
                             {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
        else if (rb->restype == 40 || rb->restype == 41)
            splineCorpusKeep(groups, rb->restype, {rb->resval.rreal, 0.0, 0.0});
        else if (rb->restype == 70 || rb->restype == 71 || rb->restype == 74)
            splineCorpusKeep(groups, rb->restype, {double(rb->resval.rint), 0.0, 0.0});
        if (rb->restype == 70)
            flags = rb->resval.rint;
        return es;
    }

    SplineCorpusGroups groups;
    int flags = 0;
};

// Every write answers eOk, so the spline files its record to the end. The version is the upper one
// given to the corpus walk.
class SplineCorpusOutFiler : public PvDbDxfSinkFiler
{
public:
    SplineCorpusOutFiler() : PvDbDxfSinkFiler(KtDb::kDwgAC1027) {}

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        // Both integer widths end up as doubles in the same map, so a 3 filed as 16 or 32 bits
        // compares equal to the 3 that was read.
        splineCorpusKeep(groups, code, {double(value), 0.0, 0.0});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        splineCorpusKeep(groups, code, {double(value), 0.0, 0.0});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        // The ignored argument leaves the full double in place, so the comparison sees the number
        // itself rather than a rounded text.
        splineCorpusKeep(groups, code, {value, 0.0, 0.0});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        splineCorpusKeep(groups, code, {p.x, p.y, p.z});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        splineCorpusKeep(groups, code, {v.x, v.y, v.z});
        return Tavo::eOk;
    }

    SplineCorpusGroups groups;
};

/// Fit points as the reader keeps them: a point within 1e-10 of the one before is dropped.
std::vector<SplineCorpusValue> splineCorpusKeptFitPoints(const std::vector<SplineCorpusValue> &in)
{
    // The distance is taken to the last point kept, not to the last one read. With x at 0, 6e-11
    // and 1.2e-10, the second is dropped and the third stays, being 1.2e-10 from the first.
    std::vector<SplineCorpusValue> kept;
    for (const SplineCorpusValue &p : in) {
        if (!kept.empty()) {
            const SplineCorpusValue &q = kept.back();
            const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1])
                                       + (p[2] - q[2]) * (p[2] - q[2]));
            if (d < 1e-10)
                continue;
        }
        kept.push_back(p);
    }
    return kept;
}

/// The groups of one code compare value by value; tangents are compared by direction.
void splineCorpusExpectSame(const SplineCorpusGroups &read, const SplineCorpusGroups &written,
                            int code, const std::string &where)
{
    // A code that was not read sets no expectation, even if the spline writes it.
    const auto r = read.find(code);
    if (r == read.end())
        return;
    std::vector<SplineCorpusValue> expected = r->second;
    if (code == 11)
        expected = splineCorpusKeptFitPoints(expected);
    const auto w = written.find(code);
    // This stops the function before w is dereferenced, and the size check after it keeps the
    // index i within both lists.
    ASSERT_TRUE(w != written.end()) << "group " << code << " not written, " << where;
    ASSERT_EQ(w->second.size(), expected.size()) << "group " << code << ", " << where;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SplineCorpusValue e = expected[i];
        if (code == 12 || code == 13) {
            // A tangent read as (0, 0, 5) is expected back as (0, 0, 1). A zero vector stays as it
            // is, which avoids dividing by zero.
            const double n = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
            for (double &c : e)
                c = n > 0.0 ? c / n : c;
        }
        // The tolerance grows with the value: about 1e-9 near zero and about 1e-6 for a coordinate
        // of 1000.
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(w->second[i][k], e[k], 1e-9 * (1.0 + std::fabs(e[k])))
                    << "group " << code << " item " << i << ", " << where;
    }
}

TEST(PvDbSplineCorpusTest, SplinesLoadAndFileBackWhatWasRead)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    int loaded = 0;
    (void)pvDbWalkCorpusDxfObjects<SplineCorpusInFiler>(
            "AC1012", "AC1027", nullptr, pvDbIsEntitySection,
            [&](const std::wstring &type, SplineCorpusInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                if (type != L"SPLINE")
                    return true;
                auto spline = std::make_unique<KtDbSpline>();
                filer.groups.clear();
                filer.flags = 0;
                // Halting is on just for the spline's own read; afterwards it is switched off and
                // the status reset, before the filer goes back to the walk.
                filer.haltAtClassBoundries(true);
                const std::string where = file.path + " spline " + std::to_string(loaded);
                EXPECT_EQ(spline->dxfInFields(&filer), Tavo::eOk) << where;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                ++loaded;
                SplineCorpusOutFiler out;
                EXPECT_EQ(spline->dxfOutFields(&out), Tavo::eOk) << where;
                const bool byFit = filer.groups.count(11) > 0;
                // A fit spline's control data is the fit's own; one stored with another knot
                // parameterisation writes no fit points.
                const bool fitWritten = !(filer.flags & 1024) || (filer.flags & 32);
                // With flags 1024 and fit points read, neither branch runs and group 74 alone is
                // compared. With 1024 and 32 both set, the fit groups are compared too.
                if (byFit && fitWritten) {
                    for (int code : {11, 12, 13})
                        splineCorpusExpectSame(filer.groups, out.groups, code, where);
                } else if (!byFit) {
                    for (int code : {10, 40, 41, 71})
                        splineCorpusExpectSame(filer.groups, out.groups, code, where);
                }
                splineCorpusExpectSame(filer.groups, out.groups, 74, where);
                // The result turns false as soon as any check of this test has failed.
                return !::testing::Test::HasFailure();
            });
    // The corpus holds 17 of them in text files up to 2013.
    EXPECT_GE(loaded, 17);
}

} // namespace
