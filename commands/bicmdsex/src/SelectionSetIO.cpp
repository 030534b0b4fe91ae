// The selection input object: one selection through the request per question.
#include "TavoRtCodes.h"

#include "StateInputOutput.h"

namespace {

constexpr unsigned int kSelectionIORejectPromptId = 15403;
constexpr const wchar_t *kSelectionIORejectPromptText =
        L"\nUnable to use that selection.  Please try again:";

} // namespace

// The base constructor has already set its own default reject text; a default may replace a
// default, so this one wins.
SelectionSetIO::SelectionSetIO()
{
    StateInputOutputBase::setDefaultRejectPrompt(
            promptText(kSelectionIORejectPromptId, kSelectionIORejectPromptText));
}

SelectionSetIO::~SelectionSetIO() = default;

// Leaves out the base's preparation: neither IGNOREOSNAPTANPER nor the input controls are touched.
int SelectionSetIO::prepareInterface()
{
    return RTNORMAL;
}

int SelectionSetIO::acquire()
{
    // The selection is stored whatever the result, so callers must check the code.
    const int result = askUser(getCommandContext());
    set(getResult().getSelectionSet());
    return result;
}

void SelectionSetIO::leaveStateHandler(int &) {}
