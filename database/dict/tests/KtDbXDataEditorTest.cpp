/*
 * Drives the extended data editor against three lines in a real database and compares what comes
 * out. Data goes onto a line as a resbuf chain, load() brings it into an editor, the test steps,
 * appends or drops applications there, and store() writes the result back, where dump() turns it
 * into text. The helpers that touch an object open it for one transfer and close it again, so the
 * same line can be reopened at once. Items stepped out of an editor use a compact form: the group
 * code less 1000, with handles, layers and braces as numbers.
 */
#include "KtDbXDataEditor.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "PvDbXDataTestSupport.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The lines serve only as carriers of extended data and as owners of handles, so the tests name
// them by index and never look at their geometry.
class KtDbXDataEditorTest : public PvEntityDatabaseTest
{
protected:
    KtDbXDataEditorTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The names must be in the table before a test sets data, because setXData refuses a chain
        // that names an unregistered application.
        pvXdRegisterApps(db.get(), {L"APP1", L"APP2"});
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        for (int i = 0; i < 3; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            ASSERT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
            // The append hands the line to the database but leaves it open. It has to be closed
            // here, not deleted, or the later opens for write would fail.
            ASSERT_EQ(line->close(), Tavo::eOk);
            lines.push_back(id);
        }
        ASSERT_EQ(model->close(), Tavo::eOk);
        app1 = appId(L"APP1");
        app2 = appId(L"APP2");
    }

    // Uses EXPECT for the check, since the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    KtDbObjectId appId(const wchar_t *name)
    {
        KtDbObjectId id;
        EXPECT_EQ(ktdbGetSymbolSvc()->regAppNameToObjectId(id, name, db.get()), Tavo::eOk);
        return id;
    }

    // Gives the position in the application table, which is what a compact item of code 1 carries
    // in int16 in place of a name. The start value of -1 keeps an unwritten result from passing
    // for the first entry.
    int appIndex(const wchar_t *name)
    {
        int index = -1;
        EXPECT_EQ(ktdbGetSymbolSvc()->regAppNameToIndex(index, name, db.get()), Tavo::eOk);
        return index;
    }

    // Takes over the chain and releases it at the end, so callers can pass a list built in place
    // and must not touch it afterwards.
    void setXData(KtDbObjectId id, resbuf *chain)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(object->setXData(chain), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        (void)ktutRelRb(chain);
    }

    // Opening for read is enough here, as the editor only takes data from the object. The object
    // is closed before the caller steps or edits.
    void load(KtDbXDataEditor &editor, KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(editor.syncFromKtDbObjectXData(object), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    // Expects the transfer to succeed, so a test that wants a refusal has to open the object and
    // call syncToKtDbObjectXData itself.
    void store(KtDbXDataEditor &editor, KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(editor.syncToKtDbObjectXData(object), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    /// The codes and texts of an object's extended data, "1000:a 1070:7 ...".
    std::string dump(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // The chain belongs to the caller and does not depend on the object being open, so the
        // object is closed first and the chain released after the text is built.
        resbuf *chain = object->xData();
        EXPECT_EQ(object->close(), Tavo::eOk);
        std::string text;
        for (resbuf *rb = chain; rb; rb = rb->rbnext) {
            text += (text.empty() ? "" : " ") + std::to_string(rb->restype) + ":";
            // Values are printed for 1070, 1071 and the text codes only. A real, a point or a
            // chunk leaves just its code, so 1040 with 1.5 appears as "1040:".
            switch (rb->restype) {
            case 1070:
                text += std::to_string(rb->resval.rint);
                break;
            case 1071:
                text += std::to_string(rb->resval.rlong);
                break;
            default:
                // 1004 lies inside the range but keeps a binary chunk in the same union, so its
                // rstring must not be read. The characters are narrowed one by one, which suits
                // the plain ASCII texts used here.
                if (rb->restype >= 1000 && rb->restype <= 1005 && rb->restype != 1004
                    && rb->resval.rstring)
                    text += std::string(rb->resval.rstring,
                                        rb->resval.rstring + std::wcslen(rb->resval.rstring));
                break;
            }
        }
        (void)ktutRelRb(chain);
        return text;
    }

    std::vector<KtDbObjectId> lines;
    KtDbObjectId app1;
    KtDbObjectId app2;
};

// The chain has 13 groups, but the two 1001 headers are not delivered as items, so the walk yields
// 11 and runs from APP1 into APP2 without a break.
TEST_F(KtDbXDataEditorTest, StepWalksEveryApplicationInCompactForm)
{
    wchar_t handle[20] = {};
    lines[1].handle().getIntoAsciiBuffer(handle);
    const double point[3] = {1, 2, 3};
    resbuf *chain = ktutBuildList(1001, L"APP1", 1000, L"a", 1002, L"{", 1070, 7, 1071, 70000, 1005,
                                  handle, 1040, 2.5, 1010, point, 1003, L"0", 1002, L"}", 1001,
                                  L"APP2", 1000, L"b", 0);
    // One chunk of three bytes.
    resbuf *chunk = ktutNewRb(1004);
    // The length is passed along with the bytes because binary data has no terminator to mark its
    // end.
    ktutBuildRbBin(chunk, 3, "\x01\x02\x03");
    // Linked behind the last group, the chunk belongs to APP2 and is released together with the
    // rest of the chain by setXData.
    ktutLastResBuf(chain)->rbnext = chunk;
    setXData(lines[0], chain);

    KtDbXDataEditor editor;
    load(editor, lines[0]);
    resbufEx rbEx;
    // Must come before the first step. It ties rbEx to the start of the walk, and each step then
    // fills that same item and returns its address, so a value has to be used before the next
    // step.
    ASSERT_TRUE(editor.prepareForStep(&rbEx));
    std::vector<short> types;
    std::wstring texts;
    std::vector<short> braces;
    while (resbufEx *item = editor.step(&rbEx)) {
        ASSERT_EQ(item, &rbEx);
        types.push_back(item->restype);
        switch (item->restype) {
        case 0:
            // Texts of both applications are joined, so "ab" shows that the walk crossed from one
            // to the other in order.
            texts += item->value.text;
            break;
        case 2:
            braces.push_back(item->value.int16);
            break;
        case 70:
            EXPECT_EQ(item->value.int16, 7);
            break;
        case 71:
            EXPECT_EQ(item->value.int32, 70000);
            break;
        case 5:
            // A 1005 text arrives as the numeric handle value, not as hexadecimal digits. The item
            // field is signed, hence the cast before comparing.
            EXPECT_EQ(static_cast<std::uint64_t>(item->value.int64), lines[1].handle().value());
            break;
        case 40:
            EXPECT_EQ(item->value.real, 2.5);
            break;
        case 10:
            EXPECT_EQ(item->value.point[2], 3.0);
            break;
        case 3:
            // A layer is held by the handle of its record too, so the name "0" comes back as the
            // handle of layer zero.
            EXPECT_EQ(static_cast<std::uint64_t>(item->value.int64),
                      db->layerZero().handle().value());
            break;
        case 4:
            // Stops the test on a wrong length, since the next line reads index 2 and needs all
            // three bytes.
            ASSERT_EQ(item->value.binary.length, 3);
            EXPECT_EQ(item->value.binary.bytes[2], 3);
            break;
        default:
            ADD_FAILURE() << item->restype;
        }
    }
    EXPECT_EQ(types, (std::vector<short>{0, 2, 70, 71, 5, 40, 10, 3, 2, 0, 4}));
    EXPECT_EQ(texts, L"ab");
    // Braces are numbers in compact form: 0 opens and 1 closes.
    EXPECT_EQ(braces, (std::vector<short>{0, 1}));
    // The end is marked in the item itself with code -1, and a further step keeps returning null
    // instead of starting over.
    EXPECT_EQ(rbEx.restype, -1);
    EXPECT_EQ(editor.step(&rbEx), nullptr);

    // A value cut short by the file ends the walk at the item before it.
    KtArray<unsigned char> &last = editor.applications()[1]->data;
    // Index 1 is APP2, whose last item is the three-byte chunk. Taking one byte away leaves that
    // chunk incomplete, so 10 of the 11 items remain readable.
    last.setLogicalLength(last.length() - 1);
    ASSERT_TRUE(editor.prepareForStep(&rbEx));
    int count = 0;
    while (editor.step(&rbEx))
        ++count;
    EXPECT_EQ(count, 10);
    EXPECT_EQ(editor.step(&rbEx), nullptr);

    // Dropping an application while stepping ends the walk instead of reading freed data.
    ASSERT_TRUE(editor.prepareForStep(&rbEx));
    // One step puts the walk inside APP1, so the removal below takes away the very data that the
    // next step would read.
    ASSERT_NE(editor.step(&rbEx), nullptr);
    EXPECT_EQ(editor.removeApp(app1), Tavo::eOk);
    EXPECT_EQ(editor.step(&rbEx), nullptr);
}

TEST_F(KtDbXDataEditorTest, AnObjectWithoutDataHasNothingToStep)
{
    KtDbXDataEditor editor;
    load(editor, lines[2]);
    EXPECT_EQ(editor.state(), static_cast<unsigned>(KtDbXDataEditor::kNoData));
    EXPECT_EQ(editor.size(), 0u);
    resbufEx rbEx;
    // A walk over nothing fails already in the preparation and drops the working block. A step
    // taken anyway returns null.
    EXPECT_FALSE(editor.prepareForStep(&rbEx));
    EXPECT_EQ(editor.workingBlock(), nullptr);
    EXPECT_EQ(editor.step(&rbEx), nullptr);
    EXPECT_FALSE(KtDbXDataEditor::copyUtilApp(&editor, nullptr, &rbEx, 0));
}

// Dropping the working block (a walk over nothing, init, unInit) leaves the applications bound
// to the next one, in the dropped one's form.
TEST_F(KtDbXDataEditorTest, ApplicationsOutliveADroppedWorkingBlock)
{
    resbuf text{};
    text.restype = 1000;
    // The text points at a literal, so this item must never be handed to a function that releases
    // its content.
    text.resval.rstring = const_cast<wchar_t *>(L"a");
    resbuf number{};
    number.restype = 1070;
    number.resval.rint = 7;

    const struct
    {
        // A plain function pointer is enough because none of the lambdas captures anything; each
        // receives the editor it works on.
        const char *name;
        void (*drop)(KtDbXDataEditor &);
    } cases[] = {
            {"nothing to step",
             [](KtDbXDataEditor &editor) {
                 resbufEx rbEx;
                 EXPECT_FALSE(editor.prepareForStep(&rbEx));
                 EXPECT_EQ(editor.workingBlock(), nullptr);
             }},
            {"init", [](KtDbXDataEditor &editor) { EXPECT_EQ(editor.init(), Tavo::eOk); }},
            {"unInit",
             [](KtDbXDataEditor &editor) {
                 editor.unInit();
                 EXPECT_EQ(editor.workingBlock(), nullptr);
             }},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbXDataEditor editor;
        load(editor, lines[2]);
        // Adding an application also makes it the current one, which is where addResbufItem puts
        // its item.
        ASSERT_EQ(editor.addApp(app1), Tavo::eOk);
        ASSERT_EQ(editor.addResbufItem(text), Tavo::eOk);
        c.drop(editor);
        // Adds to the application at index 0 by position. This call has to create a new working
        // block, because the drop has just removed the old one.
        ASSERT_EQ(editor.internalAddResbufItem(0, number), Tavo::eOk);
        ASSERT_NE(editor.workingBlock(), nullptr);
        // The owner pointer must follow to the new block; left alone it would still refer to the
        // dropped one.
        EXPECT_EQ(editor.applications()[0]->owner, editor.workingBlock());
        store(editor, lines[2]);
        EXPECT_EQ(dump(lines[2]), "1001:APP1 1000:a 1070:7");
        // A header without items removes APP1 from the line, so the next case starts again from an
        // object without data.
        setXData(lines[2], ktutBuildList(1001, L"APP1", 0));
    }

    // Items of the older form stay readable in the block that follows.
    setXData(lines[0], ktutBuildList(1001, L"APP1", 1000, L"old", 0));
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, lines[0], KtDb::kForWrite), Tavo::eOk);
        // Rewrites the stored block in the older form in place, so that the editor loads items in
        // that form.
        KtDbSystemInternals::getImpObject(object)->getXDataPtr()->convertToFormat(true, db.get());
        ASSERT_EQ(object->close(), Tavo::eOk);
    }
    KtDbXDataEditor editor;
    load(editor, lines[0]);
    ASSERT_TRUE(editor.workingBlock()->isInR15Format());
    editor.unInit();
    ASSERT_EQ(editor.internalAddResbufItem(0, number), Tavo::eOk);
    // The application's bytes are still in the older form, so the new block has to take that form
    // as well, or "old" would be read with the wrong text layout.
    EXPECT_TRUE(editor.workingBlock()->isInR15Format());
    store(editor, lines[0]);
    EXPECT_EQ(dump(lines[0]), "1001:APP1 1000:old 1070:7");
}

