// The default contents of a new drawing and the repairs of a drawing read from a file.

#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMlineStyle.h"
#include "KtDbTableStyle.h"

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::buildDefaultDatabase(bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createHandleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultBlockTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultLinetypeTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayerTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultViewTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultUCSTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultDimStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultVXTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultViewportTable(bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultRegAppTable(bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultTextStyleTable(bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultLinetypes(bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayers()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultNOD()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultGroupTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultPlotStyleNameTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultMlineTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultPlotSettingsTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultLayoutTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultMaterialTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultColorTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultTableStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultMLeaderStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::addDefaultPlotStyleName(KtDbDictionaryWithDefault *)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::createDefaultSpace(bool, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckMaterialTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckColorTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckTableStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckMLineStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckMLeaderStyleTable()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds what its declaration says.
Tavo::ErrorStatus KtDbImpDatabase::openCheckDictionarys()
{
    return Tavo::eNotImplementedYet;
}

// Later: builds the standard style.
KtDbMlineStyle *KtDbImpDatabase::createStandardMlineStyle()
{
    return nullptr;
}

// Later: builds the standard style.
KtDbTableStyle *KtDbImpDatabase::createStandardTableStyle()
{
    return nullptr;
}

// Later: builds the standard style.
KtDbMLeaderStyle *KtDbImpDatabase::createStandardMLeaderStyle()
{
    return nullptr;
}
