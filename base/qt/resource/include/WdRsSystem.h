// The ordered list of folders in which relative resource names are looked up.
#pragma once

#include "PvResourceExport.h"

#include <QString>
#include <QStringList>

namespace WdRs {

class SystemImpl;

/// Search folders in the order added, without duplicates (compared case-sensitively).
class PVRESOURCE_EXPORT System
{
public:
    System();
    ~System();
    System(const System &) = delete;
    System &operator=(const System &) = delete;

    /// Appends the folder, stored unchanged, unless the same text is already listed.
    void addSearchPath(const QString &folder);
    /// The first existing file or folder among the search folders joined with `name`
    /// (QDir::filePath, so an absolute name or one beginning ":/" is taken as it is); empty
    /// when none exists or no folder is listed.
    QString findPath(const QString &name) const;
    /// Every such existing path, in folder order.
    QStringList findPathList(const QString &name) const;
    /// The folders in search order.
    QStringList searchPaths() const;

private:
    SystemImpl *m_pImpl;
};

} // namespace WdRs
