// The interactive object selection that file saving asks for when only selected objects go out.
#pragma once

#include "PvAppBaseExport.h"

/// What one object selection asks for: its mode, its count and its selection flags.
struct TavoEntSelectorRequest
{
    TavoEntSelectorRequest(int mode, int count, unsigned flags)
        : mode(mode), count(count), flags(flags)
    {}

    int mode;
    int count;
    unsigned flags;
};

/// Runs an interactive object selection whose result becomes the document's selection set.
/// Without an installed executor nothing is selected.
class PVAPPBASE_EXPORT TavoEntSelectorEx
{
public:
    /// Carries out one selection; true when something was selected.
    typedef bool (*Executor)(const TavoEntSelectorRequest &request);

    /// Installs executor (null: none) and answers the one it replaces. The selection of the
    /// documents installs its own, a test its fake.
    static Executor setExecutor(Executor executor);

    /// True when something was selected.
    bool executeSelection(const TavoEntSelectorRequest &request);
};
