#pragma once
// Room for the header fields of one request. The parser keeps each field in an allocation of
// its own (name and value), a dozen a request; from here they are handed out one after the
// other from a buffer the connection keeps, and all taken back at once when the next request
// starts. A request whose fields do not fit gets the rest from the heap as before.
//
// HeaderAllocator without an arena (default-constructed: requests built by hand, in tests or
// clients) is the heap.

#include <cstddef>
#include <memory>
#include <new>

namespace server {

class HeaderArena {
 public:
  // An ordinary request's fields with room to spare; more go to the heap.
  static constexpr std::size_t kBytes = 4096;

  // Null when the arena is full.
  void* Allocate(std::size_t bytes, std::size_t align) noexcept {
    std::size_t start = (used_ + align - 1) & ~(align - 1);
    if (align > alignof(std::max_align_t) || start + bytes > kBytes) return nullptr;
    used_ = start + bytes;
    return storage_ + start;
  }
  bool Owns(const void* p) const noexcept {
    const auto* byte = static_cast<const std::byte*>(p);
    return byte >= storage_ && byte < storage_ + kBytes;
  }
  // Only once nothing handed out is in use any more.
  void Reset() noexcept { used_ = 0; }

 private:
  alignas(std::max_align_t) std::byte storage_[kBytes];
  std::size_t used_ = 0;
};

template <class T>
class HeaderAllocator {
 public:
  using value_type = T;

  HeaderAllocator() noexcept = default;
  explicit HeaderAllocator(HeaderArena* arena) noexcept : arena_(arena) {}
  template <class U>
  HeaderAllocator(const HeaderAllocator<U>& other) noexcept : arena_(other.arena()) {}

  T* allocate(std::size_t n) {
    if (arena_) {
      if (void* p = arena_->Allocate(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    // What the arena handed out comes back with its Reset.
    if (arena_ && arena_->Owns(p)) return;
    std::allocator<T>().deallocate(p, n);
  }

  HeaderArena* arena() const noexcept { return arena_; }
  template <class U>
  bool operator==(const HeaderAllocator<U>& other) const noexcept {
    return arena_ == other.arena();
  }

 private:
  HeaderArena* arena_ = nullptr;
};

}  // namespace server
