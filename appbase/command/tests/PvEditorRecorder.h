// An editor reactor for the tests that keeps every system-variable notification it hears.
#pragma once

#include "KtEditorImp.h"
#include "KtRxEvent.h"

#include <memory>
#include <string>
#include <vector>

/// Makes an editor the editor of the process for its lifetime when there is none yet, as the
/// editor module does at start-up.
class PvTestEditorScope
{
public:
    PvTestEditorScope()
    {
        if (!KtEditorImp::getKtEditorObj()) {
            m_own = std::make_unique<KtEditorImp>();
            KtEditorImp::setKtEditorObj(m_own.get());
        }
    }

    PvTestEditorScope(const PvTestEditorScope &) = delete;
    PvTestEditorScope &operator=(const PvTestEditorScope &) = delete;
    // The editor's destructor clears the editor of the process.
    ~PvTestEditorScope() = default;

    KtEditorImp *editor() const { return KtEditorImp::getKtEditorObj(); }

private:
    std::unique_ptr<KtEditorImp> m_own;
};

/// Records "will:NAME" and "changed:NAME:1" (or ":0") in the order heard; registers itself with
/// the editor (made for it when there is none) for its lifetime.
class PvEditorRecorder : public KtEditorReactor
{
public:
    PvEditorRecorder() { m_scope.editor()->addReactor(this); }

    ~PvEditorRecorder() override
    {
        if (KtEditorImp *editor = m_scope.editor())
            editor->removeReactor(this);
    }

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

private:
    PvTestEditorScope m_scope;
};
