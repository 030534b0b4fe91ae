// Colour names, resource texts, environment, plug-in path, string helpers and the file lister.

#include "OrelManagerUtil.h"

#include "KtString.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvSysvarValue.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "OrelEnvironmentPath.h"
#include "TgString.h"
#include "TgStringFunctions.h"

namespace {

/// One colour of the name table: the fixed name and the resource texts that also name it.
struct OrelColorName
{
    // Number handed out when the entry matches: 0 for BYBLOCK, 1 to 7 for the plain colours, 256
    // for BYLAYER.
    int index;
    const wchar_t *fixedName;

    // Read in order up to the first null defaultText, so unused slots have to come last.
    struct Resource
    {
        unsigned int id;
        const wchar_t *defaultText;
    } resources[3];
};

const OrelColorName kOrelColorNames[] = {
        {0, L"BYBLOCK", {{20203, L"byb"}, {20204, L"BYBlock"}, {0, nullptr}}},
        {1, L"RED", {{20205, L"red"}, {20206, L"r"}, {0, nullptr}}},
        {2, L"YELLOW", {{20207, L"yel"}, {20208, L"Yellow"}, {20209, L"y"}}},
        {3, L"GREEN", {{20210, L"gre"}, {20211, L"Green"}, {20212, L"g"}}},
        {4, L"CYAN", {{20213, L"cya"}, {20214, L"Cyan"}, {20215, L"c"}}},
        {5, L"BLUE", {{20216, L"blu"}, {20217, L"Blue"}, {20218, L"b"}}},
        {6, L"MAGENTA", {{20219, L"mag"}, {20220, L"Magenta"}, {20221, L"m"}}},
        {7, L"WHITE", {{20222, L"whi"}, {20223, L"White"}, {20224, L"w"}}},
        {256, L"BYLAYER", {{20225, L"byl"}, {20226, L"BYLayer"}, {0, nullptr}}},
};

/// The Windows-style environment has no size query; 32767 characters is its largest value.
constexpr DWORD kOrelPathCapacity = 32767;

// The call returns the length without the terminator when the value fits, 0 when it fails, and the
// size needed when the buffer is too small. Both latter cases end as an empty string, so callers
// see no difference between an unreadable PATH and an empty one.
std::wstring orelReadWindowsPath()
{
    std::wstring buffer(kOrelPathCapacity, L'\0');
    const DWORD length = GetEnvironmentVariable(L"PATH", &buffer[0], kOrelPathCapacity);
    buffer.resize(length < kOrelPathCapacity ? length : 0);
    return buffer;
}

/// Without a buffer, the characters text needs with its terminator; else copies at most
/// size - 1 characters of text into buffer and terminates them, the number copied (0 for a
/// size below 1, with nothing written).
int orelCopyBounded(const wchar_t *text, wchar_t *buffer, int size)
{
    const std::size_t length = std::wcslen(text);
    if (!buffer)
        return int(length) + 1;
    if (size <= 0)
        return 0;
    const std::size_t room = std::size_t(size - 1);
    // With size 4 and the text "hello", room is 3: "hel" and the terminator are written and 3 is
    // returned, the cut length rather than the full one.
    const std::size_t copied = length < room ? length : room;
    std::wmemcpy(buffer, text, copied);
    buffer[copied] = L'\0';
    return int(copied);
}

bool orelEndsWithSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'));
}

