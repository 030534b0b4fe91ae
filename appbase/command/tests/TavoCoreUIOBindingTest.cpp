// The user-input module bound as the application binds it: by export name from the module
// loaded beside the program, with the application's hooks lent to its input objects.
#include "TavoCoreUIOBinding.h"

#include "PvKernel32.h"

#include <gtest/gtest.h>

namespace {

struct BindingHookLog
{
    int waits = 0;
    int resumes = 0;
};

void bindingWait(ITavoCoreUIOContext *, void *data)
{
    ++static_cast<BindingHookLog *>(data)->waits;
}

void bindingResume(void *data)
{
    ++static_cast<BindingHookLog *>(data)->resumes;
}

ITavoCoreUIOFactory *noFactory()
{
    return nullptr;
}

class TavoCoreUIOBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_module = LoadLibrary(L"PvCoreUIO.dll");
        ASSERT_NE(m_module, nullptr);
        m_get = reinterpret_cast<PvGetTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, TavoCoreUIO::kGetFactoryExport));
        m_destroy = reinterpret_cast<PvDestroyTavoCoreUIOFactoryFn>(
                GetProcAddress(m_module, TavoCoreUIO::kDestroyFactoryExport));
        ASSERT_NE(m_get, nullptr);
        ASSERT_NE(m_destroy, nullptr);
        m_hooks.waitForInput = &bindingWait;
        m_hooks.resumeReader = &bindingResume;
        m_hooks.data = &m_log;
    }

    void TearDown() override
    {
        tavoUnbindCoreUIOFactory(tavoBoundCoreUIOFactory(), m_destroy);
        tavoSetCoreUIOHooks(nullptr);
        if (m_module)
            FreeLibrary(m_module);
    }

    HMODULE m_module = nullptr;
    PvGetTavoCoreUIOFactoryFn m_get = nullptr;
    PvDestroyTavoCoreUIOFactoryFn m_destroy = nullptr;
    BindingHookLog m_log;
    TavoCoreUIO::Hooks m_hooks;
};

TEST_F(TavoCoreUIOBinding, MissingExportOrFactoryBindsNothing)
{
    EXPECT_EQ(tavoBindCoreUIOFactory(nullptr), nullptr);
    EXPECT_EQ(tavoBindCoreUIOFactory(&noFactory), nullptr);
    EXPECT_EQ(tavoBoundCoreUIOFactory(), nullptr);
    EXPECT_FALSE(tavoResumeCoreUIOReader());
    tavoUnbindCoreUIOFactory(nullptr, m_destroy);
}

TEST_F(TavoCoreUIOBinding, BoundFactoryTakesTheHooksUntilUnbound)
{
    // Hooks set before binding reach the factory when it is bound.
    tavoSetCoreUIOHooks(&m_hooks);
    EXPECT_EQ(tavoCoreUIOHooks().data, &m_log);
    ITavoCoreUIOFactory *factory = tavoBindCoreUIOFactory(m_get);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(tavoBoundCoreUIOFactory(), factory);
    EXPECT_TRUE(tavoResumeCoreUIOReader());
    EXPECT_EQ(m_log.resumes, 1);

    // An input object waits through the application's hook; polling it answers at once.
    ITavoCoreUserIO *io = factory->createUserIO(0);
    ASSERT_NE(io, nullptr);
    io->enterPolling(1);
    EXPECT_EQ(io->waitForEvent(nullptr), TavoCoreUIO::kNoEvent);
    io->leavePolling(1);
    EXPECT_EQ(m_log.waits, 0);

    // Hooks changed later reach the bound factory and its objects too.
    tavoSetCoreUIOHooks(nullptr);
    EXPECT_FALSE(tavoResumeCoreUIOReader());
    EXPECT_EQ(io->waitForEvent(nullptr), TavoCoreUIO::kNoEvent);
    tavoSetCoreUIOHooks(&m_hooks);
    EXPECT_TRUE(tavoResumeCoreUIOReader());
    EXPECT_EQ(m_log.resumes, 2);
    factory->releaseUserIO(io);

    // Unbinding withdraws the hooks and ends the factory; the module makes a new one later.
    tavoUnbindCoreUIOFactory(factory, m_destroy);
    EXPECT_EQ(tavoBoundCoreUIOFactory(), nullptr);
    EXPECT_FALSE(tavoResumeCoreUIOReader());
    ITavoCoreUIOFactory *again = m_get();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->resumeReader());
    m_destroy(again);
}

// A document that has nothing but its runtime context.
class BindingFiberDocument : public TavoActiveDocument
{
public:
    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    TavoWin32RuntimeContext *runtimeContext() override { return context; }

    TavoWin32RuntimeContext *context = nullptr;
};

ITavoCoreUserIO *g_bindingLoopInput = nullptr;
std::vector<int> *g_bindingLoopRead = nullptr;

void bindingReadingLoop(TavoWin32RuntimeContext *)
{
    for (;;) {
        if (g_bindingLoopInput->waitForEvent(nullptr) != TavoCoreUIO::kCharEvent)
            continue;
        int character = 0;
        int flags = 0;
        if (g_bindingLoopInput->readCharEvent(&character, &flags) == 0)
            g_bindingLoopRead->push_back(character);
    }
}

TEST_F(TavoCoreUIOBinding, RuntimeContextHooksWaitOnlyOnTheDocumentFiber)
{
    ASSERT_TRUE(pvTestEnsureAppFiber());
    std::vector<int> read;
    const TavoCoreUIO::Hooks hooks = tavoRuntimeContextCoreUIOHooks();
    tavoSetCoreUIOHooks(&hooks);
    ITavoCoreUIOFactory *factory = tavoBindCoreUIOFactory(m_get);
    ASSERT_NE(factory, nullptr);
    ITavoCoreUserIO *io = factory->createUserIO(0);
    ASSERT_NE(io, nullptr);

    // Without an active document, and on the application fiber, a read answers at once.
    EXPECT_EQ(io->waitForEvent(nullptr), TavoCoreUIO::kNoEvent);
    EXPECT_TRUE(tavoResumeCoreUIOReader());
    EXPECT_TRUE(read.empty());

    TavoCommandLoopBody former = tavoSetCommandLoopBody(bindingReadingLoop);
    BindingFiberDocument document;
    TavoActiveDocument *formerDocument = tavoSetActiveDocument(&document);
    {
        auto context = std::make_unique<TavoWin32RuntimeContext>(nullptr);
        document.context = context.get();
        g_bindingLoopInput = io;
        g_bindingLoopRead = &read;
        context->createDocRuntimeContext();
        context->switchBackFromAppContext();
        // The loop waits in the module; the application fiber itself cannot.
        EXPECT_EQ(io->waitForEvent(nullptr), TavoCoreUIO::kNoEvent);

        for (wchar_t c : std::wstring(L"LINE ")) {
            TavoCoreUIO::InputEvent key;
            key.value = c;
            ASSERT_TRUE(io->postInputRecord(&key));
        }
        EXPECT_TRUE(tavoResumeCoreUIOReader());
        EXPECT_EQ(read, (std::vector<int>{'L', 'I', 'N', 'E', ' '}));
        EXPECT_TRUE(IsInApplicationContext());
        document.context = nullptr;
    }
    tavoSetActiveDocument(formerDocument);
    tavoSetCommandLoopBody(former);
    g_bindingLoopInput = nullptr;
    g_bindingLoopRead = nullptr;
    factory->releaseUserIO(io);
}

} // namespace
