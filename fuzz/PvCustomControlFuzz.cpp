// The custom controls' readers of outside text: search patterns typed into the layer panel, the
// layer table's column settings file, the texts of a layer row painted and clicked, and
// lineweight values turned into texts.
#include "PvCcFuzzDriver.h"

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
// (as cmake/lsan.supp says for the tests); without this every first painted text is a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The settings go to a folder of the run's own before anything reads them: a fuzz run
    // never touches the user's.
    const char *tmp = std::getenv("TMPDIR");
    QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/pvccfuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_settingsFolder = pattern;
    std::atexit(removeSettingsFolder);
    (void)setenv("XDG_CONFIG_HOME", g_settingsFolder.constData(), 1);
    (void)setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(g_settingsFolder));

    static int argc = 1;
    static char name[] = "PvCustomControlFuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // The variable maps stand for the whole run.
    (void)InitializeTavoSysVars();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvCcFuzz(data, size);
}
