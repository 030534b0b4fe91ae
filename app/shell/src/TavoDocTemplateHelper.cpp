// The bracket around every open of a drawing and the four ways of producing its database.
#include "TavoDocTemplateHelper.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbLock.h"
#include "KtEditorImp.h"
#include "TavoDbCreator.h"
#include "TavoDocContext.h"
#include "TavoOpenDocFile.h"
#include "TavoOpenFileCtx.h"
#include "TavoOpenFileHelper.h"
#include "TavoRuntimeContext.h"
#include "TavoScriptInput.h"

#include <string>

#include "CTavoDwgDoc.h"
#include "DrawingDoc.h"
#include "DrawingViewPrivate.h"
#include "MultiDocTemplate.h"

bool g_bFirstOpenDoc = true;

bool TavoDocTemplateHelperBase::m_sbBusy = false;

namespace {

// Results of the open-file object above this produced a drawing.
constexpr int kLastFailedInitMode = 7;
// The end-of-open wake-up record for the document's fiber.
constexpr int kWakeUpRecord = 0x8000;
constexpr int kWakeUpEndOfOpen = 2;

void scriptAction(CTavoDwgDoc *doc, int action)
{
    TavoDocContext *context = doc ? doc->GetTavoDocContext() : nullptr;
    if (TavoScriptInput *script = context ? tavoGetScriptInput(context) : nullptr)
        (void)script->doAction(action);
}

KtApDocument *publicDocument(CTavoDwgDoc *doc)
{
    return doc ? doc->GetKtApDocument() : nullptr;
}

void notifyCanceled(CTavoDwgDoc *doc)
{
    if (KtApDocImpManager *manager = getKtApDocImpManager())
        manager->notifyDocumentCreateCanceled(publicDocument(doc));
}

} // namespace

bool separateCmdLineFileNames(const wchar_t *text, CStdStr<wchar_t> &first, CStringArray &others)
{
    first = L"";
    others.RemoveAll();
    if (!text || !*text)
        return false;
    std::wstring rest(text);
    if (rest.find(L'|') == std::wstring::npos) {
        first = rest.c_str();
        return true;
    }
    for (std::size_t bar = rest.find(L'|'); bar != std::wstring::npos; bar = rest.find(L'|')) {
        if (bar > 0)
            (void)others.Add(rest.substr(0, bar).c_str());
        rest.erase(0, bar + 1);
    }
    if (!rest.empty())
        (void)others.Add(rest.c_str());
    if (others.IsEmpty())
        return false;
    first = others[0];
    others.RemoveAt(0);
    return true;
}

void ktdbPostOpenLoadVariesAPI(bool)
{
    ITavoAppInterface *app = GetTavoAppInterface();
    KtApDocImpManager *manager = getKtApDocImpManager();
    KtApDocument *active = publicDocument(app ? app->ActiveTavoDocument() : nullptr);
    if (!manager || !active)
        return;
    manager->notifyDocumentCreated(active);
    manager->notifyDocumentToBeActivated(active);
    manager->notifyDocumentActivated(active);
}

TavoDocTemplateHelperBase::~TavoDocTemplateHelperBase() = default;

TavoDocTemplateHelperBase::OpenDocCtrl *
TavoDocTemplateHelperBase::InitODC(OpenDocCtrl *record, PVUI::MultiDocTemplate *docTemplate,
                                   const wchar_t *fileName, const wchar_t *templateName, bool flag1,
                                   bool flag2, bool flag3, bool flag4, bool flag5, bool flag6)
{
    if (!record)
        return nullptr;
    ITavoAppInterface *app = GetTavoAppInterface();
    *record = OpenDocCtrl();
    record->docTemplate = docTemplate;
    record->previousDocument = app ? app->ActiveTavoDocument() : nullptr;
    record->fileName = fileName;
    record->templateName = templateName;
    record->flag1 = flag1;
    record->flag2 = flag2;
    record->flag3 = flag3;
    record->flag4 = flag4;
    record->flag5 = flag5;
    record->flag6 = flag6;
    return record;
}

void TavoDocTemplateHelperBase::runOpen(OpenDocCtrl &record, CTavoDwgDoc *doc, bool locked)
{
    CTavoDwgDoc *reference = doc;
    (void)DoOpenDrawing(&record, reference, locked);
    EndOpenDrawing(reference, locked);
}

