/*
 * Checks that hyperlinks on entities are kept as extended data under PE_URL and read back
 * unchanged, also after a save to DWG or DXF. The fixture puts three lines into model space; write
 * hands a collection to the entity's protocol extension, read takes one back through it, and
 * groups shows the raw data in between. These helpers open and close the entity themselves, so a
 * test closes its own pointer before calling them. The first write also registers the application,
 * which tests that set raw chains rely on.
 */
#include "KtDbHyperlink.h"

#include "KtDbRegAppTable.h"
#include "KtDbXDataEditor.h"
#include "PvDbSaveLoadTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string hlNarrow(const wchar_t *text)
{
    return saveLoadNarrow(text);
}

class KtDbHyperlinkTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbHyperlinkTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        for (int i = 0; i < 3; ++i) {
            auto *line = new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0));
            KtDbObjectId id;
            ASSERT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
            ASSERT_EQ(line->close(), Tavo::eOk);
            lines.push_back(id);
        }
        ASSERT_EQ(model->close(), Tavo::eOk);
    }

    // Asks the object for the hyperlink extension of its class. The result is null if there is
    // none, which write checks before it goes on.
    static KtDbEntityHyperlinkPE *pe(KtDbObject *object)
    {
        return KtDbEntityHyperlinkPE::cast(object->queryX(KtDbEntityHyperlinkPE::desc()));
    }

    /// Writes links (name, description, sub-location, flags) to the entity id.
    void write(KtDbObjectId id,
               const std::vector<std::tuple<const wchar_t *, const wchar_t *, const wchar_t *, int>>
                       &links)
    {
        KtDbImpHyperlinkCollection collection;
        for (const auto &[name, description, sub, flags] : links) {
            collection.addTail(name, description, sub);
            // addTail takes no flags, so they are set on the link just added, the last one at
            // count() - 1.
            collection.item(collection.count() - 1)->setFlags(flags);
        }
        KtDbObject *object = nullptr;
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void. A failure here ends write but not the calling test.
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        ASSERT_NE(pe(object), nullptr);
        EXPECT_EQ(pe(object)->setHyperlinkCollection(object, &collection), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    /// The entity's hyperlinks as "name|description|sub|flags" lines.
    static std::vector<std::string> read(KtDbObjectId id, bool oneOnly = false)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        std::vector<std::string> out;
        // A function that returns a value cannot use ASSERT, so the null case is left by hand.
        if (!object)
            return out;
        KtDbHyperlinkCollection *collection = nullptr;
        EXPECT_EQ(pe(object)->getHyperlinkCollection(object, collection, oneOnly), Tavo::eOk);
        // The collection does not depend on the open entity: it is described after the close, and
        // then deleted here because the caller owns it.
        EXPECT_EQ(object->close(), Tavo::eOk);
        out = describe(collection);
        delete collection;
        return out;
    }

    static std::vector<std::string> describe(const KtDbHyperlinkCollection *collection)
    {
        std::vector<std::string> out;
        // A null collection gives an empty list, the same as one without links.
        for (int i = 0; collection && i < collection->count(); ++i) {
            const KtDbHyperlink *link = collection->item(i);
            out.push_back(hlNarrow(link->name()) + "|" + hlNarrow(link->description()) + "|"
                          + hlNarrow(link->subLocation()) + "|" + std::to_string(link->flags()));
        }
        return out;
    }

    /// The entity's "PE_URL" groups as "code:value" texts.
    std::vector<std::string> groups(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = object->xData(xdata::APPNAME);
        EXPECT_EQ(object->close(), Tavo::eOk);
        std::vector<std::string> out;
        for (resbuf *rb = chain; rb; rb = rb->rbnext) {
            // 1071 holds a 32-bit integer. Any other code is read as a string, so this helper fits
            // only data made of string groups and 1071, such as write produces.
            const std::string value = rb->restype == 1071 ? std::to_string(rb->resval.rlong)
                                                          : hlNarrow(rb->resval.rstring);
            out.push_back(std::to_string(rb->restype) + ":" + value);
        }
        (void)ktutRelRb(chain);
        return out;
    }

    // Returns the status unchecked, because an entity without hyperlink data answers with
    // eBadDxfSequence and tests want to see that.
    Tavo::ErrorStatus has(KtDbObjectId id, bool &answer)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const Tavo::ErrorStatus es = pe(object)->hasHyperlink(object, answer);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return es;
    }

    std::vector<KtDbObjectId> lines;
};

