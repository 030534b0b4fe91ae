// The computing states of AREA and the dialogue object that wires its graph of states.
#pragma once

#include "AreaParameters.h"
#include "ContainerBase.h"
#include "StateInterface.h"

class ITavoBuildInCommandContext;
class UdEdSelectionSet;

/// How a computing state of AREA counts what it measures.
enum AreaMode : unsigned int {
    kAreaPlain = 0,   ///< a single measurement
    kAreaAdd = 1,     ///< added to the run's totals
    kAreaSubtract = 2 ///< taken away from the run's totals
};

/// Measures the polygon of the picked points, prints its area and perimeter (and in Add and
/// Subtract mode the totals) and empties the points for the next polygon.
class CalculateAreaState : public BaseState
{
public:
    void setParameters(AreaParameters &params) { m_params = &params; }

    void setMode(unsigned int mode) { m_mode = mode; }

    /// The state of the mode's first-point prompt, where a polygon whose points do not lie in
    /// one plane sends the user back to (registered as the route "First point").
    void configureFirstPointState(StateInterface &state);

    /// 5100 after a measurement and after points off one plane; -5001 without parameters or
    /// with an unknown mode.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    AreaParameters *m_params = nullptr;
    unsigned int m_mode = kAreaPlain;
    StateInterface *m_firstPointState = nullptr;
};

/// Measures the one entity chosen in the selection state before it through the entity's
/// measurement extension, prints its area and perimeter (and the totals in Add and Subtract
/// mode). An entity it cannot measure sets the document's area to 0 and sends the user back to
/// the selection.
class CalculateEntityAreaState : public BaseState
{
public:
    void setParameters(AreaParameters &params) { m_params = &params; }

    void setSelection(ContainerBase<UdEdSelectionSet *> &selection) { m_selection = &selection; }

    void setMode(unsigned int mode) { m_mode = mode; }

    /// Remembers select and next and registers them as the routes "Select" and "Next".
    void configureNextStates(StateInterface &select, StateInterface &next);

    /// 5100 after a measurement and after an unusable entity; -5001 when the selection does not
    /// hold exactly one entity, the entity cannot be opened or the mode is unknown.
    int entryToState(ITavoBuildInCommandContext *context) override;

private:
    // The unusable entity's way back to the selection; 5100.
    int refuseEntity(ITavoBuildInCommandContext *context);

    AreaParameters *m_params = nullptr;
    ContainerBase<UdEdSelectionSet *> *m_selection = nullptr;
    unsigned int m_mode = kAreaPlain;
    StateInterface *m_selectState = nullptr;
    StateInterface *m_nextState = nullptr;
};

/// The dialogue of one AREA run: it owns the parameter block every state of the run shares.
class PvAreaGUI
{
public:
    PvAreaGUI();
    virtual ~PvAreaGUI();

    /// Builds the graph of states, runs it and answers the run's result code.
    virtual int Invoke(ITavoBuildInCommandContext *context);
    /// Copies the shared block into out.
    virtual void GetParams(AreaParameters &out) const;

private:
    AreaParameters m_params;
};

/// Writes the run's totals into the document's AREA and PERIMETER when the run ended with 5100
/// or 5000 and measured something; false when nothing was written.
bool areaStoreTotals(ITavoBuildInCommandContext *context, int code, const AreaParameters &result);
