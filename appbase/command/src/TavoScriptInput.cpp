// Script files typed into a document: the descriptor of one script file, the script actions, the
// reading of words with comments, and the script's turn in the input pump.

#include "TavoScriptInput.h"

#include "ITavoCoreUserIO.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvFileEx.h"
#include "PvMorvaResource.h"
#include "TavoDocContext.h"
#include "TavoFDEUserInteraction.h"
#include "TavoFlatUtil.h"
#include "TavoPostMessage.h"

#include <cwctype>
#include <vector>

#include "CTavoDwgDoc.h"

namespace {

// How a script file is opened: an existing file, to read, shared for reading, read whole into
// memory. (Create mode 2 would make the file anew and lose the script.)
constexpr int kScriptCreateMode = 4;
constexpr std::uint32_t kScriptAccessMode = 1;
constexpr std::uint32_t kScriptShareMode = 1;
constexpr int kScriptUsage = 1;

constexpr int kScriptEnter = 13;
// Command identifiers the shell answers by making or opening a drawing.
constexpr std::uintptr_t kScriptCmdNew = 57600;
constexpr std::uintptr_t kScriptCmdOpen = 57601;

// The message that a script file was not found; its placeholder takes the file name.
constexpr unsigned kScriptNotFoundMessageId = 5304;
constexpr wchar_t kScriptExtension[] = L".scr";

bool g_scriptAppOpenNew = false;

// The full path of name through the host application services; empty when not found.
std::wstring scriptFindFile(const wchar_t *name)
{
    if (!name || !*name || !s_pServices)
        return std::wstring();
    std::vector<wchar_t> found(std::size_t(TavoScriptDesc::kFoundPathLength) + 1, L'\0');
    if (s_pServices->findFile(found.data(), TavoScriptDesc::kFoundPathLength, name) != Tavo::eOk)
        return std::wstring();
    found.back() = L'\0';
    return std::wstring(found.data());
}

// Whether name ends in the script extension, in any case.
bool scriptHasExtension(const std::wstring &name)
{
    const std::size_t length = sizeof(kScriptExtension) / sizeof(wchar_t) - 1;
    if (name.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::towlower(name[name.size() - length + i]) != kScriptExtension[i])
            return false;
    }
    return true;
}

// Tells the user on the command line that no script file of that name was found. The name is
// shown as a script file name: with the extension when it was given without one.
void scriptShowNotFound(const std::wstring &name)
{
    if (name.empty())
        return;
    const std::wstring shown = scriptHasExtension(name) ? name : name + kScriptExtension;
    TavoAppResourceScope strings;
    const KtString format = pvGetMorvaResourceString(kScriptNotFoundMessageId);
    if (format.isEmpty())
        return;
    (void)ktutPrintf(format.kwszPtr(), shown.c_str());
}

TavoScriptInput *scriptInputOf(TavoMiscInteractionContext &context)
{
    return context.userInteraction ? context.userInteraction->scriptInput() : nullptr;
}

} // namespace

// ---- The descriptor ----

TavoScriptDesc::TavoScriptDesc() = default;

TavoScriptDesc::~TavoScriptDesc() = default;

bool TavoScriptDesc::isFileOpen() const
{
    return m_pFile && m_pFile->file();
}

void TavoScriptDesc::closeFile()
{
    if (m_pFile)
        m_pFile->close();
}

bool TavoScriptDesc::openReader(const wchar_t *path)
{
    if (!m_pFile)
        m_pFile.reset(new PvFileEx);
    m_pFile->close();
    if (!m_pFile->initByName(path, kScriptCreateMode, kScriptAccessMode, kScriptShareMode,
                             kScriptUsage)
        || !m_pFile->file()) {
        m_pFile->close();
        return false;
    }
    // A file without a byte-order mark is 8-bit text with "\U+" escapes; one with a mark is
    // read in its encoding without them.
    m_pFile->setEncoding(PvFileEx::kAnsi);
    m_pFile->setLineEndFlag(true);
    m_pFile->setEscapeFlag(!m_pFile->readByteOrderMark());
    return true;
}

bool TavoScriptDesc::open(const wchar_t *name)
{
    const std::wstring path = scriptFindFile(name);
    if (path.empty() || !openReader(path.c_str()))
        return false;
    m_flags = static_cast<unsigned char>((m_flags | kAtLineStart) & ~kStopped);
    m_scriptFileName = name;
    m_signature = static_cast<std::int32_t>(m_pFile->file()->fileIdentifier());
    return true;
}

