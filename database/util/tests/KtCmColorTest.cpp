/*
 * Checks KtCmColor as a packed colour word with optional colour and book names, and its way
 * through DWG, DXF, the flat chunk and text. The word has the method in its top byte and an index
 * or RGB value below. Fake filers replay the items in script, record output in written and count
 * consumed items in next, so a round trip copies written into script. Tests without a
 * PvDbTestHostScope expect the fallbacks used when no host is there, such as index 255 for a true
 * colour.
 */
#include "KtCmColor.h"

#include "PvDbColorFakeFilers.h"
#include "PvDbColorFuzzDriver.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The colour is made a true colour first, with the word 0xC2010203, because DWG output writes
// names only for true colours. The RGB bytes differ from each other, so a swapped component shows.
KtCmColor colorNamed(const wchar_t *name, const wchar_t *book)
{
    KtCmColor c;
    EXPECT_EQ(c.setRGB(1, 2, 3), Tavo::eOk);
    EXPECT_EQ(c.setNames(name, book), Tavo::eOk);
    return c;
}

// dictionaryKeyLength leaves out the terminator, hence the extra element. The "#" filler makes an
// empty result prove that a terminator was written, which a zeroed buffer would hide.
std::wstring colorKey(const KtCmColor &c)
{
    std::vector<wchar_t> buffer(size_t(c.dictionaryKeyLength()) + 1, L'#');
    c.getDictionaryKey(buffer.data());
    return buffer.data();
}

// Two calls are needed: the first, with no buffer, fails with eBufferTooSmall but sets size to the
// bytes required, and the second fills a buffer of that size. The last check makes sure that both
// calls agree on the size.
std::vector<char> colorChunk(const KtCmColor &c)
{
    int size = 0;
    EXPECT_EQ(c.serializeOut(nullptr, &size, KtDb::kDwgCurrent), Tavo::eBufferTooSmall);
    std::vector<char> bytes(static_cast<size_t>(size));
    EXPECT_EQ(c.serializeOut(bytes.data(), &size, KtDb::kDwgCurrent), Tavo::eOk);
    EXPECT_EQ(size_t(size), bytes.size());
    return bytes;
}

} // namespace

TEST(KtCmColor, WordThroughTheInterfaceForm)
{
    KtCmColor c;
    EXPECT_TRUE(c.isByLayer());
    // As a 16-bit value -5 is 65531, or 0xFFFB, which lands in the low half of the word. A
    // negative index marks a layer that is off, so the true colour has method 0xC6 with the blue
    // of palette entry 5.
    EXPECT_EQ(c.setColorIndex(static_cast<unsigned short>(-5)), Tavo::eOk);
    EXPECT_EQ(c.color(), 0xC300FFFBu);
    EXPECT_EQ(c.colorIndex(), 65531);
    EXPECT_EQ(c.entityColor().trueColor(), 0xC60000FFu);
    // ByACI components come from the palette entry of the index's magnitude.
    EXPECT_EQ(c.red(), 0);
    EXPECT_EQ(c.blue(), 255);

    // The top byte 0x12 is no colour method. KtCmEntityColor::setColor gives the same error but
    // stores the word, so the two classes must not be treated alike here.
    EXPECT_EQ(c.setColor(0x12000000), Tavo::eInvalidInput);
    EXPECT_EQ(c.color(), 0xC300FFFBu) << "an invalid word is not stored";
    // The colour is still an ACI one, and a single component can be set only on a true colour.
    // setRGB switches the method itself and therefore succeeds.
    EXPECT_EQ(c.setRed(1), Tavo::eInvalidKey);
    EXPECT_EQ(c.setRGB(10, 20, 30), Tavo::eOk);
    EXPECT_EQ(c.color(), 0xC20A141Eu);
    EXPECT_EQ(c.green(), 20);
    ASSERT_EQ(c.setColorIndex(256), Tavo::eOk);
    EXPECT_EQ(c.red(), 0) << "no components for ByLayer";
}

