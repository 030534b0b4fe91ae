// Image path names, the search of the application's paths, and the imaging services.

#include "KtDbImagePath.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cwctype>
#include <dirent.h>
#include <sys/stat.h>

#include "CHqUiPathname.h"

namespace {
// Turns image names into files that exist on this system and supplies simple imaging services.
// Names with drive letters, backslashes or server prefixes are rewritten by localPath, and
// existingPath then resolves them on disk, matching without regard to case where the exact
// spelling fails. searchForFile keeps only the file part of a name and passes it to
// searchMORVAPaths, which tries a list of extensions through a find-file function and accepts a
// regular file that the validator, if given, approves. URLs are handed to the host services, which
// name a local file for them.
void pathNewText(const CStdStr<wchar_t> &text, wchar_t *&out)
{
    // Cleared without freeing, so a string the caller already holds there must be released
    // beforehand.
    out = nullptr;
    (void)ktutNewString(text.c_str(), out);
}

bool pathEqualNoCase(const std::wstring &a, const std::wstring &b)
{
    // Characters are compared one to one, so names of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

bool pathStat(const std::wstring &path, struct stat &info)
{
    // An empty path counts as missing without asking the system.
    return !path.empty() && ::stat(pvWideToUtf8(path).c_str(), &info) == 0;
}

/// The entry of folder whose name equals name without regard to case; empty when none.
std::wstring pathMatchEntry(const std::wstring &folder, const std::wstring &name)
{
    // An empty folder means the current directory, because existingPath starts a relative name
    // with nothing built yet.
    DIR *dir = ::opendir(pvWideToUtf8(folder.empty() ? std::wstring(L".") : folder).c_str());
    if (!dir)
        return std::wstring();
    std::wstring found;
    while (dirent *entry = ::readdir(dir)) {
        const std::wstring candidate = pvUtf8ToWide(entry->d_name);
        // When several entries differ only in case, the first one the directory listing gives
        // wins.
        if (pathEqualNoCase(candidate, name)) {
            found = candidate;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

/// The find-file function of the host program: name, extension, buffer length, buffer; 0 when
/// found.
typedef int (*PathFindFileProc)(const wchar_t *name, const wchar_t *extension, int length,
                                wchar_t *buffer);

/// The host services' own search stands in for the host program's function, which this
/// platform's module layer cannot reach by its ordinal.
int pathHostFindFile(const wchar_t *name, const wchar_t *extension, int length, wchar_t *buffer)
{
    // Any nonzero result means not found, following the convention of PathFindFileProc.
    if (!s_pServices || !name || !buffer || length <= 0)
        return 1;
    std::wstring file = name;
    // The extension is appended as it stands, so the caller must include the dot.
    if (extension && *extension)
        file += extension;
    buffer[0] = L'\0';
    return s_pServices->findFile(buffer, length, file.c_str(), nullptr,
                                 KtDbHostApplicationServices::kEmbeddedImageFile)
                           == Tavo::eOk
                   ? 0
                   : 1;
}
} // namespace

// ---- Path names -----------------------------------------------------------------------------

void KtDbImagePath::basename(CHqUiPathname &path, wchar_t *&out)
{
    CStdStr<wchar_t> text;
    path.GetBasename(text);
    pathNewText(text, out);
}

void KtDbImagePath::filename(CHqUiPathname &path, wchar_t *&out)
{
    CStdStr<wchar_t> text;
    path.GetFilename(text);
    pathNewText(text, out);
}

void KtDbImagePath::extension(CHqUiPathname &path, wchar_t *&out)
{
    CStdStr<wchar_t> text;
    path.GetExtension(text);
    pathNewText(text, out);
}

void KtDbImagePath::fullUNCPath(CHqUiPathname &path, wchar_t *&out)
{
    CStdStr<wchar_t> text;
    path.GetFullUNCPath(text);
    pathNewText(text, out);
}

// The buffer must hold maxLength + 1 characters: with maxLength 10, up to ten are copied and the
// terminator may land at index 10. A null buffer or a negative length does nothing.
void KtDbImagePath::displayName(CHqUiPathname &path, wchar_t *&buffer, int maxLength)
{
    if (!buffer || maxLength < 0)
        return;
    CStdStr<wchar_t> text;
    path.GetDisplayName(text, maxLength);
    const std::wstring shown = text.toStdWString();
    const std::size_t count = std::min<std::size_t>(shown.size(), std::size_t(maxLength));
    shown.copy(buffer, count);
    buffer[count] = L'\0';
}

wchar_t KtDbImagePath::lastCharacter(const CStdStr<wchar_t> &text)
{
    // The empty case is tested first because size() - 1 would wrap around; a null character stands
    // for "no last character".
    return text.empty() ? L'\0' : text[text.size() - 1];
}

bool KtDbImagePath::IsDeviceName(const CStdStr<wchar_t> &)
{
    return false;
}

// Examples: "img\a.png" and "\a.png" are relative; "\\server\a.png", "C:\a.png" and "/home/a.png"
// are not. Empty text is not relative either.
bool KtDbImagePath::imageIsRelativePath(const CStdStr<wchar_t> &text)
{
    // 1. and 2.
    CStdStr<wchar_t> trimmed = text;
    trimmed.Trim();
    std::wstring copy = trimmed.toStdWString();
    // Quotes go only as a pair; the size test keeps a lone quote from being taken for both ends.
    if (copy.size() > 1 && copy.front() == L'"' && copy.back() == L'"')
        copy = copy.substr(1, copy.size() - 2);
    if (copy.empty())
        return false;
    // 3.
    if (std::count(copy.begin(), copy.end(), L':') > 1)
        return false;
    // 4. A leading "/" is this system's root and, unlike a path rooted on the current drive,
    // absolute.
    if (copy.front() == L'/')
        return false;
    // Must come after the test for a leading "/": otherwise "/home/a.png" would become
    // "\home\a.png" and count as relative.
    std::replace(copy.begin(), copy.end(), L'/', L'\\');
    // 5.
    const wchar_t first = copy[0];
    const wchar_t second = copy.size() > 1 ? copy[1] : L'\0';
    // One leading backslash is rooted on the current drive and so still relative; two name a
    // server.
    if (first == L'\\')
        return second != L'\\';
    if (std::iswalpha(static_cast<wint_t>(first)) && second == L':')
        return false;
    return true;
}

bool KtDbImagePath::buildUrlPath(CStdStr<wchar_t> &result, const wchar_t *relativeText,
                                 const CStdStr<wchar_t> &baseUrl)
{
    // 1. and 2.
    result.Empty();
    const int lastSlash = baseUrl.ReverseFind(L'/');
    if (lastSlash < 0)
        return false;
    // The page name and its slash are cut off; the joining slash is put back at the end.
    result = baseUrl.Left(lastSlash);
    CStdStr<wchar_t> relative = relativeText ? relativeText : L"";
    if (relative.size() >= 1 && relative[0] == L'\\'
        && (relative.size() < 2 || relative[1] != L'\\')) {
        // 3. Rooted on the server.
        const int server = baseUrl.Find(L"//");
        // The search starts two characters on, past the "//" itself, to find the slash that ends
        // the server name.
        const int end = server < 0 ? -1 : baseUrl.Find(L'/', server + 2);
        if (server < 0 || end < 0) {
            result.Empty();
            return false;
        }
        // The leading backslash is dropped from the relative part below, since the final join adds
        // its own slash.
        result = baseUrl.Left(end);
        relative = relative.Mid(1);
    } else {
        // 4.
        for (int step = relative.Find(L"..\\"); step >= 0; step = relative.Find(L"..\\")) {
            relative = relative.Mid(step + 3);
            // Each "..\" removes one more folder from the end of the base; running out of slashes
            // is a failure.
            const int up = result.ReverseFind(L'/');
            if (up < 0) {
                result.Empty();
                return false;
            }
            result = result.Left(up);
        }
    }
    // 5.
    relative.Replace(L'\\', L'/');
    result += L"/";
    result += relative;
    return true;
}

// Leaves folder untouched when the path is null or cannot be parsed. A plain file name succeeds
// with an empty folder.
bool KtDbImagePath::fnsplitCS(const wchar_t *path, CStdStr<wchar_t> &folder)
{
    CHqUiPathname parsed;
    if (!path || parsed.Parse(path) != 0)
        return false;
    folder.Empty();
    const std::wstring local = localPath(path);
    const std::size_t slash = local.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return true;
    CHqUiPathname parent;
    parsed.GetParent(parent);
    CStdStr<wchar_t> full;
    if (!parent.GetFullPath(full)) {
        // The text itself names the folder.
        folder = local.substr(0, slash + 1).c_str();
        // The cut keeps the slash, so "a/b.png" gives "a/", in the same form as the full path
        // below.
        return !folder.empty();
    }
    if (full.empty())
        return false;
    const wchar_t last = full[full.size() - 1];
    // Callers get a folder that ends in a separator and can append a file name directly.
    if (last != L'/' && last != L'\\')
        full += L"/";
    folder = full;
    return true;
}

// ---- URLs and remote files ------------------------------------------------------------------

bool KtDbImagePath::urlToLocal(const KtString &url, KtString &local)
{
    if (!s_pServices) {
        local = L"";
        return false;
    }
    wchar_t buffer[1024] = {0};
    const Tavo::ErrorStatus es = s_pServices->getRemoteFile(url.kwszPtr(), buffer, false);
    // Ended by hand so that the copy below finds a terminator even if the buffer was filled to its
    // end.
    buffer[1023] = L'\0';
    // Written whatever the status, so only the returned value tells whether the name can be used.
    local = buffer;
    return es == Tavo::eInetOk || es == Tavo::eInetInCache || es == Tavo::eInetValidURL;
}

// wasUrl is written only for a URL, so the caller must set it to false first. Without host
// services each path counts as local and is passed through unchanged.
bool KtDbImagePath::evalPath(const KtString &path, KtString &resolved, bool *wasUrl)
{
    if (s_pServices && s_pServices->isURL(path.kwszPtr())) {
        if (wasUrl)
            *wasUrl = true;
        return urlToLocal(path, resolved);
    }
    resolved = path;
    return true;
}

// isUrl is read as well as written. If neither rule below recognises a URL but the caller passed
// true, secondPath is still sent to the host services.
bool KtDbImagePath::urlImageToLocal(const KtString &path, const KtString &secondPath,
                                    KtString &local, bool &isUrl)
{
    const bool firstIsUrl = s_pServices && s_pServices->isURL(path.kwszPtr());
    const bool secondIsUrl = s_pServices && s_pServices->isURL(secondPath.kwszPtr());
    // The second path is used as a URL only when the first is empty; a first path that is a URL
    // wins.
    if ((path.isEmpty() && secondIsUrl) || firstIsUrl) {
        isUrl = true;
        return urlToLocal(firstIsUrl ? path : secondPath, local);
    }
    if (!isUrl)
        return false;
    return urlToLocal(secondPath, local);
}

// ---- Searching ------------------------------------------------------------------------------

wchar_t *KtDbImagePath::getImageFileExtensions(wchar_t *buffer)
{
    // The buffer must have room for kExtensionsLength characters.
    if (!buffer)
        return buffer;
    KtDbImagingServicesImp services;
    const std::wstring filter = services.readFilterString();
    // Each entry is "TYPE:ext,ext"; the extensions of all of them, joined by ";".
    std::wstring list;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find(L';', start);
        if (end == std::wstring::npos)
            end = filter.size();
        const std::wstring entry = filter.substr(start, end - start);
        start = end + 1;
        // "BMP:bmp;JPEG:jpg,jpeg" becomes "bmp;jpg;jpeg", the form that searchMORVAPaths splits;
        // an entry without a colon is left out.
        const std::size_t colon = entry.find(L':');
        if (colon == std::wstring::npos)
            continue;
        std::wstring extensions = entry.substr(colon + 1);
        for (wchar_t &c : extensions) {
            if (c == L',')
                c = L';';
        }
        if (!list.empty())
            list += L';';
        list += extensions;
    }
    // One place is kept for the terminator; a longer list is cut there, possibly inside an
    // extension.
    const std::size_t count = std::min<std::size_t>(list.size(), kExtensionsLength - 1);
    list.copy(buffer, count);
    buffer[count] = L'\0';
    return buffer;
}

Tavo::ErrorStatus KtDbImagePath::searchForFile(KtDbDatabase *, KtString &found, const wchar_t *name,
                                               const wchar_t *extensions,
                                               KtDbImagePathValidator validator)
{
    if (!name)
        return Tavo::eKeyNotFound;
    // Any folder is dropped: "C:\img\a.png" is searched for as "a.png".
    const std::wstring local = localPath(name);
    const std::size_t slash = local.find_last_of(L'/');
    const std::wstring file = slash == std::wstring::npos ? local : local.substr(slash + 1);
    return searchMORVAPaths(nullptr, found, file.c_str(), extensions, validator);
}

Tavo::ErrorStatus KtDbImagePath::searchProjectPaths(KtDbDatabase *, KtString &, const wchar_t *,
                                                    KtDbImagePathValidator)
{
    // Project paths are not searched, and the output text is left as it was.
    return Tavo::eKeyNotFound;
}

// A name containing a dot is tried only as it stands. Otherwise "plan" with the list "png;jpg" is
// tried as "plan.png", "plan.jpg" and last as plain "plan". The output is written only on success.
Tavo::ErrorStatus KtDbImagePath::searchMORVAPaths(KtDbDatabase *, KtString &found,
                                                  const wchar_t *name, const wchar_t *extensions,
                                                  KtDbImagePathValidator validator)
{
    if (!name || !*name)
        return Tavo::eKeyNotFound;
    // The host program's find-file function, by its ordinal; the module layer finds no entry
    // by ordinal, so the host services' search takes its place.
    auto findFile = reinterpret_cast<PathFindFileProc>(GetProcAddress(
            GetModuleHandle(nullptr), reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(2017))));
    if (!findFile)
        findFile = pathHostFindFile;
    auto tryName = [&](const std::wstring &extension) {
        wchar_t buffer[1024] = {0};
        if (findFile(name, extension.c_str(), 1024, buffer) != 0)
            return false;
        buffer[1023] = L'\0';
        // The name found may have other separators or letter case than the disk, so it is resolved
        // before it is tested.
        const std::wstring path = existingPath(buffer);
        struct stat info
        {};
        // Only regular files count, so a folder of the same name does not end the search.
        if (path.empty() || !pathStat(path, info) || !S_ISREG(info.st_mode))
            return false;
        if (validator && validator(path.c_str()) != Tavo::eOk)
            return false;
        found = path.c_str();
        return true;
    };
    if (std::wstring(name).find(L'.') != std::wstring::npos)
        return tryName(std::wstring()) ? Tavo::eOk : Tavo::eKeyNotFound;
    const std::wstring list = extensions ? extensions : L"";
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(L';', start);
        if (end == std::wstring::npos)
            end = list.size();
        const std::wstring extension = list.substr(start, end - start);
        start = end + 1;
        // Empty pieces, as in "png;;jpg", are skipped because they would ask for a name ending in
        // a bare dot.
        if (!extension.empty() && tryName(L"." + extension))
            return Tavo::eOk;
    }
    return tryName(std::wstring()) ? Tavo::eOk : Tavo::eKeyNotFound;
}

// ---- Names of this system -------------------------------------------------------------------

std::wstring KtDbImagePath::localPath(const std::wstring &name)
{
    // "C:\img\a.png" becomes "/img/a.png", and "\\server\share\a.png" becomes "/share/a.png".
    std::wstring path = name;
    for (wchar_t &c : path) {
        if (c == L'\\')
            c = L'/';
    }
    if (path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0])))
        path.erase(0, 2);
    else if (path.size() > 2 && path[0] == L'/' && path[1] == L'/') {
        const std::size_t next = path.find(L'/', 2);
        // A server name with nothing after it leaves an empty path.
        path = next == std::wstring::npos ? std::wstring() : path.substr(next);
    }
    return path;
}

