/*
 * The tests here cover the flat helper functions: xdata size and room, handle text, string
 * splitting and case, formatting, command-line output, plane geometry and wildcards. Functions
 * that need a host reach it through a globally registered services object, which DisplayHostScope
 * installs for the length of a test. Its DisplayHost records each shown piece of text, and its
 * internal services hand out xdata through a callback that the test sets. Several tests first call
 * a function with no host, then with a host that lacks something, and last with all it needs, so
 * the order of those steps matters.
 */
#include "TavoFlatUtil.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "PvDbTestHost.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Internal services that read an entity's data through what the test sets; null otherwise.
class FlatUtilInternalServices : public PvDbTestInternalServices
{
public:
    // Calling an empty std::function would throw, so an unset callback is turned into a null
    // result, which ktdbXdRoom reports as RS_ERROR.
    resbuf *ktdbEntGetX(const long long *entityName, const resbuf *apps) override
    {
        return entGetX ? entGetX(entityName, apps) : nullptr;
    }

    std::function<resbuf *(const long long *, const resbuf *)> entGetX;
};

// A host that keeps every piece of text shown on the command line.
class DisplayHost : public PvDbTestHostWith<FlatUtilInternalServices>
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        // The throw comes before the text is stored, so a failing host leaves shown as it was.
        if (throws)
            throw 1;
        // Exactly length characters are kept, so the recorded piece does not depend on where the
        // text is terminated.
        shown.emplace_back(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::vector<std::wstring> shown;
    bool throws = false;
};

// Registers its host on construction and unregisters it on destruction. The destructor body runs
// before the host member is destroyed, so the global pointer never outlives the host. Scopes must
// not be nested, since the inner one would leave no host registered.
struct DisplayHostScope
{
    DisplayHost host;

    DisplayHostScope() { (void)ktdbSetHostApplicationServices(&host); }

    ~DisplayHostScope() { (void)ktdbSetHostApplicationServices(nullptr); }
};

// A chain of xdata items: strings for 1000-1003, nothing for the other codes.
struct XdItem
{
    int code;
    const wchar_t *text;
};

// Builds a chain in list order and hands it to the caller, who must release it or pass it on. The
// first insertion replaces the null head and later ones append. An item without text keeps the
// value that ktutNewRb gave it.
resbuf *xdChain(std::initializer_list<XdItem> items)
{
    resbuf *head = nullptr;
    for (const XdItem &item : items) {
        resbuf *rb = ktutNewRb(item.code);
        rb->restype = static_cast<short>(item.code);
        if (item.text)
            ktutBuildRbString(rb, item.text);
        ktutInsertResBuf(head, rb);
    }
    return head;
}

} // namespace

// Each expected size is the total for the whole chain; the case with every fixed size adds up to 4
// + 2 + 4 + 9 + 24 + 8 + 2 = 53. A chain must open with the application name, with or without a -3
// mark before it.
TEST(TavoFlatUtil, XdSize)
{
    struct Case
    {
        const char *name;
        std::initializer_list<XdItem> items;
        int status;
        long size;
    };

    const Case cases[] = {
            {"app and short text", {{1001, L"APP"}, {1000, L"ab"}}, RS_NORMAL, 16},
            {"group mark first", {{-3, nullptr}, {1001, L"A"}, {1070, nullptr}}, RS_NORMAL, 6},
            {"every fixed size",
             {{1001, L"A"},
              {1002, L"{"},
              {1003, L"0"},
              {1005, nullptr},
              {1010, nullptr},
              {1040, nullptr},
              {1071, nullptr}},
             RS_NORMAL,
             4 + 2 + 4 + 9 + 24 + 8 + 2},
            {"starts with a string", {{1000, L"ab"}}, RS_ERROR, 0},
            {"unknown code", {{1001, L"A"}, {1099, nullptr}}, RS_ERROR, 0},
            {"string without text", {{1001, L"A"}, {1000, nullptr}}, RS_ERROR, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resbuf *chain = xdChain(c.items);
        // The -1 is a marker: the failing cases expect 0, so the function has to write the size
        // even when it returns RS_ERROR.
        long size = -1;
        EXPECT_EQ(ktdbXdSize(chain, &size), c.status);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(ktutRelRb(chain), RS_NORMAL);
    }

    // Passing the limit reports no size, but no failure either.
    std::wstring big(4096, L'x');
    resbuf *chain = xdChain({{1001, L"APP"}, {1000, big.c_str()}});
    long size = -1;
    EXPECT_EQ(ktdbXdSize(chain, &size), RS_NORMAL);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ktdbXdSize(chain, nullptr), RS_ERROR);
    EXPECT_EQ(ktdbXdSize(nullptr, &size), RS_ERROR);
    EXPECT_EQ(ktutRelRb(chain), RS_NORMAL);
}

