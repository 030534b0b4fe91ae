// The font services: file lookups through the host, the font-map query, the code-page rule and
// the loaders that put fonts into text styles and text style records.

#include "KtFontServices.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFontMapper.h"
#include "KtFontServicesUtil.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvFileSystem.h"
#include "PvStreamBuf.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <cstdint>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Turns font names into file paths and loaded fonts for text styles and text style records. For
// text fonts the path queries try the font map, then the host's file search, then the host's
// substitute font; answers are kept per thread, and only while a KtFontPathScope lives. The static
// loaders skip the font map: they ask the host for a file, take the font from KtFontTable, put it
// into the style or record and enter it in the table. ktFontEnterOwned and ktFontEnterShared
// settle who holds the font reference at that point.
KtRxObject *makeKtDbFontServices()
{
    return new KtDbFontServices;
}

constexpr int kFontServicesBufferLength = 1024;

/// The loaders' host: the one passed, else the current one.
KtDbHostApplicationServices *fontServicesHost(KtDbHostApplicationServices *host)
{
    return host ? host : s_pServices;
}

/// The product code page of the process's ANSI code page.
code_page_id fontServicesAnsiCodePage()
{
    return PvCodePageMapper::ansiCpToTavoCp(static_cast<int>(GetACP()));
}

/// The code page of a big font by its file name, else that of the ANSI code page.
code_page_id fontServicesBigFontCodePage(const wchar_t *name)
{
    // The file name decides first; 0 means no code page is known for it, and the ANSI code page
    // stands in. The fallback is not checked for 0 here, which is why tryToLoadBigfont tests the
    // result again.
    code_page_id cp = PvCharMapper::getCpByBigFont(name, KtReadUserDefBigfontIni::GetInstance());
    if (cp == 0)
        cp = fontServicesAnsiCodePage();
    return cp;
}
} // namespace

// Only KtDbFontServices is given a maker function; the base class is registered without one, so it
// serves for casts and as a parent but cannot be created through its class entry.
KTRX_DEFINE_CLASS(KtFontServices, KtRxObject, L"KtFontServices", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbFontServices, KtFontServices, L"KtDbFontServices", L"KtFontServices", 0, 0, 0,
                  makeKtDbFontServices, nullptr, nullptr)

KtString ktFontTrimLeft(const wchar_t *text)
{
    if (text == nullptr)
        return KtString();
    while (*text == L' ' || *text == L'\t' || *text == L'\r' || *text == L'\n')
        ++text;
    return KtString(text);
}

bool ktFontEndsWithNoCase(const KtString &text, const wchar_t *suffix)
{
    const KtString tail(suffix);
    const int length = tail.length();
    // The length is tested first, so substrRev is never asked for more characters than text has.
    // "TXT.SHX" passes for the suffix ".shx"; "shx" fails on its length alone.
    return text.length() >= length && text.substrRev(length).compareNoCase(tail) == 0;
}

bool ktFontIsBigFont(const KtFont *font)
{
    return font != nullptr && (font->flags() & KtFont::kBigFont) != 0;
}

bool ktFontIsShx(KtFont *font)
{
    return font != nullptr && font->isShxFont();
}

KtString ktFontFind(KtDbHostApplicationServices *host, const KtString &name, KtDbDatabase *db,
                    int hint, bool *found, int bufferLength)
{
    // Cleared before the early return, so that a caller reusing one flag over several searches, as
    // findFontFilePath does, never reads the answer of an earlier one.
    if (found != nullptr)
        *found = false;
    if (host == nullptr || name.isEmpty())
        return KtString();
    // One character more than the host is told about: with 512 the vector holds 513, and the zero
    // written to index 512 after the call ends the text even if the host filled all 512.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferLength) + 1, L'\0');
    const Tavo::ErrorStatus status =
            host->findFile(buffer.data(), bufferLength, name.kwszPtr(), db,
                           static_cast<KtDbHostApplicationServices::FindFileHint>(hint));
    buffer[static_cast<std::size_t>(bufferLength)] = L'\0';
    if (found != nullptr)
        *found = status == Tavo::eOk;
    // The buffer's text is returned whatever the status was, so a text that is not empty does not
    // prove success; callers that need to know pass found.
    return KtString(buffer.data());
}

