/*
 * Carries a drawing save from the choice of a target to the tidying up after the write, for a
 * quick save and for a save under a new name. doSaveFile runs prepareSave, settles format and path
 * through the file dialog or the command line, and hands over to finishSave, which makes the last
 * checks and calls beginSaveFile. processDocSaveEnd is the second half: it reopens the written
 * file where needed, settles the document's state and tells the editor. The halves share m_path,
 * m_fileName, m_saveFormat, m_ownFile and m_wasNamed, so they must run on the same object and in
 * that order.
 */
#include "TavoSaveFileHelper.h"

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDwgFileHandle.h"
#include "KtEditorImp.h"
#include "KtGsView.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSecurityParams.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoEntSelectorEx.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoOpenDwgFileUtil.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoScriptInput.h"
#include "TavoUndoController.h"

#include <cwchar>
#include <memory>

#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

/// What the save road knows of one save format.
struct SaveFormatRow
{
    // The key of the row. Rows are found by this value and not by their place, so their order in
    // the table is free as long as no value occurs twice.
    int format;
    int kind; ///< 0 DWG, 1 DXF, 2 template, -1 a variant that is not offered
    // Text id of the version label; 0 means the format has no label and saveVersionLabel falls
    // back to text 1091.
    unsigned labelId;
    KtDb::KtDbDwgVersion version;
    // Goes with version and may differ between DWG and DXF of one version: k2004Dwg has 39,
    // k2004Dxf has 104.
    std::int32_t maintenance;
    // When true, testSecurityParams lets the save go on without asking about lost protection.
    bool keepsPassword;
};

// Variants of kind -1 still have a row so that getDwgVerBySaveFmt finds their version, while
// fileFormatOfSaveType treats them as DWG and the messages show them as 2013 DWG.
const SaveFormatRow kSaveFormatRows[] = {
        {KtAp::kR12Dxf, 1, 1085, KtDb::kDwgAC1009, 126, false},
        {KtAp::kR14Dwg, 0, 1086, KtDb::kDwgAC1014, 9, false},
        {KtAp::k2000Dwg, 0, 1087, KtDb::kDwgAC1015, 20, false},
        {KtAp::k2000Dxf, 1, 1087, KtDb::kDwgAC1015, 20, false},
        {KtAp::k2004Dwg, 0, 1088, KtDb::kDwgAC1018, 39, true},
        {KtAp::k2004Dxf, 1, 1088, KtDb::kDwgAC1018, 104, false},
        {26, -1, 0, KtDb::kDwgAC1018, 39, false},
        {27, -1, 0, KtDb::kDwgAC1018, 39, false},
        {KtAp::k2007Dwg, 0, 1089, KtDb::kDwgAC1021, 25, true},
        {KtAp::k2007Dxf, 1, 1089, KtDb::kDwgAC1021, 50, false},
        {38, -1, 0, KtDb::kDwgAC1021, 25, false},
        {39, -1, 0, KtDb::kDwgAC1021, 25, false},
        {KtAp::k2010Dwg, 0, 1090, KtDb::kDwgAC1024, 109, true},
        {KtAp::k2010Dxf, 1, 1090, KtDb::kDwgAC1024, 109, false},
        {50, -1, 0, KtDb::kDwgAC1024, 109, false},
        {51, -1, 0, KtDb::kDwgAC1024, 109, false},
        {KtAp::k2013Dwg, 0, 1091, KtDb::kDwgAC1027, 8, true},
        {KtAp::k2013Dxf, 1, 1091, KtDb::kDwgAC1027, 8, false},
        {KtAp::k2013Template, 2, 1069, KtDb::kDwgAC1027, 8, true},
        {KtAp::k2013DwgVariant, -1, 0, KtDb::kDwgAC1027, 8, true},
};

/// The formats the save request offers, in the order of its lists.
const int kSaveOfferedFormats[] = {60, 48, 36, 24, 12, 8, 62, 61, 49, 37, 25, 13, 1};

/// Request answers and flags of the file requests.
const int kSaveRequestCancelled = -4;
// The dialog request answers this when the name has to be read on the command line instead.
const int kSaveRequestUseCmdLine = -10;
// With this bit in the request flags doSelectSaveFile skips its refusal of device names and bare
// drives.
const int kSaveAcceptDeviceName = 0x1000;
const int kSaveForceDialog = 0x80000;

/// The longest name a command-line answer may give.
const int kSaveMaxTypedName = 1024;

// A linear search that gives null for a format without a row, so callers must test the result
// before reading it.
const SaveFormatRow *saveFindFormat(int format)
{
    for (const SaveFormatRow &info : kSaveFormatRows) {
        if (info.format == format)
            return &info;
    }
    return nullptr;
}

KtString saveText(unsigned id)
{
    return pvGetMorvaResourceString(id);
}

/// The text of id formatted with one text argument.
KtString saveTextWith(unsigned id, const wchar_t *argument)
{
    // A null argument is formatted as empty text, so the format string never receives a null
    // pointer.
    KtString out;
    out.format(saveText(id).kwszPtr(), argument ? argument : L"");
    return out;
}

