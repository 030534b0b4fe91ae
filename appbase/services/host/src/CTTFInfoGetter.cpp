// TrueType font names through the Win32-style font enumeration, font data and font registry.

#include "CTTFInfoGetter.h"

#include "KtCodePage.h"
#include "KtDbHostApplicationServices.h"
#include "KtGiTextCodes.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvRxRegistry.h"
#include "TavoHostText.h"

#include <cstring>
#include <cwchar>

namespace {

// The access mask ttfOpenFontKey passes. The font list is only read here, and no function in this
// code writes to the registry.
constexpr DWORD kTtfKeyRead = 0x20019;
constexpr LONG kTtfRegistryOk = 0;
// Room for a font registry value's name and data, the terminating zero included.
constexpr DWORD kTtfRegistryText = 2049;
// A bit of the font type the enumeration reports, so enumProc tests it as a mask and not for
// equality.
constexpr DWORD kTtfTrueTypeFontType = 4;
// The "name" table tag as GetFontData takes it (the bytes in file order).
constexpr DWORD kTtfNameTableTag = 0x656D616E;
// What GetFontData returns on failure. It has to be ruled out before the result is used as a table
// size.
constexpr DWORD kTtfNoData = 0xFFFFFFFFu;
// The leading blank belongs to the suffix. It is added to a face name to form a registry value
// name ("Arial" gives "Arial (TrueType)") and cut off again when a value name is turned into a
// font name.
const wchar_t kTtfTrueTypeSuffix[] = L" (TrueType)";
// The face name of the logical font holds 31 characters and the terminator.
constexpr std::size_t kTtfFaceCapacity = 32;

// The enumeration filter, kept for the life of the process.
tagLOGFONTW g_ttfFilter = {};

// The layout of the version record GetVersionExW fills.
struct TtfVersionRecord
{
    DWORD size;
    DWORD major;
    DWORD minor;
    DWORD build;
    DWORD platformId;
    wchar_t servicePack[128];
};

// True for the Windows NT family; a failed query counts as one.
bool ttfIsNtFamily()
{
    TtfVersionRecord version = {};
    // GetVersionExW tells from this field which record it was given, so it must be set before the
    // call.
    version.size = sizeof version;
    if (!GetVersionExW(reinterpret_cast<tagOSVERSIONINFOW *>(&version)))
        return true;
    // Platform 1 is the Windows 95 line, which keeps its font list under another registry path.
    return version.platformId != 1;
}

// Null only when the key cannot be opened. Every other result must be handed to ttfCloseFontKey,
// which knows the root key that may be returned in place of an opened one.
HKEY ttfOpenFontKey()
{
    const wchar_t *path = ttfIsNtFamily()
                                  ? L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                                  : L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, kTtfKeyRead, &key) != kTtfRegistryOk)
        return nullptr;
    // The registry layer reports success without a key of its own: any non-null value will do.
    return key ? key : HKEY_LOCAL_MACHINE;
}

void ttfCloseFontKey(HKEY key)
{
    // The predefined root key was not opened by ttfOpenFontKey, so it is left alone.
    if (key && key != HKEY_LOCAL_MACHINE)
        (void)RegCloseKey(key);
}

// The text value name of key into value; false when it is missing or not text.
bool ttfQueryText(HKEY key, const std::wstring &name, std::wstring &value)
{
    wchar_t buffer[kTtfRegistryText] = {};
    // The size is in bytes and leaves out the last character of the buffer, so up to 2048
    // characters of data still end in a zero even when the stored value has no terminator.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(buffer), &bytes)
        != kTtfRegistryOk)
        return false;
    buffer[kTtfRegistryText - 1] = L'\0';
    value = buffer;
    return true;
}

