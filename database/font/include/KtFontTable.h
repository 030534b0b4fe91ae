#pragma once

// The process-wide owner of loaded fonts and of the fonts built into the program.

#include "KtFont.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvHeap.h"

#include <map>
#include <string>

class KtShxFont;

/// A cache entry: the file the font came from and the font (one reference owned).
struct KtFontStore
{
    KtString path;
    KtFont *font = nullptr;
};

/// Creates SHX fonts from files and TrueType fonts through the engine registered as
/// "TT_FONT_ENGINE", keeps loaded fonts under lower-case keys the font services choose, and
/// holds the built-in text, tolerance and shape fonts.
class PVDATABASE_EXPORT KtFontTable
{
public:
    /// Creates the instance unless it exists.
    static void init();
    /// Releases every cached font and destroys the instance.
    static void uninit();
    /// The instance; null before init and after uninit.
    static KtFontTable *fontTable();

    /// A font from a file name: ".shx" (any case) as an SHX font, otherwise through the
    /// TrueType engine with the default descriptor (flags 0x100). Not cached.
    static KtFont *getFont(const KtString &fileName);
    /// A TrueType font for descriptor from fileName. Not cached.
    static KtFont *getFont(const PvTtfDescriptor &descriptor, const KtString &fileName);
    /// "%ls%ls%ls%03d%03d": typeface (or file name), bold, italic, character set, pitch.
    static KtString getFontKey(const PvTtfDescriptor &descriptor);
    /// The cached font of key with its path, or null (path unchanged).
    static KtFont *getFontByKey(const KtString &key, KtString &path);
    /// Creates or overwrites the entry; reference counts are not touched.
    static void addFontByKey(const KtString &key, KtFont *font, const KtString &path);
    /// Removes the entry; the font is not released.
    static void removeFontAt(const KtString &key);
    /// Removes the entry at that position in key order and releases its font.
    static void removeFontAt(unsigned int index);

    KtShxFont *textFont() const { return m_textFont; }

    KtShxFont *toleranceFont() const { return m_toleranceFont; }

    KtShxFont *shapeFont() const { return m_shapeFont; }

    /// Releases every cached font and empties the cache; the built-in fonts stay.
    void clear();

    /// The number of cache entries.
    std::size_t size() const { return m_cache.size(); }

private:
    KtFontTable();
    ~KtFontTable();

    KtFont *lookUp(const KtString &key, KtString &path) const;
    void addFont(const KtString &key, KtFont *font, const KtString &path);
    KtFont *createTtf(const PvTtfDescriptor &descriptor, const KtString &fileName) const;
    KtFont *createShx(const KtString &path) const;
    KtFont *_getFont(const KtString &fileName) const;
    KtFont *_getFont(const PvTtfDescriptor &descriptor, const KtString &fileName) const;
    void _removeFontAt(const KtString &key);
    void _removeFontAt(unsigned int index);

    PvLocker m_lock;
    KtShxFont *m_textFont = nullptr;
    KtShxFont *m_toleranceFont = nullptr;
    KtShxFont *m_shapeFont = nullptr;
    std::map<std::wstring, KtFontStore> m_cache;
};