TEST(KtCmColor, NamesAndDictionaryKey)
{
    KtCmColor c = colorNamed(L"Sky", L"BOOK");
    EXPECT_TRUE(c.hasColorName() && c.hasBookName());
    // Four letters of the book, the "$" and three letters of the name make 8.
    EXPECT_EQ(c.dictionaryKeyLength(), 8);
    EXPECT_EQ(colorKey(c), L"BOOK$Sky");

    // A colour name that is not empty needs a book that is not empty, so null and an empty book
    // are refused alike.
    EXPECT_EQ(c.setNames(L"Sea", nullptr), Tavo::eInvalidKey);
    EXPECT_EQ(c.setNames(L"Sea", L""), Tavo::eInvalidKey);
    EXPECT_STREQ(c.colorName(), L"Sky") << "a refused pair keeps the old names";

    // An empty name without a book is accepted and differs from having no name: hasColorName is
    // true, yet the key is empty.
    EXPECT_EQ(c.setNames(L"", nullptr), Tavo::eOk);
    EXPECT_TRUE(c.hasColorName());
    EXPECT_FALSE(c.hasBookName());
    EXPECT_EQ(c.dictionaryKeyLength(), 0);
    EXPECT_EQ(colorKey(c), L"");

    EXPECT_EQ(c.setNames(nullptr, nullptr), Tavo::eOk);
    EXPECT_EQ(c.colorName(), nullptr);
    EXPECT_EQ(c.bookName(), nullptr);
    // Nothing is expected here beyond the call returning: a null buffer has to be tolerated.
    c.getDictionaryKey(nullptr);

    struct Case
    {
        const wchar_t *key;
        Tavo::ErrorStatus status;
        const wchar_t *name, *book;
    };

    // UNNAMED before the "$" stands for a missing book, so it is valid only when nothing follows
    // the "$". It then gives an empty name and a null book.
    const Case cases[] = {
            {L"BOOK$Sky", Tavo::eOk, L"Sky", L"BOOK"},
            {L"A$b$c", Tavo::eOk, L"b$c", L"A"}, // split at the first "$"
            {L"NoDollar", Tavo::eInvalidKey, nullptr, nullptr},
            {nullptr, Tavo::eInvalidKey, nullptr, nullptr},
            {L"UNNAMED$Sky", Tavo::eInvalidKey, nullptr, nullptr},
            {L"UNNAMED$", Tavo::eOk, L"", nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.key ? k.key : L"(null)");
        KtCmColor d;
        EXPECT_EQ(d.setNamesFromDictionaryKey(k.key), k.status);
        // EXPECT_STREQ treats two nulls as equal but null and an empty string as different, so the
        // table can tell no name from an empty one.
        EXPECT_STREQ(d.colorName(), k.name);
        EXPECT_STREQ(d.bookName(), k.book);
    }
}

TEST(KtCmColor, CopyCompareAndBaseForm)
{
    KtCmColor a = colorNamed(L"Sky", L"BOOK");
    KtCmColor b(a);
    EXPECT_EQ(a, b);
    EXPECT_NE(b.colorName(), a.colorName()) << "names are copied, not shared";
    KtCmColor c = colorNamed(L"Skz", L"BOOK");
    EXPECT_NE(a, c);
    c = a;
    EXPECT_EQ(c, a);

    // Going through a base reference selects the constructor, comparison and assignment that take
    // a KtCmColorBase, which the copies above do not reach.
    const KtCmColorBase &base = a;
    KtCmColor fromBase(base);
    EXPECT_EQ(fromBase, base);
    EXPECT_STREQ(fromBase.bookName(), L"BOOK");

    KtCmColor byLayer;
    KtCmColor other;
    EXPECT_TRUE(byLayer == static_cast<const KtCmColorBase &>(other));
    other = static_cast<const KtCmColorBase &>(a);
    EXPECT_EQ(other, a);
}