// Copies text into out of size characters with the terminator; false, out untouched, when it
// does not fit.
bool ttfCopy(const std::wstring &text, wchar_t *out, int size)
{
    // The terminator needs a place too: "Arial" fits a size of 6 but not of 5. Nothing is cut
    // short, so a caller gets the whole name or none.
    if (!out || size <= 0 || text.size() >= static_cast<std::size_t>(size))
        return false;
    std::wmemcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The array belongs to whoever receives it and is freed with delete[]. resolveLocalNames hands
// such arrays to the requesters.
wchar_t *ttfNewArray(const std::wstring &text)
{
    auto *array = new wchar_t[text.size() + 1];
    std::wmemcpy(array, text.c_str(), text.size() + 1);
    return array;
}

bool ttfEndsWithNoCase(const std::wstring &text, const wchar_t *suffix)
{
    const std::size_t n = std::wcslen(suffix);
    // The length is compared first because the subtraction would wrap around for a text shorter
    // than the suffix.
    return text.size() >= n && tavoHostEqualNoCase(text.substr(text.size() - n), suffix);
}

// Splits a leading '@' (the vertical variant) off name.
std::wstring ttfWithoutAt(const wchar_t *name, bool &at)
{
    // "@Arial" gives "Arial" with at set. Fonts are looked up without the sign, and callers put it
    // back in front of their answer. A null name gives an empty one with at false.
    at = name && name[0] == L'@';
    return name ? std::wstring(at ? name + 1 : name) : std::wstring();
}

std::uint16_t ttfBig16(const unsigned char *p)
{
    // TrueType tables store numbers high byte first: the bytes 04 09 are 0x0409, or 1033.
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

} // namespace

// Walks the records of a "name" table and decodes the matching ones in table order. Every offset
// comes from the font file, so each is checked against size before it is followed; a bad string is
// skipped, and the names found so far are kept.
std::vector<std::wstring> ttfEnglishFamilyNames(const unsigned char *table, std::size_t size)
{
    std::vector<std::wstring> names;
    if (!table || size < 6)
        return names;
    // The header is 6 bytes: a format, the number of records, and the offset from the table's
    // start at which the string storage begins. Records of 12 bytes follow it.
    const std::size_t count = ttfBig16(table + 2);
    const std::size_t strings = ttfBig16(table + 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + 12 * i;
        // Records lie one after another, so once one runs past the end all later ones do too.
        if (record + 12 > size)
            break;
        const unsigned char *r = table + record;
        // Only Windows platform (3), Unicode (1), US English (1033) records holding the family
        // name (name ID 1) are taken.
        if (ttfBig16(r) != 3 || ttfBig16(r + 2) != 1 || ttfBig16(r + 4) != 1033
            || ttfBig16(r + 6) != 1)
            continue;
        const std::size_t length = ttfBig16(r + 8);
        const std::size_t offset = strings + ttfBig16(r + 10);
        // The offset is tested first so that size - offset cannot wrap around. A sum of offset and
        // length is not needed.
        if (offset > size || length > size - offset)
            continue;
        std::wstring name;
        // The length is in bytes, two to a UTF-16 unit; an odd last byte is ignored.
        for (std::size_t k = 0; k + 1 < length; k += 2) {
            const std::uint32_t unit = ttfBig16(table + offset + k);
            // The following unit is read only when both its bytes are within the string. The 0
            // used otherwise is no low surrogate, so a high surrogate at the end is kept as a
            // single unit.
            const std::uint32_t next = k + 3 < length ? ttfBig16(table + offset + k + 2) : 0;
            if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
                // A surrogate pair is one character here.
                name += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                // Steps over the second half of the pair, on top of the loop's own step. D83D
                // DE00, for example, becomes the one character 0x1F600.
                k += 2;
            } else {
                name += static_cast<wchar_t>(unit);
            }
        }
        names.push_back(name);
    }
    return names;
}

