/*
 * Builds the layer controls and the panel of colour, lineweight and linetype boxes that goes with
 * them. LayerControl emits folded when its fold button is clicked and geometryChanged when it
 * moves or changes size; a StackWidget made for it answers the first by switching pages and the
 * second by moving along. CustomControl is a separate frameless window around a layer box, which
 * owns a companion widget and reports the mouse entering and leaving.
 */
#include "PvCcLayerControl.h"

#include "PvCcColorComboBox.h"
#include "PvCcLayerComboBox.h"
#include "PvCcLineComboBoxes.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "WdRsResource.h"

namespace {

// A picture of the shared resource bundle at 16 x 16.
QPixmap stripIcon(const char *path)
{
    (void)WdRs::initSharedBundle();
    // The aspect ratio is ignored so that the picture fills the 16 by 16 button or label exactly.
    return QPixmap(QString::fromLatin1(path))
            .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QPushButton *flatIconButton(const char *iconPath, const char *name)
{
    // Made without a parent; the layout it is added to gives it one.
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(stripIcon(iconPath)));
    button->setFixedSize(16, 16);
    button->setFlat(true);
    return button;
}

QLabel *iconLabel(const char *iconPath)
{
    auto *label = new QLabel;
    label->setPixmap(stripIcon(iconPath));
    return label;
}

} // namespace

namespace PvCc {

LayerControl::LayerControl(QWidget *parent)
    : QWidget(parent),
      layersButton(flatIconButton(":/PVRC_LAYERS.png", "layersButton")),
      layerCombo(new LayerComboBox),
      foldButton(flatIconButton(":/ribbonMaximize.png", "foldButton"))
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(1, 2, 1, 2);
    layout->addWidget(layersButton);
    layout->addWidget(layerCombo);
    layout->addWidget(foldButton);
    connect(foldButton, &QPushButton::clicked, this, &LayerControl::folderClicked);
}

LayerControl::~LayerControl()
{
    // Deleting a child takes it out of its parent, so QWidget does not delete these again.
    delete layersButton;
    delete layerCombo;
    delete foldButton;
}

QSize LayerControl::sizeHint() const
{
    return QSize(190, 24);
}

void LayerControl::folderClicked()
{
    // The state flips before the signal, so listeners and the icon below both see the new value.
    isFolded = !isFolded;
    emit folded(isFolded);
    foldButton->setIcon(
            QIcon(stripIcon(isFolded ? ":/ribbonMaximize.png" : ":/ribbonMinimize.png")));
}

bool LayerControl::event(QEvent *event)
{
    // The base class handles the event first, so whoever hears geometryChanged finds it already
    // processed.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        emit geometryChanged();
    return handled;
}

PropertyManager::PropertyManager(QWidget *parent)
    : QWidget(parent),
      colorIconLabel(iconLabel(":/PVRC_COLOR.png")),
      lineWeightIconLabel(iconLabel(":/PVRC_LINEWEIGHT.png")),
      lineTypeIconLabel(iconLabel(":/PVRC_LINETYPE.png")),
      colorCombo(new QPvColorComboBox),
      lineWeightCombo(new LineWidthComboBox),
      lineTypeCombo(new LineTypeComboBox)
{
    // One property to a row, with its icon in column 0 and its box in column 1.
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(1, 0, 26, 2);
    grid->addWidget(colorIconLabel, 0, 0);
    grid->addWidget(colorCombo, 0, 1);
    grid->addWidget(lineWeightIconLabel, 1, 0);
    grid->addWidget(lineWeightCombo, 1, 1);
    grid->addWidget(lineTypeIconLabel, 2, 0);
    grid->addWidget(lineTypeCombo, 2, 1);
}

PropertyManager::~PropertyManager()
{
    delete colorIconLabel;
    delete lineWeightIconLabel;
    delete lineTypeIconLabel;
    delete colorCombo;
    delete lineWeightCombo;
    delete lineTypeCombo;
}

StackWidget::StackWidget(LayerControl *control, QWidget *parent)
    : QStackedWidget(parent), layerControl(control)
{
    // A tool window without a frame that does not take the keyboard focus from the window it
    // belongs to.
    const Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    // With these flags the stack stays a window of its own although the control becomes its
    // parent, so it is destroyed with the control. The control replaces the parent passed in.
    if (control)
        setParent(control, flags);
    else
        setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    // hide(bool) relies on this order: page 0 holds the properties and page 1 is empty.
    insertWidget(0, new PropertyManager(this));
    insertWidget(1, new QWidget(this));
    if (control) {
        // The name hide also belongs to QWidget's slot without an argument, so the overload is
        // picked by its parameter type.
        connect(control, &LayerControl::folded, this, qOverload<bool>(&StackWidget::hide));
        connect(control, &LayerControl::geometryChanged, this, &StackWidget::adjustGeometry);
    }
}

StackWidget::~StackWidget() = default;

void StackWidget::hide(bool bHide)
{
    // Folding does not hide the window: it turns to the empty page, which shows nothing on the
    // translucent background, and the window is shown if it was not visible.
    setCurrentIndex(bHide ? 1 : 0);
    if (!isVisible())
        show();
}

void StackWidget::adjustGeometry()
{
    if (!layerControl || !qobject_cast<PropertyManager *>(widget(0)))
        return;
    // A window is placed in screen coordinates, hence the mapping. For a corner at 100, 200 and a
    // stack 70 high, the window moves to 100, 262.
    const QPoint corner = layerControl->mapToGlobal(QPoint(0, 0));
    move(corner.x(), corner.y() + height() - 8);
}

CustomControl::CustomControl(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      layerCombo(new LayerComboBox)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("customControl"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(layerCombo);
}

CustomControl::~CustomControl()
{
    delete layerCombo;
    // The companion belongs to this control. Its pointer reads null if the widget was destroyed
    // elsewhere, so it is not deleted twice.
    delete companion.data();
}

QSize CustomControl::sizeHint() const
{
    return QSize(210, 20);
}

void CustomControl::setCompanion(QWidget *widget)
{
    // Without this check, setting the same widget again would delete the one about to be kept.
    // Passing null removes the companion.
    if (companion == widget)
        return;
    delete companion.data();
    companion = widget;
}

void CustomControl::adjustGeometry()
{
    // A companion 190 wide gives 165 + 190 = 355. setCompanion does not call this, so the width
    // follows only when the caller asks for it.
    if (companion)
        setFixedWidth(165 + companion->width());
}

void CustomControl::enterEvent(QEvent *event)
{
    emit enter(true);
    QWidget::enterEvent(event);
}

void CustomControl::leaveEvent(QEvent *event)
{
    emit enter(false);
    QWidget::leaveEvent(event);
}

} // namespace PvCc
