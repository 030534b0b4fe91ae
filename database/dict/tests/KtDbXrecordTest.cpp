/*
 * Checks that an xrecord packs a resbuf chain into item bytes and gives the same chain back, and
 * that those bytes survive DWG and DXF filers, audits and the iterator. A typical test builds a
 * chain with the helpers, hands it to setFromRbChain, and compares what rbChain or a recording
 * filer returns. Damaged input skips the chain and is fed in as raw item bytes through a test
 * filer. A test filer is written, rewound and then read, in that order. Objects added to the
 * database are closed by the test, while other xrecords simply live on the stack.
 */
#include "KtDbXrecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Releases a whole chain from its head, so only the head may be held by an XrecChain. unique_ptr
// does not call the deleter for a null head, so an empty chain needs no check here.
struct XrecChainDeleter
{
    void operator()(resbuf *chain) const { ktutRelRb(chain); }
};

using XrecChain = std::unique_ptr<resbuf, XrecChainDeleter>;

// Makes one string item. The caller owns it until it is put into an XrecChain.
resbuf *xrecTextRb(short code, const wchar_t *text)
{
    resbuf *rb = ktutNewRb(code);
    ktutBuildRbString(rb, text);
    return rb;
}

// Links the items in order; the first is the head.
XrecChain xrecChainOf(std::initializer_list<resbuf *> items)
{
    // While tail is null the link goes into head, and after that into the previous item's rbnext.
    // Each argument must be a single item: tail moves on by one, so anything already linked behind
    // an item would be cut off by the next link. An empty list gives a null chain.
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (resbuf *rb : items) {
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return XrecChain(head);
}

// Reads the items back as a chain that the caller owns. A failed read is recorded but does not
// stop the test, so callers check the result for null before they follow it.
XrecChain xrecChainFrom(const KtDbXrecord &xrecord, KtDbDatabase *db = nullptr)
{
    resbuf *chain = nullptr;
    // EXPECT is used because the ASSERT macros return without a value, which a function with a
    // result cannot do.
    EXPECT_EQ(xrecord.rbChain(&chain, db), Tavo::eOk);
    return XrecChain(chain);
}

// Gives access to the stored bytes and their string form, which the public class does not show.
// The cast is unchecked and the pointer stays the property of the xrecord.
const KtDbImpXrecord *xrecImpOf(const KtDbXrecord &xrecord)
{
    return static_cast<const KtDbImpXrecord *>(KtDbSystemInternals::getImpObject(&xrecord));
}

// An xrecord read from a copy filer whose item bytes are given as they are.
void xrecReadItemBytes(KtDbXrecord &xrecord, const std::string &bytes, int count,
                       KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
{
    // The fields are written in the order in which dwgInFields takes them: the base object's part,
    // a 32-bit byte count, the item bytes, then the 16-bit merge style, here 1. The count is a
    // separate argument so that a test can claim more bytes than it supplies.
    PvXrecTestFiler filer(KtDb::kCopyFiler, version);
    // A temporary plain object writes the base part, so only the xrecord's own fields have to be
    // made by hand. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(KtDbObject().dwgOutFields(&filer), Tavo::eOk);
    (void)filer.writeInt32(count);
    if (!bytes.empty())
        (void)filer.writeBytes(bytes.data(), unsigned(bytes.size()));
    (void)filer.writeInt16(1);
    // The status of the read that follows is dropped, because some callers pass counts that cannot
    // be met and look at the resulting items instead.
    filer.rewindForRead();
    (void)xrecord.dwgInFields(&filer);
}

} // namespace

// The fixture supplies db and added(), which puts a new object into db and leaves it open, so the
// test has to close it. Tests with object references need this; value and text tests get by with
// an xrecord on the stack.
class KtDbXrecordTest : public PvXrecDbTest
{};

TEST_F(KtDbXrecordTest, ChainComesBackUnchanged)
{
    KtDbObject *target = added(new KtDbObject);
    const KtDbObjectId targetId = target->objectId();
    ASSERT_EQ(target->close(), Tavo::eOk);

    resbuf *point = ktutNewRb(10);
    point->resval.rpoint[0] = 1.5;
    point->resval.rpoint[1] = -2.0;
    point->resval.rpoint[2] = 3.25;
    resbuf *flags = ktutNewRb(70);
    flags->resval.rint = 5;
    resbuf *real = ktutNewRb(40);
    real->resval.rreal = 0.125;
    resbuf *ref = ktutNewRb(330);
    // A reference travels in a resbuf as the two-part name in rlname, not as an id, so the id is
    // turned into a name first. The chain keeps ref alive for the comparison further down.
    ASSERT_EQ(ktdbGetHqsName(ref->resval.rlname, targetId), Tavo::eOk);
    const XrecChain chain = xrecChainOf({xrecTextRb(1, L"abc"), flags, point, real, ref});

    KtDbXrecord *xrecord = new KtDbXrecord;
    added(xrecord);
    // The chain is passed by reference and still belongs to the XrecChain, which releases it at
    // the end of the test.
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
    const XrecChain back = xrecChainFrom(*xrecord, db);
    const resbuf *rb = back.get();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, 1);
    EXPECT_STREQ(rb->resval.rstring, L"abc");
    // The assignment inside the check steps to the next item and ends the test before a missing
    // one could be followed.
    ASSERT_NE(rb = rb->rbnext, nullptr);
    EXPECT_EQ(rb->restype, 70);
    EXPECT_EQ(rb->resval.rint, 5);
    ASSERT_NE(rb = rb->rbnext, nullptr);
    EXPECT_EQ(rb->restype, 10);
    EXPECT_EQ(rb->resval.rpoint[0], 1.5);
    EXPECT_EQ(rb->resval.rpoint[1], -2.0);
    EXPECT_EQ(rb->resval.rpoint[2], 3.25);
    ASSERT_NE(rb = rb->rbnext, nullptr);
    EXPECT_EQ(rb->restype, 40);
    EXPECT_EQ(rb->resval.rreal, 0.125);
    ASSERT_NE(rb = rb->rbnext, nullptr);
    EXPECT_EQ(rb->restype, 330);
    EXPECT_EQ(rb->resval.rlname[0], ref->resval.rlname[0]);
    EXPECT_EQ(rb->resval.rlname[1], ref->resval.rlname[1]);
    // Nothing may follow the fifth item, so an extra or repeated item fails here.
    EXPECT_EQ(rb->rbnext, nullptr);

    // The public iterator walks the same items.
    std::unique_ptr<KtDbXrecordIterator> it(xrecord->newIterator());
    std::vector<int> codes;
    for (; !it->done(); (void)it->next())
        codes.push_back(it->curRestype());
    EXPECT_EQ(codes, (std::vector<int>{1, 70, 10, 40, 330}));
    // After the loop the iterator stands past the last item; start() takes it back to the first.
    it->start();
    ASSERT_FALSE(it->done());
    // This item lives on the stack, so only the string that getCurResbuf puts in it is released,
    // not the item itself.
    resbuf first{};
    ASSERT_EQ(it->getCurResbuf(first, db), Tavo::eOk);
    EXPECT_EQ(first.restype, 1);
    EXPECT_STREQ(first.resval.rstring, L"abc");
    (void)ktutRelRbItemContent(first);
    EXPECT_EQ(std::wstring(it->isA()->name()), L"AcDbXrecordIterator");
    EXPECT_EQ(xrecord->close(), Tavo::eOk);
}

