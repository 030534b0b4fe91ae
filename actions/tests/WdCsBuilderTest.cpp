/*
 * Checks how widgets and mappers are built by name through the registered factories, and how an
 * action of type "widget" uses them when it is cloned. A fake factory answers to one widget name
 * and one mapper name and tags its products, so a test can tell which factory made them. Factories
 * are registered in the global WdCs::_factories, which the fixture empties after each test.
 * Cloning asks for a widget and a mapper, passes the widget to the mapper and wraps it in the
 * returned action.
 */
#include "WdCsBuilder.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

#include "WdCsAction.h"
#include "WdCsFactory.h"
#include "WdCsWidgetMapper.h"

namespace {

// Knows one widget name and one mapper name; tags what it makes with its own tag.
class FakeFactory : public WdCs::Factory
{
public:
    FakeFactory(QString widgetName, QString mapperName, QString tag)
        : m_widgetName(std::move(widgetName)),
          m_mapperName(std::move(mapperName)),
          m_tag(std::move(tag))
    {}

    // Null means that the name is unknown here and lets the search go on to the next factory.
    QWidget *createWidget(const QString &name, QWidget *parent) override
    {
        if (name != m_widgetName)
            return nullptr;
        auto *widget = new QLabel(m_tag, parent);
        widget->setObjectName(m_tag);
        return widget;
    }

    QObject *createMapper(const QString &name, QObject *parent) override
    {
        if (name != m_mapperName)
            return nullptr;
        // The plain QObject stands for a mapper of the wrong class.
        QObject *mapper = m_plainMapper ? new QObject(parent) : new CountingMapper(parent);
        mapper->setObjectName(m_tag);
        return mapper;
    }

    // A mapper that counts its map() calls.
    class CountingMapper : public WdCs::WidgetMapper
    {
    public:
        using WdCs::WidgetMapper::WidgetMapper;

        void map(QWidget *widget) override
        {
            ++mapped;
            // The hook runs before the widget is listed.
            listedBefore = widgets().contains(widget);
        }

        // Grows by one for each clone that hands its widget to this mapper.
        int mapped = 0;
        bool listedBefore = false;
    };

    // Has to be set before the mapper is asked for, since it is read only at creation.
    bool m_plainMapper = false;

private:
    QString m_widgetName;
    QString m_mapperName;
    QString m_tag;
};

class WdCsBuilderTest : public ::testing::Test
{
protected:
    // The list outlives the test, so a factory left in it would answer in later tests too.
    void TearDown() override { WdCs::_factories.clear(); }

    // The list owns the factory; the returned pointer is good until TearDown clears the list.
    FakeFactory *add(const QString &widget, const QString &mapper, const QString &tag)
    {
        auto *factory = new FakeFactory(widget, mapper, tag);
        WdCs::_factories.append(QSharedPointer<WdCs::Factory>(factory));
        return factory;
    }

    static WdCs::Action *widgetAction(QObject *parent)
    {
        auto *action = new WdCs::Action(parent);
        action->setName(QStringLiteral("ID_LAYERCOMBO"));
        // The type sends clone() to the factories, which then look for the widget and mapper names
        // set below.
        action->setType(QStringLiteral("widget"));
        action->setWidget(QStringLiteral("LayerCombo"));
        action->setMapper(QStringLiteral("LayerMapper"));
        action->setMenuText(QStringLiteral("Layer"));
        return action;
    }
};

TEST_F(WdCsBuilderTest, NoFactoryBuildsNothing)
{
    EXPECT_EQ(WdCs::Builder::createWidget(QStringLiteral("LayerCombo"), nullptr), nullptr);
    EXPECT_EQ(WdCs::Builder::createMapper(QStringLiteral("LayerMapper"), nullptr), nullptr);

    QObject owner;
    WdCs::Action *action = widgetAction(&owner);
    // With no widget to wrap, clone() gives null rather than an ordinary action, so callers have
    // to check.
    EXPECT_EQ(action->clone(nullptr, 0), nullptr);
    EXPECT_EQ(action->widgetMapper(), nullptr);
}

TEST_F(WdCsBuilderTest, FirstFactoryThatKnowsTheNameWins)
{
    // Comes first but knows neither name, so the search has to pass over it.
    add(QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("none"));
    add(QStringLiteral("LayerCombo"), QStringLiteral("LayerMapper"), QStringLiteral("first"));
    add(QStringLiteral("LayerCombo"), QStringLiteral("LayerMapper"), QStringLiteral("second"));

    QWidget parent;
    QWidget *widget = WdCs::Builder::createWidget(QStringLiteral("LayerCombo"), &parent);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->objectName(), QStringLiteral("first"));
    EXPECT_EQ(widget->parentWidget(), &parent);

