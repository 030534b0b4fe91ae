// The file-level steps of opening a drawing: cleaning and checking a name, opening a
// drawing-file handle or keeping a DXF file open, the read-only question, the messages after a
// check, building the database, and the few system variables the open road reads.
#include "TavoOpenDwgFileUtil.h"

#include "KtDbFilesUtil.h"
#include "KtDwgFileHandle.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "PvCloseDocument.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoDbCreator.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoErrorStatusText.h"
#include "TavoFileChecker.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoOpenFileCtx.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>
#include <sys/statfs.h>

#include "CKtUiPathname.h"
#include "CStdStr.h"
#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

const wchar_t kOpenExtensions[] = L"dwg;dxf;dwt";

// The document of a request: its own, or the shell's active one.
CTavoDwgDoc *documentOf(TavoOpenFileCtx *context)
{
    if (context && context->document())
        return context->document();
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

TavoDocData *docDataOf(CTavoDwgDoc *document)
{
    return document ? ktedDocDataByDocContext(document->GetTavoDocContext()) : nullptr;
}

bool singleDocumentMode()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app && app->GetTavoSDIMode() != 0;
}

// The extension of the last component of name, without its period; empty without one.
std::wstring extensionOf(const wchar_t *name)
{
    if (!name)
        return std::wstring();
    const std::wstring text(name);
    const std::size_t slash = text.find_last_of(L"/\\");
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    const std::size_t dot = text.rfind(L'.');
    if (dot == std::wstring::npos || dot < start)
        return std::wstring();
    return text.substr(dot + 1);
}

bool hasExtension(const wchar_t *name, const wchar_t *extension)
{
    return wcscasecmp(extensionOf(name).c_str(), extension) == 0;
}

// Whether the file system that holds path (or the nearest folder above it that exists) is
// reached over the network, so that a missing file may only be on a drive that is away.
bool onNetworkFileSystem(const wchar_t *path)
{
    if (!path || !*path)
        return false;
    std::string folder = pvWideToUtf8(path);
    struct statfs info;
    while (!folder.empty()) {
        if (::statfs(folder.c_str(), &info) == 0) {
            switch (static_cast<unsigned long>(info.f_type)) {
            case 0x6969ul:     // NFS
            case 0x517Bul:     // SMB
            case 0xFF534D42ul: // CIFS
            case 0xFE534D42ul: // SMB2
                return true;
            default:
                return false;
            }
        }
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0)
            break;
        folder.resize(slash);
    }
    return false;
}

// Opens a DXF file the way the open road keeps it: reading only for a read-only request (others
// may read and write), else reading and writing (others may only read).
HANDLE openDxfFile(const wchar_t *name, bool readOnly)
{
    const DWORD access = readOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
    const DWORD share = readOnly ? 3 : 1;
    return CreateFile(name, access, share, nullptr, OPEN_EXISTING, 0x8000080, nullptr);
}

// Keeps handle as the document data's open DXF file, closing one kept before.
void keepDxfHandle(TavoDocData *data, HANDLE handle)
{
    if (!data) {
        CloseHandle(handle);
        return;
    }
    if (data->_dxfFileHandle && data->_dxfFileHandle != INVALID_HANDLE_VALUE
        && data->_dxfFileHandle != handle)
        CloseHandle(data->_dxfFileHandle);
    data->_dxfFileHandle = handle;
}

// Texts of the refusals.
constexpr unsigned int kTextCantOpen = 1230;
constexpr unsigned int kTextNeedsPassword = 1227;
constexpr unsigned int kTextCipherFailed = 1228;
constexpr unsigned int kTextNewerFormat = 1243;
constexpr unsigned int kTextOlderFormat = 1244;
constexpr unsigned int kTextDamaged = 1245;
constexpr unsigned int kTextOlderDxf = 1246;

// The lines of the refusals not yet taken by the shell.
KtString g_refusedLines;

// Writes the line of a refusal on the command line and keeps it for the shell.
void printRefusedLine(const KtString &line)
{
    (void)ktutPrintf(L"%ls", line.kwszPtr());
    g_refusedLines.append(line);
}

