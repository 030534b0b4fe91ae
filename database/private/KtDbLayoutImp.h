#pragma once

// Not public: the data, the viewport lists, the borders and the filing of a layout.

#include "KtArray.h"
#include "KtDbPlotSettingsImp.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cstddef>
#include <cstdint>

class KtDbDictionary;
class KtDbLayout;
class KtDbViewport;

class PVDATABASE_EXPORT KtDbLayoutImp : public KtDbPlotSettingsImp
{
public:
    explicit KtDbLayoutImp(KtDbObject *facade);
    ~KtDbLayoutImp() override;

    Tavo::ErrorStatus getBorders(double *paperLowerLeft, double *paperUpperRight,
                                 double *printableLowerLeft, double *printableUpperRight) override;
    virtual Tavo::ErrorStatus setBlockTableRecordId(KtDbObjectId id);
    virtual Tavo::ErrorStatus addToLayoutDict(KtDbDatabase *db, KtDbObjectId blockId);
    virtual Tavo::ErrorStatus setLayoutName(const wchar_t *name);
    virtual Tavo::ErrorStatus setTabOrder(int order);
    virtual Tavo::ErrorStatus setTabSelected(bool selected);

    /// The dictionary form of addToLayoutDict: the last tab when none is set, the entry under
    /// the layout's name and the block's back link.
    Tavo::ErrorStatus addToLayoutDict(KtDbDictionary *dict, KtDbObjectId blockId);
    /// Renames the layout to the first free "Layout %d" (counting from the dictionary's number
    /// of entries) when its name is taken, then adds it as the last tab.
    Tavo::ErrorStatus addToLayoutDictHandleNameConflict(KtDbDictionary *dict, KtDbObjectId blockId);

    /// Whether the block is the database's model space; false without a database.
    bool isModelLayout() const;

    /// Rebuilds the viewport list from the viewports of the block, in entity order, and makes
    /// the stack the same ids with the active viewport kept first.
    Tavo::ErrorStatus validateLists();
    /// Empties both lists and leaves the stack one null slot for the active viewport read next.
    void invalidateLists();

    /// The viewport list without rebuilding it.
    const KtArray<KtDbObjectId> &viewportArray() const { return m_viewports; }

    const KtArray<KtDbObjectId> &viewportStack() const { return m_viewportStack; }

    /// The first viewport of the validated list, null when there is none.
    KtDbObjectId overallVportId();
    /// The 1-based place of the viewport in the validated list, -1 when it is not there.
    int vpNumber(const KtDbViewport *viewport);
    /// The status field of a viewport: 0 when it is off or outside a database; else its 1-based
    /// place among the viewports that are on in its layout's stack (the active one first),
    /// counting at most MAXACTVP of them, and -1 when it is not among those.
    static int vpStatusField(const KtDbViewport *viewport);
    /// The first element of the stack (null when empty); for the model layout the viewport table
    /// record "*ACTIVE".
    KtDbObjectId activeViewportId() const;
    /// Moves a viewport of the validated list to the front of the stack; other ids change
    /// nothing.
    Tavo::ErrorStatus setActiveViewportId(KtDbObjectId id);

    KtDbObjectId getActiveVpId() const { return m_lastActiveVp; }

    Tavo::ErrorStatus setActiveVpId(KtDbObjectId id);

    KtDbObjectId vxTable() const { return m_vxTableId; }

    void setVXTable(KtDbObjectId id) { m_vxTableId = id; }

