// The host of the drawing-file tests: it finds no support file and writes down what is shown on
// the command line. Tests derive from it for what else they answer.
#pragma once

#include "KtDbHostApplicationServices.h"

#include <cwchar>
#include <string>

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
