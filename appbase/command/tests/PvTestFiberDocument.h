// A document fiber of the test shell fed by the user-input module's input object: the hooks that
// let the fiber wait in the application fiber, its start, typed keys, and the teardown.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvTestDocShell.h"
#include "PvTestFibers.h"
#include "TavoDocContext.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <string>

/// Lets the shared input-object factory wait in the application fiber and resume runtime's
/// document fiber.
inline void pvTestSetFiberHooks(TavoWin32RuntimeContext *runtime)
{
    const TavoCoreUIO::Hooks hooks = pvTestFiberHooks(runtime);
    TavoDocContext::_getSharedCoreUIOFactory()->setHooks(&hooks);
}

/// Takes the hooks back and deletes the shell's documents; deleting a document deletes its
/// fiber, which may still wait inside the input module.
inline void pvTestCloseFiberDocuments(PvTestAppShell &shell)
{
    if (ITavoCoreUIOFactory *factory = TavoDocContext::_getSharedCoreUIOFactory())
        factory->setHooks(nullptr);
    shell.docTemplate.docs.clear();
    TavoDocContext::UninitialSharedData();
}

/// Starts runtime's document fiber; it runs until the loop first waits for input.
inline void pvTestStartFiber(TavoWin32RuntimeContext *runtime)
{
    runtime->createDocRuntimeContext();
    runtime->switchBackFromAppContext();
    ASSERT_TRUE(IsInApplicationContext());
}

/// Types the keys into input and lets runtime's document fiber take them.
inline void pvTestTypeKeys(ITavoCoreUserIO *input, TavoWin32RuntimeContext *runtime,
                           const std::wstring &keys)
{
    for (wchar_t c : keys) {
        TavoCoreUIO::InputEvent key;
        key.kind = TavoCoreUIO::kTypedKey;
        key.value = c;
        ASSERT_TRUE(input->postInputRecord(&key));
    }
    runtime->switchBackFromAppContext();
    ASSERT_TRUE(IsInApplicationContext());
}
