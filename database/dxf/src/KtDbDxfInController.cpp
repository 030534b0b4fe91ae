#include "KtDbDxfInController.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbObject.h"

KtDbDxfInController::KtDbDxfInController(const wchar_t *fileName, KtDbDatabase *database)
    : m_pDb(database), m_fileName(fileName)
{}

KtDbDxfInController::~KtDbDxfInController()
{
    delete m_pFiler;
    delete m_pStream;
}

Tavo::ErrorStatus KtDbDxfInController::dxfInStream(bool, const wchar_t *, KtDbDatabase *, bool)
{
    // Later: read the whole file.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::init()
{
    // Later: reader and filer.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::createDxfReader()
{
    // Later: the stream and its header pre-parse.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::beginDxfin()
{
    // Later: handle seed or default contents.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::endDxfin()
{
    // Later: the post-load fix-ups.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doHeaderSectionDxfin()
{
    // Later: the HEADER section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doClassesSectionDxfin()
{
    // Later: the CLASSES section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doTablesSectionDxfin()
{
    // Later: the TABLES section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doBlocksSectionDxfin()
{
    // Later: the BLOCKS section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doEntitiesSectionDxfin(KtDbDatabase *, bool, bool &)
{
    // Later: the ENTITIES section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectsSectionDxfin()
{
    // Later: the OBJECTS section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doDsDataSectionDxfin()
{
    // Later: the ACDSDATA section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doHeaderGroupDxfin()
{
    // Later: header variables.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doClassGroupDxfin()
{
    // Later: class records.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::get2dPoint(KtGePoint2d &, int)
{
    // Later: rest of a 2D point.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::get3dPoint(KtGePoint3d &, int)
{
    // Later: rest of a 3D point.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::getMlStyObjIdByName(const wchar_t *, KtDbObjectId &)
{
    // Later: multiline style lookup.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13HeaderGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13ClassGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13TableGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13ObjectGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13EntityGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13BlockGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doPreR13DsDataGroupDxfin()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::createPlotSty()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::cleanAfterHeader()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::setUpDefaultTables()
{
    // Later: nothing.
    return Tavo::eNotImplementedYet;
}

void KtDbDxfInController::putDbToCurrent() {}

void KtDbDxfInController::outErrToLogFile() {}

KtDbObjectId KtDbDxfInController::getLayer0Id()
{
    // Later: cached layer 0.
    return m_layer0Id;
}

KtDbObjectId KtDbDxfInController::getByLayerLinetypeId()
{
    // Later: cached ByLayer.
    return m_byLayerId;
}

void KtDbDxfInController::saveObjectPosition()
{
    // Later: remember the stream position.
}

Tavo::ErrorStatus copySymbolTables(KtDbDatabase *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}