TEST_F(KtDbXrecordTest, ValuesReadBackAsStored)
{
    // One value and what it should read back as. The group code decides which member of the resval
    // union is written and read: rlong for 90, rint64 for 160, rint for the rest.
    struct Case
    {
        const char *name;
        short code;
        std::int64_t stored; // 16-, 32- or 64-bit value
        std::int64_t readBack;
    };

    // 200 must come back as 200, not as the -56 that a signed byte would give, and a boolean of 7
    // comes back as 1. The bits of the 64-bit value would be a NaN if taken as a double, so it
    // also shows that the clean-up of doubles leaves integers alone.
    const Case cases[] = {
            {"8-bit 200", 280, 200, 200},
            {"boolean", 290, 7, 1},
            {"16-bit negative", 70, -3, -3},
            {"32-bit", 90, -100000, -100000},
            {"64-bit", 160, 0x7FF0000000000001LL, 0x7FF0000000000001LL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resbuf *rb = ktutNewRb(c.code);
        if (c.code == 90)
            rb->resval.rlong = std::int32_t(c.stored);
        else if (c.code == 160)
            rb->resval.rint64 = c.stored;
        else
            rb->resval.rint = short(c.stored);
        const XrecChain chain(rb);
        KtDbXrecord xrecord;
        ASSERT_EQ(xrecord.setFromRbChain(*chain), Tavo::eOk);
        const XrecChain back = xrecChainFrom(xrecord);
        ASSERT_NE(back, nullptr);
        // The read uses the same union member as the write above; another member would show
        // unrelated bits.
        const std::int64_t value = c.code == 90    ? back->resval.rlong
                                   : c.code == 160 ? back->resval.rint64
                                                   : back->resval.rint;
        EXPECT_EQ(value, c.readBack);
    }

    // Doubles whose bits are not a normal number read as 0.0; negative codes keep their sign.
    resbuf *nan = ktutNewRb(40);
    nan->resval.rreal = std::numeric_limits<double>::quiet_NaN();
    resbuf *inf = ktutNewRb(50);
    inf->resval.rreal = std::numeric_limits<double>::infinity();
    const XrecChain chain = xrecChainOf({nan, inf, xrecTextRb(-4, L"<")});
    KtDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Tavo::eOk);
    const XrecChain back = xrecChainFrom(xrecord);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->resval.rreal, 0.0);
    EXPECT_EQ(back->rbnext->resval.rreal, 0.0);
    EXPECT_EQ(back->rbnext->rbnext->restype, -4);
    EXPECT_STREQ(back->rbnext->rbnext->resval.rstring, L"<");
}