TEST(TavoFlatUtil, XdRoomAsksTheHostForEveryApplication)
{
    long room = 0;
    EXPECT_EQ(ktdbXdRoom(nullptr, &room), RS_ERROR); // no host
    DisplayHostScope scope;
    EXPECT_EQ(ktdbXdRoom(nullptr, &room), RS_ERROR); // no way to read the entity
    // The callback checks the filter it is given: one string item holding "*" with nothing linked
    // after it, which asks for the data of every application.
    scope.host.internal.entGetX = [](const long long *, const resbuf *apps) -> resbuf * {
        EXPECT_EQ(apps->restype, RB_STRING);
        EXPECT_STREQ(apps->resval.rstring, L"*");
        EXPECT_EQ(apps->rbnext, nullptr);
        return xdChain({{8, L"0"}, {-3, nullptr}, {1001, L"APP"}, {1000, L"ab"}});
    };
    EXPECT_EQ(ktdbXdRoom(nullptr, &room), RS_NORMAL);
    // The 16 is the size of "APP" with "ab" from the XdSize test, so the entity's own item with
    // code 8 takes no room.
    EXPECT_EQ(room, kMaxXDataSize - 16);
    // With no -3 mark in the chain there is no xdata, and the full limit is left.
    scope.host.internal.entGetX = [](const long long *, const resbuf *) {
        return xdChain({{8, L"0"}});
    };
    EXPECT_EQ(ktdbXdRoom(nullptr, &room), RS_NORMAL);
    EXPECT_EQ(room, kMaxXDataSize);
    EXPECT_EQ(ktdbXdRoom(nullptr, nullptr), RS_ERROR);
}

TEST(TavoFlatUtil, StringToHandle)
{
    struct Case
    {
        const wchar_t *text;
        bool ok;
        unsigned char bytes[8];
    };

    // Digits fill the eight bytes from the right, most significant byte first: "abc" has an odd
    // count, so it gives 0x0A and 0xBC in the last two bytes and zeros before them. Leading blanks
    // are skipped. Sixteen digits fill all the bytes, a seventeenth is refused, and so is a
    // character that is not hexadecimal.
    const Case cases[] = {
            {L"  1a", true, {0, 0, 0, 0, 0, 0, 0, 0x1A}},
            {L"abc", true, {0, 0, 0, 0, 0, 0, 0x0A, 0xBC}},
            {L"", true, {}},
            {L"FEDCBA9876543210", true, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}},
            {L"12345678901234567", false, {}},
            {L"1G", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        unsigned char bytes[8];
        // The 0xEE filling exposes bytes that were never written; leading zeros must be stored,
        // not assumed. After a refusal the bytes are not compared.
        std::memset(bytes, 0xEE, sizeof bytes);
        EXPECT_EQ(string2handle(c.text, bytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::memcmp(bytes, c.bytes, 8), 0);
        }
    }

    // One wide character carries one byte, and the ninth element stays as the terminator. Byte
    // 0xFF must widen to 0xFF without sign extension. The overload is picked by the argument
    // types, with the destination first.
    wchar_t wide[9] = {};
    const unsigned char raw[8] = {1, 2, 3, 0xFF, 5, 6, 7, 8};
    convertHandle(wide, raw);
    unsigned char back[8];
    convertHandle(back, wide);
    EXPECT_EQ(std::memcmp(back, raw, 8), 0);
    EXPECT_EQ(wide[3], L'\xFF');
}

TEST(TavoFlatUtil, HandleTextToEntityName)
{
    pvDbTestStartRuntime();
    ktdbRxInitPredefinedClasses();
    std::unique_ptr<KtDbDatabase> db(new KtDbDatabase(false, true));
    KtDbObjectId id;
    auto *object = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
    // Sixteen hexadecimal digits of a 64-bit handle and the terminator.
    wchar_t text[17] = {};
    id.handle().getIntoAsciiBuffer(text);

    long long name[2] = {0, 0};
    EXPECT_EQ(ktdbHandEnt(text, name), RS_ERROR); // no host
    DisplayHostScope scope;
    EXPECT_EQ(ktdbHandEnt(text, name), RS_ERROR); // no working database
    scope.host.setWorkingDatabase(db.get());
    // Open for write still counts as there.
    EXPECT_EQ(ktdbHandEnt(text, name), RS_NORMAL);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Clearing the name makes sure that the next check cannot pass on the result of the earlier
    // call.
    name[0] = name[1] = 0;
    EXPECT_EQ(ktdbHandEnt(text, name), RS_NORMAL);
    KtDbObjectId back;
    EXPECT_EQ(ktdbGetObjectId(back, name), Tavo::eOk);
    EXPECT_EQ(back, id);
    // The first text is a well-formed handle that the database does not hold, the second is no
    // hexadecimal number; both give the same RS_ERROR.
    EXPECT_EQ(ktdbHandEnt(L"7FFFFF", name), RS_ERROR);
    EXPECT_EQ(ktdbHandEnt(L"xyz", name), RS_ERROR);
    // The host only borrows the database. It is declared before the scope and so outlives the
    // host, and the pointer is dropped before either goes.
    scope.host.setWorkingDatabase(nullptr);
}

