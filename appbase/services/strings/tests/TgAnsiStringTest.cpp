/*
 * Tests the reference-counted narrow string: its code page, its edits and searches, the sharing of
 * blocks, formatting and the length limit. Where behaviour depends on which block a string uses,
 * the tests compare text addresses or read the header in front of the text. The code page lives
 * with the block, so whether an operation edits a block, copies it or makes a new one decides
 * which code page is left. The last test checks the header layout and reference count of
 * ArrayData.
 */
#include "TgAnsiString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TgString.h"

namespace {

// Uses the stored length so that bytes behind an embedded NUL are compared too.
std::string bytes(const TgAnsiString &s)
{
    const char *text = s;
    return text ? std::string(text, size_t(s.getLength())) : std::string();
}

// The header lies directly before the text, so one step back from the text pointer reaches its
// reference count and allocated length.
const TgStringDataA *header(const TgAnsiString &s)
{
    return reinterpret_cast<const TgStringDataA *>(static_cast<const char *>(s)) - 1;
}

} // namespace

TEST(TgAnsiString, TheCodePageTravelsWithTheBytes)
{
    struct Case
    {
        const char *name;
        // A plain function pointer; the lambdas in the table capture nothing and convert to it.
        void (*edit)(TgAnsiString &);
        const char *result;
        TgCodePageId codepage;
    };

    // Editing in place, cutting out a part and appending a single byte keep code page 30.
    // Appending a text that needs a new block, operator+ and assigning to a shared string end with
    // 0. The empty mid gives 0 too, while deleting or replacing all the bytes leaves an empty text
    // that still has 30.
    const Case cases[] = {
            {"makeUpper", [](TgAnsiString &s) { s.makeUpper(); }, "ABC", 30},
            {"insert", [](TgAnsiString &s) { s.insert(1, "xyz"); }, "axyzbc", 30},
            {"insert byte", [](TgAnsiString &s) { s.insert(0, '_'); }, "_abc", 30},
            {"mid", [](TgAnsiString &s) { s = s.mid(1, 1); }, "b", 30},
            {"empty mid", [](TgAnsiString &s) { s = s.mid(3); }, "", 0},
            {"spanIncluding", [](TgAnsiString &s) { s = s.spanIncluding("ba"); }, "ab", 30},
            {"append a byte that needs a larger block", [](TgAnsiString &s) { s += 'd'; }, "abcd",
             30},
            {"append a text that needs a larger block", [](TgAnsiString &s) { s += "de"; }, "abcde",
             0},
            {"append a string", [](TgAnsiString &s) { s += TgAnsiString("d"); }, "abcd", 0},
            {"operator+", [](TgAnsiString &s) { s = s + 'd'; }, "abcd", 0},
            {"growing replace", [](TgAnsiString &s) { s.replace("b", "bbb"); }, "abbbc", 30},
            {"shrinking replace", [](TgAnsiString &s) { s.replace("abc", ""); }, "", 30},
            {"getBuffer", [](TgAnsiString &s) { s.getBuffer(64); }, "abc", 30},
            {"assign a shorter text", [](TgAnsiString &s) { s = "xy"; }, "xy", 0},
            {"assign a longer text", [](TgAnsiString &s) { s = "wxyz"; }, "wxyz", 0},
            {"deleteChars", [](TgAnsiString &s) { s.deleteChars(0, 3); }, "", 30},
            {"setCodepage", [](TgAnsiString &s) { s.setCodepage(37); }, "abc", 37},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TgAnsiString s("abc", 30);
        TgAnsiString sharer(s); // every edit must first give s its own block
        c.edit(s);
        EXPECT_EQ(bytes(s), c.result);
        EXPECT_EQ(s.getCodepage(), c.codepage);
        EXPECT_EQ(bytes(sharer), "abc");
        EXPECT_EQ(sharer.getCodepage(), 30);
    }

    // An assignment that writes into the string's own block leaves its code page.
    TgAnsiString own("abc", 30);
    // Here the block is unshared and large enough, so it is written in place. The same assignment
    // in the table gives 0 because a sharer forces a new block.
    own = "xy";
    EXPECT_EQ(own.getCodepage(), 30);

    // No bytes, or an empty text, give the shared empty string, whatever code page is named.
    EXPECT_EQ(static_cast<const char *>(TgAnsiString("abc", 0, 30)), TgAnsiString::kEmptyData.text);
    EXPECT_EQ(static_cast<const char *>(TgAnsiString("", 30)), TgAnsiString::kEmptyData.text);

    // An empty string carrying a code page has a private empty block, which empty() keeps.
    TgAnsiString empty;
    // Setting the code page must not write into the empty text that other strings share, so the
    // string first gets a block of its own.
    empty.setCodepage(37);
    EXPECT_NE(static_cast<const char *>(empty), TgAnsiString::kEmptyData.text);
    EXPECT_EQ(header(empty)->nAllocLength, 1);
    empty.empty();
    EXPECT_EQ(empty.getCodepage(), 37);
    empty.freeExtra();
    EXPECT_EQ(empty.getCodepage(), 37);
    empty += 'x';
    EXPECT_EQ(bytes(empty), "x");
    EXPECT_EQ(empty.getCodepage(), 37);

    // freeExtra gives a shared block an exact copy of its own and releases one reference.
    TgAnsiString spare("abc", 30);
    // Gives the three-byte text room for 40, which the sharer below then has in common with it.
    spare.getBuffer(40);
    TgAnsiString spareSharer;
    spareSharer = spare;
    EXPECT_EQ(header(spare)->nRefs, 2);
    spare.freeExtra();
    EXPECT_EQ(spare.getAllocLength(), 3);
    EXPECT_EQ(spare.getCodepage(), 30);
    EXPECT_EQ(header(spareSharer)->nRefs, 1);
    EXPECT_EQ(spareSharer.getAllocLength(), 40);
}

