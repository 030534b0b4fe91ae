// SHX fonts: reading the files.

#include "KtShxFont.h"

KtShxFont::KtShxFont() = default;
KtShxFont::~KtShxFont() = default;

std::uint32_t KtShxFont::readFontFlags(PvStreamBuf *)
{
    return 0;
}

KtShxFont *KtShxFont::createFont(PvStreamBuf *)
{
    return nullptr;
}

Tavo::ErrorStatus KtShxFont::initialize(PvStreamBuf *)
{
    return Tavo::eFileInternalErr;
}

Tavo::ErrorStatus KtShxFont::loadFromInitFile(PvStreamBuf *, int, int, int above, int below,
                                              int modes, int fontFlags)
{
    m_above = above;
    m_below = below;
    m_modes = static_cast<std::uint8_t>(modes);
    m_flags = static_cast<std::uint32_t>(fontFlags);
    return Tavo::eOk;
}

bool KtShxFont::hasCharacter(wchar_t ch)
{
    return m_index.count(static_cast<std::uint16_t>(ch)) != 0;
}

KtShxFont::ShapeIndex::iterator KtShxFont::find(unsigned short code)
{
    return m_index.find(code);
}

const char *KtShxFont::shapeNameByIndex(unsigned short) const
{
    return nullptr;
}

unsigned short KtShxFont::shapeIndexByName(const wchar_t *) const
{
    return 0;
}

double KtShxFont::getAbove()
{
    return m_above;
}

double KtShxFont::getBelow()
{
    return m_below;
}

double KtShxFont::getHeight()
{
    return 0.0;
}

double KtShxFont::getAverageWidth()
{
    return 0.0;
}

bool KtShxFont::supportsVerticalMode()
{
    return (m_modes & 2) != 0;
}

bool KtShxFont::isVertical()
{
    return (m_modes & 1) != 0;
}

KtShxBigFont::KtShxBigFont() = default;
KtShxBigFont::~KtShxBigFont() = default;

Tavo::ErrorStatus KtShxBigFont::initialize(PvStreamBuf *)
{
    return Tavo::eFileInternalErr;
}

bool KtShxBigFont::isValidLeadByte(unsigned short value)
{
    for (const BigFontRange &range : m_ranges)
        if (range.first <= value && value <= range.last)
            return true;
    return false;
}
