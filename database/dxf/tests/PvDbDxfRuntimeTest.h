#pragma once

// Whole drawings in tests: the runtime with the database classes, and test services that accept
// every class, put back after each test.

#include "KtDbImpObject.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

class PvDbDxfRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
    }

    void TearDown() override { KtDbImpObject::setDatabaseServices(m_former); }

private:
    PvEntityTestServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};
