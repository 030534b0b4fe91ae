// Test support of the shell: a resources folder of the test's own, laid out as the program's
// "../Resources", into which a test writes the description files it reads.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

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