TEST(TavoFlatUtil, Strings)
{
    struct Case
    {
        const wchar_t *text;
        size_t count;
        const wchar_t *rest;
        bool result;
    };

    // The count is the length of the part before the separator and rest points behind it, or is
    // null when nothing follows. A text without the separator gives count 0, not its length: "ab"
    // yields 0 and false. A lone separator is also false, because both parts are empty.
    const Case cases[] = {
            {L"a,b", 1, L"b", true}, {L",", 0, nullptr, false},  {L"a,", 1, nullptr, true},
            {L",b", 0, L"b", true},  {L"ab", 0, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Both outputs start with values no case expects, so they must be overwritten even when
        // the result is false.
        size_t count = 99;
        const wchar_t *rest = L"x";
        EXPECT_EQ(ktutSplitString(count, rest, c.text, L','), c.result);
        EXPECT_EQ(count, c.count);
        if (c.rest)
            EXPECT_STREQ(rest, c.rest);
        else
            EXPECT_EQ(rest, nullptr);
    }
    size_t count = 0;
    const wchar_t *rest = nullptr;
    EXPECT_FALSE(ktutSplitString(count, rest, L"a,b", 0));

    wchar_t *text = tavo__strdup(L"stra\u00dfe \u00e9t\u00e9");
    wchar_t *before = text;
    ASSERT_EQ(ktutXStrNormalize(text, true), Tavo::eOk);
    EXPECT_EQ(text, before);
    // With false the text is turned to upper case. The sharp s stays as it is, since its usual
    // capital form is two letters and would not fit in place.
    ASSERT_EQ(ktutXStrNormalize(text, false), Tavo::eOk);
    EXPECT_STREQ(text, L"STRA\u00dfE \u00c9T\u00c9");
    tavo_free(text);
    wchar_t *none = nullptr;
    EXPECT_EQ(ktutXStrNormalize(none, false), Tavo::eInvalidInput);
}

TEST(TavoFlatUtil, CharacterCaseAndClassesFollowUnicodeRules)
{
    struct Case
    {
        int c;
        int upper, lower;
        int isUpper, isLower, isDigit, isSpace;
    };

    // Values outside the Unicode range come back unchanged and belong to no class; 0x110000 is the
    // first one past the last code point, 0x10FFFF. The class functions are compared with exactly
    // 0 or 1, not just with nonzero.
    const Case cases[] = {
            {'a', 'A', 'a', 0, 1, 0, 0},
            {'Z', 'Z', 'z', 1, 0, 0, 0},
            {'7', '7', '7', 0, 0, 1, 0},
            {' ', ' ', ' ', 0, 0, 0, 1},
            {'\t', '\t', '\t', 0, 0, 0, 1},
            {0xE9, 0xC9, 0xE9, 0, 1, 0, 0},       // e acute, outside ASCII
            {0x0416, 0x0416, 0x0436, 1, 0, 0, 0}, // Cyrillic Zhe
            {0x0663, 0x0663, 0x0663, 0, 0, 0, 0}, // Arabic-Indic three: not a decimal digit here
            {-1, -1, -1, 0, 0, 0, 0},
            {0x110000, 0x110000, 0x110000, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(ktutToUpper(c.c), c.upper);
        EXPECT_EQ(ktutToLower(c.c), c.lower);
        EXPECT_EQ(ktutIsUpper(c.c), c.isUpper);
        EXPECT_EQ(ktutIsLower(c.c), c.isLower);
        EXPECT_EQ(ktutIsDigit(c.c), c.isDigit);
        EXPECT_EQ(ktutIsSpace(c.c), c.isSpace);
    }
}

TEST(TavoFlatUtil, FormatUsesTheSizedFormatter)
{
    wchar_t buffer[64];
    EXPECT_EQ(ktdbStringFormat(buffer, 64, L"%s=%d", L"n", 42), 4);
    EXPECT_STREQ(buffer, L"n=42");
    EXPECT_EQ(ktdbStringFormat(buffer, 64, L"%lf", 1.5), 8);
    EXPECT_STREQ(buffer, L"1.500000");
    // A text longer than the room is cut, never written past it.
    wchar_t small[8];
    // The filling leaves no stray terminator in the array, so a length below 4 proves that the
    // call wrote one within the 4 characters it was given.
    std::wmemset(small, L'#', 8);
    (void)ktdbStringFormat(small, 4, L"%s", L"abcdefgh");
    EXPECT_LT(std::wcslen(small), 4u);
    wchar_t sized[256];
    EXPECT_EQ(ktutSPrintf(sized, L"%d-%d", 1, 2), 3);
    EXPECT_STREQ(sized, L"1-2");
}

TEST(TavoFlatUtil, PrintShowsALeadingLineFeedAndTheTransparentMarkFirst)
{
    DisplayHostScope scope;
    auto &shown = scope.host.shown;

    // One call becomes two pieces: the line feed is shown alone, then the rest.
    EXPECT_EQ(ktutPrintf(L"\n%s", L"text"), RS_NORMAL);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"\n", L"text"}));

    shown.clear();
    scope.host.internal.transparentCmd = true;
    EXPECT_EQ(ktutPrintf(L"%d", 5), RS_NORMAL);
    // The mark joins the line feed in one piece, "\n>>", and the text follows. The result is 2 for
    // the line feed and the x; the mark is not counted.
    EXPECT_EQ(ktdbPrintf(L"\nx"), 2);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L">>", L"5", L"\n>>", L"x"}));
    scope.host.internal.transparentCmd = false;

    // The string table's messages take 64-bit integers ("%I64d") and wide text; the buffer
    // counts characters.
    shown.clear();
    const std::wstring wide(2000, L'w');
    EXPECT_EQ(ktutPrintf(L"between %I64d and %I64d %s", 1LL, 5LL, wide.c_str()), RS_NORMAL);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"between 1 and 5 " + wide}));

    // Nothing to show: nothing shown, and the empty result is returned.
    shown.clear();
    EXPECT_EQ(ktdbPrintf(L"%s", L""), 0);
    ktdbPrint(L"");
    ktdbPrint(nullptr);
    EXPECT_TRUE(shown.empty());
    ktdbPrint(L"plain");
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"plain"}));

    // A host that throws while showing: ktutPrintf reports it, ktdbPrintf still counts.
    scope.host.throws = true;
    EXPECT_EQ(ktutPrintf(L"boom"), RS_ERROR);
    EXPECT_EQ(ktdbPrintf(L"boom"), 4);
}

