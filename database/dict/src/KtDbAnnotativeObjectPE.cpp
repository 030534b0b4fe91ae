// The annotative-object extension and the "AcadAnnotative" data that marks annotative objects.

#include "KtDbAnnotativeObjectPE.h"

#include "KtDbAnnotationScale.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbFcf.h"
#include "KtDbFilesUtil.h"
#include "KtDbHatch.h"
#include "KtDbImpObject.h"
#include "KtDbLeader.h"
#include "KtDbMLeader.h"
#include "KtDbMText.h"
#include "KtDbObject.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <memory>

namespace {

constexpr const wchar_t *kAnnoApp = L"AcadAnnotative";
constexpr const wchar_t *kAnnoScales = L"ACDB_ANNOTATIONSCALES";
constexpr const wchar_t *kAnnoBlockName = L"AnnotativeData";
constexpr int kAnnoVersion = 1;

bool annoIsText(const resbuf *rb, int code, const wchar_t *text)
{
    return rb && rb->restype == code && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, text) == 0;
}

bool annoIsShort(const resbuf *rb)
{
    return rb && rb->restype == 1070;
}

// Replaces what follows tail by item (null when it cannot be made); the items that followed
// are released. The new tail, or null.
resbuf *annoRelink(resbuf *tail, resbuf *item)
{
    (void)ktutRelRb(tail->rbnext);
    tail->rbnext = item;
    return item;
}

resbuf *annoTextItem(int code, const wchar_t *text)
{
    return ktutBuildList(code, text, RB_NONE);
}

resbuf *annoShortItem(int value)
{
    return ktutBuildList(1070, value, RB_NONE);
}

// The "AcadAnnotative" chain of object, rebuilt up to its annotative flag, which is set to
// flag; item 5 of a chain that lacks one becomes missingFlag. The tail is the flag item, null
// when memory ran out (the chain is then released and null answered).
resbuf *annoRepairHead(const KtDbObject *object, int missingFlag, int flag, resbuf *&tail)
{
    resbuf *chain = object->xData(kAnnoApp);
    if (!chain)
        chain = annoTextItem(1001, kAnnoApp);
    if (!chain)
        return nullptr;
    tail = chain;
    if (!annoIsText(tail->rbnext, 1000, kAnnoBlockName))
        tail = annoRelink(tail, annoTextItem(1000, kAnnoBlockName));
    else
        tail = tail->rbnext;
    if (tail && !annoIsText(tail->rbnext, 1002, L"{"))
        tail = annoRelink(tail, annoTextItem(1002, L"{"));
    else if (tail)
        tail = tail->rbnext;
    if (tail && !(annoIsShort(tail->rbnext) && tail->rbnext->resval.rint == kAnnoVersion))
        tail = annoRelink(tail, annoShortItem(kAnnoVersion));
    else if (tail)
        tail = tail->rbnext;
    if (tail && annoIsShort(tail->rbnext)) {
        tail = tail->rbnext;
        tail->resval.rint = static_cast<short>(flag);
    } else if (tail) {
        tail = annoRelink(tail, annoShortItem(missingFlag));
    }
    if (!tail) {
        (void)ktutRelRb(chain);
        return nullptr;
    }
    return chain;
}

// Makes the item after tail the closing brace unless it is one.
void annoClose(resbuf *tail)
{
    if (!annoIsText(tail->rbnext, 1002, L"}"))
        (void)annoRelink(tail, annoTextItem(1002, L"}"));
}

struct AnnoAttachment
{
    KtRxClass *(*entityClass)();
    KtDbAnnotativeObjectPEImp *extension;
};

AnnoAttachment s_annoAttachments[] = {
        {&KtDbHatch::desc, nullptr},     {&KtDbText::desc, nullptr},
        {&KtDbMText::desc, nullptr},     {&KtDbDimension::desc, nullptr},
        {&KtDbFcf::desc, nullptr},       {&KtDbLeader::desc, nullptr},
        {&KtDbMLeader::desc, nullptr},   {&KtDbBlockReference::desc, nullptr},
        {&KtDbAttribute::desc, nullptr},
};

} // namespace

KTRX_DEFINE_CLASS(KtDbAnnotativeObjectPE, KtRxObject, L"AcDbAnnotativeObjectPE", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)

bool KtDbAnnotativeObjectPE::forceAnnoAllVisible(KtDbObject *) const
{
    return false;
}

