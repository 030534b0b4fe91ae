// The template rules of opening: where templates are looked for, how a template name is
// verified, which template is the default, how the last one is remembered, and the default
// drawing names.
#include "ITavoConfigDataManager.h"
#include "KtDwgFileHandle.h"
#include "PvConfigKeys.h"
#include "PvFileCmdLinInput.h"
#include "PvMorvaResource.h"
#include "PvProgramPaths.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoInputMessages.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"
#include "TavoRtCodes.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "CKtUiPathname.h"
#include "MorvaConfig.h"
#include "OrelInterfaceGetters.h"

namespace {

// The user-configuration path of the configuration store.
constexpr int kUserConfigPath = 8;

// The extensions a template name may carry, the first one added when none matches.
constexpr const wchar_t *kTemplateExtensions = L"dwt;dwg;dxf";

// The bundled folders beside the program: the program lives in <prefix>/bin and its shared
// files in <prefix>/share/morva-viewer; the build tree keeps the same layout.
constexpr const wchar_t *kModuleShareFolder = L"../share/morva-viewer/";

// The characters of the answer to the template prompt, with the terminator, and of a template
// name taken from it.
constexpr int kAnswerLength = TavoOpenDwgFileUtil::kPathBufferLength;
constexpr int kTemplateNameLength = TavoOpenDwgFileUtil::kNameBufferLength;

// Shows text on the command line.
void tplShow(const KtString &text)
{
    (void)ktutPrintf(L"\n%ls", text.kwszPtr());
}

// Leaves out untouched when the path has no full form, so callers may test the result and keep the
// value they had.
bool tplFullPath(const CKtUiPathname &path, KtString &out)
{
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full))
        return false;
    out = full.c_str();
    return true;
}

bool tplIsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// A module folder below the program's shared files, or empty when the program's folder is
// unknown or the path would not fit into a path buffer.
void tplModuleDir(KtString &dir, const wchar_t *leaf)
{
    // Emptied first, so each early return below reports an unknown folder as an empty string.
    dir.setEmpty();
    wchar_t program[TavoOpenDwgFileUtil::kPathBufferLength] = {};
    if (GetProgramPath(program, TavoOpenDwgFileUtil::kPathBufferLength) <= 0)
        return;
    std::wstring path(program);
    if (!path.empty() && !tplIsSeparator(path.back()))
        path += L'/';
    // The step up from the program folder stays in the text: /opt/x/bin gives
    // /opt/x/bin/../share/morva-viewer/ followed by the leaf.
    path += kModuleShareFolder;
    path += leaf;
    if (path.size() >= std::size_t(TavoOpenDwgFileUtil::kPathBufferLength))
        return;
    dir = path.c_str();
}

} // namespace

// ---- Default drawing names ----

wchar_t *TavoOpenDwgFileUtil::GenerateDefaultDrawingName(wchar_t *buffer, int length)
{
    // The result is null when the buffer does not hold a complete numbered name, and callers must
    // test it. A null buffer or a length below 1 returns before the counter moves.
    if (!buffer || length < 1)
        return nullptr;
    // The counter is shared by all contexts and goes up before the fit is tested, so a call that
    // fails for lack of room still uses up a number.
    const int number = ++TavoOpenFileCtx::m_nUntitledDocNum;
    const std::wstring digits = std::to_wstring(number);
    const KtString pattern = pvGetMorvaResourceString(1211);
    const std::wstring text(pattern.kwszPtr());
    // The pattern is split at its first dot so that the number lands before the extension:
    // Plan.dwg with number 7 becomes Plan7.dwg. A pattern without a dot gets the number at its
    // end.
    const std::size_t dot = text.find(L'.');
    std::wstring stem = dot == std::wstring::npos ? text : text.substr(0, dot);
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : text.substr(dot);

    const std::size_t room = std::size_t(length);
    // The extra 1 is the terminator. With length 10, number 7 and extension .dwg the stem has 10 -
    // 1 - 1 - 4 = 4 characters left, so Drawing.dwg becomes Draw7.dwg, nine characters and the
    // terminator.
    if (digits.size() + extension.size() + 1 <= room) {
        // The stem gives way so that the number and the extension always stay whole.
        const std::size_t stemRoom = room - 1 - digits.size() - extension.size();
        if (stem.size() > stemRoom)
            stem.resize(stemRoom);
        const std::wstring name = stem + digits + extension;
        std::wmemcpy(buffer, name.c_str(), name.size() + 1);
        return buffer;
    }
    // Not even the number and the extension fit: the buffer gets the cut pattern without a number,
    // and null tells the caller not to use it as a name. As length is at least 1, room - 1 cannot
    // wrap around, and a length of 1 gives an empty string.
    const std::size_t count = std::min(text.size(), room - 1);
    std::wmemcpy(buffer, text.c_str(), count);
    buffer[count] = L'\0';
    return nullptr;
}