KtString ktFontSubstitute(KtDbHostApplicationServices *host, const KtString &name, int kind)
{
    // The host gets a pointer to a writable copy, terminator included, which it may redirect to a
    // string of its own. Only a redirected pointer counts as an answer, and only that one is
    // freed; the vector frees the copy.
    std::vector<wchar_t> own(name.kwszPtr(), name.kwszPtr() + name.length() + 1);
    wchar_t *text = own.data();
    if (host->getSubstituteFont(&text, name.kwszPtr(), kind, 0) && text != own.data()) {
        KtString result(text);
        void *buffer = text;
        ktutDelBuffer(buffer);
        return result;
    }
    return name;
}

KtFontServices::~KtFontServices() = default;

// Remembers the id of the last hit to skip the search by name. The id is used only with the same
// registry and after its key has been compared again. A miss stores 0, so the next call searches
// afresh and a service registered later is found.
KtRxObject *KtFontServices::registeredObject()
{
    // The key has no final s, unlike the class name; an object entered under the class name is not
    // found here.
    static const wchar_t kKey[] = L"KtDbFontService";
    // Per thread, so that no lock is taken: the slot is only a hint, checked on every use.
    thread_local const KtRxDictionary *lastRegistry = nullptr;
    thread_local unsigned int lastId = 0;
    KtRxDictionary *registry = ktrxSysRegistry();
    if (registry == nullptr)
        return nullptr;
    if (registry == lastRegistry && lastId != 0) {
        // A slot keeps its key until the entry is removed or renamed; a freed slot that was
        // reused carries another key.
        const wchar_t *key = registry->keyAt(lastId);
        if (key != nullptr && std::wcscmp(key, kKey) == 0)
            return registry->at(lastId);
    }
    const unsigned int id = registry->idAt(kKey);
    lastRegistry = registry;
    lastId = id;
    return id != 0 ? registry->at(id) : nullptr;
}

// Null when nothing is registered and also when the object under the key is of another class, so
// callers must test the result.
KtFontServices *KtFontServices::registered()
{
    KtRxObject *object = registeredObject();
    return object != nullptr ? KtFontServices::cast(object) : nullptr;
}

KtDbFontServices::~KtDbFontServices() = default;

namespace {

/// The paths kept while a KtFontPathScope lives.
struct FontPathMemory
{
    // Number of scopes alive on this thread. Scopes may nest: the paths are emptied only when the
    // count falls back to 0, so the end of an inner scope keeps the paths of the outer one.
    int depth = 0;
    std::map<std::wstring, KtString> paths;
};

FontPathMemory &fontPathMemory()
{
    // One memory per thread, so no lock is needed. A scope has no effect on searches of other
    // threads and must end on the thread that began it, or both counts go wrong.
    static thread_local FontPathMemory memory;
    return memory;
}

} // namespace

KtFontPathScope::KtFontPathScope()
{
    ++fontPathMemory().depth;
}

KtFontPathScope::~KtFontPathScope()
{
    FontPathMemory &memory = fontPathMemory();
    if (--memory.depth == 0)
        memory.paths.clear();
}

