// Test support of the window tests that watch a whole run from inside the child: a list of steps,
// each called on every tick until it answers true, then a report of what was seen and the main
// window closed. The tests' own watchers derive from it and fill in the steps. Beside it, what
// the window tests share to look at the drawing and to drive their watchers.
#pragma once

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "PvApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <QWindow>

#include <functional>
#include <utility>

#include "CommandLineEditor.h"
#include "DrawingView.h"
#include "DrawingWindow.h"
#include "QPvMessageCenter.h"
#include "Workbench.h"

class PvShownStepRunner : public QObject
{
public:
    /// report: the file the findings go to, one a line (first "looked" when looked is set);
    /// timeoutMs: how long the whole list may take before the run gives up.
    PvShownStepRunner(QObject *parent, QString report, qint64 timeoutMs, bool looked = true)
        : QObject(parent), m_report(std::move(report)), m_timeout(timeoutMs), m_looked(looked)
    {
        m_clock.start();
        m_stepClock.start();
    }

    void tick()
    {
        auto *app = qobject_cast<PVUI::Application *>(QCoreApplication::instance());
        if (m_busy || m_done || !app || !app->workbench() || !app->mainWindow()
            || QThread::currentThread()->loopLevel() == 0)
            return;
        m_app = app;
        if (m_clock.elapsed() > m_timeout) {
            m_faults << QStringLiteral("step %1 timed out").arg(m_step);
            return finish();
        }
        m_busy = true;
        while (m_step < m_steps.size() && m_steps.at(m_step)()) {
            ++m_step;
            m_stepClock.start();
            if (m_done)
                break;
        }
        m_busy = false;
        if (m_step >= m_steps.size())
            finish();
    }

protected:
    PVUI::DrawingView *view() const
    {
        PVUI::DrawingWindow *window = m_app->workbench()->currentDrawingWindow();
        return window ? window->view() : nullptr;
    }

    PVUI::CommandLineEditor *editor() const
    {
        return m_app->mainWindow()->findChild<PVUI::CommandLineEditor *>();
    }

    /// Clicks the left button at a point of the view, as a user does; false without a view.
    bool clickView(const QPoint &at)
    {
        PVUI::DrawingView *shown = view();
        QWindow *window = shown ? shown->window()->windowHandle() : nullptr;
        if (!window)
            return false;
        const QPoint point = shown->mapTo(shown->window(), at);
        QTest::mouseMove(window, point);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point, 30);
        return true;
    }

    /// The X server's picture of the view once two pictures a tick apart agree; null until then.
    /// With spacingMs, pictures closer together than that are not taken at all.
    QImage settledPicture(qint64 spacingMs = 0)
    {
        PVUI::DrawingView *shown = view();
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        if (!handle || !handle->isExposed() || !shown->isVisible())
            return {};
        if (spacingMs > 0) {
            if (m_pictureClock.isValid() && m_pictureClock.elapsed() < spacingMs)
                return {};
            m_pictureClock.start();
        }
        // Taken through the main window: asking for the view's own window id would make it a
        // native window, which meets the pointer otherwise than the program's view does.
        const QPoint origin = shown->mapTo(shown->window(), QPoint(0, 0));
        const QImage picture = handle->screen()
                                       ->grabWindow(shown->window()->winId(), origin.x(),
                                                    origin.y(), shown->width(), shown->height())
                                       .toImage();
        if (picture.isNull() || picture != m_lastPicture) {
            m_lastPicture = picture;
            return {};
        }
        m_lastPicture = QImage();
        return picture;
    }

    /// Called once the report is written, before the main window is asked to close.
    virtual void beforeClose() {}

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        QFile file(m_report);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            if (m_looked)
                file.write("looked\n");
            for (const QString &fault : m_faults)
                file.write(fault.toUtf8() + '\n');
        }
        file.close();
        beforeClose();
        // Closed once the tick is over: the watcher's timer does not fire within its own tick.
        QTimer::singleShot(0, m_app->mainWindow(), &QWidget::close);
    }

    QVector<std::function<bool()>> m_steps;
    PVUI::Application *m_app = nullptr;
    QElapsedTimer m_clock;
    QElapsedTimer m_stepClock;
    QStringList m_faults;
    int m_step = 0;
    bool m_done = false;

private:
    QString m_report;
    qint64 m_timeout = 0;
    bool m_looked = true;
    bool m_busy = false;
    QElapsedTimer m_pictureClock;
    QImage m_lastPicture;
};

/// Ticks the watcher every intervalMs for as long as the application lives.
template <class Watcher> void pvTickEvery(Watcher *watcher, int intervalMs)
{
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, watcher, [watcher] { watcher->tick(); });
    timer->start(intervalMs);
}

/// Watches the run with a Watcher of the application's, ticked every intervalMs, in a run that
/// changes the drawing: closing it asks whether to keep the changes, and the run keeps none.
template <class Watcher> void pvWatchKeepingNoChanges(int intervalMs)
{
    (void)PvSetMessageBoxAnswerHook([](LPCWSTR, UINT) { return IDNO; });
    pvTickEvery(new Watcher(QCoreApplication::instance()), intervalMs);
}

/// The lines of the report the child wrote at path, empty ones left out; false when there is
/// no report to read.
inline bool pvReadReport(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return true;
}

/// Calls visit with each entity of db's block named space, open for read while visit runs;
/// nothing without a database or such a block.
inline void pvForEachSpaceEntity(KtDbDatabase *db, const wchar_t *space,
                                 const std::function<void(KtDbEntity *)> &visit)
{
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecord *model = nullptr;
    const Tavo::ErrorStatus es = table->getAt(space, model, KtDb::kForRead);
    (void)table->close();
    if (es != Tavo::eOk)
        return;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (model->newIterator(it) == Tavo::eOk && it) {
        for (it->start(); !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            visit(entity);
            (void)entity->close();
        }
        delete it;
    }
    (void)model->close();
}

/// Calls visit with each entity of db's model space, open for read while visit runs.
inline void pvForEachModelSpaceEntity(KtDbDatabase *db,
                                      const std::function<void(KtDbEntity *)> &visit)
{
    pvForEachSpaceEntity(db, L"*Model_Space", visit);
}
