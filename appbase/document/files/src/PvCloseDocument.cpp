#include "PvCloseDocument.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "PvUser32.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFileSelectContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSaveFileHelper.h"
#include "TavoUserInteraction.h"

#include <cwchar>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

constexpr unsigned int kSaveChangesTextId = 1241;
const wchar_t kUnnamedDrawing[] = L"Drawing.dwg";
// Yes, No and Cancel on a box that stays on top.
constexpr unsigned int kSaveQuestionStyle = 0x40003;
// Characters of the local name the host hands back for a remote file, terminator included.
constexpr int kRemoteNameSize = 2048;

bool runSaveHelper(bool named)
{
    if (named) {
        TavoQSaveFileHelper helper(nullptr);
        return helper.doSaveFile();
    }
    TavoSaveFileHelper helper(nullptr);
    return helper.doSaveFile();
}

PvCloseSaveRunner s_saveRunner = nullptr;

// The command line's default command prompt.
constexpr int kCommandPrompt = 1;

// FILEDIA as a 16-bit integer; false when the variable cannot be read so.
bool readCloseFileDia(short &value)
{
    const PvSysvarLink *row = tavoFindSysvar(L"FILEDIA");
    if (!row)
        return false;
    resbuf rb{};
    rb.restype = RTSHORT;
    if (tavoGetSysvar(row, &rb, false) != RTNORM || rb.restype != RTSHORT)
        return false;
    value = rb.resval.rint;
    return true;
}

} // namespace

int messageBoxAskIfSaveModifiedDoc(const wchar_t *name)
{
    if (!name || !*name)
        name = kUnnamedDrawing;
    KtString text;
    text.format(pvGetMorvaResourceString(kSaveChangesTextId).kwszPtr(), name);
    HWND focus = PvUser32::GetFocus();
    const int answer = AfxMessageBox(text.kwszPtr(), kSaveQuestionStyle, 0);
    if (focus)
        (void)PvUser32::SetFocus(focus);
    return answer;
}

int askIfSaveModifiedDoc()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgDoc *doc = app ? app->ActiveMDIDocument() : nullptr;
    const CKtUiPathname *path = doc ? doc->GetDocumentName() : nullptr;
    CStdStr<wchar_t> base;
    if (path)
        path->GetBasename(base);
    std::wstring name(base.c_str());
    std::size_t cut = name.rfind(L'/');
    if (cut == std::wstring::npos)
        cut = name.rfind(L'\\');
    if (cut != std::wstring::npos)
        name.erase(0, cut + 1);

    if (!name.empty() && s_pServices) {
        wchar_t local[kRemoteNameSize] = {};
        // A local name that fills the whole buffer would be cut: the drawing's own name stays.
        if (s_pServices->isRemoteFile(name.c_str(), local) && local[kRemoteNameSize - 1] == L'\0'
            && local[0] != L'\0')
            name = local;
    }
    return messageBoxAskIfSaveModifiedDoc(name.c_str());
}

void saveCurrentDoc(int &result)
{
    const bool named = isDocNamed(GetTavoAppCtxActiveKtApDocument());
    const bool saved = s_saveRunner ? s_saveRunner(named) : runSaveHelper(named);
    if (!saved)
        result = kCloseSaveCancel;
    // A save asked on the command line that left the drawing modified leaves its prompts on the
    // command line: show the command prompt again.
    const TavoDocData *data = GetTavoAppCtxActiveDocData();
    short fileDia = 1;
    if (data && data->_dbmod != 0 && readCloseFileDia(fileDia) && fileDia == 0) {
        if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
            interaction->promptDefault(kCommandPrompt);
    }
}

PvCloseSaveRunner pvSetCloseSaveRunner(PvCloseSaveRunner runner)
{
    PvCloseSaveRunner former = s_saveRunner;
    s_saveRunner = runner;
    return former;
}

void getSaveDocFlag(int &answer)
{
    // A modified drawing is never dropped unasked: the user decides, and anything but a clear
    // Yes or No keeps the drawing open.
    const int choice = askIfSaveModifiedDoc();
    answer = choice == kCloseSaveYes || choice == kCloseSaveNo ? choice : kCloseSaveCancel;
}
