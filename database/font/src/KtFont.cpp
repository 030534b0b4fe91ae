// The defaults of the font interface.

#include "KtFont.h"

// Supplies the answers a font gives when its class does not override them: line positions in
// proportion to the height, empty or zero results, and eNotImplementedYet for operations without a
// default. It also ends a font's life through a reference count.
KtFont::~KtFont() = default;

double KtFont::getUnderlinePos(double height) const
{
    // Positions are measured from the baseline: height 10 puts the underline at -2, the strike
    // line at 5 and the overline at 12.
    return height * -0.2;
}

double KtFont::getOverlinePos(double height) const
{
    return height * 1.2;
}

double KtFont::getStrikelinePos(double height) const
{
    return height * 0.5;
}

// Forwards to the non-const overload, so overriding that one serves both.
double KtFont::getAverageWidth() const
{
    // Reading the width changes nothing that a const font could notice.
    return const_cast<KtFont *>(this)->getAverageWidth();
}

bool KtFont::isShxFont()
{
    return true;
}

bool KtFont::isSupportReorder()
{
    return false;
}

void KtFont::getLogFontW(tagLOGFONTW **) {}

std::uint32_t KtFont::getFontData(std::uint32_t, std::uint32_t, void *, std::uint32_t) const
{
    return 0xFFFFFFFFu;
}

void KtFont::getGlyhpIndexes(const PvVector<wchar_t> &, PvVector<wchar_t> &) {}

bool KtFont::supportsVerticalMode()
{
    return false;
}

Tavo::ErrorStatus KtFont::initialize(const KtString &, const PvTtfDescriptor &)
{
    return Tavo::eNotImplementedYet;
}

void KtFont::descriptor(PvTtfDescriptor &) {}

void KtFont::setRawTTFlags(unsigned) {}

bool KtFont::isVerticalFont()
{
    return false;
}

bool KtFont::isValidLeadByte(unsigned short)
{
    return false;
}

int KtFont::getCodepage()
{
    return 0;
}

Tavo::ErrorStatus KtFont::drawCharacter(wchar_t, KtGePoint2d &, PvGiWorldDrawImpl *, KtGeVector3d *,
                                        PvTextProperties &, int, bool)
{
    return Tavo::eNotImplementedYet;
}

double KtFont::getInternalLeading()
{
    return 0.0;
}

int KtFont::getAvailableChars(PvVector<wchar_t> &chars)
{
    // Emptied first, so the caller's earlier contents are not taken for an answer.
    chars.setLogicalLength(0);
    return 0;
}

double KtFont::getScore(wchar_t, KtGePoint2d &, KtGePoint3d *, KtGePoint3d *, PvTextProperties &)
{
    return 0.0;
}

void KtFont::release(KtFont *font)
{
    if (font == nullptr)
        return;
    // The last reference deletes the font; a count of 2 only drops to 1.
    if (font->m_refCount <= 1)
        delete font;
    else
        --font->m_refCount;
}