void TavoScriptDesc::pause()
{
    setFlag(kStopped, true);
    if (!isFileOpen())
        return;
    setFlag(kPausedClosed, true);
    m_pausePosition = m_pFile->tell();
    m_pFile->close();
}

bool TavoScriptDesc::resume()
{
    if (!hasFlag(kPausedClosed) || m_scriptFileName.empty())
        return true;
    // A file that is gone cannot go on: that is a failure, not a resumed script.
    const std::wstring path = scriptFindFile(m_scriptFileName.c_str());
    if (path.empty() || !openReader(path.c_str()))
        return false;
    if (static_cast<std::int32_t>(m_pFile->file()->fileIdentifier()) != m_signature) {
        m_pFile->close();
        return false;
    }
    if (!seekToIndicator(m_pausePosition)) {
        m_pFile->close();
        return false;
    }
    m_flags = static_cast<unsigned char>(m_flags & ~(kStopped | kPausedClosed));
    return true;
}

bool TavoScriptDesc::rewind()
{
    if (!m_pFile)
        return false;
    if (isFileOpen()) {
        (void)m_pFile->seek(0, 0);
        m_pFile->setEncoding(PvFileEx::kAnsi);
        m_pFile->setEscapeFlag(!m_pFile->readByteOrderMark());
    } else {
        const std::wstring name = m_scriptFileName;
        (void)open(name.c_str());
    }
    if (!isFileOpen())
        return false;
    m_flags = static_cast<unsigned char>((m_flags | kAtLineStart) & ~kStopped);
    return true;
}

void TavoScriptDesc::handToScr(TavoScriptDesc *target)
{
    if (!target || target == this)
        return;
    target->m_flags = m_flags;
    target->m_signature = m_signature;
    target->m_scriptFileName = std::move(m_scriptFileName);
    target->m_openByName.clear();
    target->m_pFile = std::move(m_pFile);
    target->m_pausePosition = m_pausePosition;
    target->m_rewindMark = 0;
    reset();
}

void TavoScriptDesc::reset()
{
    m_pFile.reset();
    m_flags = kStopped;
    m_signature = 0;
    m_openByName.clear();
    m_scriptFileName.clear();
    m_pausePosition = 0;
    m_rewindMark = 0;
}

void TavoScriptDesc::recordIndicatior()
{
    if (isFileOpen())
        m_pausePosition = m_pFile->tell();
}

bool TavoScriptDesc::seekToIndicator(std::int64_t position)
{
    return isFileOpen() && position >= 0 && m_pFile->seek(position, 0);
}

bool TavoScriptDesc::seekToRecordedIndicator()
{
    return seekToIndicator(m_rewindMark);
}

// ---- The actions ----

TavoScriptDoBaseAction::~TavoScriptDoBaseAction() = default;

bool TavoScriptDoBaseAction::proc()
{
    return false;
}

bool TavoScriptDoOpenAction::proc()
{
    return false;
}

bool TavoScriptDoDropOpenAction::proc()
{
    CTavoApp *app = GetTavoAppInternal();
    const wchar_t *dropped = app ? app->DropedScript() : nullptr;
    if (!dropped || !*dropped)
        return false;
    TavoScriptInput *active = tavoGetActiveScriptInput();
    TavoScriptInput &input = active ? *active : m_input;
    input.scriptDesc()->setOpenByName(dropped);
    const bool opened = input.doAction(TavoScriptInput::kOpenByName);
    app->setDropedScript(nullptr);
    return opened;
}

bool TavoScriptDoOpenByNameAction::proc()
{
    m_desc.closeFile();
    const std::wstring name = m_desc.openByName();
    const bool opened = m_desc.open(name.c_str());
    if (!opened) {
        m_desc.reset();
        scriptShowNotFound(name);
    }
    m_desc.setOpenByName(nullptr);
    return opened;
}

bool TavoScriptDoCloseAction::proc()
{
    m_desc.closeFile();
    m_desc.setFlags(TavoScriptDesc::kStopped);
    return true;
}

bool TavoScriptDoPauseAction::proc()
{
    m_desc.pause();
    return true;
}

bool TavoScriptDoResumeAction::proc()
{
    if (m_desc.resume())
        return true;
    (void)m_input.doAction(TavoScriptInput::kClose);
    return false;
}

