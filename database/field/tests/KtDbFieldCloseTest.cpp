// Compiling and evaluating fields through an evaluator, the refresh of a text field when it is
// closed, and the conversion into a text field.

#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbMText.h"
#include "PvCharMapper.h"
#include "PvDbFieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// An evaluator that reports what a test sets, and its loader.
class PvTestEvaluator : public KtFdFieldEvaluator
{
public:
    // Counts the calls, so a test can tell that looking up the evaluator initialised it once and
    // not again for the same code.
    Tavo::ErrorStatus initialize(KtDbField *) override
    {
        ++initialized;
        return Tavo::eOk;
    }

    // The outcome travels in the result, not in the return value: a compileStatus of kSyntaxError
    // still comes back as eOk. The code 5 and the message go along with a success too, which lets
    // a test check that the field keeps them for a failure and not for a success.
    Tavo::ErrorStatus compile(KtDbField *, KtDbDatabase *, KtFdFieldResult *result) override
    {
        (void)result->setEvaluationStatus(compileStatus, 5, L"compiled");
        return Tavo::eOk;
    }

    // Reports the integer 42 and whatever status the test has set. As in compile, the return value
    // stays eOk when evaluateStatus names a failure, so a caller has to look at the result.
    Tavo::ErrorStatus evaluate(KtDbField *, int, KtDbDatabase *, KtFdFieldResult *result) override
    {
        const KtValue value(42);
        (void)result->setFieldValue(&value);
        (void)result->setEvaluationStatus(evaluateStatus, 0, L"");
        return Tavo::eOk;
    }

    // The text deliberately differs from the value 42: a field that shows "forty-two" got it from
    // here and not by turning the number into text itself.
    Tavo::ErrorStatus format(KtDbField *, wchar_t *&text) override
    {
        return ktutNewString(L"forty-two", text);
    }

    // Tests read and write these members directly between calls. The statuses start as success, so
    // a test only sets the one it wants to fail.
    int initialized = 0;
    int compileStatus = KtDbField::kSuccess;
    int evaluateStatus = KtDbField::kSuccess;
};

// Holds its evaluator as a member and hands out a plain pointer to it, so that pointer is good
// only as long as the loader lives. A loader that has been registered must therefore be
// unregistered before it is destroyed.
class PvTestEvaluatorLoader : public KtFdFieldEvaluatorLoader
{
public:
    PvTestEvaluatorLoader() : KtFdFieldEvaluatorLoader(nullptr) {}

    // The null check comes first because building a std::wstring from a null pointer is undefined.
    // The comparison is exact, so any id other than PvTest gets no evaluator.
    KtFdFieldEvaluator *getEvaluator(const wchar_t *id) override
    {
        return id && std::wstring(id) == L"PvTest" ? &evaluator : nullptr;
    }

    // Claims no field, and clears the id so that the caller is not left with an unset pointer. The
    // test evaluator can thus be reached through an id in the code alone.
    KtFdFieldEvaluator *findEvaluator(KtDbField *, wchar_t *&id) override
    {
        id = nullptr;
        return nullptr;
    }

    PvTestEvaluator evaluator;
};

class KtDbFieldCloseTest : public PvDbFieldObjectTest
{
protected:
    // The engine outlives the fixture while the loader is a member of it, so the loader has to be
    // taken out here, or the engine would keep a dangling pointer for the next test. The result is
    // dropped because tests that never registered the loader come through here too.
    void TearDown() override
    {
        (void)ktdbGetFieldEngine()->unregisterEvaluatorLoader(&loader);
        PvDbFieldObjectTest::TearDown();
    }

    /// A closed text field "%<\_FldIdx 0>% %<\_FldIdx 1>%" whose children show v0 and v1.
    KtDbObjectId addTextField()
    {
        // The children are opened for write and handed over open; their order in the array gives
        // the index that the placeholders use, so v0 is 0 and v1 is 1. The field's own close comes
        // last, as that close puts the children's values together into the stored text.
        KtDbField *field = addField();
        KtArray<KtDbField *> children;
        children.append(openField(addValueField(L"v0"), KtDb::kForWrite));
        children.append(openField(addValueField(L"v1"), KtDb::kForWrite));
        EXPECT_EQ(field->setFieldCode(L"%<\\_FldIdx 0>% %<\\_FldIdx 1>%",
                                      KtDbField::kFieldPlainText, &children),
                  Tavo::eOk);
        for (KtDbField *child : children)
            EXPECT_EQ(child->close(), Tavo::eOk);
        // The id is read while the field is still open, because the pointer is not used again
        // after the close.
        const KtDbObjectId id = field->objectId();
        EXPECT_EQ(field->close(), Tavo::eOk);
        return id;
    }

