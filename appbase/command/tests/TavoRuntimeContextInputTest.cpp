// The document fiber reading typed keys from the user-input module, as the application runs it.
#include "ITavoCoreUserIO.h"
#include "PvTestFibers.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TavoCoreUIO;

// The user-input module loaded from beside the program, with one input object whose waits go
// through a document's runtime context.
class PvTestCoreInput
{
public:
    explicit PvTestCoreInput(TavoWin32RuntimeContext *context)
    {
        m_module = LoadLibrary(L"PvCoreUIO");
        auto get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, kGetFactoryExport));
        m_destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, kDestroyFactoryExport));
        factory = get ? get() : nullptr;
        io = factory ? factory->createUserIO(0) : nullptr;
        if (!factory)
            return;
        Hooks hooks;
        hooks.waitForInput = [](ITavoCoreUIOContext *, void *data) {
            static_cast<TavoWin32RuntimeContext *>(data)->switchToAppContext();
        };
        hooks.resumeReader = [](void *data) {
            static_cast<TavoWin32RuntimeContext *>(data)->switchBackFromAppContext();
        };
        hooks.data = context;
        factory->setHooks(&hooks);
    }

    ~PvTestCoreInput()
    {
        if (factory) {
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
            InputEvent key;
            key.kind = kTypedKey;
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
};

ITavoCoreUserIO *g_loopInput = nullptr;
std::vector<int> *g_loopRead = nullptr;

// The command loop as far as reading goes: every character it is given, in order.
void readingCommandLoop(TavoWin32RuntimeContext *)
{
    for (;;) {
        if (g_loopInput->waitForEvent(nullptr) != kCharEvent)
            continue;
        int character = 0;
        int flags = 0;
        if (g_loopInput->readCharEvent(&character, &flags) == 0)
            g_loopRead->push_back(character);
    }
}

TEST(TavoWin32RuntimeContext, TypedKeysReachTheCommandLoopInOrderAndControlComesBack)
{
    ASSERT_TRUE(pvTestEnsureAppFiber());
    std::vector<int> read;
    TavoCommandLoopBody former = tavoSetCommandLoopBody(readingCommandLoop);
    {
        auto owned = std::make_unique<TavoWin32RuntimeContext>(nullptr);
        TavoWin32RuntimeContext &context = *owned;
        PvTestCoreInput input(owned.get());
        ASSERT_NE(input.io, nullptr);
        g_loopInput = input.io;
        g_loopRead = &read;

        // As the shell starts a document: the fiber runs until it first waits for input.
        context.createDocRuntimeContext();
        context.switchBackFromAppContext();
        EXPECT_TRUE(IsInApplicationContext());
        EXPECT_EQ(context.resumeRTContext(), context.documentRTContext());

        ASSERT_TRUE(input.type(L"LINE "));
        context.switchBackFromAppContext();
        EXPECT_EQ(read, (std::vector<int>{'L', 'I', 'N', 'E', ' '}));
        EXPECT_TRUE(IsInApplicationContext());
        EXPECT_FALSE(input.io->hasPendingEvents());

        // The module's own way back in goes through the same switch.
        ASSERT_TRUE(input.type(L"C"));
        EXPECT_TRUE(input.factory->resumeReader());
        EXPECT_EQ(read.back(), 'C');
        EXPECT_TRUE(IsInApplicationContext());

        // The document goes while its loop waits inside the module, which is still loaded: the
        // fiber is unwound through it.
        owned.reset();
        EXPECT_TRUE(IsInApplicationContext());
    }
    g_loopInput = nullptr;
    g_loopRead = nullptr;
    tavoSetCommandLoopBody(former);
}

} // namespace
