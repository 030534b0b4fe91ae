// The chain input filer: reading, class boundaries, look-ahead and a round trip through an
// entity.
#include "KtDbDxfBagInFiler.h"

#include "KtDbLine.h"
#include "PvDbDxfBagTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// -1, 0 "LINE", 5 "2A", 100 "AcDbEntity", 8 "0".
PvBagChain bagInLineChain()
{
    // The group -1 item is made with ktutNewRb because it holds an entity name, not a text, so
    // pvBagText does not fit it.
    resbuf *name = ktutNewRb(-1);
    return pvBagChainOf({name, pvBagText(0, L"LINE"), pvBagText(5, L"2A"),
                         pvBagText(100, L"AcDbEntity"), pvBagText(8, L"0")});
}

} // namespace

// Reads one item of each value kind (short, real, text) and then pins how the end shows itself,
// which callers have to tell apart from an error.
TEST(KtDbDxfBagInFiler, ReadsToTheEndThenReportsEnd)
{
    PvBagChain chain = pvBagChainOf({pvBagShort(70, 3), pvBagReal(40, 2.5), pvBagText(1, L"a")});
    KtDbDxfBagInFiler filer(chain.get(), nullptr);
    resbuf rb{};
    const short codes[] = {70, 40, 1};
    for (short code : codes) {
        ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(rb.restype, code);
    }
    EXPECT_STREQ(rb.resval.rstring, L"a");
    EXPECT_NE(rb.resval.rstring, chain->rbnext->rbnext->resval.rstring); // the filer's copy
    EXPECT_FALSE(filer.atEOF());
    // The end is only a return value: rb gets RB_NO_CODE and filerStatus stays eOk. atEOF was
    // still false after the last item and turns true with this read past it.
    EXPECT_EQ(filer.readResBuf(&rb), Tavo::eEndOfFile);
    EXPECT_EQ(rb.restype, RB_NO_CODE);
    EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
    EXPECT_TRUE(filer.atEOF());
    EXPECT_EQ(filer.writeInt16(70, 1), Tavo::eFilerError);

    // Despite the returned eNotImplementedYet, the position does go back to the head: atEOF clears
    // and the next read gives the 70 again.
    EXPECT_EQ(filer.rewindFiler(), Tavo::eNotImplementedYet);
    EXPECT_FALSE(filer.atEOF());
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 70);
}

TEST(KtDbDxfBagInFiler, HaltsAtSubclassMarkerAndPushesBack)
{
    PvBagChain chain = bagInLineChain();
    KtDbDxfBagInFiler filer(chain.get(), nullptr);
    // From here on a read that meets a group 0 or a 100 returns eEndOfFile, yet still hands the
    // item over in rb.
    filer.haltAtClassBoundries(true);
    resbuf rb{};
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, -1);
    EXPECT_EQ(filer.readResBuf(&rb), Tavo::eEndOfFile); // the group 0 of the object
    EXPECT_EQ(rb.restype, 0);
    // The halted item counts as read, so after the reset reading goes on with the 5, not with the
    // 0 again.
    filer.resetFilerStatus();
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 5);
    EXPECT_EQ(filer.readResBuf(&rb), Tavo::eEndOfFile);
    EXPECT_EQ(rb.restype, 100);
    // The item handed out is cut off from the chain, so rb cannot be used to walk to the next
    // group.
    EXPECT_EQ(rb.rbnext, nullptr);
    // Asking for the wrong class leaves the halt in place, so several names can be tried in turn.
    // The matching name ends the halt: the read of group 8 below works without resetFilerStatus.
    EXPECT_FALSE(filer.atSubclassData(L"AcDbLine"));
    EXPECT_TRUE(filer.atSubclassData(L"AcDbEntity"));
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 8);
    // Puts the item just read back, so the same 8 with its text comes out a second time.
    EXPECT_EQ(filer.pushBackItem(), Tavo::eOk);
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 8);
    EXPECT_STREQ(rb.resval.rstring, L"0");
    // The group 5 text is taken as hexadecimal: "2A" gives 0x2A, which is 42.
    EXPECT_EQ(filer.handle(), KtDbHandle(0x2A));

    // A marker that ends the chain stops the reader with the end, not as a subclass.
    PvBagChain tail = pvBagChainOf({pvBagText(0, L"LINE"), pvBagText(100, L"AcDbEntity")});
    KtDbDxfBagInFiler atEnd(tail.get(), nullptr);
    atEnd.haltAtClassBoundries(true);
    // A group 0 at the head of the chain does not halt, unlike the one that follows the -1 above.
    ASSERT_EQ(atEnd.readResBuf(nullptr), Tavo::eOk);
    EXPECT_EQ(atEnd.readResBuf(nullptr), Tavo::eEndOfFile);
    EXPECT_FALSE(atEnd.atSubclassData(L"AcDbEntity"));
    EXPECT_TRUE(atEnd.atEOF());
}

