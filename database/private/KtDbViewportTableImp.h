#pragma once

// Not public: the implementation of the viewport table and of viewport records.

#include "KtDb.h"
#include "KtDbAbstractViewTableRecordImp.h"
#include "KtGePoint2d.h"

#include <cstdint>

class KtDbDxfFiler;
class KtDbVXTableRecord;
class KtDbViewportTableRecord;
class KtGsView;

/// The viewport table: the generic table with capacity 4, growth 8; names need not be unique.
class PVDATABASE_EXPORT KtDbViewportTableImp : public KtDbAbstractViewTableImp
{
public:
    explicit KtDbViewportTableImp(KtDbObject *facade);
    ~KtDbViewportTableImp() override;

    /// Without a duplicate-name check, adding the record to the database when it has no id.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;
    /// false.
    bool needNameUnicity(KtDbSymbolTableRecord *record) override;

    /// After the generic step: gives the records back the newer values an R14, 2000 or 2004
    /// save kept in the table's round-trip xrecord, and removes them from it.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// For R14, 2000 and 2004: keeps the newer values of each record (the first of equal
    /// corners) in the table's round-trip xrecord, under a key made from its corners.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    /// The table had its extension dictionary before a save put the round-trip xrecord in it:
    /// taking the values back then leaves the dictionary, even empty.
    bool m_xDictionaryBeforeSave = false;
};

/// A viewport record: tile corners, snap, grid, circle sides, UCS icon and follow settings.
class PVDATABASE_EXPORT KtDbViewportTableRecordImp : public KtDbAbstractViewTableRecordImp
{
public:
    /// The number the first record of an empty table gets.
    static constexpr std::int16_t VPNUMBER_BASE = 2;

    /// Grid flags.
    enum : std::uint16_t {
        kGridNotBoundToLimits = 0x01,
        kGridAdaptive = 0x02,
        kGridSubdivisionNotRestricted = 0x04,
        kGridFollow = 0x08
    };

    explicit KtDbViewportTableRecordImp(KtDbObject *facade);
    ~KtDbViewportTableRecordImp() override;

    std::int16_t number() const { return m_number; }

    /// No access check; the table's add numbers its records with it.
    void setNumber(std::int16_t number) { m_number = number; }

    const KtGePoint2d &lowerLeftCorner() const { return m_lowerLeft; }

    void setLowerLeftCorner(const KtGePoint2d &point);

    const KtGePoint2d &upperRightCorner() const { return m_upperRight; }

    void setUpperRightCorner(const KtGePoint2d &point);

    bool ucsFollowMode() const { return m_ucsFollow; }

    void setUcsFollowMode(bool enabled);

    std::uint16_t circleSides() const { return m_circleSides; }

    /// Change flag kCircleSidesChanged only when the value changes.
    void setCircleSides(std::uint16_t sides);

    bool fastZoomsEnabled() const { return m_fastZooms; }

    void setFastZoomsEnabled(bool enabled);

    bool iconEnabled() const { return m_iconEnabled; }

    void setIconEnabled(bool enabled);

    bool iconAtOrigin() const { return m_iconAtOrigin; }

    void setIconAtOrigin(bool atOrigin);

    bool iconBit4() const { return m_iconBit4; }

    bool gridEnabled() const { return m_gridOn; }

    void setGridEnabled(bool enabled);

    const KtGePoint2d &gridIncrements() const { return m_gridIncrements; }

    void setGridIncrements(const KtGePoint2d &increments);

    bool snapEnabled() const { return m_snapOn; }

    void setSnapEnabled(bool enabled);

    bool isometricSnapEnabled() const { return m_isometricSnap; }

    void setIsometricSnapEnabled(bool enabled);

    std::int16_t snapPair() const { return m_snapPair; }

    void setSnapPair(std::int16_t pair);

    double snapAngle() const { return m_snapAngle; }

    void setSnapAngle(double angle);

    const KtGePoint2d &snapBase() const { return m_snapBase; }

    void setSnapBase(const KtGePoint2d &base);

    const KtGePoint2d &snapIncrements() const { return m_snapIncrements; }

    void setSnapIncrements(const KtGePoint2d &increments);

    std::uint16_t gridFlags() const { return m_gridFlags; }

    void setGridFlag(std::uint16_t flag, bool on);

    /// Raw store of the flags (filing, round trips).
    void setGridFlags(std::uint16_t flags) { m_gridFlags = flags; }

    void setGridMajor(std::int16_t major);

    KtGsView *gsView() const { return m_gsView; }

    void setGsView(KtGsView *view) { m_gsView = view; }

    /// Whether the record stands in for an active view the drawing did not save: it was made
    /// with the defaults of a new drawing when the drawing came without one. Kept in memory
    /// only; the display frames the drawing's contents in such a record once and clears it.
    bool holdsNoSavedView() const { return m_noSavedView; }

    void setHoldsNoSavedView(bool unsaved) { m_noSavedView = unsaved; }

    /// View-mode bit 0x01; no access check.
    bool isPerspective() const { return viewInfo().viewModeBit(KtDbViewInfo::kPerspective); }