// Outside a scope each call searches again. Within one, the first answer for a key is repeated,
// even an empty one, so a file that appears meanwhile goes unnoticed until the outermost scope
// ends.
KtString KtDbFontServices::getFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const
{
    FontPathMemory &memory = fontPathMemory();
    KtGiImpTextStyle *imp = style.imp();
    if (memory.depth == 0 || imp == nullptr)
        return findFontFilePath(style, db);
    // Everything the search reads: the drawing (its folder), the shape state, the names and
    // the descriptor.
    std::wstring key = std::to_wstring(reinterpret_cast<std::uintptr_t>(db));
    key += imp->isShape() ? L"|s" : L"|t";
    key += imp->isShapeLoaded() ? L"l|" : L"-|";
    key += imp->descriptor().fileName().kwszPtr();
    key += L'|';
    key += imp->descriptor().typeface().kwszPtr();
    key += L'|';
    key += KtFontTable::getFontKey(imp->descriptor()).kwszPtr();
    const auto found = memory.paths.find(key);
    if (found != memory.paths.end())
        return found->second;
    const KtString path = findFontFilePath(style, db);
    memory.paths.emplace(std::move(key), path);
    return path;
}

// Returns the first candidate that findFile confirms with eOk: the mapped name, the file name
// itself, then the file named for the typeface. Only when these fail is the host asked for a
// substitute, and the result of that last search is returned unconfirmed.
KtString KtDbFontServices::findFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const
{
    KtGiImpTextStyle *imp = style.imp();
    KtDbHostApplicationServices *host = s_pServices;
    const KtString name = ktFontTrimLeft(imp->descriptor().fileName().kwszPtr());
    // A shape style that is not loaded yet bypasses the font map and the typeface: it looks for
    // its file name, then for the substitute. Once marked as loaded it takes the general way
    // below.
    if (imp->isShape() && !imp->isShapeLoaded()) {
        if (host == nullptr)
            return KtString();
        bool found = false;
        KtString path = ktFontFind(host, name, db, 2, &found, 512);
        if (found)
            return path;
        const KtString substitute = ktFontSubstitute(host, name, 3);
        return ktFontFind(host, substitute, db, 2, nullptr, kFontServicesBufferLength);
    }
    if (host == nullptr)
        return KtString();
    const KtString &face = imp->descriptor().typeface();
    // With both names set, only the file name goes through the font map; the typeface still gets
    // its turn in the third search.
    KtString mapped;
    if (!name.isEmpty())
        mapped = getPreferableFont(name, kPvFontFile);
    else if (!face.isEmpty())
        mapped = getPreferableFont(face, kPvFontTrueTypeFace);
    bool found = false;
    KtString path;
    if (!mapped.isEmpty()) {
        path = ktFontFind(host, mapped, db, 1, &found, kFontServicesBufferLength);
        if (found)
            return path;
    }
    if (!name.isEmpty()) {
        path = ktFontFind(host, name, db, 1, &found, kFontServicesBufferLength);
        if (found)
            return path;
    }
    if (!face.isEmpty()) {
        // If the host has no internal services, ttf stays empty; ktFontFind then clears found and
        // the search moves on to the substitute.
        KtString ttf;
        if (TavoInternalServices *internal = host->tavoInternalServices())
            (void)internal->ttfFileNameByDescriptor(imp->descriptor(), ttf);
        path = ktFontFind(host, ttf, db, 3, &found, kFontServicesBufferLength);
        if (found)
            return path;
    }
    // Here the typeface outranks the file name, the reverse of the mapping above: kind 2 with a
    // typeface, 1 with a file name alone, 0 with neither.
    const int kind = !face.isEmpty() ? 2 : (!name.isEmpty() ? 1 : 0);
    const KtString substitute = ktFontSubstitute(host, name, kind);
    return ktFontFind(host, substitute, db, 1, nullptr, kFontServicesBufferLength);
}

