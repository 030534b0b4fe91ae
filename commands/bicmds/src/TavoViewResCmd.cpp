#include "TavoViewResCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsView.h"
#include "TavoAcquireInput.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoPromptStatus.h"

namespace {

constexpr unsigned kFastZoomsQuestion = 2201;
constexpr unsigned kZoomPercentPrompt = 2202;
constexpr short kLowestPercent = 1;
constexpr short kHighestPercent = 20000;
/// What the graphics use for a view without a viewport object.
constexpr unsigned short kDefaultPercent = 1000;

/// Writes percent into the viewport object, open for read; false, nothing written, when it
/// cannot be opened for write.
bool writePercent(KtDbObject *object, KtDbViewport *entity, KtDbViewportTableRecord *record,
                  unsigned short percent)
{
    if (!entity && !record)
        return true;
    if (object->upgradeOpen() != Tavo::eOk)
        return false;
    if (record)
        record->setCircleSides(percent);
    else
        (void)entity->setCircleSides(percent);
    (void)object->downgradeOpen();
    return true;
}

} // namespace

int TavoViewResCmd::execute(ITavoBuildInCommandContext *context)
{
    if (!context)
        return Tavo::RTFAILED;
    PvBiCmdsResourceScope texts(context);

    TavoAcquireInput input;
    const KtString question = ktmdKtResourceString(kFastZoomsQuestion);
    // Only a cancel of the question matters: the viewer keeps no fast-zoom setting.
    (void)input.answerYesOrNo(question.kwszPtr(), 1);
    if (input.wasCanceled())
        return Tavo::RTCANCELLED;

    KtGsView *view = context->activeGsView();
    KtGsClientViewInfo info;
    if (view)
        view->clientViewInfo(info);
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, info.viewportObjectId, KtDb::kForRead) != Tavo::eOk || !object)
        return Tavo::RTFAILED;

    KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object);
    KtDbViewport *entity = record ? nullptr : KtDbViewport::cast(object);
    unsigned short current = kDefaultPercent;
    if (record)
        current = record->circleSides();
    else if (entity)
        current = entity->circleSides();

    const KtString prompt = ktmdKtResourceStringF(kZoomPercentPrompt, int(current));
    input.setPrompt(prompt.kwszPtr());
    // The yes/no question left its keywords on; the percent takes an empty answer.
    unsigned flags = input.ctxFlags();
    input.setCtxFlags(flags & ~unsigned(TavoAcquireInput::kKeywords));
    input.onCtxFlagChange(flags);
    flags = input.ctxFlags();
    if (!(flags & TavoAcquireInput::kAcceptNull)) {
        input.setCtxFlags(flags | TavoAcquireInput::kAcceptNull);
        input.onCtxFlagChange(flags);
    }
    input.setLimits(kLowestPercent, kHighestPercent);

    short percent = static_cast<short>(current);
    const int status = input.getInt16(percent);
    if (status != Tavo::RTNORMAL || static_cast<unsigned short>(percent) == current) {
        (void)object->close();
        return status;
    }
    const bool written = writePercent(object, entity, record, static_cast<unsigned short>(percent));
    (void)object->close();
    // A viewport that refuses the write (a locked layer, a read-only drawing) keeps its value.
    if (!written)
        return Tavo::RTFAILED;
    if (view)
        view->invalidate();
    return Tavo::RTNORMAL;
}
