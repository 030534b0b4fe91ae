// Installed faces over fontconfig.

#include "PvFontEnumerator.h"

#include <cwctype>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring pvFontUtf8ToWide(const FcChar8 *text)
{
    std::wstring out;
    if (!text)
        return out;
    const unsigned char *p = text;
    int left = static_cast<int>(std::char_traits<char>::length(reinterpret_cast<const char *>(p)));
    while (left > 0) {
        FcChar32 c = 0;
        const int used = FcUtf8ToUcs4(p, &c, left);
        // Malformed UTF-8 ends the conversion; the characters decoded before it are kept.
        if (used <= 0)
            break;
        out.push_back(static_cast<wchar_t>(c));
        p += used;
        left -= used;
    }
    return out;
}

std::string pvFontWideToUtf8(const std::wstring &text)
{
    std::string out;
    for (wchar_t w : text) {
        FcChar8 buf[FC_UTF8_MAX_LEN];
        const int n = FcUcs4ToUtf8(static_cast<FcChar32>(w), buf);
        // FcUcs4ToUtf8 writes no terminating zero, so the byte count it returns bounds the append.
        out.append(reinterpret_cast<const char *>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

// Compares character by character after towlower, which follows the current C locale; no longer
// case expansions are applied, so names of different length never match.
bool pvFontSameName(const std::wstring &a, const std::wstring &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

/// Copies text into a fixed field of count characters, always zero-terminated.
void pvFontCopyName(WCHAR *field, std::size_t count, const std::wstring &text)
{
    // One place is kept for the terminator: a 40-character name in a field of 32 is cut to 31. The
    // count must be at least 1, or the subtraction wraps round.
    const std::size_t n = text.size() < count - 1 ? text.size() : count - 1;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
    field[n] = 0;
}

// Collects the values of a property in pattern order, until fontconfig reports no further string;
// a property the pattern lacks gives an empty list.
std::vector<std::wstring> pvFontStrings(FcPattern *pattern, const char *object)
{
    std::vector<std::wstring> values;
    FcChar8 *value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.push_back(pvFontUtf8ToWide(value));
    return values;
}

// Needs FC_FONTFORMAT in the pattern. A listing that does not request that property would have
// every face rejected here.
bool pvFontIsOutline(FcPattern *pattern)
{
    FcChar8 *format = nullptr;
    if (FcPatternGetString(pattern, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format)
        return false;
    const std::string text(reinterpret_cast<const char *>(format));
    return text == "TrueType" || text == "CFF";
}

} // namespace

int pvEnumFontFaces(const tagLOGFONTW &query, PvFontEnumProc proc, LPARAM param)
{
    if (!proc)
        return 0;
    std::wstring wanted;
    // The bound of 32 also covers a face name that fills its field without a terminator.
    for (std::size_t i = 0; i < 32 && query.lfFaceName[i]; ++i)
        wanted.push_back(query.lfFaceName[i]);

    // The process-wide configuration, loaded once and kept.
    if (!FcInit())
        return 0;
    FcPattern *pattern = FcPatternCreate();
    // fontconfig lists every face that has the name among its families; the loop below keeps
    // those whose own name it is.
    if (pattern && !wanted.empty()) {
        const std::string family = pvFontWideToUtf8(wanted);
        (void)FcPatternAddString(pattern, FC_FAMILY,
                                 reinterpret_cast<const FcChar8 *>(family.c_str()));
    }
    // Listed patterns carry only the properties named here, so whatever the loop reads must be in
    // this set. The cast makes the terminator a real pointer in the variable argument list.
    FcObjectSet *objects =
            FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_SPACING,
                             FC_FILE, FC_FONTFORMAT, static_cast<char *>(nullptr));
    FcFontSet *set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;

    int result = 0;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        if (!pvFontIsOutline(font))
            continue;
        const std::vector<std::wstring> families = pvFontStrings(font, FC_FAMILY);
        if (families.empty())
            continue;
        // The last family is the face's own name. With families "Arial" and "Arial Narrow", which
        // is 1: a query for "Arial" passes over the face, one for "Arial Narrow" keeps it.
        const std::size_t which = families.size() - 1;
        const std::wstring &family = families[which];
        if (!wanted.empty() && !pvFontSameName(family, wanted))
            continue;
        const std::vector<std::wstring> styles = pvFontStrings(font, FC_STYLE);
        // Takes the style at the family's position, so that both come from the same naming. With
        // two families but one style, position 1 is out of range and the first style serves.
        const std::wstring style =
                styles.empty() ? std::wstring() : styles[which < styles.size() ? which : 0];
        const std::vector<std::wstring> fullNames = pvFontStrings(font, FC_FULLNAME);
        std::wstring fullName;
        if (!fullNames.empty())
            fullName = fullNames.front();
        else
            fullName = style.empty() ? family : family + L" " + style;

        tagENUMLOGFONTEXW record{};
        // The defaults set before these reads stay in place when the face has no such property or
        // its value is not a plain number.
        int weight = FC_WEIGHT_REGULAR;
        (void)FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        // Converts from fontconfig's own scale to the OpenType one: regular goes from 80 to 400,
        // bold from 200 to 700.
        record.elfLogFont.lfWeight = FcWeightToOpenType(weight);
        int slant = FC_SLANT_ROMAN;
        (void)FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // Oblique faces count as italic too.
        record.elfLogFont.lfItalic = slant != FC_SLANT_ROMAN ? 1 : 0;
        record.elfLogFont.lfCharSet = query.lfCharSet;
        int spacing = FC_PROPORTIONAL;
        (void)FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        record.elfLogFont.lfPitchAndFamily = spacing >= FC_MONO ? 1 : 2;
        record.elfLogFont.lfOutPrecision = 3;
        record.elfLogFont.lfQuality = 1;
        pvFontCopyName(record.elfLogFont.lfFaceName, 32, family);
        pvFontCopyName(record.elfFullName, 64, fullName);
        pvFontCopyName(record.elfStyle, 32, style);
        pvFontCopyName(record.elfScript, 32, L"Western");

        FcChar8 *file = nullptr;
        (void)FcPatternGetString(font, FC_FILE, 0, &file);
        // The path and the record live only for this turn of the loop, so the callback has to copy
        // what it wants to keep. A face without a file gives an empty path.
        const std::wstring path = pvFontUtf8ToWide(file);
        result = proc(&record, kPvTrueTypeFontType, path.c_str(), param);
        if (!result)
            break;
    }
    // Reached after an early stop as well. The set owns its patterns, and the strings read from
    // them end with it.
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return result;
}

std::wstring pvFindInstalledFontFile(const std::wstring &fileName)
{
    std::wstring wanted = fileName;
    // Both kinds of separator are accepted: "C:\Fonts\arial" becomes "arial", then "arial.ttf"
    // below. A path that ends in a separator leaves nothing to look for.
    const std::size_t slash = wanted.find_last_of(L"/\\");
    if (slash != std::wstring::npos)
        wanted.erase(0, slash + 1);
    if (wanted.empty() || !FcInit())
        return std::wstring();
    if (wanted.find(L'.') == std::wstring::npos)
        wanted += L".ttf";

    // The pattern stays empty and so matches every installed face; the file names are compared in
    // the loop.
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, static_cast<char *>(nullptr));
    FcFontSet *set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    std::wstring path;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        FcChar8 *file = nullptr;
        if (!pvFontIsOutline(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
            || !file)
            continue;
        const std::wstring candidate = pvFontUtf8ToWide(file);
        const std::size_t at = candidate.find_last_of(L'/');
        const std::wstring name = at == std::wstring::npos ? candidate : candidate.substr(at + 1);
        // The list's order is the cache's: the smallest path keeps the answer the same.
        if (pvFontSameName(name, wanted) && (path.empty() || candidate < path))
            path = candidate;
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return path;
}

std::wstring pvFindSubstituteFontFile(const std::wstring &face, bool bold, bool italic)
{
    if (face.empty() || !FcInit())
        return std::wstring();
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return std::wstring();
    const std::string family = pvFontWideToUtf8(face);
    (void)FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    (void)FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    (void)FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    (void)FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    (void)FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    // Both substitutions have to precede the match. The names are gathered after them because the
    // aliases enter the pattern there.
    FcDefaultSubstitute(pattern);

    // The families the name stands for: the name and the aliases fontconfig binds to it
    // strongly. The generic families an unknown name falls back to are bound weakly.
    std::vector<std::wstring> named;
    FcValue value;
    FcValueBinding binding = FcValueBindingWeak;
    for (int i = 0;
         FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        // The value still belongs to the pattern, so it is converted to a string here and not
        // freed.
        if (value.type == FcTypeString && binding != FcValueBindingWeak)
            named.push_back(pvFontUtf8ToWide(value.u.s));
    }

    std::wstring path;
    FcResult result = FcResultNoMatch;
    // FcFontMatch gives the nearest face even for an unknown name, so a result alone proves
    // nothing. If "Foo" is answered by "DejaVu Sans", no family equals a name in named, known
    // stays false and the path stays empty.
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    if (match && result == FcResultMatch && pvFontIsOutline(match)) {
        bool known = false;
        for (const std::wstring &matched : pvFontStrings(match, FC_FAMILY))
            for (const std::wstring &name : named)
                known = known || pvFontSameName(matched, name);
        FcChar8 *file = nullptr;
        if (known && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = pvFontUtf8ToWide(file);
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

std::wstring pvFindFontFileForCharacter(wchar_t ch)
{
    if (ch <= 0 || !FcInit())
        return std::wstring();

    // The faces answered before, with their characters: one of them that holds the character
    // answers again, so that a text's characters come from few faces and a long text of many
    // characters sorts the installed faces only for the first of each script.
    struct Served
    {
        std::mutex lock;
        std::vector<std::pair<std::wstring, FcCharSet *>> faces;
    };

    static Served *const served = new Served; // never destroyed: asked until the process ends
    {
        // The lock covers the lookup only and is released before the slow sort. Two threads may
        // therefore miss the same character and both add a face; the earlier entry then answers.
        const std::lock_guard<std::mutex> guard(served->lock);
        for (const auto &face : served->faces)
            if (FcCharSetHasChar(face.second, static_cast<FcChar32>(ch)))
                return face.first;
    }
    FcPattern *pattern = FcPatternCreate();
    FcCharSet *wanted = FcCharSetCreate();
    std::wstring path;
    if (pattern && wanted && FcCharSetAddChar(wanted, static_cast<FcChar32>(ch))) {
        (void)FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        (void)FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        (void)FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        // The sort ranks the faces that cover the character first, as the configuration
        // prefers them; it is read until one really holds it, since the best-ranked face of a
        // language may still lack a rare character.
        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off, so faces that add no new characters to those before them
        // stay in the list.
        FcFontSet *set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; set && i < set->nfont && path.empty(); ++i) {
            FcPattern *font = set->fonts[i];
            FcCharSet *held = nullptr;
            FcChar8 *file = nullptr;
            int index = 0;
            if (!pvFontIsOutline(font)
                || FcPatternGetCharSet(font, FC_CHARSET, 0, &held) != FcResultMatch
                || !FcCharSetHasChar(held, static_cast<FcChar32>(ch))
                || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            // The TrueType engine opens the first face of a collection only.
            if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
                continue;
            path = pvFontUtf8ToWide(file);
            const std::lock_guard<std::mutex> guard(served->lock);
            // The copy holds its own reference to the character set, which must outlive the font
            // set destroyed below.
            served->faces.emplace_back(path, FcCharSetCopy(held));
        }
        if (set)
            FcFontSetDestroy(set);
    }
    // The pattern took its own reference when the set was added, so this one is released
    // separately.
    if (wanted)
        FcCharSetDestroy(wanted);
    if (pattern)
        FcPatternDestroy(pattern);
    return path;
}
