#include "baseapi/net/base_req.h"

#include <gmock/gmock.h>

#include <set>

#include "baseapi/net/http_helper.h"
#include "tests/net/session.h"

namespace baseapi {
namespace {

using test_support::Event;
using test_support::Exchange;
using testing::ElementsAre;
using testing::Not;
using testing::StartsWith;

class BaseReqTest : public SessionTest {};

std::set<std::string> headerNames(const test_support::ReceivedRequest& request) {
    std::set<std::string> names;
    for (const auto& [name, value] : request.headers) names.insert(name);
    return names;
}

TEST_F(BaseReqTest, ReportsARefusedRequestBeforeTheCallReturns) {
    const auto request = probe();
    request->path = std::nullopt;
    request->callRequest();
    EXPECT_EQ(outcome_.count(), 1U);
    EXPECT_EQ(outcome_.failure(), (NetworkFailure{-1, "params build faild"}));
    EXPECT_EQ(outcome_.thread(), std::this_thread::get_id());
    EXPECT_EQ(server_.connectionCount(), 0U);
    EXPECT_THAT(recordingLog().lines(), ElementsAre());
}

TEST_F(BaseReqTest, KeepsFromTheCallerWhatTheCallbackOfARefusedRequestThrows) {
    const auto request = std::make_shared<ProbeRequest>(
        HTTPMethod::post,
        [](const NetworkResult<BaseResponse>&) { throw std::runtime_error("from the host"); });
    request->path = std::nullopt;
    EXPECT_NO_THROW(request->callRequest());
    EXPECT_THAT(recordingLog().lines(), ElementsAre("callback threw: from the host"));
}

TEST_F(BaseReqTest, SendsTheFixedHeaders) {
    CloudInstance::shared().token = "token-1";
    const auto received = send(probe());
    EXPECT_EQ(received.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(received.header("x-zq-agentname"), "standard");
    EXPECT_EQ(received.header("Accept"), "*/*");
    EXPECT_EQ(received.header("User-Agent"), "DSDK");
    EXPECT_EQ(received.header("Authorization"), "token-1");
    EXPECT_THAT(received.header("X-Traceid").value_or(""),
                testing::MatchesRegex("000000000000DSDK[0-9A-F]{16}000000"));
}

TEST_F(BaseReqTest, SendsNoHeadersBesideTheFixedOnesAndThoseOfTheTransport) {
    CloudInstance::shared().token = "token-1";
    const auto received = send(probe(HTTPMethod::get));
    auto names = headerNames(received);
    for (const auto* own : {"Host", "Accept-Encoding"}) names.erase(own);
    EXPECT_THAT(names, ElementsAre("Accept", "Authorization", "Content-Type", "User-Agent", "X-Traceid",
                                   "x-zq-agentname"));
    EXPECT_LE(received.headers.size(), 8U);
}

TEST_F(BaseReqTest, SendsNoAuthorizationWithoutAToken) {
    EXPECT_EQ(send(probe()).headerCount("Authorization"), 0U);
}

TEST_F(BaseReqTest, SendsNoAuthorizationForAPasswordInTheAddress) {
    CloudInstance::shared().host = "http://name:password@127.0.0.1:" + std::to_string(server_.port());
    EXPECT_EQ(send(probe()).headerCount("Authorization"), 0U);
}

TEST_F(BaseReqTest, SendsAnEmptyAuthorizationForAnEmptyToken) {
    CloudInstance::shared().token = "";
    EXPECT_EQ(send(probe()).header("Authorization"), "");
}

TEST_F(BaseReqTest, SendsItsOwnUserAgentWhateverTheHostHasSet) {
    CloudInstance::shared().updateUserAgent("x");
    EXPECT_EQ(send(probe()).header("User-Agent"), "DSDK");
    EXPECT_EQ(CloudInstance::shared().userAgent(), "x");
}

TEST_F(BaseReqTest, SendsANewTraceIdWithEachRequest) {
    Outcome second;
    send(probe());
    std::make_shared<ProbeRequest>(HTTPMethod::post, second.callback())->callRequest();
    second.wait();
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_NE(requests[0].header("X-Traceid"), requests[1].header("X-Traceid"));
}

TEST_F(BaseReqTest, KeepsAHeaderOfTheRequestButNotItsContentType) {
    const auto request = probe();
    request->extraHeaders = {{"x-backup-lock-id", "7"}, {"Content-Type", "text/plain"}};
    const auto received = send(request);
    EXPECT_EQ(received.header("x-backup-lock-id"), "7");
    EXPECT_EQ(received.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(received.headerCount("Content-Type"), 1U);
}

TEST_F(BaseReqTest, SendsNoQuestionMarkWithoutAQuery) {
    EXPECT_EQ(send(probe()).target, "/probe");
}

TEST_F(BaseReqTest, SendsTheQueryBehindAQuestionMark) {
    const auto request = probe();
    request->query = "a=1";
    EXPECT_EQ(send(request).target, "/probe?a=1");
}

TEST_F(BaseReqTest, SendsPathAndQueryAsTheyAre) {
    const auto request = probe();
    request->path = "/a/../b//c%2F";
    request->query = "a=b%20c&d=/?:@+,;";
    EXPECT_EQ(send(request).target, "/a/../b//c%2F?a=b%20c&d=/?:@+,;");
}

TEST_F(BaseReqTest, SendsTheVerb) {
    for (const auto method :
         {HTTPMethod::get, HTTPMethod::post, HTTPMethod::put, HTTPMethod::delete_, HTTPMethod::patch}) {
        Outcome outcome;
        std::make_shared<ProbeRequest>(method, outcome.callback())->callRequest();
        outcome.record();
        EXPECT_EQ(server_.requests().back().verb, text(method));
    }
}

TEST_F(BaseReqTest, SendsTheBody) {
    for (const auto method : {HTTPMethod::post, HTTPMethod::put, HTTPMethod::delete_, HTTPMethod::patch}) {
        Outcome outcome;
        const auto request = std::make_shared<ProbeRequest>(method, outcome.callback());
        request->content = R"({"a":1})";
        request->callRequest();
        outcome.record();
        const auto received = server_.requests().back();
        EXPECT_EQ(received.body, R"({"a":1})") << text(method);
        EXPECT_EQ(received.header("Content-Length"), "7") << text(method);
    }
}

TEST_F(BaseReqTest, DropsTheBodyOfAGet) {
    const auto request = probe(HTTPMethod::get);
    request->content = R"({"a":1})";
    const auto received = send(request);
    EXPECT_EQ(received.body, "");
    EXPECT_EQ(received.headerCount("Content-Length"), 0U);
    EXPECT_EQ(received.headerCount("Transfer-Encoding"), 0U);
    EXPECT_TRUE(recordingLog().contains("Request Body: 空"));
}

TEST_F(BaseReqTest, CanPostWithoutABodyToTheBareHost) {
    const auto request = probe();
    request->path = "";
    const auto received = send(request);
    EXPECT_EQ(received.verb, "POST");
    EXPECT_EQ(received.target, "/");
    EXPECT_EQ(received.body, "");
}

TEST_F(BaseReqTest, DeliversTheRecordWhateverItsCode) {
    answerWith(200, R"({"code": 4001, "msg": "no", "httpCode": 500})");
    send(probe());
    const auto record = outcome_.record();
    EXPECT_EQ(record.code, 4001);
    EXPECT_EQ(record.msg, "no");
    EXPECT_EQ(record.httpCode, 500);
}

TEST_F(BaseReqTest, DeliversARecordOfAHundredMegabytes) {
    constexpr std::size_t size = 100'000'000;
    answerWith(200, R"({"msg":")" + std::string(size, 'x') + R"("})");
    send(probe());
    EXPECT_EQ(outcome_.record().msg.value_or("").size(), size);
}

TEST_F(BaseReqTest, NeverCopiesTheStatusIntoTheRecord) {
    answerWith(201, "{}");
    send(probe());
    EXPECT_EQ(outcome_.record().httpCode, std::nullopt);
}

TEST_F(BaseReqTest, TakesEveryStatusFrom200To299AsSuccess) {
    for (const int status : {200, 201, 202, 206, 299}) {
        Outcome outcome;
        answerWith(status, R"({"code":0})");
        std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback())->callRequest();
        EXPECT_EQ(outcome.record().code, 0) << status;
    }
}

TEST_F(BaseReqTest, ReportsAnAnswerThatDoesNotDecode) {
    for (const auto* body : {"gateway", "[1]", R"({"code":"0"})", R"({"code":1)", "null",
                             R"({"msg":")"
                             "\xff"
                             R"("})"}) {
        Outcome outcome;
        answerWith(200, body);
        std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback())->callRequest();
        const auto failure = outcome.failure();
        EXPECT_EQ(failure.code, -1);
        EXPECT_THAT(failure.message, StartsWith("str to bean error ")) << body;
        EXPECT_GT(failure.message.size(), std::string("str to bean error ").size());
    }
}