    QObject owner;
    QObject *mapper = WdCs::Builder::createMapper(QStringLiteral("LayerMapper"), &owner);
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->objectName(), QStringLiteral("first"));
    EXPECT_EQ(mapper->parent(), &owner);

    EXPECT_EQ(WdCs::Builder::createWidget(QStringLiteral("Unknown"), nullptr), nullptr);
}

TEST_F(WdCsBuilderTest, MapperDropsDeletedWidgets)
{
    WdCs::WidgetMapper mapper;
    QWidget parent;
    auto *first = new QWidget(&parent);
    auto *second = new QWidget(&parent);
    mapper.append(first);
    mapper.append(second);
    // Null is dropped by append(), so it takes no place in the list.
    mapper.append(nullptr);
    EXPECT_EQ(mapper.widgets(), (QList<QWidget *>{first, second}));

    // Nothing tells the mapper about this; its guarded pointer turns null by itself.
    delete first;
    EXPECT_EQ(mapper.widgets(), QList<QWidget *>{second});
}

TEST_F(WdCsBuilderTest, WidgetCloneWrapsTheBuiltWidgetAndReusesTheMapper)
{
    add(QStringLiteral("LayerCombo"), QStringLiteral("LayerMapper"), QStringLiteral("made"));
    QObject owner;
    WdCs::Action *action = widgetAction(&owner);

    QWidget toolbar;
    QAction *clone = action->clone(&toolbar, QIcon(), QStringLiteral("ignored"), 1);
    ASSERT_NE(clone, nullptr);
    // Declared after the toolbar and so destroyed before it, which keeps the parent from deleting
    // the clone a second time.
    std::unique_ptr<QAction> ownedClone(clone);
    auto *widgetClone = qobject_cast<QWidgetAction *>(clone);
    ASSERT_NE(widgetClone, nullptr);
    EXPECT_EQ(clone->parent(), &toolbar);
    EXPECT_EQ(clone->objectName(), QStringLiteral("ID_LAYERCOMBO"));
    // The text passed to clone() is not used for widget actions; the menu text is.
    EXPECT_EQ(clone->text(), QStringLiteral("Layer"));

    QWidget *widget = widgetClone->defaultWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->property("action").toString(), QStringLiteral("ID_LAYERCOMBO"));
    EXPECT_EQ(widget->toolTip(), QStringLiteral("Layer"));

    // CountingMapper has no Q_OBJECT of its own, so qobject_cast cannot be used for it.
    auto *mapper = dynamic_cast<FakeFactory::CountingMapper *>(action->widgetMapper());
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->parent(), action);
    EXPECT_EQ(mapper->mapped, 1);
    // map() runs before the widget is appended, so an override does not find it in widgets() yet.
    EXPECT_FALSE(mapper->listedBefore);

    // A non-widget parent gives the widget no parent; the mapper made first stays.
    std::unique_ptr<QAction> second(action->clone(&owner, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(action->widgetMapper(), mapper);
    EXPECT_EQ(mapper->mapped, 2);
    // The first clone is still alive and its widget still listed, so the count is 2.
    EXPECT_EQ(mapper->widgets().size(), 2);
}

TEST_F(WdCsBuilderTest, MapperOfAnotherClassCountsAsNone)
{
    FakeFactory *factory = add(QStringLiteral("LayerCombo"), QStringLiteral("LayerMapper"),
                               QStringLiteral("made"));
    factory->m_plainMapper = true;
    QObject owner;
    WdCs::Action *action = widgetAction(&owner);

    EXPECT_EQ(action->clone(nullptr, 0), nullptr);
    EXPECT_EQ(action->widgetMapper(), nullptr);
    // Mappers are created as children of the action. An empty child list shows that the unusable
    // one was deleted and not just ignored.
    EXPECT_TRUE(action->children().isEmpty());
}

} // namespace
