/*
 * Checks the answers a viewport gets from KtGiViewport when it supplies nothing of its own. The
 * subclass fills in the pure virtual methods with empty bodies or neutral values, and the test
 * reads just the methods it leaves alone: the view direction, layer visibility and contextual
 * colours.
 */
#include "KtGiViewport.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Answers nothing of its own: only the interface's bodies are under test.
class PvGiBareViewport : public KtGiViewport
{
public:
    void getModelToEyeTransform(KtGeMatrix3d &) const override {}

    void getEyeToModelTransform(KtGeMatrix3d &) const override {}

    void getWorldToEyeTransform(KtGeMatrix3d &) const override {}

    void getEyeToWorldTransform(KtGeMatrix3d &) const override {}

    bool isPerspective() const override { return false; }

    bool doPerspective(KtGePoint3d &) const override { return false; }

    bool doInversePerspective(KtGePoint3d &) const override { return false; }

    void getNumPixelsInUnitSquare(const KtGePoint3d &, KtGePoint2d &, bool) const override {}

    void getCameraLocation(KtGePoint3d &) const override {}

    void getCameraTarget(KtGePoint3d &) const override {}

    void getCameraUpVector(KtGeVector3d &) const override {}

    std::uint64_t viewportId() const override { return 0; }

    int tavoWindowId() const override { return 0; }

    // The output corners are left unset, as in the other void methods, so a test on this class
    // must not read such outputs.
    void getViewportDcCorners(KtGePoint2d &, KtGePoint2d &) const override {}

    bool getFrontAndBackClipValues(bool &, bool &, double &, double &) const override
    {
        return false;
    }

    double linetypeScaleMultiplier() const override { return 1.0; }

    double linetypeGenerationCriteria() const override { return 1.0; }
};

} // namespace

TEST(KtGiViewport, LooksAlongZAndShowsEveryLayer)
{
    const PvGiBareViewport viewport;
    EXPECT_TRUE(pvGeNear(viewport.viewDir(), KtGeVector3d(0, 0, 1)));
    static char stubStandIn;
    EXPECT_TRUE(viewport.layerVisible(KtDbObjectId::kNull));
    // The id wraps the address of a plain char, not a layer, so the answer has to come without
    // opening it.
    EXPECT_TRUE(viewport.layerVisible(KtDbObjectId(reinterpret_cast<KtDbStub *>(&stubStandIn))));
    EXPECT_EQ(viewport.contextualColors(), nullptr);
}
