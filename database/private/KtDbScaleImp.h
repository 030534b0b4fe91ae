#pragma once

// Not public: the implementation of the scale object, its name matching and the renaming that
// the scale merge of clone operations uses.

#include "KtDbImpAnnotationScale.h"
#include "KtDbImpObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbDictionary;
class KtDbScale;

/// The scale object's implementation: its values are annotation-scale data (without scale id
/// or owner).
class PVDATABASE_EXPORT KtDbScaleImp : public KtDbImpObject, public KtDbImpAnnotationScale
{
public:
    explicit KtDbScaleImp(KtDbObject *facade);
    ~KtDbScaleImp() override;

    /// The implementation of scale; null for null.
    static KtDbScaleImp *of(const KtDbScale *scale);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// In wblock contexts a scale of an equal one in the destination list under the rule 1 is
    /// mapped to it; an xref bind or xref insert makes no clone (eNotImplementedYet).
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// Maps the clone onto an equal scale of the owner list, or enters it there under an
    /// anonymous key with a name the list lacks ("_XREF" appended, or numbered "(2)" ...).
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;

    // The values, write access asserted.
    Tavo::ErrorStatus setDrawingUnits(double units) override;
    Tavo::ErrorStatus setPaperUnits(double units) override;
    Tavo::ErrorStatus setIsTemporaryScale(bool temporary) override;

    using KtDbImpObject::copyFrom;
};

/// The annotation-scale data of a SCALE object; null for null.
PVDATABASE_EXPORT KtDbImpAnnotationScale *ktdbScaleAnnotationData(const KtDbScale *scale);

/// Sets the name of scale when it differs (letter case counts), without write check, undo
/// record or modification notice.
PVDATABASE_EXPORT void ktdbSetScaleNameOnly(KtDbScale *scale, const KtString &name);

/// Looks for name in the scale list dictionary: uniqueName becomes a name no entry has (name,
/// else name followed by "(2)", "(3)" ...) and matchId the first entry met on the way, under
/// name or a numbered variant, whose units equal those of scale within 1e-10 (else null).
/// Whether any entry was named the name or a tried variant.
PVDATABASE_EXPORT bool scaleExist(const KtString &name, const KtDbDictionary *dictionary,
                                  const KtDbScale *scale, KtString &uniqueName,
                                  KtDbObjectId &matchId);
