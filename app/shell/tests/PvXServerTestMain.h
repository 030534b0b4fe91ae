// The main of the test programs whose tests show windows, on an X server of their own.
#pragma once

#include "PvXServer.h"

#include <QApplication>

#include <gtest/gtest.h>

/// The main of a test program whose tests show windows: the suite's X server for the whole run
/// (Qt sent to it, painting through the raster engine since the GL driver would keep blocks to
/// the end) and an application object named name (kept by the caller for the run) around the
/// tests; their result.
inline int pvXServerTestMain(int argc, char **argv, char *name)
{
    ::testing::InitGoogleTest(&argc, argv);
    PvSuiteXServer::start();
    if (!PvSuiteXServer::display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", PvSuiteXServer::display());
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    static int appArgc = 1;
    static char *appArgv[] = {name, nullptr};
    auto *app = new QApplication(appArgc, appArgv);
    const int result = RUN_ALL_TESTS();
    delete app;
    PvSuiteXServer::stop();
    return result;
}
