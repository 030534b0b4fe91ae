// The installed TrueType faces.

#include "KtTTFInfoGetter.h"

#include "PvFontEnumerator.h"

#include <cwctype>
#include <string>

namespace {

/// The query of the last enumeration, shared by every instance.
tagLOGFONTW s_ttfInfoQuery{};
int s_ttfInfoEnumerations = 0;

KtString ktTtfInfoName(const WCHAR *field, std::size_t count)
{
    std::wstring text;
    for (std::size_t i = 0; i < count && field[i]; ++i)
        text.push_back(field[i]);
    return KtString(text.c_str());
}

bool ktTtfInfoBold(const tagENUMLOGFONTEXW &record)
{
    return record.elfLogFont.lfWeight > 400;
}

/// The file name and extension of path.
KtString ktTtfInfoFileName(const KtString &path)
{
    const int cut = path.findOneOfRev(L"/\\");
    return cut < 0 ? path : path.substrRev(path.length() - cut - 1);
}

} // namespace

KtTTFInfoGetter::KtTTFInfoGetter()
{
    m_faces.reserve(10);
}

KtTTFInfoGetter &KtTTFInfoGetter::get()
{
    static KtTTFInfoGetter instance;
    return instance;
}

int KtTTFInfoGetter::enumerationCount()
{
    return s_ttfInfoEnumerations;
}

int KtTTFInfoGetter::addFace(const tagENUMLOGFONTEXW *face, unsigned fontType, const wchar_t *,
                             LPARAM param)
{
    if (face && (fontType & kPvTrueTypeFontType))
        reinterpret_cast<KtTTFInfoGetter *>(param)->m_faces.push_back(*face);
    return 1;
}

int KtTTFInfoGetter::fillFontsInfo(const wchar_t *face, unsigned char charSet, bool bold,
                                   bool italic, bool pitch, HDC)
{
    const std::wstring name = face ? face : L"";
    const KtString stored = ktTtfInfoName(s_ttfInfoQuery.lfFaceName, 32);
    if (!m_faces.empty() && s_ttfInfoQuery.lfCharSet == charSet
        && (s_ttfInfoQuery.lfWeight > 400) == bold && (s_ttfInfoQuery.lfItalic != 0) == italic
        && s_ttfInfoQuery.lfPitchAndFamily == static_cast<BYTE>(pitch)
        && stored.compare(name.c_str()) == 0)
        return static_cast<int>(m_faces.size());

    s_ttfInfoQuery = tagLOGFONTW{};
    s_ttfInfoQuery.lfCharSet = charSet;
    s_ttfInfoQuery.lfWeight = bold ? 700 : 0;
    s_ttfInfoQuery.lfItalic = italic ? 1 : 0;
    s_ttfInfoQuery.lfPitchAndFamily = static_cast<BYTE>(pitch);
    for (std::size_t i = 0; i < 31 && i < name.size(); ++i)
        s_ttfInfoQuery.lfFaceName[i] = name[i];
    s_ttfInfoQuery.lfFaceName[31] = 0;
    m_faces.clear();

    ++s_ttfInfoEnumerations;
    (void)pvEnumFontFaces(s_ttfInfoQuery, &KtTTFInfoGetter::addFace,
                          reinterpret_cast<LPARAM>(this));
    return static_cast<int>(m_faces.size());
}

const tagENUMLOGFONTEXW *KtTTFInfoGetter::findByFace(const KtString &face, bool bold,
                                                     bool italic) const
{
    for (const tagENUMLOGFONTEXW &record : m_faces)
        if (face.compareNoCase(ktTtfInfoName(record.elfLogFont.lfFaceName, 32)) == 0
            && (record.elfLogFont.lfItalic != 0) == italic && ktTtfInfoBold(record) == bold)
            return &record;
    return nullptr;
}

const tagENUMLOGFONTEXW *KtTTFInfoGetter::findByFullName(const KtString &fullName) const
{
    for (const tagENUMLOGFONTEXW &record : m_faces)
        if (fullName.compareNoCase(ktTtfInfoName(record.elfFullName, 64)) == 0)
            return &record;
    return nullptr;
}

bool KtTTFInfoGetter::getFontFullNameByFontName(const KtString &face, bool bold, bool italic,
                                                KtString &fullName)
{
    const tagENUMLOGFONTEXW *record = findByFace(face, bold, italic);
    if (!record) {
        if (fillFontsInfo(face.kwszPtr(), 1, bold, italic, false, nullptr) == 0)
            return false;
        record = &m_faces.front();
    }
    fullName = ktTtfInfoName(record->elfFullName, 64);
    return true;
}

bool KtTTFInfoGetter::isExistFontFullName(const KtString &fullName)
{
    if (findByFullName(fullName))
        return true;
    return fillFontsInfo(fullName.kwszPtr(), 1, false, false, false, nullptr) != 0;
}

