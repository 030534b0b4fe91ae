// Hatches through files of older versions: the gradient record, the block reference that stands
// for a hatch before R14, its extended-data filer and the drawing left as it was by a save.

#include "KtCmColor.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSolid.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvHatchDrawingDoubles.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "HatchXDataFiler.h"

namespace {

// The cast is unchecked, so a caller that has only a KtDbObject goes through KtDbHatch::cast
// first.
KtDbHatchImp *rtImp(KtDbHatch *hatch)
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
}

// A square loop of side 4 as four lines.
void rtSquare(KtDbHatch *hatch)
{
    KtArray<void *> edges;
    KtArray<int> types;
    const KtGePoint2d p[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
        // The modulo wraps the last index: for i = 3 the line runs from (0,4) back to (0,0) and
        // closes the square.
        edges.append(new KtGeLineSeg2d(p[i], p[(i + 1) % 4]));
        types.append(KtDbHatch::kLine);
    }
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, edges, types), Tavo::eOk);
}

// Gives the first count nodes as code=value pairs. Only 1070 and the text codes 1000 to 1002 print
// a value; any other code leaves it blank, so a 1071 holding 7 appears as "1071=;". The chain is
// only read and stays with the caller.
std::string rtItems(const resbuf *chain, int count)
{
    std::string text;
    // The walk ends at the end of the chain or after count nodes, so a count larger than the chain
    // is harmless.
    for (const resbuf *rb = chain; rb && count-- > 0; rb = rb->rbnext) {
        text += std::to_string(rb->restype) + "=";
        if (rb->restype == 1070)
            text += std::to_string(rb->resval.rint);
        else if (rb->restype == 1000 || rb->restype == 1001 || rb->restype == 1002)
            text += saveLoadNarrow(rb->resval.rstring);
        text += ";";
    }
    return text;
}

class KtDbHatchRoundTripTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbHatchRoundTripTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    // The database owns the hatch after the append, and it is closed on return, so callers keep
    // the id and reopen it. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    KtDbObjectId addHatch(KtDbHatch *hatch)
    {
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, hatch), Tavo::eOk);
        (void)hatch->close();
        (void)model->close();
        return id;
    }

    // Saves as DWG of version and loads the file into read.
    void saveAndRead(KtDbDatabase &read, KtDb::KtDbDwgVersion version)
    {
        // The version number in the name keeps files saved for different versions apart. The file
        // is removed once it has been read.
        const std::wstring path = tempPath("hatchrt" + std::to_string(version), ".dwg");
        ASSERT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
        ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
        std::remove(std::string(path.begin(), path.end()).c_str());
    }
};

