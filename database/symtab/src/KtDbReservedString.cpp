// The reserved names of drawings, global and localised, and their lookup by the database
// functions.

#include "KtDbReservedStringHooks.h"
#include "KtDbSymbolNameRules.h"

#include <cwchar>
#include <new>

namespace {

constexpr int kReservedCount = KtDb::kReservedStringCount;

constexpr wchar_t kReservedList[] =
        L"ByLayer;ByBlock;None;Continuous;Standard;Normal;Defpoints;Default;missing;ByColor;"
        L"Model;Global;2D Wireframe;3D Wireframe;3D Hidden;Realistic;Conceptual;_TITLE;_HEADER;"
        L"_DATA";

// The localised names; this build speaks English, so they are the global ones.
constexpr const wchar_t *kLocalisedList = kReservedList;

const wchar_t *g_globalNames[kReservedCount] = {};
const wchar_t *g_localNames[kReservedCount] = {};
wchar_t *g_globalBuffer = nullptr;
wchar_t *g_localBuffer = nullptr;

wchar_t *reservedCopyList(const wchar_t *list)
{
    const std::size_t length = std::wcslen(list);
    auto *copy = new (std::nothrow) wchar_t[length + 1];
    if (copy)
        std::wmemcpy(copy, list, length + 1);
    return copy;
}

const wchar_t *reservedLookup(int index, bool localised)
{
    return KtDbReservedString::resvervedString(static_cast<KtDb::reservedStringEnumType>(index),
                                               localised);
}

} // namespace

bool ktdbLoadStringArrayBySemicolonDelimiter(wchar_t *text, const wchar_t **array, int count)
{
    if (!text || !array || count <= 0)
        return false;
    // A save pointer of our own: a shared one would be lost to any other split in between.
    wchar_t *save = nullptr;
    int found = 0;
    for (wchar_t *piece = std::wcstok(text, L";", &save); piece && found < count;
         piece = std::wcstok(nullptr, L";", &save))
        array[found++] = piece;
    return found == count;
}

void KtDbReservedString::initRservedString()
{
    if (g_globalNames[0])
        return;
    delete[] g_globalBuffer;
    delete[] g_localBuffer;
    g_globalBuffer = reservedCopyList(kReservedList);
    g_localBuffer = reservedCopyList(kLocalisedList);
    if (g_globalBuffer)
        (void)ktdbLoadStringArrayBySemicolonDelimiter(g_globalBuffer, g_globalNames,
                                                      kReservedCount);
    if (g_localBuffer)
        (void)ktdbLoadStringArrayBySemicolonDelimiter(g_localBuffer, g_localNames, kReservedCount);
}

void KtDbReservedString::clear(bool freeBuffers)
{
    if (freeBuffers) {
        delete[] g_globalBuffer;
        delete[] g_localBuffer;
        g_globalBuffer = nullptr;
        g_localBuffer = nullptr;
    }
    for (int i = 0; i < kReservedCount; ++i) {
        g_globalNames[i] = nullptr;
        g_localNames[i] = nullptr;
    }
}

const wchar_t *KtDbReservedString::resvervedString(KtDb::reservedStringEnumType index,
                                                   bool localised)
{
    if (index < 0 || index >= kReservedCount)
        return nullptr;
    return localised ? g_localNames[index] : g_globalNames[index];
}

bool KtDbReservedString::isReservedString(const wchar_t *text, KtDb::reservedStringEnumType index)
{
    if (!text || index < 0 || index >= kReservedCount)
        return false;
    for (const wchar_t *entry : {g_globalNames[index], g_localNames[index]}) {
        if (entry && std::wcscmp(entry, text) == 0)
            return true;
    }
    return false;
}

void KtDbReservedString::startUp()
{
    // Clearing without freeing first: the split lists may still be owned by an earlier run.
    clear(false);
    initRservedString();
    KtDbReservedStringHooks hooks;
    hooks.reservedString = reservedLookup;
    (void)KtDbReservedStringHooks::install(&hooks);
}

void KtDbReservedString::shutDown()
{
    if (KtDbReservedStringHooks::current().reservedString == reservedLookup)
        (void)KtDbReservedStringHooks::install(nullptr);
    clear(true);
}
