/*
 * Checks the behaviour of TgString and its borrowing form TgConstString: editing, searching,
 * formatting, sharing and failure. Much of it rests on the header that getData() returns, where
 * copies share one block with a reference count and a cached narrow form. Comparing header
 * pointers shows whether an operation shared or copied, and comparing text shows that a write
 * through one string did not reach another.
 */
#include "TgString.h"

#include "PvAppBaseCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Takes the stored length instead of stopping at the first NUL, so embedded NULs take part in the
// comparison.
std::wstring text(const TgString &s)
{
    return std::wstring(s.c_str(), size_t(s.getLength()));
}

// A plain function pointer, so only lambdas without captures fit. Just a thrown wide string is
// caught; another exception type passes through and fails the test.
std::wstring throwMessage(void (*action)())
{
    try {
        action();
    } catch (const wchar_t *message) {
        return message;
    }
    return L"(nothing thrown)";
}

} // namespace

TEST(TgString, ReplaceCountsOccurrencesAndDoesNotRescanTheInsertedText)
{
    TgString s(L"aaa");
    // Each a becomes two, so 3 turns into 6 characters. Scanning the inserted text again would
    // keep finding matches.
    EXPECT_EQ(s.replace(L"a", L"aa"), 3);
    EXPECT_EQ(text(s), L"aaaaaa");

    TgString del(L"xabxab");
    EXPECT_EQ(del.replace(L"ab", nullptr), 2);
    EXPECT_EQ(text(del), L"xx");

    // Occurrences behind an embedded NUL are replaced too.
    TgString embedded(L"ab\0ab", 5);
    EXPECT_EQ(embedded.replace(L"ab", L"xyz"), 2);
    EXPECT_EQ(text(embedded), std::wstring(L"xyz\0xyz", 7));

    TgString none(L"abc");
    TgString sharer(none);
    EXPECT_EQ(none.replace(L"q", L"r"), 0);
    EXPECT_EQ(none.replace(nullptr, L"r"), 0);
    // With no match the string must not be unshared, so both still point at one header.
    EXPECT_EQ(none.getData(), sharer.getData()) << "no occurrence writes nothing";

    TgString chars(L"a-b-c");
    EXPECT_EQ(chars.replace(L'-', L'+'), 2);
    EXPECT_EQ(text(chars), L"a+b+c");
    EXPECT_EQ(chars.remove(L'+'), 2);
    EXPECT_EQ(text(chars), L"abc");
}

TEST(TgString, HashCode)
{
    EXPECT_EQ(TgString().hashCode(), 5381u);
    // Each character multiplies the hash by 33 and is then added: 5381 * 33 + 97 = 177670.
    EXPECT_EQ(TgString(L"a").hashCode(), 177670u);
    EXPECT_EQ(TgString("a").hashCode(), 177670u) << "narrow text hashes its wide form";
}

TEST(TgString, FormatGrowsUntilTheWholeOutputFits)
{
    TgString s;
    EXPECT_EQ(text(s.format(L"%lld", 1234567890123LL)), L"1234567890123");

    s.format(L"%400f", 1.5);
    EXPECT_EQ(s.getLength(), 400);
    // The field is 400 wide and the number takes 8 characters, so it starts at 392.
    EXPECT_EQ(text(s).substr(392), L"1.500000");

    const std::wstring longText(10000, L'x');
    s.format(L"<%ls>", longText.c_str());
    EXPECT_EQ(text(s), L"<" + longText + L">");

    // In a wide format %s takes narrow text and %ls wide text, by the rules of the C library.
    s.format(L"%s and %ls %d", "narrow", L"wide", 7);
    EXPECT_EQ(text(s), L"narrow and wide 7");

    // An argument may be the string's own text.
    TgString self(L"abc");
    // The arguments point into the buffer being replaced, so it has to stay alive until the output
    // is complete.
    self.format(L"%ls%ls", self.c_str(), self.c_str());
    EXPECT_EQ(text(self), L"abcabc");
}

TEST(TgString, FormatWritesNumbersByTheCRulesWhateverTheLocale)
{
    // All formatting happens inside the scope and all checks after restore(), so a skip or a
    // failed check never leaves the comma locale set. The snprintf probe proves that the locale
    // was really in force; otherwise the test could pass for nothing.
    PvCommaLocaleScope comma("tglocales");
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 3.25);
    TgString s;
    s.format(L"%.2f|%ls", 3.25, L"\u00e9");
    TgAnsiString narrow;
    narrow.format("%.2f", 3.25);
    comma.restore();
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_STREQ(probe, "3,25") << "the locale writes a decimal comma";
    EXPECT_EQ(text(s), L"3.25|\u00e9");
    EXPECT_STREQ(narrow, "3.25");
}

