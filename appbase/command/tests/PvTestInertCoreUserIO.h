// The part of the tests' recording input objects that does nothing: no events to wait for or
// read, no polling and no options; what a recorder keeps of the records is its own.
#pragma once

#include "ITavoCoreUserIO.h"

/// An input object that answers every read as having nothing, with a text buffer and an input
/// queue of its own; a key after text is posted as any record.
class PvTestInertCoreUserIO : public ITavoCoreUserIO
{
public:
    void bindDataExchange(const TavoCoreUIO::InputEditorBlock *) override {}

    TavoTextEditorBuffer *textBuffer() override { return &buffer; }

    const TavoCoreUIO::InputQueue *inputQueue() const override { return &queue; }

    int waitForEvent(ITavoCoreUIOContext *) override { return TavoCoreUIO::kNoEvent; }

    int readPointerEvent(int *, int *, int *, int *) override { return 1; }

    int readCharEvent(int *, int *) override { return 1; }

    int readCaretEvent(int *, int *, int *) override { return 1; }

    int readLineFlags(int *) override { return 1; }

    int readEventTypes(int *, int *) override { return 1; }

    bool postKeyAfterText(const TavoCoreUIO::InputEvent *record) override
    {
        return postInputRecord(record);
    }

    void notifyInputQueued() override {}

    void clearKeyboardBuffer() override { buffer.clear(); }

    int inputSource() const override { return 0; }

    bool isPolling() const override { return false; }

    int setOption(int, int) override { return 0; }

    int option(int) const override { return 0; }

    void enterPolling(int) override {}

    void leavePolling(int) override {}

    TavoCoreUIO::InputQueue queue;
    TavoTextEditorBuffer buffer;
};
