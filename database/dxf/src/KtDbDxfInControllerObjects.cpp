#include "KtDbDatabase.h"
#include "KtDbDxfInController.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbObject.h"

KtRxClass *KtDbDxfInController::dxfName2RxClass(const wchar_t *)
{
    // Later: class lookup.
    return nullptr;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectDxfin(KtRxClass *, const wchar_t *, bool,
                                                     KtDbObject *&, bool &)
{
    // Later: one object.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::addObj2Db(const KtDbHandle &, KtDbObject *&)
{
    // Later: add under a handle.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::buildProxyAndAddToDb(KtDbObject *&, bool, const KtDbHandle &,
                                                            bool)
{
    // Later: add unless skipped.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doEntityGroupDxfin()
{
    // Later: the ENTITIES section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doEntityDxfin(bool, bool)
{
    // Later: one entity.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectGroupDxfin()
{
    // Later: the OBJECTS section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectGroupObjToHeader(KtDbObject *)
{
    // Later: header dictionary slots.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doObjectGroupDictObjsDxfin(const KtDbObjectIdArray &)
{
    // Later: dictionary entry owners.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doDsDataGroupDxfin()
{
    // Later: the ACDSDATA section.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doCreateVXLinksDxfin(const KtDbObjectIdArray &)
{
    // Later: VX links.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::doCleanVXTableDxfin()
{
    // Later: VX clean-up.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::putOnPlotSty()
{
    // Later: plot style walk.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::putOnPlotStyToEnt()
{
    // Later: plot style walk of entities.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbDxfInController::putOnPlotStyToLayers()
{
    // Later: plot style walk of layers.
    return Tavo::eNotImplementedYet;
}

KtRxObject *KtDbDxfInController::doDsObjectDxfin(std::int64_t)
{
    // Later: one data-storage object.
    return nullptr;
}

const wchar_t *KtDbDxfInController::dimClassName()
{
    // Later: the dimension class.
    return L"AcDbRotatedDimension";
}

bool KtDbDxfInController::examineUcs(const KtGeVector3d &, const KtGeVector3d &) const
{
    // Later: unit and perpendicular.
    return false;
}

void KtDbDxfInController::establishVXLinks(const KtDbObjectIdArray &)
{
    // Later: chain the records.
}

KtDbObjectId curSpace(KtDbDatabase *, int)
{
    // Later: the space's block.
    return KtDbObjectId();
}

Tavo::ErrorStatus ktdbSetupVXTable(KtDbDatabase *)
{
    // Later: the VX chain.
    return Tavo::eNotImplementedYet;
}
