// The system's printers through Qt's print support: papers by their page sizes, ids by their
// Windows ids, margins from a printer's page layout.

#include "KtDbPlotSettingsValidatorImp.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <memory>

namespace {

/// One opened printer: its description, its page sizes and, once margins are asked for, a
/// printer object to lay pages out on.
struct PvQtOpenPrinter
{
    QPrinterInfo info;
    QList<QPageSize> sizes;
    std::unique_ptr<QPrinter> printer;
};

KtString qtPrinterText(const QString &text)
{
    return KtString(text.toStdWString().c_str());
}

class PvQtPrinterSource : public PvPrinterSource
{
public:
    HANDLE openPrinter(const wchar_t *name) override
    {
        if (!name || !*name)
            return nullptr;
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromWCharArray(name));
        if (info.isNull())
            return nullptr;
        auto *open = new PvQtOpenPrinter;
        open->info = info;
        open->sizes = info.supportedPageSizes();
        return open;
    }

    void closePrinter(HANDLE printer) override { delete static_cast<PvQtOpenPrinter *>(printer); }

    // Print queues have no port; the queue's name stands for it.
    bool portName(HANDLE printer, KtString &port) override
    {
        port = qtPrinterText(static_cast<PvQtOpenPrinter *>(printer)->info.printerName());
        return true;
    }

    bool paperNames(HANDLE printer, KtArray<KtString> &names) override
    {
        for (const QPageSize &size : static_cast<PvQtOpenPrinter *>(printer)->sizes)
            names.append(qtPrinterText(size.name()));
        return true;
    }

    bool paperIds(HANDLE printer, KtArray<unsigned short> &ids) override
    {
        for (const QPageSize &size : static_cast<PvQtOpenPrinter *>(printer)->sizes)
            ids.append(static_cast<unsigned short>(size.windowsId()));
        return true;
    }

    bool paperSizes(HANDLE printer, KtArray<POINT> &sizes) override
    {
        for (const QPageSize &size : static_cast<PvQtOpenPrinter *>(printer)->sizes) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            sizes.append(POINT{LONG(std::lround(mm.width() * 10.0)),
                               LONG(std::lround(mm.height() * 10.0))});
        }
        return true;
    }

    bool paperMargins(HANDLE handle, int index, CDoubleRect &margins) override
    {
        auto *open = static_cast<PvQtOpenPrinter *>(handle);
        if (index < 0 || index >= open->sizes.size())
            return false;
        // A printer object needs the application object; without one the margins stay zero.
        if (!QCoreApplication::instance())
            return true;
        if (!open->printer)
            open->printer = std::make_unique<QPrinter>(open->info, QPrinter::HighResolution);
        open->printer->setPageOrientation(QPageLayout::Portrait);
        if (!open->printer->setPageSize(open->sizes.at(index)))
            return true;
        const QMarginsF m = open->printer->pageLayout().margins(QPageLayout::Millimeter);
        margins.left = m.left();
        margins.right = m.right();
        margins.top = m.top();
        margins.bottom = m.bottom();
        return true;
    }

    // The forms are the standard page sizes the print support knows by name.
    bool formNames(HANDLE, KtArray<KtString> &forms) override
    {
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            if (id != int(QPageSize::Custom))
                forms.append(qtPrinterText(QPageSize::name(QPageSize::PageSizeId(id))));
        }
        return true;
    }
};

} // namespace

PvPrinterSource *pvQtPrinterSource()
{
    static PvQtPrinterSource source;
    return &source;
}
