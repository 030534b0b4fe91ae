// The field behind a dimension's text: taken from an MText and handed to one, children and all.

#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbMText.h"
#include "KtRxClass.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <string>
#include <vector>

// Checks that a dimension takes its text field from an MText as a deep copy and hands a further
// copy on to another MText. addMText builds a source whose parent field has two children with
// stored values, and textField reads any object's "TEXT" field back as the parent's value followed
// by those of its children. Source, dimension and target can so be held against one expected list,
// while the collected ids and owners tell copies from shared fields. The steps of the test depend
// on each other: the refusals need a dimension without a field, and the target must be filled
// before the dimension's field is removed.
class KtDbDimensionFieldTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        standardId = addStandard();
    }

    /// No evaluator is part of the system: a field shows the value a drawing stored with it,
    /// set here where the loader puts it.
    static KtDbField *newValueField(const wchar_t *value)
    {
        auto *field = new KtDbField;
        EXPECT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
        static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field))->m_valueText = value;
        return field;
    }

    /// A new MText in the database, open for write; with a "TEXT" text field of code and
    /// children "first" and "second" when code is given.
    KtDbMText *addMText(const wchar_t *code)
    {
        auto *mtext = new KtDbMText;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, mtext), Tavo::eOk);
        if (code != nullptr) {
            auto *field = new KtDbField;
            EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
            KtArray<KtDbField *> children;
            // The place in this array is the number the \_FldIdx markers of the code refer to: 0
            // gives "first" and 1 gives "second", so the parent reads "first and second".
            children.append(newValueField(L"first"));
            children.append(newValueField(L"second"));
            EXPECT_EQ(field->setFieldCode(code, KtDbField::kFieldPlainText, &children), Tavo::eOk);
            // The children are closed after the parent has taken them, through the pointers still
            // held in the array.
            for (KtDbField *child : children)
                EXPECT_EQ(child->close(), Tavo::eOk);
            KtDbObjectId fieldId;
            EXPECT_EQ(mtext->setField(L"TEXT", field, fieldId), Tavo::eOk);
            EXPECT_EQ(field->close(), Tavo::eOk);
        }
        return mtext;
    }

    /// The value of the "TEXT" field of object, then the values of its children; their ids
    /// and owners in ids and owners.
    std::vector<std::wstring> textField(const KtDbObject *object, std::vector<KtDbObjectId> &ids,
                                        std::vector<KtDbObjectId> *owners = nullptr)
    {
        std::vector<std::wstring> values;
        KtDbField *field = nullptr;
        // An object without a field gives an empty list, which is how the test sees that
        // removeTextField worked.
        if (object->getField(L"TEXT", field, KtDb::kForRead) != Tavo::eOk || !field)
            return values;
        values.push_back(dimTestTake(field->getFieldCode(KtDbField::kFieldValueText)));
        for (int i = 0; i < field->childCount(); ++i) {
            KtDbField *child = nullptr;
            EXPECT_EQ(field->getChild(i, child, KtDb::kForRead), Tavo::eOk);
            if (!child)
                continue;
            // Ids and owners are collected for the children alone, so a field with two children
            // gives three values but two ids.
            ids.push_back(child->objectId());
            if (owners)
                owners->push_back(child->ownerId());
            values.push_back(dimTestTake(child->getFieldCode(KtDbField::kFieldValueText)));
            EXPECT_EQ(child->close(), Tavo::eOk);
        }
        EXPECT_EQ(field->close(), Tavo::eOk);
        return values;
    }

    // Copies the text and frees the buffer the field handed out, so a caller has nothing to
    // release. Null becomes an empty string.
    static std::wstring dimTestTake(wchar_t *text)
    {
        std::wstring result = text ? text : L"";
        void *buffer = text;
        ktutDelBuffer(buffer);
        return result;
    }

    KtDbObjectId standardId;
};

TEST_F(KtDbDimensionFieldTest, TheTextFieldTravelsWithItsChildrenAsCopies)
{
    KtDbDimension *dimension = open(addDimension(standardId), KtDb::kForWrite);
    KtDbMText *source = addMText(L"%<\\_FldIdx 0>% and %<\\_FldIdx 1>%");
    KtDbMText *bare = addMText(nullptr);
    // Neither side has a field yet: both directions are refused, and there is nothing to remove.
    // After the first successful take these results could no longer be had.
    EXPECT_EQ(dimension->fieldFromMText(bare), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->fieldToMText(bare), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->removeTextField(), Tavo::eNotApplicable);

    EXPECT_EQ(dimension->fieldFromMText(source), Tavo::eOk);
    wchar_t *text = dimension->dimensionText();
    EXPECT_STREQ(text, L"first and second");
    delete[] text;
    EXPECT_TRUE(pvTestDimensionImp(dimension)->recomputeFlag());
    std::vector<KtDbObjectId> sourceChildren;
    std::vector<KtDbObjectId> ownChildren;
    std::vector<KtDbObjectId> ownOwners;
    const std::vector<std::wstring> expected{L"first and second", L"first", L"second"};
    EXPECT_EQ(textField(source, sourceChildren), expected);
    EXPECT_EQ(textField(dimension, ownChildren, &ownOwners), expected);
    ASSERT_EQ(ownChildren.size(), 2u);
    KtDbObjectId ownField;
    ASSERT_EQ(dimension->getField(L"TEXT", ownField), Tavo::eOk);
    for (std::size_t i = 0; i < ownChildren.size(); ++i) {
        SCOPED_TRACE(i);
        // Equal values could also come from shared children. A different id shows a copy, and the
        // owner shows that the copy hangs under the dimension's own field, not under the source's.
        EXPECT_NE(ownChildren[i], sourceChildren[i]);
        EXPECT_EQ(ownOwners[i], ownField);
    }

    std::vector<KtDbObjectId> copiedChildren;
    EXPECT_EQ(dimension->fieldToMText(bare), Tavo::eOk);
    EXPECT_EQ(textField(bare, copiedChildren), expected);
    EXPECT_EQ(dimension->removeTextField(), Tavo::eOk);
    std::vector<KtDbObjectId> none;
    EXPECT_TRUE(textField(dimension, none).empty());

    EXPECT_EQ(bare->close(), Tavo::eOk);
    EXPECT_EQ(source->close(), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}
