// Registry-style key paths in the settings store.

#include "PvSettingsPath.h"

#include <QSettings>
#include <QStringList>

namespace pvuinfo {

QString settingsKey(const QString &registryPath)
{
    // On this platform Qt takes only "/" as a level separator.
    return registryPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QSettings *newUserSettings()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                         QStringLiteral("MorvaViewer"));
}

} // namespace pvuinfo
