// When the idle inhibitor asks, what it gives back and what it forgets, for the orders of events a
// session bus can bring: the service there at start, appearing late, restarted, replaced while a
// question is on its way, appearing while the window is minimised; GNOME's route likewise.
#include "desktop/idle_hold_course.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelora {

// Readable failures: "give back 7 of :1.5 on route 0, ask route 0".
void PrintTo(const IdleHoldCourse::Held& held, std::ostream* out) {
    *out << held.cookie << " of " << held.owner << " on route " << held.route;
}

void PrintTo(const IdleHoldCourse::Steps& steps, std::ostream* out) {
    if (steps.giveBack) {
        *out << "give back ";
        PrintTo(*steps.giveBack, out);
    }
    if (steps.ask) {
        *out << (steps.giveBack ? ", " : "") << "ask route " << *steps.ask;
    }
    if (!steps.giveBack && !steps.ask) {
        *out << "nothing";
    }
}

namespace {

using Steps = IdleHoldCourse::Steps;
using Held = IdleHoldCourse::Held;
using Granted = IdleHoldCourse::Granted;

constexpr std::size_t freedesktop = 0;
constexpr std::size_t freedesktopShortPath = 1;
constexpr std::size_t gnome = 2;
const std::string freedesktopName = "org.freedesktop.ScreenSaver";
const std::string gnomeName = "org.gnome.SessionManager";

Steps ask(std::size_t route) {
    return Steps{std::nullopt, route};
}
Steps giveBack(const Held& held) {
    return Steps{held, std::nullopt};
}
const Steps noSteps{};

// Every way fails: the session has no service.
void failEveryWay(IdleHoldCourse& course) {
    EXPECT_EQ(course.answered(freedesktop, std::nullopt), ask(freedesktopShortPath));
    EXPECT_EQ(course.answered(freedesktopShortPath, std::nullopt), ask(gnome));
    EXPECT_EQ(course.answered(gnome, std::nullopt), noSteps);
    EXPECT_FALSE(course.asking());
}

TEST(IdleHoldCourse, AServicePresentAtStartIsHeldAndGivenBackOnRelease) {
    IdleHoldCourse course;
    EXPECT_EQ(course.hold(), ask(freedesktop));
    EXPECT_EQ(course.hold(), noSteps) << "a second hold asks again";
    EXPECT_EQ(course.answered(freedesktop, Granted{7, ":1.5"}), noSteps);
    EXPECT_EQ(course.held(), (Held{freedesktop, 7, ":1.5"}));
    EXPECT_EQ(course.release(), giveBack(Held{freedesktop, 7, ":1.5"}));
    EXPECT_EQ(course.release(), noSteps);
    EXPECT_FALSE(course.held());
}

TEST(IdleHoldCourse, NoServiceEverAsksOnceEveryWayAndThenNothing) {
    IdleHoldCourse course;
    EXPECT_EQ(course.hold(), ask(freedesktop));
    failEveryWay(course);
    EXPECT_FALSE(course.held());
}

// A service that takes its name after every way failed is asked at once, on its first way; so is
// GNOME's (its first way fails, and the chain reaches it).
TEST(IdleHoldCourse, AServiceThatAppearsLateIsAskedAtOnce) {
    for (const auto& [name, route] :
         {std::pair{freedesktopName, freedesktop}, std::pair{gnomeName, gnome}}) {
        SCOPED_TRACE(name);
        IdleHoldCourse course;
        course.hold();
        failEveryWay(course);
        EXPECT_EQ(course.ownerChanged(name, ":1.9"), ask(freedesktop));
        if (route == gnome) {
            EXPECT_EQ(course.answered(freedesktop, std::nullopt), ask(freedesktopShortPath));
            EXPECT_EQ(course.answered(freedesktopShortPath, std::nullopt), ask(gnome));
        }
        EXPECT_EQ(course.answered(route, Granted{3, ":1.9"}), noSteps);
        EXPECT_EQ(course.held(), (Held{route, 3, ":1.9"}));
    }
}

// The cookie goes back to the owner that lost the name, by its unique name: a killed one simply
// fails the call, one replaced while still on the bus would otherwise keep the screen lit.
TEST(IdleHoldCourse, TheHolderGoneOrReplacedIsGivenBackItsCookieAndTheServiceThereNowAsked) {
    IdleHoldCourse course;
    course.hold();
    course.answered(freedesktop, Granted{7, ":1.5"});
    // Its own name seen again, and the other service's name, change nothing.
    EXPECT_EQ(course.ownerChanged(freedesktopName, ":1.5"), noSteps);
    EXPECT_EQ(course.ownerChanged(gnomeName, ":1.6"), noSteps);
    EXPECT_EQ(course.held(), (Held{freedesktop, 7, ":1.5"}));

    // Gone: its cookie is given back, in case it left the name but not the bus; every way is
    // tried.
    EXPECT_EQ(course.ownerChanged(freedesktopName, ""),
              (Steps{Held{freedesktop, 7, ":1.5"}, freedesktop}));
    EXPECT_FALSE(course.held());
    EXPECT_EQ(course.answered(freedesktop, std::nullopt), ask(freedesktopShortPath));
    EXPECT_EQ(course.answered(freedesktopShortPath, std::nullopt), ask(gnome));
    EXPECT_EQ(course.answered(gnome, Granted{40, ":1.6"}), noSteps);
    EXPECT_EQ(course.held(), (Held{gnome, 40, ":1.6"}));

    // Replaced by a new owner at once.
    EXPECT_EQ(course.ownerChanged(gnomeName, ":1.8"),
              (Steps{Held{gnome, 40, ":1.6"}, freedesktop}));
    EXPECT_FALSE(course.held());
}

// The question to GNOME's manager fails just as the freedesktop name appears: the chain starts
// again once it has run out, and ends in a hold.
TEST(IdleHoldCourse, ANameThatAppearsWhileAskingIsAskedOnceTheQuestionFailed) {
    for (const std::size_t inFlight : {freedesktop, freedesktopShortPath, gnome}) {
        SCOPED_TRACE(inFlight);
        IdleHoldCourse course;
        course.hold();
        for (std::size_t route = freedesktop; route < inFlight; ++route) {
            course.answered(route, std::nullopt);
        }
        EXPECT_EQ(course.ownerChanged(freedesktopName, ":1.9"), noSteps) << "two questions at once";
        for (std::size_t route = inFlight; route < gnome; ++route) {
            EXPECT_EQ(course.answered(route, std::nullopt), ask(route + 1));
        }
        EXPECT_EQ(course.answered(gnome, std::nullopt), ask(freedesktop));
        EXPECT_EQ(course.answered(freedesktop, Granted{5, ":1.9"}), noSteps);
        EXPECT_EQ(course.held(), (Held{freedesktop, 5, ":1.9"}));
    }
}

TEST(IdleHoldCourse, ANameThatGoesWhileAskingAsksNothingMore) {
    IdleHoldCourse course;
    course.hold();
    EXPECT_EQ(course.ownerChanged(gnomeName, ""), noSteps);
    failEveryWay(course);
}

// The answer comes from an owner that lost the name while it was on its way: that cookie is
// given back to it and the new owner asked. An answer from the owner seen last is kept.
TEST(IdleHoldCourse, AGrantFromAnOwnerReplacedMeanwhileIsGivenBack) {
    IdleHoldCourse course;
    course.hold();
    course.ownerChanged(freedesktopName, "");
    course.ownerChanged(freedesktopName, ":1.12");
    EXPECT_EQ(course.answered(freedesktop, Granted{7, ":1.5"}),
              (Steps{Held{freedesktop, 7, ":1.5"}, freedesktop}));
    EXPECT_FALSE(course.held());
    EXPECT_EQ(course.answered(freedesktop, Granted{1, ":1.12"}), noSteps);
    EXPECT_EQ(course.held(), (Held{freedesktop, 1, ":1.12"}));

    IdleHoldCourse same;
    same.hold();
    same.ownerChanged(freedesktopName, ":1.5");
    EXPECT_EQ(same.answered(freedesktop, Granted{7, ":1.5"}), noSteps);
    EXPECT_EQ(same.held(), (Held{freedesktop, 7, ":1.5"}));
}

TEST(IdleHoldCourse, AServiceThatAppearsWhileMinimisedIsAskedOnlyAtRestore) {
    IdleHoldCourse course;
    course.hold();
    failEveryWay(course);
    course.release();
    EXPECT_EQ(course.ownerChanged(freedesktopName, ":1.9"), noSteps);
    EXPECT_EQ(course.ownerChanged(gnomeName, ":1.10"), noSteps);
    EXPECT_EQ(course.hold(), ask(freedesktop));
    EXPECT_EQ(course.answered(freedesktop, Granted{2, ":1.9"}), noSteps);
    EXPECT_EQ(course.held(), (Held{freedesktop, 2, ":1.9"}));
}

// Minimised while the question is on its way: a grant is given back at once, a failure ends the
// chain, and a name that appeared meanwhile is not asked.
TEST(IdleHoldCourse, AnAnswerAfterTheReleaseIsGivenBackAndAsksNothingMore) {
    IdleHoldCourse granted;
    granted.hold();
    granted.release();
    EXPECT_EQ(granted.answered(freedesktop, Granted{7, ":1.5"}),
              giveBack(Held{freedesktop, 7, ":1.5"}));
    EXPECT_FALSE(granted.held());

    IdleHoldCourse failed;
    failed.hold();
    failed.ownerChanged(gnomeName, ":1.10");
    failed.release();
    EXPECT_EQ(failed.answered(freedesktop, std::nullopt), noSteps);
    EXPECT_FALSE(failed.asking());
    EXPECT_EQ(failed.hold(), ask(freedesktop));
}

// Restored before the answer to the question asked before the minimise: that answer is the hold,
// with no second question.
TEST(IdleHoldCourse, RestoredBeforeTheAnswerKeepsIt) {
    IdleHoldCourse course;
    course.hold();
    course.release();
    EXPECT_EQ(course.hold(), noSteps);
    EXPECT_EQ(course.answered(freedesktop, Granted{7, ":1.5"}), noSteps);
    EXPECT_EQ(course.held(), (Held{freedesktop, 7, ":1.5"}));
}

// One event of the bus or the window, and the steps the course must answer it with.
struct Event {
    enum class Kind { Hold, Release, Grant, Fail, NewOwner };
    Kind kind = Kind::Hold;
    std::size_t route = freedesktop;
    std::uint32_t cookie = 0;
    std::string name;   // NewOwner: the service's name
    std::string owner;  // Grant: the unique name that granted it; NewOwner: the name's new owner
    Steps expected;
};

Event hold(Steps expected) {
    return Event{Event::Kind::Hold, 0, 0, "", "", std::move(expected)};
}
Event release(Steps expected) {
    return Event{Event::Kind::Release, 0, 0, "", "", std::move(expected)};
}
Event grant(std::size_t route, std::uint32_t cookie, const std::string& owner, Steps expected) {
    return Event{Event::Kind::Grant, route, cookie, "", owner, std::move(expected)};
}
Event fail(std::size_t route, Steps expected) {
    return Event{Event::Kind::Fail, route, 0, "", "", std::move(expected)};
}
Event newOwner(const std::string& name, const std::string& owner, Steps expected) {
    return Event{Event::Kind::NewOwner, 0, 0, name, owner, std::move(expected)};
}

struct Sequence {
    std::string name;
    std::vector<Event> events;
};

// The owner's side: every cookie granted is held by the owner that granted it until the course
// gives it back there. A cookie given back elsewhere, or twice, or left held once the window no
// longer wants a hold, is a screen kept lit by a service the show no longer speaks to.
void runWithServicesBooked(const Sequence& sequence) {
    SCOPED_TRACE(sequence.name);
    IdleHoldCourse course;
    std::map<std::uint32_t, Held> heldByServices;
    const auto book = [&heldByServices](const Steps& steps) {
        if (!steps.giveBack) {
            return;
        }
        const auto granted = heldByServices.find(steps.giveBack->cookie);
        ASSERT_NE(granted, heldByServices.end())
            << "cookie " << steps.giveBack->cookie << " given back twice or never granted";
        EXPECT_EQ(*steps.giveBack, granted->second) << "given back elsewhere than to its owner";
        heldByServices.erase(granted);
    };
    for (std::size_t at = 0; at < sequence.events.size(); ++at) {
        SCOPED_TRACE("event " + std::to_string(at));
        const Event& event = sequence.events[at];
        Steps steps;
        switch (event.kind) {
            case Event::Kind::Hold:
                steps = course.hold();
                break;
            case Event::Kind::Release:
                steps = course.release();
                break;
            case Event::Kind::Grant:
                heldByServices.insert_or_assign(event.cookie,
                                                Held{event.route, event.cookie, event.owner});
                steps = course.answered(event.route, Granted{event.cookie, event.owner});
                break;
            case Event::Kind::Fail:
                steps = course.answered(event.route, std::nullopt);
                break;
            case Event::Kind::NewOwner:
                steps = course.ownerChanged(event.name, event.owner);
                break;
        }
        EXPECT_EQ(steps, event.expected);
        book(steps);
    }
    EXPECT_FALSE(course.held()) << "each sequence ends minimised";
    EXPECT_TRUE(heldByServices.empty()) << heldByServices.size() << " cookie(s) still held";
}

// Whatever the order of the name's change, the answer and the minimise, once minimised no owner
// holds anything: a cookie whose owner lost the name goes back to that owner (which may be still
// on the bus, replaced by a service started with --replace or by another desktop component), and
// one that arrives after the minimise goes back to the owner that granted it.
TEST(IdleHoldCourse, EveryCookieGoesBackToItsOwnerWhateverTheOrderOfEvents) {
    const Held fromFormer{freedesktop, 7, ":1.5"};
    const Held fromNew{freedesktop, 8, ":1.9"};
    const Steps giveBackAndAsk{fromFormer, freedesktop};
    const Sequence sequences[] = {
        {"replaced after the grant, minimised once the new owner granted",
         {hold(ask(freedesktop)), grant(freedesktop, 7, ":1.5", noSteps),
          newOwner(freedesktopName, ":1.9", giveBackAndAsk), grant(freedesktop, 8, ":1.9", noSteps),
          release(giveBack(fromNew))}},
        {"replaced after the grant, minimised before the new owner answers",
         {hold(ask(freedesktop)), grant(freedesktop, 7, ":1.5", noSteps),
          newOwner(freedesktopName, ":1.9", giveBackAndAsk), release(noSteps),
          grant(freedesktop, 8, ":1.9", giveBack(fromNew))}},
        {"replaced while asked, the former owner answering, then minimised",
         {hold(ask(freedesktop)), newOwner(freedesktopName, ":1.9", noSteps),
          grant(freedesktop, 7, ":1.5", giveBackAndAsk), grant(freedesktop, 8, ":1.9", noSteps),
          release(giveBack(fromNew))}},
        {"replaced twice while asked",
         {hold(ask(freedesktop)), newOwner(freedesktopName, ":1.5", noSteps),
          newOwner(freedesktopName, ":1.9", noSteps), grant(freedesktop, 7, ":1.5", giveBackAndAsk),
          grant(freedesktop, 8, ":1.9", noSteps), release(giveBack(fromNew))}},
        {"replaced, then minimised, while asked",
         {hold(ask(freedesktop)), newOwner(freedesktopName, ":1.9", noSteps), release(noSteps),
          grant(freedesktop, 7, ":1.5", giveBack(fromFormer))}},
        {"minimised, then replaced, while asked",
         {hold(ask(freedesktop)), release(noSteps), newOwner(freedesktopName, ":1.9", noSteps),
          grant(freedesktop, 7, ":1.5", giveBack(fromFormer))}},
        {"left with no owner after the grant",
         {hold(ask(freedesktop)), grant(freedesktop, 7, ":1.5", noSteps),
          newOwner(freedesktopName, "", giveBackAndAsk),
          fail(freedesktop, ask(freedesktopShortPath)), fail(freedesktopShortPath, ask(gnome)),
          fail(gnome, noSteps), release(noSteps)}},
        {"GNOME's manager replaced after the grant",
         {hold(ask(freedesktop)), fail(freedesktop, ask(freedesktopShortPath)),
          fail(freedesktopShortPath, ask(gnome)), grant(gnome, 40, ":1.6", noSteps),
          newOwner(gnomeName, ":1.8", Steps{Held{gnome, 40, ":1.6"}, freedesktop}),
          fail(freedesktop, ask(freedesktopShortPath)), fail(freedesktopShortPath, ask(gnome)),
          grant(gnome, 41, ":1.8", noSteps), release(giveBack(Held{gnome, 41, ":1.8"}))}},
    };
    for (const Sequence& sequence : sequences) {
        runWithServicesBooked(sequence);
    }
}

}  // namespace
}  // namespace pelora