/// The version label of a format; the 2013 label for a format without one.
KtString saveVersionLabel(int format)
{
    const SaveFormatRow *info = saveFindFormat(format);
    // Both a missing row and a label id of 0 end in the 2013 label, which keeps text id 0 from
    // being looked up.
    return saveText(info && info->labelId ? info->labelId : 1091);
}

KtString saveToKt(const CStdStr<wchar_t> &s)
{
    return KtString(s.c_str());
}

/// A system variable as an integer; fallback when it cannot be read.
int saveSysvarInt(const wchar_t *name, int fallback)
{
    const PvSysvarLink *row = tavoFindSysvarData(name);
    if (!row)
        return fallback;
    resbuf value{};
    if (tavoGetSysvar(row, &value, true) != RTNORM)
        return fallback;
    // The fallback also stands when the variable is neither a short nor a long, such as a text or
    // a real.
    int answer = fallback;
    if (value.restype == RTSHORT)
        answer = value.resval.rint;
    else if (value.restype == RTLONG)
        answer = value.resval.rlong;
    (void)ktutRelRbItemContent(value);
    return answer;
}

// An unknown variable is passed over silently and the number is narrowed to a short, so callers
// must stay within that range.
void saveSetSysvarShort(const wchar_t *name, int number)
{
    const PvSysvarLink *row = tavoFindSysvarData(name);
    if (!row)
        return;
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = static_cast<short>(number);
    (void)tavoSetSysvar(row, &value);
}

/// An saveAlert with OK only.
void saveAlert(const KtString &message)
{
    (void)AfxMessageBox(message.kwszPtr(), MB_OK | MB_ICONWARNING);
}

/// Whether the target exists and may not be written.
bool saveIsProtectedTarget(const CKtUiPathname &path)
{
    // A target that does not exist yet counts as unprotected, otherwise no new file could be
    // saved.
    const int status = path.Status();
    return (status & CKtUiPathname::kStatusExists) != 0
           && (status & CKtUiPathname::kStatusWritable) == 0;
}

/// Whether a script supplies the active document's input.
bool saveScriptWorking()
{
    ITavoScriptInput *script = tavoGetActiveScriptInputInterface();
    return script && script->scriptWorking();
}

/// TEXTEVAL for one command-line answer: while fed tokens that no script or program gives,
/// the typed text is evaluated (TEXTEVAL 1); the former value comes back afterwards.
class SaveTextEvalScope
{
public:
    // The fallback -1 marks a TEXTEVAL that could not be read; neither the constructor nor the
    // destructor then writes the variable.
    SaveTextEvalScope() : m_saved(saveSysvarInt(L"TEXTEVAL", -1))
    {
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        // All conditions must hold: the old value is known, the data exchange is running, and
        // neither a script nor a program (bit 0x4 or _promptFlag) supplies the answer. Otherwise
        // TEXTEVAL stays as it was.
        if (m_saved >= 0 && data && ktedCurFDEState() == ITavoFiberDataExchangeContext::kRunning
            && !saveScriptWorking() && (data->_scriptCmdLineState & 0x4) == 0
            && data->_promptFlag == 0)
            saveSetSysvarShort(L"TEXTEVAL", 1);
    }

    ~SaveTextEvalScope()
    {
        // The old value is written back whether or not the constructor changed it, so leaving the
        // scope by any return restores it.
        if (m_saved >= 0)
            saveSetSysvarShort(L"TEXTEVAL", m_saved);
    }

    // A copy would restore the variable a second time, perhaps after another scope had set it.
    SaveTextEvalScope(const SaveTextEvalScope &) = delete;
    SaveTextEvalScope &operator=(const SaveTextEvalScope &) = delete;

private:
    int m_saved;
};

/// Reads a file name on the command line after prompt with its default. The answer goes to name;
/// the result is the input's result code. An answer longer than a name may be is refused with
/// text 1063 and asked again, so that no name is ever cut to fit.
int saveReadTypedName(const KtString &prompt, const KtString &defaultName, KtString &name)
{
    for (;;) {
        // Each turn gets a fresh requester, so the flags added below do not pile up over repeated
        // questions.
        std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        // Answers that a script or a program gives are read without the user's input flags.
        if (saveScriptWorking()
            || (data && ((data->_scriptCmdLineState & 0x4) != 0 || data->_promptFlag != 0)))
            input->setCtxFlags(input->ctxFlags() | 0x300000);
        promptWithDefaultValue(prompt.kwszPtr(), defaultName.kwszPtr());
        // One character more than the limit plus the terminator fit in here. An answer of 1025
        // characters is therefore still seen as longer than 1024 and refused, where a tighter
        // buffer could not tell it from one that just fits.
        wchar_t buffer[kSaveMaxTypedName + 2] = {};
        const int rc = input->getString(buffer, kSaveMaxTypedName + 2);
        if (rc == RTNORM && std::wcslen(buffer) > static_cast<std::size_t>(kSaveMaxTypedName)) {
            (void)ktutPrintf(L"%ls", saveText(1063).kwszPtr());
            continue;
        }
        // The name is set for other result codes too; the zeroed buffer makes it empty when
        // nothing was read. The caller has to judge by rc.
        name = buffer;
        return rc;
    }
}

} // namespace