// The numbers of the "ACnnnn" texts that open the DWG files read: release 2.5 to R12 by the
// loader of the older generations, R13 to 2013 by the others. The two between them are not read.
constexpr int kFirstReadDwgNumber = 1001;
constexpr int kLastOlderReadDwgNumber = 1009;
constexpr int kFirstNewerReadDwgNumber = 1012;
constexpr int kLastReadDwgNumber = 1027;

// How the first bytes of a DWG file place its format against the ones read: -1 older
// ("AC2.10", "AC1.40", "MC0.0") or between R12 and R13 ("AC1010"), 1 newer than 2013, 0 read
// or not told.
int dwgFormatPlace(const wchar_t *name)
{
    if (!name || !*name)
        return 0;
    std::FILE *file = std::fopen(pvWideToUtf8(name).c_str(), "rb");
    if (!file)
        return 0;
    char head[6] = {};
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (read < sizeof head)
        return 0;
    if (head[0] == 'M' && head[1] == 'C')
        return -1;
    if (head[0] != 'A' || head[1] != 'C')
        return 0;
    int number = 0;
    for (int i = 2; i < 6; ++i) {
        if (head[i] < '0' || head[i] > '9')
            return head[2] == '2' || head[2] == '1' ? -1 : 0; // "AC2.10", "AC1.40"
        number = number * 10 + (head[i] - '0');
    }
    if (number < kFirstReadDwgNumber
        || (number > kLastOlderReadDwgNumber && number < kFirstNewerReadDwgNumber))
        return -1;
    return number > kLastReadDwgNumber ? 1 : 0;
}

short readShortVariable(const wchar_t *name, short fallback)
{
    short value = fallback;
    return tavoGetShortSysvar(name, value) ? value : fallback;
}

} // namespace

// ---- Opening ----

bool TavoOpenDwgFileUtil::evalPath(CKtUiPathname &path, wchar_t *name, bool showMessage)
{
    if (!name)
        return false;
    const std::size_t length = std::wcslen(name);
    if (length >= 2 && name[0] == L'"' && name[length - 1] == L'"') {
        std::wmemmove(name, name + 1, length - 2);
        name[length - 2] = L'\0';
    }
    bool usable =
            *name
            && ProperFilename(name, pvGetMorvaResourceString(1203).kwszPtr(), L"dwg;dxf", 0) == 0;
    if (usable) {
        CKtUiPathname base;
        CTavoApp *app = GetTavoAppInternal();
        const KtString folder = app ? app->GetWorkingProgramDirectory() : KtString();
        const bool hasBase = !folder.isEmpty() && base.Parse(folder.kwszPtr()) == kPathOk;
        const int parsed = hasBase ? path.ParseRelative(name, &base) : path.Parse(name);
        usable = parsed == kPathOk;
    }
    if (!usable) {
        if (showMessage)
            WrongMessage(pvGetMorvaResourceString(1204).kwszPtr());
        return false;
    }
    addOpenExtension(path, kOpenExtensions);
    return true;
}

bool TavoOpenDwgFileUtil::isDxfFile(const wchar_t *name)
{
    return hasExtension(name, L"dxf") || ktdbIsBinaryDxfFile(name);
}

void TavoOpenDwgFileUtil::addOpenExtension(CKtUiPathname &path, const wchar_t *extensions)
{
    // A binary DXF often goes by ".dxfb" or another extension of its own: it is opened by the
    // name given.
    CStdStr<wchar_t> full;
    if (path.GetFullPath(full) && ktdbIsBinaryDxfFile(full.c_str()))
        return;
    (void)path.AddExtensionIfNoMatch(extensions);
}

