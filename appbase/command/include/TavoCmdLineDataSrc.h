// The model behind a document's command-line window: the edit line, the history lines, the last
// prompt and the recently used commands, and the presenters that draw them.
#pragma once

#include "ITavoProcInterrupter.h"
#include "KtArray.h"
#include "KtRxEvent.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "TavoKeyHandlerLayout.h"
#include "TavoTextEditorBuffer.h"

#include <cstdint>
#include <list>

class TavoCmdLineDataSrc;
class TavoDocDataContext;

/// One line of command-line text: a heap copy of a wide text (null for the empty line), owned.
class PVAPPBASE_EXPORT TavoCmdLine
{
public:
    /// The three lines that exist for the whole application.
    enum ConstLine : int {
        kEmptyLine = 0,   ///< the empty line
        kCommandLine = 1, ///< "Command: "
        kCancelLine = 2,  ///< "Command: *cancel*"
    };

    TavoCmdLine() = default;
    explicit TavoCmdLine(const wchar_t *text, int length = -1);
    ~TavoCmdLine();
    TavoCmdLine(const TavoCmdLine &) = delete;
    TavoCmdLine &operator=(const TavoCmdLine &) = delete;

    /// Replaces the text with a copy of length characters of text (-1: all of it); an empty text
    /// leaves the line empty.
    void set(const wchar_t *text, int length = -1);
    /// Empties the line.
    void clear();
    /// The text, or the empty string.
    const wchar_t *GetText() const;
    /// The number of characters of the text.
    int length() const;

    bool isEmpty() const { return length() == 0; }

    /// Takes over the text of line, which is left empty.
    void stealContentFrom(TavoCmdLine &line);
    /// Makes room for at least n characters and the terminator, keeping the text; null for n
    /// below 1.
    wchar_t *getBuffer(int n);
    /// Ends the text at position n (within the room of the last getBuffer).
    void releaseBuffer(int n);

    /// Loads the texts of the three constant lines from the main string module; true.
    static bool LoadConstCmdLine();
    /// Frees the texts of the three constant lines, which stay valid as empty lines.
    static void UnloadConstCmdLine();
    /// The constant line of that number (ConstLine); made on first use.
    static TavoCmdLine *constLine(int which);
    /// Whether line is one of the three constant lines.
    static bool isConstLine(const TavoCmdLine *line);
    /// Frees line unless it is null or one of the three constant lines.
    static void ReleaseCmdLine(TavoCmdLine *line);

private:
    wchar_t *m_text = nullptr;
    int m_capacity = 0;
};

/// A view of a command-line data source. The virtual order is part of the interface.
class PVAPPBASE_EXPORT ITavoCmdLinePresenter
{
public:
    enum eDisplayMode : int {
        kDisplayEditLine = 0, ///< shows the edit line
        kDisplayHistory = 1,  ///< shows the history lines
        kDisplayAll = 2,      ///< shows both
    };

    virtual ~ITavoCmdLinePresenter();
    /// Redraws; full is true when everything is to be drawn anew.
    virtual void UpdateDisplay(bool full) = 0;
    virtual void BindDataSource(TavoCmdLineDataSrc *source) = 0;
    virtual eDisplayMode GetDisplayMode() = 0;
    virtual void SetDisplayMode(eDisplayMode mode) = 0;
    /// The data source goes away; the presenter forgets it.
    virtual void OnDataSourceDestroyed(TavoCmdLineDataSrc *source) = 0;
    /// The user committed the keyboard input with Enter.
    virtual void OnCommitKeyboardInput() = 0;
};

/// The presenter base: keeps the display mode given at construction.
class PVAPPBASE_EXPORT TavoCmdLinePresenterBase : public ITavoCmdLinePresenter
{
public:
    explicit TavoCmdLinePresenterBase(eDisplayMode mode = kDisplayAll) : m_mode(mode) {}

    ~TavoCmdLinePresenterBase() override;
    eDisplayMode GetDisplayMode() override;
    void SetDisplayMode(eDisplayMode mode) override;
    void OnCommitKeyboardInput() override;

private:
    eDisplayMode m_mode;
};