// ---- Template folders ----

void GetTemplateDir(KtString &dir)
{
    ITavoConfigDataManager *manager = getConfigDataManager();
    dir = manager ? manager->PathTemplatesFile().c_str() : L"";
}

// Ends the folder with a separator so that a file name can be appended directly, as the template
// dialog does. An empty folder stays empty, since a lone separator would name the root.
void GetTemplatePath(KtString &dir)
{
    GetTemplateDir(dir);
    const int length = dir.length();
    if (length == 0)
        return;
    const wchar_t last = dir.kwszPtr()[length - 1];
    // A colon is left alone because C: and C:/ are different places on Windows: the current folder
    // of the drive and its root.
    if (!tplIsSeparator(last) && last != L':')
        dir.append(L'/');
}

void GetTemplateDirInModuleDir(KtString &dir)
{
    tplModuleDir(dir, L"Template");
}

void GetSupportDirInModuleDir(KtString &dir)
{
    tplModuleDir(dir, L"Support");
}

// Looks for name in the templates folder first, and in the bundled Template folder only when
// nothing exists there. The name by itself is parsed only when it cannot be joined to the
// templates folder.
void TavoOpenDwgFileUtil::defaultTemplatePath(CKtUiPathname &path, const wchar_t *name)
{
    KtString dir;
    GetTemplateDir(dir);
    CKtUiPathname base;
    if (dir.isEmpty() || base.Parse(dir.kwszPtr()) != kPathOk
        || path.ParseRelative(name, &base) != kPathOk)
        (void)path.Parse(name);
    if (path.Exists())
        return;
    KtString bundled;
    GetTemplateDirInModuleDir(bundled);
    CKtUiPathname bundledBase;
    CKtUiPathname inBundle;
    // The bundled path is taken without testing that it exists. When the template is in neither
    // folder, path therefore names the bundled place, and the lookup in syncToEvalPathState
    // answers kInitNotFound.
    if (!bundled.isEmpty() && bundledBase.Parse(bundled.kwszPtr()) == kPathOk
        && inBundle.ParseRelative(name, &bundledBase) == kPathOk)
        path.AssignCopy(inBundle);
}

// ---- The default and the last template ----

KtString TavoOpenDwgFileUtil::GetDefTemplate()
{
    // Starts at 1 so that a variable that cannot be read selects the metric template; only a value
    // of 0 that was really read selects the other one.
    short measure = 1;
    const bool imperial = tavoGetShortSysvar(L"MEASUREINIT", measure) && measure == 0;
    return KtString(imperial ? L"MORVA.dwt" : L"MORVAiso.dwt");
}

KtString TavoOpenDwgFileUtil::GetPreviousTemplate()
{
    // The default stands in when there is no configuration or the key cannot be read. A stored
    // value that is not a wide string gives an empty name instead, so callers must be ready for
    // one.
    KtString name = GetDefTemplate();
    MorvaConfig *config = tavoConfig();
    if (!config)
        return name;
    PvConfigValue stored;
    if (config->getValue(kUserConfigPath, PvConfigKeys::kLastTemplate, stored.value) == 0)
        name = stored.value.type == TavoVariant::kWideString ? stored.text().c_str() : L"";
    return name;
}

