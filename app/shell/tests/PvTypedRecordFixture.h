// An active document of the framework's test shell whose input object is the user-input
// module's; its fiber writes down every record it reads, so that a test sees what the shell's
// widgets typed, with the record kinds and modifier bits.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvTestDocShell.h"
#include "PvTestFiberDocument.h"
#include "TavoDocContext.h"
#include "TavoRuntimeContext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

/// One record as the document's fiber read it.
struct PvTypedRecord
{
    int kind;
    int value;
    int modifiers;

    bool operator==(const PvTypedRecord &other) const
    {
        return kind == other.kind && value == other.value && modifiers == other.modifiers;
    }
};

inline std::ostream &operator<<(std::ostream &out, const PvTypedRecord &record)
{
    return out << "{kind " << record.kind << ", value " << record.value << ", modifiers "
               << record.modifiers << "}";
}

/// Records of one kind and modifiers, one per value.
inline std::vector<PvTypedRecord> pvTypedRecords(int kind, const std::vector<int> &values,
                                                 int modifiers = 0)
{
    std::vector<PvTypedRecord> records;
    for (int value : values)
        records.push_back({kind, value, modifiers});
    return records;
}

/// The values of the characters of text.
inline std::vector<int> pvTypedChars(const char *text)
{
    std::vector<int> values;
    for (const char *c = text; *c; ++c)
        values.push_back(static_cast<unsigned char>(*c));
    return values;
}

/// a followed by b.
inline std::vector<int> pvTypedJoin(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PvTypedRecordFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.loaded());
        ASSERT_TRUE(shell.fibers);
        doc = pvTestAddDrawingDocument(shell, &module, nullptr, nullptr);
        TavoDocContext *context = doc->GetTavoDocContext();
        ASSERT_NE(context, nullptr);
        input = context->coreUserIO();
        ASSERT_NE(input, nullptr);
        ASSERT_EQ(GetTavoCoreUIO(), input);
        runtime = context->tavoRuntimeContext();
        ASSERT_NE(runtime, nullptr);
        ASSERT_EQ(GetTavoAppCtxActiveRTContext(), runtime);

        current() = this;
        m_formerBody = tavoSetCommandLoopBody(&PvTypedRecordFixture::fiberLoop);
        pvTestStartFiber(runtime);
        switches = 0;
    }

    void TearDown() override
    {
        pvTestCloseFiberDocuments(shell);
        tavoSetCommandLoopBody(m_formerBody);
        current() = nullptr;
    }

    /// What the fiber read since the last call, and whatever is still queued; emptied.
    std::vector<PvTypedRecord> take()
    {
        if (input->hasPendingEvents())
            runtime->switchBackFromAppContext();
        std::vector<PvTypedRecord> taken;
        taken.swap(read);
        return taken;
    }

    PvTestLoadedCoreUIOModule module;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
    ITavoCoreUserIO *input = nullptr;
    TavoWin32RuntimeContext *runtime = nullptr;
    std::vector<PvTypedRecord> read;
    /// How often the document's fiber ran.
    int switches = 0;

private:
    static PvTypedRecordFixture *&current()
    {
        static PvTypedRecordFixture *fixture = nullptr;
        return fixture;
    }

    static void fiberLoop(TavoWin32RuntimeContext *fiber)
    {
        for (;;) {
            if (PvTypedRecordFixture *fixture = current()) {
                ++fixture->switches;
                fixture->drain();
            }
            fiber->switchToAppContext();
        }
    }

    void drain()
    {
        input->enterPolling(1);
        for (;;) {
            const int event = input->waitForEvent(nullptr);
            if (event != TavoCoreUIO::kCharEvent && event != TavoCoreUIO::kLineComplete)
                break;
            int value = 0;
            int flags = 0;
            int kind = -1;
            int previous = -1;
            (void)input->readCharEvent(&value, &flags);
            (void)input->readEventTypes(&kind, &previous);
            read.push_back({kind, value, flags});
        }
        input->leavePolling(1);
    }

    TavoCommandLoopBody m_formerBody = nullptr;
};
