// Search folders for relative resource names.

#include "WdRsSystem.h"

#include <QDir>
#include <QFileInfo>

#include "ResourceImpl.h"

namespace WdRs {

// Owns a SystemImpl that holds the folder list, and looks at the file system afresh on each
// lookup. Nothing found is remembered, so a file created or deleted between two calls changes the
// next answer.
System::System() : m_pImpl(new SystemImpl(this)) {}

System::~System()
{
    delete m_pImpl;
}

void System::addSearchPath(const QString &folder)
{
    if (!m_pImpl->m_searchPaths.contains(folder, Qt::CaseSensitive))
        m_pImpl->m_searchPaths.append(folder);
}

QString System::findPath(const QString &name) const
{
    for (const QString &folder : m_pImpl->m_searchPaths) {
        // QDir::filePath adds a slash only where one is missing: "/z/" and "g.txt" give
        // "/z/g.txt".
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

QStringList System::findPathList(const QString &name) const
{
    QStringList found;
    for (const QString &folder : m_pImpl->m_searchPaths) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            found.append(path);
    }
    return found;
}

QStringList System::searchPaths() const
{
    return m_pImpl->m_searchPaths;
}

} // namespace WdRs
