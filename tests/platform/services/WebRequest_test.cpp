/*
 * Runs WebRequest against local paths, file URLs and a loopback HTTP server, and checks the
 * result, error text and body that each request ends with. Most tests build a request, pass it to
 * Complete, which sends it and runs one frame, and then read the outcome. Tests about timing or
 * ownership send by hand instead, so that they can look at the state between sending and the
 * frame. Settings such as the body cap and headers have to be made before sending.
 */
#include "platform/services/WebRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "support/LoopbackHttpServer.h"
#include "platform/base/Errors.h"
#include "support/EngineFixture.h"

namespace {

using platform::WebRequest;
using platform::WebRequestResult;
using testsupport::LoopbackHttpServer;
using ::testing::HasSubstr;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string RandomBody(std::size_t size, unsigned seed) {
  // The generator's sequence is fixed by the C++ standard, so the same size and seed give the same
  // body again. Tests can rebuild an expected body instead of keeping it.
  std::mt19937 random(seed);
  std::string body(size, '\0');
  for (char& c : body) c = static_cast<char>(random());
  return body;
}

class WebRequestTest : public testsupport::EngineTest {
 protected:
  // Sends `request` and runs one frame, which completes it on the manual clock.
  void Complete(WebRequest& request) {
    request.SendWebRequest();
    Engine().RunFrame();
    // A failed assertion leaves this helper only, so the calling test still runs its own checks
    // afterwards.
    ASSERT_TRUE(request.IsDone());
  }
};

TEST_F(WebRequestTest, LocalPath_InEscapedSubFolder_ReadsWholeFileIntoReservedBuffer) {
  // Bytes that need escaping in a URL, and a body with zero bytes in it.
  std::string body = std::string("mod\0data\xff", 9) + RandomBody(100000, 1);
  // The folder name holds a literal "%41". If the path were put into the URL unescaped, it would
  // be decoded to "A" and the file would not be found.
  auto path = Assets().Write("streaming/sub dir #1 %41&?/file name.bin", body);
  auto request = WebRequest::Get(path.string());
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(request->Url().rfind("file:///", 0), 0u);
  // The percent sign itself becomes %25, so "%41" travels as "%2541", while the slashes between
  // folders stay as they are.
  EXPECT_THAT(request->Url(), HasSubstr("sub%20dir%20%231%20%2541%26%3F/file%20name.bin"));

  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::Success);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Data(), Bytes(body));
  // A small file is read into memory of exactly its size: nothing beyond the file itself.
  EXPECT_FALSE(request->Data().IsMapped());
  EXPECT_EQ(request->Data().Reserved(), body.size());
}

TEST_F(WebRequestTest, FileUrl_IsUsedAsGiven) {
  auto path = Assets().Write("plain.txt", "plain");
  auto request = WebRequest::Get("file://" + path.string());
  EXPECT_EQ(request->Url(), "file://" + path.string());
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::Success);
  EXPECT_EQ(request->Data(), Bytes("plain"));
}

TEST_F(WebRequestTest, LargeLocalFile_IsMappedNotCopied_AndShowsTheWholeFile) {
  // The size lies past kMapThreshold, which is what makes the request map the file rather than
  // read it into owned memory.
  const std::string body = RandomBody(platform::ByteBuffer::kMapThreshold + 4097, 5);
  auto request = WebRequest::Get(Assets().Write("streaming/big.mcaddon", body).string());
  Complete(*request);
  ASSERT_EQ(request->Result(), WebRequestResult::Success);
  EXPECT_TRUE(request->Data().IsMapped());
  EXPECT_EQ(request->Data().Reserved(), 0u) << "no owned memory behind a mapped body";
  EXPECT_EQ(request->Data(), Bytes(body));
  // Taking the body moves the mapping to the caller: the request is left empty, and the taken
  // buffer must still show the whole file.
  platform::ByteBuffer taken = request->TakeData();
  EXPECT_TRUE(taken.IsMapped());
  EXPECT_TRUE(request->Data().empty());
  EXPECT_EQ(taken, Bytes(body));
}

