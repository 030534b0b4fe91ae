// Drives the typed-value parsers and the keyword lists over a fuzzer's bytes. The bytes are typed
// text, one character each (the high bit makes a wide character). The whole text goes to the
// number, integer, point and value parsers, the prefix scan, the snap override keywords and the
// transparent-procedure scan; split at its first line feed it is a keyword string and a typed
// answer, and the further lines are the replies to an ambiguity question.
#pragma once

#include "TavoAcquireInput.h"
#include "TavoCmdKeywordList.h"
#include "TavoInputParsing.h"
#include "TavoMemory.h"
#include "TavoPromptStatus.h"
#include "TavoTextEditorBuffer.h"
#include "TavoUserInteraction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

/// A requester that answers string requests with the given lines, then cancels.
class TavoFuzzReplyRequester : public TavoAcquireInput
{
public:
    // The count of calls ends a run of repeated questions: from the ninth on it cancels, even with
    // replies left. A reply that does not fit with its terminator is used up and reported as
    // RTNONE with the buffer untouched; with size 4, three characters fit. An empty reply also
    // gives RTNONE, but writes the terminator.
    int getString(wchar_t *buffer, int size) override
    {
        if (++asked > 8 || next >= replies.size() || size < 1)
            return Tavo::RTCANCELLED;
        const std::wstring &reply = replies[next++];
        if (reply.size() >= static_cast<std::size_t>(size))
            return Tavo::RTNONE;
        reply.copy(buffer, reply.size());
        buffer[reply.size()] = L'\0';
        return reply.empty() ? Tavo::RTNONE : Tavo::RTNORMAL;
    }

    std::vector<std::wstring> replies;
    // Position and count run on across calls, so one requester used for several questions
    // continues with the next reply.
    std::size_t next = 0;
    int asked = 0;
};

