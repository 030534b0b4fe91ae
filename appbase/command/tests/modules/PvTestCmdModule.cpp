// A command module with one command, PVTESTMODCMD, that counts what it is asked to do. Built with
// PV_TEST_CMD_REFUSE_INIT its application refuses to initialise.

#include "PvTestCmdModule.h"

#include "ITavoCmdApplication.h"
#include "TavoCommandStore.h"

namespace {

// Shared by the command and the application below; the export hands out its address, so a reader
// sees later counts without asking again.
PvTestCmdModuleCounters g_counters = {};

class PvTestModuleCommand : public ITavoBuildInCommand
{
public:
    int execute(ITavoBuildInCommandContext *) override
    {
        ++g_counters.executed;
        return 5100;
    }
};

class PvTestModuleFactory : public ITavoCommandFactory
{
public:
    ITavoBuildInCommand *create() override { return new PvTestModuleCommand; }

    // Pairs with create: the command is deleted in the module that allocated it.
    void release(ITavoBuildInCommand *command) override { delete command; }

    unsigned int flags() const override { return m_flags; }

    void addFlags(unsigned int bits, bool set) override
    {
        // Other bits stay as they are: from 5, clearing 4 leaves 1, and setting 2 then gives 3.
        m_flags = set ? (m_flags | bits) : (m_flags & ~bits);
    }

    const wchar_t *module() const override { return L"PvTestCmdModule.dll"; }

    const wchar_t *globalName() const override { return PV_TEST_CMD_MODULE_COMMAND; }

    const wchar_t *localName() const override { return L"PVTESTMODLOCAL"; }

    const wchar_t *description() const override { return L"Counts its runs."; }

private:
    unsigned int m_flags = 0;
};

// Static storage keeps the address passed to the store valid for as long as the module is loaded.
PvTestModuleFactory g_factory;

class PvTestModuleApp : public ITavoCmdApplication
{
public:
    bool initialize() override
    {
        // Counted before the answer, so a refused initialisation shows up as well.
        ++g_counters.initialize;
#ifdef PV_TEST_CMD_REFUSE_INIT
        return false;
#else
        return true;
#endif
    }

    void registCommand(ITavoCommandStore *store) override
    {
        ++g_counters.registCommand;
        // Each call overwrites the former result, while the counter above keeps adding up.
        g_counters.registResult = store->registCommand(&g_factory, TavoCmd::kKeepRegistered);
    }

    void unregistCommand(ITavoCommandStore *store) override
    {
        // The command is taken out by its global name, and the store's answer is dropped on
        // purpose.
        ++g_counters.unregistCommand;
        (void)store->unregistCommand(g_factory.globalName());
    }

    void uninitialize() override
    {
        ++g_counters.uninitialize;
    }

    long sendMessage(TavoCmdAppMsg, void *, void *) override
    {
        return 0;
    }
};

PvTestModuleApp g_app;

} // namespace

extern "C" {

// C linkage and default visibility let a loader find the function by its plain name; the
// application is static, so the caller must not delete it.
__attribute__((visibility("default"))) ITavoCmdApplication *GetTavoCmdApplication()
{
    return &g_app;
}

__attribute__((visibility("default"))) PvTestCmdModuleCounters *PvTestCmdModuleCounts()
{
    return &g_counters;
}

} // extern "C"
