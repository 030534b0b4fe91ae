/*
 * These tests check the symbol name services: reserved names, comparison, validation, repair,
 * dependent names, and conversion between paths and block names. They reach the service object
 * through svc(), while the path helpers and the editor layer are called as static functions.
 * Functions that return text through a raw wchar_t pointer hand over a buffer, which take() turns
 * into a std::wstring and frees, so one variable can serve several calls. Table-driven tests name
 * each row with SCOPED_TRACE, so a failure points to its case.
 */
#include "KtDbSymbolUtilities.h"

#include "KtEdSymbolUtilities.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a reference to the shared service object rather than a new one; the first test pins that
// the other accessor yields the same address.
const KtDbSymbolUtilities::Services &svc()
{
    return *ktdbGetSymbolSvc();
}

// Takes a services buffer: its text (or "<null>") and frees it.
std::wstring take(wchar_t *&buffer)
{
    // A std::wstring cannot be built from a null pointer, so null becomes "<null>". The expected
    // tables use this to tell no buffer from an empty one.
    std::wstring text = buffer ? buffer : L"<null>";
    // The delete function takes a void pointer by reference, which a wchar_t pointer cannot bind
    // to, hence the copy. The caller's own pointer is then cleared separately.
    void *p = buffer;
    ktutDelBuffer(p);
    buffer = nullptr;
    return text;
}

} // namespace

TEST(KtDbSymbolUtilities, ReachedTheSameWays)
{
    EXPECT_EQ(ktdbGetSymbolSvc(), KtDbSymbolUtilities::servicesPtr106());
    EXPECT_EQ(svc().version(), 106);
}

TEST(KtDbSymbolUtilities, ReservedNamePredicates)
{
    EXPECT_TRUE(svc().isLayerZeroName(L"0"));
    EXPECT_TRUE(svc().isBlockModelSpaceName(L"*MODEL_SPACE"));
    EXPECT_TRUE(svc().isRegAppTavoName(L"acad"));
    EXPECT_TRUE(svc().isTextStyleStandardName(L"STANDARD"));
    EXPECT_TRUE(svc().isBlockLayoutName(L"*paper_space"));
    EXPECT_TRUE(svc().isViewportActiveName(L"*ACTIVE"));
    EXPECT_TRUE(svc().isLinetypeContinuousName(L"continuous"));
    // Null is answered with false, and a null database below yields a null id.
    EXPECT_FALSE(svc().isLayerZeroName(nullptr));
    EXPECT_FALSE(svc().isLinetypeByLayerName(L"ByBlock"));
    EXPECT_EQ(svc().layerZeroId(nullptr), KtDbObjectId());
}