TEST_F(KtDbHyperlinkTest, WrittenHyperlinksReadBackInOrderWithTheirFlags)
{
    EXPECT_FALSE(KtDbXDataUtils::testRegApp(xdata::APPNAME, db.get()));
    write(lines[0],
          {{L"http://plans/a", L"Site plan", L"#north", 3}, {L"b.dwg", L"", L"View1", 0}});
    // The application is registered by the first write.
    EXPECT_TRUE(KtDbXDataUtils::testRegApp(xdata::APPNAME, db.get()));
    // Each link is its name followed by a braced block with description, sub-location and an inner
    // block for the flags. The second link has no description, yet its empty string is written,
    // since otherwise View1 would be read in the description's place. One 1001 group serves both
    // links.
    EXPECT_EQ(groups(lines[0]),
              (std::vector<std::string>{
                      "1001:PE_URL", "1000:http://plans/a", "1002:{", "1000:Site plan",
                      "1000:#north", "1002:{", "1071:3", "1002:}", "1002:}", "1000:b.dwg", "1002:{",
                      "1000:", "1000:View1", "1002:{", "1071:0", "1002:}", "1002:}"}));
    EXPECT_EQ(read(lines[0]),
              (std::vector<std::string>{"http://plans/a|Site plan|#north|3", "b.dwg||View1|0"}));
    // With oneOnly the reading stops after the first link.
    EXPECT_EQ(read(lines[0], true),
              (std::vector<std::string>{"http://plans/a|Site plan|#north|3"}));

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, lines[0], KtDb::kForRead), Tavo::eOk);
    unsigned count = 0;
    EXPECT_EQ(pe(object)->getHyperlinkCount(object, count), Tavo::eOk);
    EXPECT_EQ(count, 2u);
    // The readers want the object open for read, the writer open for write.
    KtDbImpHyperlinkCollection collection;
    // The empty collection would remove the links, so the two that are still there afterwards show
    // that the refused call changed nothing.
    EXPECT_EQ(pe(object)->setHyperlinkCollection(object, &collection), Tavo::eNotOpenForWrite);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(read(lines[0]).size(), 2u);

    // An empty collection removes the block and nothing else.
    resbuf *other = ktutBuildList(1001, L"ACAD", 1000, L"kept", 0);
    ASSERT_EQ(ktdbOpenKtDbObject(object, lines[0], KtDb::kForWrite), Tavo::eOk);
    // Setting data for ACAD leaves the PE_URL data in place, so the entity now carries both.
    ASSERT_EQ(object->setXData(other), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    (void)ktutRelRb(other);
    write(lines[0], {});
    EXPECT_TRUE(groups(lines[0]).empty());
    // Starts as the opposite of the expected answer, which shows that the call sets it even when
    // its status is not eOk.
    bool answer = true;
    EXPECT_EQ(has(lines[0], answer), Tavo::eBadDxfSequence);
    EXPECT_FALSE(answer);
    ASSERT_EQ(ktdbOpenKtDbObject(object, lines[0], KtDb::kForRead), Tavo::eOk);
    resbuf *acad = object->xData(L"ACAD");
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_NE(acad, nullptr);
    // The first node of the chain is the 1001 group with the application name; the string is in
    // the second.
    ASSERT_NE(acad->rbnext, nullptr);
    EXPECT_STREQ(acad->rbnext->resval.rstring, L"kept");
    (void)ktutRelRb(acad);
}