TEST(TgAnsiString, EditsAndSearchesCountBytesAndClampPositions)
{
    TgAnsiString s("abcde");
    // The result is the new length, not the number deleted: the count of 100 is cut to the three
    // bytes behind index 2.
    EXPECT_EQ(s.deleteChars(2, 100), 2);
    EXPECT_EQ(bytes(s), "ab");
    // A position past the end appends, and a negative one inserts at the front.
    EXPECT_EQ(s.insert(1000, "xy"), 4);
    EXPECT_EQ(s.insert(-3, s), 8) << "the inserted text may be the string's own";
    EXPECT_EQ(bytes(s), "abxyabxy");

    TgAnsiString a("aaa");
    // Inserted bytes are not searched again, so three matches give six bytes and the loop ends.
    EXPECT_EQ(a.replace("a", "aa"), 3);
    EXPECT_EQ(bytes(a), "aaaaaa");
    // The explicit length of 5 carries the NUL and the bytes behind it into the string.
    TgAnsiString embedded("ab\0ab", 5, 0);
    EXPECT_EQ(embedded.replace("ab", "xyz"), 2) << "occurrences behind a NUL count too";
    EXPECT_EQ(bytes(embedded), std::string("xyz\0xyz", 7));
    TgAnsiString chars("a-b-c");
    EXPECT_EQ(chars.replace('-', '+'), 2);
    EXPECT_EQ(chars.remove('+'), 2);
    EXPECT_EQ(bytes(chars), "abc");
    chars.setAt(1, 'B');
    EXPECT_EQ(bytes(chars), "aBc");
    chars.makeReverse();
    EXPECT_EQ(bytes(chars), "cBa");

    // Only ASCII letters change case.
    TgAnsiString latin("\xe9z\xc9Z");
    latin.makeUpper();
    EXPECT_EQ(bytes(latin), "\xe9Z\xc9Z");
    latin.makeLower();
    EXPECT_EQ(bytes(latin), "\xe9z\xc9z");

    TgAnsiString trim("  x\t  ");
    // Without an argument just spaces are removed, so the tab stops the trimming and the spaces
    // before it stay.
    trim.trimRight();
    EXPECT_EQ(bytes(trim), "  x\t");
    // The cast picks the overload that takes a set of bytes; a null or empty set trims nothing.
    trim.trimRight(static_cast<const char *>(nullptr));
    trim.trimRight("");
    EXPECT_EQ(bytes(trim), "  x\t");
    trim.trimLeft();
    trim.trimRight('\t');
    EXPECT_EQ(bytes(trim), "x");

    const TgAnsiString abc("abcabc");
    EXPECT_EQ(abc.find("ca"), 2);
    EXPECT_EQ(abc.find("c", 3), 5);
    EXPECT_EQ(abc.find("c", 7), -1);
    EXPECT_EQ(abc.find('a', -2), 0);
    EXPECT_EQ(abc.find('z'), -1);
    EXPECT_EQ(abc.reverseFind('a'), 3);
    // Finds the first byte of the text that is in the set: 'b' at 1 comes before 'c' at 2,
    // whatever their order in the set.
    EXPECT_EQ(abc.findOneOf("xcb"), 1);
    EXPECT_EQ(abc.findOneOf("xyz"), -1);
    EXPECT_EQ(bytes(abc.left(2)), "ab");
    EXPECT_EQ(bytes(abc.right(2)), "bc");
    EXPECT_EQ(bytes(abc.mid(4)), "bc");
    EXPECT_EQ(bytes(abc.mid(1000, 2)), "");
    EXPECT_EQ(bytes(abc.spanExcluding("c")), "ab");
    // The start is raised to 0 and the count cut to the length, so the range is the whole text and
    // no new block is needed.
    EXPECT_EQ(static_cast<const char *>(abc.mid(-1, 99)), static_cast<const char *>(abc))
            << "the whole text shares the block";
    EXPECT_EQ(TgAnsiString().find('a'), -1);

    EXPECT_EQ(bytes(TgAnsiString('z', 3)), "zzz");
    EXPECT_EQ(static_cast<const char *>(TgAnsiString('z', 0)), TgAnsiString::kEmptyData.text);
    EXPECT_EQ(bytes("<" + TgAnsiString("x") + ">"), "<x>");
}

