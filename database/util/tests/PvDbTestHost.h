// A fake host application for the tests of this program, and the one start of the runtime
// system they share.
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

/// Starts the runtime system once per process; it stays up for every later test.
inline void pvDbTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
}

/// Internal services that answer what a test sets: the standard colour names (the names of a
/// host without localisation when `stdColorNames` is true, none otherwise) and the reserved
/// result-buffer chain.
class PvDbTestInternalServices : public TavoInternalServices
{
public:
    bool handleNoMDIAwareAppLoad() override { return false; }

    void allNoMDIAwareAppUnloaded() override {}

    KtRxDynLoadModuleProxy *getCurrentLoadingModule() override { return nullptr; }

    KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *) override
    {
        return nullptr;
    }

    HINSTANCE getDefaultResInstance() override { return nullptr; }

    HPALETTE createDCPalette(const COLORREF *, int) override { return nullptr; }

    void deleteDCPalette(HPALETTE) override {}

    int getNearestPaletteIndex(HPALETTE, COLORREF) override { return -1; }

    const wchar_t *getStdIndexedColor(int index, bool) override
    {
        static const wchar_t *const names[] = {L"BYLAYER", L"BYBLOCK", L"RED",
                                               L"YELLOW",  L"GREEN",   L"CYAN",
                                               L"BLUE",    L"MAGENTA", L"WHITE"};
        return stdColorNames && index >= 0 && index <= 8 ? names[index] : nullptr;
    }

    int morvaReleaseMinorVer() override { return minorVersion; }

    resbuf *reservedResbuf() override { return reserved; }

    ITavoCrashRecorder *crashReporter() override { return nullptr; }

    bool stdColorNames = true;
    int minorVersion = 1;
    resbuf *reserved = nullptr;
};

/// Finds no file; hands out its internal services.
class PvDbTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    PvDbTestInternalServices internal;
};

/// Installs a fake host for one scope and removes it again.
struct PvDbTestHostScope
{
    PvDbTestHost host;

    PvDbTestHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    ~PvDbTestHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }

    PvDbTestHostScope(const PvDbTestHostScope &) = delete;
    PvDbTestHostScope &operator=(const PvDbTestHostScope &) = delete;
};
