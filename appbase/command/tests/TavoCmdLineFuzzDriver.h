/*
 * Turns one block of bytes into a repeatable run of command-line operations and aborts the process
 * at the first broken rule. A reader hands the bytes out in order to an operation switch, which
 * passes them as arguments to a command-line source and, for typed characters, to a separate input
 * editor. After each operation both edit buffers are checked, whichever one was touched, so a
 * failure shows up right at the step that caused it. The source, the buffer and the editor are
 * built anew for each call.
 */
#pragma once

// Types arbitrary bytes into a command line: each byte picks an operation and the bytes after it
// are its arguments (characters and key values, prompt texts with line feeds, Enter and Escape,
// history queries, command ends and recall). The same characters also go through an input
// editor over a buffer of its own. Shared by the fuzz harness and the test that replays its
// seeds. Aborts when the edit line, the history or the recent list breaks its bounds.

#include "TavoCmdLineDataSrc.h"
#include "TavoInputEditor.h"
#include "TavoTextEditorBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

// Unlike assert, this also stops the run in builds that define NDEBUG.
inline void tavoCmdLineFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline void tavoCmdLineFuzzCheckBuffer(const TavoTextEditorBuffer &buffer)
{
    // The length counts the terminator: an empty line has length 1 and "abc" has 4. This check
    // must come first because the next one indexes with length - 1.
    tavoCmdLineFuzzCheck(buffer.length >= 1 && buffer.length <= TavoTextEditorBuffer::kCapacity);
    tavoCmdLineFuzzCheck(buffer.text[buffer.length - 1] == L'\0');
    // With the terminator proven, wcslen stays inside the array; equality rules out a null
    // character earlier in the text.
    tavoCmdLineFuzzCheck(std::wcslen(buffer.text) == static_cast<size_t>(buffer.length - 1));
    // Either end of the selection may sit on the terminator, so for "abc" the highest value is 3.
    tavoCmdLineFuzzCheck(buffer.selStart < buffer.length && buffer.selEnd < buffer.length);
}

// Reads the fuzzer's bytes one at a time; 0 past the end.
struct TavoCmdLineFuzzReader
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool done() const { return at >= size; }

    // Running dry isn't an error: an operation whose arguments are cut off still runs, with zeros
    // for the rest.
    unsigned byte() { return at < size ? data[at++] : 0u; }

    // A character: most bytes are themselves, 0xFE widens the next two bytes.
    unsigned character()
    {
        const unsigned first = byte();
        if (first != 0xFE)
            return first;
        // Kept in a variable so that the high byte is read first; FE 01 41 gives 0x0141, and FE 00
        // FE gives 0xFE itself.
        const unsigned high = byte();
        return (high << 8) | byte();
    }

    // A text of up to 255 characters (the first byte is its length).
    std::wstring text()
    {
        std::wstring out;
        // Counts characters, not bytes, so a widened one uses three bytes but one count. The text
        // ends early when the data does.
        for (unsigned n = byte(); n > 0 && !done(); --n) {
            const unsigned c = character();
            // Zero becomes a line feed, so c_str() passes the whole text on: 03 61 00 62 gives
            // "a", a line feed and "b".
            out.push_back(c == 0 ? L'\n' : static_cast<wchar_t>(c));
        }
        return out;
    }
};

// Yields the values 0, 1 and 2 as pointers. They don't address any text, so the receiver has to
// recognise them by value and must not read through them.
inline const wchar_t *tavoCmdLineFuzzConstPrompt(unsigned which)
{
    return reinterpret_cast<const wchar_t *>(static_cast<std::uintptr_t>(which % 3));
}

