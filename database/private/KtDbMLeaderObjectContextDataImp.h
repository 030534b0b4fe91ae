#pragma once

// Not public: the implementation of the multileader's scale-dependent data.

#include "KtArray.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbObjectContextDataImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "PvDatabaseExport.h"

class KtDbBlockReference;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbMText;

/// The fields of one set of multileader data. It owns its leader roots, its MText and its block
/// reference.
class PVDATABASE_EXPORT KtDbMLeaderAnnotContextImp : public KtDbAnnotScaleObjectContextDataImp
{
public:
    explicit KtDbMLeaderAnnotContextImp(KtDbObject *facade);
    ~KtDbMLeaderAnnotContextImp() override;
    KtDbMLeaderAnnotContextImp(const KtDbMLeaderAnnotContextImp &) = delete;
    KtDbMLeaderAnnotContextImp &operator=(const KtDbMLeaderAnnotContextImp &) = delete;

    // ---- model ----
    /// Does nothing at this level; eOk.
    Tavo::ErrorStatus copyFrom(const KtDbMLeaderAnnotContextImp *other);
    using KtDbAnnotScaleObjectContextDataImp::copyFrom;

    ML_LeaderRoot *getLeaderRoot(int index) const;
    ML_Leader *getLeaderLineByLeaderLineIndex(int index) const;
    /// Deletes every leader root with its lines; readers call it before they fill the roots.
    void removeAllLeaderRoots();
    /// Deletes the MText held and takes mtext (the same pointer is kept as it is).
    void replaceMText(KtDbMText *mtext);
    /// Deletes the block reference held and takes blockRef.
    void replaceBlockRef(KtDbBlockReference *blockRef);

    // ---- filing ----
    /// The context groups, with the "CONTEXT_DATA{" ... "}" brackets unless noBrackets.
    virtual Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer, bool noBrackets);
    virtual Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer, bool noBrackets) const;
    using KtDbAnnotScaleObjectContextDataImp::dxfInFields;
    using KtDbAnnotScaleObjectContextDataImp::dxfOutFields;
    /// The DXF context groups as the facade's dxfIn and dxfOut file them: bracketed only for
    /// R2007 and older.
    Tavo::ErrorStatus dxfInContext(KtDbDxfFiler *filer);
    Tavo::ErrorStatus dxfOutContext(KtDbDxfFiler *filer) const;
    /// The DWG context record alone.
    Tavo::ErrorStatus dwgInContextRecord(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutContextRecord(KtDbDwgFiler *filer) const;
    // ---- end filing ----

    // ---- fields (defaults of a new record) ----
    /// Owned.
    KtArray<ML_LeaderRoot *> m_leaderRoots{0, 8};
    double m_scaleOverAll = 1.0;
    KtGePoint3d m_contentBasePoint;
    double m_textHeight = 0.0;
    /// Owned; belongs to no database.
    KtDbMText *m_mtext = nullptr;
    KtDbMLeaderStyle::TextAttachmentType m_styleLeftAttachment =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAttachmentType m_styleRightAttachment =
            KtDbMLeaderStyle::kAttachTopOfTopLine;
    KtDbMLeaderStyle::TextAttachmentType m_styleTopAttachment = KtDbMLeaderStyle::kAttachCenter;
    KtDbMLeaderStyle::TextAttachmentType m_styleBottomAttachment = KtDbMLeaderStyle::kAttachCenter;
    KtDbMLeaderStyle::TextAlignmentType m_textAlignmentType = KtDbMLeaderStyle::kTextAlignLeft;
    KtGeMatrix3d m_blockTransform;
    /// Owned; belongs to no database.
    KtDbBlockReference *m_blockRef = nullptr;
    KtDbMLeaderStyle::BlockConnectionType m_blockConnectionType =
            KtDbMLeaderStyle::kConnectAtExtentsMiddle;
    double m_arrowHeadSize = 0.0;
    double m_landingGap = 0.0;
    KtGePlane m_plane;
};

/// The implementation object of KtDbMLeaderObjectContextData.
class PVDATABASE_EXPORT KtDbMLeaderObjectContextDataImp : public KtDbMLeaderAnnotContextImp
{
public:
    explicit KtDbMLeaderObjectContextDataImp(KtDbObject *facade);
    ~KtDbMLeaderObjectContextDataImp() override;

    // ---- model ----
    /// A record of the same runtime class through the generic copy; others are ignored. eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    using KtDbMLeaderAnnotContextImp::copyFrom;

    // ---- filing ----
    /// The object-context base fields, then the context record.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    using KtDbMLeaderAnnotContextImp::dxfInFields;
    using KtDbMLeaderAnnotContextImp::dxfOutFields;
    /// The context groups with brackets unless noBrackets.
    Tavo::ErrorStatus dxfInFieldsForFiler(KtDbDxfFiler *filer, bool noBrackets);
    Tavo::ErrorStatus dxfOutFieldsForFiler(KtDbDxfFiler *filer, bool noBrackets) const;
    // ---- end filing ----
};