TEST(TgAnsiString, CopiesShareUntilOneIsWrittenAndLockedBlocksAreCopied)
{
    TgAnsiString a("text", 30);
    TgAnsiString b(a);
    EXPECT_EQ(static_cast<const char *>(a), static_cast<const char *>(b));
    EXPECT_EQ(header(a)->nRefs, 2);
    // Writing to a shared string first gives it its own block, so a keeps "text".
    b.setAt(0, 'n');
    EXPECT_EQ(bytes(a), "text");
    EXPECT_EQ(bytes(b), "next");

    // While the buffer is locked, the caller may write through the pointer, so a copy made now
    // must not share the block.
    char *buffer = a.lockBuffer();
    TgAnsiString fromLocked(a);
    EXPECT_NE(static_cast<const char *>(fromLocked), buffer);
    EXPECT_EQ(fromLocked.getCodepage(), 0) << "a copy of a locked block is a new block";
    a.unlockBuffer();
    EXPECT_EQ(header(a)->nRefs, 1);

    TgAnsiString grown("ab");
    // Writes over the old terminator at index 2 directly in the buffer. The string still has its
    // old length until releaseBuffer measures up to the new NUL and finds 4.
    std::strcpy(grown.getBuffer(10) + 2, "cd");
    EXPECT_EQ(grown.releaseBuffer(), 4);
    EXPECT_EQ(grown.getAllocLength(), 10);
    grown.getBufferSetLength(1);
    EXPECT_EQ(bytes(grown), "a");

    // A TgString's narrow form is shared; wide text is converted to its escapes, code page 0.
    TgString narrow("abc", 30);
    TgAnsiString fromNarrow;
    fromNarrow = narrow;
    // Equal addresses show that the narrow block itself is shared, so its code page 30 comes with
    // it.
    EXPECT_EQ(static_cast<const char *>(fromNarrow),
              static_cast<const char *>(narrow.getData()->narrow));
    EXPECT_EQ(fromNarrow.getCodepage(), 30);
    TgAnsiString fromWide;
    fromWide = TgString(L"\u00e9");
    EXPECT_EQ(bytes(fromWide), "\\U+00E9");
    EXPECT_EQ(fromWide.getCodepage(), 0);
}