TEST(TgString, CopiesShareUntilOneIsWritten)
{
    TgString a(L"text");
    TgString b(a);
    TgString c;
    c = a;
    EXPECT_EQ(a.getData(), b.getData());
    EXPECT_EQ(a.getData(), c.getData());
    EXPECT_EQ(a.getData()->nRefs, 3);

    // The write gives b a block of its own and drops the count from 3 to 2, leaving a and c as
    // sharers.
    b.makeUpper();
    EXPECT_NE(a.getData(), b.getData());
    EXPECT_EQ(text(a), L"text");
    EXPECT_EQ(text(b), L"TEXT");
    EXPECT_EQ(a.getData()->nRefs, 2);

    // Results covering the whole text share; others copy.
    EXPECT_EQ(a.mid(0).getData(), a.getData());
    // Start and count are clamped to the 4 characters present, so this covers the whole text and
    // shares.
    EXPECT_EQ(a.mid(-3, 10).getData(), a.getData());
    EXPECT_EQ(a.left(4).getData(), a.getData());
    EXPECT_EQ(a.right(99).getData(), a.getData());
    EXPECT_NE(a.mid(1).getData(), a.getData());
    EXPECT_EQ(text(a.mid(1, 2)), L"ex");
    EXPECT_EQ(text(a.right(2)), L"xt");

    // The empty header, a locked buffer and a borrowed text are never shared.
    TgString empty;
    TgString emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getData(), &TgString::kEmptyData);

    TgString locked(L"lock");
    // A locked buffer may be written through a pointer, so copy construction and assignment both
    // have to take a separate copy.
    locked.lockBuffer();
    TgString fromLocked(locked);
    EXPECT_NE(fromLocked.getData(), locked.getData());
    EXPECT_EQ(text(fromLocked), L"lock");
    TgString assignedLocked;
    assignedLocked = locked;
    EXPECT_NE(assignedLocked.getData(), locked.getData());
    locked.unlockBuffer();
    EXPECT_EQ(locked.getData()->nRefs, 1);

    wchar_t owned[] = L"borrowed";
    // Uses the caller's array without copying, so the array must outlive the borrowing. A TgString
    // made from it takes its own copy.
    TgConstString borrowed(owned);
    EXPECT_EQ(borrowed.c_str(), owned);
    TgString fromBorrowed(borrowed);
    EXPECT_NE(fromBorrowed.c_str(), owned);
    EXPECT_EQ(text(fromBorrowed), L"borrowed");

    borrowed.makeUpper();
    EXPECT_STREQ(owned, L"borrowed") << "the borrowed text is never written";
    EXPECT_EQ(text(borrowed), L"BORROWED");

    TgConstString single(owned);
    single = L'z';
    EXPECT_NE(single.c_str(), owned);
    EXPECT_EQ(text(single), L"z");
    single = owned;
    EXPECT_EQ(static_cast<const wchar_t *>(single), owned);
    // Builds the narrow form on purpose: the next assignment must discard it, or the old text
    // would be returned.
    EXPECT_STREQ(static_cast<const char *>(single), "borrowed");
    wchar_t other[] = L"other";
    single = other;
    EXPECT_STREQ(static_cast<const char *>(single), "other") << "no narrow form of the old text";
}

TEST(TgString, NarrowFormIsCachedInTheSharedHeader)
{
    TgString wide(L"abc");
    TgString sharer(wide);
    const char *narrow = wide;
    EXPECT_STREQ(narrow, "abc");
    EXPECT_EQ(static_cast<const char *>(sharer), narrow) << "built once, seen by every sharer";
    EXPECT_EQ(wide.getLengthA(), 3);
    EXPECT_EQ(wide.compare("abc"), 0);

    // A character outside ASCII travels narrow as its escape.
    TgString accent(L"\u00e9");
    EXPECT_STREQ(static_cast<const char *>(accent), "\\U+00E9");
    // The length counts the escape as written, 7 bytes for one wide character.
    EXPECT_EQ(accent.getLengthA(), 7);

    // Narrow text stays narrow until wide characters are asked for, then keeps both forms.
    TgString fromNarrow("h\\U+00E9", 30);
    // A null wide pointer shows that nothing is converted yet. text() triggers it, and the narrow
    // pointer stays the same afterwards.
    EXPECT_EQ(fromNarrow.getData()->pchData, nullptr);
    const char *original = fromNarrow;
    EXPECT_EQ(text(fromNarrow), L"h\u00e9");
    EXPECT_EQ(static_cast<const char *>(fromNarrow), original);
    EXPECT_EQ(fromNarrow.getData()->narrow.getCodepage(), 30);

    // A write drops the narrow form; it is rebuilt when asked for.
    fromNarrow.makeUpper();
    EXPECT_FALSE(fromNarrow.getData()->narrow.hasText());
    EXPECT_STREQ(static_cast<const char *>(fromNarrow), "H\\U+00C9");

    TgString emptyNarrow("");
    // Empty narrow text gets a header of its own, while a null narrow pointer gives the common
    // empty one.
    EXPECT_NE(emptyNarrow.getData(), &TgString::kEmptyData);
    EXPECT_TRUE(emptyNarrow.isEmpty());
    EXPECT_STREQ(emptyNarrow.c_str(), L"");
    EXPECT_EQ(emptyNarrow.getLength(), 0);
    EXPECT_EQ(TgString(static_cast<const char *>(nullptr), TgCodePageId(45)).getData(),
              &TgString::kEmptyData);
}

