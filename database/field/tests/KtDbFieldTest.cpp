// The field object: its properties, children, named data, hyperlink and placement, and the field
// operations the library installs for objects and texts at start-up.

#include "KtDbField.h"

#include "KtDbAttribute.h"
#include "KtDbAttributeImp.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbFieldHooks.h"
#include "KtDbHyperlink.h"
#include "KtDbMText.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "PvDbFieldObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A field is driven through its calls, and the results are checked on the field, its host object
// and the database. setNameCode and addNameMText build the recurring case: a text field whose code
// refers to a value child by index. Children are closed before their field and a field before the
// text that shows it, since values can move up as objects close. KtDbFieldAttributeTest sets up
// its own drawing for an attribute whose multiline text is split for an older save and put
// together again on load.
class KtDbFieldTest : public PvDbFieldObjectTest
{
protected:
    // Gives field the code "Name: " followed by a value child that shows plan.dxf.
    void setNameCode(KtDbField *field)
    {
        KtArray<KtDbField *> children;
        // addValueField returns an id, so the child is opened for write here. It stays open
        // through setFieldCode and is closed afterwards.
        children.append(openField(addValueField(L"plan.dxf"), KtDb::kForWrite));
        // The 0 in _FldIdx 0 is the position in children, so the field reads "Name: " followed by
        // the value of children[0].
        ASSERT_EQ(field->setFieldCode(L"Name: %<\\_FldIdx 0>%", KtDbField::kFieldPlainText,
                                      &children),
                  Tavo::eOk);
        ASSERT_EQ(children[0]->close(), Tavo::eOk);
    }

    // A new MText whose "TEXT" field (fieldId) has the name code.
    void addNameMText(KtDbMText *&mtext, KtDbObjectId &fieldId)
    {
        KtDbField *field = addField();
        // A failed ASSERT leaves just setNameCode itself; the wrapper makes this function stop
        // too.
        ASSERT_NO_FATAL_FAILURE(setNameCode(field));
        mtext = new KtDbMText;
        // The text joins the database before it is given a field. It is left open for the caller,
        // while the field is closed.
        ASSERT_EQ(db->addKtDbObject(mtext), Tavo::eOk);
        ASSERT_EQ(mtext->setField(L"TEXT", field, fieldId), Tavo::eOk);
        ASSERT_EQ(field->close(), Tavo::eOk);
    }
};

} // namespace

