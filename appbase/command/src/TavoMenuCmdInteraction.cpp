// Menu macros typed into a document: the macro queue and the pieces each turn of the input pump
// queues in the document's input object.

#include "TavoMenuCmdInteraction.h"

#include "ITavoCoreUserIO.h"

#include <cwchar>

namespace {

constexpr wchar_t kMenuCtrlC = 3;
constexpr wchar_t kMenuEscape = 27;
constexpr int kMenuEnter = 13;

// The characters one turn collects: at most TavoMenuCmdInteraction::kMaxPiece, the rest is read
// and dropped.
class MenuPiece
{
public:
    void add(wchar_t c)
    {
        if (m_count < TavoMenuCmdInteraction::kMaxPiece)
            m_text[m_count++] = c;
    }

    int count() const { return m_count; }

    bool full() const { return m_count >= TavoMenuCmdInteraction::kMaxPiece; }

    wchar_t last() const { return m_count > 0 ? m_text[m_count - 1] : L'\0'; }

    const wchar_t *text() const { return m_text; }

private:
    wchar_t m_text[TavoMenuCmdInteraction::kMaxPiece + 1] = {};
    int m_count = 0;
};

// A C or c of a macro: after a caret a Ctrl+C, which counts as a cancel; otherwise the letter.
void addLetterC(MenuPiece &piece, wchar_t c, bool caret, std::int32_t &cancels)
{
    if (caret) {
        piece.add(kMenuCtrlC);
        ++cancels;
    } else {
        piece.add(c);
    }
}

} // namespace

// ---- One macro ----

MenuCmdItem::~MenuCmdItem()
{
    releaseContent();
}

void MenuCmdItem::setString(const wchar_t *text)
{
    releaseContent();
    const std::size_t length = text ? std::wcslen(text) : 0;
    if (length == 0)
        return;
    if (length == 1) {
        setChar(text[0]);
        return;
    }
    const std::size_t kept = length > std::size_t(kMaxLength) ? std::size_t(kMaxLength) : length;
    m_pText = new wchar_t[kept + 1];
    std::wmemcpy(m_pText, text, kept);
    m_pText[kept] = L'\0';
    m_length = static_cast<std::uint16_t>(kept);
}

void MenuCmdItem::setChar(wchar_t c)
{
    releaseContent();
    m_char = c;
    m_length = 1;
}

void MenuCmdItem::releaseContent()
{
    delete[] m_pText;
    m_pText = nullptr;
    m_char = 0;
    m_length = 0;
}

bool MenuCmdItem::canOnceToQueue(int index) const
{
    if (m_length < 2 || index < 0 || index >= m_length)
        return false;
    int depth = 0;
    bool opening = false;
    for (int i = index; i < m_length; ++i) {
        const wchar_t c = m_pText[i];
        if (c == L'(') {
            ++depth;
            opening = true;
        } else if (c == L')') {
            --depth;
        } else if (c == L'\\' && depth <= 0) {
            return false;
        }
    }
    return opening;
}

// ---- The queue ----

TavoMenuCmdList::~TavoMenuCmdList()
{
    removeAllMenuCmdItems();
}

bool TavoMenuCmdList::curItemEof() const
{
    return !m_pCurrent || m_index >= m_pCurrent->length();
}

bool TavoMenuCmdList::menuCmdChar(wchar_t &c)
{
    if (curItemEof()) {
        syncItemFromList();
        return false;
    }
    c = menuCmdFromCurItem();
    return true;
}

void TavoMenuCmdList::syncItemFromList()
{
    delete m_pCurrent;
    m_pCurrent = nullptr;
    m_index = 0;
    if (m_items.empty())
        return;
    m_pCurrent = m_items.front();
    m_items.pop_front();
}

wchar_t TavoMenuCmdList::menuCmdFromCurItem()
{
    return m_pCurrent->at(m_index++);
}

void TavoMenuCmdList::putMenuCmd(MenuCmdItem *item)
{
    if (item)
        m_items.push_back(item);
}

bool TavoMenuCmdList::hasMenuCmd() const
{
    return !curItemEof() || !m_items.empty();
}

