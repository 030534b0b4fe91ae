// Runs a built-in command on the scripted test document with typed answers taken from arbitrary
// bytes: the first byte picks the command by its value modulo 6 (ZOOM, PAN in its two-point form,
// DIST, VIEWRES, 3DORBIT, AUDIT; "0" to "5" in a seed), the rest is split into lines (a line end
// right after the first byte is skipped), and each line is typed as the answer to the next
// prompt, then Esc. Shared by the fuzz harness and the tests that replay its seeds and the
// inputs it found.
//
// What the run answers: 0, or a fault the command must not have. The document cannot be set up
// (1), a command that Esc does not end (2), or a view left without a finite, positive size or a
// finite centre (3).
#pragma once

#include "KtDbBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSymbolUtilities.h"
#include "PvBiCmdsTestSupport.h"
#include "PvDistCmd.h"
#include "PvSysvarTestSupport.h"
#include "Tavo3dOrbitCmd.h"
#include "TavoAuditCmd.h"
#include "TavoPanCmd.h"
#include "TavoViewResCmd.h"
#include "TavoZoomCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum PvBiCmdsTypedFault {
    kPvBiCmdsTypedOk = 0,
    kPvBiCmdsTypedNoDocument = 1,
    kPvBiCmdsTypedNotEnded = 2,
    kPvBiCmdsTypedBrokenView = 3,
};

/// The test context whose input a script may supply: PAN then asks for its two points.
class PvBiCmdsTypedContext : public PvBiCmdsTestContext
{
public:
    using PvBiCmdsTestContext::PvBiCmdsTestContext;

    bool scriptWorking() override { return script; }

    bool script = false;
};

/// One run of the command harness over one input; set up and taken down by its caller.
class PvBiCmdsTypedRun : public PvBiCmdsCommandTest
{
public:
    /// The commands the first byte picks from, in its order.
    static constexpr int kCommands = 6;
    /// At most this many answers are typed; Esc follows them.
    static constexpr std::size_t kMaxLines = 64;
    /// Keys posted at once: the input object queues at most 2047 records.
    static constexpr std::size_t kKeysAtOnce = 1024;

    void TestBody() override {}

    void TearDown() override { PvBiCmdsCommandTest::TearDown(); }

    void SetUp() override
    {
        PvBiCmdsCommandTest::SetUp();
        if (HasFatalFailure())
            return;
        auto typed = std::make_unique<PvBiCmdsTypedContext>(context);
        typedContext = typed.get();
        commandContext = std::move(typed);
        // A report of AUDIT stays on the command line: no log file is written beside a drawing.
        (void)pinShort(L"AUDITCTL", 0);
        // A view 15 wide and 10 high over a line, which is what the view shows.
        setRecordView(KtGePoint2d(100, 100), 8.0, 12.0);
        KtDbBlockTableRecord *model = nullptr;
        const KtDbObjectId modelId = ktdbGetSymbolSvc()->blockModelSpaceId(drawing.database());
        ASSERT_EQ(ktdbOpenObjectAs(modelId, model, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(2, 3, 0), KtGePoint3d(30, 20, 0));
        KtDbObjectId lineId;
        const Tavo::ErrorStatus appended = model->appendKtDbEntity(lineId, line);
        (void)model->close();
        ASSERT_EQ(appended, Tavo::eOk);
        (void)line->close();
        zoomGraphics.zoomView.shown = KtGeExtents3d(KtGePoint3d(2, 3, 0), KtGePoint3d(30, 20, 0));
    }

    /// Runs the command the input picks with its lines typed; what the run answers.
    int replay(const std::uint8_t *data, std::size_t size)
    {
        if (size == 0)
            return kPvBiCmdsTypedOk;
        const int pick = data[0] % kCommands;
        // PAN asks for its two points only when a script or a program supplies them.
        typedContext->script = pick == 1;
        (void)runCommand(command(pick));
        std::wstring line;
        std::size_t lines = 0;
        // A line end right after the command's byte only separates it from the answers.
        const std::size_t first = size > 1 && data[1] == '\n' ? 2 : 1;
        for (std::size_t i = first; i <= size && !finished() && lines < kMaxLines; ++i) {
            if (i < size && data[i] != '\n') {
                // Bytes of 0x80 and above are the Latin-1 characters.
                line.push_back(static_cast<wchar_t>(data[i]));
                continue;
            }
            if (i == size && line.empty())
                break;
            line.push_back(L'\r');
            typeInParts(line);
            line.clear();
            ++lines;
        }
        for (int i = 0; i < 8 && !finished(); ++i)
            escape();
        if (!finished())
            return kPvBiCmdsTypedNotEnded;
        const RecordView view = recordView();
        const bool sound = std::isfinite(view.centre.x) && std::isfinite(view.centre.y)
                           && std::isfinite(view.height) && std::isfinite(view.width)
                           && view.height > 0.0 && view.width > 0.0;
        return sound ? kPvBiCmdsTypedOk : kPvBiCmdsTypedBrokenView;
    }

private:
    static std::function<int(ITavoBuildInCommandContext *)> command(int pick)
    {
        switch (pick) {
        case 0:
            return [](ITavoBuildInCommandContext *c) { return TavoZoomCmd().execute(c); };
        case 1:
            return [](ITavoBuildInCommandContext *c) { return TavoPanCmd().execute(c); };
        case 2:
            return [](ITavoBuildInCommandContext *c) { return PvDistBuildInCommand().execute(c); };
        case 3:
            return [](ITavoBuildInCommandContext *c) { return TavoViewResCmd().execute(c); };
        case 4:
            return [](ITavoBuildInCommandContext *c) { return Tavo3dOrbitCommand().execute(c); };
        default:
            return [](ITavoBuildInCommandContext *c) { return TavoAuditCmd().execute(c); };
        }
    }

    // A long answer is posted in parts the input object can queue; the command reads each part
    // before the next comes.
    void typeInParts(const std::wstring &keys)
    {
        for (std::size_t at = 0; at < keys.size() && !finished(); at += kKeysAtOnce)
            type(keys.substr(at, kKeysAtOnce));
    }

    PvBiCmdsTypedContext *typedContext = nullptr;
};

/// One input through a fresh document; what the run answers.
inline int pvBiCmdsTypedFuzz(const std::uint8_t *data, std::size_t size)
{
    // The variables' store is a folder of the run's own, as in the test programs.
    static const bool settings = [] {
        pvSysvarUseSettingsFolder(kPvSysvarSettingsFolder);
        return true;
    }();
    (void)settings;
    auto run = std::make_unique<PvBiCmdsTypedRun>();
    run->SetUp();
    const int answer =
            ::testing::Test::HasFatalFailure() ? kPvBiCmdsTypedNoDocument : run->replay(data, size);
    run->TearDown();
    return answer;
}
