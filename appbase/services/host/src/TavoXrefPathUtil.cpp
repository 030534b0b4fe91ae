// External-reference file search, the temporary copies references are read from, and the
// path-name operations of the internal services.

#include "TavoXrefPathUtil.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDwgFileHandleImp.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoFindPathNameUtil.h"
#include "TavoHostText.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// Room for the support-file search's answer, the terminating zero included.
constexpr int kXrefSearchCapacity = 1024;
// TMPFILEXT is read into 21 characters, of which 20 are used.
constexpr int kXrefExtensionCapacity = 21;
// Copies numbered up to this are tried before the mapping gives up.
constexpr int kXrefMaxCopyNumber = 100000;
// Share mode of the copy's handle: read, others may write.
constexpr int kXrefCopyShareMode = 0x40;

// A handle on a temporary copy of a referenced drawing: the copy goes with the handle. The
// reader of the reference keeps the handle as the input file of the reference's database and
// closes it with that database, so the copy lives exactly as long as something reads from it.
class TavoXrefCopyFileHandle : public KtDwgFileHandleImp
{
public:
    explicit TavoXrefCopyFileHandle(std::string copy) : m_copy(std::move(copy)) {}

    // The open stream of the base keeps the data readable until it is closed.
    ~TavoXrefCopyFileHandle() override { (void)::unlink(m_copy.c_str()); }

private:
    std::string m_copy;
};

TavoInternalServices *xrefInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

// The working program directory with a trailing separator, parsed; empty when not known.
CKtUiPathname xrefWorkingFolder()
{
    CStdStr<wchar_t> text;
    TavoInternalServices *internal = xrefInternalServices();
    if (const wchar_t *folder = internal ? internal->getWorkingProgramDirectory() : nullptr)
        text = folder;
    else if (!g_CurrentDirPrefix.GetFullPath(text))
        text.Empty();
    CKtUiPathname folder;
    if (text.empty() || folder.ParseRelative(text.c_str(), nullptr) != kPathOk
        || folder.AppendSlash() != kPathOk)
        folder.Empty();
    return folder;
}

// The 16-bit value of a system variable, or fallback when it cannot be read.
short xrefShortVariable(const wchar_t *name, short fallback)
{
    resbuf value{};
    if (ktedGetVar(name, &value) != RTNORMAL)
        return fallback;
    const short result = value.restype == RTSHORT ? value.resval.rint : fallback;
    (void)ktutRelRbItemContent(value);
    return result;
}

// The text of a system variable; false when it cannot be read as text.
bool xrefTextVariable(const wchar_t *name, CStdStr<wchar_t> &text)
{
    resbuf value{};
    if (ktedGetVar(name, &value) != RTNORMAL)
        return false;
    const bool isText = value.restype == RTSTR;
    if (isText)
        text = value.resval.rstring ? value.resval.rstring : L"";
    (void)ktutRelRbItemContent(value);
    return isText;
}

// The extension of the copies: TMPFILEXT, "pv$" when unset. A value naming a folder would place
// the copy outside the copy folder, so it is not taken either.
std::wstring xrefCopyExtension()
{
    wchar_t buffer[kXrefExtensionCapacity] = {};
    TavoInternalServices *internal = xrefInternalServices();
    if (!internal
        || internal->ktedGetEnvVar(L"TMPFILEXT", buffer, kXrefExtensionCapacity) != RTNORM)
        buffer[0] = L'\0';
    buffer[kXrefExtensionCapacity - 1] = L'\0';
    const std::wstring extension(buffer);
    if (extension.empty() || extension.find_first_of(L"/\\") != std::wstring::npos
        || extension == L"." || extension == L"..")
        return L"pv$";
    return extension;
}

// A folder only this user can enter: XDG_RUNTIME_DIR when it is one, else a folder of this
// process made once below the system's temporary folder ($TMPDIR or /tmp). The process's folder is removed at exit when
// nothing is left in it.
class XrefPrivateFolder
{
public:
    ~XrefPrivateFolder()
    {
        if (!m_made.empty())
            (void)::rmdir(m_made.c_str());
    }

    std::string path()
    {
        if (const char *runtime = std::getenv("XDG_RUNTIME_DIR")) {
            struct stat info
            {};

            if (runtime[0] == '/' && ::lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode)
                && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
                return runtime;
        }
        if (m_made.empty())
            m_made = make();
        return m_made;
    }

private:
    static std::string make()
    {
        std::error_code error;
        std::string parent = std::filesystem::temp_directory_path(error).string();
        if (error || parent.empty())
            parent = "/tmp";
        std::string pattern = parent + "/pvxref-XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            return std::string();
        return pattern;
    }

    std::string m_made;
};

XrefPrivateFolder &xrefPrivateFolder()
{
    static XrefPrivateFolder folder;
    return folder;
}

