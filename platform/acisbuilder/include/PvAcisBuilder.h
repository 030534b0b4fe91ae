// libPvAcisBuilder: brings modeler data newer than version 700 to version 700 before the modeler
// reads it. This system has no converter: the stand-in hands the data on unchanged, which the
// stand-in modeler reads in any version.
#pragma once

#include "PvAcisBuilderExport.h"

#include <string>

class PvStreamBuf;

namespace ACIS {

/// One piece of modeler data between In and Out.
class PVACISBUILDER_EXPORT File
{
public:
    /// The format and version Out writes: the high part says binary or text, the low part the
    /// version (700).
    static constexpr unsigned int kBinary700 = 0x20002BC;
    static constexpr unsigned int kText700 = 0x10002BC;

    File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    /// Reads the data from the input's position to its end. out, standalone and strict are
    /// the converter's options. False when the input cannot be read.
    virtual bool In(PvStreamBuf *input, void *out, bool standalone, bool strict);
    /// Writes the data read, in formatAndVersion; the stand-in writes it as read. False when
    /// nothing was read or the output cannot be written.
    virtual bool Out(PvStreamBuf *output, unsigned int formatAndVersion, bool strict);
    /// Ends the object; call it instead of delete.
    virtual void dispose();

protected:
    virtual ~File();

private:
    std::string m_data;
    bool m_read = false;
};

} // namespace ACIS
