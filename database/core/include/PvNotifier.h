#pragma once

#include "PvDatabaseExport.h"

/// A packaged notification: a subclass holds the arguments in its fields and calls the reactors
/// in notify(). The sender builds it on its own stack and hands it to send(), which delivers it
/// at once on the calling thread.
class PVDATABASE_EXPORT PvNotifier
{
public:
    /// Calls notify() of notifier; a null notifier is ignored.
    static void send(PvNotifier *notifier);

    /// Calls the reactors with the notifier's arguments.
    virtual void notify() = 0;

    /// Delivers the notification on a fiber of its own, made through the fiber module's
    /// "CreateFiber" and switched to with "SwitchToFiber"; the fiber switches back to the return
    /// fiber. Without "ConvertThreadToFiber" or "CreateFiber" nothing is delivered, which is the
    /// case with the system's own modules. Nothing in the library calls it.
    void switchIn();
    /// Delivers the notification, then switches to the return fiber when "SwitchToFiber" is
    /// found (it is not with the system's own modules). Nothing in the library calls it.
    void switchOut();

    /// The fiber to return to after a fiber delivery; every sender of the library leaves it null.
    void *returnFiber() const { return m_pReturnFiber; }

    void setReturnFiber(void *fiber) { m_pReturnFiber = fiber; }

protected:
    PvNotifier() = default;
    // Notifiers live on their sender's stack and are never deleted through the base.
    ~PvNotifier() = default;
    PvNotifier(const PvNotifier &) = default;
    PvNotifier &operator=(const PvNotifier &) = default;

private:
    void *m_pReturnFiber = nullptr;
};
