// An editor reactor for the tests that keeps every system-variable notification it hears.
#pragma once

#include "KtEditorImp.h"
#include "KtRxEvent.h"

#include <string>
#include <vector>

/// Records "will:NAME" and "changed:NAME:1" (or ":0") in the order heard; registers itself with
/// the editor for its lifetime.
class PvEditorRecorder : public KtEditorReactor
{
public:
    PvEditorRecorder() { KtEditorImp::getKtEditorObj()->addReactor(this); }

    ~PvEditorRecorder() override { KtEditorImp::getKtEditorObj()->removeReactor(this); }

    void sysVarWillChange(const wchar_t *varName) override
    {
        events.push_back(L"will:" + std::wstring(varName ? varName : L""));
    }

    void sysVarChanged(const wchar_t *varName, bool success) override
    {
        events.push_back(L"changed:" + std::wstring(varName ? varName : L"")
                         + (success ? L":1" : L":0"));
    }

    std::vector<std::wstring> events;
};
