// The edits the key handlers of the command line's edit line and of the input editor make on a
// text editor buffer: one implementation for both.
#pragma once

#include "TavoTextEditorBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace TavoTextBufferEdit {

/// The selection of buffer as an ordered range inside its text.
inline void selection(const TavoTextEditorBuffer &buffer, int &low, int &high)
{
    const int textLength = std::max(buffer.length - 1, 0);
    low = std::min<int>(std::min(buffer.selStart, buffer.selEnd), textLength);
    high = std::min<int>(std::max(buffer.selStart, buffer.selEnd), textLength);
}

/// The caret: the start of the selection.
inline int caret(const TavoTextEditorBuffer &buffer)
{
    int low = 0;
    int high = 0;
    selection(buffer, low, high);
    return low;
}

/// Puts caret and anchor at position.
inline void placeCaret(TavoTextEditorBuffer &buffer, int position)
{
    buffer.selStart = static_cast<uint16_t>(position);
    buffer.selEnd = static_cast<uint16_t>(position);
}

/// Removes count characters at position from the text.
inline void erase(TavoTextEditorBuffer &buffer, int position, int count)
{
    wchar_t *at = buffer.text + position;
    std::wmemmove(at, at + count, static_cast<std::size_t>(buffer.length - position - count));
    buffer.length -= count;
}

/// Removes the selection and puts the caret at its start; whether there was one.
inline bool eraseSelection(TavoTextEditorBuffer &buffer)
{
    int low = 0;
    int high = 0;
    selection(buffer, low, high);
    if (low == high)
        return false;
    erase(buffer, low, high - low);
    placeCaret(buffer, low);
    return true;
}

/// Removes the selection, then inserts character at the caret and moves the caret behind it;
/// false when the buffer is full and nothing was inserted.
inline bool insert(TavoTextEditorBuffer &buffer, unsigned int character)
{
    eraseSelection(buffer);
    if (buffer.length >= TavoTextEditorBuffer::kCapacity)
        return false;
    const int at = caret(buffer);
    wchar_t *place = buffer.text + at;
    std::wmemmove(place + 1, place, static_cast<std::size_t>(buffer.length - at));
    *place = static_cast<wchar_t>(character);
    ++buffer.length;
    placeCaret(buffer, at + 1);
    return true;
}

/// Removes the selection, or else the character before the caret (forward false) or after it
/// (forward true), and puts the caret where the removed text began; 1 when something was removed.
inline int eraseNextTo(TavoTextEditorBuffer &buffer, bool forward)
{
    if (eraseSelection(buffer))
        return 1;
    const int position = forward ? caret(buffer) : caret(buffer) - 1;
    if (position < 0 || position >= buffer.length - 1)
        return 0;
    erase(buffer, position, 1);
    placeCaret(buffer, position);
    return 1;
}

inline int backspace(TavoTextEditorBuffer &buffer)
{
    return eraseNextTo(buffer, false);
}

inline int deleteForward(TavoTextEditorBuffer &buffer)
{
    return eraseNextTo(buffer, true);
}

/// Removes the last count characters of the text when count is at least 1 and at most the text's
/// length; the caret goes to the end either way. Whether something was removed.
inline bool eraseTail(TavoTextEditorBuffer &buffer, int count)
{
    const int textLength = buffer.length - 1;
    const bool removes = count >= 1 && count <= textLength;
    if (removes)
        erase(buffer, textLength - count, count);
    placeCaret(buffer, buffer.length - 1);
    return removes;
}

/// Empties the buffer; whether it held text.
inline bool clear(TavoTextEditorBuffer &buffer)
{
    const bool heldText = buffer.length > 1;
    buffer.clear();
    return heldText;
}

} // namespace TavoTextBufferEdit
