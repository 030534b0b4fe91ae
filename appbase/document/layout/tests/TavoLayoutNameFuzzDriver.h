// Drives the layout names over a fuzzer's bytes: the first byte picks the code page a drawing's
// text is in (1252, 932 or UTF-8), the lines after it are layout names of a small drawing. Every
// escape of a line goes through the character decoders; each name is made a layout where the
// manager accepts it, and its copy name, the default name and the next new name must be names no
// layout has, none longer than its cut.
#pragma once

#include "KtApLayoutManagerImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbLayout.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbTransactionManagerImp.h"
#include "PvCrtShims.h"
#include "PvDbTestHost.h"
#include "PvEscapeText.h"
#include "PvFileEx.h"
#include "PvHeap.h"
#include "TavoImpInternalServices.h"
#include "TavoLayoutManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

namespace tavo_layout_name_fuzz {

constexpr std::size_t kMaxLines = 12;
constexpr std::size_t kMaxLineBytes = 700;

// The units of a copy name: an escape still present counts as one.
inline std::size_t units(const std::wstring &text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const wchar_t *p = text.c_str() + i;
        const std::size_t avail = text.size() - i;
        unsigned short code = 0;
        int digit = 0;
        if (PvEscapeText::parseUEscape(p, avail) >= 0)
            i += PvEscapeText::kUEscapeLength;
        else if (PvEscapeText::parseMifEscape(p, avail, code, digit) && digit >= 1)
            i += PvEscapeText::kMifEscapeLength;
        else
            ++i;
    }
    return count;
}

// Whether the manager finds a layout of that name.
inline bool present(TavoLayoutManager *manager, const std::wstring &name)
{
    KtDbLayout *layout = manager->findLayoutNamed(name.c_str(), false);
    if (!layout)
        return false;
    (void)layout->close();
    return true;
}

// Whether an entry of db's layout dictionary begins with name, without regard to case.
inline bool someEntryBegins(KtDbDatabase *db, const std::wstring &name)
{
    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return false;
    bool found = false;
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done() && !found; it->next()) {
        const wchar_t *entry = it->name();
        if (!entry || std::wcslen(entry) < name.size())
            continue;
        found = true;
        for (std::size_t i = 0; i < name.size() && found; ++i)
            found = std::towlower(entry[i]) == std::towlower(name[i]);
    }
    delete it;
    (void)dict->close();
    return found;
}

// The escapes at each backslash of line through the decoders: a decoded \M+n escape has the form
// the decoder promises.
inline bool decodersHold(const std::string &line)
{
    for (std::size_t i = line.find('\\'); i != std::string::npos; i = line.find('\\', i + 1)) {
        const std::string rest = line.substr(i, PvEscapeText::kMifEscapeLength);
        wchar_t character = 0;
        if (HqCharFormatter::parseMIF(rest.c_str(), character)
            && (rest.size() != std::size_t(PvEscapeText::kMifEscapeLength)
                || (rest[1] != 'M' && rest[1] != 'm') || rest[2] != '+' || rest[3] < '1'
                || rest[3] > '5'))
            return false;
        (void)HqCharFormatter::parseCIF(rest.c_str(), character);
    }
    return true;
}

inline std::wstring widen(unsigned int codePage, const std::string &line)
{
    if (line.empty())
        return std::wstring();
    std::vector<wchar_t> wide(line.size() + 1);
    const int n = MultiByteToWideChar(codePage, 0, line.data(), int(line.size()), wide.data(),
                                      int(wide.size()));
    std::wstring text = n > 0 ? std::wstring(wide.data(), std::size_t(n)) : std::wstring();
    // A drawing's text ends at its first null character.
    return text.substr(0, text.find(L'\0'));
}

} // namespace tavo_layout_name_fuzz

// Answers 0 when every name made holds; 1 at the first that does not.
inline int tavoLayoutNameFuzz(const std::uint8_t *data, std::size_t size)
{
    using namespace tavo_layout_name_fuzz;
    if (size == 0)
        return 0;
    static const bool started = [] {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        return true;
    }();
    (void)started;
    static const unsigned int kCodePages[] = {1252, 932, CP_UTF8};
    const unsigned int codePage = kCodePages[data[0] % 3];

    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 1; i <= size && lines.size() < kMaxLines; ++i) {
        if (i == size || data[i] == '\n') {
            lines.push_back(line.substr(0, kMaxLineBytes));
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }

    PvDbTestHostScopeWith<PvDbTestHostWith<TavoImpInternalServices>> scope;
    KtDbTransactionManagerImp transactions{nullptr};
    KtApLayoutManagerImp::initial();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    scope.host.setWorkingDatabase(db.get());
    scope.host.setWorkingTransactionManager(&transactions);
    TavoLayoutManager *manager = TavoLayoutManager::getInstance();

    int failed = 0;
    std::vector<std::wstring> names;
    for (const std::string &text : lines) {
        if (!decodersHold(text))
            failed = 1;
        names.push_back(widen(codePage, text));
        KtDbObjectId layoutId, blockId;
        if (!names.back().empty())
            (void)manager->createLayout(names.back().c_str(), layoutId, blockId, db.get());
    }

    for (std::size_t i = 0; i < names.size() && !failed; ++i) {
        wchar_t *made = manager->getLayoutNameFromOldWithDefFormat(names[i].c_str());
        const std::wstring copy = made ? made : L"";
        _pvStrdupFree(made);
        if (copy.empty() || units(copy) > std::size_t(TavoLayoutManager::kMaxCopyNameLength)
            || present(manager, copy))
            failed = 1;
        // The copy becomes a layout too, so that the next names meet more of their own kind.
        KtDbObjectId layoutId, blockId;
        if (!failed && i % 2 == 0)
            (void)manager->createLayout(copy.c_str(), layoutId, blockId, db.get());
    }

    if (!failed) {
        const wchar_t *made = manager->defaultName();
        const std::wstring name = made ? made : L"";
        if (name.empty() || name.size() >= std::size_t(TavoLayoutManager::kDefaultNameBufferSize)
            || someEntryBegins(db.get(), name))
            failed = 1;
    }
    if (!failed) {
        wchar_t *made = KtApLayoutManagerImp::getInstance()->getNextNewLayoutName(db.get());
        const std::wstring name = made ? made : L"";
        _pvStrdupFree(made);
        if (name.empty() || name.size() > std::size_t(KtDbLayoutManagerBase::kMaxLayoutNameLength)
            || present(manager, name))
            failed = 1;
    }

    scope.host.setWorkingTransactionManager(nullptr);
    scope.host.setWorkingDatabase(nullptr);
    db.reset();
    TavoLayoutManager::destroyInstance();
    KtApLayoutManagerImp::releaseInstance();
    return failed;
}
