#include "KtDbMText.h"
#include "KtDbSymbolTable.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "KtGiWorldGeometry.h"
#include "PvGiExplodeTestSupport.h"
#include "TavoMemory.h"

#include <string>

namespace {

/// The copy a getter hands out, freed.
std::wstring takeText(wchar_t *copy)
{
    std::wstring text = copy ? copy : L"";
    void *buffer = copy;
    if (buffer != nullptr)
        ktutDelBuffer(buffer);
    return text;
}

class KtGiExplodeTextTest : public PvGiExplodeFixture
{
protected:
    /// Explodes one styled text per style.
    Tavo::ErrorStatus explodeTexts(std::initializer_list<const KtGiTextStyle *> styles)
    {
        return explode([&](KtGiWorldDraw *wd) {
            for (const KtGiTextStyle *style : styles)
                wd->geometry().text(KtGePoint3d(1, 2, 0), KtGeVector3d::kZAxis,
                                    KtGeVector3d::kXAxis, L"AB", -1, false, *style);
        });
    }

    std::wstring styleName(KtDbObjectId id) const
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return L"<none>";
        std::wstring name;
        if (auto *record = KtDbTextStyleTableRecord::cast(object)) {
            const wchar_t *text = nullptr;
            (void)record->getName(text);
            name = text ? text : L"";
        }
        (void)object->close();
        return name;
    }

    int styleCount() const
    {
        KtDbTextStyleTable *table = nullptr;
        if (db->getTextStyleTable(table, KtDb::kForRead) != Tavo::eOk)
            return -1;
        KtDbSymbolTableIterator *it = nullptr;
        int count = 0;
        if (table->newIterator(it) == Tavo::eOk) {
            for (it->start(); !it->done(); it->step())
                ++count;
            delete it;
        }
        (void)table->close();
        return count;
    }

    void addStyle(const wchar_t *name, bool vertical)
    {
        KtDbTextStyleTable *table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        ASSERT_EQ(record->setName(name), Tavo::eOk);
        record->setIsVertical(vertical);
        ASSERT_EQ(table->add(record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
    }
};

TEST_F(KtGiExplodeTextTest, DecorationsBecomePercentCodesInFrontOfTheText)
{
    KtGiTextStyle style;
    style.setUnderlined(true);
    style.setStrikethrough(true);
    style.setTextSize(2.0);
    ASSERT_EQ(explodeTexts({&style}), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 1);
    KtDbText *text = piece<KtDbText>(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(takeText(text->textString()), L"%%K%%UAB");
    EXPECT_NEAR(text->height(), 2.0, 1e-12);
    EXPECT_NEAR(text->widthFactor(), 1.0, 1e-12);
    EXPECT_TRUE(text->position().isEqualTo(KtGePoint3d(1, 2, 0)));
    // Upright and unnamed: the standard record serves, none is added.
    EXPECT_EQ(styleName(text->textStyle()), L"Standard");
}

TEST_F(KtGiExplodeTextTest, SlantTravelsBackIntoTheObliqueAngle)
{
    KtGiTextStyle style;
    style.setTextSize(1.0);
    style.setXScale(2.0);
    style.setObliquingAngle(0.25);
    ASSERT_EQ(explodeTexts({&style}), Tavo::eOk);
    KtDbText *text = piece<KtDbText>(0);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->oblique(), 0.25, 1e-9);
    EXPECT_NEAR(text->height(), 1.0, 1e-9);
    EXPECT_NEAR(text->widthFactor(), 2.0, 1e-9);
}

TEST_F(KtGiExplodeTextTest, VerticalTextsShareOneNewRecord)
{
    const int before = styleCount();
    KtGiTextStyle vertical;
    vertical.setVertical(true);
    ASSERT_EQ(explodeTexts({&vertical, &vertical}), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_EQ(styleCount(), before + 1);
    EXPECT_EQ(styleName(piece<KtDbText>(0)->textStyle()), L"EXPLODED0");
    EXPECT_EQ(piece<KtDbText>(1)->textStyle(), piece<KtDbText>(0)->textStyle());
}

TEST_F(KtGiExplodeTextTest, ANewRecordTakesTheFirstFreeNumber)
{
    // One record whose name begins with EXPLODED: counting them would pick the taken EXPLODED1.
    addStyle(L"EXPLODED1", false);
    const int before = styleCount();
    KtGiTextStyle vertical;
    vertical.setVertical(true);
    ASSERT_EQ(explodeTexts({&vertical}), Tavo::eOk);
    EXPECT_EQ(styleName(piece<KtDbText>(0)->textStyle()), L"EXPLODED0");
    EXPECT_EQ(styleCount(), before + 1);
}

TEST_F(KtGiExplodeTextTest, MultilineTextGetsTheStylePrefix)
{
    KtGiWorldDrawImplForExplode vectoriser;
    ASSERT_EQ(explodeWith(vectoriser, [](KtGiWorldDraw *) {}), Tavo::eCannotExplodeEntity);
    KtGiTextStyle style;
    style.setFont(L"Arial", false, false, 0, 0);
    style.setOverlined(true);
    vectoriser.mtextProc(KtGePoint3d(), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 1, 0), L"Hi", -1,
                         false, &style, nullptr);
    vectoriser.getEntityArray(pieces);
    KtDbMText *mtext = piece<KtDbMText>(0);
    ASSERT_NE(mtext, nullptr);
    const std::wstring contents = takeText(mtext->contents());
    EXPECT_NE(contents.find(L"\\W1.000000;\\T1.000000;\\O\\l\\kHi"), std::wstring::npos)
            << std::string(contents.begin(), contents.end());
}

} // namespace
