// Analytics events leaving the device: through the durable queue and the sender thread to a real HTTP
// collector on 127.0.0.1, in order, batched, retried until a 2xx, surviving restarts and damaged files.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Collector.h"
#include "Platform/Analytics/Analytics.h"
#include "Platform/Analytics/AnalyticsLog.h"
#include "Platform/Analytics/AnalyticsUpload.h"
#include "Platform/Analytics/CurlTransport.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/CaseName.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

// Sends events through the real queue, sender thread and HTTP library to a server inside the test
// process, and checks what arrives. One fixture builds the upload directly on a folder of its own
// and uses numbered events, so that loss, repeats and a wrong order show in the numbers. The other
// goes in by the game's analytics calls, with a settings asset that points at the collector.
// Sending happens on another thread, so the tests wait for a condition with a time limit.
// Destroying an upload and building a new one on the same folder plays a restart.
std::filesystem::path FreshFolder(const std::string& what) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velmora-upload-" + std::to_string(::getpid()) + "-" + what + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder of the same name may be left from an earlier run;
    // old queue files in it would be read as queued events.
    std::filesystem::remove_all(folder);
    // The name of a parameterised test contains a slash, which makes this path more than one level
    // deep, so the parents have to be created too.
    std::filesystem::create_directories(folder);
    return folder;
}

// Event i has the id "e" plus i, and its line is JSON with the same id and the number i under "n".
// Events(6, 2) gives e6 and e7.
std::vector<QueuedEvent> Events(int first, int count) {
    std::vector<QueuedEvent> events;
    for (int i = first; i < first + count; ++i)
        events.push_back({"e" + std::to_string(i), Json{{"id", "e" + std::to_string(i)}, {"n", i}}.dump()});
    return events;
}

// Every event passed in must have "n": operator[] on a const JSON object requires the key to
// exist.
std::vector<int> Numbers(const std::vector<Json>& events) {
    std::vector<int> numbers;
    for (const Json& event : events)
        numbers.push_back(event["n"].get<int>());
    return numbers;
}

// The second argument is a count, not an end: Range(3, 3) is 3, 4, 5.
std::vector<int> Range(int first, int count) {
    std::vector<int> numbers;
    for (int i = first; i < first + count; ++i)
        numbers.push_back(i);
    return numbers;
}

// Waits (bounded) for what another thread does: the collector records a batch before its answer reaches the
// sender, so the queue empties a moment after the events arrive, and later still on a loaded machine.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tried before the clock, so one that already holds returns without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Drained(AnalyticsUpload& upload) {
    return Eventually([&] { return upload.Queue().Size() == 0; });
}

// A port that nothing listens on (for now).
int UnusedPort() {
    // The collector's default port 0 lets the system choose a free one. The probe stops listening
    // when it goes out of scope, and only the number is handed back.
    Testing::Collector probe;
    return probe.Port();
}

// Accepts connections on `port`, reads part of the request and resets the connection.
class ResettingListener {
public:
    explicit ResettingListener(int port) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // SO_REUSEADDR lets the bind succeed while old connections on the same port are still in
        // TIME_WAIT.
        const int yes = 1;
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(_socket, 4) == 0;
        _thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(_socket, nullptr, nullptr);
                // Accept fails once the destructor has shut the listening socket down, and that is
                // how the thread ends.
                if (client < 0) return;
                char part[64];
                // Counted only when bytes of a request came in, so a count above zero proves that
                // the connection broke during a send and not before it.
                if (::recv(client, part, sizeof part, 0) > 0) ++resets;
                // Lingering switched on with a timeout of zero makes close send a reset instead of
                // the orderly end of a connection.
                const linger abort{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                ::close(client);
            }
        });
    }
    // The shutdown has to come before the join: the thread sits in accept, and the join would wait
    // for it without end. Closing the socket also gives the port back for the collector that takes
    // it next.
    ~ResettingListener() {
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    bool bound = false;
    // Atomic because the accepting thread counts while the test reads.
    std::atomic<int> resets{0};

private:
    int _socket = -1;
    std::thread _thread;
};

