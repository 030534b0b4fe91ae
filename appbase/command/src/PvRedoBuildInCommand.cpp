// REDO: redoes what the U or UNDO just before undid.

#include "PvRedoBuildInCommand.h"

#include "PvUndoCommandInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

#include <cwctype>
#include <string>

namespace {

// "REDO command was disabled...", "No operations to redo.", "REDO command must be performed
// immediately after the U or UNDO command."
constexpr unsigned kRedoDisabledId = 3001;
constexpr unsigned kRedoNothingId = 3002;
constexpr unsigned kRedoNotAfterUndoId = 3003;

bool sameName(const std::wstring &name, const wchar_t *expected)
{
    std::size_t i = 0;
    for (; i < name.size() && expected[i]; ++i) {
        if (std::towupper(name[i]) != std::towupper(expected[i]))
            return false;
    }
    return i == name.size() && !expected[i];
}

/// Whether the document's command before this one was U or UNDO.
bool lastCommandUndid()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return false;
    return sameName(data->_lastCommand, L"U") || sameName(data->_lastCommand, L"UNDO");
}

} // namespace

PvRedoCommandFactory::PvRedoCommandFactory()
    : PvBuildInCommandFactory(L"REDO", L"Internal Command REDO", 0)
{}

int PvRedoBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    TavoUndoController *controller = PvUndoCommandInput::enabledController();
    if (!controller) {
        PvUndoCommandInput::print(kRedoDisabledId);
        return RTERROR;
    }
    if (controller->redoStack().count < 1) {
        PvUndoCommandInput::print(kRedoNothingId);
        return RTERROR;
    }
    // Another command since the undo would be undone out of order by a redo.
    if (!lastCommandUndid()) {
        PvUndoCommandInput::print(kRedoNotAfterUndoId);
        return RTERROR;
    }
    return controller->redo(1, true) == Tavo::eOk ? RTNORM : RTERROR;
}
