// The application object: the Qt application that frames the whole run of the program.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSplashScreen>
#include <QString>

class QMainWindow;
class QTimer;
class QWidget;

namespace PVUI {

class ApplicationPrivate;
class Workbench;

/// The program's QApplication: owns the framework's application object, the workbench and the
/// 1 ms idle timer, and receives the platform's file-open and activation events.
class Application : public QApplication
{
    Q_OBJECT

public:
    /// Makes the framework's application object, names the organisation and the application,
    /// posts every path of argv as a file-open event, takes the events posted and waits for one
    /// at most pvFileOpenWaitMilliseconds().
    Application(int &argc, char **argv);
    ~Application() override;

    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    /// The whole run: splash, start-up, event loop, shut-down. The event loop's exit code.
    int run();

    Workbench *workbench() const { return m_workbench; }

    QMainWindow *mainWindow() const { return m_mainWindow; }

    /// The current main window (null: none); a new one hands its main frame to the framework.
    void setMainWindow(QMainWindow *window);

    /// The drawing named by the last file-open event.
    QString requestFile() const { return m_requestFile; }

    ApplicationPrivate *d_func() const { return m_private; }

    /// What ExitInstance answered at the end of the last run; -1 before one.
    int exitInstanceResult() const { return m_exitInstanceResult; }

public slots:
    void initialize();
    void unInitialize();
    void OnIdleTimerEvent();

protected:
    bool event(QEvent *event) override;

private:
    Workbench *m_workbench = nullptr;
    QMainWindow *m_mainWindow = nullptr;
    int m_idleCount = 0;
    QTimer *m_idleTimer = nullptr;
    QString m_requestFile;
    ApplicationPrivate *m_private = nullptr;
    qint64 m_quitAfter = -1;
    /// Set once the start-up is over and the event loop runs: a timed run quits only then.
    bool m_looping = false;
    /// The splash of the run while it lasts; a timed run quits only once it has gone.
    QPointer<QSplashScreen> m_splash;
    QElapsedTimer m_quitClock;
    int m_exitInstanceResult = -1;
};

/// How long the start-up waits for a file-open event when none came with the command line:
/// 500 ms on a platform that sends such events of its own (a drawing opened from an Apple
/// system's desktop), 0 elsewhere, where the command line is the only road a drawing comes by.
qint64 pvFileOpenWaitMilliseconds();

/// Closes splash once window is exposed (at once when it is already, when it is null or when it
/// goes), at the latest limitMs after the call, and returns without waiting for either: the
/// start-up goes on into the event loop while the window system shows the window.
/// QSplashScreen::finish, which does the same, sleeps in steps of 10 ms until the window is
/// exposed, up to a second.
void pvCloseSplashWhenShown(QSplashScreen *splash, QWidget *window, int limitMs = 1000);

/// The run's length asked by PV_SHELL_QUIT_AFTER_MS (text: its value, null when unset): a count
/// of milliseconds from 0 to 86400000, digits only. With one, the program quits, by the ordinary
/// shut-down, at the first idle tick that many milliseconds after the idle timer started (0: the
/// first idle tick) once the main window is shown and the splash gone; it is meant for timing
/// runs. Anything else answers -1: no quitting.
qint64 pvQuitAfterMilliseconds(const char *text);

/// A drawing named on the command line as the open road takes it: a relative name made whole
/// against folder (the second form: the process's current folder, the caller's), cleaned of "."
/// and ".." parts (a name that starts with ':' among them: it names a file, not a resource); an
/// absolute or empty name as it is.
QString pvCommandLinePath(const QString &argument, const QString &folder);
QString pvCommandLinePath(const QString &argument);

/// Copies the files of source into target, folders merged, never over a file already there.
void CopyDirRecursively(const QString &source, const QString &target);
/// Fills the user data folder ("<data location>/2017/en-US/") from "../Resources/UserDataCache".
void PvCopyNewUserData();
/// PvCopyNewUserData from the resources folder resources into the user folder user (ends in "/").
void PvCopyNewUserData(const QString &resources, const QString &user);

/// Makes LC_CTYPE a UTF-8 one when the environment's is not, so that Qt's file names and the
/// base layer's agree. Whether a UTF-8 character type is in force afterwards.
bool pvEnsureUtf8CharacterType();
/// The program: the application object built, run and destroyed; run()'s exit code.
int pvShellMain(int &argc, char **argv);

} // namespace PVUI
