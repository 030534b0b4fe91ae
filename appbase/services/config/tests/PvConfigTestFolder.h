// One temporary folder for a run of the configuration tests, removed at its end: runs side by
// side never share a file, and no run reads what an earlier one wrote.
#pragma once

#include "PvTestSupport.h"

#include <QDir>
#include <QString>

#include <string>

/// A name inside the run's folder (which need not exist).
inline std::string pvConfigTestPath(const char *name)
{
    static const PvTempDir folder("pvconfigtest");
    return folder.path(name);
}

/// A settings folder inside the run's folder, made when it is missing.
inline QString pvConfigTestSettingsFolder(const char *name)
{
    const QString folder = QString::fromStdString(pvConfigTestPath(name));
    QDir().mkpath(folder);
    return folder;
}
