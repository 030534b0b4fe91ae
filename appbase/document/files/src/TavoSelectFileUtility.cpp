// Carrying out a request for a file name: the dialog or the command line asks until the answer
// is usable; the answer is completed with an extension and written back into the request.
#include "TavoSelectFileUtility.h"

#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvFileCmdLinInput.h"
#include "PvMorvaResource.h"
#include "PvSysvarStatics.h"
#include "PvUser32.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoInputMessages.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"

#include <cwchar>
#include <locale>
#include <memory>

#include "CKtUiPathname.h"

bool g_bUseCustomSel = false;

namespace {

bool endsWithFileSlash(const KtString &text)
{
    const int length = text.length();
    if (length == 0)
        return false;
    const wchar_t last = text.kwszPtr()[length - 1];
    return last == L'\\' || last == L'/';
}

// Input flags of a command-line question whose answer comes from a script or a program.
constexpr unsigned kScriptAnswerFlags = 0x300000;
// The input layer's bit of the document data's script and command-line state word.
constexpr std::uint32_t kInputLayerBit = 0x4;

bool fileScriptWorking()
{
    ITavoScriptInput *script = tavoGetActiveScriptInputInterface();
    return script && script->scriptWorking();
}

} // namespace

bool pvFileTypedNameTooLong(const wchar_t *answer, bool saving)
{
    if (!answer || wcsnlen(answer, kPvFileTypedNameMax + 1) <= std::size_t(kPvFileTypedNameMax))
        return false;
    // The save text ends with its line break, the open one has none.
    if (saving)
        (void)ktdbPrintf(L"%ls", pvGetMorvaResourceString(1063).kwszPtr());
    else
        (void)ktdbPrintf(L"%ls\n", pvGetMorvaResourceString(1204).kwszPtr());
    return true;
}

PvFileTextEvalScope::PvFileTextEvalScope(TavoAcquireInput &input) : m_former(g_seTEXTEVAL)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    const bool inputLayer = data && (data->_scriptCmdLineState & kInputLayerBit) != 0;
    const bool furtherPrompt = data && data->_promptFlag != 0;
    const bool script = fileScriptWorking();
    TavoFiberDataExchangeContext *exchange = GetActiveFiberDataExchangeInputContext();
    if (!script && exchange && exchange->curFDEState() == ITavoFiberDataExchangeContext::kRunning
        && !inputLayer && !furtherPrompt)
        g_seTEXTEVAL = 1;
    if (furtherPrompt || inputLayer || script) {
        const unsigned former = input.ctxFlags();
        input.setCtxFlags(kScriptAnswerFlags);
        input.onCtxFlagChange(former);
    }
}

PvFileTextEvalScope::~PvFileTextEvalScope()
{
    g_seTEXTEVAL = m_former;
}

TavoSelectFileUtility::~TavoSelectFileUtility()
{
    m_pContext = nullptr;
}

int TavoSelectFileUtility::selectFileName()
{
    if (!m_pContext)
        return -4;
    for (;;) {
        int result = 0;
        bool fromCmdLine = false;
        if (isUseCmdLin()) {
            int inputResult = RTNORM;
            const int answered = selectFileNameFromCmdLin(inputResult);
            if (answered < 0)
                return -4;
            if (answered == 0)
                continue;
            if (isInputStrWaveChar(m_pContext->selectedFileName().kwszPtr())) {
                // "~" asks for the dialog, whatever FILEDIA says.
                m_pContext->addFileDialogFlag(kTavoFileDlgForce);
                m_pContext->removeFileDialogFlag(kTavoFileDlgCmdLineOnly);
                m_pContext->setTestExist(false);
                continue;
            }
            fromCmdLine = true;
            result = inputResult;
        } else {
            result = selectFileNameFromDlg();
        }
        m_pContext->setSelectedFromCmdLine(fromCmdLine);
        // A cancelled or refused dialog leaves its mark in the answer; it gets no extension.
        if (result < 0 && !fromCmdLine)
            return result;
        if (!(m_pContext->fileDialogFlag() & kTavoFileDlgDeviceNames)
            && isDefDevName(m_pContext->selectedFileName().kwszPtr()))
            continue;
        setExtNameToFile();
        return result;
    }
}

