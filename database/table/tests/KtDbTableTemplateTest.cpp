/*
 * Checks the variant that adds colour, object id and format data to the base kinds, and then the
 * table template built on the table content class. The variant cases switch, copy and assign
 * values and look for a thrown text when a getter does not fit the kind held. The template cases
 * fill a content and a template with the same sample, write both and compare the output, then read
 * the template back. The last cases replay the fuzz seeds through their driver and show that a
 * table style stores no template.
 */
#include "KtDbTableTemplate.h"

#include "KtDbTable.h"
#include "KtDbTableContent.h"
#include "KtDbTableStyle.h"
#include "KtRxClass.h"
#include "KtTableVariant.h"
#include "PvDbTableFileTestSupport.h"
#include "PvDbTableTemplateFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs f and answers the wide text it threw, or null when it threw nothing.
template <class F> const wchar_t *tableVariantThrown(F f)
{
    // Only a thrown wide text pointer is caught; an exception of another type passes through and
    // fails the running test. The pointer is used after the handler has ended, so the text has to
    // outlive the throw, as a string literal does.
    try {
        f();
    } catch (const wchar_t *text) {
        return text;
    }
    return nullptr;
}

// Builds an equal colour on each call, so tests can compare a stored value with a fresh one
// instead of with the object they stored.
KtCmColor tableVariantRed()
{
    KtCmColor color;
    EXPECT_EQ(color.setColorIndex(1), Tavo::eOk);
    return color;
}

} // namespace

TEST(KtTableVariantTest, SwitchingKindDestroysThePreviousPayload)
{
    // One variant goes from colour to object id to string, so each step has to release the payload
    // of the step before.
    KtTableVariant value;
    value.setCmColor(tableVariantRed());
    ASSERT_EQ(value.varType(), KtTableVariant::kCmColor);
    EXPECT_EQ(value.getCmColor(), tableVariantRed());

    // An id is compared by its stub pointer only; this one is never opened.
    alignas(8) static unsigned char stubMark[64];
    const KtDbObjectId id(reinterpret_cast<KtDbStub *>(stubMark));
    value.setObjectId(id);
    EXPECT_EQ(value.varType(), KtTableVariant::kObjectId);
    EXPECT_EQ(value.getObjectId(), id);
    // After the switch the old getter must throw and not answer a leftover colour. The text is
    // checked for null first because EXPECT_STREQ alone would give a less clear failure.
    const wchar_t *thrown = tableVariantThrown([&] { (void)value.getCmColor(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, L"eInvalidVariantType");

    // Back to a kind of the base: the table payload is gone and the base value is plain.
    value.setString(KtString(L"cell"));
    EXPECT_EQ(value.varType(), KtVariant::kString);
    EXPECT_STREQ(value.getString().kwszPtr(), L"cell");
    EXPECT_NE(tableVariantThrown([&] { (void)value.getObjectId(); }), nullptr);
}

TEST(KtTableVariantTest, GettersOfAnotherKindThrow)
{
    KtTableVariant empty;
    KtTableVariant number(KtVariant(2.5));
    // Neither the default variant nor the one holding a base double has a table payload, so each
    // of the three table getters must throw for both.
    for (const KtTableVariant *value : {&empty, &number}) {
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getCmColor(); }),
                     L"eInvalidVariantType");
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getObjectId(); }),
                     L"eInvalidVariantType");
        EXPECT_STREQ(tableVariantThrown([&] { (void)value->getFormatData(); }),
                     L"eInvalidVariantType");
    }
}

