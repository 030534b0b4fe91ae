// Double-click editing: the editors of the entity kinds, their attachment to the entity
// classes and the editor reactor that starts and ends them.

#include "KtApDocImpManager.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbEntity.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbHatch.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImage.h"
#include "KtDbLayoutManager.h"
#include "KtDbMLeader.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbPolyline.h"
#include "KtDbTable.h"
#include "KtDbText.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewport.h"
#include "KtEditorImp.h"
#include "KtEditorReactorDoubleClick.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvSysvarStateAccessors.h"
#include "PvUser32.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"

#include <cwctype>

KTRX_DEFINE_CLASS(KtDbDoubleClickEdit, KtRxObject, L"AcDbDoubleClickEdit", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtEditorReactorDoubleClick g_DoubleClickReactor;

namespace {

// The virtual key of Alt; a key state of 0x100 or more counts as held.
constexpr int kDoubleClickAltKey = 18;
constexpr unsigned short kDoubleClickKeyHeld = 0x100;
// The application name of the hyperlink extended data.
constexpr const wchar_t *kDoubleClickUrlApp = L"PE_URL";

// The extension's class: the cached descriptor, else the class dictionary's entry.
KtRxClass *doubleClickEditClass()
{
    if (KtRxClass *cls = KtDbDoubleClickEdit::desc())
        return cls;
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDictionary *classes =
            registry ? KtRxDictionary::cast(registry->at(L"ClassDictionary")) : nullptr;
    return classes ? KtRxClass::cast(classes->at(L"AcDbDoubleClickEdit")) : nullptr;
}

// Types macro into the current document: locks it for write, sends, unlocks. Once the
// document is locked, *locked (when given) is set before the macro goes.
void doubleClickSendMacro(const wchar_t *macro, bool *locked = nullptr)
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    KtApDocument *doc = manager ? manager->curDocument() : nullptr;
    if (!doc)
        return;
    if (manager->lockDocument(doc, KtAp::kDocLockWrite, nullptr, nullptr, true) != Tavo::eOk)
        return;
    if (locked)
        *locked = true;
    (void)manager->sendStringToExecute(doc, macro, true, false, false);
    (void)manager->unlockDocument(doc);
}

// One row of the attachment table: the entity class and a maker of its editor.
struct DoubleClickAttachment
{
    KtRxClass *(*entityClass)();
    KtDbDoubleClickEdit *(*make)();
};

template <class T> KtDbDoubleClickEdit *doubleClickMake()
{
    return new T;
}

const DoubleClickAttachment kDoubleClickAttachments[] = {
        {&KtDbEntity::desc, &doubleClickMake<KtDbDoubleClickEditImpEntity>},
        {&KtDbMText::desc, &doubleClickMake<KtDbDoubleClickEditImpMText>},
        {&KtDbText::desc, &doubleClickMake<KtDbDoubleClickEditImpText>},
        {&KtDbPolyline::desc, &doubleClickMake<KtDbDoubleClickEditImpPline>},
        {&KtDb2dPolyline::desc, &doubleClickMake<KtDbDoubleClickEditImpPline>},
        {&KtDb3dPolyline::desc, &doubleClickMake<KtDbDoubleClickEditImpPline>},
        {&KtDbTable::desc, &doubleClickMake<KtDbDoubleClickEditImpTable>},
        {&KtDbMLeader::desc, &doubleClickMake<KtDbDoubleClickEditImpMLeader>},
        {&KtDbViewport::desc, &doubleClickMake<KtDbDoubleClickEditImpViewport>},
        {&KtDbMline::desc, &doubleClickMake<KtDbDoubleClickEditImpMLine>},
        {&KtDbImage::desc, &doubleClickMake<KtDbDoubleClickEditImpImage>},
        {&KtDbBlockReference::desc, &doubleClickMake<KtDbDoubleClickEditImpBlockRef>},
        {&KtDbHatch::desc, &doubleClickMake<KtDbDoubleClickEditImpHatch>},
        {&KtDbFcf::desc, &doubleClickMake<KtDbDoubleClickEditImpFcf>},
};

constexpr std::size_t kDoubleClickRows =
        sizeof(kDoubleClickAttachments) / sizeof(kDoubleClickAttachments[0]);
// The editors made by addXForDoubleClickEdit, row by row; the classes hold them until delX.
KtDbDoubleClickEdit *g_doubleClickEditors[kDoubleClickRows] = {};
bool g_doubleClickAttached = false;

// The editor attached to object's class, or null.
KtDbDoubleClickEdit *doubleClickEditorOf(const KtRxObject *object)
{
    KtRxClass *key = doubleClickEditClass();
    if (!object || !key)
        return nullptr;
    return KtDbDoubleClickEdit::cast(object->queryX(key));
}

bool doubleClickCommandKeepsEditing(const wchar_t *name)
{
    static const wchar_t *const kKept[] = {L"New", L"Open", L"QSelect", L"Properties"};
    if (!name)
        return false;
    for (const wchar_t *kept : kKept) {
        const wchar_t *a = name;
        const wchar_t *b = kept;
        while (*a && *b && std::towlower(wint_t(*a)) == std::towlower(wint_t(*b))) {
            ++a;
            ++b;
        }
        if (*a == L'\0' && *b == L'\0')
            return true;
    }
    return false;
}

// The address of the first string group of a hyperlink's extended data, or null.
const wchar_t *doubleClickUrlOf(const resbuf *data)
{
    for (const resbuf *rb = data; rb; rb = rb->rbnext) {
        if (rb->restype == 1000)
            return rb->resval.rstring;
    }
    return nullptr;
}

} // namespace

