// The selection-set manager of the internal interface layer: the active selection set of the
// active document, seen through selection-set facades.
#pragma once

#include "PvAppBaseExport.h"

class KtDbObjectId;
class UdEdSelectionSet;

/// Adds to, removes from and toggles the active document's active selection set, hands it out
/// as a facade and highlights a facade's set. The slot order is the interface.
class PVAPPBASE_EXPORT IDocSelectionSetManager
{
public:
    /// kHighlight asks for highlighting; every other value for unhighlighting.
    enum eSelectionState : int { kUnhighlight = 0, kHighlight = 1 };

    virtual ~IDocSelectionSetManager();
    /// A new facade over the active set, which it does not own; the caller owns the facade.
    /// Null without an active set.
    virtual UdEdSelectionSet *getCurrentSelectionSet() = 0;
    virtual void addEntity(KtDbObjectId id) = 0;
    /// Merges the facade's set into the active set; nothing for null.
    virtual void addEntities(UdEdSelectionSet *set) = 0;
    /// Removes every entry with this main id, or else the first entry that picked id as its
    /// sub-entity.
    virtual void removeEntity(KtDbObjectId id) = 0;
    /// The active set less the facade's set; nothing for null.
    virtual void removeEntities(UdEdSelectionSet *set) = 0;
    /// Entries in exactly one of the two sets stay active, first those that were active.
    virtual void toggleEntities(UdEdSelectionSet *set) = 0;
    /// Highlights (kHighlight) or unhighlights the facade's set in the active graphics; nothing
    /// without either.
    virtual void showAdditionalSelection(UdEdSelectionSet *set, eSelectionState state) = 0;
};
