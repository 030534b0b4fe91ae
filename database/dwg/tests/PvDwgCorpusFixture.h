#pragma once

// The fixture of the tests that read drawings of the corpus: the runtime with the database's and
// the file layer's classes, and the corpus folder; without a corpus the test is skipped.

#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class PvDwgCorpusFixture : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
        m_dir = pvDbCorpusPath();
        if (!std::filesystem::exists(m_dir + "/INDEX.tsv"))
            GTEST_SKIP() << "no corpus at " << m_dir;
    }

    std::string m_dir;
};

/// The corpus fixture under the database's own services, which give the class of every object
/// added to a drawing its class record, as the program does: for the tests that save drawings.
class PvDwgCorpusSaveFixture : public PvDwgCorpusFixture
{
protected:
    void SetUp() override
    {
        PvDwgCorpusFixture::SetUp();
        m_testServices = KtDbImpObject::setDatabaseServices(&m_databaseServices);
    }

    void TearDown() override
    {
        KtDbImpObject::setDatabaseServices(m_testServices);
        PvDwgCorpusFixture::TearDown();
    }

private:
    KtDbImpDatabaseServices m_databaseServices;
    KtDbObjectDatabaseServices *m_testServices = nullptr;
};
