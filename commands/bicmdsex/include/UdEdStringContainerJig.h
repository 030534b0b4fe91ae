// The text jigs: ask the user for a text (a name, a free text) and keep it.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "OrelString.h"
#include "UdEdExtendedJig.h"

/// Asks for one text through the input service and holds it. A text naming one of the keywords
/// is stored as the list writes the keyword. acquire answers 5100 with the text, -5005 with a
/// keyword, 5000 with an empty text on Enter (a text set before the first question is taken
/// instead), and the input service's cancel and error codes as they come. When the input
/// controls refuse an empty answer (bit 0x1 or 0x100) the jig prints its reject prompt and asks
/// again.
class PVBICMDSEX_API_CXX UdEdStringContainerJig : public UdEdExtendedJig,
                                                  public ContainerBase<OrelString>
{
public:
    /// How the held text came about.
    enum AcquisitionMode {
        kAcquireNothingYet = 0, ///< neither asked nor set
        kAcquireStarted = 1,    ///< asked without a preset text
        kAcquirePreset = 2      ///< set before the first question: the default answer
    };

    UdEdStringContainerJig();
    ~UdEdStringContainerJig() override;

    /// Stores the text; a text stored before the first question becomes the default answer.
    void set(const OrelString &text) override;
    /// Stores the keyword the state took by default.
    void setCurrentKeyWord(const OrelString &keyword) override;

    int acquire() override;
    /// The held text; 5100.
    int acquireKeyWord(OrelString &keyword) override;
    /// 5100: any text is an answer.
    int unRecognizedInputHandler(const OrelString &text) override;

    // The draw notifications: the jig draws nothing.
    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;

    int acquisitionMode() const { return m_acquisitionMode; }

protected:
    /// The question of acquire: asks, matches the keywords and stores the answer.
    int acquireText();

private:
    int m_acquisitionMode = kAcquireNothingYet;
};

/// A name: blanks belong to the answer.
class PVBICMDSEX_API_CXX UdEdNameContainerJig : public UdEdStringContainerJig
{
public:
    UdEdNameContainerJig();
    ~UdEdNameContainerJig() override;
};

/// A free text: blanks belong to the answer.
class PVBICMDSEX_API_CXX UdEdTextContainerJig : public UdEdStringContainerJig
{
public:
    UdEdTextContainerJig();
    ~UdEdTextContainerJig() override;
};
