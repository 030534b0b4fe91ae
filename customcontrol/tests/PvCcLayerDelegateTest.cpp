// The layer table's delegate over the rows of a working drawing: flag clicks written to the
// layers (with the current layer's warnings), the notices and repaints they give, the name
// editor, and the cells as painted.

#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "PvCcLayerTestSupport.h"
#include "PvCustomControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Positions in a layer row, used both for the string lists of getAllLayerDate() and for the model
// filled from them, so the numbers must follow that order. The freeze and lock cells read the
// other way round from the record: true means thawed and unlocked, so freezing a layer turns its
// cell to false. In the on and plot cells true means on and plottable.
enum Column {
    kCurrent = 0,
    kName = 1,
    kOn = 2,
    kFreeze = 3,
    kLock = 4,
    kColour = 5,
    kLineType = 6,
    kLineWeight = 7,
    kPlotStyle = 8,
    kPlot = 9,
    kNewVpFreeze = 10,
    kVpFreeze = 11,
    kDescription = 12
};

// What a modal dialog showed when it was answered.
struct ModalAnswer
{
    // Stays false when no dialog came up, so a test can tell a question that was never asked from
    // one that was answered.
    bool shown = false;
    std::string message;
    std::string buttons; ///< the texts of the visible buttons in child order, joined by "|"
};

// Presses the button called buttonName of the next modal dialog once it shows, and records what
// the dialog showed. A dialog without that button is rejected so that the test goes on.
void answerNextModal(const QString &buttonName, ModalAnswer &answer, int triesLeft = 50)
{
    // A modal dialog holds up the click under test and runs its own event loop, so the answer is
    // queued before the click and carried out from that loop. The lambda refers to the caller's
    // answer, which must still exist when the timer fires.
    QTimer::singleShot(0, [buttonName, &answer, triesLeft] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog may not be up yet on this pass, so the helper queues itself again, up to
            // 50 more times by default. After that it gives up and leaves the answer as it was.
            if (triesLeft > 0)
                answerNextModal(buttonName, answer, triesLeft - 1);
            return;
        }
        answer.shown = true;
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("textLabel")))
            answer.message = label->text().toStdString();
        QStringList texts;
        // Collected before a button is pressed, because the press closes the dialog and its
        // buttons then no longer count as visible.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible())
                texts << button->text();
        answer.buttons = texts.join(QLatin1Char('|')).toStdString();
        // A button that exists but is hidden counts as missing: the warning box shows one or two
        // buttons depending on the message, and a test must press only what a user could.
        auto *button = dialog->findChild<QPushButton *>(buttonName);
        if (button && button->isVisible())
            button->click();
        else
            dialog->reject();
    });
}

// The drawing's layer rows, one item per text.
void fillModel(QStandardItemModel &model, const QList<QStringList> &rows)
{
    model.clear();
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items << new QStandardItem(text);
        // The model takes the items over and deletes them, either in clear() or when it is
        // destroyed itself.
        model.appendRow(items);
    }
}

// Case counts, and a repeated name gives its first row. Without a match the result is -1, from
// which the model makes an invalid index.
int rowOf(const QStandardItemModel &model, const QString &name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, kName).data().toString() == name)
            return row;
    return -1;
}

// The position is in the same coordinates as the option's rectangle, against which the delegate
// decides whether a click is inside the cell.
QMouseEvent mouseEvent(QEvent::Type type, QPoint position, Qt::MouseButton button = Qt::LeftButton)
{
    return QMouseEvent(type, QPointF(position), button, button, Qt::NoModifier);
}

