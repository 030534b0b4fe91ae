// The TrueType engine.

#include "KtTrueTypeEngine.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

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

KtFont *KtTrueTypeEngineFT::createFont(const KtString &path, PvTtfDescriptor &descriptor)
{
    if (!s_pServices)
        return nullptr;
    TavoInternalServices *internal = s_pServices->tavoInternalServices();
    if (!internal)
        return nullptr;
    KtFont *font = internal->createKtTrueTypeFont();
    if (!font)
        return nullptr;
    if (font->initialize(path, descriptor) != Tavo::eOk) {
        delete font;
        return nullptr;
    }
    PvTtfDescriptor own;
    font->descriptor(own);
    font->setRawTTFlags(own.flags());
    return font;
}
