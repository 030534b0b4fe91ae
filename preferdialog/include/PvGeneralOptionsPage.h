// The General page of the options dialog: tool-bar visibility, display and selection settings
// and the number of recently used files.
#pragma once

#include "PvOptionsPage.h"
#include "PvPreferDialogExport.h"

#include <QWidget>

class QLineEdit;
class Ui_GeneralOptionsPage;

/// The page's widget, built from its form; it owns the form object.
class PVPREFERDIALOG_EXPORT PvGeneralOptionsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvGeneralOptionsWidget(QWidget *parent = nullptr);
    ~PvGeneralOptionsWidget() override;
    PvGeneralOptionsWidget(const PvGeneralOptionsWidget &) = delete;
    PvGeneralOptionsWidget &operator=(const PvGeneralOptionsWidget &) = delete;

    Ui_GeneralOptionsPage *GetUi() const { return ui; }

public slots:
    // Range checks of a field: a value outside the range, or a negative one, is answered by a
    // warning box, and the field takes the focus again. Nothing connects them: the validators
    // bound what can be typed.

    /// 0 to 9.
    void OnKillfocusRecentFileNum();
    /// 0 to 32767.
    void OnKillfocusGripObjLimit();
    /// 0 to 100.
    void OnKillfocusCrosshairSize();

private:
    void checkRange(QLineEdit *edit, unsigned int highest, const char *message);

    Ui_GeneralOptionsPage *ui;
};

/// Shows and writes the general options: three tool-bar keys of the user's settings store, the
/// circle zoom percent, the system variables RTDISPLAY, ZOOMDISPHATCH, CURSORSIZE and
/// GRIPOBJLIMIT, and the registry-backed MRUFILECNT.
class PVPREFERDIALOG_EXPORT PvGeneralOptionsPage : public PvOptionsPage<PvGeneralOptionsWidget>
{
public:
    PvGeneralOptionsPage() = default;

    QString name() const override;
    /// Writes every value shown to its setting; nothing when the widget is gone. A number that
    /// the setting's 16 bits cannot hold is not written; the writes are not checked, so a
    /// setting that refuses a value keeps its own.
    void apply() override;

    /// Fills the controls from the settings and sets their validators; false, doing nothing,
    /// when the widget is gone.
    bool OnInitDialog();

protected:
    void fillPage() override;

private:
    /// The tool sets, command line and status bar flags, as read by the filling and as written
    /// by the last apply().
    bool m_toolBarShown[3] = {true, true, true};
    int m_zoomPercent = 0;
    bool m_rasterWhilePanning = false;
    bool m_hatchHiddenWhileZooming = false;
    int m_crosshairSize = 0;
    int m_gripObjectLimit = 0;
    int m_recentFileCount = 0;
};
