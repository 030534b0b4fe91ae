// A document's script input: the script file whose words are typed as input, and its turn in the
// document's input pump. Only the state the pump asks about is kept so far; reading the file
// comes with the script commands.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoMiscInteraction.h"

class KtString;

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

    unsigned char flags() const { return m_flags; }

    void setFlags(unsigned char flags) { m_flags = flags; }

    /// Not stopped.
    bool scriptWorking() const { return (m_flags & kStopped) == 0; }

private:
    // A new descriptor is stopped.
    unsigned char m_flags = kStopped;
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

/// The script input of one document, owned by its user interaction. No file is read yet: every
/// read answers false and every action does nothing and answers false.
class PVAPPBASE_EXPORT TavoScriptInput : public ITavoScriptInput
{
public:
    TavoScriptInput() = default;
    ~TavoScriptInput() override;
    TavoScriptInput(const TavoScriptInput &) = delete;
    TavoScriptInput &operator=(const TavoScriptInput &) = delete;

    bool scriptCharacter(wchar_t &character, bool skipComments) override;
    bool scriptIdentifier(KtString &text, bool *ended) override;
    TavoScriptDesc *scriptDesc() override;
    bool doAction(int code) override;
    bool scriptWorking() override;
    bool appScriptWorking() override;

private:
    TavoScriptDesc m_desc;
};

/// The script's turn in the input pump; nothing is typed from a script yet.
class PVAPPBASE_EXPORT TavoScriptInteraction : public TavoMiscInteractionBase
{};
