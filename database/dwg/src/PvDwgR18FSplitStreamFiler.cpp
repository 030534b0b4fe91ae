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
#include <cwchar>
#include <string>

KTRX_DEFINE_CLASS(PvDwgR18FSplitStreamFiler, PvDwgFSplitStreamFiler, L"PvDwgR18FSplitStreamFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR18FileStreamFiler, PvDwgFileStreamFiler, L"PvDwgR18FileStreamFiler",
                  L"PvDwgFileStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The most bytes an unsigned 16-bit count can announce.
constexpr unsigned int kR18LongestText = 0xFFFF;

// Reads the count and the bytes and converts them from the drawing's code page into buffer:
// the text, which ends at the first NUL of the bytes, whatever the count says.
const wchar_t *r18ReadText(PvDwgStreamFiler &filer, code_page_id codePage, PvDwgTextBuffer &buffer)
{
    unsigned short count = 0;
    (void)filer.readUInt16(count);
    wchar_t *wide = buffer.wide(count);
    if (count == 0) {
        wide[0] = L'\0';
        return wide;
    }
    char *bytes = buffer.bytes(count);
    (void)filer.readBytes(bytes, count);
    (void)PvDwgStreamFiler::codePageText(codePage, bytes, count, wide);
    return wide;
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

Tavo::ErrorStatus r18TextOut(const wchar_t *read, wchar_t **text)
{
    if (text == nullptr)
        return Tavo::eNullPtr;
    delete[] * text;
    const std::size_t length = std::wcslen(read);
    *text = new wchar_t[length + 1];
    std::memcpy(*text, read, (length + 1) * sizeof(wchar_t));
    return Tavo::eOk;
}

} // namespace

PvDwgR18FSplitStreamFiler::PvDwgR18FSplitStreamFiler() = default;

PvDwgR18FSplitStreamFiler::~PvDwgR18FSplitStreamFiler() = default;

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::readString(wchar_t **text)
{
    PvDwgTextBuffer buffer;
    return r18TextOut(r18ReadText(*this, textCodePage(), buffer), text);
}

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::writeString(const wchar_t *text)
{
    r18WriteText(*this, textCodePage(), text);
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR18FSplitStreamFiler::readString(KtString &text)
{
    PvDwgTextBuffer buffer;
    text.assign(r18ReadText(*this, textCodePage(), buffer));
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
    PvDwgTextBuffer buffer;
    text.assign(r18ReadText(*this, textCodePage(), buffer));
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
