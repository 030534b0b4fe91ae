// The application's options dialog: one tab per option page above OK and Cancel.
#pragma once

#include "PvPreferDialogExport.h"

#include <QDialog>
#include <QList>

#include <functional>

class PvOptionsPageInterface;
class QPushButton;
class Ui_PreferencesDialog;

/// A modal dialog with the General and Files pages. OK applies every page, writes all
/// registry-backed system variables to the configuration store and finishes every page;
/// Cancel only finishes them; Escape and the close button reject without either.
class PVPREFERDIALOG_EXPORT PvPreferencesdialog : public QDialog
{
    Q_OBJECT

public:
    explicit PvPreferencesdialog(QWidget *parent = nullptr);
    /// Deletes the form object, then the pages in list order; the page widgets go with the
    /// dialog's children.
    ~PvPreferencesdialog() override;
    PvPreferencesdialog(const PvPreferencesdialog &) = delete;
    PvPreferencesdialog &operator=(const PvPreferencesdialog &) = delete;

    /// Calls finish() on every page in list order.
    void closeOptionPages();

    /// The form has neither an Apply nor a Help button: null.
    QPushButton *applyButton() const;
    QPushButton *helpButton() const;

public slots:
    /// slotApply(), closeOptionPages(), then accept().
    void slotAccepted();
    /// closeOptionPages(), then reject().
    void slotRejected();
    /// Applies every page in list order, then saves all registry-backed variables; the dialog
    /// stays open.
    void slotApply();
    /// Disables the whole dialog while modified is true, enables it otherwise.
    void slotUiModeChanged(bool modified);
    /// A fixed help box.
    void slotHelp();

protected:
    using PageList = QList<PvOptionsPageInterface *>;

    /// Builds the dialog with the pages makePages answers, in their order, where the public
    /// constructor makes General and Files; the dialog owns the pages from then on.
    PvPreferencesdialog(QWidget *parent, const std::function<PageList()> &makePages);

    const PageList &pages() const { return m_pages; }

private:
    Ui_PreferencesDialog *ui;
    PageList m_pages;
};
