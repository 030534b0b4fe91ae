// SAVE: the active drawing saved under a name the user chooses. On the command line the typed
// extension decides between DWG and DXF; a DXF name asks the DXF options.
#include "KtApImpDocument.h"
#include "PvFileCmdLinInput.h"
#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoFileSelectContext.h"
#include "TavoFlatUtil.h"
#include "TavoInputMessages.h"
#include "TavoRtCodes.h"
#include "TavoSaveFileHelper.h"

#include <memory>

#include "CTavoDwgDoc.h"
#include "QPvMessageCenter.h"

namespace {

bool isDxfSaveFormat(int format)
{
    switch (format) {
    case KtAp::kR12Dxf:
    case KtAp::k2000Dxf:
    case KtAp::k2004Dxf:
    case KtAp::k2007Dxf:
    case KtAp::k2010Dxf:
    case KtAp::k2013Dxf:
        return true;
    default:
        return false;
    }
}

// Neither DXF nor the template format.
bool isDwgSaveFormat(int format)
{
    return !isDxfSaveFormat(format) && format != KtAp::k2013Template;
}

} // namespace

TavoSaveFileHelper::~TavoSaveFileHelper() = default;

bool TavoSaveFileHelper::doSaveFile()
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

bool TavoSaveFileHelper::selectSaveFileByCmdLin(int &result)
{
    const KtString defaultName = getDefFileNameBySaveFmt();
    wchar_t answer[kPvFileTypedNameBuffer] = {};
    int rc = RTNORM;
    std::unique_ptr<TavoAcquireInput> input(TavoAcquireInput::create());
    // TEXTEVAL comes back once the DXF options are asked too.
    PvFileTextEvalScope textEval(*input);
    for (;;) {
        promptWithDefaultValue(pvGetMorvaResourceString(1072).kwszPtr(), defaultName.kwszPtr());
        rc = input->getString(answer, kPvFileTypedNameBuffer);
        answer[kPvFileTypedNameBuffer - 1] = L'\0';
        // A name cut to the buffer would save another file: it is asked again.
        if (rc != RTNORM || !pvFileTypedNameTooLong(answer, true))
            break;
    }
    result = getSmplStaFrmRtSta(rc);
    KtString chosen(answer);
    if (rc == RTNONE || (rc == RTNORM && chosen.isEmpty())) {
        // Enter takes the offered name.
        result = -1;
        chosen = defaultName;
        m_defaultName = defaultName;
    }
    m_chosenName = chosen;

    if (result != -4 && result != -15) {
        CKtUiPathname typed;
        CStdStr<wchar_t> extension;
        if (typed.Parse(chosen.kwszPtr()) == 0)
            typed.GetExtension(extension);
        const KtString typedExtension(extension.c_str());
        if (typedExtension.compareNoCase(L"dxf") == 0 && !isDxfSaveFormat(m_saveFormat))
            m_saveFormat = KtAp::k2013Dxf;
        else if (typedExtension.compareNoCase(L"dwg") == 0 && !isDwgSaveFormat(m_saveFormat))
            m_saveFormat = KtAp::k2013Dwg;
        // The options may be cancelled: the name stays chosen and the save goes on with the
        // options chosen so far.
        if (isDxfSaveFormat(m_saveFormat))
            (void)selectDxfSaveFmtByCmdLin(m_saveFormat);
    }
    m_typedName = true;
    return true;
}

bool TavoSaveFileHelper::processDocSaveEnd(bool hadInputFile)
{
    if (!m_wasNamed)
        closeAndReopenDrawing(hadInputFile, true);
    else if (m_ownFile)
        closeAndReopenDrawing(hadInputFile, false);
    finishDocSaveEnd(true);
    // SAVE of a named drawing leaves the format it saves in as it was.
    if (m_wasNamed && m_pDocument) {
        if (KtApImpDocument *doc = KtApImpDocument::getImpl(m_pDocument->GetKtApDocument()))
            doc->setFormatForSave(m_docFormat);
    }
    fireSaveComplete();
    return true;
}

KtDb::KtDbDwgVersion TavoSaveFileHelper::getDwgVerBySaveFmt()
{
    return TavoSaveFileBaseHelper::getDwgVerBySaveFmt();
}

KtString TavoSaveFileHelper::getSelectFileName(const wchar_t *caption, const wchar_t *defaultName)
{
    return TavoSaveFileBaseHelper::getSelectFileName(caption, defaultName);
}

KtString TavoSaveFileBaseHelper::getSelectFileName(const wchar_t *caption,
                                                   const wchar_t *defaultName)
{
    m_typedName = false;
    m_formatAsked = false;
    for (;;) {
        // Every question starts over as a template save with nothing offered.
        m_ownFile = false;
        addAllSaveFmts();
        m_defaultName.setEmpty();
        m_saveFormat = KtAp::k2013Template;
        int result = -1;
        if (!doSelectSaveFile(result, caption, defaultName))
            break;
        if (result == -1 && !(m_pDocument && m_pDocument->IsNamedDrawing()))
            m_unnamedDefault = true;
        if (!processSaveFilePath(result))
            break;
        if (!isSaveFileNotEmpty())
            break;
        m_path.RemoveSpaces();
        CKtUiPathname *own = m_pDocument ? m_pDocument->GetDocumentName() : nullptr;
        m_ownFile =
                own && m_path.PathMatch(own) && m_pDocument->IsNamedDrawing() && !m_unnamedDefault;
        // A read-only drawing is not written over its own file: another name is asked.
        if (m_ownFile && m_pDocument->IsReadOnly()) {
            (void)AfxMessageBox(pvGetMorvaResourceString(1056).kwszPtr(), MB_OK | MB_ICONWARNING);
            continue;
        }
        if (!repalceExsitFile())
            break;
        if (m_ownFile)
            break;
        CHqUiPathname parent;
        m_path.GetParent(parent);
        CStdStr<wchar_t> folder;
        (void)parent.GetFullPath(folder);
        if (!folder.empty() && parent.Exists())
            break;
        (void)ktutPrintf(pvGetMorvaResourceString(1057).kwszPtr(), folder.c_str());
    }
    return m_chosenName;
}
