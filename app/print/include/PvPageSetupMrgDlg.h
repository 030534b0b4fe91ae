// The page setup manager of the active drawing: its layouts and named page setups.
#pragma once

#include "KtDbObjectId.h"

#include <QDialog>
#include <QList>

#include "CStdStr.h"

class KtDbPlotSettings;
class QListWidgetItem;
class Ui_PsMrgDialog;

/// The modal "Page Setup Manager" dialog over the working database's layouts and named page
/// setups. A row's key tells what it stands for: "*name*" a layout, "*name*(setup)" a layout
/// carrying a page setup, anything else a named page setup.
class PvPageSetupMrgDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PvPageSetupMrgDlg(QWidget *parent = nullptr);
    ~PvPageSetupMrgDlg() override;

    PvPageSetupMrgDlg(const PvPageSetupMrgDlg &) = delete;
    PvPageSetupMrgDlg &operator=(const PvPageSetupMrgDlg &) = delete;

    /// Whether a page setup or layout of the working database is named name, ignoring case; true
    /// as well when the database or its dictionaries cannot be read, so that nothing is stored
    /// blind.
    static bool IsReduplicateName(CStdStr<wchar_t> name);
    /// Hides the dialog while the modify dialog picks a window in the drawing.
    void hideBeforeChooseWindow();

    /// The first selection: the active layout's row.
    void OnInitDialog();
    /// Refills the list from the drawing.
    void DisplayNames();
    /// The plot-size text of the details panel for plotSettings, open for read or write; a page
    /// setup open for write without a paper size gets the default paper of its units.
    void FillPaperSize(KtDbPlotSettings *plotSettings);

    /// The rows' keys and objects, index for index with the list's rows.
    const QList<CStdStr<wchar_t>> &entryKeys() const { return m_keys; }

    const QList<KtDbObjectId> &entryIds() const { return m_ids; }

public slots:
    void OnBsetcur();
    void OnBNew();
    void OnModify();
    void OnDelete();
    void OnBimport();
    void OnRename2();
    void OnRename(QListWidgetItem *item);
    void SelchangePslist();

private:
    void appendRow(const CStdStr<wchar_t> &key, KtDbObjectId id, bool editable);
    void selectRow(int row);
    void setButtons(bool setCurrent, bool rename, bool remove, bool modify);
    void reeditCurrentRow();

    QList<CStdStr<wchar_t>> m_keys;
    QList<KtDbObjectId> m_ids;
    Ui_PsMrgDialog *m_ui;
};
