// The string stream of 2007-and-later object records.

#include "PvDwgR21StreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"
#include "PvDwgUtf16.h"

#include <string>
#include <vector>

KTRX_DEFINE_CLASS(PvDwgR21StreamFiler, PvDwgFileStreamFiler, L"PvDwgR21StreamFiler",
                  L"PvDwgFileStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgR21StreamFiler::PvDwgR21StreamFiler() = default;

PvDwgR21StreamFiler::~PvDwgR21StreamFiler() = default;

Tavo::ErrorStatus PvDwgR21StreamFiler::readString(wchar_t **text)
{
    unsigned short count = 0;
    (void)readUInt16(count);
    if (text != nullptr) {
        delete[] * text;
        *text = nullptr;
    }
    const long long at = tellBit();
    const std::uint64_t left =
            at >= 0 && std::uint64_t(at) < length() ? length() - std::uint64_t(at) : 0;
    std::vector<unsigned char> bytes;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (std::uint64_t(count) * 16 > left) {
        // The text would run past the stream: it is taken as absent.
        es = Tavo::eDwgObjectImproperlyRead;
        setFilerStatus(es);
    } else if (count > 0) {
        bytes.resize(std::size_t(count) * 2);
        (void)readBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    }
    const std::wstring wide = pvDwgUtf16Text(bytes.data(), bytes.size(), false);
    if (text != nullptr) {
        *text = new wchar_t[wide.size() + 1];
        wide.copy(*text, wide.size());
        (*text)[wide.size()] = L'\0';
    }
    return es;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::writeString(const wchar_t *text)
{
    std::u16string units = pvDwgUtf16Units(text);
    if (pvDwgUtf16Fit(units, kMaxUnits))
        setFilerStatus(Tavo::eStringTooLong);
    (void)writeUInt16(static_cast<unsigned short>(units.size()));
    std::vector<unsigned char> bytes;
    pvDwgUtf16Append(units, bytes);
    if (!bytes.empty())
        (void)writeBytes(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::readString(KtString &text)
{
    wchar_t *read = nullptr;
    const Tavo::ErrorStatus es = readString(&read);
    text.assign(read != nullptr ? read : L"");
    delete[] read;
    return es;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::writeString(const KtString &text)
{
    return writeString(text.kwszPtr());
}
