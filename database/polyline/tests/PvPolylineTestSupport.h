#pragma once

// Shared set-up for the polyline tests.

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObjectId.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"
#include "PvEntityTestSupport.h"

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

/// A database with a layer "0" as the current layer and a linetype as the current linetype, for
/// entities that take their properties from it.
class PvPolylineDatabaseTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(L"0"), Tavo::eOk);
        ASSERT_EQ(db->setClayer(addRecord(layer)), Tavo::eOk);
        ASSERT_EQ(db->setCeltype(addRecord(new KtDbLinetypeTableRecord)), Tavo::eOk);
    }

    /// Adds the object to the database and closes it.
    KtDbObjectId addRecord(KtDbObject *record)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }
};
