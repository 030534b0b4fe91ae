// Runs SHX shape programs.

#include "PvShxVectorizer.h"

#include "KtGeVector2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kShxPi = 3.14159265358979323846;

// The unit steps of the 16 vector directions.
constexpr double kShxDirection[16][2] = {
        {1, 0},  {1, 0.5},   {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1}, {-1, 1}, {-1, 0.5},
        {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1}, {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

} // namespace

PvShxVectorizer::PvShxVectorizer(PvBinaryData &data, bool extentsMode)
    : m_data(data), m_extentsMode(extentsMode)
{
    m_polyline.reserve(10);
}

// Returns false at the end of the data and moves nothing. The operand reads go through here, so a
// shape cut short cannot run past its buffer.
bool PvShxVectorizer::nextByte(std::uint8_t &byte)
{
    if (m_pos >= m_data.size())
        return false;
    byte = m_data[m_pos++];
    return true;
}

bool PvShxVectorizer::nextSigned(int &value)
{
    std::uint8_t byte = 0;
    if (!nextByte(byte))
        return false;
    // Reads the byte as two's complement: 0xFF is -1 and 0x80 is -128.
    value = static_cast<std::int8_t>(byte);
    return true;
}

void PvShxVectorizer::extendBox(const KtGePoint2d &point)
{
    // The first point becomes the box itself; starting from a zero box would pull the origin into
    // every extent.
    if (m_boxEmpty) {
        m_boxMin = m_boxMax = point;
        m_boxEmpty = false;
        return;
    }
    m_boxMin.x = std::min(m_boxMin.x, point.x);
    m_boxMin.y = std::min(m_boxMin.y, point.y);
    m_boxMax.x = std::max(m_boxMax.x, point.x);
    m_boxMax.y = std::max(m_boxMax.y, point.y);
}

// Ends the polyline in progress and opens a new one at the point, even with the pen up. If nothing
// is drawn from there, finishPolyline drops the single point. The box takes the point only when
// the pen is down or in extents mode.
void PvShxVectorizer::moveTo(const KtGePoint2d &point)
{
    if (m_boxOn && (m_penDown || m_extentsMode))
        extendBox(point);
    if (m_outputOn) {
        finishPolyline();
        m_polyline.emplace_back(point.x, point.y, 0.0);
    }
    m_current = point;
}

// The position advances with the pen up as well; only the vertex and the box depend on visibility.
// A call to moveTo must come first, as it supplies the first vertex.
void PvShxVectorizer::drawTo(const KtGePoint2d &point)
{
    const bool visible = m_penDown || m_extentsMode;
    if (m_boxOn && visible)
        extendBox(point);
    if (m_outputOn && visible)
        m_polyline.emplace_back(point.x, point.y, 0.0);
    m_current = point;
}

void PvShxVectorizer::finishPolyline()
{
    // One point is no line. Polylines are stored end to end with their sizes beside them: one of 3
    // points and one of 2 add five points and the counts 3 and 2. m_drawn is set even when nothing
    // is collected.
    if (m_polyline.size() > 1) {
        m_drawn = true;
        if (m_collect && m_output != nullptr) {
            m_output->contours.points.insert(m_output->contours.points.end(), m_polyline.begin(),
                                             m_polyline.end());
            m_output->contours.counts.push_back(static_cast<int>(m_polyline.size()));
        }
    }
    m_polyline.clear();
}

// Takes angles in radians with end not below start, so the arc is stored counter-clockwise
// whichever way it was drawn. It does not move the current point; callers do that with moveTo
// afterwards.
void PvShxVectorizer::recordArc(double start, double end, const KtGePoint2d &center, double radius)
{
    const bool visible = m_penDown || m_extentsMode;
    if (m_boxOn && visible) {
        // The box is built from nine evenly spaced points, ends included. For an arc from 0 to pi
        // the step is pi / 8 and the fifth point is the top.
        const double step = (end - start) / 8.0;
        for (int i = 0; i <= 8; ++i) {
            const double a = start + step * i;
            extendBox(
                    KtGePoint2d(center.x + std::cos(a) * radius, center.y + std::sin(a) * radius));
        }
        m_drawn = true;
    }
    if (m_outputOn && visible) {
        finishPolyline();
        if (m_collect && m_output != nullptr) {
            // A full turn is stored as a circle; the tolerance absorbs rounding in the angles.
            if (std::fabs(end - start - 2.0 * kShxPi) <= 1e-10) {
                m_output->circles.push_back(FontCircle{center, radius});
            } else {
                FontArc arc;
                arc.center = center;
                arc.startVector = KtGeVector2d(std::cos(start) * radius, std::sin(start) * radius);
                arc.sweep = end - start;
                arc.radius = radius;
                m_output->arcs.push_back(arc);
            }
        }
        m_drawn = true;
    }
}

// Draws an arc that begins at the current point and leaves the current point at its other end.
// Angles are counted in octants of 45 degrees, and the offsets are 256ths of an octant. The sign
// of octant gives the direction, bits 4 to 6 the first octant and the low four bits the number of
// octants, where 0 means all eight.
bool PvShxVectorizer::octantArc(int startOffset, int endOffset, int radius, int octant)
{
    const bool counterClockwise = octant >= 0;
    // The byte 0x92 arrives as -110, and the mask brings back 0x12: first octant 1, two octants,
    // clockwise from 45 to -45 degrees.
    const int bits = counterClockwise ? octant : (octant & 0x7F);
    const int first = (bits >> 4) & 7;
    int count = bits & 0x0F;
    if (count == 0)
        count = 8;
    // With an end offset the last octant is only partly covered, so one whole octant fewer is
    // counted. First octant 0, count 3 and offsets 56 and 28 run from 56/256 to 2 + 28/256
    // octants, about 9.8 to 94.9 degrees.
    if (endOffset != 0)
        --count;
    double a0 = 0.0;
    double a1 = 0.0;
    if (counterClockwise) {
        int last = first + count;
        if (last >= 8)
            last -= 8;
        a0 = first + startOffset / 256.0;
        a1 = last + endOffset / 256.0;
    } else {
        int last = first - count;
        if (last < 0)
            last += 8;
        a0 = first - startOffset / 256.0;
        a1 = last - endOffset / 256.0;
    }
    a0 *= kShxPi / 4.0;
    a1 *= kShxPi / 4.0;
    // The current point lies on the arc at angle a0, so the centre is found by going back along
    // that radius.
    const KtGePoint2d center(m_current.x - std::cos(a0) * m_xScale * radius,
                             m_current.y - std::sin(a0) * m_yScale * radius);
    double start = counterClockwise ? a0 : a1;
    double end = counterClockwise ? a1 : a0;
    // Brings an arc across angle 0 into rising order. Eight octants give equal angles, which
    // become a full turn here and so a circle in recordArc.
    if (end <= start)
        end += 2.0 * kShxPi;
    recordArc(start, end, center, radius * m_xScale);
    // Uses a1, not end: for a clockwise arc the pen finishes at the angle recorded as the start.
    moveTo(KtGePoint2d(center.x + std::cos(a1) * m_xScale * radius,
                       center.y + std::sin(a1) * m_yScale * radius));
    return true;
}

// Draws from the current point by an unscaled step dx, dy; bulge sets the height of the arc over
// its chord, and its sign the side.
void PvShxVectorizer::bulgeArc(double dx, double dy, int bulge)
{
    const KtGePoint2d p0 = m_current;
    const KtGePoint2d p1(p0.x + dx * m_xScale, p0.y + dy * m_yScale);
    const double chordX = p1.x - p0.x;
    const double chordY = p1.y - p0.y;
    const double chord = std::sqrt(chordX * chordX + chordY * chordY);
    // Without a bulge it is a straight line; a chord of no length must also leave here, as the
    // code below divides by it.
    if (bulge == 0 || chord < 1e-13) {
        moveTo(p0);
        drawTo(p1);
        return;
    }
    // The third point: the chord's middle moved by the sagitta, to the right for a positive
    // bulge.
    const double sagitta = chord * bulge / 254.0;
    // A bulge of 127 makes the sagitta half the chord, a semicircle: from (0, 0) to (2, 0) the
    // sagitta is 1 and the third point (1, -1).
    const KtGePoint2d mid((p0.x + p1.x) / 2.0 + chordY / chord * sagitta,
                          (p0.y + p1.y) / 2.0 - chordX / chord * sagitta);
    // The circle through p0, mid and p1.
    const double d = 2.0 * (p0.x * (mid.y - p1.y) + mid.x * (p1.y - p0.y) + p1.x * (p0.y - mid.y));
    // d is zero when the three points lie on one line and no circle exists.
    if (std::fabs(d) < 1e-300) {
        moveTo(p0);
        drawTo(p1);
        return;
    }
    const double s0 = p0.x * p0.x + p0.y * p0.y;
    const double s1 = mid.x * mid.x + mid.y * mid.y;
    const double s2 = p1.x * p1.x + p1.y * p1.y;
    const KtGePoint2d center((s0 * (mid.y - p1.y) + s1 * (p1.y - p0.y) + s2 * (p0.y - mid.y)) / d,
                             (s0 * (p1.x - mid.x) + s1 * (p0.x - p1.x) + s2 * (mid.x - p0.x)) / d);
    const double radius = std::hypot(p0.x - center.x, p0.y - center.y);
    const double angle0 = std::atan2(p0.y - center.y, p0.x - center.x);
    const double angle1 = std::atan2(p1.y - center.y, p1.x - center.x);
    // A positive bulge runs counter-clockwise from p0 to p1; a negative one is the same kind of
    // arc taken from p1 to p0. In the semicircle above the angles are pi and 0, so end becomes 2
    // pi and the arc passes below the chord.
    const double start = bulge > 0 ? angle0 : angle1;
    double end = bulge > 0 ? angle1 : angle0;
    if (end < start)
        end += 2.0 * kShxPi;
    recordArc(start, end, center, radius);
    // Continues from p1 itself rather than from a point computed on the circle, so rounding does
    // not build up along a chain of arcs.
    moveTo(p1);
}

// Reads one command and steps over its operands without drawing or changing pen, scale or position
// stack. Returns false when the data ends first.
bool PvShxVectorizer::skipCommand(bool unifont)
{
    // A code 14 skips again with the command after it, so this loops rather than recurses.
    for (;;) {
        std::uint8_t command = 0;
        if (!nextByte(command))
            return false;
        std::size_t operands = 0;
        switch (command) {
        case 3:
        case 4:
            operands = 1;
            break;
        case 7:
            operands = unifont ? 2 : 1;
            break;
        case 8:
        case 10:
            operands = 2;
            break;
        case 11:
            operands = 5;
            break;
        case 12:
            operands = 3;
            break;
        case 9:
        case 13:
            // Codes 9 and 13 carry a list closed by the pair 0, 0. With code 13 each pair is
            // followed by a bulge byte, read into dx only to pass it; the closing pair has none.
            for (;;) {
                int dx = 0;
                int dy = 0;
                if (!nextSigned(dx) || !nextSigned(dy))
                    return false;
                if (dx == 0 && dy == 0)
                    break;
                if (command == 13 && !nextSigned(dx))
                    return false;
            }
            return true;
        case 14:
            continue;
        default:
            break;
        }
        // nextByte has just succeeded, so m_pos is at most the size and the subtraction cannot
        // wrap.
        if (m_data.size() - m_pos < operands) {
            m_pos = m_data.size();
            return false;
        }
        m_pos += operands;
        return true;
    }
}

// Draws another shape from the current point and takes over the point where it ends. A code that a
// big font lacks is drawn from its regular font by a second vectorizer, as that font has its own
// data; any other code runs in this object through drawAux.
Tavo::ErrorStatus PvShxVectorizer::runSubshape(KtShxFont *font, std::uint16_t code, bool subshape)
{
    // Starts as the current point because drawAux leaves it alone when it cannot find the shape.
    KtGePoint2d end = m_current;
    KtShxFont *regular = font->regularFont();
    if ((m_fontFlags & KtFont::kBigFont) && regular != nullptr && regular != font
        && font->find(code) == font->indexEnd()) {
        if (m_depth >= kMaxDepth)
            return Tavo::eKeyNotFound;
        PvShxVectorizer second(regular->shapeData(), m_extentsMode);
        second.m_properties = m_properties;
        second.m_outputOn = m_outputOn;
        second.m_collect = m_collect;
        second.m_output = m_output;
        second.m_fontFlags = regular->flags();
        // Depth and root are handed on so that nesting across the two fonts stays within the same
        // limits. Scale, pen and position stack belong to the second vectorizer, and its changes
        // to them do not come back.
        second.m_depth = m_depth;
        second.m_root = m_root;
        // Brings the regular font to the big font's height: 20 over 10 doubles the scale. A height
        // of 0 counts as 1 to avoid a division by zero.
        const double above = font->getAbove() != 0.0 ? font->getAbove() : 1.0;
        const double regularAbove = regular->getAbove() != 0.0 ? regular->getAbove() : 1.0;
        const double ratio = above / regularAbove;
        second.m_xScale = m_xScale * ratio;
        second.m_yScale = m_yScale * ratio;
        second.m_current = m_current;
        const Tavo::ErrorStatus es = second.drawAux(regular, code, end, subshape);
        m_current = end;
        // What the regular font drew belongs to this character's box as well.
        if (!second.m_boxEmpty) {
            extendBox(second.m_boxMin);
            extendBox(second.m_boxMax);
        }
        m_drawn = m_drawn || second.m_drawn;
        return es;
    }
    // drawAux moves m_pos into the subshape's program; without the restore the caller would not go
    // on with its own next command. The scale and pen state that the subshape leaves behind are
    // not restored here.
    const std::size_t position = m_pos;
    const Tavo::ErrorStatus es = drawAux(font, code, end, subshape);
    m_pos = position;
    m_current = end;
    return es;
}

// Looks the shape up, skips its name and interprets its bytes until a code 0, the end of the data
// or an error. Subshapes come back here through runSubshape. When the lookup fails or the nesting
// is too deep it returns before touching end or any state.
Tavo::ErrorStatus PvShxVectorizer::drawAux(KtShxFont *font, wchar_t code, KtGePoint2d &end,
                                           bool subshape)
{
    if (font == nullptr || m_depth >= kMaxDepth)
        return Tavo::eKeyNotFound;
    const auto entry = font->find(static_cast<unsigned short>(code));
    if (entry == font->indexEnd() || entry->second.offset < 0)
        return Tavo::eKeyNotFound;

    // Every shape, subshapes included, begins with the pen down, whatever the caller left.
    m_penDown = true;
    m_pos = static_cast<std::size_t>(entry->second.offset);
    // A zero-terminated name stands before the program. If the zero is missing, m_pos ends up past
    // the data and the first nextByte ends the shape.
    while (m_pos < m_data.size() && m_data[m_pos] != 0)
        ++m_pos;
    ++m_pos;

    const bool unifont = (m_fontFlags & KtFont::kUnifont) != 0;
    const bool bigFont = (m_fontFlags & KtFont::kBigFont) != 0;
    // Raised only after the early returns and lowered once behind the loop, so the loop must be
    // left by break or by its condition, never by a return.
    ++m_depth;
    Tavo::ErrorStatus es = Tavo::eOk;
    bool running = true;
    // A command whose operands run past the end of the data ends the shape there.
    while (running && es == Tavo::eOk) {
        std::uint8_t command = 0;
        if (!nextByte(command))
            break;
        // Counted in the root, so that all nested shapes of a character share one budget. The
        // depth limit alone would still let shapes that call each other several times multiply the
        // work.
        if (++m_root->m_commands > kMaxCommands) {
            es = Tavo::eKeyNotFound;
            break;
        }
        switch (command) {
        case 0:
            running = false;
            break;
        case 1:
            m_penDown = true;
            break;
        case 2:
            m_penDown = false;
            break;
        case 3:
        case 4: {
            std::uint8_t factor = 0;
            if (!nextByte(factor)) {
                running = false;
                break;
            }
            // Factors accumulate: a multiplier of 2 followed by a divisor of 4 leaves half the
            // earlier scale.
            if (command == 4) {
                m_xScale *= factor;
                m_yScale *= factor;
            } else if (factor != 0) { // a divisor of 0 is ignored
                m_xScale /= factor;
                m_yScale /= factor;
            }
            break;
        }
        case 5:
            m_points.push_back(m_current);
            break;
        case 6:
            // A pop from an empty stack is ignored. Setting the position without moveTo is enough,
            // because the drawing commands begin their own polyline or arc at m_current.
            if (!m_points.empty()) {
                m_current = m_points.back();
                m_points.pop_back();
            }
            break;
        case 7: {
            std::uint8_t a = 0;
            if (!nextByte(a)) {
                running = false;
                break;
            }
            // A non-zero byte in a big font is itself the code. Passing false for subshape lets
            // its code 14 commands still apply in vertical text.
            if (bigFont && a != 0) {
                es = runSubshape(font, a, false);
            } else if (bigFont) {
                std::uint8_t high = 0;
                std::uint8_t low = 0;
                int dx = 0;
                int dy = 0;
                int width = 0;
                int height = 0;
                if (!nextByte(high) || !nextByte(low) || !nextSigned(dx) || !nextSigned(dy)
                    || !nextSigned(width) || !nextSigned(height)) {
                    running = false;
                    break;
                }
                // The scale and position changed for this subshape are put back after it, so the
                // command leaves the caller's pen where it was.
                const double xScale = m_xScale;
                const double yScale = m_yScale;
                const KtGePoint2d point = m_current;
                m_current = KtGePoint2d(point.x + dx, point.y + dy);
                const int fontHeight = font->bigFontHeight();
                // The size is given relative to the font's height: width 16 and height 8 with a
                // font height of 16 give scales 1 and 0.5. A font height of 0 keeps the current
                // scale.
                if (fontHeight != 0) {
                    m_xScale = static_cast<double>(width) / fontHeight;
                    m_yScale = static_cast<double>(height) / fontHeight;
                }
                es = runSubshape(font, static_cast<std::uint16_t>((high << 8) | low), true);
                m_xScale = xScale;
                m_yScale = yScale;
                m_current = point;
            } else if (unifont) {
                std::uint8_t low = 0;
                if (!nextByte(low)) {
                    running = false;
                    break;
                }
                // The code takes two bytes, high first: 0x01 and 0x02 give 0x0102.
                es = runSubshape(font, static_cast<std::uint16_t>((a << 8) | low), true);
            } else {
                es = runSubshape(font, a, true);
            }
            // Any failure is reported as the one code and ends the loop, so a missing subshape
            // stops the whole shape.
            if (es != Tavo::eOk)
                es = Tavo::eKeyNotFound;
            break;
        }
        case 8: {
            int dx = 0;
            int dy = 0;
            if (!nextSigned(dx) || !nextSigned(dy)) {
                running = false;
                break;
            }
            moveTo(m_current);
            drawTo(KtGePoint2d(m_current.x + dx * m_xScale, m_current.y + dy * m_yScale));
            break;
        }
        case 9: {
            // One moveTo for the whole list, so its steps join into a single polyline until the
            // pair 0, 0.
            moveTo(m_current);
            for (;;) {
                int dx = 0;
                int dy = 0;
                if (!nextSigned(dx) || !nextSigned(dy)) {
                    running = false;
                    break;
                }
                if (dx == 0 && dy == 0)
                    break;
                drawTo(KtGePoint2d(m_current.x + dx * m_xScale, m_current.y + dy * m_yScale));
            }
            break;
        }
        case 10: {
            std::uint8_t radius = 0;
            int octant = 0;
            if (!nextByte(radius) || !nextSigned(octant)) {
                running = false;
                break;
            }
            octantArc(0, 0, radius, octant);
            break;
        }
        case 11: {
            std::uint8_t startOffset = 0;
            std::uint8_t endOffset = 0;
            std::uint8_t high = 0;
            std::uint8_t low = 0;
            int octant = 0;
            if (!nextByte(startOffset) || !nextByte(endOffset) || !nextByte(high) || !nextByte(low)
                || !nextSigned(octant)) {
                running = false;
                break;
            }
            // The radius has two bytes here: high 1 and low 44 give 300.
            octantArc(startOffset, endOffset, high * 256 + low, octant);
            break;
        }
        case 12:
        case 13: {
            for (;;) {
                int dx = 0;
                int dy = 0;
                int bulge = 0;
                if (!nextSigned(dx) || !nextSigned(dy)) {
                    running = false;
                    break;
                }
                if (dx == 0 && dy == 0)
                    break;
                if (!nextSigned(bulge)) {
                    // The break leaves only the inner loop; the cleared flag is what ends the
                    // shape.
                    running = false;
                    break;
                }
                bulgeArc(dx, dy, bulge);
                if (command == 12)
                    break;
            }
            break;
        }
        case 14:
            // The command after code 14 is meant for vertical text. It is skipped for horizontal
            // text and in a subshape; otherwise nothing is done here and the next pass runs it.
            if (!(m_properties.flags & PvTextProperties::kTextVertical) || subshape) {
                if (!skipCommand(unifont))
                    running = false;
            }
            break;
        default: {
            // The high four bits are the length and the low four the direction: 0x24 is length 2
            // in direction 4, two units straight up.
            const double length = command >> 4;
            const int direction = command & 0x0F;
            moveTo(m_current);
            drawTo(KtGePoint2d(m_current.x + length * m_xScale * kShxDirection[direction][0],
                               m_current.y + length * m_yScale * kShxDirection[direction][1]));
            break;
        }
        }
    }
    --m_depth;
    end = m_current;
    // Stores the last polyline, which no later moveTo would close; this happens after an error as
    // well.
    finishPolyline();
    return es;
}
