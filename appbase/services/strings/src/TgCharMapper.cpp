// Lookups in the code-page registry and the narrow, wide and UTF-8 conversions of the strings.
#include "TgCharMapper.h"

#include "PvEscapeText.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Room for 8 elements a unit of input and a terminator, as the conversions reserve it, within
// what a vector can hold.
int tgReserve(int count)
{
    return int(std::min<int64_t>(int64_t(count) * 8 + 1, INT_MAX));
}

// Units of a NUL-terminated text, at most limit when limit is above 0.
template <class Char> int tgMeasure(const Char *text, int limit)
{
    int n = 0;
    while ((limit <= 0 || n < limit) && n < INT_MAX - 1 && text[n] != Char(0))
        ++n;
    return n;
}

bool tgIsContinuation(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

} // namespace

int TgCharMapper::numValidCodepages()
{
    return TgCodepages::kNumSlots;
}

bool TgCharMapper::codepageDescToId(const wchar_t *description, TgCodePageId &id)
{
    const TgCodepageMapper *mapper = theCodePages().findMapperByDesc(description);
    id = mapper ? mapper->id() : CPID_UNDEFINED;
    return id != CPID_UNDEFINED;
}

bool TgCharMapper::codepageIdToDesc(TgCodePageId id, TgString &description)
{
    const TgCodepageMapper *mapper = theCodePages().findMapperByDwgCp(id);
    // A released registry answers as its slot 0 would.
    if (mapper)
        description = mapper->description();
    else
        description = L"undefined";
    return mapper && mapper->id() != CPID_UNDEFINED;
}

TgCodePageId TgCharMapper::ansiCpToDwgCp(unsigned int ansiCodePage)
{
    const TgCodepageMapper *mapper = theCodePages().findMapperByAnsiCp(ansiCodePage);
    return mapper ? mapper->id() : CPID_UNDEFINED;
}

unsigned int TgCharMapper::dwgCpToAnsiCp(TgCodePageId id)
{
    // The DOS-era double-byte ids share their Windows code page with the ANSI ids.
    switch (id) {
    case CPID_DOS932:
        id = CPID_ANSI_932;
        break;
    case CPID_BIG5:
        id = CPID_ANSI_950;
        break;
    case CPID_KSC5601:
        id = CPID_ANSI_949;
        break;
    case CPID_JOHAB:
        id = CPID_ANSI_1361;
        break;
    case CPID_GB2312:
        id = CPID_ANSI_936;
        break;
    default:
        break;
    }
    const TgCodepageMapper *mapper = theCodePages().findMapperByDwgCp(id);
    return mapper ? mapper->ansiCodePage() : 0;
}

TgCodePageId TgCharMapper::getCodepageByCharset(int charSet)
{
    switch (charSet) {
    case 0: // ANSI
    case 2: // symbol
        return CPID_ANSI_1252;
    case 128: // Shift-JIS
        return CPID_ANSI_932;
    case 129: // Hangul
        return CPID_ANSI_949;
    case 134: // GB 2312
        return CPID_ANSI_936;
    case 136: // Big5
        return CPID_ANSI_950;
    case 161: // Greek
        return CPID_ANSI_1253;
    case 162: // Turkish
        return CPID_ANSI_1254;
    case 177: // Hebrew
        return CPID_ANSI_1255;
    case 178: // Arabic
        return CPID_ANSI_1256;
    case 186: // Baltic
        return CPID_ANSI_1257;
    case 204: // Russian
        return CPID_ANSI_1251;
    case 222: // Thai
        return CPID_ANSI_874;
    case 238: // Eastern European
        return CPID_ANSI_1250;
    default:
        return CPID_UNDEFINED;
    }
}

bool TgCharMapper::unicodeToCodepage(wchar_t ch, TgCodePageId /*id*/, unsigned short &code)
{
    if (static_cast<uint32_t>(ch) > 0x7F)
        return false;
    code = static_cast<unsigned short>(ch);
    return true;
}

bool TgCharMapper::codepageToUnicode(unsigned short code, TgCodePageId /*id*/, wchar_t &ch)
{
    if (code > 0x7F)
        return false;
    ch = static_cast<wchar_t>(code);
    return true;
}

bool TgCharMapper::isConversionSupported(TgCodePageId /*id*/)
{
    return false;
}

bool TgCharMapper::isLeadByte(unsigned char /*byte*/, TgCodePageId /*id*/)
{
    return false;
}

