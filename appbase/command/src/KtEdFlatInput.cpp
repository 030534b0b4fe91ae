// The input requests of the function interface: strings, numbers, points, angles, corners,
// keywords, prompts and the controls of the next request, over the active document's input
// requester and user interaction.

#include "KtEdFlatFunctions.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoMemory.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

// The reply buffers of the string and keyword requests.
constexpr int kStringReplySize = 512;
constexpr int kKeywordReplySize = 512;
// ktedGetString's buffer: 132 characters and the terminator.
constexpr int kShortStringSize = 133;
// The range ktedGetInt accepts, which its message states.
constexpr int kIntLowest = -32768;
constexpr int kIntHighest = 32767;
constexpr unsigned kRangeMessageId = 2441;
constexpr int kRangeMessageSize = 200;
// The cursor of a point request.
constexpr int kPointCursor = 6;

// Input controls of ktedInitGet.
constexpr int kInitNoNull = 1;
constexpr int kInitNoZero = 2;
constexpr int kInitNoNegative = 4;
constexpr int kInitNoLimits = 8;
constexpr int kInitPoint3d = 16;
constexpr int kInitAcceptText = 128;
constexpr int kInitDistanceFirst = 256;
constexpr int kInitOption512 = 512;
constexpr int kInitOption2048 = 2048;

bool flatHasText(const wchar_t *text)
{
    return text && *text;
}

// A keyword index of the requester (0 to 4999) is a keyword to the caller.
int flatKeyword(int status)
{
    return status >= 0 && status <= 4999 ? RTKWORD : status;
}

// Sets or clears bits of the requester's flags and tells it of the change.
void flatSetFlags(TavoAcquireInput *input, unsigned bits, bool on, bool notify = true)
{
    const unsigned before = input->ctxFlags();
    const unsigned after = on ? before | bits : before & ~bits;
    if (after == before)
        return;
    input->setCtxFlags(after);
    if (notify)
        input->onCtxFlagChange(before);
}

// Runs one request of input: a throwing requester is a failure, and on every path the context
// is reset afterwards, so that the controls and keywords of ktedInitGet serve one request.
template <typename Request> int flatRequest(TavoAcquireInput *input, Request request)
{
    int status = RTFAILED;
    try {
        status = request();
    } catch (...) {
        status = RTFAILED;
    }
    try {
        input->resetContext();
    } catch (...) {
        status = RTFAILED;
    }
    return status;
}

// Prints prompt through the user interaction before a real, point, angle, distance, corner or
// orientation request: false when there is something to print and no user interaction.
bool flatPromptBefore(const wchar_t *prompt)
{
    if (!flatHasText(prompt))
        return true;
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!interaction)
        return false;
    interaction->prompt(prompt);
    return true;
}

// Prints prompt through the requester, which knows the pending request.
void flatPromptThrough(TavoAcquireInput *input, const wchar_t *prompt)
{
    if (flatHasText(prompt))
        input->prompt(prompt);
}

// The real, point, angle, distance, corner and orientation requests: a result to fill, prompt
// printed first, then request run on the active requester.
template <typename Request>
int flatPromptedRequest(const void *result, const wchar_t *prompt, Request request)
{
    if (!result || !flatPromptBefore(prompt))
        return RTFAILED;
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTFAILED;
    return flatRequest(input, [&] { return request(*input); });
}

// The keyword request of ktedGetKword and its relatives: the result of the requester with the
// keyword text in text.
int flatKeywordRequest(const wchar_t *prompt, wchar_t *text, int size)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return -1;
    return flatRequest(input, [&] {
        flatPromptThrough(input, prompt);
        return input->getKeywordFromInput(text, size);
    });
}

// Whether a keyword result hands its text on: not for an interruption, a cancel, a failure or
// another result of 5000 and more.
bool flatKeywordGiven(int status)
{
    if (status == RTINTERRUPTED || status == RTCANCEL || status == RTFAILED)
        return false;
    return status == RTNORMAL || status < 5000;
}

} // namespace

int ktedInitGetImpl(int controls, const wchar_t *keywords)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTFAILED;
    input->resetContext();
    const bool hasKeywords = flatHasText(keywords);
    input->setKeywordList(hasKeywords ? keywords : nullptr);
    flatSetFlags(input, TavoAcquireInput::kKeywords, hasKeywords);
    flatSetFlags(input, TavoAcquireInput::kAcceptNull, !(controls & kInitNoNull));
    if (controls & kInitNoZero)
        flatSetFlags(input, TavoAcquireInput::kNoZero, true);
    if (controls & kInitNoNegative) {
        if (input->realMin() < 0.0)
            input->setRealRange(0.0, input->realMax());
        if (input->intMin() < 0)
            input->setIntRange(0, input->intMax());
        flatSetFlags(input, TavoAcquireInput::kNoNegative, true, false);
    }
    flatSetFlags(input, TavoAcquireInput::kCheckLimits, !(controls & kInitNoLimits));
    if (controls & kInitPoint3d)
        flatSetFlags(input, TavoAcquireInput::kAccept3dPoint, true);
    if (controls & kInitAcceptText)
        flatSetFlags(input, TavoAcquireInput::kAcceptText, true);
    if (controls & kInitDistanceFirst)
        flatSetFlags(input, TavoAcquireInput::kDistanceBeforeKeyword, true);
    if (controls & kInitOption512)
        flatSetFlags(input, TavoAcquireInput::kInitGetOption200, true);
    if (controls & kInitOption2048)
        flatSetFlags(input, TavoAcquireInput::kInitGetOption800, true);
    return RTNORMAL;
}

