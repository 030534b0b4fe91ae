// The key-handler mapping shared by the command line's edit line and the input editor.
#pragma once

/// The handlers of an editor class by character code 0 to 256, as one value that can fill the
/// class's constant table.
template <class Editor> struct TavoKeyHandlerTable
{
    using Handler = typename Editor::Handler;
    Handler entries[Editor::kHandlerCount];

    static constexpr TavoKeyHandlerTable make()
    {
        TavoKeyHandlerTable table{};
        for (int c = 0; c < Editor::kHandlerCount; ++c) {
            Handler handler = &Editor::OnRejectChar;
            if (c == 8)
                handler = &Editor::OnBackspace;
            else if (c == 10)
                handler = &Editor::OnNewline;
            else if (c == 13)
                handler = &Editor::OnEnter;
            else if (c == 27)
                handler = &Editor::OnCancel;
            else if ((c >= 32 && c <= 126) || c == 256)
                handler = &Editor::OnNormalChar;
            else if (c == 255)
                handler = &Editor::OnSpecialChar;
            table.entries[c] = handler;
        }
        return table;
    }
};

// Spells out the 257 entries of a table value t, for the initialiser of a constant array.
#define PV_KEY_HANDLERS_8(t, n)                                                                    \
    t.entries[(n) + 0], t.entries[(n) + 1], t.entries[(n) + 2], t.entries[(n) + 3],                \
            t.entries[(n) + 4], t.entries[(n) + 5], t.entries[(n) + 6], t.entries[(n) + 7]
#define PV_KEY_HANDLERS_32(t, n)                                                                   \
    PV_KEY_HANDLERS_8(t, n), PV_KEY_HANDLERS_8(t, (n) + 8), PV_KEY_HANDLERS_8(t, (n) + 16),        \
            PV_KEY_HANDLERS_8(t, (n) + 24)
#define PV_KEY_HANDLERS_ALL(t)                                                                     \
    PV_KEY_HANDLERS_32(t, 0), PV_KEY_HANDLERS_32(t, 32), PV_KEY_HANDLERS_32(t, 64),                \
            PV_KEY_HANDLERS_32(t, 96), PV_KEY_HANDLERS_32(t, 128), PV_KEY_HANDLERS_32(t, 160),     \
            PV_KEY_HANDLERS_32(t, 192), PV_KEY_HANDLERS_32(t, 224), t.entries[256]
