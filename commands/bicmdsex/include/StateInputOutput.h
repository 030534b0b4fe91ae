// The input objects through which a question state asks the user and reports the outcome.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "NumericContainers.h"
#include "OrelString.h"
#include "UdEdSelectionSetRequest.h"

class ITavoBuildInCommandContext;
class UdEdSelectionSet;

/// What a question state needs of the object that asks: prepare the input services, acquire the
/// answer, hand over the keyword or text typed, get the last word before the state routes, and
/// print the message that belongs to the outcome. Each prompt setter takes a text or a string id.
class PVBICMDSEX_API_CXX StateInputOutputInterface
{
public:
    /// Prepares the input services for the question; a result code.
    virtual int prepareInterface() = 0;
    /// Asks the question; a result code.
    virtual int acquire() = 0;
    /// The keyword or text of the last input into keyword; a result code.
    virtual int acquireKeyWord(OrelString &keyword) = 0;
    /// Called before the state routes; may change the state's result code.
    virtual void leaveStateHandler(int &result) = 0;
    /// The answer for a text the state does not recognise.
    virtual int unRecognizedInputHandler(const OrelString &input) = 0;
    virtual void setCommandContext(ITavoBuildInCommandContext *context) = 0;
    /// The keyword taken when the user only presses Enter.
    virtual void setCurrentKeyWord(const OrelString &keyword) = 0;
    virtual void printErrorMessage() = 0;
    virtual void printRejectMassage() = 0;
    virtual void printNoneMassage() = 0;
    virtual void printNormMassage() = 0;
    virtual void printCancelMassage() = 0;
    virtual bool isClosingRequested() = 0;
    virtual void setErrorPrompt(const OrelString &text) = 0;
    virtual void setErrorPrompt(unsigned int id) = 0;
    virtual void setRejectPrompt(const OrelString &text) = 0;
    virtual void setRejectPrompt(unsigned int id) = 0;
    virtual void setNonePrompt(const OrelString &text) = 0;
    virtual void setNonePrompt(unsigned int id) = 0;
    virtual void setNormPrompt(const OrelString &text) = 0;
    virtual void setNormPrompt(unsigned int id) = 0;
    virtual void setCancelPrompt(const OrelString &text) = 0;
    virtual void setCancelPrompt(unsigned int id) = 0;
    virtual void setDefaultErrorPrompt(const OrelString &text) = 0;
    virtual void setDefaultErrorPrompt(unsigned int id) = 0;
    virtual void setDefaultRejectPrompt(const OrelString &text) = 0;
    virtual void setDefaultRejectPrompt(unsigned int id) = 0;
    virtual void setDefaultNonePrompt(const OrelString &text) = 0;
    virtual void setDefaultNonePrompt(unsigned int id) = 0;
    virtual void setDefaultNormPrompt(const OrelString &text) = 0;
    virtual void setDefaultNormPrompt(unsigned int id) = 0;
    virtual void setDefaultCancelPrompt(const OrelString &text) = 0;
    virtual void setDefaultCancelPrompt(unsigned int id) = 0;

    virtual ~StateInputOutputInterface();
};

/// The common part of every input object: the five outcome prompts, the command context, and
/// the tangent and perpendicular snap setting written before every question.
///
/// A prompt set explicitly (by text or id) always wins; a default is stored only while no
/// explicit text is set. A prompt id the string table does not hold shows as
/// "Resource <id> is empty!". Prompts are printed as typed.
class PVBICMDSEX_API_CXX StateInputOutputBase : public StateInputOutputInterface
{
public:
    /// One prompt with how it was set.
    class PVBICMDSEX_API_CXX PromptContainer : public ContainerBase<OrelString>
    {
    public:
        enum Mode {
            kNotSet = 0,  ///< nothing set
            kDefault = 1, ///< a default text is set
            kExplicit = 2 ///< the text was set explicitly
        };

        /// Stores the text explicitly.
        void set(const OrelString &text) override;
        /// Stores the text unless one is set explicitly.
        void setDefault(const OrelString &text);

        int mode() const { return m_mode; }

    private:
        int m_mode = kNotSet;
    };

    /// The reject prompt gets the text of id 11277, the error prompt that of id 11278, as
    /// defaults; the other three stay empty.
    StateInputOutputBase();
    ~StateInputOutputBase() override;

    StateInputOutputBase(const StateInputOutputBase &) = delete;
    StateInputOutputBase &operator=(const StateInputOutputBase &) = delete;