// An application the object cannot take (its items over the limit) is refused whole.
TEST_F(KtDbXDataEditorTest, OversizedApplicationIsRefusedAndNothingIsStored)
{
    unsigned char bytes[100] = {};
    resbuf *chunk = ktutNewRb(1004);
    ktutBuildRbBin(chunk, sizeof bytes, reinterpret_cast<const char *>(bytes));
    // Past the limit, and past 16 bits, where a cut length would keep a part.
    for (const int wanted : {40000, 70000}) {
        // Cut to 16 bits, 70000 would become 4464, a length that looks like a small and valid
        // application.
        SCOPED_TRACE(wanted);
        // Data that fits goes on first, so that a refused store can be told from one that empties
        // the object.
        setXData(lines[0], ktutBuildList(1001, L"APP1", 1000, L"keep", 0));
        KtDbXDataEditor editor;
        load(editor, lines[0]);
        ASSERT_EQ(editor.addApp(app2), Tavo::eOk);
        while (editor.applications()[1]->data.length() < wanted)
            ASSERT_EQ(editor.addResbufItem(*chunk), Tavo::eOk);
        // A separate copy of the block's bytes, so the comparison after the failed packing shows
        // whether anything was written before the limit was noticed.
        const KtArray<unsigned char> before = editor.workingBlock()->getBinaryData();
        EXPECT_EQ(editor.packXDataFromAppItems(editor.applications()), Tavo::eXdataSizeExceeded);
        EXPECT_TRUE(editor.workingBlock()->getBinaryData() == before);

        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, lines[0], KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(editor.syncToKtDbObjectXData(object), Tavo::eXdataSizeExceeded);
        ASSERT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(dump(lines[0]), "1001:APP1 1000:keep");
    }
    (void)ktutRelRb(chunk);
}