// Walks the folder depth first and appends to files, which is not cleared. A subfolder's hits come
// at the place its name takes in the case-blind name order, and the returned count includes them.
// A folder that does not exist counts as 0, not as an error.
int orelSearchFolder(const QString &folder, const QStringList &patterns,
                     std::vector<TgString> &files)
{
    const QString prefix = orelEndsWithSeparator(folder) ? folder : folder + QLatin1Char('\\');
    // The texts handed back keep the backslashes; the system only understands "/".
    QString native = prefix;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(native);
    if (!dir.exists())
        return 0;
    int count = 0;
    const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                              QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // Folders are not compared with the patterns; they are entered instead, unless they are
        // links.
        if (entry.isDir()) {
            // A link back to a folder above would never end.
            if (!entry.isSymLink())
                count += orelSearchFolder(prefix + name, patterns, files);
            continue;
        }
        // The first pattern that fits ends the loop, so a file matching both "*.shx" and "a*" is
        // listed and counted once.
        for (const QString &pattern : patterns) {
            if (!QDir::match(pattern, name))
                continue;
            files.push_back(TgString((prefix + name).toStdWString().c_str()));
            ++count;
            break;
        }
    }
    return count;
}

} // namespace

// Tries each colour's fixed name first and then its resource texts, loading every text by its id
// with the table's text as default. The first match wins; null or unknown text gives -1.
int standardColorIndex(const wchar_t *text)
{
    if (!text)
        return -1;
    for (const OrelColorName &color : kOrelColorNames) {
        if (Tg_stricmp(text, color.fixedName) == 0)
            return color.index;
        for (const OrelColorName::Resource &resource : color.resources) {
            if (!resource.defaultText)
                break;
            OrelString name;
            name.loadString(resource.id, resource.defaultText);
            if (Tg_stricmp(text, name.WChar_str()) == 0)
                return color.index;
        }
    }
    return -1;
}

// Names go before numbers, and anything that is no colour number falls back to 7: "red" gives 1,
// "12abc" gives 12 because reading stops at the first non-digit, and "300" gives 7. Null and empty
// text also give 7.
int UdColor2Number(const wchar_t *text)
{
    if (!text || !*text)
        return 7;
    const int named = standardColorIndex(text);
    if (named >= 0)
        return named;
    // The leading integer in the low 16 bits, unsigned: "-5" becomes 65531 and so 7.
    const auto number = static_cast<unsigned short>(std::wcstol(text, nullptr, 10));
    return number <= 256 ? int(number) : 7;
}

OrelString orelManagerResourceString(unsigned int id, const wchar_t *defaultText)
{
    OrelString text;
    text.loadString(id, defaultText);
    return text;
}

// Returns the number of characters copied, or with a null buffer the size needed including the
// terminator, so "abc" asks for 4. RTERROR means no name or no such variable. A usable buffer is
// emptied first, so it holds a terminated text even on failure.
int OrelGetEnvironment(const wchar_t *name, wchar_t *buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = L'\0';
    if (!name || !*name)
        return RTERROR;
    // These three names are looked up in MORVASEARCHPATH first. If that gives no text, control
    // falls through to the environment variable of the same name.
    if (Tg_stricmp(name, L"ACAD") == 0 || Tg_stricmp(name, L"OREL") == 0
        || Tg_stricmp(name, L"MORVA") == 0) {
        resbuf value{};
        if (tavoGetRegVarValue(L"MORVASEARCHPATH", &value) && value.restype == RTSTR
            && value.resval.rstring) {
            // Copied before value goes to ktutRelRbItemContent, because the text is reached
            // through value.
            const int result = orelCopyBounded(value.resval.rstring, buffer, size);
            (void)ktutRelRbItemContent(value);
            return result;
        }
        (void)ktutRelRbItemContent(value);
    }
    wchar_t *found = _wgetenv(name);
    if (!found)
        return RTERROR;
    const int result = orelCopyBounded(found, buffer, size);
    // The text from _wgetenv is owned here and is freed after the copy, so found must not be used
    // below.
    std::free(found);
    return result;
}

int OrelSetEnvironment(const wchar_t *name, const wchar_t *value)
{
    // The assignment is split at its first "=", so a name holding one would set another variable:
    // "A=B" with value "c" would become A with the value "B=c".
    if (!name || !*name || std::wcschr(name, L'='))
        return RTERROR;
    std::wstring assignment(name);
    assignment += L'=';
    assignment += value ? value : L"";
    return _wputenv(assignment.c_str()) == 0 ? RTNORM : RTERROR;
}

