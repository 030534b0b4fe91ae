// Test support of the window tests that lead a whole run at the command line: the watcher's
// steps that type there, read its history and keep its picture, and the test's side that runs
// the program on its own copy of a corpus drawing and reads the history back from the report.
#pragma once

#include "PvApplication.h"
#include "PvShellRunSupport.h"
#include "PvShownStepRunner.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoViewport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineWidget.h"
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingWindow.h"

/// The history lines of the active document's command line.
/// The world point in the view's pixels, through the active viewport.
inline bool pvShownWorldPixel(KtGePoint3d point, QPoint &pixel)
{
    TavoViewport *viewport = tavoGetActiveViewport();
    if (!viewport)
        return false;
    point.transformBy(viewport->wcs2dcsMtx());
    point.z = 0;
    KtGePoint3d out;
    if (!viewport->dcs2scs(point, out))
        return false;
    pixel = QPoint(int(std::lround(out.x)), int(std::lround(out.y)));
    return true;
}

inline QStringList pvCommandLineHistory()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    TavoCmdLineDataSrc *source = data ? data->cmdLineDataSrc() : nullptr;
    QStringList lines;
    for (int i = 0; source && i < source->NumberOfHistoryLines(false); ++i) {
        TavoCmdLine *line = source->GetSingalLineAt(i, false);
        lines << (line && line->GetText() ? QString::fromWCharArray(line->GetText()) : QString());
    }
    return lines;
}

/// A watched run led at the command line: its steps type there, and the last keeps a picture of
/// the command line at picture. The report starts with the findings, without a "looked" line.
class PvCommandLineStepRunner : public PvShownStepRunner
{
public:
    PvCommandLineStepRunner(QObject *parent, QString report, qint64 timeoutMs, QString picture)
        : PvShownStepRunner(parent, std::move(report), timeoutMs, false),
          m_picture(std::move(picture))
    {}

protected:
    /// The open drawing once its window is shown with the command line and the painting has had
    /// a moment to settle before the hand comes in; null until then.
    PVUI::DrawingDoc *settledDrawing()
    {
        PVUI::DrawingView *shown = view();
        PVUI::DrawingDoc *doc = shown ? shown->dwgDoc() : nullptr;
        QWindow *handle = shown ? shown->window()->windowHandle() : nullptr;
        if (!doc || !doc->GetDatabase() || !handle || !handle->isExposed() || !editor())
            return nullptr;
        if (m_stepClock.elapsed() < 1000)
            return nullptr;
        return doc;
    }

    /// The window that the X server gives the pointer at global, as it stacks and shapes the
    /// windows and lets them take input, and the point in it; the main window when it names none
    /// of the program's.
    QWindow *windowAt(const QPoint &global, QPoint &local) const
    {
        QWindow *window = QGuiApplication::topLevelAt(global);
        if (!window)
            window = view()->window()->windowHandle();
        local = window->mapFromGlobal(global);
        return window;
    }

    /// The hand goes to pixel of the view in steps, as a mouse moves, and rests there.
    void movePointerTo(const QPoint &pixel)
    {
        m_at = view()->mapToGlobal(pixel);
        const QPoint from = m_at + QPoint(40, 30);
        for (int i = 0; i <= 8; ++i) {
            QPoint local;
            QWindow *window = windowAt(from + (m_at - from) * i / 8, local);
            QTest::mouseMove(window, local);
            QTest::qWait(20);
        }
    }

    /// A left click where the hand rests, on the window there.
    bool pick()
    {
        // The snap marker follows the pointer; the pick comes once it has been seen.
        if (m_stepClock.elapsed() < 400)
            return false;
        QPoint local;
        QWindow *window = windowAt(m_at, local);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, local);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, local, 30);
        return true;
    }

    /// Types text at the command line and presses Enter.

    bool type(const QString &text)
    {
        PVUI::CommandLineEditor *line = editor();
        line->setFocus();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        return true;
    }

    /// Hands the command line's history lines to the report, each after "history ".
    void reportHistory(const QStringList &lines)
    {
        for (const QString &line : lines)
            m_faults << QStringLiteral("history ") + line;
    }

    /// The command line as the X server shows it: the edit line's bar and the history window
    /// above it, one picture of the screen around both.
    bool keepTheCommandLine()
    {
        if (m_stepClock.elapsed() < 500)
            return false;
        auto *bar = m_app->mainWindow()->findChild<PVUI::CommandLineWidget *>();
        if (!bar) {
            m_faults << QStringLiteral("no command line");
            return true;
        }
        QRect area(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        if (PVUI::CommandLineHistory *history = bar->history())
            if (history->isVisible())
                area = area.united(QRect(history->mapToGlobal(QPoint(0, 0)), history->size()));
        QScreen *screen = m_app->mainWindow()->windowHandle()->screen();
        const QImage picture =
                screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                colours.insert(picture.pixel(x, y));
        if (picture.isNull() || colours.size() < 2)
            m_faults << QStringLiteral("the command line's picture is blank");
        if (!picture.save(m_picture))
            m_faults << QStringLiteral("the picture was not saved in ") + m_picture;
        return true;
    }

    /// Whatever still asks at the command line is cancelled before the window closes.
    void beforeClose() override
    {
        if (PVUI::CommandLineEditor *line = editor())
            QTest::keyClick(line, Qt::Key_Escape);
    }

    /// Where the hand rests, on the screen.
    QPoint m_at;

private:
    QString m_picture;
};

/// The test's side of a run led at the command line, on a copy of a corpus drawing.
class PvCommandLineShownTest : public PvShellWindowRunTest
{
protected:
    /// The corpus drawing the runs open: the libredwg sample of 2013.
    static QString sampleDrawing()
    {
        return QStringLiteral(PV_CORPUS_DIR "/dxf/libredwg/test__test-data__sample_2013.dxf");
    }

    /// Where the picture of the command line named name is kept after the run, in the test's
    /// work folder; one left by an earlier run is removed.
    static QString keptPicture(const QString &name)
    {
        const QString picture = QDir::current().absoluteFilePath(name);
        (void)QFile::remove(picture);
        return picture;
    }

    /// A copy of original of the test's own, at path: a drawing open elsewhere would be offered
    /// read-only. False when it could not be made.
    bool copyForTheRun(const QString &original, QString &path)
    {
        path = data.path() + QLatin1Char('/') + QFileInfo(original).fileName();
        return QFile::copy(original, path);
    }

    /// Runs the program on the drawing at path in a child, which calls prepare first; the run
    /// ends with 0.
    void runOn(const QString &path, const std::function<void()> &prepare)
    {
        char **argv = arguments({path.toUtf8()});
        EXPECT_EXIT(
                {
                    prepare();
                    std::_Exit(PVUI::pvShellMain(argc, argv));
                },
                ::testing::ExitedWithCode(0), "");
    }

    /// Takes the command line's history, in order, out of the report's lines.
    static QStringList takeHistory(QStringList &lines)
    {
        QStringList history;
        for (int i = lines.size() - 1; i >= 0; --i)
            if (lines.at(i).startsWith(QLatin1String("history ")))
                history.prepend(lines.takeAt(i).mid(8));
        return history;
    }
};
