// The drawing context of the world draw: property bits, the plot style table and the circle
// zoom percent of the viewport a view shows.

#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiContextImpl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// A colour-dependent table whose style of index i has screening i; it counts its clones.
class TestPlotStyleTable : public KtPsPlotStyleTable
{
public:
    // The counter is borrowed and shared with the clones, so it must outlive the table and every
    // copy made from it.
    explicit TestPlotStyleTable(int *clones) : m_clones(clones) {}

    KtPsPlotStyleTable *clone() const override
    {
        ++*m_clones;
        auto *copy = new TestPlotStyleTable(m_clones);
        // The copy is one generation above its source, so a clone of a clone of the original reads
        // 2.
        copy->generation = generation + 1;
        return copy;
    }

    bool plotStyle(int index, KtPsPlotStyleData &data) const override
    {
        // Indices 0 to 254 are answered; outside that range the data stays as the caller passed
        // it.
        if (index < 0 || index > 254)
            return false;
        data.screening = index;
        return true;
    }

    bool plotStyle(const wchar_t *name, KtPsPlotStyleData &data) const override
    {
        if (std::wstring(name) != L"Thick")
            return false;
        data.lineWeightIndex = 3.0;
        return true;
    }

    int lineWeightCount() const override { return 0; }

    double lineWeight(int) const override { return 0.0; }

    int generation = 0;

private:
    int *m_clones;
};

} // namespace

TEST(PvGiContext, PropertyBitsAreSetAndClearedOneByOne)
{
    PvGiContextImpl context;
    context.setProperty(PvGiContextImpl::kDrawingDimension, true);
    context.setProperty(0x01, true);
    // The dimension bit contributes 0x04 and the literal 0x01 the rest, so clearing the former
    // must leave 0x01 standing.
    EXPECT_EQ(context.property(), 0x05);
    context.setProperty(PvGiContextImpl::kDrawingDimension, false);
    EXPECT_EQ(context.property(), 0x01);
}

TEST(PvGiContext, HoldsItsOwnCloneOfThePlotStyleTable)
{
    PvDoTestDrawing drawing;
    int clones = 0;
    TestPlotStyleTable table(&clones);
    PvGiContextImpl context;

    KtPsPlotStyleData data;
    context.plotStyle(4, data);
    EXPECT_EQ(data.screening, 100) << "no table leaves the data";
    EXPECT_EQ(context.plotStyleType(), 0);

    context.setPlotStyleTable(&table);
    ASSERT_NE(context.getPlotStyleTable(), nullptr);
    EXPECT_NE(context.getPlotStyleTable(), &table);
    // The type depends on both a table and a database, so it stays 0 until setDatabase is called
    // below.
    EXPECT_EQ(context.plotStyleType(), 0) << "a table without a database";

    // Handing over the table already held replaces it by a fresh clone.
    context.setPlotStyleTable(context.getPlotStyleTable());
    // The first call cloned the local table into generation 1, the second cloned that held copy
    // into generation 2. The argument is the context's own table here, so it has to be cloned
    // before it is released.
    EXPECT_EQ(clones, 2);
    EXPECT_EQ(static_cast<TestPlotStyleTable *>(context.getPlotStyleTable())->generation, 2);

    context.setDatabase(drawing.db.get());
    // With table and database present, the drawing's plot style mode picks the value: 1 when it is
    // on, 2 when it is off.
    EXPECT_EQ(context.plotStyleType(), drawing.db->plotStyleMode() ? 1 : 2);

    context.plotStyle(4, data);
    EXPECT_EQ(data.screening, 4);
    KtPsPlotStyleData named;
    context.plotStyle(L"Missing", named);
    // An unknown name leaves the default -1.0 in place, just as a missing table left the screening
    // at 100.
    EXPECT_EQ(named.lineWeightIndex, -1.0);
    context.plotStyle(L"Thick", named);
    EXPECT_EQ(named.lineWeightIndex, 3.0);

    context.setPlotStyleTable(nullptr);
    EXPECT_EQ(context.getPlotStyleTable(), nullptr);
    EXPECT_EQ(context.plotStyleType(), 0);
}

TEST(PvGiContext, CircleZoomPercentComesFromTheShownViewport)
{
    PvDoTestDrawing drawing;
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(drawing.db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"Zoomed"), Tavo::eOk);
    // The zoom percent is kept as the record's circle sides; 100 differs from the fallback of
    // 1000, so the two sources cannot be confused.
    record->setCircleSides(100);
    KtDbObjectId recordId;
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    // Record and table are closed before the context is asked, because it has to open the record
    // by its id itself.
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const KtDbObjectId lineId = drawing.addLine();

    PvGiContextImpl context;
    EXPECT_EQ(context.circleZoomPercent(recordId), 100);
    EXPECT_EQ(context.circleZoomPercent(KtDbObjectId::kNull), 1000) << "model space";
    EXPECT_EQ(context.circleZoomPercent(lineId), 1000) << "not a viewport";

    // The line was closed again: it opens for write.
    KtDbObject *line = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(line, lineId, KtDb::kForWrite, false), Tavo::eOk);
    EXPECT_EQ(line->close(), Tavo::eOk);
}