// A new drawing with "Layer1" and "Layer2" besides the current layer "0" as the working
// database, its rows in a model, and a delegate whose notices are counted.
class PvCcLayerDelegateTest : public ::testing::Test
{
protected:
    // The layers must be in the drawing before reload() copies it into the model, and the document
    // must be active before the first click for its repaints to be counted.
    void SetUp() override
    {
        ASSERT_TRUE(sysvars.started);
        ASSERT_TRUE(pvAddLayers(drawing.database(),
                                {QStringLiteral("Layer1"), QStringLiteral("Layer2")}));
        reload();
        // Kept so that TearDown() can put the earlier document back for the tests that follow.
        savedDocument = tavoSetActiveDocument(&document);
        // click() lands at (10, 10) inside this rectangle. Events meant to miss use x = 150 or y =
        // 30, beyond its width of 144 and its height of 20.
        option.rect = QRect(0, 0, 144, 20);
        // A box that no answer was planned for is closed, and counted, instead of waiting.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++unplannedBoxes;
                dialog->reject();
            }
        });
        // Planned answers are queued with no delay, so half a second lets them act before the
        // watchdog does.
        watchdog.start(500);
    }

    void TearDown() override
    {
        watchdog.stop();
        // Fails a test in which an unexpected question came up, even if its other checks passed.
        EXPECT_EQ(unplannedBoxes, 0);
        (void)tavoSetActiveDocument(savedDocument);
    }

    // The three layers are "0", "Layer1" and "Layer2", with the current layer "0" in row 0, as the
    // tests assume. A failed assertion here leaves only this method, not its caller.
    void reload()
    {
        QList<QStringList> rows;
        ASSERT_EQ(utility.getAllLayerDate(rows), 3);
        fillModel(model, rows);
    }

    /// A left click released inside the cell; what editorEvent answered.
    bool click(int row, int column)
    {
        QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, QPoint(10, 10));
        // Called directly, without a view. The result says whether the event was swallowed and not
        // whether a flag was switched: a successful switch also gives false, so tests look at the
        // record and the cell.
        return delegate.editorEvent(&release, &model, option, model.index(row, column));
    }

    // QVariant reads the text "false" as false and "true" as true, and a real boolean as itself,
    // so it doesn't matter which of them the cell holds.
    bool cellReads(int row, int column) const { return model.index(row, column).data().toBool(); }

    /// The layer's record, opened for read and closed again by the caller's check.
    template <typename Check> void withLayer(const QString &name, Check check)
    {
        // The pointer is good only until the close below, so check must not keep it. A fatal
        // assertion inside check leaves only the lambda, and the record is still closed.
        KtDbLayerTableRecord *record = getLayerByName(name);
        ASSERT_NE(record, nullptr) << name.toStdString();
        check(record);
        (void)record->close();
    }

    // A running total over the test, like the count of notices, so the expected numbers add up
    // from click to click.
    int repaints() const { return document.counting.repaints; }

    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvCcGraphicsDocument document;
    TavoActiveDocument *savedDocument = nullptr;
    PvLayerUtility utility;
    QStandardItemModel model;
    PvCc::LayerDelegate delegate;
    // Must stay below the delegate: members are built in the order of their declaration, and the
    // spy connects to the delegate as it is made.
    QSignalSpy notices{&delegate, &PvCc::LayerDelegate::layerDataChanged};
    QStyleOptionViewItem option;
    QTimer watchdog;
    int unplannedBoxes = 0;
};

TEST_F(PvCcLayerDelegateTest, OnCellOfAnotherLayerSwitchesItAtOnce)
{
    const int row = rowOf(model, QStringLiteral("Layer1"));
    // Row 0 is the current layer, where this click would bring up a question instead of switching
    // at once.
    ASSERT_GT(row, 0);
    ASSERT_TRUE(cellReads(row, kOn));

    EXPECT_FALSE(click(row, kOn));
    withLayer(QStringLiteral("Layer1"), [](KtDbLayerTableRecord *r) { EXPECT_TRUE(r->isOff()); });
    EXPECT_FALSE(cellReads(row, kOn));
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(repaints(), 1);

    // Starts from the cell that the first click wrote, so it also shows that cell and layer stayed
    // in step.
    EXPECT_FALSE(click(row, kOn));
    withLayer(QStringLiteral("Layer1"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isOff()); });
    EXPECT_TRUE(cellReads(row, kOn));
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(repaints(), 2);
}

TEST_F(PvCcLayerDelegateTest, TurningTheCurrentLayerOffAsksFirst)
{
    ASSERT_TRUE(cellReads(0, kCurrent));

    ModalAnswer no;
    answerNextModal(QStringLiteral("noBtn"), no);
    EXPECT_FALSE(click(0, kOn));
    ASSERT_TRUE(no.shown);
    EXPECT_EQ(no.message, "The current layer is turned off.");
    EXPECT_EQ(no.buttons, "Yes|No");
    // "No" leaves the layer, the cell and both counts as they were, so the second question starts
    // from the same state.
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isOff()); });
    EXPECT_TRUE(cellReads(0, kOn));
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(repaints(), 0);

    ModalAnswer yes;
    answerNextModal(QStringLiteral("okBtn"), yes);
    EXPECT_FALSE(click(0, kOn));
    ASSERT_TRUE(yes.shown);
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_TRUE(r->isOff()); });
    EXPECT_FALSE(cellReads(0, kOn));
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(repaints(), 1);

    // Once off, the current layer turns on again without a question.
    EXPECT_FALSE(click(0, kOn));
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isOff()); });
    EXPECT_TRUE(cellReads(0, kOn));
}