TEST_F(KtDbXDataEditorTest, ConversionsCarryEveryKindBothWays)
{
    const double point[3] = {4, 5, 6};
    wchar_t handle[20] = {};
    lines[2].handle().getIntoAsciiBuffer(handle);
    // The codes 1013 and 1041 are used because they are not the first of their kind: 1013 must
    // come back as 1013 and not as a general point 1010.
    resbuf *chain = ktutBuildList(1000, L"text", 1002, L"}", 1003, L"0", 1005, handle, 1013, point,
                                  1041, 0.75, 1070, -3, 1071, -70000, 0);
    resbuf *chunk = ktutNewRb(1004);
    ktutBuildRbBin(chunk, 2, "\x7f\x80");
    ktutLastResBuf(chain)->rbnext = chunk;
    // A 1001 carries the application's id as an entity name, which no release may free.
    resbuf app{};
    app.restype = 1001;
    ASSERT_EQ(ktdbGetHqsName(app.resval.rlname, app2), Tavo::eOk);
    {
        resbufEx rbEx;
        ASSERT_TRUE(KtDbXDataEditor::resbufToResbufEx(&rbEx, &app, db.get()));
        // The entity name turns into the short table index, and the way back turns that index into
        // the same entity name again.
        EXPECT_EQ(rbEx.value.int16, appIndex(L"APP2"));
        resbuf back{};
        ASSERT_TRUE(KtDbXDataEditor::resbufExToResbuf(&back, &rbEx, db.get()));
        EXPECT_EQ(back.restype, 1001);
        EXPECT_EQ(back.resval.rlname[0], app.resval.rlname[0]);
    }

    for (resbuf *rb = chain; rb; rb = rb->rbnext) {
        SCOPED_TRACE(rb->restype);
        resbuf copy{};
        // The conversion may take the text out of the item it is given, so it gets a copy and rb
        // keeps the original for the comparisons below.
        ASSERT_EQ(ktutCopyResBuf(*rb, copy), true);
        resbufEx rbEx;
        ASSERT_TRUE(KtDbXDataEditor::resbufToResbufEx(&rbEx, &copy, db.get()));
        EXPECT_EQ(rbEx.restype, rb->restype - 1000);
        if (rb->restype == 1000) {
            EXPECT_EQ(copy.resval.rstring, nullptr); // moved into rbEx
        }
        (void)ktutRelRbItemContent(copy);

        resbuf back{};
        ASSERT_TRUE(KtDbXDataEditor::resbufExToResbuf(&back, &rbEx, db.get()));
        EXPECT_EQ(back.restype, rb->restype);
        switch (rb->restype) {
        case 1000:
        case 1002:
        case 1003:
        case 1005:
            EXPECT_STREQ(back.resval.rstring, rb->resval.rstring);
            break;
        case 1004:
            ASSERT_EQ(back.resval.rbinary.clen, 2);
            EXPECT_EQ(std::memcmp(back.resval.rbinary.buf, "\x7f\x80", 2), 0);
            break;
        default:
            // Compares the whole union, so the bytes beside a short or a long must agree as well
            // as the value. This relies on back starting zeroed.
            EXPECT_EQ(std::memcmp(&back.resval, &rb->resval, sizeof back.resval), 0);
            break;
        }
        (void)ktutRelRbItemContent(back);
    }
    (void)ktutRelRb(chain);

    // What does not convert: a code outside extended data, a layer that is not there, an
    // application index past the table.
    resbuf rb{};
    rb.restype = 1006;
    resbufEx rbEx;
    EXPECT_FALSE(KtDbXDataEditor::resbufToResbufEx(&rbEx, &rb, db.get()));
    EXPECT_EQ(rbEx.restype, -1);
    rb.restype = 1003;
    rb.resval.rstring = const_cast<wchar_t *>(L"NoSuchLayer");
    // An unknown layer still converts, but to handle 0. Only the way back refuses it, and that
    // failure also resets the item's code to -1.
    ASSERT_TRUE(KtDbXDataEditor::resbufToResbufEx(&rbEx, &rb, db.get()));
    EXPECT_EQ(rbEx.value.int64, 0);
    resbuf back{};
    EXPECT_FALSE(KtDbXDataEditor::resbufExToResbuf(&back, &rbEx, db.get()));
    EXPECT_EQ(rbEx.restype, -1);
    rbEx.restype = 1;
    rbEx.value.int16 = 999;
    EXPECT_FALSE(KtDbXDataEditor::resbufExToResbuf(&back, &rbEx, db.get()));
    rbEx.restype = 2;
    // Only 0 and 1 stand for braces, so 5 has no text to turn into.
    rbEx.value.int16 = 5;
    EXPECT_FALSE(KtDbXDataEditor::resbufExToResbuf(&back, &rbEx, db.get()));
}

