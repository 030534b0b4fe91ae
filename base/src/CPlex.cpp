// Block chains of the string list and the pointer map.
#include "CPlex.h"

#include "PvHeap.h"

#include <cstdint>

CPlex *CPlex::Create(CPlex *&head, std::size_t count, std::size_t size)
{
    if (count == 0 || size == 0)
        return nullptr;
    if (count > (SIZE_MAX - sizeof(CPlex)) / size)
        return nullptr;
    auto *block = static_cast<CPlex *>(_pvAllocate(sizeof(CPlex) + count * size));
    if (!block)
        return nullptr;
    block->pNext = head;
    head = block;
    return block;
}

void CPlex::FreeDataChain()
{
    CPlex *block = this;
    while (block) {
        CPlex *next = block->pNext;
        _pvFree(block);
        block = next;
    }
}
