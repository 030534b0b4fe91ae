#pragma once

// Not public: the revision GUID that modeler entities keep and file.

#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>

/// A GUID in its four parts, as modeler entities file it.
class PVDATABASE_EXPORT KtRevisionGuid
{
public:
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    /// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", 38 upper-case characters.
    KtString ascii() const;
    /// Takes the GUID from text of exactly that form (hexadecimal pieces read as handle texts
    /// are, cut to the part's width); any other text throws PvErrorStatus with eInvalidInput
    /// and leaves the GUID as it was.
    KtRevisionGuid &operator=(const wchar_t *text);
    KtRevisionGuid &operator=(const KtRevisionGuid &) = default;

    /// All four parts zero.
    bool isNull() const;

    void clear() { *this = KtRevisionGuid(); }

    bool operator==(const KtRevisionGuid &other) const;

    bool operator!=(const KtRevisionGuid &other) const { return !(*this == other); }
};