// Creates the first free copy folder + name + "$n$." + extension exclusively (mode 0600) and
// fills it from source; the copy's name, or an empty one when no copy could be made.
std::string xrefMakeCopy(const std::wstring &folder, const std::wstring &name,
                         const std::wstring &extension, const std::string &source)
{
    for (int number = 0; number <= kXrefMaxCopyNumber; ++number) {
        // Concatenated, not formatted: the drawing's name may hold '%'.
        const std::string candidate =
                pvWideToUtf8(folder + name + L"$" + std::to_wstring(number) + L"$." + extension);
        const int fd = ::open(candidate.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        // The umask may have taken bits away; the copy is the user's alone whatever it is.
        const bool ok = ::fchmod(fd, 0600) == 0 && pvCopyFileInto(source.c_str(), fd);
        if (::close(fd) != 0 || !ok) {
            (void)::unlink(candidate.c_str());
            return std::string();
        }
        return candidate;
    }
    return std::string();
}

// Copies at most kTavoXrefNameCapacity - 1 characters of text and the terminator into a new
// array.
wchar_t *xrefNameArray(const wchar_t *text)
{
    auto *array = new wchar_t[kTavoXrefNameCapacity];
    std::wcsncpy(array, text ? text : L"", kTavoXrefNameCapacity - 1);
    array[kTavoXrefNameCapacity - 1] = L'\0';
    return array;
}

// The drawing folder of db: the active document's when it shows db, else db's file's folder.
KtString xrefDrawingFolder(KtDbDatabase *db, const wchar_t *dbFileName)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *active = app ? app->ActiveTavoDocument() : nullptr;
    if (active && active->GetDatabase() == db)
        return active->GetDocFilePathStr();
    KtString folder, name, extension;
    if (dbFileName && *dbFileName)
        (void)separatePathName(dbFileName, folder, name, extension);
    return folder;
}

std::wstring xrefLower(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool xrefIsRegularFile(const std::wstring &path)
{
    struct stat info
    {};

    return ::stat(pvWideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The full path of path when a regular file of that name exists; otherwise the one regular file
// in its folder whose name is the last component without regard to case (drawings made
// elsewhere spell their xrefs' names as they please). Of several the first in name order.
bool xrefExisting(CHqUiPathname &path, KtString &found)
{
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full))
        return false;
    const std::wstring text(full.c_str());
    if (xrefIsRegularFile(text)) {
        found = text.c_str();
        return true;
    }
    const std::size_t cut = text.find_last_of(L'/');
    const std::wstring name = cut == std::wstring::npos ? text : text.substr(cut + 1);
    if (name.empty())
        return false;
    const std::wstring folder = cut == std::wstring::npos ? std::wstring(L".")
                                : cut == 0                ? std::wstring(L"/")
                                                          : text.substr(0, cut);
    const std::wstring wanted = xrefLower(name);
    std::wstring best;
    if (DIR *dir = ::opendir(pvWideToUtf8(folder).c_str())) {
        while (const dirent *item = ::readdir(dir)) {
            const std::wstring entry = pvUtf8ToWide(item->d_name);
            if (xrefLower(entry) != wanted || (!best.empty() && entry >= best))
                continue;
            const std::wstring candidate = (folder == L"/" ? folder : folder + L"/") + entry;
            if (xrefIsRegularFile(candidate))
                best = entry;
        }
        ::closedir(dir);
    }
    if (best.empty())
        return false;
    found = ((folder == L"/" ? folder : folder + L"/") + best).c_str();
    return true;
}

} // namespace

wchar_t GetLastChar(const CStdStr<wchar_t> &text)
{
    // The lead-byte scan of double-byte code pages finds nothing here: no character is one.
    return text.empty() ? L'\0' : text[text.size() - 1];
}

bool hasRelativePath(const wchar_t *text)
{
    if (!text)
        return false;
    CStdStr<wchar_t> trimmed(text);
    trimmed.Trim();
    CStdStr<wchar_t> tested(text);
    if (trimmed.GetLength() > 1 && trimmed[0] == L'"' && GetLastChar(trimmed) == L'"')
        tested = trimmed.Mid(1, trimmed.GetLength() - 2);
    CStdStr<wchar_t> blank(tested);
    if (blank.Trim().empty())
        return false;
    int colons = 0;
    for (wchar_t ch : tested)
        colons += ch == L':';
    if (colons > 1)
        return false;
    tested.Replace(L'/', L'\\');
    if (tested.GetLength() >= 2 && tested[0] == L'\\' && tested[1] == L'\\')
        return false;
    if (tested.GetLength() >= 2 && tested[1] == L':' && std::iswalpha(tested[0]))
        return false;
    return true;
}

