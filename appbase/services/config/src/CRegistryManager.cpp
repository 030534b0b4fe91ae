// Export of registry-style key trees to the registry text format, and the primitives that read it.
#include "CRegistryManager.h"

#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvRxRegistry.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

// Win32 answers of the enumerations and the access rights the manager asks for.
constexpr LONG kRegistryNoMoreItems = 259;
constexpr LONG kRegistryInvalidHandle = 6;
constexpr DWORD kRegistryQueryValues = 0x1;
constexpr DWORD kRegistryEnumerateSubKeys = 0x8;
// Contains both rights above, 0x1 and 0x8, so a key opened with it can be queried and enumerated.
constexpr DWORD kRegistryRead = 0x20019;
// The size of a key name buffer in characters, terminator included.
constexpr DWORD kRegistryKeyNameChars = 1024;
// Larger value names or data than these are not read: the key counts as unreadable.
constexpr DWORD kRegistryMaxNameChars = 1u << 16;
constexpr DWORD kRegistryMaxDataBytes = 1u << 26;
// Bytes of a binary data text on one line.
constexpr int kRegistryBytesPerLine = 21;

// The entries are matched to the fields of PvRegistryCallTable by position, so their order must
// follow that struct.
const PvRegistryCallTable kRegistryRxCalls = {RegOpenKeyEx, RegQueryInfoKey, RegEnumValue,
                                              RegEnumKey,   RegCloseKey,     RegSetValueEx};
// The methods below reach the registry through this pointer, so exchanging the table redirects
// them together.
const PvRegistryCallTable *g_registryCalls = &kRegistryRxCalls;

// The handle is kept as an integer, so the table can be constant static data; registryHandle
// converts it on use.
struct RegistryRootName
{
    const wchar_t *name;
    std::uintptr_t handle;
};

const RegistryRootName kRegistryRootNames[] = {
        {L"HKEY_CLASSES_ROOT", 0x80000000u},     {L"HKEY_CURRENT_USER", 0x80000001u},
        {L"HKEY_LOCAL_MACHINE", 0x80000002u},    {L"HKEY_USERS", 0x80000003u},
        {L"HKEY_PERFORMANCE_DATA", 0x80000004u}, {L"HKEY_CURRENT_CONFIG", 0x80000005u},
        {L"HKEY_DYN_DATA", 0x80000006u},
};

HKEY registryHandle(std::uintptr_t value)
{
    return reinterpret_cast<HKEY>(value);
}

// The text as UTF-8; characters outside Unicode become U+FFFD.
void registryWrite(std::FILE *file, const CStdStr<wchar_t> &text)
{
    const std::string bytes = pvWideToUtf8(std::wstring(text.c_str(), text.size()));
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
}

void registryWrite(std::FILE *file, const wchar_t *text)
{
    registryWrite(file, CStdStr<wchar_t>(text));
}

const wchar_t kRegistryHexDigits[] = L"0123456789abcdef";

// The high half of the byte comes first: 0xAF is appended as "af".
void registryAppendHexByte(CStdStr<wchar_t> &text, BYTE value)
{
    text += kRegistryHexDigits[value >> 4];
    text += kRegistryHexDigits[value & 0xF];
}

// `count` bytes as a little-endian number in 2 x count lower-case digits.
void registryAppendLittleEndian(CStdStr<wchar_t> &text, const BYTE *bytes, DWORD byteCount,
                                DWORD count)
{
    // Runs from the highest byte down, and bytes the data lacks count as 0: the two bytes 01 02
    // with a count of 4 give "00000201". Testing before the decrement ends the loop at 0 without
    // wrapping the unsigned index.
    for (DWORD i = count; i-- > 0;)
        registryAppendHexByte(text, bytes && i < byteCount ? bytes[i] : 0);
}