TEST_F(KtDbHatchRoundTripTest, ASolidHatchOfAnR13FileIsABlockReferenceAndComesBackWithItsHandle)
{
    auto *hatch = new KtDbHatch;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(rtSquare(hatch));
    KtArray<KtGePoint2d> tri;
    tri.append(KtGePoint2d(1, 1));
    tri.append(KtGePoint2d(2, 1));
    tri.append(KtGePoint2d(1, 2));
    KtArray<double> bulges;
    bulges.append(0.0);
    bulges.append(0.5);
    bulges.append(0.0);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, tri, bulges), Tavo::eOk);
    const KtDbObjectId id = addHatch(hatch);

    // The replacing reference, seen through the decomposition alone.
    {
        // The block closes the hatch again before the save that follows, which has to open it
        // itself.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        auto *imp = rtImp(KtDbHatch::cast(object));
        // The list belongs to the caller and is released at the end of the block. The hatch itself
        // is not changed into a reference by this call.
        resbuf *xdata = imp->buildBlockRefXData(false);
        // For a solid fill the brace comes before the marker R14_HATCH_DATA. A pattern hatch has
        // its marker, HATCH, ahead of the brace, as a later test shows.
        EXPECT_EQ(rtItems(xdata, 3), "1001=ACAD;1002={;1000=R14_HATCH_DATA;");
        // This hatch is never added to a database, so the test has to delete it.
        auto *rebuilt = new KtDbHatch;
        KtDbBlockReference reference;
        EXPECT_TRUE(rtImp(rebuilt)->prepareFromBlockRef(xdata, &reference));
        EXPECT_TRUE(rebuilt->isSolidFill());
        ASSERT_EQ(rebuilt->numLoops(), 2);
        KtArray<KtGePoint2d> vertices;
        KtArray<double> readBulges;
        int type = 0;
        // Loop 1 is the triangle, which has to come back as a polyline with the bulge on its
        // second side, while loop 0 went through as edges.
        ASSERT_EQ(rebuilt->getLoopAt(1, type, vertices, readBulges), Tavo::eOk);
        ASSERT_EQ(vertices.length(), 3);
        EXPECT_EQ(readBulges[1], 0.5);
        delete rebuilt;
        (void)ktutRelRb(xdata);
        (void)object->close();
    }

    KtDbDatabase read(false, true);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(read, KtDb::kDwgAC1013));
    // The drawing is as before the save.
    {
        // The save writes a block reference in place of the hatch, but the hatch in memory must
        // keep its two loops and must not be left with the ACAD data made for the file.
        KtDbHatch *live = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, live, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(live->numLoops(), 2);
        resbuf *acad = live->xData(L"ACAD");
        EXPECT_EQ(acad, nullptr);
        (void)ktutRelRb(acad);
        (void)live->close();
    }
    KtDbObjectId readId;
    // The hatch is looked up in the loaded drawing by the handle it had before the save, so one
    // rebuilt under a new handle would not be found.
    ASSERT_EQ(read.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
    KtDbHatch *back = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(readId, back, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(back->isSolidFill());
    ASSERT_EQ(back->numLoops(), 2);
    KtArray<void *> edges;
    KtArray<int> types;
    int loopType = 0;
    ASSERT_EQ(back->getLoopAt(0, loopType, edges, types), Tavo::eOk);
    EXPECT_EQ(edges.length(), 4);
    // Only the outermost bit is compared; the reader may set other bits of the loop type.
    EXPECT_EQ(loopType & KtDbHatch::kOutermost, KtDbHatch::kOutermost);
    (void)back->close();
}

// The class names of the entities of every anonymous block of db, by block name.
std::map<std::string, std::map<std::string, int>> rtAnonymousBlocks(KtDbDatabase &db)
{
    std::map<std::string, std::map<std::string, int>> found;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    KtDbBlockTableIterator *blocks = nullptr;
    if (table->newIterator(blocks) == Tavo::eOk) {
        for (; !blocks->done(); blocks->step()) {
            KtDbBlockTableRecord *block = nullptr;
            // A record that cannot be opened is passed over, and the loop header still steps the
            // iterator, so the walk goes on with the next block.
            if (blocks->getRecord(block, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtString name;
            (void)block->getName(name);
            const std::string narrow = saveLoadNarrow(name.kwszPtr());
            KtDbBlockTableRecordIterator *it = nullptr;
            // The names in question begin with *U or *X, so the second character decides. The
            // length is tested first to keep that index in range, and the iterator is created
            // last, only for a block that matches.
            if (narrow.size() > 1 && (narrow[1] == 'U' || narrow[1] == 'X')
                && block->newIterator(it) == Tavo::eOk) {
                // Naming the key creates its entry, so a block without entities is still reported,
                // with an empty map.
                found[narrow];
                for (; !it->done(); it->step()) {
                    KtDbEntity *entity = nullptr;
                    if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                        continue;
                    ++found[narrow][saveLoadNarrow(entity->isA()->name())];
                    (void)entity->close();
                }
                // The iterators come from newIterator and belong to the caller; this one exists
                // only inside the branch that created it.
                delete it;
            }
            (void)block->close();
        }
        delete blocks;
    }
    (void)table->close();
    return found;
}

// A pattern hatch and a solid fill explode into their strokes and facets, and those pieces
// are what the anonymous blocks standing for them in an R13 file hold; the drawing saved is
// left as it was.
TEST_F(KtDbHatchRoundTripTest, ExplodedPiecesFillTheBlocksOfAnR13File)
{
    PvHatchHostScope scope;
    PvHatchWorldDraw evaluator;
    evaluator.setDatabase(db.get());
    // The evaluator is lent by address, so it has to stay alive through the explosions and the
    // save below, which draw the hatches with it.
    scope.host.hatchInternal.evaluator = &evaluator;

    auto *pattern = new KtDbHatch;
    ASSERT_EQ(pattern->setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_EQ(pattern->setPatternScale(0.5), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(rtSquare(pattern));
    ASSERT_EQ(pattern->setAssociative(false), Tavo::eOk);
    const KtDbObjectId patternId = addHatch(pattern);
    auto *solid = new KtDbHatch;
    ASSERT_EQ(solid->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(rtSquare(solid));
    ASSERT_EQ(solid->setAssociative(false), Tavo::eOk);
    const KtDbObjectId solidId = addHatch(solid);

    // Index 0 stands for the pattern hatch and 1 for the solid, here and in held below, so the two
    // arrays can be compared entry by entry.
    std::map<std::string, int> exploded[2];
    const KtDbObjectId ids[2] = {patternId, solidId};
    for (int i = 0; i < 2; ++i) {
        KtDbHatch *open = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(ids[i], open, KtDb::kForRead), Tavo::eOk);
        KtArray<KtRxObject *> pieces;
        // The pieces are new objects outside the database, so each is counted by class and then
        // deleted. The hatch is open for read only and is not altered.
        EXPECT_EQ(open->explode(pieces), Tavo::eOk);
        for (KtRxObject *piece : pieces) {
            ++exploded[i][saveLoadNarrow(piece->isA()->name())];
            delete piece;
        }
        (void)open->close();
    }
    // Lines of spacing 0.5 across a square of side 4; two facets of the square.
    ASSERT_EQ(exploded[0].size(), 1u);
    // A side of 4 at spacing 0.5 has 8 gaps and so 7 lines strictly inside. Lines that fall on the
    // border may add to this, hence a lower bound.
    EXPECT_GE(exploded[0].begin()->second, 7);
    EXPECT_EQ(exploded[1],
              (std::map<std::string, int>{{saveLoadNarrow(KtDbSolid::desc()->name()), 2}}));
    // The drawing must start without anonymous blocks, or the comparison after the save could not
    // show whether one was added.
    const auto before = rtAnonymousBlocks(*db);
    EXPECT_TRUE(before.empty());

    KtDbDatabase read(false, true);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(read, KtDb::kDwgAC1013));
    const auto blocks = rtAnonymousBlocks(read);
    std::map<std::string, int> held[2];
    // The *X block goes with the pattern hatch and the *U block with the solid. The map is
    // assigned, not added to, which suits one block of each kind.
    for (const auto &block : blocks)
        held[block.first[1] == 'X' ? 0 : 1] = block.second;
    // The file must hold the same classes in the same numbers as the explosion gave.
    EXPECT_EQ(held[0], exploded[0]);
    EXPECT_EQ(held[1], exploded[1]);

    // The drawing is as before the save: both hatches in their places, no block added.
    EXPECT_EQ(rtAnonymousBlocks(*db), before);
    for (const KtDbObjectId &id : ids) {
        KtDbHatch *live = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, live, KtDb::kForRead), Tavo::eOk);
        EXPECT_FALSE(live->isErased());
        EXPECT_EQ(live->numLoops(), 1);
        (void)live->close();
    }
}

TEST_F(KtDbHatchRoundTripTest, GradientRecordsSplitAtTheirLengthAndReadBackEqual)
{
    // The two names differ in length, 6 letters against 13, and that alone decides whether the
    // gradient text fits in one piece. The hatch of the first pass stays in the drawing during the
    // second, so each is found by its own handle.
    for (const wchar_t *name : {L"LINEAR", L"HEMISPHERICAL"}) {
        SCOPED_TRACE(saveLoadNarrow(name));
        auto *hatch = new KtDbHatch;
        ASSERT_EQ(hatch->setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
        ASSERT_EQ(hatch->setGradient(KtDbHatch::kPreDefinedGradient, name), Tavo::eOk);
        KtCmColor colors[2];
        colors[0].setRGB(255, 0, 0);
        colors[1].setRGB(0, 0, 255);
        float values[2] = {0.0f, 1.0f};
        ASSERT_EQ(hatch->setGradientColors(2, colors, values), Tavo::eOk);
        ASSERT_EQ(hatch->setGradientShift(0.25f), Tavo::eOk);
        ASSERT_NO_FATAL_FAILURE(rtSquare(hatch));
        const KtDbObjectId id = addHatch(hatch);

        std::vector<std::string> chunks;
        {
            KtDbHatch *open = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForRead), Tavo::eOk);
            buildGradientRoundTripChunks(*rtImp(open), chunks);
            (void)open->close();
        }
        const bool split = std::wstring(name).size() == 13;
        // The count is an ASSERT because the next line indexes the first chunk. LINEAR gives one
        // chunk of 123 characters; HEMISPHERICAL no longer fits and is split in two, the first of
        // 112.
        ASSERT_EQ(chunks.size(), split ? 2u : 1u);
        EXPECT_EQ(chunks[0].size(), split ? 112u : 123u);

        KtDbDatabase read(false, true);
        // The hatch record of this version has no place for a gradient, so the gradient has to
        // travel beside it and be joined to the hatch again on loading.
        ASSERT_NO_FATAL_FAILURE(saveAndRead(read, KtDb::kDwgAC1015));
        KtDbHatch *live = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, live, KtDb::kForRead), Tavo::eOk);
        // The dictionary must not remain on the live hatch after the save, and the loaded hatch
        // below must not keep one either.
        EXPECT_TRUE(live->extensionDictionary().isNull());
        (void)live->close();

        KtDbObjectId readId;
        ASSERT_EQ(read.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
        KtDbHatch *back = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(readId, back, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(back->isGradient());
        EXPECT_EQ(std::wstring(back->gradientName()), name);
        EXPECT_FLOAT_EQ(back->gradientShift(), 0.25f);
        unsigned int count = 0;
        KtCmColor *readColors = nullptr;
        float *readValues = nullptr;
        ASSERT_EQ(back->getGradientColors(count, readColors, readValues), Tavo::eOk);
        ASSERT_EQ(count, 2u);
        EXPECT_EQ(readColors[0].red(), 255);
        EXPECT_EQ(readColors[1].blue(), 255);
        EXPECT_TRUE(back->extensionDictionary().isNull());
        (void)back->close();
    }
}

TEST_F(KtDbHatchRoundTripTest, APatternHatchLinksItsBoundariesOnlyInTheFile)
{
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId lineId;
    // This line lies on the lower side of the square and serves as the source object of loop 0.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    ASSERT_EQ(model->appendKtDbEntity(lineId, line), Tavo::eOk);
    (void)line->close();
    (void)model->close();

    auto *hatch = new KtDbHatch;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(rtSquare(hatch));
    const KtDbObjectId id = addHatch(hatch);
    {
        KtDbHatch *open = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
        KtArray<KtDbObjectId> ids;
        ids.append(lineId);
        setHatchAssocObjIdsAt(open, 0, ids);
        // Associativity is switched on after the source ids are set. The source then has the hatch
        // as a persistent reactor, which the end of the test checks.
        ASSERT_EQ(open->setAssociative(true), Tavo::eOk);
        resbuf *xdata = rtImp(open)->buildBlockRefXData(false);
        EXPECT_EQ(rtItems(xdata, 4), "1001=ACAD;1000=HATCH;1002={;1070=19;");
        auto *rebuilt = new KtDbHatch;
        KtDbBlockReference reference;
        EXPECT_TRUE(rtImp(rebuilt)->prepareFromBlockRef(xdata, &reference));
        EXPECT_FALSE(rebuilt->isSolidFill());
        // The rebuilt hatch is compared by its number of pattern lines, taken from the live hatch
        // so that no fixed count is built into the test.
        EXPECT_EQ(rtImp(rebuilt)->hatchPattern().length(), rtImp(open)->hatchPattern().length());
        delete rebuilt;
        (void)ktutRelRb(xdata);
        (void)open->close();
    }
    KtDbDatabase read(false, true);
    ASSERT_NO_FATAL_FAILURE(saveAndRead(read, KtDb::kDwgAC1013));
    KtDbObject *source = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(source, lineId, KtDb::kForRead), Tavo::eOk);
    // The link from the source to its hatch is written to the file as extended data. The live line
    // must show none of it after the save, yet keep its reactor.
    resbuf *acad = source->xData(L"ACAD");
    EXPECT_EQ(acad, nullptr);
    (void)ktutRelRb(acad);
    EXPECT_TRUE(source->hasPersistentReactor(id));
    (void)source->close();
}