int TavoSelectFileUtility::selectFileNameFromDlg()
{
    if (!m_pContext)
        return -4;
    const int flags = m_pContext->fileDialogFlag();
    if (!allowShowFileDialog(flags) || getNumOfFileDlgOff() > 0) {
        (void)setFileDlgOff(false);
        if (flags & kTavoFileDlgForce)
            (void)ktutPrintf(L"%ls", pvGetMorvaResourceString(1053).kwszPtr());
        return -10;
    }
    if (m_pContext->extNameLst().isEmpty()) {
        m_pContext->setExtNameLst(L"*");
        m_pContext->addFileDialogFlag(kTavoFileDlgNoDefaultExt);
    }
    const KtString &defName = m_pContext->defFileName();
    const bool defaultIsFolder =
            endsWithFileSlash(defName)
            || (!defName.isEmpty() && (m_pContext->fileDialogFlag() & kTavoFileDlgDefaultFolder));

    KtString folder;
    KtString name;
    wchar_t *extensions[kMaxExtensions] = {};
    (void)getAllSupportExtNames(extensions);
    toSpltPathFile(defaultIsFolder, false, folder, name, extensions);
    delete[] extensions[0];

    const int result = selectFileNameFromDirName(name, folder);
    if (result == -4) {
        m_pContext->setSelectedFileName(KtString(wchar_t(3)));
        if (s_pServices) {
            if (TavoInternalServices *internal = s_pServices->tavoInternalServices())
                internal->pvedCommandCancelled();
        }
    }
    return result;
}

int TavoSelectFileUtility::selectFileNameFromCmdLin(int &inputResult)
{
    if (!m_pContext)
        return -1;
    const KtString defaultName = getCmdLinDefFilePathName();
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    promptWithDefaultValue(m_pContext->cmdLinPrompt().kwszPtr(), defaultName.kwszPtr());

    wchar_t answer[kPvFileTypedNameBuffer] = {};
    {
        PvFileTextEvalScope textEval(*input);
        inputResult = input->getString(answer, kPvFileTypedNameBuffer);
    }
    answer[kPvFileTypedNameBuffer - 1] = L'\0';
    if (inputResult == RTCAN)
        return -1;
    // A requester that fails cannot be asked again with any hope: the request ends.
    if (inputResult != RTNORM && inputResult != RTNONE)
        return -1;
    if (inputResult == RTNORM
        && pvFileTypedNameTooLong(answer, m_pContext->fileDialogFlag() & kTavoFileDlgSave))
        return 0;

    KtString chosen(answer);
    if (inputResult == RTNONE || chosen.isEmpty()) {
        if (defaultName.isEmpty()) {
            (void)ktdbPrintf(L"%ls\n", pvGetMorvaResourceString(1096).kwszPtr());
            return 0;
        }
        chosen = defaultName;
    }
    if (m_pContext->fileDialogFlag() & kTavoFileDlgSave)
        m_pContext->setTestExist(true);
    m_pContext->setSelectedFileName(chosen);
    return 1;
}

bool TavoSelectFileUtility::isUseCmdLin() const
{
    const int flags = m_pContext ? m_pContext->fileDialogFlag() : 0;
    return (flags & kTavoFileDlgCmdLineOnly) || getNumOfFileDlgOff() > 0
           || !allowShowFileDialog(flags);
}

KtString TavoSelectFileUtility::getCmdLinDefFilePathName() const
{
    if (!m_pContext || (m_pContext->fileDialogFlag() & kTavoFileDlgDefaultFolder))
        return KtString();
    return m_pContext->defFileName();
}

bool TavoSelectFileUtility::isInputStrWaveChar(const wchar_t *text)
{
    return text && text[0] == L'~' && text[1] == L'\0';
}

int TavoSelectFileUtility::getAllSupportExtNames(wchar_t **extensions) const
{
    for (int i = 0; i < kMaxExtensions; ++i)
        extensions[i] = nullptr;
    if (!m_pContext || m_pContext->extNameLst().isEmpty())
        return 0;
    const wchar_t *list = m_pContext->extNameLst().kwszPtr();
    const std::size_t length = std::wcslen(list);
    wchar_t *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, list, length + 1);
    int count = 0;
    wchar_t *entry = copy;
    while (count < kMaxExtensions) {
        extensions[count++] = entry;
        wchar_t *separator = std::wcschr(entry, L';');
        if (!separator)
            break;
        *separator = L'\0';
        entry = separator + 1;
    }
    return count;
}

