// The command line of a document: its text lines, edit line, presenters and recent commands.

#include "TavoCmdLineDataSrc.h"

#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "TavoKeyHandlerTable.h"
#include "TavoTextBufferEdit.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "TgStringFunctions.h"

namespace {

// The characters of text to put in: all of them for a negative length, else at most length. A
// given length bounds the read, so the text need not end within it.
int cmdLineTextLength(const wchar_t *text, int length)
{
    return static_cast<int>(length < 0 ? std::wcslen(text) : wcsnlen(text, std::size_t(length)));
}

// Resource texts of the command line.
constexpr unsigned int kCmdLineCommandPromptId = 5295;
constexpr unsigned int kCmdLineCancelLineId = 5296;
constexpr unsigned int kCmdLineCancelSuffixId = 5302;

// The constant lines live as long as the program, so that edit lines and history entries that
// point at them never dangle; unloading frees their texts.
TavoCmdLine *cmdLineConstLines()
{
    // A function-local static is built on the first call, so code that runs during the static
    // initialisation of another source file still finds the lines constructed.
    static TavoCmdLine lines[3];
    return lines;
}

// A prompt argument of 0, 1 or 2 names a constant line.
bool cmdLineIsConstPrompt(const wchar_t *prompt)
{
    // Null is the number 0, so reset(nullptr) picks the empty line. No real string sits at address
    // 0, 1 or 2, which leaves these values free to act as indices.
    return reinterpret_cast<std::uintptr_t>(prompt) <= 2;
}

// Valid just for a prompt that passed cmdLineIsConstPrompt; for a real string the cast would cut
// an address down to an int.
int cmdLineConstIndex(const wchar_t *prompt)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(prompt));
}