TEST_F(PvCcLayerDelegateTest, YesThatWritesNothingLeavesTheCell)
{
    // The row's name no longer matches a layer: the box's "Yes" writes nothing.
    model.setData(model.index(0, kName), QStringLiteral("Renamed"));
    ModalAnswer yes;
    answerNextModal(QStringLiteral("okBtn"), yes);
    // The question comes although no layer is called "Renamed", so asking doesn't depend on
    // finding the layer; only the write does.
    EXPECT_FALSE(click(0, kOn));
    ASSERT_TRUE(yes.shown);
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isOff()); });
    EXPECT_TRUE(cellReads(0, kOn));
    // The notice follows the answer even when nothing was written, while the repaint goes with a
    // real change.
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(repaints(), 0);
}

TEST_F(PvCcLayerDelegateTest, TheCurrentLayerCannotBeFrozenOthersCan)
{
    ModalAnswer ok;
    // The box with a single button shows its "OK" on noBtn, so this is the one to press.
    answerNextModal(QStringLiteral("noBtn"), ok);
    EXPECT_FALSE(click(0, kFreeze));
    ASSERT_TRUE(ok.shown);
    EXPECT_EQ(ok.message, "The current layer can't be frozen!");
    EXPECT_EQ(ok.buttons, "OK");
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isFrozen()); });
    // True means thawed, so the cell still agrees with the record after the refused click.
    EXPECT_TRUE(cellReads(0, kFreeze));
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(repaints(), 0);

    const int row = rowOf(model, QStringLiteral("Layer2"));
    // Two clicks freeze and thaw the layer, and each gives one notice and one repaint. The refused
    // click above added none, so both totals come to 2.
    EXPECT_FALSE(click(row, kFreeze));
    withLayer(QStringLiteral("Layer2"),
              [](KtDbLayerTableRecord *r) { EXPECT_TRUE(r->isFrozen()); });
    EXPECT_FALSE(cellReads(row, kFreeze));
    EXPECT_FALSE(click(row, kFreeze));
    withLayer(QStringLiteral("Layer2"),
              [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isFrozen()); });
    EXPECT_TRUE(cellReads(row, kFreeze));
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(repaints(), 2);

    // After the single-button box the next question shows both buttons again.
    ModalAnswer no;
    answerNextModal(QStringLiteral("noBtn"), no);
    EXPECT_FALSE(click(0, kOn));
    EXPECT_EQ(no.buttons, "Yes|No");
}

TEST_F(PvCcLayerDelegateTest, LockAndPlotWriteWithoutAQuestionEvenOnTheCurrentLayer)
{
    EXPECT_FALSE(click(0, kLock));
    // Locked in the record is false in the cell, while the plot flag below reads the same way in
    // both.
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_TRUE(r->isLocked()); });
    EXPECT_FALSE(cellReads(0, kLock));
    EXPECT_FALSE(click(0, kPlot));
    withLayer(QStringLiteral("0"), [](KtDbLayerTableRecord *r) { EXPECT_FALSE(r->isPlottable()); });
    EXPECT_FALSE(cellReads(0, kPlot));
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(repaints(), 2);

    // The model's rows read as the drawing now is.
    QList<QStringList> rows;
    ASSERT_EQ(utility.getAllLayerDate(rows), 3);
    EXPECT_EQ(rows[0][kLock], QStringLiteral("false"));
    EXPECT_EQ(rows[0][kPlot], QStringLiteral("false"));
}

TEST_F(PvCcLayerDelegateTest, AClickOnANameOfNoLayerNotifiesWithoutFlipping)
{
    const int row = rowOf(model, QStringLiteral("Layer1"));
    // Only the case differs from the real name. The lookup behind a click doesn't take "layer1"
    // for "Layer1" and so finds no layer to write to.
    model.setData(model.index(row, kName), QStringLiteral("layer1"));
    for (int column : {int(kOn), int(kFreeze), int(kLock), int(kPlot)}) {
        SCOPED_TRACE(column);
        const bool before = cellReads(row, column);
        EXPECT_FALSE(click(row, column));
        EXPECT_EQ(cellReads(row, column), before);
    }
    // One notice for each of the four clicks; a repaint would mean that something had been
    // written.
    EXPECT_EQ(notices.count(), 4);
    EXPECT_EQ(repaints(), 0);
    withLayer(QStringLiteral("Layer1"), [](KtDbLayerTableRecord *r) {
        EXPECT_FALSE(r->isOff());
        EXPECT_FALSE(r->isFrozen());
        EXPECT_FALSE(r->isLocked());
        EXPECT_TRUE(r->isPlottable());
    });
}

