#include "PvListBuildInCommand.h"

#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvBiCmdsExResourceScope.h"
#include "PvBiCmdsExServices.h"
#include "TavoRtCodes.h"

#include <typeinfo>

#include "IOrelIOManager.h"
#include "IOrelServicesManager.h"
#include "ListGUI.h"
#include "ListParameters.h"
#include "OrelCommonServices.h"
#include "OrelInterfaceGetters.h"

namespace {

/// The runtime class of name in the system's class dictionary; null when none is registered.
KtRxClass *listRegisteredClass(const wchar_t *name)
{
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDictionary *dictionary =
            registry ? KtRxDictionary::cast(registry->at(L"ClassDictionary")) : nullptr;
    return dictionary ? KtRxClass::cast(dictionary->at(name)) : nullptr;
}

/// Whether the entity is an architectural object, which LIST leaves out.
bool listIsArchitectural(const KtDbEntity *entity)
{
    for (const wchar_t *name : {L"AECDbObject", L"AECDbEntity"}) {
        if (KtRxClass *cls = listRegisteredClass(name))
            if (entity->isA() && entity->isA()->isDerivedFrom(cls))
                return true;
    }
    return false;
}

} // namespace

int PvListBuildInCommand::doAction(ITavoBuildInCommandContext *context, EntityParameters &params,
                                   int mode)
{
    if (mode != 0)
        return 1;
    ListParameters &parameters = dynamic_cast<ListParameters &>(params);

    IOrelServicesManager *services = context ? getServicesManagerInterface(context) : nullptr;
    if (!services)
        services = getServicesManagerInterface(getOrelInterfaces());
    IOrelIOManager *io = bicmdsexIO(context);
    KtArray<KtDbObjectId> ids(0, 8);
    parameters.getObjectIdArray(ids);
    if (ids.isEmpty())
        return 0;

    if (services)
        services->showTextScreen();
    if (io)
        (void)io->startPaginalPrintSession(context);
    for (int i = 0; i < ids.length(); ++i) {
        KtDbEntity *entity = nullptr;
        try {
            if (ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead, false) != Tavo::eOk || !entity) {
                entity = nullptr;
                continue;
            }
            if (listIsArchitectural(entity)) {
                (void)entity->close();
                continue;
            }
            entity->list();
            if (io && io->getPaginalPrintSessionStatus() != RTNORM) {
                (void)entity->close();
                (void)io->endPaginalPrintSession(context);
                return 0;
            }
            (void)entity->close();
        } catch (...) {
            // One entity's failure does not end the listing.
            if (entity)
                (void)entity->close();
        }
    }
    if (io)
        (void)io->endPaginalPrintSession(context);
    return 0;
}

int PvListBuildInCommand::execute(ITavoBuildInCommandContext *context)
{
    const PvBiCmdsExResourceScope texts(context);
    if (!isWindowOpen(context) || !isTransparent(context))
        return RTNONE; // the user was told why
    ListGUI gui;
    const int result = gui.Invoke(context, *this);
    if (result == RTFAILED || result == RTCANCEL)
        return result;
    if (context)
        context->regenAllVp();
    return result;
}
