// The plot configuration context: its record, parser and stamp, and copying records in.

#include "PvPlotConfigContext.h"

#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvPlotConfigTestSupport.h"

#include <gtest/gtest.h>

#include "CPlotStamp.h"

namespace {

// Sets just what the tests tell papers apart by; the other fields keep their defaults.
CPaperInfo paper(const wchar_t *name, double x, double y)
{
    CPaperInfo info;
    info.name = name;
    info.sizeX = x;
    info.sizeY = y;
    return info;
}

} // namespace

TEST(PvPlotConfigContext, OwnsARecordBoundToItAndAParserAndStamp)
{
    PvPlotConfigContext context;
    const PvPlotConfigContext &constContext = context;
    ASSERT_NE(context.getPlotConfigData(), nullptr);
    ASSERT_NE(context.getPlotConfigParser(), nullptr);
    ASSERT_NE(context.getPlotStamp(), nullptr);
    // The record points back at the context that owns it, and the const getters below hand out the
    // same objects as the others, not copies.
    EXPECT_EQ(context.getPlotConfigData()->context, &context);
    EXPECT_EQ(constContext.getPlotConfigData(), context.getPlotConfigData());
    EXPECT_EQ(constContext.getPlotConfigParser(), context.getPlotConfigParser());
    EXPECT_EQ(constContext.getPlotStamp(), context.getPlotStamp());
    // A new context's stamp gives the same output text as freshly made stamp data, so it starts
    // from the defaults.
    EXPECT_EQ(context.getPlotStamp()->GetPlotStampData()->OutPut().toStdWString(),
              PlotStampData().OutPut().toStdWString());

    // The parser works on the context's record when it is given none.
    EXPECT_FALSE(context.getPlotConfigParser()->readPc5File(L"/no/such/device.pc5", nullptr));
    EXPECT_EQ(str(context.getPlotConfigData()->driverName), L"PvQPrinterDriver.dll");
}

TEST(PvPlotConfigContext, SetPlotConfigDataCopiesARecordIn)
{
    PvPlotConfigContext source;
    PvPlotConfigData &from = *source.getPlotConfigData();
    from.plotConfig = L"a.pc5";
    from.customScaleDenominator = 48.0;
    from.papers.push_back(paper(L"A4", 210, 297));
    from.papers.push_back(paper(L"A3", 297, 420));
    from.papers.push_back(paper(L"Letter", 215.9, 279.4));

    PvPlotConfigContext target;
    // Must be gone after the copy: appending to the old list would leave four papers instead of
    // three.
    target.getPlotConfigData()->papers.push_back(paper(L"old", 1, 1));
    target.setPlotConfigData(from);
    const PvPlotConfigData &to = *target.getPlotConfigData();
    // PvPlotConfigData's own copy takes over the source's context pointer, so here the target must
    // end up with its own address again, or its record would point at another context.
    EXPECT_EQ(to.context, &target);
    EXPECT_EQ(str(to.plotConfig), L"a.pc5");
    EXPECT_EQ(to.customScaleDenominator, 48.0);
    ASSERT_EQ(to.papers.length(), 3);
    EXPECT_EQ(str(to.papers[0].name), L"A4");
    EXPECT_EQ(str(to.papers[1].name), L"A3");
    EXPECT_EQ(str(to.papers[2].name), L"Letter");

    // The source is as it was.
    EXPECT_EQ(from.context, &source);
    EXPECT_EQ(from.papers.length(), 3);
    EXPECT_EQ(str(from.papers[0].name), L"A4");

    // Its own record changes nothing.
    target.setPlotConfigData(*target.getPlotConfigData());
    EXPECT_EQ(to.papers.length(), 3);
    EXPECT_EQ(str(to.papers[2].name), L"Letter");
    EXPECT_EQ(str(to.plotConfig), L"a.pc5");
}
