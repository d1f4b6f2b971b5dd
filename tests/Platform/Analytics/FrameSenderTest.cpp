// The page's sender, driven by frames with a clock of the test's own and a transport whose answers the test
// gives: a batch leaves the queue only on a 2xx, failures back off, and a frame never waits for an answer.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/Analytics/FrameSender.h"
#include "Support/CaseName.h"
#include "Platform/Log/LogCapture.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

// Drives the sender by calling Tick with chosen times, so no test sleeps or depends on the real
// speed of the machine. The scripted transport writes each request into a Record that belongs to
// the fixture, and a test puts the next answer there for the sender to pick up on a later Tick.
// The queue's size shows whether a batch was taken off, and the record shows what was sent and how
// often. Times are offsets from a start point fixed when the fixture is made.
struct Request {
    std::string url;
    std::string headers;
    std::string body;
};

// Keeps what it was asked to send; answers only when the test says so.
class ScriptedTransport : public PageTransport {
public:
    // Kept outside the transport because the sender takes ownership of that one; the test can
    // still read requests and set answers here.
    struct Record {
        std::vector<Request> started;
        std::vector<Request> afterPage;
        std::optional<HttpAnswer> answer;
    };
    explicit ScriptedTransport(Record& record) : _record(record) {}
    void Start(const std::string& url, const std::string& headers, std::string_view body) override {
        _record.started.push_back({url, headers, std::string(body)});
        // An answer left from an earlier request must not be taken for the answer to this one.
        _record.answer.reset();
    }
    // Hands an answer out once; later polls find nothing until the test gives another.
    std::optional<HttpAnswer> Poll() override { return std::exchange(_record.answer, std::nullopt); }
    void SendAfterPage(const std::string& url, const std::string& headers, std::string_view body) override {
        _record.afterPage.push_back({url, headers, std::string(body)});
    }

private:
    Record& _record;
};

class FrameSenderTest : public ::testing::Test {
protected:
    FrameSenderTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        queue.Open();
        AnalyticsSenderOptions options;
        options.url = "http://127.0.0.1:9/events";
        options.headers = {"X-Api-Key: k"};
        options.batchSize = 3;
        options.flushInterval = 1000ms;
        options.firstRetry = 1000ms;
        options.longestRetry = 4000ms;
        sender.emplace(queue, std::make_unique<ScriptedTransport>(record), options);
    }
    ~FrameSenderTest() override {
        sender.reset();
        std::filesystem::remove_all(folder);
    }
    void Enqueue(int count) {
        std::vector<QueuedEvent> events;
        // The counter goes on across calls, so ids stay distinct within a test: Enqueue(2) and
        // then Enqueue(3) give e1 to e5.
        for (int i = 0; i < count; ++i, ++made)
            events.push_back({"e" + std::to_string(made), "{\"id\":\"e" + std::to_string(made) + "\"}"});
        ASSERT_TRUE(queue.TryAppend(events));
    }
    void Frame(std::chrono::milliseconds at) { sender->Tick(start + at); }
    // Status 0 plays a request that got no HTTP answer, and only then is there an error text.
    void Answer(long status) { record.answer = HttpAnswer{status, status == 0 ? "refused" : ""}; }

    // The name holds only the process id, so tests of one run share the folder, and the
    // constructor empties it first.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-frame-sender-" + std::to_string(::getpid()));
    AnalyticsQueue queue{folder, 100};
    ScriptedTransport::Record record;
    std::optional<FrameSender> sender;
    FrameSender::Clock::time_point start = FrameSender::Clock::now();
    int made = 1;
    LogCapture log;
};

TEST_F(FrameSenderTest, ABatchIsSentWhenFullOrWhenItsOldestEventWaitedTheInterval) {
    Enqueue(2);
    Frame(0ms);
    Frame(999ms);
    EXPECT_TRUE(record.started.empty()) << "two of three, and not waited long enough";
    // The interval counts as over at exactly 1000 ms; one millisecond earlier nothing was sent.
    Frame(1000ms);
    ASSERT_EQ(record.started.size(), 1u);
    EXPECT_EQ(record.started[0].body, "{\"id\":\"e1\"}\n{\"id\":\"e2\"}\n");
    EXPECT_EQ(record.started[0].headers, "X-Api-Key: k\n");
    Answer(204);
    Enqueue(3);
    // One Tick does both steps: the 204 takes e1 and e2 off, and the three new events then make a
    // full batch that starts without waiting.
    Frame(1001ms);
    EXPECT_EQ(record.started.size(), 2u) << "a full batch goes at once";
}

