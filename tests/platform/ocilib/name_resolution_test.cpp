// Names the client layer connects to: descriptors, easy-connect strings, the
// private sandbox and net service names from tnsnames.ora.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ocilib/name_resolution.h"
#include "sandbox/instance.h"
#include "support/temp_dir.h"

namespace {

using ocilib::NameResolution;

// The first line of the text is a commented-out ORCL entry, so finding host db1 proves that
// comments are skipped. An entry may list several names before its equals sign, and each one leads
// to the same descriptor.
TEST(NameResolution, EntriesAreFoundByAnyOfTheirNamesIgnoringCase)
{
    const std::string text =
        "# ORCL = (DESCRIPTION = (ADDRESS = (HOST = commented)))\n"
        "ORCL.WORLD, Orcl =\n"
        "  (DESCRIPTION =\n"
        "    (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))  # the server\n"
        "    (CONNECT_DATA = (SID = ORCL))\n"
        "  )\n"
        "LOCAL = (DESCRIPTION = (ADDRESS = (PROTOCOL = IPC)(KEY = SANDBOX)))\n";
    std::string d;
    ASSERT_TRUE(ocilib::FindNetServiceEntry(text, "orcl", d));
    // The descriptor comes back on one line. Each line break becomes a space, the indentation
    // stays, and a trailing comment goes, which is why five spaces follow the first equals sign.
    EXPECT_EQ(d, "(DESCRIPTION =     (ADDRESS = (PROTOCOL = TCP)(HOST = db1)(PORT = 1521))       "
                 "(CONNECT_DATA = (SID = ORCL))   )");
    ASSERT_TRUE(ocilib::FindNetServiceEntry(text, "ORCL.world", d));
    ASSERT_TRUE(ocilib::FindNetServiceEntry(text, "local", d));
    EXPECT_EQ(d, "(DESCRIPTION = (ADDRESS = (PROTOCOL = IPC)(KEY = SANDBOX)))");
    // The whole name has to match; ORC is just the beginning of ORCL.
    EXPECT_FALSE(ocilib::FindNetServiceEntry(text, "ORC", d));
    // Without its closing parentheses the entry has no known end, so it is not found at all.
    EXPECT_FALSE(ocilib::FindNetServiceEntry("BROKEN = (DESCRIPTION = (", "BROKEN", d));
}

TEST(NameResolution, NamesResolveLikeAClientDoes)
{
    vz::test::TempDir dir;
    vz::test::WriteFile(dir.file("tnsnames.ora"),
                        "VZ = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1))"
                        "(CONNECT_DATA = (SERVICE_NAME = s)))\n"
                        "SANDBOX = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = elsewhere)"
                        "(PORT = 2))(CONNECT_DATA = (SID = x)))\n");
    ::setenv("TNS_ADMIN", dir.path().c_str(), 1);
    // Descriptors and easy-connect strings are recognised by their form and pass through with
    // outer blanks trimmed. A plain name is looked up in the file, ignoring case, and its target
    // is the descriptor found there. Unresolved names have an empty target.
    const struct {
        const char* name;
        NameResolution::Kind kind;
        const char* target;
    } cases[] = {
        {"(DESCRIPTION=(ADDRESS=(HOST=a)))", NameResolution::Descriptor,
         "(DESCRIPTION=(ADDRESS=(HOST=a)))"},
        {" //h:1521/orcl ", NameResolution::EasyConnect, "//h:1521/orcl"},
        {"h:1521/orcl", NameResolution::EasyConnect, "h:1521/orcl"},
        // SANDBOX keeps meaning the private server, whatever the file says.
        {"sandbox", NameResolution::PrivateSandbox, "sandbox"},
        {"vz", NameResolution::NetServiceName,
         "(DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = h)(PORT = 1))"
         "(CONNECT_DATA = (SERVICE_NAME = s)))"},
        {"NOWHERE", NameResolution::Unresolved, ""},
        {"", NameResolution::Unresolved, ""},
    };
    for (const auto& c : cases) {
        const NameResolution r = ocilib::ResolveConnectName(c.name);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
    }
    // A name taken from a file also reports which file it came from.
    EXPECT_EQ(ocilib::ResolveConnectName("VZ").file, dir.file("tnsnames.ora"));
    // Saved by the network names editor with a byte-order mark before the
    // first name.
    vz::test::WriteFile(dir.file("tnsnames.ora"), "\xEF\xBB\xBF# r\xC3\xA9seau\nVZ = (DESCRIPTION = (ADDRESS = "
                                                  "(PROTOCOL = TCP)(HOST = h)(PORT = 1)))\n");
    // The mark takes three bytes and stands directly before the comment sign, on a line that also
    // holds a two-byte letter. The entry on the second line must still be found.
    EXPECT_EQ(ocilib::ResolveConnectName("vz").kind, NameResolution::NetServiceName);
    ::unsetenv("TNS_ADMIN");
    ::unsetenv("ORACLE_HOME");
    // With both variables gone there is no file left to search, so the name that resolved a moment
    // ago no longer does. The environment belongs to the whole process, and tests that run later
    // see these variables unset too.
    EXPECT_EQ(ocilib::ResolveConnectName("VZ").kind, NameResolution::Unresolved);
}

// Protocol and key are compared without regard to case or to blanks around them. Both must fit:
// another key over IPC is refused, and so is a TCP address whose host happens to be called
// SANDBOX.
TEST(NameResolution, AnIpcAddressWithKeySandboxIsThePrivateServer)
{
    EXPECT_TRUE(sandbox::IsPrivateInstanceName("SANDBOX"));
    EXPECT_TRUE(sandbox::IsPrivateInstanceName(
        "(DESCRIPTION = (ADDRESS = (PROTOCOL = ipc)( KEY = Sandbox )))"));
    EXPECT_FALSE(sandbox::IsPrivateInstanceName(
        "(DESCRIPTION = (ADDRESS = (PROTOCOL = IPC)(KEY = EXTPROC1)))"));
    EXPECT_FALSE(sandbox::IsPrivateInstanceName(
        "(DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = SANDBOX)(PORT = 1)))"));
}

}  // namespace
