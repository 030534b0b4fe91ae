// The key handlers of a document's input buffer.

#include "TavoInputEditor.h"

#include "TavoKeyHandlerTable.h"
#include "TavoTextBufferEdit.h"

namespace {

constexpr TavoKeyHandlerTable<TavoInputEditor> s_inputEditorKeyTable =
        TavoKeyHandlerTable<TavoInputEditor>::make();

} // namespace

const TavoInputEditor::Handler TavoInputEditor::_sHandlerMapper[TavoInputEditor::kHandlerCount] = {
        PV_KEY_HANDLERS_ALL(s_inputEditorKeyTable)};

int TavoInputEditor::handleChar(unsigned int character, unsigned int keyValue)
{
    if (!m_buffer)
        return 0;
    return (this->*_sHandlerMapper[handlerIndex(character)])(character, keyValue);
}

int TavoInputEditor::OnRejectChar(unsigned int, unsigned int)
{
    return 0;
}

int TavoInputEditor::OnNormalChar(unsigned int character, unsigned int)
{
    if (!m_buffer)
        return 0;
    // A full buffer takes nothing, yet the key counts as handled.
    (void)TavoTextBufferEdit::insert(*m_buffer, character);
    return 1;
}

int TavoInputEditor::OnBackspace(unsigned int, unsigned int)
{
    return m_buffer ? TavoTextBufferEdit::backspace(*m_buffer) : 0;
}

int TavoInputEditor::OnDeleteChar(unsigned int, unsigned int)
{
    return m_buffer ? TavoTextBufferEdit::deleteForward(*m_buffer) : 0;
}

int TavoInputEditor::OnSpecialChar(unsigned int character, unsigned int keyValue)
{
    if (keyValue != kDeleteKey)
        return -1;
    return OnDeleteChar(character, keyValue);
}

int TavoInputEditor::OnFunctionChar(unsigned int, unsigned int)
{
    return 0;
}

int TavoInputEditor::OnNewline(unsigned int, unsigned int)
{
    if (m_buffer)
        (void)TavoTextBufferEdit::clear(*m_buffer);
    return 0;
}

int TavoInputEditor::OnEnter(unsigned int, unsigned int)
{
    return 0;
}

int TavoInputEditor::OnCancel(unsigned int, unsigned int)
{
    return m_buffer && TavoTextBufferEdit::clear(*m_buffer) ? 1 : 0;
}
