// A registered application record: facade and implementation with its filing.

#include "KtDbRegAppTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbRegAppTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
KtRxObject *makeKtDbRegAppTableRecord()
{
    return new KtDbRegAppTableRecord;
}

// The DXF input of both kinds reads a name only when the group carries one.
bool regAppRecordHasText(const resbuf &rb)
{
    return rb.resval.rstring != nullptr;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRegAppTableRecord, KtDbSymbolTableRecord, L"AcDbRegAppTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbRegAppTableRecord, L"APPID",
                  L"VuzoduDED Classes")

KtDbRegAppTableRecord::KtDbRegAppTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRegAppTableRecordImp(this));
}

KtDbRegAppTableRecord::KtDbRegAppTableRecord(KtDbSystemInternals *)
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbRegAppTableRecord::~KtDbRegAppTableRecord() = default;

Tavo::ErrorStatus KtDbRegAppTableRecord::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbRegAppTableRecordImp::KtDbRegAppTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbRegAppTableRecordImp::~KtDbRegAppTableRecordImp() = default;

std::uint16_t KtDbRegAppTableRecordImp::setCommonR12Bits(std::uint8_t bits)
{
    (void)assertWriteEnabled(true, true);
    const std::uint16_t kept = flags() & static_cast<std::uint16_t>(~(kDependent | kResolved));
    return setFlags(static_cast<std::uint16_t>(kept | (bits & (kDependent | kResolved))));
}

std::uint16_t KtDbRegAppTableRecordImp::commonR12Bits() const
{
    assertReadEnabled();
    return flags() & (kDependent | kResolved);
}

KtDbObjectId KtDbRegAppTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->regAppTableId() : KtDbObjectId();
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    unsigned char extra = 0;
    if ((es = filer->readUInt8(&extra)) != Tavo::eOk)
        return es;
    m_extra = extra;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeUInt8(m_extra);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // A DXF file keeps only the application names of the drawing itself.
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    return KtDbSymbolTableRecordImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    return KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbRegAppTableRecord"))
        return filer->filerStatus();
    bool sawName = false;
    bool sawFlags = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2:
            if (regAppRecordHasText(rb) && *rb.resval.rstring)
                (void)_rawSetName(rb.resval.rstring);
            sawName = true;
            break;
        case 70: {
            (void)assertWriteEnabled(true, true);
            const std::uint16_t kept =
                    flags() & static_cast<std::uint16_t>(~(kDependent | kResolved));
            (void)setFlags(static_cast<std::uint16_t>(kept | (rb.resval.rint & kDependent)));
            sawFlags = true;
            break;
        }
        case 71:
            m_extra = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        default:
            break;
        }
    }
    if (!sawName)
        return Tavo::eInvalidSymbolTableName;
    if (!sawFlags)
        return Tavo::eInvalidSymTableFlag;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbRegAppTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    return dxfInGroups_R12(filer, [this](const resbuf &rb) {
        if (rb.restype == 2 && regAppRecordHasText(rb) && *rb.resval.rstring)
            (void)_rawSetName(rb.resval.rstring);
        else if (rb.restype == 70)
            (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
    });
}
