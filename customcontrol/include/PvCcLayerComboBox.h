// The compact layer control of a toolbar strip: its field shows the current layer, its drop-down
// switches any layer on or off, frozen or thawed, locked or unlocked.
#pragma once

#include "PvCustomControlExport.h"
#include "PvLayerUtility.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace PvCc {

/// The six 14 × 14 state bitmaps of a layer, magenta made transparent.
struct PVCUSTOMCONTROL_EXPORT LayerStatePixmaps
{
    LayerStatePixmaps();

    QPixmap on;
    QPixmap off;
    QPixmap thawed;
    QPixmap frozen;
    QPixmap unlocked;
    QPixmap locked;
};

/// A push button showing the picture at its own size, named "layerItemBtn"; owned by the caller.
PVCUSTOMCONTROL_EXPORT QPushButton *createLayerItemButton(const QPixmap &pixmap);

/// The field of the layer combo box: state bitmaps, colour swatch and name of one layer.
class PVCUSTOMCONTROL_EXPORT LayerEdit : public QLineEdit
{
public:
    explicit LayerEdit(QWidget *parent = nullptr);
    ~LayerEdit() override;

    /// 0 on, 1 frozen, 2 locked, 3 colour, 4 name; any other index changes nothing.
    void setLabelChange(int index, LayerItemData data);
    void setCurrentLayer(LayerItemData data);

private:
    QLabel *layerNameLabel;
    QLabel *onLabel;
    QLabel *frozenLabel;
    QLabel *lockedLabel;
    QLabel *colorLabel;
    LayerStatePixmaps pictures;
};

/// One row of the drop-down: buttons that switch its layer in the drawing at once.
class PVCUSTOMCONTROL_EXPORT LayerItem : public QWidget
{
    Q_OBJECT

public:
    explicit LayerItem(QWidget *parent = nullptr);

    LayerItemData currentLayerData() const;
    void setCurrentLayer(LayerItemData data);
    QString layerName() const;
    /// Shows the name, cut to 9 characters and "..." from 11 characters on.
    void setLayerName(QString name);

signals:
    /// index 0 on/off, 1 frozen, 2 locked.
    void statusChanged(int index, PvCc::LayerItemData layerStatus);

public slots:
    void slotLightChange();
    void slotFreezeStatus();
    void slotLockChange();
    void slotColorChanged();

private:
    // Writes the inverted flag of index through write; flips it and its button only when the
    // drawing took it, and notifies either way.
    void switchState(int index, bool &flag, QPushButton *button, const QPixmap &setPixmap,
                     const QPixmap &clearPixmap,
                     bool (PvLayerUtility::*write)(const QString &, bool));

    LayerItemData layerData;
    QPushButton *onButton;
    QPushButton *freezeButton;
    QPushButton *lockButton;
    QPushButton *colorButton;
    QLabel *layerNameLabel;
    LayerStatePixmaps pictures;
};

/// Shows the current layer; choosing a row does not change it. Empty until its owner calls
/// slotUpdate.
class PVCUSTOMCONTROL_EXPORT LayerComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LayerComboBox(QWidget *parent = nullptr);
    ~LayerComboBox() override;

    /// The row of the current layer: 0 without one, the row count when no row matches.
    int getDisplayItem();
    void clearListWidget();

signals:
    void layerComboBoxChanged();

public slots:
    void slotRowChanged(int row);
    void slotLabelChange(int index, PvCc::LayerItemData data);
    /// Rebuilds every row from the drawing.
    void slotUpdate();

private:
    // The combo box owns both once installed, and Qt deletes them when another view or line
    // edit replaces them: the pointers then turn null.
    QPointer<QListWidget> layerList;
    QPointer<LayerEdit> layerEdit;
};

} // namespace PvCc
