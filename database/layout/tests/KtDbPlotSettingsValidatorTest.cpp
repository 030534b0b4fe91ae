// The plot settings validator with its device, media and style-sheet lists, over a fake host
// whose roamable root folder holds the device and style-sheet files, and a fake printer source.

#include "KtDbPlotSettingsImp.h"
#include "KtDbPlotSettingsValidatorImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <QPrinterInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Gives a test the object behind the public settings, so it can plant values that no setter would
// accept or leave behind, call the validator, and then read the stored fields themselves. The cast
// is unchecked and holds only while the object behind a KtDbPlotSettings is a KtDbPlotSettingsImp.
// The pointer isn't owned and dies with the settings it was taken from.
KtDbPlotSettingsImp *validatorTestImp(KtDbPlotSettings &settings)
{
    return static_cast<KtDbPlotSettingsImp *>(KtDbSystemInternals::getImpObject(&settings));
}

// Stands in for the host's reading of printer data. It only records the device names it is asked
// for, so the settings passed in stay exactly as the validator left them.
class ValidatorTestInternalServices : public PvDbTestInternalServices
{
public:
    // A null name is recorded as an empty string, because a std::wstring can't be built from a
    // null pointer.
    void readPrinterInfoToPlotSettings(const wchar_t *deviceName, KtDbPlotSettings *) override
    {
        printerReads.emplace_back(deviceName ? deviceName : L"");
    }

    std::vector<std::wstring> printerReads;
};

/// A host as the application builds one: it makes the one validator of the process and deletes
/// it with itself. Its roamable root folder is a temporary folder.
class ValidatorTestHost : public KtDbHostApplicationServices
{
public:
    // Each search fails, so a file can reach the validator's lists only through the roamable root
    // folder below.
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder) override
    {
        // Hands out a pointer into root, so it is valid only until root is assigned again or the
        // host dies. SetUp therefore fills root before it installs the host.
        folder = root.c_str();
        return Tavo::eOk;
    }

    TavoInternalServices *tavoInternalServices() override { return &internal; }

    // The host keeps ownership. Callers get a bare pointer that must not outlive the host.
    KtDbPlotSettingsValidator *plotSettingsValidator() const override { return validator.get(); }

    std::wstring root;
    ValidatorTestInternalServices internal;
    // Built together with the host, which is itself a member of the test class. Each test
    // therefore starts with a validator whose lists have not been filled yet.
    std::unique_ptr<KtDbPlotSettingsValidatorImp> validator =
            std::make_unique<KtDbPlotSettingsValidatorImp>();
};

/// A printer source that knows the printers a test describes.
class FakePrinterSource : public PvPrinterSource
{
public:
    // Names, ids, sizes and margins are parallel: index i describes one paper in each of them.
    // Their lengths may differ on purpose, to show what happens to a paper that only some of them
    // describe. The forms are a separate set that is matched by name, not by index.
    struct Printer
    {
        std::vector<std::wstring> names;
        std::vector<unsigned short> ids;
        std::vector<POINT> sizes;
        std::vector<CDoubleRect> margins;
        std::vector<std::wstring> forms;
        // When false, the printer can still be opened but reading its paper names reports failure.
        bool namesReadable = true;
    };

    // The handle is the address of the map's own entry. That is stable because std::map doesn't
    // move its elements when others are added, so a handle stays good while its printer remains in
    // the map. An unknown name gives null and is not counted as opened.
    HANDLE openPrinter(const wchar_t *name) override
    {
        auto it = printers.find(name);
        if (it == printers.end())
            return nullptr;
        ++openCount;
        return &it->second;
    }

    // Pairs with the increment in openPrinter, so a count of zero after a call means each opened
    // handle was closed again.
    void closePrinter(HANDLE) override { --openCount; }

    bool portName(HANDLE, KtString &port) override
    {
        port = L"queue";
        return true;
    }

    // The names are appended before the result is decided, so a caller can receive entries
    // together with a failure and must go by the return value.
    bool paperNames(HANDLE handle, KtArray<KtString> &names) override
    {
        const Printer &p = *static_cast<Printer *>(handle);
        for (const std::wstring &n : p.names)
            names.append(KtString(n.c_str()));
        return p.namesReadable;
    }

    bool paperIds(HANDLE handle, KtArray<unsigned short> &ids) override
    {
        for (unsigned short id : static_cast<Printer *>(handle)->ids)
            ids.append(id);
        return true;
    }

    bool paperSizes(HANDLE handle, KtArray<POINT> &sizes) override
    {
        for (const POINT &size : static_cast<Printer *>(handle)->sizes)
            sizes.append(size);
        return true;
    }

    bool paperMargins(HANDLE handle, int index, CDoubleRect &margins) override
    {
        const Printer &p = *static_cast<Printer *>(handle);
        // Past the end of the margins the caller's rectangle stays as it was and the call still
        // succeeds.
        if (index < int(p.margins.size()))
            margins = p.margins[std::size_t(index)];
        return true;
    }

