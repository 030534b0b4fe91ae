// A document's script input: the script file whose words are typed as input, the actions that
// open, pause, resume, block and hand a script over, and the script's turn in the document's
// input pump. A script survives the closing of its document when its last word opens or makes
// the next drawing: the application keeps it until the next document takes it over.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoMiscInteraction.h"

#include <cstdint>
#include <memory>
#include <string>

class KtString;
class PvFileEx;

/// The state of one script file.
class PVAPPBASE_EXPORT TavoScriptDesc
{
public:
    /// Bits of flags.
    enum Flag : unsigned char {
        kAtLineStart = 0x01,
        kStopped = 0x02,
        kPausedClosed = 0x04,
        kBlocked = 0x08,
        kHandedToApp = 0x10,
    };

    /// Characters of the path a script file is looked up into.
    static constexpr int kFoundPathLength = 1024;

    /// A new descriptor is stopped and holds nothing.
    TavoScriptDesc();
    ~TavoScriptDesc();
    TavoScriptDesc(const TavoScriptDesc &) = delete;
    TavoScriptDesc &operator=(const TavoScriptDesc &) = delete;

    unsigned char flags() const { return m_flags; }

    void setFlags(unsigned char flags) { m_flags = flags; }

    bool hasFlag(unsigned char flag) const { return (m_flags & flag) != 0; }

    void setFlag(unsigned char flag, bool on)
    {
        m_flags = static_cast<unsigned char>(on ? (m_flags | flag) : (m_flags & ~flag));
    }

    /// Not stopped.
    bool scriptWorking() const { return (m_flags & kStopped) == 0; }

    /// Looks name up through the host application services and opens the found file to read:
    /// at line start and working, name kept as the script file name and the file's identifier
    /// as its signature. False, with the descriptor's state unchanged, when the file is not
    /// found or does not open.
    bool open(const wchar_t *name);
    /// Stops the script; an open file is closed (bit kPausedClosed) and its position kept.
    void pause();
    /// Reopens a file closed by pause and goes on where it stopped. False when the file is gone
    /// or another file (another signature) stands under its name now.
    bool resume();
    /// Reads the script from its start again, at line start and working; false without a file.
    bool rewind();
    /// target takes every field of this descriptor (its name to open by and rewind mark
    /// cleared); this descriptor becomes a new, stopped one.
    void handToScr(TavoScriptDesc *target);
    /// Closes the file and empties every field; flags kStopped.
    void reset();

    /// Flags kStopped.
    void resetState() { m_flags = kStopped; }

    void setScriptFileName(const wchar_t *name) { m_scriptFileName = name ? name : L""; }

    const std::wstring &scriptFileName() const { return m_scriptFileName; }

    void setOpenByName(const wchar_t *name) { m_openByName = name ? name : L""; }

    const std::wstring &openByName() const { return m_openByName; }

    /// The reader; null when no file was opened.
    PvFileEx *rawScriptFileHandle() const { return m_pFile.get(); }

    /// Whether the reader has its file open.
    bool isFileOpen() const;
    /// Closes the reader's file; the reader stays.
    void closeFile();

    std::int32_t fileSignature() const { return m_signature; }

    std::int64_t pausePosition() const { return m_pausePosition; }

    /// Keeps the reader's position as the pause position.
    void recordIndicatior();
    /// Moves the reader to position; false without an open file or outside it.
    bool seekToIndicator(std::int64_t position);
    /// Moves the reader to the rewind mark.
    bool seekToRecordedIndicator();

private:
    // Opens path on the reader and reads its byte-order mark.
    bool openReader(const wchar_t *path);

    unsigned char m_flags = kStopped;
    std::int32_t m_signature = 0;
    std::wstring m_openByName;
    std::wstring m_scriptFileName;
    std::unique_ptr<PvFileEx> m_pFile;
    std::int64_t m_pausePosition = 0;
    std::int64_t m_rewindMark = 0;
};

/// The interface of a document's script input.
class PVAPPBASE_EXPORT ITavoScriptInput
{
public:
    virtual ~ITavoScriptInput();
    /// The next character of the file, comments skipped when skipComments; whether one was read.
    virtual bool scriptCharacter(wchar_t &character, bool skipComments) = 0;
    /// The next word of the file; ended tells whether a space or line feed ended it.
    virtual bool scriptIdentifier(KtString &text, bool *ended) = 0;
    virtual TavoScriptDesc *scriptDesc() = 0;
    /// Runs the script action of code; its result.
    virtual bool doAction(int code) = 0;
    /// The script is neither stopped nor handed to the application.
    virtual bool scriptWorking() = 0;
    /// The application-level script is not stopped.
    virtual bool appScriptWorking() = 0;
};

