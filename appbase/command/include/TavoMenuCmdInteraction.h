// Menu macros as a document's input: the queue of macro texts and the turn in the input pump that
// types them piece by piece, with "^C" as a cancel, ";" as Enter and "\" as a pause for the user.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoMiscInteraction.h"

#include <cstdint>
#include <deque>

/// One queued macro: a text of two or more characters, or a single character.
class PVAPPBASE_EXPORT MenuCmdItem
{
public:
    /// Characters an item holds at most; a longer text is cut.
    static constexpr int kMaxLength = 0xFFFF;

    MenuCmdItem() = default;
    ~MenuCmdItem();
    MenuCmdItem(const MenuCmdItem &) = delete;
    MenuCmdItem &operator=(const MenuCmdItem &) = delete;

    /// A one-character text is kept as the single character, a longer one as an owned copy; a
    /// null or empty text leaves the item empty.
    void setString(const wchar_t *text);
    void setChar(wchar_t c);
    /// Frees the text; the length becomes 0.
    void releaseContent();

    int length() const { return m_length; }

    /// The character at index; index must lie below length().
    wchar_t at(int index) const { return m_length == 1 ? m_char : m_pText[index]; }

    /// Whether the rest from index is typed in one piece: the item holds a text (two or more
    /// characters) with characters left, and the rest holds a "(" and no "\" outside
    /// parentheses.
    bool canOnceToQueue(int index) const;

private:
    wchar_t *m_pText = nullptr; // owned; used when the length is 2 or more
    wchar_t m_char = 0;         // used when the length is 1
    std::uint16_t m_length = 0;
};

/// The macros waiting to be typed, first in first out, and the one being read.
class PVAPPBASE_EXPORT TavoMenuCmdList
{
public:
    TavoMenuCmdList() = default;
    ~TavoMenuCmdList();
    TavoMenuCmdList(const TavoMenuCmdList &) = delete;
    TavoMenuCmdList &operator=(const TavoMenuCmdList &) = delete;

    /// The next character of the current item and true; when the item is used up, the next
    /// queued item becomes current and the answer is false.
    bool menuCmdChar(wchar_t &c);
    /// No current item, or no character of it left.
    bool curItemEof() const;
    /// Drops the current item; the first queued one becomes current, read from its start.
    void syncItemFromList();
    /// The next character of the current item; the caller checks curItemEof first.
    wchar_t menuCmdFromCurItem();
    /// Appends item (owned; null is ignored).
    void putMenuCmd(MenuCmdItem *item);
    /// The current item has characters left or an item is queued.
    bool hasMenuCmd() const;
    /// Steps the read index back by one when it is not 0.
    void unget();
    /// MenuCmdItem::canOnceToQueue on the current item from the read index.
    bool canOnceToQueue() const;
    void removeAllMenuCmdItems();

    const MenuCmdItem *currentItem() const { return m_pCurrent; }

    int index() const { return m_index; }

private:
    std::deque<MenuCmdItem *> m_items; // owned
    MenuCmdItem *m_pCurrent = nullptr; // owned
    std::uint16_t m_index = 0;
};

/// The turn of menu macros in the input pump. Each turn queues at most one piece of the current
/// macro in the document's input object: a whole expression, or one token.
class PVAPPBASE_EXPORT TavoMenuCmdInteraction : public TavoMiscInteractionBase
{
public:
    /// Characters one turn queues at most; the rest of a longer token is dropped.
    static constexpr int kMaxPiece = 512;

    TavoMenuCmdInteraction() = default;
    ~TavoMenuCmdInteraction() override;

    /// Appends one macro to the queue.
    void putMenuCmdString(const wchar_t *text);
    void putMenuCmdChar(wchar_t c);

    /// Queues the next piece of the macro unless the macro waits for the user or the input
    /// object is busy.
    void doCoreInput(TavoMiscInteractionContext &context) override;
    /// A cancel matches one Ctrl-C the macros produced; a cancel beyond them empties the queue.
    void doCancel(TavoMiscInteractionContext &context) override;

    /// Whether a "\" of a macro waits for the user; the input request clears it once the user
    /// has answered.
    bool isPending() const { return m_pause; }

    void setPending(bool pending) { m_pause = pending; }

    /// Ctrl-C characters the macros produced that no cancel has matched yet.
    int cancelCount() const { return m_cancelCount; }

    bool hasMenuCmd() const { return m_list.hasMenuCmd(); }

    TavoMenuCmdList *menuCmdList() { return &m_list; }

private:
    TavoMenuCmdList m_list;
    bool m_pause = false;
    std::int32_t m_cancelCount = 0;
};
