/*
 * Runs the area dialogue as a graph of states with three branches: a single measurement, adding
 * and subtracting. In each branch a first-point prompt leads either to a loop that collects
 * further points or to an entity selection, and a computing state follows. Invoke creates the
 * states as locals, gives them prompts, modes and the shared parameter block, registers the
 * transitions and only then lets the manager execute. Because the block is shared, switching
 * between Add and Subtract keeps the running totals. GetParams hands out the block afterwards.
 */
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include "AreaStates.h"
#include "FlowStates.h"
#include "GUIStates.h"
#include "OrelString.h"
#include "StateInputOutput.h"
#include "StateManager.h"
#include "UdEdAreaDragBaseJig.h"
#include "UdEdAreaPointJig.h"

namespace {

// The prompts and keyword lists of the run, with their built-in texts.
constexpr unsigned int kAreaFirstPointPromptId = 14308;
constexpr unsigned int kAreaFirstPointKeywordsId = 14301;
constexpr unsigned int kAreaSelectPromptId = 14309;
constexpr unsigned int kAreaAddFirstPromptId = 14310;
constexpr unsigned int kAreaAddKeywordsId = 14303;
constexpr unsigned int kAreaAddSelectPromptId = 14311;
constexpr unsigned int kAreaSubtractFirstPromptId = 14312;
constexpr unsigned int kAreaSubtractKeywordsId = 14304;
constexpr unsigned int kAreaSubtractSelectPromptId = 14313;
constexpr unsigned int kAreaNextKeywordsId = 14302;
constexpr unsigned int kAreaNextPointId = 14305;
constexpr unsigned int kAreaSubtractingId = 14306;
constexpr unsigned int kAreaAddingId = 14307;

// The same four words stand before and after the underscore. This text is the fallback for all
// three modes, so it also offers the word of the mode that is already active; areaRouteFirstPoint
// leaves that word without a route.
constexpr const wchar_t *kAreaModeKeywords =
        L"Entity Object Add Subtract _Entity Object Add Subtract";

using AreaPointState = GUIDragState<UdEdAreaPointJig, AreaParameters>;
using AreaDragState = GUIDragState<UdEdAreaDragBaseJig, AreaParameters>;
using AreaSelectState = GUIState<SelectionSetIO>;

// Both strings are held in named locals so that the pointers taken from them stay valid during the
// setter calls.
void areaPreparePoint(AreaPointState &state, unsigned int promptId, const wchar_t *prompt,
                      unsigned int keywordsId)
{
    const OrelString promptText = bicmdsexText(promptId, prompt);
    const OrelString keywords = bicmdsexText(keywordsId, kAreaModeKeywords);
    state.setDispPrompt(promptText.WChar_str());
    state.setKeywordList(keywords.WChar_str());
}

// Takes a finished prompt instead of a text id, because Invoke joins the mode prefix and the
// common next-point text first. The keyword list is the same for all modes.
void areaPrepareNext(AreaDragState &state, const OrelString &prompt)
{
    const OrelString keywords = bicmdsexText(kAreaNextKeywordsId, L"Done _Done");
    state.setDispPrompt(prompt.WChar_str());
    state.setKeywordList(keywords.WChar_str());
}

void areaPrepareSelect(AreaSelectState &state, unsigned int promptId, const wchar_t *prompt)
{
    state.setDispPrompt(bicmdsexText(promptId, prompt));
    state.setSelectionKind(2);
    state.setHighlightRemovingMode(kKeepHighlight);
    state.setExcludeOptionFlag(0);
}

// The first-point keywords of a mode: Entity and Object select, Add and Subtract switch mode
// (a null mode state leaves that keyword without a route, so it repeats the prompt).
void areaRouteFirstPoint(AreaPointState &state, StateInterface &select, StateInterface *add,
                         StateInterface *subtract)
{
    (void)state.registerNextStateForKeyword(L"Entity", select);
    (void)state.registerNextStateForKeyword(L"Object", select);
    // The first prompt passes both mode states; the Add prompt passes null for Add and the
    // Subtract prompt null for Subtract, since each is already in that mode.
    if (add)
        (void)state.registerNextStateForKeyword(L"Add", *add);
    if (subtract)
        (void)state.registerNextStateForKeyword(L"Subtract", *subtract);
}

void areaRouteNextPoint(AreaDragState &state, StateInterface &compute)
{
    // The state is its own default successor, so each accepted point brings the prompt up again
    // and only Enter or Done leads on to the computation. A four-sided polygon takes one point
    // from the first-point state, three passes through this one and then Enter.
    state.registerNextState(state);
    (void)state.registerNextStateForEnterKey(compute);
    (void)state.registerNextStateForKeyword(L"Done", compute);
}

} // namespace

