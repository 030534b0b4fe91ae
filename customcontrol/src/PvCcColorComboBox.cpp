/*
 * Offers colours in two combo boxes, each keeping a name list and a colour list in step with its
 * entries, so that one index serves all three. ColorComboBox ends in a picker entry: choosing it
 * opens the dialog and puts the picked colour in front, while a plain choice is announced through
 * currentColorChanged. QPvColorComboBox has no such entry; openDialog appends the picked colour at
 * the end and selects it. Both get the colour from one dialog helper, whose result must be checked
 * for validity before it is stored.
 */
#include "PvCcColorComboBox.h"

#include "PvCcSamplePix.h"

#include <QColorDialog>

namespace PvCc {

namespace {

// The colour dialog both boxes open; an invalid colour when the user cancels.
QColor pickColor(QWidget *parent)
{
    return QColorDialog::getColor(Qt::white, parent, QStringLiteral("Select Color"));
}

// A picked colour is named, and captioned, by its components.
QString colorName(const QColor &color)
{
    return QString::asprintf("%d,%d,%d", color.red(), color.green(), color.blue());
}

} // namespace

ColorComboBox::ColorComboBox(QWidget *parent)
    : QComboBox(parent),
      colorNames({QStringLiteral("Red"), QStringLiteral("Yellow"), QStringLiteral("Green"),
                  QStringLiteral("Cyan"), QStringLiteral("Blue"), QStringLiteral("Magenta"),
                  QStringLiteral("White"), QStringLiteral("Select Color...")}),
      colors({QColor(Qt::red), QColor(Qt::yellow), QColor(Qt::green), QColor(Qt::cyan),
              QColor(Qt::blue), QColor(Qt::magenta), QColor(Qt::white), QColor(Qt::lightGray)})
{
    addItems(colorNames);
    setFixedHeight(22);
    for (int i = 0; i < colors.size(); ++i)
        setItemIcon(i, creatColorPix(colors.at(i)));
    // Connected only after the filling: the first item added becomes current by itself, which
    // would otherwise run the slot inside the constructor.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColorComboBox::slotCurrentChanged);
}

ColorComboBox::~ColorComboBox() = default;

void ColorComboBox::slotCurrentChanged(int index)
{
    if (rebuilding || index < 0 || index >= colors.size())
        return;
    // The picker is the last entry however many colours were added: index 7 of the first 8, index
    // 8 after one pick.
    const int pickerIndex = colors.size() - 1;
    if (index != pickerIndex) {
        lastIndex = index;
        emit currentColorChanged(colors.at(index));
        return;
    }

    const QColor picked = pickColor(this);
    if (!picked.isValid()) {
        // Going back to the earlier entry enters this slot again, so currentColorChanged is
        // emitted once more for the old colour.
        setCurrentIndex(lastIndex);
        return;
    }
    const QString name = colorName(picked);
    colorNames.prepend(name);
    colors.prepend(picked);
    {
        // Removing the current picker entry and inserting above the current one move Qt's
        // current index; a moved index may even land on the last entry before the picker is
        // back, and must not open the dialog again.
        rebuilding = true;
        // With 8 entries, row 7 goes, the new colour becomes row 0 and the picker returns as row
        // 8, which is the order the two prepended lists already have.
        removeItem(pickerIndex);
        insertItem(0, creatColorPix(picked), name);
        addItem(creatColorPix(colors.last()), colorNames.last());
        rebuilding = false;
    }
    // Qt emits nothing when index 0 is set while already current, so the slot is then called
    // directly. On both ways lastIndex becomes 0 and the new colour is announced.
    if (currentIndex() == 0)
        slotCurrentChanged(0);
    else
        setCurrentIndex(0);
}

QPvColorComboBox::QPvColorComboBox(QWidget *parent)
    : BaseComboBox(parent),
      colorNames({QStringLiteral("By Layer"), QStringLiteral("By Block"), QStringLiteral("Red"),
                  QStringLiteral("Yellow"), QStringLiteral("Green"), QStringLiteral("Cyan"),
                  QStringLiteral("Blue"), QStringLiteral("Magenta"), QStringLiteral("White")}),
      colors({QColor(Qt::white), QColor(Qt::white), QColor(Qt::red), QColor(Qt::yellow),
              QColor(Qt::green), QColor(Qt::cyan), QColor(Qt::blue), QColor(Qt::magenta),
              QColor(Qt::white)})
{
    setButtonText(QStringLiteral("select a color..."));
    setFixedWidth(150);
    setItemIconSize(QSize(14, 14));
    for (int i = 0; i < colors.size(); ++i)
        addItem(creatColorPix(colors.at(i)), colorNames.at(i));
    setListWidgetHeight(popupHeight());
    setCurrentIndex(0);
}

QPvColorComboBox::~QPvColorComboBox() = default;

void QPvColorComboBox::openDialog()
{
    const QColor picked = pickColor(this);
    if (!picked.isValid())
        return;
    const QString name = colorName(picked);
    // Only picks are named by components, so this finds an earlier pick of the same colour, not a
    // preset such as "Red". A repeated pick leaves the list and the selection as they were.
    if (colorNames.contains(name))
        return;
    colorNames.append(name);
    colors.append(picked);
    addItem(creatColorPix(picked), name);
    setCurrentIndex(colors.size() - 1);
    setListWidgetHeight(popupHeight());
}

int QPvColorComboBox::popupHeight() const
{
    const int count = colors.size();
    // Nine entries give 9 * 20 + 30 = 210. Ten would give 230, and the height stays there for
    // longer lists.
    return count > 9 ? 230 : count * 20 + 30;
}

} // namespace PvCc
