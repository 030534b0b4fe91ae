// The layer panel: the current layer's name and a search field above the layer table.
#pragma once

#include "PvCustomControlExport.h"

#include <QLineEdit>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace PvCc {

class LayerTableWidget;

/// A line edit with a flat button at its right end: a magnifier while the field is empty, a
/// clear symbol while it holds text.
class PVCUSTOMCONTROL_EXPORT SearchLayerEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SearchLayerEdit(QWidget *parent = nullptr);
    ~SearchLayerEdit() override;

signals:
    void searchTextChanged(const QString &text);

public slots:
    void slotSearchButton();
    void slotLoseFocus();
    void slotTextChanged(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *searchButton;
};

class PVCUSTOMCONTROL_EXPORT LayerManager : public QWidget
{
    Q_OBJECT

public:
    /// The pictures of the toolbar strip ":/layertoolbar.bmp", left to right.
    enum LayerIcons { NewLayerIcon, DeleteLayerIcon, CurrentLayerIcon, RefreshIcon };

    explicit LayerManager(QWidget *parent = nullptr);
    ~LayerManager() override;

    QSize sizeHint() const override;
    /// One picture of the strip, on a transparent pixmap of the given size.
    QPixmap drawIcon(LayerIcons icon, QSize size);

signals:
    void layerManagerChanged();

public slots:
    void slotLayerChanged();
    void slotNewLayer();
    void slotDeleteLayer();
    void slotCurrentLayer();
    void slotUpdateLineEdit(QString name);
    void slotUpLayerModel();

private:
    void loadPixmap();

    QPixmap toolbarPixmap;
    LayerTableWidget *layerTable = nullptr;
    QLabel *currentLayerLabel = nullptr;
};

} // namespace PvCc
