// The common build of every options page: a widget made once by createPage and watched by a
// guarded pointer, since the widget belongs to its Qt parent.
#pragma once

#include "PvOptionsPageInterface.h"

#include <QPointer>

template <class Widget> class PvOptionsPage : public PvOptionsPageInterface
{
public:
    /// Drops the guarded pointer only; the widget stays with its parent.
    ~PvOptionsPage() override = default;

    QWidget *createPage(QWidget *parent) override
    {
        m_widget = new Widget(parent);
        fillPage();
        return m_widget.data();
    }

    void apply() override {}

    void finish() override {}

    /// The widget createPage made; null before it, or once its parent destroyed it.
    Widget *widget() const { return m_widget.data(); }

protected:
    /// Shows the page's settings in the new widget; most pages show only their form.
    virtual void fillPage() {}

private:
    QPointer<Widget> m_widget;
};
