// The block of a linear dimension: what the aligned and rotated recomputors build.

#include "KtAlignedDimRecomputor.h"
#include "KtAlignedRecomputorEngine.h"
#include "KtDbArc.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFieldHooks.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObject.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector2d.h"
#include "TavoMemory.h"

#include <cmath>
#include <string>

namespace {

// Builds the lines, arrowheads, texts and inspection frame of a linear dimension, and offers
// separate operations that draw single dimension lines. buildDimension loads the members into one
// engine, places the text, and from that placement derives which pieces of the dimension line,
// leader and tails to draw. Its steps share the engine's state and depend on their order, since
// text and arrow placement decide the later geometry. The block is formed in the plane of mNormal,
// and only mDefPoint and the jog position return to world coordinates. makeInspectionFrame also
// sets the text positions that the last steps use.
constexpr double kLinearBuildZeroTol = 1e-10;
constexpr double kLinearBuildPi = 3.14159265358979323846264338327950;
constexpr double kLinearBuildTwoPi = 6.283185307179586476925286766559;
constexpr double kLinearBuildQuarterPi = 0.78539816339744830961566084581988;
constexpr double kLinearBuildSqrtHalf = 0.7071067811865476;
// The field code form the dimension text is read and written in.
constexpr int kLinearBuildFieldCodeFlags = 2;

// A text that could not be measured (a font that draws nothing) leaves an empty box, which
// counts as no size rather than as a huge negative one.
double linearBuildWidth(const KtDbExtents &box)
{
    const double width = box.maxPoint().x - box.minPoint().x;
    return width > 0.0 ? width : 0.0;
}

double linearBuildHeight(const KtDbExtents &box)
{
    const double height = box.maxPoint().y - box.minPoint().y;
    return height > 0.0 ? height : 0.0;
}

// The blanks of the C locale: the lower text is trimmed the same way whatever locale the
// user runs.
bool linearBuildIsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

std::wstring linearBuildTrimmed(const std::wstring &text)
{
    // Text made of blanks alone brings begin up to end, so the result is empty and the caller
    // makes no lower text.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && linearBuildIsBlank(text[begin]))
        ++begin;
    while (end > begin && linearBuildIsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

KtGeVector3d linearBuildTurned(const KtGeVector3d &vector, double angle)
{
    // rotateBy changes the vector it is called on, so a copy is turned and the argument stays as
    // it was.
    return KtGeVector3d(vector).rotateBy(angle, KtGeVector3d::kZAxis);
}

// The string of a dimension text: the code of its "TEXT" field when it has fields, else its
// contents. field is the open "TEXT" field (for writing back), null for plain contents.
std::wstring linearBuildTextString(KtDbMText *text, KtDbObject *&field, bool &readable)
{
    field = nullptr;
    readable = true;
    if (text->hasFields()) {
        KtDbObjectId fieldId;
        if (text->getField(L"TEXT", fieldId) != Tavo::eOk
            || ktdbOpenKtDbObject(field, fieldId, KtDb::kForWrite) != Tavo::eOk) {
            // After a failure the caller must have nothing to close or to write to. readable set
            // to false keeps it apart from a text that is merely empty.
            field = nullptr;
            readable = false;
            return std::wstring();
        }
        const KtString code = KtDbFieldHooks::codeOf(field, kLinearBuildFieldCodeFlags);
        return std::wstring(code.kwszPtr() ? code.kwszPtr() : L"");
    }
    // The buffer has to be released here, so its characters are copied into result first.
    wchar_t *contents = text->contents();
    std::wstring result(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return result;
}

void linearBuildSetTextString(KtDbMText *text, KtDbObject *field, const std::wstring &string)
{
    if (field == nullptr) {
        (void)text->setContents(string.c_str());
        return;
    }
    // The hook may not be set, and then the field keeps its code.
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    if (hooks.setFieldCode != nullptr)
        (void)hooks.setFieldCode(field, string.c_str(), kLinearBuildFieldCodeFlags, nullptr, 0);
}

} // namespace

// Entities are appended in plane coordinates, in the order in which they are made. The build also
// changes members: mDefPoint and mJogSymbolPosition take their final world positions, which
// setLinearDimParams stores, and the x and y of mTextPosition may take the home point of the text.
// With a null style nothing is built or changed.
void KtAlignedDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                            KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;

    // 1. Line properties.
    const KtCmColor color = byBlockRuleColor(getDimclrd(style));
    const KtDb::LineWeight lineWeight = getDimlwd(style);
    auto addLine = [&](const KtGePoint3d &from, const KtGePoint3d &to) {
        (void)appendDimLine(from, to, color, lineWeight, entities);
    };

    // 2. Engine set-up.
    KtAlignedRecomputorEngine engine;
    engine.mDimLinePoint = mDefPoint;
    engine.mDefPoint1 = mXLine1Point;
    engine.mDefPoint2 = mXLine2Point;
    engine.mJogPositionSet = mJogSymbolUserDefPos;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    engine.tranformBy(toPlane);
    getUCS(engine.mUcsXAxis, engine.mUcsYAxis);

    // 3. Text.
    const unsigned short just = getDimjust(style);
    const short tad = getDimtad(style);
    const short tmove = getDimtmove(style);
    KtDbMText *mainText = nullptr;
    KtDbMText *lowerText = nullptr;
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    createTextEntityForDimGraphic(mainText, style);
    // This is the case preprocessDimPoints leaves alone: the dimension line goes through the
    // dragged text, so the text position takes the place of mDefPoint. It is already in the plane
    // and needs no transform.
    if (mUserTextPosition && tmove == 0)
        engine.mDimLinePoint = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);

    // 4. The split code "\X": a lower text under the main one at the default position, a
    // paragraph break elsewhere.
    if (mainText != nullptr) {
        KtDbObject *field = nullptr;
        bool readable = true;
        std::wstring string = linearBuildTextString(mainText, field, readable);
        // A field that could not be read counts as having no split code, so its text is neither
        // cut nor overwritten.
        const std::size_t split = readable ? string.find(L"\\X") : std::wstring::npos;
        if (split != std::wstring::npos) {
            engine.mHasSplitCode = true;
            if (mUserTextPosition || std::fabs(mTextRotation) > kLinearBuildZeroTol) {
                // Only the letter behind the backslash changes, so "100\Xtyp" becomes "100\Ptyp"
                // and stays one text.
                string[split + 1] = L'P';
                linearBuildSetTextString(mainText, field, string);
            } else {
                // For "100\X typ" the main text keeps "100" and the lower text gets "typ". The
                // offset of 2 skips the code itself.
                linearBuildSetTextString(mainText, field, string.substr(0, split));
                const std::wstring lower = linearBuildTrimmed(string.substr(split + 2));
                // A blank rest makes no lower text, though the main text has already been cut at
                // the code.
                if (!lower.empty()) {
                    setTextProperty(lowerText, style);
                    if (lowerText != nullptr) {
                        (void)lowerText->setContents(lower.c_str());
                        engine.mTwoPartText = true;
                        engine.mHasLowerText = true;
                        (void)lowerText->setDirection(KtGeVector3d::kXAxis);
                        // The text is laid along the X axis before it is measured, so the sides of
                        // its box are its true width and height.
                        KtDbExtents extents;
                        if (lowerText->getGeomExtents(extents) == Tavo::eOk)
                            engine.mLowerTextExtents = extents;
                    }
                }
            }
        }
        // The field was opened for writing and stays open through the changes above, so it is
        // closed only here.
        if (field != nullptr)
            (void)field->close();
    }

    // 5. Gap and inspection.
    double gap = getDimgap(style);
    // A negative DIMGAP asks for a box round the text. A split text needs the plain distance for
    // its layout, and the sign is read again in step 20, where the box is drawn.
    if (lowerText != nullptr)
        gap = std::fabs(gap);
    engine.setTextParams(just, static_cast<std::uint16_t>(tad), gap);
    // Bit 0x10 stands for the label and 0x20 for the rate, while either of the two low bits stands
    // for a shaped frame. makeInspectionFrame reads the same bits.
    if (mInspection)
        engine.setInspection((mInspectionFrame & 0x10) != 0, (mInspectionFrame & 0x20) != 0,
                             (mInspectionFrame & 0x3) != 0);

    // 6. Arrowheads or ticks.
    const bool sah = getDimsah(style);
    // The two arrowheads have blocks of their own only with DIMSAH; otherwise DIMBLK serves both
    // ends.
    const KtDbObjectId block1 = sah ? getDimblk1(style) : getDimblk(style);
    const KtDbObjectId block2 = sah ? getDimblk2(style) : getDimblk(style);
    const double tsz = getDimtsz(style);
    const bool ticks = std::fabs(tsz) > kLinearBuildZeroTol;
    double len1 = 0.0;
    double len2 = 0.0;
    double size = 0.0;
    // Ticks take no length from the dimension line, so both lengths stay 0 while size still
    // reserves room: a DIMTSZ of 1.5 gives 3.
    if (ticks) {
        size = 2.0 * tsz;
    } else {
        size = getDimasz(style);
        // The line runs on through a block for which toExtend holds, so such an arrowhead takes no
        // length from it. Its size still counts for fitting.
        len1 = toExtend(block1) ? 0.0 : size;
        len2 = toExtend(block2) ? 0.0 : size;
    }
    engine.setAszParams(len1, len2, size, mArrowFlip);

    // 7. Suppressed halves.
    const bool sd1 = getDimsd1(style);
    const bool sd2 = getDimsd2(style);
    if (sd1 != sd2)
        engine.mOneHalfSuppressed = true;
    else if (sd1 && sd2)
        engine.mOneHalfSuppressed = false;

    // 8. Directions and switches.
    if (getDimTypeFlag() != 0)
        engine.preprocessData(mOblique, false, 0.0);
    else
        engine.preprocessData(mOblique, true, mRotation);
    engine.mDimTih = getDimtih(style);
    engine.mDimToh = getDimtoh(style);
    engine.mDimTvp = getDimtvp(style);
    engine.mDimUpt = getDimupt(style);
    engine.mDimTmove = tmove;
    engine.mDimAtfit = static_cast<std::uint16_t>(getDimatfit(style));
    // The lengths are tested, not the size, so ticks and blocks the line runs through count as
    // zero arrows.
    engine.mArrow1Zero = std::fabs(len1) <= kLinearBuildZeroTol;
    engine.mArrow2Zero = std::fabs(len2) <= kLinearBuildZeroTol;
    // The label and rate must exist before the text is placed, because their extents enter into
    // the room the text needs.
    if (mInspection)
        createInspectionEntitisForDimGraphic(label, rate, style);

    // 9. Text placement.
    const double dimexe = getDimexe(style);
    const bool textRotated = std::fabs(mTextRotation) > kLinearBuildZeroTol;
    const bool flipText = getDimtxtdirection(style);
    if (mUserTextPosition) {
        engine.mTextPosition = KtGePoint3d(mTextPosition.x, mTextPosition.y, 0.0);
        engine.mUserDefPosition = true;
        if (textRotated) {
            // The direction is set before the text is measured below, so that the extents belong
            // to the turned text.
            engine.mTextDir = linearBuildTurned(engine.mUcsXAxis, mTextRotation);
            if (mainText != nullptr)
                (void)mainText->setDirection(engine.mTextDir);
            engine.mTextAngle = mTextRotation;
            engine.mTextHorizontalInside = true;
        } else {
            engine.mTextHorizontalInside = false;
        }
        if (mainText != nullptr) {
            engine.calcTextExtents(mainText, false);
            if (mInspection)
                engine.calcInspectionExtents(label, rate, true);
        }
        engine.adjustUserDefText(static_cast<std::uint16_t>(tmove), size, dimexe);
        // With DIMTMOVE 0 the adjustment may shift the text with its line, so the home point is
        // kept. With other settings the user's position stays as it was.
        if (tmove == 0) {
            mTextPosition.x = engine.mTextHomePoint.x;
            mTextPosition.y = engine.mTextHomePoint.y;
        }
        if (mainText != nullptr) {
            // The adjustment can change the direction or decide for horizontal text, so the
            // direction is settled again after it.
            if (textRotated)
                engine.mTextDir = linearBuildTurned(engine.mUcsXAxis, mTextRotation);
            else if (engine.mTextHorizontal)
                engine.mTextDir = engine.mUcsXAxis;
            // The half turn for flipped text comes last, so the placement above works with the
            // unflipped direction.
            if (flipText)
                engine.mTextDir.rotateBy(kLinearBuildPi, KtGeVector3d::kZAxis);
            (void)mainText->setDirection(engine.mTextDir);
            (void)mainText->setLocation(engine.mTextPosition);
        }
    } else if (mainText != nullptr) {
        // Text without a position of its own is measured at the middle of the dimension line, and
        // the adjustments below move it from there.
        engine.mTextPosition = engine.mDimLineMidPoint;
        engine.mTextAngle = mainText->rotation();
        (void)mainText->setLocation(engine.mDimLineMidPoint);
        engine.calcTextExtents(mainText, false);
        if (lowerText != nullptr) {
            // Both texts with a gap on each side of the line between them: heights of 2.5 and a
            // gap of 1 give 7. The width is that of the wider text.
            engine.mTwoPartHeight = 2.0 * gap + linearBuildHeight(engine.mLowerTextExtents)
                                    + linearBuildHeight(engine.mTextExtents);
            engine.mTwoPartWidth = std::fmax(linearBuildWidth(engine.mLowerTextExtents),
                                             linearBuildWidth(engine.mTextExtents));
        }
        if (mInspection)
            engine.calcInspectionExtents(label, rate, true);
        if (textRotated) {
            (void)mainText->setDirection(linearBuildTurned(engine.mUcsXAxis, mTextRotation));
            engine.mTextAngle = mainText->rotation();
            engine.mTextHorizontalInside = true;
        }
        // The fit needs the sizes found above, and adjustTextLocation needs the decision made here
        // about what stays inside, so the two calls cannot change places.
        engine.adjustTextAndArrowsPlace(static_cast<std::uint16_t>(getDimatfit(style)),
                                        getDimtix(style));
        engine.adjustTextLocation(tmove, dimexe);
        if (textRotated)
            engine.mTextDir = linearBuildTurned(engine.mUcsXAxis, mTextRotation);
        if (flipText)
            engine.mTextDir.rotateBy(kLinearBuildPi, KtGeVector3d::kZAxis);
        (void)mainText->setDirection(engine.mTextDir);
        (void)mainText->setLocation(engine.mTextPosition);
        mTextPosition.x = engine.mTextHomePoint.x;
        mTextPosition.y = engine.mTextHomePoint.y;
    } else {
        // Without a text only the arrowheads have to fit. The text then counts as inside and off
        // the line, so the later steps neither cut the line for it nor treat it as moved out.
        engine.fitTextAndArrows(false, true, false);
        engine.mArrowsInside = engine.mArrowsFit;
        engine.mTextInside = true;
        engine.mTextOnDimLine = false;
    }

    // 10. The dimension-line point ends at the second arrowhead.
    engine.mDimLinePoint = engine.mArrow2Point;
    // The elevation is that of the text position, since the engine points carry none of their own.
    // setLinearDimParams stores this point as the dimension line point.
    mDefPoint = KtGePoint3d(engine.mArrow2Point.x, engine.mArrow2Point.y, mTextPosition.z)
                        .transformBy(toWorld);

    // 11. Extension lines.
    if (!getDimse1(style)) {
        KtDbLine *line = buildExtLine(engine.mDefPoint1, engine.mDimLineStart, entities, style, 0.0,
                                      engine.mExtLineDir, mOblique);
        // The line is null when none was made, so the linetype is set only on one that exists.
        if (line != nullptr)
            (void)line->setLinetype(mDimLtex1, true);
    }
    if (!getDimse2(style)) {
        KtDbLine *line = buildExtLine(engine.mDefPoint2, engine.mDimLineEnd, entities, style, 0.0,
                                      engine.mExtLineDir, mOblique);
        if (line != nullptr)
            (void)line->setLinetype(mDimLtex2, true);
    }

    // 12. Whether the text sits on the dimension line.
    if (mainText != nullptr && lowerText != nullptr) {
        // A split text inside sits on the line when DIMTAD is 0. Otherwise it does so only when it
        // is not parallel to the line, and both directions are tested because flipped text runs
        // the other way.
        if (!engine.mTextInside)
            engine.mTextOnDimLine = false;
        else if (tad == 0)
            engine.mTextOnDimLine = true;
        else
            engine.mTextOnDimLine = !(engine.mDimLineDir.isCodirectionalTo(engine.mTextDir)
                                      || engine.mDimLineDir.isCodirectionalTo(-engine.mTextDir));
    }
    if (mainText != nullptr) {
        // The text has been moved and turned since it was last measured, and the intersection with
        // the dimension line needs the final box.
        engine.calcTextExtents(mainText, true);
        engine.mTextAngle = mainText->rotation();
    } else {
        engine.mTextOnDimLine = false;
    }
    engine.intersectDimLineWithText();

    // 13. Whether a dimension line is drawn, and in how many pieces.
    const bool arrowsInside = engine.mArrowsInside;
    const bool textInside = engine.mTextInside;
    const bool hasLeader = engine.mHasLeader;
    const bool bothSuppressed = sd1 && sd2;
    const bool tix = getDimtix(style);
    bool drawLine = false;
    // A DIMJUST above 2 puts the text over an extension line, and suppressed halves are then
    // disregarded here and in the steps below. With the arrowheads outside, a line is drawn only
    // if DIMTOFL asks for it and the first half is shown.
    if ((!bothSuppressed || just > 2 || textInside)
        && (arrowsInside || (getDimtofl(style) && !sd1))) {
        drawLine = true;
    } else {
        engine.mDimLineParts = 0;
        // A leader to text moved with DIMTMOVE 1 still needs its dimension line although the
        // arrowheads are outside, unless DIMTIX is on or both halves are suppressed.
        if (tmove == 1 && !tix && !(just <= 2 && bothSuppressed) && !arrowsInside && hasLeader) {
            engine.mDimLineParts = 1;
            drawLine = true;
        }
    }
    // With one half suppressed, a leader to inside text brings back a line in one piece. This test
    // comes after the others, so it overrides their choice.
    if (sd1 != sd2 && just <= 2 && textInside && hasLeader && engine.mDimTmove != 0) {
        engine.mDimLineParts = 1;
        drawLine = true;
    }

    // 14. Leader and text line.
    const bool leaderShown = hasLeader && (just > 2 || !bothSuppressed);
    if (leaderShown) {
        // The leader is fitted to the half that is left before its two segments are drawn.
        if (just <= 2)
            engine.adjustLeaderForDimsd(sd1, sd2);
        addLine(engine.mLeaderStart, engine.mLeaderMiddle);
        addLine(engine.mLeaderMiddle, engine.mLeaderEnd);
    }
    // Text beyond an extension line gets its text line without any leader.
    if (engine.mHasTextLine && (just > 2 || !bothSuppressed)) {
        if (just <= 2)
            engine.adjustTextLineForDimsd(sd1, sd2);
        addLine(engine.mTextLineStart, engine.mTextLineEnd);
    }

    // 15. Arrow directions, line pieces and tails.
    engine.calcDirectionArrows();
    engine.calcDimLinesPoints();
    engine.addDimLineTails(getDimdle(style));

    // 16. The jog position, in the plane for the engine and back in world coordinates.
    if (mJogSymbolOn) {
        KtGePoint3d jog = mJogSymbolPosition;
        jog.transformBy(toPlane);
        // The engine works at z 0, so the elevation is set aside and given back before the point
        // returns to world coordinates.
        const double jogZ = jog.z;
        jog.z = 0.0;
        engine.caleDimJogMidpoint(jog, mJogSymbolHeight, static_cast<std::uint16_t>(tad), just);
        mJogSymbolPosition = KtGePoint3d(jog.x, jog.y, jogZ).transformBy(toWorld);
    }

    // 17. The dimension line.
    KtArray<KtGePoint3d> jogPoints(0, 8);
    auto addJogLines = [&]() {
        // At most three lines join the first four points. An array of fewer than two points draws
        // nothing.
        for (int i = 0; i + 1 < jogPoints.length() && i < 3; ++i)
            addLine(jogPoints[i], jogPoints[i + 1]);
    };
    if (drawLine) {
        // Text inside with a suppressed half is drawn here. When both halves are suppressed,
        // neither branch below adds a line, and only a jog that was made can appear.
        if ((sd1 || sd2) && just <= 2 && textInside) {
            engine.correctDimLinesPoints();
            // The jog is made before the line ends are changed below, and it is drawn after the
            // halves. Without a jog the engine is not asked at all.
            const bool made = mJogSymbolOn
                              && engine.makeJogSymbol(engine.mJogPoint, mJogSymbolHeight, jogPoints,
                                                      sd1, sd2);
            if (sd1 && !sd2) {
                // The line is already cut at the text, so only the piece on the second side is
                // drawn.
                if (engine.mDimLineParts == 2) {
                    addLine(engine.mDimLine2Start, engine.mDimLine2End);
                } else {
                    // A line in one piece with a leader is set anew between the arrow points. The
                    // second end is drawn back by size when an arrowhead with a length stands
                    // inside, so that the line stops at its base.
                    if (engine.mDimLineParts == 1 && hasLeader) {
                        engine.mDimLine1End = engine.mArrow1Point;
                        engine.mDimLine2Start =
                                engine.mArrow2Point
                                - engine.mDimLineDir * (arrowsInside && len2 > 0.0 ? size : 0.0);
                    }
                    addLine(engine.mDimLine2Start, engine.mDimLine1End);
                }
            } else if (!sd1 && sd2) {
                // The mirror of the case above: the first piece stays, and the first end is the
                // one drawn back.
                if (engine.mDimLineParts == 2) {
                    addLine(engine.mDimLine1Start, engine.mDimLine1End);
                } else {
                    if (engine.mDimLineParts == 1 && hasLeader) {
                        engine.mDimLine1Start =
                                engine.mArrow1Point
                                + engine.mDimLineDir * (arrowsInside && len1 > 0.0 ? size : 0.0);
                        engine.mDimLine2End = engine.mArrow2Point;
                    }
                    addLine(engine.mDimLine1Start, engine.mDimLine2End);
                }
            }
            if (made) {
                if (engine.mHasJogGapLine)
                    addLine(engine.mJogGapLineStart, engine.mJogGapLineEnd);
                addJogLines();
            }
        } else if (mJogSymbolOn
                   && engine.makeJogSymbol(engine.mJogPoint, mJogSymbolHeight, jogPoints, true,
                                           true)) {
            // The jog splits even a line in one piece, so both pieces are drawn. The extra line
            // over the text gap is needed only where the text had cut the line as well.
            if (engine.mDimLineParts == 1 || engine.mDimLineParts == 2) {
                addLine(engine.mDimLine1Start, engine.mDimLine1End);
                addLine(engine.mDimLine2Start, engine.mDimLine2End);
                if (engine.mDimLineParts == 2 && engine.mHasJogGapLine)
                    addLine(engine.mJogGapLineStart, engine.mJogGapLineEnd);
            }
            addJogLines();
        } else if (engine.mDimLineParts == 2) {
            addLine(engine.mDimLine1Start, engine.mDimLine1End);
            addLine(engine.mDimLine2Start, engine.mDimLine2End);
        } else if (engine.mDimLineParts == 1) {
            if (just <= 2 && arrowsInside) {
                // Note the order: d1 is the distance to the second arrowhead and d2 to the first.
                const double d1 = engine.mTextPosition.distanceTo(engine.mArrow2Point);
                const double d2 = engine.mTextPosition.distanceTo(engine.mArrow1Point);
                // Inside text with a suppressed half went to the first branch, so the text is
                // outside here. With the text nearer to the second arrowhead, a line from 0 to 10
                // and a size of 2.5 shrink to the stretch from 7.5 to 10.
                if (sd1) {
                    if (d2 >= d1) {
                        // A stub one arrow size long at the second arrowhead.
                        if (len2 > 0.0)
                            engine.mDimLine1Start =
                                    engine.mDimLine2Start
                                    + size
                                              * (engine.mDimLine1Start - engine.mDimLine2Start)
                                                        .normal();
                        // A leader needs the whole line, so the start at the first arrow point
                        // replaces the stub.
                        if (hasLeader)
                            engine.mDimLine1Start = engine.mArrow1Point;
                    } else {
                        engine.mDimLine1Start = engine.mArrow1Point;
                    }
                } else if (sd2) {
                    // The same for the other side: the stub starts at the first arrowhead when the
                    // text is nearer to it, and otherwise the line reaches the second arrow point.
                    if (d2 < d1) {
                        if (len1 > 0.0)
                            engine.mDimLine2Start =
                                    engine.mDimLine1Start
                                    + size
                                              * (engine.mDimLine2Start - engine.mDimLine1Start)
                                                        .normal();
                        if (hasLeader)
                            engine.mDimLine2Start = engine.mArrow2Point;
                    } else {
                        engine.mDimLine2Start = engine.mArrow2Point;
                    }
                }
            }
            addLine(engine.mDimLine1Start, engine.mDimLine2Start);
        }
    }

    // 18. Tails.
    const bool soxd = getDimsoxd(style);
    // Tails are left out altogether only when the arrowheads are outside and both DIMSOXD and
    // DIMTIX are on. The arrowheads in step 19 follow the same test, so neither appears without
    // the other's condition being met.
    if (arrowsInside || !soxd || !tix) {
        if (engine.mHasTail1 && (!sd1 || just > 2))
            addLine(engine.mTail1Start, engine.mTail1End);
        if (engine.mHasTail2 && (!sd2 || just > 2))
            addLine(engine.mTail2Start, engine.mTail2End);
    }

    // 19. Arrowheads or ticks.
    if (arrowsInside || !soxd || !tix) {
        // Dividing by the root of one half makes the tick, turned by 45 degrees, reach DIMTSZ to
        // each side along the line. For a DIMTSZ of 1, half is about 1.414 and the tick spans 2,
        // the size given to the engine in step 6.
        const double half = tsz / kLinearBuildSqrtHalf;
        if (just > 2 || !sd1) {
            if (ticks) {
                const KtGeVector3d t = linearBuildTurned(engine.mArrow1Dir, kLinearBuildQuarterPi);
                addLine(engine.mArrow1Point + half * t, engine.mArrow1Point - half * t);
            } else {
                buildArrow1(engine.mArrow1Point, engine.mArrow1Dir, entities, style);
            }
        }
        if (just > 2 || !sd2) {
            if (ticks) {
                const KtGeVector3d t = linearBuildTurned(engine.mArrow2Dir, kLinearBuildQuarterPi);
                addLine(engine.mArrow2Point + half * t, engine.mArrow2Point - half * t);
            } else {
                buildArrow2(engine.mArrow2Point, engine.mArrow2Dir, entities, style);
            }
        }
    }

    // 20. Texts.
    if (mInspection) {
        // The frame comes first because it sets the positions of the main text, lower text, label
        // and rate that are read below.
        makeInspectionFrame(style, engine, entities);
        if (mainText != nullptr) {
            (void)mainText->setLocation(engine.mMainTextPosition);
            entities.append(mainText);
        }
        if (lowerText != nullptr) {
            // The lower text was laid along the X axis for measuring, so it takes the final
            // direction of the main text here.
            if (mainText != nullptr)
                (void)lowerText->setDirection(mainText->direction());
            (void)lowerText->setLocation(engine.mLowerTextPosition);
            entities.append(lowerText);
        }
        appendInspectionLabels(engine, label, rate, entities);
    } else {
        if (mainText != nullptr) {
            if (lowerText != nullptr) {
                // mTextPosition is the middle of both texts, so the main one goes up by the gap
                // and half its height: a gap of 1 and a height of 2.5 raise it by 2.25.
                const KtGeVector3d up = engine.mTextDir.perpVector();
                (void)mainText->setLocation(
                        engine.mTextPosition
                        + up * (gap + linearBuildHeight(engine.mTextExtents) / 2.0));
            }
            entities.append(mainText);
            if (lowerText != nullptr) {
                // The engine was given the absolute gap in step 5. The signed value is set before
                // the lower text is placed, and a negative one has the box drawn.
                const double signedGap = getDimgap(style);
                engine.setTextParams(just, static_cast<std::uint16_t>(tad), signedGap);
                KtArray<KtGePoint3d> box(0, 8);
                engine.applyAddedText(lowerText, box);
                (void)lowerText->setDirection(mainText->direction());
                entities.append(lowerText);
                if (signedGap < 0.0 && box.length() >= 4) {
                    // The remainder joins the last corner to the first, which closes the box.
                    for (int i = 0; i < 4; ++i)
                        addLine(box[i], box[(i + 1) % 4]);
                }
            } else {
                buildBoundaryBox(style, mainText, entities);
            }
        }
    }
    // The positions above were set for the attachment the text had during the build. Changing it
    // last, with the location moving along, leaves the text where it was placed.
    if (mainText != nullptr)
        (void)mainText->setAttachmentMovingLocation(
                static_cast<KtDbMText::AttachmentPoint>(mTextAttachment));

    // 21. Definition points.
    const KtGePoint3d positions[3] = {engine.mDefPoint1, engine.mDefPoint2, engine.mDimLinePoint};
    appendDefPoints(entities, positions, 3);
}

// Lays the label, text and rate out in a row from left to right, with one gap on each side of a
// separator, then turns every point about the centre of the text. The extents must be in the
// engine beforehand, while the positions are left in it for the caller. The frame itself depends
// on the bits of mInspectionFrame, but the positions are set even when no frame is drawn.
void KtAlignedDimRecomputor::makeInspectionFrame(KtDbDimStyleTableRecord *style,
                                                 KtRecomputorEngine &engine,
                                                 KtArray<KtDbEntity *> &entities)
{
    if (!mInspection || style == nullptr)
        return;
    const KtCmColor color = getDimclrd(style);
    const KtDb::LineWeight lineWeight = getDimlwd(style);
    auto takeProperties = [&](KtDbEntity *entity) {
        // The defaults come first, since they would otherwise overwrite the properties set after
        // them.
        entity->setDatabaseDefaults(mDatabase);
        (void)entity->setColor(color, true);
        (void)entity->setLineWeight(lineWeight, true);
        (void)entity->setLinetype(mDimLtype, true);
        (void)entity->setLinetypeScale(mLinetypeScale, true);
    };

    const KtGePoint3d center = engine.mTextPosition;
    const double angle = std::atan2(engine.mTextDir.y, engine.mTextDir.x);
    const KtGeMatrix3d turn = KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis, center);
    // Points are formed as if the text ran along the X axis through its centre.
    auto place = [&](double x, double y) { return KtGePoint3d(x, y, center.z).transformBy(turn); };
    auto addLine = [&](double x1, double y1, double x2, double y2) {
        auto *line = new KtDbLine(place(x1, y1), place(x2, y2));
        takeProperties(line);
        entities.append(line);
    };

