// The "AcadAnnotative" data of annotative objects and the annotative-object extension.

#include "KtDbAnnotativeObjectPE.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbMLeader.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbRegAppTable.h"
#include "KtDbText.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "PvDbDxfRuntimeTest.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An item as (code, text or number).
struct AnnoItem
{
    int code;
    std::wstring text;
    int value;

    bool operator==(const AnnoItem &other) const
    {
        return code == other.code && text == other.text && value == other.value;
    }
};

std::ostream &operator<<(std::ostream &out, const AnnoItem &item)
{
    return out << item.code << " " << std::string(item.text.begin(), item.text.end()) << " "
               << item.value;
}

std::vector<AnnoItem> annoItems(const KtDbObject *object)
{
    std::vector<AnnoItem> items;
    resbuf *chain = object->xData(L"AcadAnnotative");
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1070)
            items.push_back({1070, L"", rb->resval.rint});
        else
            items.push_back({rb->restype, rb->resval.rstring ? rb->resval.rstring : L"", 0});
    }
    (void)ktutRelRb(chain);
    return items;
}

class AnnotativeObjectTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        db = std::make_unique<KtDbDatabase>(true, true);
        object = new KtDbXrecord;
        ASSERT_EQ(db->addKtDbObject(object), Tavo::eOk);
    }

    void TearDown() override
    {
        (void)object->close();
        db.reset();
        PvDbDxfRuntimeTest::TearDown();
    }

    void setChain(std::initializer_list<AnnoItem> items)
    {
        (void)db; // The application is registered by the first ktdbSetAnnoXData.
        resbuf *head = ktutBuildList(1001, L"AcadAnnotative", RB_NONE);
        resbuf *tail = head;
        for (const AnnoItem &item : items) {
            tail->rbnext = item.code == 1070 ? ktutBuildList(1070, item.value, RB_NONE)
                                             : ktutBuildList(item.code, item.text.c_str(), RB_NONE);
            tail = tail->rbnext;
        }
        ASSERT_EQ(object->setXData(head), Tavo::eOk);
        (void)ktutRelRb(head);
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObject *object = nullptr;
};

const AnnoItem kApp{1001, L"AcadAnnotative", 0};
const AnnoItem kName{1000, L"AnnotativeData", 0};
const AnnoItem kOpen{1002, L"{", 0};
const AnnoItem kClose{1002, L"}", 0};

AnnoItem annoShort(int value)
{
    return {1070, L"", value};
}

} // namespace