    /// Stores the drawing aids the display copies back; no change flag.
    void setViewportGridAndSnap(bool gridOn, const KtGePoint2d &gridIncrements, bool snapOn,
                                bool isometricSnap, const KtGePoint2d &snapIncrements,
                                const KtGePoint2d &snapBase, double snapAngle,
                                std::int16_t snapPair);
    /// The defaults of a fresh drawing of the measurement (0 imperial, else metric).
    void setDefaultVar(KtDb::MeasurementValue measurement);
    /// Repairs tile corners outside (0,0)..(1,1) or not strictly ordered read by the older
    /// loaders, with one audit line when the filer carries audit information.
    static void checkTileModeCorners(KtDbObject *object, KtDbDwgFiler *filer);

    // The object's own operations.
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    /// Takes back the UCS and render mode an R13 or R14 save kept in the round-trip xrecord.
    /// eInvalidResBuf (xrecord left as it is) when its items are out of order.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// For R13 and R14: keeps the UCS and render mode in the round-trip xrecord, replacing
    /// those of an earlier save.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    /// Reads one DXF group both forms share; false when it is not one of them.
    bool readCommonDxfGroup(const struct resbuf &rb, double &aspect, bool &aspectRead);

    KtGePoint2d m_lowerLeft;
    KtGePoint2d m_upperRight{1.0, 1.0};
    KtGePoint2d m_snapBase;
    KtGePoint2d m_snapIncrements{0.5, 0.5};
    KtGePoint2d m_gridIncrements{0.5, 0.5};
    double m_snapAngle = 0.0;
    std::uint16_t m_circleSides = 100;
    std::int16_t m_dxf68 = 0;
    std::int16_t m_dxf69 = 0;
    std::int16_t m_snapPair = 0;
    KtGsView *m_gsView = nullptr;
    std::uint16_t m_gridFlags = kGridNotBoundToLimits | kGridAdaptive;
    std::int16_t m_number = VPNUMBER_BASE;
    bool m_ucsFollow = false;
    bool m_fastZooms = true;
    bool m_iconEnabled = true;
    bool m_iconAtOrigin = true;
    bool m_gridOn = false;
    bool m_snapOn = false;
    bool m_isometricSnap = false;
    bool m_iconBit4 = false;
    bool m_noSavedView = false;
};

/// The VX table: the generic table with capacity 32, growth 8; names need not be unique.
class PVDATABASE_EXPORT KtDbVXTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbVXTableImp(KtDbObject *facade);
    ~KtDbVXTableImp() override;

    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;
    /// false.
    bool needNameUnicity(KtDbSymbolTableRecord *record) override;

    /// Adds a record for viewport (open) to the table (open for write), first a placeholder
    /// standing for no viewport when the table holds no record at all; the new record's id. A
    /// refused record is deleted (erased when it had joined the database).
    Tavo::ErrorStatus createAndAddVXTableRecord(KtDbObjectId &id, KtDbObject *viewport);
    /// After loading, for each viewport of the paper-space layout: adds its record and stores it
    /// in the viewport; the active viewport's record becomes the top one and is linked to
    /// previousId, otherwise the record otherId is linked to the new one.
    Tavo::ErrorStatus buildVXTableRecords(KtDbObject *viewport, KtDbObjectId activeViewportId,
                                          KtDbObjectId previousId, KtDbObjectId otherId);
};

/// Keeps viewport entities and their VX records in step.
struct PVDATABASE_EXPORT KtDbVxTableRecordUtil
{
    /// The VX record of viewport, open in mode: the viewport's open status, eNotThatKindOfClass
    /// for another kind of object, eNullObjectId when it has no record.
    static Tavo::ErrorStatus getVxTableRecordByKtDbViewportId(KtDbVXTableRecord *&record,
                                                              KtDbObjectId viewportId,
                                                              KtDb::OpenMode mode);
    /// Copies the viewport's id and on state to its record; a missing record is created when
    /// createIfMissing. eNullObjectId for a null id, else the last status.
    static Tavo::ErrorStatus syncViewportToVxSymbolTableRecord(KtDbObjectId viewportId,
                                                               bool createIfMissing);
    /// Grows the paper-space extents of db over the floating viewports (the records after the
    /// placeholder and the paper-space viewport).
    static Tavo::ErrorStatus syncKtDbViewportInVxTableExtToHeader(KtDbDatabase *db);
};

/// A VX record: the viewport entity (soft pointer), the previous active record (hard pointer);
/// the on state is bit 0x01 of the flag word.
class PVDATABASE_EXPORT KtDbVXTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    static constexpr std::uint16_t kViewportOn = 0x01;

    explicit KtDbVXTableRecordImp(KtDbObject *facade);
    ~KtDbVXTableRecordImp() override;

    KtDbObjectId viewportEntityId() const { return m_viewportEntityId; }

    void setViewportEntityId(const KtDbObjectId &id);

    KtDbObjectId prevActiveRecordId() const { return m_prevActiveRecordId; }

    void setPrevActiveRecordId(const KtDbObjectId &id);

    bool isViewportOn() const { return (flags() & kViewportOn) != 0; }

    void setViewportOn(bool on);

    // The object's own operations.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    using KtDbSymbolTableRecordImp::verifyName;
    /// eOk whatever the name: the table audit accepts any record name.
    Tavo::ErrorStatus verifyName(KtDbAuditInfo *auditInfo) override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    KtDbObjectId m_viewportEntityId;
    KtDbObjectId m_prevActiveRecordId;
};
