// The common command services that forward to another service or stand in for one this
// platform does not have.
#include "OrelCommonServices.h"

#include "KtEdFlatFunctions.h"
#include "PvBiCmdsExServices.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFlatUtil.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"

#include <cstdint>
#include <cwchar>

#include "CDocSelectionSetManager.h"
#include "IOrelServicesManager.h"
#include "OrelDocManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelString.h"
#include "UdDbUtil.h"
#include "UdEdSelectionSet.h"

int OrelStringMatch(const wchar_t *text, const wchar_t *pattern)
{
    return ktutWcMatch(text, pattern) == RS_NORMAL ? RTNORM : RTERROR;
}

void OrelPolar(const KtGePoint3d &base, double angle, double distance, KtGePoint3d &result)
{
    const double from[3] = {base.x, base.y, base.z};
    double to[3] = {base.x, base.y, base.z};
    ktutPolar(from, angle, distance, to);
    result.set(to[0], to[1], to[2]);
}

int OrelAngleToFloat(const wchar_t *text, int unitMode, double *result)
{
    return ktdbAngToF(text, unitMode, result);
}

int UdColor2String(short colour, wchar_t *buffer)
{
    (void)colour;
    (void)buffer;
    return 0;
}

int strisameW(const wchar_t *first, const wchar_t *second)
{
    if (!first || !second)
        return 0;
    return wcscasecmp(first, second) == 0 ? 1 : 0;
}

bool IsValidname(const wchar_t *name)
{
    (void)name;
    return true;
}

KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db, const KtDbObjectId &ownerId,
                          ITavoBuildInCommandContext *context)
{
    return UdDbUtil::udCommitToDB(entity, db, ownerId, context);
}

KtDbObjectId udCommitToDB(KtDbEntity *&entity, KtDbDatabase *db,
                          ITavoBuildInCommandContext *context)
{
    return UdDbUtil::udCommitToDB(entity, db, context);
}

KtApDocument *getCurrentDocument(OrelDocManager *manager)
{
    return manager ? manager->getCurrentDocument() : nullptr;
}

CDocSelectionSetManager *getDocSelectionSetManager(KtApDocument *document)
{
    return getDocSelectionSetManagerInterface(document);
}

Tavo::ErrorStatus append(UdEdSelectionSet *set, const KtDbObjectId &mainId,
                         const KtDbObjectId &subId)
{
    return set ? set->append(mainId, subId) : Tavo::eInvalidInput;
}

void setDBModified(IOrelDocInternal *document, unsigned int flags)
{
    (void)document;
    if (TavoUndoController *controller = curDocUndoController())
        controller->setDocModifiedTypeBit(
                static_cast<short>(static_cast<std::uint16_t>(flags & 0xFFFFu)));
}

int OrelSetTextScreen()
{
    if (IOrelServicesManager *services = getServicesManagerInterface(getOrelInterfaces()))
        services->showTextScreen();
    return RTNORM;
}

void udPrintError(const OrelString &text, ITavoBuildInCommandContext *context)
{
    (void)bicmdsexPrint(context, text);
}

void setSuccessfulResult(SuccessfulResult result)
{
    (void)result;
}

void *createObject()
{
    return nullptr;
}

int OrelSetProgressPercent(int percent)
{
    (void)percent;
    return 0;
}

int OrelProgressStart(const wchar_t *caption)
{
    (void)caption;
    return 0;
}

int OrelProgressStop(bool done)
{
    (void)done;
    return 0;
}

void pv_setlocale() {}

bool OrelSharedGlobals::Get_Inside3rdPartyFunc()
{
    return ktedCurFDERunning();
}

bool OrelSharedGlobals::IsRectInScreen(const RECT *rect)
{
    (void)rect;
    return true;
}

HINSTANCE OrelSharedGlobals::GetOrelResourceInstance(bool unused)
{
    (void)unused;
    return ktedGetTavoResourceInstance();
}

void OrelSharedGlobals::CallCmdMessage(const wchar_t *text)
{
    (void)text;
}

HWND OrelSharedGlobals::GetMainWindowHandle()
{
    return hqsw_tavoMainWnd();
}