TEST(TgString, PositionsAreClampedAndFailedSearchesGiveMinusOne)
{
    const TgString abc(L"abc");
    EXPECT_EQ(text(abc.left(0)), L"");
    EXPECT_EQ(abc.left(-1).getData(), &TgString::kEmptyData);
    EXPECT_EQ(abc.mid(3).getData(), &TgString::kEmptyData);
    EXPECT_EQ(text(abc.mid(1000, 2)), L"");
    EXPECT_EQ(text(abc.mid(1, -4)), L"");

    EXPECT_EQ(abc.find(L"c", 4), -1);
    // A negative start counts as 0, whereas a start beyond the end finds nothing.
    EXPECT_EQ(abc.find(L"c", -7), 2);
    EXPECT_EQ(abc.find(L'c', 3), -1);
    EXPECT_EQ(abc.find(L'a', -2), 0);
    EXPECT_EQ(abc.find(L"zz"), -1);
    EXPECT_EQ(abc.reverseFind(L'z'), -1);
    EXPECT_EQ(abc.findOneOf(L"xyz"), -1);
    // The answer is the earliest position in the text, whatever the order of the set: b at 1 comes
    // before c at 2.
    EXPECT_EQ(abc.findOneOf(L"xcb"), 1);
    EXPECT_EQ(TgString().find(L'a'), -1);

    TgString s(L"abc");
    // insert and deleteChars return the new length. Position 1000 is clamped to the end, so 3 + 2
    // gives 5.
    EXPECT_EQ(s.insert(1000, L"de"), 5);
    EXPECT_EQ(s.insert(-5, L'_'), 6);
    EXPECT_EQ(text(s), L"_abcde");
    EXPECT_EQ(s.deleteChars(-1, 1), 5);
    // The count is cut to what is left, and a position past the end removes nothing.
    EXPECT_EQ(s.deleteChars(2, 100), 2);
    EXPECT_EQ(s.deleteChars(9, 1), 2);
    EXPECT_EQ(text(s), L"ab");
    EXPECT_EQ(s.insert(1, s.c_str()), 4) << "the inserted text may be the string's own";
    EXPECT_EQ(text(s), L"aabb");
    s += s;
    EXPECT_EQ(text(s), L"aabbaabb");

    TgString trim(L"  x\t  ");
    // Without an argument only the spaces go and the tab stays. A null set trims nothing.
    trim.trimRight();
    EXPECT_EQ(text(trim), L"  x\t");
    trim.trimLeft(static_cast<const wchar_t *>(nullptr));
    EXPECT_EQ(text(trim), L"  x\t");
    trim.trimLeft();
    trim.trimRight(L"\t");
    EXPECT_EQ(text(trim), L"x");

    EXPECT_EQ(text(TgString(L"abcxyz").spanIncluding(L"cba")), L"abc");
    EXPECT_EQ(text(TgString(L"abcxyz").spanExcluding(L"zy")), L"abcx");
}

TEST(TgString, BufferAccessKeepsTextAndCapacity)
{
    TgString s(L"ab");
    TgString sharer(s);
    wchar_t *buffer = s.getBuffer(10);
    EXPECT_NE(s.getData(), sharer.getData());
    EXPECT_EQ(s.getAllocLength(), 10);
    // Writing through the pointer does not update the length; releaseBuffer() finds it again from
    // the terminator.
    std::wcscpy(buffer + 2, L"cd");
    s.releaseBuffer();
    EXPECT_EQ(text(s), L"abcd");
    s.freeExtra();
    EXPECT_EQ(s.getAllocLength(), 4);
    s.getBufferSetLength(1);
    EXPECT_EQ(text(s), L"a");
    EXPECT_EQ(text(sharer), L"ab");
}

TEST(TgString, MemoryExhaustionThrowsTheWideMessage)
{
    EXPECT_EQ(throwMessage([] { TgString huge(L'x', 0x40000000); }),
              L"TgString: Insufficient memory.");
    EXPECT_EQ(throwMessage([] {
                  TgString s(L"kept");
                  try {
                      s.getBuffer(0x7ffffff0);
                  } catch (...) {
                      // Checked here because s is destroyed once the exception leaves the lambda.
                      // The rethrow lets throwMessage see the message.
                      EXPECT_EQ(text(s), L"kept") << "a failed growth keeps the old text";
                      throw;
                  }
              }),
              L"TgString: Insufficient memory.");
}