// Takes the mapped name, the own name, then the substitute. A step counts as successful when it
// yields any text, since the status of findFile is not asked for.
KtString KtDbFontServices::getBigFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const
{
    KtDbHostApplicationServices *host = s_pServices;
    const KtString name = ktFontTrimLeft(style.imp()->bigFontFileName());
    if (name.isEmpty() || host == nullptr)
        return KtString();
    const KtString mapped = getPreferableFont(name, kPvFontBigFont);
    KtString path;
    if (!mapped.isEmpty()) {
        path = ktFontFind(host, mapped, db, 1, nullptr, kFontServicesBufferLength);
        if (!path.isEmpty())
            return path;
    }
    path = ktFontFind(host, name, db, 2, nullptr, kFontServicesBufferLength);
    if (!path.isEmpty())
        return path;
    const KtString substitute = ktFontSubstitute(host, name, 4);
    return ktFontFind(host, substitute, db, 1, nullptr, kFontServicesBufferLength);
}

KtFont *KtDbFontServices::defaultFont() const
{
    KtFontTable *table = KtFontTable::fontTable();
    return table ? table->textFont() : nullptr;
}

bool KtDbFontServices::loadFont(KtGiTextStyle &style, KtDbDatabase *db, KtFont *&font,
                                KtFont *&bigFont, bool, const wchar_t *) const
{
    KtGiImpTextStyle *imp = style.imp();
    // Must run before the fonts are read. The answer is also nonzero after an attempt that found
    // nothing, so true does not promise fonts: either pointer can still be null.
    const int result = imp->loadStyleRec(db);
    font = imp->getFont();
    bigFont = imp->getBigFont();
    return result != 0;
}

// The font map is read by the first query that needs it and then stays in KtFontMapper for later
// ones. Of type only kPvFontNoMapping matters, which turns mapping off. On an empty result the
// callers go on with the original name.
KtString KtDbFontServices::getPreferableFont(const KtString &name, PvFontType type) const
{
    KtDbHostApplicationServices *host = s_pServices;
    if (type == kPvFontNoMapping || host == nullptr)
        return KtString();
    if (!KtFontMapper::isLoaded()) {
        const KtString mapFile = ktFontTrimLeft(host->getFontMapFileName());
        bool found = false;
        const KtString path =
                ktFontFind(host, mapFile, nullptr, 0, &found, kFontServicesBufferLength);
        if (found && !path.isEmpty() && PvFileSystem::accessFile(path.kwszPtr(), PvIO::eRead)) {
            std::unique_ptr<PvStreamBuf> stream;
            try {
                // The stream is needed only during init; the unique_ptr destroys it on the normal
                // way out and when init throws.
                stream.reset(PvFileSystem::createFileBuf(
                        path.kwszPtr(), PvIO::eRead, PvIO::eShareReadWrite, PvIO::eOpenExisting));
                if (stream)
                    KtFontMapper::init(stream.get());
            } catch (...) {
                // An unreadable map stays unloaded; the next query tries again.
            }
        }
    }
    if (!KtFontMapper::isLoaded())
        return KtString();
    return KtFontMapper::getName(name, true);
}

// A big font decides alone, by its file name. Without one, only a main font that is not SHX and
// reports a nonzero code page counts. On false the style's code page and character set stay as
// they were.
bool KtDbFontServices::tryToSetCodepage(KtGiTextStyle &style)
{
    KtGiImpTextStyle *imp = style.imp();
    code_page_id cp = static_cast<code_page_id>(0);
    if (KtFont *big = imp->getBigFont()) {
        const KtShxBigFont *shxBig = dynamic_cast<const KtShxBigFont *>(big);
        const KtString name = shxBig && !shxBig->fileName().isEmpty()
                                      ? shxBig->fileName()
                                      : KtString(imp->bigFontFileName());
        cp = fontServicesBigFontCodePage(name.kwszPtr());
    } else {
        KtFont *font = imp->getFont();
        if (font == nullptr || font->isShxFont())
            return false;
        cp = static_cast<code_page_id>(font->getCodepage());
        if (cp == 0)
            return false;
    }
    imp->setCodePage(cp);
    // The character set is part of getFontKey, so the key of this style can change here.
    imp->descriptor().setCharSet(PvCharMapper::getCharSetByCodepageId(cp));
    return true;
}

