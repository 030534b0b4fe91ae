// The colour jigs: ask for a true colour, a colour book or a colour name.
#pragma once

#include "KtCmColor.h"
#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "OrelString.h"
#include "UdEdExtendedJig.h"

/// Asks for a true colour typed as three comma-separated values from 0 to 255 ("255,0,128",
/// without blanks) and holds it. acquire answers 5100 with the colour stored, -5003 for any
/// other text (an empty one included), and keyword, cancel and error results as the input
/// service gives them. A fourth value is ignored.
class PVBICMDSEX_API_CXX UdEdColorContainerJig : public UdEdExtendedJig,
                                                 public ContainerBase<KtCmColor>
{
public:
    UdEdColorContainerJig();
    ~UdEdColorContainerJig() override;

    int acquire() override;
    /// -5001: the typed text is no keyword; keyword leaves unchanged.
    int acquireKeyWord(OrelString &keyword) override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;

    /// Reads "r,g,b" into a colour: true when both commas are there and each value lies in 0 to
    /// 255. Each value is read as a decimal integer (leading blanks and a sign allowed, reading
    /// stops at the first other character, no digits give 0).
    static bool parseTrueColor(const OrelString &text, KtCmColor &color);
};

/// Asks for the name of a colour book (any text, blanks allowed). The answer is not looked up
/// and nothing is stored; acquire answers the input service's result.
class PVBICMDSEX_API_CXX UdEdColorBookContainerJig : public UdEdExtendedJig,
                                                     public ContainerBase<OrelString>
{
public:
    UdEdColorBookContainerJig();
    ~UdEdColorBookContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;
};

/// Asks for the name of a colour of the linked colour book (any text, blanks allowed). The
/// answer is not looked up and nothing is stored; acquire answers the input service's result.
class PVBICMDSEX_API_CXX UdEdColorNameContainerJig : public UdEdExtendedJig,
                                                     public ContainerBase<KtCmColor>
{
public:
    UdEdColorNameContainerJig();
    ~UdEdColorNameContainerJig() override;

    int acquire() override;

    int getReadyForDragingHandler() override;
    UdEdJig::DragStatus samplerHandler() override;
    void updateHandler() override;
    void doneHandler(int &result) override;

    /// Links the colour book jig whose text names the book (not owned; null unlinks).
    virtual void setColorBookJig(UdEdColorBookContainerJig *book);

    UdEdColorBookContainerJig *colorBookJig() const { return m_colorBook; }

private:
    UdEdColorBookContainerJig *m_colorBook = nullptr;
};
