/*
 * Tests the plot configuration object on records filled in by hand: class registration, device
 * kind, answers read from the record, and copying. Apart from the registration test, each test
 * builds configurations from a PvPlotConfigData, with null and zero for the other constructor
 * arguments, and compares answers with that record. A configuration built without arguments has no
 * implementation object; the last test uses one to pin down the answers and error codes of that
 * state.
 */
#include "KtPlPlotConfig.h"

#include "KtGeBoundBlock2d.h"
#include "KtGePoint2d.h"
#include "KtPlObjectImp.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The printable area is inset by 1 in x and by 2 in y, so a mix-up of the axes shows: a 211 by 298
// paper gets the corners (1, 2) and (210, 296).
CPaperInfo paperOf(const wchar_t *name, const wchar_t *localName, double width, double height)
{
    CPaperInfo paper;
    paper.name = name;
    paper.localName = localName;
    paper.sizeX = width;
    paper.sizeY = height;
    paper.llx = 1;
    paper.lly = 2;
    paper.urx = width - 1;
    paper.ury = height - 2;
    return paper;
}

// Makes EXPECT_EQ compare characters instead of addresses, and keeps a null pointer
// distinguishable from an empty string.
std::wstring text(const wchar_t *p)
{
    return p ? std::wstring(p) : std::wstring(L"(null)");
}

} // namespace

TEST(KtPlPlotConfig, RegistersBelowThePlotObject)
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    // Parent and child are both registered before the hierarchy is built; myParent() and
    // isDerivedFrom() are asked only after that.
    ASSERT_NE(KtPlObject::rxInit(), nullptr);
    KtRxClass *cls = KtPlPlotConfig::rxInit();
    ASSERT_NE(cls, nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(ktrxFindClass(L"AcPlPlotConfig"), cls);
    ASSERT_NE(cls->myParent(), nullptr);
    EXPECT_STREQ(cls->myParent()->name(), L"AcPlObject");
    KtPlPlotConfig config;
    EXPECT_EQ(config.isA(), cls);
    EXPECT_TRUE(cls->isDerivedFrom(KtPlObject::desc()));
}

