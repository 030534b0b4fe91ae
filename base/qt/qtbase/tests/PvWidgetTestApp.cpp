// The widget application that a widget test program needs, made once before any test runs;
// the programs list this source with their tests.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class PvWidgetTestAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (QCoreApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "PvWidgetTests";
        static char *argv[] = {name, nullptr};
        // Kept to the end of the process: the offscreen platform dislikes a teardown at exit.
        new QApplication(argc, argv);
    }
};

const auto *const g_environment =
        ::testing::AddGlobalTestEnvironment(new PvWidgetTestAppEnvironment);

} // namespace
