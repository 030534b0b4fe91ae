// The application object of the painting tests.

#include "PvGrQtRenderTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

void pvGrEnsureQtApp()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PvGraphicsRenderTests";
    static char *argv[] = {name, nullptr};
    // Lives as long as the process: tearing it down at exit trips over the offscreen screen.
    new QGuiApplication(argc, argv);
}

namespace {

class PvGrQtAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { pvGrEnsureQtApp(); }
};

const auto *const g_grQtEnvironment = ::testing::AddGlobalTestEnvironment(new PvGrQtAppEnvironment);

} // namespace