TEST_F(BaseReqTest, ReportsAnAnswerWithoutABodyAsOneThatDoesNotDecode) {
    answerWith([](Exchange& exchange) { exchange.send("HTTP/1.1 204 No Content\r\n\r\n"); });
    send(probe());
    EXPECT_THAT(outcome_.failure().message, StartsWith("str to bean error "));
}

struct ErrorAnswer {
    int status;
    std::string body;
    NetworkFailure failure;
};

TEST_F(BaseReqTest, ReportsAnotherStatusByItsBody) {
    const std::vector<ErrorAnswer> answers = {
        {500, R"({"code": 4001})", {4001, "未知错误"}},
        {500, R"({"msg": "no"})", {-1, "no"}},
        {500, R"({"code": 0, "msg": ""})", {0, ""}},
        {500, "{}", {-1, "未知错误"}},
        {401, R"({"code": 401, "msg": "token", "other": [1]})", {401, "token"}},
        {500, "gateway", {-1, "response status code = 500"}},
        {500, "", {-1, "response status code = 500"}},
        {404, R"({"code": "404"})", {-1, "response status code = 404"}},
        {300, "<html>", {-1, "response status code = 300"}},
        {599, "[]", {-1, "response status code = 599"}},
    };
    for (const auto& answer : answers) {
        Outcome outcome;
        answerWith(answer.status, answer.body);
        std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback())->callRequest();
        EXPECT_EQ(outcome.failure(), answer.failure) << answer.status << " " << answer.body;
    }
}

