// The General page's captions as the user reads them beside their fields.

#include "PvPreferDialog.h"
#include "PvPreferencesTestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

// Builds the page under a plain parent, finds the smoothness field by its object name and checks
// the title of the group box that encloses it.
TEST(PvGeneralOptionsCaptionTest, TheSmoothnessFieldStandsUnderDisplayResolution)
{
    PvPreferencesTestScope scope;
    ASSERT_TRUE(scope.started());
    QWidget parent;
    PvGeneralOptionsPage page;
    QWidget *widget = page.createPage(&parent);
    ASSERT_NE(widget, nullptr);
    auto *field = widget->findChild<QLineEdit *>(QStringLiteral("m_ArcAndCirSmoothLineEdit"));
    ASSERT_NE(field, nullptr);
    QGroupBox *group = nullptr;
    // Climbs to the nearest enclosing group box, so a plain container widget in between does not
    // matter.
    for (QWidget *up = field->parentWidget(); up && !group; up = up->parentWidget())
        group = qobject_cast<QGroupBox *>(up);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title().toStdString(), "Display resolution");
}
