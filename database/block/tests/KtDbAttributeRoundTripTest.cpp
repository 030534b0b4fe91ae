// The multiline attribute's round trip through older files: the code conversions, the lines a
// save cuts the form into and the records it keeps, loading them back, and the drawing left as
// it was after DWG and DXF saves.

#include "KtDbAnnotationScale.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbEntityImp.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbMText.h"
#include "KtDbMline.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRText.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecDxfFiler.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbSaveLoadTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cast is unchecked: object must be one whose implementation is a KtDbAttributeImp. The tests
// hand in attributes and, in one case, a definition. It opens the way to decomposeForSave and
// composeForLoad, which the tests call directly to look at a drawing halfway through a save or
// load.
KtDbAttributeImp *rtImp(KtDbObject *object)
{
    return static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(object));
}

// A KtString may hold a null pointer, and building a std::wstring from null is undefined, so null
// becomes the empty string here. A comparison therefore can't tell a null text from an empty one.
std::wstring rtText(const KtString &text)
{
    return text.kwszPtr() ? text.kwszPtr() : L"";
}

// The buffer that contents() returns is the caller's to release, so the text is copied out first
// and the buffer then goes to ktutDelBuffer. A null mtext, or null contents, comes out as an empty
// string; the callers can pass on what a getter gave without a check of their own.
std::wstring rtContents(const KtDbMText *mtext)
{
    wchar_t *contents = mtext ? mtext->contents() : nullptr;
    const std::wstring out(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return out;
}

// Covers the direction from the toggles of a single-line text to the brace groups of a form. The
// test needs no drawing, since convertToMText is called as a static function on a string alone.
TEST(KtDbAttributeRoundTripCodesTest, SingleLineCodesBecomeMTextCodes)
{
    struct Case
    {
        const char *name;
        const wchar_t *text;
        const wchar_t *mtext;
    };

    // The toggles match in either letter case, and a paragraph code already in the text passes
    // through. Groups must nest, so for "%%Ua%%Ob%%Uc%%Od" the second %%U closes both open groups
    // and a fresh overline group is opened for c. Three percent signs become one, while a code the
    // conversion doesn't handle, such as %%d, is copied as it stands. An underline still on at the
    // end leaves its brace open.
    const Case cases[] = {
            {"plain", L"a\\Pb", L"a\\Pb"},
            {"underline on and off", L"%%Uab%%Uc", L"{\\Lab}c"},
            {"overline on and off", L"%%oab%%Oc", L"{\\Oab}c"},
            {"nested", L"%%Ua%%Ob%%Oc%%Ud", L"{\\La{\\Ob}c}d"},
            // Overlapping codes close and open again: b stays underlined.
            {"overlapping", L"%%Ua%%Ob%%Uc%%Od", L"{\\La{\\Ob}}{\\Oc}d"},
            {"percent sign", L"50%%% %%d", L"50% %%d"},
            {"open at the end", L"%%Uabc", L"{\\Labc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtText(KtDbAttributeImp::convertToMText(KtString(c.text))), c.mtext);
    }
}

// The opposite direction: groups and switches become toggles, and formatting a single-line text
// can't show is left out. It is not a full inverse of convertToMText, because height, colour,
// width and the like are lost on the way.
TEST(KtDbAttributeRoundTripCodesTest, MTextCodesBecomeSingleLineCodes)
{
    struct Case
    {
        const char *name;
        const wchar_t *contents;
        const wchar_t *text;
    };

    // A dropped code takes its argument with it up to the semicolon, or up to a closing brace when
    // there is none: "{\H2}x" gives "x". A closing brace toggles back just what its group switched
    // on, also when nothing follows, hence the last %%U of the nested case. A stack becomes lines
    // of its own: "1^2" between a and b gives four lines, but at the end of the text no empty line
    // is added after the 2. A lone percent sign is written as three.
    const Case cases[] = {
            {"paragraphs", L"one\\Ptwo", L"one\\Ptwo"},
            {"formats dropped", L"{\\H2.5x;\\C1;red} \\W0.8;\\Q10;\\T1.1;\\A1;x", L"red x"},
            {"argument stops at a brace", L"{\\H2}x", L"x"},
            {"underline group", L"a{\\Lb}c", L"a%%Ub%%Uc"},
            {"underline switched", L"a\\Lb\\lc", L"a%%Ub%%Uc"},
            {"brace restores the outer state", L"{\\La{\\Ob}c}", L"%%Ua%%Ob%%Oc%%U"},
            {"stacked fraction", L"a{\\S1^2;}b", L"a\\P1\\P2\\Pb"},
            {"stacked fraction at the end", L"a{\\S1#2}", L"a\\P1\\P2"},
            {"percent", L"5%", L"5%%%"},
            {"escaped characters", L"\\\\x\\{y\\}", L"\\x{y}"},
            {"other codes are copied", L"\\fArial;z", L"\\fArial;z"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtText(KtDbAttributeImp::convertToText(KtString(c.contents))), c.text);
    }
}

// Checks the callback that collects a form's fragments, by feeding it fragments made by hand
// instead of laying out a real multiline text. This keeps the result independent of fonts and
// widths.
TEST(KtDbAttributeRoundTripCodesTest, FragmentsGetTheTogglesThatSwitchFromTheOneBefore)
{
    // One walk object is shared by the whole sequence, since it remembers the underline and
    // overline state of the fragment before. Giving each piece a new one would make b start with
    // %%U again.
    KtDbAttributeImp::MTextEnumParams walk(KtString(L"T"), nullptr, false);

    // As the expected strings show, bit 4 of flags stands for underline and bit 8 for overline, so
    // 12 is both. The piece with flags 5 also has bit 4 set, yet counts as not underlined.
    struct Piece
    {
        const wchar_t *text;
        std::uint8_t flags;
        bool lineBreak;
    };

    // Two underlined pieces in a row keep the underline on; the bar of a stacked fraction
    // (the underline of its upper part) is no underline.
    const Piece pieces[] = {{L"a", 4, false}, {L"b", 4, false}, {L"c", 12, false},
                            {L"d", 8, false}, {L"e", 0, true},  {L"1", 5, false},
                            {L"2", 2, false}, {L"f", 0, false}};
    // The order of the pieces matters, because a toggle is put in front of a text only when its
    // state differs from the one left by the piece before. The callback is expected to answer 1
    // for each of them, the one with a line break included.
    for (const Piece &piece : pieces) {
        KtDbMTextFragment fragment;
        fragment.text = piece.text;
        fragment.flags = piece.flags;
        fragment.lineBreak = piece.lineBreak;
        EXPECT_EQ(KtDbAttributeImp::MTextEnum(&fragment, &walk), 1);
    }
    std::vector<std::wstring> strings;
    for (int i = 0; i < walk.m_lineStrings.length(); ++i)
        strings.push_back(rtText(walk.m_lineStrings[i]));
    // One string per fragment, eight in all. From b to c the flags go from 4 to 12, so only the
    // overline is switched on: %%O. From c to d they go to 8, which switches the underline off:
    // %%u. From d to e they go to 0: %%o. Capitals switch on and small letters switch off. The
    // line break on e leaves no mark in its string.
    const std::vector<std::wstring> expected = {L"%%Ua", L"b", L"%%Oc", L"%%ud",
                                                L"%%oe", L"1", L"2",    L"f"};
    EXPECT_EQ(strings, expected);
}

/// A drawing with the block "SIGN", whose reference in model space carries one attribute.
class KtDbAttributeRoundTripTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbAttributeRoundTripTest() : PvDbSaveLoadDrawingTest(true) {}

    // Leaves the drawing with the block, one line in it and a bare reference to it; addAttribute
    // adds the attributes later, test by test. The base class comes first because db is used
    // straight after. Everything opened here is closed again, and only the ids are kept, so a test
    // can open the objects in the mode it needs.
    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *sign = new KtDbBlockTableRecord;
        ASSERT_EQ(sign->setName(L"SIGN"), Tavo::eOk);
        // add fills m_signId, which the block reference further down is built from, so the record
        // has to enter the table before the reference is made.
        ASSERT_EQ(table->add(m_signId, sign), Tavo::eOk);
        append(sign, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)));
        ASSERT_EQ(sign->close(), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        auto *reference = new KtDbBlockReference(KtGePoint3d(50, 50, 0), m_signId);
        ASSERT_EQ(model->appendKtDbEntity(m_referenceId, reference), Tavo::eOk);
        ASSERT_EQ(model->close(), Tavo::eOk);
        ASSERT_EQ(reference->close(), Tavo::eOk);
    }

    /// Gives the reference an attribute tagged ADDR; multiline with contents when given.
    KtDbObjectId addAttribute(const wchar_t *contents, bool locked = false)
    {
        // The reference is opened for write because it takes the new attribute as its own, and
        // both are closed before the id is returned. A test may call this more than once; each
        // call appends a further attribute with the same tag.
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, m_referenceId, KtDb::kForWrite), Tavo::eOk);
        auto *reference = KtDbBlockReference::cast(object);
        // The value "single" is what an attribute without a form shows. Tests that pass null for
        // contents look for this word later, as in the joined "single\Psecond".
        auto *attribute = new KtDbAttribute(KtGePoint3d(50, 60, 0), L"single", L"ADDR");
        (void)attribute->setHeight(2.0);
        KtDbObjectId id;
        // The attribute joins the drawing while it is still plain. Its lock flag and its form are
        // set afterwards, on an object that already has an id and an owner.
        EXPECT_EQ(reference->appendAttribute(id, attribute), Tavo::eOk);
        if (locked) {
            EXPECT_EQ(attribute->setLockPositionInBlock(true), Tavo::eOk);
        }
        // The form's location, 62, differs from the attribute's own first point, 60, so the two
        // can be told apart. The text height is the same 2.0 as the attribute's, the number the
        // height record is checked against after a cut.
        if (contents) {
            auto *mtext = new KtDbMText;
            (void)mtext->setTextHeight(2.0);
            (void)mtext->setLocation(KtGePoint3d(50, 62, 0));
            (void)mtext->setContents(contents);
            EXPECT_EQ(attribute->setMTextAttribute(mtext), Tavo::eOk);
        }
        EXPECT_EQ(attribute->close(), Tavo::eOk);
        EXPECT_EQ(reference->close(), Tavo::eOk);
        return id;
    }

    // A snapshot of what a walk over model space found. The texts are copies and the object is
    // named by its id, so it stays usable after everything has been closed. Apart from count and
    // deniedAttributes, the fields describe the first attribute met.
    struct Seen
    {
        int count = 0;
        std::wstring tag;
        std::wstring text;
        std::wstring contents;
        bool multiline = false;
        bool locked = false;
        bool extension = false;
        bool loadedPosition = false;
        /// Whether a reference holding attributes said it held none (it would draw none).
        bool deniedAttributes = false;
        KtDbObjectId id;
    };

    /// The live attributes of the reference of drawing in model space, the first one noted.
    static Seen attributesOf(KtDbDatabase &drawing)
    {
        // A table or model space that can't be opened gives back this default, with count 0. The
        // tests then fail on their count check and no null pointer is followed.
        Seen seen;
        KtDbBlockTable *table = nullptr;
        if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return seen;
        KtDbBlockTableRecord *model = nullptr;
        (void)table->getAt(L"*Model_Space", model, KtDb::kForRead);
        (void)table->close();
        if (!model)
            return seen;
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)model->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            auto *reference = KtDbBlockReference::cast(entity);
            // The reference is asked before its attributes are walked, and the answer is weighed
            // against the walk below. A reference that truly has none may say so without being
            // reported.
            const bool saysNone = reference && reference->holdsNoAttributes();
            const int before = seen.count;
            // For an entity that is no block reference the iterator stays null; the loop is then
            // skipped and the delete after it does nothing.
            KtDbObjectIterator *attributes = reference ? reference->attributeIterator() : nullptr;
            for (; attributes && !attributes->done(); attributes->step()) {
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, attributes->objectId(), KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (auto *attribute = KtDbAttribute::cast(object)) {
                    // The count goes up for each attribute, but the fields are filled only while
                    // it was still 0. A count above 1 is how a test notices that the lines of a
                    // cut form were left behind.
                    if (seen.count++ == 0) {
                        seen.id = object->objectId();
                        seen.tag = attribute->tagConst();
                        seen.text = attribute->textStringConst();
                        seen.multiline = attribute->isMTextAttribute();
                        if (const KtDbMText *mtext = attribute->getMTextAttributeConst())
                            seen.contents = rtContents(mtext);
                        seen.locked = attribute->lockPositionInBlock();
                        seen.loadedPosition = rtImp(object)->m_loadedPositionValid != 0;
                        // An extension dictionary that was erased but is still named by the
                        // attribute counts as none, so a record that was properly removed is not
                        // reported as a leftover.
                        seen.extension = !attribute->extensionDictionary().isNull()
                                         && !attribute->extensionDictionary().isErased();
                    }
                }
                (void)object->close();
            }
            delete attributes;
            // before holds the count ahead of this reference, so seen.count > before means that
            // this very one yielded attributes. The first half of the condition keeps an earlier
            // denial from being overwritten by a later reference that answers rightly.
            seen.deniedAttributes = seen.deniedAttributes || (saysNone && seen.count > before);
            (void)entity->close();
        }
        // The iterator is released while the record it walks is still open; the record is closed
        // after it.
        delete it;
        (void)model->close();
        return seen;
    }

    /// The definitions of the block SIGN of drawing: how many, how many multiline, and the
    /// contents of the last multiline one.
    static std::vector<std::wstring> definitionsOf(KtDbDatabase &drawing)
    {
        // Two numbers and a text are returned as three strings so that a test can compare the lot
        // at once with, say, {"1", "1", "left\Pright"}. Without a block SIGN the answer is {"0",
        // "0", ""}.
        int count = 0;
        int multiline = 0;
        std::wstring contents;
        KtDbBlockTable *table = nullptr;
        KtDbBlockTableRecord *sign = nullptr;
        if (drawing.getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
            (void)table->getAt(L"SIGN", sign, KtDb::kForRead);
            (void)table->close();
        }
        KtDbBlockTableRecordIterator *it = nullptr;
        if (sign)
            (void)sign->newIterator(it);
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *definition = KtDbAttributeDefinition::cast(entity)) {
                ++count;
                if (definition->isMTextAttributeDefinition()) {
                    ++multiline;
                    contents = rtContents(definition->getMTextAttributeDefinitionConst());
                }
            }
            (void)entity->close();
        }
        delete it;
        if (sign)
            (void)sign->close();
        return {std::to_wstring(count), std::to_wstring(multiline), contents};
    }

    /// The items of the xrecord key of object's extension dictionary; empty without one.
    static std::vector<resbuf> recordOf(KtDbObject *object, const wchar_t *key,
                                        std::vector<std::wstring> &texts)
    {
        // items holds plain copies of the chain's nodes. After the chain is released, their rbnext
        // and string pointers must not be used; types, numbers and the names of ids lie in the
        // node itself and remain good. The strings are therefore handed over separately in texts,
        // which is appended to and not cleared: a caller that reuses its vector must empty it
        // first.
        std::vector<resbuf> items;
        KtDbObject *dictObject = nullptr;
        if (object->extensionDictionary().isNull()
            || ktdbOpenKtDbObject(dictObject, object->extensionDictionary(), KtDb::kForRead)
                       != Tavo::eOk)
            return items;
        KtDbObject *entry = nullptr;
        if (KtDbDictionary::cast(dictObject)->getAt(key, entry, KtDb::kForRead) == Tavo::eOk) {
            resbuf *chain = nullptr;
            (void)KtDbXrecord::cast(entry)->rbChain(&chain, object->database());
            for (resbuf *rb = chain; rb; rb = rb->rbnext) {
                items.push_back(*rb);
                // The value of a node is a union, so rstring may be read only for types that hold
                // a string. A node of another type adds an empty text, which keeps texts[i] in
                // step with items[i].
                const bool text = rb->restype == 1 || rb->restype == 2 || rb->restype == 102;
                texts.push_back(text && rb->resval.rstring ? rb->resval.rstring : L"");
            }
            (void)ktutRelRb(chain);
            (void)entry->close();
        }
        (void)dictObject->close();
        return items;
    }

    KtDbObjectId m_signId;
    KtDbObjectId m_referenceId;
};

