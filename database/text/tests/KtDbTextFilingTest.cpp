// Single-line text: DWG and DXF filing, and the strike-through round trip of older versions.

#include "KtDbAnnotativeSave.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDatabaseReactor.h"
#include "KtDbDictionary.h"
#include "KtDbDxfBagInFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbEntityImp.h"
#include "KtDbImpObject.h"
#include "KtDbImpText.h"
#include "KtDbImpXrecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The memory filer as a file or undo filer.
class TextFilingMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // The version is an inherited member, so it is assigned in the body; a constructor's
    // initializer list cannot name it.
    TextFilingMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        m_version = version;
    }

    // The type chosen by the test is what the filing code sees, so one class can stand for a file,
    // undo or copy filer.
    int filerType() const override { return m_type; }

private:
    int m_type;
};

class KtDbTextFilingTest : public PvEntityDatabaseTest
{
protected:
    KtDbTextFilingTest() : PvEntityDatabaseTest(true) {}
};

// Gives access to members that KtDbText itself does not offer, such as the OCS points and the
// compose and decompose steps. The cast is unchecked, which the parameter type makes good, and the
// caller does not own the result.
KtDbImpText *textFilingImp(KtDbText &text)
{
    return static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(&text));
}

/// The DXF groups of one TEXT of an AC1027 file, the filer on the first group after "0 TEXT"
/// and halting at the end of each class's part.
struct TextFilingDxf : PvEntityDxfGroups
{
    // The groups are lines in pairs, a code and then its value: "40\n2\n" is group 40 with the
    // value 2.
    TextFilingDxf(KtDbDatabase *db, const std::string &groups)
        : PvEntityDxfGroups(db, groups, false, "TEXT")
    {
        filer->haltAtClassBoundries(true);
    }
};

} // namespace

