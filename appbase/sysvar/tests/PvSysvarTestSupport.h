// Test support of the system-variable tests: a host whose working database is a new drawing, a
// scope that builds the name maps and takes them down again, and a settings store of the run's
// own.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"
#include "PvTestSupport.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

/// A host whose only uses are its working database and the command line it writes down.
class PvSysvarTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        if (text && length > 0)
            printed.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    TavoInternalServices *tavoInternalServices() override { return internal; }

    /// What was shown on the command line.
    std::wstring printed;
    /// The application's internal services the host answers; none unless a test sets them.
    TavoInternalServices *internal = nullptr;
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

/// The settings folder a test program keeps its store in from its first test on.
constexpr const char *kPvSysvarSettingsFolder = "settings";

/// The run's own temporary folder, which goes when the program ends.
inline const PvTempDir &pvSysvarRunFolder()
{
    static const PvTempDir folder("pvsysvar");
    return folder;
}

/// The named folder under the run's own.
inline QString pvSysvarSettingsFolder(const char *name)
{
    return QString::fromStdString(pvSysvarRunFolder().path(name));
}

/// Points Qt's settings at the named folder of the run's own, made when missing.
inline void pvSysvarUseSettingsFolder(const char *name)
{
    const QString folder = pvSysvarSettingsFolder(name);
    std::error_code error;
    (void)std::filesystem::create_directories(folder.toStdString(), error);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

/// Building the name maps loads the registry-backed variables from the current profile, so a
/// program that includes this keeps its settings in a temporary folder of its own run from its
/// first test on: a profile the user saved must not change the values the tests start from.
class PvSysvarSettingsStoreEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(pvSysvarRunFolder().isValid());
        pvSysvarUseSettingsFolder(kPvSysvarSettingsFolder);
    }
};

inline const ::testing::Environment *const g_pvSysvarSettingsStore =
        ::testing::AddGlobalTestEnvironment(new PvSysvarSettingsStoreEnvironment);
