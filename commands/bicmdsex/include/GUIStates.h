// The GUI states bound to their input objects, and the states that work on a command's
// parameters.
#pragma once

#include "PvBiCmdsExApi.h"
#include "TavoCommandStore.h"

#include <utility>

#include "GUIPatternState.h"
#include "StateInputOutput.h"
#include "StateInterface.h"
#include "UdEdKeywordContainerJig.h"

class ITavoBuildInCommandContext;

/// A GUI state that owns its input object T (a class implementing StateInputOutputInterface):
/// the pattern part asks through the T part.
template <class T> class GUIState : public GUIPatternState, public T
{
public:
    template <class... Args>
    explicit GUIState(Args &&...args) : GUIPatternState(nullptr), T(std::forward<Args>(args)...)
    {
        // Handed over once the T part exists.
        setStateIOInterface(static_cast<StateInputOutputInterface *>(this));
    }

    virtual ~GUIState() {}
};

/// A state that asks only for a keyword. A text stored into its keyword jig outside a
/// question also becomes the state's default keyword, so a preset value answers Enter.
class PVBICMDSEX_API_CXX GUIAcquiringKeywordState : public GUIState<UdEdKeywordContainerJig>
{
public:
    GUIAcquiringKeywordState();
    ~GUIAcquiringKeywordState() override;

    void set(const OrelString &text) override;
};

/// Holds a command's parameters and the client that acts on them.
template <class P> class UdGUIManagerServerInterface
{
public:
    virtual void setParameters(P &parameters) = 0;
    virtual void setGuiClient(IOrelGUIManagerClient &client) = 0;
    /// Null until set.
    virtual P *getParameters() = 0;
    /// Null until set.
    virtual IOrelGUIManagerClient *getGuiClient() = 0;
};

/// Remembers the parameters and the client (neither owned).
template <class P> class UdGUIManagerServer : public UdGUIManagerServerInterface<P>
{
public:
    void setParameters(P &parameters) override { m_parameters = &parameters; }

    void setGuiClient(IOrelGUIManagerClient &client) override { m_client = &client; }

    P *getParameters() override { return m_parameters; }

    IOrelGUIManagerClient *getGuiClient() override { return m_client; }

private:
    P *m_parameters = nullptr;
    IOrelGUIManagerClient *m_client = nullptr;
};

/// A GUI state whose jig J (also a UdGUIManagerServer of P) reads and writes the command's
/// parameters while it drags.
template <class J, class P> class GUIDragState : public GUIState<J>
{
public:
    /// The jig's parameters become the given object; its client stays null.
    explicit GUIDragState(P &parameters) { this->setParameters(parameters); }

    virtual ~GUIDragState() {}
};

/// Ends a dialogue by handing the parameters to the client's doAction with action N.
template <class P, int N> class ManagerServerState : public BaseState, public UdGUIManagerServer<P>
{
public:
    ManagerServerState(P &parameters, IOrelGUIManagerClient &client)
    {
        this->setParameters(parameters);
        this->setGuiClient(client);
    }

    virtual ~ManagerServerState() {}

    /// 5100 when the client answers 0 or 3, 5000 for 2, -5001 for any other answer or a missing
    /// client or parameters, -5002 when the client throws.
    int entryToState(ITavoBuildInCommandContext *context) override
    {
        IOrelGUIManagerClient *client = this->getGuiClient();
        P *parameters = this->getParameters();
        if (!client || !parameters)
            return -5001;
        try {
            const int answer = client->doAction(context, *parameters, N);
            if (answer == 0 || answer == 3)
                return 5100;
            if (answer == 2)
                return 5000;
            return -5001;
        } catch (...) {
            return -5002;
        }
    }
};