TEST_F(KtDbHatchRoundTripTest, BadExtendedDataLeaveABlockReference)
{
    auto *hatch = new KtDbHatch;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(rtSquare(hatch));
    // The list does not depend on the hatch it was built from, which is deleted at once. It stays
    // the intact model for the damaged copies below.
    resbuf *good = rtImp(hatch)->buildBlockRefXData(false);
    delete hatch;
    KtDbBlockReference reference;

    // Without the marker.
    resbuf *bare = ktutBuildList(1001, L"ACAD", 1000, L"OTHER", RB_NONE);
    KtDbHatch none;
    EXPECT_FALSE(rtImp(&none)->prepareFromBlockRef(bare, &reference));
    (void)ktutRelRb(bare);

    // A loop count far beyond the items left, and a negative edge count.
    for (const int bad : {1000000, -1}) {
        resbuf *chain = nullptr;
        // Each pass damages a duplicate, so the second does not see the change of the first. 5100
        // is the normal return code of the resbuf functions.
        ASSERT_EQ(ktutRbDup(good, &chain), 5100);
        resbuf *count = chain;
        int seen = 0;
        // The counter goes up only on 1071 items, because the code is tested first. The first of
        // them is the loop count, used for the huge value; the third is the edge count of the
        // first loop, used for -1.
        for (; count; count = count->rbnext)
            if (count->restype == 1071 && ++seen == (bad < 0 ? 3 : 1))
                break;
        ASSERT_NE(count, nullptr);
        count->resval.rlong = bad;
        KtDbHatch target;
        // A refusal is a return of false, not an exception, and the caller is then left with the
        // block reference.
        EXPECT_FALSE(rtImp(&target)->prepareFromBlockRef(chain, &reference));
        (void)ktutRelRb(chain);
    }
    (void)ktutRelRb(good);
}