TEST_F(KtDbHyperlinkTest, ShorterFormsAndForeignGroupsRead)
{
    write(lines[1], {{L"x", L"", L"", 0}}); // registers the application

    // Shows how much of a link may be missing. A name alone is a link, and so is one whose block
    // ends after the description: n { d } gives n|d||0, with empty sub-location and flags 0. A
    // group of an unexpected type ends the reading, so b after the 1040 is lost while a stays. A
    // name whose block breaks off right after the brace is no link at all.
    const struct
    {
        const char *what;
        resbuf *chain;
        std::vector<std::string> links;
        bool has;
    } cases[] = {
            {"name alone", ktutBuildList(1001, L"PE_URL", 1000, L"only", 0), {"only|||0"}, true},
            {"no flags group",
             ktutBuildList(1001, L"PE_URL", 1000, L"n", 1002, L"{", 1000, L"d", 1002, L"}", 0),
             {"n|d||0"},
             true},
            {"no flags, then a name alone",
             ktutBuildList(1001, L"PE_URL", 1000, L"n", 1002, L"{", 1000, L"d", 1000, L"s", 1002,
                           L"}", 1000, L"m", 0),
             {"n|d|s|0", "m|||0"},
             true},
            {"not a name first",
             ktutBuildList(1001, L"PE_URL", 1070, 5, 1000, L"late", 0),
             {},
             false},
            {"a foreign group ends the walk",
             ktutBuildList(1001, L"PE_URL", 1000, L"a", 1040, 1.0, 1000, L"b", 0),
             {"a|||0"},
             true},
            {"cut off after the brace",
             ktutBuildList(1001, L"PE_URL", 1000, L"a", 1002, L"{", 0),
             {},
             false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, lines[1], KtDb::kForWrite), Tavo::eOk);
        // Replaces the PE_URL data of the case before, so the cases do not add up. The chain was
        // built with the table and is released here, once for each case.
        ASSERT_EQ(object->setXData(c.chain), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
        (void)ktutRelRb(c.chain);
        EXPECT_EQ(read(lines[1]), c.links);
        bool answer = !c.has;
        // The status is eOk even where the answer is false, because the entity does have PE_URL
        // data. eBadDxfSequence is for entities with none.
        EXPECT_EQ(has(lines[1], answer), Tavo::eOk);
        EXPECT_EQ(answer, c.has);
    }
}

TEST_F(KtDbHyperlinkTest, IdArrayFormsWalkTheObjectsThatOpen)
{
    write(lines[0], {{L"a1", L"", L"", 1}, {L"a2", L"", L"", 2}});
    write(lines[2], {{L"c1", L"", L"", 0}});
    KtArray<KtDbObjectId> ids;
    // A null id and a line without links come first, to show that neither ends the walk or turns
    // up as an error. The links then follow the order of the ids.
    ids.append(KtDbObjectId());
    ids.append(lines[1]);
    ids.append(lines[0]);
    ids.append(lines[2]);

    KtDbImpEntityHyperlinkPE extension;
    KtDbHyperlinkCollection *collection = nullptr;
    EXPECT_EQ(extension.getHyperlinkCollection(ids, collection, false, false), Tavo::eOk);
    EXPECT_EQ(describe(collection), (std::vector<std::string>{"a1|||1", "a2|||2", "c1|||0"}));
    delete collection;
    // oneOnly holds for the whole array, not for each object: a1 is returned, and c1 on the other
    // line is not.
    EXPECT_EQ(extension.getHyperlinkCollection(ids, collection, true, false), Tavo::eOk);
    EXPECT_EQ(describe(collection), (std::vector<std::string>{"a1|||1"}));
    delete collection;
    unsigned count = 0;
    EXPECT_EQ(extension.getHyperlinkCount(ids, count, false), Tavo::eOk);
    // The sum over the array: none for the null id and the bare line, two for lines[0], one for
    // lines[2].
    EXPECT_EQ(count, 3u);
    bool answer = false;
    EXPECT_EQ(extension.hasHyperlink(ids, answer, false), Tavo::eOk);
    EXPECT_TRUE(answer);
    KtArray<KtDbObjectId> none;
    none.append(lines[1]);
    // When no object in the array has a link, the status is the same as for a single bare entity,
    // and the answer left true by the call above is set to false.
    EXPECT_EQ(extension.hasHyperlink(none, answer, false), Tavo::eBadDxfSequence);
    EXPECT_FALSE(answer);
}