    /// Writes the snap setting, when it holds a value, to "IGNOREOSNAPTANPER" and sets the
    /// input controls to 128 (any text is an answer); 5100, or -5001 when the write failed.
    int prepareInterface() override;
    /// The input manager's keyword or text of the last input; 5100, or -5001 when it is empty.
    int acquireKeyWord(OrelString &keyword) override;
    /// -5003: unrecognised text is rejected.
    int unRecognizedInputHandler(const OrelString &input) override;
    void setCommandContext(ITavoBuildInCommandContext *context) override;
    /// Nothing here.
    void setCurrentKeyWord(const OrelString &keyword) override;
    void printErrorMessage() override;
    void printRejectMassage() override;
    void printNoneMassage() override;
    void printNormMassage() override;
    void printCancelMassage() override;
    /// false.
    bool isClosingRequested() override;
    void setErrorPrompt(const OrelString &text) override;
    void setErrorPrompt(unsigned int id) override;
    void setRejectPrompt(const OrelString &text) override;
    void setRejectPrompt(unsigned int id) override;
    void setNonePrompt(const OrelString &text) override;
    void setNonePrompt(unsigned int id) override;
    void setNormPrompt(const OrelString &text) override;
    void setNormPrompt(unsigned int id) override;
    void setCancelPrompt(const OrelString &text) override;
    void setCancelPrompt(unsigned int id) override;
    void setDefaultErrorPrompt(const OrelString &text) override;
    void setDefaultErrorPrompt(unsigned int id) override;
    void setDefaultRejectPrompt(const OrelString &text) override;
    void setDefaultRejectPrompt(unsigned int id) override;
    void setDefaultNonePrompt(const OrelString &text) override;
    void setDefaultNonePrompt(unsigned int id) override;
    void setDefaultNormPrompt(const OrelString &text) override;
    void setDefaultNormPrompt(unsigned int id) override;
    void setDefaultCancelPrompt(const OrelString &text) override;
    void setDefaultCancelPrompt(unsigned int id) override;

    ITavoBuildInCommandContext *getCommandContext() const { return m_commandContext; }

    /// The value written to "IGNOREOSNAPTANPER" before every question.
    void setIGNOREOSNAPTANPER(int value);

    /// The prompt text of id: the string table's text, else defaultText, else
    /// "Resource <id> is empty!".
    static OrelString promptText(unsigned int id, const wchar_t *defaultText = nullptr);

protected:
    /// Prints the prompt on the command line as typed; an empty prompt prints nothing.
    void printPrompt(const PromptContainer &prompt) const;

    PromptContainer m_errorPrompt;
    PromptContainer m_normPrompt;
    PromptContainer m_rejectPrompt;
    PromptContainer m_nonePrompt;
    PromptContainer m_cancelPrompt;
    ITavoBuildInCommandContext *m_commandContext = nullptr;
    IntContainer m_ignoreOsnapTanPer;
};

/// Keeps a file name and an error prompt for loading a text file; this system reads no file, so
/// every acquire answers -5001 and the loaded text (the object's own container part) stays.
class PVBICMDSEX_API_CXX LoadTextFileIO : public StateInputOutputBase,
                                          public ContainerBase<OrelString>
{
public:
    LoadTextFileIO();
    ~LoadTextFileIO() override;

    /// Remembers the container of the file name; it is not owned.
    void setFileName(ContainerBase<OrelString> &fileName);
    /// Stores the error prompt and records that it was set from outside.
    using StateInputOutputBase::setErrorPrompt;
    void setErrorPrompt(const OrelString &text) override;
    /// Stores the error prompt explicitly unless it was set from outside.
    void setMyErrorPrompt(const OrelString &text);

    /// 5100.
    int prepareInterface() override;
    /// -5001: no file is read.
    int acquire() override;
    void leaveStateHandler(int &result) override;

    ContainerBase<OrelString> *fileName() const { return m_fileName; }

    bool isErrorPromptSetFromOutside() const { return m_errorPromptSetFromOutside != 0; }

private:
    ContainerBase<OrelString> *m_fileName = nullptr;
    int m_errorPromptSetFromOutside = 0;
};

/// Keeps a text and a file name for appending to a text file; this system writes no file, so
/// every acquire answers -5001.
class PVBICMDSEX_API_CXX AppendToTextFileIO : public StateInputOutputBase
{
public:
    AppendToTextFileIO();
    ~AppendToTextFileIO() override;

    /// Remember the containers; they are not owned.
    void setFileName(ContainerBase<OrelString> &fileName);
    void setStringToAppend(ContainerBase<OrelString> &text);

    /// 5100.
    int prepareInterface() override;
    /// -5001: no file is written.
    int acquire() override;
    void leaveStateHandler(int &result) override;

    ContainerBase<OrelString> *stringToAppend() const { return m_stringToAppend; }

    ContainerBase<OrelString> *fileName() const { return m_fileName; }

private:
    ContainerBase<OrelString> *m_stringToAppend = nullptr;
    ContainerBase<OrelString> *m_fileName = nullptr;
};

/// Asks for a selection set through its request part and keeps the result's set in its
/// container part. The default reject prompt is the text of id 15403.
class PVBICMDSEX_API_CXX SelectionSetIO : public StateInputOutputBase,
                                          public UdEdSelectionSetRequest,
                                          public ContainerBase<UdEdSelectionSet *>
{
public:
    SelectionSetIO();
    ~SelectionSetIO() override;

    /// 5100; it touches neither "IGNOREOSNAPTANPER" nor the input controls.
    int prepareInterface() override;
    /// Runs the request with the command context, stores the result's selection set whatever
    /// the code and answers the request's code.
    int acquire() override;
    void leaveStateHandler(int &result) override;
};