class AnalyticsUploadTest : public ::testing::Test {
protected:
    // Waits of milliseconds keep the tests short: a batch that is not full goes after about 20 ms,
    // and retries start near 10 ms and grow no longer than 40 ms. The limit is the number of
    // events the queue holds before it drops the oldest.
    std::unique_ptr<AnalyticsUpload> Upload(int port, size_t limit = 100, size_t batch = 4,
                                            std::string httpLibrary = CurlTransport::LibraryName) {
        AnalyticsSenderOptions options;
        options.url = "http://127.0.0.1:" + std::to_string(port) + "/events";
        options.batchSize = batch;
        options.flushInterval = std::chrono::milliseconds(20);
        options.firstRetry = std::chrono::milliseconds(10);
        options.longestRetry = std::chrono::milliseconds(40);
        return std::make_unique<AnalyticsUpload>(folder, limit, options,
                                                 std::make_unique<CurlTransport>(std::move(httpLibrary)));
    }
    // The upload may turn a batch of events down for the moment, which it reports with false.
    // Trying again until it accepts means that an event missing later was lost by the queue or the
    // sender, not here.
    void Enqueue(AnalyticsUpload& upload, const std::vector<QueuedEvent>& events) {
        while (!upload.Enqueue(events))
            std::this_thread::yield();
    }
    // Uploads are locals of the test bodies, so they are destroyed before their folder is removed.
    ~AnalyticsUploadTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder = FreshFolder("queue");
    LogCapture log;
};

TEST_F(AnalyticsUploadTest, BatchesArriveInOrderAndLeaveTheQueue) {
    Testing::Collector collector;
    auto upload = Upload(collector.Port());
    Enqueue(*upload, Events(1, 10));
    ASSERT_TRUE(collector.WaitForEvents(10));
    EXPECT_EQ(Numbers(collector.Events()), Range(1, 10));
    // Ten events at four to a batch need at least three requests. Smaller batches are fine, since
    // the flush interval may send one before it is full.
    for (const auto& batch : collector.Batches())
        EXPECT_LE(batch.size(), 4u);
    // Without this wait the upload could be destroyed between the collector's recording and the
    // sender's handling of the answer, and the restart below would find delivered events still
    // queued.
    ASSERT_TRUE(Drained(*upload));
    // The server unpacks the body before the collector parses it, so the header is what shows that
    // the batch travelled compressed.
    const httplib::Headers headers = collector.Headers().front();
    EXPECT_EQ(headers.find("Content-Encoding")->second, "gzip");
    EXPECT_EQ(headers.find("Content-Type")->second, "application/x-ndjson");
    upload.reset();
    // Everything delivered is gone for good: a restart sends nothing again.
    auto again = Upload(collector.Port());
    EXPECT_EQ(again->Queue().Size(), 0u);
}

struct Outage {
    const char* name;
    int refusals; // HTTP 500 answers before the collector takes events
    bool downAtStart;
    // A ResettingListener holds the port until two attempts have failed, in place of a port where
    // connections are refused.
    bool resetMidBatch;
};
void PrintTo(const Outage& outage, std::ostream* out) {
    *out << outage.name;
}

class AnalyticsOutageTest : public AnalyticsUploadTest, public ::testing::WithParamInterface<Outage> {};

TEST_P(AnalyticsOutageTest, EverythingQueuedArrivesOnceTheCollectorTakesIt) {
    const Outage outage = GetParam();
    // The sender is given the port first and the collector binds the same one later, so the
    // address stays the same through the outage.
    const int port = UnusedPort();
    auto upload = Upload(port);
    std::unique_ptr<ResettingListener> resetting;
    if (outage.resetMidBatch) {
        resetting = std::make_unique<ResettingListener>(port);
        ASSERT_TRUE(resetting->bound);
    }
    Enqueue(*upload, Events(1, 6));
    // Two failed attempts, so the sender is retrying when the collector comes up.
    ASSERT_TRUE(Eventually([&] { return upload->ThreadSender()->Attempts() >= 2; }));
    if (outage.resetMidBatch) {
        EXPECT_GT(resetting->resets.load(), 0);
        // The port must be free before the collector below can bind it.
        resetting.reset();
    }
    EXPECT_EQ(upload->Queue().Size(), 6u) << "nothing leaves the queue without a 2xx";
    Testing::Collector collector(port);
    // A refused request leaves its headers with the collector but no batch, so the events counted
    // below come only from requests that were accepted.
    collector.Refuse(outage.refusals, 500);
    ASSERT_TRUE(collector.WaitForEvents(6));
    // Exactly 1 to 6 in order: the failed attempts before this led to neither repeats nor gaps.
    EXPECT_EQ(Numbers(collector.Events()), Range(1, 6));
    EXPECT_TRUE(Drained(*upload));
}

INSTANTIATE_TEST_SUITE_P(Outages, AnalyticsOutageTest,
                         ::testing::Values(Outage{"DownAtStart", 0, true, false},
                                           Outage{"ServerErrors", 3, true, false},
                                           Outage{"ConnectionReset", 0, true, true}),
                         [](const auto& info) { return Testing::CaseName(info.param.name); });

