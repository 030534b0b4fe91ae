// The font table.

#include "KtFontTable.h"

#include "KtBuiltinFonts.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "KtTrueTypeEngine.h"
#include "PvFileSystem.h"
#include "PvFlatMemBufWrapper.h"
#include "PvStreamBuf.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// Keeps the process's one font table: a cache of fonts by key, and three built-in SHX fonts that
// live as long as the table. The static methods forward to that instance; before init and after
// uninit they do nothing or return null. getFont goes straight to the loaders and never looks into
// the cache, so callers that want a cached font ask getFontByKey first.
KtFontTable *g_fontTable = nullptr;

// No SHX file comes near this; anything larger is not read into memory.
constexpr std::int64_t kFontTableMaxFileSize = 16 * 1024 * 1024;

// Storing, finding and removing by key pass through here, so "TXT.shx" and "txt.SHX" share one
// entry. Names that differ in the case of an accented letter stay apart.
std::wstring fontTableLowerKey(const KtString &key)
{
    const wchar_t *text = key.kwszPtr();
    std::wstring lower(text ? text : L"");
    // ASCII only: keys must not depend on the process locale.
    for (wchar_t &c : lower) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lower;
}

bool fontTableIsReadableFontFile(const KtString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st = {};
    if (PvFileSystem::wstat(path.kwszPtr(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Accepts 1 to 16777216 bytes; an empty file is turned away before it is opened.
    return st.st_size > 0 && st.st_size <= kFontTableMaxFileSize;
}

KtShxFont *fontTableLoadBuiltin(const KtBuiltinFontData &data)
{
    auto font = std::make_unique<KtShxFont>();
    PvFlatMemBufWrapper stream;
    stream.open(data.bytes, data.size, 0);
    // The data is compiled in; a failure here is a build fault, and the font stays empty.
    try {
        (void)font->loadFromInitFile(&stream, data.count, data.dataLength, data.above, data.below,
                                     data.modes, static_cast<int>(data.fontFlags));
    } catch (...) {
    }
    // Never null, even after a failed load. createShx relies on that when it falls back to
    // m_textFont without a test.
    return font.release();
}

} // namespace

KtFontTable::KtFontTable()
    : m_textFont(fontTableLoadBuiltin(ktBuiltinTextFont())),
      m_toleranceFont(fontTableLoadBuiltin(ktBuiltinToleranceFont())),
      m_shapeFont(fontTableLoadBuiltin(ktBuiltinShapeFont()))
{}

KtFontTable::~KtFontTable()
{
    // Entries may hold the built-in text font, which createShx hands out, so they are released
    // while the table still has its own reference.
    clear();
    KtFont::release(m_shapeFont);
    KtFont::release(m_toleranceFont);
    KtFont::release(m_textFont);
}

void KtFontTable::init()
{
    if (g_fontTable == nullptr)
        g_fontTable = new KtFontTable;
}

void KtFontTable::uninit()
{
    delete g_fontTable;
    g_fontTable = nullptr;
}

KtFontTable *KtFontTable::fontTable()
{
    return g_fontTable;
}

KtFont *KtFontTable::getFont(const KtString &fileName)
{
    return g_fontTable ? g_fontTable->_getFont(fileName) : nullptr;
}

KtFont *KtFontTable::getFont(const PvTtfDescriptor &descriptor, const KtString &fileName)
{
    return g_fontTable ? g_fontTable->_getFont(descriptor, fileName) : nullptr;
}

KtString KtFontTable::getFontKey(const PvTtfDescriptor &descriptor)
{
    const KtString &name =
            descriptor.typeface().isEmpty() ? descriptor.fileName() : descriptor.typeface();
    KtString key;
    // The typeface "Arial", bold, not italic, with character set 0 and pitch 34 gives
    // "Arial10000034". Without a typeface the file name takes its place.
    key.format(L"%ls%ls%ls%03d%03d", name.kwszPtr(), descriptor.isBold() ? L"1" : L"0",
               descriptor.isItalic() ? L"1" : L"0", descriptor.charSet(),
               descriptor.pitchAndFamily());
    return key;
}

KtFont *KtFontTable::getFontByKey(const KtString &key, KtString &path)
{
    return g_fontTable ? g_fontTable->lookUp(key, path) : nullptr;
}

void KtFontTable::addFontByKey(const KtString &key, KtFont *font, const KtString &path)
{
    if (g_fontTable)
        g_fontTable->addFont(key, font, path);
}

void KtFontTable::removeFontAt(const KtString &key)
{
    if (g_fontTable)
        g_fontTable->_removeFontAt(key);
}

void KtFontTable::removeFontAt(unsigned int index)
{
    if (g_fontTable)
        g_fontTable->_removeFontAt(index);
}

void KtFontTable::clear()
{
    for (auto &entry : m_cache)
        KtFont::release(entry.second.font);
    m_cache.clear();
}

// The font comes back without a new reference; a caller that keeps it beyond the entry must add
// one. path is written only on a hit.
KtFont *KtFontTable::lookUp(const KtString &key, KtString &path) const
{
    const auto it = m_cache.find(fontTableLowerKey(key));
    if (it == m_cache.end())
        return nullptr;
    path = it->second.path;
    return it->second.font;
}

// Creates the entry or overwrites it, and counts no reference itself: ktFontEnterOwned and
// ktFontEnterShared settle that before they call.
void KtFontTable::addFont(const KtString &key, KtFont *font, const KtString &path)
{
    KtFontStore &store = m_cache[fontTableLowerKey(key)];
    store.path = path;
    store.font = font;
}

// Null without a registered engine of the right class or when createFont throws; unlike createShx
// there is no built-in font to fall back on.
KtFont *KtFontTable::createTtf(const PvTtfDescriptor &descriptor, const KtString &fileName) const
{
    PvTtfDescriptor copy(descriptor);
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxObject *object = registry ? registry->at(L"TT_FONT_ENGINE") : nullptr;
    KtTrueTypeEngine *engine = object ? KtTrueTypeEngine::cast(object) : nullptr;
    if (engine == nullptr)
        return nullptr;
    try {
        return engine->createFont(fileName, copy);
    } catch (...) {
        return nullptr;
    }
}

KtFont *KtFontTable::createShx(const KtString &path) const
{
    KtFont *font = nullptr;
    if (fontTableIsReadableFontFile(path)) {
        try {
            PvStreamBuf *stream = PvFileSystem::createFileBuf(
                    path.kwszPtr(), PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting);
            if (stream)
                font = KtShxFont::createFont(stream);
        } catch (...) {
            font = nullptr;
        }
    }
    if (font)
        return font;
    // Callers release this font like one read from a file, so each handing out needs a reference
    // of its own; otherwise their release would use up the table's.
    m_textFont->addRef();
    return m_textFont;
}

KtFont *KtFontTable::_getFont(const KtString &fileName) const
{
    // The ending alone picks the loader: "TXT.SHX" goes to createShx, while "txt" and "arial.ttf"
    // go to the TrueType engine with a default descriptor.
    const int length = fileName.length();
    if (length >= 4 && fileName.substrRev(4).compareNoCase(L".shx") == 0)
        return createShx(fileName);
    return _getFont(PvTtfDescriptor(PvTtfDescriptor::kDefaultFlags, KtString(), KtString()),
                    fileName);
}

KtFont *KtFontTable::_getFont(const PvTtfDescriptor &descriptor, const KtString &fileName) const
{
    return createTtf(descriptor, fileName);
}

void KtFontTable::_removeFontAt(const KtString &key)
{
    m_cache.erase(fontTableLowerKey(key));
}

void KtFontTable::_removeFontAt(unsigned int index)
{
    if (index >= m_cache.size())
        return;
    // index is a position in the cache's iteration order, so it holds only until entries are added
    // or removed. The font pointer is read before erase destroys the entry.
    auto it = std::next(m_cache.begin(), static_cast<std::ptrdiff_t>(index));
    KtFont *font = it->second.font;
    m_cache.erase(it);
    KtFont::release(font);
}