TEST(TavoFlatUtil, PointGeometry)
{
    const double origin[3] = {0, 0, 0};
    const double down[3] = {0, -1, 0};
    const double tiny[3] = {1e-11, 0, 0};
    const double west[3] = {-2, 0, 5};
    // Angles run from 0 up to a full turn, so a point straight down gives 1.5 pi and not minus
    // half pi. The height is left out of the angle but counts in the distance: (-2, 0, 5) lies at
    // pi, and sqrt(4 + 25) away from the origin.
    EXPECT_DOUBLE_EQ(ktutAngle(origin, down), 1.5 * M_PI);
    EXPECT_EQ(ktutAngle(origin, tiny), 0.0);
    EXPECT_DOUBLE_EQ(ktutAngle(origin, west), M_PI);
    EXPECT_EQ(ktutAngle(nullptr, west), 0.0);
    EXPECT_DOUBLE_EQ(ktutDistance(origin, west), std::sqrt(29.0));
    EXPECT_EQ(ktutDistance(origin, nullptr), 0.0);

    double result[3];
    // Going 3 units at a right angle from (-2, 0, 5) gives (-2, 3, 5). The tolerance covers the
    // cosine of a rounded pi / 2, which is not exactly zero; the height is carried over and
    // compared exactly.
    ktutPolar(west, M_PI / 2, 3.0, result);
    EXPECT_NEAR(result[0], -2.0, 1e-12);
    EXPECT_NEAR(result[1], 3.0, 1e-12);
    EXPECT_EQ(result[2], 5.0);

    double converted = 7.0;
    EXPECT_EQ(ktutCvUnit(1.0, L"inch", L"furlong", &converted), RS_ERROR); // no units loaded
    // A failed conversion leaves the caller's value alone.
    EXPECT_EQ(converted, 7.0);
    EXPECT_EQ(ktutCvUnit(1.0, nullptr, L"m", &converted), RS_ERROR);
}

// ktutWcMatch respects case, while the last argument of ktutWcMatchEx set to true ignores it. A
// null text or pattern does not match.
TEST(TavoFlatUtil, Wildcards)
{
    EXPECT_EQ(ktutWcMatch(L"LAYER1", L"LAY*"), RS_NORMAL);
    EXPECT_EQ(ktutWcMatch(L"layer1", L"LAY*"), RS_ERROR);
    EXPECT_EQ(ktutWcMatch(nullptr, L"*"), RS_ERROR);
    EXPECT_TRUE(ktutWcMatchEx(L"layer1", L"LAY*", true));
    EXPECT_FALSE(ktutWcMatchEx(L"layer1", L"LAY*", false));
    EXPECT_FALSE(ktutWcMatchEx(L"a", nullptr, true));
}
