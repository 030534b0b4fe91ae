// The runtime class of KtDbShape.

#include "KtDbShape.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbShape()
{
    return new KtDbShape;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbShape, KtDbEntity, L"AcDbShape", L"AcDbEntity", 19, 0, 0, makeKtDbShape,
                  L"SHAPE", L"VuzoduDED Classes")