TEST_F(AnalyticsUploadTest, QueuedEventsSurviveARestart) {
    const int port = UnusedPort();
    {
        // Nothing listens on the port, so all five events are still undelivered when the upload is
        // destroyed at the end of this block.
        auto upload = Upload(port);
        Enqueue(*upload, Events(1, 5));
    }
    Testing::Collector collector(port);
    auto upload = Upload(port);
    // New events line up behind those read back from the folder, which gives 1 to 5 and then 6 and
    // 7.
    Enqueue(*upload, Events(6, 2));
    ASSERT_TRUE(collector.WaitForEvents(7));
    EXPECT_EQ(Numbers(collector.Events()), Range(1, 7));
}

TEST_F(AnalyticsUploadTest, AFullQueueDropsTheOldestAndReportsHowMany) {
    const int port = UnusedPort();
    auto upload = Upload(port, 3);
    // Five events against a limit of three: e1 and e2 are dropped, and e3, e4 and e5 stay. With no
    // collector up yet, dropping is the only way the queue can shrink.
    Enqueue(*upload, Events(1, 5));
    EXPECT_EQ(upload->Queue().Size(), 3u);
    Testing::Collector collector(port);
    ASSERT_TRUE(collector.WaitForEvents(3));
    const std::vector<Json> events = collector.Events();
    EXPECT_EQ(Numbers(events), Range(3, 3));
    // The count travels on the first event after the gap, here e3, and later events do not repeat
    // it.
    EXPECT_EQ(events.front()["dropped"], 2);
    EXPECT_FALSE(events.back().contains("dropped"));
}

TEST_F(AnalyticsUploadTest, AHalfWrittenLastEventIsDroppedAndTheRestIsKept) {
    // One whole line, then a second that breaks off without brace or newline, as a process stopped
    // in the middle of a write leaves it. The temporary stream closes at the end of the statement,
    // so the file is complete before the upload reads it.
    std::ofstream(folder / AnalyticsQueue::QueueFileName) << Events(1, 1)[0].line << "\n{\"id\":\"e2\",\"n\"";
    const int port = UnusedPort();
    auto upload = Upload(port);
    EXPECT_EQ(upload->Queue().Size(), 1u);
    Enqueue(*upload, Events(3, 1));
    Testing::Collector collector(port);
    ASSERT_TRUE(collector.WaitForEvents(2));
    EXPECT_EQ(Numbers(collector.Events()), (std::vector<int>{1, 3}));
    // A cut-off tail is an expected loss and stays silent, unlike the whole unreadable line in the
    // next test.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AnalyticsUploadTest, ADamagedQueueIsSetAsideWithAWarning) {
    // The line ends with a newline, so it counts as fully written and yet is no event; that makes
    // it damage and not a cut-off tail.
    std::ofstream(folder / AnalyticsQueue::QueueFileName) << "not an event\n";
    Testing::Collector collector;
    auto upload = Upload(collector.Port());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is damaged"));
    bool setAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        setAside |= entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_TRUE(setAside);
    // The queue has to go on working after the bad file was moved away.
    Enqueue(*upload, Events(1, 2));
    ASSERT_TRUE(collector.WaitForEvents(2));
}

