// The colour object of the colour library.
#include "CpvColor.h"

#include "PvBasePalette.h"

namespace {

// Holds one KtCmColor and answers it as red, green and blue whichever way it was set. SetColor
// builds a value from an index or a packed true colour and replaces the held one on success. The
// channel getters read a true colour from the held value and anything else from the base palette,
// and GetRGB packs their three results.
const unsigned char *basePaletteEntry(int index)
{
    // Index 0 and values out of range borrow the entry of index 7, which keeps the pointer inside
    // the table; index 256 has its own entry, at byte 1020.
    if (index < 1 || index > kPvBasePaletteCount)
        index = 7;
    return GetBasePaletteColors() + static_cast<std::size_t>(index - 1) * kPvBasePaletteEntrySize;
}

} // namespace

CpvColor::CpvColor() = default;

CpvColor::CpvColor(const KtCmColor &color) : m_color(color) {}

CpvColor::~CpvColor() = default;

CpvColor::CpvColor(const CpvColor &other) = default;

CpvColor &CpvColor::operator=(const CpvColor &other) = default;

bool CpvColor::SetColor(int method, int index, unsigned long value, const wchar_t *name)
{
    // Built aside, so a refused method or index leaves the held colour and name as they were.
    KtCmColor color;
    switch (method) {
    case kByIndex:
        if (index < 0 || index > 256
            || color.setColorIndex(static_cast<unsigned short>(index)) != Tavo::eOk)
            return false;
        break;
    case kTrueColor:
        if (color.setRGB(static_cast<unsigned char>(value & 0xFFu),
                         static_cast<unsigned char>((value >> 8) & 0xFFu),
                         static_cast<unsigned char>((value >> 16) & 0xFFu))
            != Tavo::eOk)
            return false;
        break;
    default:
        return false;
    }
    m_color = color;
    // The database keeps a colour name only with its book; this object keeps it apart.
    m_hasName = name != nullptr;
    // Null and empty names both store an empty string; m_hasName tells them apart for GetName.
    m_name = name ? name : L"";
    return true;
}

int CpvColor::GetColorMethod() const
{
    return IsTrueColor() ? kTrueColor : kByIndex;
}

bool CpvColor::IsTrueColor() const
{
    return m_color.isByColor();
}

bool CpvColor::IsByLayer() const
{
    return m_color.isByLayer();
}

bool CpvColor::IsByBlock() const
{
    return m_color.isByBlock();
}

int CpvColor::GetColorIndex() const
{
    return m_color.colorIndex();
}

unsigned long CpvColor::GetRGB() const
{
    // Red goes lowest, as SetColor unpacks it: red 255, green 128, blue 0 gives 0x0080FF.
    return static_cast<unsigned long>(Red()) | static_cast<unsigned long>(Green()) << 8
           | static_cast<unsigned long>(Blue()) << 16;
}

unsigned char CpvColor::Red() const
{
    return IsTrueColor() ? m_color.red() : basePaletteEntry(GetColorIndex())[0];
}

unsigned char CpvColor::Green() const
{
    return IsTrueColor() ? m_color.green() : basePaletteEntry(GetColorIndex())[1];
}

unsigned char CpvColor::Blue() const
{
    return IsTrueColor() ? m_color.blue() : basePaletteEntry(GetColorIndex())[2];
}

const wchar_t *CpvColor::GetName() const
{
    return m_hasName ? m_name.c_str() : nullptr;
}
