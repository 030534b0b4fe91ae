#pragma once

// The font services: where font file names become font objects. Text styles reach them through
// the system registry under "KtDbFontService".

#include "KtFont.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbHostApplicationServices;
class KtDbTextStyleTableRecord;
class KtGiTextStyle;

/// What getPreferableFont maps: a font file name, a TrueType face, nothing, a big-font name.
enum PvFontType : int {
    kPvFontFile = 1,
    kPvFontTrueTypeFace = 2,
    kPvFontNoMapping = 3,
    kPvFontBigFont = 4
};

/// While an object of this class lives on the thread, the font services keep the file path each
/// style resolves to (by drawing, font file name, face and descriptor), so that the many texts
/// of one regeneration search the support folders once per style instead of once each. Nested
/// objects share the outermost one's memory, which goes with it.
class PVDATABASE_EXPORT KtFontPathScope
{
public:
    KtFontPathScope();
    ~KtFontPathScope();
    KtFontPathScope(const KtFontPathScope &) = delete;
    KtFontPathScope &operator=(const KtFontPathScope &) = delete;
};

/// The service interface.
class PVDATABASE_EXPORT KtFontServices : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtFontServices)
public:
    ~KtFontServices() override;
    virtual void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *db) const = 0;
    virtual KtString getFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const = 0;
    virtual KtString getBigFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const = 0;
    virtual KtFont *defaultFont() const = 0;
    virtual bool getTTFParamFromFile(KtString path, PvTtfDescriptor &descriptor) const = 0;
    virtual bool loadFont(KtGiTextStyle &style, KtDbDatabase *db, KtFont *&font, KtFont *&bigFont,
                          bool unused, const wchar_t *unusedName) const = 0;
    virtual void setDefaultTextstyle(const KtGiTextStyle *style) = 0;
    virtual const KtGiTextStyle *getDefaultTextStyle() = 0;

    /// The object registered as "KtDbFontService" in the system registry, or null. Text asks for
    /// it several times per drawn text: the registry is searched by name only when the entry
    /// found last no longer carries that key, so a replaced or removed service is never handed
    /// on.
    static KtRxObject *registeredObject();
    /// registeredObject() as a font service, or null when it is none.
    static KtFontServices *registered();
};

/// The implementation registered as "KtDbFontService".
class PVDATABASE_EXPORT KtDbFontServices : public KtFontServices
{
    KTRX_DECLARE_CLASS(KtDbFontServices)
public:
    /// The process's font services, made by the library's start-up and destroyed by its
    /// shut-down.
    static KtDbFontServices *m_s_pFontServices;

    KtDbFontServices() = default;
    ~KtDbFontServices() override;

    /// Resolves and loads the style's fonts.
    void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *db) const override;
    KtString getFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const override;
    KtString getBigFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const override;
    /// The search of getFontFilePath, which answers from the memory of a KtFontPathScope.
    KtString findFontFilePath(KtGiTextStyle &style, KtDbDatabase *db) const;
    /// The font table's built-in text font.
    KtFont *defaultFont() const override;
    /// Family, bold and italic from the naming table of a TrueType, OpenType or collection
    /// file; false (descriptor untouched) when the file gives none.
    bool getTTFParamFromFile(KtString path, PvTtfDescriptor &descriptor) const override;
    bool loadFont(KtGiTextStyle &style, KtDbDatabase *db, KtFont *&font, KtFont *&bigFont,
                  bool unused, const wchar_t *unusedName) const override;

    void setDefaultTextstyle(const KtGiTextStyle *style) override { m_defaultStyle = style; }

    const KtGiTextStyle *getDefaultTextStyle() override { return m_defaultStyle; }

    /// The font-map substitute of name; empty for type 3, without a host or without a map.
    KtString getPreferableFont(const KtString &name, PvFontType type) const;

    static bool tryToSetCodepage(KtGiTextStyle &style);
    static bool tryToLoadFont(KtString &name, KtDbHostApplicationServices *host, KtDbDatabase *db,
                              bool shxOnly, KtGiTextStyle &style);
    static bool tryToLoadShapeFont(KtString &name, KtDbHostApplicationServices *host,
                                   KtDbDatabase *db, KtGiTextStyle &style);
    static void tryToLoadBigfont(const KtString &name, KtString &key,
                                 KtDbHostApplicationServices *host, KtDbDatabase *db, KtFont *&font,
                                 KtDbTextStyleTableRecord *&record);

private:
    const KtGiTextStyle *m_defaultStyle = nullptr;
};

PVDATABASE_EXPORT bool ktdbTryToLoadFont(KtString &name, KtDbHostApplicationServices *host,
                                         KtDbDatabase *db, bool shxOnly, KtGiTextStyle &style);
PVDATABASE_EXPORT bool ktdbTryToLoadShapeFont(KtString &name, KtDbHostApplicationServices *host,
                                              KtDbDatabase *db, KtGiTextStyle &style);
PVDATABASE_EXPORT void ktdbTryToLoadBigfont(const KtString &name, KtString &key,
                                            KtDbHostApplicationServices *host, KtDbDatabase *db,
                                            KtFont *&font, KtDbTextStyleTableRecord *&record);

/// Family, bold and italic of the font whose offset table starts at the stream's position.
PVDATABASE_EXPORT bool getTrueTypeFontParams(PvStreamBuf *stream, KtString &family, bool &bold,
                                             bool &italic);