    /// Copies the paper-space insertion base, limits, extents, UCS, elevation, base UCS and named
    /// UCS from the database.
    Tavo::ErrorStatus setLayoutVariablesFromDb();
    /// Writes insertion base, limits, extents, the paper-space UCS base origin of the layout's
    /// orthographic view, elevation and base UCS back to the database.
    Tavo::ErrorStatus restoreLayoutVariablesToDb() const;
    /// For a layout without a paper size: a layout plot, turned a quarter, on A4 (metric
    /// drawings) or Letter, with the database's and the layout's paper limits to match.
    Tavo::ErrorStatus buildDefaultSettings();
    /// For a layout without a paper size made for a file of R14 or older, which keeps the paper
    /// of paper space as the header's limits only: the header's paper-space variables (as
    /// setLayoutVariablesFromDb) and a sheet on those limits, without margins, in millimetres
    /// for a metric drawing and inches otherwise. A layout with a paper size is left as it is;
    /// limits that span no area give no sheet.
    void takePaperFromHeaderLimits();
    /// The paper (border) and printable area (margin) as corners lower-left, upper-left,
    /// upper-right, lower-right, x and y only; each array holds four points. A layout without a
    /// paper size first gets default settings on A4 or Letter; with layout given the standard
    /// scale then fits the paper-space extents into the printable area, without it the
    /// standard scale type becomes 0.
    Tavo::ErrorStatus getBorderMarginRotatedRects(KtGePoint3d *border, KtGePoint3d *margin,
                                                  KtDbLayout *layout);
    /// Rebuilds the viewport list of an old file from the VX table: the current VX record's
    /// viewport (or the last active one) first. eNullObjectId without a VX table, the status of
    /// opening it.
    Tavo::ErrorStatus buildVPsFromVXTab();
    /// Decodes the name's 8-bit form again in the drawing's code page.
    void convertContent();

    /// A new copy of the bytes held in the thumbnail xrecord of the extension dictionary, which
    /// the caller frees with ktutDelBuffer; eNotApplicable without that xrecord.
    Tavo::ErrorStatus getThumbnail(unsigned char *&bitmap, std::size_t &size) const;
    /// Stores a device-independent bitmap (a 40-byte or longer header, the colour table for 8
    /// bits per pixel or fewer, the image) as 127-byte 310 items. The length the header gives
    /// must lie within size: eInvalidInput otherwise. A null bitmap empties the xrecord
    /// (eNotApplicable when there is none).
    Tavo::ErrorStatus setThumbnail(const unsigned char *bitmap, std::size_t size);
    /// The thumbnail a 2013-generation file keeps for the layout in its data storage: the
    /// record under the layout's handle, taken out of the database's store. The DWG loader
    /// takes it as it reads the layout, composeForLoad after a DXF load or a save.
    void takeDsThumbnail();

    /// The thumbnail bytes the layout holds for the data storage of newer files.
    const KtArray<unsigned char> &dsThumbnail() const { return m_previewBitmap; }

    /// The bitmap length that a header claims; 0 when the header is shorter than 40 bytes.
    static std::uint64_t bitmapLength(const unsigned char *bitmap, std::size_t size);

    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Maps the layout onto a layout of its name in the destination when duplicates are
    /// ignored; no clone (eNotImplementedYet) in the deep-clone contexts 3 and 9.
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary) const override;
    /// Adds a cloned layout to a layout dictionary: a taken name becomes the next free
    /// "Layout %d" on the last tab; the model layout maps onto the destination's.
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    /// Collects the viewports of the block after DXF input; the active viewport read from the
    /// file goes first in the stack.
    void buildListsFromDXF();

    KtString m_layoutName;
    KtDbObjectId m_blockId;
    int m_tabOrder = -1;
    std::uint16_t m_layoutFlags = 1;
    std::uint16_t m_tabSelected = 0;
    KtArray<KtDbObjectId> m_viewportStack;
    KtGePoint3d m_insertionBase;
    KtGePoint2d m_limitsMin;
    KtGePoint2d m_limitsMax;
    KtGePoint3d m_extentsMin;
    KtGePoint3d m_extentsMax;
    KtArray<KtDbObjectId> m_viewports;
    KtGePoint3d m_ucsOrigin;
    KtGeVector3d m_ucsXAxis;
    KtGeVector3d m_ucsYAxis;
    int m_ucsOrthoType = 0;
    double m_elevation = 0.0;
    KtDbObjectId m_baseUcsId;
    KtDbObjectId m_namedUcsId;
    KtDbObjectId m_lastActiveVp;
    KtArray<unsigned char> m_previewBitmap;
    KtDbObjectId m_vxTableId;
};
