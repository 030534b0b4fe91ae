// The configuration readers over a fuzzer's bytes: every line of the input as a line of a
// registry text file, split into its parts and its data converted to value bytes; then the whole
// input as a profile's settings file, from which the user preferences and the registry-backed
// variables are read, and whose profile list is walked, copied from and deleted from.
#pragma once

#include "PvConfigKeys.h"
#include "PvCrtShims.h"
#include "PvTestRegistryManager.h"
#include "TavoNameToRegVarLink.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"

#include <QSettings>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "CProfileManager.h"
#include "CRegistryManager.h"
#include "MorvaConfig.h"

inline void pvConfigFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline int pvConfigFuzzRegistryText(const uint8_t *data, size_t size)
{
    TestRegistryManager manager;
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::wstring wide = pvUtf8ToWide(bytes.substr(start, end - start).c_str());
        const CStdStr<wchar_t> line(wide.c_str());
        (void)manager.IsKeyLine(line);
        if (manager.IsValueLine(line)) {
            CStdStr<wchar_t> typeName, valueName, dataText;
            pvConfigFuzzCheck(manager.ParseValueLine(line, typeName, valueName, dataText));
            BYTE *value = nullptr;
            DWORD count = 0;
            manager.ConvertFromString(dataText, manager.TypeFromString(typeName), value, count);
            // A value is never larger than its text in wide characters, and no bytes count none.
            pvConfigFuzzCheck(count <= (dataText.GetLength() + 2) * sizeof(wchar_t) + 8);
            pvConfigFuzzCheck(value != nullptr || count == 0);
            delete[] value;
        }
        start = end + 1;
    }
    return 0;
}

// The profile list of the store as the profile manager sees it: every listed profile is found
// again, its description reads, the settings in use lie under the current profile's key, and a
// copy of the current profile goes again when deleted.
inline void pvConfigFuzzProfiles(MorvaConfig &config)
{
    CProfileManager profiles(nullptr, &config);
    const CStdStr<wchar_t> current = profiles.getCurProName();
    pvConfigFuzzCheck(!current.IsEmpty());
    MorvaConfig::ItemIterator keys;
    pvConfigFuzzCheck(config.findItem(MorvaConfig::PathProfiles, L"", keys) == 0);
    do {
        wchar_t name[1024];
        if (keys.name(name, 1024) != 0)
            continue;
        const int found = profiles.IsProfileExisted(CStdStr<wchar_t>(name));
        pvConfigFuzzCheck(found == 1 || found == -1);
        (void)profiles.GetProfileDescription(CStdStr<wchar_t>(name));
    } while (keys.step() == 0);

    // The settings in use are those of the profile the manager names current.
    std::int32_t probe = 0;
    const std::wstring probeKey = std::wstring(current.c_str()) + L"\\PvFuzz\\Probe";
    pvConfigFuzzCheck(pvConfigWriteInt(config, MorvaConfig::PathCurrentProfile, L"PvFuzz\\Probe", 5)
                      == 0);
    pvConfigFuzzCheck(pvConfigReadInt(config, MorvaConfig::PathProfiles, probeKey.c_str(), probe)
                      && probe == 5);

    const CStdStr<wchar_t> copy(L"PvFuzzCopy");
    if (profiles.CopyProfile(current, copy) == RTNORM && profiles.DeleteProfile(copy) == RTNORM
        && current.CompareNoCase(copy.c_str()) != 0)
        pvConfigFuzzCheck(profiles.IsProfileExisted(copy) == 0);
}

// The bytes as the settings file of a store kept under folder. Every input gets its own
// modification time, so the settings layer reads the file again even when an input of the same
// size came within the same instant.
inline int pvConfigFuzzSettingsFile(const uint8_t *data, size_t size, const std::string &folder)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::path(folder) / "belnik" / "MorvaViewer.conf";
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    static int generation = 0;
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++generation),
                        error);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(folder));

    MorvaConfig config;
    TavoUserPreference preferences;
    (void)preferences.readUserPrefFromReg(config);
    TavoNameToRegVarLink::loadRegVars(config);
    pvConfigFuzzProfiles(config);
    // Whatever the file holds, every fixed text ends inside its store.
    for (int i = 0; i < regVarStorageCount; ++i) {
        const PvRegisterVarLink &row = regVarStorage[i];
        if (row.type == 6 && row.storage) {
            const int capacity = regVarTextCapacity(row);
            pvConfigFuzzCheck(std::wcslen(static_cast<const wchar_t *>(row.storage))
                              < static_cast<size_t>(capacity));
        }
    }
    return 0;
}

inline int pvConfigFuzz(const uint8_t *data, size_t size, const std::string &settingsFolder)
{
    pvConfigFuzzRegistryText(data, size);
    return pvConfigFuzzSettingsFile(data, size, settingsFolder);
}
