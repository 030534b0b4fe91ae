// The status-area texts until the main window shows them: each is kept, padded as the window
// would receive it, where the shell and tests read it.

#include "KtEdDisplayRefresh.h"
#include "KtEdFlatFunctions.h"

#include <cwchar>

namespace {

constexpr int kStatusTextSize = 256;

struct StatusArea
{
    wchar_t text[kStatusTextSize] = {};
    int previousLength = 0;
};

StatusArea &statusArea(bool coordinates)
{
    static StatusArea areas[2];
    return areas[coordinates ? 0 : 1];
}

void showStatusText(StatusArea &area, const wchar_t *text)
{
    const int length = text ? int(std::wcslen(text)) : 0;
    const int copied = length < kStatusTextSize ? length : kStatusTextSize - 1;
    std::wmemset(area.text, L'\0', kStatusTextSize);
    if (text)
        std::wmemcpy(area.text, text, std::size_t(copied));
    // A shorter text covers the whole of a longer one shown before.
    const int padTo =
            area.previousLength < kStatusTextSize ? area.previousLength : kStatusTextSize - 1;
    for (int i = copied; i < padTo; ++i)
        area.text[i] = L' ';
    area.previousLength = copied;
}

} // namespace

void ktedDisplayCoordinate(const wchar_t *text)
{
    showStatusText(statusArea(true), text);
}

void ktedDisplayModeMacro(const wchar_t *text)
{
    showStatusText(statusArea(false), text);
}

void ktedUpdateMacroModeDisplay(int flags)
{
    if (flags & 1)
        showStatusText(statusArea(false), nullptr);
    if (flags & 2)
        ktedEvaluateAndDisplayMacroMacro();
}

const wchar_t *ktedStatusAreaText(bool coordinates)
{
    return statusArea(coordinates).text;
}
