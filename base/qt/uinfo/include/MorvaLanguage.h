// A product language: an index into the fixed table of fifteen languages.
#pragma once

#include "PvUInfoExport.h"

/// Indexes 0 to 14 are the table's languages (2 is "en-US"); any other index names "unknown".
class PVUINFO_EXPORT MorvaLanguage
{
public:
    /// Keeps the index and owns a copy of its short name as the local name.
    explicit MorvaLanguage(int index);
    MorvaLanguage(const MorvaLanguage &other);
    MorvaLanguage &operator=(const MorvaLanguage &other);
    ~MorvaLanguage();

    int index() const { return m_index; }

    /// "en-US" and the like; "unknown" outside 0 to 14.
    const wchar_t *shortName() const;
    /// "English" and the like; "unknown" outside 0 to 14.
    const wchar_t *globalName() const;

    /// The owned copy; null when there is none.
    const wchar_t *localName() const { return m_pLocalName; }

    /// Replaces the local name with a fresh copy of the short name.
    void _refreashLocal();

    /// Same index.
    bool operator==(const MorvaLanguage &other) const { return m_index == other.m_index; }

private:
    void setLocalName(const wchar_t *name);

    int m_index;
    wchar_t *m_pLocalName; // from _pvStrdup
};
