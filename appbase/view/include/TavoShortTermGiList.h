// The owned short-term GI drawables of a graphics object, kept under handles that stay valid.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// The drawables the graphics object draws over the screen after every repair, which it owns,
/// and the list it sets aside while they are bypassed. Each drawable keeps the handle it was
/// added under until it is removed: drags and jigs hold handles, so removing one drawable never
/// changes which drawable another handle names. Handles count from 0 and are never given twice.
template <class Drawable> class TavoShortTermGiList
{
public:
    using Handle = std::int64_t;

    /// Takes drawable over and answers its handle; -1, nothing added, for null.
    Handle add(std::unique_ptr<Drawable> drawable)
    {
        if (!drawable) {
            return -1;
        }
        const Handle handle = m_nextHandle++;
        m_current.push_back(Entry{handle, std::move(drawable)});
        return handle;
    }

    /// Deletes the drawable of handle, current or set aside, keeping the order of the rest;
    /// whether there was one.
    bool remove(Handle handle)
    {
        return removeFrom(m_current, handle) || removeFrom(m_bypassed, handle);
    }

    /// true: sets the current drawables aside, after any already set aside, so that none is
    /// lost; the current list is empty afterwards. false: the set-aside drawables become current
    /// again, before those added in the meantime; nothing happens when none is set aside.
    void bypass(bool on)
    {
        if (on) {
            moveAppend(m_current, m_bypassed);
            return;
        }
        if (m_bypassed.empty()) {
            return;
        }
        moveAppend(m_current, m_bypassed);
        m_current.swap(m_bypassed);
    }

    /// Whether drawables are set aside.
    bool isBypassed() const { return !m_bypassed.empty(); }

    /// The number of current and of set-aside drawables.
    std::size_t count() const { return m_current.size(); }

    std::size_t bypassedCount() const { return m_bypassed.size(); }

    /// The drawable of handle, current or set aside; null when there is none.
    Drawable *find(Handle handle) const
    {
        for (const std::vector<Entry> *list : {&m_current, &m_bypassed}) {
            for (const Entry &entry : *list) {
                if (entry.handle == handle) {
                    return entry.drawable.get();
                }
            }
        }
        return nullptr;
    }

    /// Calls visit with each current drawable in order until it answers false.
    template <class Visit> void forEachCurrent(Visit visit) const
    {
        for (const Entry &entry : m_current) {
            if (entry.drawable && !visit(*entry.drawable)) {
                return;
            }
        }
    }

    /// The overlay pass: clears the interrupter's flag, then draws each current drawable in
    /// order with the interrupter, stopping after the first one following which the interrupter
    /// reports an interruption (its flag, or input waiting).
    template <class Interrupter> void drawAll(Interrupter &interrupter) const
    {
        interrupter.setInterrupted(false);
        forEachCurrent([&](const Drawable &drawable) {
            drawable.draw(&interrupter);
            return interrupter.procControllerCall() == 0;
        });
    }

    /// Deletes every drawable, current and set aside.
    void clear()
    {
        m_current.clear();
        m_bypassed.clear();
    }

private:
    struct Entry
    {
        Handle handle;
        std::unique_ptr<Drawable> drawable;
    };

    static bool removeFrom(std::vector<Entry> &list, Handle handle)
    {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->handle == handle) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Moves every entry of from to the end of to.
    static void moveAppend(std::vector<Entry> &from, std::vector<Entry> &to)
    {
        for (Entry &entry : from) {
            to.push_back(std::move(entry));
        }
        from.clear();
    }

    std::vector<Entry> m_current;
    std::vector<Entry> m_bypassed;
    Handle m_nextHandle = 0;
};
