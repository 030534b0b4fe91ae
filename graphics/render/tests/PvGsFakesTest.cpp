// The device colours and properties the records read, through the shared fakes.

#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

TEST(PvGsDeviceImpl, ColoursByMethodAndFlags)
{
    PvFakeGsDevice device;
    // The index colours follow the white background: the light palette, a black foreground.
    device.setBackgroundColor(0x00FFFFFF);
    KtCmEntityColor red;
    (void)red.setRGB(255, 0, 0);
    KtCmEntityColor index1;
    (void)index1.setColorIndex(1);
    KtCmEntityColor index257;
    (void)index257.setColorIndex(257);
    const KtCmEntityColor foreground(0xC5000000u);
    const KtCmEntityColor none(0xC8000000u);
    const KtCmEntityColor byLayer(0xC0000000u);

    EXPECT_EQ(device.getRGBColor(red, 0), 0x0000FFu);
    EXPECT_EQ(device.getRGBColor(index1, 0), 0x0000FFu);
    EXPECT_EQ(device.getRGBColor(index257, 0), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(foreground, 0), 0u);
    EXPECT_EQ(device.getRGBColor(none, 0), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(byLayer, 0), 0u);
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kBackground), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kXorBackground), 0xFFFF00u);
    // Fading scales each channel, here by 0.5 without an environment, truncating: 255 gives
    // 127. The background and the none colour stay unfaded; 0x80 fades once more.
    const KtCmEntityColor grey(0xC2808080u);
    EXPECT_EQ(device.getRGBColor(red, PvGsDeviceImpl::kLockedFade), 0x00007Fu);
    EXPECT_EQ(device.getRGBColor(grey, PvGsDeviceImpl::kLockedFade), 0x404040u);
    EXPECT_EQ(device.getRGBColor(grey, PvGsDeviceImpl::kLockedFade | PvGsDeviceImpl::kSecondFade),
              0x202020u);
    EXPECT_EQ(device.getRGBColor(index257, PvGsDeviceImpl::kLockedFade), 0xFFFFFFu);
    EXPECT_EQ(device.getRGBColor(none, PvGsDeviceImpl::kSecondFade), 0xFFFFFFu);
    PvGsEnvironment &env = device.addEnvironment();
    env.layerLockFade = 0.5;
    EXPECT_EQ(device.getRGBColor(grey, PvGsDeviceImpl::kLockedFade), 0x404040u);
    env.layerLockFade = -1.0; // a negative factor does not fade
    EXPECT_EQ(device.getRGBColor(grey, PvGsDeviceImpl::kLockedFade), 0x808080u);
    env.layerLockFade = 0.25;
    EXPECT_EQ(device.getRGBColor(index1, PvGsDeviceImpl::kLockedFade), 0x00003Fu);

    EXPECT_EQ(device.getRGBColor(256), 0xFFFFFFu); // index 256 is the background
    EXPECT_EQ(device.getRGBColor(0), 0u);
    EXPECT_EQ(device.getRGBColor(257), 0u);
    device.setLogicalPalette(static_cast<const unsigned char *>(nullptr), 0);
    EXPECT_EQ(device.getRGBColor(7), 0u);
    EXPECT_EQ(device.getRGBColor(foreground, 0), 0u);
}

TEST(PvGsDeviceImpl, EnvironmentIsThePropertyOfItsName)
{
    PvFakeGsDevice device;
    EXPECT_EQ(device.environment(), nullptr);
    PvGsEnvironment &env = device.addEnvironment();
    EXPECT_EQ(device.environment(), &env);
    EXPECT_TRUE(env.outlineOnBackground);
    EXPECT_TRUE(env.textDegrade);
    EXPECT_EQ(env.lineWeightEnlargeFactor, 1);
    device.properties().putAt(L"Environment", new PvGsPropertyValue);
    EXPECT_EQ(device.environment(), nullptr); // not an environment
    device.properties().putAt(L"Environment", nullptr);
    EXPECT_EQ(device.properties().getAt(L"Environment"), nullptr);
}