TEST_F(BaseReqTest, LeavesTheTokenAloneWhenItIsRefused) {
    CloudInstance::shared().token = "token-1";
    answerWith(401, R"({"code": 401})");
    send(probe());
    EXPECT_EQ(outcome_.failure().code, 401);
    EXPECT_EQ(CloudInstance::shared().token.get(), "token-1");
}

TEST_F(BaseReqTest, FailsInTheTransportWithoutAHost) {
    CloudInstance::shared().host = std::nullopt;
    probe()->callRequest();
    const auto failure = outcome_.failure();
    EXPECT_EQ(failure.code, -1);
    EXPECT_THAT(failure.message, StartsWith("request error "));
    EXPECT_TRUE(recordingLog().contains("Request url = /probe"));
}

TEST_F(BaseReqTest, FailsInTheTransportWhenNobodyListens) {
    std::string gone;
    {
        test_support::ScriptedServer closed([](Exchange&) {});
        gone = closed.url();
    }
    CloudInstance::shared().host = gone;
    probe()->callRequest();
    const auto failure = outcome_.failure();
    EXPECT_THAT(failure.message, StartsWith("request error "));
    EXPECT_TRUE(
        recordingLog().contains("请求失败: " + failure.message.substr(std::string("request error ").size())));
}

TEST_F(BaseReqTest, FailsInTheTransportWhenTheAnswerBreaksOff) {
    for (const auto* part :
         {"HTTP/1.1 200 OK\r\nContent-Le", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n{}"}) {
        Outcome outcome;
        answerWith([=](Exchange& exchange) {
            exchange.send(part);
            exchange.close();
        });
        std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback())->callRequest();
        EXPECT_THAT(outcome.failure().message, StartsWith("request error ")) << part;
    }
}