KtString TavoOpenDwgFileUtil::refusedDrawingReason(const wchar_t *fullName,
                                                   Tavo::ErrorStatus status, bool dxf)
{
    int place = 0;
    if (dxf) {
        // The reader refuses an R12 file (or one without a header) and the older forms by
        // these two, and a version text it does not know by the third.
        if (status == Tavo::eUnsupportedFileFormat || status == Tavo::eNotImplementedYet)
            place = -1;
        else if (status == Tavo::eUnknownDxfFileFormat)
            place = 1;
    } else if (status == Tavo::eObsoleteFileFormat) {
        place = -1;
    } else if (status != Tavo::eSecErrorDecryptingData
               && status != Tavo::eSecErrorCipherNotSupported) {
        place = dwgFormatPlace(fullName);
    }
    // One text for each reason: the DXF reader and the DWG loaders stop at different ages.
    if (place < 0)
        return pvGetMorvaResourceString(dxf ? kTextOlderDxf : kTextOlderFormat);
    if (place > 0)
        return pvGetMorvaResourceString(kTextNewerFormat);
    if (status == Tavo::eSecErrorDecryptingData)
        return pvGetMorvaResourceString(kTextNeedsPassword);
    if (status == Tavo::eSecErrorCipherNotSupported)
        return pvGetMorvaResourceString(kTextCipherFailed);
    KtString text;
    text.format(pvGetMorvaResourceString(kTextDamaged).kwszPtr(),
                tavoErrorStatusText(status == Tavo::eOk ? Tavo::eInvalidInput : status));
    return text;
}

void TavoOpenDwgFileUtil::promptRefusedDrawing(const wchar_t *fullName, Tavo::ErrorStatus status,
                                               bool dxf)
{
    const wchar_t *name = fullName ? fullName : L"";
    const KtString reason = refusedDrawingReason(name, status, dxf);
    const KtString cantOpen = pvGetMorvaResourceString(kTextCantOpen);
    KtString line;
    line.format(L"\n%ls: %ls %ls\n", name, cantOpen.kwszPtr(), reason.kwszPtr());
    printRefusedLine(line);
    if (ktedScriptRunning())
        return;
    KtString text;
    text.format(L"%ls\n\n%ls\n%ls", name, cantOpen.kwszPtr(), reason.kwszPtr());
    WrongMessage(text.kwszPtr());
}

KtString TavoOpenDwgFileUtil::takeRefusedDrawingLines()
{
    KtString lines = g_refusedLines;
    g_refusedLines = L"";
    return lines;
}

void TavoOpenDwgFileUtil::evalFullPath(const CKtUiPathname &path, KtString &fullName, bool, bool)
{
    CStdStr<wchar_t> full;
    if (path.GetFullPath(full))
        fullName = full.c_str();
    else
        fullName = L"";
}

bool TavoOpenDwgFileUtil::CheckFileType(const wchar_t *name, bool &isTemplate)
{
    isTemplate = hasExtension(name, L"dwt");
    return isTemplate || hasExtension(name, L"dwg");
}

int TavoOpenDwgFileUtil::CreateFileHandle(const wchar_t *name, bool readOnly,
                                          KtDwgFileHandle *&handle, Tavo::ErrorStatus *failure)
{
    handle = nullptr;
    if (failure)
        *failure = Tavo::eOk;
    TavoFileChecker checker(2, name, nullptr, kOpenExtensions);
    wchar_t *resolved = nullptr;
    if (checker.checkOpenFile(&resolved) != 0 || !resolved) {
        std::free(resolved);
        if (failure)
            *failure = Tavo::eFileNotFound;
        return kInitFailed;
    }
    const Tavo::ErrorStatus status =
            KtDwgFileHandle::open(resolved, handle, readOnly ? 48 : 16, false, nullptr);
    std::free(resolved);
    if (status == Tavo::eOk && handle)
        return kInitDwgReady;
    (void)KtDwgFileHandle::close(handle);
    const Tavo::ErrorStatus why = status == Tavo::eOk ? Tavo::eFilerError : status;
    if (failure)
        *failure = why;
    return mapErrorStatusToDrawingInitMode(why);
}

int TavoOpenDwgFileUtil::CreateFileHandleByUI(const wchar_t *name, KtDwgFileHandle *&handle,
                                              const wchar_t *displayName, bool ask, bool &readOnly)
{
    int mode = CreateFileHandle(name, readOnly, handle);
    if (mode == kInitAccessDenied || mode == kInitInUse) {
        if (askOpenReadOnly(ask, displayName, mode, readOnly)) {
            readOnly = true;
            mode = CreateFileHandle(name, true, handle);
        } else {
            mode = kInitCancelled;
        }
    }
    return mode;
}

