// The DXF input filer: values by group code, points, references, push-back, halt mode, the
// entity property cache and the look-ahead.
#include "KtDbDxfInFiler.h"

#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntity.h"
#include "KtDbFilerController.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtGePoint3d.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A text file after its header, read by a filer over an empty database.
struct Reader
{
    KtDbDatabase db{false, true};
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    explicit Reader(const std::string &body, const char *version = "AC1015")
    {
        const std::string text = std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version
                                 + "\n9\n$HANDSEED\n5\nFFFF\n0\nENDSEC\n" + body;
        stream.openBytes(text.data(), text.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, &db);
        resbuf rb;
        while (filer->readResBuf(&rb) == Tavo::eOk
               && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
        }
    }

    resbuf next(Tavo::ErrorStatus expected = Tavo::eOk)
    {
        resbuf rb{};
        EXPECT_EQ(filer->readResBuf(&rb), expected);
        return rb;
    }
};

// A record of the drawing for a remembered symbol id to name.
KtDbObjectId addRecordTo(KtDbDatabase &drawing)
{
    KtDbObjectId id;
    auto *record = new KtDbDictionary;
    EXPECT_EQ(drawing.addKtDbObject(id, record), Tavo::eOk);
    (void)record->close();
    return id;
}

// Bytes opened as a load opens them and read past their first section's ENDSEC: rb holds the
// record after it.
struct DxfPastFirstSection
{
    KtDbDatabase db{false, true};
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;
    resbuf rb{};

    ::testing::AssertionResult open(const std::string &bytes)
    {
        stream.openBytes(bytes.data(), bytes.size());
        if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk)
            return ::testing::AssertionFailure() << "the stream did not open";
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, &db);
        while (filer->readResBuf(&rb) == Tavo::eOk
               && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
        }
        if (filer->readResBuf(&rb) != Tavo::eOk)
            return ::testing::AssertionFailure() << "no record after the section";
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST(KtDbDxfInFiler, ValuesByGroupCode)
{
    Reader r("1\nhello\n40\n2.5\n50\n180\n70\n-3\n90\n70000\n290\n1\n310\n0A1\n999\nnote\n"
             "0\nEOF\n");
    EXPECT_STREQ(r.next().resval.rstring, L"hello");
    EXPECT_EQ(r.next().resval.rreal, 2.5);
    EXPECT_NEAR(r.next().resval.rreal, M_PI, 1e-15);
    EXPECT_EQ(r.next().resval.rint, -3);
    EXPECT_EQ(r.next().resval.rlong, 70000);
    EXPECT_EQ(r.next().resval.rint, 1);
    const resbuf chunk = r.next();
    ASSERT_EQ(chunk.resval.rbinary.clen, 2);
    EXPECT_EQ(chunk.resval.rbinary.buf[0], 0x0A);
    EXPECT_EQ(chunk.resval.rbinary.buf[1], 0x10);
    const resbuf end = r.next(); // the comment is skipped
    EXPECT_EQ(end.restype, 0);
    EXPECT_STREQ(end.resval.rstring, L"EOF");
    // The filer's own controller knows the database.
    EXPECT_EQ(r.filer->controller()->database(), &r.db);
    // Writes are refused.
    EXPECT_EQ(r.filer->writeInt16(70, 1), Tavo::eFilerError);
    EXPECT_EQ(r.filer->writeString(1, L"x"), Tavo::eFilerError);
}

TEST(KtDbDxfInFiler, PointsFromConsecutiveGroups)
{
    Reader r("10\n1\n20\n2\n30\n3\n10\n4\n20\n5\n8\nL\n1010\n7\n1040\n0.5\n11\n1\n40\n9\n");
    const resbuf full = r.next();
    EXPECT_EQ(full.restype, 10);
    EXPECT_EQ(KtGePoint3d(full.resval.rpoint[0], full.resval.rpoint[1], full.resval.rpoint[2]),
              KtGePoint3d(1, 2, 3));
    const resbuf flat = r.next(); // 10 and 20 alone: z is 0 and the 8 is read next
    EXPECT_EQ(flat.resval.rpoint[0], 4);
    EXPECT_EQ(flat.resval.rpoint[1], 5);
    EXPECT_EQ(flat.resval.rpoint[2], 0);
    EXPECT_STREQ(r.next().resval.rstring, L"L");
    const resbuf xdata = r.next(); // 1010 without 1020
    EXPECT_EQ(xdata.resval.rpoint[0], 7);
    EXPECT_EQ(xdata.resval.rpoint[1], 0);
    EXPECT_EQ(r.next().resval.rreal, 0.5);
    // An ordinary point needs its y.
    EXPECT_EQ(r.next(Tavo::eBadDxfSequence).restype, RB_NO_CODE);
}