TEST_F(KtDbXrecordTest, TextWidthsOfBothForms)
{
    const XrecChain chain(xrecTextRb(1, L"abc"));
    KtDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Tavo::eOk);
    EXPECT_FALSE(xrecImpOf(xrecord)->isNarrowForm());
    // Two bytes of group code, then a two-byte length and three two-byte units: 2 + 2 + 6 = 10
    // bytes.
    EXPECT_EQ(xrecImpOf(xrecord)->items().length(), 2 + 8);

    // Saved for 2004 the items go narrow; reading that gives the narrow form.
    PvXrecTestFiler out2004(KtDb::kCopyFiler, KtDb::kDwgAC1018);
    ASSERT_EQ(xrecord.dwgOutFields(&out2004), Tavo::eOk);
    out2004.rewindForRead();
    KtDbXrecord narrow;
    ASSERT_EQ(narrow.dwgInFields(&out2004), Tavo::eOk);
    EXPECT_TRUE(xrecImpOf(narrow)->isNarrowForm());
    // The same text takes 9 bytes in the narrow form, one fewer than in the wide form.
    EXPECT_EQ(xrecImpOf(narrow)->items().length(), 2 + 7);
    // The temporary chain lives until the comparison is done, so the string is still valid while
    // it is read.
    EXPECT_STREQ(xrecChainFrom(narrow)->resval.rstring, L"abc");

    // Saved again for 2013 they convert back; the stored form stays.
    PvXrecTestFiler out2013(KtDb::kCopyFiler, KtDb::kDwgAC1027);
    ASSERT_EQ(narrow.dwgOutFields(&out2013), Tavo::eOk);
    // Writing converts a copy of the bytes for the filer, and the xrecord itself keeps the form it
    // was read in.
    EXPECT_TRUE(xrecImpOf(narrow)->isNarrowForm());
    out2013.rewindForRead();
    KtDbXrecord wide;
    ASSERT_EQ(wide.dwgInFields(&out2013), Tavo::eOk);
    EXPECT_FALSE(xrecImpOf(wide)->isNarrowForm());
    EXPECT_EQ(xrecImpOf(wide)->items().length(), 2 + 8);
    EXPECT_STREQ(xrecChainFrom(wide)->resval.rstring, L"abc");

    // Characters past U+FFFF take two units in the 2007 form.
    const XrecChain astral(xrecTextRb(1, L"a\U0001F600"));
    KtDbXrecord pairs;
    ASSERT_EQ(pairs.setFromRbChain(*astral), Tavo::eOk);
    // The emoji is a surrogate pair, so with the letter there are three units and the item takes 2
    // + 2 + 6 = 10 bytes, as many as "abc".
    EXPECT_EQ(xrecImpOf(pairs)->items().length(), 2 + 2 + 3 * 2);
    EXPECT_STREQ(xrecChainFrom(pairs)->resval.rstring, L"a\U0001F600");
}