void TavoSelectFileUtility::toSpltPathFile(bool defaultIsFolder, bool keepEmpty, KtString &folder,
                                           KtString &name, wchar_t ** /*extensions*/)
{
    const KtString defName = m_pContext ? m_pContext->defFileName() : KtString();
    KtString extension;
    if (!defaultIsFolder && !keepEmpty) {
        if (!spltFileName(defName.kwszPtr(), folder, name, extension)) {
            folder = L".";
            name.setEmpty();
            return;
        }
    }
    if (defName.isEmpty())
        return;
    if (!extension.isEmpty())
        name.append(extension);
    if (defaultIsFolder) {
        folder = defName.length() > kMaxPathChars + 1 ? defName.substr(kMaxPathChars + 1) : defName;
        removeLastSlantChar(folder);
        name.setEmpty();
    }
}

int TavoSelectFileUtility::selectFileNameFromDirName(KtString &name, KtString &folder)
{
    if (!m_pContext)
        return -4;
    for (;;) {
        KtString fullFolder;
        if (!getRealDefPath(name, folder, fullFolder))
            return -4;
        const int flags = m_pContext->fileDialogFlag();
        KtString caption = m_pContext->dialogCaption();
        if (caption.isEmpty())
            caption = pvGetMorvaResourceString(flags & kTavoFileDlgSave ? 1054 : 1055);
        const KtString extensions = m_pContext->extNameLst();

        void *cursor = PvUser32::GetCursor();
        const int result = g_bUseCustomSel
                                   ? customSelectFile(caption.kwszPtr(), fullFolder.kwszPtr(),
                                                      name.kwszPtr(), extensions.kwszPtr())
                                   : setSelectedPathName(caption.kwszPtr(), fullFolder.kwszPtr(),
                                                         name, extensions.kwszPtr());
        switchToOldCursor(cursor);
        if (result != 0)
            return -4;

        TavoFileChecker checker(2, m_pContext->selectedFileName().kwszPtr(), nullptr,
                                extensions.kwszPtr());
        if (checker.checkFileName(nullptr) == 0)
            return 0;
        if ((flags & kTavoFileDlgAskAgain) && !(flags & kTavoFileDlgSave))
            continue;
        return 0;
    }
}

bool TavoSelectFileUtility::getRealDefPath(KtString &name, KtString &folder, KtString &fullFolder)
{
    if (getFullPathByDefDir(folder.kwszPtr(), fullFolder))
        return true;
    // Too long a folder: its parent, then the current folder.
    CKtUiPathname path;
    if (path.Parse(folder.isEmpty() ? L"." : folder.kwszPtr()) == 0) {
        CHqUiPathname parent;
        path.GetParent(parent);
        CStdStr<wchar_t> parentPath;
        if (parent.GetFullPath(parentPath) && getFullPathByDefDir(parentPath.c_str(), fullFolder))
            return true;
    }
    for (const wchar_t *fallback : {L".", L""}) {
        if (getFullPathByDefDir(fallback, fullFolder)) {
            folder = L".";
            name.setEmpty();
            return true;
        }
    }
    return false;
}

bool TavoSelectFileUtility::getFullPathByDefDir(const wchar_t *text, KtString &fullPath)
{
    CKtUiPathname path;
    if (path.Parse(text && *text ? text : L".") != 0)
        return false;
    (void)path.TrimSlash();
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full) || int(full.size()) > kMaxPathChars)
        return false;
    fullPath = full.c_str();
    return true;
}

int TavoSelectFileUtility::setSelectedPathName(const wchar_t *caption, const wchar_t *folder,
                                               KtString &name, const wchar_t *extensions)
{
    if (!m_pContext)
        return -4;
    const int flags = m_pContext->fileDialogFlag();
    // Several chosen names need an array even when the request gives none.
    KtArray<KtString> ownNames(0, 8);
    KtArray<KtString> *names = m_pContext->fileNames() ? m_pContext->fileNames() : &ownNames;
    int formatIndex = m_pContext->saveFormatIndex();
    const bool passIndex = formatIndex >= 0;
    bool readOnly = m_pContext->readOnly();
    KtString selected = m_pContext->selectedFileName();
    const int result = toGetFielNameByFileDialog(flags, caption, folder, name.kwszPtr(), extensions,
                                                 selected, passIndex ? &formatIndex : nullptr,
                                                 &readOnly, m_pContext->fileFilterLst().kwszPtr(),
                                                 names, m_pContext->dialogName().kwszPtr());
    if (result == 0 && (flags & kTavoFileDlgMultiple) && names->length() > 0)
        m_pContext->setSelectedFileName(names->first());
    else
        m_pContext->setSelectedFileName(selected);
    m_pContext->setReadOnly(readOnly);
    if (passIndex)
        m_pContext->setSaveFormatIndex(formatIndex);
    return result;
}

