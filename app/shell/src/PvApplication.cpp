// The application object: construction with the start-up wait, the run, the idle tick, the
// platform's events and the user data copied on every start.

#include "PvApplication.h"

#include "PvApplicationHooks.h"
#include "PvApplicationPrivate.h"
#include "PvProgramPaths.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "WdRcCustomStyle.h"

namespace PVUI {

namespace {

bool isUtf8(const char *locale)
{
    if (!locale)
        return false;
    const char *dot = std::strchr(locale, '.');
    if (!dot)
        return false;
    const char *codeset = dot + 1;
    return !strncasecmp(codeset, "utf-8", 5) || !strncasecmp(codeset, "utf8", 4);
}

/// Closes a splash in the pass of the event loop after its window's first expose event, or
/// when that window goes.
class SplashHandover : public QObject
{
public:
    SplashHandover(QSplashScreen *splash, QWindow *window) : QObject(splash), m_splash(splash)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, splash, &QWidget::close);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            window->removeEventFilter(this);
            // Once the window has taken its expose event and drawn its first frame.
            QMetaObject::invokeMethod(m_splash, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QSplashScreen *m_splash;
};

} // namespace

qint64 pvFileOpenWaitMilliseconds()
{
#if defined(Q_OS_DARWIN)
    return 500;
#else
    return 0;
#endif
}

void pvCloseSplashWhenShown(QSplashScreen *splash, QWidget *window, int limitMs)
{
    if (!splash)
        return;
    if (window && !window->windowHandle())
        window->createWinId();
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed()) {
        splash->close();
        return;
    }
    // A child of the splash, which the run destroys after its event loop.
    (void)new SplashHandover(splash, handle);
    QTimer::singleShot(limitMs, splash, &QWidget::close);
}

qint64 pvQuitAfterMilliseconds(const char *text)
{
    if (!text || !*text)
        return -1;
    constexpr qint64 longest = 86400000;
    qint64 value = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        value = value * 10 + (*c - '0');
        if (value > longest)
            return -1;
    }
    return value;
}

QString pvCommandLinePath(const QString &argument, const QString &folder)
{
    // To QDir a leading ':' names one of the program's built-in resources, which it calls
    // absolute; on the command line it is the first letter of a file in the caller's folder.
    const bool resourceLike = argument.startsWith(QLatin1Char(':'));
    if (argument.isEmpty() || (QDir::isAbsolutePath(argument) && !resourceLike))
        return argument;
    // Joined by hand: absoluteFilePath too keeps a ':' name as it is.
    return QDir::cleanPath(QDir(folder).absolutePath() + QLatin1Char('/') + argument);
}

QString pvCommandLinePath(const QString &argument)
{
    return pvCommandLinePath(argument, QDir::currentPath());
}