TEST_F(KtDbHyperlinkTest, ValuesAndCollectionsEdit)
{
    // The new link belongs to the caller, hence the unique_ptr.
    std::unique_ptr<KtDbHyperlink> link(newKtDbHyperlink());
    EXPECT_STREQ(link->name(), L"");
    EXPECT_EQ(link->flags(), 0);
    link->setName(L"target");
    link->setSubLocation(L"Layout1");
    // The display string is the description if there is one, otherwise the name and sub-location
    // joined by a dash, or just the name if the sub-location is empty. A null description counts
    // as empty, so clearing it brings the name back.
    EXPECT_STREQ(link->getDisplayString(), L"target - Layout1");
    link->setDescription(L"Described");
    EXPECT_STREQ(link->getDisplayString(), L"Described");
    link->setDescription(nullptr);
    link->setSubLocation(L"");
    EXPECT_STREQ(link->getDisplayString(), L"target");
    EXPECT_FALSE(link->isOutermostContainer());
    EXPECT_EQ(link->getNestedLevel(), 0);

    KtDbImpHyperlinkCollection collection;
    collection.addTail(L"b", L"", L"");
    collection.addHead(L"a", L"", L"");
    // With two links, position 3 lies past the end and the call does nothing, while 2 equals the
    // count and appends. From a, b the list becomes a, b, c, and then a, ab, b, c with the insert
    // at 1.
    collection.addAt(3, L"beyond", L"", L"");
    collection.addAt(2, L"c", L"", L"");
    collection.addAt(1, L"ab", L"", L"");
    EXPECT_EQ(describe(&collection),
              (std::vector<std::string>{"a|||0", "ab|||0", "b|||0", "c|||0"}));
    // Removes ab, then a from the front and c from the back, leaving b. Position 5 does not exist
    // and is ignored.
    collection.removeAt(1);
    collection.removeHead();
    collection.removeTail();
    collection.removeAt(5);
    EXPECT_EQ(describe(&collection), (std::vector<std::string>{"b|||0"}));
    collection.removeTail();
    // The list is already empty here, so removing from it has no effect, and item(0) gives null.
    collection.removeHead();
    EXPECT_EQ(collection.count(), 0);
    EXPECT_EQ(collection.item(0), nullptr);

    wchar_t *text = nullptr;
    // Starts at a value other than 0 to show that the call leaves its outputs untouched.
    long flags = 7;
    EXPECT_EQ(ktdbGetHyperlink(nullptr, &text, &text, &text, &text, &flags),
              Tavo::eInetNotImplemented);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(flags, 7);
}

TEST_F(KtDbHyperlinkTest, HyperlinksSurviveDwgAndDxfSaves)
{
    // The accented name tests text outside ASCII, which the older formats store in a code page and
    // not as Unicode. The flags of -1 test that the sign is kept.
    write(lines[1], {{L"http://plans/a", L"Site plan", L"#north", 3},
                     {L"\u00e9t\u00e9.dwg", L"", L"View1", -1}});
    const std::vector<std::string> expected = read(lines[1]);
    // The handle is what finds the entity again in each reloaded drawing, whose object ids are its
    // own.
    const KtDbHandle handle = lines[1].handle();

    const struct
    {
        const char *what;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{"DWG", true, KtDb::kDwgCurrent},
                 {"DWG 2000", true, KtDb::kDwgAC1015},
                 {"DWG R14", true, KtDb::kDwgAC1014},
                 {"DXF", false, KtDb::kDwgCurrent},
                 {"DXF 2000", false, KtDb::kDwgAC1015}};

    // Each round saves the same drawing and loads it into a fresh database, so the expected links
    // stay the same for all formats.
    for (const auto &save : saves) {
        SCOPED_TRACE(save.what);
        KtDbDatabase back(false, true);
        if (save.dwg) {
            const std::wstring path = tempPath("hyperlink", ".dwg");
            ASSERT_EQ(db->saveAs(path.c_str(), false, save.version), Tavo::eOk);
            ASSERT_EQ(back.readDwgFile(path.c_str()), Tavo::eOk);
            std::remove(std::string(path.begin(), path.end()).c_str());
        } else {
            ASSERT_EQ(saveAndLoad(back, "hyperlink", 16, save.version), Tavo::eOk);
        }
        KtDbObjectId id;
        ASSERT_EQ(back.getKtDbObjectId(id, false, handle), Tavo::eOk);
        EXPECT_EQ(read(id), expected);
        // The application's registration has to come through the save together with the data that
        // names it.
        EXPECT_TRUE(KtDbXDataUtils::testRegApp(xdata::APPNAME, &back));
    }
}

} // namespace
