// The application's layout manager, as far as the display of paper-space layouts is asked of it.
#pragma once

#include "PvAppBaseExport.h"

/// What the layouts of paper space show besides the drawing. The application shell installs
/// the instance; until then there is none, and nothing asks for the settings.
class PVAPPBASE_EXPORT KtApLayoutManagerImp
{
public:
    KtApLayoutManagerImp() = default;
    virtual ~KtApLayoutManagerImp();
    KtApLayoutManagerImp(const KtApLayoutManagerImp &) = delete;
    KtApLayoutManagerImp &operator=(const KtApLayoutManagerImp &) = delete;

    /// The installed manager, or null.
    static KtApLayoutManagerImp *getInstance();
    /// Installs manager (not owned; null: none) and answers the one it replaces.
    static KtApLayoutManagerImp *setInstance(KtApLayoutManagerImp *manager);

    /// Whether layouts show the paper background; false here.
    virtual bool showPaperBackground() const;
    /// Whether layouts show the paper margins; false here.
    virtual bool showPaperMargins() const;
    /// Whether layouts show the border of the printable area; false here.
    virtual bool showPrintBorder() const;
};
