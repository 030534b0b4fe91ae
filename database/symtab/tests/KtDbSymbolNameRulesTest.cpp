/*
 * Checks the two sets of symbol name rules, the reserved string tables and the name iterator
 * against fixed inputs. Tables of cases go through checkRules, which compares both the status the
 * audit returns and the position it writes back. The code page test changes state shared by the
 * whole process, the host services pointer and LC_ALL, and puts both back at its end. The reserved
 * string test keeps its lookups between startUp and shutDown, since they give null afterwards.
 */
#include "KtDbSymbolNameRules.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbReservedStringHooks.h"
#include "PvCharType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// One name with its expected outcome. Positions count from 1: a refused name gives the offending
// character, so "A.B" gives 2, and an accepted one gives its full length. Null and empty names
// give 0.
struct RuleCase
{
    const char *name;
    const wchar_t *text;
    Tavo::ErrorStatus status;
    int position;
};

void checkRules(KtDbSymbolValidateRules &rules, const RuleCase *cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const RuleCase &c = cases[i];
        // All cases share the two checks below, so the trace is what tells which case failed.
        SCOPED_TRACE(c.name);
        // No case expects -7, so an audit that leaves the position unwritten fails even where 0 is
        // expected.
        int position = -7;
        EXPECT_EQ(rules.auditSymbolName(c.text, &position), c.status);
        EXPECT_EQ(position, c.position);
    }
}

} // namespace

