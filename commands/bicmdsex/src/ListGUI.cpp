// LIST's dialogue: selection, list modes and the number of lines to track.
#include "ListGUI.h"

#include "PvBiCmdsExServices.h"
#include "TavoFlatUtil.h"
#include "TavoRtCodes.h"

#include "FlowStates.h"
#include "IOrelSysvarManager.h"
#include "StateManager.h"
#include "UdEdSelectionSet.h"

namespace {

constexpr const wchar_t *kListSelectPrompt = L"\nSelect entities to list: ";
constexpr unsigned int kListTrackingPromptId = 15656;
constexpr const wchar_t *kListTrackingPromptText = L"\nNumber of command lines to track <%i>: ";
constexpr const wchar_t *kListScrollHistoryVar = L"SCRLHIST";
constexpr const wchar_t *kListKeywords = L"SCroll PAginate SOrt SEquential Tracking";

/// One list mode: the variable it writes, the value and its announcement.
struct ListModeEntry
{
    const wchar_t *variable;
    int value;
    unsigned int messageId;
    const wchar_t *message;
};

constexpr ListModeEntry kListModes[] = {
        {L"LISTSCROLL", 1, 15675, L"\nScroll mode."},
        {L"LISTSCROLL", 0, 15676, L"\nPaginate mode."},
        {L"LISTSORT", 1, 15677, L"\nSort mode."},
        {L"LISTSORT", 0, 15678, L"\nSequential mode."},
};

/// SCRLHIST into value; an unknown variable leaves value as it was.
void listReadScrollHistory(ITavoBuildInCommandContext *context, int &value)
{
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(context))
        (void)sysvars->getVar(kListScrollHistoryVar, value, nullptr);
}

void listWriteVariable(ITavoBuildInCommandContext *context, const wchar_t *name, int value)
{
    if (IOrelSysvarManager *sysvars = bicmdsexSysvars(context))
        (void)sysvars->setVar(OrelString(name), value, nullptr, true);
}

/// The tracking prompt with the number of lines in place of its "%i".
OrelString listTrackingPrompt(int lines)
{
    const OrelString format = bicmdsexText(kListTrackingPromptId, kListTrackingPromptText);
    wchar_t buffer[512] = {};
    if (ktdbStringFormat(buffer, int(sizeof buffer / sizeof buffer[0]), format.WChar_str(), lines)
        < 0)
        return format;
    return OrelString(buffer);
}

} // namespace

UdEdAcquiringEntityListJig::UdEdAcquiringEntityListJig() = default;

UdEdAcquiringEntityListJig::~UdEdAcquiringEntityListJig() = default;

void UdEdAcquiringEntityListJig::leaveStateHandler(int &result)
{
    UdEdSelectionSet *set = get();
    if (result != RTNORMAL || !set)
        return;
    if (ListParameters *parameters = getParameters())
        parameters->setObjectIdArray(set->objectIdArray());
    set->clear();
}

ConfigAcquiringEntityListState::ConfigAcquiringEntityListState(
        GUIState<UdEdAcquiringEntityListJig> &selection)
    : m_selection(&selection)
{}

int ConfigAcquiringEntityListState::entryToState(ITavoBuildInCommandContext *)
{
    m_selection->setDispPrompt(OrelString(kListSelectPrompt));
    return RTNORMAL;
}

ConfigTrackingListState::ConfigTrackingListState(GUIState<UdEdIntContainerJig> &tracking)
    : m_tracking(&tracking)
{}

int ConfigTrackingListState::entryToState(ITavoBuildInCommandContext *context)
{
    int lines = 0;
    listReadScrollHistory(context, lines);
    m_tracking->setDispPrompt(listTrackingPrompt(lines));
    return RTNORMAL;
}

SetListModeState::SetListModeState(int mode, ContainerBase<int> *tracking)
    : m_mode(mode), m_tracking(tracking)
{}

int SetListModeState::entryToState(ITavoBuildInCommandContext *context)
{
    if (m_mode >= 0 && m_mode < 4) {
        const ListModeEntry &entry = kListModes[m_mode];
        listWriteVariable(context, entry.variable, entry.value);
        (void)bicmdsexPrint(context, bicmdsexText(entry.messageId, entry.message));
    } else if (m_mode == 4) {
        if (m_tracking && !m_tracking->isEmpty())
            listWriteVariable(context, kListScrollHistoryVar, m_tracking->get());
    }
    return RTNORMAL;
}

ListGUI::ListGUI() = default;

ListGUI::~ListGUI() = default;

int ListGUI::Invoke(ITavoBuildInCommandContext *context, IOrelGUIManagerClient &client)
{
    StateManager manager(context);
    // Shown and preset when the variable cannot be read.
    int lines = 0;
    listReadScrollHistory(context, lines);

    EntryPointToCommand entry;
    ExitPointFromCommand exit;
    GUIState<UdEdAcquiringEntityListJig> selection;
    selection.setParameters(m_parameters);
    GUIState<UdEdIntContainerJig> tracking;
    tracking.set(lines);
    ConfigAcquiringEntityListState configSelection(selection);
    ConfigTrackingListState configTracking(tracking);
    SetListModeState scroll(0);
    SetListModeState paginate(1);
    SetListModeState sort(2);
    SetListModeState sequential(3);
    SetListModeState track(4, &tracking);
    ManagerServerState<ListParameters, 0> listing(m_parameters, client);

    manager.registerEntryPoint(entry);
    manager.registerExitPoint(exit);

    entry.registerNextState(configSelection);
    configSelection.registerNextState(selection);
    selection.registerNextState(listing);
    (void)selection.registerNextStateForEnterKey(listing);
    (void)selection.registerNextStateForKeyword(L"SCroll", scroll);
    (void)selection.registerNextStateForKeyword(L"PAginate", paginate);
    (void)selection.registerNextStateForKeyword(L"SOrt", sort);
    (void)selection.registerNextStateForKeyword(L"SEquential", sequential);
    (void)selection.registerNextStateForKeyword(L"Tracking", configTracking);
    configTracking.registerNextState(tracking);
    tracking.registerNextState(track);
    for (SetListModeState *mode : {&scroll, &paginate, &sort, &sequential, &track})
        mode->registerNextState(configSelection);
    listing.registerNextState(exit);

    selection.setExcludeOptionFlag(0);
    // The selector offers the five keywords, so that typing one ends the selection with it.
    selection.setKeywordText(OrelString(kListKeywords));
    tracking.setDispPrompt(bicmdsexText(kListTrackingPromptId, kListTrackingPromptText));

    return manager.execute();
}