TEST(HatchXDataFilerTest, ItemsAndCursor)
{
    resbuf *head = ktutBuildList(1001, L"ACAD", RB_NONE);
    // The filer starts at the node it is given and adds its items behind it, so the application
    // name stays first.
    HatchXDataFiler out(head);
    EXPECT_EQ(out.writeInt32(7), Tavo::eOk);
    EXPECT_EQ(out.writeBool(true), Tavo::eOk);
    EXPECT_EQ(out.writePoint2d(KtGePoint2d(1, 2)), Tavo::eOk);
    EXPECT_EQ(out.writeKtDbHandle(KtDbHandle(0x2A)), Tavo::eOk);
    // A type the filer does not support returns a status and adds nothing; the list checked next
    // has no item for the string.
    EXPECT_EQ(out.writeString(L"x"), Tavo::eNotImplementedYet);
    // The integer becomes a 1071, the flag a 1070, the point two 1040 items and the handle a 1005.
    // Only the 1070 shows its value, because rtItems leaves the other codes blank.
    EXPECT_EQ(rtItems(head, 10), "1001=ACAD;1071=;1070=1;1040=;1040=;1005=;");
    EXPECT_EQ(out.filerType(), 1);

    // A second filer on the same list reads from the node after the head, so the first value it
    // meets is the 7.
    HatchXDataFiler in(head);
    short small = 0;
    EXPECT_EQ(in.readInt16(&small), Tavo::eOk); // 1071 taken as its low bits
    EXPECT_EQ(small, 7);
    double d = 0;
    // A wrong type is reported but its item is used up. If the cursor stayed on the 1070, the
    // point read next would fail as well.
    EXPECT_EQ(in.readDouble(&d), Tavo::eInvalidDxfCode); // the 1070, moved past all the same
    KtGePoint2d p;
    EXPECT_EQ(in.readPoint2d(&p), Tavo::eOk);
    EXPECT_EQ(p, KtGePoint2d(1, 2));
    int i = 0;
    // The handle is not an integer, so this read fails and still moves on. The following one finds
    // the list at its end and gives eNullPtr instead.
    EXPECT_EQ(in.readInt32(&i), Tavo::eInvalidDxfCode);
    EXPECT_EQ(in.readInt32(&i), Tavo::eNullPtr);
    (void)ktutRelRb(head);
}