TavoSaveFileBaseHelper::TavoSaveFileBaseHelper(KtDbDatabase *db)
    : m_pDatabase(db),
      m_pDocument(nullptr),
      m_docFormat(KtAp::k2013Dwg),
      m_saveFormat(KtAp::k2013Dwg),
      m_dwgVersion(KtDb::kDwgAC1027),
      m_maintenance(KtDb::kMaintenanceReleaseCurrent),
      m_ownFile(false),
      m_unnamedDefault(false),
      m_typedName(false),
      m_wasNamed(false),
      m_formatAsked(false),
      m_saveFileType(0),
      m_onlineRequest(0),
      m_formats(0, 8),
      m_saveToCloud(false)
{
    // A null database means the working database of the host services, and it may still be null
    // when there are no services.
    if (!m_pDatabase && s_pServices)
        m_pDatabase = s_pServices->workingDatabase();
    // This is only a first value: prepareSave looks up the active document again at the start of a
    // save.
    if (ITavoAppInterface *app = GetTavoAppInterface())
        m_pDocument = app->ActiveTavoDocument();
}

TavoSaveFileBaseHelper::~TavoSaveFileBaseHelper() = default;
TavoQSaveFileHelper::~TavoQSaveFileHelper() = default;
TavoSaveAsFileHelper::~TavoSaveAsFileHelper() = default;

// Answers 1 for DXF, 2 for a template and 0 for the rest, including unknown formats and the
// variants of kind -1. Format 26, for instance, gives 0 although its row says -1.
int TavoSaveFileBaseHelper::fileFormatOfSaveType(int format)
{
    const SaveFormatRow *info = saveFindFormat(format);
    if (info && (info->kind == 1 || info->kind == 2))
        return info->kind;
    return 0;
}

int TavoSaveFileBaseHelper::getFileFormatBySaveType() const
{
    return fileFormatOfSaveType(m_saveFormat);
}

// Sets m_dwgVersion and m_maintenance as a side effect; k2007Dxf gives kDwgAC1021 with 50. A
// format without a row leaves both at their former values and returns the former version.
KtDb::KtDbDwgVersion TavoSaveFileBaseHelper::getDwgVerBySaveFmt()
{
    if (const SaveFormatRow *info = saveFindFormat(m_saveFormat)) {
        m_dwgVersion = info->version;
        m_maintenance = info->maintenance;
    }
    return m_dwgVersion;
}

void TavoSaveFileBaseHelper::setDocSaveFormat()
{
    // m_docFormat is what prepareSave read from the document, so equality means that the user kept
    // the format and nothing has to be stored.
    if (m_saveFormat == m_docFormat || !m_pDocument)
        return;
    KtApImpDocument *doc = static_cast<KtApImpDocument *>(m_pDocument->GetKtApDocument());
    if (!doc)
        return;
    const KtApDocImpManager *manager = getKtApDocImpManager();
    // A choice equal to the general default is stored as unknown, so the document carries no
    // format of its own.
    if (manager && manager->defaultFormatForSave() == m_saveFormat)
        doc->setFormatForSave(KtAp::kUnknownSaveFormat);
    else
        doc->setFormatForSave(m_saveFormat);
}

int TavoSaveFileBaseHelper::getDefaultSaveFlag() const
{
    return kDefaultSaveFlags;
}

// The place in m_formats, which addAllSaveFmts must have filled before; -1 when the current format
// is not among those offered, as with the variants.
int TavoSaveFileBaseHelper::getSaveFormatIndex() const
{
    for (int i = 0; i < m_formats.length(); ++i) {
        if (m_formats[i] == m_saveFormat)
            return i;
    }
    return -1;
}

// Turns the dialog's filter index back into a format. A count of 0 means that only the list length
// limits the index; an index outside, such as -1, gives the first offered format, and an empty
// list gives 2013 DWG.
TavoSaveFileBaseHelper::SaveFormat TavoSaveFileBaseHelper::getSaveFormatByIndex(int index,
                                                                                int count) const
{
    if (m_formats.isEmpty())
        return KtAp::k2013Dwg;
    if (index < 0 || index >= m_formats.length() || (count != 0 && index >= count))
        return static_cast<SaveFormat>(m_formats[0]);
    return static_cast<SaveFormat>(m_formats[index]);
}

void TavoSaveFileBaseHelper::addAllSaveFmts()
{
    // The three lists are parallel and are emptied together, because selectSaveFile calls this on
    // each turn and the entries would otherwise double and shift the filter indexes.
    m_formats.setLogicalLength(0);
    m_extensions.setEmpty();
    m_filters.setEmpty();
    for (int format : kSaveOfferedFormats)
        addSaveFmt(static_cast<SaveFormat>(format));
}