    bool formNames(HANDLE handle, KtArray<KtString> &forms) override
    {
        for (const std::wstring &f : static_cast<Printer *>(handle)->forms)
            forms.append(KtString(f.c_str()));
        return true;
    }

    std::map<std::wstring, Printer> printers;
    // Number of handles open at the moment, not the total of opens.
    int openCount = 0;
};

// Widens each char on its own, which is right for plain ASCII paths. A multi-byte character would
// come out as several wrong ones.
std::wstring validatorWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// Puts the validator between two fakes: the host supplies the root folder and the internal
// services, and the printer source supplies printers. Both are installed as process-wide pointers,
// so SetUp and TearDown must stay paired. A test calls a setter on the validator and then reads
// the result through the settings' public getters or through validatorTestImp.
class KtDbPlotSettingsValidatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        ASSERT_TRUE(m_root.isValid());
        // The folders must exist before the files below can be created in them.
        for (const char *folder : {"Plotters", "Printstyle"})
            ASSERT_EQ(::mkdir(m_root.path(folder).c_str(), 0755), 0);
        // The two .pc5 names differ only in case. On a case-sensitive file system they are two
        // files, elsewhere the second open just rewrites the first. The device test has to get the
        // same list either way.
        for (const char *file :
             {"Plotters/a.pc5", "Plotters/A.PC5", "Printstyle/mono.stb", "Printstyle/colour.ctb"}) {
            std::FILE *f = std::fopen(m_root.path(file).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        host.root = validatorWide(m_root.path());
        (void)ktdbSetHostApplicationServices(&host);
        // The former source is kept so that TearDown can put back exactly what was there.
        m_formerSource = pvSetPrinterSource(&printers);
    }

    // The globals point at members of this object, so they have to be reset before it is
    // destroyed. Otherwise the next user of either would follow a dangling pointer.
    void TearDown() override
    {
        (void)pvSetPrinterSource(m_formerSource);
        (void)ktdbSetHostApplicationServices(nullptr);
    }

    KtDbPlotSettingsValidatorImp &validator() { return *host.validator; }

    /// The paper size and the margins (left, bottom, right, top) of settings.
    static std::vector<double> paperOf(KtDbPlotSettings &settings)
    {
        double w = 0, h = 0, l = 0, b = 0, r = 0, t = 0;
        EXPECT_EQ(settings.getPlotPaperSize(w, h), Tavo::eOk);
        EXPECT_EQ(settings.getPlotPaperMargins(l, b, r, t), Tavo::eOk);
        return {w, h, l, b, r, t};
    }

    static void expectNear(const std::vector<double> &actual, const std::vector<double> &expected)
    {
        // A failed ASSERT leaves only this helper, which is enough to keep the loop below from
        // indexing past the shorter vector. The calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3) << "value " << i;
    }

    ValidatorTestHost host;
    FakePrinterSource printers;

private:
    PvTempDir m_root;
    PvPrinterSource *m_formerSource = nullptr;
};

} // namespace

// Looks at the state before anything has been listed. Both active indexes are -1, and asking for
// the device list does not fill it: the call succeeds with an empty result. Compare the media test
// further down, where setting a medium does fill the lists.
TEST_F(KtDbPlotSettingsValidatorTest, HostHandsOutItsOneValidator)
{
    EXPECT_EQ(s_pServices->plotSettingsValidator(), host.validator.get());
    EXPECT_NE(validator().getValidator(), nullptr);
    EXPECT_EQ(validator().activeDeviceIndex(), -1);
    EXPECT_EQ(validator().activeMediaIndex(), -1);
    KtArray<const wchar_t *> devices;
    EXPECT_EQ(validator().plotDeviceList(devices), Tavo::eOk);
    EXPECT_TRUE(devices.isEmpty());
}

TEST_F(KtDbPlotSettingsValidatorTest, NullSettingsAreInvalidInput)
{
    KtDbPlotSettingsValidator &v = validator();
    KtArray<const wchar_t *> names;
    const wchar_t *locale = nullptr;
    // The braces run the calls in order and keep one status for each. Of the two
    // getLocaleMediaName calls, the one with the literal 0 goes to the overload that takes an
    // index, since an int matches that exactly while a pointer would need a conversion.
    const Tavo::ErrorStatus results[] = {
            v.setPlotCfgName(nullptr, L"None"),
            v.setCanonicalMediaName(nullptr, L"x"),
            v.setPlotOrigin(nullptr, 1, 2),
            v.setPlotPaperUnits(nullptr, KtDbPlotSettings::kInches),
            v.setPlotRotation(nullptr, KtDbPlotSettings::k0degrees),
            v.setPlotCentered(nullptr, true),
            v.setPlotType(nullptr, KtDbPlotSettings::kExtents),
            v.setPlotWindowArea(nullptr, 0, 0, 1, 1),
            v.setPlotViewName(nullptr, L"v"),
            v.setUseStandardScale(nullptr, true),
            v.setCustomPrintScale(nullptr, 1, 1),
            v.setCurrentStyleSheet(nullptr, L"a.ctb"),
            v.setStdScaleType(nullptr, KtDbPlotSettings::k1_1),
            v.setStdScale(nullptr, 1.0),
            v.canonicalMediaNameList(nullptr, names),
            v.getLocaleMediaName(nullptr, L"x", locale),
            v.getLocaleMediaName(nullptr, 0, locale),
            v.setClosestMediaName(nullptr, 1, 1, KtDbPlotSettings::kInches, false),
            v.setDefaultPlotConfig(nullptr),
    };
    for (Tavo::ErrorStatus es : results)
        EXPECT_EQ(es, Tavo::eInvalidInput);
    // These two return nothing, so the check is only that they come back when given null.
    v.setZoomToPaperOnUpdate(nullptr, true);
    v.refreshLists(nullptr);
}