// If the disk holds "/img/a.png", then "/Img/A.PNG" is built up as "/", "/img/" and "/img/a.png".
// The result is empty when some part has no match.
std::wstring KtDbImagePath::existingPath(const std::wstring &name)
{
    const std::wstring path = localPath(name);

    struct stat info
    {};

    if (pathStat(path, info))
        return path;
    std::wstring built = !path.empty() && path[0] == L'/' ? L"/" : L"";
    std::size_t start = built.size();
    while (start <= path.size()) {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring part = path.substr(start, end - start);
        start = end + 1;
        // Repeated and trailing slashes give empty parts, which are passed over.
        if (part.empty())
            continue;
        std::wstring next = built + part;
        // The exact spelling is preferred; the directory is read only when that fails.
        if (!pathStat(next, info)) {
            const std::wstring match = pathMatchEntry(built, part);
            if (match.empty())
                return std::wstring();
            next = built + match;
        }
        built = next;
        // The slash makes built the folder in which the next part is looked up.
        if (end < path.size())
            built += L'/';
    }
    return pathStat(built, info) ? built : std::wstring();
}

// ---- Imaging services -----------------------------------------------------------------------

KtDbImagingServices::~KtDbImagingServices() = default;

KtDbImagingServicesImp::~KtDbImagingServicesImp() = default;