int TavoOpenDwgFileUtil::postProcCreateFileHandleByUI(int mode, KtDwgFileHandle *&handle)
{
    if (mode == kInitFailed || mode == kInitUnsupported || mode == kInitObsolete)
        (void)KtDwgFileHandle::close(handle);
    return mode == kInitShareDenied ? kInitCancelled : mode;
}

bool TavoOpenDwgFileUtil::askOpenReadOnly(bool ask, const wchar_t *displayName, int mode,
                                          bool readOnlyRequested)
{
    if (!ask)
        return true;
    KtString text;
    formatFileOpenRightsMsg(text, displayName, mode, readOnlyRequested);
    return PrintMessage(text.kwszPtr(), MB_YESNO | MB_ICONQUESTION, 0) == IDYES;
}

void TavoOpenDwgFileUtil::verifyFileReadOnly(TavoOpenFileCtx *context, const wchar_t *name,
                                             bool readOnly)
{
    if (!name || !*name)
        return;
    HANDLE handle = openDxfFile(name, readOnly);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    keepDxfHandle(docDataOf(documentOf(context)), handle);
}

void TavoOpenDwgFileUtil::formatFileOpenRightsMsg(KtString &text, const wchar_t *name, int mode,
                                                  bool readOnlyRequested)
{
    // A remote file is named by its local copy, which is the name the open road holds.
    text = name ? name : L"";
    if (readOnlyRequested || mode == kInitAccessDenied || mode == kInitInUse)
        text.append(pvGetMorvaResourceString(1215).kwszPtr());
}

void TavoOpenDwgFileUtil::promptErrorMsg(int mode, const wchar_t *name)
{
    if (mode != kInitObsolete)
        return;
    KtString text;
    text.format(pvGetMorvaResourceString(1212).kwszPtr(), name ? name : L"");
    (void)PrintMessage(text.kwszPtr(), MB_OK, 0);
}

int TavoOpenDwgFileUtil::postProcOpenDrawing(int &mode, const wchar_t *fullName, const wchar_t *,
                                             bool showMessages, const CKtUiPathname &, bool &)
{
    switch (mode) {
    case kInitFailed:
        if (showMessages)
            WrongMessage(pvGetMorvaResourceString(1209).kwszPtr());
        break;
    case kInitNotFound:
        if (showMessages) {
            // No drive here is removable in the sense of a disk to insert; a network file
            // system may only be away.
            KtString text = pvGetMorvaResourceString(1205);
            text.append(pvGetMorvaResourceString(onNetworkFileSystem(fullName) ? 1208 : 1206)
                                .kwszPtr());
            WrongMessage(text.kwszPtr());
        }
        break;
    case kInitObsolete:
    case kInitDwgReady:
        mode = kInitDwgReady;
        break;
    default:
        break;
    }
    return mode;
}

