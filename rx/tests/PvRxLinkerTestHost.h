// Fakes of the host application and its internal services for the linker tests, and the one
// start of the runtime system that every test of this program shares.
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvProgramPaths.h"
#include "TavoInternalServices.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

/// Starts the runtime system unless it runs already; false when it cannot run any more.
inline bool pvRxTestSystemRunning()
{
    if (KtRxModuleGlobal::GetInstance())
        return true;
    try {
        InitializeKtRxSystem();
    } catch (const wchar_t *) {
        return false;
    }
    return KtRxModuleGlobal::GetInstance() != nullptr;
}

inline KtRxDynamicLinkerImp *pvRxTestLinker()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

/// The folder of the test program, where the plug-ins are built, with a trailing '/'.
inline std::wstring pvRxTestProgramFolder()
{
    wchar_t folder[1024] = {};
    GetProgramPath(folder, 1024);
    return folder;
}

class PvRxTestCrashRecorder : public ITavoCrashRecorder
{
public:
    void recordEvent(const wchar_t *text, Tavo::ErrorStatus, const char *, int) override
    {
        lines.emplace_back(text ? text : L"");
    }

    std::vector<std::wstring> lines;
};

class PvRxTestInternalServices : public TavoInternalServices
{
public:
    bool handleNoMDIAwareAppLoad() override { return false; }

    void allNoMDIAwareAppUnloaded() override { ++allUnloadedCalls; }

    KtRxDynLoadModuleProxy *getCurrentLoadingModule() override { return current; }

    KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *record) override
    {
        KtRxDynLoadModuleProxy *previous = current;
        current = record;
        return previous;
    }

    HINSTANCE getDefaultResInstance() override { return nullptr; }

    HPALETTE createDCPalette(const COLORREF *, int) override { return nullptr; }

    void deleteDCPalette(HPALETTE) override {}

    int getNearestPaletteIndex(HPALETTE, COLORREF) override { return -1; }

    bool isCurrentModelSpace(int *code) override
    {
        if (code)
            *code = 1;
        return true;
    }

    bool isDoingTransparentCmd() override { return false; }

    void fireSysvarChanged(const wchar_t *, bool) override {}

    const wchar_t *getStdIndexedColor(int, bool) override { return nullptr; }

    bool isRecovering() override { return recovering; }

    void setIsRecovering(bool flag) override { recovering = flag; }

    int morvaReleaseMinorVer() override { return minorVersion; }

    resbuf *reservedResbuf() override { return nullptr; }

    ITavoCrashRecorder *crashReporter() override { return &recorder; }

    KtRxDynLoadModuleProxy *current = nullptr;
    int allUnloadedCalls = 0;
    int minorVersion = 1;
    bool recovering = false;
    PvRxTestCrashRecorder recorder;
};

/// Finds "X.dll" as the library the module layer opens for it, in the program's folder or at
/// a path given in `aliases`; records every text shown.
class PvRxTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *, FindFileHint) override
    {
        if (!fileName || !*fileName)
            return Tavo::eFilerError;
        std::wstring found;
        const auto alias = aliases.find(fileName);
        if (alias != aliases.end())
            found = alias->second;
        else if (exists(fileName))
            found = fileName;
        else if (exists(pvRxTestProgramFolder() + fileName))
            found = pvRxTestProgramFolder() + fileName;
        else if (exists(pvRxTestProgramFolder() + libraryOf(fileName)))
            found = pvRxTestProgramFolder() + fileName;
        if (found.empty())
            return Tavo::ErrorStatus(362);
        if (int(found.size()) >= bufferLength)
            return Tavo::ErrorStatus(7);
        std::wcscpy(buffer, found.c_str());
        return Tavo::eOk;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.emplace_back(text, std::size_t(length));
        return Tavo::eOk;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    /// True when some shown text contains part.
    bool wasShown(const std::wstring &part) const
    {
        for (const std::wstring &text : shown) {
            if (text.find(part) != std::wstring::npos)
                return true;
        }
        return false;
    }

    static std::wstring libraryOf(const std::wstring &name)
    {
        std::wstring base = name;
        if (base.size() > 4 && base.compare(base.size() - 4, 4, L".dll") == 0)
            base.resize(base.size() - 4);
        return L"lib" + base + L".so";
    }

    static bool exists(const std::wstring &path)
    {
        struct stat st;
        return stat(pvWideToUtf8(path.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    std::vector<std::wstring> shown;
    std::map<std::wstring, std::wstring> aliases;
    PvRxTestInternalServices internal;
};

/// Installs a fresh host for each test and removes it afterwards.
class PvRxLinkerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!pvRxTestSystemRunning())
            GTEST_SKIP() << "the runtime system was shut down earlier in this process";
        linker = pvRxTestLinker();
        ASSERT_NE(linker, nullptr);
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override { (void)ktdbSetHostApplicationServices(nullptr); }

    PvRxTestHost host;
    KtRxDynamicLinkerImp *linker = nullptr;
};
