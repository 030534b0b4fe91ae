// The TrueType engine.

#include "KtTrueTypeEngine.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvFontEnumerator.h"
#include "TavoInternalServices.h"

#include <string>

namespace {
KtRxObject *makeKtTrueTypeEngineFT()
{
    return new KtTrueTypeEngineFT;
}

/// The installed face that stands in for a file that cannot be opened: the style's typeface,
/// else the file name without folder and extension (arial.ttf asks for Arial, which fontconfig
/// answers with a face of the same metrics where one is installed).
std::wstring ktTrueTypeSubstitute(const KtString &path, const PvTtfDescriptor &descriptor)
{
    std::wstring face(descriptor.typeface().kwszPtr());
    if (face.empty()) {
        face = path.kwszPtr();
        const std::size_t slash = face.find_last_of(L"/\\");
        if (slash != std::wstring::npos)
            face.erase(0, slash + 1);
        const std::size_t dot = face.rfind(L'.');
        if (dot != std::wstring::npos)
            face.erase(dot);
    }
    if (!face.empty() && face[0] == L'@')
        face.erase(0, 1); // the vertical form of the face
    return pvFindSubstituteFontFile(face, descriptor.isBold(), descriptor.isItalic());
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
        const std::wstring substitute = ktTrueTypeSubstitute(path, descriptor);
        if (substitute.empty() || substitute == path.kwszPtr())
            return nullptr;
        font = internal->createKtTrueTypeFont();
        if (!font)
            return nullptr;
        if (font->initialize(KtString(substitute.c_str()), descriptor) != Tavo::eOk) {
            delete font;
            return nullptr;
        }
    }
    PvTtfDescriptor own;
    font->descriptor(own);
    font->setRawTTFlags(own.flags());
    return font;
}
