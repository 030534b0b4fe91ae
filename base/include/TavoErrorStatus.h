#pragma once

// Status values shared by the base layer and the drawing database.

#include <cstdint>

namespace Tavo {

/// The status a call returns or the file code throws by value. 32-bit and open: further values
/// are added here as the database needs them, so no caller may treat the list as complete.
enum [[nodiscard]] ErrorStatus : std::int32_t{
        eOk = 0,                     ///< success
        eNotImplementedYet = 1,      ///< the operation is not available for this class
        eNotApplicable = 2,          ///< the operation does not apply to this object
        eInvalidInput = 3,           ///< an argument is out of range or malformed
        eNotThatKindOfClass = 46,    ///< the object is not of the class required
        eFilerError = 53,            ///< a read or write did not transfer what was asked
        eFileAccessErr = 72,         ///< the file is missing or cannot be reached
        eCantOpenFile = 364,         ///< the file exists but cannot be opened as asked
        eNoFileName = 365,           ///< no file name was given
        eFileSharingViolation = 433, ///< another user holds the file in a conflicting mode
        eInetOk = 20000,             ///< a remote file was fetched
        eInetInCache = 20001         ///< a remote file was found in the local cache
};

} // namespace Tavo