    const bool showLabel = (mInspectionFrame & 0x10) != 0;
    const bool showRate = (mInspectionFrame & 0x20) != 0;
    // The rounded bit wins when both shape bits are set. A value of 0x31 gives rounded ends with a
    // label and a rate.
    const bool rounded = (mInspectionFrame & 0x1) != 0;
    const bool angular = (mInspectionFrame & 0x2) != 0;

    const double signedGap = getDimgap(style);
    // Spacing uses the absolute gap, while the sign is kept for the plain box at the end.
    const double gap = std::fabs(signedGap);
    const double overall = engine.overallWidth();
    const double left = center.x - overall / 2.0;
    const double labelWidth = linearBuildWidth(engine.mLabelExtents);
    const double textWidth =
            engine.mTwoPartText ? engine.mTwoPartWidth : linearBuildWidth(engine.mTextExtents);
    const double rateWidth = linearBuildWidth(engine.mRateExtents);

    double textBegin = left;
    if (showLabel) {
        engine.mLabelPosition = place(left + labelWidth / 2.0, center.y);
        // With left at 0, a label 10 wide and a gap of 1, the label is centred at 5 and the text
        // begins at 12.
        textBegin = left + labelWidth + 2.0 * gap;
    }
    const double textX = textBegin + textWidth / 2.0;
    if (engine.mTwoPartText) {
        // The two texts stand one gap above and below the centre line, each moved by half of its
        // own height.
        engine.mMainTextPosition =
                place(textX, center.y + linearBuildHeight(engine.mTextExtents) / 2.0 + gap);
        engine.mLowerTextPosition =
                place(textX, center.y - linearBuildHeight(engine.mLowerTextExtents) / 2.0 - gap);
    } else {
        engine.mMainTextPosition = place(textX, center.y);
    }
    // Continuing with the text at 12, a text 20 wide and a rate 6 wide, the rate begins at 34 and
    // is centred at 37.
    if (showRate)
        engine.mRatePosition = place(textBegin + textWidth + 2.0 * gap + rateWidth / 2.0, center.y);