// The caller owns the copy and frees it with delete[]. The text must be non-null and terminated;
// an empty one still yields an array of one character, the terminator.
wchar_t *cmdLineCopyText(const wchar_t *text)
{
    const std::size_t length = std::wcslen(text);
    wchar_t *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

// Exact, case-sensitive match, unlike the Tg_stricmp test on the last input in onCommandEnded.
bool cmdLineSameText(const KtString &a, const wchar_t *b)
{
    return std::wcscmp(a.kwszPtr(), b) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TavoCmdLine

TavoCmdLine::TavoCmdLine(const wchar_t *text, int length)
{
    set(text, length);
}

TavoCmdLine::~TavoCmdLine()
{
    delete[] m_text;
}

// A negative length takes the whole text, and a length beyond its end is cut to what is there. The
// text is measured with wcslen, so it must be terminated even when a length is given. For example,
// set(L"LINE", 2) stores "LI" and leaves m_capacity at 3. A null text or a count of 0 frees the
// line's storage.
void TavoCmdLine::set(const wchar_t *text, int length)
{
    const int available = text ? static_cast<int>(std::wcslen(text)) : 0;
    const int count = length < 0 ? available : std::min(length, available);
    if (count <= 0) {
        clear();
        return;
    }
    // Copy first: text may be this line's own.
    wchar_t *copy = new wchar_t[static_cast<std::size_t>(count) + 1];
    std::wmemcpy(copy, text, static_cast<std::size_t>(count));
    copy[count] = L'\0';
    delete[] m_text;
    m_text = copy;
    // The capacity counts the terminator too; getBuffer and releaseBuffer derive their bounds from
    // that.
    m_capacity = count + 1;
}

void TavoCmdLine::clear()
{
    delete[] m_text;
    m_text = nullptr;
    m_capacity = 0;
}

// A line without storage answers an empty literal, so callers need no null test. The pointer is
// good until the line is next set, cleared, grown or stolen from.
const wchar_t *TavoCmdLine::GetText() const
{
    return m_text ? m_text : L"";
}

int TavoCmdLine::length() const
{
    // Counted up to the terminator instead of taken from m_capacity, because getBuffer can leave
    // the storage larger than the text.
    return m_text ? static_cast<int>(std::wcslen(m_text)) : 0;
}

void TavoCmdLine::stealContentFrom(TavoCmdLine &line)
{
    // Without this test a line that steals from itself would free its own text and end up empty.
    if (&line == this)
        return;
    delete[] m_text;
    m_text = line.m_text;
    m_capacity = line.m_capacity;
    line.m_text = nullptr;
    line.m_capacity = 0;
}

// Gives room for n characters plus the terminator and keeps the present text. With "LINE" stored
// at capacity 5, getBuffer(10) allocates 11, copies 4 characters and terminates after them.
// Storage that is large enough is returned as it is. The line keeps ownership, and a caller that
// writes into the buffer ends with releaseBuffer to set the new end.
wchar_t *TavoCmdLine::getBuffer(int n)
{
    if (n < 1)
        return nullptr;
    if (m_capacity < n + 1) {
        wchar_t *fresh = new wchar_t[static_cast<std::size_t>(n) + 1];
        const int keep = length();
        if (m_text)
            std::wmemcpy(fresh, m_text, static_cast<std::size_t>(keep));
        fresh[keep] = L'\0';
        delete[] m_text;
        m_text = fresh;
        m_capacity = n + 1;
    }
    return m_text;
}

void TavoCmdLine::releaseBuffer(int n)
{
    if (!m_text)
        return;
    // The clamp keeps the terminator inside the storage: at capacity 11, a call with 20 writes at
    // index 10 and one with -1 at index 0. The upper bound is at least 1, since set and getBuffer
    // allocate two characters or more.
    m_text[std::clamp(n, 0, m_capacity - 1)] = L'\0';
}

// The texts are replaced inside the fixed array, so an edit line or history entry that already
// points at a constant line shows the new text without being touched.
bool TavoCmdLine::LoadConstCmdLine()
{
    TavoCmdLine *lines = cmdLineConstLines();
    lines[kEmptyLine].clear();
    lines[kCommandLine].set(pvGetMorvaResourceString(kCmdLineCommandPromptId).kwszPtr());
    lines[kCancelLine].set(pvGetMorvaResourceString(kCmdLineCancelLineId).kwszPtr());
    return true;
}

void TavoCmdLine::UnloadConstCmdLine()
{
    TavoCmdLine *lines = cmdLineConstLines();
    for (int i = 0; i < 3; ++i)
        lines[i].clear();
}

// An index outside 0 to 2 answers null. The result belongs to the program and must not be deleted;
// ReleaseCmdLine knows how to leave it alone.
TavoCmdLine *TavoCmdLine::constLine(int which)
{
    if (which < 0 || which > 2)
        return nullptr;
    return cmdLineConstLines() + which;
}

// Decided by address, not by content: an allocated line with the same text as a constant one still
// has to be deleted.
bool TavoCmdLine::isConstLine(const TavoCmdLine *line)
{
    const TavoCmdLine *lines = cmdLineConstLines();
    return line && line >= lines && line < lines + 3;
}

// The history mixes allocated lines with pointers to the constant ones. Releasing entries through
// this call is what keeps delete away from the static array.
void TavoCmdLine::ReleaseCmdLine(TavoCmdLine *line)
{
    if (line && !isConstLine(line))
        delete line;
}

// ---------------------------------------------------------------------------------------------
// Presenters, text board, interrupter

ITavoCmdLinePresenter::~ITavoCmdLinePresenter() = default;

TavoCmdLinePresenterBase::~TavoCmdLinePresenterBase() = default;

ITavoCmdLinePresenter::eDisplayMode TavoCmdLinePresenterBase::GetDisplayMode()
{
    return m_mode;
}

void TavoCmdLinePresenterBase::SetDisplayMode(eDisplayMode mode)
{
    m_mode = mode;
}

void TavoCmdLinePresenterBase::OnCommitKeyboardInput() {}

ITavoTextBoard::~ITavoTextBoard() = default;

TavoTextBoard::~TavoTextBoard() = default;

int TavoTextBoard::start()
{
    return 0;
}

int TavoTextBoard::readLines(int)
{
    return 0;
}

int TavoTextBoard::readToEnd()
{
    return 0;
}

int TavoTextBoard::end()
{
    return 0;
}

int TavoTextBoard::isWorking()
{
    return 0;
}

TavoUserInterrupter::~TavoUserInterrupter() = default;

int TavoUserInterrupter::procControllerCall() const
{
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TavoEditorCmdLine

namespace {

// constexpr makes the compiler build the table, so it is ready before the constructors of static
// objects run.
constexpr TavoKeyHandlerTable<TavoEditorCmdLine> s_cmdLineKeyTable =
        TavoKeyHandlerTable<TavoEditorCmdLine>::make();

} // namespace

const TavoEditorCmdLine::Handler
        TavoEditorCmdLine::_sHandlerMapper[TavoEditorCmdLine::kHandlerCount] = {
                PV_KEY_HANDLERS_ALL(s_cmdLineKeyTable)};

TavoEditorCmdLine::TavoEditorCmdLine(TavoCmdLineDataSrc *source)
    : m_prompt(TavoCmdLine::constLine(TavoCmdLine::kEmptyLine)), m_source(source)
{
    m_buffer.clear();
}

TavoEditorCmdLine::~TavoEditorCmdLine() = default;

// Answers whether the line changed, which lets _editLinePrompt avoid a needless redraw. The answer
// is false just when the same constant line was already the prompt, that line has no text and the
// user typed nothing. The user text must be measured before the buffer is cleared at the end. Text
// prompts are copied into m_ownPrompt, so the caller may free its string afterwards.
bool TavoEditorCmdLine::reset(const wchar_t *prompt)
{
    bool answer = true;
    if (!cmdLineIsConstPrompt(prompt)) {
        m_ownPrompt.set(prompt);
        m_prompt = &m_ownPrompt;
    } else {
        TavoCmdLine *line = TavoCmdLine::constLine(cmdLineConstIndex(prompt));
        if (m_prompt == line && GetUserTextLength() == 0 && line->isEmpty())
            answer = false;
        m_prompt = line;
    }
    m_buffer.clear();
    return answer;
}

const wchar_t *TavoEditorCmdLine::GetPrompText() const
{
    return m_prompt ? m_prompt->GetText() : L"";
}

bool TavoEditorCmdLine::hasConstPrompt() const
{
    return TavoCmdLine::isConstLine(m_prompt);
}

// The size counts the terminator: with user text "CIRCLE" and size 5 the destination receives
// "CIRC" and the answer is 4. A null destination or a size below 1 writes nothing and answers 0.
int TavoEditorCmdLine::CopyUserText(wchar_t *destination, int size) const
{
    if (!destination || size < 1)
        return 0;
    const int count = std::min(GetUserTextLength(), size - 1);
    std::wmemcpy(destination, m_buffer.text, static_cast<std::size_t>(count));
    destination[count] = L'\0';
    return count;
}

// Builds prompt plus user text as a new line; prompt "Radius: " and input "5" give "Radius: 5".
// When nothing was typed at a constant prompt, a shared constant line is returned and nothing is
// allocated. The caller therefore passes the result to addHistoryLine or ReleaseCmdLine and must
// not delete it directly.
TavoCmdLine *TavoEditorCmdLine::produceHistoryLine(bool withSuffix, const wchar_t *suffix)
{
    if (GetUserTextLength() == 0 && hasConstPrompt())
        return withSuffix ? TavoCmdLine::constLine(TavoCmdLine::kCancelLine) : m_prompt;
    std::wstring text = GetPrompText();
    text.append(m_buffer.text, static_cast<std::size_t>(GetUserTextLength()));
    if (withSuffix && suffix)
        text.append(suffix);
    return new TavoCmdLine(text.c_str());
}

// The character selects the slot of the handler table, while keyValue tells keys apart that share
// a slot, as OnSpecialChar does. A positive answer means that the edit line changed, and
// EditorAddChar marks a change on that alone.
int TavoEditorCmdLine::handleChar(unsigned int character, unsigned int keyValue)
{
    return (this->*_sHandlerMapper[handlerIndex(character)])(character, keyValue);
}

int TavoEditorCmdLine::OnRejectChar(unsigned int, unsigned int)
{
    return 0;
}

int TavoEditorCmdLine::OnNormalChar(unsigned int character, unsigned int)
{
    return TavoTextBufferEdit::insert(m_buffer, character) ? 1 : 0;
}

int TavoEditorCmdLine::OnBackspace(unsigned int, unsigned int)
{
    return TavoTextBufferEdit::backspace(m_buffer);
}

int TavoEditorCmdLine::OnDeleteChar(unsigned int, unsigned int)
{
    return TavoTextBufferEdit::deleteForward(m_buffer);
}

int TavoEditorCmdLine::OnSpecialChar(unsigned int character, unsigned int keyValue)
{
    // Delete is the one key served here; -1 tells the caller that the key was not handled, as
    // distinct from 0 for no change.
    if (keyValue != kDeleteKey)
        return -1;
    return OnDeleteChar(character, keyValue);
}

int TavoEditorCmdLine::OnFunctionChar(unsigned int, unsigned int)
{
    return 0;
}

// Common end of a line for newline, enter and cancel: the line moves to the history and the edit
// line returns to the empty prompt. The commit comes first, so that whatever a presenter does to
// the line in OnCommitKeyboardInput is counted in the tests below.
int TavoEditorCmdLine::enterLike(bool commit, bool withSuffix)
{
    if (commit && m_source)
        m_source->commitKeyboardInput();
    const bool userEmpty = GetUserTextLength() == 0;
    const bool promptEmpty = *GetPrompText() == L'\0';
    KtString suffix;
    if (withSuffix)
        suffix = pvGetMorvaResourceString(kCmdLineCancelSuffixId);
    // The line must be made before the reset, which discards the prompt and user text it is built
    // from. Without a source nobody takes the line over, so it is released here.
    TavoCmdLine *line = produceHistoryLine(withSuffix, suffix.kwszPtr());
    if (m_source)
        m_source->addHistoryLine(line);
    else
        TavoCmdLine::ReleaseCmdLine(line);
    // An empty line at an empty prompt still goes into the history, but the edit line looks the
    // same afterwards, hence the answer 0.
    const bool doReset = !userEmpty || !promptEmpty;
    if (doReset)
        reset(nullptr);
    else
        m_buffer.clear();
    return doReset ? 1 : 0;
}

int TavoEditorCmdLine::OnNewline(unsigned int, unsigned int)
{
    return enterLike(false, false);
}

int TavoEditorCmdLine::OnEnter(unsigned int, unsigned int)
{
    return enterLike(true, false);
}

int TavoEditorCmdLine::OnCancel(unsigned int, unsigned int)
{
    return enterLike(false, true);
}

// ---------------------------------------------------------------------------------------------
// KtEditorReactorDataSourceWatcher

KTRX_DEFINE_CLASS(KtEditorReactorDataSourceWatcher, KtEditorReactor,
                  L"KtEditorReactorDataSourceWatcher", L"AcEditorReactor", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtEditorReactorDataSourceWatcher::~KtEditorReactorDataSourceWatcher() = default;

void KtEditorReactorDataSourceWatcher::ensureClassRegistered()
{
    // The derived class cannot be registered before its base has a descriptor.
    if (!KtEditorReactor::desc())
        return;
    // Asked of the class dictionary, not of the cached descriptor: the editor module's shut-down
    // may have had the class destroyed since. rxInit registers a missing class and keeps one
    // that waits for destruction.
    KtRxClass *registered = ktrxFindClass(L"KtEditorReactorDataSourceWatcher");
    // A different result means that rxInit has just registered the class, and the hierarchy must
    // be rebuilt to include it. An unchanged one needs no rebuild.
    if (rxInit() != registered)
        ktrxBuildClassHierarchy();
}

void KtEditorReactorDataSourceWatcher::commandWillStart(const wchar_t *)
{
    if (m_dataContext && m_source)
        m_source->onCommandWillStart();
}

void KtEditorReactorDataSourceWatcher::commandEnded(const wchar_t *cmdName)
{
    if (m_dataContext && m_source)
        m_source->onCommandEnded(cmdName);
}

// A cancelled or failed command ends the running state but does not reach the recent commands;
// commandEnded is the path that records a name.
void KtEditorReactorDataSourceWatcher::commandCancelled(const wchar_t *)
{
    if (m_source)
        m_source->onCommandStopped();
}

void KtEditorReactorDataSourceWatcher::commandFailed(const wchar_t *)
{
    if (m_source)
        m_source->onCommandStopped();
}

// ---------------------------------------------------------------------------------------------
// TavoCmdLineDataSrc

TavoCmdLineDataSrc::TavoCmdLineDataSrc()
    : m_history(kHistoryReserve), m_editLine(this), m_watcher(this)
{
    KtEditorReactorDataSourceWatcher::ensureClassRegistered();
}

TavoCmdLineDataSrc::~TavoCmdLineDataSrc()
{
    // The member list is emptied before the presenters hear of the end. A presenter that removes
    // itself then does not disturb the walk, and the change that ClearHistory reports below finds
    // nobody left to redraw.
    const TavoCmdLinePresenterList presenters = m_presenters;
    m_presenters.clear();
    for (ITavoCmdLinePresenter *presenter : presenters)
        presenter->OnDataSourceDestroyed(this);
    ClearHistory();
    delete[] m_lastPrompt;
    m_lastPrompt = nullptr;
}

void TavoCmdLineDataSrc::notifyPresenters()
{
    // A presenter may leave the list while it redraws: walk a copy.
    const TavoCmdLinePresenterList presenters = m_presenters;
    for (ITavoCmdLinePresenter *presenter : presenters)
        presenter->UpdateDisplay(false);
    // The marks are dropped after the walk, so they still describe the change while UpdateDisplay
    // runs.
    m_updatePending = false;
    m_changeBits = 0;
    m_editLine.buffer().modified = 0;
}

// Collects the kind of change and redraws at once, or leaves the redraw to the outermost EndEdit.
// EditorAddString with "LINE" marks several changes this way but notifies the presenters once.
void TavoCmdLineDataSrc::markChanged(unsigned bits)
{
    m_changeBits |= bits;
    if (bits & kEditLineChanged)
        m_editLine.buffer().modified = 1;
    if (m_editDepth > 0)
        m_updatePending = true;
    else
        notifyPresenters();
}

void TavoCmdLineDataSrc::BeginEdit()
{
    ++m_editDepth;
}

void TavoCmdLineDataSrc::EndEdit()
{
    // An EndEdit without its BeginEdit is ignored; a negative depth would upset the pairing of
    // later edits.
    if (m_editDepth <= 0)
        return;
    if (--m_editDepth == 0 && (m_updatePending || m_changeBits != 0))
        notifyPresenters();
}

void TavoCmdLineDataSrc::commitKeyboardInput()
{
    const TavoCmdLinePresenterList presenters = m_presenters;
    for (ITavoCmdLinePresenter *presenter : presenters)
        presenter->OnCommitKeyboardInput();
}

int TavoCmdLineDataSrc::EditorAddChar(unsigned int character, unsigned int keyValue)
{
    // The pair holds the redraw back while enter moves the line to the history and then resets the
    // prompt. Otherwise addHistoryLine would show the presenters the line both as history and as
    // edit line.
    BeginEdit();
    const int answer = m_editLine.handleChar(character, keyValue);
    if (answer > 0)
        markChanged(kEditLineChanged);
    EndEdit();
    return answer;
}

void TavoCmdLineDataSrc::EditorAddString(const wchar_t *text, int length)
{
    if (!text)
        return;
    const int count = cmdLineTextLength(text, length);
    BeginEdit();
    // Characters go through the key handlers one by one, so a 13 inside the text acts like
    // EditorMakeDefault.
    for (int i = 0; i < count; ++i)
        EditorAddChar(static_cast<unsigned int>(text[i]), 0);
    EndEdit();
}

void TavoCmdLineDataSrc::EditorDisplayString(const wchar_t *text, int length)
{
    if (!text)
        return;
    const int count = cmdLineTextLength(text, length);
    BeginEdit();
    for (int i = 0; i < count; ++i) {
        const unsigned int character = static_cast<unsigned int>(text[i]);
        // Codes 160 to 254 bypass the handler table and are inserted as text: 233 goes straight
        // into the buffer, while 159 and 255 take the normal route.
        if (character >= 160 && character <= 254) {
            if (TavoTextBufferEdit::insert(m_editLine.buffer(), character))
                markChanged(kEditLineChanged);
        } else {
            EditorAddChar(character, 0);
        }
    }
    EndEdit();
}

void TavoCmdLineDataSrc::EditorDeleteLastChar(unsigned int character)
{
    const TavoTextEditorBuffer &buffer = m_editLine.buffer();
    const int length = m_editLine.GetUserTextLength();
    // Only the user's own text is compared, not the prompt. With "LINE" typed, 'E' asks for one
    // character to be erased and 'X' for none.
    const bool matches =
            length > 0 && static_cast<unsigned int>(buffer.text[length - 1]) == character;
    EditorDeleteLastSubString(matches ? 1 : 0);
}

void TavoCmdLineDataSrc::EditorDeleteLastSubString(int n)
{
    if (TavoTextBufferEdit::eraseTail(m_editLine.buffer(), n))
        markChanged(kEditLineChanged);
}

int TavoCmdLineDataSrc::EditorMakeDefault()
{
    return EditorAddChar(13, 0);
}

// Installs a prompt and first moves what stands on the edit line into the history. A text prompt
// is split at newlines: of "Point\nRadius: ", "Point" becomes the prompt, the newline enters it
// into the history, and "Radius: " stays as the prompt. An empty text changes nothing.
void TavoCmdLineDataSrc::_editLinePrompt(const wchar_t *prompt)
{
    BeginEdit();
    const auto editLineFilled = [this]() {
        return m_editLine.GetUserTextLength() > 0 || *m_editLine.GetPrompText() != L'\0';
    };
    const auto enter = [this]() {
        if (m_editLine.OnEnter(13, 0) > 0)
            markChanged(kEditLineChanged);
    };
    if (cmdLineIsConstPrompt(prompt)) {
        if (editLineFilled())
            enter();
        if (m_editLine.reset(prompt))
            markChanged(kEditLineChanged);
    } else {
        constexpr std::size_t kMaxPiece = TavoTextEditorBuffer::kCapacity - 1;
        const wchar_t *at = prompt;
        while (*at) {
            const wchar_t *end = std::wcschr(at, L'\n');
            const std::size_t length = end ? static_cast<std::size_t>(end - at) : std::wcslen(at);
            if (length > 0) {
                if (editLineFilled())
                    enter();
                // The piece is copied because reset needs a terminated string and the prompt goes
                // on after the newline. It is cut to kMaxPiece characters; the scan still resumes
                // behind the newline.
                const std::wstring piece(at, std::min(length, kMaxPiece));
                m_editLine.reset(piece.c_str());
                markChanged(kEditLineChanged);
            }
            if (!end)
                break;
            enter();
            at = end + 1;
        }
    }
    EndEdit();
}

void TavoCmdLineDataSrc::recordLastPrompt(const wchar_t *prompt)
{
    // The old text is freed first, so prompt must not point into it; the callers pass a copy. A
    // constant prompt is stored as its text. Null means that there is no last prompt, whereas in
    // reset it means the empty line.
    delete[] m_lastPrompt;
    m_lastPrompt = nullptr;
    if (!prompt)
        return;
    if (cmdLineIsConstPrompt(prompt))
        m_lastPrompt =
                cmdLineCopyText(TavoCmdLine::constLine(cmdLineConstIndex(prompt))->GetText());
    else
        m_lastPrompt = cmdLineCopyText(prompt);
}

void TavoCmdLineDataSrc::EditorPrompt(const wchar_t *prompt)
{
    if (prompt) {
        // The prompt may be the last prompt itself: copy it before it is replaced.
        wchar_t *copy = cmdLineIsConstPrompt(prompt) ? nullptr : cmdLineCopyText(prompt);
        const wchar_t *use = copy ? copy : prompt;
        _editLinePrompt(use);
        recordLastPrompt(use);
        delete[] copy;
        return;
    }
    // A null prompt forgets the last prompt and leaves the edit line as it is.
    recordLastPrompt(nullptr);
}

// Remembers the prompt for EditorReprompt without showing it.
void TavoCmdLineDataSrc::EditorRecordPrompt(const wchar_t *prompt)
{
    if (prompt && !cmdLineIsConstPrompt(prompt)) {
        wchar_t *copy = cmdLineCopyText(prompt);
        recordLastPrompt(copy);
        delete[] copy;
        return;
    }
    recordLastPrompt(prompt);
}

void TavoCmdLineDataSrc::EditorReprompt()
{
    if (m_lastPrompt && *m_lastPrompt) {
        // The copy stays valid even if the last prompt is replaced while presenters react to the
        // redraw.
        wchar_t *copy = cmdLineCopyText(m_lastPrompt);
        _editLinePrompt(copy);
        delete[] copy;
    }
}

void TavoCmdLineDataSrc::HistoryPrompt(const wchar_t *text)
{
    if (text && *text)
        addHistoryLine(new TavoCmdLine(text));
}

// The history takes the line over and releases it in ClearHistory. The same constant line may be
// added many times, as its release does nothing.
void TavoCmdLineDataSrc::addHistoryLine(TavoCmdLine *line)
{
    if (!line)
        return;
    m_history.push_back(line);
    markChanged(kHistoryChanged);
}

void TavoCmdLineDataSrc::ClearHistory()
{
    for (int i = 0; i < m_history.length(); ++i)
        TavoCmdLine::ReleaseCmdLine(m_history[i]);
    m_history = PvVector<TavoCmdLine *>(kHistoryReserve);
    m_currentLine = 0;
    markChanged(kHistoryChanged);
}

// Turns an index among the non-empty lines into a position in m_history. For the entries "",
// "LINE", "", "10", index 1 gives 3 with nonEmptyOnly and 1 without. A negative or too large index
// gives -1.
int TavoCmdLineDataSrc::rawIndex(int index, bool nonEmptyOnly) const
{
    if (index < 0)
        return -1;
    if (!nonEmptyOnly)
        return index < m_history.length() ? index : -1;
    int seen = 0;
    for (int i = 0; i < m_history.length(); ++i) {
        if (m_history[i]->isEmpty())
            continue;
        if (seen == index)
            return i;
        ++seen;
    }
    return -1;
}

// The line stays owned by the history, so the pointer must not be deleted or kept past
// ClearHistory.
TavoCmdLine *TavoCmdLineDataSrc::GetSingalLineAt(int index, bool nonEmptyOnly) const
{
    const int raw = rawIndex(index, nonEmptyOnly);
    return raw < 0 ? nullptr : m_history[raw];
}

TavoCmdLine *const *TavoCmdLineDataSrc::BeginOfHistoryLines(bool nonEmptyOnly) const
{
    return IteratorAtHistoryLines(0, nonEmptyOnly);
}

TavoCmdLine *const *TavoCmdLineDataSrc::EndOfHistoryLines() const
{
    return m_history.end();
}

// nonEmptyOnly affects the starting point alone; stepping the iterator onwards visits empty lines
// too. An index out of range gives the end.
TavoCmdLine *const *TavoCmdLineDataSrc::IteratorAtHistoryLines(int index, bool nonEmptyOnly) const
{
    const int raw = rawIndex(index, nonEmptyOnly);
    return raw < 0 ? m_history.end() : m_history.begin() + raw;
}

int TavoCmdLineDataSrc::NumberOfHistoryLines(bool nonEmptyOnly) const
{
    if (!nonEmptyOnly)
        return m_history.length();
    int count = 0;
    for (int i = 0; i < m_history.length(); ++i)
        count += m_history[i]->isEmpty() ? 0 : 1;
    return count;
}

int TavoCmdLineDataSrc::GetCurrentLine(bool nonEmptyOnly) const
{
    if (!nonEmptyOnly)
        return m_currentLine;
    // Counts the non-empty lines before the current one. In "", "LINE", "", "10" with
    // m_currentLine at 3, the answer is 1, the index that SetCurrentLine maps back to 3.
    int count = 0;
    for (int i = 0; i < m_currentLine && i < m_history.length(); ++i)
        count += m_history[i]->isEmpty() ? 0 : 1;
    return count;
}

void TavoCmdLineDataSrc::SetCurrentLine(int index, bool nonEmptyOnly)
{
    const int raw = rawIndex(index, nonEmptyOnly);
    if (raw >= 0)
        m_currentLine = raw;
}

void TavoCmdLineDataSrc::AddCommandLinePresenter(ITavoCmdLinePresenter *presenter)
{
    if (!presenter || HasCommandLinePresenter(presenter))
        return;
    m_presenters.push_back(presenter);
    // A new presenter has drawn nothing yet, so it is updated at once and with true, unlike the
    // change rounds of notifyPresenters.
    presenter->UpdateDisplay(true);
}

bool TavoCmdLineDataSrc::HasCommandLinePresenter(ITavoCmdLinePresenter *presenter) const
{
    return std::find(m_presenters.begin(), m_presenters.end(), presenter) != m_presenters.end();
}

void TavoCmdLineDataSrc::RemoveCommandLinePresenter(ITavoCmdLinePresenter *presenter)
{
    m_presenters.remove(presenter);
}

void TavoCmdLineDataSrc::SwapCommandLinePresenter(const TavoCmdLinePresenterList &newList,
                                                  TavoCmdLinePresenterList &oldList)
{
    oldList.insert(oldList.end(), m_presenters.begin(), m_presenters.end());
    m_presenters.clear();
    for (ITavoCmdLinePresenter *presenter : newList)
        if (presenter)
            presenter->UpdateDisplay(false);
}

void TavoCmdLineDataSrc::onCommandWillStart()
{
    m_commandRunning = true;
    m_recallPosition = kRecallNone;
}

void TavoCmdLineDataSrc::onCommandStopped()
{
    m_commandRunning = false;
    m_recallPosition = kRecallNone;
}

// Keeps the recent commands newest first and without duplicates: after "LINE", "ARC", "COPY",
// another end of "COPY" gives "COPY", "LINE", "ARC". The running state and the recall position are
// reset even when the name is empty.
void TavoCmdLineDataSrc::onCommandEnded(const wchar_t *cmdName)
{
    onCommandStopped();
    if (!cmdName || !*cmdName)
        return;
    if (!m_recentCommands.isEmpty() && cmdLineSameText(m_recentCommands.first(), cmdName))
        return;
    for (int i = 1; i < m_recentCommands.length(); ++i) {
        if (cmdLineSameText(m_recentCommands[i], cmdName)) {
            m_recentCommands.removeAt(i);
            // The name is about to become entry 0; an equal last input would make the recall offer
            // it twice in a row.
            if (Tg_stricmp(m_lastInput.kwszPtr(), cmdName) == 0)
                m_lastInput = KtString();
            break;
        }
    }
    m_recentCommands.insertAt(0, KtString(cmdName));
    if (m_recentCommands.length() > kMaxRecentCommands)
        m_recentCommands.setLogicalLength(kMaxRecentCommands);
}

void TavoCmdLineDataSrc::setLastCmdInput(const wchar_t *text)
{
    m_lastInput = (text && *text) ? KtString(text) : KtString();
    m_recallPosition = kRecallNone;
}

// Steps back towards newer input: from entry 2 to entry 1, from entry 0 to the last input, and
// then to an empty text that ends the recall.
KtString TavoCmdLineDataSrc::getPrevInputCmd()
{
    const int position = m_recallPosition;
    if (position >= 1) {
        m_recallPosition = position - 1;
        return position - 1 < m_recentCommands.length() ? m_recentCommands[position - 1]
                                                        : KtString();
    }
    if (position == 0 && !m_lastInput.isEmpty()) {
        m_recallPosition = kRecallLastInput;
        return m_lastInput;
    }
    m_recallPosition = kRecallNone;
    return KtString();
}

// Steps towards older input and stays on the oldest. With "LINE", "ARC" as recent commands and
// "10" as last input, repeated calls give "10", "LINE", "ARC", "ARC"; getPrevInputCmd then gives
// "LINE", "10" and an empty text.
KtString TavoCmdLineDataSrc::getNextInputCmd()
{
    if (m_recentCommands.isEmpty()) {
        if (m_lastInput.isEmpty()) {
            m_recallPosition = kRecallNone;
            return KtString();
        }
        m_recallPosition = kRecallLastInput;
        return m_lastInput;
    }
    if (m_recallPosition == kRecallNone) {
        if (!m_lastInput.isEmpty()) {
            m_recallPosition = kRecallLastInput;
            return m_lastInput;
        }
        m_recallPosition = 0;
    } else {
        // Moving on from the last input has to land on entry 0, so kRecallLastInput must be the
        // value just below 0.
        m_recallPosition = std::min(m_recallPosition + 1, m_recentCommands.length() - 1);
    }
    return m_recentCommands[m_recallPosition];
}
