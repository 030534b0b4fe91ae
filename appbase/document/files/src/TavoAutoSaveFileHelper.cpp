// Autosave: a 2013 DWG copy of the active drawing, <name>_pvs<five digits>.wd$, written through
// the temporary-file road into the SAVEFILEPATH folder; the drawing itself stays bound to its own
// file and keeps its modified state. tavoAutoSaveIfDue runs it after commands and when idle.

#include "ITavoCoreUserIO.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtEdFlatFunctions.h"
#include "KtRxModuleGlobal.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoSaveDrawing.h"
#include "TavoSaveFileHelper.h"
#include "TavoSaveWriteSteps.h"
#include "TavoTextEditorBuffer.h"
#include "TavoTickCount.h"
#include "TavoUserInteraction.h"

#include <cerrno>
#include <cwchar>
#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

namespace {

// Room of the host's temporary folder.
const unsigned int kAutoSaveTempRoom = 1024;
// The most of the command line's text shown again after the notice.
const int kAutoSaveLineRoom = 512;

CTavoDwgDoc *autoSaveActiveDocument()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    return app ? app->ActiveTavoDocument() : nullptr;
}

// Parses text as a folder into path; false (path empty) when it does not parse.
bool autoSaveParseFolder(CKtUiPathname &path, const wchar_t *text)
{
    // The path is emptied before parsing and again after a failed parse, because
    // generateAutoSavePath decides by PT_EMPTY, not by the return value, whether to try the next
    // folder.
    path.Empty();
    if (!text || !*text || path.Parse(text) != kPathOk) {
        path.Empty();
        return false;
    }
    return true;
}

// An unnamed drawing is called after its document's title: its last component without the
// extension.
CStdStr<wchar_t> autoSaveTitleName(const wchar_t *title)
{
    std::wstring text = title ? title : L"";
    // Both separators count, and only the last dot cuts: "C:\work\Plan.v2.dwg" first becomes
    // "Plan.v2.dwg" and then "Plan.v2".
    const std::size_t slash = text.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        text.erase(0, slash + 1);
    const std::size_t dot = text.find_last_of(L'.');
    // A dot in first place is kept, since cutting there would leave no name at all: ".dwg" stays
    // ".dwg".
    if (dot != std::wstring::npos && dot > 0)
        text.erase(dot);
    return CStdStr<wchar_t>(text.c_str());
}

} // namespace

TavoAutoSaveFileHelper::~TavoAutoSaveFileHelper() = default;

// The target path and the security check come first, so a refusal there returns false before
// beginSaveFile has announced a save through tavoSaveFireBegin.
bool TavoAutoSaveFileHelper::doSaveFile()
{
    CTavoDwgDoc *active = autoSaveActiveDocument();
    if (!active)
        return false;
    m_pDocument = active;
    m_wasNamed = false;
    m_unnamedDefault = false;
    KtApDocument *document = active->GetKtApDocument();
    // m_docFormat keeps the document's own format, because m_saveFormat is set to the 2013 format
    // below and is put back from it by setDocSaveFormat.
    if (document)
        m_docFormat = m_saveFormat = document->formatForSave();
    if (active->IsNamedDrawing())
        m_wasNamed = true;

    m_path.Empty();
    if (!generateAutoSavePath(m_path))
        return false;
    CStdStr<wchar_t> full;
    if (!m_path.GetFullPath(full))
        return false;
    m_fileName = full.c_str();
    m_saveFormat = KtAp::k2013Dwg;

    // The target often exists already, since a recorded autosave name is used again. It is refused
    // only when it exists and cannot be written; a new name passes.
    const int status = m_path.Status();
    if ((status & CKtUiPathname::kStatusExists) && !(status & CKtUiPathname::kStatusWritable)) {
        (void)ktedAlert(pvGetMorvaResourceString(1056).kwszPtr());
        return false;
    }
    if (!testSecurityParams(m_pDatabase, KtAp::k2013Dwg))
        return false;
    return beginSaveFile();
}

