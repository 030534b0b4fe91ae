// System variables by name, the user-break switches, the quiescence tests and the small helpers
// of the function interface, and the way its functions find their document.

#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFDEUserInteraction.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

namespace {

KtDbDatabase *flatWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

} // namespace

bool ktedFlatDocument(TavoDocContext **context, KtDbDatabase **database)
{
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    KtDbDatabase *working = flatWorkingDatabase();
    const bool found = active && working;
    if (context)
        *context = found ? active : nullptr;
    if (database)
        *database = found ? working : nullptr;
    return found;
}

int ktedImpGetVar(const wchar_t *name, resbuf *value)
{
    if (!name || !*name || !value)
        return RTFAILED;
    const PvSysvarLink *row = tavoFindSysvarData(name);
    if (!row)
        return RTFAILED;
    // Read into a buffer of our own, so that a failed read leaves the caller's as it was.
    resbuf read{};
    if (tavoGetSysvar(row, &read, true) != RTNORM) {
        // A text read leaves its buffer behind also when it fails.
        if (read.restype == RTSTR)
            ktutFreeRbString(&read);
        return RTFAILED;
    }
    value->restype = read.restype;
    value->resval = read.resval;
    return RTNORMAL;
}

int ktedGetVar(const wchar_t *name, resbuf *value)
{
    return ktedImpGetVar(name, value);
}

int ktedImpSetVar(const wchar_t *name, const resbuf *value)
{
    if (!name || !*name || !value)
        return RTFAILED;
    const PvSysvarLink *row = tavoFindSysvarData(name);
    if (!row || (row->flags & kSysvarReadOnly))
        return RTFAILED;
    // A drawing variable without a drawing, a header variable through the header, any other
    // through the table's write with its range check, undo record and notifications.
    return tavoSetSysvar(row, value) == RTNORM ? RTNORMAL : RTFAILED;
}

int ktedSetVar(const wchar_t *name, const resbuf *value)
{
    return ktedImpSetVar(name, value);
}

wchar_t *ktedStrncpy(wchar_t *destination, const wchar_t *source, int count)
{
    if (!destination)
        return nullptr;
    int copied = 0;
    if (source) {
        while (copied < count && source[copied] != L'\0') {
            destination[copied] = source[copied];
            ++copied;
        }
    }
    destination[copied] = L'\0';
    return destination;
}

int ktedUsrBrk()
{
    // The fiber user interaction of a document never reports an interruption: the user cancels
    // through the input requests instead.
    (void)tavoFDEUserInteraction(GetTavoAppCtxActiveDocContext());
    return 0;
}

void ktedEnableUsrbrk(bool on)
{
    if (TavoDocData *data = GetTavoAppCtxActiveDocData())
        data->_userBreakState = on ? 1 : 0;
}

void ktedEnableUsrbrk()
{
    ktedEnableUsrbrk(true);
}

void ktedDisableUsrbrk()
{
    ktedEnableUsrbrk(false);
}

bool ktedIsUsrbrkDisabled()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return data && data->_userBreakState == 0;
}

bool ktedRTQuiescent(TavoDocContext *context)
{
    if (!context)
        return false;
    if (ktedScriptRunning() || ktedIsDragging() != 0 || context->cmdDepth() > 0)
        return false;
    if (const TavoDocData *data = ktedDocDataByDocContext(context)) {
        if (data->cmdInProgFlags() != 0 || data->_pluginCommand != 0)
            return false;
    }
    const TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(context);
    return !exchange || exchange->curFDEState() == ITavoFiberDataExchangeContext::kIdle;
}

bool ktedCurDocRTQuiescent()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return !context || ktedRTQuiescent(context);
}

int ktedGetCfg(const wchar_t *, wchar_t *, int)
{
    return RTFAILED;
}

int ktedSetCfg(const wchar_t *, const wchar_t *)
{
    return RTFAILED;
}
