// AREA on a real drawing: a closed polyline and a circle selected as entities, and the
// polyline's corners picked as points, print what the drawing holds.
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbPolyline.h"
#include "PvTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "AreaMeasureTestSupport.h"
#include "AreaStates.h"
#include "FlowStates.h"

namespace {

// Loads a drawing file in place of the default drawing and measures the same polyline by two
// routes, as a selected entity and as four picked points, which must print the same values. A
// circle is measured as an entity too. When the file is not there, loaded stays false and the test
// skips itself.
class AreaCorpusTest : public AreaMeasureTest
{
protected:
    void SetUp() override
    {
        AreaMeasureTest::SetUp();
        const std::string path = pvCorpusPath("dxf/libredwg/test__test-data__sample_2013.dxf");
        // Leaving early is fine for TearDown: the base is already set up and extensions is merely
        // empty.
        if (!std::ifstream(path).good())
            return;
        auto drawing = std::make_unique<KtDbDatabase>(false, true);
        ASSERT_EQ(drawing->dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
        // The drawing's ownership passes to the fixture here, which also makes it the working
        // drawing and sets LUNITS 2 and LUPREC 4.
        useDrawing(std::move(drawing));
        loaded = true;
        extensions = std::make_unique<PvMeasureExtensionsScope>();
    }

    void TearDown() override
    {
        // Detached before the base class tears down the drawing.
        extensions.reset();
        AreaMeasureTest::TearDown();
    }

    KtDbObjectId idOf(const wchar_t *handle)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->getKtDbObjectId(id, false, KtDbHandle(handle)), Tavo::eOk);
        return id;
    }

    /// What selecting the entity of handle prints.
    std::wstring selected(const wchar_t *handle)
    {
        // Clearing first makes the returned text that of this selection alone.
        context.io.clearPrinted();
        std::unique_ptr<UdEdSelectionSet> set = setOf(idOf(handle));
        ContainerBase<UdEdSelectionSet *> selection;
        selection.set(set.get());
        // Fresh parameters for each call, so one entity's totals never reach the next.
        AreaParameters params;
        CalculateEntityAreaState state;
        state.setParameters(params);
        state.setSelection(selection);
        EXPECT_EQ(state.entryToState(&context), RTNORM);
        return context.io.printed();
    }

    bool loaded = false;
    std::unique_ptr<PvMeasureExtensionsScope> extensions;
};

TEST_F(AreaCorpusTest, TheClosedPolylineAndTheCircleMeasureAsEntitiesAndAsPoints)
{
    if (!loaded)
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(strings->pushed());
    // The drawing suppresses trailing zeros (DIMZIN 8), which lengths follow; areas never do.
    EXPECT_EQ(selected(L"8F"), L"\nArea = 14000.000000, Perimeter = 480");
    // With DIMZIN 0 the perimeter changes from 480 to 480.0000 while the area's text stays the
    // same. The later expectations with four decimals depend on this setting.
    ASSERT_EQ(db->setDimzin(0), Tavo::eOk);
    EXPECT_EQ(selected(L"8F"), L"\nArea = 14000.000000, Perimeter = 480.0000");
    // A radius of 20 gives 400 pi = 1256.637061 and 40 pi = 125.6637.
    EXPECT_EQ(selected(L"8D"), L"\nArea = 1256.637061, Circumference = 125.6637");

    // The polyline's four corners picked one by one.
    AreaParameters params;
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenKtDbEntity(entity, idOf(L"8F"), KtDb::kForRead), Tavo::eOk);
    // The cast is unchecked and rests on handle 8F being the polyline measured above.
    auto *pline = static_cast<KtDbPolyline *>(entity);
    ASSERT_EQ(pline->numVerts(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        KtGePoint3d corner;
        EXPECT_EQ(pline->getPointAt(i, corner), Tavo::eOk);
        params.addPoint(corner);
    }
    (void)entity->close();
    context.io.clearPrinted();
    // The state adds the side from the fourth corner back to the first by itself, so four points
    // are enough to reach the closed polyline's 480.
    CalculateAreaState state;
    state.setParameters(params);
    EXPECT_EQ(state.entryToState(&context), RTNORM);
    EXPECT_EQ(context.io.printed(), L"\nArea = 14000.000000, Perimeter = 480.0000");
}

} // namespace