// The result is exactly -1, 0 or 1, and case is folded beyond ASCII as well.
TEST(KtDbSymbolUtilities, CompareSymbolName)
{
    struct Case
    {
        const char *name;
        const wchar_t *first;
        const wchar_t *second;
        int expected;
    };

    // The last row shows the direction of folding: '_' is 0x5F, below 'z' (0x7A) but above 'Z'
    // (0x5A), so -1 means letters are compared in lower case. A null on either side gives -1, so
    // swapping the arguments does not flip the sign there.
    const Case cases[] = {
            {"case only", L"Wall", L"WALL", 0},
            {"third letter", L"abc", L"abd", -1},
            {"prefix", L"ab", L"abc", -1},
            {"longer", L"abc", L"ab", 1},
            {"against empty", L"abc", L"", 1},
            {"empty against text", L"", L"x", -1},
            {"both empty", L"", L"", 0},
            {"null first", nullptr, L"x", -1},
            {"null second", L"x", nullptr, -1},
            {"umlauts", L"\u00C4RGER", L"\u00E4rger", 0},
            {"Cyrillic", L"\u0421\u041B\u041E\u0419", L"\u0441\u043B\u043E\u0439", 0},
            {"Greek final sigma", L"\u03A3", L"\u03C2", 0},
            {"backslash compares", L"A\\B", L"a\\b", 0},
            {"backslash orders by code", L"A\\", L"A]", -1},
            {"beyond ASCII after the difference", L"B\u00E4", L"A\u00E4", 1},
            {"ideographs", L"\u6D01\u5177", L"\u6D01\u5177", 0},
            {"underscore below folded letters", L"A_", L"AZ", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(svc().compareSymbolName(c.first, c.second), c.expected);
    }
}

TEST(KtDbSymbolUtilities, Validation)
{
    // One character more than the 31 that the older rules allow, and well within the extended
    // limit.
    const std::wstring name32(32, L'A');
    const std::wstring name300(300, L'b');
    EXPECT_EQ(svc().validatePreExtendedSymbolName(name32.c_str(), true), Tavo::eStringTooLong);
    // Dropping one character leaves 31, which passes. The temporary string lives until the end of
    // the full expression, so its c_str() stays valid during the call.
    EXPECT_EQ(svc().validatePreExtendedSymbolName(name32.substr(1).c_str(), true), Tavo::eOk);
    EXPECT_EQ(svc().validateSymbolName(name32.c_str(), true), Tavo::eOk);
    EXPECT_EQ(svc().validatePreExtendedSymbolName(L"", true), Tavo::eInvalidInput);
    EXPECT_EQ(svc().validateSymbolName(L"", true), Tavo::eInvalidInput);
    EXPECT_EQ(svc().validatePreExtendedSymbolName(L"A B", true), Tavo::eInvalidInput);

    // The second argument switches the extended length check: 300 characters pass with false and
    // fail with true. With the last argument false the older rules apply, and 32 characters are
    // too long even though the second argument is false.
    EXPECT_EQ(svc().validateCompatibleSymbolName(name300.c_str(), false, true, true), Tavo::eOk);
    EXPECT_EQ(svc().validateCompatibleSymbolName(name300.c_str(), true, true, true),
              Tavo::eStringTooLong);
    EXPECT_EQ(svc().validateCompatibleSymbolName(name32.c_str(), false, true, false),
              Tavo::eStringTooLong);
    EXPECT_EQ(svc().validateCompatibleSymbolName(L"a<b", false, true, true), Tavo::eInvalidInput);

    unsigned long characters = 0;
    unsigned long bytes = 0;
    // With the third argument false there is no limit to report, so the call returns false and the
    // character count is 0.
    EXPECT_FALSE(svc().getMaxSymbolNameLength(characters, bytes, false, true));
    EXPECT_EQ(characters, 0u);
    EXPECT_TRUE(svc().getMaxSymbolNameLength(characters, bytes, true, true));
    EXPECT_EQ(characters, 255u);
    // Both byte limits equal eight bytes per character plus one: 255 * 8 + 1 = 2041, and 31 * 8 +
    // 1 = 249 below.
    EXPECT_EQ(bytes, 2041u);
    EXPECT_TRUE(svc().getMaxSymbolNameLength(characters, bytes, true, false));
    EXPECT_EQ(characters, 31u);
    EXPECT_EQ(bytes, 249u);
}

TEST(KtDbSymbolUtilities, RepairPreExtendedSymbolName)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        Tavo::ErrorStatus status;
        const wchar_t *expected;
    };

    // A name that is already valid yields no buffer at all, whereas "Wall" comes back as a copy
    // with its case kept. The long row has 26 + 1 + 6 = 33 characters and keeps them all, although
    // validation stops at 31; only its space turns into an underscore.
    const Case cases[] = {
            {"valid upper case", L"WALL", Tavo::eOk, L"<null>"},
            {"lower case keeps its case", L"Wall", Tavo::eOk, L"Wall"},
            {"asterisk", L"WALL*1", Tavo::eOk, L"WALL_1"},
            {"no truncation", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ 123456", Tavo::eOk,
             L"ABCDEFGHIJKLMNOPQRSTUVWXYZ_123456"},
            {"empty", L"", Tavo::eInvalidInput, L"<null>"},
            {"null", nullptr, Tavo::eInvalidInput, L"<null>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t *out = nullptr;
        (void)ktutNewString(L"old", out); // the old buffer is freed either way
        // The buffer goes in holding "old", so "<null>" afterwards proves that the call replaced
        // it even on an error.
        EXPECT_EQ(svc().repairPreExtendedSymbolName(out, c.text, true), c.status);
        EXPECT_EQ(take(out), c.expected);
    }
    wchar_t *out = nullptr;
    EXPECT_EQ(svc().repairSymbolName(out, L"A", true), Tavo::eNotImplementedYet);
}

TEST(KtDbSymbolUtilities, PreValidateAndDependentNames)
{
    wchar_t *text = nullptr;
    ASSERT_EQ(ktutNewString(L"  wall  ", text), Tavo::eOk);
    // With false the name is trimmed and put in upper case, in the caller's buffer; with true, as
    // below, it is only trimmed.
    EXPECT_EQ(svc().preValidateSymbolName(text, false), Tavo::eOk);
    EXPECT_STREQ(text, L"WALL");
    (void)take(text);
    ASSERT_EQ(ktutNewString(L"  wall  ", text), Tavo::eOk);
    EXPECT_EQ(svc().preValidateSymbolName(text, true), Tavo::eOk);
    EXPECT_EQ(take(text), L"wall");
    // The take() above left text null, so this checks a null name.
    EXPECT_EQ(svc().preValidateSymbolName(text, true), Tavo::eInvalidInput);

    // Both outputs start with values that no call here should leave, so the checks show that they
    // are written on success and on failure.
    unsigned long prefix = 99;
    const wchar_t *rest = L"x";
    // The bar sits at index 4, so the prefix length is 4, and rest points just behind the bar.
    EXPECT_TRUE(svc().splitDependentName(prefix, rest, L"XREF|Wall"));
    EXPECT_EQ(prefix, 4u);
    EXPECT_STREQ(rest, L"Wall");
    EXPECT_FALSE(svc().splitDependentName(prefix, rest, L"Wall"));
    EXPECT_EQ(prefix, 0u);
    EXPECT_EQ(rest, nullptr);
    // A bar in first place leaves an empty prefix, which does not count as a dependent name. A bar
    // in last place does, but rest is then null, not an empty string.
    EXPECT_FALSE(svc().splitDependentName(prefix, rest, L"|"));
    EXPECT_TRUE(svc().splitDependentName(prefix, rest, L"XREF|"));
    EXPECT_EQ(prefix, 4u);
    EXPECT_EQ(rest, nullptr);
    EXPECT_FALSE(svc().splitDependentName(prefix, rest, nullptr));
    EXPECT_EQ(prefix, 0u);
    EXPECT_TRUE(svc().hasVerticalBar(L"a|b"));
    EXPECT_FALSE(svc().hasVerticalBar(nullptr));

    // The prefix already carries its bar, and no second one is inserted.
    EXPECT_EQ(svc().makeDependentName(text, L"XREF|", L"Wall"), Tavo::eOk);
    EXPECT_EQ(take(text), L"XREF|Wall");
}

