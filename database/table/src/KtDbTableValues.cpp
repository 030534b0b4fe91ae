// Cell values, their text and the fields that compute them.

#include "KtDbField.h"
#include "KtDbObjectPointer.h"
#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
#include "TavoMemory.h"

// ---- values ---------------------------------------------------------------------------------

KtValue KtDbTableImp::value(int row, int column) const
{
    KtValue value;
    if (m_content)
        (void)m_content->getValue(row, column, value);
    return value;
}

KtValue KtDbTableImp::value(int row, int column, int content) const
{
    return this->value(row, column, content, KtValue::kFormatOptionNone);
}

KtValue KtDbTableImp::value(int row, int column, int content, KtValue::FormatOption option) const
{
    KtValue value;
    if (m_content)
        (void)m_content->getValue(row, column, content, option, value);
    return value;
}

Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, const KtValue &value)
{
    // Only the legacy store keeps this value; what the cell shows comes from the content.
    if (KtTableCell *cell = getCell(row, column))
        (void)cell->m_value.set(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, const wchar_t *text,
                                         KtValue::ParseOption)
{
    return editContent([&](KtDbTableContent *data) { return data->setText(row, column, text); });
}

Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const KtValue &value)
{
    return editContent(
            [&](KtDbTableContent *data) { return data->setValue(row, column, content, value); });
}

Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const KtValue &value,
                                         KtValue::ParseOption option)
{
    return editContent([&](KtDbTableContent *data) {
        return data->setValue(row, column, content, value, option);
    });
}

Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const wchar_t *text,
                                         KtValue::ParseOption)
{
    return editContent(
            [&](KtDbTableContent *data) { return data->setText(row, column, content, text); });
}

Tavo::ErrorStatus KtDbTableImp::resetValue(int row, int column)
{
    return editContent([&](KtDbTableContent *data) {
        KtValue value;
        (void)data->getValue(row, column, value);
        (void)value.reset();
        return data->setValue(row, column, value);
    });
}

// ---- text -----------------------------------------------------------------------------------

const wchar_t *KtDbTableImp::textStringConst(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_legacyRows || column >= m_legacyColumns)
        return nullptr;
    const KtTableCell *cell = const_cast<KtDbTableImp *>(this)->getCell(row, column);
    if (!cell)
        return nullptr;
    KtDbObjectPointer<KtDbField> field(cell->m_objectId, KtDb::kForRead);
    if (field.openStatus() != Tavo::eOk)
        return nullptr;
    wchar_t *code = nullptr;
    const Tavo::ErrorStatus es = field->getFieldCode(code, KtDbField::kFieldValueText);
    (void)field.close();
    const bool hasText = es == Tavo::eOk && code && *code;
    if (hasText) {
        const KtValue value(code);
        const wchar_t *formatted = value.format();
        m_valuesFieldText = formatted ? formatted : L"";
    }
    void *buffer = code;
    ktutDelBuffer(buffer);
    return hasText ? m_valuesFieldText.kwszPtr() : nullptr;
}

wchar_t *KtDbTableImp::textString(int row, int column) const
{
    if (!m_content)
        return nullptr;
    wchar_t *copy = nullptr;
    (void)ktutNewString(m_content->getText(row, column).kwszPtr(), copy);
    return copy;
}

Tavo::ErrorStatus KtDbTableImp::textString(int row, int column, KtValue::FormatOption option,
                                           KtString &text) const
{
    if (!m_content)
        return Tavo::eNullObjectPointer;
    text = m_content->getText(row, column, 0, option);
    return Tavo::eOk;
}

KtString KtDbTableImp::textString(int row, int column, int content) const
{
    if (!m_content)
        throw L"eNullObjectPointer";
    return m_content->getText(row, column, content);
}