// Runs both halves in memory, without a file: decomposeForSave on the open attribute, a look at
// what it made, then composeForLoad on the same object. It pins down the layout of the records,
// which the whole-file tests can't see.
TEST_F(KtDbAttributeRoundTripTest, ASaveCutsTheFormIntoLinesAndLoadingJoinsThem)
{
    // Three paragraphs, so the cut has to yield the attribute itself and two further lines.
    const KtDbObjectId id = addAttribute(L"one\\Ptwo\\Pthree");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(
            rtImp(object)->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
            Tavo::eOk);
    EXPECT_FALSE(rtImp(object)->isMTextAttribute());
    // The line number is added to the tag with three digits, from 001 on. The original tag is not
    // lost: the record keeps it, and loading takes it from there.
    EXPECT_EQ(rtText(rtImp(object)->tagString()), L"ADDR_001");
    EXPECT_EQ(rtText(rtImp(object)->text()), L"one");

    std::vector<std::wstring> texts;
    const std::vector<resbuf> items = recordOf(object, L"ACAD_MLATT", texts);
    // The indexes up to 7 are read below: three integers, two ids, a real, the tag and the heading
    // of the embedded form. At least one item must follow that heading.
    ASSERT_GE(items.size(), 9u);
    // The first number is 2 for an attribute; the test of a definition further down finds 4. The
    // last is how many lines follow the first, here 2 for three paragraphs, and as many ids come
    // after it in the record.
    const short expectedInts[] = {2, 0, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].restype, 70);
        EXPECT_EQ(items[i].resval.rint, expectedInts[i]);
    }
    // The ids are kept in a vector because they are needed twice: to look at the lines now, and to
    // see that the same lines are erased once loading has joined them.
    std::vector<KtDbObjectId> lines;
    for (int i = 3; i < 5; ++i) {
        ASSERT_EQ(items[i].restype, 340);
        KtDbObjectId line;
        ASSERT_EQ(ktdbGetObjectId(line, items[i].resval.rlname), Tavo::eOk);
        lines.push_back(line);
    }
    EXPECT_EQ(items[5].restype, 40);
    EXPECT_EQ(items[6].restype, 2);
    EXPECT_EQ(texts[6], L"ADDR");
    EXPECT_EQ(items[7].restype, 1);
    EXPECT_EQ(texts[7], L"Embedded Object");
    // recordOf appends, so without this the old texts would stay in front and texts[0] would still
    // belong to the first record.
    texts.clear();
    // The height goes into a second record of its own: a name and one real. The 2.0 is the value
    // addAttribute gave to both the attribute and its form.
    const std::vector<resbuf> height = recordOf(object, L"ACAD_XREC_ROUNDTRIP", texts);
    ASSERT_EQ(height.size(), 2u);
    EXPECT_EQ(texts[0], L"ACAD_MATT_HEIGHT");
    EXPECT_EQ(height[1].restype, 140);
    EXPECT_DOUBLE_EQ(height[1].resval.rreal, 2.0);

    const wchar_t *lineTags[] = {L"ADDR_002", L"ADDR_003"};
    const wchar_t *lineTexts[] = {L"two", L"three"};
    for (int i = 0; i < 2; ++i) {
        KtDbObject *line = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(line, lines[i], KtDb::kForRead), Tavo::eOk);
        auto *attribute = KtDbAttribute::cast(line);
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(std::wstring(attribute->tagConst()), lineTags[i]);
        EXPECT_EQ(std::wstring(attribute->textStringConst()), lineTexts[i]);
        // The new lines are locked although the attribute they were cut from was not.
        EXPECT_TRUE(attribute->lockPositionInBlock());
        // The lines hang on the same reference as the attribute. Loading depends on it: a line of
        // another owner is not joined.
        EXPECT_EQ(line->ownerId(), m_referenceId);
        (void)line->close();
    }

    // Loading joins the lines into one multiline attribute and lets the others go.
    ASSERT_EQ(rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_TRUE(rtImp(object)->isMTextAttribute());
    EXPECT_EQ(rtText(rtImp(object)->tagString()), L"ADDR");
    EXPECT_EQ(rtText(rtImp(object)->text()), L"one\\Ptwo\\Pthree");
    EXPECT_EQ(rtContents(rtImp(object)->getMTextAttributeConst()), L"one\\Ptwo\\Pthree");
    // The dictionary was made for the records only, so it goes along with them; a dictionary left
    // behind would be a trace of the save in the user's drawing.
    EXPECT_TRUE(object->extensionDictionary().isNull() || object->extensionDictionary().isErased());
    ASSERT_EQ(object->close(), Tavo::eOk);
    for (const KtDbObjectId &line : lines)
        EXPECT_TRUE(line.isErased());
    EXPECT_EQ(attributesOf(*db).count, 1);
}