// Makes two attempts: the file the host finds for the completed name, then the name as given.
// Success marks the style preloaded, so a later loadStyleRec returns at once; failure leaves the
// style untouched. A font refused because of shxOnly is released first.
bool KtDbFontServices::tryToLoadFont(KtString &name, KtDbHostApplicationServices *host,
                                     KtDbDatabase *db, bool shxOnly, KtGiTextStyle &style)
{
    host = fontServicesHost(host);
    if (db == nullptr || name.isEmpty() || host == nullptr)
        return false;
    KtString lookup = name;
    // A name without one of the three endings is taken for SHX: "txt" is looked up as "txt.shx",
    // "arial.ttf" stays, and "a.otf" becomes "a.otf.shx".
    if (!ktFontEndsWithNoCase(name, L".ttf") && !ktFontEndsWithNoCase(name, L".ttc")
        && !ktFontEndsWithNoCase(name, L".shx"))
        lookup.append(L".shx");
    const KtString foundPath = ktFontFind(host, lookup, db, 1, nullptr, kFontServicesBufferLength);
    KtFont *font = nullptr;
    KtString path;
    if (!foundPath.isEmpty()) {
        font = KtFontTable::getFont(foundPath);
        if (font != nullptr && (!shxOnly || font->isShxFont())) {
            path = foundPath;
        } else {
            if (font != nullptr)
                KtFont::release(font);
            font = nullptr;
        }
    }
    if (font == nullptr) {
        // For a name ending in .shx the table answers with its built-in text font when the file
        // cannot be read, so null comes up only for other names or when there is no table.
        font = KtFontTable::getFont(name);
        if (font == nullptr)
            return false;
        if (shxOnly && !font->isShxFont()) {
            KtFont::release(font);
            return false;
        }
        path = name;
    }
    KtGiImpTextStyle *imp = style.imp();
    imp->setFontPtr(font);
    imp->setFontFilePath(path);
    imp->setPreLoaded(true);
    // Must follow setFontFilePath, because the path entered is read back from the style. The
    // reference from getFont passes to the table here, so the font is not released below.
    ktFontEnterOwned(KtFontTable::getFontKey(imp->descriptor()), font, imp->fontFilePathCache());
    if (!font->isShxFont()) {
        const code_page_id cp = static_cast<code_page_id>(font->getCodepage());
        imp->setCodePage(cp);
        imp->descriptor().setCharSet(PvCharMapper::getCharSetByCodepageId(cp));
    }
    return true;
}

bool KtDbFontServices::tryToLoadShapeFont(KtString &name, KtDbHostApplicationServices *host,
                                          KtDbDatabase *db, KtGiTextStyle &style)
{
    host = fontServicesHost(host);
    if (db == nullptr || name.isEmpty() || host == nullptr)
        return false;
    KtGiImpTextStyle *imp = style.imp();
    const KtString key = KtFontTable::getFontKey(imp->descriptor());
    const KtString found = ktFontFind(host, name, db, 1, nullptr, kFontServicesBufferLength);
    // The shared end of both attempts. The key was taken before the style is changed, and path is
    // the text that actually led to the font: the host's path or the bare name.
    auto accept = [&](KtFont *font, const KtString &path, bool removeOld) {
        imp->setFontPtr(font);
        imp->setFontFilePath(path);
        if (imp->isShape())
            imp->setShapeLoaded(true);
        imp->setPreLoaded(true);
        if (removeOld)
            KtFontTable::removeFontAt(key);
        ktFontEnterOwned(key, font, imp->fontFilePathCache());
    };
    if (!found.isEmpty()) {
        KtFont *font = KtFontTable::getFont(found);
        if (font != nullptr && font->isShxFont()) {
            accept(font, found, true);
            return true;
        }
        if (font != nullptr)
            KtFont::release(font);
    }
    KtFont *font = KtFontTable::getFont(name);
    if (font != nullptr && font->isShxFont()) {
        accept(font, name, false);
        return true;
    }
    if (font != nullptr)
        KtFont::release(font);
    return false;
}