/// The presenters of a data source, in the order they were added (not owned).
using TavoCmdLinePresenterList = std::list<ITavoCmdLinePresenter *>;

/// The edit line: the current prompt and the text the user types after it.
class PVAPPBASE_EXPORT TavoEditorCmdLine : public TavoKeyHandlerLayout
{
public:
    /// A key handler: takes the character and the key value; an answer above 0 means the text
    /// changed.
    using Handler = int (TavoEditorCmdLine::*)(unsigned int character, unsigned int keyValue);

    static const Handler _sHandlerMapper[kHandlerCount];

    explicit TavoEditorCmdLine(TavoCmdLineDataSrc *source = nullptr);
    ~TavoEditorCmdLine();
    TavoEditorCmdLine(const TavoEditorCmdLine &) = delete;
    TavoEditorCmdLine &operator=(const TavoEditorCmdLine &) = delete;

    void setDataSource(TavoCmdLineDataSrc *source) { m_source = source; }

    /// Sets a new prompt and empties the user's text. prompt 0, 1 or 2 (cast to a pointer)
    /// selects a constant line, anything else is a text that is copied. True unless a constant
    /// prompt was already current with an empty user text and an empty constant text.
    bool reset(const wchar_t *prompt);
    /// The prompt text (the empty string for none).
    const wchar_t *GetPrompText() const;

    /// The current prompt line.
    const TavoCmdLine *promptLine() const { return m_prompt; }

    /// Whether the prompt is one of the constant lines.
    bool hasConstPrompt() const;

    /// The user's text and its length without the terminator.
    const wchar_t *GetUserText() const { return m_buffer.text; }

    int GetUserTextLength() const { return m_buffer.length - 1; }

    /// Copies at most size characters of the user's text, the terminator included; the count
    /// copied without the terminator.
    int CopyUserText(wchar_t *destination, int size) const;
    /// The line that goes into the history: the prompt, the user's text and, when wanted, the
    /// suffix; a constant line when the user's text is empty under a constant prompt.
    TavoCmdLine *produceHistoryLine(bool withSuffix, const wchar_t *suffix);

    /// Runs the table's handler for character.
    int handleChar(unsigned int character, unsigned int keyValue = 0);

    int OnRejectChar(unsigned int character, unsigned int keyValue);
    int OnNormalChar(unsigned int character, unsigned int keyValue);
    int OnBackspace(unsigned int character, unsigned int keyValue);
    int OnDeleteChar(unsigned int character, unsigned int keyValue);
    int OnSpecialChar(unsigned int character, unsigned int keyValue);
    int OnFunctionChar(unsigned int character, unsigned int keyValue);
    int OnNewline(unsigned int character, unsigned int keyValue);
    int OnEnter(unsigned int character, unsigned int keyValue);
    int OnCancel(unsigned int character, unsigned int keyValue);

    TavoTextEditorBuffer &buffer() { return m_buffer; }

    const TavoTextEditorBuffer &buffer() const { return m_buffer; }

private:
    int enterLike(bool commit, bool withSuffix);

    TavoTextEditorBuffer m_buffer;
    TavoCmdLine *m_prompt;
    TavoCmdLine m_ownPrompt;
    TavoCmdLineDataSrc *m_source;
};

/// The editor reactor of a data source: it records the commands that end and keeps the
/// command-running flag. It holds its data source and the data context it is bound to (both
/// not owned; the context is null until bound).
class PVAPPBASE_EXPORT KtEditorReactorDataSourceWatcher : public KtEditorReactor
{
    KTRX_DECLARE_CLASS(KtEditorReactorDataSourceWatcher)
public:
    explicit KtEditorReactorDataSourceWatcher(TavoCmdLineDataSrc *source = nullptr)
        : m_source(source)
    {}

    ~KtEditorReactorDataSourceWatcher() override;

    TavoCmdLineDataSrc *dataSource() const { return m_source; }

