// The names a selection filter is built of: splitting a list of names and translating a
// database class name into its DXF entity name.
#include <cwctype>
#include <locale>

#include "CStringArray.h"
#include "UdEdSelectionSetRequest.h"

namespace {

// Both members point at string literals, so a row owns nothing and can be copied freely.
struct SelectionFilterNameRow
{
    const wchar_t *className;
    const wchar_t *dxfName;
};

// Searched in order; the first row whose class or DXF name matches wins, so the repeated rows
// never answer.
const SelectionFilterNameRow kSelectionFilterNames[] = {
        {L"AcDbLine", L"LINE"},
        {L"AcDbCircle", L"CIRCLE"},
        {L"AcDbArc", L"ARC"},
        {L"AcDbEllipse", L"ELLIPSE"},
        {L"AcDbRay", L"RAY"},
        {L"AcDbXline", L"XLINE"},
        {L"AcDbSpline", L"SPLINE"},
        {L"AcDbPolyline", L"LWPOLYLINE"},
        {L"AcDb2dPolyline", L"POLYLINE"},
        {L"AcDb3dPolyline", L"POLYLINE"},
        {L"AcDbLeader", L"LEADER"},
        {L"AcDbMText", L"MTEXT"},
        {L"AcDbText", L"TEXT"},
        {L"AcDb3dSolid", L"3DSOLID"},
        {L"AcDbBlockReference", L"INSERT"},
        {L"AcDbBody", L"BODY"},
        {L"AcDbDimension", L"DIMENSION"},
        {L"AcDbBlockReference", L"INSERT"},
        {L"AcDbBody", L"BODY"},
        {L"AcDbFace", L"3DFACE"},
        {L"AcDbFcf", L"TOLERANCE"},
        {L"AcDbHatch", L"HATCH"},
        {L"AcDbRasterImage", L"IMAGE"},
        {L"AcDbMLeader", L"MULTILEADER"},
        {L"AcDbMline", L"MLINE"},
        {L"AcDbMPolygon", L"MPOLYGON"},
        {L"AcDbPoint", L"POINT"},
        {L"AcDbPolyFaceMesh", L"POLYLINE"},
        {L"AcDbPolygonMesh", L"POLYLINE"},
        {L"AcDbRegion", L"REGION"},
        {L"AcDbShape", L"SHAPE"},
        {L"AcDbSolid", L"SOLID"},
        {L"AcDbSurface", L"SURFACE"},
        {L"AcDbViewport", L"VIEWPORT"},
        {L"AcDb2LineAngularDimension", L"DIMENSION"},
        {L"AcDb3PointAngularDimension", L"DIMENSION"},
        {L"AcDbOrdinateDimension", L"DIMENSION"},
        {L"AcDbRotatedDimension", L"DIMENSION"},
        {L"AcDbAlignedDimension", L"DIMENSION"},
        {L"AcDbArcDimension", L"ARC_DIMENSION"},
        {L"AcDbAttributeDefinition", L"ATTDEF"},
};

// Adding or removing a row breaks the build until this number is changed too, so the table cannot
// change length unnoticed.
static_assert(sizeof(kSelectionFilterNames) / sizeof(kSelectionFilterNames[0]) == 41,
              "the class-to-DXF table has 41 rows");

/// Whether name equals text when both are lower-cased in the classic locale.
bool selectionFilterNameEquals(const CStdStr<wchar_t> &name, const wchar_t *text)
{
    const std::ctype<wchar_t> &ctype = std::use_facet<std::ctype<wchar_t>>(std::locale::classic());
    const std::size_t length = name.size();
    std::size_t i = 0;
    for (; i < length && text[i] != L'\0'; ++i) {
        if (ctype.tolower(name[i]) != ctype.tolower(text[i]))
            return false;
    }
    // Both texts must end together, or a mere beginning would match. "ARC" against "ARC_DIMENSION"
    // leaves the loop at i = 3, where the second text still has an underscore, so the result is
    // false.
    return i == length && text[i] == L'\0';
}

/// text without its leading and trailing white space.
CStdStr<wchar_t> selectionFilterTrimmed(const wchar_t *text, std::size_t length)
{
    std::size_t first = 0;
    while (first < length && std::iswspace(static_cast<wint_t>(text[first])))
        ++first;
    // The bound last > first stops the backward walk on text that is all white space. The length
    // then comes out as 0 instead of wrapping below zero, and an empty string is returned.
    std::size_t last = length;
    while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1])))
        --last;
    return CStdStr<wchar_t>(text + first, last - first);
}

} // namespace

void GetSplitFolderStrArray(const CStdStr<wchar_t> &text, const CStdStr<wchar_t> &separator,
                            CStringArray &pieces, bool &endsWithSeparator)
{
    // An empty separator is found everywhere and would never let the split end.
    const std::size_t separatorLength = separator.size();
    // Neither pieces nor endsWithSeparator is touched in this case.
    if (separatorLength == 0)
        return;

    std::wstring rest = text.toStdWString();
    const std::wstring sep = separator.toStdWString();
    // The flag is only ever raised, so the caller has to start it at false. The length test comes
    // first because the subtraction would wrap for a text shorter than the separator. A text
    // without a closing separator gets one, so the loop can cut the last piece like the others.
    if (rest.size() >= separatorLength
        && rest.compare(rest.size() - separatorLength, separatorLength, sep) == 0)
        endsWithSeparator = true;
    else
        rest += sep;

    std::size_t start = 0;
    for (;;) {
        const std::size_t at = rest.find(sep, start);
        if (at == std::wstring::npos)
            break;
        // "LINE, ARC" has become "LINE, ARC,". The first separator is at 4 and gives "LINE"; the
        // search goes on at 5, finds the next at 9 and cuts " ARC", which is trimmed to "ARC".
        // From 10 on nothing is found and the loop ends.
        const CStdStr<wchar_t> piece = selectionFilterTrimmed(rest.c_str() + start, at - start);
        // Blank pieces are dropped, so "LINE,,ARC" gives two names. New pieces are added behind
        // whatever the array already holds.
        if (!piece.empty())
            pieces.Add(piece);
        start = at + separatorLength;
    }
}

// Either kind of name is accepted in any letter case, and the answer has the spelling of the
// table: "acdbpolyline" gives "LWPOLYLINE" and "polyline" gives "POLYLINE". A name found in no row
// gives an empty string.
CStdStr<wchar_t> getDxfNameFromClsName(const CStdStr<wchar_t> &name)
{
    if (name.empty())
        return CStdStr<wchar_t>();
    for (const SelectionFilterNameRow &row : kSelectionFilterNames) {
        if (selectionFilterNameEquals(name, row.className)
            || selectionFilterNameEquals(name, row.dxfName))
            return CStdStr<wchar_t>(row.dxfName);
    }
    return CStdStr<wchar_t>();
}