TEST(KtDbDxfInFiler, ErrorsAreStickyUntilReset)
{
    struct Case
    {
        const char *name;
        const char *version;
        std::string body;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {
            {"64-bit group before 2007", "AC1015", "160\n5\n", Tavo::eInvalidDxfCode},
            {"not a hex digit", "AC1015", "310\n0G\n", Tavo::eBadDxfSequence},
            {"unrecognised code", "AC1015", "103\nx\n", Tavo::eInvalidDxfCode},
            {"bad number", "AC1015", "70\nx\n", Tavo::eFilerError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.body + "1\nafter\n", c.version);
        EXPECT_EQ(r.next(c.status).restype, RB_NO_CODE);
        EXPECT_EQ(r.filer->filerStatus(), c.status);
        EXPECT_EQ(r.next(c.status).restype, RB_NO_CODE);
    }
    Reader empty("");
    EXPECT_EQ(empty.next(Tavo::eFilerError).restype, RB_NO_CODE); // end of data

    Reader later("160\n-5\n", "AC1021");
    EXPECT_EQ(later.next().resval.rint64, -5);

    Reader reset("160\n5\n1\nafter\n");
    (void)reset.next(Tavo::eInvalidDxfCode);
    reset.filer->resetFilerStatus();
    EXPECT_STREQ(reset.next().resval.rstring, L"after");
}

TEST(KtDbDxfInFiler, ReferencesBecomeIdsAndStubs)
{
    Reader r("330\n0\n330\n2A\n");
    const resbuf none = r.next();
    EXPECT_EQ(none.resval.rlname[0], 0);
    const resbuf made = r.next();
    KtDbObjectId id;
    ASSERT_EQ(ktdbGetObjectId(id, made.resval.rlname), Tavo::eOk);
    EXPECT_EQ(id.handle(), KtDbHandle(0x2A));
    KtDbObjectId again;
    EXPECT_EQ(r.db.getKtDbObjectId(again, false, KtDbHandle(0x2A)), Tavo::eOk);
    EXPECT_EQ(again, id);
}

TEST(KtDbDxfInFiler, PushBackAndHaltMode)
{
    Reader r("8\nA\n100\nAcDbLine\n10\n1\n20\n2\n1001\nAPP\n0\nLINE\n");
    EXPECT_STREQ(r.next().resval.rstring, L"A");
    EXPECT_EQ(r.filer->pushBackItem(), Tavo::eOk);
    EXPECT_EQ(r.filer->pushBackItem(), Tavo::eFilerError);
    EXPECT_STREQ(r.next().resval.rstring, L"A");

    const auto halting = [](Reader &r) {
        r.filer->haltAtClassBoundries(true);
        (void)r.next(Tavo::eEndOfFile);
        EXPECT_EQ(r.filer->filerStatus(), Tavo::eOk); // a boundary is no error
        EXPECT_TRUE(r.filer->atSubclassData(L"AcDbLine"));
        // A peek that finds no boundary gives the group back.
        EXPECT_FALSE(r.filer->atEndOfObject());
        EXPECT_EQ(r.next().restype, 10);
        // The extended data ends the object's groups and is read next.
        (void)r.next(Tavo::eEndOfFile);
        EXPECT_TRUE(r.filer->atEOF());
        EXPECT_TRUE(r.filer->atExtendedData());
        EXPECT_STREQ(r.next().resval.rstring, L"APP");
        (void)r.next(Tavo::eEndOfFile);
        EXPECT_FALSE(r.filer->atExtendedData());
        EXPECT_TRUE(r.filer->atEndOfObject());
        r.filer->haltAtClassBoundries(false);
        EXPECT_STREQ(r.next().resval.rstring, L"LINE");
    };
    halting(r);

    // The same groups read ahead first, the layer taken out: the queue halts alike.
    Reader fromQueue("8\nA\n100\nAcDbLine\n10\n1\n20\n2\n1001\nAPP\n0\nLINE\n");
    (void)fromQueue.filer->rewindFiler();
    ASSERT_EQ(fromQueue.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_STREQ(fromQueue.filer->layerName(), L"A");
    halting(fromQueue);
}

TEST(KtDbDxfInFiler, LookAheadTakesTheEntityPropertiesOut)
{
    Reader r("5\n2A\n100\nAcDbEntity\n8\nWALLS\n62\n3\n420\n16711935\n100\nAcDbLine\n10\n1\n20\n"
             "2\n30\n3\n0\nCIRCLE\n");
    (void)r.filer->rewindFiler();
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_EQ(r.filer->handle(), KtDbHandle(0x2A));
    EXPECT_STREQ(r.filer->layerName(), L"WALLS");
    EXPECT_EQ(r.filer->colorIndex(), 3);
    EXPECT_EQ(r.filer->lineweight(), -9999); // absent
    EXPECT_EQ(r.filer->color().red(), 0xFF);
    EXPECT_EQ(r.filer->color().blue(), 0xFF);
    wchar_t name[32];
    ASSERT_TRUE(r.filer->getClassNameFromFetchedItems(name, 32));
    EXPECT_STREQ(name, L"AcDbLine");

    resbuf seventy{};
    EXPECT_FALSE(r.filer->parseStreamToResbuf(70, seventy));
    // The queue serves the groups left, then the stream goes on.
    EXPECT_STREQ(r.next().resval.rstring, L"AcDbEntity");
    EXPECT_STREQ(r.next().resval.rstring, L"AcDbLine");
    EXPECT_EQ(r.next().resval.rpoint[2], 3);
    EXPECT_EQ(r.filer->pushBackItem(), Tavo::eOk);
    EXPECT_EQ(r.next().resval.rpoint[2], 3);
    EXPECT_STREQ(r.next().resval.rstring, L"CIRCLE");
    EXPECT_EQ(r.next(Tavo::eFilerError).restype, RB_NO_CODE); // end of data
}

// Texts of every length read into blocks the filer reuses: a record of more texts than it
// keeps, queued and served, then read again through the current group, each value whole.
TEST(KtDbDxfInFiler, TextsOfEveryLengthComeBackWhole)
{
    std::string body = "8\n" + std::string(70, 'L') + "\n";
    std::vector<std::string> texts;
    for (int i = 0; i < 150; ++i)
        texts.push_back(std::string(static_cast<std::size_t>((i * 37) % 140), 'a' + i % 26));
    for (const std::string &t : texts)
        body += "1\n" + t + "\n";
    body += "0\nLINE\n8\nB\n";
    for (const std::string &t : texts)
        body += "3\n" + t + "\n";
    body += "0\nEOF\n";
    Reader r(body);
    const auto same = [](const resbuf &rb, const std::string &t) {
        return rb.resval.rstring
               && std::wstring(rb.resval.rstring) == std::wstring(t.begin(), t.end());
    };
    (void)r.filer->rewindFiler();
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_EQ(std::wcslen(r.filer->layerName()), 70u);
    for (const std::string &t : texts)
        EXPECT_TRUE(same(r.next(), t)) << t.size();
    EXPECT_STREQ(r.next().resval.rstring, L"LINE");
    (void)r.filer->rewindFiler();
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_STREQ(r.filer->layerName(), L"B");
    for (const std::string &t : texts)
        EXPECT_TRUE(same(r.next(), t)) << t.size();
    EXPECT_STREQ(r.next().resval.rstring, L"EOF");
}

// Records read ahead in turn, some with bytes among their groups and some without: each record's
// groups come back as they stand whatever the records before it held.
TEST(KtDbDxfInFiler, QueuedBytesAndTextsOfRecordsInTurn)
{
    Reader r("8\nA\n310\n0102\n1\nx\n0\nB\n8\nB\n1\ny\n70\n4\n40\n1.5\n0\nC\n8\nC\n"
             "1\nz\n310\nFF\n0\nD\n8\nD\n1\nw\n0\nEOF\n");

    struct Expected
    {
        const wchar_t *layer;
        const wchar_t *text;
        int chunkByte; // -1: no bytes
        const wchar_t *next;
    };

    const Expected records[] = {
            {L"A", L"x", 0x01, L"B"},
            {L"B", L"y", -1, L"C"},
            {L"C", L"z", 0xFF, L"D"},
            {L"D", L"w", -1, L"EOF"},
    };
    for (const Expected &e : records) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(e.layer[0]));
        (void)r.filer->rewindFiler();
        ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
        EXPECT_STREQ(r.filer->layerName(), e.layer);
        for (;;) {
            const resbuf rb = r.next();
            if (rb.restype == 0) {
                EXPECT_STREQ(rb.resval.rstring, e.next);
                break;
            }
            if (rb.restype == 310) {
                ASSERT_GE(e.chunkByte, 0);
                ASSERT_GE(rb.resval.rbinary.clen, 1);
                EXPECT_EQ(static_cast<unsigned char>(rb.resval.rbinary.buf[0]), e.chunkByte);
            } else if (rb.restype == 1) {
                EXPECT_STREQ(rb.resval.rstring, e.text);
            } else if (rb.restype == 70) {
                EXPECT_EQ(rb.resval.rint, 4);
            } else {
                EXPECT_EQ(rb.restype, 40);
                EXPECT_EQ(rb.resval.rreal, 1.5);
            }
        }
    }
}

