#include "PvSysvarStateAccessors.h"

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtDbDate.h"
#include "KtDbDxfCodePage.h"
#include "KtDbLayoutManager.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarTextOut.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoRxContext.h"
#include "TavoScriptInput.h"
#include "TavoUndoController.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// The characters the platform may write for the user's name and documents folder.
constexpr DWORD kStateUserTextSize = 1024;
// The profile name is written into the start of the getter's buffer.
constexpr int kStateProfileNameSize = 260;
// The folder number of the user's documents.
constexpr int kStateDocumentsFolder = 5;

constexpr short kStateCommandRuns = 1;
constexpr short kStateTransparentRuns = 2;
constexpr short kStateScriptRuns = 4;
constexpr short kStateLispRuns = 32;

// An empty text delivered with a failure.
bool stateFailEmpty(void *value)
{
    (void)pvSysvarTextOut(L"", value);
    return false;
}

bool stateShortOut(short number, void *value)
{
    if (!value)
        return false;
    *static_cast<short *>(value) = number;
    return true;
}

CTavoDwgDoc *stateActiveDrawing()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// Whether a script runs in the active document.
bool stateScriptRunning(TavoDocContext *context)
{
    TavoScriptInput *script = context ? context->scriptInput() : nullptr;
    return script && script->scriptWorking();
}

} // namespace

double tavoCDateValue(const KtDbDate &date)
{
    const double day = date.year() * 10000.0 + date.month() * 100.0 + date.day();
    const double seconds = date.second() + date.millisecond() / 1000.0;
    return day + date.hour() / 100.0 + date.minute() / 10000.0 + seconds / 1000000.0;
}

namespace {

// The local date and time now, as the number of turns it into.
bool stateLocalTimeOut(double (*number)(const KtDbDate &), void *value)
{
    if (!value)
        return false;
    KtDbDate now;
    now.getLocalTime();
    *static_cast<double *>(value) = number(now);
    return true;
}

} // namespace

bool ktGetCDATE(short, const PvSysvarLink *, void *value)
{
    return stateLocalTimeOut(tavoCDateValue, value);
}

bool ktGetDATE(short, const PvSysvarLink *, void *value)
{
    return stateLocalTimeOut([](const KtDbDate &date) { return date.julianFraction(); }, value);
}

bool ktGetCMDACTIVE(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    short bits = 0;
    if (context && context->cmdDepth() > 0)
        bits |= kStateCommandRuns;
    if (data && data->_transparentCommand)
        bits |= kStateTransparentRuns;
    if (stateScriptRunning(context))
        bits |= kStateScriptRuns;
    TavoRxLispContext *lisp = context ? context->lispContext() : nullptr;
    if (lisp && lisp->isBusy())
        bits |= kStateLispRuns;
    *static_cast<short *>(value) = bits;
    return true;
}

bool ktGetCPROFILE(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    return getCurrentRegistryProfileName(static_cast<wchar_t *>(value), kStateProfileNameSize) != 0;
}

bool ktGetCTAB(short, const PvSysvarLink *, void *value)
{
    KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr;
    if (!layouts || !value)
        return false;
    const wchar_t *name = layouts->findActiveLayout(true);
    if (!name)
        return false;
    return pvSysvarTextOut(name, value);
}

bool ktSetCTAB(short, const PvSysvarLink *, void *value)
{
    KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr;
    if (!layouts || !value)
        return false;
    return layouts->setCurrentLayout(static_cast<const wchar_t *>(value)) == Tavo::eOk;
}

bool ktGetDWGNAME(short, const PvSysvarLink *, void *value)
{
    const CTavoDwgDoc *doc = stateActiveDrawing();
    const CKtUiPathname *path = doc ? doc->GetDocumentName() : nullptr;
    if (!path)
        return stateFailEmpty(value);
    CStdStr<wchar_t> name;
    path->GetBasename(name);
    return pvSysvarTextOut(name.c_str(), value);
}

bool ktSetDWGNAME(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDWGPREFIX(short, const PvSysvarLink *, void *value)
{
    KtApDocManager *manager = ktDocManagerPtr();
    const KtApDocument *doc = manager ? manager->curDocument() : nullptr;
    if (!doc || !doc->database())
        return stateFailEmpty(value);
    // Titles come from this system ("/") and from drawings made elsewhere ("\").
    const std::wstring title = doc->docTitle() ? doc->docTitle() : L"";
    const std::size_t last = title.find_last_of(L"/\\");
    if (last != std::wstring::npos)
        return pvSysvarTextOut(title.substr(0, last + 1).c_str(), value);
    CStdStr<wchar_t> folder;
    if (!g_CurrentDirPrefix.GetFullPath(folder) || folder.empty())
        return stateFailEmpty(value);
    return pvSysvarTextOut(folder.c_str(), value);
}

bool ktSetDWGPREFIX(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetDWGTITLED(short, const PvSysvarLink *, void *value)
{
    const CTavoDwgDoc *doc = stateActiveDrawing();
    if (!doc)
        return false;
    return stateShortOut(doc->IsNamedDrawing() ? 1 : 0, value);
}

bool ktSetDWGTITLED(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetFULLOPEN(short, const PvSysvarLink *, void *value)
{
    return stateShortOut(1, value);
}

bool ktSetFULLOPEN(short, const PvSysvarLink *, void *)
{
    return false;
}

bool ktGetLOGINNAME(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    wchar_t name[kStateUserTextSize] = {};
    DWORD size = kStateUserTextSize;
    if (!GetUserNameW(name, &size))
        return pvSysvarTextOut(L"MORVA User", value);
    return pvSysvarTextOut(name, value);
}

bool ktGetMYDOCUMENTSPREFIX(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    wchar_t folder[kStateUserTextSize] = {};
    ITavoAppInterface *app = GetTavoAppInterface();
    HWND owner = app ? static_cast<HWND>(app->GetTavoMainFrame()) : nullptr;
    if (!SHGetSpecialFolderPath(owner, folder, kStateDocumentsFolder, FALSE))
        folder[0] = L'\0';
    return pvSysvarTextOut(folder, value);
}

bool ktGetSYSCODEPAGE(short, const PvSysvarLink *, void *value)
{
    if (!s_pServices || !value)
        return false;
    const wchar_t *name = codePageNameFromId(s_pServices->systemCodePage());
    return pvSysvarTextOut(name ? name : L"", value);
}

bool ktGetUNDOCTL(short, const PvSysvarLink *, void *value)
{
    const TavoUndoController *undo = curDocUndoController();
    if (!undo)
        return false;
    return stateShortOut(static_cast<short>(undo->undoControlBits()), value);
}

bool ktGetWSCURRENT(short, const PvSysvarLink *, void *value)
{
    return pvSysvarTextOut(L"", value);
}

bool ktSetWSCURRENT(short, const PvSysvarLink *, void *)
{
    return false;
}
