// One run of one command: locking, undo and the command notifications around it.
#pragma once

#include "PvAppBaseExport.h"

class ITavoBuildInCommandContext;

/// The steps around one run of a command, called in order: beginCommand, executeCommand,
/// endCommand, then destruction. This base takes no step of its own.
class PVAPPBASE_EXPORT TavoCmdLifecycleService
{
public:
    TavoCmdLifecycleService() = default;
    virtual ~TavoCmdLifecycleService();

    TavoCmdLifecycleService(const TavoCmdLifecycleService &) = delete;
    TavoCmdLifecycleService &operator=(const TavoCmdLifecycleService &) = delete;

    /// Whether the command may run.
    virtual bool beginCommand();
    /// The command's result code; -1 here.
    virtual int executeCommand(ITavoBuildInCommandContext *context);
    virtual void endCommand();
    /// The command's global name; null here.
    virtual const wchar_t *commandName() const;
    /// The command's flag word; 0 here.
    virtual unsigned int commandFlags() const;
};
