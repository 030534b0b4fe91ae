// The application object and its windows as the function interface reaches them, and the small
// utilities beside them.

#include "KtCmColor.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtRxModuleGlobal.h"
#include "PvAfxResource.h"
#include "PvColorDialog.h"
#include "PvMorvaResource.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoGlobalVars.h"
#include "TavoPostMessage.h"
#include "TavoResourceManager.h"

#include <array>
#include <cwctype>
#include <string>

#include "COrelEditor.h"
#include "CTavoDwgDoc.h"
#include "CpvColor.h"
#include "TgString.h"

namespace {

CTavoApp *g_pTavoApp = nullptr;

// The lineweight factor when there are no global settings.
constexpr short kDefaultLineWeightScale = 10;

bool showColorDialog(const CpvColor &initial, const CpvColor &layer, int options, CpvColor &result,
                     int tabs)
{
    const CpvColor second;
    if (const KtEdColorDialog &hook = ktedColorDialogHook())
        return hook(initial, second, layer, options, &result, tabs);
    return DoSelectColorDlg(initial, second, layer, options, &result, tabs);
}

} // namespace

CTavoApp *GetTavoAppInternal()
{
    return g_pTavoApp;
}

void SetTavoAppInternal(CTavoApp *app)
{
    // The first application object stays; the shell hands it back with null when it goes.
    if (!app || !g_pTavoApp)
        g_pTavoApp = app;
}

ITavoAppInterface *GetTavoAppInterface()
{
    return g_pTavoApp ? g_pTavoApp->GetTavoAppInterface() : nullptr;
}

ITavoAppInterface *GetTavoApplication()
{
    return g_pTavoApp ? dynamic_cast<ITavoAppInterface *>(g_pTavoApp) : nullptr;
}

int ktedTavoAppDocumentCount()
{
    ITavoAppInterface *app = GetTavoApplication();
    return app ? app->GetTavoDocumentCount() : 0;
}

HWND tavoGetMainFrameHandle()
{
    ITavoAppInterface *app = GetTavoApplication();
    return app ? static_cast<HWND>(app->GetTavoMainFrame()) : nullptr;
}

HWND hqsw_tavoMainWnd()
{
    return tavoGetMainFrameHandle();
}

HWND tavoGetActiveMDIFrameHandle()
{
    return nullptr;
}

void *tavoGetActiveMDIFramePtr()
{
    return nullptr;
}

CTavoDwgView *ktedGetTavoDwgView()
{
    ITavoAppInterface *app = GetTavoApplication();
    return app ? app->GetCurrentTavoDwgView() : nullptr;
}

HINSTANCE ktedGetTavoResourceInstance()
{
    const TavoAppResourceScope resource;
    return resource.pushed() ? AfxGetResourceHandle() : nullptr;
}

void tavoSaveCurrentUIStatus() {}

void tavoUpdateCurrentUIStatus(bool) {}

int isValidSymbolName(const wchar_t *, int)
{
    return 1;
}

HWND tavoPostMessageToWnd(int kind, unsigned int message, std::uintptr_t wParam,
                          std::intptr_t lParam)
{
    HWND frame = tavoGetMainFrameHandle();
    if (!frame)
        return nullptr;
    if (kind == kPostCloseDrawing) {
        message = kWmCommand;
        wParam = kCmdCloseDrawing;
    }
    return g_pTavoApp->PostMainWndMessage(message, wParam, lParam) ? frame : nullptr;
}

int commstrip(wchar_t *text, wchar_t comment)
{
    if (!text)
        return 0;
    std::size_t length = 0;
    while (text[length] && text[length] != comment)
        ++length;
    while (length > 0 && std::iswspace(static_cast<wint_t>(text[length - 1])))
        --length;
    text[length] = L'\0';
    return static_cast<int>(length);
}

bool noTransparentRegen()
{
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    return !data || data->activeCommandCount() < 2;
}

