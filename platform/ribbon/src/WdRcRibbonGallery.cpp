#include "WdRcRibbonGallery.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QToolButton>
#include <QWheelEvent>

#include "WdRcOfficePopupMenu.h"
#include "WdRcRibbonGalleryGroup.h"
#include "WdRcRibbonGalleryItem.h"

namespace WdRc {

namespace {

// The width of the strip of scroll and drop-down buttons at the gallery's right.
const int kButtonStripWidth = 14;

// The drop-down button's picture: a bar over a small downward triangle.
QIcon dropDownIcon(const QColor &colour)
{
    QPixmap pixmap(9, 7);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 9, 1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({QPoint(0, 3), QPoint(9, 3), QPoint(4, 7)}));
    return QIcon(pixmap);
}

QToolButton *stripButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(9, 7));
    button->hide();
    return button;
}

} // namespace

RibbonGallery::RibbonGallery(QWidget *parent)
    : QWidget(parent),
      m_upButton(stripButton(this, "scrollUpButton")),
      m_downButton(stripButton(this, "scrollDownButton")),
      m_popupButton(stripButton(this, "popupButton"))
{
    // Queued connections find the item type under both spellings of the signal's argument.
    qRegisterMetaType<WdRc::RibbonGalleryItem *>();
    qRegisterMetaType<WdRc::RibbonGalleryItem *>("RibbonGalleryItem*");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_upButton->setArrowType(Qt::UpArrow);
    m_downButton->setArrowType(Qt::DownArrow);
    m_popupButton->setIcon(dropDownIcon(palette().color(QPalette::ButtonText)));
    m_upButton->setAutoRepeat(true);
    m_downButton->setAutoRepeat(true);
    connect(m_upButton, &QToolButton::clicked, this, &RibbonGallery::scrollUp);
    connect(m_downButton, &QToolButton::clicked, this, &RibbonGallery::scrollDown);
    connect(m_popupButton, &QToolButton::clicked, this, &RibbonGallery::showPopup);
}

RibbonGallery::~RibbonGallery() = default;

void RibbonGallery::setGalleryGroup(RibbonGalleryGroup *group)
{
    if (m_group == group)
        return;
    if (m_group)
        disconnect(m_group, nullptr, this, nullptr);
    m_group = group;
    m_checked = -1;
    m_hovered = -1;
    m_topRow = 0;
    if (group) {
        connect(group, &RibbonGalleryGroup::changed, this, &RibbonGallery::groupChanged);
        connect(group, &QObject::destroyed, this, &RibbonGallery::groupChanged);
    }
    groupChanged();
}

RibbonGalleryGroup *RibbonGallery::getGalleryGroup() const
{
    return m_group;
}

void RibbonGallery::setLabelsVisible(bool visible)
{
    m_labels = visible;
    update();
}

bool RibbonGallery::isLabelsVisible() const
{
    return m_labels;
}

void RibbonGallery::setBorderVisible(bool visible)
{
    m_border = visible;
    update();
}

bool RibbonGallery::isBorderVisible() const
{
    return m_border;
}

void RibbonGallery::setCheckedIndex(int index)
{
    const int count = m_group ? m_group->getItemCount() : 0;
    m_checked = index >= 0 && index < count ? index : -1;
    if (m_checked >= 0) {
        const Grid g = grid();
        const int row = m_checked / g.columns;
        if (row < m_topRow)
            scrollTo(row);
        else if (row >= m_topRow + g.visibleRows)
            scrollTo(row - g.visibleRows + 1);
    }
    update();
}

int RibbonGallery::checkedIndex() const
{
    const int count = m_group ? m_group->getItemCount() : 0;
    return m_checked < count ? m_checked : -1;
}

void RibbonGallery::setCheckedItem(const RibbonGalleryItem *item)
{
    setCheckedIndex(m_group && item ? m_group->indexOf(item) : -1);
}

RibbonGalleryItem *RibbonGallery::checkedItem() const
{
    return m_group ? m_group->item(checkedIndex()) : nullptr;
}

void RibbonGallery::setPopupMenu(OfficePopupMenu *menu)
{
    if (m_popupMenu == menu)
        return;
    if (m_popupMenu && m_popupMenu->parent() == this)
        delete m_popupMenu.data();
    m_popupMenu = menu;
    // Kept as a child, the menu goes with the gallery; it stays a popup window of its own.
    if (menu)
        menu->setParent(this, menu->windowFlags());
    layoutButtons();
}

OfficePopupMenu *RibbonGallery::popupMenu() const
{
    return m_popupMenu;
}

void RibbonGallery::setScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_scrollBarPolicy = policy;
    layoutButtons();
}

Qt::ScrollBarPolicy RibbonGallery::scrollBarPolicy() const
{
    return m_scrollBarPolicy;
}

RibbonGallery::Grid RibbonGallery::grid() const
{
    Grid g;
    g.area = contentsRect();
    g.cell = m_group ? m_group->getSize() : QSize();
    if (g.cell.width() <= 0 || g.cell.height() <= 0)
        g.cell = QSize(1, 1);
    const int count = m_group ? m_group->getItemCount() : 0;
    // The strip of buttons narrows the cells' area only when it is there; it shows when the
    // rows of the whole area would not fit.
    auto fit = [&] {
        g.columns = qMax(1, g.area.width() / g.cell.width());
        g.rows = (count + g.columns - 1) / g.columns;
        g.visibleRows = qMax(1, g.area.height() / g.cell.height());
    };
    fit();
    if (scrollButtonsShown(g) || m_popupMenu) {
        g.area.setRight(g.area.right() - kButtonStripWidth);
        fit();
    }
    return g;
}

