#pragma once

// Not public: the named sections of a paged drawing, one stream per section type.

#include "PvDatabaseExport.h"

#include <map>

class PvStreamBuf;

/// Owns the streams it holds and deletes them with itself.
class PVDATABASE_EXPORT PvSectionMap
{
public:
    enum SectionType : int {
        kUnknown = -1,
        kSecurity = 0,
        kFileDepList = 1,
        kVbaProject = 2,
        kAppInfo = 3,
        kPreview = 4,
        kSummaryInfo = 5,
        kRevHistory = 6,
        kObjects = 7,
        kObjFreeSpace = 8,
        kTemplate = 9,
        kHandles = 10,
        kClasses = 11,
        kAuxHeader = 12,
        kHeader = 13,
        kAppInfoHistory = 14,
        kDsPrototype = 15
    };

    using Map = std::map<SectionType, PvStreamBuf *>;

    PvSectionMap() = default;
    PvSectionMap(const PvSectionMap &) = delete;
    PvSectionMap &operator=(const PvSectionMap &) = delete;
    ~PvSectionMap();

    /// From the sixth and seventh characters and the length of name ("AcDb:Header" and so on);
    /// kUnknown for any other name, a null one or one shorter than seven characters.
    static SectionType sectionTypeFromSectionName(const wchar_t *name);
    static SectionType sectionTypeFromSectionName(const char *name);

    /// Takes stream over and answers true, unless the type already has a stream: then nothing
    /// changes, the answer is false and the caller keeps stream.
    bool atPut(SectionType type, PvStreamBuf *stream);
    bool atPut(const wchar_t *name, PvStreamBuf *stream);
    bool atPut(const char *name, PvStreamBuf *stream);
    /// Null when the type has no stream.
    PvStreamBuf *at(SectionType type) const;

    int numEntries() const { return static_cast<int>(m_map.size()); }

    Map::const_iterator begin() const { return m_map.begin(); }

    Map::const_iterator end() const { return m_map.end(); }

private:
    Map m_map;
};
