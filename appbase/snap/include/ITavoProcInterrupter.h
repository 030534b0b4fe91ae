// The interrupter that long graphics jobs poll.
#pragma once

/// Asked by replays, selections and index walks whether the user has stopped the running
/// process with a key or mouse action. Implementations belong to the command machinery.
class ITavoProcInterrupter
{
public:
    virtual ~ITavoProcInterrupter() = default;
    /// 1 when the process is to stop; any other value to go on.
    virtual int procControllerCall() const = 0;
};
