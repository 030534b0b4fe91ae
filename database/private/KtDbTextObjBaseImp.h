#pragma once

// Not public: the implementation base of the text entities and its text style reference.

#include "KtDbEntityImp.h"
#include "KtString.h"

class KtDbArcAlignedText;
class KtDbAuditInfo;
class KtDbDxfFiler;
class KtDbMText;
class KtDbText;
class RText;

/// Holds the text style id; an invalid or erased id falls back to the database's "Standard"
/// style when read.
class PVDATABASE_EXPORT KtDbTextObjBaseImp : public KtDbEntityImp
{
public:
    explicit KtDbTextObjBaseImp(KtDbText *facade);
    explicit KtDbTextObjBaseImp(KtDbMText *facade);
    explicit KtDbTextObjBaseImp(KtDbArcAlignedText *facade);
    explicit KtDbTextObjBaseImp(RText *facade);
    ~KtDbTextObjBaseImp() override;

    /// The validated id: the stored one when valid and not erased, else (in a database) the
    /// "Standard" style, which is then kept.
    KtDbObjectId textStyleId() const;
    /// Stored unchecked.
    Tavo::ErrorStatus setTextStyle(KtDbObjectId id);
    Tavo::ErrorStatus setTextStyle(const wchar_t *name);
    /// Stores the id of a text (not shape) style of that name; eOk and unchanged when there is
    /// none. Throws PvErrorStatus(eNoDatabase) without a database.
    Tavo::ErrorStatus setTextStyle(const wchar_t *name, KtDbDatabase *db);
    void setDefaultTextStyle();
    bool hasDefaultTextStyle(KtDbDxfFiler *filer) const;
    /// A new buffer the caller owns.
    Tavo::ErrorStatus textStyleName(wchar_t *&name) const;
    /// The DXF readers' lookup; a shape-file style is accepted.
    bool setTextStyleWithCheck(const KtString &name, KtDbDxfFiler *filer);
    /// With an audit a missing style is reported and, when fixing, replaced by "Standard".
    bool setTextStyleWithCheck(const KtString &name, KtDbDatabase *db, KtDbAuditInfo *audit);

    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

protected:
    mutable KtDbObjectId m_textStyleId;
};