TEST(HatchDuplicateLoopsTest, ASolidFillMarksALoopTracedBackwards)
{
    KtDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    KtArray<KtGePoint2d> forward;
    forward.append(KtGePoint2d(0, 0));
    forward.append(KtGePoint2d(3, 0));
    forward.append(KtGePoint2d(3, 3));
    forward.append(KtGePoint2d(0, 3));
    KtArray<KtGePoint2d> backward;
    // The same four corners in reverse order, starting from (0,3).
    for (int i = forward.length() - 1; i >= 0; --i)
        backward.append(forward[i]);
    KtArray<KtGePoint2d> other;
    other.append(KtGePoint2d(10, 10));
    other.append(KtGePoint2d(11, 10));
    other.append(KtGePoint2d(11, 11));
    const KtArray<double> none;
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, forward, none), Tavo::eOk);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, backward, none), Tavo::eOk);
    // The same outline again, begun at another vertex.
    KtArray<KtGePoint2d> turned;
    // Starting two places on gives (3,3), (0,3), (0,0), (3,0): the same sense of travel from
    // another first vertex.
    for (int i = 0; i < forward.length(); ++i)
        turned.append(forward[(i + 2) % forward.length()]);
    // The unrelated triangle sits between the copies, so finding the last one takes more than
    // comparing neighbours.
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, other, none), Tavo::eOk);
    ASSERT_EQ(hatch.appendLoop(KtDbHatch::kDefault, turned, none), Tavo::eOk);
    // Of the three loops with one outline, the first appended, 0, stays unmarked, while 1 and 3
    // get the flag. Loop 2 has an outline of its own and is left alone.
    rtImp(&hatch)->markDuplicateLoops();
    EXPECT_EQ(hatch.loopTypeAt(3) & KtDbHatch::kDuplicate, KtDbHatch::kDuplicate);
    EXPECT_EQ(hatch.loopTypeAt(0) & KtDbHatch::kDuplicate, 0);
    EXPECT_EQ(hatch.loopTypeAt(1) & KtDbHatch::kDuplicate, KtDbHatch::kDuplicate);
    EXPECT_EQ(hatch.loopTypeAt(2) & KtDbHatch::kDuplicate, 0);
}

} // namespace