TEST(KtCmColor, DwgByGeneration)
{
    KtCmColor named = colorNamed(L"Sky", L"BOOK");

    // The 2000 generation keeps only the index; without a host a true colour reads 255.
    PvDbColorDwgFiler old(23);
    EXPECT_EQ(named.dwgOut(&old), Tavo::eOk);
    ASSERT_EQ(old.written.size(), 1u);
    EXPECT_EQ(old.written[0], (PvDbColorItem{'s', 0, 255, {}}));

    PvDbColorDwgFiler now(31);
    EXPECT_EQ(named.dwgOut(&now), Tavo::eOk);
    // The newer form writes 0 as the index, then the whole word, then a byte that announces the
    // names. Here it is 3 and both names follow; for a colour without names it is 0 and nothing
    // follows, so the reader depends on this byte to know how many texts to take.
    const std::vector<PvDbColorItem> expected = {
            {'s', 0, 0, {}},     {'i', 0, int(0xC2010203), {}}, {'b', 0, 3, {}},
            {'t', 0, 0, L"Sky"}, {'t', 0, 0, L"BOOK"},
    };
    EXPECT_EQ(now.written, expected);
    now.script = now.written;
    KtCmColor back;
    EXPECT_EQ(back.dwgIn(&now), Tavo::eOk);
    EXPECT_EQ(back, named);

    // A colour that is not a true colour writes no names.
    KtCmColor aci;
    ASSERT_EQ(aci.setColorIndex(5), Tavo::eOk);
    PvDbColorDwgFiler plain(31);
    EXPECT_EQ(aci.dwgOut(&plain), Tavo::eOk);
    ASSERT_EQ(plain.written.size(), 3u);
    EXPECT_EQ(plain.written[2], (PvDbColorItem{'b', 0, 0, {}}));

    // Old indices beyond 257, negative ones included, read as ByLayer.
    for (short index : {short(300), short(-7), short(257), short(12)}) {
        SCOPED_TRACE(index);
        PvDbColorDwgFiler in(21);
        in.script = {{'s', 0, index, {}}};
        KtCmColor c;
        // Index 3 is set beforehand because a new colour is already ByLayer; without it a read
        // that did nothing would pass for 300 and -7.
        ASSERT_EQ(c.setColorIndex(3), Tavo::eOk);
        EXPECT_EQ(c.dwgIn(&in), Tavo::eOk);
        // colorIndex answers an unsigned value here, as 65531 for -5 shows, so it is cast back to
        // short before the comparison.
        EXPECT_EQ(short(c.colorIndex()), index == 257 || index == 12 ? index : 256);
    }

    PvDbColorDwgFiler empty(21);
    KtCmColor c;
    EXPECT_EQ(c.dwgIn(&empty), Tavo::eEndOfFile) << "the read's failure is the result";
}

TEST(KtCmColor, DxfOut)
{
    KtCmColor aci;
    ASSERT_EQ(aci.setColorIndex(5), Tavo::eOk);
    PvDbColorDxfFiler a(24);
    EXPECT_EQ(aci.dxfOut(&a), Tavo::eOk);
    EXPECT_EQ(a.written, (std::vector<PvDbColorItem>{{'s', 62, 5, {}}}));

    KtCmColor named = colorNamed(L"Sky", L"BOOK");
    PvDbColorDxfFiler b(24);
    // The second argument shifts the group codes by one, from 62, 420 and 430 to 63, 421 and 431.
    // Group 421 carries only the RGB value, without the method byte 0xC2, and 63 holds 255 as the
    // index because no host can find a nearer one.
    EXPECT_EQ(named.dxfOut(&b, 1), Tavo::eOk);
    const std::vector<PvDbColorItem> expected = {
            {'s', 63, 255, {}}, {'i', 421, 0x010203, {}}, {'t', 431, 0, L"BOOK$Sky"}};
    EXPECT_EQ(b.written, expected);

    // At version 23 only the index group is written, so the RGB value and the names do not survive
    // in such a file.
    PvDbColorDxfFiler old(23);
    EXPECT_EQ(named.dxfOut(&old), Tavo::eOk);
    EXPECT_EQ(old.written.size(), 1u);
}