// A factor is looked up in the scale table with a small tolerance, and success stores the row's
// type and turns the standard-scale flag on. A factor without a row changes neither.
TEST_F(KtDbPlotSettingsValidatorTest, StandardScaleByFactorTakesTheHighestType)
{
    struct Case
    {
        const char *name;
        double factor;
        Tavo::ErrorStatus status;
        int type;
    };

    const Case cases[] = {
            {"one to one", 1.0, Tavo::eOk, 16},
            {"one to sixteen", 0.0625, Tavo::eOk, 21},
            {"within the tolerance of 1:50", 0.0200001, Tavo::eOk, 25},
            {"thousand", 1000.0, Tavo::eOk, 32},
            {"no row", 0.03, Tavo::eInvalidInput, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPlotSettings settings;
        KtDbPlotSettingsImp *imp = validatorTestImp(settings);
        // The planted type 8 differs from each type a successful case expects. Reading 8
        // afterwards proves that a failed call wrote nothing, and any other value proves that a
        // successful one did.
        imp->m_stdScaleType = 8;
        // Cleared first, so that finding it set later can only be the work of setStdScale.
        imp->setFlag(KtDbPlotSettingsImp::kUseStandardScale, false);
        EXPECT_EQ(validator().setStdScale(&settings, c.factor), c.status);
        EXPECT_EQ(settings.stdScaleType(), c.type);
        EXPECT_EQ(settings.useStandardScale(), c.status == Tavo::eOk);
        if (c.status != Tavo::eOk)
            continue;
        double scale = 0, paper = 0, drawing = 0;
        EXPECT_EQ(settings.getStdScale(scale), Tavo::eOk);
        EXPECT_EQ(settings.getCustomPrintScale(paper, drawing), Tavo::eOk);
        // What is stored is the table's factor, not the argument: for 0.0200001 the exact
        // comparison with the row would fail if the passed number had been kept.
        EXPECT_DOUBLE_EQ(scale, plotsettings::plotScaleSetting[c.type].factor);
        // The custom scale follows along as factor to one, so code that reads only the custom
        // scale sees the same ratio.
        EXPECT_DOUBLE_EQ(paper, scale);
        EXPECT_DOUBLE_EQ(drawing, 1.0);
    }

    // By type: the row's factor, the flag untouched.
    KtDbPlotSettings settings;
    validatorTestImp(settings)->setFlag(KtDbPlotSettingsImp::kUseStandardScale, false);
    EXPECT_EQ(validator().setStdScaleType(&settings, KtDbPlotSettings::k1_50), Tavo::eOk);
    double paper = 0, drawing = 0;
    EXPECT_EQ(settings.getCustomPrintScale(paper, drawing), Tavo::eOk);
    EXPECT_DOUBLE_EQ(paper, 0.02);
    EXPECT_DOUBLE_EQ(drawing, 1.0);
    EXPECT_FALSE(settings.useStandardScale());
    // Type 32 was accepted above for the factor 1000, and 33 is one past it.
    EXPECT_EQ(validator().setStdScaleType(&settings, KtDbPlotSettings::StdScaleType(33)),
              Tavo::eInvalidInput);
    // Zero drawing units are refused, since the scale is the quotient of the two numbers.
    EXPECT_EQ(validator().setCustomPrintScale(&settings, 1, 0), Tavo::eInvalidInput);
    EXPECT_EQ(validator().setCustomPrintScale(&settings, 2, 3), Tavo::eOk);
    EXPECT_FALSE(settings.useStandardScale());
}

TEST_F(KtDbPlotSettingsValidatorTest, PlainFieldsAndTheirChecks)
{
    KtDbPlotSettings settings;
    // The corners arrive in the wrong order and are sorted per axis: x takes min(10, 5) = 5 and
    // max 10, y takes min(20, 2) = 2 and max 20.
    EXPECT_EQ(validator().setPlotWindowArea(&settings, 10, 20, 5, 2), Tavo::eOk);
    double llx = 0, lly = 0, urx = 0, ury = 0;
    EXPECT_EQ(settings.getPlotWindowArea(llx, lly, urx, ury), Tavo::eOk);
    EXPECT_EQ(std::vector<double>({llx, lly, urx, ury}), std::vector<double>({5, 2, 10, 20}));

    EXPECT_EQ(validator().setPlotRotation(&settings, KtDbPlotSettings::PlotRotation(4)),
              Tavo::eInvalidInput);
    EXPECT_EQ(validator().setPlotRotation(&settings, KtDbPlotSettings::k270degrees), Tavo::eOk);
    // The swap is read off the rotation just set: a page turned by 270 degrees has its width and
    // height exchanged.
    EXPECT_TRUE(validator().isHWSwap(&settings));

    // Plot types: layout only on paper space, limits only on model space.
    KtDbPlotSettings model(true);
    EXPECT_EQ(validator().setPlotType(&model, KtDbPlotSettings::kLayout), Tavo::eInvalidInput);
    EXPECT_EQ(validator().setPlotType(&model, KtDbPlotSettings::kLimits), Tavo::eOk);
    EXPECT_EQ(validator().setPlotType(&settings, KtDbPlotSettings::kLimits), Tavo::eInvalidInput);
    EXPECT_EQ(validator().setPlotType(&settings, KtDbPlotSettings::PlotType(6)),
              Tavo::eInvalidInput);
    EXPECT_EQ(validator().setStdScaleType(&settings, KtDbPlotSettings::kScaleToFit), Tavo::eOk);
    // A scale to fit normally holds some computed factor. Planting 0.37 makes the later 1.0
    // visible as a reset.
    validatorTestImp(settings)->m_stdScale = 0.37;
    EXPECT_EQ(validator().setPlotCentered(&settings, true), Tavo::eOk);
    // Choosing the layout type has side effects: centring is switched off and the scale goes back
    // to 1.0, while the scale type stays at scale-to-fit. Code that sets centring or a fitted
    // scale has to do so after the plot type.
    EXPECT_EQ(validator().setPlotType(&settings, KtDbPlotSettings::kLayout), Tavo::eOk);
    EXPECT_FALSE(settings.plotCentered());
    double scale = 0;
    EXPECT_EQ(settings.getStdScale(scale), Tavo::eOk);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_EQ(settings.stdScaleType(), KtDbPlotSettings::kScaleToFit);

    validator().setZoomToPaperOnUpdate(&settings, true);
    EXPECT_TRUE(validatorTestImp(settings)->hasFlag(0x1000));

    // Defaults keep device, medium and flags.
    const std::uint16_t flags = validatorTestImp(settings)->m_flags;
    validatorTestImp(settings)->m_canonicalMediaName = L"kept";
    EXPECT_EQ(validator().setPlotOrigin(&settings, 3, 4), Tavo::eOk);
    EXPECT_EQ(validator().setDefaultPlotConfig(&settings), Tavo::eOk);
    // Start values other than zero make sure the zeros come from the getter.
    double x = 1, y = 1;
    EXPECT_EQ(settings.getPlotOrigin(x, y), Tavo::eOk);
    EXPECT_EQ(x + y, 0.0);
    // Each of these had been changed above: the type was layout and the rotation 270 degrees.
    EXPECT_EQ(settings.plotType(), KtDbPlotSettings::kDisplay);
    EXPECT_EQ(settings.plotRotation(), KtDbPlotSettings::k0degrees);
    EXPECT_EQ(validatorTestImp(settings)->m_flags, flags);
    EXPECT_STREQ(validatorTestImp(settings)->m_canonicalMediaName.kwszPtr(), L"kept");
}

// The device name is normalised and stored without checking that the device exists. The host is
// then asked to read the printer's data.
TEST_F(KtDbPlotSettingsValidatorTest, DeviceNameIsStoredAndTheHostReadsItsPrinterData)
{
    KtDbPlotSettings settings;
    validatorTestImp(settings)->m_canonicalMediaName = L"kept";
    // The medium passed along with the device is not stored by this call: the planted name is
    // still there afterwards. A caller that wants a medium has to set it separately.
    EXPECT_EQ(validator().setPlotCfgName(&settings, L"None", L"ISO_A4_(210.00_x_297.00_MM)"),
              Tavo::eOk);
    EXPECT_STREQ(validatorTestImp(settings)->m_plotCfgName.kwszPtr(), L"none_device");
    EXPECT_STREQ(validatorTestImp(settings)->m_canonicalMediaName.kwszPtr(), L"kept");
    EXPECT_EQ(validator().setPlotCfgName(&settings, L"Office.pc5"), Tavo::eOk);
    // The file dependency is kept in step with the device name.
    EXPECT_STREQ(validatorTestImp(settings)->m_plotCfgDependency.fileName().kwszPtr(),
                 L"Office.pc5");
    // One read for each accepted name, in order. The first entry shows that the host receives the
    // stored name "none_device", not the "None" that was passed.
    EXPECT_EQ(host.internal.printerReads,
              std::vector<std::wstring>({L"none_device", L"Office.pc5"}));
    EXPECT_EQ(validator().setPlotCfgName(&settings, nullptr), Tavo::eInvalidInput);
}

TEST_F(KtDbPlotSettingsValidatorTest, NoneDeviceMediaBeforeAnyRefresh)
{
    // The lists are filled on first use: the media of "None" are found without a refresh.
    KtDbPlotSettings settings;
    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"Letter_(8.50_x_11.00_Inches)"),
              Tavo::eOk);
    // Sizes are stored in millimetres whatever the medium's units: 8.5 x 25.4 = 215.9, 11 x 25.4 =
    // 279.4, and a quarter inch of margin is 6.35. The units field below still says inches.
    expectNear(paperOf(settings), {215.9, 279.4, 6.35, 6.35, 6.35, 6.35});
    EXPECT_EQ(settings.plotPaperUnits(), KtDbPlotSettings::kInches);

    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"ANSI_A_(8.50_x_11.00_Inches)"),
              Tavo::eOk);
    // The same paper size as Letter, but with margins of 19.05 at the bottom and top. The medium
    // is therefore found by its full name and not by its dimensions.
    expectNear(paperOf(settings), {215.9, 279.4, 6.35, 19.05, 6.35, 19.05});

    KtArray<const wchar_t *> names;
    names.append(L"before");
    EXPECT_EQ(validator().canonicalMediaNameList(&settings, names), Tavo::eOk);
    // The list call appends to what the caller already has: one entry of its own plus the 46 media
    // of "None".
    ASSERT_EQ(names.length(), 47);
    EXPECT_STREQ(names[0], L"before");
    EXPECT_STREQ(names[1], L"Letter_(8.50_x_11.00_Inches)");

    // Closest papers: by full size in inches, by printable area in millimetres.
    EXPECT_EQ(validator().setClosestMediaName(&settings, 8.5, 11, KtDbPlotSettings::kInches, false),
              Tavo::eOk);
    EXPECT_STREQ(validatorTestImp(settings)->m_canonicalMediaName.kwszPtr(),
                 L"Letter_(8.50_x_11.00_Inches)");
    // Here the margins are taken off before comparing. ISO A4 fits exactly: 210 - 7.5 - 7.5 = 195
    // and 297 - 20 - 20 = 257.
    EXPECT_EQ(validator().setClosestMediaName(&settings, 195, 257, KtDbPlotSettings::kMillimeters,
                                              true),
              Tavo::eOk);
    EXPECT_STREQ(validatorTestImp(settings)->m_canonicalMediaName.kwszPtr(),
                 L"ISO_A4_(210.00_x_297.00_MM)");
    expectNear(paperOf(settings), {210, 297, 7.5, 20, 7.5, 20});
    EXPECT_EQ(settings.plotPaperUnits(), KtDbPlotSettings::kMillimeters);
    EXPECT_EQ(validator().setClosestMediaName(&settings, 1, 1, KtDbPlotSettings::PlotPaperUnits(3),
                                              false),
              Tavo::eInvalidInput);

    // Units must agree with the medium's pixels.
    EXPECT_EQ(validator().setPlotPaperUnits(&settings, KtDbPlotSettings::kPixels),
              Tavo::eInvalidInput);
    // Inches and millimetres can be exchanged freely on a paper medium. Only pixels are tied to
    // the medium, in both directions.
    EXPECT_EQ(validator().setPlotPaperUnits(&settings, KtDbPlotSettings::kInches), Tavo::eOk);
    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"VGA_(480.00_x_640.00_Pixels)"),
              Tavo::eOk);
    EXPECT_EQ(validator().setPlotPaperUnits(&settings, KtDbPlotSettings::kMillimeters),
              Tavo::eInvalidInput);
    EXPECT_EQ(validator().setPlotPaperUnits(&settings, KtDbPlotSettings::kPixels), Tavo::eOk);

    // A name no medium has is stored with the first medium's size.
    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"nothing"), Tavo::eOk);
    // The unknown name is kept as given even though the size is that of Letter, so name and size
    // need not belong together after this call.
    EXPECT_STREQ(validatorTestImp(settings)->m_canonicalMediaName.kwszPtr(), L"nothing");
    expectNear(paperOf(settings), {215.9, 279.4, 6.35, 6.35, 6.35, 6.35});

    // Locale names: not found by canonical search, found by index.
    const wchar_t *locale = nullptr;
    EXPECT_EQ(validator().getLocaleMediaName(&settings, L"Letter (8.50 x 11.00 Inches)", locale),
              Tavo::eKeyNotFound);
    EXPECT_EQ(validator().getLocaleMediaName(&settings, L"ISO_A4_(210.00_x_297.00_MM)", locale),
              Tavo::eOk);
    EXPECT_STREQ(locale, L"ISO A4 (210.00 x 297.00 MM)");
    // Index 45 is the last of the 46 media, so 46 just below is the first one out of range.
    EXPECT_EQ(validator().getLocaleMediaName(&settings, 45, locale), Tavo::eOk);
    EXPECT_STREQ(locale, L"Sun Standard (900.00 x 1152.00 Pixels)");
    EXPECT_EQ(validator().getLocaleMediaName(&settings, 46, locale), Tavo::eInvalidInput);
}

