#pragma once

// Not public: the implementation of the text style table and its records.

#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtFont.h"
#include "KtGiTextStyle.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <memory>

class KtFont;
struct resbuf;

/// The text style table: the generic table with the type name "STYLE"; shape-file styles need
/// no unique name.
class PVDATABASE_EXPORT KtDbTextStyleTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbTextStyleTableImp(KtDbObject *facade);
    ~KtDbTextStyleTableImp() override;

    /// False for a shape-file style record, else true (also for null).
    bool needNameUnicity(KtDbSymbolTableRecord *record) override;
    /// The generic add, which also takes an unnamed shape-file style once:
    /// eDuplicateRecordName when an unnamed record is there already.
    Tavo::ErrorStatus add(KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus add(KtDbObjectId &id, KtDbSymbolTableRecord *record) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
};

/// A text style record. The settings the drawing text style carries live in m_style; the
/// TrueType description, the shape-file and SHX settings and the font layer's caches are kept
/// beside it. The typeface and font flags also travel as "ACAD" extended data.
class PVDATABASE_EXPORT KtDbTextStyleTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    /// Bits of the font flags.
    enum : std::uint32_t {
        kPitchAndFamilyMask = 0xFF,
        kCharSetMask = 0xFF00,
        kItalic = 1u << 24,
        kBold = 1u << 25,
        kDefaultFontFlags = 0x100
    };

    explicit KtDbTextStyleTableRecordImp(KtDbObject *facade);
    ~KtDbTextStyleTableRecordImp() override;

    // Settings; the public setters assert write access first, the getters read access.
    bool isShapeFile() const { return m_shapeFile; }

    void setIsShapeFile(bool shapeFile);

    bool isVertical() const { return m_style.isVertical(); }

    void setIsVertical(bool vertical);

    double textSize() const { return m_style.textSize(); }

    Tavo::ErrorStatus setTextSize(double size);

    double xScale() const { return m_style.xScale(); }

    Tavo::ErrorStatus setXScale(double xScale);

    double obliquingAngle() const { return m_style.obliquingAngle(); }

    Tavo::ErrorStatus setObliquingAngle(double angle);
    std::uint8_t flagBits() const;
    void setFlagBits(std::uint8_t flags);

    /// Without access checks, for initialising records.
    std::uint16_t getGenerationFlags() const { return flagBits(); }

    void setGenerationFlags(std::uint16_t flags);

    bool isBackward() const { return m_style.isBackward(); }

    void setIsBackward(bool backward);

    bool isUpsideDown() const { return m_style.isUpsideDown(); }

    void setIsUpsideDown(bool upsideDown);

    double priorSize() const { return m_priorSize; }

    Tavo::ErrorStatus setPriorSize(double size);

    const wchar_t *fileName() const { return m_style.fileName(); }

    Tavo::ErrorStatus setFileName(const wchar_t *fileName);

    const wchar_t *bigFontFileName() const { return m_style.bigFontFileName(); }

    Tavo::ErrorStatus setBigFontFileName(const wchar_t *fileName);
    Tavo::ErrorStatus setFont(const wchar_t *typeface, bool bold, bool italic, int charset,
                              int pitchAndFamily);
    /// typeface = a new copy (ktutNewString).
    Tavo::ErrorStatus font(wchar_t *&typeface, bool &bold, bool &italic, int &charset,
                           int &pitchAndFamily) const;

    const wchar_t *typeface() const { return m_typeface.kwszPtr(); }

    std::uint32_t fontFlags() const { return m_fontFlags; }

    bool isShxFont() const { return m_shxFont; }

    /// Fills target for drawing: the record's settings, its font, its name and its text size
    /// (the fixed height, else the database's TEXTSIZE). eOk.
    Tavo::ErrorStatus getGiTextStyle(KtGiTextStyle &target);
    /// What getGiTextStyle hands a new style, with its font then resolved for the host's working
    /// database, as a drawn text needs it. The resolved style is kept while the record's change
    /// stamp, its database, the host and its working database, the font table and the font
    /// service stay: texts of one style then share one resolution. A resolution that leaves the
    /// style unresolved is not kept, and target is then what getGiTextStyle gives. Every value
    /// of target is set, whatever it held.
    Tavo::ErrorStatus getDrawGiTextStyle(KtGiTextStyle &target);
    /// The number of the shape called name in the shape file of style styleId; 0 when the
    /// style cannot be opened, is no shape file, or no shape font is loaded.
    static std::uint16_t shapeIndexByName(KtDbObjectId styleId, const wchar_t *name);
    /// Takes the typeface (1000) and font flags (1071) from chain; null changes nothing.
    void setTtfParams(const resbuf *chain);

    // Font-layer setters: no access check, no undo, no extended data rewrite. They fill the
    // caches of the style's drawing text style, which getGiTextStyle hands on.
    void setFont(KtFont *loadedFont);
    void setBigFont(KtFont *loadedBigFont);
    void setBigFontFilePath(const wchar_t *path);
    void setCharSet(int charset);
    void setCodepage(int codepage);
    int codepage() const;

    // The object's own operations.
    Tavo::ErrorStatus subClose() override;
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus verifyName(KtDbAuditInfo *auditInfo) override;
    using KtDbSymbolTableRecordImp::verifyName;
    /// vertical := flags is 4; shape file := flags is 1; the common flags keep the rest.
    std::uint16_t setFlags(std::uint16_t flags) override;
    /// The common flags plus 1 for a shape file and 4 for a vertical style.
    std::uint16_t flags() const override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

    // The change stamp that multiline texts compare with their own copy to know that their
    // laid-out fragments are stale; 0 at construction.
    std::uint32_t changeStamp() const { return m_changeStamp; }

    void bumpChangeStamp() { ++m_changeStamp; }

