// The text style implementation: its values and their rules, font loading through the font
// service.

#include "KtGiImpTextStyle.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtFontServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtStringImp.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>

namespace {
// Holds the values of a text style and loads its fonts on demand through the registered font
// service. Setters that name a font clear the preloaded mark, so the next loadStyleRec searches
// again; it sets the mark once a font and its path are known. While the mark is set, the path
// getters return what is held instead of searching. Setters for sizes, scales and angles replace
// values out of range by a default rather than report an error.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxOblique = 1.4835298641951802;       // 85 degrees
constexpr double kMinReverseOblique = 4.799655442984406; // 275 degrees

KtFontServices *fontService()
{
    return KtFontServices::registered();
}

bool sameText(const KtString &held, const wchar_t *text)
{
    // A null pointer in held counts as empty text. text itself must not be null; the callers
    // replace null by an empty string first.
    const wchar_t *own = held.kwszPtr();
    return std::wcscmp(own ? own : L"", text) == 0;
}

KtDbDatabase *workingDatabase()
{
    KtDbHostApplicationServices *host = s_pServices;
    return host ? host->workingDatabase() : nullptr;
}
} // namespace

KtGiImpTextStyle::KtGiImpTextStyle(KtGiTextStyle *owner, bool withDefaultFont) : m_owner(owner)
{
    if (withDefaultFont) {
        if (KtFontServices *service = fontService())
            m_font = service->defaultFont();
    }
}

KtGiImpTextStyle::~KtGiImpTextStyle() = default;

namespace {

// A style copied again from the one it was last copied from (the texts of one style, drawn one
// after another) already holds its names: each copy would be an allocation and a free.
void copyStyleName(KtString &to, const KtString &from)
{
    if (!KtStringImp::storedAlike(to, from))
        to = from;
}

} // namespace

// The owner is not copied, so the style goes on belonging to its own KtGiTextStyle. The preloaded
// mark travels in the flags along with fonts and paths, so a copy of a loaded style needs no new
// search.
void KtGiImpTextStyle::copyFrom(const KtGiImpTextStyle &other)
{
    if (&other == this)
        return;
    m_descriptor.setFlags(other.m_descriptor.flags());
    if (!KtStringImp::storedAlike(m_descriptor.fileName(), other.m_descriptor.fileName()))
        m_descriptor.setFileName(other.m_descriptor.fileName());
    if (!KtStringImp::storedAlike(m_descriptor.typeface(), other.m_descriptor.typeface()))
        m_descriptor.setTypeface(other.m_descriptor.typeface());
    m_font = other.m_font;
    m_bigFont = other.m_bigFont;
    copyStyleName(m_fontFilePath, other.m_fontFilePath);
    copyStyleName(m_bigFontFilePath, other.m_bigFontFilePath);
    copyStyleName(m_bigFontFileName, other.m_bigFontFileName);
    copyStyleName(m_styleName, other.m_styleName);
    m_flags = other.m_flags;
    m_codePage = other.m_codePage;
    m_textSize = other.m_textSize;
    m_xScale = other.m_xScale;
    m_obliquingAngle = other.m_obliquingAngle;
    m_tracking = other.m_tracking;
}

// Returns 1 for a style loaded before, 0 without a database or font service, and 8 after an
// attempt, whether or not a font came of it. A null db stands for the host's working database.
int KtGiImpTextStyle::loadStyleRec(KtDbDatabase *db)
{
    if (preLoaded())
        return 1;
    if (db == nullptr)
        db = workingDatabase();
    if (db == nullptr)
        return 0;
    KtFontServices *service = fontService();
    if (service == nullptr)
        return 0;
    service->loadStyleRec(*m_owner, db);
    // Where no font file and no alternate font (FONTALT, which only the application sets) is
    // found, the text draws and measures with the built-in text font, as a new style does,
    // rather than vanishing and measuring nothing. A shape style keeps what it found: its codes
    // mean shapes, not characters.
    if (m_font == nullptr && !isShape())
        m_font = service->defaultFont();
    if (m_font != nullptr) {
        setShxFont(m_font->isShxFont());
        // The path is asked for before the mark is set, since with the mark on the getter would
        // only repeat the held path. An empty path leaves the mark off, and the next call tries
        // again.
        setPreLoaded(!getFontFilePath(db).isEmpty());
    }
    return 8;
}

