// How the document template opens one drawing: the bracket around every open and the four ways
// of producing the drawing's database.
#pragma once

#include "CStdStr.h"
#include "CStringArray.h"

class CTavoDwgDoc;

namespace PVUI {
class MultiDocTemplate;
} // namespace PVUI

/// True until a document has been opened; while it is set the template opens with the first-open
/// strategy.
extern bool g_bFirstOpenDoc;

/// Splits a "|"-separated list of file names: the first non-empty one into first, the others into
/// others (both emptied first). A text without "|" is one name. False when no name was found.
bool separateCmdLineFileNames(const wchar_t *text, CStdStr<wchar_t> &first, CStringArray &others);

/// Tells the document manager's reactors that the active document was created and activated.
void ktdbPostOpenLoadVariesAPI(bool unused);

/// Opens a drawing into a document the template's workbench creates: locks and announces the
/// open, lets a strategy produce the database (DoOpenDrawing), initialises the document and its
/// view, starts its fiber and announces the end. Strategies replace DoOpenDrawing only.
class TavoDocTemplateHelperBase
{
public:
    /// The record handed through one open.
    struct OpenDocCtrl
    {
        PVUI::MultiDocTemplate *docTemplate = nullptr;
        /// The active document when the open began.
        CTavoDwgDoc *previousDocument = nullptr;
        /// The opened document; null until the open succeeds.
        CTavoDwgDoc *result = nullptr;
        /// The name (or "|"-separated names) to open; may be null.
        const wchar_t *fileName = nullptr;
        /// The drawing template of a new drawing; may be null.
        const wchar_t *templateName = nullptr;
        /// Flag 3 false: the previous document is activated again after an open run for a
        /// document fiber. Flag 5: read-only. Flags 1, 2, 4 and 6 are carried only.
        bool flag1 = false, flag2 = false, flag3 = false, flag4 = false, flag5 = false,
             flag6 = false;
    };

    TavoDocTemplateHelperBase() = default;
    virtual ~TavoDocTemplateHelperBase();

    /// Fills record (null: none, answered null) from the arguments, with the application's
    /// active document as previous document and no result.
    virtual OpenDocCtrl *InitODC(OpenDocCtrl *record, PVUI::MultiDocTemplate *docTemplate,
                                 const wchar_t *fileName, const wchar_t *templateName, bool flag1,
                                 bool flag2, bool flag3, bool flag4, bool flag5, bool flag6);
    /// The opened document, or null. A document the open created and could not fill is closed
    /// when the open was refused; otherwise the caller decides about it.
    virtual CTavoDwgDoc *OpenTavoDocument(PVUI::MultiDocTemplate *docTemplate,
                                          const wchar_t *fileName, const wchar_t *templateName,
                                          bool flag1, bool flag2, bool flag3, bool flag4,
                                          bool flag5, bool flag6);
    /// doc, or null while another open runs or for a document that cannot be opened; locked
    /// tells whether the document was locked for the open.
    virtual CTavoDwgDoc *BeginOpenDrawing(bool &locked, CTavoDwgDoc *doc);
    /// Ends what BeginOpenDrawing started; doc null for an open that produced no document.
    virtual void EndOpenDrawing(CTavoDwgDoc *doc, bool locked);
    /// Completes a document whose database exists: the record's result, or null. A strategy
    /// produces the database first and clears doc when it could not.
    virtual CTavoDwgDoc *DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool locked);

    void InitialActiveDocument() {}

    void InitialDocumentPosition(CTavoDwgDoc *) {}

    /// The open run on the application fiber for a call from a document fiber; record is an
    /// OpenDocCtrl.
    static void OpenTavoDocumentCallback(void *record);

    /// Set between BeginOpenDrawing and EndOpenDrawing.
    static bool m_sbBusy;

protected:
    /// Runs the strategy and the end of the open on a begun document.
    void runOpen(OpenDocCtrl &record, CTavoDwgDoc *doc, bool locked);
};

/// Opens the record's file by name.
class TavoDocTemplateHelperOpenExistName : public TavoDocTemplateHelperBase
{
public:
    CTavoDwgDoc *DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool locked) override;
};

/// Opens the file the user picks in the open dialog.
class TavoDocTemplateHelperAskForPath : public TavoDocTemplateHelperBase
{
public:
    CTavoDwgDoc *DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool locked) override;
};

/// Creates a drawing from the record's template; a failure closes the document.
class TavoDocTemplateHelperByTemplate : public TavoDocTemplateHelperBase
{
public:
    CTavoDwgDoc *DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool locked) override;
};

/// The first open after start-up: the first of the record's names, else its template, else the
/// default new drawing; a named file that cannot be opened gives a default drawing.
class TavoDocTemplateHelperFirstOpen : public TavoDocTemplateHelperBase
{
public:
    CTavoDwgDoc *DoOpenDrawing(OpenDocCtrl *record, CTavoDwgDoc *&doc, bool locked) override;
};
