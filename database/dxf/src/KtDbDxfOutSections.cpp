// The DXF writer's file loop and its sections after HEADER.
#include "KtDbDxfOutController.h"

// Later: the file loop.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutStream()
{
    return Tavo::eNotImplementedYet;
}

// Later: stream, filer and progress meter.
Tavo::ErrorStatus KtDbDxfOutController::createDxfOutFileStream()
{
    return Tavo::eNotImplementedYet;
}

// Later: release of stream, filer and meter.
Tavo::ErrorStatus KtDbDxfOutController::destroyDxfOutFileStream()
{
    return Tavo::eNotImplementedYet;
}

// Later: CLASSES.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutClassSection()
{
    return Tavo::eNotImplementedYet;
}

// Later: TABLES.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutTableSection()
{
    return Tavo::eNotImplementedYet;
}

// Later: BLOCKS.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockSection()
{
    return Tavo::eNotImplementedYet;
}

// Later: ENTITIES.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutEntities()
{
    return Tavo::eNotImplementedYet;
}

// Later: OBJECTS.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutObjectSection()
{
    return Tavo::eNotImplementedYet;
}

// Later: THUMBNAILIMAGE.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutThumbnailImage()
{
    return Tavo::eNotImplementedYet;
}

// Later: ACDSDATA.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutDsDataSection()
{
    return Tavo::eNotImplementedYet;
}

// Later: the table writers.
Tavo::ErrorStatus KtDbDxfOutController::writeViewportSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeLinetypeSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeLayerSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeTextStyleSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeViewSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeUCSSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeRegAppSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeDimStyleSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::writeBlockSymbolTable(KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

// Later: the block writers.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutDefBlockTable(KtDbBlockTable *, int, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockTable(KtDbBlockTable *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfOutController::dxfOutBlockTableRecord(KtDbBlockTableRecord *, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

// Later: an id group queued here.
Tavo::ErrorStatus KtDbDxfOutController::dxfOutObjectId(short, const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

// Later: the closing labels.
Tavo::ErrorStatus KtDbDxfOutController::writeStreamLabel(int, const char *)
{
    return Tavo::eNotImplementedYet;
}

// Later: the owned-object queue.
void KtDbDxfOutController::queueOwnedObject(const KtDbObjectId &, KtDb::ReferenceType) {}
