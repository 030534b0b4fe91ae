// A world draw that fills one TrueType text output record the way the engine's text output
// does, for the tests and benchmarks that replay real glyphs.
#pragma once

#include "KtFont.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDoTextOutRecord.h"
#include "PvGiContextImpl.h"

#include <memory>
#include <vector>

/// Keeps a stack of model transforms and, while a text output record is current, adds what a
/// font draws to it: each glyph to the record's fill path under the composed model transform,
/// each score line, transformed, to its under or over lines. Without a current record, or when
/// the record has no fill path, glyphs are dropped.
class PvFakeTextWorldDraw : public PvGiWorldDrawImpl
{
public:
    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        m_models.push_back(modelTransform() * transform);
        return true;
    }

    bool popModelTransform() override
    {
        if (m_models.empty())
            return false;
        m_models.pop_back();
        return true;
    }

    /// The product of the pushed transforms; the identity with none pushed.
    KtGeMatrix3d modelTransform() const
    {
        return m_models.empty() ? KtGeMatrix3d() : m_models.back();
    }

    void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours, const KtGePoint3d *points,
                  bool under) override
    {
        if (!record)
            return;
        const KtGeMatrix3d model = modelTransform();
        if (contours) {
            if (PvDoFillPath *path = record->getFillPath())
                (void)path->addContourPointerArray(std::move(contours), model);
            return;
        }
        if (!points)
            return;
        const KtGePoint3d segment[2] = {model * points[0], model * points[1]};
        record->appendUnderOrOverLinePoints(segment, under);
    }

    /// Draws count characters of text with font into record, one after another along the x axis
    /// in font units, all under placement: attaches a new fill path, lets the font draw every
    /// character at its pen position (render mode 0), then sets the corners of the text's box
    /// from the baseline to height (font units) above it. Answers the total advance in font units.
    double drawText(PvDoTextOutRecord &target, KtFont &font, const wchar_t *text, int count,
                    const KtGeMatrix3d &placement, double height)
    {
        record = &target;
        target.setFillPath(new PvDoFillPath);
        PvTextProperties properties;
        double penX = 0.0;
        for (int i = 0; i < count; ++i) {
            pushModelTransform(placement * KtGeMatrix3d::translation(KtGeVector3d(penX, 0, 0)));
            KtGePoint2d advance(0, 0);
            (void)font.drawCharacter(text[i], advance, this, nullptr, properties, 0, true);
            popModelTransform();
            penX += advance.x;
        }
        const KtGePoint3d box[4] = {{0, 0, 0}, {penX, 0, 0}, {penX, height, 0}, {0, height, 0}};
        KtGePoint3d corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = placement * box[i];
        target.setExtents(corners);
        record = nullptr;
        return penX;
    }

    /// The record that glyphs and score lines go to, or null. Not owned.
    PvDoTextOutRecord *record = nullptr;

private:
    std::vector<KtGeMatrix3d> m_models;
};