void TgCharMapper::multiByteToWideChar(TgCodePageId /*id*/, const char *bytes, int count,
                                       PvVector<wchar_t> &out)
{
    if (!bytes || count <= 0) {
        out.setLogicalLength(1);
        out[0] = L'\0';
        return;
    }
    // The text ends at its first NUL byte if that comes first; nothing past it or the count
    // is read, an escape cut short by either included.
    count = tgMeasure(bytes, count);
    out.setLogicalLength(tgReserve(count));
    wchar_t *dst = out.begin();
    int written = 0;
    int i = 0;
    while (i < count) {
        const char *p = bytes + i;
        const int left = count - i;
        const long unit = PvEscapeText::parseUEscape(p, std::size_t(left));
        if (unit >= 0) {
            dst[written++] = static_cast<wchar_t>(unit);
            i += 7;
            continue;
        }
        unsigned short value = 0;
        int digit = 0;
        if (PvEscapeText::parseMifEscape(p, std::size_t(left), value, digit) && digit >= 1) {
            // Only an ASCII code leaves the escape; a double-byte code stays as written.
            if (value <= 0x7F) {
                dst[written++] = static_cast<wchar_t>(value);
            } else {
                for (int k = 0; k < 8; ++k)
                    dst[written++] = static_cast<wchar_t>(static_cast<unsigned char>(p[k]));
            }
            i += 8;
            continue;
        }
        dst[written++] = static_cast<wchar_t>(static_cast<unsigned char>(p[0]));
        ++i;
    }
    dst[written] = L'\0';
    out.setLogicalLength(written + 1);
}

void TgCharMapper::wideCharToMultiByte(TgCodePageId /*id*/, const wchar_t *text, int count,
                                       PvVector<char> &out)
{
    if (!text || count <= 0) {
        out.setLogicalLength(1);
        out[0] = '\0';
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    count = tgMeasure(text, count);
    const int room = tgReserve(count);
    out.setLogicalLength(room);
    char *dst = out.begin();
    int written = 0;
    // An escape takes 7 bytes; a text too long for a vector's length ends where room runs out.
    for (int i = 0; i < count && room - 1 - written >= 7; ++i) {
        const uint32_t c = static_cast<uint32_t>(text[i]);
        if (c < 0x80) {
            dst[written++] = static_cast<char>(c);
            continue;
        }
        // Only the low 16 bits travel: the escape has four digits.
        dst[written++] = '\\';
        dst[written++] = 'U';
        dst[written++] = '+';
        for (int shift = 12; shift >= 0; shift -= 4)
            dst[written++] = kHex[(c >> shift) & 0xF];
    }
    dst[written] = '\0';
    out.setLogicalLength(written + 1);
}

void TgCharMapper::utf8ToUnicode(const char *bytes, int count, PvVector<wchar_t> &out)
{
    const int n = bytes ? tgMeasure(bytes, count) : 0;
    out.setLogicalLength(n + 1);
    wchar_t *dst = out.begin();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    int written = 0;
    int i = 0;
    while (i < n) {
        const unsigned char lead = b[i];
        // Four-byte sequences are not recognised: their first three bytes read as three.
        if (lead >= 0xE0 && n - i >= 3 && tgIsContinuation(b[i + 1])
            && tgIsContinuation(b[i + 2])) {
            dst[written++] = static_cast<wchar_t>((lead & 0x0F) << 12 | (b[i + 1] & 0x3F) << 6
                                                  | (b[i + 2] & 0x3F));
            i += 3;
        } else if (lead >= 0xC0 && n - i >= 2 && tgIsContinuation(b[i + 1])) {
            dst[written++] = static_cast<wchar_t>((lead & 0x1F) << 6 | (b[i + 1] & 0x3F));
            i += 2;
        } else {
            dst[written++] = static_cast<wchar_t>(lead);
            ++i;
        }
    }
    dst[written] = L'\0';
    out.setLogicalLength(written + 1);
}

int TgCharMapper::unicodeToUtf8(const wchar_t *text, int count, PvVector<char> &out)
{
    if (text) {
        for (int i = 0; (count <= 0 || i < count) && text[i] != L'\0'; ++i) {
            const uint32_t c = static_cast<uint32_t>(text[i]);
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                out.push_back(static_cast<char>(0xC0 | c >> 6));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                // A character above U+FFFF loses the bits that do not fit the lead byte.
                out.push_back(static_cast<char>((0xE0 | c >> 12) & 0xFF));
                out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }
    out.push_back('\0');
    return out.length() - 1;
}
