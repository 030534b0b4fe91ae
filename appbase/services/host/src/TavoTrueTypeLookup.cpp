// Which file holds a TrueType typeface: the internal services' cache of font descriptors, filled
// from the files it is told of and from the platform's font folders.

#include "TavoTrueTypeLookup.h"

#include "KtDbHostApplicationServices.h"
#include "KtFontServices.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "TavoFlatUtil.h"
#include "TavoGraphicSystem.h"
#include "TavoHostText.h"
#include "TavoImpInternalServices.h"

#include <dirent.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>
#include <system_error>

namespace {

// Room for the host's findFile answer, the terminating zero included.
constexpr int kTrueTypeFindCapacity = 1024;
// The patterns of font files, always tried in this order.
const wchar_t *const kTrueTypePatterns[] = {L"*.ttc", L"*.otf", L"*.ttf"};
// A collection's typeface lists its faces joined by this.
const wchar_t kTrueTypeFaceJoin[] = L" & ";

// Holds the services' lock for a scope. The lock of this platform does nothing; the cache is
// touched only from the user-interface thread.
class TrueTypeCacheLock
{
public:
    explicit TrueTypeCacheLock(const PvLocker &locker) : m_lock(locker.lock())
    {
        if (m_lock)
            m_lock->lock();
    }

    ~TrueTypeCacheLock()
    {
        if (m_lock)
            m_lock->unlock();
    }

    TrueTypeCacheLock(const TrueTypeCacheLock &) = delete;
    TrueTypeCacheLock &operator=(const TrueTypeCacheLock &) = delete;

private:
    PvLock *m_lock;
};

// The part of a file name after its last separator, backslashes taken as '/'.
std::wstring trueTypeBareName(std::wstring file)
{
    for (wchar_t &ch : file)
        if (ch == L'\\')
            ch = L'/';
    const std::size_t slash = file.rfind(L'/');
    return slash == std::wstring::npos ? file : file.substr(slash + 1);
}

bool trueTypeEndsWithAnyFiles(const std::wstring &text)
{
    return text.size() >= 3 && text.compare(text.size() - 3, 3, L"*.*") == 0;
}

// The font files of folder, by pattern in the fixed order.
void trueTypeCollectFonts(PvVector<KtString> &paths, const wchar_t *folder)
{
    for (const wchar_t *pattern : kTrueTypePatterns)
        collectFilePathsInDirectory(paths, folder, pattern);
}

// Appends folder and, below it, every folder not seen yet.
void trueTypeAddFolderTree(PvVector<KtString> &folders, const std::filesystem::path &folder,
                           std::set<std::filesystem::path> &seen)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    if (error || !seen.insert(canonical).second)
        return;
    folders.push_back(KtString(pvUtf8ToWide(folder.string().c_str()).c_str()));
    const auto options = std::filesystem::directory_options::follow_directory_symlink
                         | std::filesystem::directory_options::skip_permission_denied;
    for (std::filesystem::recursive_directory_iterator it(folder, options, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_directory(error)) {
            error.clear();
            continue;
        }
        const std::filesystem::path below = std::filesystem::canonical(it->path(), error);
        if (error || !seen.insert(below).second) {
            // A link back up the tree, or to a folder listed already.
            it.disable_recursion_pending();
            error.clear();
            continue;
        }
        folders.push_back(KtString(pvUtf8ToWide(it->path().string().c_str()).c_str()));
    }
}

} // namespace

bool TavoImpInternalServices::m_bSysFontCollected = false;

bool getSystemFontFolders(PvVector<KtString> &folders)
{
    // The configuration alone: building fontconfig's font list would read every font file.
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return true;
    std::set<std::filesystem::path> seen;
    if (FcStrList *dirs = FcConfigGetFontDirs(config)) {
        while (FcChar8 *dir = FcStrListNext(dirs))
            trueTypeAddFolderTree(folders, reinterpret_cast<const char *>(dir), seen);
        FcStrListDone(dirs);
    }
    FcConfigDestroy(config);
    return true;
}

void collectFilePathsInDirectory(PvVector<KtString> &paths, const wchar_t *folder,
                                 const wchar_t *pattern)
{
    if (!folder)
        return;
    std::wstring base(folder);
    for (wchar_t &ch : base)
        if (ch == L'\\')
            ch = L'/';
    if (!base.empty() && base.back() == L'/')
        base.pop_back();
    // The matcher's grave accent makes the next character literal: '.' alone would match any
    // character that is not a letter or digit.
    std::wstring escaped;
    for (const wchar_t *p = pattern ? pattern : L""; *p; ++p) {
        if (*p == L'.')
            escaped += L'`';
        escaped += *p;
    }
    DIR *listing = ::opendir(pvWideToUtf8(base).c_str());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const std::wstring name = pvUtf8ToWide(bytes.c_str());
        if (!escaped.empty() && !ktutWcMatchEx(name.c_str(), escaped.c_str(), true))
            continue;
        paths.push_back(KtString((base + L"/" + name).c_str()));
    }
    (void)::closedir(listing);
}

