// Description files of the user interface written into a test's own resources folder, and the
// environment that reads them.
#pragma once

#include "PVUIToolEnvironment.h"
#include "PvShellTestSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QImage>
#include <QString>

#include <memory>

/// Actions: ID_A ("^C^Ca", icon "a"), ID_B ("^C^Cb"), ID_C ("^C^Cc"), ID_TOGGLE (toggle),
/// ID_CHECK (check_box) and ID_$CdDispMode.
class PvUiDescription
{
public:
    PvUiDescription()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ok = resources.ok && resources.write(QStringLiteral("icons/a.png"), png)
             && write(QStringLiteral("Action/Actions.ktui"), R"(<?xml version="1.0"?>
<Actions>
  <Action name="ID_A" type="button"><Text><Ribbon>A ribbon</Ribbon><Menu>A menu</Menu></Text>
    <Icon>a</Icon><Script>^C^Ca</Script></Action>
  <Action name="ID_B" type="button"><Text><Menu>B menu</Menu></Text><Script>^C^Cb</Script></Action>
  <Action name="ID_C" type="button"><Text><Menu>C menu</Menu></Text><Script>^C^Cc</Script></Action>
  <Action name="ID_TOGGLE" type="toggle"><Script>^C^Ctoggle</Script></Action>
  <Action name="ID_CHECK" type="check_box"><Script>^C^Ccheck</Script></Action>
  <Action name="ID_$CdDispMode" type="button"><Script>^C^Cdispmode</Script></Action>
</Actions>)");
    }

    /// Writes Resources/Settings/Default/<relative>.
    bool write(const QString &relative, const QByteArray &text) const
    {
        return resources.write(QStringLiteral("Settings/Default/") + relative, text);
    }

    bool writeSettings(const QByteArray &text = "<Settings/>") const
    {
        return write(QStringLiteral("Environment-0/Settings.ktui"), text);
    }

    /// A controls file of one ribbon-widget control holding these sections.
    bool writeControls(const QString &name, const QByteArray &sections) const
    {
        return write(QStringLiteral("Environment-0/Controls/") + name,
                     "<Controls><Control type=\"WdUi::RibbonWidget\">" + sections
                             + "</Control></Controls>");
    }

    std::unique_ptr<PVUI::ToolEnvironment> environment() const
    {
        return std::make_unique<PVUI::ToolEnvironment>(resources.root());
    }

    PvShellResources resources;
    bool ok = false;
};

/// The root element of the text, kept alive by the document.
inline QDomElement pvElementOf(QDomDocument &document, const QByteArray &text)
{
    document.setContent(text, true);
    return document.documentElement();
}
