// The drawing's raster variables: frame, quality and the unit of images without their own.

#include "KtDbRasterVariables.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbRasterImageDefImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

namespace {
KtRxObject *makeKtDbRasterVariables()
{
    return new KtDbRasterVariables;
}

constexpr const wchar_t *kRasterVariablesKey = L"ACAD_IMAGE_VARS";

KtDbImpRasterVariables *varsImpOf(const KtDbRasterVariables *vars)
{
    return static_cast<KtDbImpRasterVariables *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterVariables *>(vars)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRasterVariables, KtDbObject, L"AcDbRasterVariables", L"AcDbObject", 20, 0, 0,
                  makeKtDbRasterVariables, L"RASTERVARIABLES", L"ISM")

int ktdbRasterUnitOfInsunits(int insunits)
{
    // INSUNITS 1 to 10 are numbered otherwise than the resolution units; 11 to 20 agree.
    static const int kUnits[] = {0, 5, 6, 8, 1, 2, 3, 4, 9, 10, 7};
    if (insunits >= 1 && insunits <= 10)
        return kUnits[insunits];
    if (insunits >= 11 && insunits <= 20)
        return insunits;
    return 0;
}

KtDbRasterVariables::KtDbRasterVariables() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbImpRasterVariables(this));
}

KtDbRasterVariables::~KtDbRasterVariables() = default;

KtDbRasterVariables::FrameSettings KtDbRasterVariables::imageFrame() const
{
    return static_cast<FrameSettings>(varsImpOf(this)->m_imageFrame);
}

Tavo::ErrorStatus KtDbRasterVariables::setImageFrame(FrameSettings value)
{
    KtDbImpRasterVariables *imp = varsImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    imp->m_imageFrame = static_cast<std::int16_t>(value);
    return Tavo::eOk;
}

KtDbRasterVariables::ImageQuality KtDbRasterVariables::imageQuality() const
{
    return static_cast<ImageQuality>(varsImpOf(this)->m_imageQuality);
}

Tavo::ErrorStatus KtDbRasterVariables::setImageQuality(ImageQuality value)
{
    if (static_cast<int>(value) > 1)
        return Tavo::eInvalidInput;
    KtDbImpRasterVariables *imp = varsImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    imp->m_imageQuality = static_cast<std::int16_t>(value);
    return Tavo::eOk;
}

KtDbRasterImageDef::Units KtDbRasterVariables::userScale() const
{
    return static_cast<KtDbRasterImageDef::Units>(varsImpOf(this)->m_userScale);
}

Tavo::ErrorStatus KtDbRasterVariables::setUserScale(KtDbRasterImageDef::Units units)
{
    KtDbImpRasterVariables *imp = varsImpOf(this);
    const Tavo::ErrorStatus es = imp->assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    imp->m_userScale = static_cast<std::int16_t>(units);
    return Tavo::eOk;
}

KtDbRasterVariables *KtDbRasterVariables::create()
{
    return KtDbRasterVariables::cast(desc()->create());
}

KtDbRasterVariables *KtDbRasterVariables::openRasterVariables(KtDb::OpenMode mode, KtDbDatabase *db)
{
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return nullptr;
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk || !named)
        return nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus found = named->getAt(kRasterVariablesKey, object, mode);
    if (found != Tavo::eKeyNotFound) {
        (void)named->close();
        KtDbRasterVariables *vars =
                found == Tavo::eOk ? KtDbRasterVariables::cast(object) : nullptr;
        if (!vars && object)
            (void)object->close();
        return vars;
    }
    if (named->upgradeOpen() != Tavo::eOk) {
        (void)named->close();
        return nullptr;
    }
    KtDbRasterVariables *vars = create();
    if (!vars) {
        (void)named->close();
        return nullptr;
    }
    varsImpOf(vars)->m_userScale =
            static_cast<std::int16_t>(ktdbRasterUnitOfInsunits(static_cast<int>(db->insunits())));
    KtDbObjectId id;
    if (named->setAt(kRasterVariablesKey, vars, id) != Tavo::eOk) {
        delete vars;
        (void)named->close();
        return nullptr;
    }
    if (mode == KtDb::kForRead)
        (void)vars->downgradeOpen();
    (void)named->close();
    return vars;
}

KtDbImpRasterVariables::KtDbImpRasterVariables(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbImpRasterVariables::~KtDbImpRasterVariables() = default;

Tavo::ErrorStatus KtDbImpRasterVariables::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    (void)KtDbImpObject::dwgInFields(filer);
    int version = 0;
    (void)filer->readInt32(&version);
    m_classVersion = version;
    (void)filer->readInt16(&m_imageFrame);
    (void)filer->readInt16(&m_imageQuality);
    (void)filer->readInt16(&m_userScale);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpRasterVariables::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbImpObject::dwgOutFields(filer);
    (void)filer->writeInt32(m_classVersion);
    (void)filer->writeInt16(m_imageFrame);
    (void)filer->writeInt16(m_imageQuality);
    (void)filer->writeInt16(m_userScale);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpRasterVariables::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus base = KtDbImpObject::dxfInFields(filer);
    if (base != Tavo::eOk)
        return base;
    // The groups count with or without the subclass marker.
    (void)filer->atSubclassData(L"AcDbRasterVariables");
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 90:
            m_classVersion = rb.resval.rlong;
            break;
        case 70:
            m_imageFrame = rb.resval.rint;
            break;
        case 71:
            m_imageQuality = rb.resval.rint;
            break;
        case 72:
            m_userScale = rb.resval.rint;
            break;
        default:
            break;
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbImpRasterVariables::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus base = KtDbImpObject::dxfOutFields(filer);
    if (base != Tavo::eOk)
        return base;
    (void)filer->writeString(100, L"AcDbRasterVariables");
    (void)filer->writeInt32(90, m_classVersion);
    (void)filer->writeInt16(70, m_imageFrame);
    (void)filer->writeInt16(71, m_imageQuality);
    (void)filer->writeInt16(72, m_userScale);
    return filer->filerStatus();
}
