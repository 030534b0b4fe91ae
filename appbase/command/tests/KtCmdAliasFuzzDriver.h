#pragma once

// Reads arbitrary bytes as the content of an alias file into a fresh table, checks what entered
// it, looks a few names up and empties the table again. Shared by the fuzz harness and the test
// that replays its seeds. Aborts when an entry breaks the file's rules.

#include "KtCmdAliasManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

inline void ktCmdAliasFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool ktCmdAliasFuzzIsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == L'\r' || c == L'\n';
}

inline int ktCmdAliasFuzz(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 65536;
    if (size > kMaxInput)
        size = kMaxInput;
    KtCmdAliasManager table;
    table.parseText(reinterpret_cast<const char *>(data), size);

    for (const auto &entry : table.aliases()) {
        const AliasData *alias = entry.second;
        ktCmdAliasFuzzCheck(alias != nullptr);
        const std::wstring name = alias->name.kwszPtr();
        ktCmdAliasFuzzCheck(name == entry.first);
        ktCmdAliasFuzzCheck(!name.empty() && name.size() <= KtCmdAliasManager::kMaxLineLength);
        ktCmdAliasFuzzCheck(!ktCmdAliasFuzzIsSpace(name.front())
                            && !ktCmdAliasFuzzIsSpace(name.back()));
        ktCmdAliasFuzzCheck(name.find(L',') == std::wstring::npos && name.front() != L';');
        if (alias->isCommandAlias()) {
            const std::wstring target = alias->target.kwszPtr();
            ktCmdAliasFuzzCheck(!target.empty());
            for (wchar_t c : target)
                ktCmdAliasFuzzCheck(!ktCmdAliasFuzzIsSpace(c) && c != L';' && c != L',');
        } else {
            ktCmdAliasFuzzCheck(alias->kind >= 0);
            ktCmdAliasFuzzCheck(!(alias->flags & AliasData::kSymbolAnswer)
                                || !alias->prompt.isEmpty());
        }
        // Every entry is found under its own name, as the kind it is, with the prefixes too
        // (a name that begins with one of them is stripped like a typed one and never found).
        const bool prefixed = name.front() == L'\'' || name.front() == L'_' || name.front() == L'.';
        if (!prefixed) {
            const bool kind = alias->isCommandAlias();
            ktCmdAliasFuzzCheck(table.findAliasName(name.c_str(), kind) == alias);
            ktCmdAliasFuzzCheck(table.findAliasName(name.c_str(), !kind) == nullptr);
            ktCmdAliasFuzzCheck(table.findAliasName((L"'_." + name).c_str(), kind) == alias);
        }
    }
    for (const wchar_t *typed : {L"C", L"'l", L"_.X", L"", L"'''", L"SH"}) {
        for (bool commandAlias : {true, false}) {
            const AliasData *found = table.findAliasName(typed, commandAlias);
            ktCmdAliasFuzzCheck(!found || found->isCommandAlias() == commandAlias);
        }
    }
    table.uninitAliasNameList();
    ktCmdAliasFuzzCheck(table.count() == 0);
    return 0;
}
