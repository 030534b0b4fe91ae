#pragma once

// The drawing's list of section objects.

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbSystemInternals;

/// The section objects of a drawing, kept in the named objects dictionary under
/// "ACAD_SECTION_MANAGER", and a flag that asks for the list to be rebuilt by scanning the
/// drawing. The list is rebuilt before a DWG write while the flag asks for it.
class PVDATABASE_EXPORT KtDbSectionManager : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbSectionManager)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// An empty list that asks for a scan.
    KtDbSectionManager();
    /// Builds the object base only: the caller supplies the implementation.
    explicit KtDbSectionManager(KtDbSystemInternals *);
    ~KtDbSectionManager() override;

    /// eOk after the object base fields; a list the record cannot give whole is dropped and the
    /// flag set, so that the next DWG write rebuilds it.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    /// Scans the drawing first when the flag asks for it; eOk after the object base fields.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Without the subclass marker eOk and nothing read.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// Does not scan.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
