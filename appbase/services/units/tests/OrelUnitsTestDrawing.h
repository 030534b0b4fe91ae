// The units tests' working drawing: a new drawing made the host's working database for the
// length of one test.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <memory>

/// A fixture whose drawing the test sets up through vars().
class OrelUnitsTestDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        m_db.reset(new KtDbDatabase(false, true));
        m_scope.host.setWorkingDatabase(m_db.get());
    }

    void TearDown() override { m_scope.host.setWorkingDatabase(nullptr); }

    KtDbHeaderVar &vars() { return KtDbImpDatabase::of(m_db.get())->headerVar(); }

    PvDbTestHostScope m_scope;
    std::unique_ptr<KtDbDatabase> m_db;
};
