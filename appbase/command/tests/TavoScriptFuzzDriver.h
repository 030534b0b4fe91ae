#pragma once

// Reads arbitrary bytes as a script file: the script input types its words into a recording
// input object, is paused and resumed on the way, and must end with the file. Shared by the fuzz
// harness and the test that replays its seeds. Aborts when a typed piece breaks the reader's
// rules.

#include "ITavoCoreUserIO.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvTypedInputRecorder.h"
#include "TavoFDEUserInteraction.h"
#include "TavoScriptInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "IPvFileFactory.h"

/// A host that finds a file by its absolute name, or by its name in one folder, and keeps what
/// the command line shows.
class PvScriptTestHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                               KtDbDatabase *, FindFileHint) override
    {
        std::wstring path = fileName ? fileName : L"";
        if (path.empty() || !buffer || bufferLength <= 0)
            return Tavo::eFileNotFound;
        if (path[0] != L'/')
            path = folder + L"/" + path;
        std::string narrow;
        for (wchar_t c : path)
            narrow.push_back(static_cast<char>(c));
        struct stat info;
        if (::stat(narrow.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return Tavo::eFileNotFound;
        if (path.size() + 1 > std::size_t(bufferLength))
            return Tavo::eBufferTooSmall;
        std::wmemcpy(buffer, path.c_str(), path.size() + 1);
        return Tavo::eOk;
    }

    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        if (text)
            printed.append(text, length >= 0 ? std::size_t(length) : std::wcslen(text));
        return Tavo::eOk;
    }

    std::wstring folder;
    /// What the command line showed.
    std::wstring printed;
};

/// The runtime and the file factory script files are opened through; started once.
inline void pvScriptStartFiles()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    PvUnixFileFactory::initialize();
}

inline void pvScriptFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline int tavoScriptFuzz(const uint8_t *data, size_t size)
{
    constexpr size_t kMaxInput = 65536;
    if (size > kMaxInput)
        size = kMaxInput;
    pvScriptStartFiles();
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvscriptfuzzXXXXXX";
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0)
        return 0;
    const bool written = size == 0 || ::write(fd, data, size) == ssize_t(size);
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return 0;
    }

    PvScriptTestHost host;
    KtDbHostApplicationServices *saved = s_pServices;
    (void)ktdbSetHostApplicationServices(&host);
    {
        PvTypedInputRecorder io;
        TavoFDEUserInteraction ui(nullptr);
        TavoScriptInput *script = ui.scriptInput();
        script->scriptDesc()->setOpenByName(std::wstring(path.begin(), path.end()).c_str());
        pvScriptFuzzCheck(script->doAction(TavoScriptInput::kOpenByName));
        TavoMiscInteractionBase *turn =
                ui.miscInteraction(TavoFDEUserInteraction::kScriptInteraction);
        TavoMiscInteractionContext context(nullptr, &io, &ui, nullptr);
        // Every turn reads at least one character, so the file ends within size + 1 turns.
        size_t turns = 0;
        while (script->scriptWorking()) {
            pvScriptFuzzCheck(turns++ <= size + 1);
            context.reset();
            turn->doCoreInput(context);
            if (turns % 7 == 3) {
                (void)script->doAction(TavoScriptInput::kPause);
                pvScriptFuzzCheck(!script->scriptWorking());
                pvScriptFuzzCheck(script->doAction(TavoScriptInput::kResume));
            }
        }
        for (size_t i = 0; i < io.pieces.size(); ++i) {
            const std::wstring &piece = io.pieces[i];
            pvScriptFuzzCheck(io.kinds[i] == TavoCoreUIO::kScriptText);
            pvScriptFuzzCheck(!piece.empty());
            if (piece == L"<13>")
                continue;
            // A word holds no delimiter, and the file's first word is no comment.
            pvScriptFuzzCheck(piece.find(L' ') == std::wstring::npos
                              && piece.find(L'\n') == std::wstring::npos);
            pvScriptFuzzCheck(i != 0 || piece[0] != L';');
        }
    }
    (void)ktdbSetHostApplicationServices(saved);
    ::unlink(path.c_str());
    return 0;
}
