// Test support of the system-variable tests: a host whose working database is a new drawing, a
// scope that builds the name maps and takes them down again, and a settings store of the run's
// own.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

/// A host whose only use is its working database.
class PvSysvarTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

/// A new drawing with its default header, made the working database of an installed host for
/// the scope; the host services in place before come back at its end.
class PvSysvarTestDrawing
{
public:
    PvSysvarTestDrawing()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        m_db.reset(new KtDbDatabase(true, true));
        m_host.setWorkingDatabase(m_db.get());
        m_saved = s_pServices;
        (void)ktdbSetHostApplicationServices(&m_host);
    }

    ~PvSysvarTestDrawing()
    {
        (void)ktdbSetHostApplicationServices(m_saved);
        m_host.setWorkingDatabase(nullptr);
    }

    PvSysvarTestDrawing(const PvSysvarTestDrawing &) = delete;
    PvSysvarTestDrawing &operator=(const PvSysvarTestDrawing &) = delete;

    KtDbDatabase *database() const { return m_db.get(); }

    PvSysvarTestHost &host() { return m_host; }

private:
    PvSysvarTestHost m_host;
    std::unique_ptr<KtDbDatabase> m_db;
    KtDbHostApplicationServices *m_saved = nullptr;
};

/// The name maps built for the scope, and taken down at its end.
struct PvSysvarMapsScope
{
    PvSysvarMapsScope() { started = InitializeTavoSysVars(); }

    ~PvSysvarMapsScope() { UninitializeTavoSysVars(); }

    PvSysvarMapsScope(const PvSysvarMapsScope &) = delete;
    PvSysvarMapsScope &operator=(const PvSysvarMapsScope &) = delete;

    bool started = false;
};

/// Building the name maps loads the registry-backed variables from the current profile, so a
/// program that includes this keeps its settings in a temporary folder of its own run from its
/// first test on: a profile the user saved must not change the values the tests start from.
class PvSysvarSettingsStoreEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder->path());
    }

    void TearDown() override { m_folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

inline const ::testing::Environment *const g_pvSysvarSettingsStore =
        ::testing::AddGlobalTestEnvironment(new PvSysvarSettingsStoreEnvironment);