Tavo::ErrorStatus findXrefFileFromSearchath(const wchar_t *name, const wchar_t *ext, int size,
                                            wchar_t *out)
{
    if (!name || !out)
        return Tavo::eFilerError;
    if (s_pServices) {
        wchar_t url[kXrefSearchCapacity] = {};
        if (s_pServices->isRemoteFile(name, url))
            return size > 0 && tavoHostCopyText(name, out, static_cast<std::size_t>(size))
                           ? Tavo::eOk
                           : Tavo::eBufferTooSmall;
    }
    KtString found;
    if (!TavoFindPathNameUtil::SearchFile(TavoFindPathNameUtil::kSearchDefaultExt, name,
                                          ext ? ext : L"", found, 0))
        return Tavo::eFilerError;
    return size > 0 && tavoHostCopyText(found.kwszPtr(), out, static_cast<std::size_t>(size))
                   ? Tavo::eOk
                   : Tavo::eBufferTooSmall;
}

bool tavoXrefFindFile(KtDbDatabase *db, const wchar_t *storedPath, const wchar_t *referencingPath,
                      KtString &found)
{
    if (!db || !storedPath)
        return false;
    // Drawings keep their xref paths with "\" as often as "/": searched with "/".
    CStdStr<wchar_t> slashed(storedPath);
    slashed.Replace(L'\\', L'/');
    storedPath = slashed.c_str();
    const wchar_t *dbFileName = nullptr;
    const bool relative = hasRelativePath(storedPath);
    CKtUiPathname parsed;
    int parseStatus = kPathBadArg;
    if (relative) {
        // A drawing not saved yet has no folder to anchor a relative path; a path from the root
        // counts as relative here but needs none.
        if (db->getFilename(dbFileName) != Tavo::eOk && storedPath[0] != L'/')
            return false;
        std::wstring baseText = referencingPath && *referencingPath
                                        ? std::wstring(referencingPath)
                                        : std::wstring(dbFileName ? dbFileName : L"");
        const std::size_t cut = baseText.find_last_of(L"/\\");
        baseText = cut == std::wstring::npos ? std::wstring() : baseText.substr(0, cut + 1);
        CKtUiPathname base;
        (void)base.Parse(baseText.c_str());
        parseStatus = parsed.ParseRelative(storedPath, &base);
    } else {
        parseStatus = parsed.Parse(storedPath);
    }
    if (parseStatus != kPathOk)
        return false;
    (void)parsed.AddExtensionIfNoMatch(L"dwg");
    CStdStr<wchar_t> lastComponent;
    parsed.GetBasename(lastComponent);
    if (lastComponent.empty())
        return false;

    const path_category kind = parsed.category();
    if ((relative || kind == PC_DRIVE || kind == PC_UNC || kind == PC_ROOTED)
        && xrefExisting(parsed, found))
        return true;

    if (!dbFileName && db->getFilename(dbFileName) != Tavo::eOk)
        dbFileName = nullptr;
    const KtString folderText = xrefDrawingFolder(db, dbFileName);
    if (!folderText.isEmpty()) {
        CKtUiPathname folder;
        if (folder.Parse(folderText.kwszPtr()) == kPathOk) {
            CStdStr<wchar_t> stored(storedPath);
            stored.Replace(L'\\', L'/');
            CKtUiPathname withStored(folder);
            if (withStored.AppendComponent(stored.c_str()) == kPathOk
                && xrefExisting(withStored, found))
                return true;
            CKtUiPathname withName(folder);
            if (withName.AppendComponent(lastComponent.c_str()) == kPathOk
                && xrefExisting(withName, found))
                return true;
        }
    }

    // Found nowhere: false, and an empty result. A name the host calls remote is not fetched:
    // the xref stays unresolved.
    found = L"";
    wchar_t url[kXrefSearchCapacity] = {};
    if (s_pServices && s_pServices->isRemoteFile(lastComponent.c_str(), url))
        return false;
    wchar_t buffer[kXrefSearchCapacity] = {};
    if (findXrefFileFromSearchath(lastComponent.c_str(), L"dwg", kXrefSearchCapacity, buffer)
        != Tavo::eOk)
        return false;
    buffer[kXrefSearchCapacity - 1] = L'\0';
    if (buffer[0] == L'\0' || !xrefIsRegularFile(buffer))
        return false;
    found = buffer;
    return true;
}

