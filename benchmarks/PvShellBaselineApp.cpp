// The bare program the shell's start-up is measured against: a QApplication showing a
// QMainWindow. PV_SHELL_QUIT_AFTER_MS (milliseconds, 0: at the first pass of the event loop)
// ends it after that long; unset, it runs until its window closes.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    if (const char *text = std::getenv("PV_SHELL_QUIT_AFTER_MS"); text && *text)
        QTimer::singleShot(std::atoi(text), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    return app.exec();
}