TEST_F(KtDbFieldTest, OptionsAreTakenOnlyWithinTheirRange)
{
    KtDbField field;

    // Rows run in order on one field, so a refused value must leave what the row before it set.
    // Evaluation 64 answers eNotApplicable and the option stays 63; filing 2 leaves the 0 set just
    // before.
    const struct
    {
        const char *name;
        Tavo::ErrorStatus (KtDbField::*set)(int);
        int (KtDbField::*get)() const;
        int value;
        Tavo::ErrorStatus status;
        int after;
    } cases[] = {
            {"evaluation 63", &KtDbField::setEvaluationOption, &KtDbField::evaluationOption, 63,
             Tavo::eOk, 63},
            {"evaluation 64", &KtDbField::setEvaluationOption, &KtDbField::evaluationOption, 64,
             Tavo::eNotApplicable, 63},
            {"filing 1", &KtDbField::setFilingOption, &KtDbField::filingOption, 1, Tavo::eOk, 1},
            {"filing 0", &KtDbField::setFilingOption, &KtDbField::filingOption, 0, Tavo::eOk, 0},
            {"filing 2", &KtDbField::setFilingOption, &KtDbField::filingOption, 2,
             Tavo::eNotApplicable, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((field.*c.set)(c.value), c.status);
        EXPECT_EQ((field.*c.get)(), c.after);
    }
    // Setting the options has moved neither the state nor the evaluation status.
    EXPECT_EQ(field.state(), KtDbField::kFieldCodeSet);
    EXPECT_EQ(field.evaluationStatus(), KtDbField::kNotYetEvaluated);
}

TEST_F(KtDbFieldTest, ATextFieldNeedsTheExactIdAndAChild)
{
    KtDbField *field = addField();
    ASSERT_EQ(field->setEvaluatorId(L"_text"), Tavo::eOk);
    // The id alone is not enough while there is no child.
    EXPECT_FALSE(field->isTextField());

    auto *child = new KtDbField;
    KtDbObjectId childId;
    // On a field, setField with an empty key adds a child and makes the field its owner.
    ASSERT_EQ(field->setField(L"", child, childId), Tavo::eOk);
    EXPECT_EQ(childId, child->objectId());
    EXPECT_EQ(child->ownerId(), field->objectId());
    ASSERT_EQ(child->close(), Tavo::eOk);
    EXPECT_EQ(field->childCount(), 1);
    EXPECT_TRUE(field->isTextField());
    // The comparison is case-sensitive: the child is still there, yet _TEXT makes no text field.
    ASSERT_EQ(field->setEvaluatorId(L"_TEXT"), Tavo::eOk);
    EXPECT_FALSE(field->isTextField());
    ASSERT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldTest, GetChildAnswersRangeErasureAndTheOpen)
{
    KtDbField *field = addField();
    for (int i = 0; i < 2; ++i) {
        auto *child = new KtDbField;
        KtDbObjectId id;
        ASSERT_EQ(field->setField(L"", child, id), Tavo::eOk);
        if (i == 1) {
            // The erased child keeps its entry at index 1, so the lookup below finds it and
            // reports the erasure.
            ASSERT_EQ(child->erase(true), Tavo::eOk);
        }
        ASSERT_EQ(child->close(), Tavo::eOk);
    }

    // A non-null pointer goes in, so the null checked after the failing call must have been
    // written by getChild. The next failing call is set up the same way.
    KtDbField *child = reinterpret_cast<KtDbField *>(field);
    // Two children make 0 and 1 valid, and 2 is the first index outside.
    EXPECT_EQ(field->getChild(2, child, KtDb::kForRead), Tavo::eOutOfRange);
    EXPECT_EQ(child, nullptr);
    child = field;
    EXPECT_EQ(field->getChild(1, child, KtDb::kForRead), Tavo::eWasErased);
    EXPECT_EQ(child, nullptr);
    ASSERT_EQ(field->getChild(0, child, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->ownerId(), field->objectId());
    EXPECT_EQ(child->close(), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldTest, NamedDataKeepsOnePairPerExactKey)
{
    KtDbField field;
    KtValue value(1);
    EXPECT_EQ(field.getData(L"Key", &value), Tavo::eKeyNotFound);
    // A miss leaves the caller's value as it was, here still the long 1.
    EXPECT_EQ(value.dataType(), KtValue::kLong);

    const KtValue first(1.5);
    const KtValue second(L"two");
    const KtValue other(3);
    EXPECT_EQ(field.setData(L"Key", &first), Tavo::eOk);
    // The same key replaces the value, even with a change of type from real to text. KEY on the
    // next line differs in case and becomes a second pair.
    EXPECT_EQ(field.setData(L"Key", &second, false), Tavo::eOk);
    EXPECT_EQ(field.setData(L"KEY", &other), Tavo::eOk);
    EXPECT_EQ(pvFieldImp(&field)->data().length(), 2);

    ASSERT_EQ(field.getData(L"Key", &value), Tavo::eOk);
    const wchar_t *text = nullptr;
    ASSERT_TRUE(value.get(text));
    EXPECT_STREQ(text, L"two");
    ASSERT_EQ(field.getData(L"KEY", &value), Tavo::eOk);
    EXPECT_EQ(value.dataType(), KtValue::kLong);
}

TEST_F(KtDbFieldTest, TheFormatComesFromTheCodeUntilOneIsSet)
{
    KtDbField field;
    // Set as the filing of a field leaves it: the code without a parsed format.
    pvFieldImp(&field)->m_fieldCode = L"\\AcVar Filename \\f \"%fn6\"";
    // With no format set, the answer is the quoted text after \f in the code.
    EXPECT_STREQ(field.getFormat(), L"%fn6");
    ASSERT_EQ(field.setFormat(L"%tc1"), Tavo::eOk);
    wchar_t *format = nullptr;
    ASSERT_EQ(field.getFormat(format), Tavo::eOk);
    EXPECT_EQ(pvFieldTake(format), L"%tc1");
    // setFormat also reaches the value, so field and value give the same format.
    EXPECT_STREQ(pvFieldImp(&field)->value().getFormat(), L"%tc1");
}

TEST_F(KtDbFieldTest, HyperlinkIsKeptWithTheFieldAndRemovable)
{
    // Outside a database: the link's application need not be registered anywhere.
    auto *field = new KtDbField;
    EXPECT_FALSE(field->hasHyperlink());
    KtHyperlink link;
    EXPECT_EQ(field->getHyperlink(link), Tavo::eKeyNotFound);

    ASSERT_EQ(field->setHyperlink(L"http://plans/a", L"Site plan", L"#north", 3), Tavo::eOk);
    EXPECT_TRUE(field->hasHyperlink());
    ASSERT_EQ(field->getHyperlink(link), Tavo::eOk);
    EXPECT_STREQ(link.url.kwszPtr(), L"http://plans/a");
    EXPECT_STREQ(link.description.kwszPtr(), L"Site plan");
    EXPECT_STREQ(link.subLocation.kwszPtr(), L"#north");
    EXPECT_EQ(link.flags, 3);

    // The library's entry point for callers that hold a field.
    wchar_t *name = nullptr;
    wchar_t *display = nullptr;
    long flags = 0;
    // Null pointers stand for the parts that are not asked for, here the two between name and
    // display.
    ASSERT_EQ(ktdbGetHyperlink(field, &name, nullptr, nullptr, &display, &flags), Tavo::eOk);
    EXPECT_EQ(pvFieldTake(name), L"http://plans/a");
    EXPECT_EQ(pvFieldTake(display), L"Site plan");
    EXPECT_EQ(flags, 3);

    // The flags of the value form are not stored; an empty URL removes the link.
    link.url = L"http://plans/b";
    // 9 goes in and 0 comes out. The 3 of the earlier link is gone as well, so nothing of its
    // flags carries over.
    link.flags = 9;
    ASSERT_EQ(field->setHyperlink(link), Tavo::eOk);
    ASSERT_EQ(field->getHyperlink(link), Tavo::eOk);
    EXPECT_STREQ(link.url.kwszPtr(), L"http://plans/b");
    EXPECT_EQ(link.flags, 0);
    link.url = L"";
    ASSERT_EQ(field->setHyperlink(link), Tavo::eOk);
    EXPECT_FALSE(field->hasHyperlink());

    // Puts a link back so that removeHyperlink has something to remove; an empty description and
    // location are accepted.
    ASSERT_EQ(field->setHyperlink(L"http://plans/c", L"", L""), Tavo::eOk);
    ASSERT_EQ(field->removeHyperlink(), Tavo::eOk);
    EXPECT_FALSE(field->hasHyperlink());
    // The field is in no database, so it is deleted here and not closed.
    delete field;
}

TEST_F(KtDbFieldTest, PlacingAFieldPutsItUnderItsObjectAndOnTheList)
{
    auto *host = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(host), Tavo::eOk);
    auto *field = new KtDbField;
    // One call adds the field to the host's database, stores it under the key and enters it in the
    // field list. That is why postInDatabase answers eAlreadyInDb afterwards.
    ASSERT_EQ(field->setInObject(host, L"TEXT"), Tavo::eOk);
    EXPECT_FALSE(field->objectId().isNull());
    EXPECT_EQ(field->postInDatabase(db.get()), Tavo::eAlreadyInDb);
    const KtDbObjectId fieldId = field->objectId();
    ASSERT_EQ(field->close(), Tavo::eOk);

    EXPECT_TRUE(host->hasFields());
    KtDbField *found = nullptr;
    ASSERT_EQ(host->getField(L"TEXT", found, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), fieldId);
    EXPECT_EQ(found->close(), Tavo::eOk);
    // found still holds the pointer to the closed field, so the null checked next shows that a
    // miss resets it.
    EXPECT_EQ(host->getField(L"OTHER", found, KtDb::kForRead), Tavo::eKeyNotFound);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(listedFields(), std::vector<KtDbObjectId>{fieldId});
    EXPECT_EQ(host->close(), Tavo::eOk);

    // Outside a database there is nowhere to put it.
    KtDbDictionary loose;
    KtDbField other;
    EXPECT_EQ(other.setInObject(&loose, L"TEXT"), Tavo::eNotApplicable);
    EXPECT_TRUE(other.objectId().isNull());
}

TEST_F(KtDbFieldTest, PlacingAnswersWhatTheObjectsSetFieldAnswers)
{
    // Without a named-objects dictionary the field cannot be listed: that is no success.
    KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
            KtDbObjectId());
    auto *host = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(host), Tavo::eOk);
    auto *field = new KtDbField;
    // Any error will do here; what counts is that setInObject does not answer eOk when the listing
    // fails.
    EXPECT_NE(field->setInObject(host, L"TEXT"), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(host->close(), Tavo::eOk);
}

TEST_F(KtDbFieldTest, TheLibraryInstallsTheFieldOperationsAtStartUp)
{
    // Nothing here installs them: the start-up of the library did.
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    ASSERT_NE(hooks.fieldObject, nullptr);
    ASSERT_NE(hooks.setFieldCode, nullptr);
    ASSERT_NE(hooks.fieldCode, nullptr);
    EXPECT_EQ(ktrxFindClass(L"AcDbField"), KtDbField::desc());
    // create() makes a loose object through the class description, and the caller deletes it.
    KtRxObject *made = KtDbField::desc()->create();
    EXPECT_NE(KtDbField::cast(made), nullptr);
    delete made;
    EXPECT_NE(KtDbField::desc()->queryX(KtDbEntityHyperlinkPE::desc()), nullptr);

    // MText shows the value of the text field it is given.
    KtDbMText *mtext = nullptr;
    KtDbObjectId fieldId;
    ASSERT_NO_FATAL_FAILURE(addNameMText(mtext, fieldId));
    EXPECT_TRUE(mtext->hasFields());
    EXPECT_EQ(pvFieldTake(mtext->contents()), L"Name: plan.dxf");
    KtDbField *text = nullptr;
    ASSERT_EQ(mtext->getField(L"TEXT", text, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(text->objectId(), fieldId);
    EXPECT_STREQ(text->getValue(), L"Name: plan.dxf");
    EXPECT_EQ(text->close(), Tavo::eOk);

    // A single-line text takes the value of its field as it closes.
    auto *line = new KtDbText;
    ASSERT_EQ(db->addKtDbObject(line), Tavo::eOk);
    const KtDbObjectId lineId = line->objectId();
    auto *lineField = new KtDbField;
    // Here the field is attached first and gets its code afterwards, while it is still open, the
    // other way round from addNameMText.
    ASSERT_EQ(line->setField(L"TEXT", lineField, fieldId), Tavo::eOk);
    KtArray<KtDbField *> lineChildren;
    lineChildren.append(openField(addValueField(L"plan.dxf"), KtDb::kForWrite));
    ASSERT_EQ(lineField->setFieldCode(L"[%<\\_FldIdx 0>%]", KtDbField::kFieldPlainText,
                                      &lineChildren),
              Tavo::eOk);
    // The order of the closes matters: child, then field, then line, so that the line finds a
    // finished value when it closes.
    ASSERT_EQ(lineChildren[0]->close(), Tavo::eOk);
    ASSERT_EQ(lineField->close(), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);
    // The object is opened again by id, because the text is taken on close and line must not be
    // used after that.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, lineId, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(KtDbText::cast(opened)->textStringConst(), L"[plan.dxf]");
    EXPECT_EQ(opened->close(), Tavo::eOk);
    EXPECT_EQ(mtext->close(), Tavo::eOk);
}

TEST_F(KtDbFieldTest, CopyingTheFieldOfAnObjectKeepsItsTextAndValue)
{
    // A source object whose "TEXT" field shows "Name: " and the value of its child.
    auto *source = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(source), Tavo::eOk);
    auto *text = new KtDbField;
    KtDbObjectId textId;
    ASSERT_EQ(source->setField(L"TEXT", text, textId), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(setNameCode(text));
    ASSERT_EQ(text->close(), Tavo::eOk);
    const KtDbObjectId sourceId = source->objectId();
    ASSERT_EQ(source->close(), Tavo::eOk);

    auto *target = new KtDbDictionary;
    ASSERT_EQ(db->addKtDbObject(target), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, sourceId, KtDb::kForRead), Tavo::eOk);
    // The copy works between implementation objects. The source is opened just for reading, while
    // the target is still open from its creation.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(target)->CopyFieldFrom(
                      KtDbSystemInternals::getImpObject(opened)),
              Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    KtDbField *copy = nullptr;
    ASSERT_EQ(target->getField(L"TEXT", copy, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(copy->objectId(), textId);
    EXPECT_TRUE(copy->isTextField());
    // The code can stay the same, because _FldIdx 0 refers to a position in the copy's own child
    // list and not to an id.
    EXPECT_STREQ(pvFieldImp(copy)->m_fieldCode.kwszPtr(), L"Name: %<\\_FldIdx 0>%");
    // Its close took the copied child's value, so the stored text is whole.
    EXPECT_STREQ(copy->getValue(), L"Name: plan.dxf");
    EXPECT_EQ(copy->close(), Tavo::eOk);
    EXPECT_EQ(target->close(), Tavo::eOk);
}

namespace {

// A drawing with a block reference whose attribute has a multiline form.
class KtDbFieldAttributeTest : public PvEntityDatabaseTest
{
protected:
    KtDbFieldAttributeTest() : PvEntityDatabaseTest(true) {}

    KtDbObjectId addValueField(const wchar_t *valueText)
    {
        auto *field = new KtDbField;
        EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
        EXPECT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
        // Written after the code and straight into the member, so the field shows valueText and
        // not a file name worked out from the variable.
        pvFieldImp(field)->m_valueText = valueText;
        const KtDbObjectId id = field->objectId();
        EXPECT_EQ(field->close(), Tavo::eOk);
        return id;
    }

    KtDbField *openField(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        // Passing the class makes the open refuse an object of another class, which is what allows
        // the static_cast below.
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, KtDbField::desc()), Tavo::eOk);
        return static_cast<KtDbField *>(object);
    }

    /// The attribute, open for write, of a new reference in model space.
    KtDbAttribute *addAttribute()
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *sign = new KtDbBlockTableRecord;
        EXPECT_EQ(sign->setName(L"SIGN"), Tavo::eOk);
        KtDbObjectId signId;
        EXPECT_EQ(table->add(signId, sign), Tavo::eOk);
        EXPECT_EQ(sign->close(), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        auto *reference = new KtDbBlockReference(KtGePoint3d(50, 50, 0), signId);
        KtDbObjectId referenceId;
        // The reference joins the database first, and the attribute is then appended to a
        // reference that already has its place there.
        EXPECT_EQ(model->appendKtDbEntity(referenceId, reference), Tavo::eOk);
        EXPECT_EQ(model->close(), Tavo::eOk);
        auto *attribute = new KtDbAttribute(KtGePoint3d(50, 60, 0), L"single", L"ADDR");
        (void)attribute->setHeight(2.0);
        KtDbObjectId id;
        EXPECT_EQ(reference->appendAttribute(id, attribute), Tavo::eOk);
        auto *mtext = new KtDbMText;
        (void)mtext->setTextHeight(2.0);
        (void)mtext->setContents(L"one\\Ptwo");
        // mtext is handed over to the attribute and is neither closed nor deleted here. Its
        // contents make two lines, since \P starts a new paragraph.
        EXPECT_EQ(attribute->setMTextAttribute(mtext), Tavo::eOk);
        // The reference is closed, but the attribute stays open for write and the caller has to
        // close it.
        EXPECT_EQ(reference->close(), Tavo::eOk);
        return attribute;
    }
};

KtDbAttributeImp *fieldAttributeImp(KtDbObject *object)
{
    return static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(object));
}

} // namespace

