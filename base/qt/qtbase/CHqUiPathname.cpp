// Path names of the user-interface layer.

#include "CHqUiPathname.h"

#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvPathNameText.h"
#include "PvWin32Types.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <locale>

namespace {

// Longest path text the layer hands to the system; unique names are kept within it.
const int kMaxPathText = 1023;
const int kUniqueDigits = 5;
const int kUniqueTries = 200;
const DWORD kShareRead = 0x1;
const DWORD kSequentialScan = 0x8000080;

// Takes the pointer by reference and nulls it, so releasing twice does nothing the second time;
// Empty followed by the destructor depends on that.
void ReleaseCStrPtr(CStdStr<wchar_t> *&s)
{
    delete s;
    s = nullptr;
}

CStdStr<wchar_t> *copyOf(const CStdStr<wchar_t> *s)
{
    return s ? new CStdStr<wchar_t>(*s) : nullptr;
}

bool equalNoCase(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return PvPathNameText::equalNoCase(a.c_str(), a.size(), b.c_str(), b.size());
}

bool endsWith(const CStdStr<wchar_t> &s, wchar_t ch)
{
    return !s.empty() && s[s.size() - 1] == ch;
}

// Category of a text from its first two characters; `fallback` when it is neither drive,
// network nor rooted.
path_category GetPathCatType(const CStdStr<wchar_t> &text, wchar_t sep, path_category fallback)
{
    // Short texts are padded with kEOS so that neither index runs past the end. With '/' as
    // separator, "C:x" is a drive, "//h" network, "/x" rooted, and "a/b" gets the fallback.
    const wchar_t c0 = text.empty() ? kEOS : text[0];
    const wchar_t c1 = text.size() < 2 ? kEOS : text[1];
    if (c0 != sep && c1 == kColon && PvPathNameText::isDriveLetter(c0))
        return PC_DRIVE;
    if (c0 == sep)
        return c1 == sep ? PC_UNC : PC_ROOTED;
    return fallback;
}

// Upper-cases the drive letter of a drive text.
void upperPathFirstChar(CStdStr<wchar_t> &text)
{
    if (text.size() >= 2 && text[1] == kColon && PvPathNameText::isDriveLetter(text[0]))
        text.SetAt(0, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[0]))));
}

// Whether the last component of `text` asks for a pattern rather than a name.
bool IsPathType(const CStdStr<wchar_t> &text, wchar_t sep)
{
    int start = text.ReverseFind(sep);
    if (start < 0)
        start = text.ReverseFind(kColon);
    const CStdStr<wchar_t> last = text.Mid(start + 1);
    return last.Find(kAsterisk) >= 0 || last.Find(kQuestionmark) >= 0;
}

// Start of the extension's period in `text`, or -1 when its last component has none.
int extensionPeriod(const CStdStr<wchar_t> &text, int componentStart)
{
    // In "dir.d/file" the last period is at 3 but the component starts at 6, so it belongs to the
    // folder and does not count.
    const int period = text.ReverseFind(kPeriod);
    return period >= componentStart ? period : -1;
}

int volumeNameLength(const CHqUiVolumeDescriptor *volume)
{
    if (!volume || !volume->GetLocalName())
        return 0;
    return volume->GetLocalName()->GetLength();
}

} // namespace

// ---- Construction and copying -------------------------------------------------------------------

CHqUiPathname::CHqUiPathname()
    : m_type(PT_EMPTY),
      m_volume(nullptr),
      m_path(nullptr),
      m_prefix(nullptr),
      m_category(PC_RELATIVE),
      m_separator(kSlash),
      m_qualified(0)
{}

// Default-constructs first: AssignCopy begins with Empty, which deletes the two strings and so
// needs them to be null, not uninitialised.
CHqUiPathname::CHqUiPathname(const CHqUiPathname &other) : CHqUiPathname()
{
    CHqUiPathname::AssignCopy(other);
}

CHqUiPathname &CHqUiPathname::operator=(const CHqUiPathname &other)
{
    if (this != &other)
        AssignCopy(other);
    return *this;
}

// The object owns its path and prefix but not the volume, which copies share by pointer.
CHqUiPathname::~CHqUiPathname()
{
    ReleaseCStrPtr(m_path);
    ReleaseCStrPtr(m_prefix);
}

void CHqUiPathname::AssignCopy(const CHqUiPathname &src)
{
    if (this == &src)
        return;
    Empty();
    m_type = src.m_type;
    m_volume = src.m_volume;
    m_path = copyOf(src.m_path);
    m_prefix = copyOf(src.m_prefix);
    m_category = src.m_category;
    m_separator = src.m_separator;
    m_qualified = src.m_qualified;
}

