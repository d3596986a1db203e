// What a service's worker thread touches — the event log, the custom keys, the main-thread queue and the
// log — while the main thread runs frames and reads them. The tsan preset builds this suite alone under
// ThreadSanitizer, where an unguarded access fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/services/analytics/CustomKeys.h"
#include "support/TempFolder.h"

namespace {

using engine::Log;

class QuietConsole {
public:
    QuietConsole() { Log::SetConsoleEnabled(false); }
    ~QuietConsole() { Log::SetConsoleEnabled(true); }
};

TEST(WorkerThread, AppendsSetsKeysPostsAndLogsWhileTheMainThreadReads) {
    constexpr int kRounds = 300;
    testsupport::TempFolder dir;
    const QuietConsole quiet;
    engine::Engine engine({dir / "data"});
    engine::EventLog& events = engine::Service<engine::EventLog>();
    engine::CustomKeys& keys = engine::Service<engine::CustomKeys>();
    const engine::Lifetime owner;
    int delivered = 0;  // touched only by callbacks, which run on the main thread
    std::atomic<bool> finished{false};

    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            events.Append({"analytics", "event", "tick", {{"round", i}}});
            keys.Set("round", std::to_string(i));
            engine.mainThread().Post(owner.Token(), [&delivered] { ++delivered; });
            Log::Info("worker round {0}", i);
        }
        finished = true;
    });
    std::size_t seen = 0;
    while (!finished) {
        engine.Frame(1.0f / 60.0f);
        const std::size_t now = events.Events().size();
        EXPECT_GE(now, seen);  // what was appended stays
        seen = now;
        keys.All();
        Log::Contains(engine::LogLevel::Info, "worker round");
    }
    worker.join();
    engine.Frame(1.0f / 60.0f);

    const auto appended = events.Events();
    ASSERT_EQ(appended.size(), static_cast<std::size_t>(kRounds));
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(appended[i].params["round"], i);
    EXPECT_EQ(keys.All().at("round"), std::to_string(kRounds - 1));
    EXPECT_EQ(delivered, kRounds);
    EXPECT_EQ(engine.mainThread().Pending(), 0u);
    EXPECT_TRUE(Log::Contains(engine::LogLevel::Info, "worker round " + std::to_string(kRounds - 1)));
}

}  // namespace