TEST_F(KtDbXDataEditorTest, CopyUtilitiesHandItemsToTheDestination)
{
    setXData(lines[0], ktutBuildList(1001, L"APP1", 1000, L"keep", 1070, 1, 1000, L"stop", 1000,
                                     L"after", 0));
    KtDbXDataEditor source;
    load(source, lines[0]);
    KtDbXDataEditor destination;
    load(destination, lines[1]);
    resbufEx rbEx;
    // Marks the editor as changed even before an item is appended.
    destination.prepareForAppend(&rbEx);
    EXPECT_EQ(destination.state() & KtDbXDataEditor::kChanged, 1u);

    // The destination's application first, then the items up to "stop".
    rbEx.restype = 1;
    // Code 1 is a header, 1001 less 1000, and names the application by its index. It has to be
    // appended first, because items go to the current application.
    rbEx.value.int16 = static_cast<short>(appIndex(L"APP2"));
    EXPECT_EQ(destination.append(&rbEx, db.get()), Tavo::eOk);
    ASSERT_TRUE(source.prepareForStep(&rbEx));
    EXPECT_TRUE(KtDbXDataEditor::copyXDataUtilString(&destination, &source, &rbEx, L"stop"));
    EXPECT_FALSE(KtDbXDataEditor::copyXDataUtilString(nullptr, &source, &rbEx, L"STOP"));
    store(destination, lines[1]);
    // The matching text "stop" is copied too, while "after" behind it is not.
    EXPECT_EQ(dump(lines[1]), "1001:APP2 1000:keep 1070:1 1000:stop");

    // No item is an application header: without a destination the application is not found;
    // with one, the items go to its current application and the application is added last.
    EXPECT_FALSE(KtDbXDataEditor::copyUtilApp(&source, nullptr, &rbEx, L"APP1"));
    KtDbXDataEditor copy;
    load(copy, lines[2]);
    copy.prepareForAppend(&rbEx);
    rbEx.restype = 1;
    rbEx.value.int16 = static_cast<short>(appIndex(L"APP2"));
    EXPECT_EQ(copy.append(&rbEx, nullptr), Tavo::eOk);
    // rbEx was last used to append to the other editor, yet all four items arrive, so the call
    // begins its own walk over the source.
    EXPECT_TRUE(KtDbXDataEditor::copyUtilApp(&source, &copy, &rbEx, L"APP1"));
    ASSERT_EQ(copy.applications().length(), 2);
    KtDbObjectId current;
    EXPECT_EQ(copy.curAppId(current), Tavo::eOk);
    EXPECT_EQ(current, app1);
    store(copy, lines[2]);
    // APP1 was added without items, so nothing of it reaches the object.
    EXPECT_EQ(dump(lines[2]), "1001:APP2 1000:keep 1070:1 1000:stop 1000:after");

    // Items without a current application, or that do not convert, are refused.
    KtDbXDataEditor empty;
    // The line holds APP2 data by now, but loading makes no application current. A value item is
    // therefore refused until a header has been appended.
    load(empty, lines[2]);
    empty.prepareForAppend(&rbEx);
    rbEx.restype = 70;
    rbEx.value.int16 = 3;
    EXPECT_EQ(empty.append(&rbEx, db.get()), Tavo::eInvalidInput);
    rbEx.restype = 1;
    rbEx.value.int16 = 999;
    EXPECT_EQ(empty.append(&rbEx, db.get()), Tavo::eRegappIdNotFound);
}