bool mappingXrefFile(KtDwgFileHandle *&out, KtDwgFileHandle *in)
{
    out = nullptr;
    if (!in)
        return false;
    const wchar_t *fileName = in->getFileName();
    const CKtUiPathname working = xrefWorkingFolder();
    CKtUiPathname source;
    if (!fileName || source.ParseRelative(fileName, &working) != kPathOk)
        return false;
    CKtUiPathname parent;
    source.GetParent(parent);
    if (parent.type() == PT_EMPTY || parent.AppendSlash() != kPathOk)
        return false;
    CStdStr<wchar_t> name;
    source.GetFilename(name);
    if (name.empty())
        return false;

    // A load control that cannot be read reads the file in place, as 0 does.
    if (xrefShortVariable(L"XLOADCTL", 0) == 0) {
        out = in;
        return true;
    }

    CStdStr<wchar_t> loadPath;
    CKtUiPathname loadFolder;
    if (!xrefTextVariable(L"XLOADPATH", loadPath)
        || loadFolder.ParseRelative(loadPath.c_str(), &working) != kPathOk)
        return false;
    std::wstring folder;
    CStdStr<wchar_t> loadFull;
    if (loadFolder.type() >= PT_UNVERIFIED && loadFolder.type() <= PT_DIRECTORY
        && loadFolder.Exists() && loadFolder.type() == PT_DIRECTORY
        && loadFolder.AppendSlash() == kPathOk && loadFolder.GetFullPath(loadFull)) {
        folder = loadFull.toStdWString();
    } else {
        // In place of the shared temporary folder: copies of other users' drawings must not be
        // readable, or replaceable, by anyone else.
        const std::string own = xrefPrivateFolder().path();
        if (own.empty())
            return false;
        folder = pvUtf8ToWide(own.c_str());
    }
    if (folder.empty())
        return false;
    if (folder.back() != L'/')
        folder += L'/';

    CStdStr<wchar_t> sourceFull;
    if (!source.GetFullPath(sourceFull))
        return false;
    const std::string copy = xrefMakeCopy(folder, name.toStdWString(), xrefCopyExtension(),
                                          pvWideToUtf8(sourceFull));
    if (copy.empty())
        return false;
    auto *handle = new TavoXrefCopyFileHandle(copy);
    const std::wstring copyName = pvUtf8ToWide(copy.c_str());
    if (handle->prepareDwgReading(copyName.c_str(), kXrefCopyShareMode, false, nullptr)
        != Tavo::eOk) {
        delete handle;
        return false;
    }
    out = handle;
    return true;
}

bool GetUiPathname(const wchar_t *text, CKtUiPathname &path)
{
    CKtUiPathname base;
    if (base.ParseRelative(L"D:\\", nullptr) != kPathOk || base.AppendSlash() != kPathOk)
        base.Empty();
    return path.ParseRelative(text, &base) == kPathOk;
}

bool pvHasParentPath(const wchar_t *text)
{
    CKtUiPathname path;
    return GetUiPathname(text, path);
}

namespace {

// The name array of text: what name makes of its parsed path, or text itself when it does not
// parse; null for a null text.
template <class Name> wchar_t *xrefNameOf(const wchar_t *text, Name name)
{
    if (!text)
        return nullptr;
    CKtUiPathname path;
    if (!GetUiPathname(text, path))
        return xrefNameArray(text);
    return xrefNameArray(name(path).c_str());
}

} // namespace

wchar_t *pvGetFileName(const wchar_t *text)
{
    return xrefNameOf(text, [](CKtUiPathname &path) {
        CStdStr<wchar_t> name;
        path.GetFilename(name);
        return name;
    });
}

wchar_t *pvGetBlockTableRecordName(const wchar_t *text)
{
    return xrefNameOf(text, [](CKtUiPathname &path) {
        path.RemoveExtensionIfMatch(L"dwg");
        CStdStr<wchar_t> name;
        path.GetBasename(name);
        return name;
    });
}

wchar_t *pvGetPathString(const wchar_t *text)
{
    return xrefNameOf(text, [](CKtUiPathname &path) {
        (void)path.AddExtensionIfNoMatch(L"dwg");
        return CStdStr<wchar_t>(path.GetPathString());
    });
}

bool separatePathName(const wchar_t *path, KtString &folder, KtString &name, KtString &extension)
{
    CHqUiPathname parsed;
    if (!path || parsed.Parse(path) != kPathOk)
        return false;
    folder.setEmpty();
    getParentDirectory(parsed, folder);
    CStdStr<wchar_t> fileName;
    parsed.GetFilename(fileName);
    if (fileName.empty())
        return false;
    name = fileName.c_str();
    getFileNameExtension(parsed, extension);
    return true;
}

void getParentDirectory(const CHqUiPathname &path, KtString &out)
{
    if (path.type() == PT_EMPTY || !path.GetPathString())
        return;
    CHqUiPathname parent;
    path.GetParent(parent);
    CStdStr<wchar_t> full;
    if (parent.type() == PT_EMPTY || parent.AppendSlash() != kPathOk || !parent.GetFullPath(full))
        return;
    out = full.c_str();
}

void getFileNameExtension(const CHqUiPathname &path, KtString &out)
{
    CStdStr<wchar_t> extension;
    path.GetExtension(extension);
    if (extension.empty()) {
        out.setEmpty();
        return;
    }
    out = (L"." + extension.toStdWString()).c_str();
}
