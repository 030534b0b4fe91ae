#pragma once

// The two shared 256-colour palettes and their native palettes.

#include "PvDatabaseExport.h"
#include "PvWin32Types.h"

/// The dark palette (for dark backgrounds), one 0x00BBGGRR entry per colour index.
extern PVDATABASE_EXPORT const unsigned int TavoR15DarkPalColors[256];
/// The light palette (for light backgrounds) in the same form.
extern PVDATABASE_EXPORT const unsigned int TavoR15LightPalColors[256];

/// A shared palette: its 256 entries and the host's native palette made from them on the first
/// nearest-colour lookup. At most one dark and one light instance exist; the class owns them.
/// Used from the UI thread only.
class PVDATABASE_EXPORT KtPalette
{
public:
    /// The dark instance, made on first use.
    static KtPalette *getDarkInstance();
    /// The light instance, made on first use.
    static KtPalette *getLightInstance();
    /// Hands each native palette to the host's internal services when they are reachable and
    /// deletes both instances; a later get makes a new one.
    static void releaseAllInstance();

    /// Always 256.
    int count() const { return m_count; }

    const unsigned int *entries() const { return m_pEntries; }

    /// Null until a lookup made one.
    HPALETTE nativePalette() const { return m_hNativePalette; }

    /// Takes ownership of palette.
    void setNativePalette(HPALETTE palette) { m_hNativePalette = palette; }

    KtPalette(const KtPalette &) = delete;
    KtPalette &operator=(const KtPalette &) = delete;

private:
    explicit KtPalette(const unsigned int *entries) : m_pEntries(entries) {}

    int m_count = 256;
    const unsigned int *m_pEntries;
    HPALETTE m_hNativePalette = nullptr;
};
