// What the tests of U, UNDO, REDO and MREDO share: an active document with its undo controller,
// scripted answers, the command line's text, and commands run the way the command lifecycle
// frames them.
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvFileTestHost.h"
#include "PvFileTestInput.h"
#include "PvMorvaResource.h"
#include "PvRedoBuildInCommand.h"
#include "PvTestActiveDocument.h"
#include "PvUBuildInCommand.h"
#include "TavoActiveDocument.h"
#include "TavoBuildInCommandApp.h"
#include "TavoCmdLifecycleService.h"
#include "TavoDocData.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "IPvFileFactory.h"

/// The lifecycle's undo flags of the commands that undo and of those that redo.
constexpr unsigned kPvUndoCmdFlags = 0x10043;
constexpr unsigned kPvRedoCmdFlags = 0x10083;

class PvUndoCommandTest : public ::testing::Test
{
protected:
    PvUndoCommandTest()
    {
        m_formerHost = s_pServices;
        (void)ktdbSetHostApplicationServices(&host);
        // The undo and redo files come from the file factory service.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        PvUnixFileFactory::initialize();
    }

    ~PvUndoCommandTest() override { (void)ktdbSetHostApplicationServices(m_formerHost); }

    TavoUndoController *undo() { return &active.undo; }

    TavoDocData *data() { return &active.data; }

    /// Runs command between the undo record's begin and end, as the lifecycle does, and makes
    /// name the document's last command.
    int run(ITavoBuildInCommand &command, const wchar_t *name, unsigned flags)
    {
        (void)undo()->beginCommand(name, nullptr, false, flags);
        const int rc = command.execute(nullptr);
        (void)undo()->endCommand(false);
        data()->_lastCommand = name;
        return rc;
    }

    /// An ordinary command named name that sets value to now, recording its old bytes.
    void change(const wchar_t *name, int &value, int now)
    {
        (void)undo()->beginCommand(name, nullptr, false, 3);
        EXPECT_EQ(undo()->recordCommonStruct(&value, sizeof value, false), Tavo::eOk);
        value = now;
        (void)undo()->endCommand(false);
        data()->_lastCommand = name;
    }

    void answer(const PvFileTestAnswer &a) { input.script().answers.push_back(a); }

    const std::vector<std::wstring> &prompts() { return input.script().prompts; }

    /// The prompt shown last; empty when none was.
    std::wstring lastPrompt() { return prompts().empty() ? std::wstring() : prompts().back(); }

    static std::wstring text(unsigned id) { return pvGetMorvaResourceString(id).kwszPtr(); }

    /// Whether the command line showed the text of id.
    bool shown(unsigned id) const { return host.printed.find(text(id)) != std::wstring::npos; }

    PvTestActiveDocument active;
    PvFileTestInputScope input;
    PvFileRecordingHost host;

private:
    KtDbHostApplicationServices *m_formerHost = nullptr;
};

/// The tests of U and REDO: both commands, and a value that ordinary commands change.
class PvUAndRedoTest : public PvUndoCommandTest
{
protected:
    /// FIRST sets value to 1, SECOND then to 2.
    void changeTwice()
    {
        change(L"FIRST", value, 1);
        change(L"SECOND", value, 2);
    }

    int value = 0;
    PvUBuildInCommand u;
    PvRedoBuildInCommand redo;
};
