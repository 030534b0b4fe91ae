// The user-input module loaded from beside the test program, with one input object whose waits
// go through a document's runtime context.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvKernel32.h"
#include "PvTestFibers.h"
#include "TavoRuntimeContext.h"

#include <string>

/// The module and one input object of it; with a runtime context, a read that finds nothing
/// waits in the application fiber and queueing resumes it.
class PvTestCoreInput
{
public:
    explicit PvTestCoreInput(TavoWin32RuntimeContext *context)
    {
        m_module = LoadLibrary(L"PvCoreUIO");
        auto get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, TavoCoreUIO::kGetFactoryExport));
        m_destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, TavoCoreUIO::kDestroyFactoryExport));
        factory = get ? get() : nullptr;
        io = factory ? factory->createUserIO(0) : nullptr;
        if (!factory || !context)
            return;
        const TavoCoreUIO::Hooks hooks = pvTestFiberHooks(context);
        factory->setHooks(&hooks);
        m_hooked = true;
    }

    ~PvTestCoreInput()
    {
        if (factory) {
            if (m_hooked)
                factory->setHooks(nullptr);
            factory->releaseUserIO(io);
            if (m_destroy)
                m_destroy(factory);
        }
        if (m_module)
            FreeLibrary(m_module);
    }

    PvTestCoreInput(const PvTestCoreInput &) = delete;
    PvTestCoreInput &operator=(const PvTestCoreInput &) = delete;

    /// Queues text as typed keys.
    bool type(const std::wstring &text)
    {
        for (wchar_t c : text) {
            TavoCoreUIO::InputEvent key;
            key.kind = TavoCoreUIO::kTypedKey;
            key.value = c;
            if (!io->postInputRecord(&key))
                return false;
        }
        return true;
    }

    ITavoCoreUIOFactory *factory = nullptr;
    ITavoCoreUserIO *io = nullptr;

private:
    HMODULE m_module = nullptr;
    PvDestroyTavoCoreUIOFactoryFn m_destroy = nullptr;
    bool m_hooked = false;
};
