// The printers and papers of the system, asked through Qt's printer queries.
#include "PvSystemPrinters.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

/// The print server's printers and papers through Qt: a printer's id is its queue name, its
/// papers those the server offers, with the margins its driver cannot print on.
class PvQtPrintSystem final : public PvPrintSystem
{
public:
    QList<Printer> printers() const override
    {
        QList<Printer> list;
        const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
        for (const QPrinterInfo &info : infos) {
            // A queue without a description is shown under its queue name.
            const QString shown =
                    info.description().isEmpty() ? info.printerName() : info.description();
            list.append(Printer{info.printerName(), info.location(), shown});
        }
        return list;
    }

    QString defaultPrinter() const override { return QPrinterInfo::defaultPrinterName(); }

    QList<Paper> papers(const QString &printerId) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerId);
        if (info.isNull())
            return {};
        // The unprintable margins of a paper are known only to a printer set up with it.
        QPrinter printer(info, QPrinter::HighResolution);
        QList<Paper> list;
        const QList<QPageSize> sizes = info.supportedPageSizes();
        for (const QPageSize &size : sizes) {
            QMarginsF margins;
            if (printer.setPageSize(size)) {
                QPageLayout layout = printer.pageLayout();
                layout.setOrientation(QPageLayout::Portrait);
                layout.setUnits(QPageLayout::Point);
                margins = layout.minimumMargins();
            }
            list.append(Paper{pvPaperIdOfPageSize(size), size.name(), size.size(QPageSize::Point),
                              margins});
        }
        return list;
    }
};

PvPrintSystem *&pvInstalledPrintSystem()
{
    static PvPrintSystem *installed = nullptr;
    return installed;
}

/// The printer a paper query asks: the one the printer object names, else the default.
QList<PvPrintSystem::Paper> pvPapersOf(const QPrinter *printInfo)
{
    PvPrintSystem *system = PvPrintSystem::current();
    QString printerId = printInfo ? printInfo->printerName() : QString();
    if (printerId.isEmpty())
        printerId = system->defaultPrinter();
    if (printerId.isEmpty())
        return {};
    return system->papers(printerId);
}

/// Points to millimetres, multiplied before the division as the paper lists round it.
double pvPointsToMillimetres(double points)
{
    return points * 25.4 / 72.0;
}

int pvPointsToWholeMillimetres(double points)
{
    return static_cast<int>(pvPointsToMillimetres(points));
}

} // namespace

PvPrintSystem::~PvPrintSystem() = default;

PvPrintSystem *PvPrintSystem::current()
{
    if (PvPrintSystem *installed = pvInstalledPrintSystem())
        return installed;
    static PvQtPrintSystem system;
    return &system;
}

void PvPrintSystem::setCurrent(PvPrintSystem *system)
{
    pvInstalledPrintSystem() = system;
}

QStringList availablePrintDeviceIds()
{
    QStringList ids;
    for (const PvPrintSystem::Printer &printer : PvPrintSystem::current()->printers())
        ids << printer.id;
    return ids;
}

QStringList availablePrintDeviceLocations()
{
    QStringList locations;
    for (const PvPrintSystem::Printer &printer : PvPrintSystem::current()->printers())
        locations << printer.location;
    return locations;
}

QStringList availablePrintDeviceNames()
{
    QStringList names;
    for (const PvPrintSystem::Printer &printer : PvPrintSystem::current()->printers())
        names << printer.name;
    return names;
}

QStringList getPaperLocalizedNameList(const QPrinter *printInfo)
{
    QStringList names;
    for (const PvPrintSystem::Paper &paper : pvPapersOf(printInfo))
        names << paper.localizedName;
    return names;
}

QStringList getPaperIDs(const QPrinter *printInfo)
{
    QStringList ids;
    for (const PvPrintSystem::Paper &paper : pvPapersOf(printInfo))
        ids << paper.id;
    return ids;
}

QList<QPointF> getPaperSizesList(const QPrinter *printInfo)
{
    QList<QPointF> sizes;
    for (const PvPrintSystem::Paper &paper : pvPapersOf(printInfo))
        sizes << QPointF(pvPointsToMillimetres(paper.size.width()),
                         pvPointsToMillimetres(paper.size.height()));
    return sizes;
}

QList<QRect> getPaperMarginsList(const QPrinter *printInfo)
{
    QList<QRect> margins;
    for (const PvPrintSystem::Paper &paper : pvPapersOf(printInfo))
        margins << QRect(pvPointsToWholeMillimetres(paper.margins.left()),
                         pvPointsToWholeMillimetres(paper.margins.top()),
                         pvPointsToWholeMillimetres(paper.margins.right()),
                         pvPointsToWholeMillimetres(paper.margins.bottom()));
    return margins;
}

QString pvPrinterIdOf(const QString &chosen)
{
    const QList<PvPrintSystem::Printer> printers = PvPrintSystem::current()->printers();
    for (const PvPrintSystem::Printer &printer : printers)
        if (printer.id == chosen)
            return chosen;
    for (const PvPrintSystem::Printer &printer : printers)
        if (printer.name == chosen)
            return printer.id;
    return chosen;
}

namespace {

/// The families of standard page size keys and the identifiers of their sizes: the prefix and
/// the key's captured part in lower case.
struct PvPaperFamily
{
    const char *keyPattern;
    const char *idPrefix;
};

const PvPaperFamily kPvPaperFamilies[] = {
        {"^(A[0-9]+)$", "iso-"},
        {"^ISO(B[0-9]+)$", "iso-"},
        {"^Env(C[0-9]+)$", "iso-"},
        // The page size keys name the Japanese B series without a prefix.
        {"^(B[0-9]+)$", "jis-"},
        {"^(Letter|Legal|Executive|Ledger|Tabloid)$", "na-"},
};

} // namespace

QString pvPaperIdOfPageSize(const QPageSize &pageSize)
{
    const QString key = pageSize.key();
    if (pageSize.id() == QPageSize::Custom)
        return key;
    for (const PvPaperFamily &family : kPvPaperFamilies) {
        const QRegularExpressionMatch match =
                QRegularExpression(QLatin1String(family.keyPattern)).match(key);
        if (match.hasMatch())
            return QLatin1String(family.idPrefix) + match.captured(1).toLower();
    }
    return key;
}

QPageSize pvPageSizeOfPaperId(const QString &paperId)
{
    const QString wanted = paperId.trimmed();
    if (wanted.isEmpty())
        return {};
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId == QPageSize::Custom)
            continue;
        const QPageSize size(sizeId);
        if (wanted.compare(pvPaperIdOfPageSize(size), Qt::CaseInsensitive) == 0
            || wanted.compare(size.key(), Qt::CaseInsensitive) == 0)
            return size;
    }
    return {};
}
