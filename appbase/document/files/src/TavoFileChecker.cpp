#include "TavoFileChecker.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale>

#include "CKtUiPathname.h"

namespace {

// A new malloc'ed copy of text that the caller frees with free(); null when memory runs out.
wchar_t *duplicateName(const wchar_t *text)
{
    if (!text)
        text = L"";
    const std::size_t length = std::wcslen(text);
    auto *copy = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, length + 1);
    return copy;
}

// The name handed back for a checked path: its full path, or its text as parsed.
wchar_t *resolvedNameOf(const CKtUiPathname &path, bool fullPath)
{
    if (fullPath) {
        CStdStr<wchar_t> full;
        if (path.GetFullPath(full))
            return duplicateName(full.c_str());
    }
    return duplicateName(path.GetPathString());
}

} // namespace

bool tavoSameFileExtension(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return a == b;
    const std::locale &classic = std::locale::classic();
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(*a, classic) != std::tolower(*b, classic))
            return false;
    }
    return *a == *b;
}

TavoFileChecker::TavoFileChecker() : m_openFileFlag(0) {}

TavoFileChecker::TavoFileChecker(int openFileFlag, const wchar_t *fileName,
                                 const wchar_t *prefixName, const wchar_t *extName)
    : m_openFileFlag(openFileFlag),
      m_fileName(fileName ? fileName : L""),
      m_prefixName(prefixName ? prefixName : L""),
      m_extName(extName ? extName : L"")
{}

void TavoFileChecker::buildExtsArray(KtArray<KtString> &exts) const
{
    const wchar_t *text = m_extName.kwszPtr();
    if (!text)
        text = L"";
    for (;;) {
        const wchar_t *end = std::wcschr(text, L';');
        if (!end) {
            exts.append(KtString(text));
            return;
        }
        exts.append(KtString(std::wstring(text, end).c_str()));
        text = end + 1;
    }
}

int TavoFileChecker::checkFileExtName(CKtUiPathname &path)
{
    KtArray<KtString> exts;
    buildExtsArray(exts);
    const wchar_t *first = exts.isEmpty() ? L"" : exts[0].kwszPtr();

    CStdStr<wchar_t> ext;
    path.GetExtension(ext);
    if (ext.empty())
        return path.AddExtensionAlways(first) == kPathOk ? 0 : 1;
    if ((m_openFileFlag & kStrictExtension) == 0)
        return 0;
    for (int i = 0; i < exts.length(); ++i) {
        if (tavoSameFileExtension(ext.c_str(), exts[i].kwszPtr()))
            return 0;
    }
    // plan.txt becomes plan.txt.dwg: the typed name stays recognisable in the new one.
    return path.AddExtensionAlways(first) == kPathOk ? 0 : 1;
}

int TavoFileChecker::checkAndGetFileName(CKtUiPathname &path)
{
    int parsed = kPathBadArg;
    if (m_prefixName.isEmpty()) {
        parsed = path.Parse(m_fileName.kwszPtr());
    } else {
        CKtUiPathname prefix;
        parsed = prefix.Parse(m_prefixName.kwszPtr());
        if (parsed == kPathOk)
            parsed = path.ParseRelative(m_fileName.kwszPtr(), &prefix);
    }
    if (parsed != kPathOk)
        return 1;
    const path_type kind = path.type();
    if (kind < PT_UNVERIFIED || kind > PT_DIRECTORY)
        return 0;
    if (checkFileExtName(path) != 0)
        return 1;
    CStdStr<wchar_t> name;
    path.GetFilename(name);
    return name.empty() ? 1 : 0;
}

int TavoFileChecker::checkFileName(CKtUiPathname *path)
{
    if (m_fileName.isEmpty())
        return -1;
    CKtUiPathname checked;
    const int result = checkAndGetFileName(checked) == 0 ? 0 : 1;
    if (path) {
        path->Empty();
        if (result == 0)
            path->AssignCopy(checked);
    }
    return result;
}

int TavoFileChecker::checkOpenFile(wchar_t **resolvedName)
{
    if (m_fileName.isEmpty())
        return -1;
    CKtUiPathname checked;
    const int result = checkAndGetFileName(checked) == 0 ? 0 : 1;
    if (resolvedName)
        *resolvedName = result == 0 ? resolvedNameOf(checked, !m_prefixName.isEmpty()) : nullptr;
    return result;
}

int TavoFileChecker::checkOpenFile(const wchar_t *mode, void **file, wchar_t **resolvedName,
                                   OpenType type)
{
    CKtUiPathname checked;
    int result = checkAndGetFileName(checked) == 0 ? 0 : 1;
    if (result == 0 && file) {
        // The out file is written only after a successful open.
        result = 2;
        switch (type) {
        case kOpenRead:
        case kOpenWrite: {
            void *handle = nullptr;
            const bool opened = type == kOpenRead ? checked.OpenReadOnly(handle)
                                                  : checked.OpenWriteOnly(handle);
            if (opened) {
                *file = handle;
                result = 0;
            }
            break;
        }
        case kOpenWithMode: {
            FILE *stream = nullptr;
            if (checked.Open(&stream, mode) && stream) {
                if (m_openFileFlag & kKeepOpen) {
                    *file = stream;
                    result = 0;
                } else {
                    // The caller did not ask to keep it: the open was only a test.
                    std::fclose(stream);
                }
            }
            break;
        }
        }
    }
    if (resolvedName)
        *resolvedName = result == 1 ? nullptr : resolvedNameOf(checked, m_openFileFlag != 0);
    return result;
}