KtDbDoubleClickEdit::~KtDbDoubleClickEdit() = default;

bool tavoIsOpenableHyperlinkAddress(const wchar_t *address, std::size_t maxLength)
{
    if (!address)
        return false;
    std::size_t length = 0;
    while (address[length] != L'\0') {
        if (length >= maxLength)
            return false;
        const wchar_t c = address[length];
        if (c < 0x20 || c == 0x7f)
            return false;
        ++length;
    }
    static const wchar_t *const kSchemes[] = {L"http://", L"https://", L"file:"};
    for (const wchar_t *scheme : kSchemes) {
        std::size_t i = 0;
        while (scheme[i] != L'\0' && i < length
               && std::towlower(wint_t(address[i])) == wint_t(scheme[i]))
            ++i;
        // Something must follow the scheme.
        if (scheme[i] == L'\0' && i < length)
            return true;
    }
    return false;
}

// The editors.

void KtDbDoubleClickEditImpEntity::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"'_.properties ");
}

void KtDbDoubleClickEditImpEntity::finishEdit() {}

void KtDbDoubleClickEditImpMText::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.mtedit ");
}

void KtDbDoubleClickEditImpMText::finishEdit() {}

void KtDbDoubleClickEditImpText::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.ddedit ");
}

void KtDbDoubleClickEditImpText::finishEdit() {}

void KtDbDoubleClickEditImpPline::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.pedit ");
}

void KtDbDoubleClickEditImpPline::finishEdit() {}

void KtDbDoubleClickEditImpTable::startEdit(KtDbEntity *entity, KtGePoint3d)
{
    const KtDbTable *table = KtDbTable::cast(entity);
    if (!table)
        return;
    doubleClickSendMacro(table->hasSubSelection() ? L"_.tabledit \n" : L"'_.properties ");
}

void KtDbDoubleClickEditImpTable::finishEdit() {}

void KtDbDoubleClickEditImpMLeader::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.ddedit ");
}

void KtDbDoubleClickEditImpMLeader::finishEdit() {}

void KtDbDoubleClickEditImpViewport::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.vpmax ");
}

void KtDbDoubleClickEditImpViewport::finishEdit() {}

void KtDbDoubleClickEditImpMLine::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.mledit ");
}

void KtDbDoubleClickEditImpMLine::finishEdit() {}

void KtDbDoubleClickEditImpImage::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.imageadjust ");
}

void KtDbDoubleClickEditImpImage::finishEdit() {}

void KtDbDoubleClickEditImpBlockRef::startEdit(KtDbEntity *, KtGePoint3d) {}

void KtDbDoubleClickEditImpBlockRef::finishEdit() {}

void KtDbDoubleClickEditImpHatch::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.hatchedit ");
}

void KtDbDoubleClickEditImpHatch::finishEdit() {}

void KtDbDoubleClickEditImpFcf::startEdit(KtDbEntity *, KtGePoint3d)
{
    doubleClickSendMacro(L"_.ddedit ");
}

void KtDbDoubleClickEditImpFcf::finishEdit() {}

// Attaching the editors.

void addXForDoubleClickEdit()
{
    KtRxClass *key = doubleClickEditClass();
    if (!key || g_doubleClickAttached)
        return;
    for (std::size_t i = 0; i < kDoubleClickRows; ++i) {
        KtRxClass *cls = kDoubleClickAttachments[i].entityClass();
        if (!cls)
            continue; // a class not registered in this run has nothing to edit
        g_doubleClickEditors[i] = kDoubleClickAttachments[i].make();
        // What addX gives back is the editor the class inherited, owned by its parent.
        (void)cls->addX(key, g_doubleClickEditors[i]);
    }
    g_doubleClickAttached = true;
}