TEST_F(BaseReqTest, FailsInTheTransportForATokenWithAControlCharacter) {
    for (const char* token : {"a\r\nX-Evil: 1", "a\n", "a\rb", "a\x01", "a\x7f", "\t"}) {
        Outcome outcome;
        CloudInstance::shared().token = token;
        std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback())->callRequest();
        const auto failure = outcome.failure();
        EXPECT_EQ(failure.code, -1);
        EXPECT_THAT(failure.message, StartsWith("request error ")) << token;
    }
    EXPECT_EQ(server_.requestCount(), 0U);
}

TEST_F(BaseReqTest, SendsNothingToWhatIsNoURL) {
    for (const char* path : {"/a b",      "/a\r\nX-Evil: 1",
                             "/a\nb",     "/a\tb",
                             "/a\x01",    "/a\x7f",
                             "/\xc3\xa9", "/a%zz",
                             "/a%2",      "/a\"",
                             "/a<b",      "/a>b",
                             "/a\\b",     "/a^b",
                             "/a`b",      "/a{b",
                             "/a|b",      "/a}b",
                             "/a[b",      "/a]b"}) {
        Outcome outcome;
        const auto request = std::make_shared<ProbeRequest>(HTTPMethod::post, outcome.callback());
        request->path = path;
        request->callRequest();
        EXPECT_EQ(outcome.failure(), (NetworkFailure{-1, "callRequest error: invalidURL"})) << path;
        EXPECT_NE(outcome.thread(), std::this_thread::get_id());
    }
    EXPECT_EQ(server_.connectionCount(), 0U);
    EXPECT_EQ(recordingLog().lines().size(), 20U);
    EXPECT_TRUE(recordingLog().contains("callRequest error: invalidURL"));
}

TEST_F(BaseReqTest, SendsNothingToAHostThatIsNoURL) {
    CloudInstance::shared().host = server_.url() + " ";
    probe()->callRequest();
    EXPECT_EQ(outcome_.failure(), (NetworkFailure{-1, "callRequest error: invalidURL"}));
    EXPECT_EQ(server_.connectionCount(), 0U);
}

TEST_F(BaseReqTest, ReadsHostAndTokenWhenItIsCalled) {
    CloudInstance::shared().token = "first";
    Event answered;
    answerWith([&](Exchange& exchange) {
        exchange.waitFor(answered);
        exchange.answer(200, "{}");
    });
    probe()->callRequest();
    ASSERT_TRUE(server_.waitForRequests(1));
    CloudInstance::shared().token = "second";
    Outcome later;
    std::make_shared<ProbeRequest>(HTTPMethod::post, later.callback())->callRequest();
    ASSERT_TRUE(server_.waitForRequests(2));
    answered.set();
    outcome_.wait();
    later.wait();
    EXPECT_EQ(server_.requests()[0].header("Authorization"), "first");
    EXPECT_EQ(server_.requests()[1].header("Authorization"), "second");
}

