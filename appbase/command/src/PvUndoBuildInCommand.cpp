// UNDO: undoes a number of commands, or sets the undo options.

#include "PvUndoBuildInCommand.h"

#include "PvUndoCommandInput.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

namespace {

using namespace PvUndoCommandInput;

// The main question with its keywords "Control Auto Back BEgin End Group Mark", the question of
// one-command undo with "Control", and the control question with "All None One Combine".
constexpr unsigned kUndoKeywordsId = 2951;
constexpr unsigned kUndoOneKeywordsId = 2952;
constexpr unsigned kUndoControlKeywordsId = 2953;
constexpr unsigned kUndoAutoKeywordsId = 2954;
constexpr unsigned kUndoPromptId = 2956;
constexpr unsigned kUndoOnePromptId = 2957;
constexpr unsigned kUndoControlPromptId = 2958;
constexpr unsigned kUndoAutoOnPromptId = 2959;
constexpr unsigned kUndoAutoOffPromptId = 2960;
constexpr unsigned kUndoBackPromptId = 2961;
constexpr unsigned kUndoCombinePromptId = 2963;
// "\nUndo is not available now."
constexpr unsigned kUndoNotAvailableId = 5273;

// The places of the main question's keywords.
enum UndoKeyword { kControl = 0, kAuto, kBack, kBegin, kEnd, kGroup, kMark };

// The places of the control question's keywords.
enum ControlKeyword { kControlAll = 0, kControlNone, kControlOne, kControlCombine };

int resultOf(Tavo::ErrorStatus es)
{
    return es == Tavo::eOk ? RTNORM : RTERROR;
}

int askControl(TavoUndoController &controller)
{
    int keyword = kControlAll;
    switch (askKeyword(kUndoControlPromptId, kUndoControlKeywordsId, keyword)) {
    case kAnswerKeyword:
    case kAnswerEnter:
        break;
    default:
        return RTCAN;
    }
    switch (keyword) {
    case kControlNone:
        controller.subSetUndoControl(TavoUndo::kControlNone);
        return RTNORM;
    case kControlOne:
        controller.subSetUndoControl(TavoUndo::kControlOne);
        return RTNORM;
    case kControlCombine: {
        const int yes = askYesNo(kUndoCombinePromptId, true);
        if (yes < 0)
            return RTCAN;
        if (yes)
            controller.combineZoomAndPan();
        else
            controller.uncombineZoomAndPan();
        return RTNORM;
    }
    default:
        controller.subSetUndoControl(TavoUndo::kControlAll);
        return RTNORM;
    }
}

int askAuto(TavoUndoController &controller)
{
    const bool on = controller.autoUndo();
    int keyword = on ? 0 : 1;
    switch (askKeyword(on ? kUndoAutoOnPromptId : kUndoAutoOffPromptId, kUndoAutoKeywordsId,
                       keyword)) {
    case kAnswerEnter:
        return RTNORM;
    case kAnswerKeyword:
        controller.setAutoUndo(keyword == 0);
        return RTNORM;
    default:
        return RTCAN;
    }
}

int undoBack(TavoUndoController &controller)
{
    // Without a mark, Back undoes every command: the user confirms that first.
    if (controller.undoMarkCount() < 1) {
        const int yes = askYesNo(kUndoBackPromptId, true);
        if (yes < 0)
            return RTCAN;
        if (!yes)
            return RTNORM;
    }
    return resultOf(controller.undoBack());
}

int runOption(TavoUndoController &controller, int keyword)
{
    switch (keyword) {
    case kControl:
        return askControl(controller);
    case kAuto:
        return askAuto(controller);
    case kBack:
        return undoBack(controller);
    case kBegin:
    case kGroup:
        return resultOf(controller.beginUndoGroup());
    case kEnd:
        return resultOf(controller.endUndoGroup());
    case kMark:
        return resultOf(controller.putUndoMark());
    default:
        return RTCAN;
    }
}

} // namespace

PvUndoCommandFactory::PvUndoCommandFactory()
    : PvBuildInCommandFactory(L"UNDO", L"Internal Command UNDO", 0)
{}

int PvUndoBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    TavoUndoController *controller = curDocUndoController();
    if (!controller) {
        print(kUndoNotAvailableId);
        return RTERROR;
    }
    const std::uint16_t bits = controller->undoControlBits();
    // With undo off, turning it back on is all UNDO can do.
    if ((bits & TavoUndoController::kUndoEnabled) == 0)
        return askControl(*controller);

    const bool single = (bits & TavoUndoController::kUndoSingle) != 0;
    int count = 1;
    int keyword = -1;
    const Answer answer =
            single ? askNumberOrKeyword(kUndoOnePromptId, kUndoOneKeywordsId, count, keyword)
                   : askNumberOrKeyword(kUndoPromptId, kUndoKeywordsId, count, keyword);
    switch (answer) {
    case kAnswerCancel:
        return RTCAN;
    case kAnswerKeyword:
        // The one-command question offers Control alone, at place 0 like the main question.
        return runOption(*controller, keyword);
    case kAnswerEnter:
        count = 1;
        break;
    case kAnswerNumber:
        // Only one command is kept in one-command undo.
        if (single)
            count = 1;
        break;
    }
    return resultOf(controller->undo(count, true));
}
