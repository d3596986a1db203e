#pragma once
// A resource root of the test's own: a fresh folder that is the resources' root while it lives, the root
// before it put back afterwards; and the check that a loader refuses what it cannot read. Header-only.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "support/TempFolder.h"

namespace testsupport {

class ResourceFolder {
public:
    ResourceFolder() : previous_(engine::Resources::Root()) { engine::Resources::SetRoot(folder_.path()); }
    ~ResourceFolder() { engine::Resources::SetRoot(previous_); }

    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }
    // The file under the root, with the folders it needs.
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

private:
    TempFolder folder_;
    std::filesystem::path previous_;
};

// A resource id a loader must refuse, and what the error line it writes must say.
struct RefusedLoad {
    const char* id;
    const char* line;
};

// Each id loads as null, with its error line.
template <typename Load> void ExpectRefused(const Load& load, std::initializer_list<RefusedLoad> cases) {
    for (const RefusedLoad& c : cases) {
        engine::Log::ClearCapture();
        EXPECT_EQ(load(c.id), nullptr) << c.id;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, c.line)) << c.id;
    }
}

}  // namespace testsupport
