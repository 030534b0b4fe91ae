#pragma once

// Image path names: their parts, relative paths, URLs and remote copies, and the search of the
// application's paths for an image file; and the imaging services object.

#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include "CStdStr.h"

class CHqUiPathname;
class KtDbDatabase;
class KtDbImageLoader;

/// Tells whether a found path is the file looked for; eOk accepts it.
typedef Tavo::ErrorStatus (*KtDbImagePathValidator)(const wchar_t *path);

/// Static operations on image path names.
class PVDATABASE_EXPORT KtDbImagePath
{
public:
    /// Room getImageFileExtensions fills, in characters with the terminator.
    static constexpr int kExtensionsLength = 1024;

    static void basename(CHqUiPathname &path, wchar_t *&out);
    static void filename(CHqUiPathname &path, wchar_t *&out);
    static void extension(CHqUiPathname &path, wchar_t *&out);
    static void fullUNCPath(CHqUiPathname &path, wchar_t *&out);
    /// The display name shortened to maxLength characters, copied into buffer (which holds
    /// maxLength + 1 characters).
    static void displayName(CHqUiPathname &path, wchar_t *&buffer, int maxLength);
    /// 0 for an empty text.
    static wchar_t lastCharacter(const CStdStr<wchar_t> &text);
    /// Always false.
    static bool IsDeviceName(const CStdStr<wchar_t> &text);
    /// Relative unless it starts with a drive letter and ":", with two backslashes, or with "/"
    /// (rooted paths of this system are absolute).
    static bool imageIsRelativePath(const CStdStr<wchar_t> &text);
    /// result = relative resolved against the folder of baseUrl; false when it cannot be.
    static bool buildUrlPath(CStdStr<wchar_t> &result, const wchar_t *relative,
                             const CStdStr<wchar_t> &baseUrl);
    /// folder = the folder of path with its final separator (empty without one); false when
    /// the path does not parse (folder untouched) or its folder has no full path.
    static bool fnsplitCS(const wchar_t *path, CStdStr<wchar_t> &folder);
    static bool urlToLocal(const KtString &url, KtString &local);
    static bool evalPath(const KtString &path, KtString &resolved, bool *wasUrl);
    static bool urlImageToLocal(const KtString &path, const KtString &secondPath, KtString &local,
                                bool &isUrl);
    /// buffer (kExtensionsLength characters) = the image file extensions, ";" between them.
    static wchar_t *getImageFileExtensions(wchar_t *buffer);
    /// Searches the application's paths for the file name after the last separator.
    static Tavo::ErrorStatus searchForFile(KtDbDatabase *db, KtString &found, const wchar_t *name,
                                           const wchar_t *extensions,
                                           KtDbImagePathValidator validator);
    /// eKeyNotFound.
    static Tavo::ErrorStatus searchProjectPaths(KtDbDatabase *db, KtString &found,
                                                const wchar_t *name,
                                                KtDbImagePathValidator validator);
    static Tavo::ErrorStatus searchMORVAPaths(KtDbDatabase *db, KtString &found,
                                              const wchar_t *name, const wchar_t *extensions,
                                              KtDbImagePathValidator validator);

    /// A name as drawings write it made a path of this system: "\" becomes "/", a drive
    /// ("C:") or a UNC server ("\\server") is dropped, leaving the rooted rest.
    static std::wstring localPath(const std::wstring &name);
    /// The existing path of name, each part matched without regard to case; empty when none.
    static std::wstring existingPath(const std::wstring &name);
};

/// The imaging services: the image file types, the load-progress handler, fixed answers.
class PVDATABASE_EXPORT KtDbImagingServices
{
public:
    typedef unsigned int (*ProgressHandler)(int percent);

    virtual bool initialize() = 0;
    virtual ProgressHandler setProgressHandler(ProgressHandler handler) = 0;
    virtual const wchar_t *readFilterString() = 0;
    virtual bool userAborted() = 0;
    virtual void setImageLoadProvider(KtDbImageLoader *loader) = 0;
    virtual void getImageLoadProvider(KtDbImageLoader *&loader) const = 0;
    virtual ~KtDbImagingServices();
};

class PVDATABASE_EXPORT KtDbImagingServicesImp : public KtDbImagingServices
{
public:
    /// True.
    bool initialize() override;
    /// The old handler, which is also kept as the previous one.
    ProgressHandler setProgressHandler(ProgressHandler handler) override;
    /// The image file-type list, filled on the first call.
    const wchar_t *readFilterString() override;
    /// False.
    bool userAborted() override;
    /// Keeps nothing.
    void setImageLoadProvider(KtDbImageLoader *loader) override;
    /// Gives nothing: loader is left as it is.
    void getImageLoadProvider(KtDbImageLoader *&loader) const override;
    ~KtDbImagingServicesImp() override;

    ProgressHandler progressHandler() const { return m_handler; }

    /// Does nothing.
    void terminate();

private:
    ProgressHandler m_handler = nullptr;
    ProgressHandler m_previous = nullptr;
    std::wstring m_filter;
};
