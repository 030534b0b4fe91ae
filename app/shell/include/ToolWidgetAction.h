// The action that shows a tool window's widget in a tool bar.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWidgetAction>

namespace PVUI {

/// Carries one widget it does not own into every tool bar it is added to; the widget outlives
/// the tool bars it was shown in.
class ToolWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    explicit ToolWidgetAction(QObject *parent);
    ~ToolWidgetAction() override;

    void setWidget(QWidget *widget) { m_widget = widget; }

    QWidget *widget() const { return m_widget; }

protected:
    /// Makes the widget a child of parent; null without a widget.
    QWidget *createWidget(QWidget *parent) override;
    /// Only takes the parent away again.
    void deleteWidget(QWidget *widget) override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace PVUI
