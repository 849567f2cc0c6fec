// The owner of one Win32 handle, and the owners of the window-free kinds: registry keys and
// kernel objects. Each handle belongs to exactly one owner, is moved and never copied, and is
// released in the owner's destructor.
#pragma once

#include <windows.h>

#include <utility>

// Owns one handle of Traits::Type and frees it with Traits::Free, which answers whether it
// succeeded. Traits::Made and Traits::Freed hear of each handle taken on and let go, for the
// kinds that keep a live count.
template <class Traits>
class THandle {
public:
    using Type = typename Traits::Type;

    THandle() = default;
    explicit THandle(Type h) : FHandle(h) { Made(h); }
    THandle(THandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
    THandle& operator=(THandle&& other) noexcept
    {
        if (this != &other) {
            Free();
            FHandle = std::exchange(other.FHandle, nullptr);
        }
        return *this;
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Free(); }

    Type Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != nullptr; }
    // Hands the handle to the caller, who frees it (or Windows has already); it no longer
    // counts as held here.
    Type Release()
    {
        if (FHandle)
            Traits::Freed();
        return std::exchange(FHandle, nullptr);
    }
    void Reset(Type h = nullptr)
    {
        Free();
        FHandle = h;
        Made(h);
    }

private:
    // Forgets the handle before freeing it: code run while it is freed sees no handle.
    void Free()
    {
        const Type h = std::exchange(FHandle, nullptr);
        if (h && Traits::Free(h))
            Traits::Freed();
    }
    static void Made(Type h)
    {
        if (h)
            Traits::Made();
    }

    Type FHandle = nullptr;
};

// Traits of a kind of handle that keeps no count.
struct TUncountedHandle {
    static void Made() {}
    static void Freed() {}
};

struct TRegKeyTraits : TUncountedHandle {
    using Type = HKEY;
    static bool Free(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};

struct TKernelObjectTraits : TUncountedHandle {
    using Type = HANDLE;
    static bool Free(HANDLE h) { return CloseHandle(h); }
};

using TRegKey = THandle<TRegKeyTraits>;
using TKernelHandle = THandle<TKernelObjectTraits>;  // not for INVALID_HANDLE_VALUE results
