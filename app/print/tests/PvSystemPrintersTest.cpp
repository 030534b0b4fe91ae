// The system's printers and papers as the plot dialogs read them, over a printer list of the
// test's own.
#include "PvSystemPrinters.h"

#include "PvPrintTestSupport.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace {

// Absolute, in millimetres. It suits checks whose expected value comes from the same conversion,
// where only floating-point rounding can differ; nominal sizes need the wider 0.01 below.
constexpr double kPvSysPrintersMmTolerance = 1e-9;

// The display name is the identifier in capitals, so a test can tell the identifier list from the
// name list: "thin" is shown as "THIN". Size and margins are in points.
PvPrintSystem::Paper pvSysPrintersPaper(const char *id, QSizeF points, QMarginsF margins)
{
    return PvPrintSystem::Paper{QLatin1String(id), QString::fromLatin1(id).toUpper(), points,
                                margins};
}

TEST(PvSystemPrinters, PrinterListsAreEmptyWithoutPrinters)
{
    // While it lives, the fake stands in for PvPrintSystem::current(), so the printers of the
    // machine running the test have no influence.
    PvFakePrintSystem none;
    EXPECT_TRUE(availablePrintDeviceIds().isEmpty());
    EXPECT_TRUE(availablePrintDeviceLocations().isEmpty());
    EXPECT_TRUE(availablePrintDeviceNames().isEmpty());
    EXPECT_TRUE(getPaperIDs(nullptr).isEmpty());
    EXPECT_TRUE(getPaperSizesList(nullptr).isEmpty());
    EXPECT_TRUE(getPaperMarginsList(nullptr).isEmpty());
    EXPECT_TRUE(getPaperLocalizedNameList(nullptr).isEmpty());
}

