/*
 * Drives CHqUiPathname through parsing, editing, comparing, shortening for display and real file
 * operations, and checks both the status codes and the text left behind. The helper rooted() makes
 * a path from a text that need not exist, so the tests built on it alone need no disk. The fixture
 * adds a scratch folder with known contents for lookups, unique names, renames and opens. pathOf()
 * shows the text a path holds by itself and fullOf() the text with its prefix, and the difference
 * matters for relative paths. The volume test also uses the process-wide volumeList and must leave
 * it as it found it.
 */
#include "CHqUiPathname.h"

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::wstring str(const CStdStr<wchar_t> &s)
{
    return s.toStdWString();
}

// A path without text gives a null pointer, from which a std::wstring may not be built; the marker
// makes such a path show up as a readable mismatch instead.
std::wstring pathOf(const CHqUiPathname &p)
{
    return p.GetPathString() ? p.GetPathString() : L"<null>";
}

std::wstring fullOf(const CHqUiPathname &p)
{
    CStdStr<wchar_t> full(L"<none>");
    (void)p.GetFullPath(full);
    return str(full);
}

// Asks the system directly, so the rename checks do not rest on the Exists() of the class under
// test. Any failure of stat counts as absent.
bool fileExists(const std::string &name)
{
    struct stat st;
    return ::stat(name.c_str(), &st) == 0;
}

// A path name parsed from a rooted text that need not exist.
CHqUiPathname rooted(const wchar_t *text)
{
    CHqUiPathname p;
    // EXPECT, not ASSERT: a fatal assertion returns without a value and cannot be used in a
    // function that returns an object. After a failed parse the caller still gets the path, and
    // the test goes on.
    EXPECT_EQ(kPathOk, p.ParseRelative(text, nullptr));
    return p;
}

// A scratch folder with one file "b.dwg" and one folder "sub".
class CHqUiPathnameDisk : public PvTempDirTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because writeFile() and path() work in the folder it makes;
        // the wrapper stops here if that failed. The single byte "x" written next is read back by
        // the open test, and "sub" is the target of a rename.
        ASSERT_NO_FATAL_FAILURE(PvTempDirTest::SetUp());
        ASSERT_TRUE(writeFile("b.dwg", "x"));
        ASSERT_EQ(0, ::mkdir(path("sub").c_str(), 0755));
    }
};

} // namespace

TEST_F(CHqUiPathnameDisk, ParseRootedTextLooksThePathUp)
{
    const std::wstring file = wdir() + L"/b.dwg";
    CHqUiPathname p;
    ASSERT_EQ(kPathOk, p.ParseRelative(file.c_str(), nullptr));
    EXPECT_EQ(PC_ROOTED, p.category());
    EXPECT_EQ(PT_FILE, p.type());
    EXPECT_EQ(file, pathOf(p));
    ASSERT_NE(nullptr, p.prefix());
    // A rooted path has a prefix object that is empty, not a null one. GetParent gives a different
    // result: the parent of a bare name has a null prefix.
    EXPECT_TRUE(p.prefix()->empty());
    EXPECT_EQ(file, fullOf(p));
    EXPECT_TRUE(p.isQualified());

    CStdStr<wchar_t> base, name, ext;
    p.GetBasename(base);
    p.GetFilename(name);
    p.GetExtension(ext);
    EXPECT_EQ(L"b.dwg", str(base));
    EXPECT_EQ(L"b", str(name));
    EXPECT_EQ(L"dwg", str(ext));

    CHqUiPathname folder, missing, wild;
    ASSERT_EQ(kPathOk, folder.ParseRelative((wdir() + L"/sub").c_str(), nullptr));
    EXPECT_EQ(PT_DIRECTORY, folder.type());
    // A missing file is no parse error. The status stays kPathOk and only the type tells the cases
    // apart: PT_UNVERIFIED when nothing was found, PT_WILDCARD when the name holds a wildcard.
    ASSERT_EQ(kPathOk, missing.ParseRelative((wdir() + L"/none.dwg").c_str(), nullptr));
    EXPECT_EQ(PT_UNVERIFIED, missing.type());
    EXPECT_FALSE(missing.Exists());
    ASSERT_EQ(kPathOk, wild.ParseRelative((wdir() + L"/*.dwg").c_str(), nullptr));
    EXPECT_EQ(PT_WILDCARD, wild.type());
    EXPECT_FALSE(wild.Exists());

    // Editing forgets the lookup; Exists looks again.
    EXPECT_EQ(kPathOk, p.Append(L""));
    // Appending an empty text changes no character, yet the known type is dropped. Code that reads
    // type() after an edit has to call Exists() first, which sets it again.
    EXPECT_EQ(PT_UNVERIFIED, p.type());
    EXPECT_TRUE(p.Exists());
    EXPECT_EQ(PT_FILE, p.type());
}