TEST(KtDbDxfBagInFiler, EntityNamesBecomeIdsOrNull)
{
    pvBagStartRuntime();
    KtDbDatabase db(false, true);
    auto *line = new KtDbLine;
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, line), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    resbuf *good = ktutNewRb(330);
    ASSERT_EQ(ktdbGetHqsName(good->resval.rlname, id), Tavo::eOk);
    resbuf *forged = ktutNewRb(340);
    // Keeps the first word of the good name and moves the second by one, so the name has the right
    // form but is not the one ktdbGetHqsName gave out. The filer must turn it into a null name and
    // not pass it on.
    forged->resval.rlname[0] = good->resval.rlname[0];
    forged->resval.rlname[1] = good->resval.rlname[1] + 1;
    PvBagChain chain = pvBagChainOf({good, forged, pvBagText(0, L"NEXT")});
    KtDbDxfBagInFiler filer(chain.get(), &db);

    resbuf found{};
    // The search looks ahead without moving the position: it finds the 340 here, and the first
    // read below still returns the 330.
    ASSERT_TRUE(filer.searchRbItem(340, found));
    EXPECT_EQ(found.resval.rlname[0], 0);
    EXPECT_FALSE(filer.searchRbItem(8, found));

    resbuf rb{};
    KtDbObjectId read;
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    ASSERT_EQ(ktdbGetObjectId(read, rb.resval.rlname), Tavo::eOk);
    EXPECT_EQ(read, id);
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.resval.rlname[0], 0);
    // True before the group 0 "NEXT" has been read, since the test looks at the coming item.
    EXPECT_TRUE(filer.atEndOfObject());
}

TEST(KtDbDxfBagInFiler, LookAheadTests)
{
    resbuf *xdataStart = ktutNewRb(-3);
    // Group 38 stands three times: 1.0 before the embedded object, 2.0 after it and 9.0 behind the
    // next group 0. This shows which one the look-ahead takes.
    PvBagChain chain = pvBagChainOf({pvBagText(0, L"LINE"), pvBagReal(38, 1.0),
                                     pvBagText(101, L"Embedded Object"), pvBagReal(39, 4.0),
                                     pvBagReal(38, 2.0), xdataStart, pvBagText(1001, L"APP"),
                                     pvBagText(0, L"NEXT"), pvBagReal(38, 9.0)});
    KtDbDxfBagInFiler filer(chain.get(), nullptr);
    EXPECT_DOUBLE_EQ(filer.elevation(), 2.0); // the object's last 38, not the next object's
    EXPECT_DOUBLE_EQ(filer.thickness(), 4.0);
    EXPECT_FALSE(filer.atEndOfObject()); // the head's group 0 starts the object
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    // A hit also consumes the 101, which is why the same question fails right after it and the
    // next two reads give the 39 and the second 38.
    EXPECT_TRUE(filer.atEmbeddedObjectStart());
    EXPECT_FALSE(filer.atEmbeddedObjectStart());
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    // The -3 is consumed in the same way, so the following read starts with the 1001.
    EXPECT_TRUE(filer.atExtendedData());
    resbuf rb{};
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(rb.restype, 1001);
    EXPECT_TRUE(filer.atEndOfObject());
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    ASSERT_EQ(filer.readResBuf(nullptr), Tavo::eOk);
    EXPECT_TRUE(filer.atEndOfObject()); // at the end: atEOF
    // No read has failed yet here. In the first test, where atEndOfObject was not asked after the
    // last item, atEOF is still false at this position.
    EXPECT_TRUE(filer.atEOF());
}

TEST(KtDbDxfBagInFiler, LineRoundTripsThroughChain)
{
    pvBagStartRuntime();
    KtDbDatabase db(false, true);
    auto *line = new KtDbLine(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    KtDbObjectId id;
    ASSERT_EQ(db.addKtDbObject(id, line), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    PvBagChain chain = pvBagEntGet(id);
    ASSERT_TRUE(chain);
    // Changes just the x of the end point, so y, z and the whole start point must come back as
    // they were: (4, 5, 6) becomes (40, 5, 6).
    for (resbuf *rb = chain.get(); rb; rb = rb->rbnext)
        if (rb->restype == 11)
            rb->resval.rpoint[0] = 40.0;

    KtDbObject *object = nullptr;
    // pvBagEntMod works on an object that is already open, so the test opens it for write and
    // closes it itself.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(pvBagEntMod(object, chain.get()), Tavo::eOk);
    auto *changed = static_cast<KtDbLine *>(object);
    EXPECT_EQ(changed->startPoint(), KtGePoint3d(1, 2, 3));
    EXPECT_EQ(changed->endPoint(), KtGePoint3d(40, 5, 6));
    ASSERT_EQ(object->close(), Tavo::eOk);
}

// A text under a code that the chain's release treats as owning it (the group 0 marker of the
// function interface) is copied as well, so reading on never frees the caller's text.
TEST(KtDbDxfBagInFiler, TextsTheReleaseOwnsAreCopiedBeforeTheyAreReleased)
{
    PvBagChain chain = pvBagChainOf({pvBagText(RB_DXF0, L"LINE"), pvBagShort(70, 1)});
    // Kept to prove two things: rb gets a different pointer, and the chain's own text is still
    // intact at the end.
    const wchar_t *text = chain->resval.rstring;
    {
        // The inner scope ends the filer's life before the last check, so the text has to outlast
        // both the second read and the filer's destructor.
        KtDbDxfBagInFiler filer(chain.get(), nullptr);
        resbuf rb{};
        ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(rb.restype, RB_DXF0);
        EXPECT_NE(rb.resval.rstring, text);
        EXPECT_STREQ(rb.resval.rstring, L"LINE");
        // Reading into the same rb replaces the "LINE" item, the moment at which its text is
        // released.
        ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(rb.resval.rint, 1);
    }
    EXPECT_STREQ(chain->resval.rstring, L"LINE");
}