class TavoScriptInput;

/// One script action, bound to a descriptor and its script input.
class PVAPPBASE_EXPORT TavoScriptDoBaseAction
{
public:
    TavoScriptDoBaseAction(TavoScriptDesc &desc, TavoScriptInput &input)
        : m_desc(desc), m_input(input)
    {}

    virtual ~TavoScriptDoBaseAction();
    TavoScriptDoBaseAction(const TavoScriptDoBaseAction &) = delete;
    TavoScriptDoBaseAction &operator=(const TavoScriptDoBaseAction &) = delete;

    /// Runs the action; false here (an unknown code).
    virtual bool proc();

protected:
    TavoScriptDesc &m_desc;
    TavoScriptInput &m_input;
};

/// 0: nothing; false.
class PVAPPBASE_EXPORT TavoScriptDoOpenAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 1: opens the script file dropped on the application in the active document.
class PVAPPBASE_EXPORT TavoScriptDoDropOpenAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 2: opens the name to open by; a failure resets the descriptor.
class PVAPPBASE_EXPORT TavoScriptDoOpenByNameAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 3: closes the file and stops the script.
class PVAPPBASE_EXPORT TavoScriptDoCloseAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 4: pauses the script.
class PVAPPBASE_EXPORT TavoScriptDoPauseAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 5: resumes the script; a failure closes it.
class PVAPPBASE_EXPORT TavoScriptDoResumeAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 6: reads the script from its start again.
class PVAPPBASE_EXPORT TavoScriptDoToRecordIndicatorAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 7: blocks a working script (stopped and blocked).
class PVAPPBASE_EXPORT TavoScriptDoBlockedAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 8: lets a blocked script work again.
class PVAPPBASE_EXPORT TavoScriptDoUnBlockedAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 9: hands the script to the application, for the next document to take over.
class PVAPPBASE_EXPORT TavoScriptDoSpecStopAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// 10: takes the script the application holds.
class PVAPPBASE_EXPORT TavoScriptDoSpecStartAction : public TavoScriptDoBaseAction
{
public:
    using TavoScriptDoBaseAction::TavoScriptDoBaseAction;
    bool proc() override;
};

/// The script input of one document, owned by its user interaction.
class PVAPPBASE_EXPORT TavoScriptInput : public ITavoScriptInput
{
public:
    /// Action codes of doAction.
    enum Action : int {
        kOpen = 0,
        kDropOpen = 1,
        kOpenByName = 2,
        kClose = 3,
        kPause = 4,
        kResume = 5,
        kToRecordIndicator = 6,
        kBlock = 7,
        kUnblock = 8,
        kSpecStop = 9,
        kSpecStart = 10,
    };

    TavoScriptInput();
    ~TavoScriptInput() override;
    TavoScriptInput(const TavoScriptInput &) = delete;
    TavoScriptInput &operator=(const TavoScriptInput &) = delete;

    /// A ";" at a line start comments the line out when skipComments.
    bool scriptCharacter(wchar_t &character, bool skipComments) override;
    /// False when the script is stopped or nothing is left; a word ends at a space or line
    /// feed (ended true) or at the end of the file (ended false).
    bool scriptIdentifier(KtString &text, bool *ended) override;
    TavoScriptDesc *scriptDesc() override;
    /// Rebuilds the action object as the class of code and answers its proc.
    bool doAction(int code) override;
    bool scriptWorking() override;
    bool appScriptWorking() override;

    /// Hands this descriptor to the application's; openNew is kept beside it.
    void toAppScriptDesc(bool openNew);
    /// Takes the application's descriptor.
    void fromAppScriptDesc();
    /// True when no further character can be read.
    bool testReachFileEnd();

    /// The application-level descriptor that carries a script from a closing document to the
    /// next one.
    static TavoScriptDesc &appScriptDesc();
    /// Whether the script was handed over to open or make a new drawing.
    static bool appScriptOpenNew();

private:
    TavoScriptDesc m_desc;
    std::unique_ptr<TavoScriptDoBaseAction> m_pAction;
};

/// The script's turn in the input pump: it types the next word of the working script of the
/// document, followed by Enter when a space or line end came after it.
class PVAPPBASE_EXPORT TavoScriptInteraction : public TavoMiscInteractionBase
{
public:
    void doCoreInput(TavoMiscInteractionContext &context) override;
    /// Pauses a script that is not stopped.
    void doCancel(TavoMiscInteractionContext &context) override;
    /// Unblocks the script; when its last word is NEW or OPEN, hands it to the application and
    /// posts that command to the main window.
    void doCloseDoc(TavoMiscInteractionContext &context) override;
};