void TavoImpInternalServices::registerTrueTypeFile(const PvTtfDescriptor &descriptor,
                                                   const KtString &name)
{
    if (!s_pServices || name.isEmpty())
        return;
    wchar_t found[kTrueTypeFindCapacity] = {};
    if (s_pServices->findFile(found, kTrueTypeFindCapacity, name.kwszPtr(), nullptr,
                              KtDbHostApplicationServices::kDefault)
                != Tavo::eOk
        || found[0] == L'\0')
        return;
    found[kTrueTypeFindCapacity - 1] = L'\0';
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    const KtFontServices *fonts =
            registry ? KtFontServices::cast(registry->at(L"KtDbFontService")) : nullptr;
    if (!fonts)
        return;
    PvTtfDescriptor read = descriptor;
    const KtString path(found);
    if (!fonts->getTTFParamFromFile(path, read))
        return;
    read.setFileName(path);
    m_ttfDescriptors.push_back(read);
}

bool TavoImpInternalServices::matchCachedTrueType(const PvTtfDescriptor &wanted, KtString &name)
{
    const std::wstring face = tavoHostText(wanted.typeface());
    const std::wstring joinedFace = tavoHostLower(kTrueTypeFaceJoin + face + kTrueTypeFaceJoin);
    const PvTtfDescriptor *match = nullptr;
    for (const PvTtfDescriptor &cached : m_ttfDescriptors) {
        const std::wstring cachedFace = tavoHostText(cached.typeface());
        if (cachedFace.find(kTrueTypeFaceJoin) != std::wstring::npos) {
            // A collection: one of its faces, whole, whatever the style.
            const std::wstring faces =
                    tavoHostLower(kTrueTypeFaceJoin + cachedFace + kTrueTypeFaceJoin);
            if (faces.find(joinedFace) != std::wstring::npos) {
                match = &cached;
                break;
            }
        } else if (tavoHostEqualNoCase(cachedFace, face) && cached.isBold() == wanted.isBold()
                   && cached.isItalic() == wanted.isItalic()) {
            match = &cached;
            break;
        }
    }
    if (!match && (wanted.isBold() || wanted.isItalic())) {
        // The typeface in another style: a bold or italic face drawn from the regular one.
        for (const PvTtfDescriptor &cached : m_ttfDescriptors)
            if (tavoHostEqualNoCase(tavoHostText(cached.typeface()), face)) {
                match = &cached;
                break;
            }
    }
    if (!match && !name.isEmpty()) {
        const std::wstring file = tavoHostText(name);
        for (const PvTtfDescriptor &cached : m_ttfDescriptors)
            if (tavoHostEqualNoCase(trueTypeBareName(tavoHostText(cached.fileName())), file)) {
                match = &cached;
                break;
            }
        if (!match)
            name.setEmpty();
    }
    if (!match)
        return false;
    name = match->fileName();
    return true;
}

bool TavoImpInternalServices::ttfFileNameByDescriptor(const PvTtfDescriptor &descriptor,
                                                      KtString &name)
{
    if (descriptor.typeface().isEmpty()) {
        TrueTypeCacheLock hold(m_lock);
        registerTrueTypeFile(descriptor, name);
        return false;
    }
    if (!m_ttfDescriptors.isEmpty()) {
        TrueTypeCacheLock hold(m_lock);
        if (matchCachedTrueType(descriptor, name))
            return true;
    }
    const PvTtfDescriptor plain(PvTtfDescriptor::kDefaultFlags, KtString(), KtString());
    std::wstring text = tavoHostText(name);
    if (trueTypeEndsWithAnyFiles(text)) {
        for (wchar_t &ch : text)
            if (ch == L'\\')
                ch = L'/';
        const std::size_t slash = text.rfind(L'/');
        const std::wstring folder =
                slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
        PvVector<KtString> files;
        trueTypeCollectFonts(files, folder.c_str());
        TrueTypeCacheLock hold(m_lock);
        for (const KtString &file : files)
            registerTrueTypeFile(plain, file);
        return true;
    }
    if (m_bSysFontCollected)
        return false;
    PvVector<KtString> folders;
    (void)getSystemFontFolders(folders);
    PvVector<KtString> files;
    for (const KtString &folder : folders)
        trueTypeCollectFonts(files, folder.kwszPtr());
    m_bSysFontCollected = true;
    if (files.isEmpty())
        return false;
    {
        TrueTypeCacheLock hold(m_lock);
        for (const KtString &file : files)
            registerTrueTypeFile(plain, file);
    }
    return ttfFileNameByDescriptor(descriptor, name);
}

KtFont *TavoImpInternalServices::createKtTrueTypeFont()
{
    // The bound graphics module's factory; null while none is bound.
    return TavoGraphicSystem::createKtTrueTypeFont();
}
