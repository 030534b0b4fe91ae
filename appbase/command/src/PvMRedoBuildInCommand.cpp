// MREDO: redoes several undone commands.

#include "PvMRedoBuildInCommand.h"

#include "PvUndoCommandInput.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

namespace {

// "REDO command was disabled. Use UNDO command to enable it."
constexpr unsigned kMRedoDisabledId = 3001;
// "Enter the number of actions [All/Last]: ", "The last UNDO operation has already been
// redone." and the keywords "All Last".
constexpr unsigned kMRedoPromptId = 3051;
constexpr unsigned kMRedoNothingId = 3052;
constexpr unsigned kMRedoKeywordsId = 3053;

enum MRedoKeyword { kAll = 0, kLast = 1 };

} // namespace

PvMRedoCommandFactory::PvMRedoCommandFactory()
    : PvBuildInCommandFactory(L"MREDO", L"Internal Command MREDO", 0)
{}

int PvMRedoBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    using namespace PvUndoCommandInput;
    TavoUndoController *controller = enabledController();
    if (!controller) {
        print(kMRedoDisabledId);
        return RTERROR;
    }
    if (controller->redoStack().count < 1) {
        print(kMRedoNothingId);
        return RTERROR;
    }
    int count = 0;
    int keyword = -1;
    switch (askNumberOrKeyword(kMRedoPromptId, kMRedoKeywordsId, count, keyword)) {
    case kAnswerNumber:
        break;
    case kAnswerKeyword:
        count = keyword == kAll ? controller->redoStack().count : 1;
        break;
    case kAnswerEnter:
        // No default is offered: Enter redoes nothing.
        return RTNORM;
    case kAnswerCancel:
        return RTCAN;
    }
    return controller->redo(count, true) == Tavo::eOk ? RTNORM : RTERROR;
}