TEST(KtDbDxfInFiler, PlotStyleGroups)
{
    struct Case
    {
        const char *name;
        std::string body;
        Tavo::ErrorStatus status;
        int type;
    };

    const Case cases[] = {
            {"type 1", "380\n1\n0\nX\n", Tavo::eOk, 1},
            {"type 3 stores nothing", "380\n3\n0\nX\n", Tavo::eOk, 0},
            {"type 5", "380\n5\n0\nX\n", Tavo::eInvalidInput, 0},
            {"id gives type 3", "390\n2B\n0\nX\n", Tavo::eOk, 3},
            {"type and id", "380\n1\n390\n2B\n0\nX\n", Tavo::eAmbiguousInput, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.body);
        r.filer->setCaptureMode(true);
        const resbuf rb = r.next(c.status);
        if (c.status == Tavo::eOk) {
            EXPECT_STREQ(rb.resval.rstring, L"X");
        }
        EXPECT_EQ(r.filer->plotStyleType(), c.type);
    }
}

TEST(KtDbDxfInFiler, LookAheadSearchKeepsThePosition)
{
    Reader r("100\nAcDbDimension\n2\n*D1\n70\n33\n0\nLINE\n");
    resbuf rb{};
    ASSERT_TRUE(r.filer->parseStreamToResbuf(70, rb));
    EXPECT_EQ(rb.restype, 70);
    EXPECT_EQ(rb.resval.rint, 33);
    EXPECT_FALSE(r.filer->parseStreamToResbuf(71, rb));
    EXPECT_STREQ(r.next().resval.rstring, L"AcDbDimension");
}

TEST(KtDbDxfInFiler, EmbeddedObjectsAndHandles)
{
    Reader r("100\nAcDbMText\n101\nEmbedded Object\n70\n1\n");
    r.filer->haltAtClassBoundries(true);
    (void)r.next(Tavo::eEndOfFile);
    EXPECT_FALSE(r.filer->atSubclassData(L"AcDbText"));
    EXPECT_TRUE(r.filer->atEOF());
    // An undead class takes any subclass marker as consumed.
    EXPECT_FALSE(r.filer->atSubclassData(L"KtDbUndeadEntity"));
    EXPECT_FALSE(r.filer->atEOF());
    (void)r.next(Tavo::eEndOfFile);
    EXPECT_TRUE(r.filer->atEmbeddedObjectStart());
    EXPECT_EQ(r.next().resval.rint, 1);
    // Outside a boundary there is no embedded object to find.
    EXPECT_FALSE(r.filer->atEmbeddedObjectStart());
    EXPECT_STRNE(r.filer->errorMessage(), L"");

    struct Case
    {
        short code;
        const wchar_t *text;
        Tavo::ErrorStatus status;
    };

    static wchar_t hex[] = L"1F", zero[] = L"0";
    const Case cases[] = {{5, hex, Tavo::eOk},
                          {105, hex, Tavo::eOk},
                          {5, zero, Tavo::eBrokenHandle},
                          {8, hex, Tavo::eBadDxfSequence}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Reader h("");
        resbuf rb{};
        rb.restype = c.code;
        rb.resval.rstring = const_cast<wchar_t *>(c.text);
        EXPECT_EQ(h.filer->parseHandle(rb), c.status);
        if (c.status == Tavo::eOk) {
            EXPECT_EQ(h.filer->handle(), KtDbHandle(0x1F));
        }
    }
}

TEST(KtDbDxfInFiler, RemembersSymbolIdsWhileTheRecordStands)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    Reader r("0\nEOF\n");
    // Records standing in a database; the filer keeps only their ids.
    KtDbDatabase drawing(false, true), other(false, true);
    auto add = [](KtDbDatabase &db) {
        KtDbObjectId id;
        auto *record = new KtDbDictionary;
        EXPECT_EQ(db.addKtDbObject(id, record), Tavo::eOk);
        (void)record->close();
        return id;
    };
    const KtDbObjectId walls = add(drawing), elsewhere = add(other);

    KtDbDxfInFiler &filer = *r.filer;
    EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"Walls").isNull());
    filer.rememberSymbolId(&drawing, true, L"Walls", walls);
    EXPECT_EQ(filer.knownSymbolId(&drawing, true, L"Walls"), walls);
    // Names stand as given, each table apart, each database apart.
    EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"WALLS").isNull());
    EXPECT_TRUE(filer.knownSymbolId(&drawing, false, L"Walls").isNull());
    EXPECT_TRUE(filer.knownSymbolId(&other, true, L"Walls").isNull());
    EXPECT_TRUE(filer.knownSymbolId(&drawing, true, nullptr).isNull());

    // An erased record is looked up again.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, walls, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(opened->erase(true), Tavo::eOk);
    (void)opened->close();
    EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"Walls").isNull());
    ASSERT_EQ(ktdbOpenKtDbObject(opened, walls, KtDb::kForWrite, true), Tavo::eOk);
    ASSERT_EQ(opened->erase(false), Tavo::eOk);
    (void)opened->close();
    EXPECT_EQ(filer.knownSymbolId(&drawing, true, L"Walls"), walls);

    // Remembering for another database forgets this one's names.
    filer.rememberSymbolId(&other, true, L"Walls", elsewhere);
    EXPECT_EQ(filer.knownSymbolId(&other, true, L"Walls"), elsewhere);
    EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"Walls").isNull());
}

// Layer names of records in turn, as the filer keeps them and as callers give them: each finds
// what its own name was remembered as, whichever name was found before it.
TEST(KtDbDxfInFiler, SymbolIdsOfNamesInTurn)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    Reader r("8\nABCDEFGHI\n0\nB\n8\nABCDEFGHJ\n0\nC\n8\nABCDEFGH\n0\nD\n8\nABCDEFGHI\n0\nE\n"
             "8\nA\n0\nF\n8\nABCDEFGHI\n0\nEOF\n");
    KtDbDatabase drawing(false, true);
    auto add = [&drawing] { return addRecordTo(drawing); };
    const KtDbObjectId long1 = add(), one = add(), renewed = add();
    KtDbDxfInFiler &filer = *r.filer;
    filer.rememberSymbolId(&drawing, true, L"ABCDEFGHI", long1);
    filer.rememberSymbolId(&drawing, true, L"A", one);

    struct Expected
    {
        const wchar_t *layer;
        KtDbObjectId id; // null: not remembered
    };

    const Expected records[] = {
            {L"ABCDEFGHI", long1}, {L"ABCDEFGHJ", {}}, {L"ABCDEFGH", {}},
            {L"ABCDEFGHI", long1}, {L"A", one},        {L"ABCDEFGHI", renewed},
    };
    for (const Expected &e : records) {
        SCOPED_TRACE(testing::Message() << std::wcslen(e.layer));
        (void)filer.rewindFiler();
        ASSERT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
        ASSERT_STREQ(filer.layerName(), e.layer);
        if (e.id == renewed) // the name found last remembered anew
            filer.rememberSymbolId(&drawing, true, e.layer, renewed);
        EXPECT_EQ(filer.knownSymbolId(&drawing, true, filer.layerName()), e.id);
        // The same names given by a caller, and names that only begin or end alike.
        EXPECT_EQ(filer.knownSymbolId(&drawing, true, std::wstring(e.layer).c_str()), e.id);
        EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"ABCDEFGHIJ").isNull());
        EXPECT_TRUE(filer.knownSymbolId(&drawing, true, L"AB").isNull());
        EXPECT_TRUE(filer.knownSymbolId(&drawing, false, e.layer).isNull());
    }
}

