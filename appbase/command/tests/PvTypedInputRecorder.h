// An input object that records what the script, menu-macro and LISP turns of the input pump
// queue: one entry per text or key, with its record kind.
#pragma once

#include "PvTestInertCoreUserIO.h"

#include <string>
#include <vector>

/// What was queued, in order: a text as itself, a key as "<13>" and the like.
class PvTypedInputRecorder : public PvTestInertCoreUserIO
{
public:
    void closeRequested() override {}

    bool hasPendingEvents() const override { return false; }

    int unhandledEventCount(int) const override { return 0; }

    bool isInterruptRequested() const override { return false; }

    void requestInterrupt(bool) override {}

    bool postInputRecord(const TavoCoreUIO::InputEvent *record) override
    {
        if (!record)
            return false;
        keep(record->kind, L"<" + std::to_wstring(record->value) + L">");
        return true;
    }

    bool postInputText(const TavoCoreUIO::InputEvent *record, const wchar_t *text,
                       int count) override
    {
        if (!record || !text || count < 0 || count > textCapacity)
            return false;
        keep(record->kind, std::wstring(text, std::size_t(count)));
        return true;
    }

    bool isBusy() const override { return busy; }

    void setCancelRequest(bool cancel) override { cancelRequested = cancel; }

    bool isCancelRequested() const override { return cancelRequested; }

    /// The pieces queued since the last call; emptied.
    std::vector<std::wstring> take()
    {
        std::vector<std::wstring> taken;
        taken.swap(pieces);
        return taken;
    }

    std::vector<std::wstring> pieces;
    /// The record kinds of the pieces, in order.
    std::vector<int> kinds;
    bool busy = false;
    bool cancelRequested = false;
    /// The longest text taken; a longer one is refused, as by a full queue.
    int textCapacity = TavoCoreUIO::InputQueue::kCapacity - 1;

private:
    void keep(int kind, std::wstring piece)
    {
        pieces.push_back(std::move(piece));
        kinds.push_back(kind);
    }
};