void KtGiImpTextStyle::setTextSize(double size)
{
    // Zero, negative and vanishing sizes ask for the default: the working database's text size, or
    // 0.2 without a database.
    if (size <= 1e-10) {
        KtDbDatabase *db = workingDatabase();
        size = db ? db->textsize() : 0.2;
    }
    m_textSize = size;
}

void KtGiImpTextStyle::setXScale(double xScale)
{
    m_xScale = xScale > 0.0 ? xScale : 1.0;
}

void KtGiImpTextStyle::setObliquingAngle(double angle)
{
    // fmod keeps the sign, so a negative remainder is lifted by a full turn: -15 degrees (-0.2618)
    // becomes 6.0214, or 345 degrees, which lies above 275 and is kept.
    double reduced = std::fmod(angle, kTwoPi);
    if (reduced < 0.0)
        reduced += kTwoPi;
    // Adding a full turn to a tiny negative remainder such as -1e-20 rounds to kTwoPi itself; this
    // keeps the result below a full turn.
    if (reduced >= kTwoPi)
        reduced = 0.0;
    // Slants strictly between 85 and 275 degrees become upright: 90 degrees (1.5708) turns into 0,
    // while 85 and 275 themselves pass.
    if (reduced > kMaxOblique && reduced < kMinReverseOblique)
        reduced = 0.0;
    m_obliquingAngle = reduced;
}

void KtGiImpTextStyle::setTrackingPercent(double percent)
{
    // Both limits are allowed. A value outside goes to 1.0, not to the nearer limit: 0.5 and 5.0
    // both become 1.0.
    m_tracking = (percent >= 0.75 && percent <= 4.0) ? percent : 1.0;
}

void KtGiImpTextStyle::setBackward(bool on)
{
    setBit(kBackward, on);
}

void KtGiImpTextStyle::setUpsideDown(bool on)
{
    setBit(kUpsideDown, on);
}

void KtGiImpTextStyle::setVertical(bool on)
{
    setBit(kVertical, on);
}

void KtGiImpTextStyle::setUnderlined(bool on)
{
    setBit(kUnderlined, on);
}

void KtGiImpTextStyle::setOverlined(bool on)
{
    setBit(kOverlined, on);
}

void KtGiImpTextStyle::setStrikethrough(bool on)
{
    setBit(kStrikethrough, on);
}

void KtGiImpTextStyle::setFileName(const wchar_t *name)
{
    // Styles are handed out for every drawn text, mostly with the name they hold already: the
    // strings are copied only when they change.
    const wchar_t *given = name ? name : L"";
    if (!sameText(m_descriptor.fileName(), given))
        m_descriptor.setFileName(KtString(given));
    // A typeface left here would win over the new file name in getFontKey and would still be
    // searched for in findFontFilePath.
    if (!m_descriptor.typeface().isEmpty())
        m_descriptor.setTypeface(KtString());
    m_descriptor.setFlags(PvTtfDescriptor::kDefaultFlags);
    setShxFont(true);
    // With the mark still on, loadStyleRec would return at once and the style would keep the font
    // of its former name.
    setPreLoaded(false);
}

void KtGiImpTextStyle::setBigFontFileName(const wchar_t *name)
{
    m_bigFontFileName = KtString(name ? name : L"");
    setShxFont(true);
    setPreLoaded(false);
}

double KtGiImpTextStyle::textSize() const
{
    return m_textSize;
}

double KtGiImpTextStyle::xScale() const
{
    return m_xScale;
}

double KtGiImpTextStyle::obliquingAngle() const
{
    return m_obliquingAngle;
}

double KtGiImpTextStyle::trackingPercent() const
{
    return m_tracking;
}

