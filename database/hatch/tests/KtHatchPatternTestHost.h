/*
 * Stands in for the host services when hatch pattern files are looked up. A lookup is logged
 * first, then compared with the file names in one folder, and the full path of the first match
 * goes into the caller's buffer. The scope struct starts the test runtime and keeps its host
 * installed until it ends, so a test sets host.folder before the lookup and reads host.asked and
 * host.hints after it.
 */
#pragma once

// A host whose find-file service searches one folder, names compared without regard to case,
// and records every name it was asked for.

#include "PvDbTestHost.h"
#include "PvTestSupport.h"

#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

class KtHatchPatternTestHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int length, const wchar_t *fileName, KtDbDatabase *,
                               FindFileHint hint) override
    {
        const std::wstring wanted = fileName ? fileName : L"";
        // Logged before the early returns, so a failed lookup shows up too; asked[i] and hints[i]
        // belong to the same call.
        asked.push_back(wanted);
        hints.push_back(hint);
        if (buffer && length > 0)
            buffer[0] = L'\0';
        if (folder.empty() || !buffer || length <= 0)
            return Tavo::eFileNotFound;
        // With an error code the iterator's constructor does not throw for a missing folder; the
        // loop then has nothing to visit.
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::wstring name = pvWiden(entry.path().filename().string());
            if (!sameNoCase(name, wanted))
                continue;
            const std::wstring full = pvWiden(entry.path().string());
            // The length includes the terminating null: a path of 10 characters needs length 11.
            if (static_cast<int>(full.size()) >= length)
                return Tavo::eFileNotFound;
            std::wmemcpy(buffer, full.c_str(), full.size() + 1);
            return Tavo::eOk;
        }
        return Tavo::eFileNotFound;
    }

    static bool sameNoCase(const std::wstring &a, const std::wstring &b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::towlower(a[i]) != std::towlower(b[i]))
                return false;
        return true;
    }

    /// The folder searched; empty finds nothing.
    std::string folder;
    std::vector<std::wstring> asked;
    std::vector<FindFileHint> hints;
};

/// Installs the host for one scope.
struct KtHatchPatternHostScope
{
    KtHatchPatternTestHost host;

    KtHatchPatternHostScope()
    {
        pvDbTestStartRuntime();
        (void)ktdbSetHostApplicationServices(&host);
    }

    ~KtHatchPatternHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }

    // A copy's destructor would uninstall the host while the first scope still relies on it.
    KtHatchPatternHostScope(const KtHatchPatternHostScope &) = delete;
    KtHatchPatternHostScope &operator=(const KtHatchPatternHostScope &) = delete;
};