// Groups read ahead keep their texts while they wait: a record left half served is queued on
// by the next look-ahead, texts of many blocks come back whole, and the kept layer name
// outlives the queue.
TEST(KtDbDxfInFiler, QueuedTextsLastUntilServed)
{
    const std::string longText(2000, 'x');
    std::string body = "8\nWALLS\n1\na\n1\nb\n0\nX\n";
    for (int i = 0; i < 40; ++i)
        body += "1\n" + longText + std::to_string(i) + "\n";
    body += "0\nY\n1\nafter\n3\nmore\n0\nZ\n";
    for (int i = 0; i < 5000; ++i)
        body += "70\n" + std::to_string(i) + "\n";
    body += "0\nEND\n1\nlast\n";
    Reader r(body);
    (void)r.filer->rewindFiler();
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_STREQ(r.next().resval.rstring, L"a");
    // "b" and X wait in the queue while the next record is read behind them.
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    EXPECT_STREQ(r.filer->layerName(), L"WALLS");
    EXPECT_STREQ(r.next().resval.rstring, L"b");
    EXPECT_STREQ(r.next().resval.rstring, L"X");
    for (int i = 0; i < 40; ++i) {
        const std::string t = longText + std::to_string(i);
        const resbuf rb = r.next();
        ASSERT_TRUE(rb.resval.rstring);
        EXPECT_EQ(std::wstring(rb.resval.rstring), std::wstring(t.begin(), t.end())) << i;
    }
    EXPECT_STREQ(r.next().resval.rstring, L"Y");
    // Past the queue the groups are read one by one; the name stays the record's.
    EXPECT_STREQ(r.next().resval.rstring, L"after");
    EXPECT_EQ(r.filer->pushBackItem(), Tavo::eOk);
    EXPECT_STREQ(r.next().resval.rstring, L"after");
    EXPECT_STREQ(r.next().resval.rstring, L"more");
    EXPECT_STREQ(r.filer->layerName(), L"WALLS");
    EXPECT_STREQ(r.next().resval.rstring, L"Z");
    // A record of many groups, then the queue's room is used again.
    ASSERT_EQ(r.filer->parseGroupsInAdvance(), Tavo::eOk);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(r.next().resval.rint, i);
    EXPECT_STREQ(r.next().resval.rstring, L"END");
    EXPECT_STREQ(r.next().resval.rstring, L"last");
}

namespace {

// The groups of a binary file of two-byte codes.
struct BinaryGroups
{
    std::string bytes{"AutoCAD Binary DXF\r\n\x1a\0", 22};

    BinaryGroups &code(int c)
    {
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(c));
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
        return *this;
    }

    BinaryGroups &text(int c, const std::string &t)
    {
        code(c).bytes += t;
        bytes += '\0';
        return *this;
    }

    template <typename T> BinaryGroups &raw(int c, T v)
    {
        code(c).bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
};

// What a read of a binary record leaves: the groups served, the status, the entity properties
// and where the stream stands.
struct BinaryRead
{
    std::vector<std::wstring> groups;
    Tavo::ErrorStatus status = Tavo::eOk;
    std::uint64_t handle = 0;
    std::wstring layer;
    std::wstring linetype;
    std::wstring layout;
    int color = 0;
    std::int64_t position = 0;
    int lines = 0;

    // A look-ahead that fails serves none of the groups it read: only where it stopped is
    // compared then.
    bool operator==(const BinaryRead &o) const
    {
        return (groups == o.groups || (status != Tavo::eOk && groups.empty())) && status == o.status
               && handle == o.handle && layer == o.layer && linetype == o.linetype
               && layout == o.layout && color == o.color && position == o.position
               && lines == o.lines;
    }
};

std::wstring binaryReadGroup(const resbuf &rb)
{
    std::wstring out = std::to_wstring(rb.restype) + L":";
    switch (ktdbGroupCodeToType(rb.restype)) {
    case KtDb::kDataText:
        return out + rb.resval.rstring;
    case KtDb::kDataReal:
        return out + std::to_wstring(rb.resval.rreal);
    case KtDb::kData3Real:
        return out + std::to_wstring(rb.resval.rpoint[0]) + L","
               + std::to_wstring(rb.resval.rpoint[1]) + L"," + std::to_wstring(rb.resval.rpoint[2]);
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return out + std::to_wstring(rb.resval.rint);
    case KtDb::kDataInt32:
        return out + std::to_wstring(rb.resval.rlong);
    case KtDb::kDataSoftPointerId:
    case KtDb::kDataHardPointerId: {
        KtDbObjectId id;
        if (rb.resval.rlname[0] == 0)
            return out + L"null";
        (void)ktdbGetObjectId(id, rb.resval.rlname);
        return out + std::to_wstring(id.handle().value());
    }
    default:
        return out + L"?";
    }
}

// Reads the record after the header of bytes (a binary or a text file) with the look-ahead
// (ahead) or group by group with the same properties taken out, then the groups after it up to
// the first error. After a record read before (warm), read the same way and passed over: the
// queue then has slots already, as it has for every record of a load but the first.
BinaryRead readBinaryRecord(const std::string &bytes, bool ahead, bool warm = false)
{
    KtDbDatabase db{false, true};
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    EXPECT_EQ(stream.setUp(), Tavo::eOk);
    EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, &db);
    resbuf rb{};
    while (filer.readResBuf(&rb) == Tavo::eOk
           && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
    }
    if (warm) {
        if (ahead) {
            (void)filer.rewindFiler();
            EXPECT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
        }
        while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
        }
    }
    BinaryRead read;
    (void)filer.rewindFiler();
    if (ahead)
        read.status = filer.parseGroupsInAdvance();
    else
        filer.setCaptureMode(true);
    for (int i = 0; read.status == Tavo::eOk && i < 64; ++i) {
        read.status = filer.readResBuf(&rb);
        if (read.status == Tavo::eOk)
            read.groups.push_back(binaryReadGroup(rb));
        // The record's end: the rest is read group by group.
        if (read.status == Tavo::eOk && (rb.restype == 0 || rb.restype >= 1000))
            filer.setCaptureMode(false);
    }
    read.handle = filer.handle().value();
    read.layer = filer.layerName() ? filer.layerName() : L"-";
    read.linetype = filer.linetypeName() ? filer.linetypeName() : L"-";
    read.layout = filer.layoutName() ? filer.layoutName() : L"-";
    read.color = filer.colorIndex();
    read.position = stream.tell();
    read.lines = stream.lineCount();
    return read;
}

} // namespace