TEST(TgAnsiString, FormatMeasuresTheWholeOutput)
{
    TgAnsiString s("old", 30);
    EXPECT_EQ(bytes(s.format("%lld", 1234567890123LL)), "1234567890123");
    EXPECT_EQ(s.getCodepage(), 30) << "formatting writes through getBuffer";

    // A width of 400 puts 392 blanks before the eight characters of "1.500000", which is why the
    // check starts at 392.
    s.format("%400f", 1.5);
    EXPECT_EQ(s.getLength(), 400);
    EXPECT_EQ(bytes(s).substr(392), "1.500000");

    const std::string longText(10000, 'x');
    s.format("<%s|%ls>", longText.c_str(), L"wide");
    EXPECT_EQ(bytes(s), "<" + longText + "|wide>");

    TgAnsiString self("abc");
    // The output has to be built before the old text is overwritten or released, since both
    // arguments point into it.
    self.format("%s%s", static_cast<const char *>(self), static_cast<const char *>(self));
    EXPECT_EQ(bytes(self), "abcabc") << "an argument may be the string's own text";

    s.format("%s", "");
    EXPECT_EQ(s.getLength(), 0);
}

TEST(TgAnsiString, LengthsBeyondTheLimitThrowTheWideMessage)
{
    bool thrown = false;
    TgAnsiString s("kept");
    try {
        // 0x7ffffffe plus 1 gives 0x7fffffff, which is above the limit. The source really has one
        // character, so the throw must come before any copying, and the old text must survive.
        s.concatCopy(0x7ffffffe, "x", 1, "y");
    } catch (const wchar_t *message) {
        thrown = true;
        EXPECT_STREQ(message, L"TgString: Insufficient memory.");
    }
    // Without the flag a call that does not throw would skip the handler and its check unnoticed.
    EXPECT_TRUE(thrown);
    EXPECT_EQ(bytes(s), "kept");
}

TEST(ArrayData, HeaderCountsAndFindsItsElements)
{
    ArrayData *empty = ArrayData::emptyArrayData();
    EXPECT_EQ(empty, &ArrayData::EmptyArrayData);
    EXPECT_EQ(empty->nRefs, 1);
    EXPECT_EQ(empty->nGrowBy, ArrayData::DefaultArrayGrow);
    EXPECT_EQ(ArrayData::DefaultArrayGrow, 50);
    EXPECT_EQ(empty->nMaxLength, 0);
    EXPECT_EQ(empty->nLength, 0);

    ArrayData data;
    void *elements = data.arrayPtr();
    // The elements start 16 bytes after the start of the header, and dataPtr goes back by the same
    // distance. A null element pointer gives null instead of an address in front of it.
    EXPECT_EQ(static_cast<char *>(elements), reinterpret_cast<char *>(&data) + 16);
    EXPECT_EQ(ArrayData::dataPtr(elements), &data);
    EXPECT_EQ(ArrayData::dataPtr(nullptr), nullptr);
    EXPECT_EQ(data.addRef(), 2);
    // Both calls return the new count. The header is a local variable here, so the test stops at
    // its initial reference.
    EXPECT_EQ(data.release(), 1);
}