    if (rounded || angular) {
        const double half = engine.textHeight(true) / 2.0;
        const double right = left + overall;
        const double top = center.y + half;
        const double bottom = center.y - half;
        addLine(left, top, right, top);
        addLine(left, bottom, right, bottom);
        double region = left;
        if (showLabel) {
            // The separator stands midway in the double gap: at 11 for a label that ends at 10 and
            // a text that begins at 12.
            const double x = left + labelWidth + gap;
            addLine(x, top, x, bottom);
            region = left + labelWidth + 2.0 * gap;
        }
        if (showRate) {
            // region equals the start of the text, so in the same example this separator stands at
            // 33, between the text end at 32 and the rate at 34.
            const double x = region + textWidth + gap;
            addLine(x, top, x, bottom);
        }
        if (rounded) {
            const KtGeVector2d reference(std::cos(engine.mTextAngle), std::sin(engine.mTextAngle));
            // Each row holds the x of the centre, the start and the end of a half circle. The left
            // one runs from 90 to 270 degrees and the right one from 270 to 450, so both bulge
            // outwards. They are turned with the text through reference.
            const double ends[2][3] = {
                    {left, kLinearBuildPi / 2.0, 3.0 * kLinearBuildPi / 2.0},
                    {right, 3.0 * kLinearBuildPi / 2.0, 5.0 * kLinearBuildPi / 2.0}};
            for (const auto &end : ends) {
                const KtGeCircArc2d shape(KtGePoint2d(end[0], center.y), half, end[1], end[2],
                                          reference);
                double start = StartAngFromXAxis(shape);
                double finish = EndAngFromXAxis(shape);
                // An angle beyond a full turn is brought back by one, so 450 degrees become 90.
                if (start > kLinearBuildTwoPi)
                    start -= kLinearBuildTwoPi;
                if (finish > kLinearBuildTwoPi)
                    finish -= kLinearBuildTwoPi;
                auto *arc = new KtDbArc(place(end[0], center.y), half, start, finish);
                takeProperties(arc);
                entities.append(arc);
            }
        } else {
            // Each end runs to a point half the frame height beyond it, so its two edges meet at a
            // right angle.
            addLine(left - half, center.y, left, top);
            addLine(left - half, center.y, left, bottom);
            addLine(right + half, center.y, right, top);
            addLine(right + half, center.y, right, bottom);
        }
        // A shaped frame takes the place of the plain box, whatever the sign of the gap.
        return;
    }

