// The layout of the key-handler tables of the command line's edit line and the input editor.
#pragma once

/// Both editors keep a table of handlers by character code 0 to 256; a character above 256 uses
/// the last entry. Character 255 with the Delete key's value deletes forward.
struct TavoKeyHandlerLayout
{
    /// Entries by character code; codes above _sMaxIndex use _sDefaultIndex.
    static constexpr int kHandlerCount = 257;
    static constexpr int _sMaxIndex = 256;
    static constexpr int _sDefaultIndex = 256;
    /// The Delete key's value given with character 255.
    static constexpr unsigned int kDeleteKey = 0x2E;

    /// The table entry of character.
    static constexpr unsigned int handlerIndex(unsigned int character)
    {
        return character > static_cast<unsigned int>(_sMaxIndex)
                       ? static_cast<unsigned int>(_sDefaultIndex)
                       : character;
    }
};
