// The Display page and the six template pages: their forms, the Display page's live controls,
// the tab titles and that no page writes a setting.
#include "PvPreferDialog.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "TavoMemory.h"
#include "TavoRtCodes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the option pages through one table of cases, each with a factory and the form's expected
// title, object name, height and marker label. A test makes the page from its case, has it create
// its widget under a local parent and then examines the form by object names. The other tests swap
// in a translator to see which context a text is asked in, compare a snapshot of settings before
// and after apply() and finish(), and work the Display page's linked controls and buttons. Modal
// dialogs are handled by timers queued before the click that opens them.
struct PageCase
{
    const char *className;
    // Hands over a new page that the caller owns; the tests put it in a unique_ptr.
    std::function<PvOptionsPageInterface *()> make;
    const char *title;
    const char *formName;
    int height;
    const char *marker; ///< the label at the top left of a template page; null for Display
};

// The table is built at the first call and shared after that. It is returned as const, so a test
// that needs further cases takes a copy.
const std::vector<PageCase> &pageCases()
{
    static const std::vector<PageCase> cases = {
            {"PvDisplayOptionsPage", [] { return new PvDisplayOptionsPage; }, "Display",
             "DisplayOptionsPage", 385, nullptr},
            {"PvDraftingOptionsPage", [] { return new PvDraftingOptionsPage; }, "Drafting",
             "DraftingOptionsPage", 385, "DRAFTing"},
            {"PvOnlineOptionsPage", [] { return new PvOnlineOptionsPage; }, "Online",
             "OnlineOptionsPage", 385, "OnlineOptions"},
            {"PvPlotOptionsPage", [] { return new PvPlotOptionsPage; }, "Plot", "PlotOptionsPage",
             398, "PLOT"},
            {"PvProfilesOptionsPage", [] { return new PvProfilesOptionsPage; }, "Profiles",
             "ProfilesOptionsPage", 385, "Profiles"},
            {"PvSelectionOptionsPage", [] { return new PvSelectionOptionsPage; }, "Selection",
             "SelectionOptionsPage", 385, "Selection"},
            {"PvUserPreferOptionsPage", [] { return new PvUserPreferOptionsPage; },
             "User Preferences", "UserPreferOptionsPage", 385, "UserPrefer"},
    };
    return cases;
}

// Answers every text with its context in front, so that a test sees which context was asked.
class ContextTranslator : public QTranslator
{
public:
    // An unloaded QTranslator counts as empty, and installTranslator() returns false for an empty
    // one, so this has to say otherwise.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // For the Display page's name this gives "PvDisplayOptionsPage|Display", and for its
        // form's title "DisplayOptionsPage|Display".
        return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
    }
};

// Searches all levels below the page; null if no child has both the name and the class.
template <class Child> Child *child(QWidget *page, const char *name)
{
    return page->findChild<Child *>(QString::fromLatin1(name));
}

// Every registry-backed text and number the pages might touch, read at once.
std::vector<std::wstring> someSettings()
{
    std::vector<std::wstring> values;
    for (const wchar_t *name :
         {L"MORVASEARCHPATH", L"FONTALT", L"FONTMAP", L"MRUFILECNT", L"CURSORSIZE", L"OPTCURSEL"}) {
        resbuf value = {};
        if (!tavoGetRegVarValue(name, &value)) {
            // A placeholder keeps the positions fixed, so two snapshots compare entry by entry and
            // a variable that appears later counts as a change.
            values.push_back(L"<none>");
            continue;
        }
        if (value.restype == RTSTR) {
            // The text is copied, with null taken as empty, before the buffer it came in is
            // released below.
            values.push_back(value.resval.rstring ? value.resval.rstring : L"");
            void *buffer = value.resval.rstring;
            ktutDelBuffer(buffer);
        } else {
            // Numbers are turned into text so that one vector can hold both kinds.
            values.push_back(std::to_wstring(value.resval.rlong));
        }
    }
    return values;
}

} // namespace