// Lower-case digits of a text read most significant first into `count` little-endian bytes.
void registryLittleEndianFromText(const CStdStr<wchar_t> &text, BYTE *out, int count,
                                  CRegistryManager &manager)
{
    // Sixteen hex digits fit into 64 bits, so count may be at most 8.
    std::uint64_t value = 0;
    // Digits beyond two per byte are ignored, and a shorter text is read as the number it shows,
    // so "a" and "0000000a" both give 10.
    const int digits = text.GetLength() < count * 2 ? text.GetLength() : count * 2;
    // With L'0' as the high digit, ConvertToDecimal answers the value of the single digit text[i].
    for (int i = 0; i < digits; ++i)
        value = value * 16 + static_cast<std::uint64_t>(manager.ConvertToDecimal(L'0', text[i]));
    // The lowest byte is written first: 10 in four bytes becomes 0a 00 00 00.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

} // namespace

// Returns the table used before, so a caller can put it back later; null selects the default
// table. Only the pointer is kept, so the given table must outlive its use.
const PvRegistryCallTable *pvSetRegistryCalls(const PvRegistryCallTable *calls)
{
    const PvRegistryCallTable *before = g_registryCalls;
    g_registryCalls = calls ? calls : &kRegistryRxCalls;
    return before;
}

CRegistryManager::~CRegistryManager() = default;

// The name must match exactly, including case. An unknown one is not an error: it selects the
// handle listed for HKEY_CURRENT_USER.
HKEY CRegistryManager::RootKeyFromName(const CStdStr<wchar_t> &rootName)
{
    for (const RegistryRootName &root : kRegistryRootNames)
        if (rootName.Compare(root.name) == 0)
            return registryHandle(root.handle);
    return registryHandle(0x80000001u);
}

// Writes the header, then the key's own values, then its subkeys. The file is opened before the
// registry is read, so a key that cannot be opened still leaves a file holding just the header.
int CRegistryManager::ExportKey(const CStdStr<wchar_t> &rootName, const CStdStr<wchar_t> &subKey,
                                const CStdStr<wchar_t> &fileName)
{
    const HKEY root = RootKeyFromName(rootName);
    const std::string path = pvWideToUtf8(std::wstring(fileName.c_str(), fileName.size()));
    // An empty path counts as a failure to open. Binary mode keeps each "\n" as a single byte.
    std::FILE *file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    if (!file)
        return RTERROR;

    // The path shown in the section headings starts with the root's name, whereas the registry
    // calls take the root as a handle and subKey without it.
    CStdStr<wchar_t> shownPath = rootName;
    if (!subKey.IsEmpty()) {
        shownPath += L'\\';
        shownPath += subKey;
    }
    // The platform version query answers 0 here, which asks for the newer header.
    registryWrite(file, static_cast<LONG>(GetVersion()) < 0
                                ? L"REGEDIT4\n"
                                : L"Windows Registry Editor Version 5.00\n");

    int result = EnumerateValues(root, subKey, file, shownPath);
    if (result != RTNORM) {
        AfxMessageBox(L"CRegistryManager::EnumerateValues() failed!", 0);
    } else {
        // EnumerateKey writes only what lies below the key, so the key's own section has to come
        // from the call before it.
        result = EnumerateKey(root, subKey, file, shownPath);
        if (result != RTNORM)
            AfxMessageBox(L"CRegistryManager::EnumerateKey() failed!", 0);
    }
    // Reached after success and failure alike, so the file is closed on either way.
    std::fclose(file);
    return result;
}

int CRegistryManager::ImportKey(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &)
{
    return 0;
}

int CRegistryManager::RecurseCopyKey(HKEY, const CStdStr<wchar_t> &, const CStdStr<wchar_t> &)
{
    return RTERROR;
}

void CRegistryManager::ShellExportRegister(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &) {}

void CRegistryManager::ShellImportRegister(const CStdStr<wchar_t> &) {}

