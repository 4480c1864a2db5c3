#pragma once
// Segment storage values as the catalog reports them, and the clause writers
// that turn them back into SQL.
#include <wx/string.h>

#include <cstdint>

namespace OraMetaDict {

class Dictionary;
class TextOutput;
struct WriteSettings;

// MAXEXTENTS above this value means UNLIMITED.
constexpr std::int64_t kMaxExtentsLimited = 2147483644;

class Storage {
public:
    wxString m_strTablespaceName;
    // Extent sizes are bytes and reach past 2 GiB, so they are 64-bit.
    std::int64_t m_nInitialExtent = 0;
    std::int64_t m_nNextExtent = 0;
    std::int64_t m_nMinExtents = 0;
    std::int64_t m_nMaxExtents = 0;
    std::int64_t m_nPctIncrease = 0;

    // The five extent lines; each is left out when it equals the base's value
    // (all are written when there is no base or the settings ask for every value).
    void WriteParam(TextOutput& out, const Storage* base, const WriteSettings& s) const;
    static void WriteOpenStorage(TextOutput& out);
    static void WriteCloseStorage(TextOutput& out);
    void WriteTablespace(TextOutput& out) const;
    // The five extent values equal those of `base` (the tablespace is not compared).
    bool IsStorageDefault(const Storage* base) const;
};

class StorageExt : public Storage {
public:
    virtual ~StorageExt() = default;

    int m_nFreeLists = 0;
    int m_nFreeListGroups = 0;
    int m_nPctFree = 0;
    int m_nPctUsed = 0;  // -1 where it does not apply (indexes)
    int m_nIniTrans = 0;
    int m_nMaxTrans = 0;
    bool m_bLogging = false;

    virtual bool IsIniTransDefault() const { return m_nIniTrans == 1; }
    virtual bool IsPctFreeDefault() const { return m_nPctFree == 10; }
    virtual bool IsPctUsedDefault() const { return m_nPctUsed == 40; }

    // Physical attributes and storage clause of a segment owned by `owner`;
    // values equal to the defaults (the owner's default tablespace, the
    // tablespace's extents) are left out unless the settings ask for all.
    void Write(TextOutput& out, const Dictionary& dictionary, const char* owner,
               const WriteSettings& s, bool noPctUsed, bool withFreeLists,
               bool withLogging) const;
};

}  // namespace OraMetaDict