// The id in the record is a valid one, but it names a text in model space. Joining erases the
// lines it takes in, so accepting this id would delete an entity that has nothing to do with the
// attribute.
TEST_F(KtDbAttributeRoundTripTest, ARecordNamingATextOfAnotherOwnerLeavesThatTextAlone)
{
    const KtDbObjectId id = addAttribute(nullptr);
    KtDbObjectId other;
    {
        KtDbBlockTableRecord *model = nullptr;
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"elsewhere");
        ASSERT_EQ(model->appendKtDbEntity(other, text), Tavo::eOk);
        (void)text->close();
        (void)model->close();
    }
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(object, L"ACAD_MLATT");
    ASSERT_NE(xrecord, nullptr);
    // The record is built as a cut would leave it: 2 for an attribute, then 0, then 1 for one
    // further line. These integers are set first as a chain, and the filer below writes the rest
    // after them.
    resbuf *chain = ktutBuildList(70, 2, 70, 0, 70, 1, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    {
        // The filer lives in a block of its own, so it is gone before the record it writes to is
        // closed.
        KtDbXrecDxfFiler filer(xrecord, db.get());
        (void)filer.writeObjectId(340, other);
        (void)filer.writeDouble(40, 1.0);
        (void)filer.writeString(2, L"ADDR");
        (void)filer.writeString(1, L"Embedded Object");
    }
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    // The unfit id is skipped and does not fail the load: the call still answers eOk, the
    // attribute keeps its own text, and the record is removed all the same.
    ASSERT_EQ(rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_FALSE(other.isErased());
    EXPECT_EQ(rtText(rtImp(object)->text()), L"single");
    EXPECT_TRUE(object->extensionDictionary().isNull() || object->extensionDictionary().isErased());
    ASSERT_EQ(object->close(), Tavo::eOk);
}

// Takes an attribute and a definition through whole files. The versions lie on both sides of the
// change: 2004 and 2000 need the cut into lines, 2013 is there to show that the same result comes
// back without special care by the caller.
TEST_F(KtDbAttributeRoundTripTest, DwgAndDxfSavesOfOlderVersionsComeBackAsOneMultilineAttribute)
{
    (void)addAttribute(L"one\\Ptwo\\Pthree");
    {
        // The definition is placed in the block, not in model space, so definitionsOf finds it
        // while attributesOf does not count it.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, m_signId, KtDb::kForWrite), Tavo::eOk);
        auto *definition =
                new KtDbAttributeDefinition(KtGePoint3d(0, 5, 0), L"", L"NOTE", L"Note?", {});
        ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(definition), Tavo::eOk);
        auto *mtext = new KtDbMText;
        (void)mtext->setContents(L"left\\Pright");
        ASSERT_EQ(definition->setMTextAttributeDefinition(mtext), Tavo::eOk);
        // The plain value is set to the same text as the form, so both say the same when the save
        // starts.
        ASSERT_EQ(definition->setTextString(L"left\\Pright"), Tavo::eOk);
        ASSERT_EQ(definition->close(), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    const std::vector<std::wstring> oneDefinition = {L"1", L"1", L"left\\Pright"};

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    // The cases share one drawing and run one after the other. Something a save failed to undo
    // would therefore also show up in the cases after it.
    const Case cases[] = {{"DWG 2004", true, KtDb::kDwgAC1018},
                          {"DXF 2004", false, KtDb::kDwgAC1018},
                          {"DWG 2000", true, KtDb::kDwgAC1015},
                          {"DWG 2013", true, KtDb::kDwgAC1027},
                          {"DXF 2013", false, KtDb::kDwgAC1027}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("mlatt", c.dwg ? ".dwg" : ".dxf");
        // The drawing in memory is checked right after the save and before the file is read, so a
        // failure tells which side went wrong: the undoing of the cut or the loading.
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        ASSERT_EQ(saved, Tavo::eOk);
        // The drawing in memory is as it was.
        const Seen live = attributesOf(*db);
        EXPECT_EQ(live.count, 1);
        EXPECT_EQ(live.tag, L"ADDR");
        EXPECT_TRUE(live.multiline);
        EXPECT_EQ(live.contents, L"one\\Ptwo\\Pthree");
        EXPECT_FALSE(live.extension);
        EXPECT_FALSE(live.deniedAttributes);
        EXPECT_EQ(definitionsOf(*db), oneDefinition);

        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        // The file is removed before the load result is asserted, so that a failed load leaves
        // nothing behind. The path is narrowed character by character, which holds as long as it
        // is plain ASCII.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        const Seen back = attributesOf(read);
        EXPECT_EQ(back.count, 1);
        EXPECT_EQ(back.tag, L"ADDR");
        EXPECT_TRUE(back.multiline);
        EXPECT_EQ(back.text, L"one\\Ptwo\\Pthree");
        EXPECT_EQ(back.contents, L"one\\Ptwo\\Pthree");
        EXPECT_FALSE(back.extension);
        EXPECT_FALSE(back.deniedAttributes) << "the loaded reference draws its attribute";
        EXPECT_EQ(definitionsOf(read), oneDefinition);
    }
}

// A colour and an underline tell the two possible sources apart. Contents rebuilt from the lines
// of the file would come back without the colour code; only the form kept in the record still has
// it.
TEST_F(KtDbAttributeRoundTripTest, LoadingKeepsTheFormattingOfTheForm)
{
    // The lines of the file hold plain text; the form read back from the record keeps its
    // colour and underline codes once loading has closed the attribute.
    const wchar_t *formatted = L"\\C1;one\\P{\\Ltwo}";
    (void)addAttribute(formatted);

    struct Case
    {
        const char *name;
        bool dwg;
    };

    const Case cases[] = {{"DXF 2004", false}, {"DWG 2004", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("mlattfmt", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1018)
                                              : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1018);
        ASSERT_EQ(saved, Tavo::eOk);
        EXPECT_EQ(attributesOf(*db).contents, formatted);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        const Seen back = attributesOf(read);
        EXPECT_EQ(back.count, 1);
        EXPECT_TRUE(back.multiline);
        EXPECT_EQ(back.contents, formatted);
        // Loading leaves the attribute marked as holding the first point its file gave. The move
        // below is there to show when that mark ends.
        EXPECT_TRUE(back.loadedPosition);

        // A move afterwards rebuilds the form from the value, which keeps the codes.
        KtDbObject *object = nullptr;
        // The attribute is reopened by the id the snapshot noted, since attributesOf has closed
        // what it looked at.
        ASSERT_EQ(ktdbOpenKtDbObject(object, back.id, KtDb::kForWrite), Tavo::eOk);
        auto *attribute = KtDbAttribute::cast(object);
        ASSERT_NE(attribute, nullptr);
        ASSERT_EQ(attribute->transformBy(KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0))),
                  Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        const Seen moved = attributesOf(read);
        EXPECT_EQ(moved.contents, formatted);
        EXPECT_EQ(moved.text, formatted);
        // The point read from the file describes the place before the move, so it no longer holds
        // once the attribute is transformed. Written back after that, it would put the single-line
        // text 5 units away from its form.
        EXPECT_FALSE(moved.loadedPosition);
    }
}

// A file before 2013 holds a multiline attribute as a single-line one beside its form; another
// writer keeps the attribute's justification on that single-line one. The single-line first
// point read is the one written back, not the point a justified single-line text of the fonts at
// hand would take, and a save keeps it for the next one: so it stays through saves again and
// again.
TEST_F(KtDbAttributeRoundTripTest, AMultilineAttributesSingleLinePointIsWrittenBackAsRead)
{
    // The attribute has a form, so its single-line side is only a companion in the file. Its first
    // point stays at 50, 60 while the alignment point set below is 90, 60; a text laid out anew
    // from the right would begin elsewhere.
    const KtDbObjectId id = addAttribute(L"one\\Ptwo");
    // The right-justified attribute holds the first point its file gave, which the writer of
    // that file measured with other fonts.
    const KtGePoint3d first(50, 60, 0);
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        auto *attribute = KtDbAttribute::cast(object);
        ASSERT_EQ(attribute->setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
        ASSERT_EQ(attribute->setAlignmentPoint(KtGePoint3d(90, 60, 0)), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // These fields are filled by loading in real use; here they are set by hand. It is done in
        // a second opening, for read, after the change of justification has been closed, because a
        // change to the attribute can clear the flag, as the move in the test above shows.
        rtImp(object)->m_loadedPosition = first;
        rtImp(object)->m_loadedPositionValid = 1;
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    struct Case
    {
        const char *name;
        bool dwg;
        bool justified; // the first file's single-line attribute keeps the justification
    };

    // The first case has its file edited so that it looks like another writer's; the second uses
    // the file as the engine writes it. Both start from the same drawing in memory.
    const Case cases[] = {{"DXF 2010 of another writer", false, true}, {"DWG 2010", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDatabase *from = db.get();
        // The databases are kept outside the inner loop because from points into them: the second
        // trip saves what the first one read. Destroying the first at the end of its trip would
        // leave from dangling.
        std::unique_ptr<KtDbDatabase> reads[2];
        for (int trip = 0; trip < 2; ++trip) {
            SCOPED_TRACE(trip == 0 ? "first read" : "read again");
            const std::wstring path = tempPath("mlattfirst", c.dwg ? ".dwg" : ".dxf");
            ASSERT_EQ(c.dwg ? from->saveAs(path.c_str(), false, KtDb::kDwgAC1024)
                            : from->dxfOut(path.c_str(), 16, KtDb::kDwgAC1024),
                      Tavo::eOk);
            const std::string narrow(path.begin(), path.end());
            // Only the first file is edited. The second trip must show that the engine's own save
            // of the drawing it just read still carries the point.
            if (c.justified && trip == 0) {
                std::ifstream in(narrow, std::ios::binary);
                std::string file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
                in.close();
                // The file is searched and written as bytes, so the line ends are spelled out as
                // \r\n. The search for the marker starts at the attribute's record, and the line
                // end after AcDbAttribute keeps it from matching AcDbAttributeDefinition. If no
                // record is found, the second search starts past the end and finds nothing either,
                // so the one assertion covers both.
                const std::size_t record = file.find("\nATTRIB\r\n");
                const std::size_t own = file.find("AcDbAttribute\r\n", record);
                ASSERT_NE(own, std::string::npos);
                // Steps back from the marker's name to its group code 100, so that the new groups
                // land at the end of the text section, ahead of the attribute's own section.
                const std::size_t line = file.rfind("100\r\n", own);
                // Group 72 with 2 makes the text right-justified, and 11, 21 and 31 give its
                // alignment point, the same 90, 60, 0 the attribute was given above. The first
                // point in the file is left as it was.
                file.insert(line, " 72\r\n     2\r\n 11\r\n90.0\r\n 21\r\n60.0\r\n 31\r\n0.0\r\n");
                // The stream is a temporary, so it is flushed and closed at the end of this
                // statement, before the file is read.
                std::ofstream(narrow, std::ios::binary) << file;
            }
            reads[trip] = std::make_unique<KtDbDatabase>(false, true);
            KtDbDatabase &read = *reads[trip];
            const Tavo::ErrorStatus loaded =
                    c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
            std::remove(narrow.c_str());
            ASSERT_EQ(loaded, Tavo::eOk);
            const Seen back = attributesOf(read);
            ASSERT_EQ(back.count, 1);
            EXPECT_TRUE(back.multiline);
            ASSERT_TRUE(back.loadedPosition);
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, back.id, KtDb::kForRead), Tavo::eOk);
            // The check is made on the stored point itself and not on position(), since it is the
            // point of the file that has to survive.
            const KtGePoint3d read1 = rtImp(object)->m_loadedPosition;
            EXPECT_TRUE(read1.isEqualTo(first)) << read1.x << "," << read1.y;
            (void)object->close();
            // The next trip writes from the drawing just read, so an error that grows a little
            // with each save would show.
            from = &read;
        }
    }
}

// The lock flag has no place of its own in these older files. The test follows it into the
// extended data and back, first on the open object, then through a file.
TEST_F(KtDbAttributeRoundTripTest, TheLockFlagTravelsInExtendedDataUpTo2004)
{
    // The attribute is locked and has no form, so the cut into lines plays no part and only the
    // flag is at work.
    const KtDbObjectId id = addAttribute(nullptr, true);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(
            rtImp(object)->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
            Tavo::eOk);
    resbuf *xdata = object->xData(L"AcDbAttr");
    ASSERT_NE(xdata, nullptr);
    // The flag is the third item of the data, after the application name and one more value. Both
    // links are asserted before the third item is read, so a short chain fails the test and does
    // not crash it.
    ASSERT_NE(xdata->rbnext, nullptr);
    ASSERT_NE(xdata->rbnext->rbnext, nullptr);
    EXPECT_EQ(xdata->rbnext->rbnext->resval.rint, 1);
    (void)ktutRelRb(xdata);
    // A file read gives the flag back from the data, which goes.
    rtImp(object)->m_attFlags &= static_cast<std::uint8_t>(~KtDbAttributeImp::kLockPosition);
    // The flag was cleared just above, so finding it set afterwards proves that it came from the
    // data and was not merely left over.
    ASSERT_EQ(rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_TRUE(rtImp(object)->lockPositionInBlock());
    xdata = object->xData(L"AcDbAttr");
    EXPECT_EQ(xdata, nullptr);
    (void)ktutRelRb(xdata);

    // Data of fewer than three items is refused.
    resbuf *bad = ktutBuildList(1001, L"AcDbAttr", 1070, 0, RB_NONE);
    // Two items only, the name and one integer. Loading would look for the flag in a third one, so
    // it refuses the chain with eInvalidResBuf and does not go past its end.
    ASSERT_EQ(object->setXData(bad), Tavo::eOk);
    (void)ktutRelRb(bad);
    EXPECT_EQ(rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018), Tavo::eInvalidResBuf);
    ASSERT_EQ(object->close(), Tavo::eOk);

    // Through a file and back.
    const std::wstring path = tempPath("mlattlock", ".dwg");
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    // A chain with just the application name removes that application's data. The short data set
    // above has to go before the save, or it would still be on the attribute when the file is
    // written.
    resbuf *none = ktutBuildList(1001, L"AcDbAttr", RB_NONE);
    (void)object->setXData(none);
    (void)ktutRelRb(none);
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1018), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
    std::remove(std::string(path.begin(), path.end()).c_str());
    // After the save the drawing in memory must still be locked, and the attribute read from the
    // file must be locked as well, each looked at through a walk of its own.
    EXPECT_TRUE(attributesOf(*db).locked);
    EXPECT_EQ(attributesOf(*db).count, 1);
    EXPECT_TRUE(attributesOf(read).locked);
}

// Uses a definition in the block where the tests above use an attribute on a reference, and a text
// that ends in a paragraph code, so that the cut meets an empty last line.
TEST_F(KtDbAttributeRoundTripTest, ADefinitionSaysSoAndATrailingEmptyLineIsNotKept)
{
    KtDbBlockTableRecord *sign = nullptr;
    KtDbObject *object = nullptr;
    // The block stays open for write from here to the end of the test, because it takes the
    // definition and is walked at the end for the lines that were made.
    ASSERT_EQ(ktdbOpenKtDbObject(object, m_signId, KtDb::kForWrite), Tavo::eOk);
    sign = KtDbBlockTableRecord::cast(object);
    auto *definition =
            new KtDbAttributeDefinition(KtGePoint3d(0, 5, 0), L"x", L"NOTE", L"Note?", {});
    KtDbObjectId id;
    ASSERT_EQ(sign->appendKtDbEntity(id, definition), Tavo::eOk);
    auto *mtext = new KtDbMText;
    (void)mtext->setContents(L"first\\Psecond\\P");
    ASSERT_EQ(definition->setMTextAttributeDefinition(mtext), Tavo::eOk);
    ASSERT_EQ(definition->setTextString(L"first\\Psecond\\P"), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(rtImp(definition)
                      ->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    std::vector<std::wstring> texts;
    const std::vector<resbuf> items = recordOf(definition, L"ACAD_MLATT", texts);
    ASSERT_GE(items.size(), 5u);
    // 4 marks the record as one of a definition, where an attribute's has 2. The count two items
    // on is 1: "first\Psecond\P" has three paragraphs, the last is empty and is dropped, so one
    // line follows the first.
    EXPECT_EQ(items[0].resval.rint, 4);
    EXPECT_EQ(items[2].resval.rint, 1);
    EXPECT_EQ(items[3].restype, 340);
    // Exactly one id may stand in the record. An id in this place would be the empty third line,
    // which the count before it doesn't cover.
    EXPECT_NE(items[4].restype, 340);
    // The definition has to be closed before the walk below: an object still open for write can't
    // be opened for read, and the walk would skip it and count one too few.
    ASSERT_EQ(definition->close(), Tavo::eOk);
    // The record keeps two definitions: line 1 and line 2; no empty third one stays.
    int definitions = 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(sign->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbAttributeDefinition::cast(entity))
            ++definitions;
        (void)entity->close();
    }
    delete it;
    EXPECT_EQ(definitions, 2);
    ASSERT_EQ(sign->close(), Tavo::eOk);
}

// A field the form carries has no evaluator here: it shows the value a drawing stored with it,
// set where the loader puts it.
KtDbField *rtValueField(const wchar_t *value)
{
    auto *field = new KtDbField;
    EXPECT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
    // The shown value is written straight into the implementation. It is what getFieldCode gives
    // back for kFieldValueText, so the tests can recognise a child by it after it has been copied
    // or loaded.
    static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field))->m_valueText = value;
    return field;
}