bool TavoScriptDoToRecordIndicatorAction::proc()
{
    return m_desc.rewind();
}

bool TavoScriptDoBlockedAction::proc()
{
    if (m_desc.scriptWorking())
        m_desc.setFlag(TavoScriptDesc::kStopped | TavoScriptDesc::kBlocked, true);
    return true;
}

bool TavoScriptDoUnBlockedAction::proc()
{
    if (m_desc.hasFlag(TavoScriptDesc::kBlocked))
        m_desc.setFlag(TavoScriptDesc::kStopped | TavoScriptDesc::kBlocked, false);
    return true;
}

bool TavoScriptDoSpecStopAction::proc()
{
    m_desc.setFlag(TavoScriptDesc::kHandedToApp, true);
    m_input.toAppScriptDesc(true);
    return true;
}

bool TavoScriptDoSpecStartAction::proc()
{
    m_input.fromAppScriptDesc();
    m_desc.setFlag(TavoScriptDesc::kHandedToApp, false);
    return true;
}

// ---- The script input ----

ITavoScriptInput::~ITavoScriptInput() = default;

TavoScriptInput::TavoScriptInput() = default;

TavoScriptInput::~TavoScriptInput() = default;

TavoScriptDesc &TavoScriptInput::appScriptDesc()
{
    static TavoScriptDesc desc;
    return desc;
}

bool TavoScriptInput::appScriptOpenNew()
{
    return g_scriptAppOpenNew;
}

TavoScriptDesc *TavoScriptInput::scriptDesc()
{
    return &m_desc;
}

bool TavoScriptInput::scriptWorking()
{
    return m_desc.scriptWorking() && !m_desc.hasFlag(TavoScriptDesc::kHandedToApp);
}

bool TavoScriptInput::appScriptWorking()
{
    return appScriptDesc().scriptWorking();
}

void TavoScriptInput::toAppScriptDesc(bool openNew)
{
    m_desc.handToScr(&appScriptDesc());
    g_scriptAppOpenNew = openNew;
}

void TavoScriptInput::fromAppScriptDesc()
{
    appScriptDesc().handToScr(&m_desc);
    g_scriptAppOpenNew = false;
}

bool TavoScriptInput::doAction(int code)
{
    m_pAction.reset();
    switch (code) {
    case kOpen:
        m_pAction.reset(new TavoScriptDoOpenAction(m_desc, *this));
        break;
    case kDropOpen:
        m_pAction.reset(new TavoScriptDoDropOpenAction(m_desc, *this));
        break;
    case kOpenByName:
        m_pAction.reset(new TavoScriptDoOpenByNameAction(m_desc, *this));
        break;
    case kClose:
        m_pAction.reset(new TavoScriptDoCloseAction(m_desc, *this));
        break;
    case kPause:
        m_pAction.reset(new TavoScriptDoPauseAction(m_desc, *this));
        break;
    case kResume:
        m_pAction.reset(new TavoScriptDoResumeAction(m_desc, *this));
        break;
    case kToRecordIndicator:
        m_pAction.reset(new TavoScriptDoToRecordIndicatorAction(m_desc, *this));
        break;
    case kBlock:
        m_pAction.reset(new TavoScriptDoBlockedAction(m_desc, *this));
        break;
    case kUnblock:
        m_pAction.reset(new TavoScriptDoUnBlockedAction(m_desc, *this));
        break;
    case kSpecStop:
        m_pAction.reset(new TavoScriptDoSpecStopAction(m_desc, *this));
        break;
    case kSpecStart:
        m_pAction.reset(new TavoScriptDoSpecStartAction(m_desc, *this));
        break;
    default:
        m_pAction.reset(new TavoScriptDoBaseAction(m_desc, *this));
        break;
    }
    // An action may run another one, which rebuilds the object: keep this one alive meanwhile.
    std::unique_ptr<TavoScriptDoBaseAction> running = std::move(m_pAction);
    const bool result = running->proc();
    if (!m_pAction)
        m_pAction = std::move(running);
    return result;
}

bool TavoScriptInput::testReachFileEnd()
{
    PvFileEx *file = m_desc.rawScriptFileHandle();
    if (!file || !file->file())
        return true;
    // The end is where a read moves nowhere; a sequence that does not decode is still text.
    const std::int64_t before = file->tell();
    wchar_t next = 0;
    const bool read = PvFileWrapper(file).readCharacter(next);
    const bool moved = file->tell() > before;
    (void)file->seek(before, 0);
    return !read && !moved;
}

