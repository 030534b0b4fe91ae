// Import of named page setups from another drawing file.
#pragma once

#include "PvVector.h"

#include <QDialog>

#include "CStdStr.h"

class KtDbDatabase;
class Ui_ImportPsDialog;

/// Reads the drawing at path (DWG, DWT or DXF), lets the user choose among its page setups and
/// copies the chosen ones into the working database, asking before one replaces another. The
/// caller refreshes its own lists afterwards.
void importPlotSettingsFromOtherDatabase(const CStdStr<wchar_t> &path);

/// The modal "Import Page Setup" dialog: the page setups of a drawing read from a file, one row
/// for each entry of its plot-settings dictionary, in the dictionary's order.
class PvImportDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PvImportDlg(QWidget *parent = nullptr);
    ~PvImportDlg() override;

    PvImportDlg(const PvImportDlg &) = delete;
    PvImportDlg &operator=(const PvImportDlg &) = delete;

    /// Set before OnInitDialog: the source file and the database read from it (borrowed).
    void setSource(const CStdStr<wchar_t> &path, KtDbDatabase *database);
    /// Fills the table; true when the source dictionary could be listed.
    bool OnInitDialog();

    /// The rows chosen, each once, in the order the table reports them.
    const PvVector<int> &selection() const { return m_selection; }

public slots:
    void OnItemchangedPagesettingListview();
    void OnOK();

private:
    void collectSelection();

    CStdStr<wchar_t> m_path;
    KtDbDatabase *m_pSourceDb = nullptr;
    PvVector<int> m_selection;
    Ui_ImportPsDialog *m_ui;
};
