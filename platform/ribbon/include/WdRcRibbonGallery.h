// A ribbon gallery: the items of a gallery group in a grid of cells, with a checked item.
#pragma once

#include <QPointer>
#include <QWidget>

#include "RibbonControlsExport.h"

class QToolButton;

namespace WdRc {

class OfficePopupMenu;
class RibbonGalleryGroup;
class RibbonGalleryItem;

/// Shows the items of a group row by row in cells of the group's size, marks one of them as
/// checked and reports presses. When the rows do not fit, buttons at the right scroll by a row;
/// a drop-down button under them opens the gallery's popup menu, when it has one. A press on an
/// item emits itemPressed and moves nothing: the receiver decides what becomes checked. A
/// gallery inside a popup menu closes that menu after a press.
class RIBBONCONTROLS_EXPORT RibbonGallery : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonGallery(QWidget *parent = nullptr);
    ~RibbonGallery() override;

    /// The group whose items the gallery shows; the gallery does not own it, and a group that
    /// is deleted leaves the gallery empty. Setting another group clears the check mark.
    void setGalleryGroup(RibbonGalleryGroup *group);
    /// The group shown, or null (named apart from the groups that derived galleries keep).
    RibbonGalleryGroup *getGalleryGroup() const;

    /// Whether items draw their captions; true until set.
    void setLabelsVisible(bool visible);
    bool isLabelsVisible() const;
    /// Whether a frame is drawn along the gallery's edge; false until set.
    void setBorderVisible(bool visible);
    bool isBorderVisible() const;

    /// Checks the item at index and scrolls it into view; an index out of range clears the mark.
    void setCheckedIndex(int index);
    /// The checked item's index, or -1.
    int checkedIndex() const;
    /// Checks item; an item that the shown group does not hold clears the mark.
    void setCheckedItem(const RibbonGalleryItem *item);
    /// The checked item, or null.
    RibbonGalleryItem *checkedItem() const;

    /// The menu that the drop-down button opens. The gallery keeps the menu as its child and
    /// releases it with itself; a menu set before is released now. Null removes the button.
    void setPopupMenu(OfficePopupMenu *menu);
    OfficePopupMenu *popupMenu() const;

    /// Qt::ScrollBarAlwaysOff shows no scroll buttons, Qt::ScrollBarAlwaysOn always shows them,
    /// Qt::ScrollBarAsNeeded (the start) shows them when the rows do not fit.
    void setScrollBarPolicy(Qt::ScrollBarPolicy policy);
    Qt::ScrollBarPolicy scrollBarPolicy() const;

    /// The cell of the item at index in the gallery's coordinates; empty when the item is
    /// scrolled out of view or does not exist.
    QRect itemRect(int index) const;
    /// The item whose cell holds pos, or null.
    RibbonGalleryItem *itemAt(const QPoint &pos) const;
    /// The first row in view, counted from 0.
    int firstVisibleRow() const;

    QSize sizeHint() const override;

public slots:
    /// Opens the popup menu over the gallery, when there is one.
    void showPopup();
    void scrollUp();
    void scrollDown();

signals:
    void itemPressed(RibbonGalleryItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Grid
    {
        QRect area; // where the cells lie
        QSize cell;
        int columns = 1;
        int rows = 0;
        int visibleRows = 1;
    };

    Grid grid() const;
    bool scrollButtonsShown(const Grid &grid) const;
    void scrollTo(int row);
    void groupChanged();
    void layoutButtons();

    QPointer<RibbonGalleryGroup> m_group;
    QPointer<OfficePopupMenu> m_popupMenu;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    QToolButton *m_popupButton;
    Qt::ScrollBarPolicy m_scrollBarPolicy = Qt::ScrollBarAsNeeded;
    int m_checked = -1;
    int m_hovered = -1;
    int m_topRow = 0;
    bool m_labels = true;
    bool m_border = false;
};

} // namespace WdRc
