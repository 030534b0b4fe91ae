// The field code: object references and their placeholders, the evaluator and format taken from
// a code, the forms handed back, and the string routines.

#include "KtDbField.h"
#include "PvDbFieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KtDbFieldCodeTest : public PvDbFieldObjectTest
{
protected:
    // Builds the form in which a caller names an object: for an id number of 1234 it is %<\_ObjId
    // 1234>%. The field stores such a reference as %<\_ObjIdx n>%, where n is a position in its
    // list of code objects.
    static std::wstring reference(KtDbObjectId id) { return L"%<\\_ObjId " + idNumber(id) + L">%"; }

    // Takes over the string that getFieldCode hands out and returns it as a std::wstring, so that
    // a test can compare it without holding on to the pointer.
    static std::wstring codeOf(const KtDbField *field, int flags)
    {
        return pvFieldTake(field->getFieldCode(flags));
    }
};

} // namespace

TEST_F(KtDbFieldCodeTest, OneLiveReferenceBecomesOneCodeObject)
{
    const KtDbObjectId target = addPlainObject();
    const KtDbObjectId other = addPlainObject();
    KtDbField *field = addField();
    // Three references to two objects: target stands in the code twice, other once.
    const std::wstring code = L"\\AcObjProp Object(" + reference(target) + L").A "
                              + reference(target) + L" " + reference(other);
    ASSERT_EQ(field->setFieldCode(code.c_str()), Tavo::eOk);
    KtDbFieldImp *imp = pvFieldImp(field);
    // Equal references share one entry, and the entries follow the order of first appearance, so
    // target is 0 in both of its places and other is 1.
    ASSERT_EQ(imp->codeObjects().length(), 2);
    EXPECT_EQ(imp->codeObjects()[0], target);
    EXPECT_EQ(imp->codeObjects()[1], other);
    EXPECT_STREQ(imp->m_fieldCode.kwszPtr(),
                 L"\\AcObjProp Object(%<\\_ObjIdx 0>%).A %<\\_ObjIdx 0>% %<\\_ObjIdx 1>%");
    // The stored indexes are turned back into ids on the way out, which gives the caller exactly
    // the text that was set. With no flags, only the bare number stands in place of each
    // reference.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldCodeWithIds), code);
    EXPECT_EQ(codeOf(field, 0), L"\\AcObjProp Object(" + idNumber(target) + L").A "
                                        + idNumber(target) + L" " + idNumber(other));

    // A second code, two references back to back, numbers on from the two the field has.
    const KtDbObjectId second = addPlainObject();
    const KtDbObjectId third = addPlainObject();
    // kFieldKeepChildren keeps the two objects of the first code in the list although the new code
    // no longer names them. The new references are therefore 2 and 3, and the list grows to 4.
    // With nothing between the two, the end mark of the first meets the start mark of the second,
    // and each still has to be found.
    ASSERT_EQ(field->setFieldCode((reference(second) + reference(third)).c_str(),
                                  KtDbField::kFieldKeepChildren),
              Tavo::eOk);
    ASSERT_EQ(imp->codeObjects().length(), 4);
    EXPECT_EQ(imp->codeObjects()[3], third);
    EXPECT_STREQ(imp->m_fieldCode.kwszPtr(), L"%<\\_ObjIdx 2>%%<\\_ObjIdx 3>%");
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCodeTest, ANumberThatIsNoLiveObjectOfTheDatabaseStaysText)
{
    // A number anybody may write, made up or a stub of another database, does not become an id;
    // neither does a reference without its end.
    KtDbDatabase other(false, true);
    // A real object with a real stub, so its number is refused for its database alone and not
    // because nothing stands behind it. The other database lives until the end of the test, which
    // keeps the stub valid while the cases run.
    auto *foreign = new KtDbDictionary;
    ASSERT_EQ(other.addKtDbObject(foreign), Tavo::eOk);
    const KtDbObjectId foreignId = foreign->objectId();
    ASSERT_EQ(foreign->close(), Tavo::eOk);
    // The cases with a sign and without an end use the number of this live object, so that they
    // can fail only through their form.
    const KtDbObjectId live = addPlainObject();

    const struct
    {
        const char *name;
        std::wstring code;
    } cases[] = {
            {"made up", L"%<\\_ObjId 140737488355328>%"},
            {"one", L"%<\\_ObjId 1>%"},
            {"not a number", L"%<\\_ObjId abc>%"},
            {"signed", L"%<\\_ObjId -" + idNumber(live) + L">%"},
            {"beyond 64 bits", L"%<\\_ObjId 99999999999999999999999>%"},
            {"stub of another database", reference(foreignId)},
            {"no end", L"%<\\_ObjId " + idNumber(live)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbField *field = addField();
        // A refused reference is no error: the code is set with eOk, the text stays letter for
        // letter as given, and no entry is made in the list.
        ASSERT_EQ(field->setFieldCode(c.code.c_str()), Tavo::eOk);
        EXPECT_EQ(pvFieldImp(field)->codeObjects().length(), 0);
        EXPECT_EQ(std::wstring(pvFieldImp(field)->m_fieldCode.kwszPtr()), c.code);
        EXPECT_EQ(field->close(), Tavo::eOk);
    }

    // A refused reference before a live one leaves the live one its index 0.
    KtDbField *field = addField();
    const std::wstring mixed = L"%<\\_ObjId 12>% " + reference(live);
    ASSERT_EQ(field->setFieldCode(mixed.c_str()), Tavo::eOk);
    // One entry for two references: the refused one stays in the text in its long form and uses up
    // no index.
    ASSERT_EQ(pvFieldImp(field)->codeObjects().length(), 1);
    EXPECT_STREQ(pvFieldImp(field)->m_fieldCode.kwszPtr(), L"%<\\_ObjId 12>% %<\\_ObjIdx 0>%");
    EXPECT_EQ(field->close(), Tavo::eOk);

    // A field outside any database has no stub to accept.
    KtDbField loose;
    // The number belongs to a live object of the test database, but this field was never added to
    // one, so there is nothing to match the stub against.
    ASSERT_EQ(loose.setFieldCode(reference(live).c_str()), Tavo::eOk);
    EXPECT_EQ(pvFieldImp(&loose)->codeObjects().length(), 0);
}

TEST_F(KtDbFieldCodeTest, TheEvaluatorAndTheFormatComeFromTheCode)
{
    // The evaluator id runs from the leading backslash to the first blank, and further backslashes
    // in it are dropped, so \Ac\Expr gives AcExpr. Without a leading backslash there is no id.
    // Plain text is not searched at all: the id is _text and the \f part does not become a format.
    const struct
    {
        const char *name;
        const wchar_t *code;
        int flags;
        const wchar_t *evaluatorId;
        const wchar_t *format;
    } cases[] = {
            {"id and quoted format", L"\\AcVar Filename \\f \"%fn6\"", 0, L"AcVar", L"%fn6"},
            {"format with spaces", L"\\AcVar Date \\f  \"M/d/yyyy\"  ", 0, L"AcVar", L"M/d/yyyy"},
            {"no format", L"\\AcVar Filename", 0, L"AcVar", L""},
            {"no space", L"\\Ac\\Expr", 0, L"AcExpr", L""},
            {"plain text", L"\\AcVar Filename \\f \"%fn6\"", KtDbField::kFieldPlainText, L"_text",
             L""},
            {"no backslash", L"Filename", 0, L"", L""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each case, so that no id or format is left over from the case before.
        KtDbField field;
        ASSERT_EQ(field.setFieldCode(c.code, c.flags), Tavo::eOk);
        EXPECT_STREQ(field.evaluatorId(), c.evaluatorId);
        EXPECT_STREQ(pvFieldImp(&field)->m_format.kwszPtr(), c.format);
        // The format is kept twice, in the field and in its value, and both must agree after the
        // code is set.
        EXPECT_STREQ(pvFieldImp(&field)->value().getFormat(), c.format);
        // No evaluator is registered: the code is set, nothing compiled.
        EXPECT_EQ(field.state(), KtDbField::kFieldCodeSet);
        EXPECT_EQ(field.evaluationStatus(), KtDbField::kEvaluatorNotFound);
    }

    KtDbField text;
    ASSERT_EQ(text.setFieldCode(L"abc", KtDbField::kFieldPlainText), Tavo::eOk);
    KtValue checksum;
    // Setting a plain text already makes the checksum entry, with the value 0.0; an ordinary field
    // has no such entry and answers eKeyNotFound.
    ASSERT_EQ(text.getData(L"ACFD_FIELDTEXT_CHECKSUM", &checksum), Tavo::eOk);
    double sum = -1.0;
    ASSERT_TRUE(checksum.get(sum));
    EXPECT_EQ(sum, 0.0);

    // The derived format keeps the backslash of an escaped quote.
    KtDbField escaped;
    // The code is written past setFieldCode, so no format has been stored and getFormat has to
    // take it from the code. The quote after the backslash must not end the format: the result is
    // a\"b, without the " x" that follows the closing quote.
    pvFieldImp(&escaped)->m_fieldCode = L"\\AcVar Date \\f \"a\\\"b\" x";
    EXPECT_STREQ(escaped.getFormat(), L"a\\\"b");
}

TEST_F(KtDbFieldCodeTest, AFieldWithoutValueShowsDashes)
{
    // Not yet evaluated, empty value text, empty formatted value.
    KtDbField field;
    // The four dashes stand in for a missing value, and the markers go around them as around any
    // other text.
    EXPECT_EQ(codeOf(&field, KtDbField::kFieldValueText), L"----");
    EXPECT_EQ(codeOf(&field, KtDbField::kFieldValueText | KtDbField::kFieldWithMarkers),
              L"%<---->%");
    wchar_t *value = nullptr;
    ASSERT_EQ(field.getValue(value), Tavo::eOk);
    EXPECT_EQ(pvFieldTake(value), L"----");

    // Without evaluator the stored text is what shows, also when it is empty.
    ASSERT_EQ(field.setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
    EXPECT_EQ(codeOf(&field, KtDbField::kFieldValueText), L"");
    pvFieldImp(&field)->m_valueText = L"plan.dxf";
    EXPECT_EQ(codeOf(&field, KtDbField::kFieldValueText), L"plan.dxf");
}

TEST_F(KtDbFieldCodeTest, TheFormsOfTheCode)
{
    KtDbField *field = addField();
    ASSERT_EQ(field->setFieldCode(L"\\AcVar Filename \\f \"%fn6\""), Tavo::eOk);
    // The reference form names the field itself by its own id number and does not depend on the
    // code.
    const std::wstring reference = L"%<\\_FldId " + idNumber(field->objectId()) + L">%";

    // Dropping the options removes the leading \AcVar as well as the \f part. A reference has its
    // markers built in, so asking for markers does not add a second pair. Child references switch
    // the outer markers off, which leaves the stored code for a field without children.
    const struct
    {
        const char *name;
        int flags;
        std::wstring expected;
    } cases[] = {
            {"stored", 0, L"\\AcVar Filename \\f \"%fn6\""},
            {"no options", KtDbField::kFieldNoOptions, L"Filename"},
            {"with markers", KtDbField::kFieldWithMarkers, L"%<\\AcVar Filename \\f \"%fn6\">%"},
            {"reference", KtDbField::kFieldReference, reference},
            {"reference with markers", KtDbField::kFieldReference | KtDbField::kFieldWithMarkers,
             reference},
            {"child references only",
             KtDbField::kFieldChildReferences | KtDbField::kFieldWithMarkers,
             L"\\AcVar Filename \\f \"%fn6\""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codeOf(field, c.flags), c.expected);
    }

    // Without options a code that only carries a hyperlink has nothing left to show.
    ASSERT_EQ(field->setFieldCode(L"\\AcVar Filename \\href \"x\""), Tavo::eOk);
    // The \href takes the rest of the code with it: Filename goes too, whereas the same code with
    // \f instead still gave Filename.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldNoOptions), L"");

    // An empty code still has its reference; a one-character result is enclosed.
    ASSERT_EQ(field->setFieldCode(L""), Tavo::eOk);
    EXPECT_EQ(codeOf(field, KtDbField::kFieldReference), reference);
    ASSERT_EQ(field->setFieldCode(L"x"), Tavo::eOk);
    // The shortest code that can be enclosed; a test on the length that was off by one would leave
    // out the markers here.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldWithMarkers), L"%<x>%");
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCodeTest, ATextFieldGivesItsChildrenInTheirForm)
{
    KtDbField *field = addField();
    KtArray<KtDbField *> children;
    // The children stay open for write until setFieldCode has taken them and are closed
    // afterwards, in the loop below.
    for (const wchar_t *value : {L"one", L"two"}) {
        KtDbField *child = openField(addValueField(value), KtDb::kForWrite);
        children.append(child);
    }
    ASSERT_EQ(field->setFieldCode(L"%<\\_FldIdx 0>%-%<\\_FldIdx 1>%", KtDbField::kFieldPlainText,
                                  &children),
              Tavo::eOk);
    for (KtDbField *child : children)
        ASSERT_EQ(child->close(), Tavo::eOk);
    ASSERT_EQ(field->childCount(), 2);

    EXPECT_EQ(codeOf(field, KtDbField::kFieldValueText), L"one-two");
    EXPECT_EQ(codeOf(field, KtDbField::kFieldChildValues), L"one-two");
    // The markers go around each child's code and not around the whole: the dash between the two
    // is text of the field itself and stays bare.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldWithMarkers),
              L"%<\\AcVar Filename>%-%<\\AcVar Filename>%");

    // An erased child keeps its placeholder.
    KtDbObject *second = nullptr;
    // The child is erased through its id, behind the field's back, so the field still lists it at
    // index 1.
    ASSERT_EQ(ktdbOpenKtDbObject(second, pvFieldImp(field)->childFields()[1], KtDb::kForWrite),
              Tavo::eOk);
    ASSERT_EQ(second->erase(true), Tavo::eOk);
    ASSERT_EQ(second->close(), Tavo::eOk);
    // The erased child leaves its place in the list, so index 0 still means the first child, and
    // the gap shows as the stored placeholder instead of an empty spot.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldValueText), L"one-%<\\_FldIdx 1>%");
    EXPECT_EQ(field->close(), Tavo::eOk);
}

// Needs no fixture, as the routines work on a string alone.
TEST(KtDbFieldStringTest, RoutinesWorkInPlace)
{
    // The lambdas capture nothing, so they convert to the same plain function pointer type as the
    // named routines. In "replace grows once" the search has to go on after the inserted text:
    // "aaa" becomes six letters, while a search that looked at its own insertions would never end.
    // An empty old text would match everywhere and is left alone.
    const struct
    {
        const char *name;
        const wchar_t *text;
        void (*apply)(KtString &);
        const wchar_t *expected;
    } cases[] = {
            {"trim right", L"A B  ", strTrimRight, L"A B"},
            {"trim left keeps a tab", L"  \tx", strTrimLeft, L"\tx"},
            {"trim all", L"   ", strTrimRight, L""},
            {"replace grows once", L"aaa", [](KtString &t) { strReplace(t, L"a", L"aa"); },
             L"aaaaaa"},
            {"replace by nothing", L"a-b-c", [](KtString &t) { strReplace(t, L"-", L""); }, L"abc"},
            {"empty old text", L"abc", [](KtString &t) { strReplace(t, L"", L"x"); }, L"abc"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The routine changes its argument, so it works on a copy of the literal.
        KtString text(c.text);
        c.apply(text);
        EXPECT_STREQ(text.kwszPtr(), c.expected);
    }
}

TEST_F(KtDbFieldCodeTest, AFieldThatIsItsOwnChildGivesAnEmptyText)
{
    // As a damaged drawing can list it: the text ends instead of recursing without end.
    KtDbField *field = addField();
    // No children are passed, so index 0 names nothing until the field's own id is put into the
    // list below.
    ASSERT_EQ(field->setFieldCode(L"a%<\\_FldIdx 0>%", KtDbField::kFieldPlainText), Tavo::eOk);
    pvFieldImp(field)->childFields().append(field->objectId());
    const KtDbObjectId id = field->objectId();
    // This close refreshes a changed text field and so already has to expand the loop once.
    // Reaching the next line is part of the test.
    ASSERT_EQ(field->close(), Tavo::eOk);
    field = openField(id);
    // The plain "a" in front of the placeholder is gone as well: when the expansion is given up,
    // the whole text is empty and not just the part that failed.
    EXPECT_EQ(codeOf(field, KtDbField::kFieldValueText), L"");
    EXPECT_EQ(field->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCodeTest, ChildrenSharedOverManyLevelsEndInAnEmptyText)
{
    // Twenty levels, each listing the level below twice: the text would take 2^20 expansions.
    KtDbObjectId below = addValueField(L"x");
    for (int level = 0; level < 20; ++level) {
        KtDbField *field = addField();
        ASSERT_EQ(
                field->setFieldCode(L"%<\\_FldIdx 0>%%<\\_FldIdx 1>%", KtDbField::kFieldPlainText),
                Tavo::eOk);
        // Both placeholders lead to the same field one level down. No field contains itself here,
        // so a check for loops alone would not stop the growth.
        pvFieldImp(field)->childFields().append(below);
        pvFieldImp(field)->childFields().append(below);
        // The id becomes the child of the next round, and the field is closed before that round
        // lists it.
        below = field->objectId();
        ASSERT_EQ(field->close(), Tavo::eOk);
    }
    KtDbField *top = openField(below);
    // The amount of work is limited, not just the nesting, and past the limit the top field gives
    // an empty text instead of a shortened one.
    EXPECT_EQ(codeOf(top, KtDbField::kFieldValueText), L"");
    EXPECT_EQ(top->close(), Tavo::eOk);
}

TEST_F(KtDbFieldCodeTest, AnEvaluatedRealTakesTheDrawingsPrecision)
{
    // Lengths take LUPREC, angles AUPREC, a format naming its own precision keeps it; the
    // field's own format stays as it was set.
    ASSERT_EQ(db->setLuprec(2), Tavo::eOk);
    ASSERT_EQ(db->setAuprec(1), Tavo::eOk);

    // With LUPREC 2 the format %lu2 becomes %lu2%pr2, and with AUPREC 1 the format %au0 becomes
    // %au0%pr1. A %pr that is already there wins: %pr4 stays and no second one is added.
    const struct
    {
        const char *name;
        const wchar_t *format;
        bool angle;
        const wchar_t *valueFormat;
    } cases[] = {
            {"length", L"%lu2", false, L"%lu2%pr2"},
            {"own precision", L"%lu2%pr4", false, L"%lu2%pr4"},
            {"angle", L"%au0", true, L"%au0%pr1"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbField *field = addField();
        KtDbFieldImp *imp = pvFieldImp(field);
        // Stands in for an evaluation, as no evaluator is registered. With the status of a new
        // field the text would be the four dashes and the value's format would not come into play.
        imp->m_evaluationStatus = KtDbField::kSuccess;
        ASSERT_TRUE(imp->value().set(1.23456));
        // The unit type marks the value as an angle; without it the value counts as a length.
        if (c.angle)
            imp->value().setUnitType(KtValue::kAngle);
        ASSERT_EQ(field->setFormat(c.format), Tavo::eOk);
        (void)codeOf(field, KtDbField::kFieldValueText);
        // The text was asked for only for its effect on the value. The precision ends up in the
        // value's format, while m_format stays as set, so a later change of LUPREC or AUPREC is
        // not blocked by an old number stored in the field's own format.
        EXPECT_STREQ(imp->value().getFormat(), c.valueFormat);
        EXPECT_STREQ(imp->m_format.kwszPtr(), c.format);
        EXPECT_EQ(field->close(), Tavo::eOk);
    }

    // Outside a database there is no precision to add.
    KtDbField loose;
    // The same steps as for the length case above, so the missing database is the only difference,
    // and the format comes out without a %pr part.
    pvFieldImp(&loose)->m_evaluationStatus = KtDbField::kSuccess;
    ASSERT_TRUE(pvFieldImp(&loose)->value().set(1.5));
    ASSERT_EQ(loose.setFormat(L"%lu2"), Tavo::eOk);
    (void)codeOf(&loose, KtDbField::kFieldValueText);
    EXPECT_STREQ(pvFieldImp(&loose)->value().getFormat(), L"%lu2");
}
