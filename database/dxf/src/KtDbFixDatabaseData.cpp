#include "KtDbFixDatabaseData.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"

KtDbFixDatabaseData::KtDbFixDatabaseData(KtDbDatabase *database) : m_pDb(database) {}

KtDbFixDatabaseData::~KtDbFixDatabaseData() = default;

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfDatabaseData(KtDbDxfInController *controller)
{
    // Later: the fix-up sequence.
    if (m_pController == nullptr)
        m_pController = controller;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfNamedDictionaryData()
{
    // Later: check the standard dictionaries.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfTableRecordData()
{
    // Later: current layer, linetype and text style by name.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfMLineStyleIdData()
{
    // Later: current multiline style by name.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfDimData()
{
    // Later: dimension references by name.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfUcsTableData()
{
    // Later: UCS references by name.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDxfPlotStyleData()
{
    // Later: current plot style and its type.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbFixDatabaseData::fixDwgDatabaseData()
{
    return Tavo::eOk;
}

bool has3DSolid(KtDbObject *)
{
    // Later: exact solid and surface classes.
    return false;
}

bool hasMtextAttribute(KtDbObject *)
{
    // Later: exact attribute and multiline text classes.
    return false;
}

bool isNeedComposeForLoad(KtDbObject *object)
{
    return has3DSolid(object) || hasMtextAttribute(object);
}

Tavo::ErrorStatus ktdbComposeCurrentVerObjectsForDxf(KtDbImpDatabase *)
{
    // Later: compose the objects that need it.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbComposeObjectsFromVersionForDxf(KtDbImpDatabase *, KtDb::KtDbDwgVersion)
{
    // Later: compose every object.
    return Tavo::eNotImplementedYet;
}
