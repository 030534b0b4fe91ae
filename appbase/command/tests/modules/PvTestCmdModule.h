// What the test command module counts, read by the tests through its export
// "PvTestCmdModuleCounts".
#pragma once

/// Calls the module's application and its command received.
struct PvTestCmdModuleCounters
{
    int initialize;
    int registCommand;
    int unregistCommand;
    int uninitialize;
    int executed;
    /// What registCommand answered the last time.
    int registResult;
};

/// The type of the export "PvTestCmdModuleCounts".
typedef PvTestCmdModuleCounters *(*PvTestCmdModuleCountersProc)();

/// The global name of the module's command; its local name is "PVTESTMODLOCAL".
#define PV_TEST_CMD_MODULE_COMMAND L"PVTESTMODCMD"
