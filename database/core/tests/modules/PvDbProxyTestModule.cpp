// A plug-in whose one class lives only while the module is loaded: an object that files the
// number 1234 after its common fields and refuses any other.
#include "KtDbDwgFiler.h"
#include "KtDbObject.h"
#include "KtRxClass.h"
#include "KtRxDLinkerFunctions.h"
#include "KtRxDictionary.h"
#include "KtRxEntryPoint.h"
#include "KtRxModuleGlobal.h"

class PvDbModuleThing : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvDbModuleThing)
public:
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
        int value = 0;
        if (es == Tavo::eOk)
            es = filer->readInt32(&value);
        if (es == Tavo::eOk && value != 1234)
            es = Tavo::eInvalidInput;
        return es;
    }

    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
        return es == Tavo::eOk ? filer->writeInt32(1234) : es;
    }
};

static KtRxObject *makePvDbModuleThing()
{
    return new PvDbModuleThing;
}

KTRX_DEFINE_CLASS(PvDbModuleThing, KtDbObject, L"PvDbModuleThing", L"AcDbObject", 31, 8, 0,
                  makePvDbModuleThing, L"PV_DB_MODULE_THING", L"PvDbProxyTestModule")

static KtRx::AppRetCode handle(KtRx::AppMsgCode message, void *appId)
{
    if (message == KtRx::kInitAppMsg) {
        PvDbModuleThing::rxInit();
        ktrxBuildClassHierarchy();
        (void)ktrxRegisterAppMDIAware(appId);
    } else if (message == KtRx::kUnloadAppMsg) {
        // The class leaves the runtime classes; its descriptor stays until the linker is done.
        KtRxClass *cls = PvDbModuleThing::desc();
        if (auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary")))
            (void)classes->remove(cls->name());
        deleteKtRxClass(cls);
    }
    return KtRx::kRetOK;
}

KTRX_DEFINE_ENTRY_POINT(handle)
