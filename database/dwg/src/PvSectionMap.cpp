// The named sections of a paged drawing.
#include "PvSectionMap.h"

#include "PvStreamBuf.h"

namespace {

// Works for both character widths by looking at the length and the sixth and seventh characters
// alone, case-sensitively; a null name gives kUnknown.
template <class Char> PvSectionMap::SectionType typeFromName(const Char *name)
{
    using T = PvSectionMap::SectionType;
    if (!name)
        return T::kUnknown;
    std::size_t n = 0;
    while (name[n] != 0)
        ++n;
    // Guarantees that indexes 5 and 6 below lie inside the name.
    if (n < 7)
        return T::kUnknown;
    // Only the characters after "AcDb:" tell the sections apart; the prefix is not compared.
    const Char sixth = name[5];
    const Char seventh = name[6];
    switch (sixth) {
    case 'A':
        // Both names go on with "Ac", so length decides: "AcDb:AcDbObjects" has 16 characters and
        // gives kObjects, a longer one kDsPrototype.
        if (seventh == 'c')
            return n <= 16 ? T::kObjects : T::kDsPrototype;
        // "AcDb:AppInfo" has 12 characters, "AcDb:AppInfoHistory" 19.
        if (seventh == 'p')
            return n < 13 ? T::kAppInfo : T::kAppInfoHistory;
        if (seventh == 'u')
            return T::kAuxHeader;
        return T::kUnknown;
    case 'C':
        return T::kClasses;
    case 'F':
        return T::kFileDepList;
    case 'O':
        return T::kObjFreeSpace;
    case 'P':
        return T::kPreview;
    case 'R':
        return T::kRevHistory;
    case 'T':
        return T::kTemplate;
    case 'V':
        return T::kVbaProject;
    case 'H':
        if (seventh == 'a')
            return T::kHandles;
        if (seventh == 'e')
            return T::kHeader;
        return T::kUnknown;
    case 'S':
        if (seventh == 'e')
            return T::kSecurity;
        if (seventh == 'u')
            return T::kSummaryInfo;
        return T::kUnknown;
    default:
        return T::kUnknown;
    }
}

} // namespace

PvSectionMap::~PvSectionMap()
{
    // The map owns its streams, so one stream must not be stored under two types, or it would be
    // deleted twice.
    for (auto &entry : m_map)
        delete entry.second;
}

PvSectionMap::SectionType PvSectionMap::sectionTypeFromSectionName(const wchar_t *name)
{
    return typeFromName(name);
}

PvSectionMap::SectionType PvSectionMap::sectionTypeFromSectionName(const char *name)
{
    return typeFromName(name);
}

bool PvSectionMap::atPut(SectionType type, PvStreamBuf *stream)
{
    // An occupied type keeps its first stream: the result is false and the new stream stays with
    // the caller.
    return m_map.emplace(type, stream).second;
}

bool PvSectionMap::atPut(const wchar_t *name, PvStreamBuf *stream)
{
    // Unrecognised names all share the kUnknown key, so only the first of them gets stored.
    return atPut(sectionTypeFromSectionName(name), stream);
}

bool PvSectionMap::atPut(const char *name, PvStreamBuf *stream)
{
    return atPut(sectionTypeFromSectionName(name), stream);
}

PvStreamBuf *PvSectionMap::at(SectionType type) const
{
    const auto it = m_map.find(type);
    // Null also comes back for a type stored with a null stream.
    return it == m_map.end() ? nullptr : it->second;
}