TEST_F(KtDbFieldAttributeTest, AnOlderSaveSplitsTheFieldAndALoadGivesTheFormTheLinesOption)
{
    KtDbAttribute *attribute = addAttribute();
    auto *field = new KtDbField;
    KtDbObjectId formFieldId;
    ASSERT_EQ(attribute->setField(L"TEXT", field, formFieldId), Tavo::eOk);
    KtArray<KtDbField *> children;
    children.append(openField(addValueField(L"one"), KtDb::kForWrite));
    children.append(openField(addValueField(L"two"), KtDb::kForWrite));
    ASSERT_EQ(field->setFieldCode(L"%<\\_FldIdx 0>%\\P%<\\_FldIdx 1>%", KtDbField::kFieldPlainText,
                                  &children),
              Tavo::eOk);
    for (KtDbField *child : children)
        ASSERT_EQ(child->close(), Tavo::eOk);
    ASSERT_EQ(field->close(), Tavo::eOk);

    // An R2004 save gives line 1 a field of its own, whose children are copies that are closed.
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(fieldAttributeImp(attribute)->decomposeForSave(KtDb::kDwgAC1018, replacement,
                                                             replacementId, exchange),
              Tavo::eOk);
    KtDbField *line = nullptr;
    ASSERT_EQ(attribute->getField(L"TEXT", line, KtDb::kForWrite), Tavo::eOk);
    ASSERT_NE(line->objectId(), formFieldId);
    ASSERT_EQ(line->childCount(), 1);
    KtDbField *copy = nullptr;
    ASSERT_EQ(line->getChild(0, copy, KtDb::kForRead), Tavo::eOk);
    EXPECT_STREQ(copy->getValue(), L"one");
    EXPECT_EQ(copy->close(), Tavo::eOk);
    EXPECT_STREQ(line->getValue(), L"one");
    // Set on the line's field alone, so a 7 found on the form's field or its children after the
    // load must come from here.
    ASSERT_EQ(line->setEvaluationOption(7), Tavo::eOk);
    ASSERT_EQ(line->close(), Tavo::eOk);

    // The load makes the form's field the text field again, with line 1's option throughout.
    ASSERT_EQ(fieldAttributeImp(attribute)->composeForLoad(attribute, 0, KtDb::kDwgAC1018),
              Tavo::eOk);
    KtDbField *form = nullptr;
    ASSERT_EQ(attribute->getField(L"TEXT", form, KtDb::kForRead), Tavo::eOk);
    // The field from before the split is back under TEXT with its old id, not a new field with the
    // same text.
    EXPECT_EQ(form->objectId(), formFieldId);
    EXPECT_EQ(form->evaluationOption(), 7);
    for (int i = 0; i < form->childCount(); ++i) {
        KtDbField *child = nullptr;
        ASSERT_EQ(form->getChild(i, child, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(child->evaluationOption(), 7);
        EXPECT_EQ(child->close(), Tavo::eOk);
    }
    EXPECT_EQ(form->close(), Tavo::eOk);
    EXPECT_EQ(attribute->close(), Tavo::eOk);
}

TEST_F(KtDbFieldTest, NewMTextContentsKeepTheFieldWhereItsValueStands)
{
    KtDbMText *mtext = nullptr;
    KtDbObjectId fieldId;
    ASSERT_NO_FATAL_FAILURE(addNameMText(mtext, fieldId));

    ASSERT_EQ(mtext->setContents(L"File plan.dxf here"), Tavo::eOk);
    KtDbField *text = openField(fieldId);
    ASSERT_NE(text, nullptr);
    // The child's value plan.dxf is found in the new contents and that stretch becomes the
    // reference again, with the words around it as plain text.
    EXPECT_STREQ(pvFieldImp(text)->m_fieldCode.kwszPtr(), L"File %<\\_FldIdx 0>% here");
    EXPECT_EQ(text->childCount(), 1);
    EXPECT_STREQ(text->getValue(), L"File plan.dxf here");
    // Closed before the contents change again, because that change takes away the child and then
    // the field itself.
    EXPECT_EQ(text->close(), Tavo::eOk);

    // Contents without the value drop the child, and a text field without children goes.
    ASSERT_EQ(mtext->setContents(L"nothing"), Tavo::eOk);
    EXPECT_FALSE(mtext->hasFields());
    EXPECT_EQ(pvFieldTake(mtext->contents()), L"nothing");
    EXPECT_EQ(mtext->close(), Tavo::eOk);
}