void delXForDoubleClickEdit()
{
    KtRxClass *key = doubleClickEditClass();
    for (std::size_t i = 0; i < kDoubleClickRows; ++i) {
        KtDbDoubleClickEdit *editor = g_doubleClickEditors[i];
        if (!editor)
            continue;
        KtRxClass *cls = kDoubleClickAttachments[i].entityClass();
        if (cls && key)
            (void)cls->delX(key);
        delete editor;
        g_doubleClickEditors[i] = nullptr;
    }
    g_doubleClickAttached = false;
}

bool initDoubleClickReactor()
{
    return false;
}

bool uninitDoubleClickReactor()
{
    delXForDoubleClickEdit();
    if (g_DoubleClickReactor.isRemovable()) {
        KtRxDictionary *registry = ktrxSysRegistry();
        KtEditor *editor = registry ? KtEditor::cast(registry->at(L"KtEditor")) : nullptr;
        if (editor)
            editor->removeReactor(&g_DoubleClickReactor);
    }
    return true;
}

// The reactor.

KtEditorReactorDoubleClick::KtEditorReactorDoubleClick() = default;

KtEditorReactorDoubleClick::~KtEditorReactorDoubleClick() = default;

void KtEditorReactorDoubleClick::commandWillStart(const wchar_t *cmdName)
{
    if (doubleClickCommandKeepsEditing(cmdName))
        return;
    EndDoubleClickEditor();
}

void KtEditorReactorDoubleClick::lispWillStart(const wchar_t *)
{
    EndDoubleClickEditor();
}

void KtEditorReactorDoubleClick::pickfirstModified()
{
    EndDoubleClickEditor();
}

void KtEditorReactorDoubleClick::BeginDoubleClickEditor() {}

void KtEditorReactorDoubleClick::EndDoubleClickEditor()
{
    if (!m_editedEntity.isValid()) {
        m_editedEntity.setNull();
        return;
    }
    if (m_hyperlinkPending) {
        m_hyperlinkPending = false;
        return;
    }
    KtDbEntity *entity = nullptr;
    if (ktdbOpenKtDbEntity(entity, m_editedEntity, KtDb::kForRead) == Tavo::eOk && entity) {
        if (KtDbDoubleClickEdit *editor = doubleClickEditorOf(entity))
            editor->finishEdit();
        m_editedEntity.setNull();
        (void)entity->close();
        return;
    }
    m_editedEntity.setNull();
}

void KtEditorReactorDoubleClick::beginDoubleClick(const KtGePoint3d &clickPoint)
{
    short active = 0;
    (void)ktGetCMDACTIVE(RTSHORT, nullptr, &active);
    if (active != 0)
        return;
    m_editedEntity.setNull();
    const double wcs[3] = {clickPoint.x, clickPoint.y, clickPoint.z};
    double ucs[3] = {clickPoint.x, clickPoint.y, clickPoint.z};
    (void)ktdbWcs2Ucs(wcs, ucs, false);
    const KtGePoint3d ucsPoint(ucs[0], ucs[1], ucs[2]);
    TavoSelectSet picked;
    (void)tavoPickSelect(ucs, &picked);

    if (picked.length() == 1) {
        KtDbObjectId id;
        if (!picked.getAt(0, id))
            return;
        m_editedEntity = id;
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
            return;
        // The key state is a short whose sign bit says "down": read it unsigned.
        const unsigned short alt = static_cast<unsigned short>(GetKeyState(kDoubleClickAltKey));
        resbuf *url = entity->xData(kDoubleClickUrlApp);
        if (alt >= kDoubleClickKeyHeld && url) {
            // Only addresses of the web and of files go to the hyperlink command, which asks
            // the user before it opens one.
            if (tavoIsOpenableHyperlinkAddress(doubleClickUrlOf(url)))
                doubleClickSendMacro(L"_.hyperlink ", &m_hyperlinkPending);
        } else if (KtDbDoubleClickEdit *editor = doubleClickEditorOf(entity)) {
            editor->startEdit(entity, ucsPoint);
        }
        if (url)
            (void)ktutRelRb(url);
        (void)entity->close();
        return;
    }

    if (picked.length() == 2) {
        KtDbObjectId clip;
        if (!picked.getAt(0, clip))
            return;
        KtDbLayoutManager *layouts = s_pServices ? s_pServices->layoutManager() : nullptr;
        if (!layouts)
            return;
        const KtDbObjectId viewportId = layouts->getNonRectVPIdFromClipId(clip);
        if (!viewportId.isValid())
            return;
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, viewportId, KtDb::kForRead) != Tavo::eOk || !entity)
            return;
        if (KtDbViewport *viewport = KtDbViewport::cast(entity)) {
            if (KtDbDoubleClickEdit *editor = doubleClickEditorOf(viewport))
                editor->startEdit(viewport, ucsPoint);
            m_editedEntity = clip;
        }
        (void)entity->close();
    }
}