int convertLWtoPixel(int lineweight)
{
    if (lineweight <= 0)
        return 1;
    const TavoGlobalVars *globals = tavoGetGlobalVars();
    const int scale = globals ? globals->lineWeightDisplayScale() : kDefaultLineWeightScale;
    const int k = lineweight < 26 ? 1 : lineweight / 10;
    const int w = k * scale;
    if (w < 10)
        return 1;
    return w / 10 > 23 ? 23 : w / 10;
}

KtEdColorDialog &ktedColorDialogHook()
{
    static KtEdColorDialog hook;
    return hook;
}

bool ktedSetColorDialog(int &index, bool allowByLayerByBlock, int layerColor)
{
    if (index < 0 || index > 256)
        return false;
    CpvColor initial;
    CpvColor layer;
    if (!initial.SetColor(CpvColor::kByIndex, index, 0, nullptr))
        return false;
    if (layerColor >= 0 && layerColor <= 256)
        (void)layer.SetColor(CpvColor::kByIndex, layerColor, 0, nullptr);
    CpvColor result;
    if (!showColorDialog(initial, layer, allowByLayerByBlock ? 0 : kPvColorDlgNoMetaColors, result,
                         1))
        return false;
    index = result.GetColorIndex();
    return true;
}

bool ktedSetColorDialogTrueColor(KtCmColor &color, bool allowByLayerByBlock,
                                 const KtCmColor &layerColor, int tabs)
{
    const CpvColor initial(color);
    const CpvColor layer(layerColor);
    CpvColor result;
    if (!showColorDialog(initial, layer, allowByLayerByBlock ? 0 : kPvColorDlgNoMetaColors, result,
                         tabs))
        return false;
    color = result.ktColor();
    return true;
}

const wchar_t *ktedGetUnitsValueString(int units)
{
    constexpr int kCount = 21;
    constexpr unsigned kFirstId = 5101;
    if (units < 0 || units >= kCount)
        return nullptr;
    // Loaded once and kept for the process.
    static const std::array<std::wstring, kCount> names = [] {
        std::array<std::wstring, kCount> loaded;
        const TavoAppResourceScope resource;
        for (int i = 0; i < kCount; ++i) {
            const KtString text = pvGetMorvaResourceString(kFirstId + unsigned(i));
            loaded[std::size_t(i)] = text.kwszPtr() ? text.kwszPtr() : L"";
        }
        return loaded;
    }();
    return names[std::size_t(units)].c_str();
}

// ---- The editor facade of the internal interfaces ------------------------------------------------

namespace {

KtDbDatabase *xrefWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

} // namespace

Tavo::ErrorStatus COrelEditor::xrefSubcommandBindItem(int activity, KtDbObjectId blockId)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandBindItem(xrefWorkingDatabase(), activity, blockId)
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandAttachItem(int activity, const TgString &path)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandAttachItem(xrefWorkingDatabase(), activity,
                                                          path.c_str())
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandOverlayItem(int activity, const TgString &path)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandOverlayItem(xrefWorkingDatabase(), activity,
                                                           path.c_str())
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandDetachItem(int activity, KtDbObjectId blockId)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandDetachItem(xrefWorkingDatabase(), activity, blockId)
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandPathItem(int activity, KtDbObjectId blockId,
                                                      const TgString &newPath)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandPathItem(activity, blockId, newPath.c_str())
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandReloadItem(int activity, KtDbObjectId blockId)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandReloadItem(xrefWorkingDatabase(), activity, blockId)
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::xrefSubcommandUnloadItem(int activity, KtDbObjectId blockId)
{
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    return editor ? editor->fire_xrefSubcommandUnloadItem(xrefWorkingDatabase(), activity, blockId)
                  : Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::commandCancelled(const TgString &name)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandCancelled(name.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::commandEnded(const TgString &name)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandEnded(name.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::commandFailed(const TgString &name)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandFailed(name.c_str());
    return Tavo::eOk;
}

Tavo::ErrorStatus COrelEditor::commandWillStart(const TgString &name)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_commandWillStart(name.c_str());
    return Tavo::eOk;
}
