// The TrueType engine.

#include "KtTrueTypeEngine.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtTrueTypeEngineFT()
{
    return new KtTrueTypeEngineFT;
}
} // namespace

KTRX_DEFINE_CLASS(KtTrueTypeEngine, KtRxObject, L"KtTrueTypeEngine", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtTrueTypeEngineFT, KtTrueTypeEngine, L"KtTrueTypeEngineFT", L"KtTrueTypeEngine",
                  0, 0, 0, makeKtTrueTypeEngineFT, nullptr, nullptr)

KtTrueTypeEngine::~KtTrueTypeEngine() = default;
KtTrueTypeEngineFT::~KtTrueTypeEngineFT() = default;

KtFont *KtTrueTypeEngineFT::createFont(const KtString &, PvTtfDescriptor &)
{
    return nullptr;
}
