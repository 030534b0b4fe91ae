#pragma once

// Fuzz drivers of the text that layer states and filters read from outside: the lines of a
// layer-state file, and the expressions of layer property filters as drawings store them.

#include "KtDbLayerStateData.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtLyLayerFilter.h"
#include "KtLyLayerFilterExprImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline void pvLayerFuzzStart()
{
    static const bool started = [] {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        return true;
    }();
    (void)started;
}

/// The bytes as a layer-state file: its groups are read, a state is read from them and
/// written out again; the groups written read back as many.
inline int pvFuzzLayerStateFile(const std::uint8_t *data, std::size_t size)
{
    pvLayerFuzzStart();
    auto *stream = new PvFlatMemBuf;
    if (size > 0)
        stream->writeBytes(data, static_cast<std::uint32_t>(size));
    stream->rewind();
    KtDbLayerStateFileFiler filer;
    if (filer.readGroups(stream) != Tavo::eOk)
        return 0;
    LayerStateData state;
    try {
        state.dxfIn(&filer);
    } catch (Tavo::ErrorStatus) {
        return 0;
    }
    KtDbLayerStateFileFiler out;
    state.dxfOut(&out, nullptr);
    auto *written = new PvFlatMemBuf;
    (void)out.writeGroups(written);
    written->rewind();
    KtDbLayerStateFileFiler back;
    if (back.readGroups(written) != Tavo::eOk)
        __builtin_trap(); // what is written reads back
    LayerStateData again;
    try {
        again.dxfIn(&back);
    } catch (Tavo::ErrorStatus) {
        __builtin_trap();
    }
    if (again.layers.size() > state.layers.size())
        __builtin_trap(); // entries without a name are dropped, none are made
    if (again.description.compare(state.description) != 0
        || again.currentLayer.compare(state.currentLayer) != 0)
        __builtin_trap(); // texts read back as they were written
    return 0;
}

/// The bytes as a filter expression (UTF-8; the first byte odd: 16-bit units), set on a filter
/// and evaluated against a layer of no database.
inline int pvFuzzFilterExpression(const std::uint8_t *data, std::size_t size)
{
    pvLayerFuzzStart();
    std::wstring text;
    if (size > 0 && (data[0] & 1)) {
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            const wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
            text.push_back(unit ? unit : L' ');
        }
    } else if (size > 1) {
        std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
        for (char &c : bytes)
            c = c ? c : ' ';
        text = pvUtf8ToWide(bytes.c_str());
    }
    KtLyLayerFilter filter;
    (void)filter.setFilterExpression(L"NAME==\"kept\"");
    const Tavo::ErrorStatus es = filter.setFilterExpression(text.c_str());
    if (es != Tavo::eOk && std::wstring(filter.filterExpression()) != L"NAME==\"kept\"")
        __builtin_trap(); // a refused expression keeps the one before
    static KtDbLayerTableRecord *layer = [] {
        auto *record = new KtDbLayerTableRecord;
        (void)record->setName(L"kept");
        return record;
    }();
    (void)filter.filter(layer);
    (void)ktlyUsesUsed(&filter);
    KtString rest(text.c_str());
    KtArray<KtLyAndExpr *> parts;
    if (parseFilterExpressionPart(rest, parts) == Tavo::eOk
        && rest.length() > static_cast<int>(text.size()))
        __builtin_trap(); // a part only consumes
    for (int i = 0; i < parts.length(); ++i)
        delete parts[i];
    return 0;
}