    // Without a shape, only a negative gap draws a box. It has no separators, even with a label or
    // a rate.
    if (!(signedGap < 0.0))
        return;
    const double half = engine.textHeight(true) / 2.0;
    // The box is one gap wider on each side: a row from 0 to 40 with a gap of 1 gives -1 to 41.
    const double boxLeft = left - gap;
    const double boxRight = boxLeft + overall + 2.0 * gap;
    const double top = center.y + half;
    const double bottom = center.y - half;
    addLine(boxLeft, top, boxRight, top);
    addLine(boxLeft, bottom, boxRight, bottom);
    addLine(boxLeft, top, boxLeft, bottom);
    addLine(boxRight, top, boxRight, bottom);
}

namespace {

// A dimension line of the public line operations: no linetype scale, unlike the lines of the
// block build.
void linearBuildAppendDimLine(KtArray<KtDbEntity *> &entities, KtDbDatabase *db,
                              const KtCmColor &color, KtDb::LineWeight weight,
                              const KtDbObjectId &linetype, const KtGePoint3d &from,
                              const KtGePoint3d &to)
{
    auto *line = new KtDbLine;
    // As in the inspection frame, the defaults are set before the properties that must outlast
    // them. The database is passed in because this is a free function without access to the
    // members.
    line->setDatabaseDefaults(db);
    (void)line->setLineWeight(weight, true);
    (void)line->setColor(color, true);
    (void)line->setStartPoint(from);
    (void)line->setEndPoint(to);
    (void)line->setLinetype(linetype, true);
    entities.append(line);
}

} // namespace