TEST_F(AnalyticsUploadTest, TheHttpLibraryIsLoadedByTheFirstSendNotBefore) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it,
    // so asking does not disturb the result. Once another test has sent something, the "not
    // before" half can no longer be observed.
    if (dlopen(CurlTransport::LibraryName, RTLD_NOW | RTLD_NOLOAD)) GTEST_SKIP() << "an earlier test sent already";
    Testing::Collector collector;
    auto upload = Upload(collector.Port());
    EXPECT_EQ(dlopen(CurlTransport::LibraryName, RTLD_NOW | RTLD_NOLOAD), nullptr);
    Enqueue(*upload, Events(1, 1));
    ASSERT_TRUE(collector.WaitForEvents(1));
    EXPECT_NE(dlopen(CurlTransport::LibraryName, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(AnalyticsUploadTest, AMissingHttpLibraryIsAnUndeliveredBatchNamingIt) {
    Testing::Collector collector;
    CurlTransport transport("libvelmora-absent-http.so.0");
    const std::atomic<bool> cancel{false};
    const HttpAnswer answer = transport.Post(collector.Url(), {}, "{}", cancel);
    EXPECT_FALSE(answer.Delivered());
    // Status 0 stands for no HTTP answer at all; the reason is in the error text.
    EXPECT_EQ(answer.status, 0);
    EXPECT_NE(answer.error.find("libvelmora-absent-http.so.0 could not be loaded"), std::string::npos) << answer.error;
    // The collector is up and its address is right, so the empty list shows that nothing was sent.
    EXPECT_TRUE(collector.Batches().empty());
}

// The whole road from the game's analytics calls, with the settings asset.
class AnalyticsUploadWorldTest : public Testing::HeadlessWorld {
protected:
    AnalyticsUploadWorldTest() {
        // Members are initialised before this body runs, so the collector is already listening and
        // its actual port can go into the settings.
        std::filesystem::create_directories(assets / "Resources");
        std::ofstream(assets / "Resources" / "AnalyticsSettings.json")
            << Json{{"asset", "AnalyticsSettings"},
                    {"fields",
                     {{"enabled", true}, {"collectorUrl", collector.Url()}, {"batchSize", 2},
                      {"flushIntervalSeconds", 0.02}, {"apiKeyHeader", "X-Api-Key"}, {"apiKey", "test-key"}}}}
                   .dump();
        UseAssets(assets);
        DataFolder::SetOverride(data);
        AnalyticsUpload::SetGameVersion("1.2.3-Test");
    }
    ~AnalyticsUploadWorldTest() override {
        // The world goes first, so that whatever it still writes or sends while closing finds the
        // data folder and the collector in place.
        world.reset();
        DataFolder::Clear();
        std::filesystem::remove_all(assets);
        std::filesystem::remove_all(data);
    }
    Testing::Collector collector;
    std::filesystem::path assets = FreshFolder("assets");
    std::filesystem::path data = FreshFolder("data");
};

TEST_F(AnalyticsUploadWorldTest, EveryEventCarriesTheSchemaAndMatchesTheLocalLog) {
    Analytics::Initialize();
    Analytics::Progression(ProgressionStatus::Start, "World_01", "1");
    RunFrames(1);
    Analytics::Progression(ProgressionStatus::Complete, "World_01", "1");
    Analytics::Progression(ProgressionStatus::Start, "World_01", "2");
    RunFrames(1);
    // Initialize makes the first event and the three progression calls the others; at a batch size
    // of two they take at least two requests.
    ASSERT_TRUE(collector.WaitForEvents(4));
    const std::vector<Json> events = collector.Events();
    std::set<std::string> ids;
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& event = events[i];
        for (const char* field : {"id", "session", "sequence", "version", "player", "time", "event"})
            EXPECT_TRUE(event.contains(field)) << field << " missing in " << event.dump();
        // Sequence numbers start at 1 and arrival keeps their order, so the event at index 0 has
        // sequence 1.
        EXPECT_EQ(event["sequence"], i + 1);
        EXPECT_EQ(event["session"], events[0]["session"]);
        EXPECT_EQ(event["player"], events[0]["player"]);
        EXPECT_EQ(event["version"], "1.2.3-Test");
        ids.insert(event["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(events[0]["event"], "initialize");
    EXPECT_EQ(events[3]["status"], "Start");
    EXPECT_EQ(events[3]["progression02"], "2");
    EXPECT_EQ(collector.Headers().front().find("X-Api-Key")->second, "test-key");
    // The local log holds the same lines, and the player's id is kept for the next run.
    std::ifstream local(data / "analytics.jsonl");
    std::string line;
    // Compares line by line in order; at() throws if the local log has more lines than events
    // arrived.
    for (size_t i = 0; std::getline(local, line); ++i)
        EXPECT_EQ(Json::parse(line)["id"], events.at(i)["id"]);
    EXPECT_TRUE(Preferences::Shared().HasKey("AnalyticsPlayerIdHigh"));
}

TEST_F(AnalyticsUploadWorldTest, AReplayNeitherQueuesNorSends) {
    AnalyticsUpload::SetKeptOnDevice(true);
    Analytics::Progression(ProgressionStatus::Start, "World_01", "1");
    RunFrames(1);
    // The setting is static and would carry over into the next test.
    AnalyticsUpload::SetKeptOnDevice(false);
    EXPECT_EQ(AnalyticsLog::Current().Upload(), nullptr);
    EXPECT_EQ(AnalyticsLog::Current().EventsWritten(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data / AnalyticsQueue::QueueFileName));
    // Ending the world first gives a late send its chance to happen before the collector is
    // checked.
    world.reset();
    EXPECT_TRUE(collector.Events().empty());
}

TEST_F(AnalyticsUploadWorldTest, WithoutACollectorTheLogIsAsBefore) {
    // The fixture has written the settings by now, so they are removed before the first analytics
    // call of this test.
    std::filesystem::remove(assets / "Resources" / "AnalyticsSettings.json");
    Analytics::Progression(ProgressionStatus::Start, "World_01", "1");
    RunFrames(1);
    EXPECT_EQ(AnalyticsLog::Current().Upload(), nullptr);
    std::ifstream local(data / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(local, line));
    EXPECT_FALSE(Json::parse(line).contains("id"));
    EXPECT_FALSE(std::filesystem::exists(data / AnalyticsQueue::QueueFileName));
}

} // namespace
