// The field behind a dimension's text: taken from an MText and handed to one, children and all.

#include "KtDbDictionary.h"
#include "KtDbFieldHooks.h"
#include "KtDbMText.h"
#include "KtRxClass.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <algorithm>

/// Stands in for the fields module's field: value is its evaluated text, children the ids of
/// its child fields.
class PvDimTestField : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvDimTestField)
public:
    KtRxObject *clone() const override
    {
        auto *copy = new PvDimTestField;
        copy->value = value;
        return copy;
    }

    std::wstring value;
    std::vector<KtDbObjectId> children;
};

namespace {
KtRxObject *makePvDimTestField()
{
    return new PvDimTestField;
}

PvDimTestField *dimTestField(const KtDbObject *object)
{
    return PvDimTestField::cast(const_cast<KtDbObject *>(object));
}

KtDbFieldHooks dimTestFieldHooks()
{
    KtDbFieldHooks hooks;
    hooks.fieldObject = [](KtDbField *field) { return reinterpret_cast<KtDbObject *>(field); };
    hooks.isField = [](const KtDbObject *object) {
        return PvDimTestField::cast(object) != nullptr;
    };
    hooks.postInDatabase = [](KtDbField *field, KtDbDatabase *db) {
        KtDbObject *object = reinterpret_cast<KtDbObject *>(field);
        return object->objectId().isNull() ? db->addKtDbObject(object) : Tavo::eOk;
    };
    hooks.appendChild = [](KtDbObject *field, KtDbObjectId child) {
        dimTestField(field)->children.push_back(child);
    };
    hooks.removeChild = [](KtDbObject *field, KtDbObjectId child) {
        std::vector<KtDbObjectId> &children = dimTestField(field)->children;
        const auto found = std::find(children.begin(), children.end(), child);
        if (found == children.end())
            return false;
        children.erase(found);
        return true;
    };
    hooks.newFieldList = []() -> KtDbObject * { return new KtDbDictionary; };
    hooks.listAdd = [](KtDbObject *, KtDbObjectId) { return Tavo::eOk; };
    hooks.listRemove = [](KtDbObject *, KtDbObjectId) { return Tavo::eOk; };
    hooks.fieldCode = [](const KtDbObject *field, int) -> wchar_t * {
        wchar_t *copy = nullptr;
        (void)ktutNewString(dimTestField(field)->value.c_str(), copy);
        return copy;
    };
    hooks.isTextField = [](const KtDbObject *) { return true; };
    hooks.childCount = [](const KtDbObject *field) {
        return static_cast<int>(dimTestField(field)->children.size());
    };
    hooks.childAt = [](const KtDbObject *field, int index) {
        return dimTestField(field)->children[static_cast<std::size_t>(index)];
    };
    return hooks;
}
} // namespace

KTRX_DEFINE_CLASS(PvDimTestField, KtDbObject, L"PvDimTestField", L"AcDbObject", 0, 0, 0,
                  makePvDimTestField, L"PVDIMTESTFIELD", L"Tests")

class KtDbDimensionFieldTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        static bool registered = false;
        if (!registered) {
            PvDimTestField::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        const KtDbFieldHooks hooks = dimTestFieldHooks();
        m_formerHooks = KtDbFieldHooks::install(&hooks);
        standardId = addStandard();
    }

    void TearDown() override
    {
        PvDimensionTest::TearDown();
        KtDbFieldHooks::install(&m_formerHooks);
    }

    KtDbObjectId addField(const wchar_t *value)
    {
        auto *field = new PvDimTestField;
        field->value = value;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, field), Tavo::eOk);
        EXPECT_EQ(field->close(), Tavo::eOk);
        return id;
    }

    /// A new MText in the database, open for write; with a "TEXT" field of value and two
    /// children when value is given.
    KtDbMText *addMText(const wchar_t *value)
    {
        auto *mtext = new KtDbMText;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, mtext), Tavo::eOk);
        if (value != nullptr) {
            auto *field = new PvDimTestField;
            field->value = value;
            KtDbObjectId fieldId;
            EXPECT_EQ(mtext->setField(L"TEXT", reinterpret_cast<KtDbField *>(field), fieldId),
                      Tavo::eOk);
            field->children = {addField(L"first"), addField(L"second")};
            EXPECT_EQ(field->close(), Tavo::eOk);
        }
        return mtext;
    }

    /// The values of the "TEXT" field of object and of its children, and the children's ids.
    std::vector<std::wstring> textField(const KtDbObject *object, std::vector<KtDbObjectId> &ids)
    {
        std::vector<std::wstring> values;
        KtDbObjectId fieldId;
        if (object->getField(L"TEXT", fieldId) != Tavo::eOk)
            return values;
        KtDbObject *field = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(field, fieldId, KtDb::kForRead), Tavo::eOk);
        values.push_back(dimTestField(field)->value);
        for (const KtDbObjectId &childId : dimTestField(field)->children) {
            ids.push_back(childId);
            KtDbObject *child = nullptr;
            EXPECT_EQ(ktdbOpenKtDbObject(child, childId, KtDb::kForRead), Tavo::eOk);
            values.push_back(dimTestField(child)->value);
            EXPECT_EQ(child->close(), Tavo::eOk);
        }
        EXPECT_EQ(field->close(), Tavo::eOk);
        return values;
    }

    KtDbObjectId standardId;

private:
    KtDbFieldHooks m_formerHooks;
};

TEST_F(KtDbDimensionFieldTest, TheTextFieldTravelsWithItsChildrenAsCopies)
{
    KtDbDimension *dimension = open(addDimension(standardId), KtDb::kForWrite);
    KtDbMText *source = addMText(L"whole");
    KtDbMText *bare = addMText(nullptr);
    EXPECT_EQ(dimension->fieldFromMText(bare), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->fieldToMText(bare), Tavo::eInvalidInput);
    EXPECT_EQ(dimension->removeTextField(), Tavo::eNotApplicable);

    EXPECT_EQ(dimension->fieldFromMText(source), Tavo::eOk);
    wchar_t *text = dimension->dimensionText();
    EXPECT_STREQ(text, L"whole");
    delete[] text;
    EXPECT_TRUE(pvTestDimensionImp(dimension)->recomputeFlag());
    std::vector<KtDbObjectId> sourceChildren;
    std::vector<KtDbObjectId> ownChildren;
    const std::vector<std::wstring> expected{L"whole", L"first", L"second"};
    EXPECT_EQ(textField(source, sourceChildren), expected);
    EXPECT_EQ(textField(dimension, ownChildren), expected);
    ASSERT_EQ(ownChildren.size(), 2u);
    EXPECT_NE(ownChildren[0], sourceChildren[0]);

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
