// One fuzz input read as a typed file name with the checker's mode, folder prefix and extension
// list: the first byte picks the mode, the rest is the name, the prefix and the list separated by
// line feeds (each byte one character).
#pragma once

#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "CKtUiPathname.h"

namespace tavoFileNameFuzz {

inline std::wstring lower(std::wstring text)
{
    for (wchar_t &ch : text) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return text;
}

inline bool plainEntry(const std::wstring &entry)
{
    if (entry.empty())
        return false;
    for (wchar_t ch : entry) {
        if (!((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z')
              || (ch >= L'0' && ch <= L'9')))
            return false;
    }
    return true;
}

} // namespace tavoFileNameFuzz

/// 0 when every check kept its promises; 1 when one answered a result it does not have, handed
/// back a name that disagrees with its checked path, or left a strict name with a foreign
/// extension.
inline int tavoFuzzFileName(const std::uint8_t *data, std::size_t size)
{
    using namespace tavoFileNameFuzz;
    if (size == 0)
        return 0;
    static const int kModes[] = {0, 2, 8, 10, 2 | 16, 8 | 16, 11, 18};
    const int mode = kModes[data[0] % 8];
    std::wstring parts[3];
    int part = 0;
    for (std::size_t i = 1; i < size && i < 4096; ++i) {
        const wchar_t ch = data[i];
        if (ch == L'\n' && part < 2) {
            ++part;
            continue;
        }
        if (ch != L'\0')
            parts[part] += ch;
    }
    const std::wstring &name = parts[0];
    const std::wstring &prefix = parts[1];
    const std::wstring &exts = parts[2];

    // Relative names are taken in a folder that need not exist; nothing is opened.
    CKtUiPathname savedPrefix;
    savedPrefix.AssignCopy(g_CurrentDirPrefix);
    (void)g_CurrentDirPrefix.ParseRelative(L"/fuzz/work/", nullptr);
    int failures = 0;

    TavoFileChecker checker(mode, name.c_str(), prefix.c_str(), exts.c_str());
    CKtUiPathname path;
    const int result = checker.checkFileName(&path);
    if (result != (name.empty() ? -1 : result) || result < -1 || result > 1)
        ++failures;
    if (result == 1 && path.type() != PT_EMPTY)
        ++failures;

    wchar_t *resolved = nullptr;
    const int resolvedResult = checker.checkOpenFile(&resolved);
    if (resolvedResult != result || (resolvedResult == 0) != (resolved != nullptr))
        ++failures;
    if (resolved && result == 0) {
        CStdStr<wchar_t> full;
        const wchar_t *expected = path.GetPathString();
        if (!prefix.empty() && path.GetFullPath(full))
            expected = full.c_str();
        if (!expected || std::wcscmp(expected, resolved) != 0)
            ++failures;
    }
    std::free(resolved);

    wchar_t *opened = reinterpret_cast<wchar_t *>(1);
    const int openResult =
            checker.checkOpenFile(L"rb", nullptr, &opened, TavoFileChecker::kOpenRead);
    if (openResult != (name.empty() ? 1 : result) || (openResult == 1) != (opened == nullptr))
        ++failures;
    std::free(opened);

    // A strict check leaves a plain list's extension on every file it passed.
    KtArray<KtString> entries;
    checker.buildExtsArray(entries);
    bool plainList = entries.length() > 0;
    std::vector<std::wstring> lowered;
    for (int i = 0; i < entries.length(); ++i) {
        const std::wstring entry = entries[i].kwszPtr() ? entries[i].kwszPtr() : L"";
        plainList = plainList && plainEntry(entry);
        lowered.push_back(lower(entry));
    }
    if (result == 0 && (mode & TavoFileChecker::kStrictExtension) && plainList
        && path.type() >= PT_UNVERIFIED && path.type() <= PT_DIRECTORY) {
        CStdStr<wchar_t> ext;
        path.GetExtension(ext);
        bool listed = false;
        for (const std::wstring &entry : lowered)
            listed = listed || lower(ext.c_str()) == entry;
        if (!listed)
            ++failures;
    }

    if (prefix.empty() && !name.empty()
        && (ProperFilename(name.c_str(), nullptr, exts.c_str(), mode) == 0)
                   != (TavoFileChecker(mode + 10, name.c_str(), nullptr, exts.c_str())
                               .checkFileName(nullptr)
                       == 0))
        ++failures;

    (void)isDefDevName(name.c_str());
    KtString folder, base, extension;
    if (spltFileName(name.c_str(), folder, base, extension)) {
        const wchar_t *f = folder.kwszPtr();
        if (base.isEmpty() || !f || !*f || f[std::wcslen(f) - 1] != L'/')
            ++failures;
        if (!extension.isEmpty() && extension.kwszPtr()[0] != L'.')
            ++failures;
    }

    g_CurrentDirPrefix.AssignCopy(savedPrefix);
    return failures == 0 ? 0 : 1;
}
