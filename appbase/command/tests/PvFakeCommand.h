// A plug-in command for the tests of command and document contexts.
#pragma once

#include "KtEdCommand.h"

// A plug-in command registered by module.
class PvFakeCommand : public KtEdCommand
{
public:
    explicit PvFakeCommand(KtRxDynLoadModuleProxy *module) : m_module(module) {}

    int commandUndef(bool) override { return 0; }

    int commandFlags() const override { return 0; }

    KtRxFunctionPtr functionAddr() const override { return nullptr; }

    void functionAddr(KtRxFunctionPtr) override {}

    KtRxDynLoadModuleProxy *commandApp() const override { return m_module; }

    KtEdUIContext *UIContext() const override { return nullptr; }

    int functionCode() const override { return 0; }

    void functionCode(int) override {}

    const wchar_t *globalName() const override { return L"FAKE"; }

    const wchar_t *localName() const override { return L"FAKE"; }

    void *resourceHandle() const override { return nullptr; }

private:
    KtRxDynLoadModuleProxy *m_module;
};
