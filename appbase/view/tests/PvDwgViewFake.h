// The drawing view as the graphics object and the view command targets drive it: a test widget
// whose timers are Qt timers run by the test's event loop, with a client area of the size the
// test gives, the command target the test makes active, and a count of what it was asked.
#pragma once

#include "PvViewTestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/// Makes the program's application object when there is none yet, so that timers can run.
inline void pvDwgViewFakeEnsureApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "PvAppBaseViewTests";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

class PvDwgViewFake : public PvViewTestView
{
public:
    explicit PvDwgViewFake(CTavoDwgDoc *document = nullptr, int width = 80, int height = 60)
        : PvViewTestView(document, width, height)
    {
        pvDwgViewFakeEnsureApp();
    }

    /// A repeating Qt timer of id; the handle is the id. An installed id restarts its
    /// countdown.
    std::uint64_t InstallTimer(std::uint64_t id, unsigned int milliseconds, TimerCallback callback,
                               void *data) override
    {
        ++installs;
        if (!callback || id == 0)
            return 0;
        Timer &timer = m_timers[id];
        if (!timer.timer) {
            timer.timer = std::make_unique<QTimer>();
            QObject::connect(timer.timer.get(), &QTimer::timeout, [this, id] { fire(id); });
        }
        timer.callback = callback;
        timer.data = data;
        timer.timer->start(int(milliseconds));
        return id;
    }

    bool KillTimerByPtr(std::uint64_t handle) override
    {
        ++kills;
        // The timer may be killed from its own callback: it is kept until the view goes.
        auto it = m_timers.find(handle);
        if (it != m_timers.end()) {
            it->second.timer->stop();
            m_retired.push_back(std::move(it->second.timer));
            m_timers.erase(it);
        }
        return true;
    }

    ITavoCmdTarget *getActiveCmdTarget() const override { return activeTarget; }

    void SetCapture() override { ++captures; }

    /// Whether a timer of id is installed.
    bool hasTimer(std::uint64_t id) const { return m_timers.count(id) != 0; }

    /// Runs the timer of id once, as its tick would.
    void fire(std::uint64_t id)
    {
        auto it = m_timers.find(id);
        if (it != m_timers.end())
            it->second.callback(id, it->second.data);
    }

    /// Runs the event loop for milliseconds.
    static void runEvents(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    ITavoCmdTarget *activeTarget = nullptr;
    int installs = 0;
    int kills = 0;
    int captures = 0;

private:
    struct Timer
    {
        std::unique_ptr<QTimer> timer;
        TimerCallback callback = nullptr;
        void *data = nullptr;
    };

    std::map<std::uint64_t, Timer> m_timers;
    std::vector<std::unique_ptr<QTimer>> m_retired;
};
