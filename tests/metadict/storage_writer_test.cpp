/*
 * Checks the storage clauses written for a segment, compared line by line with the expected text.
 * The fixture loads a small dictionary with one user and its default tablespace, and gives the
 * segment the same values, so a test sees just the lines caused by what it changes. The amount
 * written depends on m_nStorage, on the flags given to Write and on what the dictionary knows of
 * the tablespace.
 */
#include <gtest/gtest.h>

#include <string>

#include "metadict/dictionary.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace {

using namespace OraMetaDict;

class StorageWriterTest : public ::testing::Test {
protected:
    StorageWriterTest()
    {
        // SCOTT's default tablespace is the one the segment lies in, which is why no TABLESPACE
        // line is expected until a test changes the name or the settings.
        d.CreateUser("SCOTT").m_strDefTablespace = "USERS";
        Tablespace& users = d.CreateTablespace("USERS");
        users.m_strTablespaceName = "USERS";
        users.m_nInitialExtent = 40 * 1024;
        users.m_nNextExtent = 40 * 1024;
        users.m_nMinExtents = 1;
        users.m_nMaxExtents = 2147483645;
        users.m_nPctIncrease = 0;
        // Copies the Storage part, tablespace name included; the assignments below fill what a
        // tablespace does not supply.
        static_cast<Storage&>(segment) = users;
        segment.m_nPctFree = 10;
        segment.m_nPctUsed = 40;
        segment.m_nIniTrans = 1;
        segment.m_nMaxTrans = 255;
        segment.m_nFreeLists = 1;
        segment.m_nFreeListGroups = 1;
        segment.m_bLogging = true;
    }

    std::string Write(int storage, bool noPctUsed = false, bool withLogging = true)
    {
        WriteSettings s;
        s.m_nStorage = storage;
        TextOutputInMEM out;
        segment.Write(out, d, "SCOTT", s, noPctUsed, true, withLogging);
        // The buffer can be null when nothing was written, and std::string must not be built from
        // null.
        return out.GetBuffer() ? out.GetBuffer() : "";
    }

    Dictionary d;
    StorageExt segment;
};

TEST_F(StorageWriterTest, DefaultsWriteNothingAndChangesWriteTheirLines)
{
    EXPECT_EQ(Write(1), "");
    EXPECT_EQ(Write(0), "");

    segment.m_nPctFree = 20;
    segment.m_nInitialExtent = 64 * 1024;
    EXPECT_EQ(Write(1),
              "PCTFREE   20\n"
              "STORAGE (\n"
              "  INITIAL      64 K\n"
              ")\n");
}

TEST_F(StorageWriterTest, EveryValueWhenAskedForAll)
{
    // Even in mode 2 the extent values are left out, because they equal those of the loaded
    // tablespace.
    EXPECT_EQ(Write(2),
              "TABLESPACE users\n"
              "PCTFREE   10\n"
              "PCTUSED   40\n"
              "INITRANS   1\n"
              "MAXTRANS 255\n"
              "STORAGE (\n"
              "  FREELISTS     1\n"
              "  FREELIST GROUPS 1\n"
              ")\n"
              "LOGGING\n");
    segment.m_bLogging = false;
    EXPECT_EQ(Write(2, true, false),
              "TABLESPACE users\n"
              "PCTFREE   10\n"
              "INITRANS   1\n"
              "MAXTRANS 255\n"
              "STORAGE (\n"
              "  FREELISTS     1\n"
              "  FREELIST GROUPS 1\n"
              ")\n");
    EXPECT_EQ(Write(1), "NOLOGGING\n");
}

TEST_F(StorageWriterTest, TablespaceLineFollowsTheOwnersDefaultAndTheSetting)
{
    segment.m_strTablespaceName = "TOOLS";
    // TOOLS gets the extent values of USERS, so the name is the sole difference left to write.
    static_cast<Storage&>(d.CreateTablespace("TOOLS")) = d.LookupTablespace("USERS");
    EXPECT_EQ(Write(1), "TABLESPACE tools\n");

    WriteSettings s;
    // The name equals the owner's default here, so the line appears because of this setting alone.
    s.m_bAlwaysTablespace = true;
    TextOutputInMEM out(false, 0);
    segment.m_strTablespaceName = "USERS";
    segment.Write(out, d, "SCOTT", s, false, true, true);
    EXPECT_STREQ(out.GetBuffer(), "TABLESPACE USERS\n");
}

TEST_F(StorageWriterTest, ExtentsBeyond32BitsAreWrittenExactly)
{
    // The tablespace is not loaded, so every extent value is written.
    segment.m_strTablespaceName = "BIG";
    segment.m_nInitialExtent = 4294967296LL;     // 4 GiB
    // Sizes are written in K: 10995116277760 / 1024 = 10737418240, which is still too large for 32
    // bits.
    segment.m_nNextExtent = 10995116277760LL;    // 10 TiB
    segment.m_nMinExtents = 1;
    segment.m_nMaxExtents = 2147483644;
    segment.m_nPctIncrease = 0;
    EXPECT_EQ(Write(1),
              "TABLESPACE big\n"
              "STORAGE (\n"
              "  INITIAL 4194304 K\n"
              "  NEXT    10737418240 K\n"
              "  MINEXTENTS    1\n"
              "  MAXEXTENTS  2147483644\n"
              "  PCTINCREASE   0\n"
              ")\n");
    // This one value is written as UNLIMITED; 2147483644 above was written as a number.
    segment.m_nMaxExtents = 2147483645;
    EXPECT_NE(Write(1).find("  MAXEXTENTS UNLIMITED\n"), std::string::npos);
}

TEST_F(StorageWriterTest, FreeListGroupsAloneOpenTheStorageGroup)
{
    segment.m_nFreeListGroups = 4;
    EXPECT_EQ(Write(1),
              "STORAGE (\n"
              "  FREELIST GROUPS 4\n"
              ")\n");
    // A free list count of 1 was left out above; 3 differs from that default and gets its line.
    segment.m_nFreeLists = 3;
    EXPECT_EQ(Write(1),
              "STORAGE (\n"
              "  FREELISTS     3\n"
              "  FREELIST GROUPS 4\n"
              ")\n");
}

TEST_F(StorageWriterTest, ParamsCompareWithTheirBase)
{
    const Storage& base = d.LookupTablespace("USERS");
    EXPECT_TRUE(segment.IsStorageDefault(&base));
    EXPECT_FALSE(segment.IsStorageDefault(nullptr));
    segment.m_strTablespaceName = "OTHER";
    // The tablespace name takes no part in the comparison, only the storage values do.
    EXPECT_TRUE(segment.IsStorageDefault(&base));
    segment.m_nPctIncrease = 50;
    EXPECT_FALSE(segment.IsStorageDefault(&base));

    WriteSettings s;
    s.m_nStorage = 1;
    TextOutputInMEM out;
    segment.WriteParam(out, &base, s);
    // WriteParam gives the bare lines, without the STORAGE parentheses or their indent.
    EXPECT_STREQ(out.GetBuffer(), "PCTINCREASE  50\n");
    s.m_nStorage = 0;
    out.Erase();
    // Mode 0 writes nothing even without a base to compare with.
    segment.WriteParam(out, nullptr, s);
    EXPECT_EQ(out.GetPosition(), 0);
}

}  // namespace
