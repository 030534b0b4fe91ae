// The layer table's cells: flag pictures, colour swatches and lineweight samples painted by hand,
// the name editor with its completer, and flag clicks written to the current drawing.

#include "PvCcLayerDelegate.h"

#include "PvCcLayerLineTypeDialog.h"
#include "PvCcLayerWarningDialog.h"
#include "PvCcLineWeightDialog.h"
#include "PvCcPictures.h"
#include "PvCcSamplePix.h"
#include "PvLayerUtility.h"
#include "TavoDisplayState.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCompleter>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextOption>

namespace {

// The values are the model's column numbers and also the positions in trueImages and falseImages,
// so a column inserted here shifts both. kColumnCount has to stay one past the last.
enum Column {
    kCurrentColumn = 0,
    kNameColumn = 1,
    kOnColumn = 2,
    kFreezeColumn = 3,
    kLockColumn = 4,
    kColorColumn = 5,
    kLineTypeColumn = 6,
    kLineWeightColumn = 7,
    kPlotStyleColumn = 8,
    kPlotColumn = 9,
    kNewVpFreezeColumn = 10,
    kVpFreezeColumn = 11,
    kDescriptionColumn = 12,
    kColumnCount = 13
};

// Tells which columns are painted as a picture chosen by a true or false value. The paths for such
// a column are set in the LayerDelegate constructor.
bool isFlagColumn(int column)
{
    switch (column) {
    case kCurrentColumn:
    case kOnColumn:
    case kFreezeColumn:
    case kLockColumn:
    case kPlotColumn:
    case kNewVpFreezeColumn:
    case kVpFreezeColumn:
        return true;
    default:
        return false;
    }
}

// A flag cell holds "true"/"false" as loaded, and a boolean once a click has flipped it.
bool readsTrue(const QModelIndex &index)
{
    // QVariant reads the texts "false" and "0" and an empty text as false, and other texts as
    // true, so both kinds of cell content work here.
    return index.data(Qt::DisplayRole).toBool();
}

QPen solidPen(const QColor &colour)
{
    return QPen(QBrush(colour, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The top at which a picture of the given height stands centred in rect.
int centredTop(const QRect &rect, int height)
{
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the height. For a
    // top of 10, a bottom of 34 and a picture 15 high, this is 10 + (25 - 15) / 2 = 15.
    return rect.top() + (rect.bottom() + 1 - rect.top() - height) / 2;
}

// The colour cell's text "ll*<name>;r,g,b": the name and the opaque colour. A text without "*"
// or ";" gives black, and a missing or unreadable component reads 0.
void splitColourText(const QString &text, QString &name, QColor &colour)
{
    // For "ll*Red;255,0,0" the star is at 2, the rest is "Red;255,0,0" and the semicolon is at 3
    // within it, which gives the name "Red" and three fields.
    const int star = text.indexOf(QLatin1Char('*'));
    const QString rest = star < 0 ? QString() : text.mid(star + 1);
    const int semicolon = rest.indexOf(QLatin1Char(';'));
    name = semicolon < 0 ? rest : rest.left(semicolon);
    const QStringList fields =
            semicolon < 0 ? QStringList() : rest.mid(semicolon + 1).split(QLatin1Char(','));
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < fields.size(); ++i) {
        bool ok = false;
        const int value = fields.at(i).trimmed().toInt(&ok);
        // Clamping keeps the colour valid: 300 becomes 255 and -5 becomes 0.
        rgb[i] = ok ? qBound(0, value, 255) : 0;
    }
    colour = QColor(rgb[0], rgb[1], rgb[2]);
}

// The text is shortened to width but drawn into target, so a caller has to keep the two in
// agreement. The default text option starts at the top left, so the vertical place comes from
// target alone.
void drawElidedText(QPainter *painter, const QStyleOptionViewItem &option, const QString &text,
                    int width, const QRect &target, const QColor &colour)
{
    painter->setFont(option.font);
    painter->setPen(solidPen(colour));
    const QString shown =
            option.fontMetrics.elidedText(text, Qt::ElideRight, width, Qt::TextShowMnemonic);
    painter->drawText(QRectF(target), shown, QTextOption());
}

} // namespace

namespace PvCc {

// The dialogs are created without a parent, so the destructor has to delete them.
LayerDelegate::LayerDelegate(QObject *parent)
    : QStyledItemDelegate(parent),
      lineTypeDialog(new LayerLineTypeDialog),
      lineWeightDialog(new LayerLineWeightDialog),
      warningDialog(new LayerWarningDialog)
{
    // Both lists get an entry for each column first, because assigning by index does not make a
    // QStringList grow.
    for (int column = 0; column < kColumnCount; ++column) {
        trueImages << QString();
        falseImages << QString();
    }
    // The current column has no false picture, so the cell of a layer that is not current draws no
    // icon.
    trueImages[kCurrentColumn] = QStringLiteral(":/IDB_LSTATE_CURRENT.png");
    trueImages[kOnColumn] = QStringLiteral(":/core_ccvon.bmp");
    falseImages[kOnColumn] = QStringLiteral(":/core_ccvoff.bmp");
    // In the freeze and lock columns true stands for thawed and unlocked. editorEvent depends on
    // this when it works out what to write.
    trueImages[kFreezeColumn] = QStringLiteral(":/core_ccthw.bmp");
    falseImages[kFreezeColumn] = QStringLiteral(":/core_ccfrz.bmp");
    trueImages[kLockColumn] = QStringLiteral(":/core_cculk.bmp");
    falseImages[kLockColumn] = QStringLiteral(":/core_cclk.bmp");
    trueImages[kPlotColumn] = QStringLiteral(":/core_ccpldi.bmp");
    falseImages[kPlotColumn] = QStringLiteral(":/core_ccnpl.bmp");
    for (int column : {int(kNewVpFreezeColumn), int(kVpFreezeColumn)}) {
        trueImages[column] = QStringLiteral(":/core_ccvfrz.bmp");
        falseImages[column] = QStringLiteral(":/core_ccvthw.bmp");
    }

    // The order matters, since penWidth works from the position: 0 is "Default", 9 is "0.30 mm",
    // 12 is "0.50 mm" and 24 is "2.11 mm". A text inserted in between shifts the widths of those
    // after it.
    lineWeightTexts << QStringLiteral("Default") << QStringLiteral("0.00 mm")
                    << QStringLiteral("0.05 mm") << QStringLiteral("0.09 mm")
                    << QStringLiteral("0.13 mm") << QStringLiteral("0.15 mm")
                    << QStringLiteral("0.18 mm") << QStringLiteral("0.20 mm")
                    << QStringLiteral("0.25 mm") << QStringLiteral("0.30 mm")
                    << QStringLiteral("0.35 mm") << QStringLiteral("0.40 mm")
                    << QStringLiteral("0.50 mm") << QStringLiteral("0.53 mm")
                    << QStringLiteral("0.60 mm") << QStringLiteral("0.70 mm")
                    << QStringLiteral("0.80 mm") << QStringLiteral("0.90 mm")
                    << QStringLiteral("1.00 mm") << QStringLiteral("1.06 mm")
                    << QStringLiteral("1.20 mm") << QStringLiteral("1.40 mm")
                    << QStringLiteral("1.58 mm") << QStringLiteral("2.00 mm")
                    << QStringLiteral("2.11 mm");

    connect(lineWeightDialog, &LayerLineWeightDialog::layerLineWeightChanged, this,
            &LayerDelegate::slotLWeightChanged);
}

LayerDelegate::~LayerDelegate()
{
    delete lineTypeDialog;
    delete lineWeightDialog;
    delete warningDialog;
}

int LayerDelegate::penWidth(const QString &text, int unknown) const
{
    // "Default" to "0.30 mm" draw 1 pixel wide, "0.35 mm" to "0.50 mm" 2, and from "0.53 mm"
    // on one pixel more per text, up to 14 for "2.11 mm".
    const int i = lineWeightTexts.indexOf(text);
    // The text has to match an entry exactly; the caller chooses what a text outside the list
    // gives.
    if (i < 0)
        return unknown;
    if (i <= 9)
        return 1;
    if (i <= 12)
        return 2;
    // "0.53 mm" at position 13 gives 3, and "1.00 mm" at position 18 gives 8.
    return i - 10;
}

int LayerDelegate::lineWeightIndexMap(const QString &text) const
{
    // An unknown text gives the list size, 25, which lies above the widest pen of 14 and so cannot
    // be taken for a real width.
    return penWidth(text, lineWeightTexts.size());
}

// The name and viewport freeze columns get a line edit that completes from the texts already in
// the same column; other columns get the base class's editor. The edit ends through
// commitAndCloseEditor.
QWidget *LayerDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (index.column() != kNameColumn && index.column() != kVpFreezeColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);

    auto *editor = new QLineEdit(parent);
    QStringList offered;
    if (const QAbstractItemModel *model = index.model()) {
        const int rows = model->rowCount(QModelIndex());
        // Starts at row 1, so the text of row 0 is offered only if another row has it too.
        for (int row = 1; row < rows; ++row) {
            const QString text = model->index(row, index.column()).data(Qt::DisplayRole).toString();
            // Each text is offered once, and texts that differ only in case count as different.
            if (!offered.contains(text, Qt::CaseSensitive))
                offered << text;
        }
    }
    // The editor owns its completer, which goes with it when the edit ends.
    editor->setCompleter(new QCompleter(offered, editor));
    connect(editor, &QLineEdit::editingFinished, this, &LayerDelegate::commitAndCloseEditor);
    return editor;
}

void LayerDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // An editor of another kind is left as it was created.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void LayerDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    // Written under the display role because painting, completion and flag clicks all read that
    // role.
    if (line && model)
        (void)model->setData(index, line->text(), Qt::DisplayRole);
}

void LayerDelegate::commitAndCloseEditor()
{
    // The editor is the object whose signal is being handled. A direct call has no sender and does
    // nothing.
    auto *editor = qobject_cast<QLineEdit *>(sender());
    if (!editor)
        return;
    // The commit has to come first, since closing gives up the editor and the text in it.
    emit commitData(editor);
    emit closeEditor(editor);
}

void LayerDelegate::slotLWeightChanged(int row)
{
    lineWeightIndex = row;
}

// Paints in two steps: first the selection background and focus frame, then the content by column.
// The name column and columns out of range go to the base class; the others are drawn here and
// never reach it.
void LayerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const int column = index.column();
    const QRect rect = option.rect;