// Returns 0 when a line was appended and 1 when the half is suppressed or has no length. The arrow
// block is the one at p2; the end at p1 stays exactly where it is.
long KtAlignedDimRecomputor::buildDimLineHalf(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                              KtArray<KtDbEntity *> &entities,
                                              KtDbDimStyleTableRecord *style, bool suppressed,
                                              const KtDbObjectId &arrow)
{
    // Equal points are turned away before the direction is formed, as a zero vector has none.
    if (suppressed || p1.isEqualTo(p2))
        return 1;
    const KtGeVector3d u = (p1 - p2).normal();
    KtGePoint3d q = p2;
    // Only DIMSAH is handled here, because buildDimLine handles the common block itself; doing
    // both would lengthen the line twice. With p1 at 0, p2 at 10, an arrow of 2 and a DIMDLE of 1,
    // q goes to 13 and buildDimLine brings the end back to 11.
    if (getDimsah(style) && toExtend(arrow))
        q = p2 - u * (getDimasz(style) + getDimdle(style));
    buildDimLine(p1, q, entities, style);
    return 0;
}

long KtAlignedDimRecomputor::buildDimLine1(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                           KtArray<KtDbEntity *> &entities,
                                           KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return 1;
    return buildDimLineHalf(p1, p2, entities, style, getDimsd1(style), getDimblk1(style));
}

