#pragma once

// An OLE frame of the older form.

#include "KtDbFrame.h"

class KtGiViewportDraw;
class KtGiWorldDraw;

/// An OLE frame of the older form. It draws nothing and cannot be filed: its filing answers
/// eNotImplementedYet without touching the filer.
class PVDATABASE_EXPORT KtDbOleFrame : public KtDbFrame
{
    KTRX_DECLARE_CLASS(KtDbOleFrame)
public:
    KtDbOleFrame();
    ~KtDbOleFrame() override;

    /// False; nothing drawn.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Nothing drawn.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    /// Null here; the OLE2 frame answers its item handler.
    virtual void *getOleObject() const;
    /// Ignored here; the OLE2 frame stores the handler.
    virtual void setOleObject(const void *handler);

protected:
    explicit KtDbOleFrame(KtDbSystemInternals *internals);
};
