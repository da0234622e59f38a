// Shared ownership for views and bitmaps: an object starts with one reference, remember()
// adds one, forget() drops one and deletes the object when none is left.
//
// The count is atomic: the editor images are shared by the editors of every instance in
// the process, whose windows hosts may open and close on threads of their own.
#pragma once

#include <atomic>
#include <cstdint>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    // A copy is a new object with its own single reference.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }
    virtual ~CReferenceCounter() = default;

    // Taking a reference needs one already held, so it orders nothing.
    void remember() { references.fetch_add(1, std::memory_order_relaxed); }
    // The last release must see every other holder's writes before it deletes.
    void forget() {
        if (references.fetch_sub(1, std::memory_order_acq_rel) <= 1) delete this;
    }
    std::int32_t getNbReference() const { return references.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> references{1};
};