TEST_F(PvCcLayerDelegateTest, OtherCellsAndEventsOnlyNotify)
{
    const int row = rowOf(model, QStringLiteral("Layer1"));
    QList<QStringList> before;
    ASSERT_EQ(utility.getAllLayerDate(before), 3);

    // The eight of the thirteen columns that are neither the status cell nor one of the four flags
    // a click switches. The two viewport freeze columns are here too, although they are painted as
    // pictures like the flags.
    for (int column : {int(kName), int(kColour), int(kLineType), int(kLineWeight), int(kPlotStyle),
                       int(kNewVpFreeze), int(kVpFreeze), int(kDescription)}) {
        SCOPED_TRACE(column);
        const QVariant text = model.index(row, column).data();
        EXPECT_FALSE(click(row, column));
        EXPECT_EQ(model.index(row, column).data(), text);
    }
    EXPECT_EQ(notices.count(), 8);

    // Presses, other buttons, releases outside the cell and keys change nothing either.
    const QModelIndex on = model.index(row, kOn);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, QPoint(10, 10));
    QMouseEvent right = mouseEvent(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
    QMouseEvent outside = mouseEvent(QEvent::MouseButtonRelease, QPoint(150, 10));
    QMouseEvent doubleOutside = mouseEvent(QEvent::MouseButtonDblClick, QPoint(10, 30));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // The list's type is spelled out because pointers to different event classes give the compiler
    // no common type to deduce.
    for (QEvent *event :
         std::initializer_list<QEvent *>{&press, &right, &outside, &doubleOutside, &key})
        EXPECT_FALSE(delegate.editorEvent(event, &model, option, on)) << event->type();
    EXPECT_TRUE(cellReads(row, kOn));
    // Eight clicks and five other events make 13: even events that change nothing are notified.
    EXPECT_EQ(notices.count(), 13);

    // The status cell swallows its click and a double click inside any cell is swallowed.
    EXPECT_TRUE(click(row, kCurrent));
    QMouseEvent doubleInside = mouseEvent(QEvent::MouseButtonDblClick, QPoint(10, 10));
    EXPECT_TRUE(delegate.editorEvent(&doubleInside, &model, option, on));
    // Swallowed events, those answered with true, give no notice, so the count stands still.
    EXPECT_EQ(notices.count(), 13);

    EXPECT_EQ(repaints(), 0);
    QList<QStringList> after;
    ASSERT_EQ(utility.getAllLayerDate(after), 3);
    // Comparing whole rows also catches a write to a column that no check above looked at.
    EXPECT_EQ(after, before);
}

// A double click on the name through the view neither opens the editor nor notifies.
TEST_F(PvCcLayerDelegateTest, DoubleClickInTheViewNeitherEditsNorNotifies)
{
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    // This trigger would normally open an editor. The view offers the event to the delegate first,
    // though, and goes no further when editorEvent() returns true.
    view.setEditTriggers(QAbstractItemView::DoubleClicked);
    view.resize(800, 300);
    view.show();
    const QModelIndex name = model.index(1, kName);
    // visualRect() gives viewport coordinates, and an item view takes its mouse events through the
    // viewport, so both events and position belong there.
    const QPoint centre = view.visualRect(name).center();
    // The click before the double click notifies as every click does.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event = mouseEvent(type, centre);
        QApplication::sendEvent(view.viewport(), &event);
    }
    // The press and the release give one notice each. The spy is then cleared so that the double
    // click is counted from zero.
    EXPECT_EQ(notices.count(), 2);
    notices.clear();
    QMouseEvent doubleClick = mouseEvent(QEvent::MouseButtonDblClick, centre);
    QApplication::sendEvent(view.viewport(), &doubleClick);
    EXPECT_EQ(view.viewport()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(notices.count(), 0);
    // The view doesn't own its delegate. The fixture does, so the view lets go of it before it is
    // destroyed.
    view.setItemDelegate(nullptr);
}