bool KtGiImpTextStyle::isBackward() const
{
    return (m_flags & kBackward) != 0;
}

bool KtGiImpTextStyle::isUpsideDown() const
{
    return (m_flags & kUpsideDown) != 0;
}

bool KtGiImpTextStyle::isVertical() const
{
    return (m_flags & kVertical) != 0;
}

bool KtGiImpTextStyle::isUnderlined() const
{
    return (m_flags & kUnderlined) != 0;
}

bool KtGiImpTextStyle::isOverlined() const
{
    return (m_flags & kOverlined) != 0;
}

bool KtGiImpTextStyle::isStrikethrough() const
{
    return (m_flags & kStrikethrough) != 0;
}

const wchar_t *KtGiImpTextStyle::fileName() const
{
    return m_descriptor.fileName().kwszPtr();
}

const wchar_t *KtGiImpTextStyle::bigFontFileName() const
{
    return m_bigFontFileName.kwszPtr();
}

const wchar_t *KtGiImpTextStyle::styleName() const
{
    return m_styleName.kwszPtr();
}

Tavo::ErrorStatus KtGiImpTextStyle::setStyleName(const wchar_t *name)
{
    const wchar_t *given = name ? name : L"";
    if (!sameText(m_styleName, given))
        m_styleName = KtString(given);
    return Tavo::eOk;
}

// Turns the style from file names to a typeface. Both file names are emptied, so findFontFilePath
// goes by the typeface and getBigFontFilePath returns an empty path.
Tavo::ErrorStatus KtGiImpTextStyle::setFont(const wchar_t *typeface, bool bold, bool italic,
                                            int charset, int pitchAndFamily)
{
    m_descriptor.setTypeface(KtString(typeface ? typeface : L""));
    setShxFont(false);
    m_bigFontFileName = KtString();
    m_descriptor.setFileName(KtString());
    m_descriptor.setBold(bold);
    m_descriptor.setItalic(italic);
    m_descriptor.setCharSet(charset);
    m_descriptor.setPitchAndFamily(pitchAndFamily);
    setPreLoaded(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGiImpTextStyle::font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                                         int &pitchAndFamily) const
{
    // Cleared first, so the caller gets null rather than its old pointer if no string is made. The
    // string is a new one, not a pointer into the descriptor.
    typeface = nullptr;
    (void)ktutNewString(m_descriptor.typeface().kwszPtr(), typeface);
    bold = m_descriptor.isBold();
    italic = m_descriptor.isItalic();
    charset = m_descriptor.charSet();
    pitchAndFamily = m_descriptor.pitchAndFamily();
    return Tavo::eOk;
}

// Const although it writes m_tracking, so a style held by const reference can still change its
// tracking. The range is that of setTrackingPercent.
void KtGiImpTextStyle::setTrackKerning(double trackPercent) const
{
    m_tracking = (trackPercent >= 0.75 && trackPercent <= 4.0) ? trackPercent : 1.0;
}

bool KtGiImpTextStyle::preLoaded() const
{
    return (m_flags & kPreLoaded) != 0;
}

void KtGiImpTextStyle::setPreLoaded(bool on)
{
    setBit(kPreLoaded, on);
}

// Until the style is preloaded, each call searches and overwrites the held path, even with an
// empty one; without a service the held path is returned. The reference is to the member, so a
// later call can change the text behind it.
const KtString &KtGiImpTextStyle::getFontFilePath(KtDbDatabase *db)
{
    if (!preLoaded()) {
        if (KtFontServices *service = fontService())
            m_fontFilePath = service->getFontFilePath(*m_owner, db);
    }
    return m_fontFilePath;
}

// The one preloaded mark covers both fonts: once it is set, the big font's path is no longer
// searched for, even if it is empty.
const KtString &KtGiImpTextStyle::getBigFontFilePath(KtDbDatabase *db)
{
    if (!preLoaded()) {
        if (KtFontServices *service = fontService())
            m_bigFontFilePath = service->getBigFontFilePath(*m_owner, db);
    }
    return m_bigFontFilePath;
}
