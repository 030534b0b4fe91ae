// The names of a selection filter: the class-to-DXF table and the split of a name list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStringArray.h"
#include "UdEdSelectionSetRequest.h"

namespace {

std::vector<std::wstring> selectionNamesOf(const CStringArray &pieces)
{
    std::vector<std::wstring> out;
    for (std::int64_t i = 0; i < pieces.GetSize(); ++i)
        out.push_back(pieces.GetAt(i).toStdWString());
    return out;
}

/// The test names are plain ASCII.
std::string selectionNameAscii(const wchar_t *text)
{
    std::string out;
    for (; *text; ++text)
        out += char(*text);
    return out;
}

} // namespace

TEST(UdEdSelectionFilterNamesTest, ClassAndDxfNamesTranslateInAnyLetterCase)
{
    const struct
    {
        const wchar_t *name;
        const wchar_t *dxf;
    } cases[] = {
            {L"acdbattributedefinition", L"ATTDEF"},
            {L"AcDbAttributeDefinition", L"ATTDEF"},
            {L"ACDBATTRIBUTEDEFINITION", L"ATTDEF"},
            {L"attdef", L"ATTDEF"},
            {L"AttDef", L"ATTDEF"},
            {L"AcDbLine", L"LINE"},
            {L"acdbpolyline", L"LWPOLYLINE"},
            {L"AcDb2dPolyline", L"POLYLINE"},
            {L"acdbpolyfacemesh", L"POLYLINE"},
            {L"AcDbBlockReference", L"INSERT"},
            {L"AcDbFcf", L"TOLERANCE"},
            {L"AcDbArcDimension", L"ARC_DIMENSION"},
            {L"arc_dimension", L"ARC_DIMENSION"},
            {L"AcDbMLeader", L"MULTILEADER"},
            {L"3dsolid", L"3DSOLID"},
            // Not in the table, or only a prefix or an extension of a row's name.
            {L"AcDbWipeout", L""},
            {L"AcDbLin", L""},
            {L"AcDbLines", L""},
            {L"LIN", L""},
            {L" LINE", L""},
            {L"", L""},
    };

    for (const auto &c : cases)
        EXPECT_EQ(getDxfNameFromClsName(CStdStr<wchar_t>(c.name)).toStdWString(), c.dxf)
                << "name \"" << selectionNameAscii(c.name) << "\"";
}

TEST(UdEdSelectionFilterNamesTest, SplitTrimsPiecesAndReportsATrailingSeparator)
{
    CStringArray pieces;
    bool trailing = false;
    GetSplitFolderStrArray(CStdStr<wchar_t>(L"a;b;"), CStdStr<wchar_t>(L";"), pieces, trailing);
    EXPECT_EQ(selectionNamesOf(pieces), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_TRUE(trailing);

    // No trailing separator: the flag stays as the caller set it, and empty pieces are dropped.
    pieces.RemoveAll();
    trailing = false;
    GetSplitFolderStrArray(CStdStr<wchar_t>(L"  one ;; \ttwo  ;three"), CStdStr<wchar_t>(L";"),
                           pieces, trailing);
    EXPECT_EQ(selectionNamesOf(pieces), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    EXPECT_FALSE(trailing);
    trailing = true;
    GetSplitFolderStrArray(CStdStr<wchar_t>(L"x"), CStdStr<wchar_t>(L";"), pieces, trailing);
    EXPECT_TRUE(trailing) << "the flag is never cleared";
    EXPECT_EQ(pieces.GetSize(), 4);

    // A separator of several characters, and pieces appended after what the array held.
    GetSplitFolderStrArray(CStdStr<wchar_t>(L"p::q"), CStdStr<wchar_t>(L"::"), pieces, trailing);
    EXPECT_EQ(selectionNamesOf(pieces),
              (std::vector<std::wstring>{L"one", L"two", L"three", L"x", L"p", L"q"}));

    // Only separators and blanks give nothing; an empty separator gives nothing and ends.
    pieces.RemoveAll();
    trailing = false;
    GetSplitFolderStrArray(CStdStr<wchar_t>(L" , ,,"), CStdStr<wchar_t>(L","), pieces, trailing);
    EXPECT_EQ(pieces.GetSize(), 0);
    EXPECT_TRUE(trailing);
    GetSplitFolderStrArray(CStdStr<wchar_t>(L"a,b"), CStdStr<wchar_t>(), pieces, trailing);
    EXPECT_EQ(pieces.GetSize(), 0);
}