TEST_F(PvCcLayerDelegateTest, NameEditorOffersTheNamesBelowTheFirstRow)
{
    // A repeated name is offered once.
    QList<QStandardItem *> repeated;
    for (int column = 0; column <= kDescription; ++column)
        repeated << new QStandardItem(column == kName ? QStringLiteral("Layer1")
                                                      : QStringLiteral("false"));
    model.appendRow(repeated);

    QWidget parent;
    for (int column : {int(kName), int(kVpFreeze)}) {
        SCOPED_TRACE(column);
        // The editor has two owners here, this pointer and its parent widget. Deleting it first is
        // fine, because a destroyed child takes itself off its parent's list.
        std::unique_ptr<QWidget> editor(
                delegate.createEditor(&parent, option, model.index(0, column)));
        auto *line = qobject_cast<QLineEdit *>(editor.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parent(), &parent);
        ASSERT_NE(line->completer(), nullptr);
        EXPECT_EQ(line->completer()->parent(), line) << "the completer goes with its editor";
        auto *offered = qobject_cast<QStringListModel *>(line->completer()->model());
        ASSERT_NE(offered, nullptr);
        // The list leaves out row 0, so "0" is missing, and the appended row's "Layer1" isn't
        // repeated. In the viewport column the rows below the first hold the same text, which
        // leaves a single "false".
        const QStringList expected =
                column == kName ? QStringList{QStringLiteral("Layer1"), QStringLiteral("Layer2")}
                                : QStringList{QStringLiteral("false")};
        EXPECT_EQ(offered->stringList(), expected);
    }
    // Other columns get the standard editor, which completes nothing.
    std::unique_ptr<QWidget> other(delegate.createEditor(&parent, option, model.index(0, kColour)));
    auto *plain = qobject_cast<QLineEdit *>(other.get());
    // The standard editor need not be a line edit; if it isn't, plain is null and there is no
    // completer to look for.
    EXPECT_TRUE(!plain || !plain->completer());
}

// The editor shows the cell's text, and finishing it writes the text back and closes it.
TEST_F(PvCcLayerDelegateTest, NameEditorCommitsItsTextAndCloses)
{
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.show();
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
    const QModelIndex name = model.index(2, kName);
    // Opens the editor from code, because a double click in the view is swallowed by the delegate.
    view.edit(name);
    auto *line = view.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Layer2"));
    line->setText(QStringLiteral("Walls"));
    // Emitted by hand in place of the Enter key or a loss of focus. The delegate answers with
    // commitData and closeEditor, and on the first of these the view has the text written to the
    // model.
    emit line->editingFinished();
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(model.index(2, kName).data().toString(), QStringLiteral("Walls"));
    view.setItemDelegate(nullptr);
}

// The three dialogs are windows of their own while the delegate lives, and go with it.
TEST(PvCcLayerDelegate, OwnsItsThreeDialogs)
{
    // topLevelWidgets() also lists windows that aren't shown, so the dialogs are counted although
    // none has been opened.
    const auto dialogs = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<PvCc::LayerLineTypeDialog *>(widget)
                                     || qobject_cast<PvCc::LayerLineWeightDialog *>(widget)
                                     || qobject_cast<PvCc::LayerWarningDialog *>(widget)
                             ? 1
                             : 0;
        return count;
    };
    // Compared as a difference, since other delegates alive at this moment would have dialogs of
    // their own.
    const int before = dialogs();
    auto delegate = std::make_unique<PvCc::LayerDelegate>();
    EXPECT_EQ(dialogs(), before + 3);
    delegate.reset();
    EXPECT_EQ(dialogs(), before);
}

TEST(PvCcLayerDelegate, LineWeightIndexMapGivesThePenWidthOfEachText)
{
    // The texts must match exactly. A trailing space or an empty text is unknown and gives 25, as
    // "Layer" does. The widths don't grow in proportion: 0.35 and 0.50 both give 2, while 1.00
    // gives 8.
    const struct
    {
        const char *text;
        int width;
    } cases[] = {{"Default", 1}, {"0.25 mm", 1},   {"0.30 mm", 1}, {"0.35 mm", 2},
                 {"0.50 mm", 2}, {"0.53 mm", 3},   {"1.00 mm", 8}, {"2.11 mm", 14},
                 {"Layer", 25},  {"0.25 mm ", 25}, {"", 25}};

    PvCc::LayerDelegate delegate;
    for (const auto &c : cases)
        EXPECT_EQ(delegate.lineWeightIndexMap(QString::fromUtf8(c.text)), c.width) << c.text;
}