inline int tavoCmdLineFuzz(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 8192;
    // Longer input is cut, not refused, which bounds the work of one call.
    if (size > kMaxInput)
        size = kMaxInput;
    // A static local is initialised once per process, here before the first source is constructed.
    static const bool s_loaded = TavoCmdLine::LoadConstCmdLine();
    (void)s_loaded;

    TavoCmdLineFuzzReader in{data, size};
    TavoCmdLineDataSrc source;
    TavoTextEditorBuffer inputBuffer;
    // The editor works on the buffer through this pointer, so the buffer is declared first and
    // outlives it.
    TavoInputEditor inputEditor(&inputBuffer);
    int depth = 0;
    while (!in.done()) {
        // Each pass consumes at least this byte, so the loop ends. Four of the 14 values type a
        // character, which makes typing the most frequent operation.
        switch (in.byte() % 14) {
        case 0:
        case 1:
        case 2:
        case 3: {
            const unsigned c = in.character();
            const unsigned key = in.byte();
            const int answer = source.EditorAddChar(c, key);
            tavoCmdLineFuzzCheck(answer >= -1 && answer <= 1);
            const int inputAnswer = inputEditor.handleChar(c, key);
            tavoCmdLineFuzzCheck(inputAnswer >= -1 && inputAnswer <= 1);
            break;
        }
        case 4: {
            const std::wstring text = in.text();
            // The second argument runs from -128 to 127, so negative values are tried too.
            source.EditorAddString(text.c_str(), static_cast<int>(in.byte()) - 128);
            for (wchar_t c : text)
                (void)inputEditor.handleChar(static_cast<unsigned>(c));
            break;
        }
        case 5:
            source.EditorPrompt(in.text().c_str());
            break;
        case 6: {
            const unsigned which = in.byte();
            source.EditorPrompt(which >= 3 ? nullptr : tavoCmdLineFuzzConstPrompt(which));
            break;
        }
        case 7:
            if (in.byte() & 1)
                (void)source.EditorMakeDefault();
            else
                (void)source.EditorAddChar(27, 0);
            break;
        case 8: {
            // Ranges from -8 to 247, to reach indexes before the first line and past the last.
            const int index = static_cast<int>(in.byte()) - 8;
            const bool nonEmpty = (in.byte() & 1) != 0;
            const TavoCmdLine *line = source.GetSingalLineAt(index, nonEmpty);
            if (line)
                tavoCmdLineFuzzCheck(std::wcslen(line->GetText())
                                     == static_cast<size_t>(line->length()));
            TavoCmdLine *const *it = source.IteratorAtHistoryLines(index, nonEmpty);
            // Both lookups must agree: the end iterator comes back exactly when there is no line
            // at that index.
            tavoCmdLineFuzzCheck((it == source.EndOfHistoryLines()) == (line == nullptr));
            tavoCmdLineFuzzCheck(source.BeginOfHistoryLines(nonEmpty)
                                 <= source.EndOfHistoryLines());
            tavoCmdLineFuzzCheck(source.NumberOfHistoryLines(true)
                                 <= source.NumberOfHistoryLines(false));
            source.SetCurrentLine(index, nonEmpty);
            const int current = source.GetCurrentLine(nonEmpty);
            // The count itself is allowed, one past the last line, and so is 0 with an empty
            // history.
            tavoCmdLineFuzzCheck(current >= 0 && current <= source.NumberOfHistoryLines(nonEmpty));
            break;
        }
        case 9:
            source.onCommandWillStart();
            source.onCommandEnded(in.text().c_str());
            tavoCmdLineFuzzCheck(source.recentCommands().length()
                                 <= TavoCmdLineDataSrc::kMaxRecentCommands);
            break;
        case 10: {
            const unsigned what = in.byte() % 3;
            if (what == 0)
                source.setLastCmdInput(in.text().c_str());
            // A value of 0 stores a command and then recalls forward, as 2 does; 1 recalls
            // backward.
            const KtString recalled =
                    what == 1 ? source.getPrevInputCmd() : source.getNextInputCmd();
            tavoCmdLineFuzzCheck(recalled.kwszPtr() != nullptr);
            const int position = source.recallPosition();
            tavoCmdLineFuzzCheck(position >= TavoCmdLineDataSrc::kRecallNone
                                 && position < TavoCmdLineDataSrc::kMaxRecentCommands);
            break;
        }
        case 11:
            if (in.byte() & 1)
                source.EditorDeleteLastChar(in.character());
            else
                source.EditorDeleteLastSubString(static_cast<int>(in.byte()) - 8);
            break;
        case 12:
            switch (in.byte() % 5) {
            case 0:
                source.BeginEdit();
                ++depth;
                break;
            case 1:
                // Runs even at depth 0, to try an end without a begin; the counter then stays at
                // 0.
                source.EndEdit();
                depth = depth > 0 ? depth - 1 : 0;
                break;
            case 2:
                source.EditorReprompt();
                break;
            case 3:
                source.EditorRecordPrompt(in.text().c_str());
                break;
            default:
                source.ClearHistory();
                break;
            }
            break;
        default:
            source.HistoryPrompt(in.text().c_str());
            break;
        }
        tavoCmdLineFuzzCheckBuffer(source.EditorLine()->buffer());
        tavoCmdLineFuzzCheckBuffer(inputBuffer);
        const TavoEditorCmdLine *line = source.EditorLine();
        tavoCmdLineFuzzCheck(std::wcslen(line->GetPrompText()) < TavoTextEditorBuffer::kCapacity);
        // Kept small so that longer user text must be cut to 15 characters plus the terminator.
        wchar_t copy[16];
        const int copied = line->CopyUserText(copy, 16);
        tavoCmdLineFuzzCheck(copied >= 0 && copied <= 15 && copy[copied] == L'\0');
    }
    // Closes the edits still open: a depth of 2 gives two calls, 0 gives none.
    while (depth-- > 0)
        source.EndEdit();
    return 0;
}