TEST(KtTableVariantTest, CopiesOwnTheirPayload)
{
    // Format data contains a string, so a copy that shared its payload with the source would show
    // up once one of them changes.
    KtFormatData format;
    format.m_dataType = 2;
    format.m_unitType = 4;
    format.m_format = KtString(L"%lu2%pr3");
    KtTableVariant source;
    source.setFormatData(format);

    KtTableVariant copy(source);
    ASSERT_EQ(copy.varType(), KtTableVariant::kFormatData);
    EXPECT_EQ(copy.getFormatData().m_dataType, 2);
    EXPECT_EQ(copy.getFormatData().m_unitType, 4);
    // The change is made on a local value and stored back into the copy. The source must still
    // read "%lu2%pr3" while the copy reads "%lu6".
    KtFormatData changed = copy.getFormatData();
    changed.m_format = KtString(L"%lu6");
    copy.setFormatData(changed);
    EXPECT_STREQ(source.getFormatData().m_format.kwszPtr(), L"%lu2%pr3");
    EXPECT_STREQ(copy.getFormatData().m_format.kwszPtr(), L"%lu6");

    // Assignment between table kinds and from a base variant, through both operators.
    KtTableVariant colour;
    colour.setCmColor(tableVariantRed());
    // The target holds format data at this point, so the assignment has to replace one table
    // payload with another of a different kind.
    copy = colour;
    EXPECT_EQ(copy.varType(), KtTableVariant::kCmColor);
    EXPECT_EQ(copy.getCmColor(), tableVariantRed());
    // The reference to the base type selects the operator that takes a KtVariant. The object
    // behind it is still a table variant, and its format data must come across whole and not be
    // cut down to the base part.
    const KtVariant &asBase = source;
    copy = asBase;
    EXPECT_EQ(copy.varType(), KtTableVariant::kFormatData);
    EXPECT_STREQ(copy.getFormatData().m_format.kwszPtr(), L"%lu2%pr3");
    copy = KtVariant(KtString(L"text"));
    EXPECT_EQ(copy.varType(), KtVariant::kString);
    EXPECT_STREQ(copy.getString().kwszPtr(), L"text");
    // Self-assignment must keep the text. An operator that released its own payload before reading
    // the source would lose it here.
    copy = copy;
    EXPECT_STREQ(copy.getString().kwszPtr(), L"text");
}

TEST(KtTableVariantTest, BaseValuesKeepTheirTypeAndValue)
{
    // Built from a base variant, the table variant must report the base type code and answer
    // through the base getters, and a copy of it must do the same.
    const KtTableVariant number(KtVariant(2.5));
    EXPECT_EQ(number.varType(), KtVariant::kDouble);
    EXPECT_DOUBLE_EQ(number.getDouble(), 2.5);
    const KtTableVariant copied(number);
    EXPECT_DOUBLE_EQ(copied.getDouble(), 2.5);
    const KtTableVariant text(KtVariant(KtString(L"abc")));
    EXPECT_STREQ(text.getString().kwszPtr(), L"abc");
}

TEST(KtTableVariantTest, FactoriesOfTheTableKinds)
{
    // Each table kind needs its own factory; colour is compared with id, and id with format.
    const KtVariant::TypeFactory *colour = KtTableVariant::typeFactory(KtTableVariant::kCmColor);
    const KtVariant::TypeFactory *id = KtTableVariant::typeFactory(KtTableVariant::kObjectId);
    const KtVariant::TypeFactory *format = KtTableVariant::typeFactory(KtTableVariant::kFormatData);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(id, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_NE(colour, id);
    EXPECT_NE(id, format);
    // For a base kind the call must answer the very factory that the base class answers, compared
    // by pointer.
    EXPECT_EQ(KtTableVariant::typeFactory(KtVariant::kDouble),
              KtVariant::typeFactory(KtVariant::kDouble));
}

// ---- the table template ----------------------------------------------------------------------

namespace {

class KtDbTableTemplateTest : public PvEntityDatabaseTest
{
protected:
    KtDbTableTemplateTest() : PvEntityDatabaseTest(true) {}

    /// Two rows of three cells with a named column and a text, so that the content's groups are
    /// more than their empty form.
    template <class Content> void fillSample(Content &content)
    {
        // The size comes first because the column name and the row height below use index 1, which
        // an empty content does not have. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(content.setSize(2, 3), Tavo::eOk);
        ASSERT_EQ(content.setColumnName(1, L"Price"), Tavo::eOk);
        ASSERT_EQ(content.setRowHeight(1, 2.5), Tavo::eOk);
    }

    // Wraps group text in a DXF filer on the fixture's database. The result owns the filer, so the
    // caller must keep it alive for as long as it reads through in->filer.
    std::unique_ptr<PvEntityDxfGroups> dxfOf(const std::string &groups)
    {
        auto in = std::make_unique<PvEntityDxfGroups>(db.get(), groups, false, "TABLETEMPLATE");
        in->filer->haltAtClassBoundries(true);
        return in;
    }
};

} // namespace

TEST_F(KtDbTableTemplateTest, RegisteredAsTableContentOfItsOwnClass)
{
    KtRxClass *cls = KtDbTableTemplate::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), L"AcDbTableTemplate");
    EXPECT_STREQ(cls->dxfName(), L"AcDbTableTemplate");
    EXPECT_STREQ(cls->appName(), L"NULL");
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"AcDbTableContent");
    int dwgVersion = 0;
    int maintenance = 0;
    cls->getClassVersion(dwgVersion, maintenance);
    EXPECT_EQ(dwgVersion, 25);
    EXPECT_EQ(maintenance, 21);
    EXPECT_EQ(cls->proxyFlags(), 0x480);

    // The created object is in no database, so the test owns it and the unique_ptr deletes it. Its
    // class must be the template's own, while a cast to the parent class still succeeds.
    std::unique_ptr<KtRxObject> made(cls->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), cls);
    EXPECT_NE(KtDbTableContent::cast(made.get()), nullptr);
}