TEST(KtPlPlotConfig, DeviceKindDecidesFileOutputAndExtension)
{
    struct Case
    {
        const char *name;
        const wchar_t *plotConfig;
        int printerType;
        const wchar_t *port;
        const wchar_t *plotDevice;
        int capability;
        const wchar_t *extension;
        int deviceType;
    };

    // Printer type 1 gives device type 0 even for Laser.pc5; with types 2 and 3 the pc5 ending, in
    // any letter case, gives 1 and other names give -1. The name "none" yields capability 0
    // although its port is FILE:. The PDF device yields the pdf extension with printer type 2, but
    // plt with type 3.
    const Case cases[] = {
            {"none", L"none", 3, L"FILE:", L"", 0, L"plt", -1},
            {"device file", L"Office.PC5", 2, L"", L"PDF", 2, L"pdf", 1},
            {"device file, any case", L"a.pC5", 3, L"", L"PDF", 1, L"plt", 1},
            {"system printer", L"Laser.pc5", 1, L"Room 2", L"Laser", 1, L"plt", 0},
            {"port file:", L"Laser", 1, L"file:", L"", 2, L"plt", 0},
            {"eps plotter", L"morva virtual eps plotter 1.0", 3, L"", L"", 1, L"eps", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvPlotConfigData record;
        record.plotConfig = c.plotConfig;
        record.printerType = c.printerType;
        record.portName = c.port;
        record.plotDevice = c.plotDevice;
        KtPlPlotConfig config(&record, nullptr, nullptr, 0);
        EXPECT_EQ(config.plotToFileCapability(), c.capability);
        // Starts as null, so a call that succeeds without setting it would show up as "(null)".
        const wchar_t *extension = nullptr;
        EXPECT_EQ(config.getDefaultFileExtension(extension), Tavo::eOk);
        EXPECT_EQ(text(extension), c.extension);
        EXPECT_EQ(config.deviceType(), c.deviceType);
        EXPECT_EQ(text(config.deviceName()), c.plotConfig);
    }
}

TEST(KtPlPlotConfig, AnswersFromItsOwnCopyOfTheRecord)
{
    PvPlotConfigData record;
    record.plotConfig = L"defaultplot";
    record.deviceFolder = L"/plotters/";
    record.plotDevice = L"PDF";
    record.deviceDescription = L"A PDF device";
    record.portName = L"FILE:";
    record.descriptionText6 = L"six";
    record.maxDeviceDPI = 1200;
    record.papers.push_back(paperOf(L"ISO_A4", L"A4 first", 210, 297));
    record.papers.push_back(paperOf(L"Letter", L"Letter", 215.9, 279.4));
    // Differs from the first paper's name only in letter case and has other sizes, so the lookups
    // below reveal which of the two they found.
    record.papers.push_back(paperOf(L"iso_a4", L"A4 second", 211, 298));

    KtPlPlotConfig config(&record, nullptr, nullptr, 0);
    // Changed after construction: the full path below must still join the folder with the old
    // device name, PDF.
    record.plotDevice = L"Changed";
    EXPECT_EQ(text(config.fullPath()), L"/plotters/PDF");
    EXPECT_EQ(config.maxDeviceDPI(), 1200);
    const wchar_t *fields[6] = {};
    config.getDescriptionFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    EXPECT_EQ(text(fields[0]), L"A PDF device");
    // An empty text in the record is answered as an empty string, not as a null pointer.
    EXPECT_EQ(text(fields[1]), L"");
    EXPECT_EQ(text(fields[3]), L"FILE:");
    EXPECT_EQ(text(fields[5]), L"six");

    KtArray<const wchar_t *> names;
    config.getCanonicalMediaNameList(names);
    // Names that differ only in case are not merged, so all three papers are listed.
    ASSERT_EQ(names.length(), 3);
    EXPECT_EQ(text(names[1]), L"Letter");

    // The local name points at the stored name of the last paper of that name.
    const wchar_t *local = L"untouched";
    config.getLocalMediaName(L"ISO_a4", local);
    EXPECT_EQ(text(local), L"A4 second");
    // The answer points into the configuration's own paper list, so it must not be used once
    // refreshMediaNameList() below has emptied that list.
    EXPECT_EQ(local, config.plotConfig()->papers[2].localName.c_str());
    const wchar_t *kept = L"untouched";
    config.getLocalMediaName(L"Tabloid", kept);
    EXPECT_EQ(text(kept), L"untouched");

    // Values no paper here has: an unknown media name must leave both the size and the area as
    // they were.
    KtGePoint2d size(-1, -1);
    KtGeBoundBlock2d area(KtGePoint2d(-5, -5), KtGePoint2d(-4, -4));
    config.getMediaBounds(L"Tabloid", size, area);
    EXPECT_DOUBLE_EQ(size.x, -1);
    KtGePoint2d low, high;
    area.getMinMaxPoints(low, high);
    EXPECT_DOUBLE_EQ(low.x, -5);
    // The last match wins here too: 211 by 298, not the first paper's 210 by 297.
    config.getMediaBounds(L"ISO_A4", size, area);
    EXPECT_DOUBLE_EQ(size.x, 211);
    EXPECT_DOUBLE_EQ(size.y, 298);
    area.getMinMaxPoints(low, high);
    EXPECT_DOUBLE_EQ(low.y, 2);
    EXPECT_DOUBLE_EQ(high.x, 210);

    EXPECT_FALSE(config.isPlotToFile());
    EXPECT_EQ(config.setPlotToFile(true), Tavo::eOk);
    EXPECT_TRUE(config.isPlotToFile());
    EXPECT_EQ(record.plotToFile, 0);

    // The default plotter without driver files reads an empty list, into the copy only.
    config.refreshMediaNameList();
    EXPECT_TRUE(config.plotConfig()->papers.isEmpty());
    EXPECT_EQ(record.papers.length(), 3);

    EXPECT_TRUE(config.saveToPC3(L"/nonexistent/folder/device.pc5"));
    EXPECT_TRUE(config.isCustomPossible(1, 2, false, false, 0, L"x"));
    KtString canonical(L"c"), localName(L"l"), sizeName, areaName;
    double distance = 7;
    EXPECT_EQ(config.matchMediaSize(1, 2, 3, 4, KtDbPlotSettings::kInches, false, 0, L"x",
                                    canonical, localName, distance),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(distance, 7);
    EXPECT_EQ(config.makeCustomMediaFromSizeDesc(nullptr, nullptr, false, false, L"a", L"b",
                                                 canonical, localName, sizeName, areaName, 0,
                                                 distance),
              Tavo::eNotImplementedYet);
}

TEST(KtPlPlotConfig, CopyFromNeedsAPlotConfigurationWithImplementation)
{
    PvPlotConfigData pdf;
    pdf.plotConfig = L"Office.pc5";
    pdf.printerType = 2;
    pdf.plotDevice = L"PDF";
    PvPlotConfigData none;
    none.plotConfig = L"None";

    KtPlPlotConfig target(&none, nullptr, nullptr, 0);
    KtPlPlotConfig empty;
    KtPlObject plain;
    // A null source is invalid input. A source that is no plot configuration, or a source or
    // target without an implementation object, is invalid plot info; a plain KtPlObject fails
    // although it has an implementation object of its own.
    EXPECT_EQ(target.copyFrom(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(target.copyFrom(&empty), Tavo::eInvalidPlotInfo);
    EXPECT_EQ(target.copyFrom(&plain), Tavo::eInvalidPlotInfo);
    EXPECT_EQ(empty.copyFrom(&target), Tavo::eInvalidPlotInfo);

    KtPlPlotConfig source(&pdf, nullptr, nullptr, 0);
    ASSERT_EQ(target.copyFrom(&source), Tavo::eOk);
    EXPECT_EQ(text(target.deviceName()), L"Office.pc5");
    EXPECT_EQ(target.plotToFileCapability(), 2);
    const wchar_t *extension = nullptr;
    (void)target.getDefaultFileExtension(extension);
    EXPECT_EQ(text(extension), L"pdf");
    // Equal contents but separate records, so a later change to one configuration does not reach
    // the other.
    EXPECT_NE(target.plotConfig(), source.plotConfig());

    // Made from another object: a copy of its record.
    KtPlPlotConfig copy(&source);
    EXPECT_EQ(text(copy.deviceName()), L"Office.pc5");
    EXPECT_NE(copy.plotConfig(), source.plotConfig());

    // Without implementation object there is nothing to answer.
    EXPECT_EQ(empty.deviceName(), nullptr);
    EXPECT_EQ(empty.deviceType(), -1);
    EXPECT_EQ(empty.plotConfig(), nullptr);
    EXPECT_FALSE(empty.saveToPC3(L"x.pc5"));
    EXPECT_EQ(empty.setPlotToFile(true), Tavo::eInvalidPlotInfo);
    // The cast selects the constructor that takes a record. A null record answers device type -1,
    // as the empty configuration does, and cannot be saved.
    KtPlPlotConfig fromNothing(static_cast<const PvPlotConfigData *>(nullptr), nullptr, nullptr, 0);
    EXPECT_EQ(fromNothing.deviceType(), -1);
    EXPECT_EQ(fromNothing.plotToFileCapability(), 0);
    EXPECT_FALSE(fromNothing.saveToPC3(L"x.pc5"));
}