TEST(KtCmColor, DxfIn)
{
    struct Case
    {
        const char *name;
        std::vector<PvDbColorItem> groups;
        unsigned int word;
        const wchar_t *colorName, *bookName;
        size_t consumed; // groups taken from the filer
    };

    // A 420 group wins over a 62 group, whereas the names of a 430 group are stored even if the
    // colour stays an index. The first case ends with a group of code 0 that must be left for the
    // next reader, hence one consumed group out of two.
    const Case cases[] = {
            {"62 beyond 257",
             {{'s', 62, 300, {}}, {'s', 0, 0, {}}},
             0xC0000000,
             nullptr,
             nullptr,
             1},
            {"62 negative", {{'s', 62, -7, {}}}, 0xC0000000, nullptr, nullptr, 1},
            {"62 palette", {{'s', 62, 5, {}}}, 0xC3000005, nullptr, nullptr, 1},
            {"420 alone", {{'i', 420, 0x102030, {}}}, 0xC2102030, nullptr, nullptr, 1},
            {"420 keeps its low 24 bits",
             {{'i', 420, int(0xFF102030), {}}},
             0xC2102030,
             nullptr,
             nullptr,
             1},
            {"all three",
             {{'s', 62, 5, {}}, {'i', 420, 0x010203, {}}, {'t', 430, 0, L"BOOK$Sky"}},
             0xC2010203,
             L"Sky",
             L"BOOK",
             3},
            {"430 without 420",
             {{'s', 62, 5, {}}, {'t', 430, 0, L"BOOK$Sky"}},
             0xC3000005,
             L"Sky",
             L"BOOK",
             2},
            {"none of them", {{'t', 8, 0, L"layer"}}, 0xC1000000, nullptr, nullptr, 0},
            {"no groups left", {}, 0xC1000000, nullptr, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbColorDxfFiler filer;
        filer.script = c.groups;
        // The target begins with names and as ByBlock, so each case shows what the read replaces:
        // the word 0xC1000000 survives when no colour group comes, but the names never do.
        KtCmColor colour = colorNamed(L"Old", L"Names");
        ASSERT_EQ(colour.setColorIndex(0), Tavo::eOk);
        EXPECT_EQ(colour.dxfIn(&filer), Tavo::eOk);
        EXPECT_EQ(colour.color(), c.word);
        EXPECT_STREQ(colour.colorName(), c.colorName) << "a missing 430 clears the names";
        EXPECT_STREQ(colour.bookName(), c.bookName);
        EXPECT_EQ(filer.next, c.consumed) << "groups of others go back to the filer";
    }

    // With an offset the codes move with it.
    PvDbColorDxfFiler filer;
    // With an offset of 1, groups 63 and 421 belong to this colour and the 62 group after them
    // does not, so reading stops after two.
    filer.script = {{'s', 63, 4, {}}, {'i', 421, 0x0A0B0C, {}}, {'s', 62, 1, {}}};
    KtCmColor colour;
    EXPECT_EQ(colour.dxfIn(&filer, 1), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC20A0B0Cu);
    EXPECT_EQ(filer.next, 2u);
}

TEST(KtCmColor, FlatChunkRoundTrip)
{
    // The accented letters show that text outside ASCII survives the chunk.
    KtCmColor named = colorNamed(L"Ciel \u00e9t\u00e9", L"BOOK");
    std::vector<char> bytes = colorChunk(named);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes[0], 24);
    EXPECT_EQ(bytes[4], 1);

    KtCmColor back;
    // size goes in as the bytes on offer and comes back as the bytes used. That lets a caller find
    // where the next data begins when the chunk is part of a longer buffer.
    int size = int(bytes.size()) + 5; // more bytes on offer than the chunk uses
    bytes.resize(bytes.size() + 5);
    EXPECT_EQ(back.serializeIn(bytes.data(), &size), Tavo::eOk);
    EXPECT_EQ(size_t(size), bytes.size() - 5);
    EXPECT_EQ(back, named);

    KtCmColor plain;
    std::vector<char> plainBytes = colorChunk(plain);
    // Four fields of 4 bytes and two zero text lengths of 4 bytes make 24.
    EXPECT_EQ(plainBytes.size(), 24u) << "missing names are empty strings";
    size = int(plainBytes.size());
    // Reading into a colour that has names also proves that the empty strings of the chunk clear
    // them.
    EXPECT_EQ(named.serializeIn(plainBytes.data(), &size), Tavo::eOk);
    EXPECT_EQ(named, plain);

    // A buffer that is too small is answered with the size needed, just like a null one, so a
    // caller can allocate and try again.
    int tooSmall = 3;
    char small[3];
    EXPECT_EQ(plain.serializeOut(small, &tooSmall, KtDb::kDwgCurrent), Tavo::eBufferTooSmall);
    EXPECT_EQ(tooSmall, 24);
}