bool KtDbImagingServicesImp::initialize()
{
    // Nothing is set up here, and terminate() has nothing to release.
    return true;
}

void KtDbImagingServicesImp::terminate() {}

bool KtDbImagingServicesImp::userAborted()
{
    return false;
}

KtDbImagingServices::ProgressHandler
KtDbImagingServicesImp::setProgressHandler(ProgressHandler handler)
{
    // The replaced handler is returned so that the caller can put it back later, as
    // KtDbImageAutoProgress::restore does.
    m_previous = m_handler;
    m_handler = handler;
    return m_previous;
}

const wchar_t *KtDbImagingServicesImp::readFilterString()
{
    // Filled on the first call. The returned pointer belongs to this object, so a caller that
    // outlives it must copy the text.
    if (m_filter.empty())
        m_filter = L"BMP:bmp;JPEG:jpg,jpeg;GIF:gif;PNG:png;TIFF:tif,tiff;PCX:pcx;TGA:tga;ECW:ecw;"
                   L"JPEG2000:jp2,j2k;CAL:cal";
    return m_filter.c_str();
}

void KtDbImagingServicesImp::setImageLoadProvider(KtDbImageLoader *) {}

// The provider is not stored by the setter, and this leaves the caller's pointer unchanged.
void KtDbImagingServicesImp::getImageLoadProvider(KtDbImageLoader *&) const {}
