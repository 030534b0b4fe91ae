// Every ELLIPSE of the corpus's text DXF files loads and files back what was read.

#include "KtDbEllipse.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>

namespace {

using EllipseCorpusValue = std::array<double, 3>;

bool ellipseCorpusIsPointGroup(int code)
{
    return code == 10 || code == 11 || code == 210;
}

// Kept apart from the point groups because these values sit in the real member of the buffer's
// union.
bool ellipseCorpusIsRealGroup(int code)
{
    return code == 40 || code == 41 || code == 42;
}

/// The input filer that keeps the last value of each geometry group read.
class EllipseCorpusInFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb) {
            if (ellipseCorpusIsPointGroup(rb->restype))
                values[rb->restype] = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                                       rb->resval.rpoint[2]};
            else if (ellipseCorpusIsRealGroup(rb->restype))
                values[rb->restype] = {rb->resval.rreal, 0.0, 0.0};
        }
        return es;
    }

    // The flag is raised only when the base class confirms the marker and the name matches
    // exactly. It is never lowered here, so the caller resets it before each ellipse.
    bool atSubclassData(const wchar_t *className) override
    {
        const bool at = KtDbDxfInFiler::atSubclassData(className);
        if (at && className && std::wcscmp(className, L"AcDbEllipse") == 0)
            sawSubclass = true;
        return at;
    }

    std::map<int, EllipseCorpusValue> values;
    bool sawSubclass = false;
};

TEST(PvDbEllipseCorpusTest, EllipsesLoadAndFileBackWhatWasRead)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    int loaded = 0;
    int unmarked = 0;
    long compared = 0;
    (void)pvDbWalkCorpusDxfObjects<EllipseCorpusInFiler>(
            "AC1012", "AC1027", nullptr, pvDbIsEntitySection,
            [&](const std::wstring &type, EllipseCorpusInFiler &filer,
                const PvDbCorpusDxfFile &file) {
                if (type != L"ELLIPSE")
                    return true;
                const std::string &path = file.path;
                KtDbEllipse ellipse;
                // Both the map and the flag carry over between calls; a stale flag would make an
                // unmarked record look marked.
                filer.values.clear();
                filer.sawSubclass = false;
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(ellipse.dxfInFields(&filer), Tavo::eOk) << path << " " << loaded;
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                ++loaded;
                PvDbDxfLastValueFiler out;
                EXPECT_EQ(ellipse.dxfOutFields(&out), Tavo::eOk);
                // A record without its subclass marker is not read: the ellipse stays the unit
                // circle.
                if (!filer.sawSubclass) {
                    // The file's values never reached this ellipse, so they are replaced by the
                    // defaults it should write. All six groups are supplied, which keeps the count
                    // at the end of the test valid.
                    ++unmarked;
                    filer.values = {{10, {0.0, 0.0, 0.0}},  {11, {1.0, 0.0, 0.0}},
                                    {210, {0.0, 0.0, 1.0}}, {40, {1.0, 0.0, 0.0}},
                                    {41, {0.0, 0.0, 0.0}},  {42, {6.283185307179586, 0.0, 0.0}}};
                }
                compared += static_cast<long>(filer.values.size());
                for (const auto &group : filer.values) {
                    const auto written = out.values.find(group.first);
                    // Unlike the line test, there is no default to fall back on: each recorded
                    // group has to be written. Returning here also avoids dereferencing the end
                    // iterator below.
                    if (written == out.values.end()) {
                        ADD_FAILURE() << path << " group " << group.first << " not written";
                        return false;
                    }
                    for (int i = 0; i < 3; ++i) {
                        // The tolerance is absolute up to magnitude 1 and relative above it, since
                        // large coordinates lose absolute precision. A component of 1000000 may
                        // differ by 0.001, one of 0.5 by 1e-9.
                        const double scale = std::max(1.0, std::fabs(group.second[i]));
                        EXPECT_NEAR(group.second[i], written->second[i], 1e-9 * scale)
                                << path << " group " << group.first << " of " << loaded;
                    }
                }
                return !::testing::Test::HasFailure();
            });
    ::testing::Test::RecordProperty("ellipses", loaded);
    ::testing::Test::RecordProperty("unmarked", unmarked);
    // At least one record must have been truly read; otherwise the test would have checked nothing
    // but default ellipses.
    EXPECT_GT(loaded - unmarked, 0);
    // The map can hold only six codes, so this bound requires all six from every record. Ten
    // ellipses need 60, and a single record lacking group 210 would give 59 and fail.
    EXPECT_GE(compared, 6L * loaded);
}

} // namespace
