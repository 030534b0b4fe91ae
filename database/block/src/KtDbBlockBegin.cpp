// The block begin marker: facade and implementation.

#include "KtDbBlockBegin.h"

#include "KtDbImpBlockTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbBlockBegin()
{
    return new KtDbBlockBegin;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbBlockBegin, KtDbEntity, L"AcDbBlockBegin", L"AcDbEntity", 19, 0, 0,
                  makeKtDbBlockBegin, L"BLOCK", L"VuzoduDED Classes")

KtDbBlockBegin::KtDbBlockBegin() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbBlockBeginImp(this));
}

KtDbBlockBegin::KtDbBlockBegin(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbBlockBegin::~KtDbBlockBegin() = default;
