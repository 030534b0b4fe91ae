// The set-up the hatch engine fixtures share: a hatch of one pattern in a drawing, a plan view
// and a world draw regenerating into a display object.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvDoComplexDisplayObject.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

/// Makes hatch a predefined linear gradient from red to blue.
inline void pvGiMakeLinearGradient(KtDbHatch *hatch)
{
    ASSERT_EQ(hatch->setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
    ASSERT_EQ(hatch->setGradient(KtDbHatch::kPreDefinedGradient, L"LINEAR"), Tavo::eOk);
    KtCmColor colors[2];
    colors[0].setRGB(255, 0, 0);
    colors[1].setRGB(0, 0, 255);
    float values[2] = {0.0f, 1.0f};
    ASSERT_EQ(hatch->setGradientColors(2, colors, values), Tavo::eOk);
}

/// Draw is the world draw; the hatch takes the pattern of type and name, and is a solid fill
/// exactly when solid is set.
template <class Draw> class PvGiHatchFixture : public ::testing::Test
{
protected:
    PvGiHatchFixture(KtDbHatch::HatchPatternType type, const wchar_t *name, bool solid)
        : m_type(type), m_name(name), m_solid(solid)
    {}

    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        hatch = new KtDbHatch;
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, hatch), Tavo::eOk);
        hatch->setDatabaseDefaults(db.get());
        ASSERT_EQ(hatch->setPattern(m_type, m_name), Tavo::eOk);
        ASSERT_EQ(hatch->isSolidFill(), m_solid);
        PvGiFixtureSupport::lookDown(view, 0);
        worldDraw.setCurrentGsView(&view);
        worldDraw.context()->setDatabase(db.get());
        worldDraw.pushCurrentDisplayObject(&object);
    }

    void TearDown() override
    {
        worldDraw.popCurrentDisplayObject();
        (void)hatch->close();
        db.reset();
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbHatch *hatch = nullptr;
    PvFakeGsView view;
    Draw worldDraw;
    PvDoComplexDisplayObject object;

private:
    KtDbHatch::HatchPatternType m_type;
    const wchar_t *m_name;
    bool m_solid;
};
