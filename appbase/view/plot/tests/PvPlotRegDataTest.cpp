// The previous plot settings in the configuration store: the stored texts, the order of reading,
// the two spaces and the switch "IsSaveLayout".

#include "PvPlotRegData.h"

#include "PvPlotConfigData.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

#include "CRegKey.h"

namespace {

/// Keeps the settings store of each test in a temporary folder of its own.
class PvPlotRegData : public ::testing::Test
{
protected:
    // GoogleTest runs this before each test on a new fixture object, so a value written by one
    // test cannot be read by the next. A failed check here also keeps the test body from running
    // against the user's own settings.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The path applies only to QSettings objects created after this call, so it must be set
        // before a test or the code under test opens the store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(temp.path()));
    }

    /// The stored text of a value of the model-space or layout record.
    static QString stored(const char *space, const char *value)
    {
        // A missing value comes back as an empty text, so through this helper it looks the same as
        // a stored empty one.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
        return settings
                .value(QStringLiteral("Config/Previous plot settings/%1/%2")
                               .arg(QLatin1String(space), QLatin1String(value)))
                .toString();
    }

    // The fields set here differ from what an empty record holds, so a value that is not carried
    // over shows up in the comparison. The negative numbers check that the sign survives the text
    // form.
    static PvPlotConfigData sample()
    {
        PvPlotConfigData record;
        record.plotConfig = L"DWG To PDF.pc5";
        record.plotDevice = L"PDF";
        record.printerType = 2;
        record.paperSize = L"ISO_A4";
        record.plotView = L"North";
        record.currentStyleSheet = L"mono.ctb";
        record.leftMarginX = 6.35;
        record.leftMarginY = 5;
        record.winMinX = -1.25;
        record.winMaxY = 40;
        record.customScaleDenominator = 50;
        // In decimal this is 1024 + 128 + 16 + 4 = 1172, the text expected in the store.
        record.plotLayoutFlag = 0x494;
        record.plotRotation = 1;
        record.plotType = 4;
        record.scaleType = 16;
        record.imageOriginX = 2.5;
        record.offsetX = 1.5;
        record.offsetY = -0.25;
        record.portrait = true;
        record.reverse = true;
        return record;
    }

    PvTempDir temp;
};

} // namespace

TEST_F(PvPlotRegData, WritesEachValueInItsFormatAndReadsItBack)
{
    const PvPlotConfigData record = sample();
    ASSERT_TRUE(writeModelSpacePlotRegData(&record));
    // Margins are written with four decimals and offsets with six, while whole numbers and
    // switches are plain decimal digits.
    EXPECT_EQ(stored("Model", "leftMarginX"), QStringLiteral("6.3500"));
    EXPECT_EQ(stored("Model", "offsetX"), QStringLiteral("1.500000"));
    EXPECT_EQ(stored("Model", "printerType"), QStringLiteral("2"));
    EXPECT_EQ(stored("Model", "plotLayoutFlag"), QStringLiteral("1172"));
    EXPECT_EQ(stored("Model", "portrait"), QStringLiteral("1"));
    EXPECT_EQ(stored("Model", "plotConfig"), QStringLiteral("DWG To PDF.pc5"));

    // Reading into a fresh record proves that the values come from the store and not from the one
    // written.
    PvPlotConfigData back;
    ASSERT_TRUE(readModelSpacePlotRegData(&back));
    EXPECT_EQ(back.plotConfig, record.plotConfig);
    EXPECT_EQ(back.plotDevice, record.plotDevice);
    EXPECT_EQ(back.printerType, 2);
    EXPECT_EQ(back.paperSize, record.paperSize);
    EXPECT_EQ(back.plotView, record.plotView);
    EXPECT_EQ(back.currentStyleSheet, record.currentStyleSheet);
    EXPECT_DOUBLE_EQ(back.leftMarginX, 6.35);
    EXPECT_DOUBLE_EQ(back.winMinX, -1.25);
    EXPECT_DOUBLE_EQ(back.winMaxY, 40);
    EXPECT_DOUBLE_EQ(back.customScaleDenominator, 50);
    EXPECT_EQ(back.plotLayoutFlag, 0x494);
    EXPECT_EQ(back.plotRotation, 1);
    EXPECT_EQ(back.plotType, 4);
    EXPECT_EQ(back.scaleType, 16);
    EXPECT_DOUBLE_EQ(back.imageOriginX, 2.5);
    EXPECT_DOUBLE_EQ(back.offsetX, 1.5);
    EXPECT_DOUBLE_EQ(back.offsetY, -0.25);
    EXPECT_TRUE(back.portrait);
    EXPECT_TRUE(back.reverse);
    // Four decimals are all that is kept.
    PvPlotConfigData fine = record;
    // The fifth decimal rounds the fourth up, so 1.23456 is stored as 1.2346. The record read into
    // still holds 5 here from the first read, so the new value also shows that a second read
    // overwrites it.
    fine.leftMarginY = 1.23456;
    ASSERT_TRUE(writeModelSpacePlotRegData(&fine));
    ASSERT_TRUE(readModelSpacePlotRegData(&back));
    EXPECT_DOUBLE_EQ(back.leftMarginY, 1.2346);
}

