// The common page build: one widget per createPage, owned by its parent and watched.

#include "PvPreferDialog.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(PvOptionsPageTest, ThePageWatchesAWidgetItsParentOwns)
{
    auto parent = std::make_unique<QWidget>();
    auto page = std::make_unique<PvFilesOptionsPage>();
    EXPECT_EQ(page->widget(), nullptr);

    QWidget *widget = page->createPage(parent.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parent(), parent.get());
    EXPECT_EQ(page->widget(), widget);

    // The page goes first: its widget stays with the parent.
    page.reset();
    EXPECT_EQ(parent->findChildren<PvFilesOptionsWidget *>().size(), 1);

    // The parent goes first: the guarded pointer turns null.
    auto second = std::make_unique<PvFilesOptionsPage>();
    second->createPage(parent.get());
    parent.reset();
    EXPECT_EQ(second->widget(), nullptr);
}
