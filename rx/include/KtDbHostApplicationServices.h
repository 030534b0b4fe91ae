// The host application's service interface, as far as the runtime system calls it; the
// database object model completes it.
#pragma once

#include "KtRxObject.h"

class KtDbAppSystemVariables;
class KtDbDatabase;
class TavoInternalServices;

/// The host hands one instance to ktdbSetHostApplicationServices; the library finds it in
/// s_pServices.
class PVRX_EXPORT KtDbHostApplicationServices : public KtRxObject
{
public:
    /// What findFile looks for.
    enum FindFileHint : int {
        kDefault = 0,           ///< only the exact name
        kFontFile = 1,          ///< a font file (compiled shapes, then TrueType)
        kCompiledShapeFile = 2, ///< a compiled shape file
        kTrueTypeFontFile = 3,  ///< a TrueType font
        kEmbeddedImageFile = 4, ///< an embedded image file
        kXRefDrawing = 5,       ///< an external reference drawing
        kPatternFile = 6,       ///< a hatch pattern file
        kPlugInModule = 7,      ///< a plug-in module
        kFontMapFile = 8        ///< a font-map file
    };

    ~KtDbHostApplicationServices() override;

    /// Copies the full path of fileName into buffer (bufferLength characters); eOk when found.
    virtual Tavo::ErrorStatus findFile(wchar_t *buffer, int bufferLength, const wchar_t *fileName,
                                       KtDbDatabase *db = nullptr,
                                       FindFileHint hint = kDefault) = 0;
    /// Shows a text to the user.
    virtual Tavo::ErrorStatus displayString(const wchar_t *text, int length);
    virtual const wchar_t *getRegistryProductRootKey();
    virtual unsigned int getRegistryProductLCID();
    /// Null in the base.
    virtual TavoInternalServices *tavoInternalServices();
    virtual bool isURL(const wchar_t *name) const;
    /// localPath holds 1024 characters; eInetOk or eInetInCache on success.
    virtual Tavo::ErrorStatus getRemoteFile(const wchar_t *url, wchar_t *localPath,
                                            bool ignoreCache = false) const;

    /// The application's system variables (ATTDIA, OSMODE, …); null while the host has none.
    KtDbAppSystemVariables *appSystemVariables() const { return m_pAppSysVars; }

protected:
    /// Owned by the host services; the database library only reads it.
    KtDbAppSystemVariables *m_pAppSysVars = nullptr;
};