// Covers paper sizes that belong to no listed medium. Asking for "none_user_media" appends the
// size already in the settings to the media list, makes it the active medium and leaves the
// settings' paper unchanged.
TEST_F(KtDbPlotSettingsValidatorTest, PreviousPaperSizeIsKeptAsAnExtraMedium)
{
    KtDbPlotSettings settings;
    KtDbPlotSettingsImp *imp = validatorTestImp(settings);
    imp->m_paperWidth = 100;
    imp->m_paperHeight = 50.8;
    // Units 0 are inches, while width, height and margins are held in millimetres.
    imp->m_plotPaperUnits = 0;
    imp->m_leftMargin = 25.4;
    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"none_user_media"), Tavo::eOk);
    ASSERT_EQ(validator().mediaList().length(), 47);
    // A reference into the validator's own list. The next setter call can rebuild that list, so it
    // must not be used after that.
    const psvPaperInfo &previous = validator().mediaList().last();
    EXPECT_STREQ(previous.localeName.kwszPtr(), L"Previous paper size (100.00 x 50.80 Inches)");
    // The extra medium holds its numbers in its own units: 50.8 / 25.4 = 2 inches, and the left
    // margin of 25.4 becomes 1.
    EXPECT_NEAR(previous.height, 2.0, 1e-9);
    EXPECT_NEAR(previous.leftMargin, 1.0, 1e-9);
    // The extra medium goes behind the 46 fixed ones, so its index equals their count.
    EXPECT_EQ(validator().activeMediaIndex(), 46);
    expectNear(paperOf(settings), {100, 50.8, 25.4, 0, 0, 0});

    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"ISO_A4_(210.00_x_297.00_MM)"),
              Tavo::eOk);
    // Choosing a listed medium drops the extra one again, so such entries don't pile up.
    EXPECT_EQ(validator().mediaList().length(), 46);
}