    // Saved and restored around the selection so that its pen and brush do not carry over into the
    // content.
    painter->save();
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.brush(QPalette::Highlight));
        if (option.state & QStyle::State_HasFocus) {
            // In these two columns the frame has the highlight colour and so blends into the
            // background; elsewhere it is white.
            const bool highlightFrame = column == kCurrentColumn || column == kPlotStyleColumn;
            painter->setPen(solidPen(highlightFrame ? option.palette.color(QPalette::Highlight)
                                                    : QColor(Qt::white)));
            painter->setBrush(Qt::transparent);
            painter->drawRect(rect.adjusted(1, 1, -1, -2));
        }
    }
    painter->restore();

    if (column == kNameColumn || column < 0 || column >= kColumnCount) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    if (isFlagColumn(column)) {
        const QString path =
                readsTrue(index) ? trueImages.value(column) : falseImages.value(column);
        const QPixmap picture = PvCc::maskedPixmap(path);
        QStyleOptionButton button;
        button.rect = rect;
        button.features = QStyleOptionButton::Flat;
        button.state = QStyle::State_Enabled;
        // Without a picture the flat button is still drawn, just with no icon. With one, the icon
        // size is the picture's own, so it is not scaled.
        if (!picture.isNull()) {
            button.icon = QIcon(picture);
            button.iconSize = picture.size();
        }
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    } else if (column == kColorColumn) {
        QString name;
        QColor colour;
        splitColourText(index.data(Qt::DisplayRole).toString(), name, colour);
        const QPixmap swatch = creatColorPix(colour);
        const int w = swatch.width();
        const int h = swatch.height();
        const int y = centredTop(rect, h);
        painter->drawPixmap(rect.left() + 2, y, w, h, swatch);
        // The text begins 6 pixels after the swatch. In a cell from 0 to 99 with a swatch 16 wide,
        // it starts at 22 and is 99 - 4 - 17 = 78 wide, the same as the eliding width 99 - 16 - 5
        // passed below.
        const QRect target(rect.left() + w + 6, y - 2, rect.right() - 4 - (rect.left() + w + 1),
                           rect.bottom() + 3 - y);
        drawElidedText(painter, option, name, rect.right() - rect.left() - w - 5, target,
                       Qt::black);
    } else if (column == kLineWeightColumn) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // A text outside the list ("Layer", "Block", an inch text) draws a hairline.
        const QPixmap sample = drawLineWeight(penWidth(text, 0));
        // The sample is stretched over a third of the cell. For a cell from 0 to 99 that is 33
        // pixels, so the text starts at 39 and has 61, both as target width and as eliding width.
        const int t = (rect.right() + 1 - rect.left()) / 3;
        const int h = sample.height();
        const int y = centredTop(rect, h);
        painter->drawPixmap(QRect(rect.left() + 2, y, t, h), sample);
        const QRect target(rect.left() + t + 6, y, rect.right() - 4 - (rect.left() + t + 1),
                           rect.bottom() + 1 - y);
        drawElidedText(painter, option, text, rect.right() + 1 - (rect.left() + t + 6), target,
                       Qt::black);
    } else {
        // Linetype, plot style and description.
        drawElidedText(painter, option, index.data(Qt::DisplayRole).toString(), rect.width() - 6,
                       rect.adjusted(3, 3, -3, -3),
                       column == kPlotStyleColumn ? QColor(Qt::gray) : QColor(Qt::black));
    }
    painter->restore();
}