// Three folders are tried in turn: SAVEFILEPATH, the host's temporary folder and the program's
// working directory. The first that parses wins; path holds that folder first and the complete
// file name on success.
bool TavoAutoSaveFileHelper::generateAutoSavePath(CKtUiPathname &path)
{
    if (!m_pDocument)
        return false;
    (void)autoSaveParseFolder(path, tavoSaveTextVar(L"SAVEFILEPATH").kwszPtr());
    if (path.type() == PT_EMPTY) {
        wchar_t temp[kAutoSaveTempRoom] = {};
        const unsigned int length =
                s_pServices ? s_pServices->getTempPath(kAutoSaveTempRoom, temp) : 0;
        // A length of zero, or one that reaches the 1024 characters of the buffer, is not accepted
        // as a folder, and the search goes on.
        if (length > 0 && length < kAutoSaveTempRoom)
            (void)autoSaveParseFolder(path, temp);
    }
    if (path.type() == PT_EMPTY) {
        TavoInternalServices *internal =
                s_pServices ? s_pServices->tavoInternalServices() : nullptr;
        (void)autoSaveParseFolder(path,
                                  internal ? internal->getWorkingProgramDirectory() : nullptr);
    }
    if (path.type() == PT_EMPTY)
        return false;

    // The name of the last autosave is used again while its parent is still the chosen folder, so
    // repeated autosaves replace one file. After a change of SAVEFILEPATH the match fails and a
    // new name is made.
    const KtString recorded = m_pDocument->GetAutoSaveFileName();
    if (!recorded.isEmpty()) {
        CKtUiPathname file, folder;
        if (file.Parse(recorded.kwszPtr()) == kPathOk) {
            file.GetParent(folder);
            if (folder.PathMatch(&path)) {
                path.AssignCopy(file);
                return true;
            }
        }
    }

    // The name comes from the document's file, then from its title, then from the fixed word. A
    // document without a file name but titled "Plan.dwg" gives "Plan_pvs" before the extension is
    // added.
    CStdStr<wchar_t> name;
    if (CKtUiPathname *documentName = m_pDocument->GetDocumentName())
        documentName->GetFilename(name);
    if (name.empty())
        name = autoSaveTitleName(m_pDocument->GetTitle());
    if (name.empty())
        name = L"Drawing";
    name += L"_pvs";
    (void)path.AppendComponent(name.c_str());
    (void)path.AddExtensionAlways(L"wd$");

    // Without a unique name the path is emptied, so that the caller is not left with a half-built
    // one.
    CKtUiPathname unique;
    if (!path.GetUniqueName(unique, true)) {
        (void)path.TrimComponent();
        path.Empty();
        return false;
    }
    path.AssignCopy(unique);
    // Recording the name is what lets the next autosave find this file again. If the full path
    // cannot be had, nothing is recorded, but this run still goes on with the path.
    CStdStr<wchar_t> full;
    if (path.GetFullPath(full))
        m_pDocument->SetAutoSaveFileName(KtString(full.c_str()));
    return true;
}