CTavoDwgDoc *TavoDocTemplateHelperBase::OpenTavoDocument(PVUI::MultiDocTemplate *docTemplate,
                                                         const wchar_t *fileName,
                                                         const wchar_t *templateName, bool flag1,
                                                         bool flag2, bool flag3, bool flag4,
                                                         bool flag5, bool flag6)
{
    OpenDocCtrl record;
    (void)InitODC(&record, docTemplate, fileName, templateName, flag1, flag2, flag3, flag4, flag5,
                  flag6);
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!manager || !docTemplate)
        return nullptr;
    if (!manager->isApplicationContext()) {
        (void)manager->executeInApplicationContext(&OpenTavoDocumentCallback, &record);
        return record.result;
    }
    CTavoDwgDoc *doc = docTemplate->createDocument();
    bool locked = false;
    CTavoDwgDoc *begun = doc ? BeginOpenDrawing(locked, doc) : nullptr;
    if (!begun) {
        g_bFirstOpenDoc = false;
        // Nothing will fill the document: it goes with its window.
        docTemplate->closeDocument(doc);
        return nullptr;
    }
    runOpen(record, begun, locked);
    return record.result;
}

void TavoDocTemplateHelperBase::OpenTavoDocumentCallback(void *data)
{
    auto *record = static_cast<OpenDocCtrl *>(data);
    if (!record || !record->docTemplate)
        return;
    CTavoDwgDoc *doc = record->docTemplate->createDocument();
    TavoDocTemplateHelperOpenExistName helper;
    bool locked = false;
    CTavoDwgDoc *begun = doc ? helper.BeginOpenDrawing(locked, doc) : nullptr;
    if (begun) {
        helper.runOpen(*record, begun, locked);
    } else {
        // A refused open must not end the open that is running.
        record->docTemplate->closeDocument(doc);
    }
    KtApDocImpManager *manager = getKtApDocImpManager();
    CTavoDwgDoc *previous = record->previousDocument;
    if (!record->flag3 && previous && manager && PVUI::DrawingDoc::isLive(previous))
        (void)manager->activateDocument(previous->GetKtApDocument(), false);
}

CTavoDwgDoc *TavoDocTemplateHelperBase::BeginOpenDrawing(bool &locked, CTavoDwgDoc *doc)
{
    locked = false;
    if (m_sbBusy)
        return nullptr;
    m_sbBusy = true;
    // A document without its context (no input object) cannot take a drawing.
    if (!doc || !doc->GetTavoDocContext() || !doc->GetKtApDocument()) {
        m_sbBusy = false;
        return nullptr;
    }
    (void)ktdbSetCurrentDatabase(nullptr);
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (manager) {
        manager->notifyDocumentCreateStarted(doc->GetKtApDocument());
        locked = manager->lockCurDocument(L"PV_LOCKDOC_OPENDOC", KtAp::kDocLockWrite, true)
                 == Tavo::eOk;
    }
    if (TavoContextManager *contexts = GetTavoAppCtxManager())
        (void)contexts->lockDocContext();
    TavoScriptInput *script = tavoGetScriptInput(doc->GetTavoDocContext());
    if (script && script->appScriptWorking())
        (void)script->doAction(TavoScriptInput::kSpecStart);
    return doc;
}

CTavoDwgDoc *TavoDocTemplateHelperBase::DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool)
{
    if (!record || !doc)
        return nullptr;
    (void)TavoOpenDocFile::GetInstance();
    const KtString name = doc->GetDocumentNameStr();
    if (auto *drawing = dynamic_cast<PVUI::DrawingDoc *>(doc))
        (void)drawing->initializeDocument(name.kwszPtr());
    else
        (void)doc->initializeDocument();
    (void)KtApLayoutManagerImp::getInstance();
    if (record->docTemplate)
        record->docTemplate->InitialUpdateFrame(nullptr, doc);
    if (auto *view = dynamic_cast<PVUI::DrawingViewPrivate *>(doc->GetDwgView())) {
        if (view->initializeView() == Tavo::eOk) {
            record->result = doc;
            view->MakeActive();
        }
    }
    scriptAction(doc, TavoScriptInput::kBlock);
    if (TavoWin32RuntimeContext *runtime = doc->GetTavoDocContext()->tavoRuntimeContext()) {
        runtime->createDocRuntimeContext();
        runtime->switchBackFromAppContext();
    }
    return record->result;
}

