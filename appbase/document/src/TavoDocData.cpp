#include "TavoDocData.h"

#include <cstdlib>
#include <cwchar>

namespace {

// A C-heap copy of text, or null for a null text; ok is false when the copy cannot be made.
wchar_t *tavoDocDataCopy(const wchar_t *text, bool &ok)
{
    ok = true;
    if (!text)
        return nullptr;
    const size_t count = std::wcslen(text) + 1;
    auto *copy = static_cast<wchar_t *>(std::malloc(count * sizeof(wchar_t)));
    if (!copy) {
        ok = false;
        return nullptr;
    }
    std::wmemcpy(copy, text, count);
    return copy;
}

bool tavoDocDataReplace(wchar_t *&held, const wchar_t *text)
{
    bool ok = false;
    wchar_t *copy = tavoDocDataCopy(text, ok);
    if (!ok)
        return false;
    std::free(held);
    held = copy;
    return true;
}

} // namespace

TavoDocData::~TavoDocData()
{
    std::free(_shapeName);
    std::free(_storedCommandName);
    std::free(_currentLastX.insName);
}

bool TavoDocData::setShapeName(const wchar_t *name)
{
    return tavoDocDataReplace(_shapeName, name);
}

bool TavoDocData::setStoredCommandName(const wchar_t *name)
{
    return tavoDocDataReplace(_storedCommandName, name);
}

bool TavoDocData::setInsName(const wchar_t *name)
{
    return tavoDocDataReplace(_currentLastX.insName, name);
}

void TavoDocData::pushActiveCommand(const wchar_t *name)
{
    if (_activeCommandCount == kMaxActiveCommands) {
        for (int i = 1; i < kMaxActiveCommands; ++i)
            _activeCommands[i - 1] = std::move(_activeCommands[i]);
        --_activeCommandCount;
    }
    _activeCommands[_activeCommandCount++] = name ? name : L"";
}

void TavoDocData::popActiveCommand()
{
    if (_activeCommandCount > 0)
        _activeCommands[--_activeCommandCount].clear();
}

std::wstring TavoDocData::activeCommand(int index) const
{
    if (index < 0 || index >= _activeCommandCount)
        return std::wstring();
    return _activeCommands[index];
}
