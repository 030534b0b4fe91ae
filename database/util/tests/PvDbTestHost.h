// A fake host application for the tests of this program, and the one start of the runtime
// system they share.
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

/// Starts the runtime system once per process; it stays up for every later test.
inline void pvDbTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
}

/// Internal services that answer what a test sets: the module being loaded, the standard colour
/// names (the names of a host without localisation when `stdColorNames` is true, none
/// otherwise), the reserved result-buffer chain, the default resource module and, with
/// `makesPalettes`, a native palette that finds the nearest entry by squared RGB distance; the
/// system-variable notices are recorded.
class PvDbTestInternalServices : public TavoInternalServices
{
public:
    bool handleNoMDIAwareAppLoad() override { return false; }

    void allNoMDIAwareAppUnloaded() override {}

    KtRxDynLoadModuleProxy *getCurrentLoadingModule() override { return loadingModule; }

    KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *) override
    {
        return nullptr;
    }

    HINSTANCE getDefaultResInstance() override { return resInstance; }

    HPALETTE createDCPalette(const COLORREF *colours, int count) override
    {
        ++palettesMade;
        if (!makesPalettes || !colours || count <= 0)
            return nullptr;
        palette.assign(colours, colours + count);
        return &palette;
    }

    void deleteDCPalette(HPALETTE handle) override
    {
        if (handle == &palette)
            palette.clear();
        ++palettesDeleted;
    }

    int getNearestPaletteIndex(HPALETTE handle, COLORREF colour) override
    {
        if (handle != &palette || palette.empty())
            return -1;
        auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
            long distance = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const long d = channel(palette[i], shift) - channel(colour, shift);
                distance += d * d;
            }
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    bool isCurrentModelSpace(int *code) override
    {
        if (code)
            *code = modelSpace ? 1 : 2;
        return modelSpace;
    }

    bool isDoingTransparentCmd() override { return transparentCmd; }

    void fireSysvarChanged(const wchar_t *name, bool success) override
    {
        sysvarChanges.emplace_back(name ? name : L"", success);
    }

    const wchar_t *getStdIndexedColor(int index, bool) override
    {
        static const wchar_t *const names[] = {L"BYLAYER", L"BYBLOCK", L"RED",
                                               L"YELLOW",  L"GREEN",   L"CYAN",
                                               L"BLUE",    L"MAGENTA", L"WHITE"};
        return stdColorNames && index >= 0 && index <= 8 ? names[index] : nullptr;
    }

    bool isRecovering() override { return recovering; }

    void setIsRecovering(bool flag) override { recovering = flag; }

    int morvaReleaseMinorVer() override { return minorVersion; }

    resbuf *reservedResbuf() override { return reserved; }

    ITavoCrashRecorder *crashReporter() override { return nullptr; }

    Tavo::ErrorStatus pvSaveAs(KtDbDatabase *db, const wchar_t *path, int version, int,
                               const SecurityParams *) override
    {
        savedDatabase = db;
        savedPath = path ? path : L"";
        savedVersion = version;
        return saveAsAnswer;
    }

    void setRecoverCmdFixed(bool fixed) override { recoverFixed = fixed; }

    bool pvChangeTilemodeTo(bool toModelSpace) override
    {
        tilemodeRequests.push_back(toModelSpace);
        return true;
    }

    int ktedGetEnvVar(const wchar_t *name, wchar_t *buffer, int length) override
    {
        const auto found = envVars.find(name ? name : L"");
        if (found == envVars.end() || !buffer || length <= 0)
            return -5001;
        const std::wstring value = found->second.substr(0, static_cast<std::size_t>(length - 1));
        std::wmemcpy(buffer, value.c_str(), value.size() + 1);
        return 5100;
    }

    bool stdColorNames = true;
    /// The module reported as being loaded.
    KtRxDynLoadModuleProxy *loadingModule = nullptr;
    /// The configuration values ktedGetEnvVar answers.
    std::map<std::wstring, std::wstring> envVars;
    /// What pvSaveAs was last handed, and its answer.
    KtDbDatabase *savedDatabase = nullptr;
    std::wstring savedPath;
    int savedVersion = 0;
    Tavo::ErrorStatus saveAsAnswer = Tavo::eOk;
    bool recoverFixed = false;
    /// Every pvChangeTilemodeTo in order.
    std::vector<bool> tilemodeRequests;
    int minorVersion = 1;
    bool recovering = false;
    resbuf *reserved = nullptr;
    HINSTANCE resInstance = nullptr;
    bool makesPalettes = false;
    std::vector<COLORREF> palette;
    int palettesMade = 0;
    int palettesDeleted = 0;
    bool modelSpace = true;
    bool transparentCmd = false;
    /// Every fireSysvarChanged in order: name and flag.
    std::vector<std::pair<std::wstring, bool>> sysvarChanges;
};

/// Finds no file; hands out the test's internal services, or none while withInternal is false.
template <class Internal> class PvDbTestHostWith : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    TavoInternalServices *tavoInternalServices() override
    {
        return withInternal ? &internal : nullptr;
    }

    Internal internal;
    bool withInternal = true;
};

/// Finds no file; hands out its internal services.
class PvDbTestHost : public PvDbTestHostWith<PvDbTestInternalServices>
{};

/// Installs a fake host of kind Host for one scope and removes it again.
template <class Host> struct PvDbTestHostScopeWith
{
    Host host;

    PvDbTestHostScopeWith() { (void)ktdbSetHostApplicationServices(&host); }

    ~PvDbTestHostScopeWith() { (void)ktdbSetHostApplicationServices(nullptr); }

    PvDbTestHostScopeWith(const PvDbTestHostScopeWith &) = delete;
    PvDbTestHostScopeWith &operator=(const PvDbTestHostScopeWith &) = delete;
};

using PvDbTestHostScope = PvDbTestHostScopeWith<PvDbTestHost>;
