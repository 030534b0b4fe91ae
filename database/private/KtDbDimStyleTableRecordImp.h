#pragma once

// Not public: the implementation of dimension style records.

#include "KtDbDimStyleInfo.h"
#include "KtDbSymbolTableRecordImp.h"

#include <cstdint>

class KtDbDimStyleTableRecord;
class KtDbEntity;
class KtDbXrecord;
struct resbuf;

/// The group codes of the five value kinds of dimension variables (text, object reference,
/// real, 16-bit and 32-bit integer): in extended data and in DXF-style resbufs.
struct PVDATABASE_EXPORT KtDimResBufUtil
{
    static const std::int32_t xdata_codes[5];
    static const std::int32_t dxf_codes[5];
};

/// The variable set of a dimension style, its modified-for-recompute mark and change count,
/// its filing and the access to single variables by DXF group code.
class PVDATABASE_EXPORT KtDbDimStyleTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    explicit KtDbDimStyleTableRecordImp(KtDbObject *facade);
    ~KtDbDimStyleTableRecordImp() override;

    /// The variable set itself; no checks, no mark.
    const KtDbDimStyleInfo &dimStyleData() const { return m_data; }

    KtDbDimStyleInfo &dimStyleDataForWrite() { return m_data; }

    bool isModifiedForRecompute() const { return m_modifiedForRecompute; }

    /// Sets the mark and counts one change.
    void setModifiedForRecompute();

    std::int32_t changeCount() const { return m_changeCount; }

    /// DIMMZS (0) or DIMALTMZS (1) as text that stays valid until the next call.
    const wchar_t *cachedText(int which) const;

    /// The setter pattern: unless undoing, check value through the variable set's setter on a
    /// copy (refusal: its status, nothing changed); then open for write, store, mark.
    template <class V>
    Tavo::ErrorStatus setVar(Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(V), V value);
    /// As setVar for an id variable; the check also runs the validator against the record's
    /// database: 0 arrow block, 1 linetype, 2 text style.
    Tavo::ErrorStatus setIdVar(Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                               KtDbObjectId value, int kind);
    /// Resolves an arrowhead name (creating a built-in one) and sets it by id.
    Tavo::ErrorStatus setArrowByName(Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                                     const wchar_t *name);

    /// Applies one DXF group's value to the variable of that code with the setters' checks.
    /// eInvalidResBuf for a null group; eOk otherwise, also for a refused value or an unknown
    /// code. Throws PvErrorStatus(eInvalidResBuf) for an arrow name group that is not text.
    Tavo::ErrorStatus setDimDxfCode(int code, const resbuf *group, KtDbDatabase *db);

    // Overrides in extended data and access by code.
    /// Writes the differences between the style and record as the entity's DSTYLE group.
    static Tavo::ErrorStatus getDimstyleDataImpl(KtDbObjectId styleId, KtDbObject *entity,
                                                 KtDbDimStyleTableRecord *record);
    /// Fills record with the style's variables and the entity's DSTYLE overrides.
    static Tavo::ErrorStatus setDimstyleDataImpl(KtDbObjectId styleId, const KtDbObject *entity,
                                                 KtDbDimStyleTableRecord *record);
    /// A new resbuf (freed with ktutRelRb) with the value of the variable of code; null for an
    /// unknown code.
    virtual resbuf *getByDxfCode(int code) const;
    /// Copies the variable of code into destination in its own type. eInvalidInput,
    /// eInvalidDxfCode, eOk.
    Tavo::ErrorStatus setDimVarToAddrByCode(int code, void *destination) const;
    /// The reverse copy, unchecked and unmarked. eInvalidInput for null source, else eOk.
    Tavo::ErrorStatus setDimVarByCode(int code, const void *source);
    /// Whether any variable of the record holds another value than in other (colours by their
    /// full value, the rest as getByDxfCode gives them).
    bool dimVarsDiffer(const KtDbDimStyleInfo &other);
    /// Copies the whole variable set into record (open for write); null is ignored.
    void setDimVarToDimStyleRecord(KtDbDimStyleTableRecord *record) const;
    /// The jog symbol height factor from the record's extended data; 1.5 without one.
    double jogSymbolHeight() const;
    /// The arrow block of a text group's name; throws PvErrorStatus(eInvalidResBuf) else.
    static KtDbObjectId _getArrowIdFromResBuf(const resbuf *group, KtDbDatabase *db);

    // Older versions: round-trip data of the variables a version cannot hold.
    /// Reads the R14 group whose 102 item cursor is on; leaves cursor after the group. True when
    /// the group's 1000 and 1002 items were found.
    bool readR14Roundtrip(resbuf *&cursor);
    /// Reads the R2010 group whose 102 item cursor is on; leaves cursor after the group.
    void readR2010Roundtrip(resbuf *&cursor);
    /// Write one "ACAD_DSTYLE_..." application of a variable of the record onto target (open
    /// for write), or onto the record itself when target is null.
    void setRtBgrndTxtColor(KtDbObject *target = nullptr);
    void setRtExtLineFixLenEnable(KtDbObject *target = nullptr);
    void setRtExtLineFixLen(KtDbObject *target = nullptr);
    void setRtJogAngle(KtDbObject *target = nullptr);
    void setRtArcSymbolType(KtDbObject *target = nullptr);
    void setRtDimLinetype(KtDbObject *target = nullptr);
    void setRtDimExt1Linetype(KtDbObject *target = nullptr);
    void setRtDimExt2Linetype(KtDbObject *target = nullptr);
    /// Read one application back into its variable and remove the application's data.
    void getRtBgrndTxtColor();
    void getRtExtLineFixLenEnable();
    void getRtExtLineFixLen();
    void getRtJogAngle();
    void getRtArcSymbolType();
    void getRtDimLinetype();
    void getRtDimExt1Linetype();
    void getRtDimExt2Linetype();
    /// Every variable to its default for measurement (kEnglish imperial, else metric).
    void setDefVar(KtDb::MeasurementValue measurement);
    /// Drops references to objects of other databases when closing outside the working
    /// database. eNoDatabase without a database.
    Tavo::ErrorStatus updateDimDataForClose();
    void updateDimblkDataForClose(KtDbDatabase *db);
    void updateDimblk1DataForClose(KtDbDatabase *db);
    void updateDimblk2DataForClose(KtDbDatabase *db);
    void updateDimldrblkDataForClose(KtDbDatabase *db);
    void updateDimtxstyDataForClose(KtDbDatabase *db);

    // The object's own operations.
    Tavo::ErrorStatus subOpen(KtDb::OpenMode mode) override;
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus subErase(bool erasing) override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    /// Groups 2, 5-7, 70 and 176-178, which both DXF readers read alike; false for others.
    bool readCommonDxfGroup(const resbuf &rb, KtDbDatabase *db);
    Tavo::ErrorStatus dwgInOld(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgInNew(KtDbDwgFiler *filer, int version);
    void dwgOutOld(KtDbDwgFiler *filer) const;
    void dwgOutNew(KtDbDwgFiler *filer, int version) const;
    /// Replaces the group of marker in the round-trip xrecord by group (owned; null removes).
    void storeRoundTripGroup(const wchar_t *marker, resbuf *group);
    /// Writes code and value as the data of application (the value item is owned) onto target,
    /// or onto the record when target is null.
    void setRtData(const wchar_t *application, short code, resbuf *value,
                   KtDbObject *target = nullptr);
    /// The value item after code in the data of application (a copy, or null); the data is
    /// removed from the record.
    resbuf *takeRtData(const wchar_t *application, short code);

    KtDbDimStyleInfo m_data;
    bool m_modifiedForRecompute = false;
    std::int32_t m_changeCount = 0;
    mutable KtString m_textCache[2];
};

template <class V>
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setVar(Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(V),
                                                     V value)
{
    if (!isUndoing()) {
        KtDbDimStyleInfo probe(m_data);
        const Tavo::ErrorStatus es = (probe.*set)(value);
        if (es != Tavo::eOk)
            return es;
    }
    (void)assertWriteEnabled(true, true);
    if ((m_data.*set)(value) != Tavo::eOk)
        return Tavo::eOk; // only while undoing: the set keeps its value
    setModifiedForRecompute();
    return Tavo::eOk;
}
