// Prints a long text page by page, asking between pages.
#pragma once

#include "PvBiCmdsExApi.h"

#include "ContainerBase.h"
#include "OrelString.h"
#include "StateInputOutput.h"

/// Prints its output text in pages of 20 non-empty lines. Between pages it asks whether to go
/// on (Enter: the next page; Scroll: all the rest; Esc: stop with -5002); while a script or a
/// program drives the command it prints the rest without asking. Lines print as typed.
class PVBICMDSEX_API_CXX PaginalPrintIO : public StateInputOutputBase
{
public:
    /// Lines of one page.
    static constexpr int kLinesPerPage = 20;

    PaginalPrintIO();
    ~PaginalPrintIO() override;

    /// The container of the text to print (not owned); set before acquire.
    void setOutputText(ContainerBase<OrelString> &text);

    /// 5100.
    int prepareInterface() override;
    /// Prints the text: 5100 when all of it (or as much as asked for) was shown, -5001 for a
    /// text without a line (or none set), -5002 when the user cancelled at a question.
    int acquire() override;
    void leaveStateHandler(int &code) override;

private:
    ContainerBase<OrelString> *m_outputText = nullptr;
};
