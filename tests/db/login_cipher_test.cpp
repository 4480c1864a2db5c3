// The cipher of the saved-logins file: DES and Triple DES against published
// test vectors, the padding, and the file written and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/dir.h>

#include <string>

#include "db/db_host.h"
#include "db/login_file.h"
#include "db/triple_des.h"
#include "support/temp_dir.h"

namespace {

// Takes two digits at a time, so "4E6F" gives the bytes of "No"; a lone digit at the end is
// dropped.
std::string Hex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The bytes are unsigned so that the shift gives 0 to 15: A8 is written as digits[10] and
// digits[8]. The digits are upper case because the results are compared as text with upper-case
// vectors.
std::string ToHex(const unsigned char* bytes, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The pointer borrows the string's storage. A temporary, as in U(Hex(...)), therefore lives just
// long enough for the call it is passed to.
const unsigned char* U(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Key and block must hold 8 bytes, since no length is passed on. The direction is fixed when the
// key is set up, so deciphering needs an object initialized with 1.
std::string Des(const std::string& key, const std::string& block, bool decrypt)
{
    wxDES des;
    des.wxInitDES(U(key), decrypt ? 1 : 0);
    unsigned char out[8];
    des.ProcessBlock(U(block), out);
    return ToHex(out, 8);
}

TEST(LoginCipher, DesMatchesPublishedVectors)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } vectors[] = {
        // FIPS 81 example, and the worked example of the standard's tutorials.
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(Des(Hex(v.key), Hex(v.plain), false), v.cipher) << v.key;
        EXPECT_EQ(Des(Hex(v.key), Hex(v.cipher), true), v.plain) << v.key;
    }
    // Parity bits are ignored: a key differing only in them enciphers alike.
    EXPECT_EQ(Des(Hex("0123456789ABCDEF"), Hex("4E6F772069732074"), false),
              Des(Hex("0022446688AACCEE"), Hex("4E6F772069732074"), false));
}

TEST(LoginCipher, TripleDesMatchesTheNistExampleAndWorksInPlace)
{
    // NIST SP 800-67, keying option 1, ECB example.
    const std::string key = Hex("0123456789ABCDEF" "23456789ABCDEF01" "456789ABCDEF0123");
    // The odd spelling belongs to the vector: the text is exactly 24 bytes, three blocks, and
    // correcting it would change the first cipher block.
    const std::string plain = "The qufck brown fox jump";
    const std::string cipher = "A826FD8CE53B855FCCE21C8112256FE668D5C05DD9B6B900";
    std::string buffer = plain;
    wxTripleDES enc(U(key), false);
    for (size_t at = 0; at < buffer.size(); at += 8) {
        // Source and destination are the same block, so this also proves that ProcessBlock has
        // finished with its input before it overwrites it. Blocks are handled independently, with
        // nothing carried from one to the next.
        auto* block = reinterpret_cast<unsigned char*>(&buffer[at]);
        enc.ProcessBlock(block, block);
    }
    EXPECT_EQ(ToHex(U(buffer), buffer.size()), cipher);
    wxTripleDES dec(U(key), true);
    EXPECT_TRUE(dec.decrypt);
    for (size_t at = 0; at < buffer.size(); at += 8) {
        auto* block = reinterpret_cast<unsigned char*>(&buffer[at]);
        dec.ProcessBlock(block, block);
    }
    EXPECT_EQ(buffer, plain);
}

// Triple DES enciphers, deciphers and enciphers again. With equal keys the first two steps cancel
// out, which leaves one DES pass and so the result of the second single DES vector above.
TEST(LoginCipher, TripleDesWithThreeEqualKeysIsSingleDes)
{
    const std::string k = Hex("133457799BBCDFF1");
    wxTripleDES tdes(U(k + k + k), false);
    unsigned char out[8];
    tdes.ProcessBlock(U(Hex("0123456789ABCDEF")), out);
    EXPECT_EQ(ToHex(out, 8), "85E813540F0AB405");
}

// Text whose length is already a multiple of 8, the empty text included, gets no padding.
// Otherwise zeros fill the block up to a closing line feed: 17 bytes grow to 24 with six zeros and
// "\n", while 23 bytes have room for the line feed alone.
TEST(LoginCipher, PaddingFillsTheLastBlockWithZerosAndALineFeed)
{
    EXPECT_EQ(PadForTripleDes(""), "");
    EXPECT_EQ(PadForTripleDes(std::string(16, 'a')), std::string(16, 'a'));
    EXPECT_EQ(PadForTripleDes(std::string(17, 'a')),
              std::string(17, 'a') + std::string(6, '\0') + "\n");
    EXPECT_EQ(PadForTripleDes(std::string(23, 'a')), std::string(23, 'a') + "\n");
}

// A host that answers the login key option with whatever the test puts in value, and other options
// with an empty string.
class KeyHost : public kxDbHost {
public:
    wxString Option(const wxString& key) override { return key == kLoginKeyOption ? value : wxString(); }
    wxString value;
};

TEST(LoginCipher, KeyComesFromTheSettingWhenItHolds24Bytes)
{
    KeyHost host;
    SetDbHost(&host);
    // Starts as true so that the EXPECT_FALSE below proves the function writes the flag even when
    // it falls back to the default.
    bool fromSetting = true;
    EXPECT_EQ(LoginCipherKey(&fromSetting), kDefaultLoginKey);
    EXPECT_FALSE(fromSetting);
    // Triple DES takes three 8-byte keys, so the default must have the same 24 bytes that are
    // demanded of the setting.
    EXPECT_EQ(std::string(kDefaultLoginKey).size(), 24u);
    // Five bytes cannot make a key; the setting is passed over as a whole, not padded.
    host.value = "short";
    EXPECT_EQ(LoginCipherKey(&fromSetting), kDefaultLoginKey);
    host.value = "abcdefghijklmnopqrstuvwx";
    EXPECT_EQ(LoginCipherKey(&fromSetting), "abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(fromSetting);
    // The host is a local object, so it must be unregistered before it goes out of scope.
    SetDbHost(nullptr);
}

// Masks off the file type and keeps the permission bits. A failed stat gives 0, which cannot be
// mistaken for the expected 0600.
mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(LoginCipher, FileIsPrivateEncipheredAndReplacedWhole)
{
    vz::test::TempDir dir;
    const std::string path = dir.file("login.xml");
    const std::string key = kDefaultLoginKey;
    // An older file that anyone could read is replaced by a private one.
    vz::test::WriteFile(path, "old");
    ::chmod(path.c_str(), 0644);
    const std::string xml = "<?xml version=\"1.0\" ?>\n<DATABASES>secret-password</DATABASES>\n";
    ASSERT_EQ(CipherToFile(path, xml, key), CipherResult::Ok);
    EXPECT_EQ(ModeOf(path), 0600u);
    const std::string disk = vz::test::ReadFile(path);
    EXPECT_EQ(disk.size() % 8, 0u);
    EXPECT_EQ(disk.find("DATABASES"), std::string::npos);
    EXPECT_EQ(disk.find("secret"), std::string::npos);
    // Nothing but the file itself is left in the folder.
    wxArrayString files;
    wxDir::GetAllFiles(dir.path(), &files);
    // A temporary file left behind by the replacement would make this 2.
    EXPECT_EQ(files.size(), 1u);

    std::string plain;
    ASSERT_EQ(DecipherFromFile(path, plain, key), CipherResult::Ok);
    // The file does not record the text's real length, so the padding comes back with it. These 62
    // bytes were padded to 64 with one zero and a line feed.
    EXPECT_EQ(plain, PadForTripleDes(xml));
    // Under another key the bytes come back unreadable.
    ASSERT_EQ(DecipherFromFile(path, plain, "abcdefghijklmnopqrstuvwx"), CipherResult::Ok);
    // Ok speaks for the reading and the length. A wrong key shows in the text, not in the result.
    EXPECT_EQ(plain.find("DATABASES"), std::string::npos);
}

TEST(LoginCipher, FileFailuresAreToldApart)
{
    vz::test::TempDir dir;
    const std::string key = kDefaultLoginKey;
    // Not empty at first, so that the empty file below proves the output is cleared and not merely
    // left alone.
    std::string plain = "x";
    EXPECT_EQ(DecipherFromFile(dir.file("missing.xml"), plain, key), CipherResult::CannotOpen);
    vz::test::WriteFile(dir.file("empty.xml"), "");
    EXPECT_EQ(DecipherFromFile(dir.file("empty.xml"), plain, key), CipherResult::Ok);
    EXPECT_EQ(plain, "");
    // Twelve bytes are one and a half blocks, which no enciphered file can have.
    vz::test::WriteFile(dir.file("twelve.xml"), std::string(12, 'x'));
    EXPECT_EQ(DecipherFromFile(dir.file("twelve.xml"), plain, key), CipherResult::BadLength);
    EXPECT_EQ(CipherMessage(CipherResult::BadLength),
              "File length is not multiple of 8 (required for Triple DES)");
    EXPECT_EQ(CipherMessage(CipherResult::ReadError), "Error reading file");
    EXPECT_EQ(CipherMessage(CipherResult::WriteError), "Error writing file");
    EXPECT_EQ(CipherToFile(dir.file("no-such-folder/login.xml"), "x", key),
              CipherResult::CannotOpen);
}

TEST(LoginCipher, BadFileIsSetAsideNotLost)
{
    vz::test::TempDir dir;
    const std::string path = dir.file("login.xml");
    vz::test::WriteFile(path, std::string(12, 'x'));
    wxString first, second;
    // The file is moved, not copied: the old path is gone, the bytes stay the same, and the new
    // name is handed back in the second argument.
    ASSERT_TRUE(SetAsideBadFile(path, first));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(first.StartsWith(wxString::FromUTF8(path + ".bad-")));
    EXPECT_EQ(vz::test::ReadFile(first.utf8_string()), std::string(12, 'x'));
    // A second bad file within the same second keeps the first copy.
    vz::test::WriteFile(path, "y");
    ASSERT_TRUE(SetAsideBadFile(path, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(vz::test::ReadFile(first.utf8_string()), std::string(12, 'x'));
    EXPECT_EQ(vz::test::ReadFile(second.utf8_string()), "y");
}

}  // namespace