// Category, separator and the qualified flag keep their values, so only the type and the null
// pointers mark an object as empty.
void CHqUiPathname::Empty()
{
    m_type = PT_EMPTY;
    m_volume = nullptr;
    ReleaseCStrPtr(m_path);
    ReleaseCStrPtr(m_prefix);
}

bool CHqUiPathname::ParseAndOSFind(const wchar_t *)
{
    return true;
}

// ---- Parsing ------------------------------------------------------------------------------------

int CHqUiPathname::Parse(const wchar_t *text, bool flag)
{
    if (!text)
        return kPathBadArg;
    CHqUiPathname current;
    wchar_t buffer[1024] = {};
    // If the directory cannot be had, `current` stays empty: a rooted or drive text can still be
    // parsed, while a relative one is refused for want of a base.
    if (GetCurrentDirectoryW(1024, buffer) != 0) {
        buffer[1023] = kEOS;
        if (current.ParseRelative(buffer, nullptr, flag) != kPathOk)
            return kPathNoSeparator;
        (void)current.AppendSlash();
    }
    return ParseRelative(text, &current, flag);
}

// Turns text into type, volume, category, prefix and path. A null text leaves the object as it
// was; every later refusal leaves it empty, since those checks run after Empty.
int CHqUiPathname::ParseRelative(const wchar_t *text, const CHqUiPathname *base, bool)
{
    if (!text)
        return kPathBadArg;
    // The base, or the text itself, may belong to this very object: keep what is needed of
    // them before emptying.
    CStdStr<wchar_t> work(text);
    const bool callerColon = std::wcschr(text, kColon) != nullptr;
    const bool baseUsable = base && base->hasUsablePath();
    CStdStr<wchar_t> baseFull;
    CHqUiVolumeDescriptor *baseVolume = nullptr;
    if (baseUsable) {
        (void)base->GetFullPath(baseFull);
        baseVolume = base->m_volume;
    }
    Empty();

    Unquote(work);
    if (!work.empty())
        work.Trim();
    int colons = 0;
    for (wchar_t ch : work)
        colons += ch == kColon;
    if (colons >= 2 || work.empty())
        return kPathBadArg;
    // From here on only m_separator needs looking for. Empty did not reset it, so a reused object
    // keeps the separator it had.
    work.Replace(kBackslash, m_separator);

    path_category category = GetPathCatType(work, m_separator, PC_RELATIVE);
    // Upper-cased before the volume lookup, which compares names exactly: "c:/x" has to ask for
    // "C:".
    if (category == PC_DRIVE)
        work.SetAt(0, static_cast<wchar_t>(std::towupper(static_cast<wint_t>(work[0]))));
    // A single colon is allowed only after a drive letter: "C:x" passes, "a/b:c" does not.
    if (category != PC_DRIVE && colons > 0)
        return kPathBadArg;
    if (category == PC_RELATIVE && !baseUsable)
        return kPathBadArg;
    if (category == PC_UNC)
        return kPathBadArg; // network names are not supported

    // A relative path takes over the base's volume, a drive path looks up its first two
    // characters, and a rooted path has none. A drive without a descriptor is no error: the volume
    // stays null.
    CHqUiVolumeDescriptor *volume = nullptr;
    if (category == PC_RELATIVE)
        volume = baseVolume;
    else if (category == PC_DRIVE)
        volume = FindVolumeDescriptor(work.Left(2));
    if (volume)
        volume->VolCase(work);

    // The prefix differs by kind: relative paths hold the base's full text, rooted ones an empty
    // string and drive paths null.
    if (category == PC_RELATIVE && !baseFull.empty())
        m_prefix = new CStdStr<wchar_t>(baseFull);
    else if (category == PC_ROOTED)
        m_prefix = new CStdStr<wchar_t>();

    m_volume = volume;
    m_category = category;
    m_path = new CStdStr<wchar_t>(work);
    lookUp();
    // 1 for "sub/a.txt", "/a.txt" or "C:a.txt", 0 for a bare "a.txt". The colon is taken from the
    // caller's text, the separator from the converted one.
    m_qualified = (work.Find(m_separator) >= 0 || callerColon) ? 1 : 0;
    return kPathOk;
}

// ---- Queries ------------------------------------------------------------------------------------

bool CHqUiPathname::hasUsablePath() const
{
    // Leans on the order of the enumeration. PT_EXISTS lies outside the range, so a path taken as
    // existing can be opened but not edited.
    return m_type >= PT_UNVERIFIED && m_type <= PT_DIRECTORY && m_path;
}

void CHqUiPathname::setPathText(const CStdStr<wchar_t> &text)
{
    if (m_path)
        *m_path = text;
    else
        m_path = new CStdStr<wchar_t>(text);
}

int CHqUiPathname::lastSeparator() const
{
    return m_path ? m_path->ReverseFind(m_separator) : -1;
}

