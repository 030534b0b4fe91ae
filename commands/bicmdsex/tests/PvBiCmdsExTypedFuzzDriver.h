// Typed text through the extended commands' readers, for the fuzzer and the test that replays
// its inputs. The first byte picks the reader by its value modulo 5 ("2" to "6" in the seeds):
//   0  the number-text check, under each of its four settings;
//   1  a folder-list split at the separator the second byte gives, and the DXF name of each
//      piece;
//   2  a question state asking for "Yes", "No" or "Later", each line typed as one answer;
//   3  a text printed page by page; the second byte's bits answer the questions between pages
//      (Enter, "S" or Esc, two bits each);
//   4  a colour typed as "red,green,blue" to the colour jig.
// The answer is 0, or the number of the rule a run broke.
#pragma once

#include "PvBiCmdsExTestSupport.h"
#include "TavoRtCodes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "CStringArray.h"
#include "ContainerBase.h"
#include "FlowStates.h"
#include "GUIStates.h"
#include "OrelCommonServices.h"
#include "PaginalPrintIO.h"
#include "StateManager.h"
#include "UdEdColorContainerJig.h"
#include "UdEdSelectionSetRequest.h"

constexpr int kPvBiCmdsExTypedOk = 0;

/// Bytes as wide text: a byte 0xFF makes the two after it one character, any other byte is
/// that character.
inline std::wstring pvBiCmdsExTypedText(const std::uint8_t *data, std::size_t size)
{
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8));
            i += 2;
        } else {
            text += static_cast<wchar_t>(data[i]);
        }
    }
    return text;
}

inline int pvBiCmdsExTypedNumber(const std::wstring &text)
{
    for (int settings = 0; settings < 4; ++settings) {
        const bool negative = settings & 1;
        const bool trim = settings & 2;
        double value = 12345.0;
        const bool valid = ud_strIsValidReal(text.c_str(), negative, trim, &value);
        if (!valid && value != 0.0)
            return 1; // a refused text leaves 0
        if (valid && text.find_first_of(L"0123456789") == std::wstring::npos)
            return 2; // a number has a digit
        if (valid && !negative && std::signbit(value) && value != 0.0)
            return 3; // no sign where none is allowed
    }
    return kPvBiCmdsExTypedOk;
}

inline int pvBiCmdsExTypedFolders(wchar_t separator, const std::wstring &text)
{
    CStringArray pieces;
    bool endsWithSeparator = false;
    GetSplitFolderStrArray(CStdStr<wchar_t>(text.c_str()),
                           CStdStr<wchar_t>(std::wstring(1, separator).c_str()), pieces,
                           endsWithSeparator);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        const CStdStr<wchar_t> dxfName = getDxfNameFromClsName(pieces.GetAt(i));
        if (dxfName.GetLength() > 64)
            return 10; // DXF names are short
    }
    return kPvBiCmdsExTypedOk;
}

inline int pvBiCmdsExTypedAnswers(const std::wstring &text)
{
    PvBiCmdsExTestContext context;
    std::size_t start = 0;
    int lines = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(L'\n', start);
        const std::wstring line =
                text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (line == L"\x1b")
            context.io.esc();
        else if (line.empty())
            context.io.enter();
        else
            context.io.text(line);
        ++lines;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }

    GUIAcquiringKeywordState question;
    BlankExitPoint yes, no, later;
    question.registerNextStateForKeyword(L"Yes", yes);
    question.registerNextStateForKeyword(L"No", no);
    question.registerNextStateForKeyword(L"Later", later);
    question.setKeywordList(L"Yes No Later");
    question.setDefaultKeyword(L"Later");
    // Each answer is asked once; two more runs meet the end of the script.
    for (int run = 0; run < lines + 2; ++run) {
        StateResult *result = question.executeState(&context);
        const int code = result->getStateErrorCode();
        switch (code) {
        case RTKWORD:
            if (result->getNextSate() != &yes && result->getNextSate() != &no
                && result->getNextSate() != &later)
                return 20; // a keyword leads to its state
            break;
        case RTREJECTED:
        case RTCANCEL:
        case RTNOINPUT:
        case RTFAILED:
        case RTNORMAL:
            break;
        default:
            return 21; // an answer the question cannot give
        }
        if (code == RTCANCEL && context.io.remaining() == 0)
            break;
    }
    return kPvBiCmdsExTypedOk;
}

