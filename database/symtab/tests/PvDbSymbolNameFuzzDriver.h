#pragma once

// Fuzz driver of symbol names as users type them: the rules, repair and tidying of the symbol
// services, the short form of older files, the order of names and a name index over records
// named by the fuzzer.

#include "KtDbDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolIndexer.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "TavoMemory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The names in the bytes: with the first byte odd, little-endian 16-bit units (any value,
/// controls and lone surrogates too), else UTF-8; names end at a zero character.
inline std::vector<std::wstring> pvSymbolNameFuzzNames(const std::uint8_t *data, std::size_t size)
{
    std::wstring text;
    if (size > 0 && (data[0] & 1)) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    } else if (size > 1) {
        std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
        std::size_t start = 0;
        // UTF-8 decoding stops at a zero byte: decode piece by piece.
        while (start <= bytes.size()) {
            const std::size_t zero = bytes.find('\0', start);
            const std::size_t end = zero == std::string::npos ? bytes.size() : zero;
            text += pvUtf8ToWide(bytes.substr(start, end - start).c_str());
            if (zero == std::string::npos)
                break;
            text.push_back(0);
            start = zero + 1;
        }
    }
    std::vector<std::wstring> names;
    std::size_t start = 0;
    while (names.size() < 64) {
        const std::size_t zero = text.find(L'\0', start);
        names.push_back(
                text.substr(start, zero == std::wstring::npos ? std::wstring::npos : zero - start));
        if (zero == std::wstring::npos)
            break;
        start = zero + 1;
    }
    return names;
}

inline void pvSymbolNameFuzzFree(wchar_t *&text)
{
    void *p = text;
    ktutDelBuffer(p);
    text = nullptr;
}

inline int pvFuzzSymbolName(const std::uint8_t *data, std::size_t size)
{
    static const bool started = [] {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        return true;
    }();
    (void)started;

    const KtDbSymbolUtilities::Services *svc = ktdbGetSymbolSvc();
    const std::vector<std::wstring> names = pvSymbolNameFuzzNames(data, size);
    KtDbDatabase db(false, true);
    KtDbSymbolIndexer index(0, 8, true);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const wchar_t *name = names[i].c_str();
        KtDbValidateShortSymbolRules shortRules;
        KtDbValidateExtentSymbolRules extendedRules;
        int position = 0;
        (void)shortRules.auditSymbolName(name, &position);
        (void)extendedRules.auditSymbolName(name, &position);
        KtDbSymbolFixInfo fix;
        shortRules.setFixInfo(&fix);
        if (shortRules.auditSymbolName(name, &position) == Tavo::eOk
            && fix.fixedString().size() != names[i].size())
            __builtin_trap(); // a repair replaces, it never drops or adds

        (void)svc->validatePreExtendedSymbolName(name, true);
        (void)svc->validateCompatibleSymbolName(name, true, true, true);
        wchar_t *out = nullptr;
        (void)svc->repairPreExtendedSymbolName(out, name, true);
        if (out && svc->validatePreExtendedSymbolName(out, true) == Tavo::eInvalidInput
            && names[i].find(L'|') == std::wstring::npos)
            __builtin_trap(); // a repaired name passes the rules it was repaired for
        pvSymbolNameFuzzFree(out);
        (void)ktutNewString(name, out);
        (void)svc->preValidateSymbolName(out, (i & 1) != 0);
        pvSymbolNameFuzzFree(out);

        const KtString text(name);
        PvNameIterator it(text, CPID_ANSI_1252);
        (void)it.convertToR14Name();

        if (i > 0) {
            const wchar_t *other = names[i - 1].c_str();
            if (svc->compareSymbolName(name, other) != -svc->compareSymbolName(other, name))
                __builtin_trap(); // the order is antisymmetric
        }

        auto *record = new KtDbLayerTableRecord;
        if (record->setName(name) != Tavo::eOk) {
            delete record;
            continue;
        }
        KtDbObjectId id;
        if (db.addKtDbObject(id, record) != Tavo::eOk) {
            delete record;
            continue;
        }
        (void)record->close();
        (void)index.addRecord(id, false);
        if (index.getIndexBySymbol(name) < 0)
            __builtin_trap(); // added or already there: found either way
    }
    return 0;
}