// Index after the last separator, else after the last colon, else 0: 7 for "C:/dir/f", 2 for
// "C:f", 0 for "f". For "dir/" it equals the length, 4, so the last component is empty.
int CHqUiPathname::lastComponentStart() const
{
    if (!m_path)
        return 0;
    int index = m_path->ReverseFind(m_separator);
    if (index < 0)
        index = m_path->ReverseFind(kColon);
    return index + 1;
}

bool CHqUiPathname::GetFullPath(CStdStr<wchar_t> &out) const
{
    if (m_type == PT_EMPTY)
        return false;
    const CStdStr<wchar_t> path = m_path ? *m_path : CStdStr<wchar_t>();
    // Of the paths ParseRelative builds, only relative ones carry a non-empty prefix: "/home/u"
    // and "a.txt" give "/home/u/a.txt". A path outside the type range, such as PT_EXISTS, is given
    // back as it stands.
    const bool joined = m_type >= PT_UNVERIFIED && m_type <= PT_DIRECTORY && m_category != PC_ROOTED
                        && m_prefix && !m_prefix->empty();
    if (!joined) {
        out = path;
        return true;
    }
    CStdStr<wchar_t> full(*m_prefix);
    if (!endsWith(full, m_separator))
        full += m_separator;
    full += path;
    out = full;
    return true;
}

// The buffer's size is not known here: it must hold the whole path and its terminator. For an
// empty object it receives an empty string and the result is false.
bool CHqUiPathname::GetFullPath(wchar_t *buf) const
{
    if (!buf)
        return false;
    CStdStr<wchar_t> full;
    const bool result = GetFullPath(full);
    std::wmemcpy(buf, full.c_str(), full.size() + 1);
    return result;
}

bool CHqUiPathname::GetFullPath(wchar_t *buf, int size) const
{
    if (!buf || size < 1)
        return false;
    buf[0] = kEOS;
    CStdStr<wchar_t> full;
    const bool result = GetFullPath(full);
    // The terminator needs a place as well: with size 4, "abc" fits and "abcd" is refused, leaving
    // the empty string written above.
    if (full.size() >= static_cast<std::size_t>(size))
        return false;
    std::wmemcpy(buf, full.c_str(), full.size() + 1);
    return result;
}

void CHqUiPathname::GetFullUNCPath(CStdStr<wchar_t> &) const {}

const wchar_t *CHqUiPathname::GetPathString() const
{
    return m_path ? m_path->c_str() : nullptr;
}

wchar_t CHqUiPathname::GetSeparator() const
{
    return m_separator;
}

// Keeps the extension, whereas GetFilename drops it: for "dir/a.tar.gz" this gives "a.tar.gz",
// GetFilename "a.tar" and GetExtension "gz". `out` is left alone when there is no path.
void CHqUiPathname::GetBasename(CStdStr<wchar_t> &out) const
{
    if (m_type == PT_EMPTY || !m_path)
        return;
    out = m_path->Mid(lastComponentStart());
}

void CHqUiPathname::GetFilename(CStdStr<wchar_t> &out) const
{
    if (!m_path
        || !(m_type == PT_UNVERIFIED || m_type == PT_FILE || m_type == PT_DIRECTORY
             || m_type == PT_EXISTS))
        return;
    CStdStr<wchar_t> last = m_path->Mid(lastComponentStart());
    if (last.empty())
        return;
    const int period = last.ReverseFind(kPeriod);
    out = period >= 0 ? last.Left(period) : last;
}

void CHqUiPathname::GetExtension(CStdStr<wchar_t> &out) const
{
    if (!m_path)
        return;
    const int period = extensionPeriod(*m_path, lastComponentStart());
    if (period >= 0)
        out = m_path->Mid(period + 1);
}

void CHqUiPathname::GetParent(CHqUiPathname &parent) const
{
    if (!hasUsablePath())
        return;
    parent.AssignCopy(*this);
    parent.m_type = PT_DIRECTORY;
    // A closing separator would otherwise be found as the cut, and "C:/a/b/" would be its own
    // parent; this way the result is "C:/a/". At a root nothing is trimmed, so "/" stays "/".
    if (endsWith(*parent.m_path, m_separator))
        (void)parent.TrimSlash();
    CStdStr<wchar_t> &text = *parent.m_path;
    int cut = text.ReverseFind(m_separator);
    if (cut < 0)
        cut = text.ReverseFind(kColon);
    if (cut >= 0) {
        text = text.Left(cut + 1);
        return;
    }
    if (parent.m_prefix) {
        // A bare name below a prefix: the prefix is the folder.
        text = *parent.m_prefix;
        // Dropped because the text now holds the whole folder; if kept, it could be joined in
        // front a second time. The category is worked out again because the text has changed its
        // kind.
        ReleaseCStrPtr(parent.m_prefix);
        parent.m_category = GetPathCatType(text, m_separator, parent.m_category);
        return;
    }
    parent.Empty();
}