TEST_F(KtDbXrecordTest, LongBinaryChunkBecomesSeveralItems)
{
    // The values run from 0 to 255 and start over, so bytes that are lost, doubled or swapped at
    // the split change the joined result.
    std::string bytes(300, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    resbuf *rb = ktutNewRb(310);
    ktutBuildRbBin(rb, int(bytes.size()), bytes.data());
    const XrecChain chain(rb);
    KtDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Tavo::eOk);
    const XrecChain back = xrecChainFrom(xrecord);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->rbnext, nullptr);
    EXPECT_EQ(back->rbnext->rbnext, nullptr);
    // One item holds at most 255 bytes, so 300 bytes become 255 + 45. Both items keep the input
    // order.
    EXPECT_EQ(back->resval.rbinary.clen, 255);
    EXPECT_EQ(back->rbnext->resval.rbinary.clen, 45);
    // The lengths are given explicitly because the data holds zero bytes, the very first among
    // them.
    const std::string joined = std::string(back->resval.rbinary.buf, 255)
                               + std::string(back->rbnext->resval.rbinary.buf, 45);
    EXPECT_EQ(joined, bytes);
}

TEST_F(KtDbXrecordTest, DxfOutput)
{
    const std::wstring text(3000, L'x');
    resbuf *weight = ktutNewRb(370);
    weight->resval.rint = 25;
    const XrecChain chain = xrecChainOf({xrecTextRb(1, text.c_str()), weight});
    KtDbXrecord xrecord;
    ASSERT_EQ(xrecord.setFromRbChain(*chain), Tavo::eOk);

    PvXrecDxfRecorder file(KtDb::kDwgAC1027, KtDb::kFileFiler);
    EXPECT_EQ(xrecord.dxfOutFields(&file), Tavo::eOk);
    // The two groups ahead of the items are the subclass marker and the merge style, which is why
    // the loop below starts at index 2.
    ASSERT_GE(file.groups.size(), 2u);
    EXPECT_EQ(file.groups[0].code, 100);
    EXPECT_EQ(file.groups[0].text, L"AcDbXrecord");
    EXPECT_EQ(file.groups[1].code, 280);
    EXPECT_EQ(file.groups[1].integer, 1);
    std::vector<std::size_t> pieces;
    std::wstring joined;
    for (std::size_t i = 2; i < file.groups.size() && file.groups[i].code == 1; ++i) {
        pieces.push_back(file.groups[i].text.size());
        joined += file.groups[i].text;
    }
    // 3000 characters are written in pieces of 255: 11 * 255 = 2805, which leaves 195 for the
    // twelfth.
    std::vector<std::size_t> expected(11, 255);
    expected.push_back(195);
    EXPECT_EQ(pieces, expected);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(file.groups.back().code, 370);

    // R14 has neither the merge style nor lineweights.
    PvXrecDxfRecorder r14(KtDb::kDwgAC1014, 3);
    EXPECT_EQ(xrecord.dxfOutFields(&r14), Tavo::eOk);
    // The list holds one text group here, where the file recorder above received twelve.
    EXPECT_EQ(r14.codes(), (std::vector<short>{100, 1}));
}