void TavoOpenDwgFileUtil::SetPreviousTemplate(const wchar_t *name)
{
    // An empty name means no template was used, and it must not wipe out the one remembered
    // before.
    if (!name || name[0] == L'\0')
        return;
    if (MorvaConfig *config = tavoConfig())
        (void)pvConfigWriteText(*config, kUserConfigPath, PvConfigKeys::kLastTemplate, name);
}

// ---- Verifying and opening templates ----

bool ktdbVerifyTemplateName(const wchar_t *name, bool &invalid, bool showMessages,
                            KtString &fullName, KtString *resolvedName)
{
    // Each failing path of this function raises invalid, but success never clears it, so the
    // caller chooses its starting value. An empty name or a single dot is refused here without a
    // message.
    if (!name || name[0] == L'\0' || std::wcscmp(name, L".") == 0) {
        invalid = true;
        return false;
    }
    const KtString invalidText = pvGetMorvaResourceString(1214);

    // A name of the templates folder wins over the same name elsewhere.
    KtString resolved(name);
    KtString folder;
    GetTemplatePath(folder);
    CKtUiPathname base;
    CKtUiPathname inFolder;
    if (!folder.isEmpty() && base.Parse(folder.kwszPtr()) == kPathOk
        && inFolder.ParseRelative(name, &base) == kPathOk) {
        (void)inFolder.AddExtensionIfNoMatch(L"dwt");
        // Filled separately, so resolved keeps the name as given unless an existing file, not a
        // folder, of that name lies in the templates folder.
        KtString candidate;
        if (inFolder.Exists() && inFolder.type() == PT_FILE && tplFullPath(inFolder, candidate))
            resolved = candidate;
    }

    CKtUiPathname path;
    if (path.Parse(resolved.kwszPtr()) != kPathOk) {
        tplShow(invalidText);
        invalid = true;
        return false;
    }
    (void)path.AddExtensionIfNoMatch(kTemplateExtensions);
    KtString checked;
    // The length is tested with >= because a path of exactly kPathBufferLength characters would
    // leave no room for its terminator. The tests run in order, so ProperFilename sees only a path
    // that could be expanded and fits.
    if (!tplFullPath(path, checked) || checked.length() >= TavoOpenDwgFileUtil::kPathBufferLength
        || ProperFilename(checked.kwszPtr(), pvGetMorvaResourceString(1203).kwszPtr(),
                          kTemplateExtensions, 0)
                   != 0) {
        if (showMessages)
            tplShow(invalidText);
        invalid = true;
        return false;
    }
    // The outputs are written only on success. fullName is the expanded path with its extension,
    // while resolvedName is the name before that last step: the full path from the templates
    // folder, or the name as it was given.
    fullName = checked;
    if (resolvedName)
        *resolvedName = resolved;
    return true;
}

// Proves a template usable by opening it and closing it again at once. On success fullName
// receives the resolved name rather than the checked path that was opened; on failure it stays as
// it was and invalid is true.
bool TavoOpenDwgFileUtil::testTemplatePathByOpen(KtString &fullName, const wchar_t *name,
                                                 bool &invalid, bool showMessages)
{
    KtString checked;
    KtString resolved;
    if (!ktdbVerifyTemplateName(name, invalid, showMessages, checked, &resolved))
        return false;
    TavoFileChecker checker(2, checked.kwszPtr(), nullptr, nullptr);
    wchar_t *checkedName = nullptr;
    const int check = checker.checkOpenFile(&checkedName);
    std::free(checkedName);
    // Stays null when the check fails, because open is then skipped by the && below and the
    // clean-up must find nothing to close.
    KtDwgFileHandle *handle = nullptr;
    if (check == 0 && KtDwgFileHandle::open(checked.kwszPtr(), handle, 48) == Tavo::eOk && handle) {
        (void)KtDwgFileHandle::close(handle);
        fullName = resolved;
        return true;
    }
    // An open that reports an error may still have handed out a handle, which belongs to this
    // function until it is closed.
    if (handle)
        (void)KtDwgFileHandle::close(handle);
    invalid = true;
    return false;
}

