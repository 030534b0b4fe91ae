// The front end of the object selection: one whole request whose result becomes the document's
// active selection set.
#pragma once

#include "TavoEntSelector.h"

/// Runs an interactive object selection whose result becomes the document's selection set.
class PVAPPBASE_EXPORT TavoEntSelectorEx : public TavoEntSelector
{
public:
    /// A test's fake of one whole selection: what it selected goes into selected (the selector's
    /// current set, empty at the call); the number it selected.
    typedef long (*Executor)(const TavoEntSelectorRequest &request, TavoSelectSet &selected);

    /// A hook of the tests: the tests of callers (saving the selected objects) install a fake
    /// that answers executeSelection in place of the selection loop. With none installed (null,
    /// the default) the selection loop runs. Answers the executor it replaces.
    static Executor setExecutor(Executor executor);

    /// The number of entities selected; above 0 they became the document's selection set.
    long executeSelection(const TavoEntSelectorRequest &request);
    /// The current set when executeSelection selected something, else null.
    TavoSelectSet *executeEntSelection(const TavoEntSelectorRequest &request);

    /// The current set.
    TavoSelectSet &grabSelectionSet() { return m_current; }

    /// With dehighlight: unhighlights the current set, clears it and invalidates.
    void dehlSelected(bool dehighlight);
};