void TavoDocTemplateHelperBase::EndOpenDrawing(CTavoDwgDoc *doc, bool locked)
{
    m_sbBusy = false;
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->setCanOperateDoc(true);
    TavoContextManager *contexts = GetTavoAppCtxManager();
    if (contexts && contexts->isDocLocked())
        (void)contexts->unlockDocContext();
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!doc) {
        // The lock of a document that was not filled is not kept either.
        if (locked && manager)
            (void)manager->unlockCurDocument();
        if (contexts)
            (void)contexts->switchDocContextTo(nullptr);
        return;
    }
    ktdbPostOpenLoadVariesAPI(false);
    if (manager) {
        manager->notifyDocumentBecameCurrent(doc->GetKtApDocument());
        if (locked)
            (void)manager->unlockCurDocument();
    }
    g_bFirstOpenDoc = false;
    TavoDocContext *context = doc->GetTavoDocContext();
    if (ITavoCoreUserIO *input = context ? context->coreUserIO() : nullptr) {
        TavoCoreUIO::InputEvent record;
        record.kind = kWakeUpRecord;
        record.x = kWakeUpEndOfOpen;
        (void)input->postEvent(&record);
        scriptAction(doc, TavoScriptInput::kUnblock);
    }
}

CTavoDwgDoc *TavoDocTemplateHelperOpenExistName::DoOpenDrawing(OpenDocCtrl *record,
                                                               CTavoDwgDoc *&doc, bool locked)
{
    if (!record || !doc)
        return nullptr;
    TavoOpenFileCtx context(doc, record->flag5, true);
    TavoOpenFileHelper helper(&context);
    if (helper.openDrawing(record->fileName, false, nullptr) <= kLastFailedInitMode) {
        notifyCanceled(doc);
        doc = nullptr;
        return nullptr;
    }
    return TavoDocTemplateHelperBase::DoOpenDrawing(record, doc, locked);
}

CTavoDwgDoc *TavoDocTemplateHelperAskForPath::DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc,
                                                            bool locked)
{
    if (!record || !doc)
        return nullptr;
    TavoOpenFileCtx context(doc, record->flag5, true);
    TavoOpenFileHelper helper(&context);
    if (helper.openDrawing(nullptr, false, nullptr) <= kLastFailedInitMode) {
        notifyCanceled(doc);
        doc = nullptr;
        return nullptr;
    }
    return TavoDocTemplateHelperBase::DoOpenDrawing(record, doc, locked);
}

CTavoDwgDoc *TavoDocTemplateHelperByTemplate::DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc,
                                                            bool locked)
{
    if (!record || !doc)
        return nullptr;
    int result = 0;
    {
        TavoOpenFileCtx context(doc, record->flag5, true);
        TavoOpenFileHelper helper(&context);
        result = helper.createDrawingByTemplate(record->templateName, false, false);
    }
    if (result <= kLastFailedInitMode) {
        notifyCanceled(doc);
        // The window goes with the document, so that no window is left without one.
        if (record->docTemplate)
            record->docTemplate->closeDocument(doc);
        else
            doc->OnCloseDocument();
        doc = nullptr;
        return nullptr;
    }
    return TavoDocTemplateHelperBase::DoOpenDrawing(record, doc, locked);
}

CTavoDwgDoc *TavoDocTemplateHelperFirstOpen::DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc,
                                                           bool locked)
{
    if (!record || !doc)
        return nullptr;
    TavoOpenFileCtx context(doc, false, true);
    TavoOpenFileHelper helper(&context);
    CStdStr<wchar_t> first;
    CStringArray others;
    int result = 0;
    // Only the first of several names is opened.
    if (separateCmdLineFileNames(record->fileName, first, others))
        result = helper.openDrawing(first.c_str(), true, nullptr);
    else if (record->templateName && *record->templateName)
        result = helper.createDrawingByTemplate(record->templateName, true, false);
    else
        result = helper.createNewDefaultDrawing();
    if (result == 0) {
        doc = nullptr;
        m_sbBusy = false;
        return nullptr;
    }
    if (result <= kLastFailedInitMode) {
        // A named drawing that could not be opened leaves no empty one in its place: the user
        // was told why, and its window goes with the document.
        if (!first.empty()) {
            notifyCanceled(doc);
            doc = nullptr;
            return nullptr;
        }
        (void)context.createDefaultDrawing();
    }
    return TavoDocTemplateHelperBase::DoOpenDrawing(record, doc, locked);
}