TEST(CHqUiPathname, ParseCleansTheTextOrRejectsIt)
{
    struct Case
    {
        const char *what;
        const wchar_t *text;
        int status;
        const wchar_t *path;
        path_category category;
    };

    // In the first row the outer blanks go, then the quotes, then the blanks just inside them,
    // while the blank within "a b" stays. A colon is accepted only behind the drive letter, so
    // "C:/a:b" fails on its second one. Rows with a null path expect the object to be emptied.
    const Case cases[] = {
            {"quoted, trimmed inside", L"  \"  /a b/c.dwg \" ", kPathOk, L"/a b/c.dwg", PC_ROOTED},
            {"backslashes become slashes", L"\\a\\b.dwg", kPathOk, L"/a/b.dwg", PC_ROOTED},
            {"drive letter upper-cased", L"c:\\x", kPathOk, L"C:/x", PC_DRIVE},
            {"two colons", L"C:/a:b", kPathBadArg, nullptr, PC_RELATIVE},
            {"colon outside a drive", L"/a:b", kPathBadArg, nullptr, PC_RELATIVE},
            {"empty", L"", kPathBadArg, nullptr, PC_RELATIVE},
            {"only quotes", L"\"\"", kPathBadArg, nullptr, PC_RELATIVE},
            {"network name", L"//server/share", kPathBadArg, nullptr, PC_RELATIVE},
            {"relative without base", L"a/b", kPathBadArg, nullptr, PC_RELATIVE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an object that already holds "/old", so a failed parse has to be
        // seen clearing it, not merely leaving a new object empty.
        CHqUiPathname p = rooted(L"/old");
        EXPECT_EQ(c.status, p.ParseRelative(c.text, nullptr));
        if (c.path) {
            EXPECT_EQ(c.path, pathOf(p));
            EXPECT_EQ(c.category, p.category());
        } else {
            EXPECT_EQ(PT_EMPTY, p.type()); // a failed parse leaves the object empty
            EXPECT_EQ(nullptr, p.GetPathString());
        }
    }

    // Null is the exception among bad arguments: it returns the same kPathBadArg, but the object
    // keeps its old path.
    CHqUiPathname untouched = rooted(L"/old");
    EXPECT_EQ(kPathBadArg, untouched.ParseRelative(nullptr, nullptr));
    EXPECT_EQ(L"/old", pathOf(untouched));
}

TEST(CHqUiPathname, RelativeTextTakesTheBaseFullPathAsPrefix)
{
    CHqUiPathname base = rooted(L"/x/y/");
    CHqUiPathname p;
    ASSERT_EQ(kPathOk, p.ParseRelative(L"d/e.dwg", &base));
    EXPECT_EQ(PC_RELATIVE, p.category());
    ASSERT_NE(nullptr, p.prefix());
    EXPECT_EQ(L"/x/y/", str(*p.prefix()));
    EXPECT_EQ(L"/x/y/d/e.dwg", fullOf(p));

    // A base without a trailing separator gets one when the texts are joined: "/x/y" and "e.dwg"
    // give "/x/y/e.dwg", not "/x/ye.dwg".
    CHqUiPathname noSlashBase = rooted(L"/x/y");
    ASSERT_EQ(kPathOk, p.ParseRelative(L"e.dwg", &noSlashBase));
    EXPECT_EQ(L"/x/y/e.dwg", fullOf(p));
    EXPECT_FALSE(p.isQualified());

    // Parsing relative to itself uses the old full path.
    ASSERT_EQ(kPathOk, p.ParseRelative(L"f", &p));
    EXPECT_EQ(L"/x/y/e.dwg/f", fullOf(p));

    // An empty base has no full path to offer, so a relative text is refused just as it is with no
    // base at all.
    CHqUiPathname empty;
    EXPECT_EQ(kPathBadArg, p.ParseRelative(L"e.dwg", &empty));

    // The copy is deep: the original keeps its text when the copy changes.
    CHqUiPathname original = rooted(L"/a/b");
    CHqUiPathname copy(original);
    EXPECT_EQ(kPathOk, copy.AppendComponent(L"c"));
    EXPECT_EQ(L"/a/b", pathOf(original));
    EXPECT_EQ(L"/a/b/c", pathOf(copy));
}

// Sets three ways of shortening side by side. TrimSlash drops only a trailing separator; Trim
// drops what follows the last separator and keeps it, "/a/b.dwg" to "/a/"; TrimComponent drops the
// separator too, "/a/b" to "/a". With a trailing separator, TrimComponent removes just that:
// "/a/b/" becomes "/a/b".
TEST(CHqUiPathname, TrimmingStopsAtTheRoot)
{
    enum Op { TrimSlash, Trim, TrimComponent, AppendSlash };

    struct Case
    {
        Op op;
        const wchar_t *text;
        int status;
        const wchar_t *result;
    };

    // The root separator survives in every row: "/" and "C:/" come back unchanged with
    // kPathAtRoot. "C:x" and "C:a" gain a separator when their component goes, ending as "C:/",
    // while AppendSlash leaves a bare "C:" as it is.
    const Case cases[] = {
            {TrimSlash, L"/", kPathAtRoot, L"/"},
            {TrimSlash, L"/a/b/", kPathOk, L"/a/b"},
            {TrimSlash, L"/a/b", kPathOk, L"/a/b"},
            {TrimSlash, L"C:/", kPathAtRoot, L"C:/"},
            {Trim, L"/a/b.dwg", kPathOk, L"/a/"},
            {Trim, L"/a/", kPathOk, L"/a/"},
            {Trim, L"/a", kPathOk, L"/"},
            {Trim, L"C:x", kPathOk, L"C:/"},
            {TrimComponent, L"/a", kPathOk, L"/"},
            {TrimComponent, L"/a/b", kPathOk, L"/a"},
            {TrimComponent, L"/a/b/", kPathOk, L"/a/b"},
            {TrimComponent, L"/", kPathAtRoot, L"/"},
            {TrimComponent, L"C:/a", kPathOk, L"C:/"},
            {TrimComponent, L"C:a", kPathOk, L"C:/"},
            {AppendSlash, L"/a", kPathOk, L"/a/"},
            {AppendSlash, L"/a/", kPathOk, L"/a/"},
            {AppendSlash, L"C:", kPathOk, L"C:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "op " << c.op << " on " << str(CStdStr<wchar_t>(c.text)).size());
        CHqUiPathname p = rooted(c.text);
        int status = -1;
        switch (c.op) {
        case TrimSlash:
            status = p.TrimSlash();
            break;
        case Trim:
            status = p.Trim();
            break;
        case TrimComponent:
            status = p.TrimComponent();
            break;
        case AppendSlash:
            status = p.AppendSlash();
            break;
        }
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.result, pathOf(p));
    }

    // Relative texts cannot lose the only component they have.
    CHqUiPathname base = rooted(L"/x/");
    CHqUiPathname rel;
    ASSERT_EQ(kPathOk, rel.ParseRelative(L"a/b", &base));
    EXPECT_EQ(kPathOk, rel.TrimComponent());
    EXPECT_EQ(L"a", pathOf(rel));
    EXPECT_EQ(kPathAtRoot, rel.TrimComponent());
    EXPECT_EQ(kPathAtRoot, rel.Trim());
}

TEST(CHqUiPathname, EditsNeedAUsablePath)
{
    CHqUiPathname empty;
    EXPECT_EQ(kPathNoPath, empty.AppendSlash());
    EXPECT_EQ(kPathNoPath, empty.TrimSlash());
    EXPECT_EQ(kPathNoPath, empty.Trim());
    EXPECT_EQ(kPathNoPath, empty.TrimComponent());
    EXPECT_EQ(kPathNoPath, empty.Append(L"x"));
    EXPECT_EQ(kPathNoPath, empty.AppendComponent(L"x"));
    EXPECT_EQ(kPathNoPath, empty.ReplaceExtensionAlways(L"x"));
    EXPECT_EQ(kPathNoPath, empty.AddExtensionAlways(L"x"));
    EXPECT_FALSE(empty.Rename(L"/tmp/x"));
    // The seeded text shows which getters write on an empty path: GetFullPath and GetBasename
    // leave "kept" in place, whereas GetDisplayName empties its output.
    CStdStr<wchar_t> out(L"kept");
    EXPECT_FALSE(empty.GetFullPath(out));
    empty.GetBasename(out);
    EXPECT_EQ(L"kept", str(out));
    empty.GetDisplayName(out, 40);
    EXPECT_TRUE(out.empty());

    // A path taken as existing is not edited either.
    CHqUiPathname exists = rooted(L"/a/b");
    // setExists() marks the path without a lookup. From then on Exists() answers true for a path
    // this test never creates, and edits are refused as they are for an empty one.
    exists.setExists();
    EXPECT_EQ(kPathNoPath, exists.Append(L"x"));
    EXPECT_EQ(L"/a/b", fullOf(exists));
    EXPECT_TRUE(exists.Exists());
}

TEST(CHqUiPathname, ExtensionEdits)
{
    enum Op { Replace, Add, Remove };

    struct Case
    {
        Op op;
        const wchar_t *text;
        const wchar_t *ext;
        const wchar_t *result;
    };

    // Replace accepts the extension with or without its period, while Add puts a period in front
    // in any case, so ".dxf" yields "..dxf". An empty extension removes the old one in Replace and
    // changes nothing in Add. Only the last extension counts: "b.tar.gz" loses "gz" and keeps
    // "tar".
    const Case cases[] = {
            {Replace, L"/a/b.dwg", L"dxf", L"/a/b.dxf"},
            {Replace, L"/a/b.dwg", L".dxf", L"/a/b.dxf"},
            {Replace, L"/a/b.dwg", L"", L"/a/b"},
            {Replace, L"/a.d/b", L"dxf", L"/a.d/b.dxf"}, // a folder's period is no extension
            {Add, L"/a/b.dwg", L"dxf", L"/a/b.dwg.dxf"},
            {Add, L"/a/b.dwg", L".dxf", L"/a/b.dwg..dxf"},
            {Add, L"/a/b.dwg", L"", L"/a/b.dwg"},
            {Remove, L"/a.d/b", nullptr, L"/a.d/b"},
            {Remove, L"/a/b.tar.gz", nullptr, L"/a/b.tar"},
    };
    for (const Case &c : cases) {
        CHqUiPathname p = rooted(c.text);
        if (c.op == Replace)
            EXPECT_EQ(kPathOk, p.ReplaceExtensionAlways(c.ext));
        else if (c.op == Add)
            EXPECT_EQ(kPathOk, p.AddExtensionAlways(c.ext));
        else
            p.RemoveExtensionAlways();
        EXPECT_EQ(c.result, pathOf(p)) << "from " << str(CStdStr<wchar_t>(c.text)).size();
        EXPECT_EQ(PT_UNVERIFIED, p.type());
    }
    // Null is not the same as an empty extension: both edits refuse it with kPathBadArg and leave
    // the text alone.
    CHqUiPathname p = rooted(L"/a/b.dwg");
    EXPECT_EQ(kPathBadArg, p.ReplaceExtensionAlways(nullptr));
    EXPECT_EQ(kPathBadArg, p.AddExtensionAlways(nullptr));
    EXPECT_EQ(L"/a/b.dwg", pathOf(p));
}

TEST(CHqUiPathname, VerifyExtensionAndTheListEdits)
{
    struct Case
    {
        const wchar_t *text;
        const wchar_t *list;
        bool match;
    };

    // The list is split at semicolons and whole entries are compared without regard to case, so
    // "dw" does not match "DWG". An empty or null list matches just the path that has no
    // extension; a period in a folder name does not give it one.
    const Case cases[] = {
            {L"/a/b.dwg", L"DWG;dxf", true}, {L"/a/b.dw", L"DWG;dxf", false},
            {L"/a/b.dxf", L"dwg;DXF", true}, {L"/a/b", L"", true},
            {L"/a/b", nullptr, true},        {L"/a/b.dwg", L"", false},
            {L"/a/b", L"dwg", false},        {L"/a.dwg/b", L"dwg", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.match, rooted(c.text).VerifyExtension(c.list));

    // The edits build on each other. "dw" is not in the list, so its first entry replaces it;
    // "dwg" then matches "DWG" and stays. Adding "bak" keeps the old extension, and removing "dwg"
    // does nothing at that point because the last extension is "bak".
    CHqUiPathname p = rooted(L"/a/b.dw");
    EXPECT_EQ(kPathOk, p.ReplaceExtensionIfNoMatch(L"dwg;dxf"));
    EXPECT_EQ(L"/a/b.dwg", pathOf(p));
    EXPECT_EQ(kPathOk, p.ReplaceExtensionIfNoMatch(L"dxf;DWG"));
    EXPECT_EQ(L"/a/b.dwg", pathOf(p)); // already matches
    EXPECT_EQ(kPathOk, p.AddExtensionIfNoMatch(L"bak"));
    EXPECT_EQ(L"/a/b.dwg.bak", pathOf(p));
    p.RemoveExtensionIfMatch(L"dwg");
    EXPECT_EQ(L"/a/b.dwg.bak", pathOf(p));
    p.RemoveExtensionIfMatch(L"BAK");
    EXPECT_EQ(L"/a/b.dwg", pathOf(p));

    CStdStr<wchar_t> first;
    p.GetFirstExtInList(L"dwg;dxf", first);
    EXPECT_EQ(L"dwg", str(first));
    // A null list clears the output instead of leaving the "dwg" from the call before.
    p.GetFirstExtInList(nullptr, first);
    EXPECT_TRUE(first.empty());
}

TEST(CHqUiPathname, GetDisplayNameFitsTheField)
{
    struct Case
    {
        const char *what;
        const wchar_t *text;
        int maxLen;
        const wchar_t *shown;
    };

    // "/aaaa/bb.dwg" has exactly 12 characters and fits the smallest field; one more forces the
    // cut to ".../bbb.dwg". For the deep path in a field of 20, ".../cccc/dddd/e.dwg" takes 19,
    // and keeping "/bbbb" as well would take 24. In a field of 13, ".../abcdefghij" would need 14,
    // so the name stands alone. A shortened name ends in "~" before its extension: "abcdefg~.dwg"
    // fills 12.
    const Case cases[] = {
            {"fits", L"/a/b.dwg", 40, L"/a/b.dwg"},
            {"-1 shows all", L"/aaaa/bbbb/cccc/dddd/e.dwg", -1, L"/aaaa/bbbb/cccc/dddd/e.dwg"},
            {"below 12 counts as 12", L"/aaaa/bb.dwg", 3, L"/aaaa/bb.dwg"},
            {"12 reached", L"/aaaa/bbb.dwg", 3, L".../bbb.dwg"},
            {"long name keeps its extension", L"/a/abcdefghijklmnop.dwg", 12, L"abcdefg~.dwg"},
            {"long extension dropped", L"/a/b.abcdefghijklmnop", 12, L"b.abcdefgh~"},
            {"deep path cut at a separator", L"/aaaa/bbbb/cccc/dddd/e.dwg", 20,
             L".../cccc/dddd/e.dwg"},
            {"name alone when the head does not fit", L"/aaaa/bbbb/cccc/abcdefghij", 13,
             L"abcdefghij"},
            {"drive path", L"C:/aaaa/bbbb/cccc/e.dwg", 16, L"\\.../cccc/e.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CStdStr<wchar_t> out(L"old");
        rooted(c.text).GetDisplayName(out, c.maxLen);
        EXPECT_EQ(c.shown, str(out));
        // -1 means no limit, so there is no length to check. A smaller field than 12 is checked
        // against 12, which means a caller's buffer needs room for that many even when it asks for
        // 3.
        if (c.maxLen != -1) {
            EXPECT_LE(out.GetLength(), c.maxLen < 12 ? 12 : c.maxLen);
        }
    }
}

TEST(CHqUiPathname, PathMatchIgnoresCaseAndOneTrailingSeparator)
{
    CHqUiPathname p = rooted(L"/a/b");
    EXPECT_TRUE(p.PathMatch(L"/A/B/"));
    EXPECT_TRUE(p.PathMatch(L"/a/b"));
    EXPECT_FALSE(p.PathMatch(L"/a/bc"));
    // The casts choose an overload: PathMatch takes either a text or a path pointer, and a bare
    // nullptr would be ambiguous.
    EXPECT_FALSE(p.PathMatch(static_cast<const wchar_t *>(nullptr)));
    CHqUiPathname other = rooted(L"/A/B/");
    EXPECT_TRUE(p.PathMatch(&other));
    EXPECT_TRUE(p.PathMatch(&p));
    EXPECT_FALSE(p.PathMatch(static_cast<const CHqUiPathname *>(nullptr)));
    // An empty path matches nothing, whichever side of the comparison it is on.
    CHqUiPathname empty;
    EXPECT_FALSE(p.PathMatch(&empty));
    EXPECT_FALSE(empty.PathMatch(L"/a/b"));
    EXPECT_TRUE(rooted(L"C:/x").PathMatch(L"c:/X"));
}

TEST(CHqUiPathname, TextCleanups)
{
    // Only the last component is touched: the folder "a b" keeps its blank and its case, while the
    // name loses the blanks before, after and ahead of the period. The case changes cover the
    // extension too.
    CHqUiPathname p = rooted(L"/a b/  name  .dwg");
    p.RemoveSpaces();
    EXPECT_EQ(L"/a b/name.dwg", pathOf(p));
    p.BaseToUpper();
    EXPECT_EQ(L"/a b/NAME.DWG", pathOf(p));
    p.BaseToLower();
    EXPECT_EQ(L"/a b/name.dwg", pathOf(p));

    struct Case
    {
        const wchar_t *text;
        const wchar_t *unquoted;
    };

    // Unquote needs a pair of quotes. With one, the outer blanks and the quotes go but the blanks
    // inside stay, unlike in ParseRelative. Without a pair, the text comes back whole, outer
    // blanks included, and a single quote character does not count as both ends.
    const Case cases[] = {
            {L" \" a b \" ", L" a b "},
            {L"\"\"", L""},
            {L" \"ab ", L" \"ab "},
            {L"\"", L"\""},
    };
    for (const Case &c : cases) {
        CStdStr<wchar_t> s(c.text);
        CHqUiPathname::Unquote(s);
        EXPECT_EQ(c.unquoted, str(s));
    }

    wchar_t buf[8];
    // The count leaves out the terminator: copying 3 characters writes a fourth element, the NUL,
    // so the buffer must hold one more than the count. wcsncpy would leave "abc" unterminated
    // here.
    p.lstrncpy_x(buf, L"abcdef", 3);
    EXPECT_STREQ(L"abc", buf);
    p.lstrncpy_x(buf, L"ab", 5);
    EXPECT_STREQ(L"ab", buf);
}

TEST_F(CHqUiPathnameDisk, GetParentAndBoundedFullPath)
{
    CHqUiPathname file;
    ASSERT_EQ(kPathOk, file.ParseRelative((wdir() + L"/sub/").c_str(), nullptr));
    CHqUiPathname parent;
    // The trailing separator of "sub/" does not count as an empty last component: the parent is
    // the folder above "sub", and its text keeps the separator.
    file.GetParent(parent);
    EXPECT_EQ(wdir() + L"/", pathOf(parent));

    // A bare relative name: the prefix becomes the parent.
    CHqUiPathname dir;
    ASSERT_EQ(kPathOk, dir.ParseRelative(wdir().c_str(), nullptr));
    CHqUiPathname bare;
    ASSERT_EQ(kPathOk, bare.ParseRelative(L"b.dwg", &dir));
    // PT_FILE shows that the lookup went through the prefix, since "b.dwg" alone would be sought
    // in another folder.
    EXPECT_EQ(PT_FILE, bare.type());
    bare.GetParent(parent);
    EXPECT_EQ(wdir(), pathOf(parent));
    EXPECT_EQ(nullptr, parent.prefix());
    EXPECT_EQ(PC_ROOTED, parent.category());

    // A buffer that is too small receives an empty string, not a cut path that could name some
    // other file.
    wchar_t small[4];
    EXPECT_FALSE(bare.GetFullPath(small, 4));
    EXPECT_STREQ(L"", small);
    wchar_t big[1024];
    EXPECT_TRUE(bare.GetFullPath(big, 1024));
    EXPECT_EQ(wdir() + L"/b.dwg", std::wstring(big));
}

TEST_F(CHqUiPathnameDisk, GetUniqueNameFindsAFreeNameInTheSameFolder)
{
    // With false, a name nobody uses yet is returned unchanged; digits are added only once the
    // name is taken.
    CHqUiPathname free, out;
    ASSERT_EQ(kPathOk, free.ParseRelative((wdir() + L"/free.dwg").c_str(), nullptr));
    ASSERT_TRUE(free.GetUniqueName(out, false));
    EXPECT_EQ(wdir() + L"/free.dwg", pathOf(out));

    CHqUiPathname taken;
    ASSERT_EQ(kPathOk, taken.ParseRelative((wdir() + L"/b.dwg").c_str(), nullptr));
    ASSERT_TRUE(taken.GetUniqueName(out, false));
    const std::wstring name = pathOf(out);
    // The 11 characters after the folder are the separator, "b", five digits and ".dwg": 1 + 1 + 5
    // + 4. The digits therefore start at offset 2 behind the folder.
    ASSERT_EQ(wdir().size() + 11, name.size()) << "folder/b#####.dwg";
    EXPECT_EQ(wdir() + L"/b", name.substr(0, wdir().size() + 2));
    EXPECT_EQ(std::wstring::npos,
              name.substr(wdir().size() + 2, 5).find_first_not_of(L"0123456789"));
    EXPECT_EQ(L".dwg", name.substr(name.size() - 4));
    EXPECT_FALSE(out.Exists());

    // A path that ends in a separator has no name to build on, so "pvTmp" serves as the stem:
    // "/pvTmp" and five digits again make 11.
    CHqUiPathname folder;
    ASSERT_EQ(kPathOk, folder.ParseRelative((wdir() + L"/").c_str(), nullptr));
    ASSERT_TRUE(folder.GetUniqueName(out, true));
    const std::wstring tmp = pathOf(out);
    ASSERT_EQ(wdir().size() + 11, tmp.size());
    EXPECT_EQ(wdir() + L"/pvTmp", tmp.substr(0, wdir().size() + 6));

    // A bare relative name gets its unique sibling below the same prefix, not glued to itself.
    CHqUiPathname dir, bare;
    ASSERT_EQ(kPathOk, dir.ParseRelative(wdir().c_str(), nullptr));
    ASSERT_EQ(kPathOk, bare.ParseRelative(L"b.dwg", &dir));
    ASSERT_TRUE(bare.GetUniqueName(out, false));
    EXPECT_EQ(10u, pathOf(out).size()) << "b#####.dwg";
    EXPECT_EQ(wdir() + L"/" + pathOf(out), fullOf(out));

    CHqUiPathname empty;
    EXPECT_FALSE(empty.GetUniqueName(out, true));
}

TEST(CHqUiPathname, GetUniqueNameWithoutRoomEmptiesTheResult)
{
    // The folder part takes 1 + 1012 + 1 = 1014 characters. Of the 1023 allowed that leaves 9,
    // which five digits and ".dwg" use up, with nothing left for a stem. The result must then be
    // empty, so that no stale name is used.
    const std::wstring deep = L"/" + std::wstring(1012, L'd') + L"/x.dwg";
    CHqUiPathname p, out;
    ASSERT_EQ(kPathOk, p.ParseRelative(deep.c_str(), nullptr));
    EXPECT_FALSE(p.GetUniqueName(out, true));
    EXPECT_EQ(PT_EMPTY, out.type());

    // With just enough room the name is cut so that the whole text stays within 1023.
    const std::wstring folder = L"/" + std::wstring(1006, L'd') + L"/";
    const std::wstring fits = folder + L"longname.dwg";
    ASSERT_EQ(kPathOk, p.ParseRelative(fits.c_str(), nullptr));
    ASSERT_TRUE(p.GetUniqueName(out, true));
    const std::wstring name = pathOf(out);
    EXPECT_EQ(1023u, name.size());
    EXPECT_EQ(folder + L"longna", name.substr(0, folder.size() + 6));
    EXPECT_EQ(L".dwg", name.substr(name.size() - 4));
}

TEST_F(CHqUiPathnameDisk, RenameOfARelativePathHappensBelowItsPrefix)
{
    // The layer's current directory cannot be switched, so the rename must not depend on it.
    CHqUiPathname dir, rel;
    ASSERT_EQ(kPathOk, dir.ParseRelative(wdir().c_str(), nullptr));
    ASSERT_EQ(kPathOk, rel.ParseRelative(L"b.dwg", &dir));
    ASSERT_TRUE(rel.Rename(L"c.dwg"));
    EXPECT_TRUE(fileExists(path("c.dwg")));
    EXPECT_FALSE(fileExists(path("b.dwg")));
    // A bare name given to stat is resolved in the process's own directory, so this catches a
    // rename that ignored the prefix.
    EXPECT_FALSE(fileExists("c.dwg"));
    // After the rename the object follows the file: its own text is the new name and the prefix is
    // unchanged.
    EXPECT_EQ(L"c.dwg", pathOf(rel));
    EXPECT_EQ(wdir() + L"/c.dwg", fullOf(rel));

    // The file moves on from step to step, from "b.dwg" over "c.dwg" and "sub/d.dwg" to "e.dwg".
    // Each rename needs the one before it, hence the fatal assertions. A rooted target is taken as
    // it stands, without the prefix.
    ASSERT_TRUE(rel.Rename((wdir() + L"/sub/d.dwg").c_str()));
    EXPECT_TRUE(fileExists(path("sub/d.dwg")));

    CHqUiPathname rootedFile;
    ASSERT_EQ(kPathOk, rootedFile.ParseRelative((wdir() + L"/sub/d.dwg").c_str(), nullptr));
    ASSERT_TRUE(rootedFile.Rename((wdir() + L"/e.dwg").c_str()));
    EXPECT_TRUE(fileExists(path("e.dwg")));
    // A rename that fails, here for a missing folder or a null name, must leave the object on
    // "/e.dwg", where the file still is.
    EXPECT_FALSE(rootedFile.Rename((wdir() + L"/no/such/dir/f.dwg").c_str()));
    EXPECT_FALSE(rootedFile.Rename(nullptr));
    EXPECT_EQ(wdir() + L"/e.dwg", pathOf(rootedFile));
    EXPECT_FALSE(rootedFile.Remove());
}

TEST_F(CHqUiPathnameDisk, OpenReadOnlyAndWriteOnly)
{
    CHqUiPathname file, fresh, empty;
    ASSERT_EQ(kPathOk, file.ParseRelative((wdir() + L"/b.dwg").c_str(), nullptr));
    void *handle = nullptr;
    ASSERT_TRUE(file.OpenReadOnly(handle));
    char byte = 0;
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(handle, &byte, 1, &done, nullptr));
    EXPECT_EQ('x', byte);
    EXPECT_TRUE(CloseHandle(handle));

    ASSERT_EQ(kPathOk, fresh.ParseRelative((wdir() + L"/new.dwg").c_str(), nullptr));
    // The handle still holds the closed value from above. A failed open overwrites it with
    // INVALID_HANDLE_VALUE, so a caller cannot go on using the old one.
    EXPECT_FALSE(fresh.OpenReadOnly(handle));
    EXPECT_EQ(INVALID_HANDLE_VALUE, handle);
    // Opening for writing creates the missing file, which the Exists() check after the close
    // confirms.
    ASSERT_TRUE(fresh.OpenWriteOnly(handle));
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_TRUE(fresh.Exists());

    // Reset to null so that the INVALID_HANDLE_VALUE found below can only have come from this
    // call.
    handle = nullptr;
    EXPECT_FALSE(empty.OpenReadOnly(handle));
    EXPECT_EQ(INVALID_HANDLE_VALUE, handle);
}

TEST(CHqUiPathname, DrivePathTakesItsListedVolume)
{
    auto *volume = new CHqUiNTFSVolumeDescriptor(L"Q:");
    volumeList.append(volume);
    // The local variable hides the helper function of the same name, which is why this test calls
    // ParseRelative directly.
    CHqUiPathname drive, rooted;
    // The volume is registered as "Q:" and the text says "q:", so the lookup must succeed whatever
    // the case of the letter in the text.
    ASSERT_EQ(kPathOk, drive.ParseRelative(L"q:/x", nullptr));
    EXPECT_EQ(volume, drive.volume());
    ASSERT_EQ(kPathOk, rooted.ParseRelative(L"/x", nullptr));
    EXPECT_EQ(nullptr, rooted.volume());
    EXPECT_FALSE(drive.PathMatch(&rooted)); // different volumes
    // Taken off the list before it is deleted: the list is process-wide, and a dangling entry
    // would be reached by later drive lookups and deleted a second time at exit.
    volumeList.removeAll(volume);
    delete volume;

    CHqUiPathname unlisted;
    // A drive that no listed descriptor covers still parses; its volume is null, so callers must
    // test volume() before using it.
    ASSERT_EQ(kPathOk, unlisted.ParseRelative(L"r:/x", nullptr));
    EXPECT_EQ(nullptr, unlisted.volume());
}
