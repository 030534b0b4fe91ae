#pragma once

// A model or paper-space layout with its block and plot settings.

#include "KtArray.h"
#include "KtDbPlotSettings.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"

class KtDbLayoutImp;

/// One tab of a drawing: the model layout or a paper-space layout. Its plot settings, a name
/// (the key in the layout dictionary), a tab position, the block whose entities it shows and
/// the paper-space viewports of that block, the overall (paper) viewport first.
class PVDATABASE_EXPORT KtDbLayout : public KtDbPlotSettings
{
    KTRX_DECLARE_CLASS(KtDbLayout)
public:
    KtDbLayout();
    ~KtDbLayout() override;

    KtDbObjectId getBlockTableRecordId() const;
    /// Stores the id only; addToLayoutDict sets the block's link back.
    virtual Tavo::ErrorStatus setBlockTableRecordId(KtDbObjectId id);
    /// Stores the layout in db's layout dictionary under its name, as the last tab when its tab
    /// order is -1, and links it with the block both ways. The status of opening the dictionary
    /// or the block, or of the dictionary's setAt.
    virtual Tavo::ErrorStatus addToLayoutDict(KtDbDatabase *db, KtDbObjectId blockId);
    /// A pointer into the object, valid until the name changes.
    Tavo::ErrorStatus getLayoutName(const wchar_t *&name) const;
    /// A new copy that the caller frees with ktutDelBuffer.
    Tavo::ErrorStatus getLayoutName(wchar_t *&name) const;
    /// Normalises and checks the name and renames the dictionary entry: eRenameIsModelSpace
    /// for the model layout, eRenameLayoutAlreadyExists when the name is taken, the name
    /// check's status for an invalid name.
    virtual Tavo::ErrorStatus setLayoutName(const wchar_t *name);
    int getTabOrder() const;
    /// Stored unchecked.
    virtual Tavo::ErrorStatus setTabOrder(int order);
    bool getTabSelected() const;
    virtual Tavo::ErrorStatus setTabSelected(bool selected);
    /// A copy of the viewport list as it stands.
    KtArray<KtDbObjectId> getViewportArray() const;
    void getLimits(KtGePoint2d &min, KtGePoint2d &max) const;
    void getExtents(KtGePoint3d &min, KtGePoint3d &max) const;
    /// eNotImplementedYet.
    Tavo::ErrorStatus initialize(KtDbObjectId *paperVportId = nullptr);
    /// Whether the extended data of "AcadAnnoAV" says 1: every annotative object shows.
    bool annoAllVisible() const;
    /// Replaces the extended data of "AcadAnnoAV" (registering the application when on);
    /// eNoDatabase outside a database, else the status of setting the extended data.
    Tavo::ErrorStatus setAnnoAllVisible(bool on);

private:
    KtDbLayoutImp *imp() const;
};