Tavo::ErrorStatus KtDbAnnotativeObjectPE::setForceAnnoAllVisible(KtDbObject *, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbAnnotativeObjectPE::resetScaleDependentProperties(KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

void ktdbSetAnnoXData(KtDbObject *object, bool annotative)
{
    if (!object)
        return;
    const int flag = annotative ? 1 : 0;
    resbuf *tail = nullptr;
    resbuf *chain = annoRepairHead(object, flag, flag, tail);
    if (!chain)
        return;
    // A force-visible item stays; the brace closes after it.
    if (annoIsShort(tail->rbnext))
        tail = tail->rbnext;
    annoClose(tail);
    (void)addRecToRegAppTable(kAnnoApp, object->database());
    (void)object->setXData(chain);
    (void)ktutRelRb(chain);
}

KtDbAnnotativeObjectPEImp::~KtDbAnnotativeObjectPEImp() = default;

bool KtDbAnnotativeObjectPEImp::annotative(KtDbObject *object) const
{
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    return imp && imp->isAnnotative();
}

Tavo::ErrorStatus KtDbAnnotativeObjectPEImp::setFromStyle(KtDbObject *, bool &changed)
{
    changed = false;
    return Tavo::eNotImplementedYet;
}

bool KtDbAnnotativeObjectPEImp::forceAnnoAllVisible(KtDbObject *object) const
{
    resbuf *chain = object ? object->xData(kAnnoApp) : nullptr;
    if (!chain)
        return false;
    const resbuf *sixth = chain;
    for (int i = 0; sixth && i < 5; ++i)
        sixth = sixth->rbnext;
    const bool force = annoIsShort(sixth) && sixth->resval.rint == 1;
    (void)ktutRelRb(chain);
    return force;
}

Tavo::ErrorStatus KtDbAnnotativeObjectPEImp::setForceAnnoAllVisible(KtDbObject *object,
                                                                    bool force) const
{
    if (!object)
        return Tavo::eNullObjectPointer;
    resbuf *tail = nullptr;
    // The annotative flag keeps its value; a chain without one is taken as annotative.
    resbuf *chain = object->xData(kAnnoApp);
    int flag = 1;
    {
        const resbuf *fifth = chain;
        for (int i = 0; fifth && i < 4; ++i)
            fifth = fifth->rbnext;
        if (annoIsShort(fifth))
            flag = fifth->resval.rint;
    }
    (void)ktutRelRb(chain);
    chain = annoRepairHead(object, 1, flag, tail);
    if (!chain)
        return Tavo::eOutOfMemory;
    if (annoIsShort(tail->rbnext)) {
        tail = tail->rbnext;
        tail->resval.rint = static_cast<short>(force ? 1 : 0);
    } else {
        tail = annoRelink(tail, annoShortItem(force ? 1 : 0));
    }
    if (tail) {
        annoClose(tail);
        (void)object->setXData(chain);
    }
    (void)ktutRelRb(chain);
    return tail ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus KtDbAnnotativeObjectPEImp::resetScaleDependentProperties(KtDbObject *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbAnnotativeObjectPEImp::setAnnotative(KtDbObject *object, bool annotative)
{
    if (!object || KtDbBlockReference::cast(object))
        return Tavo::eOk;
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    KtDbObjectContextDataManager *manager = imp ? imp->contextDataManager() : nullptr;
    if (!manager)
        return Tavo::eOk;
    const KtString collection(kAnnoScales);
    KtDbContextDataSubManager *scales = manager->getSubManager(collection);
    if (!scales) {
        scales = new KtDbContextDataSubManager(collection);
        if (manager->addSubManager(scales) != Tavo::eOk) {
            delete scales;
            scales = manager->getSubManager(collection);
        }
    }
    ktdbSetAnnoXData(object, annotative);
    if (!scales)
        return Tavo::eOk;
    if (!annotative) {
        scales->removeAllContextData(true);
        return Tavo::eOk;
    }
    if (scales->getDataCount() > 0)
        return Tavo::eOk;
    KtDbDatabase *db = object->database();
    if (!db)
        return Tavo::eNoDatabase;
    if (KtDbObjectContextPE *pe = KtDbObjectContextPE::getObjectContextPE(object)) {
        // A record keeps the context it is given, so the current scale is passed as the
        // collection's own context of that name when it holds one.
        std::unique_ptr<KtDbAnnotationScale> current(db->cannoscale());
        if (current) {
            KtDbObjectContext *context = current.get();
            KtDbObjectContextManager *contexts = db->objectContextManager();
            KtDbObjectContextCollection *held =
                    contexts ? contexts->contextCollection(collection) : nullptr;
            KtString name;
            (void)current->getName(name);
            if (KtDbObjectContext *own = held ? held->getContext(name) : nullptr)
                context = own;
            (void)pe->addContext(object, *context);
            // A record made for the copy itself points at it: the copy then stays.
            if (context == current.get() && scales->getDataCount() > 0)
                (void)current.release();
        }
    }
    return Tavo::eOk;
}

KtDbAnnotativeMLeaderPEImp::~KtDbAnnotativeMLeaderPEImp() = default;

bool KtDbAnnotativeMLeaderPEImp::annotative(KtDbObject *object) const
{
    const KtDbMLeader *leader = KtDbMLeader::cast(object);
    return leader && leader->enableAnnotationScale();
}

Tavo::ErrorStatus KtDbAnnotativeMLeaderPEImp::setAnnotative(KtDbObject *object, bool annotative)
{
    if (KtDbMLeader *leader = KtDbMLeader::cast(object))
        (void)leader->setEnableAnnotationScale(annotative);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotativeMLeaderPEImp::setFromStyle(KtDbObject *, bool &changed)
{
    changed = false;
    return Tavo::eNotImplementedYet;
}

void KtDbAnnotativeObjectPEImp::addExtensions()
{
    KtRxClass *key = KtDbAnnotativeObjectPE::desc();
    if (!key)
        return;
    for (AnnoAttachment &attachment : s_annoAttachments) {
        KtRxClass *cls = attachment.entityClass();
        if (attachment.extension || !cls)
            continue;
        attachment.extension = new KtDbAnnotativeObjectPEImp;
        cls->addX(key, attachment.extension);
    }
}

void KtDbAnnotativeObjectPEImp::removeExtensions()
{
    KtRxClass *key = KtDbAnnotativeObjectPE::desc();
    for (AnnoAttachment &attachment : s_annoAttachments) {
        if (!attachment.extension)
            continue;
        if (KtRxClass *cls = attachment.entityClass(); cls && key)
            (void)cls->delX(key);
        delete attachment.extension;
        attachment.extension = nullptr;
    }
}
