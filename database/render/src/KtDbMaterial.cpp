// The material object: its name and the filing of it.

#include "KtDbMaterial.h"

#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

// A colour record of method 0 (no colour of its own) and factor 1.
void materialWriteDefaultColor(KtDbDwgFiler *filer)
{
    (void)filer->writeUInt8(0);
    (void)filer->writeDouble(1.0);
}

// A map record of blend factor 1 with the identity mapper (projection, tiling and
// auto-transform 1; file filers write no V tiling), taking its data from source: 1 a file, here
// none named, 0 nothing.
void materialWriteDefaultMap(KtDbDwgFiler *filer, unsigned char source)
{
    (void)filer->writeDouble(1.0);
    for (int field = 0; field < 3; ++field)
        (void)filer->writeUInt8(1);
    for (int cell = 0; cell < 16; ++cell)
        (void)filer->writeDouble(cell % 5 == 0 ? 1.0 : 0.0);
    (void)filer->writeUInt8(source);
    if (source == 1)
        (void)filer->writeString(KtString());
}

} // namespace

KTRX_DEFINE_CLASS(KtDbMaterial, KtDbObject, L"AcDbMaterial", L"AcDbObject", 23, 14, 0, nullptr,
                  L"MATERIAL", L"VuzoduDED Classes")

const wchar_t *KtDbMaterial::name() const
{
    assertReadEnabled();
    return m_name.kwszPtr();
}

Tavo::ErrorStatus KtDbMaterial::setName(const wchar_t *name)
{
    if (!name)
        return Tavo::eInvalidInput;
    assertWriteEnabled();
    m_name = name;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterial::dwgInFields(KtDbDwgFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return filer->readString(m_name);
}

Tavo::ErrorStatus KtDbMaterial::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus named = filer->writeString(m_name);
    if (named != Tavo::eOk || filer->filerType() != 0)
        return named;
    // A file holds the whole record: the values this class keeps no copy of go as a new
    // material's (no description, colours and maps of their own, gloss 0.5, opaque, refraction
    // index 1, every channel on).
    (void)filer->writeString(KtString());
    materialWriteDefaultColor(filer); // ambient
    materialWriteDefaultColor(filer); // diffuse
    materialWriteDefaultMap(filer, 1);
    materialWriteDefaultColor(filer); // specular
    materialWriteDefaultMap(filer, 1);
    (void)filer->writeDouble(0.5);
    materialWriteDefaultMap(filer, 1); // reflection
    (void)filer->writeDouble(1.0);
    materialWriteDefaultMap(filer, 1); // opacity
    materialWriteDefaultMap(filer, 1); // bump
    (void)filer->writeDouble(1.0);
    materialWriteDefaultMap(filer, 0); // refraction
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion release{};
    if (filer->dwgVersion(version, release) == Tavo::eOk && version >= 26) {
        for (int value = 0; value < 3; ++value) // translucence, self-illumination, reflectivity
            (void)filer->writeDouble(0.0);
        (void)filer->writeInt32(0);   // illumination model
        (void)filer->writeInt32(127); // channel flags
        (void)filer->writeInt32(0);   // mode
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMaterial::dxfInFields(KtDbDxfFiler *filer)
{
    assertWriteEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbMaterial"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 1)
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMaterial::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbMaterial");
    (void)filer->writeString(1, m_name);
    return filer->filerStatus();
}
