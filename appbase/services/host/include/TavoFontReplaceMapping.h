// Which font stands in for a font a drawing names but the system lacks.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

/// The font replacement map. This platform keeps none: there is no instance, and the operations
/// load, store and find nothing.
class PVAPPBASE_EXPORT TavoFontReplaceMapping
{
public:
    /// Null.
    static TavoFontReplaceMapping *instance();
    /// 0.
    static int initialize();
    static void uninitialize();

    TavoFontReplaceMapping() = default;
    TavoFontReplaceMapping(const TavoFontReplaceMapping &) = delete;
    TavoFontReplaceMapping &operator=(const TavoFontReplaceMapping &) = delete;

    /// Loads the replacements of a font map file; 0, nothing loaded.
    int loadFMPFile(const wchar_t *path);
    void unloadFMP();
    /// The replacement of fontName; empty.
    KtString getAt(const wchar_t *fontName) const;
    /// Stores replacement for fontName; 0, nothing stored.
    int put(const wchar_t *fontName, const wchar_t *replacement);
};
