// Cell values, their text and the fields that compute them.

#include "KtDbField.h"
#include "PvDbTableTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how the text, value and field calls of a table act on the two stores behind one cell: the
// legacy KtTableCell, reached through getCell, and the KtDbTableContent, reached through
// getContentPtr. The fixture's tests make a table of 3 rows and 2 columns, write through
// KtDbTable, then read back through the table or straight from one store to see which of them
// changed. Text is compared as std::wstring, and fields are added to the database and closed
// before their ids go to a cell.
class KtDbTableValuesTest : public PvDbTableTest
{
protected:
    // A null pointer becomes an empty string, since std::wstring cannot be built from null. Null
    // and empty text therefore compare equal here, and a test that must tell them apart compares
    // the pointer with nullptr.
    static std::wstring text(const wchar_t *value) { return value ? value : L""; }

    static std::wstring text(const KtString &value) { return text(value.kwszPtr()); }

    /// Takes a text the table handed out and frees it.
    static std::wstring take(wchar_t *value)
    {
        // The copy has to come before the buffer is freed, because value points into that buffer.
        const std::wstring result = text(value);
        void *buffer = value;
        ktutDelBuffer(buffer);
        return result;
    }

    /// A closed field in the database whose code is the plain text given.
    KtDbObjectId addTextField(const wchar_t *code)
    {
        auto *field = new KtDbField;
        EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
        EXPECT_EQ(field->setFieldCode(code, KtDbField::kFieldPlainText), Tavo::eOk);
        // The id is taken while the field is still open; after close() the pointer is not used
        // again and callers work with the id alone.
        const KtDbObjectId id = field->objectId();
        EXPECT_EQ(field->close(), Tavo::eOk);
        return id;
    }
};

} // namespace

TEST_F(KtDbTableValuesTest, SettingTheTextOfAnEmptyCellCreatesItsContent)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtDbTableContent *content = imp->getContentPtr();
    ASSERT_EQ(content->numContents(2, 1), 0);

    // Cleared first, so that the flag found set afterwards can only come from setTextString.
    imp->setRecomputeTableBlock(false);
    ASSERT_EQ(table->setTextString(2, 1, L"Pumps"), Tavo::eOk);
    EXPECT_TRUE(imp->isRecomputeTableBlock());
    EXPECT_EQ(content->numContents(2, 1), 1);
    EXPECT_EQ(take(table->textString(2, 1)), L"Pumps");
    // The legacy value takes the text too. It is compared with the format of a KtValue made from
    // the same text, so the check does not depend on how format() writes a string.
    EXPECT_EQ(text(imp->getCell(2, 1)->m_value.format()), text(KtValue(L"Pumps").format()));

    KtString out;
    ASSERT_EQ(table->textString(2, 1, KtValue::kForEditing, out), Tavo::eOk);
    EXPECT_EQ(text(out), L"Pumps");
    // The form with a content index does not go through take, unlike the two-argument form, whose
    // buffer the caller frees.
    EXPECT_EQ(text(table->textString(2, 1, 0)), L"Pumps");
    ASSERT_EQ(table->textString(2, 1, 0, KtValue::kFormatOptionNone, out), Tavo::eOk);
    EXPECT_EQ(text(out), L"Pumps");

    // A second set replaces the text and adds no content; a null text empties it.
    ASSERT_EQ(table->setTextString(2, 1, L"Valves"), Tavo::eOk);
    EXPECT_EQ(content->numContents(2, 1), 1);
    EXPECT_EQ(take(table->textString(2, 1)), L"Valves");
    ASSERT_EQ(table->setTextString(2, 1, nullptr), Tavo::eOk);
    EXPECT_EQ(take(table->textString(2, 1)), L"");

    // Content by index: past the end appends one.
    ASSERT_EQ(table->setTextString(2, 1, 1, L"second"), Tavo::eOk);
    EXPECT_EQ(content->numContents(2, 1), 2);
    EXPECT_EQ(text(table->textString(2, 1, 1)), L"second");
    EXPECT_EQ(table->setTextString(2, 1, -1, L"x"), Tavo::eInvalidInput);
}

TEST_F(KtDbTableValuesTest, TextOutsideTheLegacyGridIsRefused)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();

    // Valid rows are 0 to 2 and valid columns 0 to 1, so each pair breaks one bound by exactly one
    // and keeps the other index valid.
    const struct
    {
        int row;
        int column;
    } outside[] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}};

    for (const auto &cell : outside) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
        EXPECT_EQ(table->setTextString(cell.row, cell.column, L"x"), Tavo::eInvalidInput);
        EXPECT_EQ(table->textStringConst(cell.row, cell.column), nullptr);
        EXPECT_EQ(table->setFieldId(cell.row, cell.column, KtDbObjectId()), Tavo::eInvalidInput);
        // The legacy value form answers eOk and does nothing.
        EXPECT_EQ(table->setValue(cell.row, cell.column, KtValue(L"x")), Tavo::eOk);
    }
    // An index clamped into range, such as row -1 taken as 0, would have left content in this
    // cell.
    EXPECT_EQ(content->numContents(0, 0), 0);
}

