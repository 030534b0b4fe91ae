// The start of a harness over widgets: its settings in a folder of the run's own, made before
// anything reads them (a fuzz run never touches the user's), the offscreen platform, and one
// application for the whole run. Included by one harness source each.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QString>

#include <cstdlib>
#include <unistd.h>

// fontconfig keeps a block from parsing its configuration the first time a font is asked for
// (as cmake/lsan.supp says for the tests); without this every first text drawn is a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

QByteArray g_pvFuzzSettingsFolder;

void pvRemoveFuzzSettingsFolder()
{
    if (!g_pvFuzzSettingsFolder.isEmpty())
        (void)QDir(QString::fromLocal8Bit(g_pvFuzzSettingsFolder)).removeRecursively();
}

/// Makes the run's settings folder and its application; name is the program's name.
void pvStartWidgetFuzzApp(const char *name)
{
    const char *tmp = std::getenv("TMPDIR");
    QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_pvFuzzSettingsFolder = pattern;
    std::atexit(pvRemoveFuzzSettingsFolder);
    (void)setenv("XDG_CONFIG_HOME", g_pvFuzzSettingsFolder.constData(), 1);
    (void)setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(g_pvFuzzSettingsFolder));

    static int argc = 1;
    static QByteArray programName(name);
    static char *argv[] = {programName.data(), nullptr};
    new QApplication(argc, argv);
}

} // namespace
