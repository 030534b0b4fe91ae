// Font resolution of a text style: the cache, the shape file, the names, the TrueType face,
// the guesses, the tolerance font, FONTALT and the big font, in that order.

#include "KtDbHostApplicationServices.h"
#include "KtFontServices.h"
#include "KtFontServicesUtil.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxModuleGlobal.h"
#include "KtShxFont.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <vector>

namespace {
// Fills a text style with the fonts it is to be drawn with. loadStyleRec first asks the font table
// by the descriptor's key; on a miss it tries one source after another and enters the font it
// settles on under that key. Shapes missing from the cache, a primary file that proves to be a big
// font, and a failed search return early; the rest go on to the big font. KtFontResolutionRefs
// follows the references picked up on the way, and each path through the function ends with a call
// of its keep.
constexpr int kFontResolutionBufferLength = 1024;

/// References of fonts obtained from the font table during one resolution: those the table's
/// cache or the style does not take over are given back at the end.
class KtFontResolutionRefs
{
public:
    KtFontResolutionRefs() = default;
    // A copy would release the same references a second time.
    KtFontResolutionRefs(const KtFontResolutionRefs &) = delete;
    KtFontResolutionRefs &operator=(const KtFontResolutionRefs &) = delete;

    // Has work to do when the call ends before keep, as on an exception; keep leaves the list
    // empty.
    ~KtFontResolutionRefs()
    {
        for (KtFont *font : m_held)
            KtFont::release(font);
    }

    // Returns its argument, so a getFont call can be wrapped in place. Null is not recorded, and a
    // font taken twice is recorded twice, once for each reference.
    KtFont *take(KtFont *font)
    {
        if (font != nullptr)
            m_held.push_back(font);
        return font;
    }

    /// Enters font under key: a held reference goes to the table, else one is added.
    void enter(const KtString &key, KtFont *font, const KtString &path)
    {
        if (font == nullptr)
            return;
        // One entry goes for one reference. A second reference to the same font stays held until
        // keep or the destructor settles it.
        auto it = std::find(m_held.begin(), m_held.end(), font);
        if (it != m_held.end()) {
            m_held.erase(it);
            ktFontEnterOwned(key, font, path);
        } else {
            ktFontEnterShared(key, font, path);
        }
    }

    /// Fonts the style keeps past the call keep their reference.
    void keep(KtFont *a, KtFont *b)
    {
        // One reference each is enough for the style.
        std::vector<KtFont *> kept;
        // A font taken twice and used by the style puts one entry in kept and one here, to be
        // released. As m_held has no null in it, keep(nullptr, nullptr) releases everything.
        std::vector<KtFont *> rest;
        for (KtFont *font : m_held) {
            if ((font == a || font == b) && std::find(kept.begin(), kept.end(), font) == kept.end())
                kept.push_back(font);
            else
                rest.push_back(font);
        }
        for (KtFont *font : rest)
            KtFont::release(font);
        m_held.clear();
    }

private:
    std::vector<KtFont *> m_held;
};

KtString fontResolutionFind(KtDbHostApplicationServices *host, const KtString &name,
                            KtDbDatabase *db, int hint)
{
    return ktFontFind(host, name, db, hint, nullptr, kFontResolutionBufferLength);
}

/// Every ".shp" becomes ".shx".
KtString fontResolutionShpToShx(const KtString &name)
{
    // Case matters, position does not: a.shp becomes a.shx wherever it stands in the name, while
    // a.SHP stays as it is.
    std::wstring text(name.kwszPtr());
    for (std::size_t at = text.find(L".shp"); at != std::wstring::npos;
         at = text.find(L".shp", at + 4))
        text.replace(at, 4, L".shx");
    return KtString(text.c_str());
}
} // namespace

