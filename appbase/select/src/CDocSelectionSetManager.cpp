// The selection-set manager over the active selection set.
#include "CDocSelectionSetManager.h"

#include "KtApDocument.h"
#include "KtDbObjectId.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoSelectSet.h"

#include <memory>

#include "UdEdSelectionSet.h"

// Edits the active selection set in place, adding, removing or toggling single ids or whole sets,
// and hands out a facade over it. Each call fetches the active set anew and does nothing when
// there is none, so no set pointer is kept between calls. A facade argument is mostly unwrapped to
// its source set, on which the set operations run; toggling works on facade copies instead and
// writes the result back at the end.
IDocSelectionSetManager::~IDocSelectionSetManager() = default;

namespace {

// A facade's set, or null for a null facade.
TavoSelectSet *docManagerSourceSet(UdEdSelectionSet *set)
{
    return set ? set->getSrcSelectSet() : nullptr;
}

} // namespace

UdEdSelectionSet *CDocSelectionSetManager::getCurrentSelectionSet()
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    if (!active)
        return nullptr;
    // The database comes from the first entry, and an empty set falls back to the owner document.
    // With neither, the facade is created with a null database.
    KtDbDatabase *database = nullptr;
    KtDbObjectId first;
    if (active->getAt(0, first))
        database = first.database();
    else if (m_pOwnerDocument)
        database = m_pOwnerDocument->database();
    return UdEdSelectionSet::createObject(database, active);
}

void CDocSelectionSetManager::addEntity(KtDbObjectId id)
{
    if (TavoSelectSet *active = GetActiveSelectionSetNoConst())
        active->append(id, KtDbObjectId());
}

void CDocSelectionSetManager::addEntities(UdEdSelectionSet *set)
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    TavoSelectSet *source = docManagerSourceSet(set);
    if (active && source)
        active->merge(active, source);
}

void CDocSelectionSetManager::removeEntity(KtDbObjectId id)
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    if (!active || id.isNull())
        return;
    // Main entities are tried first. Only an id that is no main entry is then looked for among the
    // subentities.
    if (active->findMain(id).isValid()) {
        (void)active->remove(id);
        return;
    }
    for (std::int32_t position = 0; position < active->length(); ++position) {
        KtDbObjectId mainId;
        KtDbObjectId subentId;
        if (active->getAt(position, mainId, subentId) && subentId == id) {
            (void)active->removeAt(position);
            // The loop must stop here, since the removal changes the positions it walks. One call
            // thus takes out just the first entry with that subentity.
            return;
        }
    }
}

void CDocSelectionSetManager::removeEntities(UdEdSelectionSet *set)
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    TavoSelectSet *source = docManagerSourceSet(set);
    if (active && source)
        active->minus(active, source);
}

void CDocSelectionSetManager::toggleEntities(UdEdSelectionSet *set)
{
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    if (!set || !active)
        return;
    // With A and B active and B and C given, added becomes C, kept becomes A, and their union A
    // and C replaces the active set. The subtractions change their left side, so both run on
    // copies and the given set stays as it was.
    std::unique_ptr<UdEdSelectionSet> activeFacade(
            UdEdSelectionSet::createObject(set->database(), active));
    if (!activeFacade)
        return;
    // The given entries that are not active, and the active ones that are not given.
    std::unique_ptr<UdEdSelectionSet> added(set->copy(nullptr));
    std::unique_ptr<UdEdSelectionSet> kept(activeFacade->copy(nullptr));
    if (!added || !kept)
        return;
    added->subtractedWith(activeFacade.get(), nullptr);
    kept->subtractedWith(set, nullptr);
    kept->uniteWith(added.get(), nullptr);
    if (TavoSelectSet *result = kept->getSrcSelectSet())
        *active = *result;
}

void CDocSelectionSetManager::showAdditionalSelection(UdEdSelectionSet *set, eSelectionState state)
{
    TavoGraphics *graphics = GetActiveGraphics();
    TavoSelectSet *source = docManagerSourceSet(set);
    if (!graphics || !source)
        return;
    graphics->highlightSelectionSet(source, state == kHighlight);
}

// The document argument is ignored: every call answers the same manager.
CDocSelectionSetManager *getDocSelectionSetManagerInterface(KtApDocument *)
{
    // Lives until the library is unloaded.
    static CDocSelectionSetManager manager;
    return &manager;
}
