// Column lists for the dot lookup, fetched by an editor's producer thread on
// the sandbox: per session, from the cache the second time, never waiting
// longer than the delay, and safe when the session goes mid-lookup.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include <chrono>
#include <thread>

#include "db/connection.h"
#include "db/connection_sandbox.h"
#include "db/value.h"
#include "editor/autocomplete.h"
#include "editor/column_cache.h"

namespace {

const char* const kEmpColumns = "comm deptno empno ename hiredate job mgr sal";
// Generous, so a loaded machine still answers in time; the lookups below
// report how long they took.
const long kDelay = 5000;

long Elapsed(std::chrono::steady_clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - since)
                                 .count());
}

wxString TimedLookUp(kxAutoCompleteProducer& producer, const wxString& owner,
                     const wxString& table, long delay, long* ms)
{
    const auto start = std::chrono::steady_clock::now();
    const wxString columns = autocomplete::LookUpColumns(&producer, owner, table, delay);
    *ms = Elapsed(start);
    return columns;
}

TEST(AutoCompleteDbTest, FirstLookupWaitsForTheProducerThenTheCacheAnswers)
{
    auto scott = dbtest::ConnectScott();
    kxAutoCompleteProducer producer(scott.get());
    long ms = 0;
    EXPECT_EQ(TimedLookUp(producer, "", "EMP", kDelay, &ms), kEmpColumns);
    EXPECT_LT(ms, kDelay);
    std::cout << "first lookup of EMP: " << ms << " ms\n";
    EXPECT_EQ(TimedLookUp(producer, "", "EMP", kDelay, &ms), kEmpColumns);
    EXPECT_LT(ms, 50);
    // The producer hands the list over before it closes its query, so it
    // may still be finishing for a moment; it must then go idle.
    const auto idleBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (producer.IsBusy() && std::chrono::steady_clock::now() < idleBy)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(producer.IsBusy());
    // The owner's table is cached under OWNER.TABLE as well.
    EXPECT_TRUE(kxColumnCache::Instance().Find(scott.get(), "SCOTT.EMP"));
    EXPECT_EQ(TimedLookUp(producer, "SCOTT", "DEPT", kDelay, &ms), "deptno dname loc");
    // A name that only starts like a cached one is another table.
    EXPECT_EQ(TimedLookUp(producer, "", "EM", 300, &ms), "");
}

TEST(AutoCompleteDbTest, NoListAfterTheDelayWhenNothingCanBeFound)
{
    auto scott = dbtest::ConnectScott();
    kxAutoCompleteProducer producer(scott.get());
    const long delay = 300;
    long ms = 0;
    EXPECT_EQ(TimedLookUp(producer, "", "NO_SUCH_TABLE", delay, &ms), "");
    EXPECT_GE(ms, delay - 10);
    EXPECT_LT(ms, delay + 1000);
    EXPECT_EQ(TimedLookUp(producer, "NOBODY", "EMP", delay, &ms), "");
    EXPECT_LT(ms, delay + 1000);
    {
        // A session busy with other work: the producer's query fails at once.
        // The lookup above may still hold the session after its delay on a
        // loaded machine: the other work starts once it is done.
        for (int i = 0; i < 500 && producer.IsBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kxBusyGuard busy(*scott);
        ASSERT_EQ(busy.Take(), wxSEMA_NO_ERROR);
        EXPECT_EQ(TimedLookUp(producer, "", "SALGRADE", delay, &ms), "");
        EXPECT_LT(ms, delay + 1000);
    }
    // No session, no wait.
    kxAutoCompleteProducer none(nullptr);
    EXPECT_EQ(TimedLookUp(none, "", "EMP", delay, &ms), "");
    EXPECT_LT(ms, 50);
}

TEST(AutoCompleteDbTest, EachSessionListsItsOwnTable)
{
    dbtest::RecreateUser("VZ_AC_OTHER", "other");
    auto other = dbtest::Connect("VZ_AC_OTHER", "other");
    std::vector<kxWValue> none;
    other->execute("CREATE TABLE emp (id NUMBER, label VARCHAR2(20))", none);

    auto scott = dbtest::ConnectScott();
    kxAutoCompleteProducer scottProducer(scott.get());
    kxAutoCompleteProducer otherProducer(other.get());
    long ms = 0;
    EXPECT_EQ(TimedLookUp(scottProducer, "", "EMP", kDelay, &ms), kEmpColumns);
    EXPECT_EQ(TimedLookUp(otherProducer, "", "EMP", kDelay, &ms), "id label");
    EXPECT_EQ(TimedLookUp(scottProducer, "", "EMP", kDelay, &ms), kEmpColumns);
    EXPECT_EQ(TimedLookUp(otherProducer, "", "EMP", kDelay, &ms), "id label");
}

TEST(AutoCompleteDbTest, PublicSynonymListsItsTargetUnderTheTypedName)
{
    auto system = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    std::vector<kxWValue> none;
    system->execute("CREATE OR REPLACE PUBLIC SYNONYM vz_ac_staff FOR scott.emp", none);
    auto scott = dbtest::ConnectScott();
    kxAutoCompleteProducer producer(scott.get());
    long ms = 0;
    EXPECT_EQ(TimedLookUp(producer, "", "VZ_AC_STAFF", kDelay, &ms), kEmpColumns);
    // Cached under the target, and again at once under the typed name.
    EXPECT_TRUE(kxColumnCache::Instance().Find(scott.get(), "SCOTT.EMP"));
    EXPECT_EQ(TimedLookUp(producer, "", "VZ_AC_STAFF", kDelay, &ms), kEmpColumns);
    EXPECT_LT(ms, 50);
    system->execute("DROP PUBLIC SYNONYM vz_ac_staff", none);
}

TEST(AutoCompleteDbTest, SessionEndingDuringALookupIsSafe)
{
    // Run under a sanitizer build too: the producer must never touch the
    // session's handles once the session has let them go.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        auto scott = dbtest::ConnectScott();
        kxConnection* const session = scott.get();
        kxAutoCompleteProducer producer(session);
        producer.SetObjects("", i % 2 ? "EMP" : "DEPT");
        producer.SetObjects("SCOTT", "SALGRADE");
        wxMilliSleep((i * 7) % 40);
        switch (i % 3) {
        case 0: scott->Disconnect(); break;
        case 1: scott->Reconnect(); break;
        default: scott.reset(); break;
        }
        if (i % 3 == 1) {
            // A reconnected session serves lookups again.
            long ms = 0;
            EXPECT_EQ(TimedLookUp(producer, "", "BONUS", kDelay, &ms), "comm ename job sal");
            scott.reset();
        }
        EXPECT_EQ(producer.GetSession(), nullptr);
        EXPECT_FALSE(kxColumnCache::Instance().Find(session, ".EMP"));
        EXPECT_FALSE(kxColumnCache::Instance().Find(session, "SCOTT.SALGRADE"));
        producer.SetObjects("", "EMP");  // nothing to look in: ignored
    }
}

}  // namespace
