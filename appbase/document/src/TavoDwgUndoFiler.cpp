/*
 * Reloads an undo record's bytes into the filer's buffer for reading and passes doubles through as
 * raw memory.
 */
#include "TavoDwgUndoFiler.h"

KTRX_DEFINE_CLASS(TavoDwgUndoFiler, KtDbDwgFiler, L"TavoDwgUndoFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

Tavo::ErrorStatus TavoDwgUndoFiler::loadRecord(const unsigned char *bytes, int count)
{
    // A count of zero is valid even with null bytes and gives an empty record.
    if (count < 0 || (count > 0 && !bytes))
        return Tavo::eInvalidInput;
    buffer().rewind();
    resetFilerStatus();
    if (count > 0) {
        const Tavo::ErrorStatus es = buffer().write(bytes, unsigned(count));
        if (es != Tavo::eOk)
            return es;
    }
    // Writing left the position at the end, so reading has to start over from the front.
    rewind();
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoDwgUndoFiler::readDouble(double *value)
{
    if (!value)
        return m_filerStatus = Tavo::eInvalidInput;
    return getRaw(value, sizeof(double));
}

Tavo::ErrorStatus TavoDwgUndoFiler::writeDouble(double value)
{
    return putRaw(&value, sizeof(double));
}