bool RibbonGallery::scrollButtonsShown(const Grid &g) const
{
    switch (m_scrollBarPolicy) {
    case Qt::ScrollBarAlwaysOff:
        return false;
    case Qt::ScrollBarAlwaysOn:
        return true;
    case Qt::ScrollBarAsNeeded:
        break;
    }
    return g.rows > g.visibleRows;
}

QRect RibbonGallery::itemRect(int index) const
{
    if (!m_group || index < 0 || index >= m_group->getItemCount())
        return QRect();
    const Grid g = grid();
    const int row = index / g.columns;
    if (row < m_topRow || row >= m_topRow + g.visibleRows)
        return QRect();
    return QRect(g.area.left() + index % g.columns * g.cell.width(),
                 g.area.top() + (row - m_topRow) * g.cell.height(), g.cell.width(),
                 g.cell.height());
}

RibbonGalleryItem *RibbonGallery::itemAt(const QPoint &pos) const
{
    if (!m_group || !grid().area.contains(pos))
        return nullptr;
    for (int i = 0; i < m_group->getItemCount(); ++i)
        if (itemRect(i).contains(pos))
            return m_group->item(i);
    return nullptr;
}

int RibbonGallery::firstVisibleRow() const
{
    return m_topRow;
}

QSize RibbonGallery::sizeHint() const
{
    const QSize cell = m_group ? m_group->getSize() : QSize(48, 48);
    const QMargins m = contentsMargins();
    return QSize(cell.width() + kButtonStripWidth + m.left() + m.right(),
                 3 * cell.height() + m.top() + m.bottom());
}

void RibbonGallery::showPopup()
{
    if (!m_popupMenu)
        return;
    m_popupMenu->popup(mapToGlobal(QPoint(0, 0)));
}

void RibbonGallery::scrollUp()
{
    scrollTo(m_topRow - 1);
}

void RibbonGallery::scrollDown()
{
    scrollTo(m_topRow + 1);
}

void RibbonGallery::scrollTo(int row)
{
    const Grid g = grid();
    const int top = qBound(0, row, qMax(0, g.rows - g.visibleRows));
    if (top == m_topRow)
        return;
    m_topRow = top;
    m_hovered = -1;
    layoutButtons();
    update();
}

void RibbonGallery::groupChanged()
{
    const Grid g = grid();
    m_topRow = qBound(0, m_topRow, qMax(0, g.rows - g.visibleRows));
    m_hovered = -1;
    layoutButtons();
    update();
}

void RibbonGallery::layoutButtons()
{
    const Grid g = grid();
    const bool scroll = scrollButtonsShown(g);
    const bool drop = !m_popupMenu.isNull();
    const int pieces = (scroll ? 2 : 0) + (drop ? 1 : 0);
    m_upButton->setVisible(scroll);
    m_downButton->setVisible(scroll);
    m_popupButton->setVisible(drop);
    if (pieces == 0)
        return;
    const QRect strip(g.area.right() + 1, contentsRect().top(), kButtonStripWidth,
                      contentsRect().height());
    const int height = strip.height() / pieces;
    int top = strip.top();
    for (QToolButton *button : {m_upButton, m_downButton, m_popupButton}) {
        if (!button->isVisibleTo(this))
            continue;
        // The last piece takes what the division left over.
        const int h = button == m_popupButton || (!drop && button == m_downButton)
                              ? strip.bottom() + 1 - top
                              : height;
        button->setGeometry(strip.left(), top, strip.width(), h);
        top += h;
    }
    m_upButton->setEnabled(m_topRow > 0);
    m_downButton->setEnabled(m_topRow < g.rows - g.visibleRows);
}

void RibbonGallery::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_border) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!m_group)
        return;
    const Grid g = grid();
    painter.setClipRect(g.area);
    const QColor highlight = palette().color(QPalette::Highlight);
    const int checked = checkedIndex();
    for (int i = 0; i < m_group->getItemCount(); ++i) {
        const QRect cell = itemRect(i);
        if (cell.isEmpty())
            continue;
        if (i == checked || i == m_hovered) {
            QColor fill = highlight;
            fill.setAlpha(i == checked ? 90 : 40);
            painter.fillRect(cell, fill);
            if (i == checked) {
                painter.setPen(highlight);
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
        painter.setPen(palette().color(QPalette::Text));
        m_group->item(i)->draw(&painter, cell, m_labels);
    }
}

void RibbonGallery::resizeEvent(QResizeEvent *)
{
    groupChanged();
}

void RibbonGallery::mousePressEvent(QMouseEvent *event)
{
    RibbonGalleryItem *item = event->button() == Qt::LeftButton ? itemAt(event->pos()) : nullptr;
    if (!item) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A receiver may delete the gallery or its menu.
    QPointer<QMenu> menu = qobject_cast<QMenu *>(window());
    QPointer<RibbonGallery> self(this);
    emit itemPressed(item);
    if (self && menu)
        menu->close();
}

void RibbonGallery::mouseMoveEvent(QMouseEvent *event)
{
    RibbonGalleryItem *item = itemAt(event->pos());
    const int hovered = item ? m_group->indexOf(item) : -1;
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void RibbonGallery::leaveEvent(QEvent *event)
{
    if (m_hovered != -1) {
        m_hovered = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void RibbonGallery::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    scrollTo(m_topRow - steps);
    event->accept();
}

} // namespace WdRc
