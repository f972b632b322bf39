/*
 * Checks calls from engine code into host methods that are named by class, method and a JNI-style
 * signature string. The first tests parse signatures on their own and match argument lists against
 * them. The fixture tests put a scripted backend behind the static HostAccess and follow a call
 * from the typed wrapper, through the signature check, to a handler and the record of answered
 * calls. That backend is shared static state, so the fixture installs a fresh one before each test
 * and clears it afterwards; its raw pointer is good only while that backend lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostAccess.h"
#include "engine/host/ScriptedHost.h"
#include "support/LogCapture.h"

using engine::HostAccess;
using engine::HostArg;
using engine::HostSignature;
using engine::HostType;
using engine::ScriptedHost;

namespace {

TEST(HostSignature, ParsesTheShapesHostCallsUse) {
    struct Case {
        const char* text;
        std::vector<HostType> arguments;
        HostType result;
    };
    const Case cases[] = {
        {"()V", {}, HostType::Void},
        {"()Z", {}, HostType::Boolean},
        {"(II)V", {HostType::Int, HostType::Int}, HostType::Void},
        {"(FFFF)V", {HostType::Float, HostType::Float, HostType::Float, HostType::Float}, HostType::Void},
        {"(Ljava/lang/String;FI)V", {HostType::String, HostType::Float, HostType::Int}, HostType::Void},
        {"(Ljava/lang/String;Ljava/lang/String;I)I",
         {HostType::String, HostType::String, HostType::Int},
         HostType::Int},
    };
    for (const Case& c : cases) {
        const auto signature = HostSignature::parse(c.text);
        ASSERT_TRUE(signature.has_value()) << c.text;
        EXPECT_EQ(signature->arguments(), c.arguments) << c.text;
        EXPECT_EQ(signature->result(), c.result) << c.text;
    }
}

TEST(HostSignature, RejectsWhatItCannotCarryWithALogLine) {
    // The texts cover different reasons to refuse: a missing part, argument and result types that
    // are not carried, text after the result, an unclosed list and a class name without its
    // semicolon. Z is refused here as an argument although "()Z" parses, so Boolean works as a
    // result only.
    for (const char* text : {"", "V", "()", "(D)V", "(I)F", "(I)Ljava/lang/String;", "(Ljava/lang/Object;)V",
                             "()VV", "(I", "(Ljava/lang/String)V", "(Z)V"}) {
        // A new capture for each text, so the one expected line belongs to that text and not to an
        // earlier one.
        testing_support::LogCapture log;
        EXPECT_FALSE(HostSignature::parse(text).has_value()) << text;
        EXPECT_EQ(log.lines().size(), 1u) << text;
    }
}

TEST(HostSignature, AcceptsOnlyArgumentsOfItsTypesInItsOrder) {
    const auto signature = HostSignature::parse("(Ljava/lang/String;FI)V");
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->accepts({std::string("PAGE_FAIL"), 0.5f, 2}));
    EXPECT_FALSE(signature->accepts({std::string("PAGE_FAIL"), 2, 0.5f}));
    EXPECT_FALSE(signature->accepts({std::string("PAGE_FAIL"), 0.5f}));
    EXPECT_FALSE(signature->accepts({std::string("PAGE_FAIL"), 0.5f, 2, 3}));
}

class HostAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedHost>();
        // The pointer has to be taken before the move, because owned is empty once the backend is
        // handed over.
        host = owned.get();
        HostAccess::setBackend(std::move(owned));
    }
    void TearDown() override { HostAccess::setBackend(nullptr); }

    ScriptedHost* host = nullptr;
};

TEST_F(HostAccessTest, WithoutABackendEveryMethodIsMissing) {
    HostAccess::setBackend(nullptr);
    EXPECT_FALSE(HostAccess::callVoid("a/B", "run", "()V"));
    EXPECT_FALSE(HostAccess::callBool("a/B", "ready", "()Z").has_value());
    EXPECT_FALSE(HostAccess::callInt("a/B", "count", "()I").has_value());
}

TEST_F(HostAccessTest, SetBackendHandsBackThePreviousOne) {
    // The returned pointer now owns the scripted host, which keeps the address in host valid for
    // the comparison. get() still yields an object when no backend is set.
    std::unique_ptr<engine::HostBackend> previous = HostAccess::setBackend(nullptr);
    EXPECT_EQ(previous.get(), host);
    EXPECT_NE(&HostAccess::get(), host);
}

TEST_F(HostAccessTest, CallsReachTheMethodOfTheSameClassNameAndSignature) {
    std::vector<HostArg> received;
    host->define("a/B", "show", "(Ljava/lang/String;FI)V", [&](const std::vector<HostArg>& args) {
        received = args;
        return 0;
    });
    // A boolean handler answers with an int, and any non-zero value such as this 5 reads as true;
    // callInt hands -3 back unchanged.
    host->define("a/B", "ready", "()Z", [](const std::vector<HostArg>&) { return 5; });
    host->define("a/B", "count", "()I", [](const std::vector<HostArg>&) { return -3; });

    EXPECT_TRUE(HostAccess::callVoid("a/B", "show", "(Ljava/lang/String;FI)V", {std::string("x"), 0.25f, 2}));
    EXPECT_EQ(received, (std::vector<HostArg>{std::string("x"), 0.25f, 2}));
    EXPECT_EQ(HostAccess::callBool("a/B", "ready", "()Z"), std::optional<bool>(true));
    EXPECT_EQ(HostAccess::callInt("a/B", "count", "()I"), std::optional<int>(-3));

    // One part of the key differs in each of these two calls, first the class and then the
    // signature, and either is enough to miss. Neither miss is recorded, which leaves the three
    // answered calls.
    EXPECT_FALSE(
        HostAccess::callVoid("a/C", "show", "(Ljava/lang/String;FI)V", {std::string("x"), 0.25f, 2}));
    EXPECT_FALSE(HostAccess::callInt("a/B", "ready", "()I").has_value());
    ASSERT_EQ(host->calls().size(), 3u);
    EXPECT_EQ(host->calls()[0].method.name, "show");
}

TEST_F(HostAccessTest, ACallThatDoesNotMatchItsSignatureIsNeverSent) {
    host->define("a/B", "setLevel", "(I)V", [](const std::vector<HostArg>&) { return 0; });
    host->define("a/B", "ready", "()Z", [](const std::vector<HostArg>&) { return 1; });
    testing_support::LogCapture log;
    // Four kinds of mismatch: a float for I, too few arguments, a Z method called as void and a V
    // method called as bool. The methods are all defined, so the empty call record shows that the
    // check comes before the backend.
    EXPECT_FALSE(HostAccess::callVoid("a/B", "setLevel", "(I)V", {1.5f}));
    EXPECT_FALSE(HostAccess::callVoid("a/B", "setLevel", "(I)V"));
    EXPECT_FALSE(HostAccess::callVoid("a/B", "ready", "()Z"));
    EXPECT_FALSE(HostAccess::callBool("a/B", "setLevel", "(I)V", {1}).has_value());
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(log.count("does not match the signature"), 4);
}

TEST_F(HostAccessTest, ScriptedHostLogsAndRecordsEachAnsweredCall) {
    host->define("a/B", "show", "(Ljava/lang/String;FI)V", [](const std::vector<HostArg>&) { return 0; });
    testing_support::LogCapture log;
    HostAccess::callVoid("a/B", "show", "(Ljava/lang/String;FI)V", {std::string("PAGE_PAUSE"), 0.5f, 1});
    // Nobody defined hide, so the call goes unanswered and its count stays at zero.
    HostAccess::callVoid("a/B", "hide", "()V");
    EXPECT_EQ(log.count("host call a/B.show(\"PAGE_PAUSE\", 0.5, 1)"), 1);
    EXPECT_EQ(host->callCount("show"), 1);
    EXPECT_EQ(host->callCount("hide"), 0);
    host->undefine("a/B", "show", "(Ljava/lang/String;FI)V");
    EXPECT_FALSE(HostAccess::callVoid("a/B", "show", "(Ljava/lang/String;FI)V", {std::string("x"), 0.f, 1}));
}

TEST_F(HostAccessTest, AHandlerMayRedefineMethodsWhileItRuns) {
    host->define("a/B", "once", "()Z", [this](const std::vector<HostArg>&) {
        // This erases the entry of the very handler that is running, so the backend must keep the
        // function alive until it returns; the 1 still has to reach the caller.
        host->undefine("a/B", "once", "()Z");
        return 1;
    });
    EXPECT_EQ(HostAccess::callBool("a/B", "once", "()Z"), std::optional<bool>(true));
    EXPECT_FALSE(HostAccess::callBool("a/B", "once", "()Z").has_value());
}

}  // namespace