// The record is optional. font is set as soon as a font is at hand, even one that is not a big
// font, and stays untouched on the early returns.
void KtDbFontServices::tryToLoadBigfont(const KtString &name, KtString &key,
                                        KtDbHostApplicationServices *host, KtDbDatabase *db,
                                        KtFont *&font, KtDbTextStyleTableRecord *&record)
{
    host = fontServicesHost(host);
    if (db == nullptr || host == nullptr)
        return;
    KtString path = ktFontFind(host, name, db, 1, nullptr, kFontServicesBufferLength);
    if (path.isEmpty())
        return;
    // Asking by key first avoids reading the file twice. A hit also replaces path by the one
    // stored with the entry, and that path goes into the record.
    KtFont *loaded = KtFontTable::getFontByKey(key, path);
    const bool loadedHere = loaded == nullptr;
    if (loadedHere) {
        loaded = KtFontTable::getFont(path);
        if (loaded == nullptr)
            return;
    }
    font = loaded;
    KtDbTextStyleTableRecordImp *imp = record ? static_cast<KtDbTextStyleTableRecordImp *>(
                                               KtDbSystemInternals::getImpObject(record))
                                              : nullptr;
    if (ktFontIsBigFont(loaded)) {
        if (imp != nullptr) {
            imp->setBigFont(loaded);
            imp->setBigFontFilePath(path.kwszPtr());
            const code_page_id cp = fontServicesBigFontCodePage(name.kwszPtr());
            if (cp != 0) {
                imp->setCodepage(static_cast<int>(cp));
                imp->setCharSet(PvCharMapper::getCharSetByCodepageId(cp));
            }
        }
        // Only a font read here brings a fresh reference to hand over; one found under the key is
        // already held by its entry.
        if (loadedHere) {
            ktFontEnterOwned(key, loaded, path);
            if (KtShxBigFont *big = dynamic_cast<KtShxBigFont *>(loaded))
                big->setFileName(name);
        }
    } else if (imp != nullptr) {
        imp->setFont(loaded);
    }
}

// Uses up the caller's reference whether or not the entry held the font before, so the caller must
// not release it afterwards. A null font leaves the entry alone.
void ktFontEnterOwned(const KtString &key, KtFont *font, const KtString &path)
{
    if (font == nullptr)
        return;
    KtString oldPath;
    KtFont *old = KtFontTable::getFontByKey(key, oldPath);
    if (old == font) {
        // The entry owns its reference already; the one handed in is surplus.
        KtFont::release(font);
    }
    KtFontTable::addFontByKey(key, font, path);
}

void ktFontEnterShared(const KtString &key, KtFont *font, const KtString &path)
{
    if (font == nullptr)
        return;
    KtString oldPath;
    // A reference is added only if the entry does not hold this very font; otherwise one entry
    // would count twice. The path is renewed in both cases.
    if (KtFontTable::getFontByKey(key, oldPath) != font)
        font->addRef();
    KtFontTable::addFontByKey(key, font, path);
}

bool ktdbTryToLoadFont(KtString &name, KtDbHostApplicationServices *host, KtDbDatabase *db,
                       bool shxOnly, KtGiTextStyle &style)
{
    return KtDbFontServices::tryToLoadFont(name, host, db, shxOnly, style);
}

bool ktdbTryToLoadShapeFont(KtString &name, KtDbHostApplicationServices *host, KtDbDatabase *db,
                            KtGiTextStyle &style)
{
    return KtDbFontServices::tryToLoadShapeFont(name, host, db, style);
}

void ktdbTryToLoadBigfont(const KtString &name, KtString &key, KtDbHostApplicationServices *host,
                          KtDbDatabase *db, KtFont *&font, KtDbTextStyleTableRecord *&record)
{
    KtDbFontServices::tryToLoadBigfont(name, key, host, db, font, record);
}