TEST_F(KtDbTextFilingTest, DefaultTextOnAnAC1015FileWritesTheFlagsByte0xFF)
{
    KtDbText text(KtGePoint3d(1, 2, 0), L"ab");
    KtDbImpText *imp = textFilingImp(text);
    // Where the text's own part starts: after the entity base's.
    TextFilingMemoryFiler base(KtDb::kFileFiler, KtDb::kDwgAC1015);
    // The qualified call skips the text's override and writes the entity part alone. Its length is
    // therefore the index of the first byte the text itself writes. Type and version must match
    // those of the second filer, or the index would not fit.
    ASSERT_EQ(imp->KtDbEntityImp::dwgOutFields(&base), Tavo::eOk);
    const size_t start = base.bytes().size();

    TextFilingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
    const std::vector<unsigned char> bytes = filer.bytes();
    ASSERT_GT(bytes.size(), start);
    // A text left at its defaults has every bit of this byte set. The width factor test further
    // down expects the same value for a factor that is left out.
    EXPECT_EQ(bytes[start], 0xFF);

    // The filer holds what was just written; rewinding lets the copy read the same bytes from the
    // start.
    filer.rewindForRead();
    KtDbText copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(copy.position().isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_STREQ(copy.textStringConst(), L"ab");
    EXPECT_DOUBLE_EQ(copy.widthFactor(), 1.0);
}

// Gives every field a value other than its default, writes the text, reads it into a new one and
// compares. A field lost on the way would show up as a default in the copy.
TEST_F(KtDbTextFilingTest, EveryDwgFormGivesBackEveryField)
{
    struct Case
    {
        int type;
        KtDb::KtDbDwgVersion version;
    };

    const Case cases[] = {{KtDb::kFileFiler, KtDb::kDwgAC1015},
                          {KtDb::kFileFiler, KtDb::kDwgAC1014},
                          {KtDb::kUndoFiler, KtDb::kDwgCurrent},
                          {KtDb::kCopyFiler, KtDb::kDwgAC1024}};
    for (const Case &c : cases) {
        // Type and version are folded into one number so that a failure names its case.
        SCOPED_TRACE(c.type * 100 + static_cast<int>(c.version));
        KtDbText text(KtGePoint3d(5, 0, 3), L"text");
        KtDbImpText *imp = textFilingImp(text);
        ASSERT_EQ(text.setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
        ASSERT_EQ(text.setVerticalMode(KtDb::kTextTop), Tavo::eOk);
        // The alignment point has the same elevation, 3, as the position, so placing the text
        // about it stays in one plane.
        imp->setOcsAlignmentPoint(KtGePoint3d(9, 0, 3));
        ASSERT_EQ(text.setOblique(0.2), Tavo::eOk);
        ASSERT_EQ(text.setRotation(0.3), Tavo::eOk);
        ASSERT_EQ(text.setHeight(2.5), Tavo::eOk);
        ASSERT_EQ(text.setWidthFactor(0.75), Tavo::eOk);
        ASSERT_EQ(text.setThickness(1.5), Tavo::eOk);
        ASSERT_EQ(text.mirrorInY(true), Tavo::eOk);
        // A file's justified text is placed again about its alignment point as it is read:
        // one placed so already reads back where it was.
        ASSERT_EQ(text.adjustAlignment(nullptr), Tavo::eOk);
        const KtGePoint3d placed = imp->ocsPosition();
        // The text must really have moved. If it still stood at (5, 0, 3), the comparison below
        // could not tell a placed point from the one first given.
        ASSERT_FALSE(placed.isEqualTo(KtGePoint3d(5, 0, 3)));
        TextFilingMemoryFiler filer(c.type, c.version);
        ASSERT_EQ(text.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbText copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        KtDbImpText *back = textFilingImp(copy);
        EXPECT_TRUE(back->ocsPosition().isEqualTo(placed));
        EXPECT_TRUE(back->ocsAlignmentPoint().isEqualTo(KtGePoint3d(9, 0, 3)));
        EXPECT_DOUBLE_EQ(copy.oblique(), 0.2);
        EXPECT_DOUBLE_EQ(copy.rotation(), 0.3);
        EXPECT_DOUBLE_EQ(copy.height(), 2.5);
        EXPECT_DOUBLE_EQ(copy.widthFactor(), 0.75);
        EXPECT_DOUBLE_EQ(copy.thickness(), 1.5);
        EXPECT_TRUE(copy.isMirroredInY());
        EXPECT_EQ(copy.horizontalMode(), KtDb::kTextRight);
        EXPECT_EQ(copy.verticalMode(), KtDb::kTextTop);
        EXPECT_STREQ(copy.textStringConst(), L"text");
    }
}

TEST_F(KtDbTextFilingTest, WidthFactorNextToOneIsNotWritten)
{
    KtDbText near;
    // The factor is 1e-10 away from 1, which is meant to count as 1. The other fields keep their
    // defaults, so a byte other than 0xFF would come from the width factor.
    ASSERT_EQ(near.setWidthFactor(1.0000000001), Tavo::eOk);
    KtDbImpText *imp = textFilingImp(near);
    TextFilingMemoryFiler base(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(imp->KtDbEntityImp::dwgOutFields(&base), Tavo::eOk);
    TextFilingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(near.dwgOutFields(&filer), Tavo::eOk);
    EXPECT_EQ(filer.bytes()[base.bytes().size()], 0xFF);
}

TEST_F(KtDbTextFilingTest, DxfElevationComesFromTheLastOfGroups10And11)
{
    // Groups 30 and 31 both carry an elevation and the later one wins. In the first case 30 gives
    // 1 and then 31 gives 2, so the result is 2; the second case has them the other way round and
    // ends at 1.
    struct Case
    {
        const char *groups;
        double elevation;
    };

    const Case cases[] = {
            {"10\n0\n20\n0\n30\n1\n11\n4\n21\n0\n31\n2\n", 2.0},
            {"11\n4\n21\n0\n31\n2\n10\n0\n20\n0\n30\n1\n", 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        // The text's part comes in two sections under the same marker, with group 72 in the first
        // and 73 in the second. The filer halts at each marker, so the vertical mode arrives only
        // if reading goes on into the second section.
        TextFilingDxf dxf(db.get(), std::string("100\nAcDbEntity\n100\nAcDbText\n") + c.groups
                                            + "40\n2\n1\nab\n72\n1\n100\nAcDbText\n73\n2\n");
        KtDbText text;
        ASSERT_EQ(text.dxfInFields(dxf.filer.get()), Tavo::eOk);
        KtDbImpText *imp = textFilingImp(text);
        EXPECT_DOUBLE_EQ(imp->elevation(), c.elevation);
        // The order of the points decides the elevation alone: x of the alignment point is 4
        // either way.
        EXPECT_DOUBLE_EQ(imp->ocsAlignmentPoint().x, 4.0);
        EXPECT_STREQ(text.textStringConst(), L"ab");
        EXPECT_EQ(text.horizontalMode(), KtDb::kTextCenter);
        EXPECT_EQ(text.verticalMode(), KtDb::kTextVertMid);
    }
}

TEST_F(KtDbTextFilingTest, DxfTextWithoutHeightTakesTheDrawingsTextsize)
{
    // TEXTSIZE is set before reading because the groups below have no group 40 to give a height.
    ASSERT_EQ(db->setTextsize(3.5), Tavo::eOk);
    TextFilingDxf dxf(db.get(), "100\nAcDbEntity\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n1\nab\n");
    KtDbText text;
    ASSERT_EQ(text.dxfInFields(dxf.filer.get()), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.height(), 3.5);
}

TEST_F(KtDbTextFilingTest, ResbufChainWithoutHeightKeepsTheHeight)
{
    ASSERT_EQ(db->setTextsize(3.5), Tavo::eOk);
    const double point[3] = {1, 2, 0};
    resbuf *chain = ktutBuildList(100, L"AcDbEntity", 100, L"AcDbText", 10, point, 1, L"ab", 0);
    ASSERT_NE(chain, nullptr);
    // The text starts with height 2.0, unlike the drawing's 3.5, so the check at the end can tell
    // a kept height from one taken from TEXTSIZE, which is what a file without group 40 gets.
    KtDbText text(KtGePoint3d(0, 0, 0), L"x", KtDbObjectId::kNull, 2.0, 0.0);
    {
        // The filer works on the chain, so it goes out of scope before the chain is released.
        KtDbDxfBagInFiler filer(chain, db.get());
        filer.haltAtClassBoundries(true);
        EXPECT_EQ(text.dxfInFields(&filer), Tavo::eOk);
    }
    (void)ktutRelRb(chain);
    EXPECT_STREQ(text.textStringConst(), L"ab");
    EXPECT_DOUBLE_EQ(text.height(), 2.0);
}

// One mode away from its default is enough: left with middle writes group 11, and so does right
// with baseline. Left with baseline has no use for an alignment point and leaves it out.
TEST_F(KtDbTextFilingTest, Group11OnlyForAJustifiedText)
{
    struct Case
    {
        KtDb::TextHorzMode h;
        KtDb::TextVertMode v;
        bool group11;
    };

    const Case cases[] = {{KtDb::kTextLeft, KtDb::kTextVertMid, true},
                          {KtDb::kTextLeft, KtDb::kTextBase, false},
                          {KtDb::kTextRight, KtDb::kTextBase, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.h * 10 + c.v);
        KtDbText text;
        ASSERT_EQ(text.setHorizontalMode(c.h), Tavo::eOk);
        ASSERT_EQ(text.setVerticalMode(c.v), Tavo::eOk);
        auto *imp = textFilingImp(text);
        PvDbDxfRecordingOutFiler out(KtDb::kDwgAC1027, true);
        // Calling the text's data step directly keeps the groups of the entity part out of the
        // recorder.
        ASSERT_EQ(imp->dxfOutTextFieldsData(&out), Tavo::eOk);
        EXPECT_EQ(out.has(11), c.group11);
    }
}

// Saving to AC1024 takes "%%K" out of the string and keeps what is needed to restore it in the
// extension dictionary; loading puts it back. "a%%Kb%%%c" is saved as "ab%%%c", where "%%%" is a
// code of its own and has to stay.
TEST_F(KtDbTextFilingTest, StrikeThroughSurvivesAnAC1024SaveThroughTheRoundTripRecord)
{
    auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"a%%Kb%%%c");
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
    KtDbImpText *imp = textFilingImp(*text);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // The text itself is changed here, not a copy, which is why the next check looks at the same
    // object.
    ASSERT_EQ(imp->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_STREQ(text->textStringConst(), L"ab%%%c");
    // The extension dictionary is where the round trip record hangs; without one, the load below
    // would have nothing to restore from.
    ASSERT_FALSE(text->extensionDictionary().isNull());

    // What the file holds is read back as it was saved, then composed.
    TextFilingMemoryFiler filer(KtDb::kUndoFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(text->dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    ASSERT_EQ(text->dwgInFields(&filer), Tavo::eOk);
    // The string just read back has no "%%K" in it, so the full string can come only from the
    // record.
    ASSERT_EQ(imp->composeForLoad(text, 0, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_STREQ(text->textStringConst(), L"a%%Kb%%%c");
    (void)text->close();

    // A text without "%%K" makes no record.
    auto *plain = new KtDbText(KtGePoint3d(0, 0, 0), L"a%%%b");
    // The string has percent signs but no "%%K", so saving must leave it without an extension
    // dictionary. The id is reused because the first text's is no longer needed.
    ASSERT_EQ(db->addKtDbObject(id, plain), Tavo::eOk);
    ASSERT_EQ(textFilingImp(*plain)->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId,
                                                      exchange),
              Tavo::eOk);
    EXPECT_TRUE(plain->extensionDictionary().isNull());
    (void)plain->close();
}

// The round trip record of one text is made to point at another text that it does not own.
// Composing may clear away what the record refers to, but the other text has to survive.
TEST_F(KtDbTextFilingTest, RoundTripRecordErasesOnlyObjectsTheTextOwns)
{
    auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"x");
    KtDbObjectId textId;
    ASSERT_EQ(db->addKtDbObject(textId, text), Tavo::eOk);
    auto *stranger = new KtDbText(KtGePoint3d(0, 0, 0), L"y");
    KtDbObjectId strangerId;
    ASSERT_EQ(db->addKtDbObject(strangerId, stranger), Tavo::eOk);
    (void)stranger->close();

    KtDbXrecord *xrecord = createXrecord(text, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    long long name[2];
    ASSERT_EQ(ktdbGetHqsName(name, strangerId), Tavo::eOk);
    // Group 340 carries the reference to the other text, and RB_NONE ends the list.
    resbuf *chain = ktutBuildList(340, name, RB_NONE);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();

    ASSERT_EQ(textFilingImp(*text)->composeForLoad(text, 0, KtDb::kDwgAC1024), Tavo::eOk);
    // The id is asked instead of the object because the other text was closed before composing.
    EXPECT_FALSE(strangerId.isErased());
    (void)text->close();
}

TEST_F(KtDbTextFilingTest, AnsiTextFallsBackToTheDrawingsCodePageWithoutAStyle)
{
    // Out of a database the style does not open: the text is still converted, not lost.
    KtDbText text(KtGePoint3d(0, 0, 0), L"abc");
    EXPECT_STREQ(textFilingImp(text)->getAnsiText().kszPtr(), "abc");
}

// Reads groups without class markers, as R12 has them. Group 38 gives the elevation when there is
// no group 30, but does not override one: 30 with 3 and 38 with 5 gives 3. In the centred case
// group 31 comes after 30, so 6 replaces 3.
TEST_F(KtDbTextFilingTest, R12ElevationAndMissingHeight)
{
    struct Case
    {
        const char *groups;
        double elevation;
        // A negative value stands for no exact x: the test then checks a range instead.
        double x; // the first point's: a centred text is placed about its alignment point
    };

    const Case cases[] = {
            {"10\n1\n20\n2\n38\n5\n1\nx\n", 5.0, 1.0},
            {"10\n1\n20\n2\n30\n3\n38\n5\n1\nx\n", 3.0, 1.0},
            {"10\n1\n20\n2\n30\n3\n72\n1\n11\n4\n21\n2\n31\n6\n1\nx\n", 6.0, -1.0},
    };
    // No case has a group 40, so the height of 2 checked below comes from this setting.
    ASSERT_EQ(db->setTextsize(2.0), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.groups);
        TextFilingDxf dxf(db.get(), c.groups);
        KtDbText text;
        ASSERT_EQ(textFilingImp(text)->dxfInFields_R12(dxf.filer.get()), Tavo::eOk);
        EXPECT_DOUBLE_EQ(textFilingImp(text)->elevation(), c.elevation);
        if (c.x >= 0.0)
            EXPECT_DOUBLE_EQ(text.position().x, c.x);
        else {
            // The centred text is placed about x = 4, so it starts to the left of 4. Being above 1
            // shows that the position from group 10 was replaced. The exact x depends on the
            // text's width and is left open.
            EXPECT_GT(text.position().x, 1.0);
            EXPECT_LT(text.position().x, 4.0);
        }
        EXPECT_DOUBLE_EQ(text.position().y, 2.0);
        EXPECT_DOUBLE_EQ(text.height(), 2.0);
        EXPECT_STREQ(text.textStringConst(), L"x");
    }
}

namespace {

// A database reactor: only its presence counts.
class TextFilingDatabaseReactor : public KtDbDatabaseReactor
{};

} // namespace

// Puts a text on the layer made for a scale and composes it as if loaded from an AC1015 file, once
// for each state the layer can be in.
TEST_F(KtDbTextFilingTest,
       ATextReadOnAScaleLayerGoesBackToItsSourceLayerWhetherTheLayerIsHeardOrNot)
{
    auto *scale = new KtDbScale;
    ASSERT_EQ(scale->setPaperUnits(1), Tavo::eOk);
    ASSERT_EQ(scale->setDrawingUnits(2), Tavo::eOk);
    KtDbObjectId scaleId;
    ASSERT_EQ(db->addKtDbObject(scaleId, scale), Tavo::eOk);
    ASSERT_EQ(scale->close(), Tavo::eOk);

    // The layer is closed and unwatched, the database watched, the layer open for write: the
    // first two send the text back to layer 0, from which its scale layer was made; the last
    // cannot be read and leaves it there.
    enum class Layer { Quiet, Heard, OpenForWrite };
    // Each round makes its own text and leaves it open until the end, while the block table record
    // is closed straight after the append so that the next round can open it for write.
    for (Layer state : {Layer::Quiet, Layer::Heard, Layer::OpenForWrite}) {
        SCOPED_TRACE(static_cast<int>(state));
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"scaled");
        KtDbObjectId textId;
        ASSERT_EQ(model->appendKtDbEntity(textId, text), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
        ktdbSetAnnotationLayer(text, scaleId);
        const KtDbObjectId scaleLayer = text->layerId();
        // The text must have left layer 0 first; otherwise finding it there after composing would
        // prove nothing.
        ASSERT_NE(scaleLayer, db->layerZero());

        // The reactor is local to the round, so it is taken off the database again before it goes
        // out of scope.
        TextFilingDatabaseReactor reactor;
        if (state == Layer::Heard)
            db->addReactor(&reactor);
        // Stays null in the first two rounds, which is how the code below knows whether there is a
        // layer to close.
        KtDbObject *writing = nullptr;
        if (state == Layer::OpenForWrite) {
            ASSERT_EQ(ktdbOpenKtDbObject(writing, scaleLayer, KtDb::kForWrite), Tavo::eOk);
        }
        EXPECT_EQ(textFilingImp(*text)->composeForLoad(text, 0, KtDb::kDwgAC1015), Tavo::eOk);
        EXPECT_EQ(text->layerId(), state == Layer::OpenForWrite ? scaleLayer : db->layerZero());
        // The test's own hold on the layer ends here, so the open for write below can fail only if
        // composing left the layer open.
        if (writing != nullptr) {
            EXPECT_EQ(writing->close(), Tavo::eOk);
        }
        if (state == Layer::Heard)
            db->removeReactor(&reactor);

        // The layer was left as a read would leave it: closed, and open for write at once.
        KtDbObject *layer = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(layer, scaleLayer, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(layer->close(), Tavo::eOk);
        EXPECT_EQ(text->close(), Tavo::eOk);
    }
}