TEST(KtDbSymbolValidateRules, ShortRules)
{
    // A bar passes only between other characters, and is reported at position 1 or at the last one
    // otherwise. The final case has 26 + 10 = 36 characters, more than the maximum of 31, and
    // still passes, so a caller has to check the length itself.
    const RuleCase cases[] = {
            {"letters, digits, underscore", L"ABC_1", Tavo::eOk, 5},
            {"all six signs", L"a$-_|()", Tavo::eOk, 7},
            {"space", L"ABC DEF", Tavo::eInvalidInput, 4},
            {"bar inside", L"A|B", Tavo::eOk, 3},
            {"bar first", L"|AB", Tavo::eInvalidInput, 1},
            {"bar last", L"AB|", Tavo::eInvalidInput, 3},
            {"full stop", L"A.B", Tavo::eInvalidInput, 2},
            {"null", nullptr, Tavo::eInvalidInput, 0},
            {"empty", L"", Tavo::eInvalidInput, 0},
            {"umlaut is a letter", L"\u00C4RGER", Tavo::eOk, 5},
            {"ideographs are letters", L"\u6D01\u5177", Tavo::eOk, 2},
            {"letter in U+2000..U+2FFF", L"A\u2C00", Tavo::eInvalidInput, 2},
            {"prolonged sound mark", L"\u30FC", Tavo::eOk, 1},
            {"length is not checked", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", Tavo::eOk, 36},
    };
    KtDbValidateShortSymbolRules rules;
    EXPECT_EQ(rules.symbolMaxLength(), 31);
    EXPECT_EQ(rules.maxBytesLength(), 249);
    checkRules(rules, cases, std::size(cases));
}

TEST(KtDbSymbolValidateRules, ExtendedRules)
{
    // Unlike the short rules, these accept a space, though not as the first character. Between
    // U+2000 and U+2FFF it is letters that are refused, while a sign such as U+20AC passes.
    const RuleCase cases[] = {
            {"blank inside", L"Layer 1", Tavo::eOk, 7},
            {"leading space", L" Layer", Tavo::eInvalidInput, 1},
            {"trailing space", L"Layer ", Tavo::eOk, 6},
            {"asterisk", L"A*B", Tavo::eInvalidInput, 2},
            {"backquote", L"A`B", Tavo::eInvalidInput, 2},
            {"backslash", L"A\\B", Tavo::eInvalidInput, 2},
            {"control character", L"A\tB", Tavo::eInvalidInput, 2},
            {"ideographs", L"\u6D01\u5177", Tavo::eOk, 2},
            {"full stop and brackets", L"a.b[c]{d}&", Tavo::eOk, 10},
            {"bar last", L"XREF|", Tavo::eInvalidInput, 5},
            {"letter in U+2000..U+2FFF", L"A\u2C00", Tavo::eInvalidInput, 2},
            {"sign in U+2000..U+2FFF", L"A\u20AC", Tavo::eOk, 2},
    };
    KtDbValidateExtentSymbolRules rules;
    EXPECT_EQ(rules.symbolMaxLength(), 255);
    EXPECT_EQ(rules.maxBytesLength(), 2041);
    checkRules(rules, cases, std::size(cases));
}

// The much-less-than sign is a letter only where the Japanese code page is in use; with no host
// services the system's code page, here the one the environment's locale names, decides.
TEST(KtDbSymbolValidateRules, JapaneseSignsFollowTheSystemCodePageWithoutServices)
{
    KtDbHostApplicationServices *const services = s_pServices;
    s_pServices = nullptr;
    const char *const kept = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer getenv returned. After the
    // loop that pointer is only tested for null.
    const std::string before = kept ? kept : "";
    KtDbValidateShortSymbolRules rules;
    int position = 0;
    for (const char *locale : {"ja_JP.SJIS", "C"}) {
        SCOPED_TRACE(locale);
        ::setenv("LC_ALL", locale, 1);
        const bool japanese = _getDefaultSystemCodePage() == CPID_ANSI_932;
        EXPECT_EQ(japanese, std::strcmp(locale, "C") != 0);
        // The sign as a code page that counts it a letter classes it.
        unsigned short classes[] = {kPvCtAlpha | kPvCtUpper, kPvCtAlpha};
        // The sign is the second character, so the array holds one class for each of the two. It
        // is built anew on each turn, so nothing done to it under one locale reaches the next.
        EXPECT_EQ(rules.fixCharacterType(L"A\u226A", classes, 2, &position),
                  japanese ? Tavo::eOk : Tavo::eInvalidInput);
    }
    // A variable that was unset is removed again, not left as an empty string, so later tests see
    // the environment as it was.
    if (kept)
        ::setenv("LC_ALL", before.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    s_pServices = services;
}

TEST(KtDbSymbolValidateRules, RepairReplacesEveryInvalidCharacter)
{
    KtDbSymbolFixInfo fix;
    KtDbValidateShortSymbolRules rules;
    // With a fix object attached, the audit accepts a name it would otherwise refuse and runs to
    // the end, hence position 5. The object is declared before the rules and so outlives them.
    rules.setFixInfo(&fix);
    int position = 0;
    EXPECT_EQ(rules.auditSymbolName(L"A.B C", &position), Tavo::eOk);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(fix.fixedString(), L"A_B_C");
    EXPECT_EQ(fix.replacedCount(), 2);
}

TEST(KtDbReservedString, TablesAndLookup)
{
    KtDbReservedString::startUp();
    EXPECT_STREQ(KtDbReservedString::resvervedString(KtDb::kReservedContinuous, false),
                 L"Continuous");
    EXPECT_STREQ(KtDbReservedString::resvervedString(KtDb::kReservedData, true), L"_DATA");
    // The count is the first index past the table: the lookup answers null and the comparison
    // false, without reading beyond the end.
    EXPECT_EQ(KtDbReservedString::resvervedString(KtDb::kReservedStringCount, false), nullptr);
    EXPECT_TRUE(KtDbReservedString::isReservedString(L"ByLayer", KtDb::kReservedByLayer));
    // Reserved strings are compared with regard to case, unlike record names in the symbol tables.
    EXPECT_FALSE(KtDbReservedString::isReservedString(L"byLayer", KtDb::kReservedByLayer));
    EXPECT_FALSE(KtDbReservedString::isReservedString(L"ByLayer", KtDb::kReservedStringCount));
    // The database functions find the same tables.
    EXPECT_STREQ(ktdbGetReservedString(KtDb::kReservedVS3DHidden, false), L"3D Hidden");

    KtDbReservedString::shutDown();
    EXPECT_EQ(KtDbReservedString::resvervedString(KtDb::kReservedByLayer, false), nullptr);
    EXPECT_EQ(KtDbReservedStringHooks::current().reservedString, nullptr);
}

TEST(KtDbReservedString, SplitBySemicolons)
{
    // The empty field between the two semicolons is dropped, so three pieces come out. The result
    // is true only when pieces are left over, as with "x;y;z" and room for two.
    wchar_t text[] = L"a;bc;;d";
    const wchar_t *pieces[4] = {};
    EXPECT_FALSE(ktdbLoadStringArrayBySemicolonDelimiter(text, pieces, 4));
    EXPECT_STREQ(pieces[0], L"a");
    EXPECT_STREQ(pieces[1], L"bc");
    EXPECT_STREQ(pieces[2], L"d");
    wchar_t two[] = L"x;y;z";
    const wchar_t *first[2] = {};
    EXPECT_TRUE(ktdbLoadStringArrayBySemicolonDelimiter(two, first, 2));
    EXPECT_STREQ(first[1], L"y");
}

TEST(PvNameIterator, WalksAndDerives)
{
    const KtString name(L"ABCDEFG");
    PvNameIterator it(name, CPID_ANSI_1252);
    EXPECT_EQ(it.length(), 7);
    EXPECT_EQ(*it, L'A');
    // Reading does not advance, but it counts the first character as visited, so nextChar goes on
    // to B. After start, nextChar gives A.
    EXPECT_EQ(*it, L'A');
    EXPECT_EQ(it.nextChar(), L'B');
    it.start();
    EXPECT_EQ(it.nextChar(), L'A');
    EXPECT_EQ(it.find(L'D'), 3);
    EXPECT_EQ(it.find(L'x'), -1);
    // Positions count from 0, and the earliest match in the name wins whatever the order of the
    // set: E at 4 comes before G at 6.
    EXPECT_EQ(it.findOneOf(L"zGE"), 4);
    EXPECT_STREQ(it.left(2).kwszPtr(), L"AB");
    EXPECT_STREQ(it.right(3).kwszPtr(), L"EFG");
    // The new text overlays the end of the name, and replaces it whole when longer. Each derived
    // string starts from the unchanged "ABCDEFG".
    EXPECT_STREQ(it.replaceLastChars(L"12").kwszPtr(), L"ABCDE12");
    EXPECT_STREQ(it.replaceLastChars(L"123456789").kwszPtr(), L"123456789");
    EXPECT_STREQ(it.replace(L'C', L'-').kwszPtr(), L"AB-DEFG");
    EXPECT_STREQ(it.add(L"!").kwszPtr(), L"ABCDEFG!");

    const KtString empty;
    PvNameIterator none(empty, CPID_ANSI_1252);
    bool representable = false;
    EXPECT_EQ(none.nextCPChar(representable), 0);
    EXPECT_FALSE(representable);
}

TEST(PvNameIterator, ConvertToR14Name)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        const wchar_t *expected;
    };

    // Letters become upper case, and each character that may not stay becomes one underscore,
    // including one the code page cannot hold. An asterisk is kept in front.
    const Case cases[] = {
            {"leading asterisk stays", L"*U12", L"*U12"},
            {"full stop and parentheses", L"a.b(c)", L"A_B_C_"},
            {"ampersand and plus", L"x&y+z", L"X_Y_Z"},
            {"kept signs", L"A-B$C#1", L"A-B$C#1"},
            {"blank", L"Layer 1", L"LAYER_1"},
            {"brackets", L"[a]", L"_A_"},
            {"outside the code page", L"\u6D01A", L"_A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtString name(c.text);
        PvNameIterator it(name, CPID_ANSI_1252);
        EXPECT_STREQ(it.convertToR14Name().kwszPtr(), c.expected);
    }
}
