// The key handlers of a document's input buffer.

#include "TavoInputEditor.h"

#include "TavoKeyHandlerTable.h"
#include "TavoTextEditorBuffer.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr TavoKeyHandlerTable<TavoInputEditor> s_inputEditorKeyTable =
        TavoKeyHandlerTable<TavoInputEditor>::make();

void inputEditorSelection(const TavoTextEditorBuffer &buffer, int &low, int &high)
{
    const int textLength = std::max(buffer.length - 1, 0);
    low = std::min<int>(std::min(buffer.selStart, buffer.selEnd), textLength);
    high = std::min<int>(std::max(buffer.selStart, buffer.selEnd), textLength);
}

void inputEditorErase(TavoTextEditorBuffer &buffer, int position, int count)
{
    wchar_t *at = buffer.text + position;
    std::wmemmove(at, at + count, static_cast<std::size_t>(buffer.length - position - count));
    buffer.length -= count;
}

void inputEditorPlaceCaret(TavoTextEditorBuffer &buffer, int position)
{
    buffer.selStart = static_cast<uint16_t>(position);
    buffer.selEnd = static_cast<uint16_t>(position);
}

bool inputEditorEraseSelection(TavoTextEditorBuffer &buffer)
{
    int low = 0;
    int high = 0;
    inputEditorSelection(buffer, low, high);
    if (low == high)
        return false;
    inputEditorErase(buffer, low, high - low);
    inputEditorPlaceCaret(buffer, low);
    return true;
}

} // namespace

const TavoInputEditor::Handler TavoInputEditor::_sHandlerMapper[TavoInputEditor::kHandlerCount] = {
        PV_KEY_HANDLERS_ALL(s_inputEditorKeyTable)};

int TavoInputEditor::handleChar(unsigned int character, unsigned int keyValue)
{
    if (!m_buffer)
        return 0;
    const unsigned int index =
            character > static_cast<unsigned int>(_sMaxIndex) ? _sDefaultIndex : character;
    return (this->*_sHandlerMapper[index])(character, keyValue);
}

int TavoInputEditor::OnRejectChar(unsigned int, unsigned int)
{
    return 0;
}

int TavoInputEditor::OnNormalChar(unsigned int character, unsigned int)
{
    if (!m_buffer)
        return 0;
    TavoTextEditorBuffer &buffer = *m_buffer;
    inputEditorEraseSelection(buffer);
    // A full buffer takes nothing, yet the key counts as handled.
    if (buffer.length >= TavoTextEditorBuffer::kCapacity)
        return 1;
    int caret = 0;
    int unused = 0;
    inputEditorSelection(buffer, caret, unused);
    wchar_t *at = buffer.text + caret;
    std::wmemmove(at + 1, at, static_cast<std::size_t>(buffer.length - caret));
    *at = static_cast<wchar_t>(character);
    ++buffer.length;
    inputEditorPlaceCaret(buffer, caret + 1);
    return 1;
}

int TavoInputEditor::OnBackspace(unsigned int, unsigned int)
{
    if (!m_buffer)
        return 0;
    TavoTextEditorBuffer &buffer = *m_buffer;
    if (inputEditorEraseSelection(buffer))
        return 1;
    int caret = 0;
    int unused = 0;
    inputEditorSelection(buffer, caret, unused);
    if (caret == 0)
        return 0;
    inputEditorErase(buffer, caret - 1, 1);
    inputEditorPlaceCaret(buffer, caret - 1);
    return 1;
}

int TavoInputEditor::OnDeleteChar(unsigned int, unsigned int)
{
    if (!m_buffer)
        return 0;
    TavoTextEditorBuffer &buffer = *m_buffer;
    if (inputEditorEraseSelection(buffer))
        return 1;
    int caret = 0;
    int unused = 0;
    inputEditorSelection(buffer, caret, unused);
    if (caret >= buffer.length - 1)
        return 0;
    inputEditorErase(buffer, caret, 1);
    inputEditorPlaceCaret(buffer, caret);
    return 1;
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
        m_buffer->clear();
    return 0;
}

int TavoInputEditor::OnEnter(unsigned int, unsigned int)
{
    return 0;
}

int TavoInputEditor::OnCancel(unsigned int, unsigned int)
{
    if (!m_buffer)
        return 0;
    const bool heldText = m_buffer->length > 1;
    m_buffer->clear();
    return heldText ? 1 : 0;
}
