// Drives the texts the snap layer reads over a fuzzer's bytes. The first byte picks the reading
// and the header variables: bit 0 set makes the rest a hyperlink address read from a drawing,
// checked as a double click checks it; otherwise the rest is a POLARADDANG text, read with AUNITS
// from bits 1-3 (0-4, anything above a bearing), ANGDIR from bit 4 and ANGBASE from bits 5-7 in
// eighths of a turn. The text's characters are the bytes, except that 0xFF takes the next two
// bytes as one wide character (low byte first), so that degree signs and other wide characters
// appear. Every angle read must be finite, within 1e10 of 0 and normalise into one turn.
#pragma once

#include "KtDbHeaderVar.h"
#include "KtEditorReactorDoubleClick.h"
#include "PvVector.h"
#include "TavoTrackAngles.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace TavoSnapFuzz {

/// The characters of the bytes from offset on.
inline std::wstring text(const std::uint8_t *data, std::size_t size, std::size_t offset)
{
    std::wstring out;
    for (std::size_t i = offset; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            out.push_back(wchar_t(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        } else if (data[i] != 0) {
            out.push_back(wchar_t(data[i]));
        }
    }
    return out;
}

inline int run(const std::uint8_t *data, std::size_t size)
{
    if (!data || size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::wstring chars = text(data, size, 1);
    if (mode & 1) {
        (void)tavoIsOpenableHyperlinkAddress(chars.c_str());
        (void)tavoIsOpenableHyperlinkAddress(chars.c_str(), std::size_t(mode >> 1));
        return 0;
    }
    KtDbHeaderVar vars;
    const int units = (mode >> 1) & 7;
    (void)vars.setAunits(units > 4 ? 4 : units);
    (void)vars.setAngdir((mode & 0x10) != 0);
    (void)vars.setAngbase(double(mode >> 5) * 0.78539816339744830962);
    PvVector<double> angles;
    const bool any = tavoParsePolarAddAngles(&vars, chars.c_str(), angles);
    if (any != !angles.isEmpty())
        std::abort();
    for (int i = 0; i < angles.length(); ++i) {
        const double angle = angles[i];
        if (!std::isfinite(angle) || std::fabs(angle) > 1e10)
            std::abort();
        const double turned = tavoTrackNormalizeAngle(angle);
        if (!(turned >= 0.0 && turned < 6.283185307179586477))
            std::abort();
    }
    return 0;
}

} // namespace TavoSnapFuzz
