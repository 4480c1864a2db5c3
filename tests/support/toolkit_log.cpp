/*
 * Turns GLib log entries into test failures. The writer function sees each structured entry, fails
 * the running test if a guard object is alive, and then hands the entry on to GLib's default
 * writer.
 */
#include "support/toolkit_log.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vz::test {
namespace {

std::string g_context;
// A count, not a flag, so guards may overlap: with two alive, ending one leaves 1 and complaints
// still fail.
int g_failing = 0;

GLogWriterOutput FailOnComplaint(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_ERROR)) {
        std::string text;
        for (gsize i = 0; i < count; ++i)
            if (!std::strcmp(fields[i].key, "GLIB_DOMAIN") || !std::strcmp(fields[i].key, "MESSAGE"))
                text += std::string(text.empty() ? "" : " ") + static_cast<const char*>(fields[i].value);
        // Outside a test (start-up, clean-up) there is nothing to fail.
        if (g_failing > 0 && testing::UnitTest::GetInstance()->current_test_info())
            ADD_FAILURE() << "toolkit complaint" << (g_context.empty() ? "" : " during " + g_context) << ": "
                          << text;
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void CatchToolkitComplaints()
{
    // GLib allows the writer to be set only once per program.
    g_log_set_writer_func(FailOnComplaint, nullptr, nullptr);
}

FailOnToolkitComplaints::FailOnToolkitComplaints()
{
    ++g_failing;
}

FailOnToolkitComplaints::~FailOnToolkitComplaints()
{
    --g_failing;
    // Keeps one test's last step out of the next test's failures.
    g_context.clear();
}

void SetToolkitContext(const std::string& context)
{
    g_context = context;
}

}  // namespace vz::test