// Writes one section: the heading with shownPath and a line for each value. It returns RTNORM only
// when the enumeration reached its end; after a failure the lines already written stay in the
// file.
int CRegistryManager::EnumerateValues(HKEY root, const CStdStr<wchar_t> &subKey, std::FILE *file,
                                      const CStdStr<wchar_t> &shownPath)
{
    const PvRegistryCallTable &calls = *g_registryCalls;
    HKEY key = nullptr;
    if (calls.openKeyEx(root, subKey.c_str(), 0, kRegistryQueryValues, &key) != 0)
        return RTERROR;
    DWORD longestName = 1;
    DWORD longestData = 1;
    // Asks for the longest value name and the largest data, so one pair of buffers serves the
    // whole walk. The limits are checked before anything is allocated.
    if (calls.queryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           &longestName, &longestData, nullptr, nullptr)
                != 0
        || longestName >= kRegistryMaxNameChars || longestData >= kRegistryMaxDataBytes) {
        calls.closeKey(key);
        return RTERROR;
    }

    // The heading is written only once the key is open and its sizes are accepted, so a key that
    // fails before this leaves no empty section.
    registryWrite(file, L"\n[");
    registryWrite(file, shownPath);
    registryWrite(file, L"]\n");

    // The query gives the name length without the terminator, so one more character is needed.
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(longestData + 1);
    for (DWORD index = 0;; ++index) {
        // Clearing both buffers keeps remains of a longer previous value from showing up in this
        // one.
        std::fill(name.begin(), name.end(), L'\0');
        std::fill(data.begin(), data.end(), BYTE(0));
        // The call takes the buffer sizes in these variables and overwrites them with the lengths
        // it found, so they must be set to the full size again for each value.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LONG answer = calls.enumValue(key, index, name.data(), &nameLength, nullptr, &type,
                                            data.data(), &dataLength);
        if (answer == kRegistryNoMoreItems) {
            calls.closeKey(key);
            return RTNORM;
        }
        // Any other failure would answer the same at every index: the walk stops there.
        if (answer != 0) {
            calls.closeKey(key);
            return RTERROR;
        }
        // Guarantees an end for the name, which is read below as a terminated text.
        name.back() = L'\0';
        // Keeps the formatting within the buffer even if a larger length was reported.
        if (dataLength > data.size())
            dataLength = static_cast<DWORD>(data.size());

        CStdStr<wchar_t> line;
        // A value without a name is the key's default value and is written as "@". The blanks
        // around "=" are part of the marks that IsValueLine and ParseValueLine look for.
        if (name[0]) {
            line += L'"';
            line += name.data();
            line += L"\" = ";
        } else {
            line += L"@ = ";
        }
        CStdStr<wchar_t> dataText;
        // The formatted data already ends with a line feed, so none is added to the line.
        FormatDataWithDataType(type, data.data(), dataLength, dataText);
        line += dataText;
        registryWrite(file, line);
    }
}

// Walks depth first: each child's section is followed by those of its own subkeys before the next
// sibling. The result speaks for this level only, that is, for opening the key and listing its
// children.
int CRegistryManager::EnumerateKey(HKEY root, const CStdStr<wchar_t> &subKey, std::FILE *file,
                                   const CStdStr<wchar_t> &shownPath)
{
    const PvRegistryCallTable &calls = *g_registryCalls;
    HKEY key = nullptr;
    if (calls.openKeyEx(root, subKey.c_str(), 0, kRegistryEnumerateSubKeys, &key) != 0)
        return RTERROR;
    int result = RTNORM;
    std::vector<wchar_t> name(kRegistryKeyNameChars);
    for (DWORD index = 0;; ++index) {
        std::fill(name.begin(), name.end(), L'\0');
        const LONG answer = calls.enumKey(key, index, name.data(), kRegistryKeyNameChars);
        // Both answers end the walk as a success; any other failure gives RTERROR.
        if (answer == kRegistryInvalidHandle || answer == kRegistryNoMoreItems)
            break;
        if (answer != 0) {
            result = RTERROR;
            break;
        }
        name.back() = L'\0';
        // The children of a root key are named by their own name alone.
        CStdStr<wchar_t> childKey = subKey;
        if (!childKey.IsEmpty())
            childKey += L'\\';
        childKey += name.data();
        CStdStr<wchar_t> childShown = shownPath;
        childShown += L'\\';
        childShown += name.data();
        // The child's answer is dropped on purpose of the walk: an unreadable child does not stop
        // the export of its siblings.
        EnumerateValues(root, childKey, file, childShown);
        // Descends only where there is at least one subkey.
        if (IsSubKey(root, childKey))
            EnumerateKey(root, childKey, file, childShown);
    }
    // The key stays open while its children are walked, so one handle is held for each level of
    // depth.
    calls.closeKey(key);
    return result;
}

