#pragma once

// An object's plain field writes to a DWG filer, gathered into runs of bits where the filer allows.

#include "KtDbDwgFiler.h"
#include "KtGeVector3d.h"
#include "PvBitStream.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgStream.h"
#include "PvDwgStreamFiler.h"

#include <atomic>
#include <cstdint>

/// Writes the values of one object's fields as the filer's own writes would: for the writer's
/// stream filers (PvDwgStreamFiler::readsDirectly: their bit and code writes are their data
/// stream's own) flags, short and long codes, bytes and the short forms of doubles are gathered
/// and go into the data stream as one run of bits; for any other filer each goes through its
/// operation at once. The bytes written are the same either way. Anything else the object writes
/// through the filer itself, after flush (references: after beforeReference, which keeps the run
/// when they go to a stream of their own). Made on the stack for one object's write; the filer
/// outlives it, and the run is flushed when it goes.
class PvDwgFieldWriter
{
public:
    explicit PvDwgFieldWriter(KtDbDwgFiler *filer)
        : m_filer(filer), m_stream(PvDwgStreamFiler::directReadStream(filer))
    {}

    /// With gather false, each value goes through the filer's operation at once, as for a
    /// filer that allows no runs: for a writer with too few values to gather.
    PvDwgFieldWriter(KtDbDwgFiler *filer, bool gather)
        : m_filer(filer), m_stream(gather ? PvDwgStreamFiler::directReadStream(filer) : nullptr)
    {}

    PvDwgFieldWriter(const PvDwgFieldWriter &) = delete;
    PvDwgFieldWriter &operator=(const PvDwgFieldWriter &) = delete;

    ~PvDwgFieldWriter() { flush(); }

    /// The filer, the run written first.
    KtDbDwgFiler *filer()
    {
        flush();
        return m_filer;
    }

    /// B.
    void writeBool(bool value)
    {
        if (!m_stream) {
            (void)m_filer->writeBool(value);
            return;
        }
        add(value ? 1 : 0, 1);
    }

    /// Two B, the high bit of value (0..3) first.
    void writeBoolPair(int value)
    {
        if (!m_stream) {
            (void)m_filer->writeBool((value & 2) != 0);
            (void)m_filer->writeBool((value & 1) != 0);
            return;
        }
        add(static_cast<std::uint64_t>(value & 3), 2);
    }

    /// RC.
    void writeUInt8(unsigned char value)
    {
        if (!m_stream) {
            (void)m_filer->writeUInt8(value);
            return;
        }
        add(value, 8);
    }

    /// RC, through the filer's writeInt8 where it writes each value itself.
    void writeInt8(char value)
    {
        if (!m_stream) {
            (void)m_filer->writeInt8(value);
            return;
        }
        add(static_cast<unsigned char>(value), 8);
    }

    /// BS.
    void writeInt16(short value)
    {
        if (!m_stream) {
            (void)m_filer->writeInt16(value);
            return;
        }
        std::uint64_t run = 0;
        const unsigned bits = PvBitStream::shortCode(static_cast<std::uint16_t>(value), run);
        add(run, bits);
    }

    /// BS, through the filer's writeUInt16 where it writes each value itself.
    void writeUInt16(unsigned short value)
    {
        if (!m_stream) {
            (void)m_filer->writeUInt16(value);
            return;
        }
        std::uint64_t run = 0;
        const unsigned bits = PvBitStream::shortCode(value, run);
        add(run, bits);
    }

    /// BL, through the filer's writeUInt32 where it writes each value itself.
    void writeUInt32(unsigned int value)
    {
        if (!m_stream) {
            (void)m_filer->writeUInt32(value);
            return;
        }
        std::uint64_t run = 0;
        const unsigned bits = PvBitStream::longCode(value, run);
        add(run, bits);
    }

    /// BL.
    void writeInt32(int value)
    {
        if (!m_stream) {
            (void)m_filer->writeInt32(value);
            return;
        }
        std::uint64_t run = 0;
        const unsigned bits = PvBitStream::longCode(static_cast<std::uint32_t>(value), run);
        add(run, bits);
    }

    /// BD.
    void writeDouble(double value)
    {
        if (!m_stream) {
            (void)m_filer->writeDouble(value);
            return;
        }
        std::uint64_t run = 0;
        if (PvBitStream::shortDoubleCode(value, run)) {
            add(run, 2);
            return;
        }
        flush();
        m_stream->writeDouble(value);
    }

    /// 3BD, through the filer's writeVector3d where it writes each value itself.
    void writeVector3d(const KtGeVector3d &value)
    {
        if (!m_stream) {
            (void)m_filer->writeVector3d(value);
            return;
        }
        writeDouble(value.x);
        writeDouble(value.y);
        writeDouble(value.z);
    }

    /// The filer as a split stream filer (PvDwgFSplitStreamFiler::cast), null for any other.
    PvDwgFSplitStreamFiler *splitFiler()
    {
        if (!m_splitKnown) {
            m_split = splitOf(m_filer);
            m_splitKnown = true;
        }
        return m_split;
    }

    /// Before a reference written through the filer: the run goes first unless references go
    /// to a stream of their own.
    void beforeReference()
    {
        if (m_count == 0)
            return;
        const PvDwgFSplitStreamFiler *split = m_stream ? splitFiler() : nullptr;
        if (split == nullptr || split->currentHandleFiler() == split)
            flush();
    }

    /// The run into the data stream.
    void flush()
    {
        if (m_count != 0) {
            m_stream->writeFlagRun(m_bits, m_count);
            m_bits = 0;
            m_count = 0;
        }
    }

private:
    // The longest run one store takes.
    static constexpr unsigned kLongestRun = 57;

    // The class last found to be a split stream filer's: its objects are cast without the class
    // walk.
    static inline std::atomic<const KtRxClass *> s_splitClass{nullptr};

    static PvDwgFSplitStreamFiler *splitOf(KtDbDwgFiler *filer)
    {
        if (filer == nullptr)
            return nullptr;
        const KtRxClass *cls = filer->isA();
        if (cls != nullptr && cls == s_splitClass.load(std::memory_order_relaxed))
            return static_cast<PvDwgFSplitStreamFiler *>(filer);
        PvDwgFSplitStreamFiler *split = PvDwgFSplitStreamFiler::cast(filer);
        if (split != nullptr)
            s_splitClass.store(cls, std::memory_order_relaxed);
        return split;
    }

    void add(std::uint64_t bits, unsigned count)
    {
        if (m_count + count > kLongestRun)
            flush();
        m_bits = (m_bits << count) | bits;
        m_count += count;
    }

    KtDbDwgFiler *m_filer;
    PvDwgStream *m_stream;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
    PvDwgFSplitStreamFiler *m_split = nullptr;
    bool m_splitKnown = false;
};
