// The plot data manager over the active document's plot configuration record: devices,
// orientation and the common refresh.
#include "PvPlotDataManager.h"
#include "PvPrintTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PvPlotDataManagerTest : public PvPrintDocumentTest
{};

} // namespace

TEST_F(PvPlotDataManagerTest, FixtureGivesADocumentWithLayouts)
{
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(setCurrentLayout(L"Layout1"));
    EXPECT_TRUE(setLayoutPlotSettings(L"Layout1", plotData(L"None", L"ISO_A4", 210, 297, 2)));
    EXPECT_FALSE(addPageSetup(L"ps1", false).isNull());
}