// Replaces text with the written form of the data, closing line feed included. The types 1, 3, 4
// and 11 have forms of their own; others are written as bytes under their type number.
void CRegistryManager::FormatDataWithDataType(DWORD type, const BYTE *bytes, DWORD byteCount,
                                              CStdStr<wchar_t> &text)
{
    text.Empty();
    // Missing data is treated as empty, so a type 4 value without bytes still gives
    // "dword:00000000".
    if (!bytes)
        byteCount = 0;
    switch (type) {
    case 1: {
        // Only whole characters count; odd bytes at the end are dropped.
        const DWORD count = byteCount / sizeof(wchar_t);
        std::vector<wchar_t> chars(count);
        // Copying avoids reading characters through a byte pointer that may not be aligned for
        // them.
        if (count)
            std::memcpy(chars.data(), bytes, count * sizeof(wchar_t));
        text += L'"';
        // Stops at the first terminator, which stored text usually includes in its length.
        for (DWORD i = 0; i < count && chars[i]; ++i) {
            // Backslashes are doubled, so C:\a is written as "C:\\a"; ParseValueLine makes them
            // single again.
            if (chars[i] == L'\\')
                text += L'\\';
            text += chars[i];
        }
        text += L"\"\n";
        return;
    }
    case 4:
        text += L"dword:";
        // The stored bytes 0a 00 00 00 come out as 0000000a, the most significant digit first.
        registryAppendLittleEndian(text, bytes, byteCount, 4);
        text += L'\n';
        return;
    case 11:
        text += L"qword:";
        registryAppendLittleEndian(text, bytes, byteCount, 8);
        text += L'\n';
        return;
    case 3:
        text += L"hex:";
        break;
    default:
        // The types of no text form of their own show their number, as the list types do.
        text.AppendFormat(L"hex(%u):", static_cast<unsigned>(type));
        break;
    }
    for (DWORD i = 0; i < byteCount; ++i) {
        // The separator goes before each byte but the first, so none trails at the end. Before the
        // bytes 21, 42 and so on the line is also continued with a backslash: 43 bytes take three
        // lines of 21, 21 and 1.
        if (i > 0)
            text += (i % kRegistryBytesPerLine == 0) ? L",\\\n" : L",";
        registryAppendHexByte(text, bytes[i]);
    }
    text += L'\n';
}

// True only if the key can be opened for reading, so an existing key that refuses this access
// answers false too.
bool CRegistryManager::IsExist(HKEY root, const CStdStr<wchar_t> &path)
{
    const PvRegistryCallTable &calls = *g_registryCalls;
    HKEY key = nullptr;
    if (calls.openKeyEx(root, path.c_str(), 0, kRegistryRead, &key) != 0)
        return false;
    calls.closeKey(key);
    return true;
}

// Tells whether the key at path has a subkey of its own, not whether it is one. A key that cannot
// be opened answers false.
bool CRegistryManager::IsSubKey(HKEY root, const CStdStr<wchar_t> &path)
{
    const PvRegistryCallTable &calls = *g_registryCalls;
    HKEY key = nullptr;
    if (calls.openKeyEx(root, path.c_str(), 0, kRegistryRead, &key) != 0)
        return false;
    calls.closeKey(key);
    key = nullptr;
    if (calls.openKeyEx(root, path.c_str(), 0, kRegistryRead, &key) != 0)
        return false;
    std::vector<wchar_t> name(kRegistryKeyNameChars, L'\0');
    // Index 0 is enough: if there is no first subkey, there is none at all.
    const bool found = calls.enumKey(key, 0, name.data(), kRegistryKeyNameChars) == 0;
    calls.closeKey(key);
    return found;
}

void CRegistryManager::OnSystemError(const CStdStr<wchar_t> &) {}

bool CRegistryManager::IsKeyLine(const CStdStr<wchar_t> &line)
{
    // Six characters for "[HKEY_" and one for the closing bracket make the minimum of 7. The
    // length is tested first, so the last character exists when it is read.
    return line.GetLength() >= 7 && line.Left(6).Compare(L"[HKEY_") == 0
           && line[line.size() - 1] == L']';
}