// Places in the object open for write a text field of code whose two children show "first" and
// "second"; fieldId is its id.
void rtPlaceTwoChildField(KtDbDatabase *db, KtDbObject *object, const wchar_t *code,
                          KtDbObjectId &fieldId)
{
    // The assertions here return from the function at the first failure, so it can only return
    // void and hands the id out through fieldId. Callers wrap it in ASSERT_NO_FATAL_FAILURE, as
    // otherwise the test would run on after a failure in here.
    auto *field = new KtDbField;
    ASSERT_EQ(db->addKtDbObject(field), Tavo::eOk);
    KtArray<KtDbField *> children;
    children.append(rtValueField(L"first"));
    children.append(rtValueField(L"second"));
    // The code refers to its children by their place in the array: _FldIdx 0 is "first" and
    // _FldIdx 1 is "second". The order of the two appends above is therefore part of the result.
    ASSERT_EQ(field->setFieldCode(code, KtDbField::kFieldPlainText, &children), Tavo::eOk);
    // The children are still open after the call and are closed one at a time. Left open for
    // write, they could not be opened again by the save or by the tests.
    for (KtDbField *child : children)
        ASSERT_EQ(child->close(), Tavo::eOk);
    ASSERT_EQ(object->setField(L"TEXT", field, fieldId), Tavo::eOk);
    ASSERT_EQ(field->close(), Tavo::eOk);
}