int TavoSelectFileUtility::customSelectFile(const wchar_t *caption, const wchar_t *folder,
                                            const wchar_t *name, const wchar_t *extensions)
{
    if (!m_pContext)
        return -4;
    KtArray<KtString> ownNames(0, 8);
    KtArray<KtString> *names = m_pContext->fileNames() ? m_pContext->fileNames() : &ownNames;
    (void)names->append(m_pContext->dialogName());

    const int flags = m_pContext->fileDialogFlag();
    int formatIndex = m_pContext->saveFormatIndex();
    const bool passIndex = formatIndex >= 0;
    bool readOnly = m_pContext->readOnly();
    short status = 0;
    wchar_t *chosen = nullptr;
    int result = -4;
    if (s_pServices) {
        const Tavo::ErrorStatus es = s_pServices->selectFile(
                &status, chosen, getOwnerWndByFileDlgFlg(flags), flags, caption, folder, name,
                extensions, passIndex ? &formatIndex : nullptr, &readOnly,
                m_pContext->fileFilterLst().kwszPtr(), names);
        // A host that does not handle the selection has chosen nothing.
        result = es == Tavo::eOk && status == 0 ? 0 : -4;
    }
    m_pContext->setReadOnly(readOnly);
    if (passIndex)
        m_pContext->setSaveFormatIndex(formatIndex);
    if (chosen) {
        const KtString chosenName(chosen);
        void *buffer = chosen;
        ktutDelBuffer(buffer);
        m_pContext->setSelectedFileName(chosenName);
        if (m_pContext->fileNames())
            (void)m_pContext->fileNames()->insertAt(0, chosenName);
    }
    EnablePopupOwnerWnd(true);
    return result;
}

void TavoSelectFileUtility::setExtNameToFile()
{
    if (!m_pContext || m_pContext->extNameLst().isEmpty())
        return;
    CKtUiPathname path;
    if (path.Parse(m_pContext->selectedFileName().kwszPtr()) != 0)
        return;
    wchar_t *extensions[kMaxExtensions] = {};
    const int count = getAllSupportExtNames(extensions);
    if (count == 0)
        return;
    CStdStr<wchar_t> extension;
    path.GetExtension(extension);
    bool keep = false;
    if (!extension.empty()) {
        for (int i = 0; i < count && !keep; ++i)
            keep = std::wcscmp(extensions[i], L"*") == 0
                   || tavoSameFileExtension(extensions[i], extension.c_str());
    }
    // A binary DXF goes by an extension of its own (".dxfb") where DXF files are asked for.
    for (int i = 0; i < count && !keep; ++i)
        keep = tavoSameFileExtension(extensions[i], L"dxf") && path.GetPathString()
               && ktdbIsBinaryDxfFile(path.GetPathString());
    // "*" is a pattern, not an extension: a name that would get it stays as it is.
    if (!keep && std::wcscmp(extensions[0], L"*") != 0 && extensions[0][0] != L'\0') {
        // A relative name that names nothing on disk yet has no usable path to add to; its text
        // gets the extension all the same.
        if (path.AddExtensionAlways(extensions[0]) == 0 && path.GetPathString())
            m_pContext->setSelectedFileName(path.GetPathString());
        else
            m_pContext->setSelectedFileName(
                    m_pContext->selectedFileName().concat(L'.').concat(extensions[0]));
    } else if (const wchar_t *text = path.GetPathString()) {
        m_pContext->setSelectedFileName(text);
    }
    delete[] extensions[0];
}

void TavoSelectFileUtility::switchToOldCursor(void *cursor)
{
    if (PvUser32::GetCursor() != cursor)
        (void)PvUser32::SetCursor(static_cast<HCURSOR>(cursor));
}

void TavoSelectFileUtility::removeLastSlantChar(KtString &text)
{
    const int length = text.length();
    if (length <= 1 || !endsWithFileSlash(text))
        return;
    if (text.kwszPtr()[length - 2] == L':')
        return;
    text = text.substr(length - 1);
}