TEST_F(AnnotativeObjectTest, FlagOnBareDataWritesTheWholeBlock)
{
    ktdbSetAnnoXData(object, true);
    const std::vector<AnnoItem> expected = {kApp, kName, kOpen, annoShort(1), annoShort(1), kClose};
    EXPECT_EQ(annoItems(object), expected);
    KtDbRegAppTable *table = nullptr;
    ASSERT_EQ(db->getRegAppTable(table, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(table->has(L"AcadAnnotative"));
    (void)table->close();
    EXPECT_TRUE(object->isAnnotativeByXdata());
}

TEST_F(AnnotativeObjectTest, RepairKeepsWhatIsRightAndRebuildsFromTheFirstWrongItem)
{
    ktdbSetAnnoXData(object, true);
    // A force-visible item stays when the flag changes.
    setChain({kName, kOpen, annoShort(1), annoShort(1), annoShort(1), kClose});
    ktdbSetAnnoXData(object, false);
    std::vector<AnnoItem> expected = {kApp,         kName,        kOpen, annoShort(1),
                                      annoShort(0), annoShort(1), kClose};
    EXPECT_EQ(annoItems(object), expected);
    // Another block name: everything from it on is made again.
    setChain({{1000, L"Other", 0}, kOpen, annoShort(7)});
    ktdbSetAnnoXData(object, true);
    expected = {kApp, kName, kOpen, annoShort(1), annoShort(1), kClose};
    EXPECT_EQ(annoItems(object), expected);
    // A wrong closing item is replaced.
    setChain({kName, kOpen, annoShort(1), annoShort(0), {1000, L"x", 0}});
    ktdbSetAnnoXData(object, true);
    EXPECT_EQ(annoItems(object), expected);
}

TEST_F(AnnotativeObjectTest, ForceVisibleItemAndExtensionDefaults)
{
    ktdbSetAnnoXData(object, false);
    KtDbAnnotativeObjectPEImp pe;
    EXPECT_FALSE(pe.forceAnnoAllVisible(object));
    EXPECT_EQ(pe.setForceAnnoAllVisible(object, true), Tavo::eOk);
    const std::vector<AnnoItem> expected = {kApp,         kName,        kOpen, annoShort(1),
                                            annoShort(0), annoShort(1), kClose};
    EXPECT_EQ(annoItems(object), expected);
    EXPECT_TRUE(pe.forceAnnoAllVisible(object));
    bool changed = true;
    EXPECT_EQ(pe.setFromStyle(object, changed), Tavo::eNotImplementedYet);
    EXPECT_FALSE(changed);
    EXPECT_EQ(pe.resetScaleDependentProperties(object), Tavo::eNotImplementedYet);
}

TEST_F(AnnotativeObjectTest, ExtensionSitsOnAnnotativeClassesAndLeavesReferencesAlone)
{
    ASSERT_NE(KtDbAnnotativeObjectPE::desc(), nullptr);
    KtDbAnnotativeObjectPEImp::addExtensions();
    KtRxObject *onText = KtDbText::desc()->queryX(KtDbAnnotativeObjectPE::desc());
    ASSERT_NE(KtDbAnnotativeObjectPE::cast(onText), nullptr);
    EXPECT_EQ(KtDbXrecord::desc()->queryX(KtDbAnnotativeObjectPE::desc()), nullptr);

    // Multileaders get the generic extension too, not their own.
    KtRxObject *onLeader = KtDbMLeader::desc()->queryX(KtDbAnnotativeObjectPE::desc());
    EXPECT_NE(dynamic_cast<KtDbAnnotativeObjectPEImp *>(onLeader), nullptr);

    auto *reference = new KtDbBlockReference;
    EXPECT_EQ(KtDbAnnotativeObjectPE::cast(onText)->setAnnotative(reference, true), Tavo::eOk);
    EXPECT_EQ(annoItems(reference).size(), 0u);
    delete reference;
}

TEST_F(AnnotativeObjectTest, MultileaderExtensionSwitchesTheLeadersOwnFlag)
{
    KtDbAnnotativeMLeaderPEImp pe;
    KtDbMLeader leader;
    EXPECT_FALSE(pe.annotative(&leader));
    EXPECT_EQ(pe.setAnnotative(&leader, true), Tavo::eOk);
    EXPECT_TRUE(leader.enableAnnotationScale());
    EXPECT_TRUE(pe.annotative(&leader));
    EXPECT_TRUE(annoItems(&leader).empty()) << "the leader's flag, not the extended data";
    EXPECT_EQ(pe.setAnnotative(&leader, false), Tavo::eOk);
    EXPECT_FALSE(leader.enableAnnotationScale());

    // Other objects are left alone.
    EXPECT_EQ(pe.setAnnotative(object, true), Tavo::eOk);
    EXPECT_FALSE(pe.annotative(object));
    EXPECT_TRUE(annoItems(object).empty());

    bool changed = true;
    EXPECT_EQ(pe.setFromStyle(&leader, changed), Tavo::eNotImplementedYet);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(pe.forceAnnoAllVisible(&leader));
    EXPECT_EQ(pe.setForceAnnoAllVisible(&leader, true), Tavo::eNotImplementedYet);
    EXPECT_EQ(pe.resetScaleDependentProperties(&leader), Tavo::eNotImplementedYet);
}

namespace {

// A text of the model space of a drawing with its standard scales, open for write.
class AnnotativeTextTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        KtDbAnnotativeObjectPEImp::addExtensions();
        db = std::make_unique<KtDbDatabase>(true, true);
        ASSERT_FALSE(KtDbImpDatabase::of(db.get())->scaleListDictionaryId(true).isNull());
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, db->currentSpaceId(), KtDb::kForWrite), Tavo::eOk);
        auto *space = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(space, nullptr);
        text = new KtDbText;
        ASSERT_EQ(text->setTextString(L"scaled"), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(space->appendKtDbEntity(id, text), Tavo::eOk);
        (void)space->close();
        pe = KtDbAnnotativeObjectPE::cast(KtDbText::desc()->queryX(KtDbAnnotativeObjectPE::desc()));
        ASSERT_NE(pe, nullptr);
    }

    void TearDown() override
    {
        (void)text->close();
        db.reset();
        PvDbDxfRuntimeTest::TearDown();
    }

    KtDbObjectContextData *defaultRecord() const
    {
        KtDbObjectContextPE *contexts = KtDbObjectContextPE::getObjectContextPE(text);
        return contexts ? contexts->getDefaultContextData(text, KtString(L"ACDB_ANNOTATIONSCALES"))
                        : nullptr;
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbText *text = nullptr;
    KtDbAnnotativeObjectPE *pe = nullptr;
};

} // namespace

TEST_F(AnnotativeTextTest, MadeAnnotativeTheTextTakesTheCurrentScaleAndDropsItAgain)
{
    EXPECT_FALSE(pe->annotative(text));
    ASSERT_EQ(pe->setAnnotative(text, true), Tavo::eOk);
    EXPECT_TRUE(pe->annotative(text));
    KtDbObjectContextData *record = defaultRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->context(), nullptr);
    KtString name;
    EXPECT_EQ(record->context()->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"1:1");
    // Made annotative again, it keeps its one record.
    ASSERT_EQ(pe->setAnnotative(text, true), Tavo::eOk);
    EXPECT_EQ(defaultRecord(), record);

    ASSERT_EQ(pe->setAnnotative(text, false), Tavo::eOk);
    EXPECT_FALSE(pe->annotative(text));
    EXPECT_FALSE(text->isAnnotativeByXdata());
    EXPECT_EQ(defaultRecord(), nullptr);
    // The mark without records is not enough.
    ktdbSetAnnoXData(text, true);
    EXPECT_FALSE(pe->annotative(text));
}
