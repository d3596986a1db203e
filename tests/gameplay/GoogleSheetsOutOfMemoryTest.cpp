// The spreadsheet client when memory runs out while it reads an answer. A program of its own: it
// replaces the allocator, so that a test can make large allocations fail as they would under a memory
// limit (the sanitizers' own allocator ends the process instead of throwing).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "gameplay/GoogleSheets.h"
#include "platform/engine/Log.h"
#include "support/FakeSheetsService.h"

namespace {

std::atomic<std::size_t> g_largestAllocation{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size, std::size_t alignment) {
    if (size > g_largestAllocation.load()) return nullptr;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    if (void* memory = Allocate(size, alignment)) return memory;
    throw std::bad_alloc();
}

// Allocations above the size fail while it lives.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largest) { g_largestAllocation = largest; }
    ~AllocationLimit() { g_largestAllocation = std::numeric_limits<std::size_t>::max(); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using engine::Log;
using testsupport::FakeSheetsService;

TEST(GoogleSheetsOutOfMemory, AnAnswerThatCannotBeHeldInMemoryIsAFailedRequest) {
    // 600,000 cells: 1.2 MB of text, within the answer limit, but a row list larger than memory allows.
    std::string cells;
    for (int i = 0; i < 600000; ++i) cells += i ? ",1" : "1";
    FakeSheetsService service;
    service.SetValues("doc", "Tab%21A1%3AA", nlohmann::json::parse(R"({"values": [[)" + cells + "]]}"));
    Log::ClearCapture();
    GoogleSheets sheets(service.Account());
    std::optional<GoogleSheets::Rows> rows;
    {
        const AllocationLimit limit(8 * 1024 * 1024);
        rows = sheets.GetRange("doc", "Tab!A1:A");
    }

    EXPECT_FALSE(rows.has_value());
    EXPECT_TRUE(sheets.Failed());
    EXPECT_TRUE(Log::Contains(engine::LogLevel::Error,
                              "GoogleSheets values request failed: the answer could not be read (std::bad_alloc)"));
}

}  // namespace
