#pragma once

// Not public: the list of a drawing's section objects, its scan and its filing.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The section objects found in the drawing and whether the list still has to be built.
class PVDATABASE_EXPORT KtDbSectionManagerImp : public KtDbImpObject
{
public:
    explicit KtDbSectionManagerImp(KtDbObject *facade);
    ~KtDbSectionManagerImp() override;

    bool needsScan() const { return m_needsScan; }

    const KtArray<KtDbObjectId> &sections() const { return m_sections; }

    /// The scan: only while the flag asks for it, which it clears. The list is rebuilt from the
    /// section objects of every block of the drawing (erased blocks and entities left out); a
    /// manager outside a database, or one whose block table does not open, keeps an empty list.
    /// An entity that cannot be opened for read leaves the flag set for the next scan.
    void initialize();

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    bool m_needsScan = true;
    KtArray<KtDbObjectId> m_sections;
};
