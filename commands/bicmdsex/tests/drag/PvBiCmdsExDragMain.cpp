// The drag tests' program: an X server of its own for the whole run, and the application object
// the views and the drag object need.

#include "PvXServer.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PvSuiteXServer::start();
    if (!PvSuiteXServer::display().isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", PvSuiteXServer::display());
        // Painting goes through the raster engine; the GL driver would keep blocks to the end.
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    static int appArgc = 1;
    static char name[] = "PvBiCmdsExDragTests";
    static char *appArgv[] = {name, nullptr};
    auto *app = new QApplication(appArgc, appArgv);
    const int result = RUN_ALL_TESTS();
    delete app;
    PvSuiteXServer::stop();
    return result;
}