TEST_F(PvPlotRegData, AMissingValueEndsTheReadWithTheValuesBeforeIt)
{
    const PvPlotConfigData record = sample();
    ASSERT_TRUE(writePaperSpacePlotRegData(&record));
    {
        // The inner block ends the life of this object, which writes the removals out before the
        // record is read.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
        settings.remove(QStringLiteral("Config/Previous plot settings/Layout/reverse"));
        // The value of portrait stays in the store as 1. Finding it false after the read therefore
        // shows that reading stopped at this gap and did not skip over it.
        settings.remove(QStringLiteral("Config/Previous plot settings/Layout/offsetY"));
    }
    PvPlotConfigData back;
    // A false result does not mean an untouched record: the values read before the gap are already
    // in it.
    EXPECT_FALSE(readPaperSpacePlotRegData(&back));
    EXPECT_EQ(back.plotConfig, record.plotConfig);
    EXPECT_EQ(back.plotType, 4);
    EXPECT_DOUBLE_EQ(back.imageOriginX, 2.5);
    // offsetX waits for offsetY, its pair, which is missing; portrait comes after it.
    EXPECT_DOUBLE_EQ(back.offsetX, 0.0);
    EXPECT_FALSE(back.portrait);
    EXPECT_FALSE(back.reverse);

    EXPECT_FALSE(readPaperSpacePlotRegData(nullptr));
    EXPECT_FALSE(writePaperSpacePlotRegData(nullptr));
}

TEST_F(PvPlotRegData, ModelAndLayoutRecordsAreIndependent)
{
    // These locations use backslashes and begin with one, unlike the slash-separated keys that the
    // tests pass to QSettings.
    EXPECT_STREQ(ktplotRegDataRootLocation(true), L"\\Config\\Previous plot settings\\Model");
    EXPECT_STREQ(ktplotRegDataRootLocation(false), L"\\Config\\Previous plot settings\\Layout");

    PvPlotConfigData model = sample();
    ASSERT_TRUE(writeModelSpacePlotRegData(&model));
    PvPlotConfigData layout;
    // With only the model record stored, the layout read fails and does not fall back to it.
    EXPECT_FALSE(readPaperSpacePlotRegData(&layout));
    EXPECT_TRUE(layout.plotConfig.IsEmpty());

    layout.plotConfig = L"Laser";
    ASSERT_TRUE(writePaperSpacePlotRegData(&layout));
    wchar_t *name = nullptr;
    // The name needs a buffer from ktutUpdString, because the lookup replaces the text through the
    // same pointer. The caller still owns the result and releases it with ktutDelBuffer.
    ASSERT_EQ(ktutUpdString(L"old", name), Tavo::eOk);
    ASSERT_TRUE(ktplotGetPreviousConfigNameFromReg(name, true));
    EXPECT_STREQ(name, L"DWG To PDF.pc5");
    ASSERT_TRUE(ktplotGetPreviousConfigNameFromReg(name, false));
    EXPECT_STREQ(name, L"Laser");
    void *buffer = name;
    ktutDelBuffer(buffer);
}

TEST_F(PvPlotRegData, PreviousDeviceNameStaysWhenNoneIsStored)
{
    wchar_t *name = nullptr;
    ASSERT_EQ(ktutUpdString(L"old", name), Tavo::eOk);
    // A failed lookup keeps the old text and its buffer, which must still be released below.
    EXPECT_FALSE(ktplotGetPreviousConfigNameFromReg(name, true));
    EXPECT_STREQ(name, L"old");
    void *buffer = name;
    ktutDelBuffer(buffer);
}

TEST_F(PvPlotRegData, SaveLayoutSwitchStartsAsZero)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
    const QString key = QStringLiteral("Config/Previous plot settings/IsSaveLayout");
    // The read has a side effect: when the switch is missing, it returns false and also stores
    // "0".
    EXPECT_FALSE(readSaveLayoutRegValue());
    settings.sync();
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("0"));

    // Any nonzero number is meant as on, so 5 ends up as "1" in the store.
    writeSaveLayoutRegValue(5);
    settings.sync();
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("1"));
    EXPECT_TRUE(readSaveLayoutRegValue());
    writeSaveLayoutRegValue(0);
    EXPECT_FALSE(readSaveLayoutRegValue());
}
