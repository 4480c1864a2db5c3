/*
 * Turns segment storage values back into SQL clauses, leaving out lines that match a default
 * unless the settings ask otherwise. StorageExt::Write looks up the owner's default tablespace and
 * the segment's own tablespace in the Dictionary, and writes the tablespace, the space and
 * transaction attributes, the STORAGE group and the logging line in that order. Extents are
 * compared with those of the segment's tablespace.
 */
#include <cinttypes>
#include <cstdio>

#include "metadict/dictionary.h"
#include "metadict/storage.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace OraMetaDict {

namespace {

void PutFormatted(TextOutput& out, const char* format, std::int64_t value)
{
    // The format must take exactly one 64-bit value, hence PRId64 at the callers; int fields widen
    // on the way in.
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    out.PutLine(line);
}

bool SameExtents(const Storage& a, const Storage& b)
{
    return a.m_nInitialExtent == b.m_nInitialExtent && a.m_nNextExtent == b.m_nNextExtent &&
           a.m_nMinExtents == b.m_nMinExtents && a.m_nMaxExtents == b.m_nMaxExtents &&
           a.m_nPctIncrease == b.m_nPctIncrease;
}

}  // namespace

void Storage::WriteParam(TextOutput& out, const Storage* base, const WriteSettings& s) const
{
    if (s.m_nStorage == 0)
        return;
    // A null base forces all five lines, and because this flag is tested first, base is not
    // dereferenced then.
    const bool all = s.m_nStorage == 2 || !base;
    // Extent sizes are held in bytes and written in K: 65536 comes out as 64 K.
    if (all || m_nInitialExtent != base->m_nInitialExtent)
        PutFormatted(out, "INITIAL %7" PRId64 " K", m_nInitialExtent / 1024);
    if (all || m_nNextExtent != base->m_nNextExtent)
        PutFormatted(out, "NEXT    %7" PRId64 " K", m_nNextExtent / 1024);
    if (all || m_nMinExtents != base->m_nMinExtents)
        PutFormatted(out, "MINEXTENTS  %3" PRId64, m_nMinExtents);
    if (all || m_nMaxExtents != base->m_nMaxExtents) {
        // 2147483645 is written as UNLIMITED, 2147483644 still as a number.
        if (m_nMaxExtents > kMaxExtentsLimited)
            out.PutLine("MAXEXTENTS UNLIMITED");
        else
            PutFormatted(out, "MAXEXTENTS  %3" PRId64, m_nMaxExtents);
    }
    if (all || m_nPctIncrease != base->m_nPctIncrease)
        PutFormatted(out, "PCTINCREASE %3" PRId64, m_nPctIncrease);
}

void Storage::WriteOpenStorage(TextOutput& out)
{
    out.PutLine("STORAGE (");
    out.MoveIndent(2);
}

void Storage::WriteCloseStorage(TextOutput& out)
{
    out.MoveIndent(-2);
    out.PutLine(")");
}

void Storage::WriteTablespace(TextOutput& out) const
{
    out.PutIndent();
    out.Put("TABLESPACE ");
    out.SafeWriteDBName(m_strTablespaceName);
    out.NewLine();
}

bool Storage::IsStorageDefault(const Storage* base) const
{
    return base && SameExtents(*this, *base);
}

void StorageExt::Write(TextOutput& out, const Dictionary& dictionary, const char* owner,
                       const WriteSettings& s, bool noPctUsed, bool withFreeLists,
                       bool withLogging) const
{
    if (s.m_nStorage == 0) {
        if (s.m_bAlwaysTablespace)
            WriteTablespace(out);
        return;
    }
    const bool all = s.m_nStorage == 2;

    // An owner that is not loaded leaves this false, so the tablespace is named rather than
    // assumed.
    bool ownerDefault = false;
    try {
        ownerDefault =
            dictionary.LookupUser(owner).m_strDefTablespace == m_strTablespaceName;
    } catch (const XNotFound&) {
    }
    if (all || !ownerDefault || s.m_bAlwaysTablespace)
        WriteTablespace(out);

    if (all || !IsPctFreeDefault())
        PutFormatted(out, "PCTFREE  %3" PRId64, m_nPctFree);
    // Where the value does not apply it is -1, which differs from the default 40, so the caller
    // must pass noPctUsed to keep the line out.
    if (!noPctUsed && (all || !IsPctUsedDefault()))
        PutFormatted(out, "PCTUSED  %3" PRId64, m_nPctUsed);
    // The default depends on the segment: indexes and clusters override it with 2, while the base
    // class uses 1.
    if (all || !IsIniTransDefault())
        PutFormatted(out, "INITRANS %3" PRId64, m_nIniTrans);
    if (all || m_nMaxTrans != 255)
        PutFormatted(out, "MAXTRANS %3" PRId64, m_nMaxTrans);

    // Stays null when the tablespace is not loaded; the extents then count as different and
    // WriteParam writes them in full.
    const Storage* tablespace = nullptr;
    try {
        tablespace = &dictionary.LookupTablespace(m_strTablespaceName.utf8_str());
    } catch (const XNotFound&) {
    }
    const bool extentsDiffer = !IsStorageDefault(tablespace);

    // FREELIST GROUPS opens the group on its own too: a non-default value
    // must not be dropped because FREELISTS happens to be 1.
    const bool freeLists = withFreeLists && (m_nFreeLists != 1 || m_nFreeListGroups != 1);
    if (all || freeLists || extentsDiffer) {
        WriteOpenStorage(out);
        if (extentsDiffer)
            WriteParam(out, tablespace, s);
        if (withFreeLists) {
            if (all || m_nFreeLists != 1)
                PutFormatted(out, "FREELISTS   %3" PRId64, m_nFreeLists);
            if (all || m_nFreeListGroups != 1)
                PutFormatted(out, "FREELIST GROUPS %" PRId64, m_nFreeListGroups);
        }
        WriteCloseStorage(out);
    }

    // Outside mode 2 a logging segment gets no line, and only NOLOGGING is spelled out.
    if (withLogging) {
        if (all)
            out.PutLine(m_bLogging ? "LOGGING" : "NOLOGGING");
        else if (!m_bLogging)
            out.PutLine("NOLOGGING");
    }
}

}  // namespace OraMetaDict