// The reader's decoding tables are filled by the first reader a process makes, not as the
// library loads: in a process of its own, the first reader decodes a record read ahead whole,
// binary or text, as a later one does (a table left empty would cost the handle).
TEST(KtDbDxfInFilerDeathTest, TheFirstReaderOfAProcessDecodesAsLaterOnesDo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BinaryGroups binary;
    binary.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    binary.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC");
    binary.text(5, "2A").text(8, "WALLS").raw<std::int16_t>(62, 3);
    binary.raw(10, 1.0).raw(20, 2.0).raw(30, 3.0).text(0, "EOF");
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n"
                             "FFFF\n0\nENDSEC\n5\n2A\n8\nWALLS\n62\n3\n10\n1\n20\n2\n30\n3\n"
                             "0\nEOF\n";
    // What every read of the record gives; a code naming the first that differs, 0 for none.
    const auto firstReads = [&]() -> int {
        int code = 1;
        for (const std::string &bytes : {binary.bytes, text}) {
            const BinaryRead read = readBinaryRecord(bytes, true);
            if (read.handle != 0x2Au)
                return code;
            if (read.layer != L"WALLS" || read.color != 3)
                return code + 1;
            if (read.groups.empty() || read.groups[0] != L"10:1.000000,2.000000,3.000000")
                return code + 2;
            code += 10;
        }
        return 0;
    };
    EXPECT_EXIT(std::_Exit(firstReads()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(firstReads(), 0);
}

// A binary record read ahead gives every value, property, status and position that reading it
// group by group gives: whole, with values the look-ahead leaves to the stream, and cut short
// or damaged at every byte.
TEST(KtDbDxfInFiler, BinaryRecordReadAheadAsGroupByGroup)
{
    // As the first record of a load, and as one after another whose slots the queue keeps.
    for (const bool warm : {false, true}) {
        SCOPED_TRACE(warm ? "after a record" : "first");
        BinaryGroups header;
        header.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
        header.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC");
        if (warm) {
            for (int i = 0; i < 100; ++i)
                header.raw(40, 1.0 * i);
            header.text(0, "LINE");
        }
        BinaryGroups record = header;
        record.text(5, "2A")
                .text(330, "1F")
                .text(330, "0")
                .text(100, "AcDbEntity")
                .text(8, "WALLS");
        record.text(6, "DASHED").text(410, std::string(20, 'P'));
        record.raw<std::int16_t>(62, 3).raw<std::uint8_t>(290, 1).raw<std::int32_t>(90, -70000);
        record.raw(40, 2.5).raw(50, 90.0).raw(10, 1.0).raw(20, 2.0).raw(30, 3.0);
        record.raw(11, 4.0).raw(21, 5.0).raw(40, 6.0); // a point of two values
        record.raw(12, 7.0).raw(22, 8.0).raw(32, 9.0).raw(42, 0.5);
        record.text(1, std::string(15, 'a'))
                .text(1, std::string(16, 'b'))
                .text(3, std::string(40, 'c'));
        record.text(1, "").text(1, "caf\xC3\xA9");
        record.text(1001, "APP").raw(1010, 1.5).raw(1020, 2.5).raw(1030, 3.5).raw(1010, 4.5);
        record.raw<std::int16_t>(1070, 7).text(0, "LINE").text(5, "2B").text(0, "EOF");

        const BinaryRead whole = readBinaryRecord(record.bytes, true, warm);
        EXPECT_EQ(whole.status, Tavo::eFilerError); // the end of the data after the last group
        EXPECT_EQ(whole.handle, 0x2Au);
        EXPECT_EQ(whole.layer, L"WALLS");
        EXPECT_EQ(whole.layout, std::wstring(20, L'P'));
        ASSERT_EQ(whole.groups.size(), 24u);
        EXPECT_EQ(whole.groups[0], L"330:31");
        EXPECT_EQ(whole.groups[1], L"330:null");
        EXPECT_EQ(whole.groups[7], L"10:1.000000,2.000000,3.000000");
        EXPECT_EQ(whole.groups[8], L"11:4.000000,5.000000,0.000000");
        EXPECT_EQ(whole.groups[6], L"50:1.570796");
        EXPECT_EQ(whole.groups[13], L"1:" + std::wstring(16, L'b'));
        EXPECT_EQ(whole.groups[16], L"1:caf\u00C3\u00A9"); // the drawing's code page
        EXPECT_EQ(whole.groups[18], L"1010:1.500000,2.500000,3.500000");
        EXPECT_EQ(whole.groups[19], L"1010:4.500000,0.000000,0.000000");
        EXPECT_TRUE(whole == readBinaryRecord(record.bytes, false, warm));

        struct Damage
        {
            const char *name;
            int code;
            std::string value;
        };

        const Damage damages[] = {
                {"a flag of 2", 290, std::string(1, '\2')},
                {"a handle that is no number", 5, std::string("2G\0", 3)},
                {"an ordinary point without its y", 10,
                 std::string(8, '\0') + std::string("\x28\0", 2)},
                {"a code refused", 103, std::string("x\0", 2)},
                {"a plot style type of 5", 380, std::string("\5\0", 2)},
                {"the end of the groups", -1, ""},
        };
        for (const Damage &d : damages) {
            SCOPED_TRACE(d.name);
            BinaryGroups bad = header;
            bad.text(8, "A").code(d.code).bytes += d.value;
            bad.text(1, "after").text(0, "EOF");
            const BinaryRead ahead = readBinaryRecord(bad.bytes, true, warm);
            EXPECT_NE(ahead.status, Tavo::eOk);
            EXPECT_TRUE(ahead == readBinaryRecord(bad.bytes, false, warm));
        }

        const std::size_t from = header.bytes.size();
        for (std::size_t cut = from; cut < record.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            const std::string shorter = record.bytes.substr(0, cut);
            EXPECT_TRUE(readBinaryRecord(shorter, true, warm)
                        == readBinaryRecord(shorter, false, warm));
        }
    }
}

// A plot style type and id of a binary record read ahead are ambiguous while only groups the
// entity properties take stand between them, and not once a group kept does, as read group by
// group.
TEST(KtDbDxfInFiler, BinaryPlotStyleGroupsAmbiguousUntilAGroupIsKept)
{
    BinaryGroups header;
    header.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    header.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC");
    // A record before, so that the queue has slots for the one looked at.
    for (int i = 0; i < 20; ++i)
        header.raw(40, 1.0);
    header.text(0, "LINE");
    const auto type = [](BinaryGroups &g) { g.raw<std::int16_t>(380, 1); };
    const auto id = [](BinaryGroups &g) { g.text(390, "2B"); };
    const auto taken = [](BinaryGroups &g) { g.text(8, "A").raw<std::int16_t>(62, 3); };
    const auto kept = [](BinaryGroups &g) { g.raw(40, 2.0); };

    struct Case
    {
        const char *name;
        std::vector<void (*)(BinaryGroups &)> groups;
        bool ambiguous;
    };

    const Case cases[] = {
            {"type then id", {type, id}, true},
            {"id then type", {id, type}, true},
            {"type, properties, id", {type, taken, id}, true},
            {"type, a group kept, id", {type, kept, id}, false},
            {"id, a group kept, properties, type", {id, kept, taken, type}, false},
            {"a group kept, type, properties, id", {kept, type, taken, id}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryGroups record = header;
        for (const auto add : c.groups)
            add(record);
        record.text(0, "LINE").text(0, "EOF");
        const BinaryRead ahead = readBinaryRecord(record.bytes, true, true);
        EXPECT_EQ(ahead.status == Tavo::eAmbiguousInput, c.ambiguous);
        EXPECT_TRUE(ahead == readBinaryRecord(record.bytes, false, true));
    }
}

// Binary records read ahead one after another: each keeps its names whole at every length,
// an owner named again is the same live stub, an owner whose stub was given back between two
// records is made anew, and a record whose texts fill more than one block of the queue's text
// room serves every text whole.
TEST(KtDbDxfInFiler, BinaryRecordsInTurnKeepNamesOwnersAndTexts)
{
    const int kNames = 20;
    const auto nameOf = [](int n, char first) {
        std::string name;
        for (int i = 0; i < n; ++i)
            name += static_cast<char>(first + (n + i) % 26);
        return name;
    };
    const auto textOf = [](int i) {
        return std::string(1 + i % 40, static_cast<char>('a' + i % 26));
    };
    BinaryGroups file;
    file.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    file.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC").text(0, "LINE");
    for (int n = 1; n <= kNames; ++n) {
        char handle[8];
        std::snprintf(handle, sizeof handle, "%X", 0x100 + n);
        file.text(5, handle).text(330, "1F").text(100, "AcDbEntity");
        file.text(8, nameOf(n, 'A')).text(6, nameOf(n, 'a')).text(0, "LINE");
    }
    file.text(330, "1F").text(8, "0").text(0, "LINE");
    for (int i = 0; i < 1500; ++i)
        file.text(1, textOf(i));
    file.text(0, "EOF");

    DxfPastFirstSection in;
    ASSERT_TRUE(in.open(file.bytes)); // at the first LINE
    KtDbDatabase &db = in.db;
    KtDbDxfInFiler &filer = *in.filer;
    resbuf &rb = in.rb;
    // The groups served of the next record, up to and with its group 0.
    const auto nextRecord = [&]() {
        std::vector<resbuf> served;
        (void)filer.rewindFiler();
        EXPECT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            served.push_back(rb);
            if (rb.restype == 0)
                break;
        }
        return served;
    };
    const auto ownerOf = [](const resbuf &g) {
        KtDbObjectId id;
        EXPECT_EQ(g.restype, 330);
        EXPECT_EQ(ktdbGetObjectId(id, g.resval.rlname), Tavo::eOk);
        return id;
    };

    KtDbObjectId owner;
    for (int n = 1; n <= kNames; ++n) {
        SCOPED_TRACE(n);
        const std::vector<resbuf> served = nextRecord();
        ASSERT_EQ(served.size(), 3u);
        EXPECT_EQ(filer.handle().value(), static_cast<std::uint64_t>(0x100 + n));
        ASSERT_TRUE(filer.layerName() && filer.linetypeName());
        const std::string layer = nameOf(n, 'A');
        const std::string linetype = nameOf(n, 'a');
        EXPECT_EQ(filer.layerName(), std::wstring(layer.begin(), layer.end()));
        EXPECT_EQ(filer.linetypeName(), std::wstring(linetype.begin(), linetype.end()));
        const KtDbObjectId id = ownerOf(served[0]);
        EXPECT_EQ(id.handle().value(), 0x1Fu);
        if (n > 1)
            EXPECT_EQ(id, owner);
        owner = id;
    }

    auto *stub = static_cast<KtDbStub *>(owner);
    KtDbImpDatabase::of(&db)->handleTable()->freeStub(stub);
    ASSERT_TRUE(stub->isFree());
    const std::vector<resbuf> again = nextRecord();
    ASSERT_EQ(again.size(), 2u);
    const KtDbObjectId made = ownerOf(again[0]);
    EXPECT_EQ(made.handle().value(), 0x1Fu);
    EXPECT_FALSE(static_cast<KtDbStub *>(made)->isFree());
    KtDbObjectId found;
    EXPECT_EQ(db.getKtDbObjectId(found, false, KtDbHandle(0x1F)), Tavo::eOk);
    EXPECT_EQ(found, made);

    const std::vector<resbuf> texts = nextRecord();
    ASSERT_EQ(texts.size(), 1501u);
    for (int i = 0; i < 1500; ++i) {
        const std::string t = textOf(i);
        ASSERT_EQ(texts[i].restype, 1);
        ASSERT_EQ(texts[i].resval.rstring, std::wstring(t.begin(), t.end())) << i;
    }
    EXPECT_STREQ(texts[1500].resval.rstring, L"EOF");
}

// The handles of records read ahead one after another, in both forms: a handle that differs
// from the one before only in its last digit is read as any other, and a last digit that is none
// or a zero handle breaks it alike.
TEST(KtDbDxfInFiler, HandlesOfRecordsInTurn)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> handles; // only the last may be broken
    };

    const Case cases[] = {
            {"counting up",
             {"1A0", "1A1", "1AF", "1Af", "1B0", "10", "11", "1", "2", "FFFFFFF0", "FFFFFFF1",
              "123456789", "12345678A", "7", "0007", "0008"}},
            {"a last digit that is no digit", {"1A0", "1A1", "1AG"}},
            {"the zero handle after its neighbour", {"01", "00"}},
            {"a first digit that is none", {"G1", "G2"}},
    };
    // The value of a handle's text, zero for a broken one.
    const auto valueOf = [](const std::string &h) -> std::uint64_t {
        if (h.empty() || h.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            return 0;
        return std::stoull(h, nullptr, 16);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BinaryGroups binary;
        binary.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
        binary.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC").text(0, "LINE");
        std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n"
                           "FFFF\n0\nENDSEC\n0\nLINE\n";
        for (const std::string &h : c.handles) {
            binary.text(5, h).text(0, "LINE");
            text += "5\n" + h + "\n0\nLINE\n";
        }
        binary.text(0, "EOF");
        text += "0\nEOF\n";
        for (const std::string *bytes : {&binary.bytes, &text}) {
            SCOPED_TRACE(bytes == &text ? "text" : "binary");
            DxfPastFirstSection in;
            ASSERT_TRUE(in.open(*bytes)); // at the first LINE
            for (const std::string &h : c.handles) {
                SCOPED_TRACE(h);
                (void)in.filer->rewindFiler();
                const Tavo::ErrorStatus es = in.filer->parseGroupsInAdvance();
                const std::uint64_t value = valueOf(h);
                if (value == 0) {
                    EXPECT_EQ(es, Tavo::eBrokenHandle);
                    break;
                }
                ASSERT_EQ(es, Tavo::eOk);
                EXPECT_EQ(in.filer->handle().value(), value);
                ASSERT_EQ(in.filer->readResBuf(&in.rb), Tavo::eOk);
                EXPECT_EQ(in.rb.restype, 0);
            }
        }
    }
}

// A text record read ahead gives every value, property, status, position and line count that
// reading it group by group gives: in every form of line end, with blanks around numbers and
// values the look-ahead leaves to the stream, and cut short or damaged at every byte.
TEST(KtDbDxfInFiler, TextRecordReadAheadAsGroupByGroup)
{
    const std::string header =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n0\nENDSEC\n";
    const std::string body = "5\n2a\n330\n1F\n330\n0\n100\nAcDbEntity\n  8\nWALLS\n6\nDASHED\n"
                             "410\n"
                             + std::string(20, 'P')
                             + "\n 62\n     3\n290\n1\n"
                               "90\n-70000\n40\n2.5  \n40\n 0.25\n50\n90\n999\na comment\n"
                               "10\n1.0\n20\n-2\n30\n3e1\n11\n4.0\n21\n5.0\n40\n6.0\n"
                               "12\n7.0\n22\n8.0\n32\n.5\n13\n1.0\n23\n2.0\n"
                               "1\n"
                             + std::string(15, 'a') + "\n1\n" + std::string(16, 'b') + "\n3\n"
                             + std::string(40, 'c')
                             + "\n1\n\n1\ncaf\xC3\xA9\n"
                               "1\nA^JB\n1\n\\U+0041x\n7\nlast  \n1001\nAPP\n1010\n1.5\n"
                               "1020\n2.5\n1030\n3.5\n1010\n4.5\n1070\n7\n0\nLINE\n5\n2B\n0\nEOF\n";
    // Each line end as a file may have it.
    for (const char *end : {"\n", "\r\n", "\n\r", "\r"}) {
        SCOPED_TRACE(std::string(end) == "\n"     ? "LF"
                     : std::string(end) == "\r\n" ? "CR LF"
                     : std::string(end) == "\r"   ? "CR"
                                                  : "LF CR");
        std::string record = header;
        for (char c : body) {
            if (c == '\n')
                record += end;
            else
                record += c;
        }
        const BinaryRead whole = readBinaryRecord(record, true);
        EXPECT_EQ(whole.status, Tavo::eFilerError); // the end of the data after the last group
        EXPECT_EQ(whole.handle, 0x2Au);
        EXPECT_EQ(whole.layer, L"WALLS");
        EXPECT_EQ(whole.linetype, L"DASHED");
        EXPECT_EQ(whole.layout, std::wstring(20, L'P'));
        EXPECT_EQ(whole.color, 3);
        ASSERT_GE(whole.groups.size(), 20u);
        EXPECT_EQ(whole.groups[0], L"330:31");
        EXPECT_EQ(whole.groups[1], L"330:null");
        EXPECT_EQ(whole.groups[4], L"90:-70000");
        EXPECT_EQ(whole.groups[6], L"40:0.250000");
        EXPECT_EQ(whole.groups[8], L"10:1.000000,-2.000000,30.000000");
        EXPECT_EQ(whole.groups[9], L"11:4.000000,5.000000,0.000000");
        EXPECT_EQ(whole.groups[11], L"12:7.000000,8.000000,0.500000");
        EXPECT_EQ(whole.groups[12], L"13:1.000000,2.000000,0.000000");
        EXPECT_EQ(whole.groups[15], L"3:" + std::wstring(40, L'c'));
        EXPECT_EQ(whole.groups[16], L"1:");
        EXPECT_EQ(whole.groups[19], L"1:Ax");
        EXPECT_TRUE(whole == readBinaryRecord(record, false));

        const std::size_t from = header.size();
        for (std::size_t cut = from; cut < record.size(); ++cut) {
            SCOPED_TRACE(cut);
            const std::string shorter = record.substr(0, cut);
            EXPECT_TRUE(readBinaryRecord(shorter, true) == readBinaryRecord(shorter, false));
        }
    }

    struct Damage
    {
        const char *name;
        std::string groups;
    };

    const Damage damages[] = {
            {"a flag of 2", "290\n2\n"},
            {"a handle that is no number", "5\n2G\n"},
            {"a handle with a zero byte", std::string("5\n2A\0B\n330\n1F\0\n", 16)},
            {"names with a zero byte",
             std::string("8\nWA\0LLS\n6\n", 12) + std::string(15, 'D') + std::string(1, '\0')
                     + "\n410\n" + std::string(20, 'P') + std::string(1, '\0') + "X\n"},
            {"an ordinary point without its y", "10\n1.0\n40\n2.0\n"},
            {"a code refused", "103\nx\n"},
            {"a code too large", "70000\nx\n"},
            {"a code that is no number", "1x\nx\n"},
            {"an integer that is no number", "62\n3x\n"},
            {"an integer of nineteen digits", "90\n1234567890123456789\n"},
            {"a real that is no number", "40\nx1\n"},
            {"a real followed by more", "40\n1.5 x\n"},
            {"a text line too long", "1\n" + std::string(2100, 't') + "\n"},
            {"a number line too long", "40\n" + std::string(2100, '1') + "\n"},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        const std::string bad = header + "8\nA\n" + d.groups + "1\nafter\n0\nEOF\n";
        const BinaryRead ahead = readBinaryRecord(bad, true);
        EXPECT_TRUE(ahead == readBinaryRecord(bad, false));
    }
}

// Records naming the layer of the record before, in a text and a binary file, asked only by the
// names the filer keeps: each still finds what its name stands for when the name, the entry
// found last or the record changed in between.
TEST(KtDbDxfInFiler, SymbolIdsOfTheNameOfTheRecordBefore)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    const char *const layers[] = {"ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHJ", "ABCDEFGHI",
                                  "ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHI", "ABCDEFGHI"};
    BinaryGroups binary;
    binary.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    binary.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC");
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n"
                       "0\nENDSEC\n";
    for (const char *layer : layers) {
        binary.text(8, layer).text(0, "LINE");
        text += std::string("8\n") + layer + "\n0\nLINE\n";
    }
    binary.text(0, "EOF");
    text += "0\nEOF\n";
    for (const std::string *bytes : {&text, &binary.bytes}) {
        SCOPED_TRACE(bytes == &text ? "text" : "binary");
        KtDbDatabase drawing(false, true);
        KtDbDxfInputStreamImp stream;
        stream.openBytes(bytes->data(), bytes->size());
        ASSERT_EQ(stream.setUp(), Tavo::eOk);
        ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
        KtDbDxfInFiler filer(&stream, nullptr, &drawing);
        resbuf rb{};
        while (filer.readResBuf(&rb) == Tavo::eOk
               && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
        }
        auto add = [&drawing] { return addRecordTo(drawing); };
        const KtDbObjectId first = add(), other = add(), renewed = add();
        filer.rememberSymbolId(&drawing, true, L"ABCDEFGHI", first);
        filer.rememberSymbolId(&drawing, true, L"A", other);
        auto erase = [](KtDbObjectId id, bool erased) {
            KtDbObject *opened = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite, true), Tavo::eOk);
            ASSERT_EQ(opened->erase(erased), Tavo::eOk);
            (void)opened->close();
        };
        // Before records 4 to 7: another name found, the record erased, the name remembered
        // anew, and as another record.
        const KtDbObjectId found[] = {first, first, {}, first, first, {}, renewed, other};
        for (std::size_t i = 0; i < std::size(layers); ++i) {
            SCOPED_TRACE(i);
            if (i == 4)
                EXPECT_EQ(filer.knownSymbolId(&drawing, true, L"A"), other);
            if (i == 5)
                erase(first, true);
            if (i == 6)
                filer.rememberSymbolId(&drawing, true, L"ABCDEFGHI", renewed);
            if (i == 7)
                filer.rememberSymbolId(&drawing, true, L"ABCDEFGHI", other);
            (void)filer.rewindFiler();
            ASSERT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
            const std::string layer = layers[i];
            ASSERT_EQ(std::wstring(filer.layerName()), std::wstring(layer.begin(), layer.end()));
            EXPECT_EQ(filer.knownSymbolId(&drawing, true, filer.layerName()), found[i]);
            EXPECT_EQ(filer.knownSymbolId(&drawing, true, filer.layerName()), found[i]);
            (void)filer.readResBuf(&rb); // the next record's group 0
        }
        erase(first, false);
    }
}