TEST(KtDbSymbolUtilities, PathAndBlockNames)
{
    struct Case
    {
        const char *name;
        const wchar_t *input;
        const wchar_t *expected;
    };

    // Everything up to the last backslash, slash or colon is cut first, then an extension found in
    // the list. The list is compared with case, so "Part.DWG" keeps its ending.
    const Case toName[] = {
            {"drive and backslashes", L"C:\\Drawings\\Part.dwg", L"Part"},
            {"slashes", L"/tmp/Part.dxf", L"Part"},
            {"extensions compare with case", L"Part.DWG", L"Part.DWG"},
            {"no extension", L"D:Part", L"Part"},
            {"last separator wins", L"a/b\\c.dwg", L"c"},
            {"empty", L"", L""},
    };
    for (const Case &c : toName) {
        SCOPED_TRACE(c.name);
        std::wstring result;
        KtDbSymbolUtilities::getSymbolNameFromPathName(result, c.input, L"dwg;dxf");
        EXPECT_EQ(result, c.expected);
    }
    std::wstring any;
    // The star stands for every extension, so even the unlisted "txt" goes.
    KtDbSymbolUtilities::getSymbolNameFromPathName(any, L"x/Part.txt", L"*");
    EXPECT_EQ(any, L"Part");

    // A listed extension is kept; otherwise the first one in the list is appended to the whole
    // name. "Part." therefore ends up with two dots.
    const Case toPath[] = {
            {"plain", L"Part", L"Part.dwg"},
            {"known extension", L"Part.dxf", L"Part.dxf"},
            {"other extension", L"Part.txt", L"Part.txt.dwg"},
            {"final dot", L"Part.", L"Part..dwg"},
    };
    for (const Case &c : toPath) {
        SCOPED_TRACE(c.name);
        std::wstring result;
        KtDbSymbolUtilities::getPathNameFromSymbolName(result, c.input, L"dwg;dxf");
        EXPECT_EQ(result, c.expected);
    }
    // Starts with text, so the check shows that the call clears its result.
    std::wstring none = L"x";
    KtDbSymbolUtilities::getPathNameFromSymbolName(none, L"Part", L"");
    EXPECT_TRUE(none.empty());

    KtString text;
    // The editor versions take no extension list, yet drop and append "dwg" in the same way.
    EXPECT_EQ(KtEdSymbolUtilities::getBlockNameFromInsertPathName(text, L"C:\\Drawings\\Part.dwg"),
              Tavo::eOk);
    EXPECT_STREQ(text.kwszPtr(), L"Part");
    EXPECT_EQ(KtEdSymbolUtilities::getInsertPathNameFromBlockName(text, L"Part"), Tavo::eOk);
    EXPECT_STREQ(text.kwszPtr(), L"Part.dwg");
}

TEST(KtEdSymbolUtilities, EditorServices)
{
    KtEdSymbolUtilities::KtEdSymbolServicesImp services;
    EXPECT_EQ(services.version(), 100);
    wchar_t *out = nullptr;
    EXPECT_EQ(services.getSymbolString(out, L"Name: ", true, true), -5001);
    EXPECT_EQ(services.getCompatibleSymbolString(out, L"Name: ", true, nullptr), -5001);
    // Neither call above may leave a buffer behind, so there is nothing to free.
    EXPECT_EQ(out, nullptr);

    // The name is trimmed in place; the inner space and the lower case stay.
    KtString name(L"  new layer ");
    EXPECT_EQ(KtEdSymbolUtilities::validateCompatibleSymbolName(name, true, true, nullptr),
              Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"new layer");
    KtString bad(L"a?b");
    EXPECT_EQ(KtEdSymbolUtilities::validateCompatibleSymbolName(bad, true, true, nullptr),
              Tavo::eInvalidInput);
}