    /// How often the field list names id.
    int listedCount(KtDbObjectId id)
    {
        // Counting instead of searching lets a test tell a field listed once from one listed
        // twice.
        const std::vector<KtDbObjectId> ids = listedFields();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }

    // Gives -1.0 when the entry is missing or does not hold a double. Zero could not serve as that
    // mark, since a text field whose code has just been set has a checksum of 0.0.
    static double checksumOf(const KtDbField *field)
    {
        KtValue value;
        double sum = -1.0;
        if (field->getData(L"ACFD_FIELDTEXT_CHECKSUM", &value) != Tavo::eOk || !value.get(sum))
            return -1.0;
        return sum;
    }

    // googletest builds a new fixture for each test, so the call count starts at 0 and the
    // statuses at success every time.
    PvTestEvaluatorLoader loader;
};

} // namespace

TEST_F(KtDbFieldCloseTest, CompilingThroughAnEvaluatorRecordsItsResult)
{
    KtDbField field;
    // A missing evaluator is no error of setFieldCode: it returns eOk, stores the code and leaves
    // the finding in the evaluation status.
    ASSERT_EQ(field.setFieldCode(L"\\PvTest x"), Tavo::eOk);
    EXPECT_EQ(field.evaluationStatus(), KtDbField::kEvaluatorNotFound);
    EXPECT_EQ(field.state(), KtDbField::kFieldCodeSet);

    ASSERT_EQ(ktdbGetFieldEngine()->registerEvaluatorLoader(&loader), Tavo::eOk);
    // Registering a loader does not touch fields that already have a code. Setting the same code
    // again is what makes the field look for its evaluator and compile.
    ASSERT_EQ(field.setFieldCode(L"\\PvTest x"), Tavo::eOk);
    EXPECT_EQ(loader.evaluator.initialized, 1);
    EXPECT_EQ(field.evaluationStatus(), KtDbField::kSuccess);
    EXPECT_EQ(field.state(), KtDbField::kFieldCodeSet | KtDbField::kFieldEvaluatorReady
                                     | KtDbField::kFieldCompiled);
    // The evaluator passed the code 5 with its success, yet the field has 0: error details are
    // recorded for a failing status only.
    EXPECT_EQ(pvFieldImp(&field)->m_errorCode, 0);

    loader.evaluator.compileStatus = KtDbField::kSyntaxError;
    KtDbField broken;
    ASSERT_EQ(broken.setFieldCode(L"\\PvTest y"), Tavo::eOk);
    EXPECT_EQ(broken.evaluationStatus(), KtDbField::kSyntaxError);
    // The evaluator was found, so its bit is set, but the failed compile leaves out
    // kFieldCompiled. Code and message of the failure are kept this time.
    EXPECT_EQ(broken.state(), KtDbField::kFieldCodeSet | KtDbField::kFieldEvaluatorReady);
    EXPECT_EQ(pvFieldImp(&broken)->m_errorCode, 5);
    EXPECT_STREQ(pvFieldImp(&broken)->m_errorMessage.kwszPtr(), L"compiled");
}