// The record types and subclass markers of records read ahead one after another, in a binary
// and a text file: of every length, more of them than the filer keeps and some with bytes no
// ASCII text has, each comes back whole, a class answers its own marker and no other, and a
// short marker met again is the filer's kept text, one address for the whole load, while the
// others are widened into the queue as any text.
TEST(KtDbDxfInFiler, RecordTypesAndMarkersOfEveryKindComeBackWhole)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // Classes of names of 7 to 20 characters, kept and not.
    const KtRxClass *const classes[] = {KtDbLine::desc(),           KtDbCircle::desc(),
                                        KtDbPolyline::desc(),       KtDbDictionary::desc(),
                                        KtDbBlockReference::desc(), KtDbLayerTableRecord::desc()};
    const int kClasses = static_cast<int>(std::size(classes));
    const int kRecords = 120;
    const auto narrow = [](const wchar_t *w) {
        std::string s;
        for (; *w; ++w)
            s += static_cast<char>(*w);
        return s;
    };
    // Every third record names a class; the others give a marker of no class.
    const auto classOf = [&](int r) { return r % 3 == 0 ? classes[r / 3 % kClasses] : nullptr; };
    const auto markerOf = [&](int r) {
        if (const KtRxClass *cls = classOf(r))
            return narrow(cls->name());
        std::string m = "AcDb" + std::to_string(r % 60);
        m.resize(1 + r % 22, static_cast<char>('a' + r % 26));
        if (r % 17 == 5)
            m += "\xC3\xA9"; // a byte of 0x80 or more: left to the stream
        return m;
    };
    const auto typeOf = [](int r) { return r % 9 == 0 ? std::string(18, 'T') : "LINE"; };
    const auto wide = [](const std::string &s) {
        std::wstring w;
        for (unsigned char c : s)
            w += static_cast<wchar_t>(c);
        return w;
    };
    BinaryGroups binary;
    binary.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    binary.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC").text(0, "LINE");
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n"
                       "0\nENDSEC\n0\nLINE\n";
    for (int r = 0; r < kRecords; ++r) {
        binary.text(100, "AcDbEntity").text(100, markerOf(r)).text(0, typeOf(r));
        text += "100\nAcDbEntity\n100\n" + markerOf(r) + "\n0\n" + typeOf(r) + "\n";
    }
    binary.text(0, "EOF");
    text += "0\nEOF\n";
    const KtRxClass *const entity = KtDbEntity::desc();
    for (const std::string *bytes : {&binary.bytes, &text}) {
        SCOPED_TRACE(bytes == &text ? "text" : "binary");
        DxfPastFirstSection in;
        ASSERT_TRUE(in.open(*bytes)); // at the first LINE
        KtDbDxfInFiler &filer = *in.filer;
        resbuf &rb = in.rb;
        // A text kept once is kept at the same address whenever it comes again.
        std::map<std::wstring, const wchar_t *> kept;
        const auto sameWhereKept = [&](const wchar_t *served) {
            if (!filer.isKeptMarker(served))
                return;
            const auto at = kept.emplace(served, served).first;
            EXPECT_EQ(at->second, served) << "kept again elsewhere: " << at->first;
        };
        for (int r = 0; r < kRecords; ++r) {
            SCOPED_TRACE(r);
            (void)filer.rewindFiler();
            ASSERT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
            // Asked as the entity's class and as others, twice.
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_FALSE(filer.atSubclassDataServed(classes[r % kClasses]));
                EXPECT_TRUE(filer.atSubclassDataServed(entity));
            }
            ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
            EXPECT_EQ(rb.restype, 100);
            EXPECT_STREQ(rb.resval.rstring, L"AcDbEntity");
            // The first record fills the queue's slots one group at a time: the runs start
            // with the second.
            if (r > 0) {
                EXPECT_TRUE(filer.isKeptMarker(rb.resval.rstring));
            }
            sameWhereKept(rb.resval.rstring);
            const KtRxClass *const own = classOf(r);
            for (int pass = 0; pass < 2; ++pass) {
                EXPECT_FALSE(filer.atSubclassDataServed(entity));
                for (const KtRxClass *cls : classes)
                    EXPECT_EQ(filer.atSubclassDataServed(cls), cls == own) << narrow(cls->name());
            }
            ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
            EXPECT_EQ(rb.restype, 100);
            EXPECT_EQ(rb.resval.rstring, wide(markerOf(r)));
            if (markerOf(r).size() > 16 || (!own && r % 17 == 5)) {
                EXPECT_FALSE(filer.isKeptMarker(rb.resval.rstring));
            }
            sameWhereKept(rb.resval.rstring);
            ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
            EXPECT_EQ(rb.restype, 0);
            EXPECT_EQ(rb.resval.rstring, wide(typeOf(r)));
            if (typeOf(r) != "LINE") {
                EXPECT_FALSE(filer.isKeptMarker(rb.resval.rstring));
            }
            sameWhereKept(rb.resval.rstring);
        }
    }
}