int ktedPromptImpl(const wchar_t *text)
{
    if (!flatHasText(text))
        return RTNORMAL;
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    if (!interaction)
        return RTFAILED;
    TavoAppResourceScope strings;
    interaction->prompt(text);
    return RTNORMAL;
}

int ktedGetStringInternal(int allowSpaces, const wchar_t *prompt, std::wstring &text)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return RTFAILED;
    TavoAppResourceScope strings;
    return flatRequest(input, [&] {
        constexpr unsigned both = TavoAcquireInput::kKeywords | TavoAcquireInput::kAcceptNull;
        if ((input->ctxFlags() & both) != both)
            flatSetFlags(input, both, true);
        flatPromptThrough(input, prompt);
        // With spaces allowed a space is part of the text; otherwise it ends it.
        constexpr unsigned blanks =
                TavoAcquireInput::kAnyBlankEnds | TavoAcquireInput::kInitialBlankEnds;
        flatSetFlags(input, blanks, allowSpaces == 0);
        wchar_t reply[kStringReplySize] = {};
        const int status = input->getString(reply, kStringReplySize);
        if (status == RTNOINPUT)
            return RTNORMAL;
        if (status == RTNORMAL)
            text += reply;
        return status;
    });
}

int ktedGetStringBImpl(int allowSpaces, const wchar_t *prompt, wchar_t *buffer, int size)
{
    if (!buffer || size < 2)
        return RTFAILED;
    std::wstring reply;
    const int status = ktedGetStringInternal(allowSpaces, prompt, reply);
    if (status != RTNORMAL)
        return status;
    const bool cut = reply.size() >= std::size_t(size);
    const std::size_t kept = cut ? std::size_t(size - 1) : reply.size();
    std::wmemcpy(buffer, reply.c_str(), kept);
    buffer[kept] = L'\0';
    return cut ? RTTRUNCATED : RTNORMAL;
}

int ktedGetStringImpl(int allowSpaces, const wchar_t *prompt, wchar_t *buffer)
{
    const int status = ktedGetStringBImpl(allowSpaces, prompt, buffer, kShortStringSize);
    return status == RTTRUNCATED ? RTNORMAL : status;
}

int ktedGetFullString(int allowSpaces, const wchar_t *prompt, wchar_t **text)
{
    if (!text)
        return RTFAILED;
    std::wstring reply;
    const int status = ktedGetStringInternal(allowSpaces, prompt, reply);
    if (status != RTNORMAL)
        return status;
    return ktutUpdString(reply.c_str(), *text) == Tavo::eOk ? RTNORMAL : RTFAILED;
}

int ktedGetIntImpl(const wchar_t *prompt, int *result)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input)
        return -1;
    TavoAppResourceScope strings;
    const int status = flatRequest(input, [&] {
        int value = 0;
        flatPromptThrough(input, prompt);
        int answer = input->getInt32(value);
        if (!result)
            return answer;
        while (answer == RTNORMAL && (value < kIntLowest || value > kIntHighest)) {
            wchar_t message[kRangeMessageSize] = {};
            const KtString format = pvGetMorvaResourceString(kRangeMessageId);
            if (format.kwszPtr())
                (void)std::swprintf(message, kRangeMessageSize, format.kwszPtr(), kIntLowest,
                                    kIntHighest);
            input->badInput(false, message);
            flatPromptThrough(input, prompt);
            answer = input->getInt32(value);
        }
        if (answer == RTNORMAL)
            *result = value;
        return answer;
    });
    return flatKeyword(status);
}

int ktedGetRealImpl(const wchar_t *prompt, double *result)
{
    return flatKeyword(flatPromptedRequest(
            result, prompt, [&](TavoAcquireInput &input) { return input.getReal(*result); }));
}

int ktedGetPointImpl(const double *base, const wchar_t *prompt, double *result)
{
    return flatKeyword(flatPromptedRequest(result, prompt, [&](TavoAcquireInput &input) {
        if (base)
            (void)input.setUCSBasePoint(base);
        (void)input.setCursor(kPointCursor);
        flatSetFlags(&input, TavoAcquireInput::kAccept3dPoint, true);
        return input.getPoint(result);
    }));
}