TEST_F(KtDbFieldCloseTest, EvaluatingTakesTheEvaluatorsValueAndText)
{
    KtDbField *field = addField();
    ASSERT_EQ(field->setEvaluationOption(1), Tavo::eOk);
    // Both counters are added to and never reset by evaluate, so the numbers below are running
    // totals: visited goes 1, 2, 3 over the first three calls, while evaluated stays 0 until an
    // evaluator really delivers a value.
    int visited = 0;
    int evaluated = 0;

    // A context outside the option only counts the visit; context 0 always looks.
    ASSERT_EQ(field->evaluate(2, nullptr, &visited, &evaluated), Tavo::eOk);
    EXPECT_EQ(visited, 1);
    // Being skipped leaves the status untouched. Only the next call, with context 0, gets as far
    // as looking for an evaluator and finds none.
    EXPECT_EQ(field->evaluationStatus(), KtDbField::kNotYetEvaluated);
    ASSERT_EQ(field->evaluate(0, nullptr, &visited, &evaluated), Tavo::eOk);
    EXPECT_EQ(field->evaluationStatus(), KtDbField::kEvaluatorNotFound);
    EXPECT_STREQ(field->evaluatorId(), L"");

    ASSERT_EQ(ktdbGetFieldEngine()->registerEvaluatorLoader(&loader), Tavo::eOk);
    // The part after \f becomes the format of the value, so the evaluator's result has to arrive
    // without wiping it out; the check on getFormat below covers that.
    ASSERT_EQ(field->setFieldCode(L"\\PvTest x \\f \"%lu2\""), Tavo::eOk);
    ASSERT_EQ(field->evaluate(1, nullptr, &visited, &evaluated), Tavo::eOk);
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(evaluated, 1);
    // The whole state is compared, not one bit: after a successful evaluation the bits for a set
    // code, a ready evaluator and a compiled code are gone, and only the one for a current value
    // is left.
    EXPECT_EQ(field->state(), KtDbField::kFieldValueCurrent);
    EXPECT_EQ(field->evaluationStatus(), KtDbField::kSuccess);
    // Text and type come from different calls of the evaluator: the text from format, the type
    // from the int that evaluate put into the result.
    EXPECT_STREQ(field->getValue(), L"forty-two");
    EXPECT_EQ(field->dataType(), KtValue::kLong);
    EXPECT_STREQ(pvFieldImp(field)->value().getFormat(), L"%lu2");

    loader.evaluator.evaluateStatus = KtDbField::kInvalidContext;
    ASSERT_EQ(field->evaluate(1, nullptr, &visited, &evaluated), Tavo::eOk);
    // The third evaluation fails, so the total stays at 1, although evaluate itself returns eOk.
    // The failure shows in the status alone.
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(field->evaluationStatus(), KtDbField::kInvalidContext);
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCloseTest, ClosingAModifiedTextFieldStoresItsTextAndListsItOnce)
{
    const KtDbObjectId id = addTextField();
    KtDbField *field = openField(id);
    ASSERT_NE(field, nullptr);
    // Nothing evaluated the field: the text was put together by the close at the end of
    // addTextField, from the two children's values with the blank of the code between them.
    EXPECT_STREQ(field->getValue(), L"v0 v1");
    EXPECT_EQ(field->state(), KtDbField::kFieldValueCurrent);
    const wchar_t *text = nullptr;
    KtValue value;
    // This overload hands out the value itself, which must carry the same text as the string form;
    // a refresh that updated one of the two would be caught here.
    ASSERT_EQ(field->getValue(value), Tavo::eOk);
    ASSERT_TRUE(value.get(text));
    EXPECT_STREQ(text, L"v0 v1");
    // The checksum covers the text as shown, 5 characters for "v0 v1", and not the code with its
    // placeholders.
    EXPECT_EQ(checksumOf(field), PvCharMapper::getCheckSumUnicode(L"v0 v1", 5));
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(listedCount(id), 1);

    // A second change and close lists it no second time; a close without change does nothing.
    KtDbField *opened = openField(id);
    const KtDbObjectId child = pvFieldImp(opened)->childFields()[1];
    EXPECT_EQ(opened->close(), Tavo::eOk);
    KtDbField *second = openField(child, KtDb::kForWrite);
    // Writing the child's text directly leaves the parent as it was: a changed child does not
    // refresh the text field that shows it.
    pvFieldImp(second)->m_valueText = L"w1";
    EXPECT_EQ(second->close(), Tavo::eOk);
    field = openField(id, KtDb::kForWrite);
    // The option's value does not matter here. The call counts as a change of the field, and a
    // change is what makes the following close rebuild the text, now with w1.
    ASSERT_EQ(field->setFilingOption(0), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(listedCount(id), 1);
    field = openField(id);
    EXPECT_STREQ(field->getValue(), L"v0 w1");
    EXPECT_EQ(checksumOf(field), PvCharMapper::getCheckSumUnicode(L"v0 w1", 5));
    EXPECT_EQ(field->close(), Tavo::eOk);

    second = openField(child, KtDb::kForWrite);
    pvFieldImp(second)->m_valueText = L"x1";
    EXPECT_EQ(second->close(), Tavo::eOk);
    // Opened for write but not changed, so the close skips the refresh: the child already holds
    // x1, yet the field goes on showing "v0 w1".
    field = openField(id, KtDb::kForWrite);
    EXPECT_EQ(field->close(), Tavo::eOk);
    field = openField(id);
    EXPECT_STREQ(field->getValue(), L"v0 w1");
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCloseTest, ClosingAnyOtherFieldChangesNothing)
{
    KtDbField *field = addField();
    // Without kFieldPlainText this is an ordinary field with an evaluator id, so its close must
    // neither build a text, nor store a checksum, nor enter the field into the list.
    ASSERT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
    const KtDbObjectId id = field->objectId();
    EXPECT_EQ(field->close(), Tavo::eOk);
    field = openField(id);
    EXPECT_STREQ(field->getValue(), L"");
    EXPECT_EQ(field->getData(L"ACFD_FIELDTEXT_CHECKSUM", nullptr), Tavo::eKeyNotFound);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_TRUE(listedFields().empty());
}

TEST_F(KtDbFieldCloseTest, ClosingTheTextFieldOfAnMTextMarksTheMText)
{
    auto *mtext = new KtDbMText;
    ASSERT_EQ(db->addKtDbObject(mtext), Tavo::eOk);
    const KtDbObjectId mtextId = mtext->objectId();
    auto *field = new KtDbField;
    KtDbObjectId fieldId;
    ASSERT_EQ(mtext->setField(L"TEXT", field, fieldId), Tavo::eOk);
    // Field and MText are both closed here, the field first, so that the refresh tested below
    // starts with nothing held open.
    ASSERT_EQ(field->close(), Tavo::eOk);
    ASSERT_EQ(mtext->close(), Tavo::eOk);

    // The MText is closed now; the field's close opens it to mark it.
    field = openField(fieldId, KtDb::kForWrite);
    KtArray<KtDbField *> children;
    children.append(openField(addValueField(L"v0"), KtDb::kForWrite));
    ASSERT_EQ(field->setFieldCode(L"<%<\\_FldIdx 0>%>", KtDbField::kFieldPlainText, &children),
              Tavo::eOk);
    ASSERT_EQ(children[0]->close(), Tavo::eOk);
    KtDbStub *stub = static_cast<KtDbStub *>(mtextId);
    // Creating the MText and giving it a field may have left the flag set. Clearing it right
    // before the close means that the flag seen afterwards comes from that close. Reading it from
    // the stub avoids opening the MText, which could disturb the result.
    stub->clearBits(KtDbStub::kModified);
    ASSERT_EQ(field->close(), Tavo::eOk);
    EXPECT_TRUE(stub->isSet(KtDbStub::kModified));

    // With the MText held open for write by its caller the close succeeds all the same.
    KtDbObject *host = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(host, mtextId, KtDb::kForWrite), Tavo::eOk);
    field = openField(fieldId, KtDb::kForWrite);
    // A change is needed again, otherwise the close would skip the refresh and never meet the
    // MText that is already open for write.
    ASSERT_EQ(field->setFilingOption(1), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(host->close(), Tavo::eOk);
    field = openField(fieldId);
    // The outer angle brackets of the code are plain text around the placeholder: "<", then child
    // 0, then ">", which gives "<v0>".
    EXPECT_STREQ(field->getValue(), L"<v0>");
    EXPECT_EQ(field->close(), Tavo::eOk);

    // So does it with the named objects held open for read, as a walk over them holds them.
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    field = openField(fieldId, KtDb::kForWrite);
    // Sets the option back from 1 to 0, a real change once more, so this close refreshes the field
    // while the dictionary is open for read.
    ASSERT_EQ(field->setFilingOption(0), Tavo::eOk);
    EXPECT_EQ(field->close(), Tavo::eOk);
    EXPECT_EQ(named->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCloseTest, ConvertingMovesTheContentIntoAChild)
{
    KtDbField *field = addField();
    ASSERT_EQ(field->setFieldCode(L"\\AcVar Filename \\f \"%fn6\""), Tavo::eOk);
    ASSERT_EQ(field->setEvaluationOption(5), Tavo::eOk);
    // No evaluator is registered, so the shown text is planted by hand; it has to turn up in the
    // child after the conversion.
    pvFieldImp(field)->m_valueText = L"plan.dxf";
    ASSERT_EQ(field->convertToTextField(), Tavo::eOk);
    EXPECT_TRUE(field->isTextField());
    // The option moves along with the content: the child gets the 5 and the text field starts over
    // with 0.
    EXPECT_EQ(field->evaluationOption(), 0);
    ASSERT_EQ(field->childCount(), 1);
    KtDbField *child = nullptr;
    // getChild opens the child, so the test has to close it again.
    ASSERT_EQ(field->getChild(0, child, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(pvFieldTake(child->getFieldCode(0)), L"\\AcVar Filename \\f \"%fn6\"");
    EXPECT_EQ(child->evaluationOption(), 5);
    EXPECT_EQ(child->ownerId(), field->objectId());
    EXPECT_EQ(child->close(), Tavo::eOk);
    // The code names the copy as its child, so the text field shows the copy's value.
    EXPECT_STREQ(pvFieldImp(field)->m_fieldCode.kwszPtr(), L"%<\\_FldIdx 0>%");
    EXPECT_EQ(pvFieldTake(field->getFieldCode(KtDbField::kFieldValueText)), L"plan.dxf");

    // A text field stays as it is.
    const std::wstring before = pvFieldImp(field)->m_fieldCode.kwszPtr();
    ASSERT_EQ(field->convertToTextField(), Tavo::eOk);
    EXPECT_EQ(field->childCount(), 1);
    EXPECT_EQ(std::wstring(pvFieldImp(field)->m_fieldCode.kwszPtr()), before);
    EXPECT_EQ(field->close(), Tavo::eOk);
}