namespace {

// The English family names of font, read from its "name" table on dc.
std::vector<std::wstring> ttfFontEnglishFamilies(const tagENUMLOGFONTEXW &font, HDC dc)
{
    std::vector<std::wstring> names;
    HFONT created = CreateFontIndirectW(&font.elfLogFont);
    if (!created)
        return names;
    // GetFontData reads the font selected into the device context. The previous object is
    // therefore kept and selected back before the created font is deleted, which must not happen
    // while it is still selected.
    HGDIOBJ previous = SelectObject(dc, created);
    // The first call, without a buffer, only asks for the table's size; the second must deliver
    // exactly that many bytes or the font yields no names.
    const DWORD size = GetFontData(dc, kTtfNameTableTag, 0, nullptr, 0);
    if (size != kTtfNoData && size > 0) {
        std::vector<unsigned char> table(size);
        if (GetFontData(dc, kTtfNameTableTag, 0, table.data(), size) == size)
            names = ttfEnglishFamilyNames(table.data(), table.size());
    }
    (void)SelectObject(dc, previous);
    (void)DeleteObject(created);
    return names;
}

std::uint32_t ttfStyleOf(const tagLOGFONTW &font)
{
    return CTTFInfoGetter::styleNumByFontParams(font.lfWeight, font.lfItalic != 0,
                                                font.lfPitchAndFamily, font.lfCharSet);
}

// What a registry value says of a font file.
enum class TtfRule { kOtherFile, kName, kNoName };

// The font name a registry value gives file by the name rule: the value's name without
// " (TrueType)", for a collection cut before its first " &" (kNoName when it has none).
TtfRule ttfNameByRule(const std::wstring &valueName, const std::wstring &data,
                      const std::wstring &file, std::wstring &name)
{
    // The whole data text is compared, so a value that stores a full path does not match a bare
    // file name.
    if (!tavoHostEqualNoCase(data, file))
        return TtfRule::kOtherFile;
    name = valueName;
    const std::size_t suffix = name.rfind(kTtfTrueTypeSuffix);
    if (suffix != std::wstring::npos)
        name.erase(suffix);
    // A collection lists its fonts in one value: "MS Gothic & MS PGothic (TrueType)" loses its
    // suffix above and becomes "MS Gothic" here.
    if (ttfEndsWithNoCase(file, L".ttc")) {
        const std::size_t join = name.find(L" &");
        if (join == std::wstring::npos)
            return TtfRule::kNoName;
        name.erase(join);
    }
    return name.empty() ? TtfRule::kNoName : TtfRule::kName;
}

// The next value of key at index; false at the end or when it cannot be read or has no name.
bool ttfEnumValue(HKEY key, DWORD index, std::wstring &name, std::wstring &data)
{
    wchar_t nameBuffer[kTtfRegistryText] = {};
    wchar_t dataBuffer[kTtfRegistryText] = {};
    // The name's room is counted in characters and the data's in bytes. Both leave out the last
    // character, which stays zero.
    DWORD nameLength = kTtfRegistryText - 1;
    DWORD dataBytes = sizeof dataBuffer - sizeof(wchar_t);
    DWORD type = 0;
    if (RegEnumValue(key, index, nameBuffer, &nameLength, nullptr, &type,
                     reinterpret_cast<BYTE *>(dataBuffer), &dataBytes)
        != kTtfRegistryOk)
        return false;
    nameBuffer[kTtfRegistryText - 1] = L'\0';
    dataBuffer[kTtfRegistryText - 1] = L'\0';
    name = nameBuffer;
    data = dataBuffer;
    // Callers stop at the first false, so a value without a name ends their walk just as the end
    // of the list does.
    return !name.empty();
}

} // namespace

// ---- Requests ----

void CGToLInfo::clear()
{
    fileRequests.clear();
}

// ---- The translator ----

CTTFInfoGetter CTTFInfoGetter::s_theGetter;

CTTFInfoGetter::CTTFInfoGetter()
{
    m_fonts.reserve(10);
}

CTTFInfoGetter::~CTTFInfoGetter()
{
    // Frees only the request lists. The pointers inside them are the requesters' own variables and
    // are not touched.
    delete m_pPending;
}

// Called once for each font the system enumerates, with the getter passed through as the last
// argument. Fonts of other types, such as raster ones, are left out of m_fonts.
int CTTFInfoGetter::enumProc(const tagENUMLOGFONTEXW *font, const void *, DWORD fontType,
                             LPARAM getter)
{
    if (font && getter && (fontType & kTtfTrueTypeFontType))
        reinterpret_cast<CTTFInfoGetter *>(getter)->m_fonts.push_back(*font);
    // A non-zero result asks for the next font; 0 would end the enumeration.
    return 1;
}