bool KtTTFInfoGetter::getFontFileNameByFontFullName(const KtString &, KtString &)
{
    return false;
}

int KtTTFInfoGetter::removePathFromFileName(const KtString &path, KtString &out)
{
    out.append(ktTtfInfoFileName(path));
    return 0;
}

bool KtTTFInfoGetter::getFontInfoByFileName(const KtString &fileName, KtString &face, bool &bold,
                                            bool &italic)
{
    const int dot = fileName.findRev(L'.');
    if (dot < 0)
        return false;
    const KtString name = fileName.substr(dot);
    if (fillFontsInfo(name.kwszPtr(), 1, false, false, false, nullptr) == 0)
        return false;
    const tagENUMLOGFONTEXW &record = m_faces.front();
    face = ktTtfInfoName(record.elfLogFont.lfFaceName, 32);
    bold = ktTtfInfoBold(record);
    italic = record.elfLogFont.lfItalic != 0;
    return true;
}

bool KtTTFInfoGetter::getFontInfoByFontFullName(const KtString &fullName, KtString &face,
                                                bool &bold, bool &italic)
{
    unsigned char charSet = 0;
    bool pitch = false;
    return getFontInfoByFontFullName(fullName, face, bold, italic, charSet, pitch);
}

bool KtTTFInfoGetter::getFontInfoByFontFullName(const KtString &fullName, KtString &face,
                                                bool &bold, bool &italic, unsigned char &charSet,
                                                bool &pitch)
{
    const tagENUMLOGFONTEXW *record = findByFullName(fullName);
    if (!record) {
        KtString name = ktTtfInfoFileName(fullName);
        const int dot = name.findRev(L'.');
        if (dot >= 0)
            name = name.substr(dot);
        if (fillFontsInfo(name.kwszPtr(), 1, false, false, false, nullptr) == 0)
            return false;
        record = &m_faces.front();
    }
    face = ktTtfInfoName(record->elfLogFont.lfFaceName, 32);
    bold = ktTtfInfoBold(*record);
    italic = record->elfLogFont.lfItalic != 0;
    charSet = record->elfLogFont.lfCharSet;
    pitch = record->elfLogFont.lfPitchAndFamily != 0;
    return true;
}

bool KtTTFInfoGetter::getFontInfo(const KtString &face, const KtString &style,
                                  tagENUMLOGFONTEXW &record)
{
    auto search = [&]() {
        for (const tagENUMLOGFONTEXW &candidate : m_faces) {
            record = candidate;
            if (face.compareNoCase(ktTtfInfoName(candidate.elfLogFont.lfFaceName, 32)) == 0
                && style.compareNoCase(ktTtfInfoName(candidate.elfStyle, 32)) == 0)
                return true;
        }
        return false;
    };
    if (search())
        return true;
    if (fillFontsInfo(face.kwszPtr(), 1, false, false, false, nullptr) == 0)
        return false;
    return search();
}

bool KtTTFInfoGetter::getLocalNameByGlobalName(const KtString &globalName, KtString &localName)
{
    KtString name = globalName;
    const bool vertical = !name.isEmpty() && name.kwszPtr()[0] == L'@';
    if (vertical)
        name = name.substrRev(name.length() - 1);
    bool found = false;
    if (fillFontsInfo(name.kwszPtr(), 0, false, false, false, nullptr) != 0) {
        localName = vertical ? KtString(L"@") : KtString();
        localName.append(ktTtfInfoName(m_faces.front().elfLogFont.lfFaceName, 32));
        found = true;
    }
    m_faces.clear();
    return found;
}

bool KtTTFInfoGetter::getStyleNameByFontName(const KtString &face, bool bold, bool italic, bool,
                                             KtString &style)
{
    const tagENUMLOGFONTEXW *record = findByFace(face, bold, italic);
    if (!record) {
        if (fillFontsInfo(face.kwszPtr(), 0, bold, italic, false, nullptr) == 0)
            return false;
        record = &m_faces.front();
    }
    style = ktTtfInfoName(record->elfStyle, 32);
    return true;
}

bool KtTTFInfoGetter::getStyleListByFontName(const KtString &face, KtArray<KtString> &fullNames)
{
    auto collect = [&]() {
        bool any = false;
        for (const tagENUMLOGFONTEXW &record : m_faces)
            if (face.compareNoCase(ktTtfInfoName(record.elfLogFont.lfFaceName, 32)) == 0) {
                fullNames.append(ktTtfInfoName(record.elfFullName, 64));
                any = true;
            }
        return any;
    };
    if (!collect()) {
        (void)fillFontsInfo(face.kwszPtr(), 0, false, false, false, nullptr);
        (void)collect();
    }
    return fullNames.length() != 0;
}

void KtTTFInfoGetter::appendDefaultPath(const KtString &) {}

namespace {
/// The instance exists from library load on.
[[maybe_unused]] const KtTTFInfoGetter &s_ttfInfoInstance = KtTTFInfoGetter::get();
} // namespace
