// U: undoes the last command.

#include "PvUBuildInCommand.h"

#include "PvUndoCommandInput.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

namespace {

// "U command was disabled. Use UNDO command to enable it."
constexpr unsigned kUDisabledId = 2901;

} // namespace

PvUCommandFactory::PvUCommandFactory() : PvBuildInCommandFactory(L"U", L"Internal Command U", 0) {}

int PvUBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    TavoUndoController *controller = PvUndoCommandInput::enabledController();
    if (!controller) {
        PvUndoCommandInput::print(kUDisabledId);
        return RTERROR;
    }
    return controller->undo(1, true) == Tavo::eOk ? RTNORM : RTERROR;
}
