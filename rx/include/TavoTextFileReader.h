// Line reader for plain text lists such as the plug-in module list.
#pragma once

#include "PvRxExport.h"

#include <fstream>

/// A wide input file stream that hands out one line at a time. Bytes are decoded as UTF-8 (a
/// byte sequence that is not UTF-8 puts the stream into its fail state); the process locale is
/// never touched. The stream's state bits are the reader's state.
class PVRX_EXPORT TavoTextFileReader : public std::wifstream
{
public:
    TavoTextFileReader();
    /// Closes the file as close() does.
    ~TavoTextFileReader() override;
    TavoTextFileReader(const TavoTextFileReader &) = delete;
    TavoTextFileReader &operator=(const TavoTextFileReader &) = delete;

    /// Closes any file first. False for a null or empty path, a path that is not an existing
    /// file, or a file that does not open (the fail bit is then set). On success the state is
    /// good and leading white space of the file is skipped.
    bool open(const wchar_t *path);
    /// Flushes and closes an attached file; a failure adds the fail bit. Nothing without a file.
    void close();
    bool isOpen() const;
    bool isEOF() const;

    /// Skips white space, then reads up to the next line feed (consumed, not stored), at most
    /// size - 1 characters, and terminates the text. A longer line sets the fail bit: callers
    /// must stop reading then. Carriage returns and trailing blanks stay in the text.
    TavoTextFileReader &nextLine(wchar_t *buffer, unsigned size);
    /// Reads a line as nextLine does, then tests it against pairs of (unsigned count,
    /// const wchar_t *pattern) ended by a count of 0: false when the first count characters of
    /// the line equal those of a pattern (a line to skip), true otherwise. A count of 1 with ""
    /// matches an empty line.
    bool skipSpecial(wchar_t *buffer, unsigned size, ...);
};