// Fills m_fonts with the TrueType fonts of a face and character set and returns their number. A
// null or empty face asks for the fonts of all faces in that set. When the filter is unchanged and
// the list is not empty, the list is used again; callers that clear m_fonts thereby force a new
// enumeration.
int CTTFInfoGetter::fillFontsInfo(const wchar_t *face, int charSet, HDC dc)
{
    const std::wstring wanted =
            face ? std::wstring(face).substr(0, kTtfFaceCapacity - 1) : std::wstring();
    const std::wstring current(g_ttfFilter.lfFaceName);
    // Only the low byte counts, as the filter field is a byte. A changed set skips the reuse test
    // below, since the same face can have other fonts in another set.
    if (static_cast<int>(g_ttfFilter.lfCharSet) != (charSet & 0xFF)) {
        g_ttfFilter.lfCharSet = static_cast<BYTE>(charSet);
    } else if (((!face && current.empty()) || (face && wanted == current)) && !m_fonts.empty()) {
        return static_cast<int>(m_fonts.size());
    }
    // The whole field is zeroed first so that a shorter name leaves no tail of the last one
    // ("Arial" after "Arial Black"). The name was cut to 31 characters, so a terminator always
    // remains.
    std::wmemset(g_ttfFilter.lfFaceName, L'\0', kTtfFaceCapacity);
    std::wmemcpy(g_ttfFilter.lfFaceName, wanted.c_str(), wanted.size());
    m_fonts.clear();
    // A screen context is borrowed only when the caller gave none, and only a borrowed one is
    // released.
    HDC screen = dc ? nullptr : GetDC(nullptr);
    (void)EnumFontFamiliesEx(dc ? dc : screen, &g_ttfFilter,
                             reinterpret_cast<void *>(&CTTFInfoGetter::enumProc),
                             reinterpret_cast<LPARAM>(this), 0);
    if (screen)
        (void)ReleaseDC(nullptr, screen);
    return static_cast<int>(m_fonts.size());
}

bool CTTFInfoGetter::getFontFileName(wchar_t *out, int size, const wchar_t *face,
                                     std::uint32_t style, HDC dc)
{
    if (!face)
        return false;
    HKEY key = ttfOpenFontKey();
    if (!key)
        return false;
    bool at = false;
    const std::wstring name = ttfWithoutAt(face, at);
    std::wstring file;
    // The quick way: a face whose registry value bears exactly its own name needs no enumeration.
    bool found = ttfQueryText(key, name + kTtfTrueTypeSuffix, file);
    if (!found) {
        int count = fillFontsInfo(name.c_str(), static_cast<int>((style >> 8) & 0xFF), dc);
        // Character set 1 is the default set, which lets the enumeration match the face in any set
        // when the style's own set has no such font.
        if (count == 0)
            count = fillFontsInfo(name.c_str(), 1, dc);
        // Registry values are named by full font name, which can differ from the face name, so the
        // first enumerated font's full name is tried. The count is tested first because front()
        // needs a non-empty list.
        found = count > 0
                && ttfQueryText(key, std::wstring(m_fonts.front().elfFullName) + kTtfTrueTypeSuffix,
                                file);
    }
    ttfCloseFontKey(key);
    return found && ttfCopy((at ? L"@" : L"") + file, out, size);
}

// Packs the parameters into one number: pitch and family in bits 0 to 7, the character set in bits
// 8 to 15, then the italic and bold flags. Pitch and family 0x31 with set 128 gives 0x8031.
// fontParamsByStyleNum takes it apart again.
std::uint32_t CTTFInfoGetter::styleNumByFontParams(int weight, bool italic, int pitchAndFamily,
                                                   int charSet)
{
    std::uint32_t style = (static_cast<std::uint32_t>(pitchAndFamily) & 0xFFu)
                          | ((static_cast<std::uint32_t>(charSet) & 0xFFu) << 8);
    if (italic)
        style |= kTtfStyleItalic;
    // Medium (500) is still not bold, while semi-bold (600) is.
    if (weight > 500)
        style |= kTtfStyleBold;
    return style;
}

