#pragma once

// The user's font map: font names and their substitutes.

#include "KtString.h"
#include "PvDatabaseExport.h"

class PvStreamBuf;

/// Reads a font map once ("name;substitute" lines) and answers lookups, following chains of
/// substitutions. Static only: one map serves the process.
class PVDATABASE_EXPORT KtFontMapper
{
public:
    KtFontMapper() = delete;

    /// Adds the lines of stream (read to its end) and marks the map loaded. The stream stays
    /// the caller's.
    static void init(PvStreamBuf *stream);
    /// Discards the map; it reports not loaded afterwards.
    static void uninit();
    static bool isLoaded();
    /// nested: lookUpNesting, else lookUp.
    static KtString getName(const KtString &name, bool nested);
    /// The substitute of the upper-cased name; empty when not loaded or unknown.
    static KtString lookUp(const KtString &name);
    /// The substitute after following chains and name variants; empty when nothing applies or
    /// a chain leads back to a name already being resolved.
    static KtString lookUpNesting(const KtString &name);
};
