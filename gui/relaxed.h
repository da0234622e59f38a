// A value the editor's notifications may write from a host thread while the window's
// thread reads it: a relaxed atomic, which costs nothing over a plain load or store on
// x86-64, with the conversions of a plain member. Read-modify-write operators are a load
// and a store, meant for the one thread that edits (the window's).
#pragma once

#include <atomic>

template <typename T>
class Relaxed {
public:
    Relaxed(T initial = T()) : v(initial) {}
    Relaxed(const Relaxed& other) : v(other.load()) {}
    Relaxed& operator=(const Relaxed& other) {
        store(other.load());
        return *this;
    }
    Relaxed& operator=(T x) {
        store(x);
        return *this;
    }
    operator T() const { return load(); }
    T load() const { return v.load(std::memory_order_relaxed); }
    void store(T x) { v.store(x, std::memory_order_relaxed); }
    Relaxed& operator+=(T d) {
        store(load() + d);
        return *this;
    }
    Relaxed& operator-=(T d) {
        store(load() - d);
        return *this;
    }

private:
    std::atomic<T> v;
};
