#pragma once

// A fixture for entity tests that need the product's object services (so that persistent
// reactors hear erasing and closing) and host services whose working database is the drawing:
// the default contents, with helpers that find and fill model space.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbOpenObjectAs.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

class PvEntityHostedTest : public PvEntityDatabaseTest
{
protected:
    PvEntityHostedTest() : PvEntityDatabaseTest(true, true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        m_formerServices = s_pServices;
        s_pServices = &m_host;
        m_host.setWorkingDatabase(db.get());
    }

    void TearDown() override
    {
        m_host.setWorkingDatabase(nullptr);
        s_pServices = m_formerServices;
        PvEntityDatabaseTest::TearDown();
    }

    KtDbObjectId modelSpaceId() const
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->getAt(L"*Model_Space", id), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// Appends entity to model space and closes it.
    KtDbObjectId appendToModelSpace(KtDbEntity *entity)
    {
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(modelSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, entity), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);
        EXPECT_EQ(entity->close(), Tavo::eOk);
        return id;
    }

    PvDbTestHost m_host;

private:
    KtDbHostApplicationServices *m_formerServices = nullptr;
};