TEST_F(KtDbPlotSettingsValidatorTest, DevicesAndStyleSheetsComeFromTheRootFolder)
{
    KtDbPlotSettings settings;
    // The explicit refresh is what reads the root folder. As the first test shows, the list
    // getters alone would return nothing.
    validator().refreshLists(&settings);
    KtArray<const wchar_t *> devices;
    EXPECT_EQ(validator().plotDeviceList(devices), Tavo::eOk);
    // "None" plus a single device: names that differ only in case count as one.
    ASSERT_EQ(devices.length(), 2);
    EXPECT_STREQ(devices[0], L"None");
    // Which of the two spellings survives may depend on the order in which the folder is read, so
    // case is ignored here too.
    EXPECT_EQ(KtString(devices[1]).compareNoCase(L"a.pc5"), 0);
    KtArray<const wchar_t *> sheets;
    EXPECT_EQ(validator().plotStyleSheetList(sheets), Tavo::eOk);
    ASSERT_EQ(sheets.length(), 3);
    // The first entry is an empty name that stands for no style sheet. The rest are in
    // alphabetical order although SetUp created mono.stb first, and both .stb and .ctb files are
    // taken.
    EXPECT_STREQ(sheets[0], L"");
    EXPECT_STREQ(sheets[1], L"colour.ctb");
    EXPECT_STREQ(sheets[2], L"mono.stb");

    // A ".pc5" device in any case has the PDF papers.
    EXPECT_EQ(validator().setPlotCfgName(&settings, L"A.PC5"), Tavo::eOk);
    KtArray<const wchar_t *> names;
    EXPECT_EQ(validator().canonicalMediaNameList(&settings, names), Tavo::eOk);
    ASSERT_EQ(names.length(), 48);
    EXPECT_STREQ(names[0], L"ISO_expand_A0_(841.00_x_1189.00_MM)");
    EXPECT_EQ(validator().mediaList()[0].paperSizeId, 0);

    // A device that is not listed: list operations fail, setting a medium falls back to None.
    EXPECT_EQ(validator().setPlotCfgName(&settings, L"gone.pc5"), Tavo::eOk);
    // Emptied because the list call appends. Otherwise the old 48 names would still be there after
    // the failure.
    names.removeAll();
    EXPECT_EQ(validator().canonicalMediaNameList(&settings, names), Tavo::eInvalidInput);
    EXPECT_EQ(validator().setCanonicalMediaName(&settings, L"ISO_A3_(297.00_x_420.00_MM)"),
              Tavo::eOk);
    // Index 0 is "None", so the medium was looked up among that device's papers, although the
    // settings had named another device.
    EXPECT_EQ(validator().activeDeviceIndex(), 0);
    expectNear(paperOf(settings), {297, 420, 7.5, 20, 7.5, 20});

    // The style sheet is not looked up; null clears it.
    EXPECT_EQ(validator().setCurrentStyleSheet(&settings, L"other.ctb"), Tavo::eOk);
    const wchar_t *sheet = nullptr;
    EXPECT_EQ(settings.getCurrentStyleSheet(sheet), Tavo::eOk);
    EXPECT_STREQ(sheet, L"other.ctb");
    EXPECT_STREQ(validatorTestImp(settings)->m_plotStyleDependency.fileName().kwszPtr(),
                 L"other.ctb");
    EXPECT_EQ(validator().setCurrentStyleSheet(&settings, nullptr), Tavo::eOk);
    EXPECT_EQ(settings.getCurrentStyleSheet(sheet), Tavo::eOk);
    EXPECT_STREQ(sheet, L"");
    // Clearing the sheet also drops its file dependency, so none is left for a file that is no
    // longer used.
    EXPECT_FALSE(validatorTestImp(settings)->m_plotStyleDependency.isRegistered());
}

