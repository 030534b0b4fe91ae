// The TrueType engine.

#include "KtTrueTypeEngine.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvFontEnumerator.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {
KtRxObject *makeKtTrueTypeEngineFT()
{
    return new KtTrueTypeEngineFT;
}

/// A Windows core font file whose name is not its face's: the face, weight and slant it holds.
struct KtCoreFontFile
{
    const wchar_t *file; ///< without extension
    const wchar_t *face;
    bool bold;
    bool italic;
};

// Only faces that fontconfig's metric aliases name, so that the face asked for is answered by
// the installed face of the same metrics (Liberation Serif for Times New Roman).
constexpr KtCoreFontFile kCoreFontFiles[] = {
        {L"arialbd", L"Arial", true, false},
        {L"ariali", L"Arial", false, true},
        {L"arialbi", L"Arial", true, true},
        {L"arialn", L"Arial Narrow", false, false},
        {L"arialnb", L"Arial Narrow", true, false},
        {L"arialni", L"Arial Narrow", false, true},
        {L"arialnbi", L"Arial Narrow", true, true},
        {L"times", L"Times New Roman", false, false},
        {L"timesbd", L"Times New Roman", true, false},
        {L"timesi", L"Times New Roman", false, true},
        {L"timesbi", L"Times New Roman", true, true},
        {L"cour", L"Courier New", false, false},
        {L"courbd", L"Courier New", true, false},
        {L"couri", L"Courier New", false, true},
        {L"courbi", L"Courier New", true, true},
        {L"georgiab", L"Georgia", true, false},
        {L"georgiai", L"Georgia", false, true},
        {L"georgiaz", L"Georgia", true, true},
        {L"calibrib", L"Calibri", true, false},
        {L"calibrii", L"Calibri", false, true},
        {L"calibriz", L"Calibri", true, true},
        {L"cambriab", L"Cambria", true, false},
        {L"cambriai", L"Cambria", false, true},
        {L"cambriaz", L"Cambria", true, true},
        {L"pala", L"Palatino Linotype", false, false},
        {L"palab", L"Palatino Linotype", true, false},
        {L"palai", L"Palatino Linotype", false, true},
        {L"palabi", L"Palatino Linotype", true, true},
        {L"bookos", L"Bookman Old Style", false, false},
        {L"bookosb", L"Bookman Old Style", true, false},
        {L"bookosi", L"Bookman Old Style", false, true},
        {L"bookosbi", L"Bookman Old Style", true, true},
        {L"schlbk", L"Century Schoolbook", false, false},
        {L"schlbkb", L"Century Schoolbook", true, false},
        {L"schlbki", L"Century Schoolbook", false, true},
        {L"schlbkbi", L"Century Schoolbook", true, true},
};

bool ktSameNameNoCase(const std::wstring &a, const std::wstring &b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
                  return std::towlower(static_cast<wint_t>(x))
                         == std::towlower(static_cast<wint_t>(y));
              });
}

const KtCoreFontFile *ktCoreFontFile(const std::wstring &stem)
{
    for (const KtCoreFontFile &entry : kCoreFontFiles)
        if (ktSameNameNoCase(entry.file, stem))
            return &entry;
    return nullptr;
}

/// The installed face that stands in for a file that cannot be opened, in this order: the
/// style's typeface; an installed font file of the same name (DejaVuSans.ttf in the system's
/// font folders); the face a Windows core font file holds (times.ttf is Times New Roman); the
/// file name without folder and extension as a face (arial.ttf asks for Arial). fontconfig
/// answers a face with one of the same metrics where one is installed.
std::wstring ktTrueTypeSubstitute(const KtString &path, const PvTtfDescriptor &descriptor)
{
    const bool bold = descriptor.isBold();
    const bool italic = descriptor.isItalic();
    std::wstring face(descriptor.typeface().kwszPtr());
    if (!face.empty() && face[0] == L'@')
        face.erase(0, 1); // the vertical form of the face
    if (!face.empty()) {
        const std::wstring found = pvFindSubstituteFontFile(face, bold, italic);
        if (!found.empty())
            return found;
    }

    // A face asked for without a file still names the style's file.
    std::wstring file(path.kwszPtr());
    if (file.empty())
        file = descriptor.fileName().kwszPtr();
    const std::size_t slash = file.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        file.erase(0, slash + 1);
    if (!file.empty() && file[0] == L'@')
        file.erase(0, 1);
    std::wstring stem = file;
    const std::size_t dot = stem.rfind(L'.');
    if (dot != std::wstring::npos)
        stem.erase(dot);
    if (stem.empty())
        return std::wstring();

    std::wstring found = pvFindInstalledFontFile(file);
    if (!found.empty())
        return found;
    if (const KtCoreFontFile *core = ktCoreFontFile(stem)) {
        found = pvFindSubstituteFontFile(core->face, bold || core->bold, italic || core->italic);
        if (!found.empty())
            return found;
    }
    if (ktSameNameNoCase(stem, face))
        return std::wstring();
    return pvFindSubstituteFontFile(stem, bold, italic);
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
