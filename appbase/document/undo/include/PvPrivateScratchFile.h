// The private folder of the program's scratch files and the files made in it.
#pragma once

#include "PvAppBaseExport.h"

#include <string>

/// The folder that holds the program's undo, redo and snapshot scratch files: $XDG_RUNTIME_DIR/morva
/// when $XDG_RUNTIME_DIR is a folder only the user can enter, else a folder made once per process
/// with mkdtemp under $TMPDIR (or /tmp), mode 0700 either way. An existing morva folder is taken
/// only when it is a real folder of the user's, closed to others. Empty when no such folder can
/// be made.
PVAPPBASE_EXPORT std::string pvPrivateScratchFolder();

/// Creates a new file prefix + six random characters + suffix in the private folder, exclusively
/// (O_EXCL) with mode 0600, opens it for reading and writing, and unlinks it, so that nobody can
/// open it by its name and it is gone when the descriptor closes. Answers the descriptor, which the
/// caller closes, or -1 with errno set when no file can be made. A prefix or suffix holding '/'
/// is refused with EINVAL.
PVAPPBASE_EXPORT int pvCreatePrivateScratchFile(const char *prefix, const char *suffix = "");

/// Creates a new, empty file like pvCreatePrivateScratchFile but closes it and answers its path
/// instead, for a caller that opens files by name (the file factory): the caller opens it and
/// then unlinks it at once. Only the user can enter the folder, so nobody else can put another
/// file under that name meanwhile. Empty, with errno set, when no file can be made.
PVAPPBASE_EXPORT std::string pvReservePrivateScratchFile(const char *prefix,
                                                         const char *suffix = "");