TEST_F(WebRequestTest, FileUrls_ReadOnlyThisMachinesFiles) {
  auto path = Assets().Write("url %test.txt", "local");
  const std::string escaped = WebRequest::FileUrl(path.string()).substr(7);
  struct Case {
    std::string url;
    bool reads;
  };
  // The scheme's case, a localhost host, and a query or fragment do not prevent a read. Another
  // host, an encoded zero byte, an escape cut short and a URL without a path do.
  const Case cases[] = {
      {"file://" + escaped, true},
      {"FILE://" + escaped, true},
      {"file://localhost" + escaped, true},
      {"file://" + escaped + "?query#part", true},
      {"file://otherhost" + escaped, false},
      {"file://" + escaped + "%00", false},
      {"file://" + escaped + "%4", false},
      {"file://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    Complete(*request);
    if (c.reads) {
      EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
      EXPECT_EQ(request->Data(), Bytes("local"));
    } else {
      EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
      EXPECT_FALSE(request->Error().empty());
      EXPECT_TRUE(request->Data().empty());
    }
  }
}

TEST_F(WebRequestTest, MissingFile_FailsWithCurlsErrorText) {
  auto request = WebRequest::Get((Assets().Path() / "streaming" / "nothing.bin").string());
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
  EXPECT_THAT(request->Error(), HasSubstr("Couldn't open file"));
  EXPECT_THAT(request->Error(), HasSubstr("nothing.bin"));
  EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, Folder_IsNoFileToRead) {
  std::filesystem::create_directories(Assets().Path() / "streaming" / "skins");
  // The folder is tried as a plain path and as a file URL with a trailing slash, since the two
  // take different forms into the request.
  for (const std::string& location :
       {(Assets().Path() / "streaming" / "skins").string(), "file://" + (Assets().Path() / "streaming").string() + "/"}) {
    auto request = WebRequest::Get(location);
    Complete(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError) << location;
    EXPECT_EQ(request->Error(), "Couldn't read a file:// file");
  }
}

TEST_F(WebRequestTest, CompletionNotice_ComesOnMainThreadFromADrain_AlsoWhenAttachedLate) {
  auto path = Assets().Write("a.txt", "a");
  auto request = WebRequest::Get(path.string());
  auto operation = request->SendWebRequest();
  const auto mainThread = std::this_thread::get_id();
  int early = 0;
  int late = 0;
  operation.AddCompleted([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_TRUE(operation.IsDone());
    ++early;
  });
  // Completion waits for a frame, so a handler added right after sending cannot miss it.
  EXPECT_FALSE(operation.IsDone());
  Engine().RunFrame();
  EXPECT_EQ(early, 1);

  operation.AddCompleted([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++late;
  });
  EXPECT_EQ(late, 0) << "a late handler must not run inside AddCompleted";
  // The late handler runs from a frame, as the early one did. The second frame shows that neither
  // handler is called again.
  Engine().RunFrame();
  Engine().RunFrame();
  EXPECT_EQ(late, 1);
  EXPECT_EQ(early, 1);
}

TEST_F(WebRequestTest, OverlappingReads_EachGetTheirOwnBytes) {
  // Different sizes and seeds make swapped or mixed buffers show up in the comparison.
  auto first = WebRequest::Get(Assets().Write("one.bin", RandomBody(300000, 2)).string());
  auto second = WebRequest::Get(Assets().Write("two.bin", RandomBody(200000, 3)).string());
  first->SendWebRequest();
  second->SendWebRequest();
  // Both requests are under way before the single frame that has to complete them.
  Engine().RunFrame();
  ASSERT_TRUE(first->IsDone() && second->IsDone());
  EXPECT_EQ(first->Data(), Bytes(RandomBody(300000, 2)));
  EXPECT_EQ(second->Data(), Bytes(RandomBody(200000, 3)));
}

TEST_F(WebRequestTest, Http_OneMebibyteBodyArrivesWhole_And404IsAProtocolError) {
  const std::string big = RandomBody(1 << 20, 4);
  LoopbackHttpServer server({{"/big.bin", big}});
  auto ok = WebRequest::Get(server.Url("/big.bin"));
  auto missing = WebRequest::Get(server.Url("/missing.bin"));
  Complete(*ok);
  Complete(*missing);

  EXPECT_EQ(ok->Result(), WebRequestResult::Success);
  EXPECT_EQ(ok->ResponseCode(), 200);
  EXPECT_EQ(ok->Data().size(), big.size());
  EXPECT_EQ(ok->Data(), Bytes(big));
  // The reservation matches the body exactly, with no spare room left from growing the buffer.
  EXPECT_EQ(ok->Data().Reserved(), big.size());

  EXPECT_EQ(missing->Result(), WebRequestResult::ProtocolError);
  EXPECT_EQ(missing->ResponseCode(), 404);
  EXPECT_EQ(missing->Error(), "The requested URL returned error: 404");
  EXPECT_TRUE(missing->Data().empty());
}

// A claimed length past what memory can hold fails at once with a clear error. On a
// 32-bit system the claim below would wrap to 16 in a size_t, and the transfer went on
// into a 16-byte buffer.
TEST_F(WebRequestTest, Http_ClaimedLengthPastMemory_IsADataProcessingError) {
  const std::string claim = std::to_string((1ull << 62) + 16);
  // The server holds only 16 bytes but announces the huge length, so the failure has to come from
  // the announcement.
  LoopbackHttpServer server({{"/huge.bin", std::string(16, 'x')}}, {.claimedLengths = {{"/huge.bin", claim}}});
  auto request = WebRequest::Get(server.Url("/huge.bin"));
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
  EXPECT_EQ(request->Error(), "a body of " + claim + " bytes does not fit in memory");
  EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, ClosedPort_IsAConnectionError) {
  std::string url;
  {
    // The server lives only in this inner scope. Its URL outlives it and then names a port where
    // it no longer listens.
    LoopbackHttpServer server({});
    url = server.Url("/gone");
  }
  auto request = WebRequest::Get(url);
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
  EXPECT_FALSE(request->Error().empty());
}

// An option curl refuses ends the transfer with curl's reason and the option's name, rather
// than running a transfer without it (a URL past curl's 8 MB input limit).
TEST_F(WebRequestTest, AnOptionCurlRefuses_FailsTheRequestNamingIt) {
  // With the 19 characters before it, the URL is 8,000,020 characters long.
  auto request = WebRequest::Get("http://127.0.0.1:9/" + std::string(8'000'001, 'a'));
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
  EXPECT_THAT(request->Error(), HasSubstr("libcurl refused CURLOPT_URL: "));
  EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, OtherSchemes_AreRefused) {
  auto request = WebRequest::Get("ftp://127.0.0.1/file");
  Complete(*request);
  EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
  EXPECT_THAT(request->Error(), HasSubstr("ftp"));
}

TEST_F(WebRequestTest, Dispose_DropsHandlersAndBody_AndLaterUseIsAClearError) {
  auto request = WebRequest::Get(Assets().Write("d.txt", "d").string());
  int called = 0;
  request->SendWebRequest().AddCompleted([&] { ++called; });
  // Disposing comes after sending but before the frame that would have delivered the notice, so
  // the handler must be dropped, not merely be late.
  request->Dispose();
  Engine().RunFrame();
  EXPECT_EQ(called, 0);
  EXPECT_THROW(request->Data(), platform::InvalidOperation);
  EXPECT_THROW(request->SendWebRequest(), platform::InvalidOperation);
  request->Dispose();  // a second release is harmless
}

TEST_F(WebRequestTest, SendingTwice_IsRefused) {
  auto request = WebRequest::Get(Assets().Write("t.txt", "t").string());
  request->SendWebRequest();
  EXPECT_THROW(request->SendWebRequest(), platform::InvalidOperation);
  // The refused second send must not disturb the first, which still completes with success.
  Engine().RunFrame();
  EXPECT_EQ(request->Result(), WebRequestResult::Success);
}

}  // namespace

