// Containers that put the layer and property combo boxes together for a host window: the foldable
// layer strip, the property panel that follows it, and a floating layer combo box.
#pragma once

#include "PvCustomControlExport.h"

#include <QPointer>
#include <QSize>
#include <QStackedWidget>
#include <QWidget>

class QEvent;
class QLabel;
class QPushButton;

namespace PvCc {

class LayerComboBox;
class LineTypeComboBox;
class LineWidthComboBox;
class QPvColorComboBox;

/// A toolbar strip: a flat layers button, the layer combo box and a flat fold button. It starts
/// folded; each click on the fold button toggles the state and reports it.
class PVCUSTOMCONTROL_EXPORT LayerControl : public QWidget
{
    Q_OBJECT

public:
    explicit LayerControl(QWidget *parent = nullptr);
    ~LayerControl() override;

    /// 190 x 24.
    QSize sizeHint() const override;

    bool foldedState() const { return isFolded; }

    LayerComboBox *layerComboBox() const { return layerCombo; }

signals:
    void folded(bool isFolded);
    /// After the strip moved or was resized.
    void geometryChanged();

public slots:
    void folderClicked();

protected:
    bool event(QEvent *event) override;

private:
    bool isFolded = true;
    QPushButton *layersButton;
    LayerComboBox *layerCombo;
    QPushButton *foldButton;
};

/// The colour, lineweight and linetype rows, each an icon and a combo box.
class PVCUSTOMCONTROL_EXPORT PropertyManager : public QWidget
{
    Q_OBJECT

public:
    explicit PropertyManager(QWidget *parent = nullptr);
    ~PropertyManager() override;

    QPvColorComboBox *colorComboBox() const { return colorCombo; }

    LineWidthComboBox *lineWeightComboBox() const { return lineWeightCombo; }

    LineTypeComboBox *lineTypeComboBox() const { return lineTypeCombo; }

private:
    QLabel *colorIconLabel;
    QLabel *lineWeightIconLabel;
    QLabel *lineTypeIconLabel;
    QPvColorComboBox *colorCombo;
    LineWidthComboBox *lineWeightCombo;
    LineTypeComboBox *lineTypeCombo;
};

/// A frameless tool window under a layer strip: the property panel (page 0) while the strip is
/// unfolded, an empty page (page 1) while it is folded. It is first shown by the first fold click
/// and follows the strip's position.
class PVCUSTOMCONTROL_EXPORT StackWidget : public QStackedWidget
{
    Q_OBJECT

public:
    /// Without a control the stack is a window of its own that follows nothing.
    explicit StackWidget(LayerControl *control, QWidget *parent = nullptr);
    ~StackWidget() override;

    // The plain hide of a widget stays at hand beside the slot below.
    using QStackedWidget::hide;

public slots:
    /// Shows the empty page when bHide is true and the property panel when false, and shows the
    /// window if it is not visible. It never hides the window.
    void hide(bool bHide);
    /// Moves the window to the strip's global top-left corner, its own height less 8 lower.
    void adjustGeometry();

private:
    QPointer<LayerControl> layerControl;
};

/// A frameless, always-on-top holder of one layer combo box that reports the mouse entering and
/// leaving it.
class PVCUSTOMCONTROL_EXPORT CustomControl : public QWidget
{
    Q_OBJECT

public:
    explicit CustomControl(QWidget *parent = nullptr);
    ~CustomControl() override;

    /// 210 x 20.
    QSize sizeHint() const override;

    LayerComboBox *layerComboBox() const { return layerCombo; }

    /// Attaches a widget whose width adjustGeometry adds; the control owns it and deletes the one
    /// attached before.
    void setCompanion(QWidget *widget);

signals:
    void enter(bool entered);

public slots:
    /// Fixes the width at 165 plus the companion's width; without a companion does nothing.
    void adjustGeometry();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    LayerComboBox *layerCombo;
    QPointer<QWidget> companion;
};

} // namespace PvCc
