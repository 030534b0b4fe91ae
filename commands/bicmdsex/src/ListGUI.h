// LIST's dialogue: the selection jig, the states of its graph and the GUI object that runs it.
#pragma once

#include "TavoCommandStore.h"

#include "GUIStates.h"
#include "ListParameters.h"
#include "StateInputOutput.h"
#include "StateInterface.h"
#include "UdEdIntContainerJig.h"

class ITavoBuildInCommandContext;

/// Asks for the entities to list; each completed selection appends its ids to the parameters.
class UdEdAcquiringEntityListJig : public SelectionSetIO, public UdGUIManagerServer<ListParameters>
{
public:
    UdEdAcquiringEntityListJig();
    ~UdEdAcquiringEntityListJig() override;

    /// On 5100 moves the selection's object ids, in selection order, into the parameters and
    /// clears the set; any other result leaves both alone.
    void leaveStateHandler(int &result) override;
};

/// Sets the selection prompt before each selection.
class ConfigAcquiringEntityListState : public BaseState
{
public:
    explicit ConfigAcquiringEntityListState(GUIState<UdEdAcquiringEntityListJig> &selection);

    /// 5100.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    GUIState<UdEdAcquiringEntityListJig> *m_selection;
};

/// Shows the current SCRLHIST value in the tracking question's prompt.
class ConfigTrackingListState : public BaseState
{
public:
    explicit ConfigTrackingListState(GUIState<UdEdIntContainerJig> &tracking);

    /// 5100.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    GUIState<UdEdIntContainerJig> *m_tracking;
};

/// Stores one list mode and announces it: 0 scroll, 1 paginate, 2 sort, 3 sequential; 4 writes
/// the tracked number of lines (the container's value) to SCRLHIST without a message.
class SetListModeState : public BaseState
{
public:
    explicit SetListModeState(int mode, ContainerBase<int> *tracking = nullptr);

    /// 5100, whether or not the variable took the value.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    int m_mode;
    ContainerBase<int> *m_tracking;
};

/// Builds LIST's state graph and runs it.
class ListGUI
{
public:
    ListGUI();
    virtual ~ListGUI();

    /// Runs the dialogue; client's doAction lists the collected ids. The state machine's result.
    virtual int Invoke(ITavoBuildInCommandContext *context, IOrelGUIManagerClient &client);

    ListParameters &parameters() { return m_parameters; }

private:
    ListParameters m_parameters;
};
