// The application's finder and the front end over it.

#include "TavoFindPathNameUtil.h"

#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvProgramPaths.h"
#include "PvSysvarProfileAccessors.h"

#include "CTavoDwgDoc.h"

TavoFindPathName g_tavoFindPath;

namespace {

bool g_findPathIsInit = false;

CStdStr<wchar_t> findPathProgramFolder()
{
    wchar_t buffer[1024] = {};
    if (GetProgramPath(buffer, 1024) <= 0)
        return CStdStr<wchar_t>();
    buffer[1023] = L'\0';
    return CStdStr<wchar_t>(buffer);
}

// The module linker loads listed modules from the support folders only: it gets the folders of
// the list behind the three fixed ones (null: it returns to the stored support path).
void findPathTellLinker(bool clear)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDynamicLinkerImp *linker =
            registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
    if (!linker)
        return;
    if (clear) {
        linker->setSupportFolders(nullptr);
        return;
    }
    CStdStr<wchar_t> text;
    for (int i = 3; i < g_tavoFindPath.getPathCount(); ++i) {
        CStdStr<wchar_t> folder;
        (void)g_tavoFindPath.getPathByPos(i, &folder);
        text += folder;
        text += L';';
    }
    linker->setSupportFolders(text.c_str());
}

} // namespace

bool TavoFindPathNameUtil::isInitialized()
{
    return g_findPathIsInit;
}

void TavoFindPathNameUtil::initFindPath()
{
    if (g_findPathIsInit)
        return;
    TavoFindPathName::Init();
    // The working program directory is the current directory the application started in.
    CStdStr<wchar_t> working;
    if (!g_CurrentDirPrefix.GetFullPath(working))
        working.Empty();
    (void)g_tavoFindPath.appendPath(working.c_str());

    const CStdStr<wchar_t> program = findPathProgramFolder();
    CStdStr<wchar_t> document = program;
    ITavoAppInterface *app = GetTavoAppInterface();
    if (CTavoDwgDoc *active = app ? app->ActiveTavoDocument() : nullptr) {
        const KtString folder = active->GetDocFilePathStr();
        if (folder.kwszPtr() && *folder.kwszPtr())
            document = folder.kwszPtr();
    }
    (void)g_tavoFindPath.appendPath(document.c_str());
    (void)g_tavoFindPath.appendPath(program.c_str());
    g_findPathIsInit = true;

    // The user's support folders follow the fixed ones; the module linker takes the same list
    // from now on, also when it is empty.
    CStdStr<wchar_t> searchPath;
    (void)ktGetMorvasearchpath(&searchPath);
    if (!searchPath.empty())
        appendPathList(searchPath.c_str());
    else
        findPathTellLinker(false);
}

void TavoFindPathNameUtil::uninitFindPath()
{
    if (g_findPathIsInit)
        findPathTellLinker(true);
    g_tavoFindPath.RemoveAll();
    g_findPathIsInit = false;
    TavoFindPathName::Exit();
}

void TavoFindPathNameUtil::appendPathList(const wchar_t *text)
{
    if (!g_findPathIsInit || !text)
        return;
    std::vector<CStdStr<wchar_t>> folders;
    const wchar_t *start = text;
    for (const wchar_t *p = text;; ++p) {
        if (*p == L';') {
            folders.emplace_back(start, static_cast<std::size_t>(p - start));
            start = p + 1;
        } else if (*p == L'\0') {
            // The last folder needs no closing ";".
            if (p != start)
                folders.emplace_back(start, static_cast<std::size_t>(p - start));
            break;
        }
    }
    appendPathList(folders);
}

void TavoFindPathNameUtil::appendPathList(const std::vector<CStdStr<wchar_t>> &folders)
{
    if (!g_findPathIsInit)
        return;
    std::vector<CStdStr<wchar_t>> list;
    for (int i = 0; i < 3; ++i) {
        CStdStr<wchar_t> fixed;
        (void)g_tavoFindPath.getPathByPos(i, &fixed);
        list.push_back(fixed);
    }
    list.insert(list.end(), folders.begin(), folders.end());
    g_tavoFindPath.appendPathList(list);
    findPathTellLinker(false);
}

void TavoFindPathNameUtil::changePath(const wchar_t *folder)
{
    if (!g_findPathIsInit || !folder || !*folder)
        return;
    g_tavoFindPath.changePathByPos(1, folder);
}

bool TavoFindPathNameUtil::SearchFile(int mode, const wchar_t *name, const wchar_t *ext,
                                      KtString &out, int bits)
{
    CStdStr<wchar_t> found;
    bool ok = false;
    switch (mode & 0x7) {
    case kSearchExactExt:
        ok = g_tavoFindPath.FindFileByExactExt(name, ext, &found, bits);
        break;
    case kSearchDefaultExt:
        ok = g_tavoFindPath.FindFileByExt(name, ext, &found, bits);
        break;
    case kSearchExactName:
        ok = g_tavoFindPath.FindExactFileName(name, &found, bits);
        break;
    default:
        return false;
    }
    if (ok)
        out = KtString(found.c_str());
    return ok;
}

bool TavoFindPathNameUtil::FindModuleFile(const wchar_t *name, CStdStr<wchar_t> *out,
                                          const wchar_t *ext)
{
    constexpr int bits = kSkipWorkingFolder | kSkipDocumentFolder;
    if (ext)
        return g_tavoFindPath.FindFileByExt(name, ext, out, bits);
    if (g_tavoFindPath.FindExactFileName(name, out, bits))
        return true;
    if (!name || !out)
        return false;
    // The file name without its folders and extension, with each module extension in turn.
    const wchar_t *start = name;
    for (const wchar_t *c = name; *c; ++c) {
        if (*c == L'/' || *c == L'\\')
            start = c + 1;
    }
    CStdStr<wchar_t> stem(start);
    const auto dot = stem.rfind(L'.');
    if (dot != CStdStr<wchar_t>::npos)
        stem = stem.substr(0, dot);
    if (stem.empty())
        return false;
    return g_tavoFindPath.FindFileByExt(stem.c_str(), L"krx", out, bits)
           || g_tavoFindPath.FindFileByExt(stem.c_str(), L"dll", out, bits);
}

bool TavoFindPathNameUtil::FindExactFileName(const wchar_t *name, CStdStr<wchar_t> *out, int bits)
{
    return g_tavoFindPath.FindExactFileName(name, out, bits);
}

bool TavoFindPathNameUtil::FindFileByExt(const wchar_t *name, const wchar_t *ext,
                                         CStdStr<wchar_t> *out, int bits)
{
    return g_tavoFindPath.FindFileByExt(name, ext, out, bits);
}

bool TavoFindPathNameUtil::FindFileByExactExt(const wchar_t *name, const wchar_t *ext,
                                              CStdStr<wchar_t> *out, int bits)
{
    return g_tavoFindPath.FindFileByExactExt(name, ext, out, bits);
}

bool TavoFindPathNameUtil::FindListExactFileName(const CStringArray &names, CStringArray &results,
                                                 int bits)
{
    return g_tavoFindPath.FindListExactFileName(names, results, bits);
}

int TavoFindPathNameUtil::addPathCheckRef()
{
    return g_findPathIsInit ? g_tavoFindPath.addPathCheckRef() : 0;
}

int TavoFindPathNameUtil::removePathCheckRef()
{
    return g_findPathIsInit ? g_tavoFindPath.removePathCheckRef() : 0;
}