    TavoDocDataContext *dataContext() const { return m_dataContext; }

    void setDataContext(TavoDocDataContext *context) { m_dataContext = context; }

    void commandWillStart(const wchar_t *cmdName) override;
    void commandEnded(const wchar_t *cmdName) override;
    void commandCancelled(const wchar_t *cmdName) override;
    void commandFailed(const wchar_t *cmdName) override;

    /// Registers the runtime class when it is not yet registered and the editor reactor is.
    static void ensureClassRegistered();

private:
    TavoCmdLineDataSrc *m_source;
    TavoDocDataContext *m_dataContext = nullptr;
};

/// A board that collects command-line text for reading.
class PVAPPBASE_EXPORT ITavoTextBoard
{
public:
    virtual ~ITavoTextBoard();
    virtual int start() = 0;
    virtual int readLines(int count) = 0;
    virtual int readToEnd() = 0;
    virtual int end() = 0;
    virtual int isWorking() = 0;
};

/// The text board of the command line; nothing is read on this platform.
class PVAPPBASE_EXPORT TavoTextBoard : public ITavoTextBoard
{
public:
    ~TavoTextBoard() override;

    void setCommandLineDataSource(TavoCmdLineDataSrc *source) { m_source = source; }

    TavoCmdLineDataSrc *commandLineDataSource() const { return m_source; }

    /// All answer 0.
    int start() override;
    int readLines(int count) override;
    int readToEnd() override;
    int end() override;
    int isWorking() override;

private:
    TavoCmdLineDataSrc *m_source = nullptr;
};

/// The user interrupter: never interrupted on this platform.
class PVAPPBASE_EXPORT TavoUserInterrupter : public ITavoProcInterrupter
{
public:
    ~TavoUserInterrupter() override;
    /// Answers 0.
    int procControllerCall() const override;
};

/// The command line of one document. Its watcher hears the editor; the owning data context binds
/// it to itself and registers it for its lifetime.
class PVAPPBASE_EXPORT TavoCmdLineDataSrc
{
public:
    /// Change bits.
    enum ChangeBit : unsigned {
        kEditLineChanged = 1,
        kHistoryChanged = 2,
    };

    /// The recent-command list holds at most this many names.
    static constexpr int kMaxRecentCommands = 20;
    /// History entries reserved at construction and after clearing.
    static constexpr int kHistoryReserve = 512;
    /// Recall positions below the list.
    static constexpr int kRecallNone = -2;
    static constexpr int kRecallLastInput = -1;

    TavoCmdLineDataSrc();
    ~TavoCmdLineDataSrc();
    TavoCmdLineDataSrc(const TavoCmdLineDataSrc &) = delete;
    TavoCmdLineDataSrc &operator=(const TavoCmdLineDataSrc &) = delete;

    KtEditorReactorDataSourceWatcher *editorReactor() { return &m_watcher; }

    const KtEditorReactorDataSourceWatcher *editorReactor() const { return &m_watcher; }

    // Typing.
    /// Runs the handler of character with the key value; its answer.
    int EditorAddChar(unsigned int character, unsigned int keyValue = 0);
    /// Runs the handlers for length characters of text (-1: all) with key value 0.
    void EditorAddString(const wchar_t *text, int length = -1);
    /// Shows length characters of text (-1: all) on the edit line as EditorAddString does, except
    /// that the Latin-1 signs and letters 160 to 254, which the typing table refuses, are put in
    /// as they stand: a message keeps its accented letters.
    void EditorDisplayString(const wchar_t *text, int length = -1);
    /// Removes the last character of the user's text when it is character.
    void EditorDeleteLastChar(unsigned int character);
    /// Removes the last n characters when n is at least 1 and at most the user text's length;
    /// the caret goes to the end.
    void EditorDeleteLastSubString(int n);
    /// Acts as Enter.
    int EditorMakeDefault();

    // Prompts; 0, 1 and 2 cast to a pointer are the constant lines.
    void EditorPrompt(const wchar_t *prompt);
    void EditorRecordPrompt(const wchar_t *prompt);
    void EditorReprompt();

