// The application's support-file search.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoFindPathName.h"

#include <vector>

#include "CStdStr.h"

class CStringArray;

/// The application's finder: 0 the working program directory, 1 the document folder, 2 the
/// program folder, then the support folders.
extern PVAPPBASE_EXPORT TavoFindPathName g_tavoFindPath;

/// The front end over the application's finder.
class PVAPPBASE_EXPORT TavoFindPathNameUtil
{
public:
    /// SearchFile's modes.
    enum : int { kSearchExactName = 1, kSearchDefaultExt = 2, kSearchExactExt = 4 };

    TavoFindPathNameUtil() {}

    ~TavoFindPathNameUtil() {}

    /// Builds the three fixed entries: the working program directory, the active document's
    /// folder (the program folder when there is none) and the program folder, then the support
    /// folders of the search path (MORVASEARCHPATH) when it has a value.
    static void initFindPath();
    /// Removes every entry and the folder registry.
    static void uninitFindPath();

    static bool isInitialized();

    /// The support path: folders separated by ";". The fixed entries stay first.
    static void appendPathList(const wchar_t *text);
    static void appendPathList(const std::vector<CStdStr<wchar_t>> &folders);
    /// Makes folder the document folder; nothing for an empty text or before initFindPath.
    static void changePath(const wchar_t *folder);

    /// mode (low three bits): kSearchExactName ignores ext, kSearchDefaultExt adds ext to a
    /// name without extension, kSearchExactExt wants ext; any other mode finds nothing.
    static bool SearchFile(int mode, const wchar_t *name, const wchar_t *ext, KtString &out,
                           int bits = 0);
    /// The one lookup of plug-in modules. Modules are looked for beyond the working and
    /// document folders only, so that a drawing's folder cannot supply one. With ext, a name
    /// without extension gets ext appended (the form of loading a module by command). Without,
    /// the name as given, then its file name without folder and extension with "krx", then with
    /// "dll" (the form of the host services' module hint).
    static bool FindModuleFile(const wchar_t *name, CStdStr<wchar_t> *out,
                               const wchar_t *ext = nullptr);

    static bool FindExactFileName(const wchar_t *name, CStdStr<wchar_t> *out, int bits = 0);
    static bool FindFileByExt(const wchar_t *name, const wchar_t *ext, CStdStr<wchar_t> *out,
                              int bits = 0);
    static bool FindFileByExactExt(const wchar_t *name, const wchar_t *ext, CStdStr<wchar_t> *out,
                                   int bits = 0);
    static bool FindListExactFileName(const CStringArray &names, CStringArray &results,
                                      int bits = 0);

    /// Forwarded once initialised; before, the answer is 0.
    static int addPathCheckRef();
    static int removePathCheckRef();
};
