// The drafting-settings dialog of OSNAP and its object-snap page: the running object snaps of
// OSMODE and the tracking bit of AUTOSNAP as check boxes, written back when OK is pressed.
#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

/// The object-snap page. Bits of OSMODE that no box stands for, and AUTOSNAP bits other than
/// tracking, pass through it unchanged.
class PvObjectSnapDialog : public QWidget
{
    Q_OBJECT
public:
    /// Builds the controls; reads no variable.
    explicit PvObjectSnapDialog(QWidget *parent);
    ~PvObjectSnapDialog() override;

    /// Sets the controls from g_iAutosnap and OSMODE.
    void OnInitDialog();

    /// The bits of OSMODE and AUTOSNAP that OK writes (16384 set while the snaps are off).
    static constexpr int kSnapsOff = 0x4000;
    static constexpr int kTracking = 0x10;
    static constexpr int kIntersection = 0x20;
    static constexpr int kExtendedIntersection = 0x800;

public slots:
    /// Writes OSMODE and AUTOSNAP from the controls.
    void accepted();
    /// Default can be chosen only while Intersection is checked (state 2).
    void buttonintersectionStateChanged(int state);
    void selectAll();
    void clearAll();

private:
    QCheckBox *m_endpoint = nullptr;
    QCheckBox *m_midpoint = nullptr;
    QCheckBox *m_center = nullptr;
    QCheckBox *m_node = nullptr;
    QCheckBox *m_quadrant = nullptr;
    QCheckBox *m_insertion = nullptr;
    QCheckBox *m_perpendicular = nullptr;
    QCheckBox *m_tangent = nullptr;
    QCheckBox *m_nearest = nullptr;
    QCheckBox *m_extension = nullptr;
    QCheckBox *m_parallel = nullptr;
    QCheckBox *m_intersection = nullptr;
    QCheckBox *m_snapOn = nullptr;
    QCheckBox *m_trackingOn = nullptr;
    QRadioButton *m_default = nullptr;
    QRadioButton *m_apparent = nullptr;
    std::int32_t m_osmode = 0;
    std::int32_t m_autosnap = 0;
    /// Intersection as the page was set: OK touches 32 and 2048 only once it was changed.
    bool m_intersectionShown = false;
};

/// The drafting-settings dialog: the object-snap page in a tab, OK and Cancel below it.
class PvDSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    /// Builds the dialog and sets the page from AUTOSNAP and OSMODE.
    explicit PvDSettingsDialog(QWidget *parent);
    ~PvDSettingsDialog() override;

    /// Reads AUTOSNAP into g_iAutosnap again and sets the page anew.
    void OnInitDialog();

    PvObjectSnapDialog *objectSnapPage() const { return m_page; }

private:
    PvObjectSnapDialog *m_page = nullptr;
    QTabWidget *m_tabs = nullptr;
};