TEST(PvOptionPagesTest, FormsHaveTheirNamesSizesAndTitles)
{
    for (const PageCase &c : pageCases()) {
        SCOPED_TRACE(c.className);
        QWidget parent;
        // Declared after the parent and so destroyed before it; the widget stays with the parent,
        // which deletes it.
        std::unique_ptr<PvOptionsPageInterface> page(c.make());
        QWidget *widget = page->createPage(&parent);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parent(), &parent);
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(c.formName));
        EXPECT_EQ(widget->size(), QSize(707, c.height));
        EXPECT_EQ(widget->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->name(), QString::fromUtf8(c.title));
        auto *top = child<QWidget>(widget, "m_topgroupBox");
        ASSERT_NE(top, nullptr);
        // The Display form has no marker label, and the checks below hold for the template forms
        // alone.
        if (!c.marker)
            continue;
        auto *marker = child<QLabel>(widget, "label");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->text(), QString::fromLatin1(c.marker));
        // The template forms' fixed texts and their empty combo box.
        EXPECT_EQ(child<QLineEdit>(widget, "lineEdit_4")->text(), QStringLiteral("pv$"));
        EXPECT_EQ(child<QLineEdit>(widget, "lineEdit_2")->text(), QStringLiteral("9"));
        EXPECT_EQ(child<QLineEdit>(widget, "lineEdit_3")->text(), QString());
        EXPECT_EQ(child<QComboBox>(widget, "comboBox_2")->count(), 0);
        EXPECT_EQ(child<QCheckBox>(widget, "checkBox_3")->text(),
                  QStringLiteral("Allow other users to Refedit current\n drawing"));
        for (QCheckBox *box : widget->findChildren<QCheckBox *>())
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();

        // The order the controls are made in is the keyboard focus order.
        QStringList order;
        // children() lists objects in the order they were added. Layouts and other objects that
        // are not widgets are left out, as they take no focus.
        for (QObject *made : top->children())
            if (made->isWidgetType())
                order << made->objectName();
        // The Drafting form makes its group boxes in another order than the other five, so it has
        // its own list.
        const QStringList expected =
                QLatin1String(c.className) == QLatin1String("PvDraftingOptionsPage")
                        ? QStringList(
                                {"groupBox_4", "groupBox_2", "checkBox_5", "groupBox_3", "label"})
                        : QStringList(
                                {"checkBox_5", "groupBox_3", "groupBox_2", "groupBox_4", "label"});
        EXPECT_EQ(order, expected);
        QStringList xrefs;
        for (QObject *made : child<QWidget>(widget, "groupBox_2")->children())
            if (made->isWidgetType())
                xrefs << made->objectName();
        EXPECT_EQ(xrefs, QStringList({"checkBox_3", "checkBox_2", "label_3", "comboBox_2"}));
    }
}

TEST(PvOptionPagesTest, TitlesAreTranslatedInThePageClassContext)
{
    ContextTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // A copy, because the Files page joins for this test alone and must not enter the shared
    // table.
    std::vector<PageCase> cases = pageCases();
    cases.push_back({"PvFilesOptionsPage", [] { return new PvFilesOptionsPage; }, "Files",
                     "FilesOptionsPage", 460, nullptr});
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.className);
        // The page is made after the translator is installed, so texts fetched at construction and
        // texts fetched later both pass through it.
        std::unique_ptr<PvOptionsPageInterface> page(c.make());
        EXPECT_EQ(page->name(),
                  QString::fromLatin1(c.className) + QLatin1Char('|') + QString::fromUtf8(c.title));
        // The form's texts are translated in the form's own context.
        QWidget parent;
        QWidget *widget = page->createPage(&parent);
        EXPECT_EQ(widget->windowTitle(),
                  QString::fromLatin1(c.formName) + QLatin1Char('|') + QString::fromUtf8(c.title));
    }
    // Later tests in the same process expect the plain titles, so the translator must not stay
    // installed.
    QCoreApplication::removeTranslator(&translator);
}

