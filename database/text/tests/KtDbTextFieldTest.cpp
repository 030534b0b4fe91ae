// Single-line text carrying a field under "TEXT", with a stand-in field whose value is a text:
// its text, and the grey backgrounds drawn behind the field's value.
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFieldHooks.h"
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

/// Stands in for the fields module's field: its evaluated text is value.
class PvTextTestField : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvTextTestField)
public:
    std::wstring value;
    /// The code shown with the field markers (form 0x12); the value when empty.
    std::wstring marked;
};

KTRX_DEFINE_CLASS(PvTextTestField, KtDbObject, L"PvTextTestField", L"AcDbObject", 0, 0, 0, nullptr,
                  L"PVTEXTTESTFIELD", L"Tests")

namespace {

KtDbFieldHooks textFieldTestHooks()
{
    KtDbFieldHooks hooks;
    hooks.fieldObject = [](KtDbField *field) { return reinterpret_cast<KtDbObject *>(field); };
    hooks.isField = [](const KtDbObject *object) {
        return PvTextTestField::cast(object) != nullptr;
    };
    hooks.postInDatabase = [](KtDbField *field, KtDbDatabase *db) {
        KtDbObject *object = reinterpret_cast<KtDbObject *>(field);
        return object->objectId().isNull() ? db->addKtDbObject(object) : Tavo::eOk;
    };
    hooks.appendChild = [](KtDbObject *, KtDbObjectId) {};
    hooks.removeChild = [](KtDbObject *, KtDbObjectId) { return true; };
    hooks.newFieldList = []() -> KtDbObject * { return new KtDbDictionary; };
    hooks.listAdd = [](KtDbObject *, KtDbObjectId) { return Tavo::eOk; };
    hooks.listRemove = [](KtDbObject *, KtDbObjectId) { return Tavo::eOk; };
    hooks.fieldCode = [](const KtDbObject *field, int form) -> wchar_t * {
        const PvTextTestField *own = PvTextTestField::cast(field);
        const std::wstring &code = form == 0x12 && !own->marked.empty() ? own->marked : own->value;
        wchar_t *copy = nullptr;
        (void)ktutNewString(code.c_str(), copy);
        return copy;
    };
    hooks.isTextField = [](const KtDbObject *) { return true; };
    return hooks;
}

class KtDbTextFieldTest : public PvDbTextBoxFixture
{
protected:
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        static bool registered = false;
        if (!registered) {
            PvTextTestField::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        const KtDbFieldHooks hooks = textFieldTestHooks();
        formerHooks = KtDbFieldHooks::install(&hooks);
        auto *named = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(named), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        EXPECT_EQ(named->close(), Tavo::eOk);
    }

    void TearDown() override
    {
        PvDbTextBoxFixture::TearDown();
        KtDbFieldHooks::install(&formerHooks);
    }

    /// A text in the database, left open for write, with a field of value under "TEXT".
    KtDbText *textWithField(const wchar_t *value, KtDbObjectId &fieldId,
                            const wchar_t *marked = L"")
    {
        auto *text = new KtDbText(KtGePoint3d(0, 0, 0), L"stored", KtDbObjectId::kNull, 1.0, 0.0);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        auto *field = new PvTextTestField;
        field->value = value;
        field->marked = marked;
        EXPECT_EQ(text->setField(L"TEXT", reinterpret_cast<KtDbField *>(field), fieldId),
                  Tavo::eOk);
        EXPECT_EQ(field->close(), Tavo::eOk);
        return text;
    }

    void setFieldValue(KtDbObjectId fieldId, const wchar_t *value)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, fieldId, KtDb::kForWrite), Tavo::eOk);
        PvTextTestField::cast(object)->value = value;
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    KtDbFieldHooks formerHooks;
};

} // namespace

TEST_F(KtDbTextFieldTest, ATextFieldSetsTheTextAndConvertingDetachesIt)
{
    KtDbObjectId fieldId;
    KtDbText *text = textWithField(L"value", fieldId);
    EXPECT_STREQ(text->textStringConst(), L"value");
    EXPECT_TRUE(text->hasFields());
    setFieldValue(fieldId, L"later");
    EXPECT_EQ(text->convertFieldToText(), Tavo::eOk);
    EXPECT_STREQ(text->textStringConst(), L"later");
    EXPECT_FALSE(text->hasFields());
    EXPECT_EQ(text->convertFieldToText(), Tavo::eOk);
    EXPECT_EQ(text->close(), Tavo::eOk);
}

TEST_F(KtDbTextFieldTest, ClosingAChangedTextTakesTheFieldsText)
{
    KtDbObjectId fieldId;
    KtDbText *text = textWithField(L"value", fieldId);
    const KtDbObjectId id = text->objectId();
    EXPECT_EQ(text->close(), Tavo::eOk);
    setFieldValue(fieldId, L"new value");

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
    KtDbObjectId fieldId;
    KtDbText *text = textWithField(L"AB 12", fieldId, L"AB %<12>%");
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
