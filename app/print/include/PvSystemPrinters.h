// The printers of the local print server and the papers of a printer, as Qt lists. Entry i of
// each printer list is the same printer, and entry i of each paper list the same paper.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPrinter;

/// What the lists ask the system. The default answers through Qt's printer queries over the
/// system's print server; tests install one of their own, since a build machine has no printers.
class PvPrintSystem
{
public:
    struct Printer
    {
        /// The queue name the print server knows the printer by.
        QString id;
        QString location;
        /// The name a user reads.
        QString name;
    };

    struct Paper
    {
        /// The paper's key, such as "iso-a4".
        QString id;
        QString localizedName;
        /// Width and height in points.
        QSizeF size;
        /// Left, top, right and bottom margins in points.
        QMarginsF margins;
    };

    virtual ~PvPrintSystem();
    virtual QList<Printer> printers() const = 0;
    /// The id of the default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    /// The papers printerId offers; empty for an unknown printer.
    virtual QList<Paper> papers(const QString &printerId) const = 0;

    /// The system in use; never null.
    static PvPrintSystem *current();
    /// Installs system (not owned) until it is replaced; null puts the system's own back.
    static void setCurrent(PvPrintSystem *system);
};

QStringList availablePrintDeviceIds();
QStringList availablePrintDeviceLocations();
QStringList availablePrintDeviceNames();

// The papers of printInfo's printer (null, or a printer without a name: the default printer).
QStringList getPaperLocalizedNameList(const QPrinter *printInfo);
QStringList getPaperIDs(const QPrinter *printInfo);
/// x width and y height in millimetres.
QList<QPointF> getPaperSizesList(const QPrinter *printInfo);
/// Whole millimetres: x left, y top, width right and height bottom margin.
QList<QRect> getPaperMarginsList(const QPrinter *printInfo);

/// The identifier of the printer chosen under the name chosen: itself when a printer has that
/// identifier, else the identifier of the first printer shown under that display name, else
/// chosen unchanged.
QString pvPrinterIdOf(const QString &chosen);

/// The paper identifier of a page size: "iso-a4", "iso-b5", "na-letter", "jis-b5" and the like
/// for the standard sizes, the page size's own key for any other.
QString pvPaperIdOfPageSize(const QPageSize &pageSize);
/// The standard page size an identifier of pvPaperIdOfPageSize (or a page size key such as
/// "A4") stands for, compared without regard to case; an invalid page size for any other.
QPageSize pvPageSizeOfPaperId(const QString &paperId);
