// Cell values, their text and the fields that compute them.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"

// not built yet
KtValue KtDbTableImp::value(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtValue KtDbTableImp::value(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtValue KtDbTableImp::value(int row, int column, int content, KtValue::FormatOption option) const
{
    (void)option;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, const KtValue &value)
{
    (void)value;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, const wchar_t *text,
                                         KtValue::ParseOption option)
{
    (void)option;
    (void)text;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const KtValue &value)
{
    (void)value;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const KtValue &value,
                                         KtValue::ParseOption option)
{
    (void)option;
    (void)value;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setValue(int row, int column, int content, const wchar_t *text,
                                         KtValue::ParseOption option)
{
    (void)option;
    (void)text;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::resetValue(int row, int column)
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
const wchar_t *KtDbTableImp::textStringConst(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
wchar_t *KtDbTableImp::textString(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::textString(int row, int column, KtValue::FormatOption option,
                                           KtString &text) const
{
    (void)text;
    (void)option;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtString KtDbTableImp::textString(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::textString(int row, int column, int content,
                                           KtValue::FormatOption option, KtString &text) const
{
    (void)text;
    (void)option;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextString(int row, int column, const wchar_t *text)
{
    (void)text;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setTextString(int row, int column, int content, const wchar_t *text)
{
    (void)text;
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::fieldId(int row, int column) const
{
    (void)column;
    (void)row;
    return {};
}

// not built yet
KtDbObjectId KtDbTableImp::fieldId(int row, int column, int content) const
{
    (void)content;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, const KtDbObjectId &id)
{
    (void)id;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, const KtDbObjectId &id,
                                           KtDb::CellOption option)
{
    (void)option;
    (void)id;
    (void)column;
    (void)row;
    return {};
}

// not built yet
Tavo::ErrorStatus KtDbTableImp::setFieldId(int row, int column, int content, const KtDbObjectId &id,
                                           KtDb::CellOption option)
{
    (void)option;
    (void)id;
    (void)content;
    (void)column;
    (void)row;
    return {};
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
