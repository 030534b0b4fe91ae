// The shell's readers of the user-interface description files: the environment's settings
// file, its controls files of menus, tools and pages, the keyboard file of hot keys and an
// action file, each loaded into an environment whose menus and keys are then walked.
#include "PvShellUiFuzzDriver.h"

#include <QByteArray>
#include <QDir>
#include <QSettings>

#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray g_settingsFolder;

void removeSettingsFolder()
{
    if (!g_settingsFolder.isEmpty())
        (void)QDir(QString::fromLocal8Bit(g_settingsFolder)).removeRecursively();
}

} // namespace

// fontconfig keeps a block from parsing its configuration the first time a font is asked for
// (as cmake/lsan.supp says for the tests); without this every first menu text is a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The settings go to a folder of the run's own before anything reads them: a fuzz run
    // never touches the user's.
    const char *tmp = std::getenv("TMPDIR");
    QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/pvshelluifuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_settingsFolder = pattern;
    std::atexit(removeSettingsFolder);
    (void)setenv("XDG_CONFIG_HOME", g_settingsFolder.constData(), 1);
    (void)setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(g_settingsFolder));

    static int argc = 1;
    static char name[] = "PvShellUiFuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvShellUiFuzz(data, size);
}