// Paints one cell holding text (a boolean when flag) into a white image of the cell's size.
QImage paintCell(PvCc::LayerDelegate &delegate, int column, const QVariant &value,
                 QStyle::State state = QStyle::State_Enabled, QSize size = QSize(144, 20))
{
    // One row with all thirteen columns, so that the index is valid for whichever column is
    // painted.
    QStandardItemModel model(1, kDescription + 1);
    model.setData(model.index(0, column), value);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    // There is no view to prepare the option, so the state, palette and font that the delegate
    // draws with are set here.
    option.state = state;
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    QImage image(size, QImage::Format_ARGB32);
    // On a white ground, a pixel of another colour must come from the delegate.
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, column));
    painter.end();
    return image;
}

// Counts pixels darker than mid grey from fromY to toY, both included; a negative toY stands for
// the last row. Where a horizontal line crosses the column, the count is its thickness.
int darkPixelsInColumn(const QImage &image, int x, int fromY = 0, int toY = -1)
{
    if (toY < 0)
        toY = image.height() - 1;
    int dark = 0;
    for (int y = fromY; y <= toY; ++y)
        dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

int darkPixelsRightOf(const QImage &image, int left)
{
    int dark = 0;
    for (int x = left; x < image.width(); ++x)
        dark += darkPixelsInColumn(image, x);
    return dark;
}

TEST(PvCcLayerDelegate, LineWeightCellsDrawTheirPenWidthAndText)
{
    // The thickness as drawn. For the four weights it equals what lineWeightIndexMap() gives, but
    // "Layer", which maps to 25, is drawn one pixel thick.
    const struct
    {
        const char *text;
        int rows;
    } cases[] = {{"0.25 mm", 1}, {"0.50 mm", 2}, {"1.00 mm", 8}, {"2.11 mm", 14}, {"Layer", 1}};

    PvCc::LayerDelegate delegate;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A 144-pixel cell gives the 48-pixel sample a third of it, unscaled, from x = 2, and
        // the text starts at x = 54.
        const QImage image = paintCell(delegate, kLineWeight, QString::fromUtf8(c.text));
        // The sample runs from x = 2 to x = 49, so x = 22 is well inside it and the dark pixels
        // there are the line's own.
        EXPECT_EQ(darkPixelsInColumn(image, 2 + 20), c.rows);
        EXPECT_GT(darkPixelsRightOf(image, 54), 0);
    }
}

TEST(PvCcLayerDelegate, ColourCellsDrawTheSwatchOfTheirComponentsAndTheName)
{
    // The name follows the star, and red, green and blue follow the semicolon. "ll*odd;0,255" has
    // no third number, which counts as 0 and gives (0, 255, 0). Without a semicolon the swatch is
    // black; without a star it is black too and no name is drawn.
    const struct
    {
        const char *name;
        const char *text;
        QColor swatch;
        bool named;
    } cases[] = {{"red", "ll*red;255,0,0", Qt::red, true},
                 {"true colour", "ll*10,20,30;10,20,30", QColor(10, 20, 30), true},
                 {"missing field", "ll*odd;0,255", QColor(0, 255, 0), true},
                 {"no semicolon", "ll*plain", Qt::black, true},
                 {"no star", "red;255,0,0", Qt::black, false}};

    PvCc::LayerDelegate delegate;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 14-pixel swatch stands at x = 2, centred: y = 3; its fill covers 5..11 of it.
        const QImage image = paintCell(delegate, kColour, QString::fromUtf8(c.text));
        EXPECT_EQ(image.pixelColor(2 + 6, 3 + 6), c.swatch);
        EXPECT_EQ(image.pixelColor(2 + 2, 3 + 2), QColor(Qt::black)); // the outline
        EXPECT_EQ(image.pixelColor(1, 3 + 6), QColor(Qt::white));
        // The swatch ends before x = 20, so dark pixels from there on belong to the name.
        EXPECT_EQ(darkPixelsRightOf(image, 14 + 6) > 0, c.named);
    }
}