TEST_F(KtDbTableTemplateTest, CaptureAndCreateTableAreNotProvided)
{
    // Constructing from a null table gives an empty template with no rows or columns.
    KtDbTableTemplate fromTable(nullptr, static_cast<KtDb::TableCopyOption>(0));
    EXPECT_EQ(fromTable.numRows(), 0);
    EXPECT_EQ(fromTable.numColumns(), 0);
    fillSample(fromTable);
    // The template is filled beforehand, so the unchanged 2 by 3 size shows that the refused
    // capture did not clear it.
    EXPECT_EQ(fromTable.capture(nullptr, static_cast<KtDb::TableCopyOption>(0)),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(fromTable.numRows(), 2);
    EXPECT_EQ(fromTable.numColumns(), 3);

    // A recognisable non-null value, so the comparison afterwards shows that createTable left the
    // caller's pointer alone.
    KtDbTable *table = reinterpret_cast<KtDbTable *>(&fromTable); // never dereferenced
    EXPECT_EQ(fromTable.createTable(table, static_cast<KtDb::TableCopyOption>(0)),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(table, reinterpret_cast<KtDbTable *>(&fromTable));
}

TEST_F(KtDbTableTemplateTest, DxfIsTheContentFollowedByOneMarker)
{
    // DXF writes only objects of a database.
    KtDbObjectId contentId;
    auto *content = new KtDbTableContent;
    ASSERT_EQ(db->addKtDbObject(contentId, content), Tavo::eOk);
    fillSample(*content);
    PvTableDxfText contentOut;
    ASSERT_EQ(content->dxfOutFields(&contentOut), Tavo::eOk);
    ASSERT_EQ(content->close(), Tavo::eOk);

    KtDbObjectId templateId;
    auto *tableTemplate = new KtDbTableTemplate;
    ASSERT_EQ(db->addKtDbObject(templateId, tableTemplate), Tavo::eOk);
    fillSample(*tableTemplate);
    PvTableDxfText out;
    ASSERT_EQ(tableTemplate->dxfOutFields(&out), Tavo::eOk);
    ASSERT_EQ(tableTemplate->close(), Tavo::eOk);
    // The template writes the same groups as the content plus one, its own class marker.
    ASSERT_EQ(out.groups.size(), contentOut.groups.size() + 1);
    // The common groups name each object's own handle; the content's groups follow them.
    const auto contentStart = [](const PvTableDxfText &text) {
        // Answers the index of the first AcDbLinkedData marker, or the number of groups if there
        // is none.
        return std::find(text.groups.begin(), text.groups.end(),
                         std::pair<int, std::string>(100, "AcDbLinkedData"))
               - text.groups.begin();
    };
    const auto start = contentStart(contentOut);
    ASSERT_EQ(contentStart(out), start);
    // This form of std::equal takes no end for the second range. It stays within bounds because
    // both starts are equal and the template's list is one group longer, as checked above.
    EXPECT_TRUE(std::equal(contentOut.groups.begin() + start, contentOut.groups.end(),
                           out.groups.begin() + start));
    EXPECT_EQ(out.groups.back(), (std::pair<int, std::string>(100, "AcDbTableTemplate")));
    EXPECT_EQ(std::count(out.groups.begin(), out.groups.end(),
                         std::pair<int, std::string>(100, "AcDbTableTemplate")),
              1);

    // Read back and written again: the same groups.
    const std::string body(out.text.substr(out.text.find("100\nAcDbLinkedData\n")));
    // The text is cut at the AcDbLinkedData marker, so the reader starts at the content's groups
    // and never sees the common ones with the first object's handle.
    auto in = dxfOf(body);
    KtDbObjectId readId;
    auto *read = new KtDbTableTemplate;
    ASSERT_EQ(db->addKtDbObject(readId, read), Tavo::eOk);
    ASSERT_EQ(read->dxfInFields(in->filer.get()), Tavo::eOk);
    EXPECT_EQ(read->numRows(), 2);
    EXPECT_EQ(read->numColumns(), 3);
    EXPECT_DOUBLE_EQ(read->rowHeight(1), 2.5);
    PvTableDxfText again;
    ASSERT_EQ(read->dxfOutFields(&again), Tavo::eOk);
    ASSERT_EQ(read->close(), Tavo::eOk);
    ASSERT_EQ(contentStart(again), start);
    // Both ends are given this time, so a missing or extra group fails the comparison too. Here
    // the closing template marker has to match as well.
    EXPECT_TRUE(std::equal(out.groups.begin() + start, out.groups.end(),
                           again.groups.begin() + start, again.groups.end()));

    // Without the marker the content alone is read, and that is no error.
    auto bare = dxfOf(contentOut.text.substr(contentOut.text.find("100\nAcDbLinkedData\n")));
    KtDbObjectId bareId;
    auto *readBare = new KtDbTableTemplate;
    ASSERT_EQ(db->addKtDbObject(bareId, readBare), Tavo::eOk);
    // This text comes from the plain content, so it ends where the template would look for its
    // marker.
    EXPECT_EQ(readBare->dxfInFields(bare->filer.get()), Tavo::eOk);
    EXPECT_EQ(readBare->numColumns(), 3);
    ASSERT_EQ(readBare->close(), Tavo::eOk);
}

TEST_F(KtDbTableTemplateTest, DwgIsTheContentsFields)
{
    // Unlike the DXF case, these objects stay on the stack and are in no database; the DWG fields
    // are written without one.
    KtDbTableContent content;
    fillSample(content);
    PvTableMemoryFiler contentFiler;
    ASSERT_EQ(content.dwgOutFields(&contentFiler), Tavo::eOk);

    KtDbTableTemplate tableTemplate;
    fillSample(tableTemplate);
    PvTableMemoryFiler filer;
    ASSERT_EQ(tableTemplate.dwgOutFields(&filer), Tavo::eOk);
    // Equal lengths mean that the template adds nothing of its own to the DWG data. The lengths
    // are compared, not the bytes.
    EXPECT_EQ(filer.buffer().length(), contentFiler.buffer().length());
    // The same filer is used for reading, so it has to be set back to its start first.
    filer.rewindForRead();
    KtDbTableTemplate read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    // The reader must stop exactly at the end; leftover data would mean that reading and writing
    // disagree on the fields.
    EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
    EXPECT_EQ(read.numRows(), 2);
    EXPECT_EQ(read.numColumns(), 3);
    EXPECT_DOUBLE_EQ(read.rowHeight(1), 2.5);
}

// Every seed of the table template fuzzer runs through its driver, so the driver is built and
// kept sound.
TEST(PvDbTableTemplateFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("table-template");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbTableTemplate(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds the loop above would run nothing and pass, so an empty list has to fail the
    // test.
    EXPECT_FALSE(seeds.empty());
}

TEST_F(KtDbTableTemplateTest, TableStyleKeepsNoTemplateOfItsOwn)
{
    KtDbTableStyle style;
    KtDbTableTemplate tableTemplate;
    // The pointer starts out non-null, so the check below shows that getTemplate sets it to null
    // even though it answers eOk.
    KtDbTableTemplate *out = &tableTemplate;
    EXPECT_EQ(style.getTemplate(out, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(out, nullptr);
    KtDbObjectId madeId;
    // Setting a template answers eOk as well but makes no object, so callers must test the id and
    // not the status. The later get and remove calls answer null ids for the same reason.
    EXPECT_EQ(style.setTemplate(&tableTemplate, KtDb::kMergeCellStyleNone, madeId), Tavo::eOk);
    EXPECT_TRUE(madeId.isNull());
    EXPECT_TRUE(style.getTemplate().isNull());
    EXPECT_TRUE(style.removeTemplate().isNull());
}
