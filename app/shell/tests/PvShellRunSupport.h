// Test support of whole runs of the shell in a forked child: data and cache folders of the test's
// own, the offscreen platform unless another is asked, and the program's argv.
#pragma once

#include "PvXServer.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class PvShellRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit() + "/data");
        qputenv("XDG_CACHE_HOME", data.path().toLocal8Bit() + "/cache");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    /// argv of the program with the given arguments; the texts live as long as the fixture.
    char **arguments(std::vector<QByteArray> words)
    {
        texts = std::move(words);
        texts.insert(texts.begin(), QByteArray("MorvaViewer"));
        pointers.clear();
        for (QByteArray &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        argc = int(texts.size());
        return pointers.data();
    }

    QTemporaryDir data;
    std::vector<QByteArray> texts;
    std::vector<char *> pointers;
    int argc = 0;
};

/// A whole run in a real window, on the X server that the test program's tests share.
class PvShellWindowRunTest : public PvShellRunTest
{
protected:
    static void SetUpTestSuite() { PvSuiteXServer::start(); }

    static void TearDownTestSuite() { PvSuiteXServer::stop(); }

    void SetUp() override
    {
        if (PvSuiteXServer::display().isEmpty())
            GTEST_SKIP() << PvSuiteXServer::error();
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", PvSuiteXServer::display());
        PvShellRunTest::SetUp();
        qputenv("XDG_CONFIG_HOME", data.path().toLocal8Bit() + "/config");
    }
};