// Turns a left click on a flag cell into a write to the drawing and flips the cell only if the
// write succeeded. The layer is found by the name in the same row, not by its row number.
bool LayerDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event)
        return false;
    // The cast is valid only for mouse events, so every other type leaves the pointer null and
    // counts as outside.
    const auto *mouse = (event->type() == QEvent::MouseButtonRelease
                         || event->type() == QEvent::MouseButtonDblClick)
                                ? static_cast<const QMouseEvent *>(event)
                                : nullptr;
    const bool inside = mouse && option.rect.contains(mouse->localPos().toPoint());

    // Reporting the double-click as handled keeps the view from opening an editor for it.
    if (inside && event->type() == QEvent::MouseButtonDblClick)
        return true;

    if (inside && mouse->button() == Qt::LeftButton && model && index.isValid()) {
        const int column = index.column();
        // Handled without a change: a click here does not make the layer current.
        if (column == kCurrentColumn)
            return true;

        const QModelIndex current = model->index(index.row(), kCurrentColumn, index.parent());
        const QString name = model->index(index.row(), kNameColumn, index.parent())
                                     .data(Qt::DisplayRole)
                                     .toString();
        // The state before the click, so the cell gets its opposite after a successful write.
        const bool value = readsTrue(index);
        PvLayerUtility utility;
        bool written = false;
        switch (column) {
        case kOnColumn:
            // Turning off the current layer asks first. The box receives the old state and the
            // name, does the writing itself and reports the result through layerWritten(), so the
            // setter is not called here. Cancelling leaves the method at once, without
            // layerDataChanged.
            if (readsTrue(current) && value) {
                warningDialog->setButtonStatus(true);
                warningDialog->layerOn = value;
                warningDialog->layerName = name;
                warningDialog->setTipsText(QStringLiteral("The current layer is turned off."));
                if (warningDialog->exec() != QDialog::Accepted)
                    return false;
                written = warningDialog->layerWritten();
            } else {
                // The setter takes the wanted on state, so a layer that is on passes false.
                written = utility.setLayerOff(name, !value);
            }
            break;
        case kFreezeColumn:
            if (readsTrue(current) && value) {
                // The box's only button rejects: the current layer stays thawed.
                warningDialog->setButtonStatus(false);
                warningDialog->setTipsText(QStringLiteral("The current layer can't be frozen!"));
                (void)warningDialog->exec();
                return false;
            }
            // True means thawed here, so passing the old value asks for the opposite: a thawed
            // layer passes true and is frozen. The lock column works the same way with unlocked.
            written = utility.setLayerFrozen(name, value);
            break;
        case kLockColumn:
            written = utility.setLayerLock(name, value);
            break;
        case kPlotColumn:
            // True means plotted, so the new state is the negated one.
            written = utility.setLayerPlot(name, !value);
            break;
        // Clicks in the remaining columns, both viewport freeze columns among them, write nothing,
        // so their cells stay as they are.
        default:
            break;
        }
        // The cell follows the drawing: a layer that was not written (its name no longer
        // matches, or the record refused) keeps its picture, and the drawing needs no repaint.
        if (written) {
            (void)model->setData(index, !value, Qt::DisplayRole);
            // Called after the cell has its new value, so the table already agrees with the
            // drawing at this point.
            pvSetLayerTableChanges();
        }
    }

    // Reached by events that did not return earlier, clicks or not, so the signal alone does not
    // mean that a cell changed. Returning false leaves the event to the view's own handling.
    emit layerDataChanged();
    return false;
}

} // namespace PvCc