int ktedGetAngleImpl(const double *base, const wchar_t *prompt, double *result)
{
    return flatKeyword(flatPromptedRequest(result, prompt, [&](TavoAcquireInput &input) {
        return base ? input.getAngle(base, *result) : input.getAngle(*result);
    }));
}

int ktedGetDistImpl(const double *base, const wchar_t *prompt, double *result)
{
    return flatKeyword(flatPromptedRequest(result, prompt, [&](TavoAcquireInput &input) {
        return base ? input.getDistance(base, *result) : input.getDistance(*result);
    }));
}

int ktedGetCornerImpl(const double *base, const wchar_t *prompt, double *result)
{
    // Without a first corner there is no window to ask for.
    return flatPromptedRequest(result, prompt, [&](TavoAcquireInput &input) {
        return base ? flatKeyword(input.getWindow(base, result, true)) : RTNORMAL;
    });
}

int ktedGetOrientImpl(const double *base, const wchar_t *prompt, double *result)
{
    return flatPromptedRequest(result, prompt, [&](TavoAcquireInput &input) {
        double angle = 0.0;
        const int status = base ? input.getOrtAngle(base, angle) : input.getOrtAngle(angle);
        if (status == RTNORMAL)
            *result = angle;
        return status;
    });
}

int ktedGetKwordImpl(const wchar_t *prompt, wchar_t *result)
{
    if (!result)
        return RTFAILED;
    result[0] = L'\0';
    if (!GetActiveAI())
        return -1;
    TavoAppResourceScope strings;
    wchar_t text[kKeywordReplySize] = {};
    const int status = flatKeywordRequest(prompt, text, kKeywordReplySize);
    if (!flatKeywordGiven(status))
        return status;
    std::wmemcpy(result, text, std::wcslen(text) + 1);
    return RTNORMAL;
}

int ktedGetFullKword(const wchar_t *prompt, wchar_t **text)
{
    if (!text)
        return RTFAILED;
    TavoAppResourceScope strings;
    wchar_t keyword[kKeywordReplySize] = {};
    const bool asked = GetActiveAI() != nullptr;
    const int status = asked ? flatKeywordRequest(prompt, keyword, kKeywordReplySize) : -1;
    const bool given = asked && flatKeywordGiven(status);
    if (!given)
        keyword[0] = L'\0';
    if (ktutUpdString(keyword, *text) != Tavo::eOk)
        return RTFAILED;
    return given ? RTNORMAL : status;
}

int ktedGetKwordInternal(const wchar_t *prompt, wchar_t *buffer)
{
    if (!buffer)
        return RTFAILED;
    TavoAppResourceScope strings;
    const int status = flatKeywordRequest(prompt, buffer, kKeywordReplySize);
    return status == RTKWORD || (status >= 0 && status <= 4999) ? RTNORMAL : status;
}

int ktedGetInputImpl(wchar_t *result)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input || !result)
        return RTFAILED;
    return input->getInputString(result) == RTNORMAL ? RTNORMAL : RTFAILED;
}

int ktedGetFullInput(wchar_t **text)
{
    TavoAcquireInput *input = GetActiveAI();
    if (!input || !text)
        return RTFAILED;
    return input->getFullInputString(*text) == RTNORMAL ? RTNORMAL : RTFAILED;
}

// The exported functions adapt nothing: each is its implementation under the plain name.

int ktedInitGet(int controls, const wchar_t *keywords)
{
    return ktedInitGetImpl(controls, keywords);
}

int ktedGetStringB(int allowSpaces, const wchar_t *prompt, wchar_t *buffer, int size)
{
    return ktedGetStringBImpl(allowSpaces, prompt, buffer, size);
}

int ktedGetString(int allowSpaces, const wchar_t *prompt, wchar_t *buffer)
{
    return ktedGetStringImpl(allowSpaces, prompt, buffer);
}

int ktedGetInt(const wchar_t *prompt, int *result)
{
    return ktedGetIntImpl(prompt, result);
}

int ktedGetReal(const wchar_t *prompt, double *result)
{
    return ktedGetRealImpl(prompt, result);
}

int ktedGetPoint(const double *base, const wchar_t *prompt, double *result)
{
    return ktedGetPointImpl(base, prompt, result);
}

int ktedGetAngle(const double *base, const wchar_t *prompt, double *result)
{
    return ktedGetAngleImpl(base, prompt, result);
}

int ktedGetDist(const double *base, const wchar_t *prompt, double *result)
{
    return ktedGetDistImpl(base, prompt, result);
}

int ktedGetCorner(const double *base, const wchar_t *prompt, double *result)
{
    return ktedGetCornerImpl(base, prompt, result);
}

int ktedGetOrient(const double *base, const wchar_t *prompt, double *result)
{
    return ktedGetOrientImpl(base, prompt, result);
}

int ktedGetKword(const wchar_t *prompt, wchar_t *result)
{
    return ktedGetKwordImpl(prompt, result);
}

int ktedGetInput(wchar_t *result)
{
    return ktedGetInputImpl(result);
}