Tavo::ErrorStatus KtDbTableImp::textString(int row, int column, int content,
                                           KtValue::FormatOption option, KtString &text) const
{
    if (!m_content)
        return Tavo::eNullObjectPointer;
    text = m_content->getText(row, column, content, option);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setTextString(int row, int column, const wchar_t *text)
{
    if (row < 0 || column < 0 || row >= m_legacyRows || column >= m_legacyColumns)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = getCell(row, column);
    if (cell && cell->m_cellType == KtDb::kTextCell && cell->m_valueLock == 0)
        cell->setText(KtString(text ? text : L""));
    if (!m_content)
        return Tavo::eNullObjectPointer;
    if (m_content->numContents(row, column) == 0)
        (void)m_content->createContent(row, column, -1);
    const Tavo::ErrorStatus set = m_content->setText(row, column, text);
    setRecomputeTableBlock(true);
    return set;
}

Tavo::ErrorStatus KtDbTableImp::setTextString(int row, int column, int content, const wchar_t *text)
{
    return editContent(
            [&](KtDbTableContent *data) { return data->setText(row, column, content, text); });
}

// ---- fields ---------------------------------------------------------------------------------

KtDbObjectId KtDbTableImp::fieldId(int row, int column) const
{
    return m_content ? m_content->getFieldId(row, column) : KtDbObjectId();
}

KtDbObjectId KtDbTableImp::fieldId(int row, int column, int content) const
{
    return m_content ? m_content->getFieldId(row, column, content) : KtDbObjectId();
}

Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, const KtDbObjectId &id)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    KtTableCell *cell = getCell(row, column);
    if (!cell || cell->m_cellType != KtDb::kTextCell)
        return Tavo::eInvalidInput;
    cell->m_objectId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, const KtDbObjectId &id,
                                           KtDb::CellOption option)
{
    return editContent(
            [&](KtDbTableContent *data) { return data->setFieldId(row, column, id, option); });
}

Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, int content, const KtDbObjectId &id,
                                           KtDb::CellOption option)
{
    return editContent([&](KtDbTableContent *data) {
        return data->setFieldId(row, column, content, id, option);
    });
}

// ---- facade ---------------------------------------------------------------------------------

KtValue KtDbTable::value(int row, int column) const
{
    return tableImp()->value(row, column);
}

KtValue KtDbTable::value(int row, int column, int content) const
{
    return tableImp()->value(row, column, content);
}

KtValue KtDbTable::value(int row, int column, int content, KtValue::FormatOption option) const
{
    return tableImp()->value(row, column, content, option);
}

Tavo::ErrorStatus KtDbTable::setValue(int row, int column, const KtValue &value)
{
    return tableImp()->setValue(row, column, value);
}

Tavo::ErrorStatus KtDbTable::setValue(int row, int column, const wchar_t *text,
                                      KtValue::ParseOption option)
{
    return tableImp()->setValue(row, column, text, option);
}

Tavo::ErrorStatus KtDbTable::setValue(int row, int column, int content, const KtValue &value)
{
    return tableImp()->setValue(row, column, content, value);
}

Tavo::ErrorStatus KtDbTable::setValue(int row, int column, int content, const KtValue &value,
                                      KtValue::ParseOption option)
{
    return tableImp()->setValue(row, column, content, value, option);
}

Tavo::ErrorStatus KtDbTable::setValue(int row, int column, int content, const wchar_t *text,
                                      KtValue::ParseOption option)
{
    return tableImp()->setValue(row, column, content, text, option);
}

Tavo::ErrorStatus KtDbTable::resetValue(int row, int column)
{
    return tableImp()->resetValue(row, column);
}

const wchar_t *KtDbTable::textStringConst(int row, int column) const
{
    return tableImp()->textStringConst(row, column);
}

wchar_t *KtDbTable::textString(int row, int column) const
{
    return tableImp()->textString(row, column);
}

Tavo::ErrorStatus KtDbTable::textString(int row, int column, KtValue::FormatOption option,
                                        KtString &text) const
{
    return tableImp()->textString(row, column, option, text);
}

KtString KtDbTable::textString(int row, int column, int content) const
{
    return tableImp()->textString(row, column, content);
}

Tavo::ErrorStatus KtDbTable::textString(int row, int column, int content,
                                        KtValue::FormatOption option, KtString &text) const
{
    return tableImp()->textString(row, column, content, option, text);
}

Tavo::ErrorStatus KtDbTable::setTextString(int row, int column, const wchar_t *text)
{
    return tableImp()->setTextString(row, column, text);
}

Tavo::ErrorStatus KtDbTable::setTextString(int row, int column, int content, const wchar_t *text)
{
    return tableImp()->setTextString(row, column, content, text);
}

KtDbObjectId KtDbTable::fieldId(int row, int column) const
{
    return tableImp()->fieldId(row, column);
}

KtDbObjectId KtDbTable::fieldId(int row, int column, int content) const
{
    return tableImp()->fieldId(row, column, content);
}

Tavo::ErrorStatus KtDbTable::setFieldId(int row, int column, const KtDbObjectId &id)
{
    return tableImp()->setFieldId(row, column, id);
}

Tavo::ErrorStatus KtDbTable::setFieldId(int row, int column, const KtDbObjectId &id,
                                        KtDb::CellOption option)
{
    return tableImp()->setFieldId(row, column, id, option);
}

Tavo::ErrorStatus KtDbTable::setFieldId(int row, int column, int content, const KtDbObjectId &id,
                                        KtDb::CellOption option)
{
    return tableImp()->setFieldId(row, column, content, id, option);
}