void KtDbFontServices::loadStyleRec(KtGiTextStyle &style, KtDbDatabase *db) const
{
    KtGiImpTextStyle *imp = style.imp();
    PvTtfDescriptor &descriptor = imp->descriptor();
    KtFontTable *table = KtFontTable::fontTable();
    KtFont *textFont = table ? table->textFont() : nullptr;
    KtDbHostApplicationServices *host = s_pServices;
    // Computed before the descriptor's typeface or file name is changed below. Taken later, it
    // could differ from the key that the next style with the same original settings asks for.
    const KtString key = KtFontTable::getFontKey(descriptor);
    KtFontResolutionRefs refs;

    // The primary file turned out to be a big font.
    auto primaryIsBigFont = [&](KtFont *big, const KtString &path, bool preload) {
        // The big font goes to the big slot and the table's text font fills the main one. The key
        // is entered for the text font, not the big font, and refs.keep leaves the style its
        // reference to the big font.
        imp->setBigFontPtr(big);
        imp->setBigFontFilePath(path);
        imp->setFontPtr(textFont);
        if (KtShxBigFont *shxBig = dynamic_cast<KtShxBigFont *>(big))
            shxBig->setFileName(path);
        if (preload)
            imp->setPreLoaded(true);
        refs.enter(key, textFont, imp->getFontFilePath(db));
        (void)tryToSetCodepage(style);
        refs.keep(imp->getFont(), imp->getBigFont());
    };

    bool loaded = false;
    KtString cachedPath;
    KtFont *cached = KtFontTable::getFontByKey(key, cachedPath);
    if (cached != nullptr) {
        imp->setFontPtr(cached);
        imp->setFontFilePath(cachedPath);
        if (imp->isShape())
            imp->setShapeLoaded(true);
        // A cached shape font clears the typeface; another kind of font without a typeface takes
        // the file name for it.
        if (cached->isShxFont())
            descriptor.setTypeface(KtString());
        else if (descriptor.typeface().isEmpty())
            descriptor.setTypeface(descriptor.fileName());
        imp->setBigFontPtr(nullptr);
    } else if (imp->isShape()) {
        KtString shapePath;
        if (!imp->isShapeLoaded()) {
            shapePath = getFontFilePath(style, db);
            // With no path, the table's shape font stands in and the shape is not marked as
            // loaded.
            if (shapePath.isEmpty()) {
                imp->setFontPtr(table ? table->shapeFont() : nullptr);
            } else {
                imp->setFontPtr(refs.take(KtFontTable::getFont(shapePath)));
                imp->setFontFilePath(shapePath);
                imp->setShapeLoaded(true);
            }
            imp->setPreLoaded(true);
        }
        refs.enter(key, imp->getFont(), shapePath);
        refs.keep(imp->getFont(), nullptr);
        // Shapes handled here get neither the alternate font nor a big font.
        return;
    } else {
        // A cleaned copy: the descriptor keeps its own spelling, which the later guesses read
        // again through fileName.
        const KtString name =
                fontResolutionShpToShx(ktFontTrimLeft(descriptor.fileName().kwszPtr()));
        const KtString face = descriptor.typeface();
        KtString mapped;
        if (!name.isEmpty())
            mapped = getPreferableFont(name, kPvFontFile);
        else if (!face.isEmpty())
            mapped = getPreferableFont(face, kPvFontTrueTypeFace);

        // The mapped name.
        if (!mapped.isEmpty()) {
            const KtString path = fontResolutionFind(host, mapped, db, 1);
            if (!path.isEmpty()) {
                imp->setFontPtr(refs.take(KtFontTable::getFont(path)));
                if (imp->getFont() != nullptr) {
                    imp->setFontFilePath(path);
                    loaded = true;
                }
            }
        }
        // The file name.
        if (!loaded && !name.isEmpty()) {
            const KtString path = fontResolutionFind(host, name, db, 1);
            if (!path.isEmpty()) {
                // Without a face the file is opened by path alone and may prove to be a big font.
                // With one, the descriptor selects the font; if that fails, a copy without
                // typeface is tried, so the style's descriptor keeps its face.
                if (face.isEmpty()) {
                    KtFont *font = refs.take(KtFontTable::getFont(path));
                    if (ktFontIsBigFont(font)) {
                        primaryIsBigFont(font, path, false);
                        return;
                    }
                    if (font != nullptr)
                        imp->setFontPtr(font);
                } else {
                    KtFont *font = refs.take(KtFontTable::getFont(descriptor, path));
                    if (font == nullptr) {
                        PvTtfDescriptor plain = descriptor;
                        plain.setTypeface(KtString());
                        font = refs.take(KtFontTable::getFont(plain, path));
                    }
                    imp->setFontPtr(font);
                }
                if (imp->getFont() != nullptr) {
                    imp->setFontFilePath(path);
                    loaded = true;
                }
            }
        }
        // The TrueType face.
        if (!loaded && !face.isEmpty()) {
            // The mapped name is the starting value, and the host's service may put another in its
            // place. The service's result can be ignored because the path search below puts the
            // name to the test.
            KtString ttf = mapped;
            if (host != nullptr) {
                if (TavoInternalServices *internal = host->tavoInternalServices())
                    (void)internal->ttfFileNameByDescriptor(descriptor, ttf);
            }
            const KtString path = fontResolutionFind(host, ttf, db, 3);
            if (!path.isEmpty()) {
                imp->setFontPtr(refs.take(KtFontTable::getFont(descriptor, path)));
                if (imp->getFont() != nullptr) {
                    // The descriptor gets the bare file name: C:\Fonts\arial.ttf becomes
                    // arial.ttf. If neither kind of slash occurs, slash is negative and the name
                    // is taken whole.
                    const int slash = std::max(ttf.findRev(L'\\'), ttf.findRev(L'/'));
                    descriptor.setFileName(slash >= 0 ? ttf.substr(slash + 1, -1) : ttf);
                }
            } else {
                imp->setFontPtr(refs.take(KtFontTable::getFont(descriptor, KtString())));
            }
            if (imp->getFont() != nullptr) {
                imp->setFontFilePath(path);
                loaded = true;
            }
        }
        // The file name as a TrueType file.
        const KtString fileName = descriptor.fileName();
        if (!loaded && !fileName.isEmpty() && face.isEmpty()
            && !ktFontEndsWithNoCase(fileName, L".shx")) {
            // A copy, so that a failed guess leaves the style's descriptor as it was.
            PvTtfDescriptor guess = descriptor;
            KtString typeface = fileName;
            if (ktFontEndsWithNoCase(typeface, L".ttf")) {
                typeface = typeface.substr(typeface.length() - 4);
                if (typeface.kwszPtr()[0] == L'@')
                    guess.setFileName(guess.fileName().substr(1, -1));
            }
            guess.setTypeface(typeface);
            KtFont *font = refs.take(KtFontTable::getFont(guess, fileName));
            if (font != nullptr) {
                imp->setFontPtr(font);
                loaded = true;
            }
        }
        // Guesses from the names.
        if (!loaded) {
            if (!face.isEmpty()) {
                loaded = imp->getFont() != nullptr;
            } else if (!fileName.isEmpty()) {
                KtString guess = fileName;
                bool appended = false;
                // A name such as romans is tried as romans.shx. The flag records that the
                // extension was added here, which gives the unchanged name a second try through
                // the descriptor.
                if (!ktFontEndsWithNoCase(guess, L".ttf") && !ktFontEndsWithNoCase(guess, L".ttc")
                    && !ktFontEndsWithNoCase(guess, L".shx")) {
                    guess.append(L".shx");
                    appended = true;
                }
                KtFont *font = refs.take(KtFontTable::getFont(guess));
                if (ktFontIsBigFont(font)) {
                    primaryIsBigFont(font, guess, true);
                    return;
                }
                // Getting the table's text font back counts as not found, here and in the second
                // try below, so the alternate font gets its turn.
                if (font != nullptr && font != textFont) {
                    imp->setFontPtr(font);
                } else if (appended) {
                    KtFont *ttf = refs.take(KtFontTable::getFont(descriptor, fileName));
                    imp->setFontPtr(ttf != textFont ? ttf : nullptr);
                } else {
                    imp->setFontPtr(nullptr);
                }
                loaded = imp->getFont() != nullptr;
            } else {
                loaded = imp->getFont() != nullptr;
            }
        }
        // The tolerance font.
        if (name.compareNoCase(L"gdt") == 0 || name.compareNoCase(L"gdt.shx") == 0) {
            // This holds after a successful search too: for this name, a font that is not a shape
            // font gives way to the tolerance font.
            if (!ktFontIsShx(imp->getFont()))
                imp->setFontPtr(table ? table->toleranceFont() : nullptr);
            loaded = imp->getFont() != nullptr;
        }
        // The alternate font.
        if (!loaded || (imp->getFont() == textFont && textFont != nullptr)) {
            // Reached also when the search ended at the table's text font. If the alternate fails
            // then, loaded is still true and the text font stays in use.
            if (host != nullptr) {
                KtString alternate(host->getAlternateFontName());
                // tryToLoadFont is handed the style itself, so font and path are saved first and
                // put back if it fails.
                KtFont *before = imp->getFont();
                const KtString beforePath = imp->fontFilePathCache();
                if (tryToLoadFont(alternate, host, db, false, style)) {
                    loaded = true;
                } else {
                    imp->setFontPtr(before);
                    imp->setFontFilePath(beforePath);
                }
            }
        }
        if (!loaded) {
            imp->setBigFontPtr(nullptr);
            imp->setFontPtr(nullptr);
            descriptor.setTypeface(KtString());
            // Nothing has been entered under the key, so the failure is not cached; all references
            // taken on the way are given back.
            refs.keep(nullptr, nullptr);
            return;
        }
        imp->setPreLoaded(true);
        // Comes after the alternate font has had its turn, so the table holds the font finally
        // chosen under the style's original key.
        refs.enter(key, imp->getFont(), imp->getFontFilePath(db));
        imp->setBigFontPtr(nullptr);
    }

    // The big font.
    const wchar_t *bigName = imp->bigFontFileName();
    // A big font accompanies a shape font only; with another main font this part is skipped and
    // the big slot stays null.
    if (ktFontIsShx(imp->getFont()) && bigName != nullptr) {
        KtString bigFile = ktFontTrimLeft(bigName);
        // Added before the key is made, so that big and big.shx share one table entry.
        if (!bigFile.isEmpty() && bigFile.find(L'.') < 0)
            bigFile.append(L".shx");
        const KtString bigKey = KtFontTable::getFontKey(
                PvTtfDescriptor(PvTtfDescriptor::kDefaultFlags, bigFile, KtString()));
        KtFont *big = nullptr;
        KtString bigPath;
        if (!bigFile.isEmpty()) {
            big = KtFontTable::getFontByKey(bigKey, bigPath);
            if (big == nullptr) {
                bigPath = getBigFontFilePath(style, db);
                if (!bigPath.isEmpty()) {
                    big = refs.take(KtFontTable::getFont(bigPath));
                    // A file of another kind is not entered under this key, though it can still
                    // reach the main slot below.
                    if (ktFontIsBigFont(big))
                        refs.enter(bigKey, big, bigPath);
                }
            }
        }
        if (ktFontIsBigFont(big)) {
            imp->setBigFontPtr(big);
            imp->setBigFontFilePath(bigPath);
            if (KtShxBigFont *shxBig = dynamic_cast<KtShxBigFont *>(big)) {
                shxBig->setFileName(bigFile);
                if (KtShxFont *regular = dynamic_cast<KtShxFont *>(imp->getFont());
                    regular != nullptr && regular->isShxFont())
                    shxBig->setRegularFont(regular);
            }
        } else if (big != nullptr) {
            // The file named as big font proved to be of another kind, and takes over the main
            // slot.
            imp->setFontPtr(big);
        }
    }
    // Has to come last, when both slots are final: held references to fonts in neither slot are
    // released here.
    refs.keep(imp->getFont(), imp->getBigFont());
}
