// The options pages' readers of outside text: the Files page's search path and font texts shown
// and applied back, and text typed or set into the General page's number fields, then applied.
#include "PvPreferDialogFuzzDriver.h"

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
// (as cmake/lsan.supp says for the tests).
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The settings go to a folder of the run's own before anything reads them: a fuzz run
    // never touches the user's.
    const char *tmp = std::getenv("TMPDIR");
    QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/pvpdfuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_settingsFolder = pattern;
    std::atexit(removeSettingsFolder);
    (void)setenv("XDG_CONFIG_HOME", g_settingsFolder.constData(), 1);
    (void)setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(g_settingsFolder));

    static int argc = 1;
    static char name[] = "PvPreferDialogFuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // The variable maps stand for the whole run.
    (void)InitializeTavoSysVars();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvPdFuzz(data, size);
}
