// Every LINE, RAY and XLINE of the corpus's text DXF files loads and files back what was read.

#include "KtDbDatabase.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

namespace {

using CurveCorpusValue = std::array<double, 3>;

/// The input filer that keeps the last value of each geometry group read.
class CurveCorpusInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    // The base class does the real read first, so the curve being loaded gets the same result and
    // buffer as from a plain filer. Recording is only a side effect, which lets the test compare
    // raw file values with what the curve later writes.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        // A failed read or a null buffer records nothing, so leftover buffer contents never enter
        // the map.
        if (es == Tavo::eOk && rb) {
            // The group code decides which member of the value union is valid: a point for 10, 11
            // and 210, a real for 39. The real is padded with zeros so that one three-component
            // loop can compare both kinds.
            if (rb->restype == 10 || rb->restype == 11 || rb->restype == 210)
                values[rb->restype] = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                                       rb->resval.rpoint[2]};
            else if (rb->restype == 39)
                values[39] = {rb->resval.rreal, 0.0, 0.0};
        }
        return es;
    }

    // Keyed by group code, so a repeated group overwrites the earlier one. Nothing here empties
    // the map; the caller must clear it before each object.
    std::map<int, CurveCorpusValue> values;
};

/// What a group not written stands for.
CurveCorpusValue curveCorpusDefault(int code)
{
    // With this fallback a file that states 39 as 0.0 matches a curve that omits the group, while
    // a file value of 2.5 left unwritten fails as 2.5 against 0.0.
    return code == 210 ? CurveCorpusValue{0.0, 0.0, 1.0} : CurveCorpusValue{0.0, 0.0, 0.0};
}

TEST(PvDbCurveCorpusTest, LinesRaysAndXlinesLoadAndFileBackWhatWasRead)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    std::map<std::wstring, int> loaded;
    long compared = 0;
    (void)pvDbWalkCorpusDxfObjects<CurveCorpusInFiler>(
            "AC1012", "AC1027", nullptr, pvDbIsEntitySection,
            [&](const std::wstring &type, CurveCorpusInFiler &filer, const PvDbCorpusDxfFile &) {
                std::unique_ptr<KtDbCurve> curve;
                if (type == L"LINE")
                    curve.reset(new KtDbLine);
                else if (type == L"RAY")
                    curve.reset(new KtDbRay);
                else if (type == L"XLINE")
                    curve.reset(new KtDbXline);
                else
                    return true;
                // Values recorded before this point do not belong to this curve's fields and would
                // be compared against it.
                filer.values.clear();
                // Halting is switched on only around dxfInFields, then switched off and the status
                // reset, so that the walk gets the filer back in its normal reading state.
                filer.haltAtClassBoundries(true);
                // The count goes up after this check, so the first LINE is reported as 0 here but
                // as 1 in the group message below.
                EXPECT_EQ(curve->dxfInFields(&filer), Tavo::eOk) << loaded[type];
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                ++loaded[type];
                PvDbDxfLastValueFiler out;
                EXPECT_EQ(curve->dxfOutFields(&out), Tavo::eOk);
                compared += static_cast<long>(filer.values.size());
                // The loop is driven by the groups read: each one must match the written value or
                // its default. A group that is written but was not read is not compared.
                for (const auto &group : filer.values) {
                    const auto written = out.values.find(group.first);
                    const CurveCorpusValue expected = written == out.values.end()
                                                              ? curveCorpusDefault(group.first)
                                                              : written->second;
                    for (int i = 0; i < 3; ++i)
                        EXPECT_NEAR(group.second[i], expected[i], 1e-9)
                                << "group " << group.first << " of " << loaded[type];
                }
                // The first failed expectation makes this false, so one bad record does not flood
                // the log.
                return !::testing::Test::HasFailure();
            });
    EXPECT_GT(loaded[L"LINE"], 10000);
    EXPECT_GT(loaded[L"RAY"], 0);
    EXPECT_GT(loaded[L"XLINE"], 0);
    // Each LINE should bring at least groups 10 and 11, so 10001 lines need 20002 compared groups.
    // Without this bound, a filer that recorded nothing would pass the loop unnoticed.
    EXPECT_GE(compared, 2L * loaded[L"LINE"]);
}

} // namespace

TEST(PvDbCurveCorpusTest, R12LineTakesWholePointsFromTheFileFiler)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // An R12 LINE as a file carries it: the input filer hands 10/20/30 over as one point.
    const std::string text = "0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n30\n0.0\n11\n4.0\n21\n6.0\n31\n0.0\n"
                             "0\nEOF\n";
    KtDbDatabase fileDb(false, true);
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    CurveCorpusInFiler filer(&stream, nullptr, &fileDb);
    resbuf rb{};
    // Consumes the leading 0/LINE pair, so the field reader below starts at group 8.
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    ASSERT_EQ(rb.restype, 0);
    KtDbLine line;
    EXPECT_EQ(KtDbSystemInternals::getImpObject(&line)->dxfInFields_R12(&filer), Tavo::eOk);
    EXPECT_TRUE(line.startPoint().isEqualTo(KtGePoint3d(1.5, 2.5, 0.0)));
    EXPECT_TRUE(line.endPoint().isEqualTo(KtGePoint3d(4.0, 6.0, 0.0)));
}
