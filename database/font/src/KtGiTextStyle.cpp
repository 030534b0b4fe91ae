// The text style facade: every operation forwards to the implementation.

#include "KtGiTextStyle.h"

#include "KtGePoint2d.h"
#include "KtGiImpTextStyle.h"
#include "KtRxClass.h"

// Gives callers a text style object whose state and behaviour live in a separate implementation
// object. Each style creates its own implementation in its constructor and deletes it in its
// destructor, so two styles never share one. Calls pass straight through, and rules on ranges,
// defaults and errors belong to the implementation.
KTRX_DEFINE_CLASS(KtGiTextStyle, KtRxObject, L"AcGiTextStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtGiTextStyle::KtGiTextStyle() : m_imp(new KtGiImpTextStyle(this, true)) {}

// Starts from an implementation built with false and then applies each argument through the
// ordinary setters. The status of setting the style name is dropped, so a caller who needs it must
// call setStyleName again.
KtGiTextStyle::KtGiTextStyle(const wchar_t *fontName, const wchar_t *bigFontName, double textSize,
                             double xScale, double obliquingAngle, double trackingPercent,
                             bool backward, bool upsideDown, bool vertical, bool overlined,
                             bool underlined, bool strikethrough, const wchar_t *styleName)
    : m_imp(new KtGiImpTextStyle(this, false))
{
    setFileName(fontName);
    setBigFontFileName(bigFontName);
    setTextSize(textSize);
    setXScale(xScale);
    setObliquingAngle(obliquingAngle);
    setTrackingPercent(trackingPercent);
    setBackward(backward);
    setUpsideDown(upsideDown);
    setVertical(vertical);
    setOverlined(overlined);
    setUnderlined(underlined);
    setStrikethrough(strikethrough);
    (void)setStyleName(styleName);
}

// The copy gets an implementation tied to itself, and only then takes over the other style's
// contents. Copying the pointer would make both destructors delete the same object.
KtGiTextStyle::KtGiTextStyle(const KtGiTextStyle &other)
    : KtRxObject(), m_imp(new KtGiImpTextStyle(this, false))
{
    m_imp->copyFrom(*other.m_imp);
}

// Copies into the existing implementation, so the pointer held by this style stays valid.
// Assigning a style to itself does nothing.
KtGiTextStyle &KtGiTextStyle::operator=(const KtGiTextStyle &other)
{
    if (this != &other)
        m_imp->copyFrom(*other.m_imp);
    return *this;
}

KtGiTextStyle::~KtGiTextStyle()
{
    delete m_imp;
}

int KtGiTextStyle::loadStyleRec() const
{
    return m_imp->loadStyleRec(nullptr);
}

// Drawing divides this size by the font's height above the baseline: 5 over a height of 10 scales
// the glyphs by 0.5.
void KtGiTextStyle::setTextSize(double size)
{
    m_imp->setTextSize(size);
}

// Widens or narrows the characters and their advances without changing their height.
void KtGiTextStyle::setXScale(double xScale)
{
    m_imp->setXScale(xScale);
}

// The angle is in radians, since drawing takes its tangent. Slants to the left may be given as
// angles just below a full turn.
void KtGiTextStyle::setObliquingAngle(double angle)
{
    m_imp->setObliquingAngle(angle);
}

void KtGiTextStyle::setTrackingPercent(double percent)
{
    m_imp->setTrackingPercent(percent);
}

void KtGiTextStyle::setBackward(bool backward)
{
    m_imp->setBackward(backward);
}

void KtGiTextStyle::setUpsideDown(bool upsideDown)
{
    m_imp->setUpsideDown(upsideDown);
}

// Vertical text also stops drawText from looking for a fallback font for missing characters.
void KtGiTextStyle::setVertical(bool vertical)
{
    m_imp->setVertical(vertical);
}

// For fonts that do not reorder, drawText replaces this setting with the iterator's state for each
// character unless it is called with kKeepDecoration.
void KtGiTextStyle::setUnderlined(bool underlined)
{
    m_imp->setUnderlined(underlined);
}

void KtGiTextStyle::setOverlined(bool overlined)
{
    m_imp->setOverlined(overlined);
}

void KtGiTextStyle::setStrikethrough(bool strikethrough)
{
    m_imp->setStrikethrough(strikethrough);
}

void KtGiTextStyle::setFileName(const wchar_t *name)
{
    m_imp->setFileName(name);
}

void KtGiTextStyle::setBigFontFileName(const wchar_t *name)
{
    m_imp->setBigFontFileName(name);
}

double KtGiTextStyle::textSize() const
{
    return m_imp->textSize();
}

double KtGiTextStyle::xScale() const
{
    return m_imp->xScale();
}

double KtGiTextStyle::obliquingAngle() const
{
    return m_imp->obliquingAngle();
}

double KtGiTextStyle::trackingPercent() const
{
    return m_imp->trackingPercent();
}

bool KtGiTextStyle::isBackward() const
{
    return m_imp->isBackward();
}

bool KtGiTextStyle::isUpsideDown() const
{
    return m_imp->isUpsideDown();
}

bool KtGiTextStyle::isVertical() const
{
    return m_imp->isVertical();
}

bool KtGiTextStyle::isUnderlined() const
{
    return m_imp->isUnderlined();
}

bool KtGiTextStyle::isOverlined() const
{
    return m_imp->isOverlined();
}

bool KtGiTextStyle::isStrikethrough() const
{
    return m_imp->isStrikethrough();
}

const wchar_t *KtGiTextStyle::fileName() const
{
    return m_imp->fileName();
}

const wchar_t *KtGiTextStyle::bigFontFileName() const
{
    return m_imp->bigFontFileName();
}

// Returns no status: a failed measurement looks like a zero size. Use extentsBox where the two
// must be told apart.
KtGeVector2d KtGiTextStyle::extents(const wchar_t *text, bool penups, int length, bool raw,
                                    KtGiWorldDraw *draw) const
{
    return m_imp->extents(text, penups, length, raw, draw);
}

// The pointer comes from the implementation, so copy the name before calling setStyleName, as
// toKtDbTextStyle does.
const wchar_t *KtGiTextStyle::styleName() const
{
    return m_imp->styleName();
}

Tavo::ErrorStatus KtGiTextStyle::setStyleName(const wchar_t *name)
{
    return m_imp->setStyleName(name);
}

Tavo::ErrorStatus KtGiTextStyle::setFont(const wchar_t *typeface, bool bold, bool italic,
                                         int charset, int pitchAndFamily)
{
    return m_imp->setFont(typeface, bold, italic, charset, pitchAndFamily);
}

// The typeface comes back as a buffer the caller must release; toKtDbTextStyle does so with
// ktutDelBuffer.
Tavo::ErrorStatus KtGiTextStyle::font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                                      int &pitchAndFamily) const
{
    return m_imp->font(typeface, bold, italic, charset, pitchAndFamily);
}

// Writes min and max only on success. The implementation ignores the raw argument.
Tavo::ErrorStatus KtGiTextStyle::extentsBox(const wchar_t *text, bool penups, int length, bool raw,
                                            KtGePoint2d &min, KtGePoint2d &max,
                                            KtGiWorldDraw *draw) const
{
    return m_imp->extentsBox(text, penups, length, raw, min, max, draw);
}

// Can be const because only the implementation changes, not the pointer to it.
void KtGiTextStyle::setTrackKerning(double trackPercent) const
{
    m_imp->setTrackKerning(trackPercent);
}

bool KtGiTextStyle::preLoaded() const
{
    return m_imp->preLoaded();
}

void KtGiTextStyle::setPreLoaded(bool preLoaded)
{
    m_imp->setPreLoaded(preLoaded);
}