// Takes over a buffer a call has returned, such as the one from getFieldCode, and releases it once
// the text is copied. Null gives an empty string. The pointer must not be used by the caller
// afterwards.
std::wstring rtTake(wchar_t *text)
{
    const std::wstring out(text ? text : L"");
    void *buffer = text;
    ktutDelBuffer(buffer);
    return out;
}

// Follows one field through a cut: the form's field is set aside, each line gets a new field for
// its part of the code, and loading puts the first field back.
TEST_F(KtDbAttributeRoundTripTest, TheFieldOfTheFormIsSplitAtTheParagraphsOutsideReferences)
{
    const KtDbObjectId id = addAttribute(L"one\\Ptwo");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    // The paragraph inside the last reference belongs to it and splits nothing; the second
    // line's reference counts its children from 0.
    KtDbObjectId fieldId;
    ASSERT_NO_FATAL_FAILURE(rtPlaceTwoChildField(
            db.get(), object, L"%<\\_FldIdx 0>%\\P%<\\_FldIdx 1>%%<\\AcVar a\\Pb>%", fieldId));

    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(
            rtImp(object)->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
            Tavo::eOk);
    std::vector<std::wstring> texts;
    const std::vector<resbuf> items = recordOf(object, L"ACAD_MLATT", texts);
    ASSERT_GE(items.size(), 4u);
    KtDbObjectId second;
    // Item 3 of the record is the first id after the three integers, so it names the second line.
    // The first line is the attribute itself and has no id in the record.
    ASSERT_EQ(ktdbGetObjectId(second, items[3].resval.rlname), Tavo::eOk);

    struct Line
    {
        KtDbObjectId id;
        const wchar_t *code;
        const wchar_t *childValue;
    };

    // Line 1 keeps the text of its fragments when it takes its field.
    EXPECT_EQ(rtText(rtImp(object)->text()), L"one");
    const Line lines[] = {{id, L"%<\\_FldIdx 0>%", L"first"},
                          {second, L"%<\\_FldIdx 0>%%<\\AcVar a\\Pb>%", L"second"}};
    for (const Line &line : lines) {
        SCOPED_TRACE(line.code);
        KtDbObject *entity = line.id == id ? object : nullptr;
        if (!entity) {
            ASSERT_EQ(ktdbOpenKtDbObject(entity, line.id, KtDb::kForRead), Tavo::eOk);
        }
        KtDbField *lineField = nullptr;
        ASSERT_EQ(entity->getField(L"TEXT", lineField, KtDb::kForRead), Tavo::eOk);
        // A line must have a field of its own. Sharing the form's field would change or erase it
        // when the line goes.
        EXPECT_NE(lineField->objectId(), fieldId);
        EXPECT_STREQ(static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(lineField))
                             ->m_fieldCode.kwszPtr(),
                     line.code);
        // Each line's field has a copy of the child its reference names.
        ASSERT_EQ(lineField->childCount(), 1);
        KtDbField *child = nullptr;
        ASSERT_EQ(lineField->getChild(0, child, KtDb::kForRead), Tavo::eOk);
        // The copied child is owned by the line's field, not by the form's, so the form's field
        // keeps its own two children untouched.
        EXPECT_EQ(child->ownerId(), lineField->objectId());
        EXPECT_EQ(rtTake(child->getFieldCode(KtDbField::kFieldValueText)), line.childValue);
        (void)child->close();
        (void)lineField->close();
        if (entity != object)
            (void)entity->close();
    }
    KtDbObjectId kept;
    EXPECT_EQ(object->getField(L"MATT_ATTR_FIELDS", kept), Tavo::eOk);
    EXPECT_EQ(kept, fieldId);

    // Loading gives the form's field its key back.
    ASSERT_EQ(rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018), Tavo::eOk);
    KtDbObjectId back;
    EXPECT_EQ(object->getField(L"TEXT", back), Tavo::eOk);
    // The same id as before the cut: the field has moved back to "TEXT", and the key it waited
    // under is free again.
    EXPECT_EQ(back, fieldId);
    EXPECT_NE(object->getField(L"MATT_ATTR_FIELDS", kept), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

// The real field of the form through whole files: older versions carry it over the lines of
// the form and give it back to the form on loading; the drawing in memory keeps it as it was.
TEST_F(KtDbAttributeRoundTripTest, TheFieldOfTheFormComesBackFromOlderAndNewerFiles)
{
    const KtDbObjectId id = addAttribute(L"first\\Psecond");
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId fieldId;
        ASSERT_NO_FATAL_FAILURE(rtPlaceTwoChildField(
                db.get(), object, L"%<\\_FldIdx 0>%\\P%<\\_FldIdx 1>%", fieldId));
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    // The value of the attribute's "TEXT" field and the values of its children; empty without
    // one, "MATT_ATTR_FIELDS" when a split field was left behind.
    const auto fieldOf = [](KtDbDatabase &drawing) {
        // The answer is a flat list, so one comparison covers the field, the number and order of
        // its children, and any leftover. With the field in place it reads: the whole value, then
        // each child's value.
        std::vector<std::wstring> values;
        const Seen seen = attributesOf(drawing);
        KtDbObject *attribute = nullptr;
        if (seen.id.isNull() || ktdbOpenKtDbObject(attribute, seen.id, KtDb::kForRead) != Tavo::eOk)
            return values;
        KtDbObjectId left;
        // A key left behind puts an extra entry at the front of the list, so the comparison with
        // the expected values fails and prints the reason.
        if (attribute->getField(L"MATT_ATTR_FIELDS", left) == Tavo::eOk)
            values.push_back(L"MATT_ATTR_FIELDS");
        KtDbField *field = nullptr;
        if (attribute->getField(L"TEXT", field, KtDb::kForRead) == Tavo::eOk && field) {
            values.push_back(rtTake(field->getFieldCode(KtDbField::kFieldValueText)));
            for (int i = 0; i < field->childCount(); ++i) {
                KtDbField *child = nullptr;
                if (field->getChild(i, child, KtDb::kForRead) != Tavo::eOk || !child)
                    continue;
                values.push_back(rtTake(child->getFieldCode(KtDbField::kFieldValueText)));
                (void)child->close();
            }
            (void)field->close();
        }
        (void)attribute->close();
        return values;
    };
    const std::vector<std::wstring> expected = {L"first\\Psecond", L"first", L"second"};
    // Checked once before any save, so that a fault in setting up the field is not mistaken for
    // one in saving it.
    ASSERT_EQ(fieldOf(*db), expected);

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    const Case cases[] = {{"DWG 2004", true, KtDb::kDwgAC1018},
                          {"DXF 2004", false, KtDb::kDwgAC1018},
                          {"DWG 2013", true, KtDb::kDwgAC1027},
                          {"DXF 2013", false, KtDb::kDwgAC1027}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("mlattfield", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        ASSERT_EQ(saved, Tavo::eOk);
        // The save may move and split the field for the older versions. This makes sure it has
        // been put back before the file is even read, and the next case starts from the same
        // state.
        EXPECT_EQ(fieldOf(*db), expected);

        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                c.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        EXPECT_EQ(attributesOf(read).contents, L"first\\Psecond");
        EXPECT_EQ(fieldOf(read), expected);
    }
}

} // namespace

// Takes the lines an audit record is given.
struct RtNotes : KtDbAuditInfo
{
    RtNotes() { setPrintDest(0); }

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // Any of the four may come as null and then counts as empty. Joining them with a bar lets
        // a test look for two neighbouring parts at once, as in "Not tagged as the line|Skipped".
        lines.push_back(std::wstring(name ? name : L"") + L"|" + (value ? value : L"") + L"|"
                        + (validation ? validation : L"") + L"|"
                        + (defaultValue ? defaultValue : L""));
    }

    using KtDbAuditInfo::printError;
    std::vector<std::wstring> lines;
};

