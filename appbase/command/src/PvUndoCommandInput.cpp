// The questions and messages that U, UNDO, REDO and MREDO share.

#include "PvUndoCommandInput.h"

#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoFlatUtil.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

#include <climits>
#include <memory>

namespace PvUndoCommandInput {

namespace {

// Keywords are offered and Enter takes the default.
constexpr unsigned kQuestionFlags =
        TavoAcquireInput::kCtxKeywordsActive | TavoAcquireInput::kCtxNullReplyAllowed;
constexpr int kKeywordSize = 64;
// "Yes No _Yes No" and "You need to answer Yes or No."
constexpr unsigned kYesNoKeywordsId = 2955;
constexpr unsigned kYesNoRequiredId = 2962;
// A requester that keeps answering something else is not asked for ever.
constexpr int kYesNoAttempts = 4;

std::unique_ptr<TavoAcquireInput> question(unsigned promptId, unsigned keywordsId)
{
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    input->prompt(pvGetMorvaResourceString(promptId).kwszPtr());
    input->setKeywordList(pvGetMorvaResourceString(keywordsId).kwszPtr());
    const unsigned former = input->ctxFlags();
    input->setCtxFlags(former | kQuestionFlags);
    input->onCtxFlagChange(former);
    return input;
}

/// The place of keyword among input's keywords; -1 for none.
int placeOf(const wchar_t *keyword, const TavoAcquireInput &input)
{
    return TavoAcquireInput::getChosenIdxFromGivenKeywordList(keyword, input.keywordList().c_str());
}

} // namespace

void print(unsigned id)
{
    (void)ktutPrintf(L"%ls", pvGetMorvaResourceString(id).kwszPtr());
}

Answer askNumberOrKeyword(unsigned promptId, unsigned keywordsId, int &value, int &keyword)
{
    std::unique_ptr<TavoAcquireInput> input = question(promptId, keywordsId);
    input->setLimits(1, INT_MAX);
    int number = 0;
    const int rc = input->getInt32(number);
    if (rc == RTNORM) {
        // A requester that does not keep to the limits gives no count below 1.
        if (number < 1)
            return kAnswerCancel;
        value = number;
        return kAnswerNumber;
    }
    if (rc == RTNONE)
        return kAnswerEnter;
    if (rc == RTCAN)
        return kAnswerCancel;
    wchar_t typed[kKeywordSize] = {};
    if (input->getKeywordAfterInput(typed, kKeywordSize) != RTNORM)
        return kAnswerCancel;
    typed[kKeywordSize - 1] = L'\0';
    keyword = placeOf(typed, *input);
    return keyword < 0 ? kAnswerCancel : kAnswerKeyword;
}

Answer askKeyword(unsigned promptId, unsigned keywordsId, int &keyword)
{
    std::unique_ptr<TavoAcquireInput> input = question(promptId, keywordsId);
    wchar_t typed[kKeywordSize] = {};
    const int rc = input->getKeywordFromInput(typed, kKeywordSize);
    if (rc == RTNONE)
        return kAnswerEnter;
    if (rc != RTNORM)
        return kAnswerCancel;
    typed[kKeywordSize - 1] = L'\0';
    keyword = placeOf(typed, *input);
    return keyword < 0 ? kAnswerCancel : kAnswerKeyword;
}

int askYesNo(unsigned promptId, bool defaultYes)
{
    for (int attempt = 0; attempt < kYesNoAttempts; ++attempt) {
        std::unique_ptr<TavoAcquireInput> input = question(promptId, kYesNoKeywordsId);
        wchar_t typed[kKeywordSize] = {};
        const int rc = input->getKeywordFromInput(typed, kKeywordSize);
        if (rc == RTNONE)
            return defaultYes ? 1 : 0;
        if (rc == RTCAN)
            return -1;
        if (rc == RTNORM) {
            typed[kKeywordSize - 1] = L'\0';
            const int place = placeOf(typed, *input);
            if (place == 0 || place == 1)
                return place == 0 ? 1 : 0;
        }
        print(kYesNoRequiredId);
    }
    return -1;
}

TavoUndoController *enabledController()
{
    TavoUndoController *controller = curDocUndoController();
    if (!controller || (controller->undoControlBits() & TavoUndoController::kUndoEnabled) == 0)
        return nullptr;
    return controller;
}

} // namespace PvUndoCommandInput
