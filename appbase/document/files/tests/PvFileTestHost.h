// What the drawing-file tests and their fuzz drivers share: the start of the runtime classes and
// a host that finds no support file and writes down what is shown on the command line (tests
// derive from it for what else they answer).
#pragma once

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"

#include <cwchar>
#include <string>

/// Starts the runtime classes as the program does before it reads and writes drawings.
inline void pvFileTestStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktdbRxInitDwgClasses();
    (void)KtDbDatabase::rxInit();
    ktrxBuildClassHierarchy();
}

class PvFileRecordingHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    /// A negative length shows text up to its end.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        if (text)
            printed.append(text, length >= 0 ? std::size_t(length) : std::wcslen(text));
        return Tavo::eOk;
    }

    std::wstring printed;
};