// Lengths inside the chunk come from the file: none may reach past its end or allocate.
TEST(KtCmColor, FlatChunkRefusesBadLengths)
{
    const KtCmColor named = colorNamed(L"Sky", L"BOOK");
    const std::vector<char> good = colorChunk(named);

    // Overwrites four bytes of a copy, lowest byte first as in the chunk. If the position leaves
    // no room for them the copy is returned unchanged.
    auto withLength = [&](size_t at, unsigned int length) {
        std::vector<char> b = good;
        const char le[4] = {char(length), char(length >> 8), char(length >> 16),
                            char(length >> 24)};
        if (at + 4 <= b.size())
            std::copy(le, le + 4, b.begin() + std::ptrdiff_t(at));
        return b;
    };
    // The name length follows four fields of 4 bytes. After it come 3 letters, so the book length
    // stands at 16 + 4 + 3 = 23 and the whole chunk is 23 + 4 + 4 = 31 bytes.
    const size_t nameAt = 16;
    const size_t bookAt = nameAt + 4 + 3;

    struct Case
    {
        const char *name;
        std::vector<char> bytes;
    };

    // The lengths that miss by one are the sharpest cases. The name text starts at 20, so a length
    // of 31 - 16 - 4 + 1 = 12 ends at 32, one past the 31 bytes; a book of 5 starting at 27 ends
    // at 32 too.
    const Case cases[] = {
            {"negative name length", withLength(nameAt, 0xFFFFFFF0u)},
            {"huge name length", withLength(nameAt, 0x7FFFFFFFu)},
            {"name one past the end", withLength(nameAt, unsigned(good.size() - nameAt - 4 + 1))},
            {"book one past the end", withLength(bookAt, 5)},
            {"layout other than 1", withLength(4, 2)},
            {"cut inside the flags", std::vector<char>(good.begin(), good.begin() + 14)},
            {"cut inside the book", std::vector<char>(good.begin(), good.end() - 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused chunk must leave both the colour and size untouched, so a reader may not store
        // the word or a name before all lengths have been checked.
        KtCmColor target = colorNamed(L"Keep", L"Me");
        int size = int(c.bytes.size());
        EXPECT_EQ(target.serializeIn(c.bytes.data(), &size), Tavo::eInvalidInput);
        EXPECT_EQ(size, int(c.bytes.size()));
        EXPECT_EQ(target, colorNamed(L"Keep", L"Me"));
    }

    KtCmColor target;
    int size = 0;
    EXPECT_EQ(target.serializeIn(good.data(), &size), Tavo::eInvalidInput);
    size = -4;
    EXPECT_EQ(target.serializeIn(good.data(), &size), Tavo::eInvalidInput);
    EXPECT_EQ(target.serializeIn(good.data(), nullptr), Tavo::eInvalidInput);
    // The size is valid again here, which leaves the null data as the only reason to refuse.
    size = 24;
    EXPECT_EQ(target.serializeIn(nullptr, &size), Tavo::eInvalidInput);
}

TEST(KtCmColor, TextsWithoutHost)
{
    struct Case
    {
        const wchar_t *text;
        Tavo::ErrorStatus status;
        unsigned int word; // the word afterwards; None after a failure
    };

    // Leading spaces are skipped, trailing ones are not. 0 gives ByBlock and 256 ByLayer, while
    // 257 is refused although setColorIndex accepts it. Any failure sets the colour to None
    // instead of keeping the old one.
    const Case aci[] = {
            {L"   42", Tavo::eOk, 0xC300002A},     {L"0", Tavo::eOk, 0xC1000000},
            {L"256", Tavo::eOk, 0xC0000000},       {L"257", Tavo::eBadColor, 0xC8000000},
            {L"42 ", Tavo::eBadColor, 0xC8000000}, {L"-1", Tavo::eBadColor, 0xC8000000},
            {L"red", Tavo::eBadColor, 0xC8000000}, // no host, no names
            {L"", Tavo::eBadColor, 0xC8000000},    {nullptr, Tavo::eBadColor, 0xC8000000},
    };
    for (const Case &c : aci) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        KtCmColor colour;
        EXPECT_EQ(ktcmGetColorFromACIName(colour, c.text), c.status);
        EXPECT_EQ(colour.color(), c.word);
    }

    // Three components from 0 to 255 are required and the text must end after the third.
    const Case rgb[] = {
            {L"10,20,30", Tavo::eOk, 0xC20A141E},      {L"10,20,30x", Tavo::eBadColor, 0xC8000000},
            {L"256,0,0", Tavo::eBadColor, 0xC8000000}, {L"10,20", Tavo::eBadColor, 0xC8000000},
            {L"-1,0,0", Tavo::eBadColor, 0xC8000000},
    };
    for (const Case &c : rgb) {
        SCOPED_TRACE(c.text);
        KtCmColor colour;
        EXPECT_EQ(ktcmGetColorFromRGBName(colour, c.text), c.status);
        EXPECT_EQ(colour.color(), c.word);
    }

    // The digit form alone leaves the colour on failure; an empty text is ByBlock.
    KtCmColor colour;
    EXPECT_EQ(ktcmGetColorFromDigitName(L"-3", colour), Tavo::eBadColor);
    EXPECT_TRUE(colour.isByLayer());
    EXPECT_EQ(ktcmGetColorFromDigitName(L"", colour), Tavo::eOk);
    EXPECT_TRUE(colour.isByBlock());

    // Display texts need the host, so null must be expected when there is none.
    EXPECT_EQ(colour.colorNameForDisplay(), nullptr);

    const wchar_t *names[9] = {};
    ktcmGetLocalizedColorNames(names);
    EXPECT_EQ(names[0], nullptr);

    // Without the colour library beside the tests nothing is looked up; the library knows no
    // colour book.
    KtCmColor book;
    std::error_code error;
    // The outcome depends on whether the library lies in the directory of the test program, so
    // both are accepted. Passing an error_code keeps a failed lookup from throwing.
    const bool library = std::filesystem::exists(
            std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "libPvColor.so",
            error);
    if (library) {
        EXPECT_EQ(ktcmGetColorFromColorBookName(book, L"BOOK", L"Sky"), Tavo::eInvalidInput);
        // The library's refusal sets the colour to None, whereas a missing library leaves it
        // alone. The reset that follows gives both branches the same ByLayer start for the null
        // book below.
        EXPECT_TRUE(book.isNone());
        (void)book.setColorIndex(256);
    } else {
        EXPECT_EQ(ktcmGetColorFromColorBookName(book, L"BOOK", L"Sky"), Tavo::eNotImplementedYet);
        EXPECT_TRUE(book.isByLayer());
    }
    EXPECT_EQ(ktcmGetColorFromColorBookName(book, nullptr, L"Sky"), Tavo::eBadColor);
    EXPECT_TRUE(book.isNone());
}

TEST(KtCmColor, DisplayNamesWithHost)
{
    // The host lasts until scope is destroyed at the end of the test, so all lookups have to
    // happen before that.
    PvDbTestHostScope scope;

    struct Case
    {
        unsigned int word;
        const wchar_t *text;
    };

    // An index is shown by its magnitude: 0xFFF4 is -12 and reads "12". An index outside the
    // palette, 0x012C = 300, and a pen index both read "UnKnown".
    const Case cases[] = {
            {0xC2FF0000, L"255,0,0"}, {0xC300000C, L"12"},         {0xC300FFF4, L"12"},
            {0xC3000001, L"RED"},     {0xC3000000, L"BYBLOCK"},    {0xC300012C, L"UnKnown"},
            {0xC8000000, L"UnKnown"}, {0xC5000000, L"Foreground"}, {0xC0000000, L"BYLAYER"},
            {0xC4000001, L"UnKnown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        KtCmColor colour;
        ASSERT_EQ(colour.setColor(c.word), Tavo::eOk);
        EXPECT_STREQ(colour.colorNameForDisplay(), c.text);
        EXPECT_EQ(colour.colorName(), nullptr) << "the display text is no colour name";
        EXPECT_FALSE(colour.hasColorName());
    }

    KtCmColor named = colorNamed(L"Sky", L"BOOK");
    // A stored colour name goes before the "1,2,3" that the RGB value would give, and the book is
    // left out.
    EXPECT_STREQ(named.colorNameForDisplay(), L"Sky");

    KtCmColor colour;
    // Leading spaces and letter case do not matter for names.
    EXPECT_EQ(ktcmGetColorFromACIName(colour, L"  Red"), Tavo::eOk);
    EXPECT_EQ(colour.colorIndex(), 1);
    EXPECT_EQ(ktcmGetColorFromAlphaName(L"bylayer", colour), Tavo::eOk);
    EXPECT_TRUE(colour.isByLayer());
    EXPECT_EQ(ktcmGetColorFromAlphaName(L"ByBlock", colour), Tavo::eOk);
    EXPECT_TRUE(colour.isByBlock());
    // The alpha form keeps the earlier ByBlock on failure, unlike ktcmGetColorFromACIName, which
    // sets None.
    EXPECT_EQ(ktcmGetColorFromAlphaName(L"Redd", colour), Tavo::eBadColor);
    EXPECT_TRUE(colour.isByBlock());
}

TEST(KtCmColor, DescriptionAndUnsupportedParts)
{
    KtCmColor c;
    wchar_t *text = nullptr;
    EXPECT_EQ(c.getDescription(text), Tavo::eOk);
    EXPECT_STREQ(text, L"MORVA Color Index");
    // getDescription hands over a text that the caller owns and has to release with free.
    free(text);
    EXPECT_EQ(c.audit(nullptr), Tavo::eNotImplementedYet);
    EXPECT_FALSE(c.isComplex());

    short index = -7;
    // The cast picks the DXF overload, since a bare null would not name a filer type. The function
    // works without a filer and turns the negative index into ByLayer.
    fixColorIndex(index, static_cast<KtDbDxfFiler *>(nullptr), nullptr);
    EXPECT_EQ(index, 256);
}

TEST(KtDbFilers, BaseBehaviour)
{
    PvDbColorDwgFiler dwg;
    KtDb::KtDbDwgVersion version = KtDb::kDwgVersionUnknown;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceRelease0;
    // The qualified name calls the base implementation directly, even where the fake has its own
    // version.
    EXPECT_EQ(dwg.KtDbDwgFiler::dwgVersion(version, release), Tavo::eOk);
    EXPECT_EQ(version, 31);
    EXPECT_EQ(release, 8);
    dwg.script = {{'x', 0, 0, {}}};
    void *address = &dwg;
    // One scripted item is consumed and the address becomes null, whatever it held before. With a
    // null argument the read still takes place, so its end-of-file status is returned.
    EXPECT_EQ(dwg.readAddress(&address), Tavo::eOk);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(dwg.readAddress(nullptr), Tavo::eEndOfFile) << "nothing left to consume";

    PvDbColorDxfFiler dxf;
    // The status passed in is not the one returned, and no message is kept, so callers cannot get
    // the cause back from the filer.
    EXPECT_EQ(dxf.setError(Tavo::eInvalidInput, L"bad %d", 1), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(dxf.setError(L"bad"), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(dxf.errorMessage(), nullptr);
    EXPECT_EQ(dxf.writeEmbeddedObjectStart(), Tavo::eOk);
    EXPECT_EQ(dxf.written, (std::vector<PvDbColorItem>{{'t', 101, 0, L"Embedded Object"}}));
    EXPECT_EQ(dxf.precision(), -1);
}

// Seeds of the colour fuzz harness: a named chunk, a chunk whose name length is negative, and
// DWG reads of both generations, one of them cut short, DXF groups, and a chunk the fuzzer found.
TEST(KtCmColor, FuzzSeedsReplay)
{
    // After its leading 0 a chunk seed follows the flat layout, lowest byte first: 3, 2, 1, 0xC2
    // is the word 0xC2010203, and the length 0xF0, 0xFF, 0xFF, 0xFF is -16. The pair 0x2C, 0x01 is
    // 300, an index beyond the accepted range.
    const std::vector<std::vector<uint8_t>> seeds = {
            {0, 24, 0, 0, 0, 1,   0,   0,   0, 3, 2, 1, 0xC2, 3,   0,   0,
             0, 3,  0, 0, 0, 'S', 'k', 'y', 4, 0, 0, 0, 'B',  'O', 'O', 'K'},
            {0, 24, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xC2, 1, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF},
            {1, 0, 0, 0, 0, 0, 1, 3, 2, 1, 0xC2, 2, 3, 0, 0, 0, 3, 3, 'S', 'k', 'y', 3, 1, 'B'},
            {1, 1, 0xFF},
            {2, 0, 0x2C, 0x01, 0, 0},
            {3, 0, 0x2C, 0x01, 0, 0, 1, 0x30, 0x20, 0x10, 0xFF, 3, 5, 'B', '$', 'S', 'k', 'y'},
            {3, 3, 3, 'N', 'o', 'K'},
            // Both names flagged but empty (the book's first byte a NUL): the round trip once
            // turned the empty colour name into no name and compared unequal.
            {0, 24, 0, 0, 0, 1, 0, 0, 0, 3, 2,    1, 0xC2, 3,   0,   0,
             0, 0,  0, 0, 0, 3, 0, 0, 0, 0, 0x20, 0, 'B',  'O', 'O', 'K'},
    };
    for (const std::vector<uint8_t> &seed : seeds)
        PvDbColorFuzz::drive(seed.data(), seed.size());
}
