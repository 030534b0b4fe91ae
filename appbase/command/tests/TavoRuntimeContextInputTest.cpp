// The document fiber reading typed keys from the user-input module, as the application runs it.
#include "ITavoCoreUserIO.h"
#include "PvTestCoreInput.h"
#include "PvTestFibers.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TavoCoreUIO;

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
