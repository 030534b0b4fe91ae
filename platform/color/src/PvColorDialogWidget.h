// Not public: the colour dialog's widgets, for the dialog function and the library's tests.
#pragma once

#include "PvColorExport.h"

#include <QDialog>
#include <QWidget>

#include "CpvColor.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

/// The colour indexes 1 to 255 as a grid of swatches: a click chooses an index, a double click
/// chooses it and asks to accept.
class PVCOLOR_EXPORT PvAciGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 24;
    static constexpr int kCell = 16;

    explicit PvAciGrid(QWidget *parent = nullptr);

    /// The index shown in the cell at point, 0 for a point between or outside the cells.
    int indexAt(const QPoint &point) const;
    /// The middle of the cell of index (1 to 255).
    QPoint cellCentre(int index) const;

    /// The chosen index, 0 when none is.
    int current() const { return m_current; }

    void setCurrent(int index);
    QSize sizeHint() const override;

signals:
    void chosen(int index);
    void accepted(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_current = 0;
};

/// The dialog: an index-colour page (the grid, by layer and by block unless refused, and the
/// index or name typed), a true-colour page (red, green and blue) when the tab set asks for it,
/// a swatch of the colour chosen, OK and Cancel.
class PVCOLOR_EXPORT PvColorDialogWidget : public QDialog
{
    Q_OBJECT
public:
    /// Tab-set bits.
    enum : int { kIndexTab = 1, kTrueColorTab = 2 };

    PvColorDialogWidget(const CpvColor &initial, const CpvColor &layer, int options, int tabs,
                        QWidget *parent = nullptr);

    /// The colour chosen so far.
    const CpvColor &color() const { return m_color; }

    PvAciGrid *grid() const { return m_grid; }

    QTabWidget *tabs() const { return m_tabs; }

private:
    void chooseIndex(int index);
    void chooseTrueColor();
    void takeTypedText();
    void showChosen();

    CpvColor m_color;
    CpvColor m_layer;
    PvAciGrid *m_grid = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_typed = nullptr;
    QPushButton *m_byLayer = nullptr;
    QPushButton *m_byBlock = nullptr;
    QSpinBox *m_red = nullptr;
    QSpinBox *m_green = nullptr;
    QSpinBox *m_blue = nullptr;
    QLabel *m_swatch = nullptr;
    QLabel *m_caption = nullptr;
    bool m_metaColors = true;
    bool m_settingSpins = false;
};
