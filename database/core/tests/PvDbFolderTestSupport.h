#pragma once

// A test with a drawing of its own: a new database with its default contents, a temporary folder
// for the files the test writes and the test's host services, all gone after the test.

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

template <class Host> class PvDbFolderDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        std::string pattern = (std::filesystem::temp_directory_path() / "pvdbtestXXXXXX").string();
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        former = s_pServices;
        s_pServices = &host;
        db = new KtDbDatabase(true, true);
    }

    void TearDown() override
    {
        delete db;
        s_pServices = former;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::wstring wide(const std::filesystem::path &path) const
    {
        return pvUtf8ToWide(path.string().c_str());
    }

    Host host;
    KtDbHostApplicationServices *former = nullptr;
    std::filesystem::path folder;
    KtDbDatabase *db = nullptr;
};