// Copying an application between editors has to bring back its erased table record, or the target
// would refer to an application that is no longer registered.
TEST_F(KtDbXDataEditorTest, CopiedApplicationItemRevivesItsRecord)
{
    setXData(lines[0], ktutBuildList(1001, L"APP1", 1000, L"x", 1040, 1.5, 0));
    KtDbXDataEditor source;
    load(source, lines[0]);
    ASSERT_EQ(source.applications().length(), 1);

    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, app1, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->erase(), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    EXPECT_FALSE(KtDbXDataUtils::testRegApp(L"APP1", db.get()));

    KtDbXDataEditor target;
    load(target, lines[1]);
    EXPECT_EQ(target.copyAppDataItem(source.applications()[0]), Tavo::eOk);
    EXPECT_FALSE(app1.isErased());
    // The target already has APP1 from the call above, so a second copy is refused instead of
    // being merged.
    EXPECT_EQ(target.copyAppDataItem(source.applications()[0]), Tavo::eInvalidInput);
    EXPECT_EQ(target.copyAppDataItem(nullptr), Tavo::eInvalidInput);
    store(target, lines[1]);
    EXPECT_EQ(dump(lines[1]), "1001:APP1 1000:x 1040:");

    EXPECT_TRUE(KtDbXDataUtils::testRegApp(app2, db.get()));
    // An id counts only if it leads to an application record; the id of a line and a null id both
    // give false.
    EXPECT_FALSE(KtDbXDataUtils::testRegApp(lines[0], db.get()));
    EXPECT_FALSE(KtDbXDataUtils::testRegApp(KtDbObjectId(), db.get()));
}

} // namespace