TEST_F(BaseReqTest, RunsCallbacksOnNoThreadOfTheCallerOrTheNetwork) {
    Outcome second;
    Event secondArrived;
    Event firstReturned;
    auto first = std::make_shared<ProbeRequest>(HTTPMethod::post, [&](const NetworkResult<BaseResponse>&) {
        EXPECT_TRUE(secondArrived.wait());
        firstReturned.set();
    });
    first->callRequest();
    ASSERT_TRUE(server_.waitForRequests(1));
    std::make_shared<ProbeRequest>(HTTPMethod::post, second.callback())->callRequest();
    second.record();
    secondArrived.set();
    EXPECT_TRUE(firstReturned.wait());
    EXPECT_NE(second.thread(), std::this_thread::get_id());
}

TEST_F(BaseReqTest, AllowsACallFromACallback) {
    auto inner = std::make_shared<ProbeRequest>(HTTPMethod::post, outcome_.callback());
    std::make_shared<ProbeRequest>(HTTPMethod::post, [inner](const NetworkResult<BaseResponse>&) {
        inner->callRequest();
    })->callRequest();
    outcome_.record();
}

TEST_F(BaseReqTest, LivesUntilItsCallbackHasRunAndLetsGoOfItThen) {
    Event answered;
    Event released;
    answerWith([&](Exchange& exchange) {
        exchange.waitFor(answered);
        exchange.answer(200, "{}");
    });
    std::shared_ptr<void> held(nullptr, [&](void*) { released.set(); });
    const std::weak_ptr<void> watched = held;
    start<ProbeRequest>(HTTPMethod::post, [held = std::move(held)](const NetworkResult<BaseResponse>&) {});
    ASSERT_TRUE(server_.waitForRequests(1));
    EXPECT_FALSE(watched.expired());
    answered.set();
    EXPECT_TRUE(released.wait());
}

TEST_F(BaseReqTest, GoesOnAfterACallbackThatThrew) {
    std::make_shared<ProbeRequest>(HTTPMethod::post, [](const NetworkResult<BaseResponse>&) {
        throw std::runtime_error("from the host");
    })->callRequest();
    EXPECT_TRUE(recordingLog().waitFor("callback threw: from the host"));
    EXPECT_TRUE(recordingLog().waitFor("响应数据: {}"));
    probe()->callRequest();
    outcome_.record();
}

TEST_F(BaseReqTest, TakesAnAbsentCallback) {
    std::make_shared<ProbeRequest>(HTTPMethod::post, nullptr)->callRequest();
    EXPECT_TRUE(recordingLog().waitFor("响应数据: {}"));
}

TEST_F(BaseReqTest, LogsACallInTheOrderOfItsSteps) {
    CloudInstance::shared().token = "token-1";
    answerWith(200, R"({"code":0})");
    const auto request = probe();
    request->content = R"({"a":1})";
    const auto received = send(request);
    ASSERT_TRUE(recordingLog().waitFor(R"(响应数据: {"code":0})"));
    EXPECT_THAT(recordingLog().lines(),
                ElementsAre("Request url = " + server_.url("/probe"), "Request head = Accept : */*",
                            "Request head = Authorization : token-1",
                            "Request head = Content-Type : application/json; charset=utf-8",
                            "Request head = User-Agent : DSDK",
                            "Request head = X-Traceid : " + received.header("X-Traceid").value_or(""),
                            "Request head = x-zq-agentname : standard", R"(Request Body: {"a":1})",
                            "request httpResponse session.data after", R"(响应数据: {"code":0})"));
}

TEST_F(BaseReqTest, LogsABinaryBodyByAFixedText) {
    const auto request = probe();
    request->content = "\xff\xfe";
    EXPECT_EQ(send(request).body, "\xff\xfe");
    EXPECT_TRUE(recordingLog().contains("Request Body: 无法解码的二进制数据"));
}

