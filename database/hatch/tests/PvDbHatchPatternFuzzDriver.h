#pragma once

// Fuzz driver of the pattern readers: the bytes as the text of a pattern file and as a table in
// the built-in layout.

#include "KtHatchPatternManagerImpl.h"
#include "PvFlatMemBuf.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

inline bool pvHatchFuzzLinesAreFinite(const KtHatchPatternManagerImpl &manager)
{
    for (const auto &entry : manager.store())
        for (const KtHatchPatternLine &line : entry.second) {
            const double values[] = {line.mAngle, line.mBasePoint.x, line.mBasePoint.y,
                                     line.mOffset.x, line.mOffset.y};
            for (double v : values)
                if (!std::isfinite(v))
                    return false;
            for (int i = 0; i < line.mDashes.length(); ++i)
                if (!std::isfinite(line.mDashes[i]))
                    return false;
        }
    return true;
}

inline int pvFuzzHatchPattern(const std::uint8_t *data, std::size_t size)
{
    {
        auto *stream = new PvFlatMemBuf;
        if (size > 0)
            stream->writeBytes(data, static_cast<std::uint32_t>(size));
        stream->rewind();
        KtHatchPatternManagerImpl manager;
        const Tavo::ErrorStatus es =
                manager.loadPatternStream(stream, KtString(L"*"), KtString(L"_iso"));
        if (es != Tavo::eOk && es != Tavo::eNotApplicable)
            __builtin_trap();
        if ((es == Tavo::eOk) == manager.store().empty())
            __builtin_trap(); // a match stores a pattern, and only a match does
        if (!pvHatchFuzzLinesAreFinite(manager))
            __builtin_trap();
        KtArray<KtString> names;
        if (manager.retrievePatternList(KtDbHatch::kCustomDefined, KtDb::kEnglish, names)
                    != Tavo::eOk
            || names.length())
            __builtin_trap(); // every key carries the suffix
    }
    {
        KtHatchPatternManagerImpl manager;
        const Tavo::ErrorStatus es =
                manager.loadPatternTable(data, size, KtString(L"*"), KtString(L""));
        if ((es == Tavo::eOk) == manager.store().empty())
            __builtin_trap();
        if (!pvHatchFuzzLinesAreFinite(manager))
            __builtin_trap();
        std::size_t dashes = 0;
        for (const auto &entry : manager.store())
            for (const KtHatchPatternLine &line : entry.second)
                dashes += 44 + 8 * std::size_t(line.mDashes.length());
        if (dashes > size)
            __builtin_trap(); // nothing is made that the bytes do not hold
    }
    return 0;
}