wchar_t CHqUiPathname::GetLastCharacter(const CStdStr<wchar_t> &s)
{
    return s.empty() ? kEOS : s[s.size() - 1];
}

int CHqUiPathname::GetFileSystem(CStdStr<wchar_t> &s) const
{
    if (s.empty())
        return kPathBadArg;
    if (!endsWith(s, m_separator))
        s += m_separator;
    return kPathOk;
}

void CHqUiPathname::GetDisplayName(CStdStr<wchar_t> &out, int maxLen) const
{
    out.Empty();
    if (!hasUsablePath())
        return;
    const CStdStr<wchar_t> &text = *m_path;
    // -1 asks for the full text; any other limit below 12 is raised to 12, so the lengths worked
    // out below stay positive.
    const int limit = maxLen < 12 ? 12 : maxLen;
    if (maxLen == -1 || text.GetLength() <= limit) {
        out = text;
        return;
    }

    const CStdStr<wchar_t> name = text.Mid(lastComponentStart());
    if (name.GetLength() > limit) {
        const int period = name.ReverseFind(kPeriod);
        CStdStr<wchar_t> ext = period >= 0 ? name.Mid(period + 1) : CStdStr<wchar_t>();
        // One character of the name, the '~' and the period need 3 places beside the extension, or
        // it is left out. At limit 12, "averylongfile.txt" gives 7 + 1 + 4 characters:
        // "averylo~.txt".
        if (!ext.empty() && limit < ext.GetLength() + 3)
            ext.Empty();
        out = name.Left(limit - 2 - ext.GetLength());
        out += L'~';
        if (!ext.empty()) {
            out += kPeriod;
            out += ext;
        }
        return;
    }

    CStdStr<wchar_t> head;
    int tail = 0;
    if (m_category == PC_ROOTED || m_category == PC_RELATIVE) {
        // The dots and one separator take 4 places; if the name does not fit beside them it is
        // shown alone.
        if (limit < name.GetLength() + 4) {
            out = name;
            return;
        }
        head = L"...";
    } else {
        const int volumeLength = volumeNameLength(m_volume);
        // The same sum with the volume's name kept in front and a backslash before the dots, hence
        // 5.
        if (limit < name.GetLength() + volumeLength + 5) {
            out = name;
            return;
        }
        head = text.Left(volumeLength) + L"\\...";
        tail = volumeLength;
    }
    // Drops whole folders from the front until the rest fits. At limit 12, "/usr/local/bin/ls" has
    // 17 characters: 3 + 17 is too long, 3 + 13 from index 4 too, 3 + 7 from index 10 fits, giving
    // ".../bin/ls".
    while (head.GetLength() + text.GetLength() - tail > limit) {
        const int next = text.Find(m_separator, tail + 1);
        if (next < 0)
            break;
        tail = next;
    }
    out = head + text.Mid(tail);
}

// Looks the path up afresh on each call and keeps the outcome in m_type, except for PT_EXISTS,
// which is believed without a look.
bool CHqUiPathname::Exists()
{
    switch (m_type) {
    case PT_UNVERIFIED:
    case PT_FILE:
    case PT_DIRECTORY:
        lookUp();
        return m_type != PT_UNVERIFIED;
    case PT_EXISTS:
        return true;
    default:
        return false;
    }
}

