// Shared ownership for views and bitmaps: an object starts with one reference, remember()
// adds one, forget() drops one and deletes the object when none is left.
#pragma once

#include <cstdint>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    // A copy is a new object with its own single reference.
    CReferenceCounter(const CReferenceCounter&) {}
    CReferenceCounter& operator=(const CReferenceCounter&) { return *this; }
    virtual ~CReferenceCounter() = default;

    void remember() { ++references; }
    void forget() {
        if (--references <= 0) delete this;
    }
    std::int32_t getNbReference() const { return references; }

private:
    std::int32_t references = 1;
};