void CTTFInfoGetter::fontParamsByStyleNum(int &weight, int &italic, int &pitchAndFamily,
                                          int &charSet, std::uint32_t style)
{
    // The exact weight is not kept in the number: a font of weight 600 comes back as 700 and one
    // of 300 as 400.
    weight = (style & kTtfStyleBold) ? 700 : 400;
    italic = (style & kTtfStyleItalic) ? 255 : 0;
    pitchAndFamily = static_cast<int>(style & 0xFFu);
    charSet = static_cast<int>((style >> 8) & 0xFFu);
}

int CTTFInfoGetter::getLocalNameByGlobalName(const wchar_t *global, std::uint32_t style,
                                             wchar_t *out, int size)
{
    if (!global)
        return 0;
    bool at = false;
    const std::wstring name = ttfWithoutAt(global, at);
    int result = 0;
    // A face the system finds under the given name is answered with the name it reports itself.
    // The slower search through the fonts' "name" tables runs only when there is none and names
    // are not being collected for resolveLocalNames.
    if (fillFontsInfo(name.c_str(), static_cast<int>((style >> 8) & 0xFF), nullptr) > 0) {
        result = ttfCopy((at ? L"@" : L"") + std::wstring(m_fonts.front().elfLogFont.lfFaceName),
                         out, size)
                         ? 1
                         : 0;
    } else if (!m_resolveLater) {
        std::vector<std::wstring> outs(1);
        // The name is passed with its '@', because getLocalNameByStyle splits the sign off and
        // puts it back itself.
        if (getLocalNameByStyle(*this, style, {std::wstring(global)}, outs, nullptr)
            && ttfCopy(outs.front(), out, size))
            result = 1;
    }
    // The list may now hold a whole character set. Clearing it frees the entries and makes the
    // next fillFontsInfo enumerate anew.
    m_fonts.clear();
    return result;
}

// Finds the local face names for many English names in one pass over the fonts of the style's
// character set. Entries of outs that already hold text count as answered and are not changed.
// True when every name has an answer, so also for no names at all.
bool CTTFInfoGetter::getLocalNameByStyle(CTTFInfoGetter &getter, std::uint32_t style,
                                         const std::vector<std::wstring> &globals,
                                         std::vector<std::wstring> &outs, HDC dc)
{
    if (outs.size() < globals.size())
        outs.resize(globals.size());
    HDC screen = dc ? nullptr : GetDC(nullptr);
    HDC used = dc ? dc : screen;
    (void)getter.fillFontsInfo(nullptr, static_cast<int>((style >> 8) & 0xFF), used);
    std::size_t remaining = 0;
    for (std::size_t i = 0; i < globals.size(); ++i)
        remaining += outs[i].empty() ? 1 : 0;
    for (const tagENUMLOGFONTEXW &font : getter.m_fonts) {
        // Reading a font's table means creating the font, so the pass ends as soon as nothing is
        // left to find.
        if (remaining == 0)
            break;
        for (const std::wstring &family : ttfFontEnglishFamilies(font, used)) {
            for (std::size_t i = 0; i < globals.size(); ++i) {
                // The first font that matches keeps the entry; later ones cannot replace it or
                // lower the count twice.
                if (!outs[i].empty())
                    continue;
                bool at = false;
                const std::wstring wanted = ttfWithoutAt(globals[i].c_str(), at);
                // A match on the beginning is enough: "Arial" is also answered by a family "Arial
                // Black" if that font is enumerated first.
                if (wanted.size() <= family.size()
                    && tavoHostEqualNoCase(family.substr(0, wanted.size()), wanted)) {
                    outs[i] = (at ? L"@" : L"") + std::wstring(font.elfLogFont.lfFaceName);
                    --remaining;
                }
            }
        }
    }
    if (screen)
        (void)ReleaseDC(nullptr, screen);
    return remaining == 0;
}