// A lookup only: the file must exist and not be a folder, but its content is not tried, unlike in
// testTemplatePathByOpen.
bool TavoOpenDwgFileUtil::verifyQuickNewTemplate(const wchar_t *name)
{
    if (!name || name[0] == L'\0')
        return false;
    CKtUiPathname path;
    if (path.Parse(name) != kPathOk)
        return false;
    return path.Exists() && path.type() == PT_FILE;
}

// Opens the template and leaves its handle with the active document data as the pending file. An
// empty name is no error but asks for a drawing without template, and that is decided before
// context is tested, so a null context is accepted there.
int TavoOpenDwgFileUtil::openTemplate(TavoOpenFileCtx *context, const wchar_t *templateName,
                                      bool remember)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!templateName || templateName[0] == L'\0') {
        // A new drawing without template keeps no drawing file open.
        if (data)
            (void)KtDwgFileHandle::close(data->_pendingDwgFile);
        return kInitNewDrawing;
    }
    if (!context)
        return kInitFailed;

    CKtUiPathname path;
    defaultTemplatePath(path, templateName);
    KtString fullName;
    // Ready means only that the file exists and fullName is filled. Any other answer skips the
    // opening and reaches the final return unchanged.
    int mode = context->syncToEvalPathState(path, fullName, true);
    if (mode == kInitDwgReady) {
        KtDwgFileHandle *handle = nullptr;
        mode = CreateFileHandle(fullName.kwszPtr(), true, handle);
        // A file that is locked or write-protected can still serve as a template, so the user is
        // asked whether to go on. The handle of the first try is closed before the question, and a
        // yes leads to a second try whose result replaces mode.
        if (mode == kInitAccessDenied || mode == kInitInUse) {
            if (handle)
                (void)KtDwgFileHandle::close(handle);
            if (!askOpenReadOnly(context->hasFlag(TavoOpenFileCtx::kShowMessages),
                                 fullName.kwszPtr(), mode, true))
                mode = kInitCancelled;
            else
                mode = CreateFileHandle(fullName.kwszPtr(), true, handle);
        }
        if (mode == kInitUnsupported || mode == kInitObsolete || mode == kInitFailed
            || mode == kInitCancelled) {
            if (handle)
                (void)KtDwgFileHandle::close(handle);
        } else if (mode == kInitShareDenied) {
            // A sharing conflict is reported to the caller as a cancelled choice, not as an error
            // of its own.
            if (handle)
                (void)KtDwgFileHandle::close(handle);
            mode = kInitCancelled;
        }
        if (data) {
            // The document data owns one pending handle. The old one is closed before it is
            // overwritten, unless it is the very handle about to be stored.
            if (data->_pendingDwgFile && data->_pendingDwgFile != handle)
                (void)KtDwgFileHandle::close(data->_pendingDwgFile);
            data->_pendingDwgFile = handle;
        } else if (handle) {
            (void)KtDwgFileHandle::close(handle);
        }
    }
    if (mode == kInitDwgReady) {
        // The name is remembered as the caller gave it, not as the path that was found, so the
        // next use searches the folders again.
        if (remember)
            SetPreviousTemplate(templateName);
        return kInitDwgReady;
    }
    if (mode == kInitObsolete) {
        promptErrorMsg(kInitObsolete, templateName);
        return kInitFailed;
    }
    return mode;
}

// ---- Asking for a template ----

