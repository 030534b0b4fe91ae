// Single-line text carrying a text field under "TEXT" whose child keeps the value a drawing
// stored with it: its text, and the grey backgrounds drawn behind the field's value.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMTextRecordingDraw.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KtDbTextFieldTest : public PvDbTextBoxFixture
{
protected:
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        auto *named = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(named), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        EXPECT_EQ(named->close(), Tavo::eOk);
    }

    /// A text in the database, left open for write, with a text field of code under "TEXT"
    /// whose one child shows value; the child's id in childId.
    KtDbText *textWithField(const wchar_t *code, const wchar_t *value, KtDbObjectId &childId)
    {
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"stored", KtDbObjectId::kNull, 1.0, 0.0);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        auto *field = new KtDbField;
        EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
        auto *child = new KtDbField;
        EXPECT_EQ(child->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
        setStoredValue(child, value);
        KtArray<KtDbField *> children;
        children.append(child);
        EXPECT_EQ(field->setFieldCode(code, KtDbField::kFieldPlainText, &children), Tavo::eOk);
        childId = child->objectId();
        EXPECT_EQ(child->close(), Tavo::eOk);
        KtDbObjectId fieldId;
        EXPECT_EQ(text->setField(L"TEXT", field, fieldId), Tavo::eOk);
        EXPECT_EQ(field->close(), Tavo::eOk);
        return text;
    }

    /// No evaluator is part of the system: a field shows the value a drawing stored with it,
    /// set here where the loader puts it.
    static void setStoredValue(KtDbField *field, const wchar_t *value)
    {
        static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field))->m_valueText = value;
    }

    void setFieldValue(KtDbObjectId fieldId, const wchar_t *value)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, fieldId, KtDb::kForWrite, KtDbField::desc()),
                  Tavo::eOk);
        setStoredValue(static_cast<KtDbField *>(object), value);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
};

} // namespace

TEST_F(KtDbTextFieldTest, ATextFieldSetsTheTextAndConvertingDetachesIt)
{
    KtDbObjectId childId;
    KtDbText *text = textWithField(L"%<\\_FldIdx 0>%", L"value", childId);
    EXPECT_STREQ(text->textStringConst(), L"value");
    EXPECT_TRUE(text->hasFields());
    setFieldValue(childId, L"later");
    EXPECT_EQ(text->convertFieldToText(), Tavo::eOk);
    EXPECT_STREQ(text->textStringConst(), L"later");
    EXPECT_FALSE(text->hasFields());
    EXPECT_EQ(text->convertFieldToText(), Tavo::eOk);
    EXPECT_EQ(text->close(), Tavo::eOk);
}

TEST_F(KtDbTextFieldTest, ClosingAChangedTextTakesTheFieldsText)
{
    KtDbObjectId childId;
    KtDbText *text = textWithField(L"%<\\_FldIdx 0>%", L"value", childId);
    const KtDbObjectId id = text->objectId();
    EXPECT_EQ(text->close(), Tavo::eOk);
    setFieldValue(childId, L"new value");

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbText::cast(object)->setHeight(2.0), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(KtDbText::cast(object)->textStringConst(), L"new value");
    EXPECT_TRUE(object->hasFields());
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// With FIELDDISPLAY 1 the value of each field run gets a grey filled box behind it, from the
// run's left edge to its advance and over the font's height; extents draw no boxes.
TEST_F(KtDbTextFieldTest, FieldValuesDrawOnGreyBackgrounds)
{
    KtDbObjectId childId;
    KtDbText *text = textWithField(L"AB %<\\_FldIdx 0>%", L"12", childId);
    ASSERT_EQ(text->setPosition(KtGePoint3d(1, 2, 0)), Tavo::eOk);
    KtCmEntityColor red;
    (void)red.setColorIndex(1);

    LayoutTestDraw draw(kKtGiStandardDisplay, db.get());
    draw.traits.setTrueColor(red);
    draw.traits.setFillType(kKtGiFillNever);
    ASSERT_TRUE(text->worldDraw(&draw));
    ASSERT_EQ(draw.calls.texts.size(), 1u);
    EXPECT_EQ(draw.calls.texts[0].second, L"AB 12");
    ASSERT_EQ(draw.calls.polygons.size(), 1u);
    // "AB " takes 1.8, the value "12" the next 1.2; the box font is 1 high without descent.
    const KtGePoint3d expected[4] = {{2.8, 2, 0}, {2.8, 3, 0}, {4, 3, 0}, {4, 2, 0}};
    ASSERT_EQ(draw.calls.polygons[0].size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(draw.calls.polygons[0][i].isEqualTo(expected[i]))
                << i << ": " << draw.calls.polygons[0][i].x << " " << draw.calls.polygons[0][i].y;
    const auto &[colour, fill] = draw.calls.polygonTraits[0];
    EXPECT_TRUE(colour.isByColor());
    EXPECT_EQ(colour.red(), 192);
    EXPECT_EQ(colour.green(), 192);
    EXPECT_EQ(colour.blue(), 192);
    EXPECT_EQ(fill, kKtGiFillAlways);
    // The colour is put back; the text itself is drawn filled.
    EXPECT_TRUE(draw.traits.trueColor() == red);

    LayoutTestDraw extents(kKtGiForExtents, db.get());
    ASSERT_TRUE(text->worldDraw(&extents));
    EXPECT_EQ(extents.calls.texts.size(), 1u);
    EXPECT_TRUE(extents.calls.polygons.empty());
    EXPECT_EQ(text->close(), Tavo::eOk);
}
