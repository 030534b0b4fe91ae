#pragma once

// Not public: one file that an object depends on (an xref drawing, a plot device, a plot style
// table, an image).

#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;

/// The file of one feature ("ACAD:XRef", "Acad:PlotConfig", "Acad:PlotStyle", ...) that an
/// object names, kept in step with the entry of the database's list of file dependencies.
class PVDATABASE_EXPORT KtDbFileDependency
{
public:
    explicit KtDbFileDependency(const wchar_t *feature) : m_feature(feature) {}

    /// Takes name. With update and a database the entry of the old name is given up and one
    /// for the new name made; with update and no database only the name is taken. Without
    /// update the dependency counts as registered.
    void setFileName(const wchar_t *name, KtDbDatabase *database, bool update);
    /// The owning object closes: an unregistered name gets its entry.
    void subClose(KtDbDatabase *database);
    /// The owning object is erased (its entry given up) or unerased (the entry made again).
    void subErase(bool erasing, KtDbDatabase *database);

    const KtString &fileName() const { return m_fileName; }

    const KtString &feature() const { return m_feature; }

    bool isRegistered() const { return m_registered; }

    /// Copies name, feature and the registered flag, as copyFrom of the owner does.
    void assign(const KtDbFileDependency &other)
    {
        m_feature = other.m_feature;
        m_fileName = other.m_fileName;
        m_registered = other.m_registered;
    }

private:
    bool m_registered = false;
    KtString m_fileName;
    KtString m_feature;
};
