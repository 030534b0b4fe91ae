#pragma once

// Not public: the data and the filing of the multiline style.

#include "KtCmColor.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvCodePage.h"

#include <cstdint>
#include <vector>

class PVDATABASE_EXPORT KtDbMlineStyleImp : public KtDbImpObject
{
public:
    /// The flags in memory (and in DXF group 70).
    enum Flags : std::uint16_t {
        kFilled = 0x1,
        kShowMiters = 0x2,
        kStartSquareCap = 0x10,
        kStartInnerArcs = 0x20,
        kStartRoundCap = 0x40,
        kEndSquareCap = 0x100,
        kEndInnerArcs = 0x200,
        kEndRoundCap = 0x400
    };

    struct Segment
    {
        KtCmColor color;
        KtDbObjectId linetypeId;
        double offset = 0.0;
    };

    explicit KtDbMlineStyleImp(KtDbObject *facade);
    ~KtDbMlineStyleImp() override;

    /// The DWG layout of the flags and back; bits outside the eight are dropped.
    static std::uint16_t flagsToDwg(std::uint16_t flags);
    static std::uint16_t flagsFromDwg(std::uint16_t flags);
    /// At most 31 characters and no space.
    static bool isValidName(const KtString &name);

    void initMlineStyle();
    /// Whether a multiline of the style's database uses it; false outside a database.
    bool isReferenced() const;
    /// The code page the style's names are counted in: its database's, else the system's.
    code_page_id nameCodePage(const KtDbDatabase *db) const;

    KtString m_name;
    KtString m_description;
    std::uint16_t m_flags = 0;
    KtCmColor m_fillColor;
    double m_startAngle;
    double m_endAngle;
    std::vector<Segment> m_elements;

    /// The position of a new element of offset among the sorted ones.
    int sortedPosition(double offset) const;
    /// Appends (or inserts sorted); the new index.
    int addElement(double offset, const KtCmColor &color, KtDbObjectId linetypeId, bool sorted);
    void setFlag(std::uint16_t bit, bool on);

    Tavo::ErrorStatus subErase(bool erasing) override;
    /// Cap angles, element count (1 to 16), element linetypes and colours, fill colour and the
    /// name; in fix mode each is repaired, the name also as the key in the owning dictionary.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The base's append; in deep-clone context 3 the style then takes the valid form of the key
    /// it stands under in its new dictionary. Always eOk.
    Tavo::ErrorStatus appendToOwner(KtDbIdPair &pair, KtDbObject *owner,
                                    KtDbIdMapping &idMap) override;
};