void TavoSaveFileBaseHelper::addSaveFmt(SaveFormat format)
{
    const int kind = fileFormatOfSaveType(format);
    KtString description;
    const wchar_t *extension = L"dwg";
    if (kind == 2) {
        description = saveText(1060);
        extension = L"dwt";
    } else {
        description = saveTextWith(kind == 1 ? 1059 : 1058, saveVersionLabel(format).kwszPtr());
        if (kind == 1)
            extension = L"dxf";
    }
    // Separators go before each entry except k2013Dwg, so that format has to be added first to the
    // emptied lists. Filters are parted by '|' and extensions by ';', one entry each per format.
    if (format != KtAp::k2013Dwg) {
        m_filters.append(L'|');
        m_extensions.append(L';');
    }
    m_filters.append(description);
    m_extensions.append(extension);
    m_formats.append(format);
}

bool TavoSaveFileBaseHelper::checkExtName(const CKtUiPathname &path,
                                          const wchar_t *extensions) const
{
    return extensions && path.VerifyExtension(extensions);
}

// Stores the answer in m_ownFile as well as returning it. Only the paths are compared;
// selectSaveFile sets the member by a stricter test that also wants a named drawing.
bool TavoSaveFileBaseHelper::requireIsDefFile()
{
    CKtUiPathname *own = m_pDocument ? m_pDocument->GetDocumentName() : nullptr;
    m_ownFile = own && m_path.PathMatch(own);
    return m_ownFile;
}

bool TavoSaveFileBaseHelper::wasFileOpened(const wchar_t *) const
{
    return false;
}

KtString TavoSaveFileBaseHelper::requireDocDefName()
{
    // Stays empty for a save to the cloud, where no local default name is offered.
    KtString name;
    if (m_saveToCloud)
        return name;
    const int kind = getFileFormatBySaveType();
    GetDocDefNameByExtName(kind == 2 ? L"dwt" : kind == 1 ? L"dxf" : L"dwg", name);
    return name;
}

KtString TavoSaveFileBaseHelper::requireDefaultFileName()
{
    // A named drawing offers its own name with the format's extension. For an unnamed one the last
    // drawing folder leads: "D:\work" with "Drawing1.dwg" and a DXF format gives
    // "D:\work\Drawing1.dxf".
    if (m_pDocument && m_pDocument->IsNamedDrawing())
        return requireDocDefName();
    KtString name = TavoOpenFileCtx::m_strLastDrawingDir;
    if (!name.isEmpty()) {
        // The folder may come with or without a closing separator; one is added only when neither
        // kind is there.
        const wchar_t last = name.kwszPtr()[name.length() - 1];
        if (last != L'\\' && last != L'/')
            name.append(L'\\');
    }
    const KtString docName = getMorvaDocName();
    if (getFileFormatBySaveType() == 1) {
        CKtUiPathname parsed;
        CStdStr<wchar_t> base;
        if (parsed.Parse(docName.kwszPtr()) == 0)
            parsed.GetFilename(base);
        name.append(base.c_str());
        name.append(L".dxf");
    } else {
        name.append(docName);
    }
    return name;
}

// Gets a name into m_chosenName and a format into m_saveFormat, repeating until the name is
// usable. False means cancelled; on true, result tells processSaveFilePath whether the default was
// taken (-1) or a name was given.
bool TavoSaveFileBaseHelper::doSelectSaveFile(int &result, const wchar_t *caption,
                                              const wchar_t *defaultName)
{
    result = -1;
    const KtString shownCaption = caption ? KtString(caption) : saveText(1061);
    if (defaultName)
        m_defaultName = defaultName;
    // Kept outside the loop so that a dialog forced by "~" stays forced in later turns.
    int flags = getDefaultSaveFlag();
    for (;;) {
        // Goes in as the filter to preselect and comes back as the one chosen, so it must be
        // worked out again from m_saveFormat on each turn.
        int index = getSaveFormatIndex();
        KtString chosen;
        result = getFileNameByFileDialog(shownCaption.kwszPtr(), m_defaultName.kwszPtr(),
                                         m_extensions.kwszPtr(), flags, chosen, nullptr, &index,
                                         m_filters.kwszPtr(), nullptr);
        if (result == kSaveRequestCancelled)
            return false;
        if (result == kSaveRequestUseCmdLine) {
            if (!selectSaveFileByCmdLin(result))
                return false;
        } else {
            m_chosenName = chosen;
            m_saveFormat = getSaveFormatByIndex(index, m_formats.length());
            TavoDocData *data = GetTavoAppCtxActiveDocData();
            // Flag 0x2 limits the DXF output to selected objects, so they must be picked before
            // the save; selecting nothing gives up the request.
            if (fileFormatOfSaveType(m_saveFormat) == 1 && data && (data->_dxfOutFlags & 0x2)) {
                TavoEntSelectorEx selector;
                if (!selector.executeSelection(TavoEntSelectorRequest(1, 1, 768)))
                    return false;
            }
        }
        if (result == kSaveRequestCancelled)
            return false;
        if (m_chosenName.compare(L"~") == 0) {
            // The typed "~" asks for the dialog whatever FILEDIA says.
            flags |= kSaveForceDialog;
            // The next name comes from the dialog, so the question of repalceExsitFile for typed
            // names no longer applies.
            m_typedName = false;
            if (result == 0)
                continue;
        } else if ((flags & kSaveAcceptDeviceName) == 0) {
            if (isDefDevName(m_chosenName.kwszPtr()))
                continue;
            // A bare drive such as "C:" has two characters and names no file, so it is refused
            // with a message and the request starts again.
            if (m_chosenName.length() == 2 && m_chosenName.kwszPtr()[1] == L':') {
                (void)ktutPrintf(L"%ls", saveText(1073).kwszPtr());
                continue;
            }
        }
        return result != kSaveRequestCancelled;
    }
}