TEST_F(BaseReqTest, LogsTheAnswerAfterItsDeliveryAndAsItCame) {
    const std::string body = " {\"msg\" : \"a\\u00e9\\n\", \"code\":0}\n";
    answerWith(200, body);
    Event delivered;
    bool loggedBefore = true;
    std::make_shared<ProbeRequest>(HTTPMethod::post, [&](const NetworkResult<BaseResponse>&) {
        loggedBefore = recordingLog().contains("响应数据: " + body);
        delivered.set();
    })->callRequest();
    ASSERT_TRUE(delivered.wait());
    EXPECT_FALSE(loggedBefore);
    EXPECT_TRUE(recordingLog().waitFor("响应数据: " + body));
}

TEST_F(BaseReqTest, LogsAnAnswerThatDoesNotDecodeToo) {
    answerWith(200, "gateway");
    send(probe());
    EXPECT_TRUE(recordingLog().waitFor("响应数据: gateway"));
}

TEST_F(BaseReqTest, DoesNotLogAnAnswerThatIsNotUTF8) {
    answerWith(500, "\xff");
    send(probe());
    EXPECT_EQ(outcome_.failure().message, "response status code = 500");
    for (const auto& line : recordingLog().lines()) EXPECT_THAT(line, Not(StartsWith("响应数据: ")));
}

/// The log lines of an answer, without those of the request.
std::vector<std::string> answerLines() {
    auto lines = recordingLog().lines();
    const auto sent = std::ranges::find(lines, "request httpResponse session.data after");
    lines.erase(lines.begin(), sent == lines.end() ? sent : sent + 1);
    return lines;
}

TEST_F(BaseReqTest, LogsAnotherStatus) {
    answerWith(500, R"({"code":1})");
    send(probe());
    EXPECT_THAT(answerLines(), ElementsAre("服务器返回错误 status code: 500"));
}

TEST_F(BaseReqTest, LogsWhyAnErrorBodyDoesNotDecode) {
    answerWith(500, "gateway");
    send(probe());
    EXPECT_THAT(answerLines(), ElementsAre("服务器返回错误 status code: 500", StartsWith("数据损坏: "),
                                           "转换失败", "响应数据: gateway"));
}

TEST_F(BaseReqTest, LogsTheTypeThatAnErrorBodyShouldHaveHad) {
    answerWith(500, R"({"code":"1"})");
    send(probe());
    EXPECT_THAT(answerLines(), ElementsAre("服务器返回错误 status code: 500",
                                           testing::AllOf(StartsWith("类型不匹配: int64 上下文: code"),
                                                          testing::HasSubstr("string")),
                                           "转换失败", R"(响应数据: {"code":"1"})"));
}

TEST_F(BaseReqTest, ReplacesTheQueryByQueryParameters) {
    HTTPRequest request;
    request.baseURL = server_.url();
    request.path = "/probe?old=1";
    request.queryParameters = {{"a", "x y"}, {"b", "2"}};
    HttpHelper::shared().request(std::move(request), probe());
    outcome_.record();
    EXPECT_EQ(server_.requests().front().target, "/probe?a=x%20y&b=2");
    EXPECT_TRUE(recordingLog().contains("Request url = " + server_.url("/probe?old=1")));
}

TEST_F(BaseReqTest, AnswersEachOfManyCallsOnce) {
    constexpr int calls = 200;
    std::atomic<int> answers{0};
    Event all;
    for (int i = 0; i < calls; ++i) {
        start<ProbeRequest>(HTTPMethod::post, [&](const NetworkResult<BaseResponse>&) {
            if (++answers == calls) all.set();
        });
    }
    EXPECT_TRUE(all.wait());
    EXPECT_EQ(answers, calls);
    EXPECT_EQ(server_.requestCount(), static_cast<std::size_t>(calls));
}

class UnfinishedRequest : public BaseReq<BaseResponse> {
  public:
    using BaseReq::BaseReq;
};

TEST(BaseReqDeathTest, MustBeTaughtToBuildItsParams) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(start<UnfinishedRequest>(HTTPMethod::get, nullptr),
                 "baseapi/BaseReq.*Subclasses of BaseReq must implement buildParams\\(\\)");
}

}  // namespace
}  // namespace baseapi