// Returns 1 with an English family name, 2 with the font's own face name when no font has an
// English one, and 0 when nothing was found or the name does not fit.
int CTTFInfoGetter::getGlobalStyleByLocalName(const wchar_t *local, std::uint32_t &style,
                                              wchar_t *out, int size)
{
    if (!local)
        return 0;
    bool at = false;
    const std::wstring name = ttfWithoutAt(local, at);
    int count = fillFontsInfo(name.c_str(), GetSystemCharSet(), nullptr);
    // The system's character set is tried first, then the default set, which accepts the face in
    // any set.
    if (count == 0)
        count = fillFontsInfo(name.c_str(), 1, nullptr);
    int result = 0;
    if (count > 0) {
        HDC screen = GetDC(nullptr);
        // The first font with an English name answers; without one, the first font's own name.
        // A name that does not fit answers 0 and leaves style alone.
        const tagENUMLOGFONTEXW *answer = &m_fonts.front();
        std::wstring answerName = answer->elfLogFont.lfFaceName;
        int found = 2;
        for (const tagENUMLOGFONTEXW &font : m_fonts) {
            const std::vector<std::wstring> families = ttfFontEnglishFamilies(font, screen);
            if (!families.empty()) {
                answer = &font;
                answerName = families.front();
                found = 1;
                break;
            }
        }
        if (screen)
            (void)ReleaseDC(nullptr, screen);
        if (ttfCopy((at ? L"@" : L"") + answerName, out, size)) {
            // The style is that of the font whose name was given, and it is set only after the
            // name was copied, so the two outputs change together.
            style = ttfStyleOf(answer->elfLogFont);
            result = found;
        }
    }
    m_fonts.clear();
    return result;
}

int CTTFInfoGetter::makeFontFileName(const wchar_t *face, wchar_t *out, int size)
{
    if (!face)
        return 0;
    // The name is only put together, not looked up: "Arial" gives "Arial.ttf", which needs a size
    // of 10.
    return ttfCopy(std::wstring(face) + L".ttf", out, size) ? 1 : 0;
}

// Notes a request that resolveLocalNames answers later through out. The pointer must stay valid
// until then, and the variable it points to must start as null, because a non-null one is taken as
// already answered.
void CTTFInfoGetter::addNameByFile(const wchar_t *file, wchar_t **out)
{
    if (!file || !out)
        return;
    if (!m_pPending)
        m_pPending = new CGToLInfo;
    // The key is in upper case so that the registry data, put in upper case as well, finds it
    // whatever its spelling.
    m_pPending->fileRequests.emplace(tavoHostUpper(file), out);
}

void CTTFInfoGetter::addGlobalToLocal(std::uint32_t style, const wchar_t *global, wchar_t **out)
{
    if (!global || !out)
        return;
    if (!m_pPending)
        m_pPending = new CGToLInfo;
    // Requests are grouped by style because one enumeration then serves all names of the same
    // style.
    m_pPending->styleRequests[style].emplace_back(global, out);
}

void CTTFInfoGetter::setResolveLocalNames(bool resolveLater)
{
    m_resolveLater = resolveLater;
    // Turning the collecting off drops the requests still waiting; their variables stay as they
    // are.
    if (!resolveLater) {
        delete m_pPending;
        m_pPending = nullptr;
        return;
    }
    if (m_pPending)
        m_pPending->clear();
}

// Answers the collected requests in two passes, English names by style first and then file names
// from the registry, and ends the collecting. Each answer is a new array that the requester frees
// with delete[]; a request without an answer leaves its variable unchanged.
void CTTFInfoGetter::resolveLocalNames()
{
    if (!m_pPending)
        return;
    HDC screen = GetDC(nullptr);
    for (auto &entry : m_pPending->styleRequests) {
        std::vector<std::wstring> globals;
        for (const auto &request : entry.second)
            globals.push_back(request.first);
        std::vector<std::wstring> outs(globals.size());
        (void)getLocalNameByStyle(*this, entry.first, globals, outs, screen);
        for (std::size_t i = 0; i < outs.size(); ++i)
            if (!outs[i].empty())
                *entry.second[i].second = ttfNewArray(outs[i]);
    }
    if (screen)
        (void)ReleaseDC(nullptr, screen);

    auto &files = m_pPending->fileRequests;
    // A variable that already holds a name, perhaps from the pass above, is taken off the list.
    // Writing to it again would lose the array it points to.
    for (auto it = files.begin(); it != files.end();)
        it = *it->second ? files.erase(it) : std::next(it);
    if (HKEY key = ttfOpenFontKey()) {
        std::wstring valueName, data;
        // One walk through the registry values serves all files, and it stops early once every
        // request is answered.
        for (DWORD index = 0; !files.empty() && ttfEnumValue(key, index, valueName, data);
             ++index) {
            const auto range = files.equal_range(tavoHostUpper(data));
            for (auto it = range.first; it != range.second;) {
                std::wstring name;
                // A value that yields no name is passed over and the request stays, so a later
                // value for the same file can still answer it.
                if (ttfNameByRule(valueName, data, it->first, name) != TtfRule::kName) {
                    ++it;
                    continue;
                }
                *it->second = ttfNewArray(name);
                // Erasing returns the next entry and leaves the end of the range valid, so the
                // inner loop can go on.
                it = files.erase(it);
            }
        }
        ttfCloseFontKey(key);
    }
    m_resolveLater = false;
    delete m_pPending;
    m_pPending = nullptr;
}

