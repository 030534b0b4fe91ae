// The stand-in converter of modeler data: what is read is written back unchanged.

#include "PvAcisBuilder.h"

#include "PvStreamBuf.h"

namespace ACIS {

File::File() = default;

File::~File() = default;

bool File::In(PvStreamBuf *input, void *, bool, bool)
{
    // Dropping the old state first means a failed In also forgets what an earlier call read, so
    // Out then answers false.
    m_data.clear();
    m_read = false;
    if (!input)
        return false;
    try {
        const std::uint64_t at = input->tell();
        const std::uint64_t end = input->length();
        // Input already at its end counts as read: Out then succeeds without writing a byte.
        if (end > at) {
            // The limit keeps the size within the 32-bit counts passed to readBytes and
            // writeBytes.
            if (end - at > 0x7FFFFFFFu)
                return false;
            m_data.resize(static_cast<std::size_t>(end - at));
            input->readBytes(&m_data[0], static_cast<std::uint32_t>(m_data.size()));
        }
    } catch (...) {
        m_data.clear();
        return false;
    }
    m_read = true;
    return true;
}

bool File::Out(PvStreamBuf *output, unsigned int, bool)
{
    if (!output || !m_read)
        return false;
    try {
        if (!m_data.empty())
            output->writeBytes(m_data.data(), static_cast<std::uint32_t>(m_data.size()));
    } catch (...) {
        return false;
    }
    return true;
}

void File::dispose()
{
    // The object must come from new, and nothing may touch it afterwards.
    delete this;
}

} // namespace ACIS
