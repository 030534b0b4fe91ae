// Which font stands in for a font the drawing names but the system lacks.
#pragma once

#include "PvAppBaseExport.h"

/// The process-wide font replacement map. No replacement is kept yet.
class PVAPPBASE_EXPORT TavoFontReplaceMapping
{
public:
    /// The map; never null.
    static TavoFontReplaceMapping *instance();

    TavoFontReplaceMapping(const TavoFontReplaceMapping &) = delete;
    TavoFontReplaceMapping &operator=(const TavoFontReplaceMapping &) = delete;

private:
    TavoFontReplaceMapping() = default;
};