int OrelGetRegistryValue(const wchar_t *, wchar_t *)
{
    return RTERROR;
}

int OrelSetRegistryValue(const wchar_t *, const wchar_t *)
{
    return RTERROR;
}

// "A" and "A;" both give "A;B" for folder "B". An empty path gives ";B", and a null folder still
// leaves the closing ";".
std::wstring orelJoinPathFolder(const std::wstring &path, const wchar_t *folder)
{
    std::wstring joined = path;
    if (joined.empty() || joined.back() != L';')
        joined += L';';
    if (folder)
        joined += folder;
    return joined;
}

std::wstring orelRemovePathFolder(const std::wstring &path, const wchar_t *folder)
{
    std::wstring result = path;
    if (!folder || !*folder)
        return result;
    const std::size_t length = std::wcslen(folder);
    // Each search resumes where the last piece was cut out. The comparison is by plain characters
    // and leaves the separators alone: "A;B;C" without "B" is "A;;C".
    for (std::size_t at = result.find(folder); at != std::wstring::npos;
         at = result.find(folder, at))
        result.erase(at, length);
    return result;
}

void SetPathForVRXApps(const wchar_t *folder)
{
    const std::wstring path = orelJoinPathFolder(orelReadWindowsPath(), folder);
    (void)SetEnvironmentVariableW(L"PATH", path.c_str());
}

void DelPathForVRXApps(const wchar_t *folder)
{
    const std::wstring path = orelRemovePathFolder(orelReadWindowsPath(), folder);
    (void)SetEnvironmentVariableW(L"PATH", path.c_str());
}

KtString ktStringExMid(const KtString &text, int start)
{
    const int length = text.length();
    // A negative start counts as 0 and one at or past the end gives an empty string, so substr
    // gets a start inside the text.
    if (start < 0)
        start = 0;
    if (start >= length)
        return KtString();
    return text.substr(start, -1);
}

void ktStringExMakeUpper(KtString &text)
{
    // Works on a copy, one wide character at a time, so the length stays the same. The mapping
    // follows the current C locale.
    std::wstring upper(text.kwszPtr());
    for (wchar_t &c : upper)
        c = wchar_t(std::towupper(wint_t(c)));
    text = upper.c_str();
}

int ktStringExFind(const KtString &text, const wchar_t *pattern, int start)
{
    if (!pattern)
        return -1;
    const int length = text.length();
    // An empty pattern is found at the end of the text, not at its start. This test has to precede
    // the one for empty text, which would return -1 instead of 0.
    if (!*pattern)
        return length;
    if (text.isEmpty())
        return -1;
    if (start < 0)
        start = 0;
    if (start >= length)
        return -1;
    const wchar_t *wide = text.kwszPtr();
    const wchar_t *hit = std::wcsstr(wide + start, pattern);
    // The position counts from the beginning of the text, not from start: "c" in "abcabc" from 3
    // is 5.
    return hit ? int(hit - wide) : -1;
}

int ktStringExSplitString(const wchar_t *text, const OrelString &separator,
                          std::vector<TgString> &pieces, bool keepEmpty)
{
    if (!text || !*text)
        return 0;
    return OrelString(text).splitString(separator.WChar_str(), pieces, keepEmpty);
}

int orelSearchAnyFiles(const wchar_t *folder, const wchar_t *patterns, std::vector<TgString> &files)
{
    if (!folder || !patterns || !*patterns)
        return 0;
    QStringList list;
    // The patterns lie one after another, each with its terminator, and an empty one ends the
    // list, as in "*.shx\0*.ttf\0" plus the closing terminator. A caller must supply that extra
    // terminator, or the loop reads past the text.
    for (const wchar_t *p = patterns; *p; p += std::wcslen(p) + 1)
        list.push_back(QString::fromWCharArray(p));
    return orelSearchFolder(QString::fromWCharArray(folder), list, files);
}

void orelGetWinFontDir(UdPathStringName &) {}
