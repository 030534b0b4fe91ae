// The command host's folders.

#include "TavoCmdHostServices.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include <string>

namespace {

// Joins the root and name with exactly one backslash and ends with another: a root of "C:\data\/"
// and "Plotters" give "C:\data\Plotters\". Without a root the answer is empty, not a path relative
// to the working folder.
OrelString cmdHostSubFolder(const wchar_t *name)
{
    const OrelString root = getAppDataPath();
    std::wstring text(root.WChar_str());
    if (text.empty())
        return OrelString();
    // Either separator ends a folder here.
    while (!text.empty() && (text.back() == L'\\' || text.back() == L'/'))
        text.pop_back();
    text += L'\\';
    text += name;
    text += L'\\';
    return OrelString(text.c_str());
}

} // namespace

OrelString getAppDataPath()
{
    const wchar_t *folder = nullptr;
    // Missing services, a failing call and a null folder all give the empty string, which
    // cmdHostSubFolder tests for.
    if (!s_pServices || s_pServices->getRoamableRootFolder(folder) != Tavo::eOk || !folder)
        return OrelString();
    return OrelString(folder);
}

OrelString getPlottersPath()
{
    return cmdHostSubFolder(L"Plotters");
}

OrelString getPrintstylePath()
{
    return cmdHostSubFolder(L"Printstyle");
}

void saveCommandNameStates(ITavoBuildInCommandContext *) {}

int readLineFromZFile(ITavoBuildInCommandContext *, wchar_t *, int, void *)
{
    return 0;
}

int closeZFile(ITavoBuildInCommandContext *, void *)
{
    return 0;
}
