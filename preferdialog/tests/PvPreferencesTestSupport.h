// Test support of the options dialog and its General page: the services the pages write to,
// over a settings store emptied for each test.
#pragma once

#include "ITavoConfigDataManager.h"
#include "KtEdFlatFunctions.h"
#include "PvConfigKeys.h"
#include "PvSettingsPath.h"
#include "PvSysvarTestSupport.h"
#include "TavoDocContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "MorvaConfig.h"
#include "OrelInterfaceGetters.h"

/// The user's settings store emptied, then the system-variable name maps, a new drawing as the
/// working database and the application contexts with their configuration-data manager.
class PvPreferencesTestScope
{
public:
    PvPreferencesTestScope() : m_store(clearedStore())
    {
        (void)TavoContextManager::InitTavoCtxMgr();
    }

    ~PvPreferencesTestScope() { TavoContextManager::DestoryTavoCtxMgr(); }

    PvPreferencesTestScope(const PvPreferencesTestScope &) = delete;
    PvPreferencesTestScope &operator=(const PvPreferencesTestScope &) = delete;

    bool started() const { return m_sysvars.started && getConfigDataManager() != nullptr; }

    /// The working database.
    KtDbDatabase *database() const { return m_drawing.database(); }

    /// The value under key in the shell's user-interface group, as a settings object that has
    /// not seen this run's writes reads it.
    static QVariant uiValue(const QString &key)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                           QStringLiteral("MorvaViewer"));
        settings.beginGroup(QStringLiteral("2017/en-US/Profiles/UI"));
        return settings.value(key);
    }

    static void setUiValue(const QString &key, const QVariant &value)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                           QStringLiteral("MorvaViewer"));
        settings.beginGroup(QStringLiteral("2017/en-US/Profiles/UI"));
        settings.setValue(key, value);
        settings.sync();
    }

    /// The registry-backed variable name as the configuration store holds it for the current
    /// profile; false when it was never saved.
    static bool storedRegVar(const wchar_t *name, std::int32_t &value)
    {
        MorvaConfig *config = tavoConfig();
        return config
               && pvConfigReadInt(*config, MorvaConfig::PathCurrentProfile,
                                  pvConfigVariableKey(name).c_str(), value);
    }

    /// The same for a registry-backed variable that holds a text.
    static bool storedRegText(const wchar_t *name, std::wstring &value)
    {
        MorvaConfig *config = tavoConfig();
        return config
               && pvConfigReadText(*config, MorvaConfig::PathCurrentProfile,
                                   pvConfigVariableKey(name).c_str(), value);
    }

    /// A 16-bit system variable; -32768 when it cannot be read.
    static int shortSysvar(const wchar_t *name)
    {
        resbuf value{};
        if (ktedGetVar(name, &value) != RTNORM || value.restype != RTSHORT)
            return -32768;
        return value.resval.rint;
    }

    static bool setShortSysvar(const wchar_t *name, int number)
    {
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = static_cast<short>(number);
        return ktedSetVar(name, &value) == RTNORM;
    }

    static bool setRegVar(const wchar_t *name, int number)
    {
        resbuf value{};
        value.restype = RTSHORT;
        value.resval.rint = static_cast<short>(number);
        ITavoConfigDataManager *config = getConfigDataManager();
        return config && config->tavoSetRegVar(name, &value);
    }

    static int regVar(const wchar_t *name)
    {
        resbuf value{};
        ITavoConfigDataManager *config = getConfigDataManager();
        if (!config || !config->tavoGetRegVar(name, &value) || value.restype != RTSHORT)
            return -32768;
        return value.resval.rint;
    }

private:
    // Emptied before the name maps load the registry-backed variables from it.
    static bool clearedStore()
    {
        std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
        settings->clear();
        settings->sync();
        return true;
    }

    bool m_store;
    PvSysvarMapsScope m_sysvars;
    PvSysvarTestDrawing m_drawing;
};