int TavoOpenDwgFileUtil::CheckFileValidity(TavoOpenFileCtx *context, wchar_t *name,
                                           KtDwgFileHandle *&handle, bool, bool showMessages,
                                           bool &recover)
{
    handle = nullptr;
    CKtUiPathname path;
    if (!context || !evalPath(path, name, showMessages))
        return kInitFailed;
    KtString fullName;
    int mode = context->syncToEvalPathState(path, fullName, false);
    const bool readOnly = context->isReadOnly();
    // Set once the user was told why the file cannot be read.
    bool told = false;
    if (mode == kInitDwgReady) {
        if (isDxfFile(fullName.kwszPtr())) {
            mode = kInitDxf;
            TavoDocData *data = docDataOf(documentOf(context));
            HANDLE file = openDxfFile(fullName.kwszPtr(), readOnly);
            if (file != INVALID_HANDLE_VALUE)
                keepDxfHandle(data, file);
            if (readOnly && !askOpenReadOnly(showMessages, fullName.kwszPtr(), kInitDxf, true)) {
                // Declined: the file is not opened, so it is not kept open (and locked) either.
                if (file != INVALID_HANDLE_VALUE && data && data->_dxfFileHandle == file) {
                    CloseHandle(file);
                    data->_dxfFileHandle = nullptr;
                }
                mode = kInitCancelled;
            }
        } else if (hasExtension(fullName.kwszPtr(), L"dwf")) {
            mode = kInitDwf;
        } else {
            Tavo::ErrorStatus why = Tavo::eOk;
            mode = CreateFileHandle(fullName.kwszPtr(), readOnly, handle, &why);
            if (mode == kInitAccessDenied || mode == kInitInUse) {
                if (askOpenReadOnly(showMessages, fullName.kwszPtr(), mode, readOnly)) {
                    mode = CreateFileHandle(fullName.kwszPtr(), true, handle, &why);
                    context->setFlag(TavoOpenFileCtx::kReadOnly, true);
                } else {
                    mode = kInitCancelled;
                }
            }
            mode = postProcCreateFileHandleByUI(mode, handle);
            // A file that is there but is no drawing this program reads: the user learns which
            // and why, not only that it is invalid.
            if (showMessages && (mode == kInitFailed || mode == kInitUnsupported)
                && why != Tavo::eFileNotFound) {
                promptRefusedDrawing(fullName.kwszPtr(), why, false);
                told = true;
            }
        }
    }
    return postProcOpenDrawing(mode, fullName.kwszPtr(), name, showMessages && !told, path,
                               recover);
}

int TavoOpenDwgFileUtil::OpenAllFormatDrawing(TavoOpenFileCtx *context, const wchar_t *name,
                                              KtDwgFileHandle *&handle)
{
    handle = nullptr;
    CKtUiPathname path;
    if (!context || !name || path.Parse(name) != kPathOk)
        return kInitFailed;
    addOpenExtension(path, kOpenExtensions);
    KtString fullName;
    const int state = context->syncToEvalPathState(path, fullName, false);
    if (state != kInitDwgReady)
        return state;
    if (isDxfFile(fullName.kwszPtr()))
        return kInitDxf;
    if (hasExtension(fullName.kwszPtr(), L"dwf"))
        return kInitDwf;
    const bool ask = context->hasFlag(TavoOpenFileCtx::kShowMessages);
    int mode = CreateFileHandle(fullName.kwszPtr(), context->isReadOnly(), handle);
    if (mode == kInitAccessDenied || mode == kInitInUse) {
        if (askOpenReadOnly(ask, fullName.kwszPtr(), mode, context->isReadOnly())) {
            mode = CreateFileHandle(fullName.kwszPtr(), true, handle);
            context->setFlag(TavoOpenFileCtx::kReadOnly, true);
        } else {
            mode = kInitCancelled;
        }
    }
    if (mode == kInitUnsupported || mode == kInitObsolete || mode == kInitFailed)
        (void)KtDwgFileHandle::close(handle);
    if (mode == kInitObsolete) {
        promptErrorMsg(mode, fullName.kwszPtr());
        return kInitFailed;
    }
    return mode == kInitShareDenied ? kInitCancelled : mode;
}

int TavoOpenDwgFileUtil::CreateDatabase(CTavoDwgDoc *document, int mode, const wchar_t *loadText)
{
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->setCanOperateDoc(false);
    Tavo::ErrorStatus failure = Tavo::eOk;
    if (ktdbCreateDatabase(document, mode, loadText, &failure) != -1)
        return 0;
    CTavoDwgDoc *owner = document ? document : documentOf(nullptr);
    TavoDocData *data = docDataOf(owner);
    const bool fromFile = mode == kInitDxf || mode == kInitDwgReady;
    if (fromFile && (failure != Tavo::eOk || (data && data->_loadStatus != 0))) {
        // The database's answer; else what the document data kept of it.
        if (failure == Tavo::eOk)
            failure = static_cast<Tavo::ErrorStatus>(data->_loadStatus);
        const KtString name = owner ? owner->GetDocumentNameStr() : KtString();
        // The reader refuses an R12 DXF file with a box of its own, which names the file.
        if (mode == kInitDxf && failure == Tavo::eUnsupportedFileFormat) {
            KtString line;
            line.format(L"\n%ls: %ls %ls\n", name.kwszPtr(),
                        pvGetMorvaResourceString(kTextCantOpen).kwszPtr(),
                        refusedDrawingReason(name.kwszPtr(), failure, true).kwszPtr());
            printRefusedLine(line);
        } else {
            promptRefusedDrawing(name.kwszPtr(), failure, mode == kInitDxf);
        }
    }
    return -1;
}