// The mark is the closing quote of a name followed by blank, equals sign and blank, as
// EnumerateValues writes it. Lines without those blanks do not count.
bool CRegistryManager::IsValueLine(const CStdStr<wchar_t> &line)
{
    return line.Find(L"\" = ") >= 0;
}

// Puts prefix in place of everything up to and including position: "abc\def" with position 3 and
// prefix "X\" gives "X\def". Position -1 puts the prefix before the whole text.
CStdStr<wchar_t> CRegistryManager::Replace(const CStdStr<wchar_t> &text, int position,
                                           const CStdStr<wchar_t> &prefix)
{
    // A position that would leave nothing after it, or one below -1, returns the text unchanged.
    if (position < -1 || position + 1 >= text.GetLength())
        return text;
    CStdStr<wchar_t> out = prefix;
    out += text.Mid(position + 1);
    return out;
}

// Splits a line into type name, value name and data text. It answers true even when no mark is
// found; then typeName keeps its former content and the two other texts are empty.
bool CRegistryManager::ParseValueLine(const CStdStr<wchar_t> &line, CStdStr<wchar_t> &typeName,
                                      CStdStr<wchar_t> &valueName, CStdStr<wchar_t> &dataText)
{
    struct Marker
    {
        const wchar_t *text;
        const wchar_t *type;
    };

    static const Marker markers[] = {{L"\" = \"", L"REG_SZ"},
                                     {L"\" = dword:", L"REG_DWORD"},
                                     {L"\" = qword:", L"REG_QWORD"},
                                     {L"\" = hex:", L"REG_BINARY"}};
    valueName.Empty();
    dataText.Empty();
    // The marks are tried in table order, so the first entry found anywhere in the line decides
    // the type, not the leftmost one.
    for (std::size_t m = 0; m < sizeof markers / sizeof markers[0]; ++m) {
        const int at = line.Find(markers[m].text);
        if (at < 0)
            continue;
        typeName = markers[m].type;
        // Here at is the index of the name's closing quote, and the opening one is at 0. For
        // "Size" = dword:0000000a it is 5, so the name is the 4 characters from index 1.
        valueName = at > 1 ? line.Mid(1, at - 1) : CStdStr<wchar_t>();
        // In the same example the mark has 10 characters, so the data starts at 15 and reads
        // 0000000a.
        const int start = at + static_cast<int>(std::wcslen(markers[m].text));
        // Entry 0 is the text type, the only one whose data needs unquoting; the digits of the
        // others are passed on as they stand.
        if (m != 0) {
            dataText = line.Mid(start);
            return true;
        }
        // A text: without its closing double quote, and with each doubled backslash single.
        const int count = line.GetLength() - start - 1;
        const CStdStr<wchar_t> quoted = count > 0 ? line.Mid(start, count) : CStdStr<wchar_t>();
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            dataText += quoted[i];
            // The first backslash of a pair has just been appended, so skipping the second leaves
            // one. A single backslash is kept.
            if (quoted[i] == L'\\' && i + 1 < quoted.size() && quoted[i + 1] == L'\\')
                ++i;
        }
        return true;
    }
    return true;
}

// Case does not matter here. A name that is not in the table counts as text, type 1.
DWORD CRegistryManager::TypeFromString(const CStdStr<wchar_t> &typeName)
{
    static const struct
    {
        const wchar_t *name;
        DWORD type;
    } names[] = {{L"REG_BINARY", 3},
                 {L"REG_DWORD", 4},
                 {L"REG_SZ", 1},
                 {L"REG_EXPAND_SZ", 2},
                 {L"REG_MULTI_SZ", 7},
                 {L"REG_QWORD", 11},
                 {L"REG_RESOURCE_LIST", 8},
                 {L"REG_RESOURCE_REQUIREMENTS_LIST", 10}};

    for (const auto &entry : names)
        if (typeName.CompareNoCase(entry.name) == 0)
            return entry.type;
    return 1;
}

