#pragma once

// Shared set-up for the lightweight polyline tests.

#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <initializer_list>

/// A fixture that needs only the runtime classes registered.
class PvPolylineRxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

/// Adds fill() to a fixture: a polyline through points with the given bulges (missing ones are
/// not stored), closed or open.
template <class Base> class PvPolylineFillTest : public Base
{
protected:
    static void fill(KtDbPolyline &pline, std::initializer_list<KtGePoint2d> points,
                     std::initializer_list<double> bulges = {}, bool closed = false)
    {
        unsigned int i = 0;
        for (const KtGePoint2d &p : points)
            ASSERT_EQ(pline.addVertexAt(i++, p), Tavo::eOk);
        i = 0;
        for (double b : bulges)
            ASSERT_EQ(pline.setBulgeAt(i++, b), Tavo::eOk);
        pline.setClosed(closed);
    }
};
