// The selection-set manager of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"
#include "PvHeap.h"

#include "IDocSelectionSetManager.h"

class KtApDocument;

/// The manager over the active document's active selection set. The owner document only gives
/// the database of a facade over an empty set.
class PVAPPBASE_EXPORT CDocSelectionSetManager : public IDocSelectionSetManager
{
public:
    CDocSelectionSetManager();
    ~CDocSelectionSetManager() override;
    CDocSelectionSetManager(const CDocSelectionSetManager &) = delete;
    CDocSelectionSetManager &operator=(const CDocSelectionSetManager &) = delete;

    UdEdSelectionSet *getCurrentSelectionSet() override;
    void addEntity(KtDbObjectId id) override;
    void addEntities(UdEdSelectionSet *set) override;
    void removeEntity(KtDbObjectId id) override;
    void removeEntities(UdEdSelectionSet *set) override;
    void toggleEntities(UdEdSelectionSet *set) override;
    void showAdditionalSelection(UdEdSelectionSet *set, eSelectionState state) override;

    void setOwnerDocument(KtApDocument *document) { m_pOwnerDocument = document; }

    KtApDocument *ownerDocument() const { return m_pOwnerDocument; }

private:
    KtApDocument *m_pOwnerDocument = nullptr; // not owned
    // Made and destroyed with the manager; no operation enters it.
    PvLocker m_criticalSection;
};

/// The one manager of the application, made on first use; document is not read.
PVAPPBASE_EXPORT CDocSelectionSetManager *
getDocSelectionSetManagerInterface(KtApDocument *document);
