#pragma once

// Runs SHX shape programs into polylines, circular arcs and circles in shape units.

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtShxFont.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// One run of a shape (and the subshapes it calls) over a font's shape data. Tracks the pen, the
/// scales, the box and the end point; with collect on, fills the output record.
class PvShxVectorizer
{
public:
    /// Subshapes nest at most this deep; a deeper call fails as an absent shape does.
    static constexpr int kMaxDepth = 16;
    /// Commands one run may carry out, subshapes included; a shape that calls others many
    /// times at every level would otherwise run for ages. Past it the run fails as above.
    static constexpr std::size_t kMaxCommands = std::size_t(1) << 16;

    PvShxVectorizer(PvBinaryData &data, bool extentsMode);
    PvShxVectorizer(const PvShxVectorizer &) = delete;
    PvShxVectorizer &operator=(const PvShxVectorizer &) = delete;

    /// Runs the shape of code: eOk, or eKeyNotFound when the code (or a subshape it calls) is
    /// not in the font. end receives the final pen position.
    Tavo::ErrorStatus drawAux(KtShxFont *font, wchar_t code, KtGePoint2d &end, bool subshape);

    void setProperties(const PvTextProperties &properties) { m_properties = properties; }

    void setFontFlags(std::uint32_t flags) { m_fontFlags = flags; }

    void setOutput(_TypeShapeInfo *record) { m_output = record; }

    void setCollect(bool on) { m_collect = on; }

    void setScale(double x, double y)
    {
        m_xScale = x;
        m_yScale = y;
    }

    void setCurrentPoint(const KtGePoint2d &point) { m_current = point; }

    double xScale() const { return m_xScale; }

    double yScale() const { return m_yScale; }

    bool drawn() const { return m_drawn; }

    bool boxEmpty() const { return m_boxEmpty; }

    const KtGePoint2d &boxMin() const { return m_boxMin; }

    const KtGePoint2d &boxMax() const { return m_boxMax; }

private:
    bool nextByte(std::uint8_t &byte);
    bool nextSigned(int &value);
    void extendBox(const KtGePoint2d &point);
    void moveTo(const KtGePoint2d &point);
    void drawTo(const KtGePoint2d &point);
    void finishPolyline();
    void recordArc(double start, double end, const KtGePoint2d &center, double radius);
    bool octantArc(int startOffset, int endOffset, int radius, int octant);
    void bulgeArc(double dx, double dy, int bulge);
    /// Skips one command with its operands; false when the data ends first.
    bool skipCommand(bool unifont);
    Tavo::ErrorStatus runSubshape(KtShxFont *font, std::uint16_t code, bool subshape);

    PvBinaryData &m_data;
    std::size_t m_pos = 0;
    double m_xScale = 1.0;
    double m_yScale = 1.0;
    KtGePoint2d m_current;
    std::vector<KtGePoint2d> m_points;
    KtGePoint2d m_boxMin;
    KtGePoint2d m_boxMax;
    bool m_boxEmpty = true;
    PvTextProperties m_properties;
    std::vector<KtGePoint3d> m_polyline;
    std::uint32_t m_fontFlags = 0;
    _TypeShapeInfo *m_output = nullptr;
    int m_depth = 0;
    std::size_t m_commands = 0;
    PvShxVectorizer *m_root = this; // keeps the command count of the whole run
    bool m_collect = false;
    bool m_penDown = true;
    bool m_boxOn = true;
    bool m_outputOn = true;
    bool m_extentsMode = false;
    bool m_drawn = false;
};