int TavoOpenDwgFileUtil::ProcessSaveDrawing(TavoOpenFileCtx *context)
{
    // A single document shows one drawing: replacing a modified one first offers to save it.
    if (!singleDocumentMode())
        return kInitDwgReady;
    CTavoDwgDoc *document = documentOf(context);
    if (!document || !document->IsModified())
        return kInitDwgReady;
    const KtString title = document->GetTitle();
    switch (messageBoxAskIfSaveModifiedDoc(title.kwszPtr())) {
    case kCloseSaveYes: {
        int result = kCloseSaveYes;
        saveCurrentDoc(result);
        return result == kCloseSaveCancel ? kInitCancelled : kInitDwgReady;
    }
    case kCloseSaveNo:
        return kInitDwgReady;
    default:
        return kInitCancelled;
    }
}

// ---- System variables and environment ----

int TavoOpenDwgFileUtil::GetFileDia()
{
    return readShortVariable(L"FILEDIA", 1);
}

int TavoOpenDwgFileUtil::SetFileDia(int value)
{
    PvSysvarLink *row = tavoFindSysvar(L"FILEDIA");
    if (!row)
        return RTERROR;
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    return tavoSetSysvarValue(row, &rb) == RTNORM ? 0 : RTERROR;
}

int TavoOpenDwgFileUtil::GetMeasureinit()
{
    return readShortVariable(L"MEASUREINIT", 1);
}

int TavoOpenDwgFileUtil::SkipStartupDialog()
{
    return 1;
}

int TavoOpenDwgFileUtil::HasStartupScript()
{
    return 0;
}

int TavoOpenDwgFileUtil::HasMenuLispRuning()
{
    return 0;
}

int TavoOpenDwgFileUtil::HasNamedPlotStyles()
{
    return 0;
}

bool TavoOpenDwgFileUtil::HasScriptRuning()
{
    return ktedScriptAppRunning();
}

void TavoOpenDwgFileUtil::UpdateScreen() {}

// ---- Free functions ----

int mapErrorStatusToDrawingInitMode(Tavo::ErrorStatus status)
{
    switch (status) {
    case Tavo::eObsoleteFileFormat:
        return kInitObsolete;
    case Tavo::eDwgShareWriteAccess:
    case Tavo::eFileSharingViolation:
        return kInitInUse;
    case Tavo::eFileNotFound:
        return kInitNotFound;
    case Tavo::eFileAccessErr:
        return kInitAccessDenied;
    case Tavo::eDwgShareReadAccess:
    case Tavo::eDwgShareDemandLoad:
        return kInitShareDenied;
    case Tavo::eUnsupportedFileFormat:
        return kInitUnsupported;
    default:
        return kInitFailed;
    }
}

int PrintMessage(const wchar_t *text, unsigned int, unsigned int)
{
    return AfxMessageBox(text ? text : L"", MB_YESNO | MB_ICONWARNING, 0);
}

void WrongMessage(const wchar_t *text)
{
    (void)AfxMessageBox(text ? text : L"", MB_OK | MB_ICONERROR, 0);
}

int ssicoll(const wchar_t *a, int lengthA, const wchar_t *b, int lengthB)
{
    auto folded = [](const wchar_t *text, int length) {
        std::wstring out;
        for (int i = 0; text && i < length && text[i]; ++i)
            out.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i]))));
        return out;
    };
    const std::wstring left = folded(a, lengthA);
    const std::wstring right = folded(b, lengthB);
    return std::wcscoll(left.c_str(), right.c_str());
}

void pvdbFindFile() {}