// Turns the data text into the bytes to store. The array is new and the caller frees it with
// delete[]; null with a count of 0 means there is nothing to store.
void CRegistryManager::ConvertFromString(const CStdStr<wchar_t> &dataText, DWORD type, BYTE *&bytes,
                                         DWORD &byteCount)
{
    bytes = nullptr;
    byteCount = 0;
    const std::size_t length = dataText.size();
    switch (type) {
    case 1:
    case 2:
    case 6: {
        std::vector<wchar_t> chars(dataText.c_str(), dataText.c_str() + length);
        // The terminator is part of the stored data, so even an empty text gives a value with
        // bytes.
        chars.push_back(L'\0');
        byteCount = static_cast<DWORD>(chars.size() * sizeof(wchar_t));
        bytes = new BYTE[byteCount];
        std::memcpy(bytes, chars.data(), byteCount);
        return;
    }
    case 3:
    case 8:
    case 10:
        // One zero byte stands for empty data, because CreateValue refuses a count of 0.
        if (length == 0) {
            bytes = new BYTE[1]{0};
            byteCount = 1;
            return;
        }
        if (length < 2)
            return;
        // Each byte takes two digits and a comma, and the last one has no comma: "0a,ff" has 5
        // characters, and (5 + 1) / 3 gives 2 bytes. A lone digit at the end is dropped.
        byteCount = static_cast<DWORD>((length + 1) / 3);
        if (byteCount == 0)
            return;
        bytes = new BYTE[byteCount];
        // The digits of byte i start at 3 * i, which steps over the commas without checking them.
        for (DWORD i = 0; i < byteCount; ++i)
            bytes[i] = static_cast<BYTE>(ConvertToDecimal(dataText[3 * i], dataText[3 * i + 1]));
        return;
    case 4:
        byteCount = 4;
        bytes = new BYTE[4];
        registryLittleEndianFromText(dataText, bytes, 4, *this);
        return;
    case 11:
        byteCount = 8;
        bytes = new BYTE[8];
        registryLittleEndianFromText(dataText, bytes, 8, *this);
        return;
    case 7: {
        std::vector<wchar_t> chars;
        // Each line of the text becomes one string of the list: a line feed turns into a
        // terminator and carriage returns are dropped.
        for (std::size_t i = 0; i < length; ++i) {
            if (dataText[i] == L'\r')
                continue;
            chars.push_back(dataText[i] == L'\n' ? L'\0' : dataText[i]);
        }
        const std::size_t written = chars.size();
        if (length == 0) {
            chars.push_back(L'\0');
            byteCount = 4;
        } else {
            chars.push_back(L'\0');
            chars.push_back(L'\0');
            // The 8 bytes are the last string's terminator and the list's own, at four bytes per
            // wchar_t. "a", CR, LF, "b" leaves 3 characters, so 3 * 4 + 8 = 20 bytes are stored.
            byteCount = static_cast<DWORD>(written * sizeof(wchar_t) + 8);
        }
        bytes = new BYTE[byteCount];
        std::memcpy(bytes, chars.data(), byteCount);
        return;
    }
    default:
        return;
    }
}

// Writes the value directly into the key given as root, without opening a subkey. True only if the
// registry call accepted it.
bool CRegistryManager::CreateValue(HKEY root, const CStdStr<wchar_t> &typeName,
                                   const CStdStr<wchar_t> &valueName,
                                   const CStdStr<wchar_t> &dataText)
{
    BYTE *bytes = nullptr;
    DWORD count = 0;
    const DWORD type = TypeFromString(typeName);
    ConvertFromString(dataText, type, bytes, count);
    // A type without a conversion, or a binary text of a single character, ends here with nothing
    // written.
    if (!bytes || count == 0) {
        delete[] bytes;
        return false;
    }
    const LONG answer = g_registryCalls->setValueEx(root, valueName.c_str(), 0, type, bytes, count);
    // The bytes are freed only after the call has read them, and whatever it answered.
    delete[] bytes;
    return answer == 0;
}

// Joins two hex digits of either case into one byte value: L'0' and L'a' give 10, L'f' and L'f'
// give 255. A character that is no hex digit counts as 0 and is not reported.
int CRegistryManager::ConvertToDecimal(wchar_t high, wchar_t low)
{
    const auto digit = [](wchar_t c) {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        return 0;
    };
    return 16 * digit(high) + digit(low);
}