TEST_F(KtDbTableValuesTest, ALockedLegacyValueStaysButTheContentTakesTheText)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    KtTableCell *cell = imp->getCell(2, 0);
    cell->setText(KtString(L"kept"));
    // The lock holds back the legacy value only: setTextString still answers eOk and the content
    // takes the new text, so the two stores differ from here on.
    cell->m_valueLock = 1;

    ASSERT_EQ(table->setTextString(2, 0, L"new"), Tavo::eOk);
    EXPECT_EQ(text(cell->m_value.format()), text(KtValue(L"kept").format()));
    EXPECT_EQ(take(table->textString(2, 0)), L"new");

    // A block cell keeps its legacy value as well.
    KtTableCell *block = imp->getCell(2, 1);
    block->setText(KtString(L"block"));
    ASSERT_EQ(table->setCellType(2, 1, KtDb::kBlockCell), Tavo::eOk);
    ASSERT_EQ(table->setTextString(2, 1, L"new"), Tavo::eOk);
    EXPECT_EQ(text(block->m_value.format()), text(KtValue(L"block").format()));

    // With the lock gone the same call reaches the legacy value again, which shows that the lock
    // alone kept it.
    cell->m_valueLock = 0;
    ASSERT_EQ(table->setTextString(2, 0, L"unlocked"), Tavo::eOk);
    EXPECT_EQ(text(cell->m_value.format()), text(KtValue(L"unlocked").format()));
}

TEST_F(KtDbTableValuesTest, TheLegacyValueFormLeavesWhatTheCellShows)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    KtDbTableImp *imp = KtDbTableImp::of(table.get());
    ASSERT_EQ(table->setTextString(2, 0, L"shown"), Tavo::eOk);
    // Cleared after setTextString, which sets it; the check at the end then shows that the legacy
    // setValue asks for no recompute.
    imp->setRecomputeTableBlock(false);

    ASSERT_EQ(table->setValue(2, 0, KtValue(42)), Tavo::eOk);
    // The legacy cell now holds the number 42 while value() still reads the string from the
    // content.
    EXPECT_EQ(imp->getCell(2, 0)->m_value.dataType(), KtValue::kLong);
    EXPECT_EQ(table->value(2, 0).dataType(), KtValue::kString);
    EXPECT_EQ(take(table->textString(2, 0)), L"shown");
    EXPECT_FALSE(imp->isRecomputeTableBlock());
}

TEST_F(KtDbTableValuesTest, ValuesGoToTheContentWhateverTheParseOption)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    const KtValue::ParseOption options[] = {KtValue::kParseOptionNone, KtValue::kSetDefaultFormat,
                                            KtValue::kConvertTextToValue,
                                            KtValue::kParseTextForFieldCode};
    // The first pass starts from a cell without content, so this text form creates what it needs.
    // "12.5" stays a string even under kConvertTextToValue.
    for (KtValue::ParseOption option : options) {
        SCOPED_TRACE(static_cast<int>(option));
        ASSERT_EQ(table->setValue(2, 0, L"12.5", option), Tavo::eOk);
        const KtValue value = table->value(2, 0);
        EXPECT_EQ(value.dataType(), KtValue::kString);
        EXPECT_EQ(text(value.format()), text(KtValue(L"12.5").format()));
    }

    // The indexed forms need the content to be there.
    EXPECT_EQ(table->setValue(2, 1, 0, KtValue(2.5)), Tavo::eInvalidInput);
    ASSERT_EQ(table->setTextString(2, 1, L"first"), Tavo::eOk);
    // Content 0 exists now, so the call refused above succeeds and the double replaces the string.
    ASSERT_EQ(table->setValue(2, 1, 0, KtValue(2.5)), Tavo::eOk);
    EXPECT_EQ(table->value(2, 1, 0).dataType(), KtValue::kDouble);
    ASSERT_EQ(table->setValue(2, 1, 0, KtValue(7), KtValue::kChangeDataType), Tavo::eOk);
    EXPECT_EQ(table->value(2, 1, 0, KtValue::kForEditing).dataType(), KtValue::kLong);
    // Index 1 is one past the single content, yet the text form succeeds there and the value reads
    // back at that index.
    ASSERT_EQ(table->setValue(2, 1, 1, L"text", KtValue::kConvertTextToValue), Tavo::eOk);
    EXPECT_EQ(table->value(2, 1, 1).dataType(), KtValue::kString);

    // A cell or content that does not exist reads as an empty value.
    EXPECT_FALSE(table->value(7, 0).isValid());
    EXPECT_FALSE(table->value(2, 1, 5).isValid());
    EXPECT_EQ(table->setValue(7, 0, L"x", KtValue::kParseOptionNone), Tavo::eInvalidInput);
}

