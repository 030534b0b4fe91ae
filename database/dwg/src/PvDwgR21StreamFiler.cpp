// The string stream of 2007-and-later object records.

#include "PvDwgR21StreamFiler.h"

#include "KtRxClass.h"
#include "KtString.h"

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
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = bytes[i] | std::uint32_t(bytes[i + 1]) << 8;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = bytes[i + 2] | std::uint32_t(bytes[i + 3]) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        wide.push_back(static_cast<wchar_t>(unit));
    }
    if (text != nullptr) {
        *text = new wchar_t[wide.size() + 1];
        wide.copy(*text, wide.size());
        (*text)[wide.size()] = L'\0';
    }
    return es;
}

Tavo::ErrorStatus PvDwgR21StreamFiler::writeString(const wchar_t *text)
{
    std::vector<unsigned short> units;
    for (const wchar_t *p = text; p != nullptr && *p != L'\0'; ++p) {
        const auto code = static_cast<std::uint32_t>(*p);
        const std::size_t need = code > 0xFFFF && code <= 0x10FFFF ? 2 : 1;
        if (units.size() + need > kMaxUnits) {
            setFilerStatus(Tavo::eStringTooLong);
            break;
        }
        if (need == 2) {
            units.push_back(static_cast<unsigned short>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<unsigned short>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<unsigned short>(code));
        }
    }
    (void)writeUInt16(static_cast<unsigned short>(units.size()));
    std::vector<unsigned char> bytes;
    bytes.reserve(units.size() * 2);
    for (const unsigned short unit : units) {
        bytes.push_back(static_cast<unsigned char>(unit));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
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
