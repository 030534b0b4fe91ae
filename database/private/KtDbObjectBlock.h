#pragma once

// Not public: a facade and its implementation made in one block of the base heap.
//
// The class factories of the common entities make the facade at the front of a block that keeps
// room behind it for the implementation; the facade's default constructor builds its
// implementation there (ktdbNewImp) when the room is offered for it, and anywhere else on its
// own. Deleting the facade ends the implementation in place and gives the whole block back
// through the facade's operator delete, which frees any block of the base heap. A facade made
// any other way (new, on the stack, as a member) has its implementation on its own as before.

#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "PvHeap.h"

#include <cstddef>
#include <new>
#include <type_traits>

/// The largest block made for both: the base heap's largest small unit. Pairs above it keep
/// their two allocations, each served by its own pool.
constexpr std::size_t kKtDbLargestObjectBlock = 256;

/// The implementation of facade: in the room its block keeps for it, else on its own.
template <class Imp, class Facade> Imp *ktdbNewImp(Facade *facade)
{
    static_assert(std::is_base_of<KtDbObject, Facade>::value, "a database object's facade");
    if (void *room = KtDbImpObject::takeFacadeRoom(facade, sizeof(Imp))) {
        // A constructor that throws leaves the room unused; the block goes with the facade.
        Imp *imp = ::new (room) Imp(facade);
        KtDbImpObject::markInFacadeBlock(imp);
        return imp;
    }
    return new Imp(facade);
}

/// A new facade of class Facade whose default constructor builds its Imp with ktdbNewImp, both
/// in one block.
template <class Facade, class Imp> KtRxObject *ktdbMakeInOneBlock()
{
    static_assert(std::is_base_of<KtDbObject, Facade>::value, "a database object's facade");
    static_assert(std::is_base_of<KtDbImpObject, Imp>::value, "a database object's implementation");
    constexpr std::size_t align = alignof(Imp) > alignof(Facade) ? alignof(Imp) : alignof(Facade);
    constexpr std::size_t facadeBytes = (sizeof(Facade) + align - 1) / align * align;
    if constexpr (facadeBytes + sizeof(Imp) > kKtDbLargestObjectBlock || align > 16) {
        return new Facade;
    } else {
        void *block = _pvMalloc(facadeBytes + sizeof(Imp));
        if (block == nullptr)
            throw std::bad_alloc();
        KtDbImpObject::offerFacadeRoom(block, static_cast<char *>(block) + facadeBytes,
                                       sizeof(Imp));
        Facade *facade = nullptr;
        try {
            facade = ::new (block) Facade;
        } catch (...) {
            KtDbImpObject::offerFacadeRoom(nullptr, nullptr, 0);
            _pvFree(block);
            throw;
        }
        // Withdrawn when the facade did not take it (an offer is never left for another).
        KtDbImpObject::offerFacadeRoom(nullptr, nullptr, 0);
        return facade;
    }
}