inline bool tavoFuzzFinite(const double *values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Returns 0, or 1 to 6 for the check that failed. Results that are not compared are still
// computed, so that the parser runs over the text.
inline int tavoFuzzTypedValues(const std::wstring &text)
{
    const int length = static_cast<int>(text.size());
    // The lengths cover the exact text, a cut in its middle and a count past its end, where a
    // parser has to stop at the terminator. For "1,2,3" they are 5, 2 and 8.
    for (const int n : {length, length / 2, length + 3}) {
        // The start values are not zero, so the check for invalid text below passes only if the
        // parser itself cleared all three.
        double out[3] = {1.0, 2.0, 3.0};
        const int code = TavoUserInteraction::string2Value(text.c_str(), n, out);
        if (code < 0 || code > 4 || !tavoFuzzFinite(out, 3))
            return 1;
        if (code == TavoUserInteraction::kTypedInvalid && (out[0] || out[1] || out[2]))
            return 2;
        double real = 0.0;
        if (TavoUserInteraction::string2Real(text.c_str(), n, real) && !std::isfinite(real))
            return 3;
        int integer = 0;
        (void)TavoUserInteraction::string2Int(text.c_str(), n, integer);
        double point[3] = {};
        if (TavoUserInteraction::string2Point(text.c_str(), n, point) && !tavoFuzzFinite(point, 3))
            return 4;
    }
    std::uint8_t states = 0;
    // The scan must return a position inside the same text, its terminator included, and use the
    // low four state bits only.
    const wchar_t *rest = tavoGetCmdStrPrefixStates(text.c_str(), states);
    if (rest < text.c_str() || rest > text.c_str() + text.size() || states > 0xF)
        return 5;
    TavoUserInteraction interaction;
    (void)interaction.setSubstituteOSnapMode(text.c_str(), false);
    (void)interaction.parseStringToTrackingStatus(text.c_str());

    TavoTextEditorBuffer buffer;
    // One place is held back for the terminator. The buffer's length counts it too, hence the + 1
    // below.
    const std::size_t kept =
            std::min<std::size_t>(text.size(), TavoTextEditorBuffer::kCapacity - 1);
    text.copy(buffer.text, kept);
    buffer.text[kept] = L'\0';
    buffer.length = static_cast<int>(kept) + 1;
    wchar_t *name = nullptr;
    // Starts out of range, so a call that leaves it unset is caught by the check below.
    int tail = -1;
    const bool named = TavoUserInteraction::parseAsTransparentProc(&buffer, name, tail);
    // The name is released before the check, so the early return does not leak it.
    void *block = name;
    ktutDelBuffer(block);
    // A true result counts as broken for every text, and the tail must lie between 0 and the
    // number of characters kept.
    if (named || tail < 0 || tail > static_cast<int>(kept))
        return 6;
    return 0;
}

inline int tavoFuzzKeywords(const std::wstring &text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // Splits at each line feed and keeps empty pieces: "A\nB\n" gives "A", "B" and "". At least
    // one piece is always stored, so lines[0] exists even for empty text.
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    const std::wstring &keywords = lines[0];
    // Without a second line, the keyword string serves as the answer to itself.
    const std::wstring input = lines.size() > 1 ? lines[1] : keywords;

    TavoCmdKeywordList list;
    const bool valid = TavoCmdKeywordList::CheckKeyWordList(keywords.c_str());
    // This goes one way: a list that InitKeyWordList() accepts must also pass CheckKeyWordList(),
    // but a refusal by the first proves nothing.
    if (list.InitKeyWordList(keywords.c_str()) && !valid)
        return 11;
    // A refused string is tried again with its first 200 characters. The checks below have to hold
    // whether or not either was accepted.
    if (!list.SetKeyWordList(keywords.c_str()))
        (void)list.SetKeyWordList(keywords.substr(0, 200).c_str());
    int tokens = 0;
    for (const KwListType type : {kKwListLocal, kKwListGlobal}) {
        const wchar_t *part = list.GetKeyWordList(type);
        if (!part || std::wcslen(part) > TavoCmdKeywordList::kPartSize)
            return 12;
        wchar_t token[8] = L"x";
        // Indexes from -1 to 3 include ones that name no keyword. The token starts as a terminated
        // string, so its length can be taken even if nothing was written.
        for (int i = -1; i < 4; ++i)
            TavoCmdKeywordList::GetStrFromIndex(part, i, token, 8);
        if (std::wcslen(token) > 7)
            return 13;
        const std::vector<wchar_t> copy(part, part + std::wcslen(part) + 1);
        int count = 0;
        // Counts the words between spaces, so "  ab c " gives 2. The larger count of the two parts
        // becomes the upper bound for keyword indexes below.
        for (const wchar_t *c = copy.data(); *c;) {
            while (*c == L' ')
                ++c;
            if (*c)
                ++count;
            while (*c && *c != L' ')
                ++c;
        }
        tokens = std::max(tokens, count);
    }
    if (std::wcslen(list.GetKeyWordList(kKwListFull)) > TavoCmdKeywordList::kFullSize)
        return 14;

    TavoFuzzReplyRequester requester;
    // The replies start at the third line. The min() keeps the start within the vector when there
    // are fewer than two lines.
    requester.replies.assign(lines.begin() + std::min<std::size_t>(2, lines.size()), lines.end());
    for (TavoAcquireInput *asker :
         {static_cast<TavoAcquireInput *>(nullptr), static_cast<TavoAcquireInput *>(&requester)}) {
        const int index = list.GetKeyWordIndex(input.c_str(), asker);
        // Valid results are -1, RTCANCELLED or an index below the word count; with 3 words that is
        // 0 to 2.
        if (index != -1 && index != Tavo::RTCANCELLED && (index < 0 || index >= tokens))
            return 15;
        // Cancelling takes someone to ask, so it is wrong when no requester was given.
        if (index == Tavo::RTCANCELLED && !asker)
            return 16;
        wchar_t out[16] = L"";
        // The index is passed on even when it is -1 or RTCANCELLED: a lookup without a match must
        // still leave a terminated string of at most 15 characters.
        for (const KwListType type : {kKwListLocal, kKwListGlobal, kKwListFull})
            list.GetKeyWordFromIndex(out, index, type, 16);
        list.GetKeyWordFromIndex(out, index, input.c_str(), 16);
        if (std::wcslen(out) > 15)
            return 17;
    }
    const int upper = TavoCmdKeywordList::GetUpperKwIndex(keywords.c_str(), input.c_str());
    if (upper < -1)
        return 18;
    (void)TavoCmdKeywordList::CompareStrNoCase(keywords.c_str(), input.c_str(),
                                               static_cast<int>(input.size()) + 1);
    // Sized for the text, its terminator and one spare place. The filler shows whether the
    // terminator was written: for "ab", the end must point at index 2 and hold zero there. A null
    // end is accepted.
    std::vector<wchar_t> copied(input.size() + 2, L'?');
    wchar_t *end = TavoCmdKeywordList::StrnCopy(copied.data(), input.c_str(),
                                                static_cast<int>(input.size()));
    if (end && (end != copied.data() + input.size() || *end != L'\0'))
        return 19;
    (void)isUpper(input.c_str());
    return 0;
}

/// 0 when every answer kept its bounds; the number of the broken check otherwise.
inline int tavoFuzzInputText(const std::uint8_t *data, std::size_t size)
{
    std::wstring text;
    text.reserve(size);
    // Bytes below 0x80 stay as they are, and others move up by 0x4E00: 0x41 is typed as A, 0xC1 as
    // the character 0x4EC1.
    for (std::size_t i = 0; i < size; ++i)
        text.push_back(data[i] & 0x80 ? wchar_t(0x4E00 + data[i]) : wchar_t(data[i]));
    // The parsers see the text up to its first terminator, as typed text never holds one.
    const std::wstring typed = text.substr(0, text.find(L'\0'));
    // The two parts use separate numbers, 1 to 6 here and 11 to 19 for the keywords, so a result
    // names one check.
    if (const int broken = tavoFuzzTypedValues(typed))
        return broken;
    return tavoFuzzKeywords(typed);
}
