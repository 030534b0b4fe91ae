// Shared set-up of the save-writing tests: a host whose working database is a new drawing and
// which writes down the command line, an editor reactor that records the save events, the
// settings store of the run kept in a folder of its own, and a few file helpers.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtEditorImp.h"
#include "KtRxEvent.h"
#include "KtRxModuleGlobal.h"
#include "PvFileTestHost.h"
#include "PvSysvarAccess.h"
#include "PvTestSupport.h"
#include "TavoNameToRegVarLink.h"
#include "TavoSaveDrawing.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

/// Records the save events in the order heard: "begin:NAME", "complete:NAME", "abort".
class PvSaveEventRecorder : public KtEditorReactor
{
public:
    PvSaveEventRecorder()
    {
        if (!KtEditorImp::getKtEditorObj()) {
            m_own = std::make_unique<KtEditorImp>();
            KtEditorImp::setKtEditorObj(m_own.get());
        }
        KtEditorImp::getKtEditorObj()->addReactor(this);
    }

    ~PvSaveEventRecorder() override
    {
        if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
            editor->removeReactor(this);
    }

    PvSaveEventRecorder(const PvSaveEventRecorder &) = delete;
    PvSaveEventRecorder &operator=(const PvSaveEventRecorder &) = delete;

    void beginSave(KtDbDatabase *, const wchar_t *name) override
    {
        events.push_back(L"begin:" + std::wstring(name ? name : L""));
        if (refuse)
            (void)veto();
    }

    void saveComplete(KtDbDatabase *, const wchar_t *name) override
    {
        events.push_back(L"complete:" + std::wstring(name ? name : L""));
    }

    void abortSave(KtDbDatabase *) override { events.push_back(L"abort"); }

    bool heard(const std::wstring &prefix) const
    {
        for (const std::wstring &event : events)
            if (event.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    std::vector<std::wstring> events;
    bool refuse = false;

private:
    std::unique_ptr<KtEditorImp> m_own;
};

/// A flush that finds the disk full.
inline int pvSyncFullDisk(int)
{
    errno = ENOSPC;
    return -1;
}

/// Replaces the flush of the temporary file for the scope.
struct PvSyncScope
{
    explicit PvSyncScope(PvSaveSyncProc sync) : former(pvSetSaveSyncProc(sync)) {}

    ~PvSyncScope() { (void)pvSetSaveSyncProc(former); }

    PvSyncScope(const PvSyncScope &) = delete;
    PvSyncScope &operator=(const PvSyncScope &) = delete;
    PvSaveSyncProc former;
};

/// The host of the tests: the working database, the command line written down, a temporary
/// folder and the internal services it is given.
class PvSaveTestHost : public PvFileRecordingHost
{
public:
    unsigned int getTempPath(unsigned int length, wchar_t *buffer) override
    {
        if (!buffer || tempPath.size() + 1 > length)
            return 0;
        std::wcscpy(buffer, tempPath.c_str());
        return static_cast<unsigned int>(tempPath.size());
    }

    TavoInternalServices *tavoInternalServices() override { return internal; }

    std::wstring tempPath;
    TavoInternalServices *internal = nullptr;
};

/// Building the name maps loads the registry-backed variables from the current profile: the
/// program keeps its settings store in a folder of its own run, so that neither a saved profile
/// nor the tests' values leak.
class PvSaveSettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(folder().isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder().path()));
    }

    static const PvTempDir &folder()
    {
        static const PvTempDir settings("pvsavesettings");
        return settings;
    }
};

inline const ::testing::Environment *const g_pvSaveSettings =
        ::testing::AddGlobalTestEnvironment(new PvSaveSettingsEnvironment);

/// A new drawing as the working database of the test host, the system-variable maps and the
/// save-event recorder, all for the fixture's lifetime; ISAVEBAK starts at 1.
class PvSaveWriterTest : public ::testing::Test
{
protected:
    PvSaveWriterTest()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        m_maps = InitializeTavoSysVars();
        db.reset(new KtDbDatabase(true, true));
        host.setWorkingDatabase(db.get());
        host.tempPath = dir.wpath() + L"/";
        m_savedHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        m_savedBackup = g_regISAVEBAK;
        g_regISAVEBAK = 1;
    }

    ~PvSaveWriterTest() override
    {
        g_regISAVEBAK = m_savedBackup;
        (void)ktdbSetHostApplicationServices(m_savedHost);
        host.setWorkingDatabase(nullptr);
        db.reset();
        if (m_maps)
            UninitializeTavoSysVars();
    }

    void SetUp() override { ASSERT_TRUE(dir.isValid() && m_maps); }

    /// The names in the folder that start with prefix.
    std::vector<std::string> namesStartingWith(const std::string &prefix) const
    {
        std::vector<std::string> names;
        if (DIR *folder = ::opendir(dir.path().c_str())) {
            while (dirent *entry = ::readdir(folder)) {
                const std::string name = entry->d_name;
                if (name.compare(0, prefix.size(), prefix) == 0)
                    names.push_back(name);
            }
            ::closedir(folder);
        }
        return names;
    }

    bool exists(const std::string &name) const
    {
        struct stat info
        {};

        return ::lstat(dir.path(name).c_str(), &info) == 0;
    }

    PvTempDir dir{"pvsave"};
    PvSaveTestHost host;
    std::unique_ptr<KtDbDatabase> db;
    PvSaveEventRecorder events;

private:
    KtDbHostApplicationServices *m_savedHost = nullptr;
    short m_savedBackup = 1;
    bool m_maps = false;
};