// Only the end at b is fitted to its arrowhead, while a is used as given. The points must differ,
// since their difference gives the direction.
void KtAlignedDimRecomputor::buildDimLine(const KtGePoint3d &a, const KtGePoint3d &b,
                                          KtArray<KtDbEntity *> &entities,
                                          KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;
    const KtGeVector3d u = (a - b).normal();
    const double asz = getDimasz(style);
    KtGePoint3d s = b;
    if (!getDimsah(style) && toExtend(getDimblk(style)))
        s = b - u * (asz + getDimdle(style));
    // This draws the end back by the arrow size in either case. With a at 0, b at 10 and a size of
    // 2, the line stops at 8; where the line runs through the block, the earlier shift cancels
    // this and only DIMDLE remains beyond b.
    s = s + u * asz;
    linearBuildAppendDimLine(entities, mDatabase, byBlockRuleColor(getDimclrd(style)),
                             getDimlwd(style), mDimLtype, s, a);
}

long KtAlignedDimRecomputor::buildDimLine2(const KtGePoint3d &p1, const KtGePoint3d &p2,
                                           KtArray<KtDbEntity *> &entities,
                                           KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return 1;
    return buildDimLineHalf(p1, p2, entities, style, getDimsd2(style), getDimblk2(style));
}

// Fits both ends to their arrowheads in one line. The direction runs from b to a, so adding it
// moves a outwards and b inwards; a and b must differ for it to exist.
void KtAlignedDimRecomputor::buildSingleDimLine(const KtGePoint3d &a, const KtGePoint3d &b,
                                                KtArray<KtDbEntity *> &entities,
                                                KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;
    const KtGeVector3d u = (a - b).normal();
    const double asz = getDimasz(style);
    const double extend = asz + getDimdle(style);
    KtGePoint3d s = a;
    KtGePoint3d e = b;
    // With DIMSAH each end is judged by its own block, so one end can run through its arrowhead
    // while the other stops short of it.
    if (getDimsah(style)) {
        if (toExtend(getDimblk1(style)))
            s = s + u * extend;
        if (toExtend(getDimblk2(style)))
            e = e - u * extend;
    } else if (toExtend(getDimblk(style))) {
        s = s + u * extend;
        e = e - u * extend;
    }
    // Both ends are drawn back by the arrow size. From 0 to 10 with a size of 2 the line spans 2
    // to 8; when both blocks let it through and DIMDLE is 1, it spans -1 to 11.
    e = e + u * asz;
    s = s - u * asz;
    linearBuildAppendDimLine(entities, mDatabase, byBlockRuleColor(getDimclrd(style)),
                             getDimlwd(style), mDimLtype, s, e);
}