private:
    std::uint32_t m_changeStamp = 0;

    /// Writes the typeface and font flags as "ACAD" extended data, or removes that data when
    /// both are empty.
    void setTTFXData();
    /// Takes typeface and font flags from the record's "ACAD" extended data.
    void readTTFXData();
    void storeFileName(const wchar_t *fileName);
    /// The shape-file setting, in the record and in its drawing style.
    void storeShapeFile(bool shapeFile);
    void storeTextSize(double size);
    void storeObliquingAngle(double angle);
    void storeXScale(double xScale);
    /// One group of either DXF form.
    void readGroup(const resbuf &rb);
    /// The style groups 40, 41, 50, 71, 42, 3 and 4, which every DXF form writes after the name.
    void dxfOutStyleGroups(KtDbDxfFiler *filer) const;

    /// What the last font resolution of m_style was given and what it left in m_style. While
    /// the style, its database, the host services, the font service and the font table are the
    /// same and the resolution found no file (no font, or the built-in text font), resolving
    /// again would only search the same folders for the same missing files: the result is kept.
    struct FontResolutionMemo
    {
        bool valid = false;
        int givenCodePage = 0;
        const void *database = nullptr;
        const void *host = nullptr;
        const void *table = nullptr;
        const void *service = nullptr;
        PvTtfDescriptor descriptor;
        KtString bigFontFileName;
        KtString fontPath;
        KtString bigFontPath;
        const KtFont *font = nullptr;
        const KtFont *bigFont = nullptr;
        std::uint16_t flags = 0;
        int codePage = 0;
    };

    /// True when m_style still holds what resolving it for db with givenCodePage would give.
    bool fontResolutionHolds(const KtDbDatabase *db, int givenCodePage) const;
    /// Records what resolving m_style for db with givenCodePage left behind.
    void rememberFontResolution(const KtDbDatabase *db, int givenCodePage);

    FontResolutionMemo m_fontMemo;

    /// Resolves m_style for its database unless its last resolution still holds.
    void resolveOwnStyle();
    /// Fills target from m_style (after resolveOwnStyle).
    void copyGiTextStyle(KtGiTextStyle &target);

    /// What a draw style was made from.
    struct DrawStyleKey
    {
        std::uint32_t stamp = 0;
        const void *database = nullptr;
        const void *host = nullptr;
        const void *workingDatabase = nullptr;
        const void *table = nullptr;
        const void *service = nullptr;
        const KtFont *font = nullptr;
        const KtFont *bigFont = nullptr;
        double databaseTextSize = 0.0;
    };

    struct DrawStyleMemo
    {
        bool valid = false;
        DrawStyleKey key;
        KtGiTextStyle style;
    };

    /// The key of a draw style for the record as it stands.
    void drawStyleKey(DrawStyleKey &key) const;
    std::unique_ptr<DrawStyleMemo> m_drawStyle;
    double m_priorSize = 0.0;
    KtGiTextStyle m_style;
    KtString m_typeface;
    std::uint32_t m_fontFlags = kDefaultFontFlags;
    bool m_shapeFile = false;
    bool m_shxFont = false;
    bool m_preLoaded = false;
};
