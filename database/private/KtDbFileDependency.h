#pragma once

// Not public: one file that an object depends on (a plot device, a plot style table, an image).

#include "KtString.h"

class KtDbDatabase;

/// The file of one feature ("Acad:PlotConfig", "Acad:PlotStyle", ...) that an object names.
/// Until the database keeps its list of file dependencies, setFileName only records the name.
class KtDbFileDependency
{
public:
    explicit KtDbFileDependency(const wchar_t *feature) : m_feature(feature) {}

    /// Records name and marks the dependency registered. With update and a database the old
    /// (feature, name) entry of the database's list is to be replaced by the new one.
    void setFileName(const wchar_t *name, KtDbDatabase *database, bool update)
    {
        (void)database;
        (void)update;
        m_fileName = name ? name : L"";
        m_registered = true;
    }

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
    KtString m_feature;
    KtString m_fileName;
    bool m_registered = false;
};
