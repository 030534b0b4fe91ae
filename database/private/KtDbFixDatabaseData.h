#pragma once

// Not public: what a DXF load settles once every section is read: header references by name,
// the standard dictionaries, and objects brought to their in-memory form.

#include "KtDbDwgVersion.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbDxfInController;
class KtDbImpDatabase;
class KtDbObject;

/// Lives for one call on the input controller's stack; owns neither the database nor the
/// controller.
class PVDATABASE_EXPORT KtDbFixDatabaseData
{
public:
    explicit KtDbFixDatabaseData(KtDbDatabase *database);
    virtual ~KtDbFixDatabaseData();

    void setDxfInController(KtDbDxfInController *controller) { m_pController = controller; }

    /// The whole sequence of fix-ups; only the plot-style step can fail it.
    Tavo::ErrorStatus fixDxfDatabaseData(KtDbDxfInController *controller);
    /// The standard dictionaries, then the current table and multileader styles the file
    /// names; the status of the dictionaries' check.
    Tavo::ErrorStatus fixDxfNamedDictionaryData();
    Tavo::ErrorStatus fixDxfTableRecordData();
    Tavo::ErrorStatus fixDxfMLineStyleIdData();
    Tavo::ErrorStatus fixDxfDimData();
    Tavo::ErrorStatus fixDxfUcsTableData();
    Tavo::ErrorStatus fixDxfPlotStyleData();
    /// Nothing to do after a DWG load: eOk.
    Tavo::ErrorStatus fixDwgDatabaseData();

private:
    KtDbDatabase *m_pDb;
    KtDbDxfInController *m_pController = nullptr;
};

/// Whether the object's class is exactly one of the solid and surface classes; false for null.
PVDATABASE_EXPORT bool has3DSolid(KtDbObject *object);
/// Whether the object's class is exactly attribute, attribute definition or multiline text.
PVDATABASE_EXPORT bool hasMtextAttribute(KtDbObject *object);
PVDATABASE_EXPORT bool isNeedComposeForLoad(KtDbObject *object);
/// Composition after a file of the current version: the objects that need it.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbComposeCurrentVerObjectsForDxf(KtDbImpDatabase *db);
/// Composition after an older file: every object.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbComposeObjectsFromVersionForDxf(KtDbImpDatabase *db, KtDb::KtDbDwgVersion version);