// Gives composeForLoad one good line and three that each break one rule, and checks three things:
// which texts are joined, which entities are erased, and what is reported.
TEST_F(KtDbAttributeRoundTripTest, ARecordJoinsOnlyTheNumberedLinesOfItsOwnReference)
{
    const KtDbObjectId id = addAttribute(nullptr);
    // Another reference of the same block, and a text of model space.
    KtDbObjectId otherReference;
    KtDbObjectId looseText;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        auto *reference = new KtDbBlockReference(KtGePoint3d(0, 0, 0), m_signId);
        ASSERT_EQ(model->appendKtDbEntity(otherReference, reference), Tavo::eOk);
        (void)reference->close();
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"elsewhere");
        ASSERT_EQ(model->appendKtDbEntity(looseText, text), Tavo::eOk);
        (void)text->close();
        (void)model->close();
    }
    // Appends a ready line to whichever reference is named, so a line with a fitting tag can be
    // put under the wrong owner. Both objects are closed before the id is returned, as the load
    // has to open them itself.
    auto lineOf = [this](KtDbObjectId referenceId, const wchar_t *tag, const wchar_t *text) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId lineId;
        auto *line = new KtDbAttribute(KtGePoint3d(50, 58, 0), text, tag);
        EXPECT_EQ(KtDbBlockReference::cast(object)->appendAttribute(lineId, line), Tavo::eOk);
        (void)line->close();
        (void)object->close();
        return lineId;
    };
    // Line 2 is right; line 3 is tagged otherwise, line 4 is no attribute, line 5 belongs to
    // another reference.
    const KtDbObjectId lines[] = {lineOf(m_referenceId, L"ADDR_002", L"second"),
                                  lineOf(m_referenceId, L"ADDR_009", L"wrong tag"), looseText,
                                  lineOf(otherReference, L"ADDR_005", L"other owner")};
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(object, L"ACAD_MLATT");
    ASSERT_NE(xrecord, nullptr);
    resbuf *chain = ktutBuildList(70, 2, 70, 0, 70, 4, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    {
        KtDbXrecDxfFiler filer(xrecord, db.get());
        for (const KtDbObjectId &line : lines)
            (void)filer.writeObjectId(340, line);
        (void)filer.writeDouble(40, 1.0);
        (void)filer.writeString(2, L"ADDR");
        (void)filer.writeString(1, L"Embedded Object");
    }
    ASSERT_EQ(xrecord->close(), Tavo::eOk);

    RtNotes notes;
    // The audit target is shared by the implementation class and not tied to the object, so the
    // former one is put back straight after the call. It happens before the first assertion,
    // because a failing one would leave the test with a pointer to the local notes still set.
    KtDbAuditInfo *former = KtDbAttributeImp::setRoundTripAuditInfo(&notes);
    const Tavo::ErrorStatus es = rtImp(object)->composeForLoad(object, 0, KtDb::kDwgAC1018);
    KtDbAttributeImp::setRoundTripAuditInfo(former);
    ASSERT_EQ(es, Tavo::eOk);
    EXPECT_EQ(rtContents(rtImp(object)->getMTextAttributeConst()), L"single\\Psecond");
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_TRUE(lines[0].isErased());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(lines[i].isErased()) << i;
    // One note per refused line, in the order of the record: the wrong tag, the text of model
    // space, the line of the other reference. The good line is not reported.
    ASSERT_EQ(notes.lines.size(), 3u);
    EXPECT_NE(notes.lines[0].find(L"Not tagged as the line|Skipped"), std::wstring::npos);
    EXPECT_NE(notes.lines[1].find(L"Not an attribute of the same reference"), std::wstring::npos);
    EXPECT_NE(notes.lines[2].find(L"Not an attribute of the same reference"), std::wstring::npos);
    EXPECT_EQ(notes.numErrors(), 3);
}