// ---- Free functions ----

bool getTTFontNameByFile(wchar_t *out, int size, const wchar_t *file)
{
    if (!file)
        return false;
    HKEY key = ttfOpenFontKey();
    if (!key)
        return false;
    const std::wstring wanted(file);
    // On the NT family a request for "batang.ttf" also accepts a value for "batang.ttc". The
    // suffix test guarantees the four characters that are cut off below.
    const bool alsoCollection = ttfIsNtFamily() && ttfEndsWithNoCase(wanted, L".ttf");
    const std::wstring collection =
            alsoCollection ? wanted.substr(0, wanted.size() - 4) + L".ttc" : std::wstring();
    std::wstring valueName, data, name;
    bool found = false;
    for (DWORD index = 0; !found && ttfEnumValue(key, index, valueName, data); ++index) {
        TtfRule rule = ttfNameByRule(valueName, data, wanted, name);
        // The collection is tried only when the value is not for the file as asked. Whichever
        // fitting value comes first in the registry's order decides.
        if (rule == TtfRule::kOtherFile && alsoCollection)
            rule = ttfNameByRule(valueName, data, collection, name);
        // A fitting value without a usable name ends the search with false, unlike in
        // resolveLocalNames, which goes on to the next value.
        if (rule == TtfRule::kNoName)
            break;
        found = rule == TtfRule::kName;
    }
    ttfCloseFontKey(key);
    return found && ttfCopy(name, out, size);
}

int GetSystemCharSet()
{
    // The base's table of code pages, but for 1258, which has a set there and none here.
    constexpr UINT kVietnamese = 1258;
    const UINT codePage = GetACP();
    return codePage == kVietnamese ? 0 : KtCodePage::CodePageToCharSet(static_cast<int>(codePage));
}

int GetCodePageByCharset(int charSet)
{
    return GetCodePageFromCharset(charSet);
}

bool pv_setext(wchar_t *path, std::size_t size, const wchar_t *ext)
{
    if (!path || !ext || size == 0)
        return false;
    const std::size_t length = wcsnlen(path, size);
    if (length == size)
        return false; // no terminator within the buffer
    std::size_t start = length;
    // Looks backwards for the last dot and stops at a separator, so a dot in a folder name is not
    // taken for an extension: "a.b/c" with "ttf" becomes "a.b/c.ttf".
    for (std::size_t i = length; i > 0; --i) {
        const wchar_t ch = path[i - 1];
        if (ch == L'/' || ch == L'\\')
            break;
        if (ch == L'.') {
            start = i - 1;
            break;
        }
    }
    std::wstring tail;
    // An empty ext leaves the tail empty, which removes the old extension. The dot may be given or
    // left out: "ttf" and ".ttf" do the same.
    if (*ext) {
        if (ext[0] != L'.')
            tail += L'.';
        tail += ext;
    }
    // Tested before anything is written, so path is unchanged on failure. "a.dwg" with "ttf" keeps
    // 1 character, adds 4 and needs a size of at least 6.
    if (start + tail.size() >= size)
        return false;
    std::wmemcpy(path + start, tail.c_str(), tail.size());
    path[start + tail.size()] = L'\0';
    return true;
}

// ---- Text-style record ----

CTextStyleTableInfo::CTextStyleTableInfo()
    : database(s_pServices ? s_pServices->workingDatabase() : nullptr)
{}

CTextStyleTableInfo::~CTextStyleTableInfo() = default;
