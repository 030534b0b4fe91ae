#pragma once

// Not public: the implementation of data links.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbDataLink.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtDbTableRecords.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtValue;

/// The fields of a data link and their filing (see KtDbDataLink for the public meaning).
class PVDATABASE_EXPORT KtDbDataLinkImp : public KtDbImpObject
{
public:
    explicit KtDbDataLinkImp(KtDbObject *facade);
    ~KtDbDataLinkImp() override;

    /// Common object fields, then the link's items; custom data only with option bit 0x8.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Common object groups, then the "AcDbDataLink" subclass when the filer is at its marker.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    KtString name() const;
    Tavo::ErrorStatus setName(const wchar_t *name);
    KtString description() const;
    Tavo::ErrorStatus setDescription(const wchar_t *description);
    KtString getToolTip() const;
    Tavo::ErrorStatus setToolTip(const wchar_t *toolTip);
    KtString dataAdapterId() const;
    Tavo::ErrorStatus setDataAdapterId(const wchar_t *adapterId);
    KtString connectionString() const;
    Tavo::ErrorStatus setConnectionString(const wchar_t *connectionString);
    KtDb::DataLinkOption option() const;
    Tavo::ErrorStatus setOption(KtDb::DataLinkOption option);
    int updateOption() const;
    Tavo::ErrorStatus setUpdateOption(int option);
    Tavo::ErrorStatus getUpdateStatus(KtDb::UpdateDirection *direction, SYSTEMTIME *time,
                                      KtString *status) const;
    Tavo::ErrorStatus setUpdateStatus(const wchar_t *status);
    Tavo::ErrorStatus update(KtDb::UpdateDirection direction, KtDb::UpdateOption option);
    bool isValid() const;
    int getTargets(KtArray<KtDbObjectId> &targets) const;
    Tavo::ErrorStatus getSourceFiles(KtDb::DataLinkGetSourceContext context,
                                     KtArray<KtString> &files) const;
    Tavo::ErrorStatus repathSourceFiles(const wchar_t *basePath, KtDb::PathOption option);
    Tavo::ErrorStatus getCustomData(const wchar_t *key, KtValue *value) const;
    Tavo::ErrorStatus setCustomData(const wchar_t *key, const KtValue *value);

    /// The file form of an update time: year, month, day, hour, minute, second, millisecond
    /// and 0 as eight 16-bit values; the buffer is made eight elements long.
    static void setDateTimeToBuffer(std::int32_t julianDay, std::int32_t msecs,
                                    KtArray<std::int16_t> &buffer);
    /// The milliseconds past midnight of elements 3 to 6 (hour, minute, second, millisecond).
    static std::int32_t getTimeFromBuffer(const KtArray<std::int16_t> &buffer);
    /// The Julian day of elements 1, 2 and 0 (month, day, year).
    static std::int32_t getJulianDayFromBuffer(const KtArray<std::int16_t> &buffer);

    KtString m_dataAdapterId;
    KtString m_description;
    KtString m_toolTip;
    KtString m_connectionString;
    /// KtDb::DataLinkOption bits.
    std::int32_t m_option = 0;
    std::int32_t m_updateOption = 0;
    /// KtDb::UpdateDirection of the last update.
    std::int32_t m_updateDirection = 0;
    /// Filed and not otherwise used.
    std::int32_t m_reserved = 0;
    KtString m_updateStatus;
    /// The last update as a Julian day number and milliseconds past midnight.
    std::int32_t m_updateJulianDay = 0;
    std::int32_t m_updateMsecs = 0;
    KtDbCustomDataMap m_customData{0, 8};
    /// The objects that use the link.
    KtArray<KtDbObjectId> m_targets{0, 8};
    /// Hard-owned; filed and not otherwise used.
    KtDbObjectId m_ownedObject;
};
