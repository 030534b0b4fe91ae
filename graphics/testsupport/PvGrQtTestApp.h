// The Qt application that painting tests and benchmarks need.
#pragma once

#include <QGuiApplication>

/// Makes the program's Qt application, offscreen unless a platform is set. It lives as long as
/// the process: tearing it down at exit trips over the offscreen screen.
inline void pvGrEnsureQtApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PvGraphics";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}