// An entity an older file holds as one piece gives the piece its extension dictionary for the
// write, without the annotation-scale data; that data is the entity's again afterwards.
TEST_F(KtDbAttributeRoundTripTest, AnEntityHeldAsOnePieceGetsItsScaleDataBackAfterTheSave)
{
    KtDbObjectId id;
    KtDbObjectId data;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        auto *text = new RText;
        text->setStringContents(L"one line");
        ASSERT_EQ(model->appendKtDbEntity(id, text), Tavo::eOk);
        // The dictionary and the record under "AcDbContextDataManager" are made by hand; a plain
        // xrecord is enough, since the test only asks whether the entry is still there.
        ASSERT_EQ(text->createExtensionDictionary(), Tavo::eOk);
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(text->extensionDictionary(), dict, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbXrecord;
        ASSERT_EQ(dict->setAt(L"AcDbContextDataManager", record, data), Tavo::eOk);
        (void)record->close();
        (void)dict->close();
        (void)text->close();
        (void)model->close();
    }
    const std::wstring path = tempPath("onepiece", ".dwg");
    // The version is old enough for the entity to be replaced by a piece in the file. The file
    // itself is of no interest and is removed at once; what counts is the drawing afterwards.
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    std::remove(std::string(path.begin(), path.end()).c_str());

    RText *text = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, text, KtDb::kForRead), Tavo::eOk);
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(text->extensionDictionary(), dict, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId kept;
    EXPECT_EQ(dict->getAt(L"AcDbContextDataManager", kept), Tavo::eOk);
    // Comparing the ids shows that the entry was handed back and not made anew. The entry could
    // also be present but erased, so that is checked apart.
    EXPECT_EQ(kept, data);
    EXPECT_FALSE(data.isErased());
    (void)dict->close();
    (void)text->close();
}