bool TavoAutoSaveFileHelper::beginSaveFile()
{
    m_dwgVersion = KtDb::kDwgAC1027;
    m_maintenance = 8;
    setDocSaveFormat();

    KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase);
    const bool hadInputFile = imp && imp->inputFiler() != nullptr;
    // The state is taken before tavoSaveFireBegin runs the reactors. If one of them marks an
    // unnamed drawing as named, the mark is removed below, because an autosave copy gives the
    // drawing no name of its own.
    const bool wasNamed = m_pDocument && m_pDocument->IsNamedDrawing();
    updateDbXrefPaths();

    if (tavoSaveFireBegin(m_pDatabase, m_fileName.kwszPtr()) != Tavo::eOk)
        return false;
    if (!wasNamed && m_pDocument && m_pDocument->IsNamedDrawing()
        && m_pDocument == autoSaveActiveDocument())
        m_pDocument->SetIsNamedDrawing(false);

    if (s_pServices && s_pServices->readyToDisplayMessages()) {
        const KtString notice = pvGetMorvaResourceString(1077);
        (void)ktutPrintf(notice.kwszPtr(), m_fileName.kwszPtr());
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        ITavoCoreUserIO *io = context ? context->coreUserIO() : nullptr;
        TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
        TavoUserInteraction *interaction =
                context ? ktedGetActiveUserInteraction(context) : nullptr;
        if (interaction)
            interaction->promptDefault(1);
        // The notice has broken into whatever was being typed, so the text is shown again behind
        // the new prompt. At most 511 characters are copied into a zeroed buffer of 512, which
        // keeps the terminator even for a longer line.
        if (buffer && interaction) {
            wchar_t line[kAutoSaveLineRoom] = {};
            std::wcsncpy(line, buffer->text, kAutoSaveLineRoom - 1);
            interaction->displayText(line, -1);
        }
    }

    KtString temp;
    bool written = false;
    DWORD error = 0;
    // The copy is written under a temporary name and takes the autosave name only by the rename in
    // postForSaveFile, so a write that fails halfway leaves the previous autosave file whole.
    if (tavoSaveTempBeside(m_fileName.kwszPtr(), temp, error)) {
        // Clearing errno first means that a nonzero value after a failed write stems from this
        // write. If it is still zero then, EIO stands in, so a failure has a nonzero code.
        errno = 0;
        written = saveCurrentDwg(temp.kwszPtr(), false, true, true, m_fileName.kwszPtr(),
                                 KtDb::kDwgAC1027, nullptr);
        error = written ? 0 : (errno ? DWORD(errno) : DWORD(EIO));
    }
    errno = int(error);
    return postForSaveFile(written, hadInputFile, temp.kwszPtr());
}

bool TavoAutoSaveFileHelper::postForSaveFile(bool written, bool hadInputFile,
                                             const wchar_t *tempName)
{
    // The rename is tried only after a good write. A failure of either takes the same way out, so
    // a begun save ends with either the complete or the abort notification.
    if (written && renameTempFileName(tempName, m_fileName.kwszPtr()))
        return processDocSaveEnd(hadInputFile);
    // The old autosave file is as it was; the drawing keeps its own file.
    tavoSaveReportFailure(GetLastError(), tempName);
    tavoSaveFireAbort(m_pDatabase);
    return false;
}

bool TavoAutoSaveFileHelper::processDocSaveEnd(bool)
{
    // The drawing stays bound to its own file: only the database's name moves to the copy, as
    // the save-complete reactors expect.
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->setFileName(m_fileName.kwszPtr());
    tavoSaveFireComplete(m_pDatabase, m_fileName.kwszPtr());
    return true;
}

void TavoAutoSaveFileHelper::setDocSaveFormat()
{
    // Only the format field goes back to the document's own; the version written is still 2013, as
    // beginSaveFile passes kDwgAC1027 to saveCurrentDwg itself.
    m_saveFormat = m_docFormat;
}

KtDb::KtDbDwgVersion TavoAutoSaveFileHelper::getDwgVerBySaveFmt()
{
    return KtDb::kDwgAC1027;
}

int TavoAutoSaveFileHelper::getFileFormatBySaveType()
{
    return 0;
}

bool tavoAutoSaveIfDue()
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data)
        return false;
    // A SAVETIME of zero or less turns autosave off, and so does the default of 0 passed here. An
    // unmodified drawing is not saved either.
    const short minutes = tavoSaveShortVar(L"SAVETIME", 0);
    if (minutes <= 0 || data->_dbmod == 0)
        return false;
    // The clock starts with the command loop; until then nothing is due.
    if (data->_prevAutoSaveTime == 0) {
        data->ResetPrevAutSaveTime();
        return false;
    }
    // Unsigned 32-bit subtraction stays right when the tick count wraps: from 0xFFFFF000 to 0x1000
    // gives 0x2000, which is 8192 ms. With SAVETIME 10 the save is due from 600000 ms on.
    const std::uint32_t elapsed = std::uint32_t(tavoTickCount()) - data->_prevAutoSaveTime;
    if (elapsed < std::uint32_t(minutes) * 60000u)
        return false;
    if (autoSaveActiveDocument()) {
        TavoAutoSaveFileHelper helper;
        (void)helper.doSaveFile();
    }
    // The clock restarts even if the save failed or there was no document, so the next try comes
    // after a full interval and not after the next command. True therefore means that an autosave
    // was due, not that it succeeded.
    data->ResetPrevAutSaveTime();
    return true;
}