void TavoMenuCmdList::unget()
{
    if (m_index > 0)
        --m_index;
}

bool TavoMenuCmdList::canOnceToQueue() const
{
    return m_pCurrent && m_pCurrent->canOnceToQueue(m_index);
}

void TavoMenuCmdList::removeAllMenuCmdItems()
{
    for (MenuCmdItem *item : m_items)
        delete item;
    m_items.clear();
    delete m_pCurrent;
    m_pCurrent = nullptr;
    m_index = 0;
}

// ---- The turn in the input pump ----

TavoMenuCmdInteraction::~TavoMenuCmdInteraction() = default;

void TavoMenuCmdInteraction::putMenuCmdString(const wchar_t *text)
{
    auto *item = new MenuCmdItem;
    item->setString(text);
    m_list.putMenuCmd(item);
}

void TavoMenuCmdInteraction::putMenuCmdChar(wchar_t c)
{
    auto *item = new MenuCmdItem;
    item->setChar(c);
    m_list.putMenuCmd(item);
}

void TavoMenuCmdInteraction::doCoreInput(TavoMiscInteractionContext &context)
{
    if (!m_list.hasMenuCmd() || m_pause)
        return;
    ITavoCoreUserIO *io = context.coreUserIO;
    if (io && io->isBusy())
        return;
    if (m_list.curItemEof())
        m_list.syncItemFromList();

    MenuPiece piece;
    bool caret = false;
    if (m_list.canOnceToQueue()) {
        // An expression goes in one piece, quotes and all.
        while (!m_list.curItemEof()) {
            const wchar_t c = m_list.menuCmdFromCurItem();
            if (c == L' ' || c == L';') {
                if (piece.count() > 0)
                    piece.add(L' ');
                caret = false;
            } else if (c == L'^') {
                caret = true;
            } else if (c == L'C' || c == L'c') {
                addLetterC(piece, c, caret, m_cancelCount);
                caret = false;
            } else {
                if (!caret)
                    piece.add(c);
                caret = false;
            }
        }
    } else {
        bool quoted = false;
        while (!m_list.curItemEof()) {
            const wchar_t c = m_list.menuCmdFromCurItem();
            if (c == L'"') {
                quoted = !quoted;
            } else if (c == L';') {
                piece.add(L' ');
                break;
            } else if (c == L' ') {
                if (piece.count() > 0)
                    break;
            } else if (c == L'\\') {
                if (quoted) {
                    piece.add(c);
                    continue;
                }
                m_pause = true;
                // What was collected is typed first; the backslash pauses after it.
                if (piece.count() > 0)
                    m_list.unget();
                break;
            } else if (c == L'^') {
                caret = true;
            } else if (c == L'C' || c == L'c') {
                addLetterC(piece, c, caret, m_cancelCount);
                caret = false;
            } else if (!caret) {
                piece.add(c);
            }
        }
    }

    context.flags = static_cast<unsigned char>(context.flags & ~TavoMiscInteractionContext::kDone);
    if (piece.count() == 0 || !io)
        return;
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kMenuText;
    if (piece.full()) {
        (void)io->postInputText(&record, piece.text(), piece.count());
        TavoCoreUIO::InputEvent enter;
        enter.kind = TavoCoreUIO::kMenuText;
        enter.value = kMenuEnter;
        (void)io->postInputRecord(&enter);
    } else {
        const wchar_t last = piece.last();
        if (last != kMenuCtrlC && last != kMenuEscape && last != L' ' && last != L';')
            piece.add(L' ');
        (void)io->postInputText(&record, piece.text(), piece.count());
    }
    context.markQueued();
}

void TavoMenuCmdInteraction::doCancel(TavoMiscInteractionContext &)
{
    if (!m_list.hasMenuCmd()) {
        m_cancelCount = 0;
        return;
    }
    const std::int32_t before = m_cancelCount--;
    if (before <= 0) {
        m_list.removeAllMenuCmdItems();
        m_cancelCount = 0;
    }
    m_pause = false;
}