// Turns the answer into m_path. A result of -1 uses m_defaultName as it is, set against the
// template folder for a template; a given name goes through the file checker, whose answer 0 means
// accepted.
bool TavoSaveFileBaseHelper::processSaveFilePath(int result)
{
    if (result == -1) {
        if (m_saveFormat == KtAp::k2013Template) {
            KtString folder;
            GetTemplatePath(folder);
            CKtUiPathname base;
            if (base.Parse(folder.kwszPtr()) == 0)
                (void)m_path.ParseRelative(m_defaultName.kwszPtr(), &base);
            else
                (void)m_path.Parse(m_defaultName.kwszPtr());
        } else {
            (void)m_path.Parse(m_defaultName.kwszPtr());
        }
        return true;
    }
    KtString prefix;
    // The DWG formats accept "dwt" too; selectSaveFile then switches a 2013 DWG save to the
    // template format.
    const wchar_t *extensions = L"dwg;dwt";
    if (m_saveFormat == KtAp::k2013Template) {
        GetTemplatePath(prefix);
        extensions = L"dwt";
    } else if (getFileFormatBySaveType() == 1) {
        extensions = L"dxf";
    }
    TavoFileChecker checker(8, m_chosenName.kwszPtr(),
                            prefix.isEmpty() ? nullptr : prefix.kwszPtr(), extensions);
    return checker.checkFileName(&m_path) == 0;
}

// Catches a path that is empty or has no file name part, and prints text 1063 before the save is
// given up.
bool TavoSaveFileBaseHelper::isSaveFileNotEmpty()
{
    CStdStr<wchar_t> name;
    if (m_path.GetPathString())
        m_path.GetFilename(name);
    if (!name.empty())
        return true;
    (void)ktutPrintf(L"%ls", saveText(1063).kwszPtr());
    return false;
}

bool TavoSaveFileBaseHelper::repalceExsitFile()
{
    // True means go on. The question is for names that exist and were typed; a name from the
    // dialog passes here.
    if ((m_path.Status() & CKtUiPathname::kStatusExists) == 0 || !m_typedName)
        return true;
    // An EXPERT of 2 or more suppresses the overwrite question; one that cannot be read counts as
    // 0, so the user is asked.
    if (saveSysvarInt(L"EXPERT", 0) > 1)
        return true;
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    return input->answerYesOrNo(saveText(1062).kwszPtr(), 0);
}

bool TavoSaveFileBaseHelper::selectSaveFile()
{
    m_typedName = false;
    // Reset once before the loop and not on each turn, so that a save as does not ask the version
    // again after a refused name.
    m_formatAsked = false;
    for (;;) {
        m_ownFile = false;
        addAllSaveFmts();
        // Worked out after the format lists and from the current m_saveFormat, so a second turn
        // offers a name that fits the format chosen in the first.
        m_defaultName = requireDefaultFileName();
        int result = -1;
        if (!doSelectSaveFile(result, nullptr, nullptr))
            return false;
        if (result == -1 && !(m_pDocument && m_pDocument->IsNamedDrawing()))
            m_unnamedDefault = true;
        if (!processSaveFilePath(result))
            return false;
        CStdStr<wchar_t> extension;
        m_path.GetExtension(extension);
        // The typed extension overrides the format here: "plan.dwt" or "PLAN.DWT" under 2013 DWG
        // is saved as a template. Older DWG formats are left as chosen.
        if (m_saveFormat == KtAp::k2013Dwg && saveToKt(extension).compareNoCase(L"dwt") == 0)
            m_saveFormat = KtAp::k2013Template;
        if (!isSaveFileNotEmpty())
            return false;
        // Done before the comparison with the document's name, so that spaces cannot hide that
        // both are the same file.
        m_path.RemoveSpaces();
        CKtUiPathname *own = m_pDocument ? m_pDocument->GetDocumentName() : nullptr;
        m_ownFile =
                own && m_path.PathMatch(own) && m_pDocument->IsNamedDrawing() && !m_unnamedDefault;
        // A read-only drawing may not be written over itself, but another name may do, so the user
        // is asked again.
        if (m_ownFile && m_pDocument->IsReadOnly()) {
            saveAlert(saveText(1056));
            continue;
        }
        // Declining to overwrite ends the whole save; the name is not asked again.
        if (!repalceExsitFile())
            return false;
        // The drawing's own file needs no look at its folder, which the check below makes for
        // other targets.
        if (m_ownFile)
            return true;
        CHqUiPathname parent;
        m_path.GetParent(parent);
        CStdStr<wchar_t> folder;
        (void)parent.GetFullPath(folder);
        // Saving does not create folders: a parent that is missing is reported and the name is
        // asked again.
        if (!folder.empty() && parent.Exists())
            return true;
        (void)ktutPrintf(saveText(1057).kwszPtr(), folder.c_str());
    }
}