int TavoOpenDwgFileUtil::selectTemplateDialog(KtString &name)
{
    KtString startFolder;
    GetTemplatePath(startFolder);
    KtString previous = GetPreviousTemplate();
    const KtString defaultTemplate = GetDefTemplate();
    // The bare default name has no folder, so it is placed in the templates folder; otherwise the
    // parent comparison below could not match.
    if (previous.compareNoCase(defaultTemplate) == 0)
        previous = startFolder.concat(defaultTemplate);

    // The previous template is preselected only when it still lies in the templates folder.
    KtString selection = startFolder;
    CKtUiPathname previousPath;
    CKtUiPathname folderPath;
    if (!previous.isEmpty() && previousPath.Parse(previous.kwszPtr()) == kPathOk
        && previousPath.Exists() && !startFolder.isEmpty()
        && folderPath.Parse(startFolder.kwszPtr()) == kPathOk) {
        CHqUiPathname parent;
        previousPath.GetParent(parent);
        CStdStr<wchar_t> extension;
        previousPath.GetExtension(extension);
        // With the folder /t, the previous template /t/a.dwt is preselected, whereas /t/a.dwg or
        // /u/a.dwt lets the dialog start in the folder without a selection.
        if (parent.PathMatch(&folderPath) && KtString(extension.c_str()).compareNoCase(L"DWT") == 0)
            selection = previous;
    }

    // The dialog is wanted here even when file dialogs are switched off, so the setting is raised
    // for the call and put back after it. A return added between the two would leave the user's
    // setting changed.
    const bool dialogOff = GetFileDia() == 0;
    if (dialogOff)
        (void)SetFileDia(1);
    const KtString filter =
            pvGetMorvaResourceString(1224).concat(L" | ").concat(pvGetMorvaResourceString(1222));
    bool readOnly = false;
    const int result = getFileNameByFileDialog(pvGetMorvaResourceString(1221).kwszPtr(),
                                               selection.kwszPtr(), L"dwt;dwg", 0xC0208, name,
                                               &readOnly, nullptr, filter.kwszPtr(), nullptr);
    if (dialogOff)
        (void)SetFileDia(0);
    if (result == -10)
        (void)ktutPrintf(L"\n");
    return result;
}

// True means the context now knows what to start from: a template name or the kNoTemplate flag.
// False means the prompt was cancelled or the answer was refused.
bool TavoOpenDwgFileUtil::OpenTemplateForCmdLine(TavoOpenFileCtx *context)
{
    if (!context)
        return false;
    const KtString previous = GetPreviousTemplate();

    // One character more than an answer may hold: an answer that fills it was cut by the input
    // and is refused rather than taken as another name.
    wchar_t answer[kAnswerLength + 1] = {};
    int rc = RTERROR;
    {
        // The block ends the input before a message or the dialog follows. textEval refers to
        // *input and is declared after it, so it is destroyed first.
        std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
        input->resetContext();
        promptWithDefaultValue(pvGetMorvaResourceString(1213).kwszPtr(), previous.kwszPtr());
        const PvFileTextEvalScope textEval(*input);
        rc = input->getString(answer, kAnswerLength + 1);
    }
    if (rc == RTCAN)
        return false;
    // RTNONE is an answer of Enter alone; it goes on, because an empty answer accepts the previous
    // template offered in the prompt.
    if (rc != RTNORM && rc != RTNONE)
        return false;
    if (std::wcscmp(answer, L"~") == 0) {
        // The buffer only satisfies the call, as the context keeps the chosen name itself. A
        // choice of no template also counts as success.
        wchar_t chosen[kTemplateNameLength] = {};
        // A cancelled choice and a name refused as too long both leave no template to open.
        const int chosenMode = context->getNewDrawingTemplateNameUI(chosen, kTemplateNameLength);
        return chosenMode != kInitCancelled && chosenMode != kInitFailed;
    }
    if (answer[0] == L'.') {
        context->setFlag(TavoOpenFileCtx::kNoTemplate, true);
        tplShow(pvGetMorvaResourceString(1214));
        return true;
    }
    const KtString name = answer[0] == L'\0' ? previous : KtString(answer);
    if (name.length() >= kTemplateNameLength) {
        tplShow(pvGetMorvaResourceString(1204));
        return false;
    }
    // Seeded from the flag because the verification only ever raises it: a kNoTemplate set earlier
    // survives a good name.
    bool invalid = context->hasFlag(TavoOpenFileCtx::kNoTemplate);
    KtString fullName;
    KtString resolved;
    if (!ktdbVerifyTemplateName(name.kwszPtr(), invalid,
                                context->hasFlag(TavoOpenFileCtx::kShowMessages), fullName,
                                &resolved))
        return false;
    context->setTemplateName(resolved.kwszPtr());
    context->setFlag(TavoOpenFileCtx::kNoTemplate, invalid);
    return true;
}
