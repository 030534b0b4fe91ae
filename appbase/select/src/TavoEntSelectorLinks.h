// Not public: what the selection prompt asks of the selection sets, the selection context and
// its modes, the selector inputs, the mode-string parameters and the window request.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"

#include <string>

class TavoAcquireInput;
class TavoDoEntSelectContext;
class TavoEntSelector;
class TavoSelectSet;
class TavoSelectorParamsEx;
struct TavoEntSelectParameter;
struct TavoEntSelectorRequest;
struct resbuf;

// The mode-string parameters.
int entSelectorParamsMark(const TavoSelectorParamsEx *params);
KtString entSelectorParamsLiteral(const TavoSelectorParamsEx *params);
const double *entSelectorParamsFirstPoint(const TavoSelectorParamsEx *params);
const double *entSelectorParamsSecondPoint(const TavoSelectorParamsEx *params);
resbuf *entSelectorParamsFilter(const TavoSelectorParamsEx *params);
const KtArray<KtGePoint3d> *entSelectorParamsPoints(const TavoSelectorParamsEx *params);
KtDbObjectId entSelectorParamsGroup(const TavoSelectorParamsEx *params);
/// The mark becomes none and its literal empty.
void entSelectorParamsDropMark(TavoSelectorParamsEx *params);

// Selection sets; entries are the same when entity, container and GS marker are.
void entSelectorSetAppendId(TavoSelectSet &set, const KtDbObjectId &id);
/// Merges source into target under target's uniqueness rule.
void entSelectorSetMerge(TavoSelectSet &target, const TavoSelectSet &source);
/// The position in set of the entry at index of from, or -1.
int entSelectorSetFindEntry(const TavoSelectSet &set, const TavoSelectSet &from, int index);
/// Appends a copy of the entry at index of from to set.
void entSelectorSetAppendEntry(TavoSelectSet &set, const TavoSelectSet &from, int index);
void entSelectorSetRemoveAt(TavoSelectSet &set, int index);
/// The set a two-word selection-set name names, or null.
const TavoSelectSet *entSelectorNamedSet(const long long *name);
/// Selects every live member of group not in output into output (kind 5, GS marker -1); the
/// number selected.
int entSelectorPreloadGroup(TavoSelectSet &output, const KtDbObjectId &group);

// The selection context and its modes.
/// The exclusion counts of the last query and the found count.
struct EntSelectorCounts
{
    int found = 0;
    int locked = 0;
    int filtered = 0;
    int xref = 0;
    int minsert = 0;
    int notExplodable = 0;
    int notInSpace = 0;
    int bigViewport = 0;
    int groups = 0;
};

TavoDoEntSelectContext *entSelectorNewContext(TavoEntSelectParameter &parameter,
                                              TavoAcquireInput *input);
void entSelectorDeleteContext(TavoDoEntSelectContext *context);
void entSelectorContextSetQueryFlags(TavoDoEntSelectContext *context, int flags);
/// Found, not-in-space and big-viewport counts zero and a fresh exclusion context.
void entSelectorContextResetCounts(TavoDoEntSelectContext *context);
void entSelectorContextSetFilter(TavoDoEntSelectContext *context, resbuf *filter);
void entSelectorContextSetPickPoint(TavoDoEntSelectContext *context, const KtGePoint3d &point);
void entSelectorContextSetFound(TavoDoEntSelectContext *context, int found);
/// 5 with a delivered selection set, else 9 with Shift held, else 10.
int entSelectorContextUpdateSelType(TavoDoEntSelectContext *context, TavoAcquireInput *input);
const TavoSelectSet *entSelectorContextResult(TavoDoEntSelectContext *context);
void entSelectorContextCounts(TavoDoEntSelectContext *context, EntSelectorCounts &counts);
TavoSelectSet &entSelectorContextGroupSet(TavoDoEntSelectContext *context, TavoSelectSet &fallback);
/// Runs the selection mode of selType for one query; its result set, or null.
const TavoSelectSet *entSelectorRunMode(TavoEntSelector &selector, TavoDoEntSelectContext *context,
                                        int selType, const TavoEntSelectorRequest &request);

// The selector inputs and the window request.
/// Asks the geometry of selType with its selector input; the input's status.
int entSelectorAskInput(TavoEntSelector &selector, int selType);
/// The opposite corner of a window from first (UCS) into corner: the request's status.
int entSelectorGetWindow(TavoAcquireInput *input, const KtGePoint3d &first, KtGePoint3d &corner);
/// Whether result lines are shown now.
bool entSelectorShouldDisplayMessage();
/// The text of string id of the application string module, made current meanwhile; empty
/// when the module has none.
std::wstring entSelectorText(unsigned id);
/// The number of the active graphics' active view; -1 without one.
int entSelectorViewNumber();