// Guards the hand-kept paper tables. A canonical name is the locale name with each blank replaced
// by an underscore, and the unit at its end must agree with the row's units code: 0 for inches, 1
// for millimetres, 2 for pixels.
TEST_F(KtDbPlotSettingsValidatorTest, BuiltInTablesFollowTheirNamingRule)
{
    struct Table
    {
        const plotsettings::Paper *rows;
        int count;
    };

    for (const Table &table : {Table{plotsettings::nonePapers, plotsettings::kNonePaperCount},
                               Table{plotsettings::pdfPapers, plotsettings::kPdfPaperCount},
                               Table{plotsettings::dwfPapers, plotsettings::kDwfPaperCount}}) {
        for (int i = 0; i < table.count; ++i) {
            const plotsettings::Paper &row = table.rows[i];
            std::wstring canonical = row.localeName;
            for (wchar_t &c : canonical)
                c = c == L' ' ? L'_' : c;
            EXPECT_EQ(canonical, row.canonicalName);
            const wchar_t *unit = row.units == 0   ? L" Inches)"
                                  : row.units == 1 ? L" MM)"
                                                   : L" Pixels)";
            EXPECT_NE(std::wstring(row.localeName).find(unit), std::wstring::npos)
                    << row.localeName;
        }
    }
    // The two tables share this paper. Inserting a row in front of it in either table breaks the
    // fixed indexes used here.
    EXPECT_STREQ(plotsettings::dwfPapers[46].canonicalName,
                 plotsettings::pdfPapers[0].canonicalName);
    // The margin is held in inches, about 0.7005, and is multiplied by 25.4 to compare it in
    // millimetres.
    EXPECT_NEAR(plotsettings::pdfPapers[47].rightMargin * 25.4, 17.79375, 1e-4);
    // The array is indexed by the Windows paper id, which is 118 for this envelope.
    EXPECT_STREQ(PE_PAPER::predefinedPaperInfo[118].name, L"PRC Envelope #10 Rotated");
    EXPECT_EQ(PE_PAPER::getUnitsForDevice(9), 1);
    EXPECT_EQ(PE_PAPER::getUnitsForDevice(1), 0);
    // Windows id 9 is A4 and id 1 is Letter. An id beyond the predefined ones, such as 300, counts
    // as metric.
    EXPECT_EQ(PE_PAPER::getUnitsForDevice(300), 1);
    // With no predefined name for id 200, the caller's own name is returned.
    EXPECT_STREQ(PE_PAPER::getCanonicalNameForDevice(200, PE_PAPER::kPredefined, L"Own").kwszPtr(),
                 L"Own");
}

