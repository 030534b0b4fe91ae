// The block end marker: facade and implementation.

#include "KtDbBlockEnd.h"

#include "KtDbImpBlockTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockEnd()
{
    return new KtDbBlockEnd;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockEnd, KtDbEntity, L"AcDbBlockEnd", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockEnd, L"ENDBLK", L"VuzoduDED Classes")

KtDbBlockEnd::KtDbBlockEnd() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbBlockEndImp(this));
}

KtDbBlockEnd::KtDbBlockEnd(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBlockEnd::~KtDbBlockEnd() = default;
