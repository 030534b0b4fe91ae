// The keyboard text of a document: the line typed so far, as the input object and the command
// line's edit line keep it.
#pragma once

#include <cstdint>

/// An edit buffer of 2048 wide characters. `length` counts the characters plus the terminator, so
/// 1 is the empty line and 2048 a full one.
struct TavoTextEditorBuffer
{
    /// Characters the text can hold, the terminator included.
    static constexpr int kCapacity = 2048;

    int32_t length = 1;
    wchar_t text[kCapacity] = {};
    /// Set to 1 whenever the reader shortens the text.
    uint8_t modified = 0;
    /// Copied along with `modified`; its meaning is the edit line's.
    uint8_t modifiedCopy = 0;
    /// Caret and anchor of the selection.
    uint16_t selStart = 0;
    uint16_t selEnd = 0;

    /// Empties the text and puts the caret at its start.
    void clear()
    {
        length = 1;
        text[0] = L'\0';
        selStart = 0;
        selEnd = 0;
    }
};
