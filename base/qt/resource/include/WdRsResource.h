// Icons and pictures by name, and compiled resource files (.rcc) registered at run time.
#pragma once

#include "PvResourceExport.h"

#include <QPixmap>
#include <QString>

namespace WdRs {

class ResourceImpl;
class System;

/// Registers the compiled-in bundle of shared images and texts at ":/" and answers whether it
/// is there. Loading the library registers it already, and registering again changes nothing.
/// A library that only names pictures of the bundle calls this all the same: a linker that
/// keeps only the libraries whose functions are called would drop this one, and with it the
/// bundle.
PVRESOURCE_EXPORT bool initSharedBundle();

/// Owns the search folders (System) through which icons and pictures are found. Needs a
/// QGuiApplication for the pixmaps. Destroying it leaves registered .rcc files registered.
class PVRESOURCE_EXPORT Resource
{
public:
    Resource();
    ~Resource();
    Resource(const Resource &) = delete;
    Resource &operator=(const Resource &) = delete;

    /// The owned search folders; never null while this object lives.
    System *system() const;

    /// An icon: the file `name` itself when it exists, else ":/<name>.png" and then
    /// "icons/<name>.png" along the search folders. A null pixmap for an empty name or when
    /// nothing is found (also ":/..." needs at least one search folder).
    QPixmap ico(const QString &name) const;
    /// A picture: the file `name` itself when it exists, else "images/<name>.png" along the
    /// search folders; a null pixmap otherwise.
    QPixmap png(const QString &name) const;

    /// Registers an .rcc file at the resource root. False when it is listed already (compared
    /// without regard to case) or Qt refuses it.
    bool regRcc(const QString &file);
    /// Unregisters a listed .rcc file. False when it is not listed (compared without regard to
    /// case) or Qt refuses.
    bool unRegRcc(const QString &file);
    /// Unregisters every listed file and empties the list; true when each one was unregistered
    /// (and for an empty list).
    bool unRegRccAll();

private:
    ResourceImpl *m_pImpl;
};

} // namespace WdRs
