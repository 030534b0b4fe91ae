// Where the database library finds the modules it loads by name.

#include "PvDbModuleFile.h"

#include "PvCrtShims.h"

#include <dlfcn.h>
#include <sys/stat.h>

// Asks dladdr which loaded library contains this very function and looks in that library's folder.
// The name "X.dll" comes back as "<folder>/X.dll" only when "<folder>/libX.so" is a regular file;
// every failure returns an empty string.
std::wstring pvDbModuleBesideLibrary(const wchar_t *moduleName)
{
    Dl_info info{};
    if (!moduleName || dladdr(reinterpret_cast<void *>(&pvDbModuleBesideLibrary), &info) == 0
        || !info.dli_fname)
        return std::wstring();
    std::string folder = info.dli_fname;
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    std::string stem = pvWideToUtf8(moduleName);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    // A stem with a slash would reach outside the folder, and an empty one would ask for "lib.so".
    if (stem.empty() || stem.find('/') != std::string::npos)
        return std::wstring();

    struct stat fileInfo
    {};

    const std::string file = folder + "/lib" + stem + ".so";
    if (::stat(file.c_str(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode))
        return std::wstring();
    // The module layer turns "<folder>/X.dll" into "<folder>/libX.so".
    return pvUtf8ToWide((folder + "/" + stem + ".dll").c_str());
}