TEST_F(KtDbTableValuesTest, ResettingAValueLeavesItEmpty)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    ASSERT_EQ(table->setTextString(2, 0, L"first"), Tavo::eOk);
    // The text set before provides content 0, which this indexed form requires; the reset then
    // starts from a valid double.
    ASSERT_EQ(table->setValue(2, 0, 0, KtValue(3.25)), Tavo::eOk);
    ASSERT_TRUE(table->value(2, 0).isValid());

    ASSERT_EQ(table->resetValue(2, 0), Tavo::eOk);
    const KtValue reset = table->value(2, 0);
    EXPECT_FALSE(reset.isValid());
    EXPECT_EQ(reset.dataType(), KtValue::kUnknown);
    EXPECT_EQ(reset.flags(), KtValue::kValueFresh);

    EXPECT_EQ(table->resetValue(7, 0), Tavo::eInvalidInput);
}

TEST_F(KtDbTableValuesTest, TheLegacyFieldShowsItsValueText)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    const KtDbObjectId field = addTextField(L"Pump house");

    // No field yet: nothing to show.
    EXPECT_EQ(table->textStringConst(2, 0), nullptr);

    // The form without a cell option stores the id in the legacy cell's m_objectId.
    ASSERT_EQ(table->setFieldId(2, 0, field), Tavo::eOk);
    EXPECT_EQ(KtDbTableImp::of(table.get())->getCell(2, 0)->m_objectId, field);
    const wchar_t *shown = table->textStringConst(2, 0);
    EXPECT_EQ(text(shown), text(KtValue(L"Pump house").format()));
    EXPECT_EQ(text(shown), L"Pump house");

    // The legacy field id is not the content's.
    EXPECT_TRUE(table->fieldId(2, 0).isNull());

    // A field whose code has no text shows nothing; an id that is no field neither.
    ASSERT_EQ(table->setFieldId(2, 0, addTextField(L"")), Tavo::eOk);
    EXPECT_EQ(table->textStringConst(2, 0), nullptr);
    ASSERT_EQ(table->setFieldId(2, 0, db->textstyle()), Tavo::eOk);
    EXPECT_EQ(table->textStringConst(2, 0), nullptr);

    // Only text cells take a legacy field.
    ASSERT_EQ(table->setCellType(2, 1, KtDb::kBlockCell), Tavo::eOk);
    // This field was accepted for cell (2, 0), so the refusal comes from the block type and not
    // from the id.
    EXPECT_EQ(table->setFieldId(2, 1, field), Tavo::eInvalidInput);
}

TEST_F(KtDbTableValuesTest, ContentFieldsAreBoundThroughTheContent)
{
    std::unique_ptr<KtDbTable> table(newTable(3, 2));
    const KtDbObjectId field = addTextField(L"Flow");

    // A cell without contents has nothing to bind.
    EXPECT_EQ(table->setFieldId(2, 0, field, KtDb::kCellOptionNone), Tavo::eInvalidInput);

    // The placeholder creates content 0, which gives the field something to be bound to.
    ASSERT_EQ(table->setTextString(2, 0, L"placeholder"), Tavo::eOk);
    // The cell option selects the form that binds to the content, which is why fieldId() finds the
    // field here but not after the three-argument form.
    ASSERT_EQ(table->setFieldId(2, 0, field, KtDb::kCellOptionNone), Tavo::eOk);
    EXPECT_EQ(table->fieldId(2, 0), field);
    EXPECT_EQ(table->fieldId(2, 0, 0), field);
    // Only content 0 exists, so index 1 answers a null id, as does a cell outside the table.
    EXPECT_TRUE(table->fieldId(2, 0, 1).isNull());
    EXPECT_TRUE(table->fieldId(9, 9).isNull());

    // The indexed form answers what the content answers.
    KtDbTableContent *content = KtDbTableImp::of(table.get())->getContentPtr();
    // Both calls bind the same field to the same content, and only their statuses are compared, so
    // the check does not itself require eOk.
    EXPECT_EQ(table->setFieldId(2, 0, 0, field, KtDb::kCellOptionNone),
              content->setFieldId(2, 0, 0, field, KtDb::kCellOptionNone));
}

TEST(KtTableCell, TheTextOfALegacyCellIsItsValuesText)
{
    // The cell stands alone, with no table or database behind it, so getText() can draw only on
    // what setText() stored.
    KtTableCell cell;
    cell.setText(KtString(L"abc"));
    EXPECT_STREQ(cell.getText().kwszPtr(), L"abc");
}
