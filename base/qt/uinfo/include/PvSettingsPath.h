// Registry-style key paths in the settings store.
#pragma once

#include "PvUInfoExport.h"

#include <QString>

class QSettings;

namespace pvuinfo {

/// Qt's key for a registry-style path: backslashes separate levels and empty levels are dropped,
/// so "\Config\\OSMODE\" and "Config\OSMODE" both give "Config/OSMODE".
PVUINFO_EXPORT QString settingsKey(const QString &registryPath);

/// A new settings object on the user's store (organisation "belnik", application "MorvaViewer");
/// the caller owns it.
PVUINFO_EXPORT QSettings *newUserSettings();

} // namespace pvuinfo