bool pvEnsureUtf8CharacterType()
{
    const char *current = std::setlocale(LC_CTYPE, "");
    if (isUtf8(current))
        return true;
    // The base layer writes file names as UTF-8 and Qt follows the locale: make them agree.
    for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name)) {
            ::setenv("LC_CTYPE", name, 1);
            // LC_ALL would outrank LC_CTYPE for Qt's codec choice.
            if (const char *all = std::getenv("LC_ALL"); all && *all && !isUtf8(all))
                ::unsetenv("LC_ALL");
            return true;
        }
    }
    return false;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    m_private = new ApplicationPrivate;
    m_private->setApplication(this);

    setOrganizationName(QStringLiteral("belnik"));
    setOrganizationDomain(QStringLiteral("com.belnik.morvaviewer"));
    setApplicationName(QStringLiteral("MORVA Viewer"));

    // This platform names the drawings to open on the command line, not in an event: they go
    // the road a file-open event takes. A relative name is the caller's: it is made whole here,
    // against the folder the program was started in, since the open road takes relative names
    // from the program's own folder.
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        QCoreApplication::postEvent(this, new QFileOpenEvent(pvCommandLinePath(arguments.at(i))));

    // One pass takes the command line's names, posted above. Only a platform that names drawings
    // in events of its own can bring one later, so only there is one waited for: elsewhere the
    // wait held every start without a drawing for half a second that showed nothing.
    QElapsedTimer wait;
    wait.start();
    QCoreApplication::processEvents();
    const qint64 limit = pvFileOpenWaitMilliseconds();
    // Sleeps until an event comes, rather than spinning a core for it; the timer's event wakes
    // the wait when no drawing is named in time.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (qint64 left = limit - wait.elapsed(); left > 0 && m_requestFile.isEmpty();
         left = limit - wait.elapsed()) {
        if (!wake.isActive())
            wake.start(int(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

Application::~Application()
{
    unInitialize();
    delete m_private;
}

int Application::run()
{
    auto pixmap = std::make_unique<QPixmap>(QStringLiteral(":/morvasplash.png"));
    auto splash = std::make_unique<QSplashScreen>(*pixmap);
    splash->show();
    m_splash = splash.get();
    QCoreApplication::processEvents();

    (void)m_private->InitInstance();
    initialize();
    pvCloseSplashWhenShown(splash.get(), m_mainWindow);

    m_looping = true;
    const int exitCode = QApplication::exec();
    m_looping = false;

    unInitialize();
    m_exitInstanceResult = m_private->ExitInstance();
    return exitCode;
}

void Application::initialize()
{
    QApplication::setStyle(new WdRc::CustomStyle);
    m_workbench = pvNewWorkbench(m_requestFile);
    m_private->SetTheDocTmp(pvWorkbenchDocTemplate(m_workbench));
    m_idleTimer = new QTimer;
    connect(m_idleTimer, &QTimer::timeout, this, &Application::OnIdleTimerEvent);
    m_idleTimer->start(1);
    m_quitAfter = pvQuitAfterMilliseconds(std::getenv("PV_SHELL_QUIT_AFTER_MS"));
    m_quitClock.start();
    PvCopyNewUserData();
}

void Application::unInitialize()
{
    if (m_workbench) {
        pvDeleteWorkbench(m_workbench);
        m_workbench = nullptr;
        m_mainWindow = nullptr;
    }
    if (m_idleTimer) {
        m_idleTimer->stop();
        delete m_idleTimer;
        m_idleTimer = nullptr;
    }
}

void Application::OnIdleTimerEvent()
{
    const int count = m_idleCount++;
    if (!m_private->OnIdle(count))
        m_idleCount = 0;
    // A timed run ends once the start-up is over and shown: the loop runs and the splash has
    // handed over to the main window, which is then on the screen with its first frame.
    if (!m_looping || (m_splash && m_splash->isVisible()) || m_quitAfter < 0
        || m_quitClock.elapsed() < m_quitAfter)
        return;
    // A timed run ends as a person ends it: closing the main window closes the drawings first,
    // so that the run leaves nothing behind.
    if (m_mainWindow && m_mainWindow->isVisible())
        (void)m_mainWindow->close();
    QCoreApplication::quit();
}

void Application::setMainWindow(QMainWindow *window)
{
    m_mainWindow = window;
    if (window)
        m_private->SetTavoMainFrame(pvMainFrameOf(window));
}

bool Application::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        if (m_workbench)
            pvWorkbenchExitApp(m_workbench);
        return true;
    case QEvent::ApplicationActivate:
        if (m_workbench && m_mainWindow)
            m_mainWindow->show();
        return QApplication::event(event);
    case QEvent::FileOpen: {
        m_requestFile = static_cast<QFileOpenEvent *>(event)->file();
        if (m_requestFile.isEmpty())
            return true;
        qDebug() << "QEvent::FileOpen" << m_requestFile;
        if (m_workbench)
            pvWorkbenchOpenRequestFile(m_workbench, m_requestFile);
        return true;
    }
    default:
        return QApplication::event(event);
    }
}

void CopyDirRecursively(const QString &source, const QString &target)
{
    const QDir from(source);
    QDir to(target);
    if (!to.exists())
        (void)to.mkpath(to.absolutePath());
    const QFileInfoList entries = from.exists() ? from.entryInfoList() : QFileInfoList();
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(".") || entry.fileName() == QLatin1String(".."))
            continue;
        const QString path = to.absolutePath() + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            CopyDirRecursively(entry.absoluteFilePath(), path);
        else if (!QFileInfo::exists(path))
            (void)QFile::copy(entry.absoluteFilePath(), path);
    }
}

void PvCopyNewUserData(const QString &resources, const QString &user)
{
    const QString cache = resources + QStringLiteral("/UserDataCache/");
    const QString locale = QString::fromWCharArray(getProductLocaleIdString());
    CopyDirRecursively(cache + locale + QStringLiteral("/Template/"),
                       user + QStringLiteral("Template/"));
    CopyDirRecursively(cache + QStringLiteral("Support/"), user + QStringLiteral("Support/"));
    CopyDirRecursively(cache + locale + QStringLiteral("/Support/"),
                       user + QStringLiteral("Support/"));
}

void PvCopyNewUserData()
{
    PvCopyNewUserData(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"),
                      QStandardPaths::writableLocation(QStandardPaths::DataLocation)
                              + QStringLiteral("/2017/en-US/"));
}

int pvShellMain(int &argc, char **argv)
{
    (void)pvEnsureUtf8CharacterType();
    // Every widget paints through the raster engine: none is OpenGL-based, so the platform
    // never loads the system's OpenGL driver, which keeps a block after it is unloaded.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    auto app = std::make_unique<Application>(argc, argv);
    const int exitCode = app->run();
    app.reset();
    return exitCode;
}

} // namespace PVUI
