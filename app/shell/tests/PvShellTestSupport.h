// Test support of the shell: a resources folder of the test's own, laid out as the program's
// "../Resources", into which a test writes the description files it reads; and a settings store
// of the test's own.
#pragma once

#include "PvSettingsPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

/// A temporary folder holding "Resources/"; files are written below it by relative path.
class PvShellResources
{
public:
    PvShellResources() { ok = folder.isValid() && QDir(folder.path()).mkpath("Resources"); }

    /// The "Resources" folder.
    QString root() const { return folder.path() + QStringLiteral("/Resources"); }

    /// Writes text to Resources/<relative>, making its folders; false when it cannot.
    bool write(const QString &relative, const QByteArray &text) const
    {
        const QString path = root() + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(text) == text.size();
    }

    QTemporaryDir folder;
    bool ok = false;
};

/// The user settings store in a temporary folder of the test's own, empty at first, wherever the
/// program runs: never the user's. The default store is put back when it goes.
class PvShellSettingsStore
{
public:
    PvShellSettingsStore()
    {
        ok = m_folder.isValid();
        if (!ok)
            return;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        store()->clear();
    }

    ~PvShellSettingsStore()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    PvShellSettingsStore(const PvShellSettingsStore &) = delete;
    PvShellSettingsStore &operator=(const PvShellSettingsStore &) = delete;

    /// The program's store, as the shell opens it.
    static std::unique_ptr<QSettings> store()
    {
        return std::unique_ptr<QSettings>(pvuinfo::newUserSettings());
    }

    bool ok = false;

private:
    QTemporaryDir m_folder;
};