    /// The last prompt, or null.
    const wchar_t *GetLastPrompt() const { return m_lastPrompt; }

    TavoEditorCmdLine *EditorLine() { return &m_editLine; }

    const TavoEditorCmdLine *EditorLine() const { return &m_editLine; }

    // History.
    /// Appends a line with a copy of text; an empty text adds nothing.
    void HistoryPrompt(const wchar_t *text);
    /// Appends line, taking ownership (constant lines are never freed).
    void addHistoryLine(TavoCmdLine *line);
    void ClearHistory();
    /// The line at index, counted among all lines or only the non-empty ones; null outside.
    TavoCmdLine *GetSingalLineAt(int index, bool nonEmptyOnly) const;
    /// The first line (or the first non-empty one), EndOfHistoryLines() when there is none.
    TavoCmdLine *const *BeginOfHistoryLines(bool nonEmptyOnly) const;
    TavoCmdLine *const *EndOfHistoryLines() const;
    /// The line at index as above, EndOfHistoryLines() outside.
    TavoCmdLine *const *IteratorAtHistoryLines(int index, bool nonEmptyOnly) const;
    int NumberOfHistoryLines(bool nonEmptyOnly) const;
    /// The current history line index, counted as above (-1 when it names no such line).
    int GetCurrentLine(bool nonEmptyOnly) const;
    /// Sets the current history line; an index at or beyond the end changes nothing.
    void SetCurrentLine(int index, bool nonEmptyOnly);

    // Presenters.
    void AddCommandLinePresenter(ITavoCmdLinePresenter *presenter);
    bool HasCommandLinePresenter(ITavoCmdLinePresenter *presenter) const;
    void RemoveCommandLinePresenter(ITavoCmdLinePresenter *presenter);
    /// Appends the current presenters to oldList, empties the list and redraws each presenter of
    /// newList (which the caller adds itself).
    void SwapCommandLinePresenter(const TavoCmdLinePresenterList &newList,
                                  TavoCmdLinePresenterList &oldList);

    const TavoCmdLinePresenterList &presenters() const { return m_presenters; }

    // Batches: one presenter update for the edits in between.
    void BeginEdit();
    void EndEdit();

    // Recent commands.
    KtString getPrevInputCmd();
    KtString getNextInputCmd();
    void setLastCmdInput(const wchar_t *text);

    const KtArray<KtString> &recentCommands() const { return m_recentCommands; }

    const KtString &lastInput() const { return m_lastInput; }

    int recallPosition() const { return m_recallPosition; }

    bool isCommandRunning() const { return m_commandRunning; }

    // What the watcher reports.
    void onCommandWillStart();
    void onCommandStopped();
    void onCommandEnded(const wchar_t *cmdName);

    // What the edit line reports.
    /// Marks a change (ChangeBit) and notifies the presenters unless a batch is open.
    void markChanged(unsigned bits);
    /// Gives every presenter OnCommitKeyboardInput.
    void commitKeyboardInput();

    unsigned changeBits() const { return m_changeBits; }

private:
    void notifyPresenters();
    /// Shows prompt on the edit line: a filled edit line goes into the history first, and each
    /// line feed of a text prompt ends a line as Enter does.
    void _editLinePrompt(const wchar_t *prompt);
    void recordLastPrompt(const wchar_t *prompt);
    int rawIndex(int index, bool nonEmptyOnly) const;

    PvVector<TavoCmdLine *> m_history;
    TavoEditorCmdLine m_editLine;
    int m_currentLine = 0;
    TavoCmdLinePresenterList m_presenters;
    unsigned m_changeBits = 0;
    bool m_updatePending = false;
    int m_editDepth = 0;
    KtEditorReactorDataSourceWatcher m_watcher;
    KtArray<KtString> m_recentCommands;
    KtString m_lastInput;
    int m_recallPosition = kRecallNone;
    bool m_commandRunning = false;
    wchar_t *m_lastPrompt = nullptr;
};