KtString TavoSaveFileBaseHelper::getDefFileNameBySaveFmt()
{
    const int kind = getFileFormatBySaveType();
    CKtUiPathname path;
    (void)path.Parse(getMorvaDocName().kwszPtr());
    // DXF and DWG names keep the document's path and change only the extension. "Drawing1.dwg"
    // becomes "Drawing1.dxf" for a DXF format.
    if (kind != 2) {
        (void)path.ReplaceExtensionAlways(kind == 1 ? L"dxf" : L"dwg");
        return KtString(path.GetPathString() ? path.GetPathString() : L"");
    }
    (void)path.ReplaceExtensionAlways(L"dwt");
    KtString name(path.GetPathString() ? path.GetPathString() : L"");
    KtString templates;
    GetTemplatePath(templates);
    CKtUiPathname folder;
    // Without an existing template folder the name keeps the document's path and just ends in
    // "dwt".
    if (!templates.isEmpty() && folder.Parse(templates.kwszPtr()) == 0 && folder.Exists()) {
        CStdStr<wchar_t> base;
        path.GetFilename(base);
        CStdStr<wchar_t> full;
        (void)folder.GetFullPath(full);
        name = full.c_str();
        const wchar_t last = name.isEmpty() ? L'\0' : name.kwszPtr()[name.length() - 1];
        if (last != L'/' && last != L'\\')
            name.append(L'/');
        name.append(base.c_str());
        name.append(L".dwt");
    }
    return name;
}

// Returns true even when the input was cancelled; that shows in result, which doSelectSaveFile
// tests right after the call.
bool TavoSaveFileBaseHelper::selectSaveFileByCmdLin(int &result)
{
    const KtString defaultName = getDefFileNameBySaveFmt();
    // Must outlive the read below: TEXTEVAL returns to its old value when this object goes.
    SaveTextEvalScope textEval;
    KtString answer;
    const int rc = saveReadTypedName(saveText(1072), defaultName, answer);
    result = getSmplStaFrmRtSta(rc);
    if (rc == RTNONE || (rc == RTNORM && answer.isEmpty())) {
        // Enter takes the offered name.
        result = -1;
        // processSaveFilePath parses m_defaultName for a result of -1, so the name shown in the
        // prompt has to replace the one set earlier.
        m_defaultName = defaultName;
        m_chosenName = defaultName;
    } else {
        m_chosenName = answer;
    }
    // Set for Enter as well, so taking the offered name of an existing file still brings the
    // overwrite question.
    m_typedName = true;
    return true;
}

void TavoSaveFileBaseHelper::acquireCurSaveTypeFmtStr(KtString &keyword, KtString &description)
{
    int format = m_saveFormat;
    int kind = fileFormatOfSaveType(format);
    const SaveFormatRow *info = saveFindFormat(format);
    // A format the user could not have picked is presented as 2013 DWG; m_saveFormat itself is
    // left alone.
    if (!info || info->kind < 0) {
        format = KtAp::k2013Dwg;
        kind = 0;
    }
    const KtString label = saveVersionLabel(format);
    if (kind == 2) {
        keyword = saveText(1069);
        description = saveText(1068);
    } else if (kind == 1) {
        keyword = saveTextWith(1071, label.kwszPtr());
        description = saveTextWith(1070, label.kwszPtr());
    } else {
        keyword = label;
        description = saveTextWith(1067, label.kwszPtr());
    }
}

void TavoSaveFileBaseHelper::doAndPrintfSaveCmdLin()
{
    KtString keyword;
    KtString description;
    acquireCurSaveTypeFmtStr(keyword, description);
    (void)ktutPrintf(saveText(1066).kwszPtr(), description.kwszPtr(), keyword.kwszPtr());
}

bool TavoSaveFileBaseHelper::selectFileSaveasVerByCmdLin()
{
    // Must follow the order of the keywords in text 1131, since the index of the keyword picks the
    // format.
    static const int kKeywordFormats[] = {62, 60, 48, 36, 24, 12, 8, 61};
    const KtString keywords = saveText(1131);
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    input->setKeywordList(keywords.kwszPtr());
    input->setCtxFlags(input->ctxFlags() | 0x300030);
    doAndPrintfSaveCmdLin();
    // The answer is the place of the keyword in the list, or a result code.
    const int index = input->getKeyWord();
    if (index == RTCAN)
        return false;
    // Enter or another result code outside 0 to 7 keeps the current format and goes on.
    if (index < 0 || index > 7)
        return true;
    // Place 7 is the DXF keyword. When the current format is already DXF its version is kept:
    // k2007Dxf stays, while k2004Dwg changes to format 61.
    if (index == 7 && fileFormatOfSaveType(m_saveFormat) == 1)
        return true;
    m_saveFormat = static_cast<SaveFormat>(kKeywordFormats[index]);
    return true;
}