TEST(PvCcLayerDelegate, TextCellsAreBlackExceptThePlotStyle)
{
    PvCc::LayerDelegate delegate;
    for (int column : {int(kLineType), int(kDescription), int(kPlotStyle)}) {
        SCOPED_TRACE(column);
        const QImage image = paintCell(delegate, column, QStringLiteral("Continuous"));
        int black = 0, grey = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                black += qGray(pixel) < 60 ? 1 : 0;
                grey += qGray(pixel) >= 140 && qGray(pixel) <= 175 ? 1 : 0;
            }
        }
        // The smoothed edges of black text can fall into the grey band as well, so grey is checked
        // only for the plot style, where no black may appear at all.
        if (column == kPlotStyle) {
            EXPECT_EQ(black, 0);
            EXPECT_GT(grey, 0);
        } else {
            EXPECT_GT(black, 0);
        }
        // The text keeps 3 pixels from every edge.
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(image.pixelColor(x, 1), QColor(Qt::white)) << x;
        EXPECT_EQ(darkPixelsInColumn(image, 1), 0);
    }
}

TEST(PvCcLayerDelegate, SelectedCellsAreFilledAndTheFocusedOneFramed)
{
    PvCc::LayerDelegate delegate;
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const QStyle::State selected = QStyle::State_Enabled | QStyle::State_Selected;
    const QStyle::State focused = selected | QStyle::State_HasFocus;

    // An empty text leaves only the background and the frame in the cell, so no letter can cover a
    // pixel that is read.
    const QImage plain = paintCell(delegate, kLineType, QString(), selected);
    // The frame would cover this pixel; without the focus it keeps the fill.
    EXPECT_EQ(plain.pixelColor(1, 1), highlight);
    EXPECT_EQ(plain.pixelColor(0, 0), highlight);

    // The colour expected where the frame would run. For the plot style and status cells it is the
    // fill itself, which means that they show no frame even with the focus.
    const struct
    {
        int column;
        QColor frame;
    } cases[] = {{kLineType, Qt::white}, {kPlotStyle, highlight}, {kCurrent, highlight}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        // The frame's rectangle is the cell's less one pixel at the left, top and right and two
        // at the bottom; its outline covers (1, 1) to (143, 18) of a 144 × 20 cell.
        const QImage image = paintCell(delegate, c.column, QString(), focused);
        EXPECT_EQ(image.pixelColor(1, 1), c.frame);
        EXPECT_EQ(image.pixelColor(143, 10), c.frame);
        EXPECT_EQ(image.pixelColor(70, 18), c.frame);
        // (0, 0) and (70, 19) lie outside the frame and (2, 2) just inside it, so together they
        // show that the frame is one pixel thick.
        EXPECT_EQ(image.pixelColor(0, 0), highlight);
        EXPECT_EQ(image.pixelColor(2, 2), highlight);
        EXPECT_EQ(image.pixelColor(70, 19), highlight);
    }
}

