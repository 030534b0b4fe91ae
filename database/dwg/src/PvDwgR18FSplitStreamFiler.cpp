// The text filing of the 2004-generation filers: an unsigned 16-bit byte count, then the bytes.

#include "PvDwgR18FSplitStreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"
#include "PvCharMapper.h"
#include "PvDwgR18FileStreamFiler.h"
#include "PvFileText.h"
#include "PvVector.h"

#include <algorithm>
#include <cstring>
#include <string>

KTRX_DEFINE_CLASS(PvDwgR18FSplitStreamFiler, PvDwgFSplitStreamFiler, L"PvDwgR18FSplitStreamFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR18FileStreamFiler, PvDwgFileStreamFiler, L"PvDwgR18FileStreamFiler",
                  L"PvDwgFileStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The most bytes an unsigned 16-bit count can announce.
constexpr unsigned int kR18LongestText = 0xFFFF;

// Reads the count and the bytes and converts them from the drawing's code page.
std::wstring r18ReadText(PvDwgStreamFiler &filer, code_page_id codePage)
{
    unsigned short count = 0;
    (void)filer.readUInt16(count);
    if (count == 0)
        return std::wstring();
    std::string bytes(count, '\0');
    (void)filer.readBytes(&bytes[0], count);
    // The bytes end at the first NUL, whatever the count says.
    bytes.resize(std::strlen(bytes.c_str()));
    PvVector<wchar_t> wide;
    PvCharMapper::multiByteToWideChar(codePage, bytes.c_str(), -1, wide);
    return std::wstring(wide.begin(), std::find(wide.begin(), wide.end(), L'\0'));
}

// Writes the count and the bytes in the drawing's code page; a text over the count's reach
// keeps what fits and sets the filer status.
void r18WriteText(PvDwgStreamFiler &filer, code_page_id codePage, const wchar_t *text)
{
    if (text == nullptr || *text == L'\0') {
        (void)filer.writeUInt16(0);
        return;
    }
    PvVector<char> bytes;
    PvFileText::toCodePage(codePage, text, bytes);
    auto length =
            static_cast<unsigned int>(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin());
    if (length > kR18LongestText) {
        length = kR18LongestText;
        filer.setFilerStatus(Tavo::eStringTooLong);
    }
    (void)filer.writeUInt16(static_cast<unsigned short>(length));
    if (length > 0)
        (void)filer.writeBytes(bytes.begin(), length);
}

Tavo::ErrorStatus r18TextOut(const std::wstring &read, wchar_t **text)
{
    if (text == nullptr)
        return Tavo::eNullPtr;
    delete[] * text;
    *text = new wchar_t[read.size() + 1];
    std::memcpy(*text, read.c_str(), (read.size() + 1) * sizeof(wchar_t));
    return Tavo::eOk;
}

} // namespace

PvDwgR18FSplitStreamFiler::PvDwgR18FSplitStreamFiler() = default;

PvDwgR18FSplitStreamFiler::~PvDwgR18FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::readString(wchar_t **text)
{
    return r18TextOut(r18ReadText(*this, textCodePage()), text);
}

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::writeString(const wchar_t *text)
{
    r18WriteText(*this, textCodePage(), text);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::readString(KtString &text)
{
    text.assign(r18ReadText(*this, textCodePage()).c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::writeString(const KtString &text)
{
    r18WriteText(*this, textCodePage(), text.kwszPtr());
    return Tavo::eOk;
}

KtString PvDwgR18FSplitStreamFiler::readString()
{
    KtString text;
    (void)readString(text);
    return text;
}

PvDwgR18FileStreamFiler::PvDwgR18FileStreamFiler() = default;

PvDwgR18FileStreamFiler::~PvDwgR18FileStreamFiler() = default;

Tavo::ErrorStatus PvDwgR18FileStreamFiler::readString(wchar_t **)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgR18FileStreamFiler::writeString(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvDwgR18FileStreamFiler::readString(KtString &text)
{
    text.assign(r18ReadText(*this, textCodePage()).c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FileStreamFiler::writeString(const KtString &text)
{
    r18WriteText(*this, textCodePage(), text.kwszPtr());
    return Tavo::eOk;
}

KtString PvDwgR18FileStreamFiler::readString()
{
    KtString text;
    (void)readString(text);
    return text;
}