void CHqUiPathname::GetAttributes(const CStdStr<wchar_t> *path, const CStdStr<wchar_t> *prefix,
                                  path_type *type) const
{
    if (!type)
        return;
    *type = PT_UNVERIFIED;
    const CStdStr<wchar_t> text = path ? *path : CStdStr<wchar_t>();
    if (IsPathType(text, m_separator)) {
        *type = PT_WILDCARD;
        return;
    }
    const CStdStr<wchar_t> query = prefix ? *prefix + m_separator + text : text;
    const DWORD attributes = GetFileAttributes(query.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        *type = PT_UNVERIFIED;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        *type = PT_DIRECTORY;
    else
        *type = PT_FILE;
}

bool CHqUiPathname::PathMatch(const CHqUiPathname *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Volumes are compared by address, which works because paths share descriptors by pointer
    // instead of copying them. Paths on different volumes never match.
    if (m_volume != other->m_volume)
        return false;
    CStdStr<wchar_t> full;
    if (!other->GetFullPath(full))
        return false;
    return PathMatch(full.c_str());
}

bool CHqUiPathname::PathMatch(const wchar_t *text) const
{
    if (!text)
        return false;
    CStdStr<wchar_t> mine;
    if (!GetFullPath(mine))
        return false;
    CStdStr<wchar_t> theirs(text);
    upperPathFirstChar(theirs);
    const bool mineEnds = endsWith(mine, m_separator);
    const bool theirsEnds = endsWith(theirs, m_separator);
    if (mineEnds && !theirsEnds)
        theirs += m_separator;
    else if (theirsEnds && !mineEnds)
        mine += m_separator;
    return equalNoCase(mine, theirs);
}

bool CHqUiPathname::VerifyExtension(const wchar_t *list) const
{
    CStdStr<wchar_t> ext;
    GetExtension(ext);
    const CStdStr<wchar_t> entries(list);
    if (ext.empty() || entries.empty())
        return ext.empty() && entries.empty();
    int start = 0;
    // For "txt;doc" the rounds compare 0-3 and 4-7, and start = 8 ends the loop. With `<=` a
    // closing semicolon yields one more, empty entry, which cannot match because `ext` is not
    // empty here.
    while (start <= entries.GetLength()) {
        int end = entries.Find(L';', start);
        if (end < 0)
            end = entries.GetLength();
        if (equalNoCase(entries.Mid(start, end - start), ext))
            return true;
        start = end + 1;
    }
    return false;
}

void CHqUiPathname::GetFirstExtInList(const wchar_t *list, CStdStr<wchar_t> &out) const
{
    const CStdStr<wchar_t> entries(list);
    const int end = entries.Find(L';');
    out = end >= 0 ? entries.Left(end) : entries;
}

// ---- Editing ------------------------------------------------------------------------------------

int CHqUiPathname::AppendSlash()
{
    if (!hasUsablePath())
        return kPathNoPath;
    const wchar_t last = GetLastCharacter(*m_path);
    // After a bare drive "C:" a separator would turn the drive's current folder into its root, so
    // none is added; an empty path stays empty too.
    if (last == kEOS || last == kColon || last == m_separator)
        return kPathOk;
    *m_path += m_separator;
    return kPathOk;
}

int CHqUiPathname::TrimSlash()
{
    if (!hasUsablePath())
        return kPathNoPath;
    CStdStr<wchar_t> &text = *m_path;
    if (!endsWith(text, m_separator))
        return kPathOk;
    if (m_category > PC_RELATIVE)
        return kPathNoSeparator;
    // The separator of "C:/" or "/" is the root itself; without it the path would mean something
    // else.
    if ((m_category == PC_DRIVE && text.GetLength() == 3)
        || (m_category == PC_ROOTED && text.GetLength() == 1)
        || (m_category == PC_UNC && text.GetLength() - 1 <= volumeNameLength(m_volume)))
        return kPathAtRoot;
    text = text.Left(text.GetLength() - 1);
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

// Cuts the last component but keeps the separator before it: "/a/b.txt" becomes "/a/". A path that
// already ends in a separator is left alone, so repeated calls do not climb further.
int CHqUiPathname::Trim()
{
    if (!hasUsablePath())
        return kPathNoPath;
    CStdStr<wchar_t> &text = *m_path;
    if (endsWith(text, m_separator))
        return kPathOk;
    int cut = text.ReverseFind(m_separator);
    switch (m_category) {
    case PC_DRIVE:
        if (cut < 0)
            cut = text.Find(kColon);
        if (cut < 0)
            return kPathNoSeparator;
        break;
    case PC_UNC:
        if (cut < 0)
            return kPathNoSeparator;
        if (cut < volumeNameLength(m_volume))
            return kPathAtRoot;
        break;
    case PC_ROOTED:
        if (cut < 0)
            return kPathNoSeparator;
        break;
    case PC_RELATIVE:
        // A bare name has no folder to fall back to. GetUniqueName relies on this result and on
        // the text being unchanged.
        if (cut < 0)
            return kPathAtRoot;
        break;
    default:
        return kPathNoSeparator;
    }
    text = text.Left(cut + 1);
    if (m_category == PC_DRIVE && cut == 1 && text[1] == kColon)
        text += m_separator;
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

// Unlike Trim it takes the separator away too, so repeated calls climb: "/a/b" becomes "/a", then
// "/".
int CHqUiPathname::TrimComponent()
{
    if (!hasUsablePath())
        return kPathNoPath;
    CStdStr<wchar_t> &text = *m_path;
    if (endsWith(text, m_separator)) {
        // Only the trailing separator goes; a root keeps its own.
        if ((m_category == PC_ROOTED && text.GetLength() == 1)
            || (m_category == PC_DRIVE && text.GetLength() == 3))
            return kPathAtRoot;
        text = text.Left(text.GetLength() - 1);
        m_type = PT_UNVERIFIED;
        return kPathOk;
    }
    const int cut = text.ReverseFind(m_separator);
    switch (m_category) {
    case PC_DRIVE:
        if (cut < 0) {
            const int colon = text.Find(kColon);
            text = text.Left(colon + 1);
        } else {
            text = text.Left(cut);
        }
        break;
    case PC_UNC:
        if (cut < 0)
            return kPathNoSeparator;
        if (cut < volumeNameLength(m_volume))
            return kPathAtRoot;
        text = text.Left(cut);
        break;
    case PC_ROOTED:
        if (cut < 0)
            return kPathNoSeparator;
        text = text.Left(cut == 0 ? 1 : cut);
        break;
    case PC_RELATIVE:
        if (cut < 0)
            return kPathAtRoot;
        text = text.Left(cut);
        break;
    default:
        return kPathNoSeparator;
    }
    // Both "C:x" and "C:/x" have been cut to "C:" and become "C:/".
    if (m_category == PC_DRIVE && text.GetLength() == 2)
        text += m_separator;
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

// Adds the text as it is, with no separator; AppendComponent puts one in between. A null text
// changes nothing but still resets the type.
int CHqUiPathname::Append(const wchar_t *text)
{
    if (!hasUsablePath())
        return kPathNoPath;
    if (text) {
        const CStdStr<wchar_t> copy(text); // `text` may point into m_path
        *m_path += copy;
    }
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

int CHqUiPathname::AppendComponent(const wchar_t *text)
{
    if (!hasUsablePath())
        return kPathNoPath;
    const CStdStr<wchar_t> copy(text);
    if (!endsWith(*m_path, m_separator))
        *m_path += m_separator;
    *m_path += copy;
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

int CHqUiPathname::ReplaceExtensionAlways(const wchar_t *ext)
{
    if (!hasUsablePath())
        return kPathNoPath;
    if (!ext)
        return kPathBadArg;
    const CStdStr<wchar_t> newExt(ext);
    RemoveExtensionAlways();
    // The period is optional here: "bak" and ".bak" both turn "a.txt" into "a.bak". An empty text
    // only removes the old extension.
    if (!newExt.empty()) {
        if (newExt[0] != kPeriod)
            *m_path += kPeriod;
        *m_path += newExt;
    }
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

int CHqUiPathname::ReplaceExtensionIfNoMatch(const wchar_t *list)
{
    if (VerifyExtension(list))
        return kPathOk;
    CStdStr<wchar_t> first;
    GetFirstExtInList(list, first);
    return ReplaceExtensionAlways(first.c_str());
}

int CHqUiPathname::AddExtensionAlways(const wchar_t *ext)
{
    if (!ext)
        return kPathBadArg;
    if (!hasUsablePath())
        return kPathNoPath;
    const CStdStr<wchar_t> newExt(ext);
    // A period is always put in, unlike in ReplaceExtensionAlways, so `ext` is given without one.
    // The old extension stays: "a.txt" and "bak" give "a.txt.bak".
    if (!newExt.empty()) {
        *m_path += kPeriod;
        *m_path += newExt;
    }
    m_type = PT_UNVERIFIED;
    return kPathOk;
}

int CHqUiPathname::AddExtensionIfNoMatch(const wchar_t *list)
{
    if (VerifyExtension(list))
        return kPathOk;
    CStdStr<wchar_t> first;
    GetFirstExtInList(list, first);
    return AddExtensionAlways(first.c_str());
}

void CHqUiPathname::RemoveExtensionIfMatch(const wchar_t *list)
{
    if (VerifyExtension(list))
        RemoveExtensionAlways();
}

void CHqUiPathname::RemoveExtensionAlways()
{
    if (!hasUsablePath())
        return;
    const int period = extensionPeriod(*m_path, lastComponentStart());
    if (period >= 0)
        *m_path = m_path->Left(period);
    m_type = PT_UNVERIFIED;
}

void CHqUiPathname::RemoveSpaces()
{
    if (!m_path || m_path->empty() || *m_path == L"." || *m_path == L"..")
        return;
    // Trims only the part between folder and period: "dir/ my file .txt" becomes "dir/my
    // file.txt". Inner blanks and blanks in the extension stay.
    const int start = lastComponentStart();
    const CStdStr<wchar_t> folder = m_path->Left(start);
    const CStdStr<wchar_t> name = m_path->Mid(start);
    const int period = name.ReverseFind(kPeriod);
    CStdStr<wchar_t> base = period >= 0 ? name.Left(period) : name;
    const CStdStr<wchar_t> ext = period >= 0 ? name.Mid(period) : CStdStr<wchar_t>();
    base.Trim();
    *m_path = folder + base + ext;
}

namespace {

// Converts a copy of the last component, extension included, and puts it back behind the unchanged
// folder: "Dir/Read.TXT" in lower case is "Dir/read.txt". The result flag can be ignored because a
// failed conversion restores the text.
template <typename Convert> void convertBase(CStdStr<wchar_t> *path, int start, Convert convert)
{
    if (!path)
        return;
    CStdStr<wchar_t> base = path->Mid(start);
    if (base.empty())
        return;
    (void)convert(base);
    *path = path->Left(start) + base;
}

} // namespace

void CHqUiPathname::BaseToLower()
{
    if (m_type == PT_EMPTY)
        return;
    convertBase(m_path, lastComponentStart(), &PvErrorEat::strMakeLower);
}

void CHqUiPathname::BaseToUpper()
{
    if (m_type == PT_EMPTY)
        return;
    convertBase(m_path, lastComponentStart(), &PvErrorEat::strMakeUpper);
}

bool CHqUiPathname::Rename(const wchar_t *newName)
{
    if (!hasUsablePath() || !newName)
        return false;
    // The Win32-style layer has no working directory to switch to, so both names are made full:
    // a relative new name lives in the same folder the relative path is taken from.
    CStdStr<wchar_t> from;
    (void)GetFullPath(from);
    CStdStr<wchar_t> to(newName);
    const bool relative = !to.empty() && to[0] != m_separator && to[0] != kBackslash;
    // Joined to the prefix, not to the folder in the path's own text: with prefix "/home/u" and
    // path "sub/a.txt", the new name "b.txt" means "/home/u/b.txt".
    if (relative && m_category != PC_ROOTED && m_prefix && !m_prefix->empty()) {
        CStdStr<wchar_t> folder(*m_prefix);
        if (!endsWith(folder, m_separator))
            folder += m_separator;
        to = folder + to;
    }
    // On failure the object still names the old file. On success it takes the new name as given,
    // not the full one, so that GetFullPath can join the prefix again.
    if (_wrename(from.c_str(), to.c_str()) != 0)
        return false;
    *m_path = CStdStr<wchar_t>(newName);
    return true;
}

bool CHqUiPathname::Remove()
{
    return false;
}

bool CHqUiPathname::OpenReadOnly(void *&handle)
{
    // Set first, so every failure leaves INVALID_HANDLE_VALUE, not null, in `handle`. PT_EXISTS is
    // let through here although hasUsablePath refuses it. An opened handle belongs to the caller.
    handle = INVALID_HANDLE_VALUE;
    if (m_type < PT_UNVERIFIED || m_type > PT_EXISTS)
        return false;
    CStdStr<wchar_t> full;
    (void)GetFullPath(full);
    handle = CreateFile(full.c_str(), GENERIC_READ, kShareRead, nullptr, OPEN_EXISTING,
                        kSequentialScan, nullptr);
    return handle != INVALID_HANDLE_VALUE;
}

bool CHqUiPathname::OpenWriteOnly(void *&handle)
{
    handle = INVALID_HANDLE_VALUE;
    if (m_type < PT_UNVERIFIED || m_type > PT_EXISTS)
        return false;
    CStdStr<wchar_t> full;
    (void)GetFullPath(full);
    handle = CreateFile(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kSequentialScan,
                        nullptr);
    return handle != INVALID_HANDLE_VALUE;
}

bool CHqUiPathname::Open(FILE **file, const wchar_t *mode)
{
    if (!file)
        return false;
    *file = nullptr;
    if (!mode || m_type < PT_UNVERIFIED || m_type > PT_EXISTS)
        return false;
    CStdStr<wchar_t> full;
    (void)GetFullPath(full);
    return _wfopen_s(file, full.c_str(), mode) == 0 && *file;
}

bool CHqUiPathname::GetUniqueName(CHqUiPathname &out, bool alwaysNew) const
{
    if (m_type == PT_EMPTY)
        return false;
    out.AssignCopy(*this);
    if (!alwaysNew) {
        switch (out.m_type) {
        case PT_UNVERIFIED:
        case PT_FILE:
        case PT_DIRECTORY:
            out.lookUp();
            if (out.m_type == PT_UNVERIFIED)
                return true; // the name itself is free
            break;
        case PT_EXISTS:
            break;
        default:
            return true;
        }
    }

    CStdStr<wchar_t> name;
    GetFilename(name);
    if (name.empty())
        name = L"pvTmp";
    CStdStr<wchar_t> ext;
    GetExtension(ext);
    // A bare relative name has no folder in its text: its folder is the prefix, so the text
    // starts afresh rather than keeping the old name in front of the new one.
    if (out.Trim() == kPathAtRoot && out.m_category == PC_RELATIVE && out.m_path) {
        out.m_path->Empty();
        out.m_type = PT_UNVERIFIED;
    }
    if (!out.m_path) {
        out.Empty();
        return false;
    }

    // Room for name, digits, period and extension: 7 is one name character, 5 digits and the
    // period. With "/tmp/" and "txt" it is 1018 - 3 = 1015, so the name may have 1009 characters
    // and the whole path 5 + 1009 + 5 + 1 + 3 = 1023.
    int room = kMaxPathText - out.m_path->GetLength();
    if (room > 1019)
        room = 1019;
    room -= ext.GetLength();
    if (room < 7) {
        out.Empty();
        return false;
    }
    if (name.GetLength() > room - 6)
        name = name.Left(room - 6);
    // Index of the first digit, taken before the tail is added. For "/tmp/" and "log" it is 8, and
    // the zeros of "log00000.txt" hold the place.
    const int digits = out.m_path->GetLength() + name.GetLength();
    CStdStr<wchar_t> tail = name + CStdStr<wchar_t>(kUniqueDigits, kZero);
    if (!ext.empty())
        tail += kPeriod + ext;
    if (out.Append(tail.c_str()) != kPathOk) {
        // A path taken as existing cannot be edited: there are no digits to write over.
        out.Empty();
        return false;
    }

    for (int attempt = 0; attempt < kUniqueTries; ++attempt) {
        wchar_t number[kUniqueDigits + 1];
        // Below 100000, so it never needs more than five digits and the buffer always suffices; 42
        // becomes "00042".
        std::swprintf(number, kUniqueDigits + 1, L"%0*d", kUniqueDigits, std::rand() % 100000);
        for (int i = 0; i < kUniqueDigits; ++i)
            out.m_path->SetAt(digits + i, number[i]);
        switch (out.m_type) {
        case PT_UNVERIFIED:
        case PT_FILE:
        case PT_DIRECTORY:
            out.lookUp();
            if (out.m_type == PT_UNVERIFIED)
                return true;
            break;
        case PT_EXISTS:
            break;
        default:
            return true;
        }
    }
    out.Empty();
    return false;
}

// `dst` needs n + 1 places: with n = 3, "abcd" is copied as "abc" and the terminator goes to
// dst[3]. A null source gives an empty text.
void CHqUiPathname::lstrncpy_x(wchar_t *dst, const wchar_t *src, int n) const
{
    if (!dst)
        return;
    int i = 0;
    for (; src && i < n && src[i] != kEOS; ++i)
        dst[i] = src[i];
    dst[i] = kEOS;
}

void CHqUiPathname::Unquote(CStdStr<wchar_t> &text)
{
    CStdStr<wchar_t> trimmed(text);
    trimmed.Trim();
    if (trimmed.GetLength() >= 2 && trimmed[0] == kDoubleQuote
        && trimmed[trimmed.size() - 1] == kDoubleQuote)
        text = trimmed.Mid(1, trimmed.GetLength() - 2);
}

void CHqUiPathname::StripSpaces(CStdStr<wchar_t> &text)
{
    if (!text.empty())
        text.Trim();
}

// ---- Volumes ------------------------------------------------------------------------------------

CHqUiVolumeDescriptor *CHqUiPathname::FindVolumeDescriptor(const CStdStr<wchar_t> &name) const
{
    if (name.empty())
        return nullptr;
    for (CHqUiVolumeDescriptor *descriptor : volumeList) {
        const CStdStr<wchar_t> *local = descriptor ? descriptor->GetLocalName() : nullptr;
        if (local && *local == name)
            return descriptor;
    }
    return NewVolDescriptor(name);
}

CHqUiVolumeDescriptor *CHqUiPathname::NewVolDescriptor(const CStdStr<wchar_t> &) const
{
    return nullptr;
}

// ---- Helpers ------------------------------------------------------------------------------------

namespace {

// Returns true on failure, not on success, and then leaves the old text in place. The conversion
// follows the global C++ locale at the time of the call.
template <bool Upper> bool convertCase(CStdStr<wchar_t> &s)
{
    const CStdStr<wchar_t> old(s);
    try {
        std::wstring text = s.toStdWString();
        const auto &facet = std::use_facet<std::ctype<wchar_t>>(std::locale());
        if (Upper)
            facet.toupper(&text[0], &text[0] + text.size());
        else
            facet.tolower(&text[0], &text[0] + text.size());
        s = text;
        return false;
    } catch (...) {
        s = old;
        return true;
    }
}

} // namespace

bool PvErrorEat::strMakeUpper(CStdStr<wchar_t> &s)
{
    return convertCase<true>(s);
}

bool PvErrorEat::strMakeLower(CStdStr<wchar_t> &s)
{
    return convertCase<false>(s);
}

// Brings the separators into one form inside `text` itself and picks out three characters, kEOS
// standing for a missing one. "C:\x" gives first 'C', second ':' and last 'x'; for a single
// character first and last are equal.
void GetWorkString(CStdStr<wchar_t> *text, wchar_t sep, wchar_t &last, wchar_t &first,
                   wchar_t &second)
{
    last = first = second = kEOS;
    if (!text)
        return;
    text->Replace(kBackslash, sep);
    if (text->empty())
        return;
    first = (*text)[0];
    last = (*text)[text->size() - 1];
    if (text->size() >= 2)
        second = (*text)[1];
}
