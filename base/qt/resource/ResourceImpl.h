// Private data of WdRs::Resource and WdRs::System.
#pragma once

#include <QStringList>

#include "WdRsResource.h"
#include "WdRsSystem.h"

namespace WdRs {

class SystemImpl
{
public:
    explicit SystemImpl(System *owner) : m_pOwner(owner) {}

    System *m_pOwner;
    QStringList m_searchPaths;
};

class ResourceImpl
{
public:
    explicit ResourceImpl(Resource *owner) : m_pOwner(owner) {}

    void init() { m_pSystem = new System; }

    void exit()
    {
        delete m_pSystem;
        m_pSystem = nullptr;
    }

    /// Index of `file` in the registered list compared without regard to case, or -1.
    int indexOfRcc(const QString &file) const;

    Resource *m_pOwner;
    QStringList m_rccFiles;
    System *m_pSystem = nullptr;
};

} // namespace WdRs
