// The "New Page Setup" dialog of the page setup manager.
#pragma once

#include "KtDbObjectId.h"

#include <QDialog>
#include <QList>

#include <cstdint>

#include "CStdStr.h"

class Ui_NewPsDialog;

/// Collects a new page setup's name and what it starts from: the chosen value is 1 for
/// "<None>", 2 for "<Default Output Device>", 3 for "<Previous plot>" and otherwise the object
/// id (as a number) of the layout or page setup to copy.
class PvNewPsDlg : public QDialog
{
    Q_OBJECT

public:
    PvNewPsDlg(const CStdStr<wchar_t> &proposedName, QWidget *parent = nullptr);
    ~PvNewPsDlg() override;

    PvNewPsDlg(const PvNewPsDlg &) = delete;
    PvNewPsDlg &operator=(const PvNewPsDlg &) = delete;

    /// Fills the start-with list and the name field; true when the page setups could be listed.
    bool OnInitDialog();

    /// The text of the name field at OK.
    const CStdStr<wchar_t> &name() const { return m_name; }

    /// The value of the row current at OK.
    std::int64_t chosenValue() const { return m_chosen; }

    const QList<long> &rowValues() const { return m_values; }

    /// A row value for an object, and the object of a row value of 4 or more.
    static long valueOf(KtDbObjectId id);
    static KtDbObjectId objectIdOf(std::int64_t value);

    static constexpr long kNone = 1;
    static constexpr long kDefaultOutputDevice = 2;
    static constexpr long kPreviousPlot = 3;

public slots:
    void OnOK();

private:
    void addRow(const QString &text, long value);

    CStdStr<wchar_t> m_name;
    std::int64_t m_chosen = kNone;
    QList<long> m_values;
    Ui_NewPsDialog *m_ui;
};