// Changes the check boxes, line edits and spin boxes first, so that a page which did store its
// controls would have new values to write.
TEST(PvOptionPagesTest, ApplyAndFinishWriteNoSetting)
{
    PvSysvarMapsScope maps;
    ASSERT_TRUE(maps.started);
    // Read once the scope has started, so that the snapshot and the later readings come from the
    // same settings.
    const std::vector<std::wstring> before = someSettings();
    for (const PageCase &c : pageCases()) {
        SCOPED_TRACE(c.className);
        QWidget parent;
        std::unique_ptr<PvOptionsPageInterface> page(c.make());
        QWidget *widget = page->createPage(&parent);
        for (QCheckBox *box : widget->findChildren<QCheckBox *>())
            box->setChecked(true);
        for (QLineEdit *edit : widget->findChildren<QLineEdit *>())
            edit->setText(QStringLiteral("3"));
        // Comes after the line edits because a spin box holds a line edit of its own, which the
        // loop above also finds and sets to 3. 50 lies within both spin box ranges, so it is not
        // cut.
        for (QSpinBox *spin : widget->findChildren<QSpinBox *>())
            spin->setValue(50);
        page->apply();
        page->finish();
        // Compared after each page, so the trace names the page that wrote something.
        EXPECT_EQ(someSettings(), before);
    }
}

// Each pair must follow in both directions. 57 and 3 lie within both ranges and differ from the
// value before them, so a link that is not connected shows up at once.
TEST(PvOptionPagesTest, DisplaySpinBoxesAndSlidersFollowEachOther)
{
    QWidget parent;
    PvDisplayOptionsPage page;
    QWidget *widget = page.createPage(&parent);

    const struct
    {
        const char *spin;
        const char *slider;
        int low;
        int high;
    } pairs[] = {{"spinBox", "horizontalSlider", 1, 100},
                 {"spinBox_2", "horizontalSlider_2", 0, 90}};

    for (const auto &p : pairs) {
        SCOPED_TRACE(p.spin);
        auto *spin = child<QSpinBox>(widget, p.spin);
        auto *slider = child<QSlider>(widget, p.slider);
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(spin->value(), p.low);
        EXPECT_EQ(slider->value(), p.low);
        EXPECT_EQ(slider->orientation(), Qt::Horizontal);

        spin->setValue(57);
        EXPECT_EQ(slider->value(), 57);
        slider->setValue(3);
        EXPECT_EQ(spin->value(), 3);
        // Out of range: both stop at the bound.
        spin->setValue(p.high + 1);
        EXPECT_EQ(spin->value(), p.high);
        EXPECT_EQ(slider->value(), p.high);
        // The slider stands at its top here, so falling to the low bound is a real change that the
        // spin box has to receive.
        slider->setValue(p.low - 1);
        EXPECT_EQ(spin->value(), p.low);
    }
}

TEST(PvOptionPagesTest, DisplayFontButtonOpensTimes12AndChangesNothing)
{
    QWidget parent;
    PvDisplayOptionsPage page;
    QWidget *widget = page.createPage(&parent);
    auto *fontButton = child<QPushButton>(widget, "m_fontButton");
    auto *colorButton = child<QPushButton>(widget, "m_ColorButton");
    ASSERT_NE(fontButton, nullptr);
    ASSERT_NE(colorButton, nullptr);
    EXPECT_EQ(fontButton->text(), QStringLiteral("Font..."));
    // The dialog shows the family it has for "Times" on this machine.
    QFontDialog reference;
    // Font matching may replace "Times" with another family, so the expected name is taken from a
    // dialog given the same font instead of being written out.
    reference.setCurrentFont(QFont(QStringLiteral("Times"), 12));
    const QString timesShown = reference.currentFont().family();
    const QFont pageFont = widget->font();
    const QFont appFont = QApplication::font();

    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        QFont shown;
        QWidget *dialogParent = nullptr;
        // Queued before the click, which does not return until the dialog closes. The lambda runs
        // inside the dialog's event loop, so the locals it captures by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialogParent = dialog->parentWidget();
            shown = dialog->currentFont();
            // Something else is picked: the page must not take it.
            dialog->setCurrentFont(QFont(QStringLiteral("Courier"), 30));
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        fontButton->click();
        EXPECT_EQ(dialogParent, widget);
        EXPECT_EQ(shown.pointSize(), 12);
        EXPECT_EQ(shown.family(), timesShown);
        // Neither the page nor the application may take the Courier 30 picked above, even when the
        // dialog was accepted.
        EXPECT_EQ(widget->font(), pageFont);
        EXPECT_EQ(QApplication::font(), appFont);
    }

    // "Color..." opens nothing.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            // Closes a dialog that did open, so that the click below would return and the test
            // fail instead of hanging.
            modal->close();
        }
    });
    colorButton->click();
    // With no dialog there was no event loop to fire the timer, so it is run here while the flag
    // it refers to still exists.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}