TEST(PvSystemPrinters, PrinterListsRunInTheServersOrderEntryByEntry)
{
    PvFakePrintSystem system;
    // The arguments are identifier, location and display name, in that order.
    system.addPrinter(QStringLiteral("lp-office-3"), QStringLiteral("Room 3"),
                      QStringLiteral("Office Laser"));
    system.addPrinter(QStringLiteral("plotter"), QString(), QStringLiteral("Large Plotter"));
    EXPECT_EQ(availablePrintDeviceIds(),
              (QStringList{QStringLiteral("lp-office-3"), QStringLiteral("plotter")}));
    // A printer without a location still gets an empty entry, which keeps one index valid across
    // the three lists.
    EXPECT_EQ(availablePrintDeviceLocations(), (QStringList{QStringLiteral("Room 3"), QString()}));
    EXPECT_EQ(availablePrintDeviceNames(),
              (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Large Plotter")}));
}

TEST(PvSystemPrinters, PointsBecomeMillimetresAndMarginsWholeMillimetres)
{
    PvFakePrintSystem system;
    system.addPrinter(
            QStringLiteral("lp"), QString(), QStringLiteral("Laser"),
            {PvFakePrintSystem::a4(),
             // Below a millimetre (72 / 25.4 points) a margin is 0; 18 points is 6.35.
             pvSysPrintersPaper("thin", QSizeF(612, 792), QMarginsF(2.8, 18, 2.83, 0.5))});
    EXPECT_EQ(getPaperIDs(nullptr),
              (QStringList{QStringLiteral("iso-a4"), QStringLiteral("thin")}));
    EXPECT_EQ(getPaperLocalizedNameList(nullptr),
              (QStringList{QStringLiteral("A4"), QStringLiteral("THIN")}));

    const QList<QPointF> sizes = getPaperSizesList(nullptr);
    // ASSERT rather than EXPECT: the test must stop here, or the indexing below would read past
    // the end of a short list.
    ASSERT_EQ(sizes.size(), 2);
    // The fractions stay: 595.28 points is 209.9988... millimetres, not 210.
    EXPECT_NEAR(sizes[0].x(), 595.28 * 25.4 / 72, kPvSysPrintersMmTolerance);
    EXPECT_NEAR(sizes[0].y(), 841.89 * 25.4 / 72, kPvSysPrintersMmTolerance);
    // The nominal A4 size is met only roughly: 841.89 points give about 297.00008 mm.
    EXPECT_NEAR(sizes[0].x(), 210.0, 0.01);
    EXPECT_NEAR(sizes[0].y(), 297.0, 0.01);
    EXPECT_NEAR(sizes[1].x(), 215.9, kPvSysPrintersMmTolerance);

    const QList<QRect> margins = getPaperMarginsList(nullptr);
    ASSERT_EQ(margins.size(), 2);
    // The rectangle merely carries four margins: left and top as x and y, the other two in the
    // width and height places. Its right() would be 6 + 6 - 1 = 11, which is no margin.
    EXPECT_EQ(margins[0], QRect(6, 12, 6, 12));
    EXPECT_EQ(margins[1], QRect(0, 6, 0, 0));
}

TEST(PvSystemPrinters, PapersAreThoseOfThePrinterThePrinterObjectNames)
{
    PvFakePrintSystem system;
    system.addPrinter(QStringLiteral("lp"), QString(), QStringLiteral("Laser"),
                      {PvFakePrintSystem::a4()});
    system.addPrinter(QStringLiteral("plotter"), QString(), QStringLiteral("Plotter"),
                      {PvFakePrintSystem::a3(), PvFakePrintSystem::letter()});
    // No printer object, or one that names no printer (a PDF file): the default printer's.
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // A precondition of the case: with a name set, the printer object would no longer stand for
    // the default printer.
    ASSERT_TRUE(pdf.printerName().isEmpty());
    EXPECT_EQ(getPaperIDs(nullptr), QStringList{QStringLiteral("iso-a4")});
    EXPECT_EQ(getPaperIDs(&pdf), QStringList{QStringLiteral("iso-a4")});
    // The default printer is looked up on each call, so the change shows at once.
    system.defaultPrinterId = QStringLiteral("plotter");
    EXPECT_EQ(getPaperIDs(nullptr),
              (QStringList{QStringLiteral("iso-a3"), QStringLiteral("na-letter")}));
    // Without a default the list is empty, although two printers exist; the first one is not used
    // instead.
    system.defaultPrinterId.clear();
    EXPECT_TRUE(getPaperIDs(nullptr).isEmpty());
}

TEST(PvSystemPrinters, TheSystemsOwnListsComeBackWhenTheFakeGoes)
{
    // Must be read before the fake exists, since afterwards current() answers the fake. The inner
    // block ends the fake's life ahead of the last check.
    PvPrintSystem *own = PvPrintSystem::current();
    ASSERT_NE(own, nullptr);
    {
        PvFakePrintSystem system;
        EXPECT_EQ(PvPrintSystem::current(), &system);
    }
    EXPECT_EQ(PvPrintSystem::current(), own);
}

TEST(PvSystemPrinters, ADisplayNameLeadsToItsPrintersIdentifier)
{
    PvFakePrintSystem system;
    system.addPrinter(QStringLiteral("lp-office-3"), QString(), QStringLiteral("Office Laser"));
    // A queue may be called what another printer is shown as: the identifier wins.
    system.addPrinter(QStringLiteral("Office"), QString(), QStringLiteral("lp-office-3"));
    EXPECT_EQ(pvPrinterIdOf(QStringLiteral("Office Laser")), QStringLiteral("lp-office-3"));
    // This text is the first printer's identifier and the second one's display name. Matching
    // names first would answer "Office".
    EXPECT_EQ(pvPrinterIdOf(QStringLiteral("lp-office-3")), QStringLiteral("lp-office-3"));
    // An unmatched text comes back unchanged, so the result alone doesn't tell whether such a
    // printer exists.
    EXPECT_EQ(pvPrinterIdOf(QStringLiteral("unknown")), QStringLiteral("unknown"));
}

TEST(PvSystemPrinters, PaperIdentifiersAndPageSizesMapBothWays)
{
    // Every row is checked in both directions, so a size and an identifier may each appear only
    // once. The Folio row has an identifier without a standard's prefix.
    const struct
    {
        QPageSize::PageSizeId size;
        const char *id;
    } cases[] = {
            {QPageSize::A4, "iso-a4"},      {QPageSize::A0, "iso-a0"},
            {QPageSize::B5, "iso-b5"},      {QPageSize::EnvelopeC5, "iso-c5"},
            {QPageSize::JisB5, "jis-b5"},   {QPageSize::Letter, "na-letter"},
            {QPageSize::Legal, "na-legal"}, {QPageSize::Tabloid, "na-tabloid"},
            {QPageSize::Folio, "Folio"},
    };

    for (const auto &c : cases) {
        // Adds the identifier to a failure message, as all rows share the same two checks.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(pvPaperIdOfPageSize(QPageSize(c.size)), QLatin1String(c.id));
        EXPECT_EQ(pvPageSizeOfPaperId(QLatin1String(c.id)).id(), c.size);
    }
    // The manager's first paper, Qt's own key and another case all stand for A4.
    EXPECT_EQ(pvPageSizeOfPaperId(QStringLiteral("iso-a4")).key(), QStringLiteral("A4"));
    EXPECT_EQ(pvPageSizeOfPaperId(QStringLiteral("A4")).id(), QPageSize::A4);
    // Surrounding blanks and letter case don't matter.
    EXPECT_EQ(pvPageSizeOfPaperId(QStringLiteral(" ISO-A4 ")).id(), QPageSize::A4);
    // Unknown and empty identifiers give an invalid page size, not a default paper, so callers can
    // test isValid().
    EXPECT_FALSE(pvPageSizeOfPaperId(QStringLiteral("iso-a99")).isValid());
    EXPECT_FALSE(pvPageSizeOfPaperId(QString()).isValid());
    // A size outside the standard ones is identified by its own Qt key.
    const QPageSize custom(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral("Card"));
    EXPECT_EQ(pvPaperIdOfPageSize(custom), custom.key());
}

} // namespace
