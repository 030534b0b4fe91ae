/*
 * Keeps a running flag that start() and stop() switch, and separately maps the names of built-in
 * visual styles to numeric types.
 */
#include "KtDbConversionMeter.h"

#include <cwchar>

void KtDbConversionMeter::start(const wchar_t *)
{
    m_running = true;
}

void KtDbConversionMeter::stop()
{
    m_running = false;
}

void KtDbConversionMeter::meterProgress() {}

void KtDbConversionMeter::setLimit(int) {}

// Scans the table for an exact, case-sensitive match: "flat" gives 0 while "Flat" gives
// 0xFFFFFFFF. Null and unknown names give that same value, since 0 is already a real type.
std::uint32_t KtDbVisualStyleDefVSChk::Search(const wchar_t *name)
{
    struct Entry
    {
        const wchar_t *key;
        std::uint32_t type;
    };

    // The types have gaps, so an entry's position cannot stand in for its type: "dim" is at index
    // 10 but has type 11.
    static const Entry kBuiltIn[] = {
            {L"flat", 0},
            {L"flatwithedges", 1},
            {L"gouraud", 2},
            {L"gouraudwithedges", 3},
            {L"2dwireframe", 4},
            {L"wireframe", 5},
            {L"hidden", 6},
            {L"basic", 7},
            {L"realistic", 8},
            {L"conceptual", 9},
            {L"dim", 11},
            {L"brighten", 12},
            {L"thicken", 13},
            {L"linepattern", 14},
            {L"facepattern", 15},
            {L"colorchange", 16},
            {L"jitteroff", 20},
            {L"overhangoff", 21},
            {L"edgecoloroff", 22},
            {L"shades of gray", 23},
            {L"sketchy", 24},
            {L"x-ray", 25},
            {L"shaded with edges", 26},
            {L"shaded", 27},
    };
    if (!name)
        return 0xFFFFFFFFu;
    for (const Entry &entry : kBuiltIn) {
        if (std::wcscmp(entry.key, name) == 0)
            return entry.type;
    }
    return 0xFFFFFFFFu;
}