inline int pvBiCmdsExTypedPages(std::uint8_t answers, std::wstring text)
{
    // The output container holds a C text: it ends at the first null character.
    text.resize(std::wcslen(text.c_str()));
    PvBiCmdsExTestContext context;
    for (int i = 0; i < 4; ++i) {
        switch ((answers >> (2 * i)) & 3) {
        case 0:
            context.io.enter();
            break;
        case 1:
            context.io.text(L"S");
            break;
        default:
            context.io.esc();
            break;
        }
    }
    // What a whole print shows: each line that is not blank, ended by a line end.
    std::wstring normalised;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            normalised += L'\n';
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
        } else {
            normalised += text[i];
        }
    }
    std::wstring whole;
    std::size_t start = 0;
    while (start < normalised.size()) {
        std::size_t end = normalised.find(L'\n', start);
        if (end == std::wstring::npos)
            end = normalised.size();
        if (end > start)
            whole += normalised.substr(start, end - start) + L"\n";
        start = end + 1;
    }

    ContainerBase<OrelString> output;
    output.set(OrelString(text.c_str()));
    PaginalPrintIO printer;
    printer.setCommandContext(&context);
    printer.setOutputText(output);
    if (printer.prepareInterface() != RTNORMAL)
        return 30;
    const int code = printer.acquire();
    const std::wstring &printed = context.io.printed();
    if (whole.compare(0, printed.size(), printed) != 0)
        return 31; // what is printed is the text's lines, in order, as typed
    if (code == RTNORMAL && printed != whole)
        return 32; // a print that ends well printed every line
    if (code != RTNORMAL && code != RTCANCEL && code != RTFAILED)
        return 33;
    if (code == RTFAILED && !whole.empty())
        return 34; // only a text without lines fails
    return kPvBiCmdsExTypedOk;
}

inline int pvBiCmdsExTypedColour(const std::wstring &typed)
{
    PvBiCmdsExTestContext context;
    if (typed.empty())
        context.io.enter();
    else
        context.io.text(typed);
    UdEdColorContainerJig jig;
    jig.setCommandContext(&context);
    int code = jig.prepareInterface();
    if (code == RTNORMAL)
        code = jig.acquire();
    jig.leaveStateHandler(code);
    if (code == RTNORMAL && jig.isEmpty())
        return 40; // a colour taken is held
    if (code == RTREJECTED && !jig.isEmpty())
        return 41; // a refused text stores nothing
    return kPvBiCmdsExTypedOk;
}

inline int pvBiCmdsExTypedFuzz(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return kPvBiCmdsExTypedOk;
    const std::wstring text = pvBiCmdsExTypedText(data + 2, size - 2);
    switch (data[0] % 5) {
    case 0:
        return pvBiCmdsExTypedNumber(pvBiCmdsExTypedText(data + 1, size - 1));
    case 1:
        return pvBiCmdsExTypedFolders(static_cast<wchar_t>(data[1]), text);
    case 2:
        return pvBiCmdsExTypedAnswers(pvBiCmdsExTypedText(data + 1, size - 1));
    case 3:
        return pvBiCmdsExTypedPages(data[1], text);
    default: {
        // The typed text as the input service hands it on: up to its first null.
        std::wstring typed = pvBiCmdsExTypedText(data + 1, size - 1);
        typed.resize(std::wcslen(typed.c_str()));
        return pvBiCmdsExTypedColour(typed);
    }
    }
}