bool TavoScriptInput::scriptCharacter(wchar_t &character, bool skipComments)
{
    PvFileEx *file = m_desc.rawScriptFileHandle();
    if (!file || !file->file())
        return false;
    PvFileWrapper reader(file);
    bool atLineStart = m_desc.hasFlag(TavoScriptDesc::kAtLineStart);
    // A byte sequence that does not decode reads as U+FFFD; only a read that moves nowhere (the
    // file's end) ends the reading.
    const auto readAny = [&reader, file](wchar_t &c) {
        const std::int64_t before = file->tell();
        if (reader.readCharacter(c))
            return true;
        if (file->tell() <= before)
            return false;
        c = L'\xFFFD';
        return true;
    };
    // A NUL is no text: it is passed over and leaves the line start as it was.
    const auto readText = [&readAny](wchar_t &c) {
        do {
            if (!readAny(c))
                return false;
        } while (c == L'\0');
        return true;
    };
    wchar_t c = 0;
    if (!readText(c))
        return false;
    // A ";" that starts a line comments the line out, up to and including its line feed.
    while (skipComments && c == L';' && atLineStart) {
        do {
            if (!readAny(c)) {
                m_desc.setFlag(TavoScriptDesc::kAtLineStart, false);
                return false;
            }
        } while (c != L'\n');
        atLineStart = true;
        if (!readText(c)) {
            m_desc.setFlag(TavoScriptDesc::kAtLineStart, true);
            return false;
        }
    }
    m_desc.setFlag(TavoScriptDesc::kAtLineStart, c == L'\n');
    character = c;
    return true;
}

bool TavoScriptInput::scriptIdentifier(KtString &text, bool *ended)
{
    if (ended)
        *ended = false;
    if (!m_desc.scriptWorking() || testReachFileEnd())
        return false;
    wchar_t c = 0;
    while (scriptCharacter(c, true)) {
        if (c == L'\n' || c == L' ') {
            if (ended)
                *ended = true;
            break;
        }
        text.append(c);
    }
    return true;
}

// ---- The script's turn in the input pump ----

void TavoScriptInteraction::doCoreInput(TavoMiscInteractionContext &context)
{
    TavoScriptInput *script = scriptInputOf(context);
    ITavoCoreUserIO *io = context.coreUserIO;
    if (!script || !script->scriptWorking() || !io)
        return;
    if (io->isCancelRequested()) {
        (void)script->doAction(TavoScriptInput::kPause);
        return;
    }
    KtString word;
    bool ended = false;
    if (!script->scriptIdentifier(word, &ended)) {
        (void)script->doAction(TavoScriptInput::kClose);
        return;
    }
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kScriptText;
    if (!word.isEmpty()) {
        // A word the input object cannot take ends the script rather than typing a part of it.
        if (!io->postInputText(&record, word.kwszPtr(), word.length())) {
            (void)script->doAction(TavoScriptInput::kClose);
            return;
        }
        context.markQueued();
    }
    if (ended) {
        record.value = kScriptEnter;
        if (io->postKeyAfterText(&record))
            context.markQueued();
    }
}

void TavoScriptInteraction::doCancel(TavoMiscInteractionContext &context)
{
    TavoScriptInput *script = scriptInputOf(context);
    if (script && script->scriptDesc()->scriptWorking())
        (void)script->doAction(TavoScriptInput::kPause);
}

void TavoScriptInteraction::doCloseDoc(TavoMiscInteractionContext &context)
{
    TavoScriptInput *script = scriptInputOf(context);
    if (!script)
        return;
    (void)script->doAction(TavoScriptInput::kUnblock);
    if (!script->scriptWorking())
        return;
    KtString word;
    bool ended = false;
    if (!script->scriptIdentifier(word, &ended) || word.isEmpty() || ended)
        return;
    std::uintptr_t command = 0;
    if (word.compareNoCase(L"NEW") == 0)
        command = kScriptCmdNew;
    else if (word.compareNoCase(L"OPEN") == 0)
        command = kScriptCmdOpen;
    else
        return;
    (void)script->doAction(TavoScriptInput::kSpecStop);
    (void)tavoPostMessageToWnd(kPostGivenMessage, kWmCommand, command, 0);
}