TEST_F(KtDbXrecordTest, DxfInputReadsEveryGroupToTheObjectEnd)
{
    // Two objects follow each other. The first has no 280 group and carries a second 100 group
    // among its items; the second has a 280 group of 3 right behind its marker.
    PvXrecDxfObjects in(db, "0\nXRECORD\n5\n2A\n330\n1\n100\nAcDbXrecord\n"
                            "1\nabc\n100\nNotAMarker\n70\n5\n"
                            "0\nXRECORD\n5\n2B\n330\n1\n100\nAcDbXrecord\n280\n3\n40\n2.5\n");
    KtDbXrecord first;
    // This style must not survive the read: an object without a 280 group ends up with style 1.
    first.setMergeStyle(KtDb::kDrcMangleName);
    EXPECT_EQ(first.dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(first.mergeStyle(), 1);
    const XrecChain items = xrecChainFrom(first);
    std::vector<short> codes;
    for (const resbuf *rb = items.get(); rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    // Only the first 100 group is the marker. The later one is kept as an ordinary item, and the 5
    // and 330 groups ahead of the marker do not become items.
    EXPECT_EQ(codes, (std::vector<short>{1, 100, 70}));

    // dxfIn stops in front of the next 0 group and leaves it to the caller, who has to read it
    // before the second object is read.
    resbuf rb{};
    ASSERT_EQ(in.filer->readResBuf(&rb), Tavo::eOk);
    ASSERT_EQ(rb.restype, 0);
    KtDbXrecord second;
    EXPECT_EQ(second.dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(second.mergeStyle(), 3);
    EXPECT_TRUE(second.isXlateReferences());
    // The first item is the real number, so the 280 group was taken as the merge style and not
    // stored as an item.
    EXPECT_EQ(xrecChainFrom(second)->resval.rreal, 2.5);
}

TEST_F(KtDbXrecordTest, DamagedItemsEndTheWalkWithAStatus)
{
    // Item bytes that break off or make no sense, and the status that every way of reading them
    // should report.
    struct Case
    {
        const char *name;
        std::string bytes;
        Tavo::ErrorStatus status;
    };

    // Each string is given its length, because the bytes contain zeros at which a plain literal
    // would end.
    const Case cases[] = {
            // Code 1 claiming 100 units with two bytes behind it.
            {"text past the data", std::string("\x01\x00\x64\x00\x41\x00", 6),
             Tavo::eInvalidResBuf},
            // Code 80 has no value type.
            {"code without type", std::string("\x50\x00\x01\x02", 4), Tavo::eUndefinedDxfGroupCode},
            {"half a code", std::string("\x46\x00\x05\x00\x46", 5), Tavo::eInvalidResBuf},
            {"chunk past the data", std::string("\x36\x01\xFF\x01", 4), Tavo::eInvalidResBuf},
            {"point cut short", std::string("\x0A\x00\x00\x00\x00\x00", 6), Tavo::eInvalidResBuf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbXrecord xrecord;
        xrecReadItemBytes(xrecord, c.bytes, int(c.bytes.size()));
        // The pointer starts out as a non-null dummy, so the null check below proves that a failed
        // rbChain clears it. The caller then has nothing to release, even if earlier items could
        // be read.
        resbuf *chain = reinterpret_cast<resbuf *>(1);
        EXPECT_EQ(xrecord.rbChain(&chain), c.status);
        EXPECT_EQ(chain, nullptr);
        PvXrecDxfRecorder out;
        EXPECT_EQ(xrecord.dxfOutFields(&out), c.status);
        std::unique_ptr<KtDbXrecordIterator> it(xrecord.newIterator());
        // The limit of ten steps makes an iterator that never gets past the damage fail the test
        // instead of hanging it.
        int steps = 0;
        for (; !it->done() && steps < 10; (void)it->next())
            ++steps;
        EXPECT_TRUE(it->done());
        // Saving to the other string form cannot convert it either.
        PvXrecTestFiler narrow(KtDb::kCopyFiler, KtDb::kDwgAC1018);
        // The items were read in the 2013 form, so saving for 2004 has to walk and convert them,
        // and it meets the same damage.
        EXPECT_EQ(xrecord.dwgOutFields(&narrow), c.status);
    }

    // A byte count beyond the data read.
    KtDbXrecord xrecord;
    // The count claims almost 2 GB while four bytes are there. No items are kept, not even the
    // four bytes that could be read.
    xrecReadItemBytes(xrecord, std::string("\x46\x00\x05\x00", 4), 0x7FFFFFF0);
    EXPECT_TRUE(xrecImpOf(xrecord)->items().isEmpty());
    KtDbXrecord negative;
    // A negative count is treated the same way and leaves the xrecord without items.
    xrecReadItemBytes(negative, "", -1);
    EXPECT_TRUE(xrecImpOf(negative)->items().isEmpty());
}

namespace {

// An audit record that keeps the lines it is given.
class XrecAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // The first argument is left out of the record; the other three are kept in the order used by
    // the expected lines below. Each must be non-null, since a std::wstring is made from it. The
    // using declaration keeps the base class's other printError overloads visible, which this
    // override would hide.
    void printError(const wchar_t *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back({value, validation, defaultValue});
    }

    std::vector<std::vector<std::wstring>> lines;
};

} // namespace

TEST_F(KtDbXrecordTest, AuditReportsABadMergeStyleAndItemsThatDoNotRead)
{
    // Each case has exactly one fault, either the merge style or the items, so one error and one
    // reported line are expected.
    struct Case
    {
        const char *name;
        int mergeStyle;
        std::string bytes;
        std::vector<std::vector<std::wstring>> lines;
    };

    // For unreadable items the report carries the status text from the error table, so the
    // expected line is taken from there too.
    const std::wstring pastTheData = gTavoErrorDesc[Tavo::eInvalidResBuf];
    const Case cases[] = {
            {"merge style 9",
             9,
             std::string("\x46\x00\x05\x00", 4),
             {{L"Duplicate record cloning (merge) flag (9)", L"Not 0..5", L"Set to 1"}}},
            {"code without type",
             2,
             std::string("\x50\x00\x01\x02", 4),
             {{L"XRecord contains invalid groupcode", L"Invalid", L"Removed"}}},
            {"text past the data",
             1,
             std::string("\x01\x00\x64\x00\x41\x00", 6),
             {{pastTheData, L"Invalid", L"Removed"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbXrecord xrecord;
        xrecReadItemBytes(xrecord, c.bytes, int(c.bytes.size()));
        // setMergeStyle stores even 9 as it is; the range 0 to 5 is checked by the audit.
        xrecord.setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(c.mergeStyle));
        const std::size_t stored = xrecImpOf(xrecord)->items().length();

        // Without an audit record the call is refused, and the checks below show that the xrecord
        // is unchanged.
        EXPECT_EQ(xrecord.audit(nullptr), Tavo::eInvalidInput);
        XrecAuditInfo report;
        EXPECT_EQ(xrecord.audit(&report), Tavo::eLeftErrorsUnfixed);
        EXPECT_EQ(report.lines, c.lines);
        EXPECT_EQ(report.numErrors(), 1);
        EXPECT_EQ(xrecord.mergeStyle(), c.mergeStyle) << "nothing fixed unasked";
        EXPECT_EQ(xrecImpOf(xrecord)->items().length(), stored);

        // The second pass may repair. A bad style is set to 1 and unreadable items are removed, so
        // the third pass, with a fresh record, has nothing to report.
        XrecAuditInfo fixing;
        fixing.setFixErrors(true);
        EXPECT_EQ(xrecord.audit(&fixing), Tavo::eFixedAllErrors);
        EXPECT_EQ(fixing.numFixes(), 1);
        EXPECT_LE(xrecord.mergeStyle(), 5);
        XrecAuditInfo clean;
        EXPECT_EQ(xrecord.audit(&clean), Tavo::eOk);
        EXPECT_TRUE(clean.lines.empty());
    }
}

TEST_F(KtDbXrecordTest, TranslatingFilersSeeReferences)
{
    KtDbObject *target = added(new KtDbObject);
    const KtDbObjectId targetId = target->objectId();
    ASSERT_EQ(target->close(), Tavo::eOk);
    resbuf *ref = ktutNewRb(360);
    ASSERT_EQ(ktdbGetHqsName(ref->resval.rlname, targetId), Tavo::eOk);
    // Code 320 holds a handle as text, so it goes in as a string, unlike the 360 reference, which
    // goes in as a name.
    resbuf *handle = xrecTextRb(320, KtString(targetId.handle()).kwszPtr());
    const XrecChain chain = xrecChainOf({xrecTextRb(2, L"name"), ref, handle});
    KtDbXrecord *xrecord = new KtDbXrecord;
    added(xrecord);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
    xrecord->setMergeStyle(KtDb::kDrcReplace);

    PvXrecTestFiler filer(KtDb::kIdXlateFiler);
    ASSERT_EQ(xrecord->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbXrecord *copy = new KtDbXrecord;
    added(copy);
    ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
    // The style is stored behind the items, so reading 2 here also shows that the items were read
    // to their exact end.
    EXPECT_EQ(copy->mergeStyle(), 2);
    const XrecChain back = xrecChainFrom(*copy, db);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->resval.rstring, L"name");
    ASSERT_NE(back->rbnext, nullptr);
    KtDbObjectId id;
    // The name is turned back into an id, because ids are what tells whether both references mean
    // the same object.
    EXPECT_EQ(ktdbGetObjectId(id, back->rbnext->resval.rlname), Tavo::eOk);
    EXPECT_EQ(id, targetId);
    ASSERT_NE(back->rbnext->rbnext, nullptr);
    EXPECT_EQ(back->rbnext->rbnext->restype, 320);
    EXPECT_STREQ(back->rbnext->rbnext->resval.rstring, KtString(targetId.handle()).kwszPtr());
    EXPECT_EQ(xrecord->close(), Tavo::eOk);
    EXPECT_EQ(copy->close(), Tavo::eOk);
}

// The path leads through nested dictionaries below the object's extension dictionary to an
// xrecord. The third argument decides whether missing parts are made (1) or the search just fails
// (0).
TEST_F(KtDbXrecordTest, OpenUnderAKeyPath)
{
    KtDbObject *object = added(new KtDbObject);
    PvVector<KtString> path;
    path.push_back(KtString(L"APP"));
    path.push_back(KtString(L"SUB"));
    path.push_back(KtString(L"DATA"));
    EXPECT_EQ(KtDbImpXrecord::open(object, path, 0, KtDb::kDrcIgnore), nullptr);
    // A search that fails must leave no trace, not even an empty extension dictionary.
    EXPECT_TRUE(KtDbSystemInternals::getImpObject(object)->getXDictionaryId().isNull());

    // Now APP, SUB and DATA are all made, and the new xrecord takes the given merge style. It
    // comes back open for write, and the caller closes it.
    KtDbXrecord *made = KtDbImpXrecord::open(object, path, 1, KtDb::kDrcXrefMangleName);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isWriteEnabled());
    EXPECT_EQ(made->mergeStyle(), 3);
    const KtDbObjectId madeId = made->objectId();
    EXPECT_EQ(made->close(), Tavo::eOk);

    KtDbXrecord *found = KtDbImpXrecord::open(object, path, 0, KtDb::kDrcIgnore);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), madeId);
    EXPECT_EQ(found->close(), Tavo::eOk);

    // A path through an entry that is no dictionary, and a last entry that is no xrecord.
    PvVector<KtString> throughXrecord = path;
    // DATA is the xrecord made above, so nothing can be filed below it, and APP is a dictionary
    // made on the way. Asking for creation does not replace either of them.
    throughXrecord.push_back(KtString(L"MORE"));
    EXPECT_EQ(KtDbImpXrecord::open(object, throughXrecord, 1, KtDb::kDrcIgnore), nullptr);
    EXPECT_EQ(KtDbImpXrecord::open(object, KtString(L"APP"), 1, KtDb::kDrcIgnore), nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbXrecordTest, CreateXrecordGetsOrMakesIt)
{
    // A null object gives a null result.
    EXPECT_EQ(createXrecord(nullptr, L"ACAD_XREC_ROUNDTRIP"), nullptr);
    KtDbObject *object = added(new KtDbObject);
    KtDbXrecord *first = createXrecord(object, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(first, nullptr);
    const KtDbObjectId firstId = first->objectId();
    EXPECT_EQ(first->close(), Tavo::eOk);
    KtDbXrecord *again = createXrecord(object, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectId(), firstId);
    EXPECT_EQ(again->close(), Tavo::eOk);

    // Another class under the name is replaced.
    KtDbDictionary *xdict = nullptr;
    KtDbObject *opened = nullptr;
    // The extension dictionary exists by now because the first createXrecord call made it.
    ASSERT_EQ(ktdbOpenKtDbObject(opened,
                                 KtDbSystemInternals::getImpObject(object)->getXDictionaryId(),
                                 KtDb::kForWrite),
              Tavo::eOk);
    xdict = KtDbDictionary::cast(opened);
    ASSERT_NE(xdict, nullptr);
    KtDbObjectId otherId;
    auto *other = new KtDbDictionary;
    ASSERT_EQ(xdict->setAt(L"ACAD_MLATT", other, otherId), Tavo::eOk);
    EXPECT_EQ(other->close(), Tavo::eOk);
    // The dictionary is open for write and is closed first, so that createXrecord can open it
    // again.
    EXPECT_EQ(xdict->close(), Tavo::eOk);
    KtDbXrecord *replacing = createXrecord(object, L"ACAD_MLATT");
    ASSERT_NE(replacing, nullptr);
    // A different id shows that a new xrecord took the name, in contrast to the repeated call
    // above, which returned the same one.
    EXPECT_NE(replacing->objectId(), otherId);
    EXPECT_EQ(replacing->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbXrecordTest, FirstCloseMarksBlocksItPointsAtHard)
{
    auto *block = new KtDbBlockTableRecord;
    added(block);
    const KtDbObjectId blockId = block->objectId();
    ASSERT_EQ(block->close(), Tavo::eOk);
    auto *plain = added(new KtDbObject);
    const KtDbObjectId plainId = plain->objectId();
    ASSERT_EQ(plain->close(), Tavo::eOk);

    // The block is referenced through code 340 and the plain object through 360; only the block is
    // expected to be marked.
    resbuf *hard = ktutNewRb(340);
    ASSERT_EQ(ktdbGetHqsName(hard->resval.rlname, blockId), Tavo::eOk);
    resbuf *other = ktutNewRb(360);
    ASSERT_EQ(ktdbGetHqsName(other->resval.rlname, plainId), Tavo::eOk);
    const XrecChain chain = xrecChainOf({hard, other});
    auto *xrecord = new KtDbXrecord;
    added(xrecord);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
    const KtDbStub *blockStub = blockId;
    const KtDbStub *plainStub = plainId;
    // Storing the items does not mark the block yet; the flag appears when the new xrecord is
    // closed.
    EXPECT_FALSE(blockStub->isSet(KtDbStub::kHardReferenced));
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    EXPECT_TRUE(blockStub->isSet(KtDbStub::kHardReferenced));
    EXPECT_FALSE(plainStub->isSet(KtDbStub::kHardReferenced));
}

TEST_F(KtDbXrecordTest, PurgeFilerSeesOnlyOwnedAndHardReferences)
{
    KtDbObjectId ids[3];
    for (KtDbObjectId &id : ids) {
        KtDbObject *object = added(new KtDbObject);
        id = object->objectId();
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    // The order ties codes to ids: ids[0] is owned (360), ids[1] is a soft pointer (330) and
    // ids[2] is a hard pointer (340).
    const short codes[] = {360, 330, 340};
    resbuf *items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = ktutNewRb(codes[i]);
        ASSERT_EQ(ktdbGetHqsName(items[i]->resval.rlname, ids[i]), Tavo::eOk);
    }
    const XrecChain chain = xrecChainOf({xrecTextRb(1, L"text"), items[0], items[1], items[2]});
    auto *xrecord = new KtDbXrecord;
    added(xrecord);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);

    PvXrecTestFiler filer(KtDb::kPurgeFiler);
    ASSERT_EQ(xrecord->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    // A plain object reads the base part first, which brings the filer to the xrecord's own
    // fields.
    ASSERT_EQ(KtDbObject().dwgInFields(&filer), Tavo::eOk);
    KtDbHardOwnershipId owned;
    KtDbHardPointerId pointed;
    unsigned short style = 0;
    // The owned id, the hard pointer and the merge style follow one another directly. The text,
    // the soft pointer ids[1] and a byte count would shift these reads if they were written.
    EXPECT_EQ(filer.readHardOwnershipId(&owned), Tavo::eOk);
    EXPECT_EQ(filer.readHardPointerId(&pointed), Tavo::eOk);
    EXPECT_EQ(filer.readUInt16(&style), Tavo::eOk);
    EXPECT_EQ(KtDbObjectId(owned), ids[0]);
    EXPECT_EQ(KtDbObjectId(pointed), ids[2]);
    EXPECT_EQ(style, 1);
    EXPECT_EQ(xrecord->close(), Tavo::eOk);
}
