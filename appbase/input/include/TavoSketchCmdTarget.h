// The command target of freehand sketching.
#pragma once

#include "ITavoCmdTarget.h"
#include "PvAppBaseExport.h"

#include <cstdint>

/// Turns sketch keys and clicks of a drawing view into its pen, erase and connect modes and into
/// one-letter replies for the running command.
class PVAPPBASE_EXPORT TavoSketchCmdTarget : public ITavoCmdTarget
{
public:
    enum Flag : std::uint64_t {
        kPenDown = 0x1,
        /// No sketch segment in progress.
        kIdle = 0x2,
        kErase = 0x4,
        kConnect = 0x8,
    };

    /// The key the drawing view keeps the sketch target under.
    static constexpr int kType = 6;

    TavoSketchCmdTarget();
    ~TavoSketchCmdTarget() override;

    /// Toggles the pen; a click in erase mode ends erasing (pen up, not idle, no erase). Clears
    /// idle.
    void LButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    /// Enter and Escape go to the document's input object and end the segment; an accepted
    /// sketch key goes to it followed by Enter; other characters are ignored.
    void Char(unsigned int nChar, unsigned int repeatCount, unsigned int flags,
              CTavoDwgView *view) override;
    int getType() const override;

    /// Whether c is a sketch key in the current modes, updating the modes for it.
    bool checkInput(wchar_t c);
    /// Connect mode off, pen down.
    virtual void finishConnect();
    /// Pen up, erase mode off.
    virtual void finishErase();

    std::uint64_t flags() const { return m_flags; }

    void setFlags(std::uint64_t flags) { m_flags = flags; }

private:
    std::uint64_t m_flags = kIdle;
};