// A cap on the body ends a longer one, announced or read, as a clear data error; a local
// file is judged by its size before it is read. Headers with a line break never go out.
TEST_F(WebRequestTest, MaxBytes_RefusesALongerBody_AndHeadersAreChecked) {
  const std::string body(5000, 'x');
  LoopbackHttpServer server({{"/doc.json", body}});
  auto local = Assets().Write("streaming/doc.json", body);
  // The same 5000-byte body is fetched over HTTP and from disk, so both routes must give the same
  // results at the cap.
  for (const std::string& location : {server.Url("/doc.json"), local.string()}) {
    SCOPED_TRACE(location);
    auto capped = WebRequest::Get(location);
    capped->SetMaxBytes(4096);
    Complete(*capped);
    EXPECT_EQ(capped->Result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(capped->Error(), HasSubstr("the body is larger than its cap of 4096 bytes"));
    EXPECT_TRUE(capped->Data().empty());
    auto fits = WebRequest::Get(location);
    // The cap is inclusive: a body of exactly 5000 bytes passes a cap of 5000.
    fits->SetMaxBytes(5000);
    fits->SetRequestHeader("If-None-Match", "\"a tag\"");
    Complete(*fits);
    EXPECT_EQ(fits->Result(), WebRequestResult::Success);
    EXPECT_EQ(fits->Data().size(), body.size());
  }
  auto request = WebRequest::Get(server.Url("/doc.json"));
  // A line break in the value would end this header and start another one, so it is refused when
  // set rather than when sent.
  EXPECT_THROW(request->SetRequestHeader("X", "a\r\nInjected: 1"), std::invalid_argument);
  // A colon separates the name from the value, so it cannot be part of a name.
  EXPECT_THROW(request->SetRequestHeader("Bad:Name", "1"), std::invalid_argument);
  Complete(*request);
  // Once the request has been sent its cap can no longer change, and trying to is an error rather
  // than being ignored.
  EXPECT_THROW(request->SetMaxBytes(1), platform::InvalidOperation);
  EXPECT_EQ(request->ResponseHeader("no-such-header"), "");
}
