// The editor of a document's input buffer.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoKeyHandlerLayout.h"

struct TavoTextEditorBuffer;

/// Edits the document's input buffer (not owned) one character at a time through its key-handler
/// table, the same mapping the command line's edit line uses.
class PVAPPBASE_EXPORT TavoInputEditor : public TavoKeyHandlerLayout
{
public:
    /// A key handler: takes the character and the key value; an answer above 0 means the text
    /// changed.
    using Handler = int (TavoInputEditor::*)(unsigned int character, unsigned int keyValue);

    static const Handler _sHandlerMapper[kHandlerCount];

    explicit TavoInputEditor(TavoTextEditorBuffer *buffer = nullptr) : m_buffer(buffer) {}

    TavoTextEditorBuffer *buffer() const { return m_buffer; }

    void setBuffer(TavoTextEditorBuffer *buffer) { m_buffer = buffer; }

    /// Runs the table's handler for character; 0 without a buffer.
    int handleChar(unsigned int character, unsigned int keyValue = 0);

    int OnRejectChar(unsigned int character, unsigned int keyValue);
    /// Inserts at the caret after removing a selection; 1, also when the buffer is full.
    int OnNormalChar(unsigned int character, unsigned int keyValue);
    int OnBackspace(unsigned int character, unsigned int keyValue);
    /// Only the Delete key acts; any other key value answers -1.
    int OnSpecialChar(unsigned int character, unsigned int keyValue);
    int OnDeleteChar(unsigned int character, unsigned int keyValue);
    int OnFunctionChar(unsigned int character, unsigned int keyValue);
    /// Empties the buffer; 0.
    int OnNewline(unsigned int character, unsigned int keyValue);
    /// 0.
    int OnEnter(unsigned int character, unsigned int keyValue);
    /// Empties the buffer; whether it held text.
    int OnCancel(unsigned int character, unsigned int keyValue);

private:
    TavoTextEditorBuffer *m_buffer;
};
