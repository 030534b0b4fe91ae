// The test program keeps the user's settings and data out of reach: before any test runs, the
// settings store and the user's data folder point into a folder of the program's own, so that a
// run by hand (without the test driver's environment) never writes into the real settings.

#include "PvTestSupport.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

class PlotConfigSettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<PvTempDir>("pvplotconfig-settings");
        ASSERT_TRUE(m_folder->isValid()) << "no temporary settings folder could be made";
        const std::string config = m_folder->path("config");
        const std::string data = m_folder->path("data");
        std::error_code error;
        ASSERT_TRUE(std::filesystem::create_directory(config, error)) << error.message();
        ASSERT_TRUE(std::filesystem::create_directory(data, error)) << error.message();
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        // Qt reads the variable once; the explicit paths hold even if something read it already.
        const QString path = QString::fromStdString(config);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

    std::unique_ptr<PvTempDir> m_folder;
};

PlotConfigSettingsEnvironment *const g_settings = static_cast<PlotConfigSettingsEnvironment *>(
        ::testing::AddGlobalTestEnvironment(new PlotConfigSettingsEnvironment));

} // namespace

TEST(PlotConfigTestSettings, TheSettingsStoreLiesInTheProgramsOwnFolder)
{
    ASSERT_TRUE(g_settings->m_folder && g_settings->m_folder->isValid());
    const QString folder = QString::fromStdString(g_settings->m_folder->path());
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("belnik"),
                   QStringLiteral("MorvaViewer"));
    EXPECT_TRUE(user.fileName().startsWith(folder + QLatin1Char('/')))
            << user.fileName().toStdString();
    EXPECT_EQ(std::getenv("XDG_DATA_HOME"), g_settings->m_folder->path("data"));
}
