// The one application object the Qt test programs share.
#include "PvQtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

QApplication *pvTestWidgetApp()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PvQtBaseTests";
    static char *argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

namespace {

// Made before any test runs, so that painting and widget tests find it whatever their order.
class PvQtTestAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { pvTestWidgetApp(); }
};

const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new PvQtTestAppEnvironment);

} // namespace
