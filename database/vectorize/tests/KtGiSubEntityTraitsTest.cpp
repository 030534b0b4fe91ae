/*
 * Checks the colour and attribute answers of two traits classes. KtGiNonEntityTraits gets values
 * through its setters that differ from its defaults, and its getters must still answer the
 * defaults; the bodies it inherits from the interface are tried after that. For KtGiLayerTraits a
 * small subclass supplies a chosen true colour, and the inherited color() has to turn it into a
 * colour index.
 */
#include "KtGiSubEntityTraits.h"

#include "KtGiLayerTraits.h"
#include "KtGiNonEntityTraits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Only the true colour matters to the layer traits; the rest answers neutral values.
class PvGiFixedColorLayerTraits : public KtGiLayerTraits
{
public:
    explicit PvGiFixedColorLayerTraits(KtCmEntityColor color) : m_color(color) {}

    void setColor(std::uint16_t) override {}

    void setTrueColor(const KtCmEntityColor &) override {}

    void setLayer(KtDbObjectId) override {}

    void setLineType(KtDbObjectId) override {}

    void setSelectionMarker(std::int64_t) override {}

    void setFillType(KtGiFillType) override {}

    void setLineWeight(KtDb::LineWeight) override {}

    void setLineTypeScale(double) override {}

    void setThickness(double) override {}

    KtCmEntityColor trueColor() const override { return m_color; }

    KtDbObjectId layerId() const override { return {}; }

    KtDbObjectId lineTypeId() const override { return {}; }

    KtGiFillType fillType() const override { return kKtGiFillNever; }

    KtDb::LineWeight lineWeight() const override { return static_cast<KtDb::LineWeight>(-1); }

    double lineTypeScale() const override { return 1.0; }

    double thickness() const override { return 0.0; }

private:
    KtCmEntityColor m_color;
};

} // namespace

TEST(KtGiNonEntityTraits, IgnoresSettersAndAnswersFixedValues)
{
    KtGiNonEntityTraits traits;
    // A stub address only compared, never followed.
    static char stubStandIn;
    // The id is non-null on purpose: had a setter stored it, the isNull() checks on layer, line
    // type and material below would fail.
    const KtDbObjectId someId(reinterpret_cast<KtDbStub *>(&stubStandIn));

    KtCmEntityColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    traits.setColor(5);
    traits.setTrueColor(red);
    traits.setLayer(someId);
    traits.setLineType(someId);
    traits.setMaterial(someId);
    traits.setFillType(kKtGiFillNever);
    traits.setLineWeight(static_cast<KtDb::LineWeight>(25));
    traits.setLineTypeScale(3.0);
    traits.setThickness(2.0);
    traits.setSelectionGeom(true);
    traits.setSectionable(true);

    EXPECT_EQ(traits.color(), 0);
    // The top byte 0xC2 is the by-colour method and the three bytes below it are zero, so nothing
    // of the colour set above remains.
    EXPECT_EQ(traits.trueColor().color(), 0xC2000000u);
    EXPECT_EQ(traits.trueColor().colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_TRUE(traits.layerId().isNull());
    EXPECT_TRUE(traits.lineTypeId().isNull());
    EXPECT_TRUE(traits.materialId().isNull());
    EXPECT_EQ(traits.fillType(), kKtGiFillAlways);
    EXPECT_EQ(static_cast<int>(traits.lineWeight()), 0);
    EXPECT_EQ(traits.lineTypeScale(), 0.0);
    EXPECT_EQ(traits.thickness(), 0.0);
    EXPECT_FALSE(traits.selectionGeom());
    EXPECT_FALSE(traits.sectionable());

    // The interface's own bodies: unsupported traits say so and leave outputs alone.
    EXPECT_EQ(traits.setDrawFlags(0x10), Tavo::eNotImplementedYet);
    EXPECT_EQ(traits.drawFlags(), 0u);
    EXPECT_EQ(traits.setShadowFlags(KtGiSubEntityTraits::kShadowsIgnore), Tavo::eNotImplementedYet);
    EXPECT_EQ(traits.shadowFlags(), KtGiSubEntityTraits::kShadowsCastAndReceive);
    // Starts as a non-null id so that an overwrite with null would show in the comparison below.
    KtDbObjectId plotStyle = someId;
    EXPECT_EQ(static_cast<int>(traits.getPlotStyleNameId(plotStyle)), 0);
    EXPECT_EQ(plotStyle, someId);
    EXPECT_TRUE(traits.visualStyle().isNull());
    EXPECT_EQ(traits.mapper(), nullptr);
}

TEST(KtGiLayerTraits, ColorIsTheIndexOfTheTrueColor)
{
    struct Case
    {
        const char *name;
        // The top byte picks the method and the low bits hold an index where the method uses one:
        // 0xC3000005 gives 5. By layer and by block both have zero low bits here, yet answer 256
        // and 0, so the method alone decides them.
        unsigned int word;
        std::uint16_t expected;
    };

    const Case cases[] = {
            {"by index", 0xC3000005u, 5},
            {"by layer", 0xC0000000u, 256},
            {"by block", 0xC1000000u, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The subclass does not override color(), so the base has to derive the index from the
        // word passed here.
        const PvGiFixedColorLayerTraits traits{KtCmEntityColor(c.word)};
        EXPECT_EQ(traits.color(), c.expected);
    }
}
