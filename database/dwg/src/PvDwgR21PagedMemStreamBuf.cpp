// The Reed-Solomon page coding of the 2007-generation section stream.
#include "PvDwgR21PagedMemStreamBuf.h"

#include "PvRSCoder.h"

#include <algorithm>
#include <cstring>

void PvDwgR21PagedMemStreamBuf::encode(unsigned char *output, const unsigned char *input,
                                       unsigned int length, const PvRSCoder &code,
                                       const unsigned char *padding)
{
    const unsigned int k = code.k();
    if (k == 0 || length == 0)
        return;
    const unsigned int count = (length + k - 1) / k;
    unsigned char word[255];
    for (unsigned int w = 0; w < count; ++w) {
        const unsigned int take = std::min(k, length - w * k);
        std::memcpy(word, input + w * k, take);
        std::memcpy(word + take, padding, k - take);
        code.encode(word, word + k);
        for (unsigned int i = 0; i < 255; ++i)
            output[w + count * i] = word[i];
    }
}

int PvDwgR21PagedMemStreamBuf::decode(unsigned char *output, const unsigned char *input,
                                      unsigned int length, unsigned int count,
                                      const PvRSCoder &code)
{
    const unsigned int k = code.k();
    if (k == 0)
        return static_cast<int>(count);
    int bad = 0;
    unsigned char word[255];
    unsigned int left = length;
    for (unsigned int w = 0; w < count && left > 0; ++w) {
        for (unsigned int i = 0; i < 255; ++i)
            word[i] = input[w + static_cast<std::size_t>(count) * i];
        if (code.decode(word) < 0)
            ++bad;
        const unsigned int take = std::min(k, left);
        std::memcpy(output, word, take);
        output += take;
        left -= take;
    }
    return bad;
}

void PvDwgR21PagedMemStreamBuf::encodeRS(const unsigned char *data, unsigned int length,
                                         const PvRSCoder &code, unsigned char *parity,
                                         const unsigned char *padding)
{
    const unsigned int k = code.k();
    if (k == 0)
        return;
    unsigned char block[255];
    for (unsigned int done = 0; done < length; done += k) {
        const unsigned int take = std::min(k, length - done);
        const unsigned char *from = data + done;
        if (take < k) {
            std::memcpy(block, from, take);
            std::memcpy(block + take, padding, k - take);
            from = block;
        }
        code.encode(from, parity);
        parity += code.parityLength();
    }
}
