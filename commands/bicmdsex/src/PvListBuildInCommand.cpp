/*
 * Prints the listings of selected entities in a paged print session and runs the dialogue around
 * it. execute checks that the command may run and hands the command object itself to ListGUI.
 * doAction takes the ids out of the parameters, opens one entity at a time for reading, lets it
 * list itself and closes it before the next. Once the print session has started, each way out of
 * doAction has to end it.
 */
#include "PvListBuildInCommand.h"

#include "ITavoBuildInCommandContext.h"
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

/// The architectural classes, whose objects LIST leaves out; null where none is registered.
struct ListArchitecturalClasses
{
    // Both lookups run when the struct is constructed. A class that is not registered stays null
    // and matches nothing, so with neither registered contain() is false for every entity.
    KtRxClass *object = listRegisteredClass(L"AECDbObject");
    KtRxClass *entity = listRegisteredClass(L"AECDbEntity");

    bool contain(const KtDbEntity *listed) const
    {
        const KtRxClass *cls = listed->isA();
        return cls
               && ((object && cls->isDerivedFrom(object))
                   || (entity && cls->isDerivedFrom(entity)));
    }
};

} // namespace

int PvListBuildInCommand::doAction(ITavoBuildInCommandContext *context, EntityParameters &params,
                                   int mode)
{
    if (mode != 0)
        return 1;
    // Parameters of another type make this reference cast throw std::bad_cast; it stands outside
    // the loop's try, so the exception reaches the caller.
    ListParameters &parameters = dynamic_cast<ListParameters &>(params);

    IOrelServicesManager *services = context ? getServicesManagerInterface(context) : nullptr;
    if (!services)
        services = getServicesManagerInterface(getOrelInterfaces());
    IOrelIOManager *io = bicmdsexIO(context);
    KtArray<KtDbObjectId> ids(0, 8);
    parameters.getObjectIdArray(ids);
    // An empty selection leaves here, before the text screen is shown or a print session begins.
    if (ids.isEmpty())
        return 0;

    if (services)
        services->showTextScreen();
    if (io)
        (void)io->startPaginalPrintSession(context);
    // Looked up once: the class dictionary does not change while the entities are listed.
    const ListArchitecturalClasses architectural;
    for (int i = 0; i < ids.length(); ++i) {
        KtDbEntity *entity = nullptr;
        try {
            if (ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead, false) != Tavo::eOk || !entity) {
                entity = nullptr;
                continue;
            }
            if (architectural.contain(entity)) {
                (void)entity->close();
                continue;
            }
            entity->list();
            // Asked after each entity: any status but RTNORM stops the listing, and the answer is
            // still 0, as after a complete one.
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
    // Declared before the checks and the dialogue, so the string module is current during both and
    // is popped after gui is destroyed.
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
