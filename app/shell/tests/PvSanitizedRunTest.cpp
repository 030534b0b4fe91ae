// Whole runs of the built program in processes of their own, on a real X display and offscreen,
// under the sanitizer options the tests run with: a timed run on the bundled sample ends with
// code 0 and no sanitizer report, leak check included.

#include "PvXServer.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

// The folder of this test program, where the build puts the program too.
QString programFolder()
{
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return {};
    return QFileInfo(QString::fromLocal8Bit(path, int(length))).absolutePath();
}

class PvSanitizedRunTest : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { PvSuiteXServer::start(); }

    static void TearDownTestSuite() { PvSuiteXServer::stop(); }
};

TEST_P(PvSanitizedRunTest, ATimedRunOnTheSampleEndsWithCodeZeroAndNoReport)
{
    const QByteArray platform = GetParam();
    if (platform == "xcb" && PvSuiteXServer::display().isEmpty())
        GTEST_SKIP() << PvSuiteXServer::error();
    const QString folder = programFolder();
    const QString program = folder + QStringLiteral("/MorvaViewer");
    const QString sample = folder + QStringLiteral("/../Resources/Samples/sample.dxf");
    ASSERT_TRUE(QFileInfo::exists(program)) << qPrintable(program);
    ASSERT_TRUE(QFileInfo::exists(sample)) << qPrintable(sample);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(PvSuiteXServer::display()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name),
                           home.path() + QLatin1Char('/') + QString::fromLatin1(name));
    environment.insert(QStringLiteral("PV_SHELL_QUIT_AFTER_MS"), QStringLiteral("1500"));
    // A leak is reported at the program's exit, which the tests' own options check too.
    QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    asan += QLatin1String(asan.isEmpty() ? "detect_leaks=1" : ":detect_leaks=1");
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan);
    // Run outside CTest, the program still leaves the system's libraries to the project's list.
    if (!environment.value(QStringLiteral("LSAN_OPTIONS")).contains(QLatin1String("suppressions")))
        environment.insert(
                QStringLiteral("LSAN_OPTIONS"),
                QStringLiteral("suppressions=" PV_TEST_SOURCE_DIR "/../../cmake/lsan.supp"));

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start(program, {sample});
    ASSERT_TRUE(run.waitForStarted(10000));
    ASSERT_TRUE(run.waitForFinished(120000)) << "the run did not end";
    const QByteArray errors = run.readAllStandardError();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("Sanitizer")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Platforms, PvSanitizedRunTest, ::testing::Values("xcb", "offscreen"));

} // namespace