TEST_F(FrameSenderTest, FramesGoOnWhileTheAnswerIsOnItsWayAndOnlyOneRequestIsInFlight) {
    Enqueue(6);
    Frame(0ms);
    // The last of these frames is at 1584 ms, past the flush interval, and a second full batch is
    // waiting, yet the open request holds everything back.
    for (int frame = 1; frame < 100; ++frame)
        Frame(std::chrono::milliseconds(frame * 16));
    EXPECT_EQ(record.started.size(), 1u);
    EXPECT_EQ(queue.Size(), 6u);
    Answer(200);
    Frame(1600ms);
    EXPECT_EQ(queue.Size(), 3u);
    EXPECT_EQ(record.started.size(), 2u) << "what is left after a delivery goes at once";
}

struct AnswerCase {
    const char* name;
    long status;
    bool leavesTheQueue;
};
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameSenderAnswerTest : public FrameSenderTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FrameSenderAnswerTest, OnlyA2xxTakesTheBatchOffTheQueue) {
    const AnswerCase& c = GetParam();
    Enqueue(3);
    Frame(0ms);
    Answer(c.status);
    Frame(16ms);
    // A redirect counts as a failure like a 500 or no answer: the three events stay and one
    // warning is logged.
    EXPECT_EQ(queue.Size(), c.leavesTheQueue ? 0u : 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.leavesTheQueue ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FrameSenderAnswerTest,
                         ::testing::Values(AnswerCase{"NoContent", 204, true}, AnswerCase{"Ok", 200, true},
                                           AnswerCase{"ServerError", 500, false},
                                           AnswerCase{"Redirect", 302, false},
                                           AnswerCase{"NoAnswer", 0, false}),
                         [](const auto& info) { return Testing::CaseName(info.param.name); });

TEST_F(FrameSenderTest, FailuresBackOffDoublingUpToTheCapWithJitter) {
    Enqueue(3);
    Frame(0ms);
    std::chrono::milliseconds now = 0ms;
    // The waits drawn are between half and all of 1 s, 2 s, 4 s, 4 s.
    for (const std::chrono::milliseconds longest : {1000ms, 2000ms, 4000ms, 4000ms}) {
        Answer(500);
        // The failure is noticed in this frame, so the wait is counted from here.
        Frame(now += 1ms);
        const size_t attempts = record.started.size();
        // In the first round the failure is seen at 1 ms, so nothing may go out at 500 ms, and the
        // retry must have gone out by 1001 ms. The jitter may pick any moment between.
        Frame(now + longest / 2 - 1ms);
        EXPECT_EQ(record.started.size(), attempts) << "retried before half of " << longest.count() << " ms";
        now += longest;
        Frame(now);
        EXPECT_EQ(record.started.size(), attempts + 1) << "not retried within " << longest.count() << " ms";
    }
    Answer(204);
    Frame(now += 1ms);
    EXPECT_EQ(queue.Size(), 0u);
    // Four failures in a row give a single warning, and the delivery that ends them is logged as
    // information.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "one warning per outage";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "takes events again"));
}

TEST_F(FrameSenderTest, LeavingThePageHandsOverWhatIsQueuedAndKeepsItQueued) {
    Enqueue(2);
    // Two events are less than a batch and have not waited the interval, but leaving sends them
    // anyway.
    sender->SendBeforeLeaving();
    ASSERT_EQ(record.afterPage.size(), 1u);
    EXPECT_EQ(record.afterPage[0].body, "{\"id\":\"e1\"}\n{\"id\":\"e2\"}\n");
    EXPECT_EQ(queue.Size(), 2u) << "no answer comes back, so the events are sent again later";
}

TEST_F(FrameSenderTest, TheLastSendStaysWithinWhatBrowsersTakeAfterAPage) {
    std::vector<QueuedEvent> events;
    const std::string padding(1000, 'x');
    for (int i = 0; i < 90; ++i)
        events.push_back({"e" + std::to_string(i), "{\"id\":\"e" + std::to_string(i) + "\",\"p\":\"" + padding + "\"}"});
    ASSERT_TRUE(queue.TryAppend(events));
    sender->SendBeforeLeaving();
    ASSERT_EQ(record.afterPage.size(), 1u);
    EXPECT_LE(record.afterPage[0].body.size(), FrameSender::LastSendBytes);
    // A line with its newline is 1019 or 1020 bytes, so a body more than 1100 bytes under the
    // limit would have left out an event that still fitted.
    EXPECT_GT(record.afterPage[0].body.size(), FrameSender::LastSendBytes - 1100);
}

} // namespace