// Counts exact matches only; a pixel merely tinted with the colour is left out.
int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Whether image shows the bundle's picture at path somewhere, its magenta showing the white
// below it.
bool showsPicture(const QImage &image, const char *path)
{
    // In this format a pixel reads as fully opaque, so it can be compared directly with qRgb()
    // values and with the pixels of the painted cell.
    const QImage picture = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
    // Without this a missing picture would be found at once: with no pixels to compare, same would
    // stay true at the first position.
    if (picture.isNull())
        return false;
    // Tries each position at which the picture fits whole, which also keeps the reads inside the
    // image. A 16 by 16 picture in a 40 by 20 cell has 5 times 25, or 125, positions.
    for (int top = 0; top + picture.height() <= image.height(); ++top) {
        for (int left = 0; left + picture.width() <= image.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y) {
                for (int x = 0; same && x < picture.width(); ++x) {
                    QRgb expected = picture.pixel(x, y);
                    if (expected == qRgb(255, 0, 255))
                        expected = qRgb(255, 255, 255);
                    same = image.pixel(left + x, top + y) == expected;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

TEST(PvCcLayerDelegate, FlagCellsShowTheirStatePictureWithoutMagenta)
{
    // The pairs don't follow one pattern: a true freeze cell shows the ccthw picture, while a true
    // cell in either viewport column shows ccvfrz. Those two columns share their pictures.
    const struct
    {
        int column;
        const char *onTrue;
        const char *onFalse; ///< null: no picture
    } cases[] = {{kCurrent, ":/IDB_LSTATE_CURRENT.png", nullptr},
                 {kOn, ":/core_ccvon.bmp", ":/core_ccvoff.bmp"},
                 {kFreeze, ":/core_ccthw.bmp", ":/core_ccfrz.bmp"},
                 {kLock, ":/core_cculk.bmp", ":/core_cclk.bmp"},
                 {kPlot, ":/core_ccpldi.bmp", ":/core_ccnpl.bmp"},
                 {kNewVpFreeze, ":/core_ccvfrz.bmp", ":/core_ccvthw.bmp"},
                 {kVpFreeze, ":/core_ccvfrz.bmp", ":/core_ccvthw.bmp"}};

    PvCc::LayerDelegate delegate;
    const QSize cell(40, 20);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QImage on = paintCell(delegate, c.column, true, QStyle::State_Enabled, cell);
        const QImage off = paintCell(delegate, c.column, false, QStyle::State_Enabled, cell);
        EXPECT_TRUE(showsPicture(on, c.onTrue));
        if (c.onFalse) {
            EXPECT_TRUE(showsPicture(off, c.onFalse));
            EXPECT_FALSE(showsPicture(off, c.onTrue));
        } else {
            // A flat button without a picture leaves the cell as it was.
            EXPECT_EQ(countColour(off, Qt::white), cell.width() * cell.height());
        }
        EXPECT_EQ(countColour(on, QColor(255, 0, 255)), 0);
        EXPECT_EQ(countColour(off, QColor(255, 0, 255)), 0);
        // A text reads as the flag it names.
        EXPECT_EQ(
                paintCell(delegate, c.column, QStringLiteral("true"), QStyle::State_Enabled, cell),
                on);
        // Upper case reads the same as lower case. Whole images are compared, so a text must paint
        // exactly like the boolean it names.
        EXPECT_EQ(
                paintCell(delegate, c.column, QStringLiteral("FALSE"), QStyle::State_Enabled, cell),
                off);
    }
}

} // namespace

namespace {

// The corpus drawing, read from its file, as the working database.
TEST(PvCcLayerDelegateCorpusTest, ThawingLayer3ByAClickSurvivesSavingAndReading)
{
    PvCcCorpusLayerDrawing drawing;
    if (!drawing.present)
        GTEST_SKIP() << "no corpus";
    // A drawing that is there but can't be loaded fails the test, while an absent one only skips
    // it.
    ASSERT_TRUE(drawing.loaded);
    KtDbDatabase &db = *drawing.db;

    PvLayerUtility utility;
    QList<QStringList> rows;
    ASSERT_EQ(utility.getAllLayerDate(rows), 5);
    QStandardItemModel model;
    fillModel(model, rows);
    const int row = rowOf(model, QStringLiteral("Layer3"));
    ASSERT_GE(row, 0);
    // False means frozen, so the click below is a thaw and must turn the cell to true.
    ASSERT_FALSE(model.index(row, kFreeze).data().toBool()) << "Layer3 reads frozen";

    PvCc::LayerDelegate delegate;
    QSignalSpy notices(&delegate, &PvCc::LayerDelegate::layerDataChanged);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 20);
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_FALSE(delegate.editorEvent(&release, &model, option, model.index(row, kFreeze)));
    EXPECT_TRUE(model.index(row, kFreeze).data().toBool());
    EXPECT_EQ(notices.count(), 1);
    KtDbLayerTableRecord *record = getLayerByName(QStringLiteral("Layer3"));
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isFrozen());
    (void)record->close();

    PvTempDir folder("pvcclayerdelegate");
    ASSERT_TRUE(folder.isValid());
    const std::wstring saved = folder.wpath("thawed.dxf");
    // Written out and read into a second database, so that the checks below see what the file
    // holds and not what is still in memory.
    ASSERT_EQ(db.dxfOut(saved.c_str()), Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(saved.c_str()), Tavo::eOk);
    // getAllLayerDate() takes no database and reads the working one, so the new database has to be
    // put in that place first.
    drawing.drawing.host().setWorkingDatabase(&reread);
    rows.clear();
    ASSERT_EQ(utility.getAllLayerDate(rows), 5);
    for (const QStringList &layer : rows) {
        SCOPED_TRACE(layer[kName].toStdString());
        // Only Layer3 was frozen in the file; now no layer is.
        EXPECT_EQ(layer[kFreeze], QStringLiteral("true"));
    }
    // reread is destroyed before drawing, so the host must let go of it here or it would keep a
    // pointer to a database that no longer exists.
    drawing.drawing.host().setWorkingDatabase(nullptr);
}

} // namespace