// An entity an older file holds as the block reference of its pieces is the drawing's again once
// the file is written, and the block of the pieces is gone.
TEST_F(KtDbAttributeRoundTripTest, AnMlineTheFileHoldsAsPiecesIsHandedBackAfterTheSave)
{
    KtDbObjectId standard;
    {
        KtDbDictionary *styles = nullptr;
        ASSERT_EQ(db->getMLStyleDictionary(styles, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", standard), Tavo::eOk);
        ASSERT_EQ(styles->close(), Tavo::eOk);
    }
    KtDbObjectId id;
    // Kept only to compare addresses after the save. It is not followed once the entity is closed;
    // each look at the mline goes through its id.
    KtDbObject *original = nullptr;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        auto *mline = new KtDbMline;
        // The style is set before the vertices are appended, since the offsets of the lines at
        // each vertex come from it.
        ASSERT_EQ(mline->setStyle(standard), Tavo::eOk);
        for (const KtGePoint3d &p :
             {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
            ASSERT_EQ(mline->appendSeg(p), Tavo::eOk);
        ASSERT_EQ(model->appendKtDbEntity(id, mline), Tavo::eOk);
        original = mline;
        (void)mline->close();
        (void)model->close();
    }
    (void)addAttribute(L"one\\Ptwo");
    // Both baselines are taken after the mline and the attribute are in place, so that any later
    // difference comes from a save.
    const int blocks = pvBlockRecordCount(*db);
    // Reads the next free handle from the header. New objects made for a save take handles, so the
    // value is back at its old level only when the save returned them as well; a block count alone
    // would miss a leftover entity.
    const auto handseed = [this]() {
        return KtDbSystemInternals::getImpDatabase(db.get())->headerVar().handseed().value();
    };
    const std::uint64_t seed = handseed();

    struct Case
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
        bool pieces;
    };

    // R12 runs twice, before and after the R14 save, to show that an entity handed back once can
    // be taken apart again. The attribute with its form goes through the same saves and is checked
    // alongside.
    const Case cases[] = {{"DXF R12", false, KtDb::kDwgAC1009, true},
                          {"DWG R14", true, KtDb::kDwgAC1014, false},
                          {"DXF R12 again", false, KtDb::kDwgAC1009, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath("handback", c.dwg ? ".dwg" : ".dxf");
        const Tavo::ErrorStatus saved = c.dwg ? db->saveAs(path.c_str(), false, c.version)
                                              : db->dxfOut(path.c_str(), 16, c.version);
        ASSERT_EQ(saved, Tavo::eOk);
        if (!c.dwg) {
            // The file holds the pieces, not the entity.
            std::ifstream in(std::string(path.begin(), path.end()));
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("\nMLINE\n") == std::string::npos, c.pieces);
        }
        std::remove(std::string(path.begin(), path.end()).c_str());
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(object, original) << "the same entity holds its id";
        const auto *mline = KtDbMline::cast(object);
        ASSERT_NE(mline, nullptr);
        EXPECT_EQ(mline->numVertices(), 3);
        // The entity was replaced in its space for the write, so its owner is checked too: it must
        // belong to model space again and not to the block of the pieces.
        EXPECT_EQ(mline->ownerId(), db->currentSpaceId());
        (void)object->close();
        EXPECT_EQ(pvBlockRecordCount(*db), blocks);
        EXPECT_EQ(handseed(), seed) << "nothing the save made is left";
        const Seen live = attributesOf(*db);
        EXPECT_EQ(live.count, 1);
        EXPECT_TRUE(live.multiline);
        EXPECT_EQ(live.contents, L"one\\Ptwo");
    }
}

// The copy of a reference an annotative save makes per scale marks its multiline attributes and
// has them composed again after the save.
TEST_F(KtDbAttributeRoundTripTest, AnAnnotativeCopyMarksItsMultilineAttributes)
{
    // One attribute of each kind on the same reference: the single-line one is the control that
    // must get neither the mark nor a place in the recompose set.
    const KtDbObjectId multiline = addAttribute(L"one\\Ptwo");
    const KtDbObjectId single = addAttribute(nullptr);
    KtDbObjectContextCollection *scales =
            db->objectContextManager()->contextCollection(L"ACDB_ANNOTATIONSCALES");
    ASSERT_NE(scales, nullptr);
    KtDbObjectContextData data;
    // The context data needs a scale to stand for; the current one of the drawing serves. The
    // assertion after it stops the test if the drawing has none.
    data.setContext(scales->currentContext(nullptr));
    ASSERT_NE(data.context(), nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, m_referenceId, KtDb::kForWrite), Tavo::eOk);
    // Called directly on the reference, which has to be open for write, without a full annotative
    // save. The attributes must be closed by then, as the call has to open them itself.
    KtDbEntityImp::decomposeAnnotativeAttributes(KtDbBlockReference::cast(object), &data);
    ASSERT_EQ(object->close(), Tavo::eOk);
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    for (const KtDbObjectId &id : {multiline, single}) {
        SCOPED_TRACE(id == multiline ? "multiline" : "single-line");
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        resbuf *mark = object->xData(L"AcadMAttdefInAnnoBlockDecomposition");
        EXPECT_EQ(mark != nullptr, id == multiline);
        (void)ktutRelRb(mark);
        (void)object->close();
        // The mark travels on the attribute, while the set is kept by the database in memory; the
        // two must agree, for both kinds of attribute.
        EXPECT_EQ(imp->isInRecomposeSet(id), id == multiline);
    }
}