// Builds one printer whose parallel lists disagree, to pin down which papers are taken and how
// each gets its canonical name. A paper that has a form of its own name keeps that name; otherwise
// it becomes "USER" followed by its id.
TEST_F(KtDbPlotSettingsValidatorTest, SystemPrinterPapersByIdFormAndUnits)
{
    FakePrinterSource::Printer office;
    office.names = {L"A4", L"Big", L"A4", L"Letter", L"Unsized"};
    office.ids = {9, 300, 9, 1}; // one id short
    // Sizes are in tenths of a millimetre: 2100 x 2970 is A4, and 2159 is 215.9 mm or 8.5 inches.
    office.sizes = {{2100, 2970}, {5000, 5000}, {2100, 2970}, {2159, 2794}};
    // Margins are in millimetres. The 6.35 of Letter must come out as 0.25, because that paper is
    // listed in inches.
    office.margins = {{4, 4, 5, 5}, {}, {}, {6.35, 6.35, 6.35, 6.35}};
    office.forms = {L"A4", L"Letter"};
    office.names[2] = L"A4 plain"; // same id, no form of its name
    printers.printers[L"Office"] = office;
    FakePrinterSource::Printer broken;
    // This printer opens but can't be read, so the check of openCount at the end also covers
    // closing the handle on the way out of a failure.
    broken.namesReadable = false;
    printers.printers[L"Broken"] = broken;

    // Used directly, without a validator. It finds the fake printers through the source that SetUp
    // installed.
    KtDbPlotSettingsValidatorPEImp pe;
    KtArray<psvPaperInfo> media;
    ASSERT_EQ(pe.getMediaList(KtString(L"Office"), media), Tavo::eOk);
    EXPECT_EQ(printers.openCount, 0);
    // Only the papers that names, ids and sizes all describe.
    ASSERT_EQ(media.length(), 4);

    struct Case
    {
        const wchar_t *canonical;
        int units;
        double width, height, left;
    };

    const Case cases[] = {
            {L"A4", 1, 210, 297, 4},
            {L"USER300", 1, 500, 500, 0},
            {L"USER9", 1, 210, 297, 0},
            {L"Letter", 0, 8.5, 11, 0.25},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(media[i].canonicalName.kwszPtr(), cases[i].canonical);
        EXPECT_EQ(media[i].units, cases[i].units);
        EXPECT_NEAR(media[i].width, cases[i].width, 1e-9);
        EXPECT_NEAR(media[i].height, cases[i].height, 1e-9);
        EXPECT_NEAR(media[i].leftMargin, cases[i].left, 1e-9);
    }
    EXPECT_STREQ(media[0].localeName.kwszPtr(), L"A4");
    EXPECT_EQ(media[0].paperSizeId, 9);

    // Printers that cannot be opened or read leave the list as it was.
    for (const wchar_t *name : {L"Broken", L"Missing"}) {
        EXPECT_EQ(pe.getMediaList(KtString(name), media), Tavo::eInvalidInput);
        EXPECT_EQ(media.length(), 4);
    }
    EXPECT_EQ(printers.openCount, 0);

    // Through the validator: a printer named in the settings but not in the device list fails.
    KtDbPlotSettings settings;
    EXPECT_EQ(validator().setPlotCfgName(&settings, L"Office"), Tavo::eOk);
    KtArray<const wchar_t *> names;
    // The name is stored without complaint, but media can only be listed for a device in the
    // device list, and that one comes from the root folder and not from the printers.
    EXPECT_EQ(validator().canonicalMediaNameList(&settings, names), Tavo::eInvalidInput);
}

