#pragma once
// A private base for classes that own something a copy would release twice
// or leave half shared (a handle, a saved state, a scope's undo).

class NonCopyable {
public:
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};
