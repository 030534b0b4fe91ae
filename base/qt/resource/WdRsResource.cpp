// Icons, pictures and run-time .rcc files.

#include "WdRsResource.h"

#include <QFileInfo>
#include <QResource>

#include "ResourceImpl.h"

// The macro declares the bundle's registration function where it stands, so it stands outside
// any namespace.
static void pvInitResourceBundle()
{
    Q_INIT_RESOURCE(PvResource);
}

namespace WdRs {

bool initSharedBundle()
{
    pvInitResourceBundle();
    return QFileInfo::exists(QStringLiteral(":/resource-index.txt"));
}

namespace {

QPixmap loadPixmap(const QString &path)
{
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

} // namespace

int ResourceImpl::indexOfRcc(const QString &file) const
{
    for (int i = 0; i < m_rccFiles.size(); ++i) {
        if (m_rccFiles.at(i).compare(file, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Resource::Resource() : m_pImpl(new ResourceImpl(this))
{
    m_pImpl->init();
}

Resource::~Resource()
{
    m_pImpl->exit();
    delete m_pImpl;
}

System *Resource::system() const
{
    return m_pImpl->m_pSystem;
}

QPixmap Resource::ico(const QString &name) const
{
    if (name.isEmpty())
        return QPixmap();
    if (QFileInfo::exists(name))
        return QPixmap(name);
    QString path = system()->findPath(QStringLiteral(":/%1.png").arg(name));
    if (path.isEmpty())
        path = system()->findPath(QStringLiteral("icons/%1.png").arg(name));
    return loadPixmap(path);
}

QPixmap Resource::png(const QString &name) const
{
    if (name.isEmpty())
        return QPixmap();
    // A name that is itself a path is taken as it is; otherwise the search folders decide.
    if (QFileInfo::exists(name))
        return QPixmap(name);
    return loadPixmap(system()->findPath(QStringLiteral("images/%1.png").arg(name)));
}

bool Resource::regRcc(const QString &file)
{
    if (m_pImpl->indexOfRcc(file) >= 0)
        return false;
    if (!QResource::registerResource(file))
        return false;
    m_pImpl->m_rccFiles.append(file);
    return true;
}

bool Resource::unRegRcc(const QString &file)
{
    if (m_pImpl->indexOfRcc(file) < 0)
        return false;
    if (!QResource::unregisterResource(file))
        return false;
    m_pImpl->m_rccFiles.removeAll(file);
    return true;
}

bool Resource::unRegRccAll()
{
    bool all = true;
    for (const QString &file : qAsConst(m_pImpl->m_rccFiles)) {
        if (!QResource::unregisterResource(file))
            all = false;
    }
    m_pImpl->m_rccFiles.clear();
    return all;
}

} // namespace WdRs