// True means that the save may go on. Nothing is asked for a format that keeps the password, a
// null database, or one without the data flag; a format without a row counts as not keeping it.
bool TavoSaveFileBaseHelper::testSecurityParams(KtDbDatabase *db, SaveFormat format)
{
    const SaveFormatRow *info = saveFindFormat(format);
    if ((info && info->keepsPassword) || !db)
        return true;
    SecurityParams *params = db->cloneSecurityParams();
    if (!params)
        return true;
    // Copied out because the clone belongs to this method and is disposed of before the question
    // is shown.
    const std::uint64_t flags = params->flags;
    KtDbDatabase::disposeSecurityParams(params);
    if ((flags & PvSecurityParamsUtil::kDataFlag) == 0)
        return true;
    // The box has no title of its own: the title text leads the question.
    KtString question = saveText(1074);
    question.append(L"\n\n");
    question.append(saveText(1075));
    if (AfxMessageBox(question.kwszPtr(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // The parameters are cleared on the open database, not just for the written file. With
    // kTextsFlag set they are left in place.
    if ((flags & PvSecurityParamsUtil::kTextsFlag) == 0) {
        // Saving to a format without a password removes the protection.
        SecurityParams none;
        (void)db->setSecurityParams(&none, true);
    }
    return true;
}

// Lets go of the old file and opens the one at m_path, leaving its handle in _pendingDwgFile.
// hadInputFile tells whether the database read from a file before and so needs the new handle
// attached; closeFirst also closes the document's current handle.
void TavoSaveFileBaseHelper::closeAndReopenDrawing(bool hadInputFile, bool closeFirst)
{
    CTavoDwgDoc *active =
            GetTavoAppInterface() ? GetTavoAppInterface()->ActiveTavoDocument() : nullptr;
    if (!active)
        return;
    if (closeFirst)
        active->CloseCurrentFileHandle();
    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (data && data->_pendingDwgFile) {
        // A handle the document still holds on the file it had is let go before the saved file
        // is opened: that open would be refused while this process holds the name, and the old
        // file (perhaps the backup now) must not stay locked.
        if (imp && imp->inputFiler() == data->_pendingDwgFile)
            imp->detachInputFile();
        (void)KtDwgFileHandle::close(data->_pendingDwgFile);
    }
    TavoOpenFileCtx context(active, false, true);
    TavoOpenFileHelper helper(&context);
    // Stays null when the file cannot be opened. It is stored all the same, and finishDocSaveEnd
    // reads that null as a document holding no drawing file.
    KtDwgFileHandle *handle = nullptr;
    (void)helper.openToUpdDrawing(m_path, handle);
    if (data)
        data->_pendingDwgFile = handle;
    if (hadInputFile && handle && imp)
        imp->attachInputFile(handle);
}

// The active view writes its camera and settings back into its viewport before the drawing is
// saved; a view of another kind has nothing to write.
static void saveSynchroActiveView(KtGsView *view)
{
    if (const KtGsView *impl = view->asViewImpl())
        (void)impl->synchroDbView();
}

// Must run first: it sets the document, formats and flags that the later steps rely on. It fails
// without an active document or an active view, before anything is asked.
bool TavoSaveFileBaseHelper::prepareSave()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    m_pDocument = app ? app->ActiveTavoDocument() : nullptr;
    if (!m_pDocument)
        return false;
    TavoGraphics *graphics = app->ActiveTavoGraphics();
    if (!graphics || !graphics->activeGsView())
        return false;
    saveSynchroActiveView(graphics->activeGsView());
    m_ownFile = false;
    m_unnamedDefault = false;
    KtApDocument *doc = m_pDocument->GetKtApDocument();
    const SaveFormat format = doc ? doc->formatForSave() : KtAp::k2013Dwg;
    // Kept beside m_saveFormat so that setDocSaveFormat can later tell whether the user changed
    // the format.
    m_docFormat = format;
    m_saveFormat = format;
    // Taken now because processDocSaveEnd needs to know whether the drawing had a name before this
    // save.
    m_wasNamed = m_pDocument->IsNamedDrawing();
    m_path.Empty();
    return true;
}

// The last checks before writing, in order: a write-protected target and then the user's consent
// to lose protection each stop the save. After them beginSaveFile starts the write and its answer
// is returned.
bool TavoSaveFileBaseHelper::finishSave()
{
    if (saveIsProtectedTarget(m_path)) {
        saveAlert(saveText(1056));
        return false;
    }
    if (!testSecurityParams(m_pDatabase, m_saveFormat))
        return false;
    // Tells the user that the drawing's own file, so far in another version, is about to become
    // 2013. The version is read through the handle still held, so this has to come before the
    // write.
    if (m_saveFormat == KtAp::k2013Dwg && m_ownFile) {
        TavoDocData *data = GetTavoAppCtxActiveDocData();
        int version = 0;
        int maintenance = 0;
        if (data && data->_pendingDwgFile
            && data->_pendingDwgFile->getDwgVersion(version, maintenance) == Tavo::eOk
            && version != KtDb::kDwgAC1027)
            (void)ktutPrintf(L"%ls", saveText(1076).kwszPtr());
    }
    return beginSaveFile();
}

// Handlers of the event may touch the drawing and raise _dbmod; putting the old value back keeps a
// just saved drawing from looking modified.
void TavoSaveFileBaseHelper::fireSaveComplete()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    const std::int32_t dbmod = data ? data->_dbmod : 0;
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_saveComplete(m_pDatabase, m_fileName.kwszPtr());
    if (data)
        data->_dbmod = dbmod;
}

void TavoSaveFileBaseHelper::finishDocSaveEnd(bool checkDxfHandle)
{
    if (TavoActiveDocument *active = tavoActiveDocument()) {
        if (TavoUndoController *undo = active->undoController())
            undo->setDocModifiedTypeBit(0);
    }
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (m_pDocument) {
        m_pDocument->SetModifiedFlag(data && data->_dbmod != 0);
        // With checkDxfHandle an open DXF handle counts as holding the file too; without document
        // data nothing is held.
        const bool holdsFile =
                data && (data->_pendingDwgFile || (checkDxfHandle && data->_dxfFileHandle));
        if (!holdsFile && !m_pDocument->IsReadOnly()) {
            // The saved file could not be opened again: the document goes on without it.
            KtString caption = m_pDocument->GetDocumentNameStr();
            caption.append(saveText(1078));
            m_pDocument->UpdateDrawingCaption(caption.kwszPtr());
            m_pDocument->SetIsReadOnly(true);
        }
    }
    // The database takes the new name even when the file could not be reopened and the document
    // became read-only.
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->setFileName(m_fileName.kwszPtr());
}

// Takes the drawing's own file when it fits the format, else asks for a name. Needs the document
// set by prepareSave, as m_pDocument is used here without a test.
bool TavoQSaveFileHelper::toQuickSaveFile()
{
    m_ownFile = true;
    CKtUiPathname *own = m_pDocument->GetDocumentName();
    if (own)
        m_path = *own;
    else
        m_path.Empty();
    // The own file fits a known format only with that format's extension.
    const wchar_t *extension = nullptr;
    const SaveFormatRow *info = saveFindFormat(m_saveFormat);
    if (info && info->kind >= 0)
        extension = info->kind == 2 ? L"dwt" : info->kind == 1 ? L"dxf" : L"dwg";
    // Without a known extension any own file fits. A drawing "plan.dwg" with format k2007Dxf does
    // not, so the user is asked for a name.
    const bool fits = own && (!extension || checkExtName(m_path, extension));
    if (fits) {
        m_fileName = m_path.GetPathString() ? m_path.GetPathString() : L"";
        // A quick save onto a read-only file ends here, whereas selectSaveFile would ask for
        // another name.
        if (m_pDocument->IsReadOnly()) {
            saveAlert(saveText(1056));
            return false;
        }
        return true;
    }
    // Cleared because the save may now go elsewhere; selectSaveFile sets it again if the user
    // picks the own file.
    m_ownFile = false;
    if (!selectSaveFile())
        return false;
    CStdStr<wchar_t> full;
    (void)m_path.GetFullPath(full);
    m_fileName = full.c_str();
    return true;
}

bool TavoQSaveFileHelper::doSaveFile()
{
    if (!prepareSave())
        return false;
    if (!toQuickSaveFile())
        return false;
    return finishSave();
}

bool TavoQSaveFileHelper::processDocSaveEnd(bool hadInputFile)
{
    // A drawing named for the first time lets go of its old handle and moves to the new file; one
    // saved onto itself just reopens it. A named drawing saved under another name keeps the file
    // it holds.
    if (!m_wasNamed)
        closeAndReopenDrawing(hadInputFile, true);
    else if (m_ownFile)
        closeAndReopenDrawing(hadInputFile, false);
    // A DXF drawing holds its file through its DXF handle: saved onto that file it stays
    // writable, as a drawing holding its drawing-file handle does.
    finishDocSaveEnd(true);
    // The editor is told last, when handles, caption and the database's file name are settled.
    fireSaveComplete();
    return true;
}

// Asks for a name even when the drawing has one; m_fileName then gets the full path of the answer.
bool TavoSaveAsFileHelper::doSaveFile()
{
    if (!prepareSave())
        return false;
    if (!selectSaveFile())
        return false;
    CStdStr<wchar_t> full;
    (void)m_path.GetFullPath(full);
    m_fileName = full.c_str();
    return finishSave();
}

bool TavoSaveAsFileHelper::processDocSaveEnd(bool hadInputFile)
{
    // The document moves to the saved file whatever name it had, so the old handle is closed in
    // each case.
    closeAndReopenDrawing(hadInputFile, true);
    finishDocSaveEnd(true);
    fireSaveComplete();
    return true;
}

bool TavoSaveAsFileHelper::selectSaveFileByCmdLin(int &result)
{
    // The version is asked once in a save; when a refused name brings the request back here, only
    // the name is asked again.
    if (!m_formatAsked) {
        if (!selectFileSaveasVerByCmdLin()) {
            // The base request recognises a cancel by this value, and false makes it stop without
            // reading a name.
            result = kSaveRequestCancelled;
            return false;
        }
        m_formatAsked = true;
        // A DXF format brings its own options before the name is asked. Their answer is ignored,
        // so cancelling them does not cancel the save.
        if (fileFormatOfSaveType(m_saveFormat) == 1)
            (void)selectDxfSaveFmtByCmdLin(m_saveFormat);
    }
    return TavoSaveFileBaseHelper::selectSaveFileByCmdLin(result);
}
