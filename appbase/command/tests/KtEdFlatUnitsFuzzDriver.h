// Drives the typed-text readers of the flat interface over a fuzzer's bytes: the first byte picks
// the unit mode (-1 to 6), the rest is the typed text (one character each, the high bit making a
// wide character), read as a distance and as an angle in a drawing that is the working database
// and the active document's, and a distance read is written back in full precision.
#pragma once

#include "KtDbHeaderVar.h"
#include "KtEdFlatFunctions.h"
#include "PvFuzzWorkingDrawing.h"
#include "TavoActiveDocument.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

/// A new drawing made the working database of a host, and an active document whose header the
/// readers switch units in, both installed for the scope.
class KtEdFlatUnitsFuzzDrawing : public TavoActiveDocument
{
public:
    KtEdFlatUnitsFuzzDrawing() { m_savedDocument = tavoSetActiveDocument(this); }

    ~KtEdFlatUnitsFuzzDrawing() override { (void)tavoSetActiveDocument(m_savedDocument); }

    KtEdFlatUnitsFuzzDrawing(const KtEdFlatUnitsFuzzDrawing &) = delete;
    KtEdFlatUnitsFuzzDrawing &operator=(const KtEdFlatUnitsFuzzDrawing &) = delete;

    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return nullptr; }

    KtDbHeaderVar *headerVar() override { return &m_vars; }

private:
    PvFuzzWorkingDrawing m_drawing;
    KtDbHeaderVar m_vars;
    TavoActiveDocument *m_savedDocument = nullptr;
};

/// 0, or 1 when a reader answered what it must not: a status other than success or failure, a
/// value that is not finite, a value written by a failed read, the drawing's units left changed,
/// or a written-back text without its terminator within its places.
inline int ktedFlatUnitsFuzz(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = int(data[0] % 8) - 1;
    const std::vector<wchar_t> chars = pvFuzzTypedChars(data, size, 1);

    const KtDbHeaderVar *vars = tavoGetCurrentHeaderVar();
    const short unitsBefore = vars ? vars->lunits() : 0;
    constexpr double kUntouched = 12345.0;
    for (bool angle : {false, true}) {
        double value = kUntouched;
        const int status = angle ? ktdbAngToF(chars.data(), mode, &value)
                                 : ktdbDisToF(chars.data(), mode, &value);
        if (status == 5100) {
            if (!std::isfinite(value))
                return 1;
        } else if (status != -5001 || value != kUntouched) {
            return 1;
        }
        if (vars && vars->lunits() != unitsBefore)
            return 1;
        if (status != 5100)
            continue;
        wchar_t text[kKtdbUnitTextSize + 1];
        text[kKtdbUnitTextSize] = L'#';
        const int written = angle ? ktdbAngToSEx(value, mode < 5 ? mode : -1, text)
                                  : ktdbRToSEx(value, mode > 0 && mode < 6 ? mode : -1, text);
        if (written != 5100 && written != -5001)
            return 1;
        if (text[kKtdbUnitTextSize] != L'#' || wmemchr(text, L'\0', kKtdbUnitTextSize) == nullptr)
            return 1;
    }
    return 0;
}