// The names a record gives, its records read ahead and group by group in turn: a name given
// again by the record before is the one kept, whichever way either was read, and one that
// differs in any byte, or only in length, is taken anew.
TEST(KtDbDxfInFiler, NamesOfRecordsReadAheadAndGroupByGroupInTurn)
{
    const std::string names[] = {"WALLS",
                                 "WALLS",
                                 "WALLT",
                                 "WALLS",
                                 "WALLS",
                                 "WALL",
                                 "WALLS",
                                 "WALLS",
                                 "ABCDEFGHIJKLMNOP",
                                 "ABCDEFGHIJKLMNOQ",
                                 "ABCDEFGHIJKLMNOPQ",
                                 "ABCDEFGHIJKLMNOP",
                                 "WALLS"};
    const int kRecords = static_cast<int>(std::size(names));
    BinaryGroups file;
    file.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015");
    file.text(9, "$HANDSEED").text(5, "FFFF").text(0, "ENDSEC").text(0, "LINE");
    for (const std::string &name : names)
        file.text(8, name).text(6, name).text(410, name).text(0, "LINE");
    file.text(0, "EOF");
    // Each record read ahead or group by group as the bits of way tell.
    for (unsigned way = 0; way < 16; ++way) {
        SCOPED_TRACE(way);
        DxfPastFirstSection in;
        ASSERT_TRUE(in.open(file.bytes)); // at the first LINE
        KtDbDxfInFiler &filer = *in.filer;
        resbuf &rb = in.rb;
        for (int r = 0; r < kRecords; ++r) {
            SCOPED_TRACE(r);
            (void)filer.rewindFiler();
            if (way >> (r % 4) & 1)
                ASSERT_EQ(filer.parseGroupsInAdvance(), Tavo::eOk);
            filer.setCaptureMode(true);
            while (filer.readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
            }
            ASSERT_EQ(rb.restype, 0);
            const std::wstring name(names[r].begin(), names[r].end());
            ASSERT_TRUE(filer.layerName() && filer.linetypeName() && filer.layoutName());
            EXPECT_EQ(filer.layerName(), name);
            EXPECT_EQ(filer.linetypeName(), name);
            EXPECT_EQ(filer.layoutName(), name);
        }
    }
}