TEST_F(KtDbPlotSettingsValidatorTest, RealPrintersListTheirPapers)
{
    (void)pvSetPrinterSource(nullptr);
    // Null takes the fake source away for this test. TearDown still restores the former source
    // that SetUp saved.
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    // A machine without printers is a normal case, so the test is skipped and doesn't fail.
    if (available.isEmpty())
        GTEST_SKIP() << "no printer on this machine";
    KtDbPlotSettingsValidatorPEImp pe;
    KtArray<psvPaperInfo> media;
    const std::wstring name = available.first().printerName().toStdWString();
    // Which printer comes first depends on the machine, so only properties that hold for any paper
    // are checked below.
    EXPECT_EQ(pe.getMediaList(KtString(name.c_str()), media), Tavo::eOk);
    for (const psvPaperInfo &medium : media) {
        EXPECT_FALSE(medium.canonicalName.isEmpty());
        EXPECT_GT(medium.width, 0.0);
    }
}

namespace {
// Takes a real database from its base class, because a view name can only be looked up in one.
class KtDbPlotSettingsValidatorDbTest : public PvEntityDatabaseTest
{
protected:
    KtDbPlotSettingsValidatorDbTest() : PvEntityDatabaseTest(true) {}
};
} // namespace

TEST_F(KtDbPlotSettingsValidatorDbTest, ViewNamePassesTheLookUpStatusOn)
{
    KtDbPlotSettingsValidatorImp validator;
    // Settings that are in no database can't resolve a view name, so the call fails before any
    // search.
    KtDbPlotSettings loose;
    EXPECT_EQ(validator.setPlotViewName(&loose, L"Front"), Tavo::eNoDatabase);

    auto *settings = new KtDbPlotSettings;
    KtDbObjectId id;
    // From here on the database owns the settings, which is why they are never deleted here. They
    // stay open until the close at the end.
    ASSERT_EQ(db->addKtDbObject(id, settings), Tavo::eOk);
    EXPECT_EQ(validator.setPlotViewName(settings, L"No such view"), Tavo::eKeyNotFound);
    // A failed look-up must not leave a half-set view behind.
    EXPECT_TRUE(validatorTestImp(*settings)->m_plotViewId.isNull());
    EXPECT_EQ(settings->close(), Tavo::eOk);
}