PvAreaGUI::PvAreaGUI() = default;

PvAreaGUI::~PvAreaGUI() = default;

// Meant to be called after Invoke, when the block holds the totals of the run. The points are
// copied, but the list data is passed on as a pointer that both blocks then share.
void PvAreaGUI::GetParams(AreaParameters &out) const
{
    out.copyFrom(m_params);
}

// The transitions hold references to the local states, so every state has to live until execute
// returns. A state added here must be declared in this scope, not in a nested block.
int PvAreaGUI::Invoke(ITavoBuildInCommandContext *context)
{
    StateManager manager(context);
    EntryPointToCommand entryPoint;
    ExitPointFromCommand exitPoint;
    // All the point and drag states are built on the same m_params, so the points picked in any
    // branch end up where its computing state looks for them.
    AreaPointState firstPoint(m_params);
    AreaSelectState selectEntity;
    CalculateEntityAreaState entityArea;
    AreaDragState nextPoint(m_params);
    CalculateAreaState polygonArea;
    AreaPointState addFirstPoint(m_params);
    AreaDragState addNextPoint(m_params);
    CalculateAreaState addPolygonArea;
    AreaSelectState addSelectEntities;
    CalculateEntityAreaState addEntityArea;
    AreaPointState subtractFirstPoint(m_params);
    AreaDragState subtractNextPoint(m_params);
    CalculateAreaState subtractPolygonArea;
    AreaSelectState subtractSelectEntities;
    CalculateEntityAreaState subtractEntityArea;

    // Prompts and keyword lists.
    areaPreparePoint(firstPoint, kAreaFirstPointPromptId, L"\nEntity/Add/Subtract/<First point>: ",
                     kAreaFirstPointKeywordsId);
    areaPreparePoint(addFirstPoint, kAreaAddFirstPromptId,
                     L"\nAdding:  Entity/Subtract/<First point>: ", kAreaAddKeywordsId);
    areaPreparePoint(subtractFirstPoint, kAreaSubtractFirstPromptId,
                     L"\nSubtracting:  Entity/Add/<First point>: ", kAreaSubtractKeywordsId);
    areaPrepareSelect(selectEntity, kAreaSelectPromptId, L"\nSelect entity for area calculation: ");
    areaPrepareSelect(addSelectEntities, kAreaAddSelectPromptId,
                      L"\nAdding area<Select entities>: ");
    areaPrepareSelect(subtractSelectEntities, kAreaSubtractSelectPromptId,
                      L"\nSubtracting area<Select entities>: ");
    const OrelString next = bicmdsexText(kAreaNextPointId, L"<Next point>: ");
    const OrelString adding = bicmdsexText(kAreaAddingId, L"Adding:  ");
    const OrelString subtracting = bicmdsexText(kAreaSubtractingId, L"Subtracting:  ");
    // A std::wstring must not be built from a null pointer, so a string without text becomes an
    // empty prefix here.
    const std::wstring nextText = next.WChar_str() ? next.WChar_str() : L"";
    const std::wstring addingText = adding.WChar_str() ? adding.WChar_str() : L"";
    const std::wstring subtractingText = subtracting.WChar_str() ? subtracting.WChar_str() : L"";
    areaPrepareNext(nextPoint, OrelString((L"\n" + nextText).c_str()));
    // With the built-in texts this gives "Adding:  <Next point>: " on a new line. Building it from
    // two parts keeps the next-point text identical in all three modes.
    areaPrepareNext(addNextPoint, OrelString((L"\n" + addingText + nextText).c_str()));
    areaPrepareNext(subtractNextPoint, OrelString((L"\n" + subtractingText + nextText).c_str()));

    // The computing states share the jigs' parameters.
    for (CalculateAreaState *state : {&polygonArea, &addPolygonArea, &subtractPolygonArea})
        state->setParameters(m_params);
    // The three branches use the same computing classes; the mode alone decides whether a result
    // stands by itself, is added to the totals or is taken off them. A mode set on the wrong state
    // would therefore change the totals without any error.
    polygonArea.setMode(kAreaPlain);
    addPolygonArea.setMode(kAreaAdd);
    subtractPolygonArea.setMode(kAreaSubtract);
    entityArea.setParameters(m_params);
    addEntityArea.setParameters(m_params);
    subtractEntityArea.setParameters(m_params);
    // Each computing state reads the selection of its own branch. The pairs must match the
    // transitions below, or a state would look into a selection that the user has not just filled.
    entityArea.setSelection(selectEntity);
    addEntityArea.setSelection(addSelectEntities);
    subtractEntityArea.setSelection(subtractSelectEntities);
    entityArea.setMode(kAreaPlain);
    addEntityArea.setMode(kAreaAdd);
    subtractEntityArea.setMode(kAreaSubtract);
    subtractNextPoint.setSubtracting(true);

    // Plain measurement.
    entryPoint.registerNextState(firstPoint);
    // A picked point starts the polygon, while Enter at this prompt leaves the command without
    // measuring.
    firstPoint.registerNextState(nextPoint);
    (void)firstPoint.registerNextStateForEnterKey(exitPoint);
    areaRouteFirstPoint(firstPoint, selectEntity, &addFirstPoint, &subtractFirstPoint);
    selectEntity.registerNextState(entityArea);
    (void)selectEntity.registerNextStateForEnterKey(exitPoint);
    // A plain entity measurement ends the run. The first argument of configureNextStates is the
    // way back to the selection for an entity that cannot be measured, the second the way on after
    // a success.
    entityArea.registerNextState(exitPoint);
    entityArea.configureNextStates(selectEntity, exitPoint);
    areaRouteNextPoint(nextPoint, polygonArea);
    // A plain polygon also ends the run, except when its points do not lie in one plane: then the
    // first-point prompt is shown again.
    polygonArea.registerNextState(exitPoint);
    polygonArea.configureFirstPointState(firstPoint);

    // Add mode.
    addFirstPoint.registerNextState(addNextPoint);
    (void)addFirstPoint.registerNextStateForEnterKey(exitPoint);
    // Null stands for Add, because this branch is already adding; Subtract leads straight to the
    // other branch.
    areaRouteFirstPoint(addFirstPoint, addSelectEntities, nullptr, &subtractFirstPoint);
    areaRouteNextPoint(addNextPoint, addPolygonArea);
    // Unlike the plain branch, a finished polygon returns to the mode's first-point prompt, so
    // polygons can be added one after another until Enter is pressed there.
    addPolygonArea.registerNextState(addFirstPoint);
    addPolygonArea.configureFirstPointState(addFirstPoint);
    // Enter in the selection goes back to the first-point prompt and not to the exit, so leaving
    // the command from here takes Enter twice.
    addSelectEntities.registerNextState(addEntityArea);
    (void)addSelectEntities.registerNextStateForEnterKey(addFirstPoint);
    addEntityArea.registerNextState(addSelectEntities);
    // Both routes lead to the selection, so the user is asked for the next entity whether the last
    // one was measured or refused.
    addEntityArea.configureNextStates(addSelectEntities, addSelectEntities);

    // Subtract mode.
    subtractFirstPoint.registerNextState(subtractNextPoint);
    (void)subtractFirstPoint.registerNextStateForEnterKey(exitPoint);
    // Mirror image of the Add branch: here Add is the way out and Subtract has no route. Changes
    // to the transitions of one branch usually belong in the other as well.
    areaRouteFirstPoint(subtractFirstPoint, subtractSelectEntities, &addFirstPoint, nullptr);
    areaRouteNextPoint(subtractNextPoint, subtractPolygonArea);
    subtractPolygonArea.registerNextState(subtractFirstPoint);
    subtractPolygonArea.configureFirstPointState(subtractFirstPoint);
    subtractSelectEntities.registerNextState(subtractEntityArea);
    (void)subtractSelectEntities.registerNextStateForEnterKey(subtractFirstPoint);
    subtractEntityArea.registerNextState(subtractSelectEntities);
    subtractEntityArea.configureNextStates(subtractSelectEntities, subtractSelectEntities);

    // The manager gets only the two ends of the graph; all other states are reached through the
    // transitions registered above.
    manager.registerEntryPoint(entryPoint);
    manager.registerExitPoint(exitPoint);
    return manager.execute();
}
